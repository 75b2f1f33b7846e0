// Entering photobooth mode: the refusals in their order, the screens offered
// for generation and the texts that go with them.
#include "photobooth/photobooth_entry.h"
#include "common/other_user.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include <sys/stat.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace {

// A camera and window state that every check accepts.
PhotoboothEntryInput Accepted(int* mirrorReads = nullptr, int* modeReads = nullptr, unsigned mode = 3,
                              bool modeReadable = true)
{
    // Builds an input that passes every entry check, so each test can break one field at a time;
    // the optional counters record how often the camera callbacks run, and mode 3 is the exposure
    // mode the read-count table treats as M.
    PhotoboothEntryInput in;
    in.connected = true;
    in.sizeQualitySelected = true;
    in.sizeQualityLabel = "Large Fine";
    // Store setting 1 is accepted; the refusal table shows 2 refused as card-only and 3 accepted.
    in.storeImage = 1;
    // Mirror lock-up reads as off; the counter is bumped only when a pointer was passed.
    in.mirrorLockupOn = [mirrorReads] {
        if (mirrorReads)
            ++*mirrorReads;
        return false;
    };
    // The shutter list's first entry is Bulb but is not selected, so the bulb check passes until a
    // row sets the selection.
    in.tvFirstLabel = "Bulb";
    in.tvFirstSelected = false;
    // Live view on, no external flash and an open session: the state in which a selected Bulb
    // entry is accepted in a later row.
    in.liveView = true;
    in.externalFlash = false;
    in.sessionOpen = true;
    // Fills the exposure mode and reports whether the read worked; passing false for readable lets
    // a test see how a failed read is handled.
    in.readExposureMode = [modeReads, mode, modeReadable](unsigned& value) {
        if (modeReads)
            ++*modeReads;
        value = mode;
        return modeReadable;
    };
    return in;
}

// Each row starts from the accepted input and breaks at least the check it names, then expects
// that refusal and its exact message; rows that also break later checks show which check comes
// first.
TEST(PhotoboothEntry, RefusalsInOrderWithTheirTexts)
{
    using R = PhotoboothRefusal;
    struct Row {
        const char* what;
        std::function<void(PhotoboothEntryInput&, bool& mlu, unsigned& mode)> change;
        R expected;
        const char* text;
    };
    // The rows follow the order in which the checks run, from no camera to the live-view mode
    // check.
    const Row rows[] = {
        {"accepted", [](PhotoboothEntryInput&, bool&, unsigned&) {}, R::None, ""},
        // Every later state is wrong as well: only the first check speaks.
        {"no camera",
         [](PhotoboothEntryInput& in, bool& mlu, unsigned& mode) {
             // Everything after the connection check is also wrong, yet only NotConnected may be
             // reported.
             in.connected = false;
             in.fullScreenOpen = true;
             in.sizeQualityLabel = "RAW";
             in.autoBracket = true;
             mlu = true;
             mode = 6;
         },
         R::NotConnected, "Please connect to the camera before\nselecting photobooth shooting"},
        {"already open",
         [](PhotoboothEntryInput& in, bool& mlu, unsigned&) {
             // An already open full screen outranks RAW and mirror lock-up and carries no message
             // text.
             in.fullScreenOpen = true;
             in.sizeQualityLabel = "RAW";
             mlu = true;
         },
         R::AlreadyOpen, ""},
        {"raw",
         [](PhotoboothEntryInput& in, bool& mlu, unsigned&) {
             // A label that merely contains RAW is refused, ahead of bracketing and mirror
             // lock-up.
             in.sizeQualityLabel = "RAW + Large Fine";
             in.autoBracket = true;
             mlu = true;
         },
         R::RawQuality,
         "Shooting in raw mode is not supported for photobooth shooting.\nPlease select a JPEG image size/quality."},
        {"raw label without a selection is no test",
         [](PhotoboothEntryInput& in, bool&, unsigned&) {
             // With nothing selected the RAW label is not looked at, so the input is accepted.
             in.sizeQualitySelected = false;
             in.sizeQualityLabel = "RAW";
         },
         R::None, ""},
        {"auto-bracketing",
         [](PhotoboothEntryInput& in, bool& mlu, unsigned&) {
             // Bracketing is reported before the card-only store setting and mirror lock-up.
             in.autoBracket = true;
             in.storeImage = 2;
             mlu = true;
         },
         R::AutoBracket, "Auto-bracketing is not supported for photobooth shooting."},
        {"camera card only",
         [](PhotoboothEntryInput& in, bool& mlu, unsigned&) {
             in.storeImage = 2;
             mlu = true;
         },
         R::CameraCardOnly,
         "Saving images to the camera's memory card only is not supported for photobooth shooting."},
        {"camera and computer", [](PhotoboothEntryInput& in, bool&, unsigned&) { in.storeImage = 3; }, R::None, ""},
        {"mirror lock-up",
         [](PhotoboothEntryInput& in, bool& mlu, unsigned& mode) {
             // Mirror lock-up outranks both a selected Bulb entry and a mode that would be
             // refused.
             mlu = true;
             in.tvFirstSelected = true;
             mode = 6;
         },
         R::MirrorLockup, "Mirror lockup is not supported for photobooth shooting."},
        {"bulb entry selected",
         [](PhotoboothEntryInput& in, bool&, unsigned& mode) {
             // A selected first entry labelled Bulb refuses as Bulb, before the exposure mode is
             // judged.
             in.tvFirstSelected = true;
             mode = 6;
         },
         R::Bulb, "BULB exposure mode is not supported for photobooth shooting."},
        {"camera in bulb", [](PhotoboothEntryInput& in, bool&, unsigned&) { in.cameraBulbMode = true; }, R::Bulb,
         "BULB exposure mode is not supported for photobooth shooting."},
        {"first entry not bulb",
         [](PhotoboothEntryInput& in, bool&, unsigned&) {
             // Selecting the first entry is fine when its label is not Bulb.
             in.tvFirstLabel = "30\"";
             in.tvFirstSelected = true;
         },
         R::None, ""},
        {"bulb accepted with live view and external flash",
         [](PhotoboothEntryInput& in, bool&, unsigned&) {
             // Bulb passes when live view and an external flash are both on and a session is open.
             in.tvFirstSelected = true;
             in.externalFlash = true;
         },
         R::None, ""},
        {"bulb with flash but no session",
         [](PhotoboothEntryInput& in, bool&, unsigned&) {
             // Closing the session turns the same bulb setup back into a refusal.
             in.tvFirstSelected = true;
             in.externalFlash = true;
             in.sessionOpen = false;
         },
         R::Bulb, "BULB exposure mode is not supported for photobooth shooting."},
        {"external flash in Av",
         [](PhotoboothEntryInput& in, bool&, unsigned& mode) {
             // Mode 2 (Av) with an external flash and live view is refused as needing M.
             in.externalFlash = true;
             mode = 2;
         },
         R::FlashNeedsManual, "Exposure mode must be set to M when using external flash mode"},
        {"live view in a scene mode", [](PhotoboothEntryInput&, bool&, unsigned& mode) { mode = 4; },
         R::LiveViewNeedsCreative, "Exposure mode must be set to P, Tv, Av or M to use live view in photobooth mode"},
        {"live view in P", [](PhotoboothEntryInput&, bool&, unsigned& mode) { mode = 0; }, R::None, ""},
        {"scene mode without live view",
         [](PhotoboothEntryInput& in, bool&, unsigned& mode) {
             // Without live view a scene mode is not refused.
             in.liveView = false;
             mode = 5;
         },
         R::None, ""},
        {"flash in Tv without live view",
         [](PhotoboothEntryInput& in, bool&, unsigned& mode) {
             // Mode 1 (Tv) with an external flash and no live view is accepted.
             in.liveView = false;
             in.externalFlash = true;
             mode = 1;
         },
         R::None, ""},
    };
    // Each row gets fresh locals set to the accepted values; mirror lock-up off and mode 3.
    for (const Row& row : rows) {
        bool mlu = false;
        unsigned mode = 3;
        PhotoboothEntryInput in = Accepted();
        // The row changes the input and may set the locals; the callbacks are then rebuilt to read
        // the locals by reference, so the row's values are seen when the check runs.
        row.change(in, mlu, mode);
        in.mirrorLockupOn = [&mlu] { return mlu; };
        in.readExposureMode = [&mode](unsigned& value) {
            value = mode;
            return true;
        };
        const PhotoboothEntryCheck check = CheckPhotoboothEntry(in);
        EXPECT_EQ(row.expected, check.refusal) << row.what;
        // The message is checked for every refusal; None and AlreadyOpen map to empty text.
        EXPECT_EQ(row.text, PhotoboothRefusalMessage(check.refusal)) << row.what;
    }
}

// The camera is asked only once the checks before have passed; a failed
// read of the exposure mode skips the mode checks.
TEST(PhotoboothEntry, CameraReadsAndTheKeptShutterSpeed)
{
    // Each row gives the expected number of camera reads, whether the exposure mode was counted as
    // checked and whether M was found.
    struct Row {
        const char* what;
        bool connected;
        bool bulb;
        bool readable;
        unsigned mode;
        int mirrorReads, modeReads;
        bool checked, manual;
        PhotoboothRefusal refusal;
    };
    // Not connected: neither callback runs. In bulb: mirror lock-up is read once but the mode
    // never is. An unreadable mode is read once, still marked checked, and the scene-mode refusal
    // does not follow.
    const Row rows[] = {
        {"not connected", false, false, true, 3, 0, 0, false, false, PhotoboothRefusal::NotConnected},
        {"refused in bulb", true, true, true, 3, 1, 0, false, false, PhotoboothRefusal::Bulb},
        {"in M", true, false, true, 3, 1, 1, true, true, PhotoboothRefusal::None},
        {"in Av", true, false, true, 2, 1, 1, true, false, PhotoboothRefusal::None},
        // Still checked: the kept speed goes back to none even when refused later.
        {"in a scene mode", true, false, true, 8, 1, 1, true, false, PhotoboothRefusal::LiveViewNeedsCreative},
        {"mode unreadable", true, false, false, 8, 1, 1, true, false, PhotoboothRefusal::None},
    };
    // The counters start at zero and are filled by the callbacks that Accepted builds, so each row
    // sees only its own reads.
    for (const Row& row : rows) {
        int mirrorReads = 0, modeReads = 0;
        PhotoboothEntryInput in = Accepted(&mirrorReads, &modeReads, row.mode, row.readable);
        in.connected = row.connected;
        in.cameraBulbMode = row.bulb;
        // The mode and bulb values are taken from the row; all other fields keep their accepted
        // values.
        const PhotoboothEntryCheck check = CheckPhotoboothEntry(in);
        EXPECT_EQ(row.refusal, check.refusal) << row.what;
        EXPECT_EQ(row.mirrorReads, mirrorReads) << row.what;
        EXPECT_EQ(row.modeReads, modeReads) << row.what;
        EXPECT_EQ(row.checked, check.exposureModeChecked) << row.what;
        EXPECT_EQ(row.manual, check.manualMode) << row.what;
    }
}

// taking.jpg and 2.jpg exist; with three shots the fixed screens come first, in the order ready,
// taking, processing, camera_not_connected, then the numbered ones.
TEST(PhotoboothEntry, MissingScreensInTheirOrderWithTheQuestion)
{
    std::set<wxString> present = {"/booth/taking.jpg", "/booth/2.jpg"};
    // The existence test is injected, so no real files are touched; the paths are the folder and
    // the name joined by a slash.
    auto exists = [&present](const wxString& path) { return present.count(path) > 0; };
    const std::vector<BoothScreen> missing = MissingBoothScreens("/booth", 3, exists);
    std::vector<wxString> paths;
    for (const BoothScreen& screen : missing)
        paths.push_back(screen.path);
    EXPECT_EQ(std::vector<wxString>({"/booth/ready.jpg", "/booth/processing.jpg", "/booth/camera_not_connected.jpg",
                                     "/booth/1.jpg", "/booth/3.jpg"}),
              paths);
    // The size is asserted before indexing, because the descriptions are read by position.
    ASSERT_EQ(5u, missing.size());
    EXPECT_EQ("displayed when the photobooth is ready", missing[0].description);
    EXPECT_EQ("displayed during countdown before taking photo 3", missing[4].description);
    // The question lists each missing screen as name, dash, description under the folder path,
    // then a blank line and the question.
    EXPECT_EQ("WARNING: The following screen images are missing from the\nphotobooth images folder\n(/booth):"
              "\nready.jpg - displayed when the photobooth is ready"
              "\nprocessing.jpg - displayed while preparing images for printing"
              "\ncamera_not_connected.jpg - displayed when camera is not connected"
              "\n1.jpg - displayed during countdown before taking photo 1"
              "\n3.jpg - displayed during countdown before taking photo 3"
              "\n\nDo you wish to create the screen images automatically?",
              GenerateScreensQuestion("/booth", missing));

    // With no shots no countdown screen is asked for; with all present, nothing.
    EXPECT_EQ(4u, MissingBoothScreens("/booth", 0, [](const wxString&) { return false; }).size());
    // Twenty shots with every file present ask for nothing; with zero shots only the four fixed
    // screens are counted.
    EXPECT_TRUE(MissingBoothScreens("/booth", 20, [](const wxString&) { return true; }).empty());
}

TEST(PhotoboothEntry, FolderTextsAndPlaceholderLines)
{
    // The folder path sits on its own line between the error and the question.
    EXPECT_EQ("ERROR: Photobooth images directory not found:\n/b\n\nDo you wish to create it now?",
              CreateFolderQuestion("/b"));
    // The text as it stands, and the system's reason after the folder when
    // one is known, as every "Error writing file" carries it.
    EXPECT_EQ("ERROR: unable to create photobooth images directory:\n/b", CreateFolderFailedMessage("/b"));
    // The errno code, when given, is turned into the system's text in brackets after the path;
    // without one the text ends at the path.
    EXPECT_EQ("ERROR: unable to create photobooth images directory:\n/b (Not a directory)",
              CreateFolderFailedMessage("/b", ENOTDIR));
    EXPECT_EQ("ERROR: unable to create photobooth images directory:\n/b (Permission denied)",
              CreateFolderFailedMessage("/b", EACCES));
    // The write errors are joined one per line in the order given, each keeping its own reason.
    EXPECT_EQ("Error writing file: /b/ready.jpg (Permission denied)\nError writing file: /b/1.jpg",
              ScreenWriteFailedMessage({"Error writing file: /b/ready.jpg (Permission denied)",
                                        "Error writing file: /b/1.jpg"}));
    // The first placeholder line pairs the path with its description using the same dash form as
    // the question.
    EXPECT_EQ("/b/ready.jpg - displayed when the photobooth is ready",
              PlaceholderFirstLine("/b/ready.jpg", "displayed when the photobooth is ready"));
    EXPECT_EQ("Please replace this image with your own screen design (screen size: 1280 x 1024 pixels)",
              PlaceholderSecondLine(1280, 1024));
    // (3 x 17) / 2 truncates to 25.
    EXPECT_EQ(1024 - 25, PlaceholderFirstLineY(1024, 17));
    EXPECT_EQ(1024 - 25 - 17, PlaceholderSecondLineY(1024, 17));
}

}  // namespace

// A generated screen goes only where a plain file is or none is: a named pipe
// of the screen's name is refused at once (opening it would wait for a
// reader for ever) and stays as it was.
TEST(BoothScreenFile, OnlyRegularFilesAreWrittenOver)
{
    // The JPEG handler is added once, so that both SaveScreenJpeg and LoadFile can code JPEG.
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
        wxImage::AddHandler(new wxJPEGHandler);
    // The fixture sets up ready.jpg as a named pipe, taking.jpg as a folder and processing.jpg as
    // a plain file holding text; 1.jpg is absent.
    const wxString folder = MakeTempFolder("calvexa-screens-");
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(mkfifo((folder + "/ready.jpg").utf8_str(), 0600), 0);
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/taking.jpg"));
    { wxFFile old(folder + "/processing.jpg", "wb"); old.Write(wxString("old")); }
    wxImage image(32, 24);
    struct Row {
        const char* name;
        bool written;
    };
    const Row rows[] = {{"ready.jpg", false}, {"taking.jpg", false}, {"processing.jpg", true},
                        {"1.jpg", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const wxString path = folder + "/" + row.name;
        wxString error;
        // On failure the error text is streamed into the message, which shows why a write was
        // refused.
        EXPECT_EQ(SaveScreenJpeg(image, path, &error), row.written) << error;
        if (row.written) {
            wxImage back;
            EXPECT_TRUE(back.LoadFile(path, wxBITMAP_TYPE_JPEG));
            EXPECT_EQ(back.GetSize(), wxSize(32, 24));
        } else {
            // A refused path has its error begin with the same prefix the placeholder write errors
            // use.
            EXPECT_TRUE(error.StartsWith("Error writing file: " + path)) << error;
        }
    }
    // lstat looks at the entry itself and confirms the pipe is still a pipe after the write was
    // refused.
    struct stat info;
    ASSERT_EQ(lstat((folder + "/ready.jpg").utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// Each case sets area 3 (index 2) and a trigger, and expects a warning only when a print
// confirmation is asked for but no key or sized area can answer it.
TEST(PhotoboothEntry, PrintConfirmationAGuestCannotAnswerIsReported)
{
    struct Case {
        const char* name;
        bool confirm;
        int trigger;
        int action;      // of area 3; 0 = no area
        wxRect rect;
        bool warned;
    };
    // A width of 0 makes an otherwise answering confirm area count as absent, as the last case
    // shows.
    const wxRect box(10, 10, 100, 50);
    const Case cases[] = {
        {"confirmation off", false, 1, 0, box, false},
        {"keyboard trigger: the guest has keys", true, 0, 0, box, false},
        {"click anywhere, no areas", true, 1, 0, box, true},
        {"touch, only a start area", true, 5, 1, box, true},
        {"touch, confirm area", true, 5, 22, box, false},
        {"click top left, cancel area", true, 3, 23, box, false},
        {"touch, two copies area", true, 5, 7, box, false},
        {"touch, confirm area without size", true, 5, 22, wxRect(10, 10, 0, 50), true},
    };
    // The timeout is set so the warning text has a value to print.
    for (const Case& c : cases) {
        ConfirmationAnswerInput in;
        in.confirmPrinting = c.confirm;
        in.trigger = c.trigger;
        in.timeoutSeconds = 300;
        in.areas[2].m_action = c.action;
        in.areas[2].m_rect = c.rect;
        EXPECT_EQ(!ConfirmationUnanswerableWarning(in).empty(), c.warned) << c.name;
    }

    // With touch and no areas at all the warning is given; its text names the keyboard and the
    // timeout in seconds.
    ConfirmationAnswerInput in;
    in.confirmPrinting = true;
    in.trigger = 5;
    in.timeoutSeconds = 300;
    const wxString warning = ConfirmationUnanswerableWarning(in);
    EXPECT_TRUE(warning.Contains("only with the keyboard")) << warning;
    EXPECT_TRUE(warning.Contains("300 seconds")) << warning;
    // A timeout of 0 drops the seconds from the warning.
    in.timeoutSeconds = 0;
    EXPECT_FALSE(ConfirmationUnanswerableWarning(in).Contains("seconds"));
}

// A kiosk started only by touch areas needs one that starts a session.
TEST(PhotoboothEntry, TouchStartWithoutAStartAreaIsReported)
{
    // Area 7 (index 6) is tried with actions 1 to 3, the three kinds of start, and with others.
    struct Case {
        const char* name;
        int trigger;
        int action;  // of area 7
        wxRect rect;
        bool warned;
    };
    const wxRect box(10, 10, 100, 50);
    // A zero height disables a start area as well; triggers other than touch never warn.
    const Case cases[] = {
        {"touch, no areas", 5, 0, box, true},
        {"touch, start area", 5, 1, box, false},
        {"touch, black and white start", 5, 2, box, false},
        {"touch, colour start", 5, 3, box, false},
        {"touch, start area without size", 5, 1, wxRect(10, 10, 100, 0), true},
        {"touch, only a copies area", 5, 7, box, true},
        {"click anywhere, no areas", 1, 0, box, false},
        {"keyboard only", 0, 0, box, false},
    };
    for (const Case& c : cases) {
        ConfirmationAnswerInput in;
        in.trigger = c.trigger;
        in.areas[6].m_action = c.action;
        in.areas[6].m_rect = c.rect;
        EXPECT_EQ(!TouchStartUnreachableWarning(in).empty(), c.warned) << c.name;
        // With confirmation off the kiosk warning is the start warning alone.
        EXPECT_EQ(KioskUnanswerableWarning(in), TouchStartUnreachableWarning(in)) << c.name;
    }

    // Both at once, the start first.
    ConfirmationAnswerInput in;
    // Touch with no areas and confirmation on triggers both warnings: the start one first, then a
    // blank line, then the confirmation one.
    in.trigger = 5;
    in.confirmPrinting = true;
    EXPECT_EQ(KioskUnanswerableWarning(in),
              TouchStartUnreachableWarning(in) + "\n\n" + ConfirmationUnanswerableWarning(in));
}

namespace {

using Kind = ScreenFileKind;

// A photobooth folder in memory: what PrepareBoothFolder finds, asks, makes
// and writes.
struct FakeFolder {
    // The fake's state is read and changed by the callbacks, and the test inspects it after
    // PrepareBoothFolder returns.
    bool exists = true;
    bool makeWorks = true;
    // The makeFolder callback returns this code on failure; ENOTDIR shows up as Not a directory in
    // the error text.
    int makeError = ENOTDIR;  // the system's reason when the folder cannot be made
    std::map<wxString, Kind> files;  // by name; absent names are missing
    std::set<wxString> unwritable;   // names whose generation fails
    bool answer = true;              // the operator's answer to every question
    std::vector<wxString> asked;
    std::vector<wxString> written;
    int makes = 0;

    // Each callback captures this, so the FakeFolder has to stay alive while PrepareBoothFolder
    // uses the actions.
    BoothFolderActions Actions()
    {
        BoothFolderActions actions;
        actions.folderExists = [this](const wxString&) { return exists; };
        // Counts each attempt, makes the folder exist only when making works, and returns 0 or the
        // error code.
        actions.makeFolder = [this](const wxString&) {
            ++makes;
            exists = makeWorks;
            return makeWorks ? 0 : makeError;
        };
        // Looks up only the part after the last slash, so every screen path maps to its plain
        // name; Unreadable entries carry the reason that appears in the said text.
        actions.screenState = [this](const wxString& path) {
            ScreenFileState state;
            const auto found = files.find(path.AfterLast('/'));
            if (found != files.end())
                state.kind = found->second;
            if (state.kind == Kind::Unreadable)
                state.why = "Permission denied";
            return state;
        };
        // An unwritable name fails with the real write-error wording; any other name is recorded
        // in call order and becomes Usable.
        actions.writeScreen = [this](const BoothScreen& screen, wxString* error) {
            const wxString name = screen.path.AfterLast('/');
            if (unwritable.count(name)) {
                *error = "Error writing file: " + screen.path + " (Permission denied)";
                return false;
            }
            written.push_back(name);
            files[name] = Kind::Usable;
            return true;
        };
        // Records each question as asked and gives the same answer every time.
        actions.ask = [this](const wxString& question) {
            asked.push_back(question);
            return answer;
        };
        return actions;
    }
};

// Four fixed screens and one numbered screen per shot, from 1.jpg up to the shot count, all
// usable.
std::map<wxString, Kind> AllScreens(int shots)
{
    std::map<wxString, Kind> files;
    for (const char* name : {"ready.jpg", "taking.jpg", "processing.jpg", "camera_not_connected.jpg"})
        files[name] = Kind::Usable;
    for (int n = 1; n <= shots; ++n)
        files[wxString::Format("%d.jpg", n)] = Kind::Usable;
    return files;
}

}  // namespace

// The operator is asked and answers; the booth that starts by itself asks
// nobody and takes the answer that lets it run without touching what is
// there, saying what it made; where it cannot run it says why.
TEST(BoothFolderPreparation, WhoStartedDecidesWhoAnswers)
{
    using Start = EntryStart;
    // Each row sets who started, how the folder is changed, whether the booth runs, how many
    // questions and which writes are expected, and the texts said.
    struct Row {
        const char* what;
        Start start;
        std::function<void(FakeFolder&)> setUp;
        bool run;
        size_t asked;
        std::vector<wxString> written;
        std::vector<wxString> said;  // each said text starts so
    };
    // The rows cover the operator saying yes or no, the booth started by itself making things
    // without asking, a folder that cannot be made, a write that fails, and entries that exist but
    // cannot be used.
    const Row rows[] = {
        {"all there, operator", Start::Operator, [](FakeFolder&) {}, true, 0, {}, {}},
        {"all there, by itself", Start::ByItself, [](FakeFolder&) {}, true, 0, {}, {}},
        {"3.jpg missing, operator says yes", Start::Operator, [](FakeFolder& f) { f.files.erase("3.jpg"); }, true, 1,
         {"3.jpg"}, {}},
        {"3.jpg missing, operator says no", Start::Operator,
         [](FakeFolder& f) {
             f.files.erase("3.jpg");
             f.answer = false;
         },
         false, 1, {}, {}},
        {"3.jpg missing, by itself", Start::ByItself, [](FakeFolder& f) { f.files.erase("3.jpg"); }, true, 0,
         {"3.jpg"}, {"Screen images were missing in /booth; placeholders have been made: 3.jpg."}},
        {"no folder, operator says no", Start::Operator,
         [](FakeFolder& f) {
             f.exists = false;
             f.files.clear();
             f.answer = false;
         },
         false, 1, {}, {}},
        {"no folder, by itself", Start::ByItself,
         [](FakeFolder& f) {
             f.exists = false;
             f.files.clear();
         },
         true, 0, {"ready.jpg", "taking.jpg", "processing.jpg", "camera_not_connected.jpg", "1.jpg", "2.jpg", "3.jpg"},
         {"The photobooth images folder was not there and has been made: /booth",
          "Screen images were missing in /booth; placeholders have been made: ready.jpg, taking.jpg, processing.jpg, "
          "camera_not_connected.jpg, 1.jpg, 2.jpg, 3.jpg."}},
        {"no folder and none can be made, by itself", Start::ByItself,
         [](FakeFolder& f) {
             f.exists = false;
             f.makeWorks = false;
             f.files.clear();
         },
         false, 0, {}, {"ERROR: unable to create photobooth images directory:\n/booth (Not a directory)"}},
        {"no folder and none can be made, operator", Start::Operator,
         [](FakeFolder& f) {
             f.exists = false;
             f.makeWorks = false;
             f.files.clear();
         },
         false, 1, {}, {"ERROR: unable to create photobooth images directory:\n/booth (Not a directory)"}},
        {"a screen that cannot be written, by itself", Start::ByItself,
         [](FakeFolder& f) {
             f.files.erase("1.jpg");
             f.files.erase("2.jpg");
             f.unwritable = {"1.jpg"};
         },
         true, 0, {"2.jpg"},
         {"Screen images were missing in /booth; placeholders have been made: 2.jpg.",
          "Error writing file: /booth/1.jpg (Permission denied)"}},
        // There but unusable: said as what it is, never offered, never written.
        {"a pipe, a folder and an unreadable screen, operator", Start::Operator,
         [](FakeFolder& f) {
             f.files["ready.jpg"] = Kind::NamedPipe;
             f.files["taking.jpg"] = Kind::Folder;
             f.files["2.jpg"] = Kind::Unreadable;
             f.files.erase("3.jpg");
         },
         true, 1, {"3.jpg"},
         {"The screen image /booth/ready.jpg is a named pipe, not a picture file: it is left as it is.\n"
          "The screen image /booth/taking.jpg is a folder, not a picture file: it is left as it is.\n"
          "The screen image /booth/2.jpg cannot be read (Permission denied): it is left as it is."}},
        {"a pipe only, by itself", Start::ByItself, [](FakeFolder& f) { f.files["1.jpg"] = Kind::NamedPipe; }, true,
         0, {}, {"The screen image /booth/1.jpg is a named pipe, not a picture file: it is left as it is."}},
    };
    // Every row starts from a folder holding all screens for three shots, then applies the row's
    // changes.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeFolder folder;
        folder.files = AllScreens(3);
        row.setUp(folder);
        const BoothFolderOutcome outcome = PrepareBoothFolder("/booth", 3, row.start, folder.Actions());
        EXPECT_EQ(outcome.run, row.run);
        EXPECT_EQ(folder.asked.size(), row.asked);
        if (row.start == Start::ByItself) {
            // The message is built only when the check fails, and then asked has an entry to show.
            EXPECT_TRUE(folder.asked.empty()) << folder.asked[0];
        }
        EXPECT_EQ(folder.written, row.written);
        EXPECT_EQ(outcome.said, row.said);
        // Only what is missing is offered: nothing that is there is called
        // missing.
        for (const wxString& question : folder.asked) {
            if (!question.StartsWith("WARNING"))
                continue;
            for (const char* name : {"ready.jpg", "taking.jpg", "2.jpg"}) {
                const bool offered = question.Contains("\n" + wxString(name) + " - ");
                const bool written = std::count(row.written.begin(), row.written.end(), wxString(name)) > 0;
                EXPECT_EQ(offered, written) << name << " in " << question;
            }
        }
    }
}

// What is at a screen's path, told without opening it: a named pipe would
// hold an open for ever.
TEST(BoothScreenFile, EachKindOfEntryIsToldWithoutOpeningIt)
{
    // The folder is opened to others so an ordinary user can look inside it; locked.jpg is given
    // no permissions so that user cannot read it.
    const wxString folder = MakeTempFolder("calvexa-screen-kinds-");
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(chmod(folder.utf8_str(), 0755), 0);
    { wxFFile file(folder + "/ready.jpg", "wb"); file.Write(wxString("x")); }
    { wxFFile file(folder + "/locked.jpg", "wb"); file.Write(wxString("x")); }
    ASSERT_EQ(chmod((folder + "/ready.jpg").utf8_str(), 0644), 0);
    ASSERT_EQ(chmod((folder + "/locked.jpg").utf8_str(), 0), 0);
    ASSERT_EQ(mkfifo((folder + "/pipe.jpg").utf8_str(), 0644), 0);
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/folder.jpg"));
    // A link to a missing target counts as another kind; a link to ready.jpg is followed and found
    // usable.
    ASSERT_EQ(symlink("nowhere.jpg", (folder + "/dangling.jpg").utf8_str()), 0);
    ASSERT_EQ(symlink("ready.jpg", (folder + "/link.jpg").utf8_str()), 0);
    struct Row {
        const char* name;
        Kind kind;
    };
    const Row rows[] = {{"none.jpg", Kind::Missing},      {"ready.jpg", Kind::Usable},
                        {"link.jpg", Kind::Usable},       {"pipe.jpg", Kind::NamedPipe},
                        {"folder.jpg", Kind::Folder},     {"dangling.jpg", Kind::OtherKind},
                        {"locked.jpg", Kind::Unreadable}};
    // Run as an ordinary user so that locked.jpg's lack of permissions takes effect, which root
    // would override.
    RunAsOrdinaryUser([&] {
        for (const Row& row : rows)
            EXPECT_EQ(ScreenFileStateOf(folder + "/" + row.name).kind, row.kind) << row.name;
        // An unreadable entry carries the system's reason.
        EXPECT_FALSE(ScreenFileStateOf(folder + "/locked.jpg").why.empty());
    });
    // A missing folder is nothing there either.
    EXPECT_EQ(ScreenFileStateOf(folder + "/no/ready.jpg").kind, Kind::Missing);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// The reason's line break becomes a space after a fixed prefix, giving a single line.
TEST(BoothNotStarted, OneLineWithWhy)
{
    EXPECT_EQ(BoothNotStartedLine("Please connect to the camera before\nselecting photobooth shooting"),
              "Photobooth mode did not start: Please connect to the camera before selecting photobooth shooting");
}

// The kiosk's failure line keeps what went wrong since the session began: a
// second problem (no printer after a damaged photo) does not hide the first.
TEST(KioskFailureLine, KeepsEachReasonOnceNewestLast)
{
    // Add returns whether the text was new; Remove returns whether something was taken off.
    struct Step {
        enum { Add, Replace, Clear, Remove } what;
        const char* text;
        bool said;  // Add's answer: a new reason, to be said on stderr; Remove's: taken off
        const char* line;
    };
    // Parts are joined by a full stop and a space, with no extra stop after one that already ends
    // in a full stop, and line breaks become spaces. Duplicates and empty text change nothing.
    // Adding Busy as a fourth part pushes out the oldest. Clear makes old text new again. Replace
    // sets the whole line and makes no claim of a new reason. Remove only takes off a whole part
    // that is there; a fragment such as No printer removes nothing.
    const Step steps[] = {
        {Step::Add, "Photo 1 is only partly on the page", true, "Photo 1 is only partly on the page"},
        {Step::Add, "No printer is set up.", true, "Photo 1 is only partly on the page. No printer is set up."},
        {Step::Add, "Photo 1 is only partly on the page", false,
         "Photo 1 is only partly on the page. No printer is set up."},
        {Step::Add, "", false, "Photo 1 is only partly on the page. No printer is set up."},
        {Step::Add, "Out of\npaper", true, "Photo 1 is only partly on the page. No printer is set up. Out of paper"},
        {Step::Add, "Busy", true, "No printer is set up. Out of paper. Busy"},
        {Step::Clear, "", false, ""},
        {Step::Add, "Busy", true, "Busy"},
        {Step::Replace, "Placeholders have been made.", false, "Placeholders have been made."},
        {Step::Add, "No printer is set up.", true, "Placeholders have been made. No printer is set up."},
        // A part taken off (an earlier going of the camera) leaves the rest;
        // one that is not on the line changes nothing.
        {Step::Add, "Camera shutdown:\nconnection lost", true,
         "Placeholders have been made. No printer is set up. Camera shutdown: connection lost"},
        {Step::Remove, "Camera shutdown:\nconnection lost", true,
         "Placeholders have been made. No printer is set up."},
        {Step::Remove, "Camera shutdown: connection lost", false, "Placeholders have been made. No printer is set up."},
        {Step::Remove, "No printer", false, "Placeholders have been made. No printer is set up."},
    };
    // One object runs through all the steps, so each step's line depends on the steps before it.
    KioskFailureParts parts;
    int row = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << row++ << ": " << step.text);
        if (step.what == Step::Add)
            EXPECT_EQ(parts.Add(step.text), step.said);
        else if (step.what == Step::Replace)
            parts.Replace(step.text);
        else if (step.what == Step::Remove)
            EXPECT_EQ(parts.Remove(step.text), step.said);
        else
            parts.Clear();
        // The line is checked after every step, including Clear and Replace, which return nothing.
        EXPECT_EQ(parts.Line(), step.line);
    }
}
