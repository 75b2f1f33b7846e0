/*
 * Edits a full set of photobooth settings on one scrolling page, with the profile buttons, OK and
 * Cancel below it. The opener fills the members; the init event copies them into the controls, and
 * OK validates the number fields and copies the controls back. The two tables tie each spin
 * control and check box to its member, so binding, loading and saving walk them instead of naming
 * each control. Captions, the custom layout, the output preview, the profiles and the touch areas
 * are edited in sub-dialogs that get copies of their members and return them only on OK.
 * EnableDisable greys controls from the custom layout box, the captions box and the start list.
 */
#include "photobooth_settings/photobooth_settings_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "app/setting_ranges.h"
#include "layouts/custom_layout_dlg.h"
#include "photobooth_settings/captions_dlg.h"
#include "photobooth_settings/colour_swatch.h"
#include "photobooth_settings/output_settings_dlg.h"
#include "photobooth_settings/page_wheel.h"
#include "photobooth_settings/photobooth_profiles_dlg.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

namespace {

using D = CPhotoboothSettingsDlg;

// Which member each spin control and check box edits; a spin control's
// refusals name it by its profile element's label. The grid layout's fields
// are greyed under a custom layout.
const struct {
    // Pointers to members, applied with this-> to reach this dialog's own control and int; a row
    // added here is bound, loaded and saved with no other change.
    wxSpinCtrl* D::*control;
    int D::*value;
    const char* element;
    bool gridLayout;
} kSpins[] = {
    {&D::m_numberOfImagesSpin, &D::m_numberOfPhotoboothImages, "numberOfPhotoboothImages", false},
    {&D::m_firstIntervalSpin, &D::m_photoboothFirstInterval, "photoboothFirstInterval", false},
    {&D::m_intervalSpin, &D::m_photoboothInterval, "photoboothInterval", false},
    {&D::m_previewTimeSpin, &D::m_photoboothPreviewTime, "photoboothPreviewTime", false},
    {&D::m_minProcessingDurationSpin, &D::m_photoboothMinProcessingDuration, "photoboothMinProcessingDuration",
     false},
    {&D::m_evfMaxHeightSpin, &D::m_photoboothEvfMaxHeight, "photoboothEvfMaxHeight", false},
    {&D::m_rowsSpin, &D::m_photoboothNumberOfRows, "photoboothNumberOfRows", true},
    {&D::m_columnsSpin, &D::m_photoboothNumberOfColumns, "photoboothNumberOfColumns", true},
    {&D::m_borderSpin, &D::m_photoboothBorderInMM, "photoboothBorderInMM", true},
    {&D::m_copiesSpin, &D::m_photoboothPrintCopies, "photoboothPrintCopies", false},
    {&D::m_sharpeningAmountSpin, &D::m_photoboothSharpeningAmount, "photoboothSharpeningAmount", false},
};

// Each row pairs a check box with its bool; CopySettingsToWindow and CopySettingsFromWindow walk
// it in both directions.
const struct {
    wxCheckBox* D::*control;
    bool D::*value;
} kChecks[] = {
    {&D::m_enableLiveViewCheckbox, &D::m_photoboothEnableLiveView},
    {&D::m_suppressEvfAfterFirstShotCheckbox, &D::m_photoboothSuppressEvfAfterFirstShot},
    {&D::m_mirrorLiveViewCheckbox, &D::m_photoboothMirrorLiveView},
    {&D::m_suppressEvfDuringPrintingCheckbox, &D::m_photoboothSuppressEvfDuringPrinting},
    {&D::m_externalFlashModeCheckbox, &D::m_photoboothExternalFlashMode},
    {&D::m_startOnConnectCheckbox, &D::m_startPhotoboothOnConnect},
    {&D::m_confirmPrintingCheckbox, &D::m_photoboothConfirmPrinting},
    {&D::m_customLayoutCheckbox, &D::m_photoboothCustomLayout},
    {&D::m_repeatToFillEmptyColsCheckbox, &D::m_photoboothRepeatToFillEmptyCols},
    {&D::m_sharpeningCheckbox, &D::m_photoboothEnableSharpening},
    {&D::m_rotateToFitPaperCheckbox, &D::m_photoboothRotateToFitPaper},
    {&D::m_bwCheckbox, &D::m_photoboothBW},
    {&D::m_cropToFitCheckbox, &D::m_photoboothCropToFit},
    {&D::m_captionsCheckbox, &D::m_photoboothAddCaptions},
};

// The sixteen caption values, between any two holders that name them alike.
template <class From, class To>
void CopyCaptions(const From& from, To& to)
{
    // Both types need all sixteen members under these names; used with CCaptionsDlg in either
    // direction.
    to.m_photoboothCaption1Text = from.m_photoboothCaption1Text;
    to.m_photoboothCaption2Text = from.m_photoboothCaption2Text;
    to.m_photoboothCaption1Colour = from.m_photoboothCaption1Colour;
    to.m_photoboothCaption2Colour = from.m_photoboothCaption2Colour;
    to.m_photoboothCaption1Font = from.m_photoboothCaption1Font;
    to.m_photoboothCaption2Font = from.m_photoboothCaption2Font;
    to.m_photoboothCaption1Enable = from.m_photoboothCaption1Enable;
    to.m_photoboothCaption2Enable = from.m_photoboothCaption2Enable;
    to.m_photoboothCaption1LeftOffset = from.m_photoboothCaption1LeftOffset;
    to.m_photoboothCaption2LeftOffset = from.m_photoboothCaption2LeftOffset;
    to.m_photoboothCaption1TopOffset = from.m_photoboothCaption1TopOffset;
    to.m_photoboothCaption2TopOffset = from.m_photoboothCaption2TopOffset;
    to.m_photoboothCaption1Center = from.m_photoboothCaption1Center;
    to.m_photoboothCaption2Center = from.m_photoboothCaption2Center;
    to.m_photoboothCaption1Angle = from.m_photoboothCaption1Angle;
    to.m_photoboothCaption2Angle = from.m_photoboothCaption2Angle;
}

// The nine output values, between this dialog and the output dialog.
template <class From, class To>
void CopyOutput(const From& from, To& to)
{
    // Used with COutputSettingsDlg, whose nine public members carry the same names, in either
    // direction.
    to.m_photoboothOutput = from.m_photoboothOutput;
    to.m_photoboothConfirmPrinting = from.m_photoboothConfirmPrinting;
    to.m_photoboothPrintPreviewX = from.m_photoboothPrintPreviewX;
    to.m_photoboothPrintPreviewY = from.m_photoboothPrintPreviewY;
    to.m_photoboothPrintPreviewW = from.m_photoboothPrintPreviewW;
    to.m_photoboothPrintPreviewH = from.m_photoboothPrintPreviewH;
    to.m_photoboothPrintPreviewRotate = from.m_photoboothPrintPreviewRotate;
    to.m_photoboothPrintPreviewTimeout = from.m_photoboothPrintPreviewTimeout;
    to.m_photoboothPrintPreviewTimeoutPrint = from.m_photoboothPrintPreviewTimeoutPrint;
}

// Every sub-dialog opened from here gets this style: a caption, a close box and a resizable
// border.
const long kSubDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPhotoboothSettingsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CPhotoboothSettingsDlg, wxDialog)
    EVT_INIT_DIALOG(CPhotoboothSettingsDlg::OnInitDialog)
    EVT_BUTTON(ID_FONT_COLOR_BROWSE_BUTTON, CPhotoboothSettingsDlg::OnFontColorBrowseButtonClick)
    EVT_CHOICE(ID_START_CHOICE, CPhotoboothSettingsDlg::OnStartChoiceSelected)
    EVT_BUTTON(ID_TOUCHSCREEN_SETTINGS_BUTTON, CPhotoboothSettingsDlg::OnTouchscreenSettingsButtonClick)
    EVT_BUTTON(ID_OUTPUT_SETTINGS_BUTTON, CPhotoboothSettingsDlg::OnOutputSettingsButtonClick)
    EVT_CHECKBOX(ID_CUSTOM_SETTINGS_CHECKBOX, CPhotoboothSettingsDlg::OnCustomSettingsCheckboxClick)
    EVT_BUTTON(ID_CUSTOM_SETTINGS_BUTTON, CPhotoboothSettingsDlg::OnCustomSettingsButtonClick)
    EVT_CHECKBOX(ID_CAPTIONS_CHECKBOX, CPhotoboothSettingsDlg::OnCaptionsSettingsCheckboxClick)
    EVT_BUTTON(ID_CAPTION_SETTINGS_BUTTON, CPhotoboothSettingsDlg::OnCaptionSettingsButtonClick)
    EVT_BUTTON(ID_LOAD_PROFILE_BUTTON, CPhotoboothSettingsDlg::OnLoadProfileButtonClick)
    EVT_BUTTON(ID_SAVE_PROFILE_BUTTON, CPhotoboothSettingsDlg::OnSaveProfileButtonClick)
    EVT_BUTTON(ID_PROFILES_BUTTON, CPhotoboothSettingsDlg::OnProfilesButtonClick)
    EVT_BUTTON(wxID_OK, CPhotoboothSettingsDlg::OnOkClick)
wxEND_EVENT_TABLE()

CPhotoboothSettingsDlg::CPhotoboothSettingsDlg()
{
    Init();
}

CPhotoboothSettingsDlg::CPhotoboothSettingsDlg(wxWindow* parent, wxWindowID id,
                                               const wxString& caption, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPhotoboothSettingsDlg::Init()
{
    m_numberOfImagesSpin = nullptr;
    m_firstIntervalSpin = nullptr;
    m_intervalSpin = nullptr;
    m_previewTimeSpin = nullptr;
    m_minProcessingDurationSpin = nullptr;
    m_msgTextCtrl = nullptr;
    m_msgFontPicker = nullptr;
    m_msgColourSwatch = nullptr;
    m_enableLiveViewCheckbox = nullptr;
    m_evfMaxHeightSpin = nullptr;
    m_suppressEvfAfterFirstShotCheckbox = nullptr;
    m_mirrorLiveViewCheckbox = nullptr;
    m_suppressEvfDuringPrintingCheckbox = nullptr;
    m_externalFlashModeCheckbox = nullptr;
    m_startOnConnectCheckbox = nullptr;
    m_startChoice = nullptr;
    m_touchscreenSettingsButton = nullptr;
    m_outputChoice = nullptr;
    m_confirmPrintingCheckbox = nullptr;
    m_customLayoutCheckbox = nullptr;
    m_customLayoutButton = nullptr;
    m_rowsSpin = nullptr;
    m_columnsSpin = nullptr;
    m_borderSpin = nullptr;
    m_copiesSpin = nullptr;
    m_imageDirPicker = nullptr;
    m_repeatToFillEmptyColsCheckbox = nullptr;
    m_sharpeningCheckbox = nullptr;
    m_sharpeningAmountSpin = nullptr;
    m_rotateToFitPaperCheckbox = nullptr;
    m_bwCheckbox = nullptr;
    m_cropToFitCheckbox = nullptr;
    m_captionsCheckbox = nullptr;
    m_captionsButton = nullptr;
    m_settingsPage = nullptr;
    m_photoboothSuppressEvfAfterFirstShot = false;
    m_photoboothDefaultProfile = 0;
}

bool CPhotoboothSettingsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                    const wxPoint& pos, const wxSize& size, long style)
{
    // wxWS_EX_BLOCK_EVENTS keeps the controls' command events from travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Needs the controls already made, because it measures the page's sizer before sizing the
    // dialog.
    FitToDisplay();
    Centre(wxBOTH);
    return true;
}

void CPhotoboothSettingsDlg::FitToDisplay()
{
    // The page sizer's minimum is the size all settings need unscrolled; making it the page's
    // minimum first lets the outer sizer's minimum include exactly that.
    const wxSize content = m_settingsPage->GetSizer()->GetMinSize();
    m_settingsPage->SetMinSize(content);
    // What the dialog adds around the page: the buttons below it and the
    // window's frame. The dialog's own size may already be held to the display.
    const wxSize chrome = GetSizer()->GetMinSize() - content + (GetSize() - GetClientSize());
    // Example for the line above: content 680x900, outer minimum 680x940 because of the button
    // row, window 700x980 over a client area of 684x941, so chrome is 0x40 plus 16x39, that is
    // 16x79. bars holds the width of a vertical scroll bar and the height of a horizontal one.
    const wxSize bars(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                      wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
    // The display area is taken for the parent when there is one, otherwise for the dialog itself.
    const wxRect area = DialogDisplayArea(GetParent() ? GetParent() : this);
    const ScrolledPageFit fit = FitScrolledPage(content, chrome, area.GetSize(), bars, wxSize(200, 150));
    // A rate of 0 turns scrolling off on that axis, and the wheel handling in page_wheel then
    // ignores that axis.
    m_settingsPage->SetScrollRate(fit.scrollX ? 10 : 0, fit.scrollY ? 10 : 0);
    m_settingsPage->SetMinSize(fit.page);
    // The dialog is sized from the page's new minimum plus the bottom row and frame.
    GetSizer()->SetSizeHints(this);
    // Sets the page's virtual size from its sizer, so the scroll range covers all of content.
    m_settingsPage->FitInside();
}

void CPhotoboothSettingsDlg::CreateControls()
{
    // Vertically centred with a border on all four sides; each use here passes 5 pixels.
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    // The settings lie on a page that scrolls when the display is too small
    // for all of them; the profile buttons, OK and Cancel stay below it.
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_settingsPage = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL);
    wxScrolledWindow* page = m_settingsPage;
    // Proportion 1: the page takes all the height the dialog has beyond the bottom row.
    outer->Add(page, 1, wxEXPAND, 0);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(column);

    // Every settings control is a child of the page, not of the dialog, so it scrolls with it and
    // ScrollPageByWheel reaches it.
    auto label = [page](const wxString& text) { return new wxStaticText(page, wxID_STATIC, text); };
    // GTK puts two buttons beside a spin control's text, which 75 pixels
    // cannot hold: the controls take the width they need.
    auto spin = [page](int id, SettingRange range, int initial) {
        // min and max come from the BoothRange entry; initial shows only until OnInitDialog loads
        // the members through the validators bound at the end of this method.
        return new wxSpinCtrl(page, id, wxString::Format(wxS("%d"), initial), wxDefaultPosition,
                              wxDefaultSize, wxSP_ARROW_KEYS, range.min, range.max, initial);
    };
    auto check = [page](int id, const wxString& text) {
        wxCheckBox* box = new wxCheckBox(page, id, text);
        // Every box starts unticked until CopySettingsToWindow sets it from kChecks.
        box->SetValue(false);
        return box;
    };

    // Display options.
    wxStaticBoxSizer* display =
        new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, _("Display Options")), wxVERTICAL);
    column->Add(display, 0, wxEXPAND | wxALL, 5);
    // Four columns, two label and field pairs per row: the two spacers close the number-of-images
    // row, so the four delays fill the next two rows.
    wxFlexGridSizer* timing = new wxFlexGridSizer(3, 4, 0, 0);
    display->Add(timing, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    m_numberOfImagesSpin = spin(ID_NUMBER_OF_IMAGES_SPIN, BoothRange::kNumberOfImages, 5);
    m_firstIntervalSpin = spin(ID_FIRST_INTERVAL_SPIN, BoothRange::kFirstInterval, 5);
    m_intervalSpin = spin(ID_INTERVAL_SPIN, BoothRange::kInterval, 5);
    m_previewTimeSpin = spin(ID_PREVIEW_TIME_SPIN, BoothRange::kPreviewTime, 0);
    m_minProcessingDurationSpin = spin(ID_MIN_PROCESSING_SPIN, BoothRange::kMinProcessingDuration, 0);
    timing->Add(label(_("Number of images (1 to 20):")), 0, wxALIGN_RIGHT | centred, 5);
    timing->Add(m_numberOfImagesSpin, 0, centred, 5);
    timing->AddSpacer(0);
    timing->AddSpacer(0);
    timing->Add(label(_("Delay before taking first photo:")), 0, wxALIGN_RIGHT | centred, 5);
    timing->Add(m_firstIntervalSpin, 0, centred, 5);
    timing->Add(label(_("Delay before taking remaining photos:")), 0, wxALIGN_RIGHT | centred, 5);
    timing->Add(m_intervalSpin, 0, centred, 5);
    timing->Add(label(_("Image preview time (0=disabled):")), 0, wxALIGN_RIGHT | centred, 5);
    timing->Add(m_previewTimeSpin, 0, centred, 5);
    timing->Add(label(_("Minimum time to display processing screen:")), 0, wxALIGN_RIGHT | centred, 5);
    timing->Add(m_minProcessingDurationSpin, 0, centred, 5);

    display->Add(label(_("Text displayed when counting down to taking photo:")), 0,
                 wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
    m_msgTextCtrl = new wxTextCtrl(page, ID_MSG_TEXTCTRL, wxEmptyString);
    // The countdown template cannot be typed longer than BoothRange::kMaxScreenTextLength
    // characters.
    m_msgTextCtrl->SetMaxLength(BoothRange::kMaxScreenTextLength);
    display->Add(m_msgTextCtrl, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* fontRow = new wxBoxSizer(wxHORIZONTAL);
    display->Add(fontRow, 0, wxEXPAND, 0);
    m_msgFontPicker = new wxFontPickerCtrl(page, ID_MSG_FONTCTRL, wxNullFont, wxDefaultPosition,
                                           wxDefaultSize, wxFNTP_USE_TEXTCTRL);
    HoldPickerRange(m_msgFontPicker);
    fontRow->Add(m_msgFontPicker, 2, centred, 5);
    // Shows the colour through PaintSwatch; the colour itself lives in m_photoboothMsgColour, not
    // in any control.
    m_msgColourSwatch = new wxStaticText(page, wxID_STATIC, _("Color"));
    fontRow->Add(m_msgColourSwatch, 0, centred, 5);
    fontRow->Add(NewColourButton(page, ID_FONT_COLOR_BROWSE_BUTTON), 0, centred, 5);
    fontRow->AddStretchSpacer(1);

    wxBoxSizer* liveRow = new wxBoxSizer(wxHORIZONTAL);
    display->Add(liveRow, 0, wxEXPAND, 0);
    m_enableLiveViewCheckbox =
        check(ID_ENABLE_LIVE_VIEW_CHECKBOX, _("Enable Live View for fullscreen photobooth shooting"));
    liveRow->Add(m_enableLiveViewCheckbox, 0, centred, 5);
    liveRow->AddStretchSpacer(1);
    liveRow->Add(label(_("Live View height (pixels):")), 0, centred, 5);
    m_evfMaxHeightSpin = spin(ID_EVF_MAX_HEIGHT_SPIN, BoothRange::kEvfMaxHeight, 50);
    liveRow->Add(m_evfMaxHeightSpin, 0, centred, 5);

    wxGridSizer* liveChecks = new wxGridSizer(2, 2, 0, 0);
    display->Add(liveChecks, 0, wxEXPAND, 0);
    m_suppressEvfAfterFirstShotCheckbox = check(ID_SUPPRESS_EVF_AFTER_FIRST_SHOT_CHECKBOX,
                                                _("Only display Live View images for the first shot"));
    m_mirrorLiveViewCheckbox = check(ID_MIRROR_LIVE_VIEW_CHECKBOX, _("Mirror Live View image"));
    m_suppressEvfDuringPrintingCheckbox =
        check(ID_SUPPRESS_EVF_DURING_PRINTING_CHECKBOX, _("Disable live view when printing"));
    m_externalFlashModeCheckbox = check(ID_EXTERNAL_FLASH_CHECKBOX, _("External flash mode"));
    liveChecks->Add(m_suppressEvfAfterFirstShotCheckbox, 0, centred, 5);
    liveChecks->Add(m_suppressEvfDuringPrintingCheckbox, 0, centred, 5);
    liveChecks->Add(m_mirrorLiveViewCheckbox, 0, centred, 5);
    liveChecks->Add(m_externalFlashModeCheckbox, 0, centred, 5);

    // Start.
    m_startOnConnectCheckbox =
        check(ID_START_ON_CONNECT_CHECKBOX,
              _("Start fullscreen photobooth mode automatically when camera connects"));
    column->Add(m_startOnConnectCheckbox, 0, wxALIGN_LEFT | wxALL, 5);
    wxBoxSizer* startRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(startRow, 0, wxALIGN_LEFT, 0);
    startRow->Add(label(_("Start options:")), 0, centred, 5);
    wxArrayString starts;
    // Entries in the order of PhotoboothTrigger, so the list index is the stored value: entry 5 is
    // TRIGGER_TOUCHSCREEN.
    starts.Add(_("Keyboard only (ignore mouse and touchscreen clicks)"));
    starts.Add(_("Left click anywhere to start"));
    starts.Add(_("Left click to start, right click to toggle B&W"));
    starts.Add(_("Left click top left to start"));
    starts.Add(_("Left click top left to start colour sequence, bottom left for B&W"));
    starts.Add(_("Touchscreen"));
    m_startChoice = new wxChoice(page, ID_START_CHOICE, wxDefaultPosition, wxDefaultSize, starts);
    startRow->Add(m_startChoice, 0, centred, 5);
    m_touchscreenSettingsButton = new wxButton(page, ID_TOUCHSCREEN_SETTINGS_BUTTON, _("Settings..."));
    startRow->Add(m_touchscreenSettingsButton, 0, centred, 5);

    // Output options.
    wxStaticBoxSizer* output =
        new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, _("Output Options")), wxVERTICAL);
    column->Add(output, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* outputRow = new wxBoxSizer(wxHORIZONTAL);
    output->Add(outputRow, 0, wxALIGN_LEFT, 0);
    outputRow->Add(label(_("Output:")), 0, centred, 5);
    wxArrayString outputs;
    // Entries in the order of PhotoboothOutput, so index 2 is OUTPUT_JPEG_ONLY.
    outputs.Add(_("Print only"));
    outputs.Add(_("Print and save JPEG copy"));
    outputs.Add(_("JPEG copy only"));
    outputs.Add(_("None"));
    // This list has no handler in the event table; its value is read only before the output dialog
    // opens and on OK.
    m_outputChoice = new wxChoice(page, ID_PHOTOBOOTH_OUTPUT_CHOICE, wxDefaultPosition, wxDefaultSize, outputs);
    outputRow->Add(m_outputChoice, 0, centred, 5);
    outputRow->Add(new wxButton(page, ID_OUTPUT_SETTINGS_BUTTON, _("Settings...")), 0, centred, 5);
    // Also in kChecks; OnOutputSettingsButtonClick keeps this box in step with the output dialog's
    // own box.
    m_confirmPrintingCheckbox = check(ID_CONFIRM_BEFORE_PRINTING_CHECKBOX, _("Confirm before printing"));
    outputRow->Add(m_confirmPrintingCheckbox, 0, centred, 5);

    wxBoxSizer* layoutRow = new wxBoxSizer(wxHORIZONTAL);
    output->Add(layoutRow, 0, wxEXPAND, 0);
    m_customLayoutCheckbox = check(ID_CUSTOM_SETTINGS_CHECKBOX, _("Custom layout"));
    layoutRow->Add(m_customLayoutCheckbox, 0, centred, 5);
    m_customLayoutButton = new wxButton(page, ID_CUSTOM_SETTINGS_BUTTON, _("Settings..."));
    layoutRow->Add(m_customLayoutButton, 0, centred, 5);
    layoutRow->AddStretchSpacer(1);
    layoutRow->Add(label(_("Rows:")), 0, centred, 5);
    m_rowsSpin = spin(ID_ROWS_SPIN, BoothRange::kRows, 4);
    layoutRow->Add(m_rowsSpin, 0, centred, 5);
    layoutRow->AddStretchSpacer(1);
    layoutRow->Add(label(_("Columns:")), 0, centred, 5);
    m_columnsSpin = spin(ID_COLUMNS_SPIN, BoothRange::kColumns, 1);
    layoutRow->Add(m_columnsSpin, 0, centred, 5);

    wxBoxSizer* borderRow = new wxBoxSizer(wxHORIZONTAL);
    output->Add(borderRow, 0, wxALIGN_LEFT, 0);
    borderRow->Add(label(_("Image border (mm):")), 0, centred, 5);
    m_borderSpin = spin(ID_BORDER_SPIN, BoothRange::kBorderInMM, 0);
    borderRow->Add(m_borderSpin, 0, centred, 5);
    borderRow->AddSpacer(20);
    borderRow->Add(label(_("Number of copies to print [1 to 9]:")), 0, centred, 5);
    m_copiesSpin = spin(ID_COPIES_SPIN, BoothRange::kPrintCopies, 1);
    borderRow->Add(m_copiesSpin, 0, centred, 5);

    output->Add(label(_("Folder containing images screen and layout images:")), 0,
                wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
    m_imageDirPicker = new wxDirPickerCtrl(page, ID_IMAGE_DIR_PICKER, wxEmptyString, wxEmptyString,
                                           wxDefaultPosition, wxDefaultSize,
                                           wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    output->Add(m_imageDirPicker, 0, wxEXPAND | wxALL, 5);

    // Three rows of two cells: repeat and sharpening, rotate and black and white, crop and
    // captions.
    wxFlexGridSizer* finishing = new wxFlexGridSizer(3, 2, 0, 0);
    output->Add(finishing, 0, wxALIGN_LEFT, 0);
    m_repeatToFillEmptyColsCheckbox = check(ID_REPEAT_CHECKBOX, _("Repeat images to fill empty columns"));
    finishing->Add(m_repeatToFillEmptyColsCheckbox, 0, centred, 5);
    wxBoxSizer* sharpen = new wxBoxSizer(wxHORIZONTAL);
    m_sharpeningCheckbox = check(ID_SHARPEN_CHECKBOX, _("Sharpen images, amount:"));
    sharpen->Add(m_sharpeningCheckbox, 0, centred, 5);
    m_sharpeningAmountSpin = spin(ID_SHARPEN_AMOUNT_SPIN, BoothRange::kSharpeningAmount, 1);
    sharpen->Add(m_sharpeningAmountSpin, 0, centred, 5);
    finishing->Add(sharpen, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_rotateToFitPaperCheckbox = check(ID_ROTATE_CHECKBOX, _("Rotate images to maximize size"));
    finishing->Add(m_rotateToFitPaperCheckbox, 0, centred, 5);
    m_bwCheckbox = check(ID_BW_CHECKBOX, _("Print photos in black and white"));
    finishing->Add(m_bwCheckbox, 0, centred, 5);
    m_cropToFitCheckbox = check(ID_CROP_CHECKBOX, _("Crop image if required to fit printable area"));
    finishing->Add(m_cropToFitCheckbox, 0, centred, 5);
    wxBoxSizer* captions = new wxBoxSizer(wxHORIZONTAL);
    m_captionsCheckbox = check(ID_CAPTIONS_CHECKBOX, _("Captions"));
    captions->Add(m_captionsCheckbox, 0, centred, 5);
    m_captionsButton = new wxButton(page, ID_CAPTION_SETTINGS_BUTTON, _("Settings..."));
    captions->Add(m_captionsButton, 0, centred, 5);
    finishing->Add(captions, 0, wxALIGN_CENTER_VERTICAL, 0);

    // Profiles and the dialog's own buttons.
    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    // The bottom row belongs to the dialog, not the page, so it stays in view while the page
    // scrolls and is left out of ScrollPageByWheel.
    outer->Add(bottom, 0, wxEXPAND, 0);
    bottom->Add(new wxButton(this, ID_LOAD_PROFILE_BUTTON, _("Load...")), 0, centred, 5);
    bottom->Add(new wxButton(this, ID_SAVE_PROFILE_BUTTON, _("Save...")), 0, centred, 5);
    bottom->Add(new wxButton(this, ID_PROFILES_BUTTON, _("Profiles...")), 0, centred, 5);
    bottom->AddStretchSpacer(1);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    bottom->Add(buttons, 0, centred, 5);
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();

    // Scrolling down the page over a list or a number must not change it.
    ScrollPageByWheel(page);

    // Runs after all controls exist, since grid rows name the custom layout box as the condition
    // that greys them; the other rows bind with no condition.
    for (const auto& row : kSpins) {
        std::vector<FieldEnabler> enabledBy;
        if (row.gridLayout)
            enabledBy.push_back(TurnedOff(m_customLayoutCheckbox));
        // The member's address is passed, so the field and its int stay linked for the validator
        // transfers below; the label is made from the element name, such as photoboothBorderInMM.
        BindNumberField(this->*row.control, &(this->*row.value), SettingLabel(wxString::FromAscii(row.element)),
                        std::move(enabledBy));
    }
}

void CPhotoboothSettingsDlg::CopySettingsToWindow()
{
    // The validators bound in CreateControls write each member into its field.
    for (const auto& row : kSpins)
        (this->*row.control)->GetValidator()->TransferToWindow();
    for (const auto& row : kChecks)
        (this->*row.control)->SetValue(this->*row.value);
    // Stored numbers become list indexes with the list's entry count, here 6 for the start list
    // and 4 for the output list.
    m_startChoice->SetSelection(ChoiceIndexFor(m_photoboothUseMouseToTrigger, m_startChoice->GetCount()));
    m_outputChoice->SetSelection(ChoiceIndexFor(m_photoboothOutput, m_outputChoice->GetCount()));
    m_msgTextCtrl->SetValue(m_photoboothMsg);
    m_msgFontPicker->SetSelectedFont(PickerFontFor(m_photoboothMsgFont));
    m_imageDirPicker->SetPath(m_photoboothImageDir);
    PaintSwatch(m_msgColourSwatch, m_photoboothMsgColour);
    // Last, so the greying follows the values just loaded.
    EnableDisable();
}

void CPhotoboothSettingsDlg::CopySettingsFromWindow()
{
    // OnOkClick has validated the fields before this runs.
    for (const auto& row : kSpins)
        (this->*row.control)->GetValidator()->TransferFromWindow();
    for (const auto& row : kChecks)
        this->*row.value = (this->*row.control)->GetValue();
    // The captions, layout slots, touch areas, profiles, message colour and the output preview
    // values are not read here: only the sub-dialogs and the colour button change them, straight
    // into the members.
    m_photoboothUseMouseToTrigger = ChoiceIndexFor(m_startChoice->GetSelection(), m_startChoice->GetCount());
    m_photoboothOutput = ChoiceIndexFor(m_outputChoice->GetSelection(), m_outputChoice->GetCount());
    m_photoboothMsg = m_msgTextCtrl->GetValue();
    m_photoboothMsgFont = m_msgFontPicker->GetSelectedFont();
    m_photoboothImageDir = m_imageDirPicker->GetPath();
}

void CPhotoboothSettingsDlg::EnableDisable()
{
    // Reading the two boxes first keeps these members in step with what the user sees, even before
    // OK.
    m_photoboothAddCaptions = m_captionsCheckbox->GetValue();
    m_photoboothCustomLayout = m_customLayoutCheckbox->GetValue();
    // The start list's selection is passed as it stands, not through ChoiceIndexFor.
    const SettingsEnableState state = SettingsEnableRules(
        m_photoboothCustomLayout, m_photoboothAddCaptions, m_startChoice->GetSelection());
    m_customLayoutButton->Enable(state.customLayoutButton);
    // The six grid layout controls share one flag and are greyed or enabled together.
    for (wxWindow* grid : {static_cast<wxWindow*>(m_rowsSpin), static_cast<wxWindow*>(m_columnsSpin),
                           static_cast<wxWindow*>(m_borderSpin),
                           static_cast<wxWindow*>(m_repeatToFillEmptyColsCheckbox),
                           static_cast<wxWindow*>(m_rotateToFitPaperCheckbox),
                           static_cast<wxWindow*>(m_cropToFitCheckbox)})
        grid->Enable(state.gridControls);
    m_captionsButton->Enable(state.captionsButton);
    m_touchscreenSettingsButton->Enable(state.touchscreenButton);
}

void CPhotoboothSettingsDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    CopySettingsToWindow();
}

void CPhotoboothSettingsDlg::OnFontColorBrowseButtonClick(wxCommandEvent& /*event*/)
{
    // A picked colour goes straight into the member, and only then is the swatch repainted.
    if (ChooseSwatchColour(this, m_photoboothMsgColour))
        PaintSwatch(m_msgColourSwatch, m_photoboothMsgColour);
}

void CPhotoboothSettingsDlg::OnStartChoiceSelected(wxCommandEvent& /*event*/)
{
    // The start choice changes only what is enabled, such as the touchscreen settings button.
    EnableDisable();
}

void CPhotoboothSettingsDlg::OnTouchscreenSettingsButtonClick(wxCommandEvent& /*event*/)
{
    // The touch areas are edited on the member itself, not on a copy held here.
    EditTouchscreenAreas(this, m_photoboothTouchscreenButtons);
}

void CPhotoboothSettingsDlg::OnOutputSettingsButtonClick(wxCommandEvent& /*event*/)
{
    // The output and its confirmation are on both dialogs; the other
    // controls, and what is typed in them, stay as they are.
    m_photoboothOutput = ChoiceIndexFor(m_outputChoice->GetSelection(), m_outputChoice->GetCount());
    m_photoboothConfirmPrinting = m_confirmPrintingCheckbox->GetValue();
    COutputSettingsDlg dialog(this, ID_COUTPUTSETTINGSDLG, _("Output Settings"), wxDefaultPosition,
                              wxSize(400, 300), kSubDialogStyle);
    // The nine members go in before ShowModal; on OK the output dialog's nine come back, on Cancel
    // the members keep what was just read from the two controls.
    CopyOutput(*this, dialog);
    if (dialog.ShowModal() == wxID_OK)
        CopyOutput(dialog, *this);
    // Written back either way: after Cancel the two controls show what they showed before, after
    // OK the output dialog's choices.
    m_outputChoice->SetSelection(ChoiceIndexFor(m_photoboothOutput, m_outputChoice->GetCount()));
    m_confirmPrintingCheckbox->SetValue(m_photoboothConfirmPrinting);
    EnableDisable();
}

void CPhotoboothSettingsDlg::OnCustomSettingsCheckboxClick(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void CPhotoboothSettingsDlg::OnCustomSettingsButtonClick(wxCommandEvent& /*event*/)
{
    // The editor offers as many photos as the field says.
    wxValidator* images = m_numberOfImagesSpin->GetValidator();
    // While the number of images field holds a value it does not take, the layout editor does not
    // open.
    if (!images->Validate(this))
        return;
    // Only this member changes here; the other fields wait for OK.
    images->TransferFromWindow();
    CPhotoboothCustomLayout dialog;
    // Both values are set before Create and ShowModal.
    dialog.m_numberOfPhotoboothImages = m_numberOfPhotoboothImages;
    dialog.m_photoboothCustomLayoutSlots = m_photoboothCustomLayoutSlots;
    dialog.Create(this, ID_CPHOTOBOOTHCUSTOMLAYOUT, _("Photobooth Custom Layout"), wxDefaultPosition,
                  wxSize(400, 300), kSubDialogStyle);
    if (dialog.ShowModal() == wxID_OK)
        m_photoboothCustomLayoutSlots = dialog.m_photoboothCustomLayoutSlots;
}

void CPhotoboothSettingsDlg::OnCaptionsSettingsCheckboxClick(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void CPhotoboothSettingsDlg::OnCaptionSettingsButtonClick(wxCommandEvent& /*event*/)
{
    CCaptionsDlg dialog;
    // The sixteen caption values are set before Create and come back only on OK.
    CopyCaptions(*this, dialog);
    dialog.Create(this, ID_CCAPTIONSDLG, _("Photobooth Print Captions"), wxDefaultPosition,
                  wxSize(400, 300), kSubDialogStyle);
    if (dialog.ShowModal() == wxID_OK)
        CopyCaptions(dialog, *this);
}

void CPhotoboothSettingsDlg::OnProfilesButtonClick(wxCommandEvent& /*event*/)
{
    CPhotoboothProfilesDlg dialog;
    // Set before Create; the profiles dialog's init event fills its fields from them when
    // ShowModal starts.
    dialog.m_photoboothProfile = m_photoboothProfile;
    dialog.m_photoboothDefaultProfile = m_photoboothDefaultProfile;
    dialog.Create(this, ID_CPHOTOBOOTHPROFILESDLG, _("Photobooth Profiles"), wxDefaultPosition,
                  wxSize(400, 300), kSubDialogStyle);
    if (dialog.ShowModal() == wxID_OK) {
        m_photoboothProfile = dialog.m_photoboothProfile;
        m_photoboothDefaultProfile = dialog.m_photoboothDefaultProfile;
    }
}

void CPhotoboothSettingsDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    // Handling wxID_OK here takes the place of the dialog's default OK processing; when a field is
    // refused the dialog stays open and no member changes.
    if (!ValidateNumberFields(this))
        return;
    CopySettingsFromWindow();
    // ShowModal returns wxID_OK, after which the members hold every edited value.
    EndModal(wxID_OK);
}
