// The settings dialog's Load and Save commands: its own copy of the settings
// from and to a profile file.
#include "app/held_values_box.h"
#include "app/int_field_validator.h"
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "photobooth_settings/profile_file.h"
#include "photobooth_settings/profile_file_chooser.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace {

// Every box is the dialog's child: without a window manager a box without
// a parent leaves the dialog behind the main window when it closes.
void ShowProfileError(wxWindow* parent, const wxString& text)
{
    wxMessageBox(text, wxS("Calvexa for Mac"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

void CPhotoboothSettingsDlg::OnSaveProfileButtonClick(wxCommandEvent& /*event*/)
{
    // Refused before a name is asked for: the file holds what is typed.
    if (!ValidateNumberFields(this))
        return;
    wxString chosen;
    if (!ChooseProfileFile(this, wxS("Save Photobooth Settings"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                           chosen))
        return;
    const wxString path = ProfilePathWithExtension(chosen);
    // The file dialog asked about the name as chosen; a completed name is a
    // different file, which may exist too.
    if (path != chosen && wxFileName::Exists(path)
        && wxMessageBox(wxString::Format(_("The file %s already exists. Do you want to replace it?"), path),
                        wxS("Calvexa for Mac"), wxYES_NO | wxICON_QUESTION, this)
               != wxYES)
        return;
    CopySettingsFromWindow();
    wxString error;
    if (!WritePhotoboothProfile(*this, path, &error))
        ShowProfileError(this, error);
}

void CPhotoboothSettingsDlg::OnLoadProfileButtonClick(wxCommandEvent& /*event*/)
{
    wxString path;
    if (!ChooseProfileFile(this, wxS("Load Photobooth Settings"), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                           path))
        return;
    wxString reason;
    HeldValues held;
    const ProfileReadResult result = ReadPhotoboothProfile(path, *this, &reason, &held);
    if (result != PROFILE_READ_OK) {
        ShowProfileError(this, PhotoboothProfileErrorText(result, path, reason));
        return;
    }
    CopySettingsToWindow();
    if (!held.Empty())
        ShowHeldValues(this, held.Text(path), wxS("Calvexa for Mac"));
}
