#include "touchscreen/touchscreen_preview.h"

#include "touchscreen/touch_preview_draw.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CTouchscreenPreview, wxDialog);

wxBEGIN_EVENT_TABLE(CTouchscreenPreview, wxDialog)
    EVT_INIT_DIALOG(CTouchscreenPreview::OnInitDialog)
    EVT_PAINT(CTouchscreenPreview::OnPaint)
    EVT_LEFT_DOWN(CTouchscreenPreview::OnLeftDown)
wxEND_EVENT_TABLE()

CTouchscreenPreview::CTouchscreenPreview()
{
    Init();
}

CTouchscreenPreview::CTouchscreenPreview(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CTouchscreenPreview::~CTouchscreenPreview()
{
    if (GetHandle())
        ShowFullScreen(false, wxFULLSCREEN_ALL);
}

bool CTouchscreenPreview::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // Resizable: the toolkit pins a fixed-size window to its creation size,
    // and a window manager then cannot make it cover the display.
    if (!wxDialog::Create(parent, id, caption, pos, size, style | wxRESIZE_BORDER, wxS("dialog")))
        return false;
    CreateControls();
    return true;
}

void CTouchscreenPreview::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    SetSizer(new wxBoxSizer(wxVERTICAL));
    ShowFullScreen(true, wxFULLSCREEN_ALL);
    PlaceOnDisplay();
}

void CTouchscreenPreview::PlaceOnDisplay()
{
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetGeometry();
    // Forced: the toolkit may still take the window to be where it was put before.
    SetSize(area.x, area.y, area.width, area.height, wxSIZE_FORCE);
}

void CTouchscreenPreview::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    SetWindowStyle(GetWindowStyle() | wxSTAY_ON_TOP);
    // Again once shown: the toolkit's own full-screen placement without a
    // window manager leaves the window partly off the screen. A call queued on
    // the window goes with it if the window is destroyed first.
    CallAfter([this] { PlaceOnDisplay(); });
}

void CTouchscreenPreview::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    wxArrayString labels;
    if (m_labelSource)
        labels = m_labelSource->GetStrings();
    DrawTouchPreview(dc, GetClientSize(), m_areas, labels);
}

void CTouchscreenPreview::OnLeftDown(wxMouseEvent& /*event*/)
{
    if (IsModal())
        EndModal(wxID_OK);
}

wxBitmap CTouchscreenPreview::GetBitmapResource(const wxString& /*name*/)
{
    return wxNullBitmap;
}

wxIcon CTouchscreenPreview::GetIconResource(const wxString& /*name*/)
{
    return wxNullIcon;
}
