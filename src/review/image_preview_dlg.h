// The image preview window: the displayed picture at full size in its own
// modeless window. Created hidden by the main window at start-up and kept
// until exit; so far it stays empty.
#pragma once

#include <wx/dialog.h>

class CImagePreviewDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CImagePreviewDlg);

public:
    CImagePreviewDlg();
    // Creates the hidden window, centred on the screen.
    CImagePreviewDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style);
    ~CImagePreviewDlg() override;

    // Always true.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init() {}
    void CreateControls() {}

    static bool ShowToolTips() { return true; }
    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);
};
