// The photobooth profiles dialog: eight profile slots, each the path of a
// profile file, and the default profile applied whenever the booth is ready
// for the next guest. The opener fills the nine values and takes them back
// on OK.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <array>

class wxChoice;

#define ID_CPHOTOBOOTHPROFILESDLG 10260
#define ID_DEFAULT_PROFILE_CHOICE 10275

class CPhotoboothProfilesDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CPhotoboothProfilesDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CPhotoboothProfilesDlg();
    CPhotoboothProfilesDlg(wxWindow* parent, wxWindowID id = ID_CPHOTOBOOTHPROFILESDLG,
                           const wxString& caption = _("Photobooth Profiles"),
                           const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(400, 300),
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                        | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_CPHOTOBOOTHPROFILESDLG,
                const wxString& caption = _("Photobooth Profiles"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnProfile1ButtonClick(wxCommandEvent& event);
    void OnProfile2ButtonClick(wxCommandEvent& event);
    void OnProfile3ButtonClick(wxCommandEvent& event);
    void OnProfile4ButtonClick(wxCommandEvent& event);
    void OnProfile5ButtonClick(wxCommandEvent& event);
    void OnProfile6ButtonClick(wxCommandEvent& event);
    void OnProfile7ButtonClick(wxCommandEvent& event);
    void OnProfile8ButtonClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    // The ids of slot n's (1..8) path field and browse button; they do not
    // follow the slot order.
    static int PathFieldId(int slot);
    static int BrowseButtonId(int slot);

    wxChoice* m_defaultProfileChoice;
    // Slot 1 to 8, character for character as typed or chosen; tags such as
    // "{photoboothDir}" are expanded only when a slot is applied.
    std::array<wxString, 8> m_photoboothProfile;
    // 0 = none, 1..8 = slot; a value outside 0..8 shows, and comes back, as 0.
    int m_photoboothDefaultProfile;

private:
    // Fills slot n's field with a file the user picks; a cancelled choice
    // changes nothing.
    void BrowseSlot(int slot);
};
