// The main window's status line: the status bar at the bottom of the main
// window, whose first field shows a long text on a few rows.
#pragma once

#include "app/main_window_rules.h"

#include <wx/statusbr.h>

#include <functional>
#include <vector>

// The display area a tooltip of `window` keeps within: the work area of the
// display the window is on (the first display's where it is on none). A test
// sets g_toolTipDisplayArea to stand for a display of another size.
wxRect ToolTipDisplayArea(const wxWindow& window);
extern std::function<wxRect(const wxWindow&)> g_toolTipDisplayArea;

// The room of `window`'s tooltip on its display, in the window's font.
ToolTipRoom ToolTipRoomOf(const wxWindow& window);

// The widths of the prefixes of `text` in `dc`'s font: a PrefixWidthMeasure
// over a device context.
std::vector<int> PrefixWidthsIn(wxDC& dc, const wxString& text);

// A new text is drawn with the next paint: the toolkit's own bar also
// repaints the whole window at once, on the GUI thread, every time a shot or
// a sequence says what it is doing. A text wider than field 0 (a reason with
// its details, a page that cannot be printed) takes a few rows more
// (LayOutStatusLine, StatusLineRowLimit); what even those cannot hold ends
// with "…" and shows in the tooltip, on as many rows as the display holds
// (ToolTipText). The colour readout's field and the size grip keep their
// size and place whatever the height.
class StatusLine : public wxStatusBar {
public:
    StatusLine(wxWindow* parent, wxWindowID id, long style);
    ~StatusLine() override;

    // The rows field 0 shows for its text at the line's present size.
    std::vector<wxString> ShownRows();

    // The toolkit keeps the fields clear of a grip as wide as the line is
    // high; in a line of more rows, whose grip keeps its size, the fields
    // take back the rest: field 0 is as wide, and the readout where it is,
    // as with one row.
    bool GetFieldRect(int i, wxRect& rect) const override;

protected:
    void DoUpdateStatusText(int number) override;
    void DrawFieldText(wxDC& dc, const wxRect& rect, int i, int textHeight) override;

private:
    // Field 0 laid out in a field `width` wide; kept while the text, the
    // width and the rows allowed stay the same (a paint measures nothing).
    const StatusLineLayout& LaidOut(wxDC& dc, int width);
    int OneRowHeight() const;
    size_t RowLimit(int rowHeight);
    // Makes the line as high as field 0's rows need and sets its tooltip;
    // true when its height changed (and the frame was laid out anew).
    bool FitRows();
    void OnParentSize(wxSizeEvent& event);
    void OnParentMove(wxMoveEvent& event);
    void OnPaint(wxPaintEvent& event);
    void DrawGrip(wxDC& dc, const wxRect& grip);
    void OnGripPress(wxMouseEvent& event);

    static const int kFieldTextMargin = 4;
    int m_rows = 1;
    mutable int m_oneRowHeight = 0;
    wxString m_toolTip;
    bool m_laidValid = false;
    wxString m_laidText;
    int m_laidWidth = 0;
    size_t m_laidLimit = 0;
    ToolTipRoom m_laidTip;
    // The tooltip's room on the display, asked again by FitRows.
    ToolTipRoom m_tipRoom;
    bool m_tipRoomKnown = false;
    StatusLineLayout m_laid;
};
