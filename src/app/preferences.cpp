#include "app/preferences.h"

#include "app/held_values.h"
#include "app/preferences_store.h"
#include "app/setting_ranges.h"

#include "camera/file_naming.h"
#include "camera/movie_globals.h"
#include "camera/naming_globals.h"
#include "layouts/preset_layout_statics.h"
#include "liveview/evf_statics.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>
#include <variant>

#include <sys/stat.h>

namespace {

using S = CalvexaSettings;

// Where a key's value lives: a member of the settings, or a static or global
// of another area.
using Target = std::variant<bool S::*, int S::*, wxString S::*, wxColour S::*, wxFont S::*,
                            bool*, int*, std::atomic<bool>*>;

enum class Rule {
    None,
    // Without a readable value of its own the setting takes the photobooth
    // interval just read.
    DefaultIsInterval,
    // Degrees: 0, 90, 180 or 270; any other number becomes 0.
    RightAngle,
    // An odd number within the range (the auto-bracket series' shot counts);
    // an even one keeps the default as a number outside the range does.
    Odd,
    // A text shown on a screen or printed on a page: cut to
    // kMaxScreenTextLength characters.
    ScreenText,
};

// One key of the file. The value the setting holds before the read is its
// default, kept when the key is missing or holds no number. An integer
// outside [min, max] keeps it too, so an index or a divisor never reaches its
// users out of range; a photobooth value, which a profile holds as well,
// becomes the nearer bound of its control's range instead, as a profile's
// does. An on/off value is read by ReadSettingSwitch. Whatever the reader
// changes or cannot read of any key is told, under the label of the control
// that edits it (SettingLabel) or else under its key.
struct Row {
    const char* key;
    Target target;
    int min = INT_MIN;
    int max = INT_MAX;
    Rule rule = Rule::None;
    // Held to the range rather than refused.
    bool clamp = false;
    // Set for the main window's rectangle: written from the frame's rectangle
    // at exit rather than from the setting read at start-up.
    int wxRect::*fromMainWindow = nullptr;
};

Row Ranged(const char* key, Target target, int min, int max)
{
    return Row{key, target, min, max};
}

Row Ranged(const char* key, Target target, SettingRange range, Rule rule = Rule::None)
{
    return Row{key, target, range.min, range.max, rule, true};
}

Row Text(const char* key, wxString S::*member)
{
    return Row{key, member, INT_MIN, INT_MAX, Rule::ScreenText};
}

Row Ruled(const char* key, Target target, Rule rule)
{
    return Row{key, target, INT_MIN, INT_MAX, rule};
}

Row RangedOdd(const char* key, Target target, int min, int max)
{
    return Row{key, target, min, max, Rule::Odd};
}

Row MainWindow(const char* key, int S::*member, int wxRect::*field)
{
    return Row{key, member, INT_MIN, INT_MAX, Rule::None, false, field};
}

// The single keys in the order in which a new file lists them.
const Row kRows[] = {
    {"AutoSyncCameraClock", &S::m_autoSyncCameraClock},
    {"DisplayFocusPoints", &S::m_displayFocusPoints},
    {"DisplayGrid", &S::m_displayGrid},
    {"GridColour", &S::m_gridColour},
    Ranged("NumberOfHorizontalGridDivisions", &S::m_numberOfHorizontalGridDivisions, 1, 50),
    Ranged("NumberOfVerticalGridDivisions", &S::m_numberOfVerticalGridDivisions, 1, 50),
    {"GridDisplayCrop", &S::m_gridDisplayCrop},
    Ranged("GridCropWidth", &S::m_gridCropWidth, 1, 1000),
    Ranged("GridCropHeight", &S::m_gridCropHeight, 1, 1000),
    // The time-lapse window's spin controls.
    Ranged("TimeLapseNumFrames", &S::m_timeLapseNumFrames, 1, 100000),
    Ranged("TimeLapseInterval", &S::m_timeLapseInterval, 1, 10000),
    // Its three bulb choices: 00:00:00 to 23:59:59.
    Ranged("TimeLapseBulbExpTime", &S::m_timeLapseBulbExpTime, 0, 24 * 3600 - 1),
    {"HighlightBlink", &S::m_highlightBlink},
    // Luminosity or RGB value.
    Ranged("HighlightBlinkMethod", &S::m_highlightBlinkMethod, 0, 1),
    // The ranges of the highlight settings dialog's spin controls.
    Ranged("HighlightBlinkThreshold", &S::m_highlightBlinkThreshold, 150, 255),
    {"ShadowBlink", &S::m_shadowBlink},
    Ranged("ShadowBlinkThreshold", &S::m_shadowBlinkThreshold, 0, 100),
    Text("FullscreenCaption", &S::m_fullscreenCaption),
    {"PrefixWithComment", &S::m_prefixWithComment},
    {"SequentialFileNumbering", &gs_sequentialFileNumbering},
    {"DeleteMoviesAfterDownloading", &gs_deleteMoviesAfterDownloading},
    {"AppendLetterDuringAEB", &S::m_appendLetterDuringAEB},
    {"Year", &S::m_year},
    {"Month", &S::m_month},
    {"Day", &S::m_day},
    {"FlattenDate", &S::m_flattenDate},
    Ranged("StoreImage", &S::m_storeImage, 1, 3),
    {"EnableOnlyDownloadJpegToPC", &S::m_enableOnlyDownloadJpegToPC},
    {"Intensity", &S::m_intensity},
    {"Red", &S::m_red},
    {"Green", &S::m_green},
    {"Blue", &S::m_blue},
    Ranged("OrientationSetting", &S::m_orientationSetting, 0, 4),
    {"AutoReconnect", &S::m_autoReconnect},
    {"Sharpen", &S::m_sharpen},
    Ranged("SharpenAmount", &S::m_sharpenAmount, 0, 95),
    {"AutoBracket", &S::m_autoBracket},
    // The auto-bracket window offers 3, 5, ... 15 shots.
    RangedOdd("AutoBracketNumShots", &S::m_autoBracketNumShots, 3, 15),
    // Its steps, "1/3" to "4" stops, in thirds of a stop.
    Ranged("AutoBracketInterval", &S::m_autoBracketInterval, 1, 12),
    {"AutoBracketUsingTv", &S::m_autoBracketUsingTv},
    {"AutoBracketCmdEnable", &S::m_autoBracketCmdEnable},
    {"RemoteManualFocus", &S::m_remoteManualFocus},
    {"EvfDlgXpos", &EvfDialogStatics::ms_windowPos.x},
    {"EvfDlgYpos", &EvfDialogStatics::ms_windowPos.y},
    {"EvfDlgWidth", &EvfDialogStatics::ms_windowPos.width},
    {"EvfDlgHeight", &EvfDialogStatics::ms_windowPos.height},
    MainWindow("MainWindowXpos", &S::m_mainWindowXpos, &wxRect::x),
    MainWindow("MainWindowYpos", &S::m_mainWindowYpos, &wxRect::y),
    MainWindow("MainWindowWidth", &S::m_mainWindowWidth, &wxRect::width),
    MainWindow("MainWindowHeight", &S::m_mainWindowHeight, &wxRect::height),
    {"EvfIntensity", &EvfDialogStatics::ms_evfIntensity},
    {"EvfRed", &EvfDialogStatics::ms_evfRed},
    {"EvfGreen", &EvfDialogStatics::ms_evfGreen},
    {"EvfBlue", &EvfDialogStatics::ms_evfBlue},
    Ranged("EvfIntervalInMS", &EvfDialogStatics::ms_evfIntervalInMS, BoothRange::kEvfInterval),
    {"EvfShowControls", &EvfDialogStatics::ms_showControls},
    {"EvfMirror", &EvfDialogStatics::ms_evfMirror},
    Ranged("FocusStackingNumShots", &EvfDialogStatics::ms_focusStackingNumShots, 2, 1000),
    Ranged("FocusStackingSteps", &EvfDialogStatics::ms_focusStackingSteps, 0, 5),
    {"FilenamePrefix", &S::m_filenamePrefix},
    {"Directory", &S::m_directory},
    {"UseSmallJpegForPreviews", &S::m_useSmallJpegForPreviews},
    // The photobooth's numbers: the ranges of the controls that edit them.
    Ranged("NumberOfPhotoboothImages", &S::m_numberOfPhotoboothImages, BoothRange::kNumberOfImages),
    Ranged("PhotoboothPrintCopies", &S::m_photoboothPrintCopies, BoothRange::kPrintCopies),
    Ranged("PhotoboothNumberOfRows", &S::m_photoboothNumberOfRows, BoothRange::kRows),
    Ranged("PhotoboothNumberOfColumns", &S::m_photoboothNumberOfColumns, BoothRange::kColumns),
    {"PhotoboothRotateToFitPaper", &S::m_photoboothRotateToFitPaper},
    {"PhotoboothRepeatToFillEmptyCols", &S::m_photoboothRepeatToFillEmptyCols},
    {"PhotoboothCropToFit", &S::m_photoboothCropToFit},
    Ranged("PhotoboothSaveJpegCopyOfPrints", &S::m_photoboothOutput, BoothRange::kOutput),
    {"PhotoboothEnableLiveView", &S::m_photoboothEnableLiveView},
    {"PhotoboothMirrorLiveView", &S::m_photoboothMirrorLiveView},
    {"PhotoboothExternalFlashMode", &S::m_photoboothExternalFlashMode},
    {"PhotoboothSuppressEvfAfterFirstShot", &S::m_photoboothSuppressEvfAfterFirstShot},
    {"PhotoboothSuppressEvfDuringPrinting", &S::m_photoboothSuppressEvfDuringPrinting},
    {"StartPhotoboothOnConnect", &S::m_startPhotoboothOnConnect},
    Ranged("PhotoboothEvfMaxHeight", &S::m_photoboothEvfMaxHeight, BoothRange::kEvfMaxHeight),
    Ranged("PhotoboothEvfCrop", &S::m_photoboothEvfCrop, BoothRange::kEvfCrop),
    Ranged("PhotoboothFirstInterval", &S::m_photoboothFirstInterval, BoothRange::kFirstInterval,
           Rule::DefaultIsInterval),
    Ranged("PhotoboothInterval", &S::m_photoboothInterval, BoothRange::kInterval),
    Ranged("PhotoboothPreviewTime", &S::m_photoboothPreviewTime, BoothRange::kPreviewTime),
    Ranged("PhotoboothMinProcessingDuration", &S::m_photoboothMinProcessingDuration,
           BoothRange::kMinProcessingDuration),
    {"PhotoboothImageDir", &S::m_photoboothImageDir},
    {"PhotoboothEnableSharpening", &S::m_photoboothEnableSharpening},
    Ranged("PhotoboothSharpeningAmount", &S::m_photoboothSharpeningAmount,
           BoothRange::kSharpeningAmount),
    {"PhotoboothBW", &S::m_photoboothBW},
    Ranged("PhotoboothBorderInMM", &S::m_photoboothBorderInMM, BoothRange::kBorderInMM),
    Text("PhotoboothMsg", &S::m_photoboothMsg),
    {"PhotoboothMsgColour", &S::m_photoboothMsgColour},
    {"PhotoboothMsgFont", &S::m_photoboothMsgFont},
    {"PhotoboothCaption1Colour", &S::m_photoboothCaption1Colour},
    {"PhotoboothCaption1Font", &S::m_photoboothCaption1Font},
    {"PhotoboothCaption2Colour", &S::m_photoboothCaption2Colour},
    {"PhotoboothCaption2Font", &S::m_photoboothCaption2Font},
    {"PhotoboothAddCaptions", &S::m_photoboothAddCaptions},
    {"PhotoboothCaption1Enable", &S::m_photoboothCaption1Enable},
    {"PhotoboothCaption2Enable", &S::m_photoboothCaption2Enable},
    Text("PhotoboothCaption1Text", &S::m_photoboothCaption1Text),
    Text("PhotoboothCaption2Text", &S::m_photoboothCaption2Text),
    Ranged("PhotoboothCaption1LeftOffset", &S::m_photoboothCaption1LeftOffset,
           BoothRange::kCaptionOffset),
    Ranged("PhotoboothCaption2LeftOffset", &S::m_photoboothCaption2LeftOffset,
           BoothRange::kCaptionOffset),
    Ranged("PhotoboothCaption1TopOffset", &S::m_photoboothCaption1TopOffset,
           BoothRange::kCaptionOffset),
    Ranged("PhotoboothCaption2TopOffset", &S::m_photoboothCaption2TopOffset,
           BoothRange::kCaptionOffset),
    {"PhotoboothCaption1Center", &S::m_photoboothCaption1Center},
    {"PhotoboothCaption2Center", &S::m_photoboothCaption2Center},
    Ranged("PhotoboothCaption1Angle", &S::m_photoboothCaption1Angle, BoothRange::kCaptionAngle),
    Ranged("PhotoboothCaption2Angle", &S::m_photoboothCaption2Angle, BoothRange::kCaptionAngle),
    {"PhotoboothShowProgress", &S::m_photoboothShowProgress},
    Ranged("PhotoboothUseMouseToTrigger", &S::m_photoboothUseMouseToTrigger,
           BoothRange::kUseMouseToTrigger),
    {"PhotoboothSaveGreenscreenedImage", &S::m_photoboothSaveGreenscreenedImage},
    {"GreenScreenEnable", &S::m_greenScreenEnable},
    {"BlueScreen", &S::m_blueScreen},
    Ranged("GreenScreenRedPercentage", &S::m_greenScreenRedPercentage,
           BoothRange::kGreenscreenLevel),
    Ranged("GreenScreenBluePercentage", &S::m_greenScreenBluePercentage,
           BoothRange::kGreenscreenLevel),
    Ranged("GreenScreenGreenThreshold", &S::m_greenScreenGreenThreshold,
           BoothRange::kGreenscreenLevel),
    Ranged("PresetLayoutTopMargin", &PresetLayoutsStatics::ms_presetLayoutTopMargin,
           BoothRange::kPresetLayoutMargin),
    Ranged("PresetLayoutBottomMargin", &PresetLayoutsStatics::ms_presetLayoutBottomMargin,
           BoothRange::kPresetLayoutMargin),
    Ranged("PresetLayoutLeftMargin", &PresetLayoutsStatics::ms_presetLayoutLeftMargin,
           BoothRange::kPresetLayoutMargin),
    Ranged("PresetLayoutRightMargin", &PresetLayoutsStatics::ms_presetLayoutRightMargin,
           BoothRange::kPresetLayoutMargin),
    Ranged("PresetLayoutSpacing", &PresetLayoutsStatics::ms_presetLayoutSpacing,
           BoothRange::kPresetLayoutSpacing),
    Ranged("PresetLayout", &PresetLayoutsStatics::ms_presetLayout, BoothRange::kPresetLayout),
    {"PhotoboothConfirmPrinting", &S::m_photoboothConfirmPrinting},
    Ranged("PhotoboothPrintPreviewX", &gs_photoboothPrintPreviewX, BoothRange::kPrintPreviewPlace),
    Ranged("PhotoboothPrintPreviewY", &gs_photoboothPrintPreviewY, BoothRange::kPrintPreviewPlace),
    Ranged("PhotoboothPrintPreviewW", &gs_photoboothPrintPreviewW, BoothRange::kPrintPreviewPlace),
    Ranged("PhotoboothPrintPreviewH", &gs_photoboothPrintPreviewH, BoothRange::kPrintPreviewPlace),
    Ruled("PhotoboothPrintPreviewRotate", &gs_photoboothPrintPreviewRotate, Rule::RightAngle),
    Ranged("PhotoboothPrintPreviewTimeout",
           &ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout,
           BoothRange::kPrintPreviewTimeout),
    {"PhotoboothPrintPreviewTimeoutPrint",
     &ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeoutPrint},
    {"PhotoboothCustomLayout", &S::m_photoboothCustomLayout},
};

// The last key of the file, after the arrays and the profile paths.
const Row kDefaultProfileRow =
    Ranged("PhotoboothDefaultProfile", &S::m_photoboothDefaultProfile, BoothRange::kDefaultProfile);

// The fields of a layout slot and of a touch area, in the file's order. A
// record's key is the stem with its number, followed by the suffix.
const char* const kSlotSuffixes[] = {"Image", "Left", "Top", "Right", "Bottom", "Rotation"};
const char* const kAreaSuffixes[] = {"Action", "Left", "Top", "Right", "Bottom"};

// Keys are never translated: a key that followed the user's language would
// lose every stored value when the language changes.
wxString Key(const char* literal)
{
    return wxString::FromAscii(literal);
}

wxString SlotKey(int n, const char* suffix)
{
    return wxString::Format(Key("PhotoboothCustomLayout%d"), n) + Key(suffix);
}

wxString AreaKey(int n, const char* suffix)
{
    return wxString::Format(Key("PhotoboothTouchscreenButtons%d"), n) + Key(suffix);
}

wxString ProfileKey(int n)
{
    return wxString::Format(Key("PhotoboothProfile%d"), n);
}

wxString ColourText(const wxColour& colour)
{
    return wxString::Format(wxS("#%02X%02X%02X"), int(colour.Red()), int(colour.Green()),
                            int(colour.Blue()));
}

template <class T>
T& At(S& settings, T S::*member)
{
    return settings.*member;
}
template <class T>
const T& At(const S& settings, T S::*member)
{
    return settings.*member;
}
template <class T>
T& At(const S&, T* variable)
{
    return *variable;
}

// Walks every key of the file in the writer's order. The reader, the writer
// and the key list all walk this one sequence.
template <class Io>
void VisitAll(Io& io)
{
    for (const Row& row : kRows)
        io.Scalar(row);
    for (int n = 1; n <= 10; ++n)
        io.Slot(n);
    for (int n = 1; n <= 10; ++n)
        io.Area(n);
    for (int n = 1; n <= 8; ++n)
        io.Profile(n);
    io.Scalar(kDefaultProfileRow);
}

class Reader {
public:
    Reader(const PreferencesStore& store, S& settings, HeldValues& held)
        : m_store(store), m_settings(settings), m_held(held)
    {
    }

    void Scalar(const Row& row)
    {
        // Its default is a value read later in the walk.
        if (row.rule == Rule::DefaultIsInterval) {
            m_deferred.push_back(&row);
            return;
        }
        ReadRow(row);
    }

    void Slot(int n)
    {
        CustomLayoutSlot& slot = m_settings.m_photoboothCustomLayoutSlots[n - 1];
        slot.m_rect = HoldLayoutBox(n, Edges(SlotKey(n, "")), m_held);
        const wxString rotation = Text(SlotKey(n, "Rotation"));
        slot.m_rotation = rotation.empty()
            ? 0
            : m_held.Read(LayoutBoxFieldName(n, "Rotation"), rotation, 0,
                          BoothRange::kLayoutBoxRotation);
        // As in a profile: a photo the sequence does not take is no photo.
        slot.m_image = HoldLayoutImage(n, Text(SlotKey(n, "Image")),
                                       m_settings.m_numberOfPhotoboothImages, m_held);
    }

    void Area(int n)
    {
        TouchArea& area = m_settings.m_photoboothTouchscreenButtons[n - 1];
        area.m_action = HoldTouchAction(n, Text(AreaKey(n, "Action")), m_held);
        area.m_rect = HoldTouchArea(n, Edges(AreaKey(n, "")), m_held);
    }

    void Profile(int n) { ReadText(ProfileKey(n), m_settings.m_photoboothProfile[n - 1]); }

    void Finish()
    {
        for (const Row* row : m_deferred)
            ReadRow(*row);
    }

private:
    void ReadRow(const Row& row)
    {
        const wxString key = Key(row.key);
        std::visit([&](auto target) { ReadValue(key, At(m_settings, target), row); }, row.target);
    }

    // The value's text; "" when the key is missing.
    wxString Text(const wxString& key) const
    {
        wxString text;
        m_store.Find(key, &text);
        return text;
    }

    // The four edge keys of a record, from its stem with its number.
    EdgeTexts Edges(const wxString& stem) const
    {
        EdgeTexts edges;
        const char* const suffixes[4] = {"Left", "Top", "Right", "Bottom"};
        for (int i = 0; i < 4; ++i)
            edges.edge[i] = Text(stem + Key(suffixes[i]));
        return edges;
    }

    bool ReadString(const wxString& key, wxString* value) const
    {
        return m_store.Find(key, value);
    }

    template <class Bool>
    void ReadBool(const wxString& key, Bool& setting) const
    {
        wxString text;
        if (ReadString(key, &text))
            setting = m_held.ReadSwitch(key, text, bool(setting));
    }

    void ReadValue(const wxString& key, bool& setting, const Row&) const { ReadBool(key, setting); }

    void ReadValue(const wxString& key, std::atomic<bool>& setting, const Row&) const
    {
        ReadBool(key, setting);
    }

    void ReadValue(const wxString& key, int& setting, const Row& row) const
    {
        wxString text;
        const bool there = ReadString(key, &text);
        // A first interval of its own, or the interval, already held.
        const int fallback =
            row.rule == Rule::DefaultIsInterval ? m_settings.m_photoboothInterval : setting;
        if (!there) {
            setting = fallback;
            return;
        }
        if (row.clamp) {
            setting = m_held.Read(key, text, fallback, SettingRange{row.min, row.max});
            return;
        }
        long long value = 0;
        if (!ReadSettingNumber(text, &value)) {
            m_held.Unreadable(key, text, wxString::Format(wxS("%d"), setting));
            return;
        }
        if (row.rule == Rule::RightAngle) {
            if (value == 0 || value == 90 || value == 180 || value == 270) {
                setting = int(value);
            } else {
                m_held.Note(key, text, wxS("0"));
                setting = 0;
            }
            return;
        }
        // A number no control could set keeps the setting's default, told.
        if (SettingRange{row.min, row.max}.Holds(value) && (row.rule != Rule::Odd || value % 2 != 0))
            setting = int(value);
        else
            m_held.Note(key, text, wxString::Format(wxS("%d"), setting));
    }

    void ReadValue(const wxString& key, wxString& setting, const Row& row) const
    {
        ReadText(key, setting);
        if (row.rule == Rule::ScreenText)
            m_held.Shorten(key, setting);
    }

    void ReadText(const wxString& key, wxString& setting) const
    {
        wxString value;
        if (ReadString(key, &value))
            setting = value;
    }

    // An empty or unreadable colour keeps the colour the setting holds.
    void ReadValue(const wxString& key, wxColour& setting, const Row&) const
    {
        wxString text;
        if (!ReadString(key, &text) || text.empty())
            return;
        wxColour colour;
        if (colour.Set(text) && colour.IsOk())
            setting = colour;
        else
            m_held.Unreadable(key, text, ColourText(setting));
    }

    // An empty or unreadable font description keeps the font the setting
    // holds; a size the font pickers do not offer is held to their range.
    void ReadValue(const wxString& key, wxFont& setting, const Row&) const
    {
        wxString text;
        if (!ReadString(key, &text) || text.empty())
            return;
        if (!FontFromDescription(text, setting, key, &m_held))
            m_held.Unreadable(key, text, FontDescriptionShown(setting));
    }

    const PreferencesStore& m_store;
    S& m_settings;
    HeldValues& m_held;
    std::vector<const Row*> m_deferred;
};

class Writer {
public:
    Writer(PreferencesStore& store, const S& settings, const wxRect& mainWindowRect)
        : m_store(store), m_settings(settings), m_mainWindowRect(mainWindowRect)
    {
    }

    void Scalar(const Row& row)
    {
        const wxString key = Key(row.key);
        if (row.fromMainWindow) {
            WriteValue(key, m_mainWindowRect.*row.fromMainWindow);
            return;
        }
        std::visit([&](auto target) { WriteValue(key, At(m_settings, target)); }, row.target);
    }

    void Slot(int n)
    {
        const CustomLayoutSlot& slot = m_settings.m_photoboothCustomLayoutSlots[n - 1];
        const wxRect& r = slot.m_rect;
        const long long values[] = {slot.m_image, r.x, r.y, (long long)(r.x) + r.width,
                                    (long long)(r.y) + r.height, slot.m_rotation};
        for (int i = 0; i < 6; ++i)
            WriteNumber(SlotKey(n, kSlotSuffixes[i]), values[i]);
    }

    void Area(int n)
    {
        const TouchArea& area = m_settings.m_photoboothTouchscreenButtons[n - 1];
        const wxRect& r = area.m_rect;
        const long long values[] = {area.m_action, r.x, r.y, (long long)(r.x) + r.width,
                                    (long long)(r.y) + r.height};
        for (int i = 0; i < 5; ++i)
            WriteNumber(AreaKey(n, kAreaSuffixes[i]), values[i]);
    }

    void Profile(int n) { m_store.Set(ProfileKey(n), m_settings.m_photoboothProfile[n - 1]); }

private:
    void WriteNumber(const wxString& key, long long value)
    {
        m_store.Set(key, wxString::Format(wxS("%lld"), value));
    }
    void WriteValue(const wxString& key, bool value) { WriteNumber(key, value ? 1 : 0); }
    void WriteValue(const wxString& key, const std::atomic<bool>& value)
    {
        WriteNumber(key, value.load() ? 1 : 0);
    }
    void WriteValue(const wxString& key, int value) { WriteNumber(key, value); }
    void WriteValue(const wxString& key, const wxString& value) { m_store.Set(key, value); }
    void WriteValue(const wxString& key, const wxColour& value)
    {
        m_store.Set(key, ColourText(value));
    }
    void WriteValue(const wxString& key, const wxFont& value)
    {
        m_store.Set(key, value.GetNativeFontInfoDesc());
    }

    PreferencesStore& m_store;
    const S& m_settings;
    const wxRect& m_mainWindowRect;
};

class KeyCollector {
public:
    void Scalar(const Row& row) { keys.push_back(Key(row.key)); }
    void Slot(int n)
    {
        for (const char* suffix : kSlotSuffixes)
            keys.push_back(SlotKey(n, suffix));
    }
    void Area(int n)
    {
        for (const char* suffix : kAreaSuffixes)
            keys.push_back(AreaKey(n, suffix));
    }
    void Profile(int n) { keys.push_back(ProfileKey(n)); }

    std::vector<wxString> keys;
};

}  // namespace

wxString PreferencesPath()
{
    wxString dir;
    if (!wxGetEnv(wxS("XDG_CONFIG_HOME"), &dir) || !wxIsAbsolutePath(dir))
        dir = wxFileName::GetHomeDir() + wxS("/.config");
    return dir + wxS("/Calvexa for Mac Preferences");
}

void ReadPreferencesFrom(const PreferencesStore& store, CalvexaSettings& settings,
                         HeldValues* held)
{
    HeldValues ignored;
    Reader reader(store, settings, held ? *held : ignored);
    VisitAll(reader);
    reader.Finish();
}

void WritePreferencesTo(PreferencesStore& store, const CalvexaSettings& settings,
                        const wxRect& mainWindowRect)
{
    Writer writer(store, settings, mainWindowRect);
    VisitAll(writer);
}

std::vector<wxString> PreferenceKeys()
{
    KeyCollector collector;
    VisitAll(collector);
    return collector.keys;
}

namespace {

// No preferences file of this program comes near this size; a larger "file"
// (a link to a device, say) is not read.
constexpr std::size_t kMaxPreferencesBytes = 64 * 1024 * 1024;

// The repeated keys named one by one; a file that repeats more (another
// program appending at every save) is counted after them.
constexpr std::size_t kRepeatedKeysNamed = 10;

// What reading `store` from `path` left out, a line each: the damaged lines
// counted, then each key given more than once.
std::vector<wxString> LeftOutLinesText(const PreferencesStore& store, const wxString& path)
{
    std::vector<wxString> lines;
    const std::size_t damaged = store.DamagedLines();
    if (damaged == 1)
        lines.push_back(wxString::Format(_("1 damaged line of %s is left out"), path));
    else if (damaged > 1)
        lines.push_back(wxString::Format(_("%zu damaged lines of %s are left out"), damaged, path));
    const auto& repeated = store.RepeatedKeys();
    for (std::size_t i = 0; i < repeated.size() && i < kRepeatedKeysNamed; ++i) {
        const wxString key = wxString::FromUTF8(repeated[i].key.data(), repeated[i].key.size());
        const std::size_t times = repeated[i].times;
        if (times == 2)
            lines.push_back(wxString::Format(
                _("the key %s is given twice in %s: its last line is read, the earlier one is left out"), key,
                path));
        else
            lines.push_back(wxString::Format(
                _("the key %s is given %zu times in %s: its last line is read, the %zu earlier ones are left out"),
                key, times, path, times - 1));
    }
    if (repeated.size() > kRepeatedKeysNamed) {
        const std::size_t more = repeated.size() - kRepeatedKeysNamed;
        lines.push_back(wxString::Format(
            more == 1 ? _("%zu more key is given more than once in %s: its last line is read, the earlier ones "
                          "are left out")
                      : _("%zu more keys are given more than once in %s: the last line of each is read, the "
                          "earlier ones are left out"),
            more, path));
    }
    return lines;
}

}  // namespace

PreferencesFileState ReadPreferencesFile(const wxString& path, std::string* bytes,
                                         wxString* reason)
{
    struct stat info;
    const bool there = lstat(path.fn_str(), &info) == 0;
    if (!there && (errno == ENOENT || errno == ENOTDIR))
        return PreferencesFileState::Missing;
    wxString why;
    const FileReadFault fault = ReadRegularFile(path, kMaxPreferencesBytes, bytes, &why);
    if (fault == FileReadFault::None)
        return PreferencesFileState::Read;
    // A link whose target is gone is no file yet either.
    if (fault == FileReadFault::NotFound && there && S_ISLNK(info.st_mode))
        return PreferencesFileState::Missing;
    if (reason)
        *reason = why;
    return PreferencesFileState::Unreadable;
}

wxString PreferencesNotKeptMessage(const wxString& writeError)
{
    return writeError + "\n" + _("This run's settings are not kept.");
}

bool ReadPreferences(CalvexaSettings& settings, const wxString& path, wxString* error,
                     HeldValues* held)
{
    std::string bytes;
    wxString reason;
    const PreferencesFileState state = ReadPreferencesFile(path, &bytes, &reason);
    if (state == PreferencesFileState::Missing) {
        // A link to a file in a folder that is not there: no save can create
        // the file, and the user learns it now rather than at exit.
        const wxString target = SaveTarget(path);
        if (target == path || wxFileName::DirExists(wxFileName(target).GetPath()))
            return true;
        const wxString message = wxString::Format(
            _("The preferences file %s is a link to %s, whose folder does not exist: this run's "
              "settings cannot be kept there."),
            path, target);
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(message.utf8_str()));
        if (error)
            *error = message;
        return false;
    }
    if (state == PreferencesFileState::Unreadable) {
        const wxString message = wxString::Format(
            _("The preferences file %s could not be read (%s). The default settings are used, "
              "and the changes made in this run will not be saved there."),
            path, reason);
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(message.utf8_str()));
        if (error)
            *error = message;
        return false;
    }
    PreferencesStore store;
    store.Parse(bytes);
    for (const wxString& line : LeftOutLinesText(store, path))
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(line.utf8_str()));
    ReadPreferencesFrom(store, settings, held);
    return true;
}

bool WritePreferences(const CalvexaSettings& settings, const wxRect& mainWindowRect,
                      const wxString& path, wxString* error, const SaveFaultInjector& inject)
{
    wxString reason;
    bool saved = false;
    {
        // The failure is reported once, below; the toolkit's own messages
        // would repeat it in a log window at exit.
        wxLogNull noLog;
        const wxString dir = wxFileName(path).GetPath();
        int folderError = 0;
        if (!dir.empty() && !wxFileName::DirExists(dir) && !CreateDir(dir, &folderError)) {
            // Why the folder could not be made ("Not a directory") is why the
            // file could not be written.
            reason = WriteErrorText(path, folderError);
        } else {
            // Start from the file as it is, so that keys this program does
            // not know and the order of the lines survive.
            PreferencesStore store;
            std::string bytes;
            wxString why;
            const PreferencesFileState state = ReadPreferencesFile(path, &bytes, &why);
            if (state == PreferencesFileState::Unreadable) {
                // What the user stored there would be lost under the defaults.
                reason = WriteErrorText(path, 0)
                         + wxString::Format(_(" (the file could not be read: %s; it is left as it is)"), why);
            } else {
                store.Parse(bytes);
                WritePreferencesTo(store, settings, mainWindowRect);
                const std::string text = store.Serialise();
                saved = SaveFileAtomically(path, text.data(), text.size(), &reason, inject);
            }
        }
    }
    if (saved)
        return true;
    std::fprintf(stderr, "%s\n", static_cast<const char*>(reason.utf8_str()));
    if (error)
        *error = reason;
    return false;
}
