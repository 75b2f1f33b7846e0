// The dialog that asks which of several attached cameras to open.
#pragma once

#include "camera/camera.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <vector>

class wxChoice;

#define ID_CCAMERASELECTIONDLG 10217
#define ID_CAMERA_CHOICE 10218

class CCameraSelectionDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CCameraSelectionDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CCameraSelectionDlg();
    CCameraSelectionDlg(wxWindow* parent, wxWindowID id = ID_CCAMERASELECTIONDLG,
                        const wxString& caption = _("Camera Selection"),
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                        long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                     wxTAB_TRAVERSAL);
    ~CCameraSelectionDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CCAMERASELECTIONDLG,
                const wxString& caption = _("Camera Selection"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    void OnOkClick(wxCommandEvent& event);

    wxChoice* m_cameraChoice = nullptr;
};

// Shows the dialog modally with one entry per camera, the first selected.
// Returns the modal result and the chosen entry's position in `selection`.
int RunCameraSelectionDlg(wxWindow* parent, const std::vector<CameraChoiceEntry>& entries, int& selection);
