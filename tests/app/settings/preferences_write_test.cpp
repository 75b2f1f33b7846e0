// Writing the preferences file: key order and forms, keeping what the file
// already holds, the round trip, and saves that fail.
#include "settings_support.h"

#include "camera/movie_globals.h"
#include "camera/naming_globals.h"
#include "layouts/preset_layout_statics.h"
#include "liveview/evf_statics.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"

#include "app/preferences_store.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <set>
#include <sstream>

#include <unistd.h>

namespace {

// The single keys in the order a new file lists them, before the arrays.
const char* const kScalarKeys[] = {
    "AutoSyncCameraClock", "DisplayFocusPoints", "DisplayGrid", "GridColour",
    "NumberOfHorizontalGridDivisions", "NumberOfVerticalGridDivisions", "GridDisplayCrop",
    "GridCropWidth", "GridCropHeight", "TimeLapseNumFrames", "TimeLapseInterval",
    "TimeLapseBulbExpTime", "HighlightBlink", "HighlightBlinkMethod", "HighlightBlinkThreshold",
    "ShadowBlink", "ShadowBlinkThreshold", "FullscreenCaption", "PrefixWithComment",
    "SequentialFileNumbering", "DeleteMoviesAfterDownloading", "AppendLetterDuringAEB", "Year",
    "Month", "Day", "FlattenDate", "StoreImage", "EnableOnlyDownloadJpegToPC", "Intensity", "Red",
    "Green", "Blue", "OrientationSetting", "AutoReconnect", "Sharpen", "SharpenAmount",
    "AutoBracket", "AutoBracketNumShots", "AutoBracketInterval", "AutoBracketUsingTv",
    "AutoBracketCmdEnable", "RemoteManualFocus", "EvfDlgXpos", "EvfDlgYpos", "EvfDlgWidth",
    "EvfDlgHeight", "MainWindowXpos", "MainWindowYpos", "MainWindowWidth", "MainWindowHeight",
    "EvfIntensity", "EvfRed", "EvfGreen", "EvfBlue", "EvfIntervalInMS", "EvfShowControls",
    "EvfMirror", "FocusStackingNumShots", "FocusStackingSteps", "FilenamePrefix", "Directory",
    "UseSmallJpegForPreviews", "NumberOfPhotoboothImages", "PhotoboothPrintCopies",
    "PhotoboothNumberOfRows", "PhotoboothNumberOfColumns", "PhotoboothRotateToFitPaper",
    "PhotoboothRepeatToFillEmptyCols", "PhotoboothCropToFit", "PhotoboothSaveJpegCopyOfPrints",
    "PhotoboothEnableLiveView", "PhotoboothMirrorLiveView", "PhotoboothExternalFlashMode",
    "PhotoboothSuppressEvfAfterFirstShot", "PhotoboothSuppressEvfDuringPrinting",
    "StartPhotoboothOnConnect", "PhotoboothEvfMaxHeight", "PhotoboothEvfCrop",
    "PhotoboothFirstInterval", "PhotoboothInterval", "PhotoboothPreviewTime",
    "PhotoboothMinProcessingDuration", "PhotoboothImageDir", "PhotoboothEnableSharpening",
    "PhotoboothSharpeningAmount", "PhotoboothBW", "PhotoboothBorderInMM", "PhotoboothMsg",
    "PhotoboothMsgColour", "PhotoboothMsgFont", "PhotoboothCaption1Colour",
    "PhotoboothCaption1Font", "PhotoboothCaption2Colour", "PhotoboothCaption2Font",
    "PhotoboothAddCaptions", "PhotoboothCaption1Enable", "PhotoboothCaption2Enable",
    "PhotoboothCaption1Text", "PhotoboothCaption2Text", "PhotoboothCaption1LeftOffset",
    "PhotoboothCaption2LeftOffset", "PhotoboothCaption1TopOffset", "PhotoboothCaption2TopOffset",
    "PhotoboothCaption1Center", "PhotoboothCaption2Center", "PhotoboothCaption1Angle",
    "PhotoboothCaption2Angle", "PhotoboothShowProgress", "PhotoboothUseMouseToTrigger",
    "PhotoboothSaveGreenscreenedImage", "GreenScreenEnable", "BlueScreen",
    "GreenScreenRedPercentage", "GreenScreenBluePercentage", "GreenScreenGreenThreshold",
    "PresetLayoutTopMargin", "PresetLayoutBottomMargin", "PresetLayoutLeftMargin",
    "PresetLayoutRightMargin", "PresetLayoutSpacing", "PresetLayout", "PhotoboothConfirmPrinting",
    "PhotoboothPrintPreviewX", "PhotoboothPrintPreviewY", "PhotoboothPrintPreviewW",
    "PhotoboothPrintPreviewH", "PhotoboothPrintPreviewRotate", "PhotoboothPrintPreviewTimeout",
    "PhotoboothPrintPreviewTimeoutPrint", "PhotoboothCustomLayout",
};

// Builds the full key list in file order: the single keys, then every custom layout slot with its
// six suffixes, then every button with its five, then the profiles, then the default profile.
// Numbers in keys start at 1, so slot index 0 becomes "PhotoboothCustomLayout1Image".
std::vector<std::string> ExpectedKeys()
{
    // The single keys go first because a new file lists them before any array.
    std::vector<std::string> keys(std::begin(kScalarKeys), std::end(kScalarKeys));
    // Slot-major order: all six keys of slot 1 come before any key of slot 2, e.g. n=3 with "Top"
    // gives "PhotoboothCustomLayout3Top".
    for (int n = 1; n <= 10; ++n)
        for (const char* suffix : {"Image", "Left", "Top", "Right", "Bottom", "Rotation"})
            keys.push_back("PhotoboothCustomLayout" + std::to_string(n) + suffix);
    for (int n = 1; n <= 10; ++n)
        for (const char* suffix : {"Action", "Left", "Top", "Right", "Bottom"})
            keys.push_back("PhotoboothTouchscreenButtons" + std::to_string(n) + suffix);
    for (int n = 1; n <= 8; ++n)
        keys.push_back("PhotoboothProfile" + std::to_string(n));
    // Added after the loops so it is the last key, which NewFileListsEveryKeyInOrder checks
    // against the file's final line.
    keys.push_back("PhotoboothDefaultProfile");
    return keys;
}

// The value of `key` in a file's text; "<missing>" when the file lacks it.
std::string ValueOf(const std::string& fileText, const std::string& key)
{
    // Scans line by line and returns the first match.
    std::istringstream lines(fileText);
    std::string line;
    // The match includes the '=', so "Red" does not match "RedX=1". The line must also start with
    // the key, so "EvfRed=1" is not taken for "Red".
    while (std::getline(lines, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    // A marker that no written value takes, so a key written with an empty value ("") is told
    // apart from one that is absent.
    return "<missing>";
}

// A store that notes every key it is asked for.
class RecordingStore : public PreferencesStore {
public:
    // Mutable because Find is const; it collects keys across every lookup the reader makes.
    mutable std::set<std::string> asked;

    bool Find(const wxString& key, wxString* value) const override
    {
        asked.insert(key.utf8_string());
        // Defers to the base store after recording, so reading behaves as it does with a plain
        // store.
        return PreferencesStore::Find(key, value);
    }
};

class WriteTest : public SettingsTest {
protected:
    // Saves m_settings to "prefs" and answers the file's text.
    std::string Save(const wxRect& mainWindow = wxRect(30, 40, 800, 650))
    {
        wxString error;
        // EXPECT rather than ASSERT, so the caller still gets whatever the file holds. The error
        // text is streamed to explain a failure.
        EXPECT_TRUE(WritePreferences(m_settings, mainWindow, PathOf("prefs"), &error)) << error;
        return ReadBytes(PathOf("prefs"));
    }
};

TEST_F(WriteTest, NewFileListsEveryKeyInOrder)
{
    const std::string text = Save();
    const std::vector<std::string> keys = KeysOf(text);
    EXPECT_EQ(keys, ExpectedKeys());
    // Scalar keys plus 10 slots × 6 plus 10 buttons × 5 plus 8 profiles; the assertion fixes this
    // total.
    EXPECT_EQ(keys.size(), 131u + 60u + 50u + 8u);
    EXPECT_EQ(text.substr(0, text.find('\n')), "AutoSyncCameraClock=0");
    // Starting the search one character before the end skips the trailing newline. The substring
    // is then the whole last line with its newline, which also checks that the file ends with one.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "PhotoboothDefaultProfile=0\n");

    std::vector<std::string> listed;
    // The list the program exposes must match the order the file uses.
    for (const wxString& key : PreferenceKeys())
        listed.push_back(key.utf8_string());
    EXPECT_EQ(listed, ExpectedKeys());
}

TEST_F(WriteTest, ReaderAsksForExactlyTheKeysWritten)
{
    RecordingStore store;
    ReadPreferencesFrom(store, m_settings);
    const std::vector<std::string> expected = ExpectedKeys();
    // Compared as sets: order is ignored, but the reader may ask for no key that is not written
    // and must not skip one that is.
    EXPECT_EQ(store.asked, std::set<std::string>(expected.begin(), expected.end()));
}

TEST_F(WriteTest, ValuesInTheirForms)
{
    m_settings.m_autoBracket = true;
    m_settings.m_photoboothTouchscreenButtons[0].m_action = 22;
    // The file stores right and bottom as x+width and y+height, so this gives Right 100+200=300
    // and Bottom 50+80=130.
    m_settings.m_photoboothTouchscreenButtons[0].m_rect = wxRect(100, 50, 200, 80);
    m_settings.m_photoboothCustomLayoutSlots[9].m_image = 4;
    // A negative origin is kept: Right is -10+30=20 and Bottom is 5+40=45.
    m_settings.m_photoboothCustomLayoutSlots[9].m_rect = wxRect(-10, 5, 30, 40);
    m_settings.m_photoboothProfile[1] = wxS("/srv/booth/party.xml");
    // Colours are written as "#" with two uppercase hex digits per channel, so (0x0a, 0xbc, 0xff)
    // becomes "#0ABCFF".
    m_settings.m_photoboothCaption1Colour = wxColour(0x0a, 0xbc, 0xff);
    m_settings.m_mainWindowXpos = 999;  // start-up value; exit saves the frame's own
    EvfDialogStatics::ms_windowPos = wxRect(10, 20, 800, 600);

    // The main-window keys come from this rectangle, not from the model, so MainWindowXpos is 30
    // rather than 999.
    const std::string text = Save(wxRect(30, 40, 820, 660));
    const std::pair<std::string, std::string> expected[] = {
        {"AutoBracket", "1"},
        {"AutoReconnect", "0"},
        {"GridColour", "#00FF00"},
        {"PhotoboothMsgColour", "#FFFFFF"},
        {"PhotoboothCaption1Colour", "#0ABCFF"},
        {"PhotoboothTouchscreenButtons1Action", "22"},
        {"PhotoboothTouchscreenButtons1Left", "100"},
        {"PhotoboothTouchscreenButtons1Top", "50"},
        {"PhotoboothTouchscreenButtons1Right", "300"},
        {"PhotoboothTouchscreenButtons1Bottom", "130"},
        {"PhotoboothCustomLayout10Image", "4"},
        {"PhotoboothCustomLayout10Left", "-10"},
        {"PhotoboothCustomLayout10Right", "20"},
        {"PhotoboothCustomLayout10Bottom", "45"},
        {"PhotoboothCustomLayout2Rotation", "0"},
        {"PhotoboothProfile1", ""},
        {"PhotoboothProfile2", "/srv/booth/party.xml"},
        {"MainWindowXpos", "30"},
        {"MainWindowHeight", "660"},
        {"EvfDlgXpos", "10"},
        {"EvfDlgHeight", "600"},
        {"PhotoboothPrintPreviewTimeout", "300"},
        {"PresetLayoutSpacing", "50"},
        {"SequentialFileNumbering", "1"},
        {"PhotoboothMsgFont", DefaultSettingsFont().GetNativeFontInfoDesc().utf8_string()},
    };
    // Each mismatch names its key, because several keys share a value.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ValueOf(text, key), value) << "key: " << key;
}

TEST_F(WriteTest, EverySettingSurvivesTheRoundTrip)
{
    // Every setting, static and global here is given a value other than its start value, including
    // text with a newline, quotes, a backslash, leading spaces, "$HOME" and non-ASCII letters.
    CalvexaSettings& s = m_settings;
    s.m_storeImage = 3;
    s.m_orientationSetting = 4;
    s.m_directory = wxS("/data/Camera $HOME");
    s.m_filenamePrefix = wxS(" leading and trailing ");
    s.m_year = false;
    s.m_gridColour = wxColour(1, 2, 3);
    s.m_photoboothMsgColour = wxColour(200, 100, 50);
    s.m_photoboothMsgFont = wxFont(wxFontInfo(17).FaceName(wxS("Serif")).Bold().Italic());
    s.m_photoboothCaption1Text = wxS("Line one\nLine two = \"quoted\" \\ back");
    s.m_photoboothCaption2Text = wxString::FromUTF8("Grüße, 写真");
    s.m_photoboothCaption2Angle = -180;
    s.m_photoboothEvfMaxHeight = 720;
    s.m_photoboothInterval = 8;
    s.m_photoboothFirstInterval = 3;
    s.m_greenScreenRedPercentage = 200;
    s.m_blueScreen = true;
    s.m_photoboothDefaultProfile = 8;
    s.m_photoboothProfile[7] = wxS("/p/eight.xml");
    s.m_photoboothCustomLayoutSlots[4] = {3, wxRect(10, 20, 300, 200), 2700};
    s.m_photoboothTouchscreenButtons[9] = {13, wxRect(0, 0, 1920, 1080)};
    EvfDialogStatics::ms_evfMirror = true;
    EvfDialogStatics::ms_focusStackingSteps = 0;
    PresetLayoutsStatics::ms_presetLayout = 2;
    ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeoutPrint = true;
    gs_photoboothPrintPreviewRotate = 270;
    gs_sequentialFileNumbering = false;
    gs_deleteMoviesAfterDownloading = true;
    // Taken before the reset, because Serialise also reads the statics and globals that
    // ResetSharedSettings puts back.
    const std::string written = Serialise(s);

    // Uses the same window rectangle that Serialise uses, so the main-window keys of both
    // renderings agree.
    Save(wxRect(1, 2, 3, 4));
    // After this, any non-default shared value can only come from the file.
    ResetSharedSettings();
    CalvexaSettings read;
    ReadPreferences(read, PathOf("prefs"));
    EXPECT_EQ(Serialise(read), written);
    // Checked on the values themselves as well as through their written forms.
    EXPECT_EQ(read.m_photoboothCaption1Text, s.m_photoboothCaption1Text);
    EXPECT_EQ(read.m_photoboothMsgFont, s.m_photoboothMsgFont);
    // Xpos takes the rectangle's x of 1, and Height takes its height of 4.
    EXPECT_EQ(read.m_mainWindowXpos, 1);
    EXPECT_EQ(read.m_mainWindowHeight, 4);
}

TEST_F(WriteTest, UnchangedRunWritesBackNormalised)
{
    // Out-of-range values, with PhotoboothInterval absent, show that reading and saving unchanged
    // settings rewrites them in normalised form.
    const std::string original = "AutoBracket=2\nPhotoboothEvfMaxHeight=20\nPhotoboothEvfCrop=-4\n";
    WriteBytes(PathOf("prefs"), original);
    ReadPreferences(m_settings, PathOf("prefs"));
    const std::string text = Save();
    // Any non-zero boolean is written back as 1.
    EXPECT_EQ(ValueOf(text, "AutoBracket"), "1");
    // Held to the live-view height control's 50 to 1000.
    EXPECT_EQ(ValueOf(text, "PhotoboothEvfMaxHeight"), "50");
    // A negative crop is written back as 0.
    EXPECT_EQ(ValueOf(text, "PhotoboothEvfCrop"), "0");
    // A key the old file lacked is written with its default.
    EXPECT_EQ(ValueOf(text, "PhotoboothInterval"), "5");
}

TEST_F(WriteTest, ExistingFileKeepsItsOtherLinesAndOrder)
{
    // Holds keys the program does not know, a comment line, a known key and a "$"-value.
    WriteBytes(PathOf("prefs"), "Zeta=keep me\n# a comment\nRed=1\nAlpha=$HOME\n");
    m_settings.m_red = false;
    const std::vector<std::string> keys = KeysOf(Save());
    const std::string text = ReadBytes(PathOf("prefs"));

    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "Zeta");
    EXPECT_EQ(keys[1], "Red");
    EXPECT_EQ(keys[2], "Alpha");
    // Everything before the known key stays byte for byte, comment line included.
    EXPECT_EQ(text.substr(0, text.find("Red=")), "Zeta=keep me\n# a comment\n");
    // A known key is updated where it stands, not moved.
    EXPECT_EQ(ValueOf(text, "Red"), "0");
    // The value is kept as text; the "$" is not expanded.
    EXPECT_EQ(ValueOf(text, "Alpha"), "$HOME");
    // The two keys the program does not know come on top of the full list. Red is already part of
    // that list, so the missing keys are appended.
    EXPECT_EQ(keys.size(), ExpectedKeys().size() + 2);
    // A successful save leaves no temporary or backup file beside the result.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs"});
}

TEST_F(WriteTest, MissingFolderIsCreated)
{
    const wxString path = PathOf("config/deeper/prefs");
    wxString error;
    // Every folder on the path is created, including nested ones.
    EXPECT_TRUE(WritePreferences(m_settings, wxRect(), path, &error)) << error;
    EXPECT_EQ(KeysOf(ReadBytes(path)), ExpectedKeys());
}

TEST_F(WriteTest, FolderThatCannotBeMadeIsReported)
{
    // A regular file where a folder is needed, so making the folder fails.
    WriteBytes(PathOf("blocker"), "a file, not a folder");
    const wxString path = PathOf("blocker/prefs");
    wxString error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WritePreferences(m_settings, wxRect(), path, &error));
    const std::string printed = testing::internal::GetCapturedStderr();
    // With the system's reason, as every "Error writing file" gives it, once.
    const std::string said = ("Error writing file: " + path + " (Not a directory)").utf8_string();
    EXPECT_EQ(error.utf8_string(), said);
    // The same message goes to standard error exactly once, with a newline.
    EXPECT_EQ(printed, said + "\n");
    // Nothing is made inside or beside the blocker.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"blocker"});
}

// A file that is there but cannot be read is not written over with the
// defaults: the error names it and says why it is left alone.
TEST_F(WriteTest, UnreadableFileIsLeftAsItIs)
{
    // A link to itself exists but cannot be opened, whoever runs the test.
    const wxString path = PathOf("prefs");
    // Asserted because the rest of the test depends on the link being there.
    ASSERT_EQ(symlink(path.utf8_str(), path.utf8_str()), 0);
    wxString error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WritePreferences(m_settings, wxRect(), path, &error));
    // Only captured to keep the run quiet; its content is not checked here.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(error.StartsWith("Error writing file: " + path + " (the file could not be read: ")) << error;
    EXPECT_TRUE(error.EndsWith("; it is left as it is)")) << error;
    // The link is neither replaced nor joined by a temporary file.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs"});
}

TEST_F(WriteTest, FailedSaveLeavesTheOldFileAsItWas)
{
    const std::string old = "Red=1\nSomething=else\n";
    // Each save step is made to fail in turn.
    for (SaveStep failing : {SaveStep::CreateTemp, SaveStep::Write, SaveStep::Flush,
                             SaveStep::Close, SaveStep::Rename}) {
        // The old contents are restored on every pass, so each step starts from the same file.
        WriteBytes(PathOf("prefs"), old);
        wxString error;
        testing::internal::CaptureStderr();
        const bool saved = WritePreferences(m_settings, wxRect(), PathOf("prefs"), &error,
                                            [failing](SaveStep step) { return step == failing; });
        testing::internal::GetCapturedStderr();
        // The step is written as a number, so messages can name the failing step.
        const int step = int(failing);
        EXPECT_FALSE(saved) << "step " << step;
        EXPECT_TRUE(error.StartsWith(wxS("Error writing file: ") + PathOf("prefs"))) << error;
        EXPECT_EQ(ReadBytes(PathOf("prefs")), old) << "step " << step;
        // A failed step leaves no temporary file behind.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs"}) << "step " << step;
    }
}

TEST_F(WriteTest, FailedFirstSaveLeavesNoFile)
{
    wxString error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WritePreferences(m_settings, wxRect(), PathOf("prefs"), &error,
                                  [](SaveStep step) { return step == SaveStep::Write; }));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(WriteTest, SetDefaultsRestoresTheModel)
{
    m_settings.m_storeImage = 2;
    m_settings.m_photoboothMsgFont = wxFont(wxFontInfo(9));
    m_settings.m_photoboothProfile[3] = wxS("x");
    m_settings.m_photoboothCustomLayoutSlots[0].m_image = 1;
    PresetLayoutsStatics::ms_presetLayoutSpacing = 7;
    PresetLayoutsStatics::ms_presetLayout = 3;
    EvfDialogStatics::ms_evfIntervalInMS = 500;

    // SetDefaults resets the model and the preset-layout statics.
    m_settings.SetDefaults();
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutSpacing, 50);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayout, 0);
    // Start-up leaves the live-view statics alone.
    EXPECT_EQ(EvfDialogStatics::ms_evfIntervalInMS, 500);
    EvfDialogStatics::ms_evfIntervalInMS = 100;
    // The whole rendering must match that of a freshly built object.
    EXPECT_EQ(Serialise(m_settings), Serialise(CalvexaSettings()));
}

}  // namespace
