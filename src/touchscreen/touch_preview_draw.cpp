/*
 * Draws the touch-area preview: a grid every 100 pixels labelled with its coordinates, then each
 * area that has an action and a size as a grey box crossed corner to corner and captioned with its
 * number and action label. It also gives the control ids of each row of the area editor. Far edges
 * are summed in 64 bits and clamped to the int range before they are drawn.
 */
#include "touchscreen/touch_preview_draw.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

const int kGridStep = 100;
const int kFirstRowIds[5] = {10255, 10256, 10257, 10258, 10259};
const int kLaterRowsFirstId = 10000;
const int kLaterRowsColumnStep = 9;

// Typed edges may put a box's far side beyond the int range: the sums are
// made in 64 bits and kept within it.
int Within(std::int64_t value)
{
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(value, INT_MIN), INT_MAX));
}

}  // namespace

TouchRowIds TouchRowControlIds(int row)
{
    if (row == 1)
        return {kFirstRowIds[0], kFirstRowIds[1], kFirstRowIds[2], kFirstRowIds[3], kFirstRowIds[4]};
    // Row 2 gets 10000, 10009, 10018, 10027 and 10036; each further row shifts all five ids up by
    // one.
    const int first = kLaterRowsFirstId + row - 2;
    return {first, first + kLaterRowsColumnStep, first + 2 * kLaterRowsColumnStep,
            first + 3 * kLaterRowsColumnStep, first + 4 * kLaterRowsColumnStep};
}

std::vector<int> TouchPreviewGridLines(int extent)
{
    std::vector<int> lines;
    // A 64-bit counter so that adding the step near INT_MAX cannot overflow; extent 250 gives 0,
    // 100 and 200, and a negative extent gives no line.
    for (std::int64_t at = 0; at <= extent; at += kGridStep)
        lines.push_back(static_cast<int>(at));
    return lines;
}

bool TouchPreviewDraws(const TouchArea& area)
{
    // The same sizes TouchAreaContains rejects, plus areas with no action, are left out.
    return area.m_action > 0 && area.m_rect.width > 0 && area.m_rect.height > 0;
}

wxString TouchPreviewCaption(int number, int position, const wxArrayString& labels)
{
    wxString label = wxS("<undefined>");
    // The action code indexes the labels; a code below 0 or past their end keeps the placeholder.
    if (position >= 0 && static_cast<size_t>(position) < labels.size())
        label = labels[static_cast<size_t>(position)];
    return wxString::Format(wxS("%d:"), number) + label;
}

void DrawTouchPreview(wxDC& dc, const wxSize& client, const TouchAreas& areas,
                      const wxArrayString& labels)
{
    const int cw = client.x;
    const int ch = client.y;
    dc.SetPen(wxPen(wxColour(40, 40, 40), 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(wxColour(60, 60, 60));
    // The x values form a row just below the middle of the screen, the y
    // values a column just left of it.
    for (int x : TouchPreviewGridLines(cw)) {
        dc.DrawLine(x, 0, x, ch);
        const wxString text = wxString::Format(wxS("%d"), x);
        const wxSize size = dc.GetTextExtent(text);
        dc.DrawText(text, x - size.x / 2, ch / 2 + size.y / 3);
    }
    for (int y : TouchPreviewGridLines(ch)) {
        dc.DrawLine(0, y, cw, y);
        const wxString text = wxString::Format(wxS("%d"), y);
        const wxSize size = dc.GetTextExtent(text);
        dc.DrawText(text, cw / 2 - (4 * size.x) / 3, y - size.y / 2);
    }

    dc.SetTextForeground(wxColour(80, 255, 80));
    for (size_t i = 0; i < areas.size(); ++i) {
        const TouchArea& area = areas[i];
        if (!TouchPreviewDraws(area))
            continue;
        const wxRect& r = area.m_rect;
        const wxString caption = TouchPreviewCaption(static_cast<int>(i) + 1, area.m_action, labels);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxGREY_BRUSH);
        // Clamped corners serve only the cross; DrawRectangle takes the raw width and height.
        const int right = Within(std::int64_t(r.x) + r.width);
        const int bottom = Within(std::int64_t(r.y) + r.height);
        dc.DrawRectangle(r.x, r.y, r.width, r.height);
        dc.DrawLine(r.x, r.y, right, bottom);
        dc.DrawLine(right, r.y, r.x, bottom);
        const wxSize size = dc.GetTextExtent(caption);
        // The caption is centred in the box; one wider than the box starts left of r.x.
        dc.DrawText(caption, Within(r.x + (std::int64_t(r.width) - size.x) / 2),
                    Within(r.y + (std::int64_t(r.height) - size.y) / 2));
    }
}
