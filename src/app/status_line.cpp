#include "app/status_line.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>

#include <algorithm>

std::function<wxRect(const wxWindow&)> g_toolTipDisplayArea;

wxRect ToolTipDisplayArea(const wxWindow& window)
{
    if (g_toolTipDisplayArea)
        return g_toolTipDisplayArea(window);
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
}

ToolTipRoom ToolTipRoomOf(const wxWindow& window)
{
    return ToolTipRoomOn(ToolTipDisplayArea(window).GetSize(), window.GetCharWidth(), window.GetCharHeight());
}

std::vector<int> PrefixWidthsIn(wxDC& dc, const wxString& text)
{
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    return std::vector<int>(widths.begin(), widths.end());
}

StatusLine::StatusLine(wxWindow* parent, wxWindowID id, long style) : wxStatusBar(parent, id, style)
{
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Laid out again once this size has been taken in.
        CallAfter([this] { FitRows(); });
    });
    // The rows the line may take follow the window's height, and its
    // tooltip's room the display the window is on.
    if (parent) {
        parent->Bind(wxEVT_SIZE, &StatusLine::OnParentSize, this);
        parent->Bind(wxEVT_MOVE, &StatusLine::OnParentMove, this);
    }
    Bind(wxEVT_PAINT, &StatusLine::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &StatusLine::OnGripPress, this);
    Bind(wxEVT_RIGHT_DOWN, &StatusLine::OnGripPress, this);
}

StatusLine::~StatusLine()
{
    if (GetParent()) {
        GetParent()->Unbind(wxEVT_SIZE, &StatusLine::OnParentSize, this);
        GetParent()->Unbind(wxEVT_MOVE, &StatusLine::OnParentMove, this);
    }
}

std::vector<wxString> StatusLine::ShownRows()
{
    wxRect field;
    if (!GetFieldRect(0, field))
        return {};
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    return LaidOut(dc, field.width).rows;
}

bool StatusLine::GetFieldRect(int i, wxRect& rect) const
{
    if (!wxStatusBar::GetFieldRect(i, rect))
        return false;
    if (m_rows <= 1 || !ShowsSizeGrip())
        return true;
    const int spare = std::max(0, GetClientSize().y - OneRowHeight());
    if (i == 0)
        rect.width += spare;
    else
        rect.x += spare;
    return true;
}

void StatusLine::DoUpdateStatusText(int number)
{
    if (number == 0 && FitRows())
        return;
    wxRect field;
    if (GetFieldRect(number, field))
        Refresh(true, &field);
}

void StatusLine::DrawFieldText(wxDC& dc, const wxRect& rect, int i, int textHeight)
{
    if (i != 0) {
        wxStatusBar::DrawFieldText(dc, rect, i, textHeight);
        return;
    }
    const std::vector<wxString>& rows = LaidOut(dc, rect.width).rows;
    const int lineHeight = dc.GetCharHeight();
    int y = rect.y + (rect.height - lineHeight * static_cast<int>(rows.size())) / 2;
    for (const wxString& row : rows) {
        dc.DrawText(row, rect.x + kFieldTextMargin, y);
        y += lineHeight;
    }
}

const StatusLineLayout& StatusLine::LaidOut(wxDC& dc, int width)
{
    const wxString text = GetStatusText(0);
    const size_t limit = RowLimit(dc.GetCharHeight());
    if (!m_tipRoomKnown) {
        m_tipRoom = ToolTipRoomOf(*this);
        m_tipRoomKnown = true;
    }
    const ToolTipRoom tip = m_tipRoom;
    if (!m_laidValid || text != m_laidText || width != m_laidWidth || limit != m_laidLimit || tip != m_laidTip) {
        m_laid = LayOutStatusLine(
            text, width - 2 * kFieldTextMargin, limit, [&dc](const wxString& part) { return PrefixWidthsIn(dc, part); },
            tip);
        m_laidText = text;
        m_laidWidth = width;
        m_laidLimit = limit;
        m_laidTip = tip;
        m_laidValid = true;
    }
    return m_laid;
}

int StatusLine::OneRowHeight() const
{
    // The toolkit's height for one row, taken before the line grows.
    if (m_oneRowHeight <= 0)
        m_oneRowHeight = GetBestSize().y;
    return m_oneRowHeight;
}

size_t StatusLine::RowLimit(int rowHeight)
{
    const int window = GetParent() ? GetParent()->GetClientSize().y : 0;
    return StatusLineRowLimit(window, OneRowHeight(), rowHeight);
}

bool StatusLine::FitRows()
{
    wxRect field;
    if (!GetFieldRect(0, field) || field.width <= 0)
        return false;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int oneRow = OneRowHeight();
    // The display is asked here, when the text, the size or the window's
    // place changes, never at a paint.
    m_tipRoomKnown = false;
    const StatusLineLayout& laid = LaidOut(dc, field.width);
    if (laid.toolTip != m_toolTip) {
        m_toolTip = laid.toolTip;
        if (m_toolTip.empty())
            UnsetToolTip();
        else
            SetToolTip(m_toolTip);
    }
    const int rows = std::max<int>(1, static_cast<int>(laid.rows.size()));
    if (rows == m_rows)
        return false;
    m_rows = rows;
    SetMinSize(wxSize(wxDefaultCoord, oneRow + (rows - 1) * dc.GetCharHeight()));
    if (GetParent())
        GetParent()->Layout();
    Refresh();
    return true;
}

void StatusLine::OnParentSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter([this] { FitRows(); });
}

void StatusLine::OnParentMove(wxMoveEvent& event)
{
    event.Skip();
    CallAfter([this] { FitRows(); });
}

// One row: the toolkit paints the line with its grip. More: the fields are
// painted as the toolkit paints them, and the grip as large as with one row
// (the toolkit's would be as wide as the line is high, over the readout).
void StatusLine::OnPaint(wxPaintEvent& event)
{
    if (m_rows <= 1) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int textHeight = dc.GetCharHeight();
    for (int i = 0; i < GetFieldsCount(); ++i)
        DrawField(dc, i, textHeight);
    if (ShowsSizeGrip())
        DrawGrip(dc, StatusGripRect(GetClientSize(), OneRowHeight()));
}

// As the toolkit draws its grip: the window's background, hatched toward the
// corner.
void StatusLine::DrawGrip(wxDC& dc, const wxRect& grip)
{
    if (grip.width <= 0 || grip.height <= 0)
        return;
    wxDCClipper clip(dc, grip);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour()));
    dc.DrawRectangle(grip);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    const int size = std::min(grip.width, grip.height);
    for (int k = 2; k <= size; k += 4)
        dc.DrawLine(grip.GetRight() - k, grip.GetBottom() + 1, grip.GetRight() + 1, grip.GetBottom() - k);
}

// The toolkit takes a press anywhere within the line's height of its right
// end for its grip; in a line of more rows, only the grip's own square is.
void StatusLine::OnGripPress(wxMouseEvent& event)
{
    const wxSize size = GetClientSize();
    const int oneRow = OneRowHeight();
    const bool inOwnGrip = event.GetX() > size.x - oneRow && event.GetY() >= size.y - oneRow;
    if (m_rows <= 1 || inOwnGrip || event.GetX() <= size.x - size.y)
        event.Skip();
}
