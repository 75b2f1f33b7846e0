/*
 * Builds the camera settings dialog, fills it from the main window's current camera on init,
 * refreshes the battery and both clocks every second from a timer, and on OK writes the three
 * texts through CCamera's setters. Each handler looks up Camera() afresh, so if the camera goes
 * away while the dialog is open, the handlers do nothing. OK runs in two rounds. If the camera
 * would keep any text in a different form, the fields are rewritten and the dialog stays open.
 * Otherwise the texts are written and the toolkit closes the dialog.
 */
#include "capture/camera_settings_dlg.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(CCameraSettingsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CCameraSettingsDlg, wxDialog)
    EVT_INIT_DIALOG(CCameraSettingsDlg::OnInitDialog)
    EVT_BUTTON(ID_SYNC_CLOCK_BUTTON, CCameraSettingsDlg::OnSyncClockButtonClick)
    EVT_BUTTON(wxID_OK, CCameraSettingsDlg::OnOkClick)
    EVT_TIMER(ID_CAMERA_SETTINGS_TIMER, CCameraSettingsDlg::OnTimer)
wxEND_EVENT_TABLE()

CCameraSettingsDlg::CCameraSettingsDlg()
{
    // Init only nulls the pointers and clears the flag; with the default constructor, the caller
    // must call Create.
    Init();
}

CCameraSettingsDlg::CCameraSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CCameraSettingsDlg::~CCameraSettingsDlg()
{
    // Stopped here so that no further tick reaches OnTimer once the dialog is being torn down.
    m_timer.Stop();
}

void CCameraSettingsDlg::Init()
{
    m_modelText = nullptr;
    m_firmwareText = nullptr;
    m_batteryText = nullptr;
    m_cameraTimeText = nullptr;
    m_pcTimeText = nullptr;
    m_ownerText = nullptr;
    m_artistText = nullptr;
    m_copyrightText = nullptr;
    m_autoSync = false;
    m_mainWindow = nullptr;
}

bool CCameraSettingsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // Set before the window is created, so command events from the controls stop at this dialog
    // instead of travelling on to the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    // One tick each second, each calling DisplayTime through OnTimer; the timer is started only
    // after the controls exist.
    m_timer.SetOwner(this, ID_CAMERA_SETTINGS_TIMER);
    m_timer.Start(1000);
    return true;
}

void CCameraSettingsDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // Adds a right-aligned label and a text field as one row of a two-column grid and returns the
    // field; column 1 grows, so the fields take any extra width.
    const auto addRow = [this](wxFlexGridSizer* grid, const wxString& label, wxWindowID id, long style) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
                  5);
        wxTextCtrl* field = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
        grid->Add(field, 1, wxEXPAND | wxALL, 5);
        return field;
    };

    wxFlexGridSizer* cameraGrid = new wxFlexGridSizer(0, 2, 0, 0);
    cameraGrid->AddGrowableCol(1);
    column->Add(cameraGrid, 0, wxEXPAND | wxALL, 5);
    m_modelText = addRow(cameraGrid, _("Model:"), ID_MODEL_TEXTCTRL, wxTE_READONLY);
    m_firmwareText = addRow(cameraGrid, _("Firmware:"), ID_FIRMWARE_TEXTCTRL, wxTE_READONLY);
    m_batteryText = addRow(cameraGrid, _("Battery status:"), ID_BATTERY_TEXTCTRL, wxTE_READONLY);
    m_cameraTimeText = addRow(cameraGrid, _("Camera time:"), ID_CAMERA_TIME_TEXTCTRL, wxTE_READONLY);
    m_pcTimeText = addRow(cameraGrid, _("PC time:"), ID_PC_TIME_TEXTCTRL, wxTE_READONLY);

    column->Add(new wxButton(this, ID_SYNC_CLOCK_BUTTON, _("Synchronize camera with PC clock")), 0,
                wxEXPAND | wxALL, 5);

    wxCheckBox* autoSync =
        new wxCheckBox(this, ID_AUTO_SYNC_CHECKBOX, _("Automatically synchronize clock when camera is connected"));
    autoSync->SetValue(false);
    column->Add(autoSync, 0, wxALL, 5);

    wxFlexGridSizer* textGrid = new wxFlexGridSizer(0, 2, 0, 0);
    textGrid->AddGrowableCol(1);
    column->Add(textGrid, 0, wxEXPAND | wxALL, 5);
    m_ownerText = addRow(textGrid, _("Owner's name:"), ID_OWNER_TEXTCTRL, 0);
    m_artistText = addRow(textGrid, _("Artist:"), ID_ARTIST_TEXTCTRL, 0);
    m_copyrightText = addRow(textGrid, _("Copyright:"), ID_COPYRIGHT_TEXTCTRL, 0);
    // The camera stores 31 characters of each.
    m_ownerText->SetMaxLength(kCameraTextMaxChars);
    m_artistText->SetMaxLength(kCameraTextMaxChars);
    m_copyrightText->SetMaxLength(kCameraTextMaxChars);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    // Binds the checkbox to m_autoSync: TransferDataToWindow in OnInitDialog shows the opener's
    // value, and the toolkit's OK handling copies the box's state back.
    autoSync->SetValidator(wxGenericValidator(&m_autoSync));
}

CCamera* CCameraSettingsDlg::Camera() const
{
    // Null when there is no main window or when the main window has no camera.
    return m_mainWindow ? m_mainWindow->m_camera : nullptr;
}

void CCameraSettingsDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    if (CCamera* camera = Camera()) {
        // What the camera holds now, not what was last sent to it; a body
        // without a text has no field for it.
        const struct {
            wxTextCtrl* control;
            EdsPropertyID id;
            wxString* cache;
        } texts[] = {
            {m_ownerText, kEdsPropID_OwnerName, &camera->m_ownerName},
            {m_artistText, kEdsPropID_Artist, &camera->m_artist},
            {m_copyrightText, kEdsPropID_Copyright, &camera->m_copyright},
        };
        for (const auto& text : texts) {
            wxString held;
            // A text the camera does not have leaves its field disabled; the cache gets held as it
            // stands after the call.
            const bool there = camera->GetProperty(text.id, held);
            *text.cache = held;
            // ChangeValue fills the field without raising a text-change event; the value is cut to
            // 31 characters.
            text.control->ChangeValue(CameraTextField(held));
            text.control->Enable(there);
        }
        m_modelText->ChangeValue(camera->m_productName);
        m_firmwareText->ChangeValue(camera->m_firmwareVersion);
    }
    // These five fields are display-only and are disabled whether or not a camera is connected.
    m_batteryText->Enable(false);
    m_cameraTimeText->Enable(false);
    m_pcTimeText->Enable(false);
    m_modelText->Enable(false);
    m_firmwareText->Enable(false);
    // The event is not skipped, so the validator transfer that the base handling would do must be
    // done here.
    TransferDataToWindow();
    // Fills the battery and clock fields at once instead of waiting for the first tick.
    DisplayTime();
}

void CCameraSettingsDlg::DisplayTime()
{
    CCamera* camera = Camera();
    if (!camera)
        return;
    m_batteryText->ChangeValue(camera->GetBatteryLevel());

    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_pcTimeText->ChangeValue(FormatClockTime(local));

    EdsTime cameraTime{};
    std::tm cameraLocal{};
    // If the camera's clock cannot be read or converted, the field keeps the last time it showed.
    if (camera->GetDateTime(cameraTime) && CameraClockToLocalTime(cameraTime, cameraLocal))
        m_cameraTimeText->ChangeValue(FormatClockTime(cameraLocal));
}

void CCameraSettingsDlg::OnTimer(wxTimerEvent& /*event*/)
{
    DisplayTime();
}

void CCameraSettingsDlg::OnSyncClockButtonClick(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    if (!camera)
        return;
    // Written at the start of the next second; the camera time field shows
    // it at the tick after.
    camera->SyncDateTimeToPC();
}

void CCameraSettingsDlg::OnOkClick(wxCommandEvent& event)
{
    if (CCamera* camera = Camera()) {
        struct Field {
            wxTextCtrl* control;
            bool (CCamera::*write)(wxString);
            const wxString* before;
            wxString label;
        };
        // The before pointers point at the caches that OnInitDialog filled from the camera.
        const Field fields[] = {
            {m_ownerText, &CCamera::Owner, &camera->m_ownerName, _("Owner's name")},
            {m_artistText, &CCamera::Artist, &camera->m_artist, _("Artist")},
            {m_copyrightText, &CCamera::Copyright, &camera->m_copyright, _("Copyright")},
        };
        std::vector<CameraTextEntry> entries;
        for (const Field& field : fields) {
            CameraTextEntry entry;
            entry.label = field.label;
            // E.g. 40 typed characters are cut to 31 here, and stored is derived from that
            // shortened text.
            entry.typed = CameraTextField(field.control->GetValue());
            entry.stored = CCamera::StoredOwnerText(entry.typed);
            entries.push_back(entry);
        }
        // The user sees what the camera will keep before it is kept; the
        // fields show it, and OK again stores it.
        const wxString stored = StoredFormMessage(entries);
        // Returning without Skip keeps the dialog open, with the fields now showing the stored
        // forms; the next OK checks them again.
        if (!stored.empty()) {
            for (size_t i = 0; i < entries.size(); ++i)
                fields[i].control->ChangeValue(entries[i].stored);
            wxMessageBox(stored, GetTitle(), wxOK | wxICON_INFORMATION, this);
            return;
        }
        // A text the body has no place for is refused; one left empty where
        // nothing was stored before is no loss worth a word.
        std::vector<wxString> refused;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Field& field = fields[i];
            // Copied before the write is called, so the comparison uses the value held before this
            // OK.
            const wxString before = *field.before;
            const bool written = (camera->*field.write)(entries[i].stored);
            // E.g. a refused write of an empty text where the cache was empty is not reported; a
            // refused non-empty text, or a refused clearing of a stored text, is reported.
            if (!written && !(entries[i].stored.empty() && before.empty()))
                refused.push_back(entries[i].label);
        }
        if (!refused.empty())
            wxMessageBox(RefusedTextsMessage(refused), GetTitle(), wxOK | wxICON_WARNING, this);
    }
    // The toolkit's own OK handling validates, transfers and ends the dialog.
    event.Skip();
}
