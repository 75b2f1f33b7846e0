// The setup wizard without its pages: the folder-name rules in a temporary
// home, the printer page's text, and what Finish does to the folder, the
// running settings, the layout and the settings file.
#include "wizard/wizard_setup.h"

#include "app/settings.h"
#include "layouts/preset_layout_statics.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file.h"
#include "profile_test_util.h"
#include "wizard/wizard_screens.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The rows check `FolderNameUsable` against `FolderNameProblem`: a name is usable exactly when it
// has no problem text.
TEST(WizardFolderName, UsableNames)
{
    struct Row {
        wxString name;
        // A piece of the refusal that says why; empty for a name accepted.
        const char* why;
    };
    // Exactly `kWizardFolderNameMaxBytes` ASCII letters is accepted. One more letter, `longest +
    // "a"`, is refused as too long.
    const wxString longest(wxUniChar('a'), kWizardFolderNameMaxBytes);
    // Two bytes each in UTF-8: within the limit in letters, beyond it in bytes.
    const wxString accented(wxUniChar(0xE9), kWizardFolderNameMaxBytes / 2 + 1);
    // Names made only of spaces are refused, and a no-break space counts as a space. A name with
    // spaces around a letter, " a ", is accepted. For "~/party", the refusal names the "/" rule.
    const Row rows[] = {
        {"Party", ""},
        {"50%", ""},
        {"a b", ""},
        {"...", ""},
        {"a~", ""},
        {longest, ""},
        {"", "Please enter the name of folder"},
        {" ", "spaces only"},
        {"   ", "spaces only"},
        {wxString(wxUniChar(0xA0)) + " ", "spaces only"},
        {" a ", ""},
        {".", "\".\" and \"..\" cannot be used"},
        {"..", "\".\" and \"..\" cannot be used"},
        {"a/b", "cannot contain \"/\""},
        {"/", "cannot contain \"/\""},
        {"a\tb", "control characters"},
        {"a\nb", "control characters"},
        {"$HOME", "cannot contain \"$\""},
        {"booth$1", "cannot contain \"$\""},
        {"~", "cannot start with \"~\""},
        {"~/party", "cannot contain \"/\""},
        {"~party", "cannot start with \"~\""},
        {longest + "a", "too long"},
        {accented, "too long"},
    };
    for (const Row& r : rows) {
        const wxString problem = FolderNameProblem(r.name);
        // `*r.why == '\0'` marks a row whose name is accepted.
        EXPECT_EQ(FolderNameUsable(r.name), *r.why == '\0') << "'" << r.name << "'";
        if (*r.why == '\0')
            EXPECT_TRUE(problem.empty()) << "'" << r.name << "': " << problem;
        else
            EXPECT_TRUE(problem.Contains(wxString::FromUTF8(r.why)))
                << "'" << r.name << "': " << problem;
        // The box must fit on a screen whatever was typed.
        EXPECT_LT(problem.length(), 200u) << "'" << r.name << "'";
    }
}

TEST(WizardFolderName, FreeNameAppendsTheFirstUnusedNumber)
{
    // The folders live in a temporary home, so counting up the taken names starts from a known
    // set.
    TempFolder home;
    const wxString parent = home.path;
    ASSERT_TRUE(wxFileName::Mkdir(parent + "/Party"));
    ASSERT_TRUE(wxFileName::Mkdir(parent + "/Party1"));
    // "Party" and "Party1" are taken, and a plain file "Party2" also counts as taken. The first
    // free name is therefore "Party3".
    wxFFile(parent + "/Party2", "wb").Close();  // a plain file counts as taken
    EXPECT_EQ(FreeFolderName(parent, "Party"), "Party3");
    ASSERT_TRUE(wxFileName::Mkdir(parent + "/50%"));
    // The "%" is taken literally, not as a format: the number is simply appended, giving "50%1".
    EXPECT_EQ(FreeFolderName(parent, "50%"), "50%1");
    ASSERT_TRUE(wxFileName::Mkdir(parent + "/  "));
    // A name of spaces only is kept as it is, with the number after it.
    EXPECT_EQ(FreeFolderName(parent, "  "), "  1");
    EXPECT_TRUE(PathTaken(parent + "/Party2"));
    EXPECT_FALSE(PathTaken(parent + "/Party3"));
}

// Only the resolution line changes with `ppi`. When the two directions differ, a warning is added
// to the end of that line.
TEST(WizardPrinterPage, PageTextWarnsOnlyForUnequalResolutions)
{
    PageGeometry page;
    page.widthPx = 1200;
    page.heightPx = 1800;
    page.widthMM = 102;
    page.heightMM = 152;
    // The first expectation reads 300dpi x 300dpi without `ppi` being set.
    EXPECT_EQ(PageInfoText(page),
              "Page width: 1200 pixels (102mm)\nPage height: 1800 pixels (152mm)\nResolution: 300dpi x 300dpi");
    page.ppi = wxSize(300, 600);
    EXPECT_EQ(PageInfoText(page),
              "Page width: 1200 pixels (102mm)\nPage height: 1800 pixels (152mm)\nResolution: 300dpi x "
              "600dpi. Warning: horizontal and vertical resolutions are different");
}

class WizardFinish : public ::testing::Test {
protected:
    // `Finish` writes the print-preview, confirm-printing and preset-layout statics. They are
    // reset before and after each test so no test sees another's values.
    void SetUp() override
    {
        SetPrintPreviewDefaults();
        ConfirmPrintingStatics::SetDefaults();
        PresetLayoutsStatics::SetDefaults();
        parent = home.path + "/PhotoboothImages";
        page.widthPx = 1200;
        page.heightPx = 1800;
        page.widthMM = 102;
        page.heightMM = 152;
        // Fonts with a known face, so the file's font texts are fixed.
        const wxFont font(wxFontInfo(12).FaceName("DejaVu Sans"));
        settings.m_photoboothMsgFont = font;
        settings.m_photoboothCaption1Font = font;
        settings.m_photoboothCaption2Font = font;
    }

    void TearDown() override
    {
        SetPrintPreviewDefaults();
        ConfirmPrintingStatics::SetDefaults();
        PresetLayoutsStatics::SetDefaults();
    }

    // Runs the setup into `parent` with the fixture's page and the photo folder
    // "/srv/photos/2026/". The message is returned only when a pointer is given. `screens`
    // defaults to a default `WizardScreenStep` unless the test passes one.
    bool Finish(const WizardAnswers& answers, wxString* message = nullptr,
                const WizardScreenStep& screens = WizardScreenStep())
    {
        wxString text;
        const bool done =
            FinishPhotoboothSetup(answers, parent, page, "/srv/photos/2026/", settings, &text, screens);
        if (message)
            *message = text;
        return done;
    }

    // Only the folder name is set; every other answer keeps the default of `WizardAnswers`.
    static WizardAnswers Defaults(const wxString& name = "Party")
    {
        WizardAnswers answers;
        answers.folderName = name;
        return answers;
    }

    TempFolder home;
    wxString parent;
    PageGeometry page;
    CalvexaSettings settings;
};

TEST_F(WizardFinish, DefaultsGiveTheGoldenSettingsFile)
{
    // The program's own buttons on a full HD display.
    const char* data = std::getenv("CALVEXA_TEST_DATA");
    // The golden file and the program's buttons are found through CALVEXA_TEST_DATA, so the test
    // cannot run without it.
    ASSERT_NE(data, nullptr);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    ScreenOptions screens;
    screens.display = wxSize(1920, 1080);
    screens.buttonFolder = wxString(data) + "/../../data/buttons/";
    wxString message;
    // The screen step writes the real screens into the new folder at 1920x1080, using the same
    // settings object that Finish then saves.
    ASSERT_TRUE(Finish(Defaults(), &message, [&](const wxString& folder, CalvexaSettings& s) {
        return GenerateWizardScreens(folder, screens, s);
    })) << message;
    const wxString folder = parent + "/Party";
    EXPECT_EQ(message, "All done. The photo booth images folder where screen and layout images are stored is:\n"
                           + folder
                           + "\n\nPhotos taken today will be saved in:\n/srv/photos/2026/\n\nPlease select "
                             "\"Photobooth Settings...\" from the File menu if you wish to edit the settings.");
    std::string bytes = ReadBytes(folder + "/settings.xml");
    // The folder and the build date vary; the golden file holds placeholders.
    const std::string dir = folder.utf8_string();
    // Every copy of the folder path is replaced, and each search starts again from the beginning.
    // The loop ends only when no copy is left.
    for (size_t at; (at = bytes.find(dir)) != std::string::npos;)
        bytes.replace(at, dir.size(), "@FOLDER@");
    const std::string date = PhotoboothProfileBuildDate().utf8_string();
    for (size_t at; (at = bytes.find(date)) != std::string::npos;)
        bytes.replace(at, date.size(), "@DATE@");
    // After both substitutions, the file must match the golden file byte for byte.
    EXPECT_EQ(bytes, ReadBytes(wxString(data) + "/wizard/golden_settings.xml"));
}

TEST_F(WizardFinish, AnswersAndKeptValues)
{
    // These values are not wizard answers, so Finish must keep them. Touchscreen button 3,
    // however, is expected to be cleared below.
    settings.m_photoboothNumberOfRows = 3;
    settings.m_photoboothBorderInMM = 7;
    settings.m_photoboothCropToFit = true;
    settings.m_photoboothCaption1Text = "Anna & Ben";
    settings.m_photoboothCaption2Angle = 90;
    settings.m_photoboothSaveGreenscreenedImage = true;
    settings.m_photoboothTouchscreenButtons[3].m_action = 7;

    WizardAnswers answers = Defaults();
    // Turning these answers off sets the mouse trigger to 0, the preview time to 0, confirmation
    // to false and button 3's action to 0.
    answers.useTouchscreen = false;
    answers.previewPhoto = false;
    answers.confirmPrinting = false;
    ASSERT_TRUE(Finish(answers));
    EXPECT_EQ(settings.m_photoboothNumberOfRows, 3);
    EXPECT_EQ(settings.m_photoboothBorderInMM, 7);
    EXPECT_TRUE(settings.m_photoboothCropToFit);
    EXPECT_EQ(settings.m_photoboothCaption1Text, "Anna & Ben");
    EXPECT_EQ(settings.m_photoboothCaption2Angle, 90);
    EXPECT_TRUE(settings.m_photoboothSaveGreenscreenedImage);
    EXPECT_EQ(settings.m_photoboothUseMouseToTrigger, 0);
    EXPECT_EQ(settings.m_photoboothPreviewTime, 0);
    EXPECT_FALSE(settings.m_photoboothConfirmPrinting);
    EXPECT_EQ(settings.m_photoboothTouchscreenButtons[3].m_action, 0);
    EXPECT_EQ(settings.m_photoboothImageDir, parent + "/Party");
    // The message font's size is set to 24 even though the fixture gave it 12.
    EXPECT_EQ(settings.m_photoboothMsgFont.GetPointSize(), 24);
    EXPECT_TRUE(ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeoutPrint);
}

TEST_F(WizardFinish, EachPresetFillsEightBoxesAndIsRemembered)
{
    // Each preset uses its own folder name, P0 to P3, so each Finish creates a new folder. Each
    // preset must set four images and fill slot 0, and leave slots 8 and 9 empty.
    for (int preset = 0; preset < 4; ++preset) {
        WizardAnswers answers = Defaults(wxString::Format("P%d", preset));
        answers.presetLayout = preset;
        ASSERT_TRUE(Finish(answers));
        EXPECT_EQ(PresetLayoutsStatics::ms_presetLayout, preset);
        EXPECT_EQ(settings.m_numberOfPhotoboothImages, 4);
        EXPECT_TRUE(settings.m_photoboothCustomLayout);
        EXPECT_GT(settings.m_photoboothCustomLayoutSlots[0].m_image, 0) << preset;
        EXPECT_GT(settings.m_photoboothCustomLayoutSlots[0].m_rect.GetWidth(), 0) << preset;
        EXPECT_EQ(settings.m_photoboothCustomLayoutSlots[8].m_image, 0) << preset;
        EXPECT_EQ(settings.m_photoboothCustomLayoutSlots[9].m_rect, wxRect()) << preset;
    }
}

TEST_F(WizardFinish, AFileInTheWayChangesNothing)
{
    // The parent path is taken by a plain file, so the image folder under it cannot be made.
    wxFFile(parent, "wb").Close();  // "PhotoboothImages" is a plain file
    const PhotoboothSettings before = PhotoboothSettingsOf(settings);
    wxString message;
    EXPECT_FALSE(Finish(Defaults(), &message));
    EXPECT_EQ(message, "ERROR: unable to create photobooth images directory:\n" + parent + "/Party (Not a directory)");
    // Comparing the settings before and after shows that a failed Finish leaves the running
    // settings unchanged.
    EXPECT_EQ(Differences(PhotoboothSettingsOf(settings), before), "");
}

// The settings file that cannot be written is said with the system's reason
// after its path, as every "Error writing file" is, instead of the report.
TEST_F(WizardFinish, UnwritableSettingsFileIsReportedWithItsReasonInsteadOfDone)
{
    struct Row {
        const char* folder;
        // Puts something in the way of <folder>/settings.xml.
        std::function<void(const wxString& settingsFile)> block;
        // The process may write no file of more than 16 bytes, as a full
        // disk refuses the bytes.
        bool smallFiles;
        const char* reason;
    };
    // The three rows put a folder at the file's path, put a named pipe there, or shrink the file
    // size limit.
    const Row rows[] = {
        {"Folder", [](const wxString& file) { ASSERT_TRUE(wxFileName::Mkdir(file)); }, false,
         " (Is a directory)"},
        {"Pipe", [](const wxString& file) { ASSERT_EQ(mkfifo(file.fn_str(), 0600), 0); }, false,
         " (not a regular file)"},
        {"Full", [](const wxString&) {}, true, " (File too large)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        const wxString file = parent + "/" + row.folder + "/settings.xml";
        ASSERT_TRUE(wxFileName::Mkdir(parent + "/" + row.folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        row.block(file);
        rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // With the limit at 16 bytes, a larger write would raise SIGXFSZ and end the process.
        // Ignoring the signal makes the write fail with "File too large" instead.
        void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        if (row.smallFiles) {
            rlimit small = saved;
            small.rlim_cur = 16;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        wxString message;
        const bool done = Finish(Defaults(row.folder), &message);
        // The limit and the signal handler are put back right after Finish, before any check can
        // stop the test, so later rows and tests run normally.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);
        EXPECT_FALSE(done);
        EXPECT_EQ(message.utf8_string(), ("Error writing XML settings file: " + file + row.reason).utf8_string());
    }
}

TEST_F(WizardFinish, NonAsciiFolderRoundTripsThroughTheProfileReader)
{
    // A name with accented letters, given as UTF-8 bytes, must pass through folder creation, the
    // settings file and the profile reader unchanged.
    const wxString name = wxString::FromUTF8("F\xC3\xAAte d'\xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(Finish(Defaults(name)));
    const wxString folder = parent + "/" + name;
    EXPECT_TRUE(wxFileName::DirExists(folder));
    PhotoboothSettings read;
    // The folder path read back from the file must equal the path that was written.
    ASSERT_EQ(ReadPhotoboothProfile(folder + "/settings.xml", read), PROFILE_READ_OK);
    EXPECT_EQ(read.m_photoboothImageDir, folder);
}

} // namespace
