// Reading the preferences file: the rules per form, the corrections, and the
// fallbacks for damaged or hand-edited values.
#include "settings_support.h"
#include "app/held_values.h"

#include "camera/naming_globals.h"
#include "layouts/preset_layout_statics.h"
#include "liveview/evf_statics.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <climits>
#include <functional>

namespace {

using Getter = std::function<long long(const CalvexaSettings&)>;

// Marks an expectation of "the value the setting has without a file".
constexpr long long kDefault = 0x7fffffffffffLL;

// One row of the table below: the file text, how to fetch the value from the settings or from a
// static, and the value expected, or kDefault for whatever a fresh CalvexaSettings gives.
struct ReadCase {
    const char* name;
    std::string file;
    Getter get;
    long long expected;
};

// Returns one field of a layout slot by position, in the order image, x, y, width, height,
// rotation. The index is zero-based, so the file's Layout3 is index 2, and field must lie in 0 to
// 5.
long long SlotField(const CalvexaSettings& s, int index, int field)
{
    // The slot array is indexed with no bounds check, so index must name an existing slot; slot 10
    // is index 9.
    const CustomLayoutSlot& slot = s.m_photoboothCustomLayoutSlots[std::size_t(index)];
    const long long values[] = {slot.m_image, slot.m_rect.x, slot.m_rect.y,
                                slot.m_rect.width, slot.m_rect.height, slot.m_rotation};
    return values[field];
}

// The same for a touch area, in the order action, x, y, width, height, so field must lie in 0 to
// 4.
long long AreaField(const CalvexaSettings& s, int index, int field)
{
    const TouchArea& area = s.m_photoboothTouchscreenButtons[std::size_t(index)];
    const long long values[] = {area.m_action, area.m_rect.x, area.m_rect.y,
                                area.m_rect.width, area.m_rect.height};
    return values[field];
}

// Builds a Getter that reads member m; returning long long lets bools, ints and packed colours
// share one expected column.
#define MEMBER(m) [](const CalvexaSettings& s) -> long long { return s.m; }
// Builds a Getter that ignores the settings and reads a static or a global, for values the reader
// stores outside CalvexaSettings.
#define STATIC(v) [](const CalvexaSettings&) -> long long { return v; }

// Edges, not sizes: Right 400 minus Left 100 gives width 300 and Bottom 250 minus Top 50 gives
// height 200, as the slot 3 cases expect.
const std::string kLayout3 =
    "PhotoboothCustomLayout3Image=2\nPhotoboothCustomLayout3Left=100\n"
    "PhotoboothCustomLayout3Right=400\nPhotoboothCustomLayout3Top=50\n"
    "PhotoboothCustomLayout3Bottom=250\nPhotoboothCustomLayout3Rotation=2700\n";

// Built anew on each call; every case resets the shared settings before it reads, so the order of
// the rows carries no meaning.
std::vector<ReadCase> ReadCases()
{
    // The rows show that a live-view height below 50 becomes 50 while 99 stays 99; that GetRGB
    // holds red in its low byte, so #FF0000 reads as 0x0000FF and #102030 as 0x302010; that slot
    // edges are held to -20000 to 20000 and rotation to 3600; that a bool written as 2 is true;
    // and that an integer beyond 32 bits keeps its default.
    return {
        // Live-view height: corrected upwards to 100.
        // The live-view height control offers 50 to 1000.
        {"EvfMaxHeight 0", "PhotoboothEvfMaxHeight=0\n", MEMBER(m_photoboothEvfMaxHeight), 50},
        {"EvfMaxHeight 49", "PhotoboothEvfMaxHeight=49\n", MEMBER(m_photoboothEvfMaxHeight), 50},
        {"EvfMaxHeight 50", "PhotoboothEvfMaxHeight=50\n", MEMBER(m_photoboothEvfMaxHeight), 50},
        {"EvfMaxHeight 99", "PhotoboothEvfMaxHeight=99\n", MEMBER(m_photoboothEvfMaxHeight), 99},
        {"EvfMaxHeight 100", "PhotoboothEvfMaxHeight=100\n", MEMBER(m_photoboothEvfMaxHeight), 100},
        {"EvfMaxHeight 1000", "PhotoboothEvfMaxHeight=1000\n", MEMBER(m_photoboothEvfMaxHeight),
         1000},
        {"EvfMaxHeight missing", "Red=1\n", MEMBER(m_photoboothEvfMaxHeight), 500},
        {"EvfCrop -3", "PhotoboothEvfCrop=-3\n", MEMBER(m_photoboothEvfCrop), 0},
        {"EvfCrop 7", "PhotoboothEvfCrop=7\n", MEMBER(m_photoboothEvfCrop), 7},
        // The first interval defaults to the interval read.
        {"Interval alone: interval", "PhotoboothInterval=8\n", MEMBER(m_photoboothInterval), 8},
        {"Interval alone: first", "PhotoboothInterval=8\n", MEMBER(m_photoboothFirstInterval), 8},
        {"both intervals", "PhotoboothFirstInterval=3\nPhotoboothInterval=8\n",
         MEMBER(m_photoboothFirstInterval), 3},
        {"first interval unreadable", "PhotoboothFirstInterval=x\nPhotoboothInterval=9\n",
         MEMBER(m_photoboothFirstInterval), 9},
        // Colours.
        {"GridColour empty", "GridColour=\n", MEMBER(m_gridColour.GetRGB()), kDefault},
        {"GridColour red", "GridColour=#FF0000\n", MEMBER(m_gridColour.GetRGB()), 0x0000FF},
        {"MsgColour unreadable", "PhotoboothMsgColour=nonsense\n",
         MEMBER(m_photoboothMsgColour.GetRGB()), kDefault},
        {"Caption colour", "PhotoboothCaption2Colour=#102030\n",
         MEMBER(m_photoboothCaption2Colour.GetRGB()), 0x302010},
        // A layout slot's rectangle from its edges; the stem has no separator.
        {"slot 3 image", kLayout3, [](const CalvexaSettings& s) { return SlotField(s, 2, 0); }, 2},
        {"slot 3 x", kLayout3, [](const CalvexaSettings& s) { return SlotField(s, 2, 1); }, 100},
        {"slot 3 y", kLayout3, [](const CalvexaSettings& s) { return SlotField(s, 2, 2); }, 50},
        {"slot 3 width", kLayout3, [](const CalvexaSettings& s) { return SlotField(s, 2, 3); },
         300},
        {"slot 3 height", kLayout3, [](const CalvexaSettings& s) { return SlotField(s, 2, 4); },
         200},
        {"slot 3 rotation", kLayout3, [](const CalvexaSettings& s) { return SlotField(s, 2, 5); },
         2700},
        {"slot right equal to left",
         "PhotoboothCustomLayout1Left=40\nPhotoboothCustomLayout1Right=40\n",
         [](const CalvexaSettings& s) { return SlotField(s, 0, 3); }, 0},
        {"slot 10 edges", "PhotoboothCustomLayout10Left=5\nPhotoboothCustomLayout10Right=25\n",
         [](const CalvexaSettings& s) { return SlotField(s, 9, 3); }, 20},
        // Held to the layout editor's range, as in a profile.
        {"slot width beyond 32 bits",
         "PhotoboothCustomLayout1Left=-2000000000\nPhotoboothCustomLayout1Right=2000000000\n",
         [](const CalvexaSettings& s) { return SlotField(s, 0, 3); }, 20000},
        {"slot left far off the page", "PhotoboothCustomLayout1Left=-2147483648\n",
         [](const CalvexaSettings& s) { return SlotField(s, 0, 1); }, -20000},
        {"slot rotation beyond a turn", "PhotoboothCustomLayout1Rotation=2147483647\n",
         [](const CalvexaSettings& s) { return SlotField(s, 0, 5); }, 3600},
        {"area action beyond the list", "PhotoboothTouchscreenButtons1Action=2147483647\n",
         [](const CalvexaSettings& s) { return AreaField(s, 0, 0); }, 0},
        {"area action -1", "PhotoboothTouchscreenButtons1Action=-1\n",
         [](const CalvexaSettings& s) { return AreaField(s, 0, 0); }, 0},
        {"area left beyond the display", "PhotoboothTouchscreenButtons1Left=-2147483648\n",
         [](const CalvexaSettings& s) { return AreaField(s, 0, 1); }, 0},
        // Touch areas: plural stem.
        {"area 2 action", "PhotoboothTouchscreenButtons2Action=21\n",
         [](const CalvexaSettings& s) { return AreaField(s, 1, 0); }, 21},
        {"area 2 height",
         "PhotoboothTouchscreenButtons2Top=50\nPhotoboothTouchscreenButtons2Bottom=130\n",
         [](const CalvexaSettings& s) { return AreaField(s, 1, 4); }, 80},
        {"area singular stem ignored", "PhotoboothTouchscreenButton2Action=21\n",
         [](const CalvexaSettings& s) { return AreaField(s, 1, 0); }, 0},
        // Bools and integers.
        {"bool stored as 2", "AutoBracket=2\n", MEMBER(m_autoBracket), 1},
        {"bool stored as 0", "Intensity=0\n", MEMBER(m_intensity), 0},
        {"bool not a number", "Intensity=maybe\n", MEMBER(m_intensity), kDefault},
        {"bool as a word", "Red=yes\n", MEMBER(m_red), 1},
        {"bool as a word with blanks", "Red= On \n", MEMBER(m_red), 1},
        {"bool off as a word", "Intensity=FALSE\n", MEMBER(m_intensity), 0},
        {"integer abc", "SharpenAmount=abc\n", MEMBER(m_sharpenAmount), kDefault},
        {"integer with trailing blanks", "SharpenAmount=40  \n", MEMBER(m_sharpenAmount), 40},
        {"integer beyond 32 bits", "SharpenAmount=99999999999\n", MEMBER(m_sharpenAmount),
         kDefault},
        {"static of the live view", "EvfIntervalInMS=250\n",
         STATIC(EvfDialogStatics::ms_evfIntervalInMS), 250},
        {"live-view rectangle", "EvfDlgWidth=800\n", STATIC(EvfDialogStatics::ms_windowPos.width),
         800},
        {"main window left", "MainWindowXpos=12\n", MEMBER(m_mainWindowXpos), 12},
        // Indexes out of range keep their default; the booth's become the
        // nearer entry of their choice, as every booth number does.
        {"default profile 8", "PhotoboothDefaultProfile=8\n", MEMBER(m_photoboothDefaultProfile),
         8},
        {"default profile 9", "PhotoboothDefaultProfile=9\n", MEMBER(m_photoboothDefaultProfile),
         8},
        {"default profile -1", "PhotoboothDefaultProfile=-1\n",
         MEMBER(m_photoboothDefaultProfile), 0},
        {"store image 3", "StoreImage=3\n", MEMBER(m_storeImage), 3},
        {"store image 0", "StoreImage=0\n", MEMBER(m_storeImage), kDefault},
        {"store image 4", "StoreImage=4\n", MEMBER(m_storeImage), kDefault},
        {"orientation 4", "OrientationSetting=4\n", MEMBER(m_orientationSetting), 4},
        {"orientation 5", "OrientationSetting=5\n", MEMBER(m_orientationSetting), kDefault},
        {"trigger 5", "PhotoboothUseMouseToTrigger=5\n", MEMBER(m_photoboothUseMouseToTrigger), 5},
        {"trigger 6", "PhotoboothUseMouseToTrigger=6\n", MEMBER(m_photoboothUseMouseToTrigger),
         5},
        {"output 3", "PhotoboothSaveJpegCopyOfPrints=3\n", MEMBER(m_photoboothOutput), 3},
        {"output -1", "PhotoboothSaveJpegCopyOfPrints=-1\n", MEMBER(m_photoboothOutput), 0},
        {"preset layout 3", "PresetLayout=3\n", STATIC(PresetLayoutsStatics::ms_presetLayout), 3},
        {"preset layout 4", "PresetLayout=4\n", STATIC(PresetLayoutsStatics::ms_presetLayout),
         3},
        {"focus step 5", "FocusStackingSteps=5\n", STATIC(EvfDialogStatics::ms_focusStackingSteps),
         5},
        {"focus step 6", "FocusStackingSteps=6\n", STATIC(EvfDialogStatics::ms_focusStackingSteps),
         kDefault},
        // Divisors out of range keep their default.
        {"horizontal divisions 0", "NumberOfHorizontalGridDivisions=0\n",
         MEMBER(m_numberOfHorizontalGridDivisions), kDefault},
        {"vertical divisions -2", "NumberOfVerticalGridDivisions=-2\n",
         MEMBER(m_numberOfVerticalGridDivisions), kDefault},
        {"vertical divisions 50", "NumberOfVerticalGridDivisions=50\n",
         MEMBER(m_numberOfVerticalGridDivisions), 50},
        // The photobooth's become the nearer bound, as in a profile.
        {"rows 0", "PhotoboothNumberOfRows=0\n", MEMBER(m_photoboothNumberOfRows), 1},
        {"columns 0", "PhotoboothNumberOfColumns=0\n", MEMBER(m_photoboothNumberOfColumns), 1},
        {"columns 20", "PhotoboothNumberOfColumns=20\n", MEMBER(m_photoboothNumberOfColumns), 20},
        {"images 0", "NumberOfPhotoboothImages=0\n", MEMBER(m_numberOfPhotoboothImages), 1},
        {"images 1", "NumberOfPhotoboothImages=1\n", MEMBER(m_numberOfPhotoboothImages), 1},
        {"crop width 0", "GridCropWidth=0\n", MEMBER(m_gridCropWidth), kDefault},
        {"crop height 0", "GridCropHeight=0\n", MEMBER(m_gridCropHeight), kDefault},
        {"crop height 1000", "GridCropHeight=1000\n", MEMBER(m_gridCropHeight), 1000},
        // Thresholds within the highlight settings' ranges.
        {"highlight -5", "HighlightBlinkThreshold=-5\n", MEMBER(m_highlightBlinkThreshold),
         kDefault},
        {"highlight 149", "HighlightBlinkThreshold=149\n", MEMBER(m_highlightBlinkThreshold),
         kDefault},
        {"highlight 150", "HighlightBlinkThreshold=150\n", MEMBER(m_highlightBlinkThreshold), 150},
        {"highlight 255", "HighlightBlinkThreshold=255\n", MEMBER(m_highlightBlinkThreshold), 255},
        {"highlight 256", "HighlightBlinkThreshold=256\n", MEMBER(m_highlightBlinkThreshold),
         kDefault},
        {"shadow -1", "ShadowBlinkThreshold=-1\n", MEMBER(m_shadowBlinkThreshold), kDefault},
        {"shadow 0", "ShadowBlinkThreshold=0\n", MEMBER(m_shadowBlinkThreshold), 0},
        {"shadow 100", "ShadowBlinkThreshold=100\n", MEMBER(m_shadowBlinkThreshold), 100},
        {"shadow 101", "ShadowBlinkThreshold=101\n", MEMBER(m_shadowBlinkThreshold), kDefault},
    };
}

// Adds nothing to SettingsTest; it groups the reading cases under one name.
class ReadTest : public SettingsTest {};

TEST_F(ReadTest, CasesOfThePreferencesFile)
{
    // The reset comes first so that, for STATIC getters, the fallback is the static's default and
    // not a value left by the previous case.
    for (const ReadCase& c : ReadCases()) {
        ResetSharedSettings();
        const long long fallback = c.get(CalvexaSettings());
        const CalvexaSettings read = ReadFromText(PathOf("prefs"), c.file);
        // kDefault gives way to the fallback: SharpenAmount=abc, for instance, expects whatever a
        // fresh CalvexaSettings holds.
        const long long expected = c.expected == kDefault ? fallback : c.expected;
        EXPECT_EQ(c.get(read), expected) << "case: " << c.name;
    }
}

// The photobooth's numbers within the ranges of the controls that edit them; a
// value beyond becomes the nearer bound, as in a profile.
TEST_F(ReadTest, BoothNumbersOutsideTheirControlsRangeBecomeTheNearerBound)
{
    // One booth number: its key, its getter and the range of the control that edits it.
    struct Range {
        const char* key;
        Getter get;
        int min;
        int max;
        long long below;  // what a value under min gives
    };
    const Range ranges[] = {
        {"NumberOfPhotoboothImages", MEMBER(m_numberOfPhotoboothImages), 1, 20, kDefault},
        {"PhotoboothPrintCopies", MEMBER(m_photoboothPrintCopies), 1, 9, kDefault},
        {"PhotoboothNumberOfRows", MEMBER(m_photoboothNumberOfRows), 1, 20, kDefault},
        {"PhotoboothNumberOfColumns", MEMBER(m_photoboothNumberOfColumns), 1, 20, kDefault},
        {"PhotoboothSaveJpegCopyOfPrints", MEMBER(m_photoboothOutput), 0, 3, kDefault},
        {"PhotoboothEvfMaxHeight", MEMBER(m_photoboothEvfMaxHeight), 50, 1000, kDefault},
        {"PhotoboothEvfCrop", MEMBER(m_photoboothEvfCrop), 0, 250, kDefault},
        {"PhotoboothFirstInterval", MEMBER(m_photoboothFirstInterval), 1, 100, kDefault},
        {"PhotoboothInterval", MEMBER(m_photoboothInterval), 1, 100, kDefault},
        {"PhotoboothPreviewTime", MEMBER(m_photoboothPreviewTime), 0, 100, kDefault},
        {"PhotoboothMinProcessingDuration", MEMBER(m_photoboothMinProcessingDuration), 0, 100,
         kDefault},
        {"PhotoboothSharpeningAmount", MEMBER(m_photoboothSharpeningAmount), 1, 100, kDefault},
        {"PhotoboothBorderInMM", MEMBER(m_photoboothBorderInMM), 0, 100, kDefault},
        {"PhotoboothCaption1LeftOffset", MEMBER(m_photoboothCaption1LeftOffset), 0, 200, kDefault},
        {"PhotoboothCaption2LeftOffset", MEMBER(m_photoboothCaption2LeftOffset), 0, 200, kDefault},
        {"PhotoboothCaption1TopOffset", MEMBER(m_photoboothCaption1TopOffset), 0, 200, kDefault},
        {"PhotoboothCaption2TopOffset", MEMBER(m_photoboothCaption2TopOffset), 0, 200, kDefault},
        {"PhotoboothCaption1Angle", MEMBER(m_photoboothCaption1Angle), -180, 359, kDefault},
        {"PhotoboothCaption2Angle", MEMBER(m_photoboothCaption2Angle), -180, 359, kDefault},
        {"PhotoboothUseMouseToTrigger", MEMBER(m_photoboothUseMouseToTrigger), 0, 5, kDefault},
        {"PhotoboothPrintPreviewX", STATIC(gs_photoboothPrintPreviewX), 0, 2000, kDefault},
        {"PhotoboothPrintPreviewY", STATIC(gs_photoboothPrintPreviewY), 0, 2000, kDefault},
        {"PhotoboothPrintPreviewW", STATIC(gs_photoboothPrintPreviewW), 0, 2000, kDefault},
        {"PhotoboothPrintPreviewH", STATIC(gs_photoboothPrintPreviewH), 0, 2000, kDefault},
        {"PhotoboothPrintPreviewTimeout",
         STATIC(ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout), 0, 600, kDefault},
        {"GreenScreenGreenThreshold", MEMBER(m_greenScreenGreenThreshold), 0, 255, kDefault},
        {"GreenScreenRedPercentage", MEMBER(m_greenScreenRedPercentage), 0, 255, kDefault},
        {"GreenScreenBluePercentage", MEMBER(m_greenScreenBluePercentage), 0, 255, kDefault},
        {"PresetLayoutTopMargin", STATIC(PresetLayoutsStatics::ms_presetLayoutTopMargin), 0, 10000,
         kDefault},
        {"PresetLayoutBottomMargin", STATIC(PresetLayoutsStatics::ms_presetLayoutBottomMargin), 0,
         10000, kDefault},
        {"PresetLayoutLeftMargin", STATIC(PresetLayoutsStatics::ms_presetLayoutLeftMargin), 0,
         10000, kDefault},
        {"PresetLayoutRightMargin", STATIC(PresetLayoutsStatics::ms_presetLayoutRightMargin), 0,
         10000, kDefault},
        {"PresetLayoutSpacing", STATIC(PresetLayoutsStatics::ms_presetLayoutSpacing), 0, 10000,
         kDefault},
    };
    // Each range is tried at both bounds, one step beyond each, at the 32-bit extremes and beyond
    // 32 bits, and every one of these must give a bound. For PhotoboothPrintCopies (1 to 9), 0
    // gives 1, 10 gives 9 and 99999999999 gives 9. This differs from SharpenAmount in the table
    // above, which keeps its default.
    for (const Range& range : ranges) {
        const struct {
            long long stored;
            long long expected;
        } values[] = {
            {range.min, range.min},
            {range.max, range.max},
            {range.min - 1LL, range.min},
            {range.max + 1LL, range.max},
            {2147483647LL, range.max},
            {-2147483648LL, range.min},
            {99999999999LL, range.max},
        };
        for (const auto& value : values) {
            // A fresh reset for each value, so a static clamped by the last value cannot pass for
            // the default.
            ResetSharedSettings();
            CalvexaSettings fresh;
            // Taken after the reset, so a STATIC getter yields the static's default.
            const long long fallback = range.get(fresh);
            const CalvexaSettings read = ReadFromText(
                PathOf("prefs"), std::string(range.key) + "=" + std::to_string(value.stored) + "\n");
            const long long expected = value.expected == kDefault ? fallback : value.expected;
            EXPECT_EQ(range.get(read), expected) << range.key << "=" << value.stored;
        }
    }

    // The preview's rotation is one of four angles; any other is none, as
    // in a profile.
    for (const int degrees : {0, 90, 180, 270, 45, -90, 360}) {
        ResetSharedSettings();
        // Preset to 90, so an expected 0 proves the read wrote 0 rather than leaving a default.
        // 45, -90 and 360 must all give 0, while 270 stays 270.
        gs_photoboothPrintPreviewRotate = 90;
        ReadFromText(PathOf("prefs"),
                     "PhotoboothPrintPreviewRotate=" + std::to_string(degrees) + "\n");
        // A degree counts only when it is a multiple of 90 in 0 to 270; any other value gives 0.
        EXPECT_EQ(gs_photoboothPrintPreviewRotate, degrees % 90 == 0 && degrees >= 0 && degrees < 360
                                                       ? degrees
                                                       : 0)
            << degrees;
    }
}

#undef MEMBER
#undef STATIC

TEST_F(ReadTest, NoFileLeavesEveryDefault)
{
    // The state is compared twice: with a fresh CalvexaSettings, and with the fixture's settings
    // before the read, so a missing file changes nothing.
    const std::string before = Serialise(m_settings);
    ReadPreferences(m_settings, PathOf("absent"));
    EXPECT_EQ(Serialise(m_settings), Serialise(CalvexaSettings()));
    EXPECT_EQ(Serialise(m_settings), before);
    // Reading creates no file, nor any other entry, in the test folder.
    EXPECT_TRUE(FolderEntries().empty());

    // The defaults that start-up relies on.
    for (const wxFont* font : {&m_settings.m_photoboothMsgFont, &m_settings.m_photoboothCaption1Font,
                               &m_settings.m_photoboothCaption2Font})
        EXPECT_EQ(font->GetPointSize(), 24);
    // wxColour(0, 255, 0) is pure green, the grid default that the GridColour notice further down
    // spells #00FF00.
    EXPECT_EQ(m_settings.m_gridColour, wxColour(0, 255, 0));
    // The default folder is under the home folder, the same one wxFileName::GetHomeDir reports.
    EXPECT_EQ(m_settings.m_directory, wxFileName::GetHomeDir() + wxS("/Calvexa"));
    EXPECT_EQ(EvfDialogStatics::ms_windowPos, wxRect(200, 100, 617, 535));
    // -1 for the main window's left edge; the other window keys keep their own defaults.
    EXPECT_EQ(m_settings.m_mainWindowXpos, -1);
}

TEST_F(ReadTest, TextsComeBackAsTyped)
{
    // Dollar signs stay as typed: the reader expands no environment variables, unlike wxFileConfig
    // by default.
    const CalvexaSettings read = ReadFromText(
        PathOf("prefs"), "PhotoboothCaption1Text=$HOME and ${USER}\nDirectory=$HOME/Pictures\n");
    EXPECT_EQ(read.m_photoboothCaption1Text, wxS("$HOME and ${USER}"));
    EXPECT_EQ(read.m_directory, wxS("$HOME/Pictures"));
}

TEST_F(ReadTest, FontsReadFromTheirDescription)
{
    // An empty description falls back to DefaultSettingsFont, which is 24 points.
    const CalvexaSettings empty = ReadFromText(PathOf("prefs"), "PhotoboothMsgFont=\n");
    EXPECT_EQ(empty.m_photoboothMsgFont, DefaultSettingsFont());
    EXPECT_EQ(empty.m_photoboothMsgFont.GetPointSize(), 24);

    // A description gives face, weight, style and size; Caption1Font, absent from this file, keeps
    // the default.
    const CalvexaSettings serif =
        ReadFromText(PathOf("prefs"), "PhotoboothCaption2Font=Serif Bold Italic 17\n");
    EXPECT_EQ(serif.m_photoboothCaption2Font.GetPointSize(), 17);
    EXPECT_EQ(serif.m_photoboothCaption2Font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(serif.m_photoboothCaption2Font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(serif.m_photoboothCaption1Font, DefaultSettingsFont());
}

TEST_F(ReadTest, ReadingLeavesTheFileAlone)
{
    // Red=2 is read as true, yet the file keeps its 2, its comment and its unknown key; only a
    // write changes the file.
    const std::string text = "# hand-written\nRed=2\nUnknownKey=1\n";
    WriteBytes(PathOf("prefs"), text);
    ReadPreferences(m_settings, PathOf("prefs"));
    EXPECT_TRUE(m_settings.m_red);
    EXPECT_EQ(ReadBytes(PathOf("prefs")), text);
}

TEST(PreferencesPathTest, FollowsTheXdgConfigFolder)
{
    wxString saved;
    // The variable is saved for restoring; if it was unset before, the unset call below leaves it
    // unset.
    const bool had = wxGetEnv(wxS("XDG_CONFIG_HOME"), &saved);

    // An absolute XDG_CONFIG_HOME is used as it stands; a relative one is ignored, as an unset one
    // is, and both fall back to .config under the home folder.
    wxSetEnv(wxS("XDG_CONFIG_HOME"), wxS("/srv/conf"));
    EXPECT_EQ(PreferencesPath(), wxS("/srv/conf/Calvexa for Mac Preferences"));
    const wxString fallback = wxFileName::GetHomeDir() + wxS("/.config/Calvexa for Mac Preferences");
    wxSetEnv(wxS("XDG_CONFIG_HOME"), wxS("relative/conf"));
    EXPECT_EQ(PreferencesPath(), fallback);
    wxUnsetEnv(wxS("XDG_CONFIG_HOME"));
    EXPECT_EQ(PreferencesPath(), fallback);

    if (had)
        wxSetEnv(wxS("XDG_CONFIG_HOME"), saved);
}

}  // namespace

namespace {

// Values that no control could set start the program inside every control's
// range, are named once with what they became, and are written back so.
TEST_F(ReadTest, ValuesNoControlCouldSetAreHeldNamedAndWrittenBack)
{
    ResetSharedSettings();
    const wxString path = PathOf("prefs");
    // Each line holds a value no control offers. Font sizes 999999 and 0.5 become 100 and 1, while
    // 30 is within range; the 32-bit extremes become 255, 0 and 0; a 5000-character caption is cut
    // to 4096.
    WriteBytes(path, "PhotoboothMsgFont=Sans 999999\n"
                     "PhotoboothCaption1Font=Sans Bold 0.5\n"
                     "PhotoboothCaption2Font=Serif 30\n"
                     "GreenScreenGreenThreshold=2147483647\n"
                     "PresetLayoutSpacing=-2147483648\n"
                     "PhotoboothTouchscreenButtons1Action=2147483647\n"
                     "FullscreenCaption=" + std::string(5000, 'f') + "\n");
    HeldValues held;
    // The HeldValues argument collects one entry for each value the read changed; the error
    // argument is not wanted here.
    ASSERT_TRUE(ReadPreferences(m_settings, path, nullptr, &held));
    EXPECT_EQ(m_settings.m_photoboothMsgFont.GetPointSize(), 100);
    EXPECT_EQ(m_settings.m_photoboothCaption1Font.GetPointSize(), 1);
    EXPECT_EQ(m_settings.m_photoboothCaption2Font.GetPointSize(), 30);
    EXPECT_EQ(m_settings.m_greenScreenGreenThreshold, 255);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutSpacing, 0);
    EXPECT_EQ(m_settings.m_photoboothTouchscreenButtons[0].m_action, 0);
    EXPECT_EQ(m_settings.m_fullscreenCaption, wxString(4096, 'f'));

    // One text gathers every notice, and each is found by a fragment; fonts are named by their
    // control's label.
    const wxString text = held.Text(path);
    for (const char* said :
         {"Text displayed when counting down to taking photo (font) 999999 became 100",
          "Caption 1: Font 0.5 became 1", "Green threshold 2147483647 became 255",
          "Margins: Spacing -2147483648 became 0",
          "Touchscreen Settings row 1 Action 2147483647 became 0",
          "shortened: Caption of the full-screen window"})
        EXPECT_TRUE(text.Contains(said)) << said << " in " << text;
    // Caption 2's font at 30 points was accepted, so no notice names it.
    EXPECT_FALSE(text.Contains("Caption 2")) << text;

    wxString error;
    // Writing back stores the values they became, so 999999 no longer appears in the file.
    ASSERT_TRUE(WritePreferences(m_settings, wxRect(0, 0, 800, 600), path, &error)) << error;
    const std::string written = ReadBytes(path);
    for (const char* line :
         {"\nGreenScreenGreenThreshold=255\n", "\nPresetLayoutSpacing=0\n",
          "\nPhotoboothTouchscreenButtons1Action=0\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    EXPECT_EQ(written.find("999999"), std::string::npos);

    // A second read of the written file must find nothing to hold, which is why each notice
    // appears only once.
    ResetSharedSettings();
    CalvexaSettings again;
    HeldValues none;
    ASSERT_TRUE(ReadPreferences(again, path, nullptr, &none));
    EXPECT_TRUE(none.Empty()) << none.Text(path);
}

}  // namespace

#include "common/held_value_rows.h"
#include "photobooth_settings/profile_bindings.h"

namespace {

// The rows that the profile reader's test reads too: the same value, told
// by the control's label with the file's text, by both readers.
TEST_F(ReadTest, HeldValuesByTheOneRuleOfBothReaders)
{
    // Rows shared with the profile reader's test: each gives a key and text, a getter on
    // PhotoboothSettingsOf, the value expected, a notice fragment, and a fragment that must not
    // appear.
    for (const HeldValueRow& row : HeldValueRows()) {
        ResetSharedSettings();
        const wxString path = PathOf("prefs");
        // A fresh file holding just this row's line, so nothing else can add a notice.
        WriteBytes(path, std::string(row.key) + "=" + row.text + "\n");
        CalvexaSettings read;
        HeldValues held;
        ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held)) << row.name;
        EXPECT_EQ(row.value(PhotoboothSettingsOf(read)), row.expected) << row.name;
        const wxString text = held.Text(path);
        // An empty said means the text was acceptable and no notice at all may be produced.
        if (*row.said == '\0') {
            EXPECT_TRUE(held.Empty()) << row.name << ": " << text;
        } else {
            EXPECT_TRUE(text.Contains(wxString::FromUTF8(row.said))) << row.name << ": " << text;
        }
        // An empty unsaid skips the negative check.
        if (*row.unsaid != '\0') {
            EXPECT_FALSE(text.Contains(row.unsaid)) << row.name << ": " << text;
        }
    }
}

// Values only the preferences hold, by the same rule.
TEST_F(ReadTest, PreferenceOnlyBoothValuesAreHeldAndTold)
{
    struct Case {
        const char* line;
        Getter get;
        long long expected;
        const char* said;
    };
    // PresetLayout 7 becomes 3, the highest, and DefaultProfile 9 becomes 8; a bool that is not a
    // number becomes 0, and 3 becomes 1. Right 30000 with Left 0 gives width 20000, and the notice
    // names Right and the file's text, never a width.
    const Case cases[] = {
        {"PresetLayout=7", [](const CalvexaSettings&) { return PresetLayoutsStatics::ms_presetLayout; },
         3, "Preset Layouts 7 became 3"},
        {"PhotoboothDefaultProfile=9",
         [](const CalvexaSettings& s) { return s.m_photoboothDefaultProfile; }, 8,
         "Default profile loaded at startup and after each shooting sequence 9 became 8"},
        {"PhotoboothSuppressEvfAfterFirstShot=maybe",
         [](const CalvexaSettings& s) { return s.m_photoboothSuppressEvfAfterFirstShot ? 1 : 0; },
         0, "Only display Live View images for the first shot \"maybe\" became 0"},
        {"PhotoboothSuppressEvfAfterFirstShot=3",
         [](const CalvexaSettings& s) { return s.m_photoboothSuppressEvfAfterFirstShot ? 1 : 0; },
         1, "Only display Live View images for the first shot 3 became 1"},
        {"PhotoboothCustomLayout1Left=0\nPhotoboothCustomLayout1Top=0\n"
         "PhotoboothCustomLayout1Right=30000\nPhotoboothCustomLayout1Bottom=10",
         [](const CalvexaSettings& s) { return SlotField(s, 0, 3); }, 20000,
         "Photobooth Custom Layout row 1 Right 30000 became 20000"},
        {"PhotoboothTouchscreenButtons2Action=x",
         [](const CalvexaSettings& s) { return AreaField(s, 1, 0); }, 0,
         "Touchscreen Settings row 2 Action \"x\" became 0"},
    };
    for (const Case& c : cases) {
        ResetSharedSettings();
        const wxString path = PathOf("prefs");
        WriteBytes(path, std::string(c.line) + "\n");
        CalvexaSettings read;
        HeldValues held;
        // The read must succeed even though a value was changed; a held value is not a failure.
        ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held)) << c.line;
        EXPECT_EQ(c.get(read), c.expected) << c.line;
        const wxString text = held.Text(path);
        EXPECT_TRUE(text.Contains(c.said)) << c.line << ": " << text;
        // Notices speak of the key as written in the file, so a derived width must never be named.
        EXPECT_FALSE(text.Contains("width")) << c.line << ": " << text;
    }
}

// The main window's own numbers that no control could set keep their
// defaults, told by the labels of the controls that edit them.
TEST_F(ReadTest, MainWindowValuesOutOfRangeAreTold)
{
    // The whole text is compared below, so each case must give exactly one notice, formatted with
    // the file's path.
    struct Case {
        const char* line;
        Getter get;
        long long expected;
        const char* said;
    };
    // HighlightBlinkThreshold 999 is outside 150 to 255 and becomes 250; GridCropHeight 0 becomes
    // 8; a word as a number gives a Not readable notice in place of Out of range.
    const Case cases[] = {
        {"HighlightBlinkThreshold=999", [](const CalvexaSettings& s) -> long long { return s.m_highlightBlinkThreshold; }, 250,
         "Out of range in %s: Threshold (150 to 255) 999 became 250."},
        {"NumberOfHorizontalGridDivisions=0", [](const CalvexaSettings& s) -> long long { return s.m_numberOfHorizontalGridDivisions; }, 9,
         "Out of range in %s: Number of horizontal divisions 0 became 9."},
        {"NumberOfVerticalGridDivisions=six", [](const CalvexaSettings& s) -> long long { return s.m_numberOfVerticalGridDivisions; }, 9,
         "Not readable in %s: Number of vertical divisions \"six\" became 9."},
        {"ShadowBlinkThreshold=101", [](const CalvexaSettings& s) -> long long { return s.m_shadowBlinkThreshold; }, 25,
         "Out of range in %s: Threshold (0 to 100) 101 became 25."},
        {"GridCropHeight=0", [](const CalvexaSettings& s) -> long long { return s.m_gridCropHeight; }, 8,
         "Out of range in %s: Print aspect ratio (e.g. 10x8) 0 became 8."},
        {"FocusStackingSteps=6", [](const CalvexaSettings&) -> long long { return EvfDialogStatics::ms_focusStackingSteps; }, 3,
         "Out of range in %s: Focus adjustment 6 became 3."},
    };
    for (const Case& c : cases) {
        ResetSharedSettings();
        const wxString path = PathOf("prefs");
        WriteBytes(path, std::string(c.line) + "\n");
        CalvexaSettings read;
        HeldValues held;
        ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held)) << c.line;
        EXPECT_EQ(c.get(read), c.expected) << c.line;
        // wxString::Format fills the single %s with the path under test.
        EXPECT_EQ(held.Text(path), wxString::Format(c.said, path)) << c.line;
    }
}

// The main window's values that its help says are told, by the same road:
// a number no control offers (or no number, no colour) keeps the default,
// one notice names it by its control's label, and the file is written back
// with the value kept. A value the control offers is taken without a word.
TEST_F(ReadTest, MainWindowValuesTheHelpSaysAreToldAreHeldAndTold)
{
    // One key and text, the getter, the value kept and the one notice expected.
    struct Case {
        const char* key;
        const char* text;
        Getter get;
        // The value read; kDefault for the setting's own.
        long long expected;
        // The one notice, with %s for the file's path; "" for none.
        const char* said;
    };
    // Each getter widens its value to long long; statics and an atomic global are read through the
    // same signature.
    const Getter sharpen = [](const CalvexaSettings& s) -> long long { return s.m_sharpenAmount; };
    const Getter method = [](const CalvexaSettings& s) -> long long { return s.m_highlightBlinkMethod; };
    const Getter frames = [](const CalvexaSettings& s) -> long long { return s.m_timeLapseNumFrames; };
    const Getter interval = [](const CalvexaSettings& s) -> long long { return s.m_timeLapseInterval; };
    const Getter bracket = [](const CalvexaSettings& s) -> long long { return s.m_autoBracketNumShots; };
    const Getter step = [](const CalvexaSettings& s) -> long long { return s.m_autoBracketInterval; };
    const Getter stack = [](const CalvexaSettings&) -> long long { return EvfDialogStatics::ms_focusStackingNumShots; };
    const Getter bulb = [](const CalvexaSettings& s) -> long long { return s.m_timeLapseBulbExpTime; };
    const Getter reconnect = [](const CalvexaSettings& s) -> long long { return s.m_autoReconnect; };
    const Getter grid = [](const CalvexaSettings& s) -> long long { return s.m_displayGrid; };
    const Getter blink = [](const CalvexaSettings& s) -> long long { return s.m_highlightBlink; };
    const Getter sequential = [](const CalvexaSettings&) -> long long { return gs_sequentialFileNumbering.load(); };
    const Getter mirror = [](const CalvexaSettings&) -> long long { return EvfDialogStatics::ms_evfMirror; };
    const Getter evfLeft = [](const CalvexaSettings&) -> long long { return EvfDialogStatics::ms_windowPos.x; };
    // Packs the colour as 0xRRGGBB, unlike GetRGB, so #FF0000 compares as 0xFF0000.
    const Getter colour = [](const CalvexaSettings& s) -> long long {
        return (long long)(s.m_gridColour.Red()) << 16 | s.m_gridColour.Green() << 8 | s.m_gridColour.Blue();
    };
    // For AutoBracketNumShots, 5 and 15 are taken while 1, 4 and 99 keep 3. The bulb time is taken
    // from 0 to 86399, that is 24 x 3600 - 1, so 86400 is out. A bool written as 2 or 7 becomes 1
    // with a notice, and a word that is neither on nor off keeps the default.
    const Case cases[] = {
        {"SharpenAmount", "999", sharpen, kDefault,
         "Out of range in %s: Sharpening amount (0 to 95, default=75) 999 became 75."},
        {"SharpenAmount", "-1", sharpen, kDefault,
         "Out of range in %s: Sharpening amount (0 to 95, default=75) -1 became 75."},
        {"SharpenAmount", "95", sharpen, 95, ""},
        {"SharpenAmount", "0", sharpen, 0, ""},
        {"SharpenAmount", "lots", sharpen, kDefault,
         "Not readable in %s: Sharpening amount (0 to 95, default=75) \"lots\" became 75."},
        {"HighlightBlinkMethod", "7", method, kDefault, "Out of range in %s: Highlight method 7 became 0."},
        {"HighlightBlinkMethod", "-1", method, kDefault, "Out of range in %s: Highlight method -1 became 0."},
        {"HighlightBlinkMethod", "1", method, 1, ""},
        {"TimeLapseNumFrames", "-5", frames, kDefault, "Out of range in %s: Number of frames -5 became 10."},
        {"TimeLapseNumFrames", "0", frames, kDefault, "Out of range in %s: Number of frames 0 became 10."},
        {"TimeLapseNumFrames", "100001", frames, kDefault,
         "Out of range in %s: Number of frames 100001 became 10."},
        {"TimeLapseNumFrames", "100000", frames, 100000, ""},
        {"TimeLapseNumFrames", "ten", frames, kDefault, "Not readable in %s: Number of frames \"ten\" became 10."},
        {"TimeLapseInterval", "-30", interval, kDefault,
         "Out of range in %s: Interval between frames (secs) -30 became 30."},
        {"TimeLapseInterval", "10001", interval, kDefault,
         "Out of range in %s: Interval between frames (secs) 10001 became 30."},
        {"TimeLapseInterval", "1", interval, 1, ""},
        {"AutoBracketNumShots", "99", bracket, kDefault,
         "Out of range in %s: Number of shots in sequence 99 became 3."},
        {"AutoBracketNumShots", "4", bracket, kDefault,
         "Out of range in %s: Number of shots in sequence 4 became 3."},
        {"AutoBracketNumShots", "1", bracket, kDefault,
         "Out of range in %s: Number of shots in sequence 1 became 3."},
        {"AutoBracketNumShots", "15", bracket, 15, ""},
        {"AutoBracketNumShots", "5", bracket, 5, ""},
        // In thirds of a stop: the window offers 1/3 to 4 stops.
        {"AutoBracketInterval", "-4", step, kDefault, "Out of range in %s: Stops separating each shot -4 became 3."},
        {"AutoBracketInterval", "0", step, kDefault, "Out of range in %s: Stops separating each shot 0 became 3."},
        {"AutoBracketInterval", "13", step, kDefault, "Out of range in %s: Stops separating each shot 13 became 3."},
        {"AutoBracketInterval", "1", step, 1, ""},
        {"AutoBracketInterval", "12", step, 12, ""},
        {"FocusStackingNumShots", "-3", stack, kDefault,
         "Out of range in %s: Number of shots in the sequence -3 became 10."},
        {"FocusStackingNumShots", "1", stack, kDefault,
         "Out of range in %s: Number of shots in the sequence 1 became 10."},
        {"FocusStackingNumShots", "1000", stack, 1000, ""},
        {"GridColour", "greenish", colour, kDefault, "Not readable in %s: Line color \"greenish\" became #00FF00."},
        {"GridColour", "#FF0000", colour, 0xFF0000, ""},
        // The time-lapse window's bulb choices: 00:00:00 to 23:59:59.
        {"TimeLapseBulbExpTime", "999999999", bulb, kDefault,
         "Out of range in %s: BULB exposure duration  (HHMSS) 999999999 became 1."},
        {"TimeLapseBulbExpTime", "86400", bulb, kDefault,
         "Out of range in %s: BULB exposure duration  (HHMSS) 86400 became 1."},
        {"TimeLapseBulbExpTime", "-1", bulb, kDefault,
         "Out of range in %s: BULB exposure duration  (HHMSS) -1 became 1."},
        {"TimeLapseBulbExpTime", "86399", bulb, 86399, ""},
        {"TimeLapseBulbExpTime", "0", bulb, 0, ""},
        {"TimeLapseBulbExpTime", "long", bulb, kDefault,
         "Not readable in %s: BULB exposure duration  (HHMSS) \"long\" became 1."},
        // On and off as the operator writes them, in any key.
        {"AutoReconnect", "true", reconnect, 1, ""},
        {"AutoReconnect", " On ", reconnect, 1, ""},
        {"AutoReconnect", "YES", reconnect, 1, ""},
        {"AutoReconnect", "1", reconnect, 1, ""},
        {"AutoReconnect", "no", reconnect, 0, ""},
        {"AutoReconnect", "2", reconnect, 1, "Out of range in %s: Auto Reconnect 2 became 1."},
        {"AutoReconnect", "sometimes", reconnect, kDefault,
         "Not readable in %s: Auto Reconnect \"sometimes\" became 0."},
        {"DisplayGrid", "yes", grid, 1, ""},
        {"HighlightBlink", "on", blink, 1, ""},
        {"HighlightBlink", "blink", blink, kDefault, "Not readable in %s: Flashing Highlights \"blink\" became 0."},
        {"SequentialFileNumbering", "off", sequential, 0, ""},
        {"EvfMirror", "true", mirror, 1, ""},
        {"EvfMirror", "7", mirror, 1, "Out of range in %s: EvfMirror 7 became 1."},
        // A number no other rule holds, told when it is none.
        {"EvfDlgXpos", "left", evfLeft, kDefault, "Not readable in %s: EvfDlgXpos \"left\" became 200."},
    };
    for (const Case& c : cases) {
        // The same line both builds the file and labels every failure message.
        const std::string line = std::string(c.key) + "=" + c.text;
        ResetSharedSettings();
        // The fallback is taken after the reset, so static getters give their defaults.
        const long long fallback = c.get(CalvexaSettings());
        const wxString path = PathOf("prefs");
        WriteBytes(path, line + "\n");
        CalvexaSettings read;
        HeldValues held;
        ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held)) << line;
        const long long expected = c.expected == kDefault ? fallback : c.expected;
        EXPECT_EQ(c.get(read), expected) << line;
        // An empty said requires an empty text: no notice at all.
        EXPECT_EQ(held.Text(path), *c.said ? wxString::Format(c.said, path) : wxString()) << line;

        // Written back as kept.
        ASSERT_TRUE(WritePreferences(read, wxRect(), path, nullptr)) << line;
        // The reset before the second read makes statics come from the written file and not from
        // the first read.
        ResetSharedSettings();
        CalvexaSettings again;
        HeldValues heldAgain;
        ASSERT_TRUE(ReadPreferences(again, path, nullptr, &heldAgain)) << line;
        EXPECT_EQ(c.get(again), expected) << line;
        EXPECT_TRUE(heldAgain.Empty()) << line << ": " << heldAgain.Text(path);
    }
}

// A hand-written file with a bulb time no choice offers, Auto Reconnect
// written as a word, and a font of a face no installed font has at a size
// the pickers do not offer: the bulb time is told and kept at its default,
// the word is taken as meant, the font is told once with what it became,
// and the file is written back so that the next start tells nothing.
TEST_F(ReadTest, AHandWrittenFileIsToldOnceForEachValueChanged)
{
    ResetSharedSettings();
    const wxString path = PathOf("prefs");
    // Three lines, three outcomes: a notice with the default kept, a word taken silently, and a
    // font both replaced and told.
    WriteBytes(path, "TimeLapseBulbExpTime=999999999\n"
                     "AutoReconnect=true\n"
                     "PhotoboothMsgFont=NoSuchFaceAnywhere Bold 999\n");
    CalvexaSettings read;
    HeldValues held;
    ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held));
    EXPECT_EQ(read.m_timeLapseBulbExpTime, 1);
    EXPECT_TRUE(read.m_autoReconnect);
    // The size 999 is brought to 100 as well as the face being replaced.
    EXPECT_EQ(read.m_photoboothMsgFont.GetPointSize(), 100);
    // The two notices are joined by a space and each names the path, hence the path is passed
    // twice; the font notice gives the description read and the font it became.
    EXPECT_EQ(held.Text(path),
              wxString::Format("Out of range in %s: BULB exposure duration  (HHMSS) 999999999 became 1. "
                               "Not installed on this computer, named in %s: Text displayed when "
                               "counting down to taking photo "
                               "(font) \"NoSuchFaceAnywhere Bold 999\" became Sans Bold 100.",
                               path, path));

    ASSERT_TRUE(WritePreferences(read, wxRect(), path, nullptr));
    const std::string written = ReadBytes(path);
    // True is written back as 1, and the bulb time as its default, 1.
    for (const char* line : {"TimeLapseBulbExpTime=1\n", "AutoReconnect=1\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    ResetSharedSettings();
    CalvexaSettings again;
    HeldValues heldAgain;
    ASSERT_TRUE(ReadPreferences(again, path, nullptr, &heldAgain));
    EXPECT_TRUE(again.m_autoReconnect);
    // The written file, holding 1 and a held font, must raise nothing on the next read.
    EXPECT_TRUE(heldAgain.Empty()) << heldAgain.Text(path);
}

// The live view's frame interval, which no control edits, is held to 50 to
// 1000 ms: a value beyond is brought to the nearer end, told once by what it
// does, and written back held; a value within is taken without a word.
TEST_F(ReadTest, TheLiveViewIntervalIsHeldToAFrameASecond)
{
    // Above 1000 gives 1000 and below 50 gives 50; a text that is not a number gives 100, the
    // default, with a Not readable notice.
    const struct {
        const char* text;
        int expected;
        const char* said;
    } cases[] = {
        {"1000000", 1000, "Out of range in %s: Live view frame interval (ms) 1000000 became 1000."},
        {"1001", 1000, "Out of range in %s: Live view frame interval (ms) 1001 became 1000."},
        {"1000", 1000, ""},
        {"250", 250, ""},
        {"50", 50, ""},
        {"30", 50, "Out of range in %s: Live view frame interval (ms) 30 became 50."},
        {"often", 100, "Not readable in %s: Live view frame interval (ms) \"often\" became 100."},
    };
    for (const auto& c : cases) {
        const std::string line = std::string("EvfIntervalInMS=") + c.text;
        ResetSharedSettings();
        const wxString path = PathOf("prefs");
        WriteBytes(path, line + "\n");
        CalvexaSettings read;
        HeldValues held;
        ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held)) << line;
        // The interval lives in a static, so it is checked there and not in the settings object.
        EXPECT_EQ(EvfDialogStatics::ms_evfIntervalInMS, c.expected) << line;
        EXPECT_EQ(held.Text(path), *c.said ? wxString::Format(c.said, path) : wxString()) << line;

        ASSERT_TRUE(WritePreferences(read, wxRect(), path, nullptr)) << line;
        ResetSharedSettings();
        CalvexaSettings again;
        HeldValues heldAgain;
        ASSERT_TRUE(ReadPreferences(again, path, nullptr, &heldAgain)) << line;
        EXPECT_EQ(EvfDialogStatics::ms_evfIntervalInMS, c.expected) << line;
        EXPECT_TRUE(heldAgain.Empty()) << line << ": " << heldAgain.Text(path);
    }
    // Leaves the live-view static at its default for the tests that run after this one in the same
    // process.
    ResetSharedSettings();
}

// One reading of a number for every file.
TEST(ReadSettingNumberTest, Cases)
{
    // A number may have blanks around it and a sign; past the 64-bit range it saturates to
    // LLONG_MAX or LLONG_MIN and still counts as a number. Trailing characters, a decimal point,
    // an inner blank, an empty or blank text, or a lone sign do not count.
    struct Case {
        const char* text;
        bool number;
        long long value;
    };
    const Case cases[] = {
        {"12", true, 12},
        {" -7 ", true, -7},
        {"+0", true, 0},
        {"99999999999999999999", true, LLONG_MAX},
        {"-99999999999999999999", true, LLONG_MIN},
        {"9223372036854775807", true, LLONG_MAX},
        {"-9223372036854775808", true, LLONG_MIN},
        {"12abc", false, 0},
        {"1.5", false, 0},
        {"six", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        long long value = 0;
        EXPECT_EQ(ReadSettingNumber(c.text, &value), c.number) << "'" << c.text << "'";
        // The value is compared only when the text counts as a number; for the others the test
        // ignores what is left in value.
        if (c.number) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        }
    }
}

}  // namespace
