// The held-value notices name each setting by the label of the control that
// edits it: every label of the notices' table is read back from that control
// in its dialog, so that a label renamed in either place fails here.
#include "main_window_fixture.h"

#include "app/held_values.h"
#include "app/preferences_dlg.h"
#include "layouts/preset_layouts_dlg.h"
#include "liveview/focus_stacking_dlg.h"
#include "photobooth_settings/captions_dlg.h"
#include "photobooth_settings/greenscreen_settings_dlg.h"
#include "photobooth_settings/output_settings_dlg.h"
#include "photobooth_settings/photobooth_profiles_dlg.h"
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"
#include "sequences/auto_bracket_dlg.h"
#include "sequences/time_lapse_dlg.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <map>
#include <memory>
#include <set>

namespace {

// How the notice's label is made of what the dialog shows beside the control.
enum class From {
    Own,          // the control's own label (a check box)
    Before,       // the label before it in its row
    Group,        // the title of the group box around it
    GroupOwn,     // "<group>: <own label>"
    GroupBefore,  // "<group>: <label before it>"
};

// One setting the notices name, where it is edited, and how its expected label is built from what
// that dialog shows.
struct LabelRow {
    // The setting's key, passed to SettingLabel and compared with the label built from the dialog.
    const char* key;
    // The dialog's title, and the control's id in it.
    const char* dialog;
    // Looked up with FindWindow inside the dialog, so the first window there with this id is the
    // one whose labels are read.
    int id;
    // Picks which of the own, before and group labels DialogLabel returns.
    From from;
    // Words the notice adds for a control without a label of its own (a font
    // picker or a colour patch beside a labelled text).
    const char* added;
};

// Each dialog string must equal the title its dialog takes in Dialogs(), since the map is keyed by
// title. Rows may share a control: the message text's row gives the label for the message, for its
// font with " (font)" added, and for its colour with " (Color)" added. A renamed label therefore
// changes all three expected names. For PhotoboothCaption1Font, the expected name is the caption
// group's title followed by ": Font".
const LabelRow kLabelRows[] = {
    {"NumberOfPhotoboothImages", "Photobooth Settings", ID_NUMBER_OF_IMAGES_SPIN, From::Before, ""},
    {"PhotoboothFirstInterval", "Photobooth Settings", ID_FIRST_INTERVAL_SPIN, From::Before, ""},
    {"PhotoboothInterval", "Photobooth Settings", ID_INTERVAL_SPIN, From::Before, ""},
    {"PhotoboothPreviewTime", "Photobooth Settings", ID_PREVIEW_TIME_SPIN, From::Before, ""},
    {"PhotoboothMinProcessingDuration", "Photobooth Settings", ID_MIN_PROCESSING_SPIN, From::Before, ""},
    {"PhotoboothMsg", "Photobooth Settings", ID_MSG_TEXTCTRL, From::Before, ""},
    {"PhotoboothMsgFont", "Photobooth Settings", ID_MSG_TEXTCTRL, From::Before, " (font)"},
    {"PhotoboothMsgColour", "Photobooth Settings", ID_MSG_TEXTCTRL, From::Before, " (Color)"},
    {"PhotoboothEnableLiveView", "Photobooth Settings", ID_ENABLE_LIVE_VIEW_CHECKBOX, From::Own, ""},
    {"PhotoboothEvfMaxHeight", "Photobooth Settings", ID_EVF_MAX_HEIGHT_SPIN, From::Before, ""},
    {"PhotoboothSuppressEvfAfterFirstShot", "Photobooth Settings",
     ID_SUPPRESS_EVF_AFTER_FIRST_SHOT_CHECKBOX, From::Own, ""},
    {"PhotoboothMirrorLiveView", "Photobooth Settings", ID_MIRROR_LIVE_VIEW_CHECKBOX, From::Own, ""},
    {"PhotoboothSuppressEvfDuringPrinting", "Photobooth Settings",
     ID_SUPPRESS_EVF_DURING_PRINTING_CHECKBOX, From::Own, ""},
    {"PhotoboothExternalFlashMode", "Photobooth Settings", ID_EXTERNAL_FLASH_CHECKBOX, From::Own, ""},
    {"StartPhotoboothOnConnect", "Photobooth Settings", ID_START_ON_CONNECT_CHECKBOX, From::Own, ""},
    {"PhotoboothUseMouseToTrigger", "Photobooth Settings", ID_START_CHOICE, From::Before, ""},
    {"PhotoboothSaveJpegCopyOfPrints", "Photobooth Settings", ID_PHOTOBOOTH_OUTPUT_CHOICE, From::Before, ""},
    {"PhotoboothConfirmPrinting", "Photobooth Settings", ID_CONFIRM_BEFORE_PRINTING_CHECKBOX, From::Own, ""},
    {"PhotoboothCustomLayout", "Photobooth Settings", ID_CUSTOM_SETTINGS_CHECKBOX, From::Own, ""},
    {"PhotoboothNumberOfRows", "Photobooth Settings", ID_ROWS_SPIN, From::Before, ""},
    {"PhotoboothNumberOfColumns", "Photobooth Settings", ID_COLUMNS_SPIN, From::Before, ""},
    {"PhotoboothBorderInMM", "Photobooth Settings", ID_BORDER_SPIN, From::Before, ""},
    {"PhotoboothPrintCopies", "Photobooth Settings", ID_COPIES_SPIN, From::Before, ""},
    {"PhotoboothImageDir", "Photobooth Settings", ID_IMAGE_DIR_PICKER, From::Before, ""},
    {"PhotoboothRepeatToFillEmptyCols", "Photobooth Settings", ID_REPEAT_CHECKBOX, From::Own, ""},
    {"PhotoboothEnableSharpening", "Photobooth Settings", ID_SHARPEN_CHECKBOX, From::Own, ""},
    {"PhotoboothSharpeningAmount", "Photobooth Settings", ID_SHARPEN_AMOUNT_SPIN, From::Before, ""},
    {"PhotoboothRotateToFitPaper", "Photobooth Settings", ID_ROTATE_CHECKBOX, From::Own, ""},
    {"PhotoboothBW", "Photobooth Settings", ID_BW_CHECKBOX, From::Own, ""},
    {"PhotoboothCropToFit", "Photobooth Settings", ID_CROP_CHECKBOX, From::Own, ""},
    {"PhotoboothAddCaptions", "Photobooth Settings", ID_CAPTIONS_CHECKBOX, From::Own, ""},
    {"PhotoboothPrintPreviewRotate", "Output Settings", ID_PRINT_PREVIEW_ROTATE_CHOICE, From::Before, ""},
    {"PhotoboothPrintPreviewX", "Output Settings", ID_PRINT_PREVIEW_X_SPIN, From::Before, ""},
    {"PhotoboothPrintPreviewY", "Output Settings", ID_PRINT_PREVIEW_Y_SPIN, From::Before, ""},
    {"PhotoboothPrintPreviewW", "Output Settings", ID_PRINT_PREVIEW_W_SPIN, From::Before, ""},
    {"PhotoboothPrintPreviewH", "Output Settings", ID_PRINT_PREVIEW_H_SPIN, From::Before, ""},
    {"PhotoboothPrintPreviewTimeout", "Output Settings", ID_PRINT_PREVIEW_TIMEOUT_SPIN, From::Before, ""},
    {"PhotoboothPrintPreviewTimeoutPrint", "Output Settings", ID_PRINT_PREVIEW_TIMEOUT_ACTION_CHOICE,
     From::Before, ""},
    {"PhotoboothCaption1Enable", "Photobooth Print Captions", ID_CAPTION1_ENABLE_CHECKBOX, From::Own, ""},
    {"PhotoboothCaption2Enable", "Photobooth Print Captions", ID_CAPTION2_ENABLE_CHECKBOX, From::Own, ""},
    {"PhotoboothCaption1Text", "Photobooth Print Captions", ID_CAPTION1_TEXTCTRL, From::Group, ""},
    {"PhotoboothCaption2Text", "Photobooth Print Captions", ID_CAPTION2_TEXTCTRL, From::Group, ""},
    {"PhotoboothCaption1Font", "Photobooth Print Captions", ID_CAPTION1_FONTCTRL, From::Group, ": Font"},
    {"PhotoboothCaption2Font", "Photobooth Print Captions", ID_CAPTION2_FONTCTRL, From::Group, ": Font"},
    {"PhotoboothCaption1Colour", "Photobooth Print Captions", ID_CAPTION1_COLOR_SWATCH, From::GroupBefore, ""},
    {"PhotoboothCaption2Colour", "Photobooth Print Captions", ID_CAPTION2_COLOR_SWATCH, From::GroupBefore, ""},
    {"PhotoboothCaption1Center", "Photobooth Print Captions", ID_CAPTION1_CENTER_CHECKBOX, From::GroupOwn, ""},
    {"PhotoboothCaption2Center", "Photobooth Print Captions", ID_CAPTION2_CENTER_CHECKBOX, From::GroupOwn, ""},
    {"PhotoboothCaption1LeftOffset", "Photobooth Print Captions", ID_CAPTION1_LEFT_OFFSET_SPIN,
     From::GroupBefore, ""},
    {"PhotoboothCaption2LeftOffset", "Photobooth Print Captions", ID_CAPTION2_LEFT_OFFSET_SPIN,
     From::GroupBefore, ""},
    {"PhotoboothCaption1TopOffset", "Photobooth Print Captions", ID_CAPTION1_TOP_OFFSET_SPIN,
     From::GroupBefore, ""},
    {"PhotoboothCaption2TopOffset", "Photobooth Print Captions", ID_CAPTION2_TOP_OFFSET_SPIN,
     From::GroupBefore, ""},
    {"PhotoboothCaption1Angle", "Photobooth Print Captions", ID_CAPTION1_ANGLE_SPIN, From::GroupBefore, ""},
    {"PhotoboothCaption2Angle", "Photobooth Print Captions", ID_CAPTION2_ANGLE_SPIN, From::GroupBefore, ""},
    {"GreenScreenEnable", "Greenscreen Settings", ID_ENABLE_GREENSCREEN_CHECKBOX, From::Own, ""},
    {"BlueScreen", "Greenscreen Settings", ID_BLUE_SCREEN_CHECKBOX, From::Own, ""},
    {"GreenScreenGreenThreshold", "Greenscreen Settings", ID_GREEN_THRESHOLD_SLIDER, From::Before, ""},
    {"GreenScreenRedPercentage", "Greenscreen Settings", ID_RED_LEVEL_SLIDER, From::Before, ""},
    {"GreenScreenBluePercentage", "Greenscreen Settings", ID_BLUE_LEVEL_SLIDER, From::Before, ""},
    {"PhotoboothSaveGreenscreenedImage", "Greenscreen Settings", ID_SAVE_COPY_CHECKBOX, From::Own, ""},
    {"PresetLayout", "Preset Layouts", ID_DOUBLE_STRIP_4_RADIOBUTTON, From::Group, ""},
    {"PresetLayoutTopMargin", "Preset Layouts", ID_TOP_TEXTCTRL, From::GroupBefore, ""},
    {"PresetLayoutBottomMargin", "Preset Layouts", ID_BOTTOM_TEXTCTRL, From::GroupBefore, ""},
    {"PresetLayoutLeftMargin", "Preset Layouts", ID_LEFT_TEXTCTRL, From::GroupBefore, ""},
    {"PresetLayoutRightMargin", "Preset Layouts", ID_RIGHT_TEXTCTRL, From::GroupBefore, ""},
    {"PresetLayoutSpacing", "Preset Layouts", ID_SPACING_TEXTCTRL, From::GroupBefore, ""},
    {"PhotoboothDefaultProfile", "Photobooth Profiles", ID_DEFAULT_PROFILE_CHOICE, From::Before, ""},
    {"NumberOfHorizontalGridDivisions", "Grid Settings", ID_HORIZONTAL_DIVISIONS_SPINCTRL, From::Before, ""},
    {"NumberOfVerticalGridDivisions", "Grid Settings", ID_VERTICAL_DIVISIONS_SPINCTRL, From::Before, ""},
    // The ratio's width and height share the row's label.
    {"GridCropWidth", "Grid Settings", ID_CROP_WIDTH_SPINCTRL, From::Before, ""},
    {"GridCropHeight", "Grid Settings", ID_CROP_WIDTH_SPINCTRL, From::Before, ""},
    {"HighlightBlinkThreshold", "Flashing Highlight Settings", ID_HIGHLIGHT_THRESHOLD_SPINCTRL, From::Before, ""},
    {"ShadowBlinkThreshold", "Flashing Highlight Settings", ID_SHADOW_THRESHOLD_SPINCTRL, From::Before, ""},
    {"FocusStackingSteps", "Focus Stacking", ID_FOCUS_STACKING_STEP, From::Before, ""},
    {"GridColour", "Grid Settings", ID_COLOR_SWATCH, From::Before, ""},
    {"HighlightBlinkMethod", "Flashing Highlight Settings", ID_HIGHLIGHT_METHOD_CHOICE, From::Before, ""},
    {"SharpenAmount", "HQ Sharpening Amount", ID_SHARPEN_AMOUNT_SPINCTRL, From::Before, ""},
    {"TimeLapseNumFrames", "Time Lapse", ID_NUM_FRAMES_RADIOBUTTON, From::Own, ""},
    {"TimeLapseInterval", "Time Lapse", ID_INTERVAL_SPINCTRL, From::Before, ""},
    {"TimeLapseBulbExpTime", "Time Lapse", ID_BULB_HOUR_CHOICE, From::Before, ""},
    {"UseSmallJpegForPreviews", "Calvexa for Mac Preferences", ID_PREFS_SMALL_JPEG_CHECKBOX, From::Own, ""},
    {"PrefixWithComment", "Calvexa for Mac Preferences", ID_PREFS_PREFIX_WITH_COMMENT_CHECKBOX, From::Own, ""},
    {"SequentialFileNumbering", "Calvexa for Mac Preferences", ID_PREFS_SEQUENTIAL_NUMBERING_CHECKBOX, From::Own, ""},
    {"AppendLetterDuringAEB", "Calvexa for Mac Preferences", ID_PREFS_APPEND_LETTER_CHECKBOX, From::Own, ""},
    {"EnableOnlyDownloadJpegToPC", "Calvexa for Mac Preferences", ID_PREFS_ONLY_JPEG_TO_PC_CHECKBOX, From::Own, ""},
    {"DeleteMoviesAfterDownloading", "Calvexa for Mac Preferences", ID_PREFS_DELETE_MOVIES_CHECKBOX, From::Own, ""},
    {"FlattenDate", "Calvexa for Mac Preferences", ID_PREFS_FLATTEN_DATE_CHECKBOX, From::Own, ""},
    {"AutoBracketNumShots", "Auto Bracket Settings", ID_NUM_SHOTS_CHOICE, From::Before, ""},
    {"AutoBracketInterval", "Auto Bracket Settings", ID_STOPS_CHOICE, From::Before, ""},
    {"FocusStackingNumShots", "Focus Stacking", ID_FOCUS_STACKING_SHOTS, From::Before, ""},
};

// Settings that a check item of the main window's menus edits: named by the
// item.
const struct {
    // The setting's key, passed to SettingLabel.
    const char* key;
    // Id of the check item whose label the notice must use.
    int id;
} kMenuRows[] = {
    {"AutoReconnect", ID_MENU_AUTO_RECONNECT},
    {"DisplayGrid", ID_MENU_DISPLAY_GRID},
    {"HighlightBlink", ID_MENU_FLASHING_HIGHLIGHTS},
    {"DisplayFocusPoints", ID_MENU_FOCUS_POINTS},
    {"Sharpen", ID_MENU_SHARPENING},
};

// Settings that no dialog edits (keys of the full-screen window, the kiosk's
// own caption): the notices name them by what they do.
const std::set<wxString> kNoControl = {"PhotoboothEvfCrop", "PhotoboothShowProgress", "FullscreenCaption",
                                       "StoreImage", "OrientationSetting", "EvfIntervalInMS"};

// Strips blanks from both ends, then one trailing colon and any blanks before it. For example, "
// Interval:  " loses the outer blanks to become "Interval:", then the colon to become "Interval".
wxString Plain(wxString text)
{
    text.Trim().Trim(false);
    if (text.EndsWith(":"))
        text.RemoveLast().Trim();
    return text;
}

// The sizers from `root` down to the one that holds `window` directly.
bool PathTo(wxSizer* root, wxWindow* window, std::vector<wxSizer*>& path)
{
    // root is pushed on entry and popped when nothing below it holds the window. On success, path
    // therefore runs from root to the sizer that holds the window as a direct item. The search is
    // depth first in item order and descends only through sizers, not through windows held inside
    // other windows.
    path.push_back(root);
    for (wxSizerItem* item : root->GetChildren()) {
        // Matched only as a direct item of this sizer. A window on a child panel is not found
        // here.
        if (item->GetWindow() == window)
            return true;
        // A nested sizer is searched only after the items before it failed to match, and its
        // success ends the walk with path left in place.
        if (item->GetSizer() && PathTo(item->GetSizer(), window, path))
            return true;
    }
    path.pop_back();
    return false;
}

// The text or check box label of `window`, "" for other windows and for a
// number (a slider's value beside its label).
wxString LabelOf(wxWindow* window)
{
    // Only static texts and check boxes count as labels here. Any other window, such as a spin
    // control or a choice, yields "".
    long number = 0;
    if (!dynamic_cast<wxStaticText*>(window) && !dynamic_cast<wxCheckBox*>(window))
        return wxString();
    // Both accepted types derive from wxControl, so the static_cast holds. GetLabelText drops
    // mnemonic markers.
    const wxString label = Plain(static_cast<wxControl*>(window)->GetLabelText());
    // A label that parses as a whole number, such as a slider's value "128" shown beside it, is
    // not treated as a label. ToLong fails on "Threshold", so that label is kept.
    return label.ToLong(&number) ? wxString() : label;
}

// The last label among `items` before `stop` (null: all of them), looking
// into the rows they hold.
wxString LastLabel(const wxSizerItemList& items, wxWindow* stop, bool* stopped)
{
    // found keeps the latest non-empty label. In a row of text "Top", spin A, text "Bottom", spin
    // B, stopping at B gives "Bottom" and stopping at A gives "Top".
    wxString found;
    for (wxSizerItem* item : items) {
        // stop is matched only among these items, not inside nested sizers. The caller therefore
        // passes the sizer that holds the control directly.
        if (stop && item->GetWindow() == stop) {
            *stopped = true;
            return found;
        }
        // A nested sizer counts as one cell, and its last label, searched with no stop, stands for
        // it. This is how a label at the end of the cell before the control is found. That inner
        // call never sets stopped, because its stop is null.
        wxString label = item->GetWindow() ? LabelOf(item->GetWindow())
                         : item->GetSizer() ? LastLabel(item->GetSizer()->GetChildren(), nullptr, stopped)
                                            : wxString();
        if (!label.empty())
            found = label;
    }
    return found;
}

// The label shown before `control` in its row (or at the end of the cell
// before it).
wxString LabelBefore(wxSizer* row, wxWindow* control)
{
    // stopped stays false when control is not an item of row, and then "" is returned even if
    // labels were found.
    bool stopped = false;
    const wxString label = LastLabel(row->GetChildren(), control, &stopped);
    return stopped ? label : wxString();
}

// Walks the path from the innermost sizer outwards and returns the title of the nearest static box
// sizer, without mnemonics or a trailing colon. Returns "" when no group box encloses the control.
wxString GroupOf(const std::vector<wxSizer*>& path)
{
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (auto* group = dynamic_cast<wxStaticBoxSizer*>(*it))
            return Plain(group->GetStaticBox()->GetLabelText());
    return wxString();
}

// What the dialog shows for the control, made as the row says.
wxString DialogLabel(wxWindow* dialog, const LabelRow& row)
{
    // FindWindow searches the dialog and all its descendants, so controls on inner panels are
    // found.
    wxWindow* control = dialog->FindWindow(row.id);
    // Failures return a marker text instead of stopping, so the EXPECT_EQ in the test reports the
    // key along with what went wrong.
    if (!control)
        return "<no control " + wxString::Format("%d", row.id) + ">";
    std::vector<wxSizer*> path;
    // The search starts at the sizer of the control's own parent window, which may be an inner
    // panel rather than the dialog.
    if (!control->GetParent()->GetSizer() || !PathTo(control->GetParent()->GetSizer(), control, path))
        return "<control outside its window's sizers>";
    // All three candidates are built whatever the row asks for. RemoveMnemonics strips the
    // accelerator marker, turning "&Mirror" into "Mirror".
    const wxString own = Plain(wxControl::RemoveMnemonics(control->GetLabel()));
    // path.back() is the sizer that holds control directly, which is what LabelBefore needs.
    const wxString before = LabelBefore(path.back(), control);
    const wxString group = GroupOf(path);
    switch (row.from) {
    case From::Own:
        return own;
    case From::Before:
        return before;
    case From::Group:
        return group;
    case From::GroupOwn:
        // For example, a check box labelled "Center" in a group titled "Caption 1" gives "Caption
        // 1: Center".
        return group + ": " + own;
    case From::GroupBefore:
        return group + ": " + before;
    }
    // Reached only for a From value outside the enum; it keeps every path returning a value.
    return wxString();
}

// Reuses the main window fixture so each dialog can be created with the frame as its parent.
class HeldLabels : public MainWindowTest {
protected:
    // Each dialog that a row names, made over the main window.
    std::map<wxString, std::unique_ptr<wxDialog>> Dialogs()
    {
        // Owns the dialogs, keyed by title; they are destroyed with the returned map.
        std::map<wxString, std::unique_ptr<wxDialog>> made;
        // Keyed by the title Create set. A second dialog with the same title would replace, and
        // delete, the first.
        auto add = [&](wxDialog* dialog) { made[dialog->GetTitle()].reset(dialog); };
        // Each dialog is default constructed and then created over the frame, so its title is
        // known only after Create.
        auto* settings = new CPhotoboothSettingsDlg;
        settings->Create(frame);
        add(settings);
        auto* output = new COutputSettingsDlg;
        output->Create(frame);
        add(output);
        auto* captions = new CCaptionsDlg;
        captions->Create(frame);
        add(captions);
        auto* greenscreen = new CGreenscreenSettingsDlg;
        greenscreen->Create(frame);
        add(greenscreen);
        auto* preset = new CPresetLayoutsDlg;
        preset->Create(frame);
        add(preset);
        auto* profiles = new CPhotoboothProfilesDlg;
        profiles->Create(frame);
        add(profiles);
        auto* grid = new CGridDlg;
        grid->Create(frame);
        add(grid);
        auto* highlight = new CHighlightSettings;
        highlight->Create(frame);
        add(highlight);
        auto* sharpening = new CSharpeningDlg;
        sharpening->Create(frame);
        add(sharpening);
        auto* timeLapse = new CTimeLapseDlg;
        timeLapse->Create(frame);
        add(timeLapse);
        auto* bracket = new CAutoBracketDlg;
        bracket->Create(frame);
        add(bracket);
        auto* preferences = new CPreferencesDlg;
        preferences->Create(frame);
        add(preferences);
        auto* stacking = new FocusStackingDialog;
        // This dialog is given its title here, and the string must match the "Focus Stacking" rows
        // of the table.
        stacking->Create(frame, wxID_ANY, "Focus Stacking", wxDefaultPosition, wxSize(400, 300),
                         wxDEFAULT_DIALOG_STYLE);
        add(stacking);
        return made;
    }
};

TEST_F(HeldLabels, EachNoticeNamesTheLabelOfItsControl)
{
    // Built once and shared by every row.
    const auto dialogs = Dialogs();
    // Every key seen in either table, for the coverage check at the end.
    std::set<wxString> checked;
    for (const LabelRow& row : kLabelRows) {
        // Inserted before the assertions, so a row that fails still counts as covered.
        checked.insert(row.key);
        const auto dialog = dialogs.find(row.dialog);
        // A row naming an unknown title ends the test at once, since the lookup result is used on
        // the next line.
        ASSERT_NE(dialog, dialogs.end()) << "no dialog titled " << row.dialog;
        // Both sides are compared as UTF-8 std::string values, so gtest can print them on a
        // mismatch.
        EXPECT_EQ(SettingLabel(row.key).utf8_string(),
                  (DialogLabel(dialog->second.get(), row) + row.added).utf8_string())
            << row.key << " in " << row.dialog;
    }
    for (const auto& row : kMenuRows) {
        checked.insert(row.key);
        // FindItem searches every menu of the bar by id and returns null when no item has it.
        const wxMenuItem* item = frame->GetMenuBar()->FindItem(row.id);
        ASSERT_NE(item, nullptr) << row.key;
        // GetItemLabelText gives the item's label without mnemonic markers or accelerator text,
        // matching what the notice shows.
        EXPECT_EQ(SettingLabel(row.key).utf8_string(), item->GetItemLabelText().utf8_string())
            << row.key << " in the menus";
    }
    // Every setting the notices name by a label is checked here.
    for (const wxString& key : LabelledSettingKeys())
        EXPECT_TRUE(checked.count(key) || kNoControl.count(key))
            << key << " is named \"" << SettingLabel(key) << "\" by the notices, but no row here "
            << "ties it to a control";
}

}  // namespace
