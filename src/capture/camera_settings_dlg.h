// The camera settings dialog: model, firmware and battery, the camera's and
// the computer's clocks, clock synchronisation, and the owner, artist and
// copyright texts stored in the camera.
#pragma once

#include "capture/camera_settings_text.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/timer.h>

class CCamera;
class CalvexaWin;
class wxTextCtrl;

#define ID_CCAMERASETTINGSDLG 10081
#define ID_SYNC_CLOCK_BUTTON 10082
#define ID_AUTO_SYNC_CHECKBOX 10083
#define ID_OWNER_TEXTCTRL 10084
#define ID_MODEL_TEXTCTRL 10085
#define ID_FIRMWARE_TEXTCTRL 10086
#define ID_BATTERY_TEXTCTRL 10087
#define ID_CAMERA_TIME_TEXTCTRL 10088
#define ID_PC_TIME_TEXTCTRL 10089
#define ID_ARTIST_TEXTCTRL 10288
#define ID_COPYRIGHT_TEXTCTRL 10289
#define ID_CAMERA_SETTINGS_TIMER 1002

class CCameraSettingsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CCameraSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CCameraSettingsDlg();
    CCameraSettingsDlg(wxWindow* parent, wxWindowID id = ID_CCAMERASETTINGSDLG,
                       const wxString& caption = _("Camera Settings"), const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CCameraSettingsDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CCAMERASETTINGSDLG,
                const wxString& caption = _("Camera Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnSyncClockButtonClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    // Battery, computer clock and camera clock, from the camera now.
    void DisplayTime();

    wxTextCtrl* m_modelText;
    wxTextCtrl* m_firmwareText;
    wxTextCtrl* m_batteryText;
    wxTextCtrl* m_cameraTimeText;
    wxTextCtrl* m_pcTimeText;
    wxTextCtrl* m_ownerText;
    wxTextCtrl* m_artistText;
    wxTextCtrl* m_copyrightText;
    // The automatic clock option; set by the opener, read back after OK.
    bool m_autoSync;
    // Set by the opener before the dialog is shown.
    CalvexaWin* m_mainWindow;
    wxTimer m_timer;

private:
    CCamera* Camera() const;
};
