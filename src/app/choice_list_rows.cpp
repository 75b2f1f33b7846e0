/*
 * Sizes a choice list to whole rows, capped by its item count, kChoiceListMostRows and the room it
 * has.
 */
#include "app/choice_list_rows.h"

#include <algorithm>

ChoiceListFit FitChoiceList(int items, const ChoiceListMetrics& metrics, int room)
{
    ChoiceListFit fit;
    if (metrics.rowHeight <= 0)
        return fit;
    const int frame = std::max(metrics.frame, 0);
    int rows = std::min(std::max(items, 1), kChoiceListMostRows);
    // For example, 25 items, rowHeight 20, frame 4 and room 150 give rows min(25,10)=10, then
    // (150-4)/20=7, so height 144.
    rows = std::max(std::min(rows, (room - frame) / metrics.rowHeight), 1);
    fit.height = std::max(rows * metrics.rowHeight + frame, metrics.least);
    fit.rows = std::min(std::max(items, 0), (fit.height - frame) / metrics.rowHeight);
    return fit;
}
