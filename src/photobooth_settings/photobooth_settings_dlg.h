// The photobooth settings dialog: every photobooth setting on one private
// copy, with the output, touchscreen, captions, custom layout and profiles
// sub-dialogs and the loading and saving of profile files. Its opener copies
// the main window's values in and takes them back only on OK.
#pragma once

#include "photobooth_settings/photobooth_settings.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <array>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDirPickerCtrl;
class wxFontPickerCtrl;
class wxScrolledWindow;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

#define ID_CPHOTOBOOTHSETTINGSDLG 10153
#define ID_TOUCHSCREEN_SETTINGS_BUTTON 10154
#define ID_START_ON_CONNECT_CHECKBOX 10155
#define ID_NUMBER_OF_IMAGES_SPIN 10156
#define ID_INTERVAL_SPIN 10157
#define ID_PREVIEW_TIME_SPIN 10158
#define ID_MSG_TEXTCTRL 10159
#define ID_MSG_FONTCTRL 10160
#define ID_FONT_COLOR_BROWSE_BUTTON 10161
#define ID_ENABLE_LIVE_VIEW_CHECKBOX 10162
#define ID_EVF_MAX_HEIGHT_SPIN 10163
#define ID_MIRROR_LIVE_VIEW_CHECKBOX 10164
#define ID_CUSTOM_SETTINGS_CHECKBOX 10165
#define ID_PHOTOBOOTH_OUTPUT_CHOICE 10166
#define ID_ROWS_SPIN 10167
#define ID_COLUMNS_SPIN 10168
#define ID_BORDER_SPIN 10169
#define ID_IMAGE_DIR_PICKER 10170
#define ID_REPEAT_CHECKBOX 10171
#define ID_SHARPEN_CHECKBOX 10172
#define ID_SHARPEN_AMOUNT_SPIN 10173
#define ID_ROTATE_CHECKBOX 10174
#define ID_BW_CHECKBOX 10175
#define ID_CROP_CHECKBOX 10176
#define ID_CAPTIONS_CHECKBOX 10177
#define ID_CAPTION_SETTINGS_BUTTON 10178
#define ID_START_CHOICE 10180
#define ID_MIN_PROCESSING_SPIN 10227
#define ID_LOAD_PROFILE_BUTTON 10228
#define ID_SUPPRESS_EVF_AFTER_FIRST_SHOT_CHECKBOX 10229
#define ID_CUSTOM_SETTINGS_BUTTON 10230
#define ID_COPIES_SPIN 10231
#define ID_SAVE_PROFILE_BUTTON 10252
#define ID_PROFILES_BUTTON 10253
#define ID_SUPPRESS_EVF_DURING_PRINTING_CHECKBOX 10263
#define ID_EXTERNAL_FLASH_CHECKBOX 10274
#define ID_CONFIRM_BEFORE_PRINTING_CHECKBOX 10308
#define ID_OUTPUT_SETTINGS_BUTTON 10310
#define ID_FIRST_INTERVAL_SPIN 10000

// The PhotoboothSettings members are the dialog's own value members, so the
// profile reader and writer work on the dialog directly.
class CPhotoboothSettingsDlg : public wxDialog, public PhotoboothSettings {
    wxDECLARE_DYNAMIC_CLASS(CPhotoboothSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CPhotoboothSettingsDlg();
    CPhotoboothSettingsDlg(wxWindow* parent, wxWindowID id = ID_CPHOTOBOOTHSETTINGSDLG,
                           const wxString& caption = _("Photobooth Settings"),
                           const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(400, 300),
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                        | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_CPHOTOBOOTHSETTINGSDLG,
                const wxString& caption = _("Photobooth Settings"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();
    // Sizes the dialog to show every control whole, and makes the page
    // scroll where that would not fit on the display's free area.
    void FitToDisplay();

    // Value members into the controls, the swatch painted, then EnableDisable.
    void CopySettingsToWindow();
    // The controls into the value members; the countdown colour has no control
    // value and stays as the colour button left it.
    void CopySettingsFromWindow();
    // The captions and custom layout members take their boxes; the grid
    // controls are live without a custom layout, the custom layout's and the
    // captions' buttons with them, the touchscreen button with the
    // touchscreen start option.
    void EnableDisable();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnFontColorBrowseButtonClick(wxCommandEvent& event);
    void OnStartChoiceSelected(wxCommandEvent& event);
    void OnTouchscreenSettingsButtonClick(wxCommandEvent& event);
    void OnOutputSettingsButtonClick(wxCommandEvent& event);
    void OnCustomSettingsCheckboxClick(wxCommandEvent& event);
    void OnCustomSettingsButtonClick(wxCommandEvent& event);
    void OnCaptionsSettingsCheckboxClick(wxCommandEvent& event);
    void OnCaptionSettingsButtonClick(wxCommandEvent& event);
    // Fills the dialog from a profile file; a file that cannot be read
    // changes nothing and is reported.
    void OnLoadProfileButtonClick(wxCommandEvent& event);
    // Writes the controls' values as a profile file, ".xml" appended when the
    // name lacks it; a completed name that exists is replaced only when the
    // user agrees.
    void OnSaveProfileButtonClick(wxCommandEvent& event);
    void OnProfilesButtonClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    wxSpinCtrl* m_numberOfImagesSpin;
    wxSpinCtrl* m_firstIntervalSpin;
    wxSpinCtrl* m_intervalSpin;
    wxSpinCtrl* m_previewTimeSpin;
    wxSpinCtrl* m_minProcessingDurationSpin;
    wxTextCtrl* m_msgTextCtrl;
    wxFontPickerCtrl* m_msgFontPicker;
    wxStaticText* m_msgColourSwatch;
    wxCheckBox* m_enableLiveViewCheckbox;
    wxSpinCtrl* m_evfMaxHeightSpin;
    wxCheckBox* m_suppressEvfAfterFirstShotCheckbox;
    wxCheckBox* m_mirrorLiveViewCheckbox;
    wxCheckBox* m_suppressEvfDuringPrintingCheckbox;
    wxCheckBox* m_externalFlashModeCheckbox;
    wxCheckBox* m_startOnConnectCheckbox;
    wxChoice* m_startChoice;
    wxButton* m_touchscreenSettingsButton;
    wxChoice* m_outputChoice;
    wxCheckBox* m_confirmPrintingCheckbox;
    wxCheckBox* m_customLayoutCheckbox;
    wxButton* m_customLayoutButton;
    wxSpinCtrl* m_rowsSpin;
    wxSpinCtrl* m_columnsSpin;
    wxSpinCtrl* m_borderSpin;
    wxSpinCtrl* m_copiesSpin;
    wxDirPickerCtrl* m_imageDirPicker;
    wxCheckBox* m_repeatToFillEmptyColsCheckbox;
    wxCheckBox* m_sharpeningCheckbox;
    wxSpinCtrl* m_sharpeningAmountSpin;
    wxCheckBox* m_rotateToFitPaperCheckbox;
    wxCheckBox* m_bwCheckbox;
    wxCheckBox* m_cropToFitCheckbox;
    wxCheckBox* m_captionsCheckbox;
    wxButton* m_captionsButton;
    // Holds every control but the buttons at the bottom; scrolls when the
    // display is too small for the whole dialog.
    wxScrolledWindow* m_settingsPage;

    // The values a profile does not hold.
    bool m_photoboothSuppressEvfAfterFirstShot;
    std::array<wxString, 8> m_photoboothProfile;
    // 0 = none, 1..8 = slot.
    int m_photoboothDefaultProfile;
};

// Opens the touchscreen areas dialog over `parent` on a copy of `areas` and
// answers true with the edited areas in `areas` when the user confirms; any
// other ending leaves them as they were. GUI thread.
bool EditTouchscreenAreas(wxWindow* parent, TouchAreas& areas);
