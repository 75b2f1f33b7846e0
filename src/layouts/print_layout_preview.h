// The print layout preview: the layout test page scaled to fit a resizable
// window that has no controls of its own.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxDC;

class CPrintLayoutPreview : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CPrintLayoutPreview);
    wxDECLARE_EVENT_TABLE();

public:
    CPrintLayoutPreview();
    CPrintLayoutPreview(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style);
    ~CPrintLayoutPreview() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    void CreateControls();

    // Paints the window into `dc`, a device of `client`: the page fitted and
    // centred (nothing beside it), or one rectangle over the client area when
    // there is no page. The page is scaled anew at every paint.
    void DrawPreview(wxDC& dc, const wxSize& client);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    // The page, not owned; set by the opener before the modal run.
    const wxBitmap* m_pageBitmap;
};
