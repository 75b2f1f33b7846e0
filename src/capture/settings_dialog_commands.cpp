// The main window's Image Settings and Camera Settings commands, and the
// download-progress event, which shows nothing.
#include "app/calvexa_win.h"
#include "capture/camera_settings_dlg.h"
#include "capture/image_settings_dlg.h"

#include <wx/choice.h>

// ----- camera events
// The start-up event, the camera shutdown and the Connect and Auto Reconnect
// commands are in connection.cpp.
// The download percent is not shown.
void CalvexaWin::OnDownloadProgressEvent(wxCommandEvent& /*event*/) {}

// ----- release, preview and the press-and-hold shutter button
// Release and preview are in release_preview_and_shot_completion.cpp; the
// shutter button and the bulb timer in shutter_button_and_bulb_timer.cpp.

// ----- camera setting choices
// The thirteen handlers are in settings_refresh.cpp.

// ----- camera menu
void CalvexaWin::OnImageSettingsMenuClick(wxCommandEvent& /*event*/)
{
    // Every change goes to the camera at once; the result says nothing.
    CImageSettingsDlg dialog(this, ID_CIMAGESETTINGSDLG, _("Image Settings"), wxDefaultPosition, wxSize(400, 300),
                             wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}
void CalvexaWin::OnImageSettingsMenuUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
}
void CalvexaWin::OnOwnerStringMenuClick(wxCommandEvent& /*event*/)
{
    CCameraSettingsDlg dialog(this, ID_CCAMERASETTINGSDLG, _("Camera Settings"), wxDefaultPosition,
                              wxSize(400, 300),
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dialog.m_mainWindow = this;
    dialog.m_autoSync = m_autoSyncCameraClock;
    // The dialog writes the camera texts itself on OK.
    if (dialog.ShowModal() == wxID_OK)
        m_autoSyncCameraClock = dialog.m_autoSync;
}
void CalvexaWin::OnOwnerStringMenuUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
}
// Save-to, format, time lapse, mirror lock-up and the camera LCD are in
// camera_menu_commands.cpp.
