/*
 * Builds the modal dialog that lists the attached cameras in a drop-down list under a prompt,
 * above OK and Cancel buttons. The list exists only once Create has run, either through the full
 * constructor or after the default one. RunCameraSelectionDlg fills the list, shows the dialog and
 * reads back the chosen position.
 */
#include "camera/camera_selection_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(CCameraSelectionDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CCameraSelectionDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CCameraSelectionDlg::OnOkClick)
wxEND_EVENT_TABLE()

CCameraSelectionDlg::CCameraSelectionDlg() = default;

CCameraSelectionDlg::CCameraSelectionDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CCameraSelectionDlg::~CCameraSelectionDlg() = default;

bool CCameraSelectionDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window is created, so that command events from the dialog's controls stop at
    // the dialog and never reach the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Fits the dialog to its controls and makes that size the minimum, so the 400x300 default
    // gives way to whatever the controls need.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void CCameraSelectionDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxStaticText* prompt = new wxStaticText(
        this, wxID_STATIC, _("Please select the camera to connect to from the list below:"));
    column->Add(prompt, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Starts empty; RunCameraSelectionDlg appends one line per camera.
    m_cameraChoice = new wxChoice(this, ID_CAMERA_CHOICE, wxDefaultPosition, wxDefaultSize,
                                  wxArrayString(), 0);
    column->Add(m_cameraChoice, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void CCameraSelectionDlg::OnOkClick(wxCommandEvent& event)
{
    // The toolkit's own OK handling validates, transfers and ends the dialog.
    event.Skip();
}

int RunCameraSelectionDlg(wxWindow* parent, const std::vector<CameraChoiceEntry>& entries, int& selection)
{
    CCameraSelectionDlg dialog(parent);
    for (const CameraChoiceEntry& entry : entries)
        dialog.m_cameraChoice->Append(entry.description);
    // With no entries nothing is selected, so `selection` comes back as wxNOT_FOUND (-1).
    if (!entries.empty())
        dialog.m_cameraChoice->SetSelection(0);
    const int result = dialog.ShowModal();
    // Read whichever button ended the dialog; the caller must check the result before using
    // `selection`.
    selection = dialog.m_cameraChoice->GetSelection();
    return result;
}
