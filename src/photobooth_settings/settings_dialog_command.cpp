// The main window's "Photobooth Settings..." command.
#include "app/calvexa_win.h"
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "photobooth_settings/profile_bindings.h"

void CalvexaWin::OnPhotoboothSetupMenuClick(wxCommandEvent& /*event*/)
{
    CPhotoboothSettingsDlg dialog;
    static_cast<PhotoboothSettings&>(dialog) = PhotoboothSettingsOf(*this);
    dialog.m_photoboothSuppressEvfAfterFirstShot = m_photoboothSuppressEvfAfterFirstShot;
    dialog.m_photoboothProfile = m_photoboothProfile;
    dialog.m_photoboothDefaultProfile = m_photoboothDefaultProfile;
    dialog.Create(this, ID_CPHOTOBOOTHSETTINGSDLG, _("Photobooth Settings"), wxDefaultPosition,
                  wxSize(400, 300),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ApplyPhotoboothSettings(dialog, *this);
    m_photoboothSuppressEvfAfterFirstShot = dialog.m_photoboothSuppressEvfAfterFirstShot;
    m_photoboothProfile = dialog.m_photoboothProfile;
    m_photoboothDefaultProfile = dialog.m_photoboothDefaultProfile;
    // The camera's threads name downloads after the booth folder.
    PublishSnapshot();
    // Kept at once, touch areas and layout included: a kill or a power cut
    // before exit would lose an evening of setup.
    SavePreferences();
}
