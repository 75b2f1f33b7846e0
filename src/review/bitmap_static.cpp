#include "review/bitmap_static.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

wxIMPLEMENT_DYNAMIC_CLASS(MyBitmapStatic, wxWindow);

wxBEGIN_EVENT_TABLE(MyBitmapStatic, wxWindow)
    EVT_PAINT(MyBitmapStatic::OnPaint)
    EVT_RIGHT_DOWN(MyBitmapStatic::OnRightDown)
    EVT_RIGHT_UP(MyBitmapStatic::OnRightUp)
wxEND_EVENT_TABLE()

MyBitmapStatic::MyBitmapStatic()
{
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
    m_bitmap = nullptr;
}

void MyBitmapStatic::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    if (!m_bitmap || !m_bitmap->IsOk())
        return;
    const wxSize client = GetClientSize();
    // A window with no area has nothing to show; a zero scale would be no
    // valid transformation either.
    if (client.x <= 0 || client.y <= 0)
        return;
    const int bw = m_bitmap->GetWidth();
    const int bh = m_bitmap->GetHeight();
    if (client.x >= bw && client.y >= bh) {
        dc.DrawBitmap(*m_bitmap, 0, 0, false);
        return;
    }
    if (bw <= 0 || bh <= 0)
        return;
    // Scaled down uniformly so that the whole bitmap fits, anchored top-left.
    const double sx = double(client.x) / bw;
    const double sy = double(client.y) / bh;
    const double scale = sy <= sx ? sy : sx;
    wxMemoryDC source(*m_bitmap);
    dc.SetUserScale(scale, scale);
    dc.Blit(0, 0, bw, bh, &source, 0, 0, wxCOPY, false);
}

void MyBitmapStatic::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
}

void MyBitmapStatic::OnRightUp(wxMouseEvent& event)
{
    event.Skip();
}

wxBitmap MyBitmapStatic::GetBitmapResource(const wxString& /*name*/)
{
    return wxNullBitmap;
}

wxIcon MyBitmapStatic::GetIconResource(const wxString& /*name*/)
{
    return wxNullIcon;
}
