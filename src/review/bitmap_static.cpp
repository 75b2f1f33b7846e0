/*
 * Paints into the window's client area either a wrapped, centred message or a borrowed bitmap, and
 * lets right-button presses go on to other handlers. OnPaint hands a paint context to Draw, which
 * a test may also call with a memory context. A message set through SetMessage takes the bitmap's
 * place until it is emptied again. A bitmap that fits is drawn one to one at the top-left corner;
 * a larger one is scaled down by a single factor.
 */
#include "review/bitmap_static.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/arrstr.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(MyBitmapStatic, wxWindow);

wxBEGIN_EVENT_TABLE(MyBitmapStatic, wxWindow)
    EVT_PAINT(MyBitmapStatic::OnPaint)
    EVT_RIGHT_DOWN(MyBitmapStatic::OnRightDown)
    EVT_RIGHT_UP(MyBitmapStatic::OnRightUp)
wxEND_EVENT_TABLE()

MyBitmapStatic::MyBitmapStatic()
{
    // Both constructors run Init first, so m_bitmap is null before any paint can read it.
    Init();
}

MyBitmapStatic::MyBitmapStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool MyBitmapStatic::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style)
{
    wxWindow::Create(parent, id, pos, size, style, wxPanelNameStr);
    return true;
}

void MyBitmapStatic::Init()
{
    // Stays null until the owner sets a bitmap; Draw paints nothing for null.
    m_bitmap = nullptr;
}

namespace {

// `text` in lines no wider than `width`, broken after a space or a "/" where
// one is near enough, else between characters.
wxArrayString WrapLines(wxDC& dc, const wxString& text, int width)
{
    wxArrayString lines;
    // Each line break starts a paragraph that is wrapped on its own; the '\0' escape makes no
    // character an escape.
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        wxString rest = paragraph;
        while (!rest.empty()) {
            // The longest beginning that fits, at least one character.
            size_t fits = 1;
            size_t tooLong = rest.length() + 1;
            // Binary search in which `fits` is always kept (at least one character, so each pass
            // makes progress) and `tooLong` never fits. For "abc defghij" with room for six
            // characters, the search ends at fits = 6.
            while (tooLong - fits > 1) {
                const size_t middle = fits + (tooLong - fits) / 2;
                if (dc.GetTextExtent(rest.Left(middle)).x <= width)
                    fits = middle;
                else
                    tooLong = middle;
            }
            if (fits < rest.length()) {
                const size_t brk = rest.Left(fits).find_last_of(" /");
                // Going back to the last space or "/" in "abc de" gives 4, so the line is "abc "
                // and "defghij" goes on. The break character ends its line; a break at the first
                // character is not taken, because it would leave a line of one character.
                if (brk != wxString::npos && brk > 0)
                    fits = brk + 1;
            }
            lines.Add(rest.Left(fits));
            rest = rest.Mid(fits);
        }
        // The while loop adds nothing for an empty paragraph, so a blank line between two line
        // breaks is added here.
        if (paragraph.empty())
            lines.Add(wxString());
    }
    return lines;
}

}  // namespace

void MyBitmapStatic::SetMessage(const wxString& text)
{
    // An unchanged text does not cause a repaint.
    if (text == m_message)
        return;
    m_message = text;
    // The background is erased so that no part of the old bitmap or text is left.
    Refresh(true);
}

void MyBitmapStatic::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    Draw(dc, GetClientSize());
}

void MyBitmapStatic::Draw(wxDC& dc, const wxSize& client) const
{
    // A window with no area has nothing to show; a zero scale would be no
    // valid transformation either.
    if (client.x <= 0 || client.y <= 0)
        return;
    if (!m_message.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        const int margin = 8;
        // The width is kept at 1 or more for a window narrower than both margins together; each
        // line then holds a single character.
        const wxArrayString lines = WrapLines(dc, m_message, std::max(client.x - 2 * margin, 1));
        dc.DrawLabel(wxJoin(lines, '\n', '\0'), wxRect(client).Deflate(margin), wxALIGN_CENTER);
        return;
    }
    if (!m_bitmap || !m_bitmap->IsOk())
        return;
    const int bw = m_bitmap->GetWidth();
    const int bh = m_bitmap->GetHeight();
    // When both sides fit, the bitmap is drawn unscaled; this is tested before the zero-size
    // check.
    if (client.x >= bw && client.y >= bh) {
        dc.DrawBitmap(*m_bitmap, 0, 0, false);
        return;
    }
    if (bw <= 0 || bh <= 0)
        return;
    // Scaled down uniformly so that the whole bitmap fits, anchored top-left.
    const double sx = double(client.x) / bw;
    const double sy = double(client.y) / bh;
    // The smaller factor makes both sides fit. A 200×100 client with a 400×400 bitmap gives sx 0.5
    // and sy 0.25, so the bitmap is drawn at 100×100.
    const double scale = sy <= sx ? sy : sx;
    wxMemoryDC source(*m_bitmap);
    // The user scale shrinks the destination of the full-size blit. It is set back to 1 afterwards
    // so that later drawing on the same context is not scaled.
    dc.SetUserScale(scale, scale);
    dc.Blit(0, 0, bw, bh, &source, 0, 0, wxCOPY, false);
    dc.SetUserScale(1, 1);
}

void MyBitmapStatic::OnRightDown(wxMouseEvent& event)
{
    // Skip lets other handlers of the event, and the default handling, still run.
    event.Skip();
}

void MyBitmapStatic::OnRightUp(wxMouseEvent& event)
{
    event.Skip();
}
