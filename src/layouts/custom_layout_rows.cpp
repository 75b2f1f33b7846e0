/*
 * Converts between a layout slot and the editor's row of fields, maps photo numbers to choice
 * entries and formats the printer information text; none of these functions keeps state.
 */
#include "layouts/custom_layout_rows.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>

CustomLayoutRow RowFromSlot(const CustomLayoutSlot& slot)
{
    CustomLayoutRow row;
    row.left = slot.m_rect.x;
    row.top = slot.m_rect.y;
    row.width = slot.m_rect.width;
    row.height = slot.m_rect.height;
    row.rotation = slot.m_rotation / 10;
    return row;
}

CustomLayoutSlot SlotFromRow(int image, const CustomLayoutRow& row)
{
    CustomLayoutSlot slot;
    slot.m_image = image;
    slot.m_rect = wxRect(row.left, row.top, row.width, row.height);
    // Clamping first keeps the multiplication from overflowing: INT_MAX/10 = 214748364 degrees
    // becomes 2147483640 tenths.
    slot.m_rotation = std::clamp(row.rotation, INT_MIN / 10, INT_MAX / 10) * 10;
    return slot;
}

int ImageChoiceIndex(int image, int photos)
{
    // With 4 photos, 3 stays 3, while 5 and -1 both give 0.
    return image >= 0 && image <= photos ? image : 0;
}

wxString PrinterInfoText(const PageGeometry& page, const wxString& warningLead)
{
    wxString text = wxString::Format(
        _("Page width: %d pixels (%dmm)\nPage height: %d pixels (%dmm)\nResolution: %ddpi x %ddpi"),
        page.widthPx, page.widthMM, page.heightPx, page.heightMM, page.ppi.x, page.ppi.y);
    if (page.ppi.x != page.ppi.y)
        text += warningLead + _("Warning: horizontal and vertical resolutions are different");
    return text;
}
