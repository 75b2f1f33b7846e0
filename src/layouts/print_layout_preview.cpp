/*
 * A resizable dialog that paints a page bitmap supplied by its opener, fitted into the client area
 * by FitPageInPreview. Resizing only invalidates the window. The paint handler then rescales and
 * draws the page for the new size.
 */
#include "layouts/print_layout_preview.h"

#include "layouts/test_page.h"

#include <wx/dcclient.h>
#include <wx/image.h>

wxIMPLEMENT_DYNAMIC_CLASS(CPrintLayoutPreview, wxDialog);

wxBEGIN_EVENT_TABLE(CPrintLayoutPreview, wxDialog)
    EVT_SIZE(CPrintLayoutPreview::OnSize)
    EVT_PAINT(CPrintLayoutPreview::OnPaint)
wxEND_EVENT_TABLE()

CPrintLayoutPreview::CPrintLayoutPreview()
{
    Init();
}

CPrintLayoutPreview::CPrintLayoutPreview(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CPrintLayoutPreview::~CPrintLayoutPreview() = default;

bool CPrintLayoutPreview::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // With wxWS_EX_BLOCK_EVENTS, command events from inside the dialog do not propagate to its
    // parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void CPrintLayoutPreview::Init()
{
    m_pageBitmap = nullptr;
}

void CPrintLayoutPreview::CreateControls() {}

void CPrintLayoutPreview::DrawPreview(wxDC& dc, const wxSize& client)
{
    // Without a usable bitmap, one rectangle in the context's current pen and brush covers the
    // client area.
    if (!m_pageBitmap || !m_pageBitmap->IsOk()) {
        dc.DrawRectangle(0, 0, client.GetWidth(), client.GetHeight());
        return;
    }
    const wxRect fit = FitPageInPreview(client, m_pageBitmap->GetSize());
    // A client or page too small to fit even one pixel leaves the window unpainted.
    if (fit.IsEmpty())
        return;
    const wxImage scaled =
        m_pageBitmap->ConvertToImage().Scale(fit.width, fit.height, wxIMAGE_QUALITY_HIGH);
    if (scaled.IsOk())
        dc.DrawBitmap(wxBitmap(scaled), fit.x, fit.y, false);
}

void CPrintLayoutPreview::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    DrawPreview(dc, GetClientSize());
}

void CPrintLayoutPreview::OnSize(wxSizeEvent& /*event*/)
{
    // The window is invalidated without erasing the background, so the next paint fits the page to
    // the new size.
    Refresh(false);
}
