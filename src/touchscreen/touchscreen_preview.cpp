/*
 * Shows the touch areas in a full-screen black window until a left click. Its opener creates it,
 * fills m_areas and m_labelSource, then runs ShowModal. Each paint reads the label source's
 * current strings and passes them, with the client size and the areas, to DrawTouchPreview, which
 * does all the drawing.
 */
#include "touchscreen/touchscreen_preview.h"

#include "photobooth/kiosk_window.h"
#include "touchscreen/touch_preview_draw.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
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
    // Only a created window has a native handle, so a default-constructed preview that never ran
    // Create skips leaving full screen.
    if (GetHandle())
        ShowFullScreen(false, wxFULLSCREEN_ALL);
}

bool CTouchscreenPreview::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, FullScreenWindowStyle(style), wxS("dialog")))
        return false;
    CreateControls();
    return true;
}

void CTouchscreenPreview::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    SetSizer(new wxBoxSizer(wxVERTICAL));
    CoverDisplay(*this);
}

void CTouchscreenPreview::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    SetWindowStyle(GetWindowStyle() | wxSTAY_ON_TOP);
}

void CTouchscreenPreview::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    wxArrayString labels;
    // Without a label source the array stays empty, so every caption falls back to the undefined
    // label.
    if (m_labelSource)
        labels = m_labelSource->GetStrings();
    DrawTouchPreview(dc, GetClientSize(), m_areas, labels);
}

void CTouchscreenPreview::OnLeftDown(wxMouseEvent& /*event*/)
{
    // A click on a preview that is not running modally does nothing, since EndModal needs a modal
    // loop to end.
    if (IsModal())
        EndModal(wxID_OK);
}
