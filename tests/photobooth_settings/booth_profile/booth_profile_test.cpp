// Profiles in the running booth as an operator's mistakes leave them: a
// damaged default profile, slot keys whose profile is missing or no file. The
// kiosk runs unattended, so none of them may put a box over it.
#include "photobooth/booth_window/booth_fixture.h"

#include "photobooth/photobooth_mode.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

void WriteText(const wxString& path, const char* text)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(wxString::FromUTF8(text));
}

}  // namespace

TEST_F(BoothWindowTest, ProfilesThatCannotBeReadAreSaidOnTheKioskWithoutABox)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    SaveAllScreens(1);
    WriteText(booth + "/party.xml",
              "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
              "<numberOfPhotoboothImages>3</numberOfPhotoboothImages>");
    frame->m_photoboothProfile[0] = "{photoboothDir}/party.xml";
    frame->m_photoboothProfile[1] = "{photoboothDir}/gone.xml";
    frame->m_photoboothProfile[2] = "{photoboothDir}";
    frame->m_photoboothDefaultProfile = 1;

    struct Said {
        const char* what;
        wxString failure;
        size_t boxes;
        wxString screen;
    };
    std::vector<Said> said;
    hook.script = [&](CFullScreenDlg& window) {
        window.ClearFailure();
        window.PhotoboothReady();
        said.push_back({"return to ready", window.FailureText(), hook.messages.size(), window.m_screenPath});
        for (int slot : {2, 3}) {
            window.ClearFailure();
            frame->PhotoboothProfile(slot);
            said.push_back({slot == 2 ? "missing profile" : "folder as profile", window.FailureText(),
                            hook.messages.size(), window.m_screenPath});
        }
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_EQ(1, hook.fullScreenRuns);
    ASSERT_EQ(said.size(), 3u);
    const char* const reasons[] = {"party.xml (not XML at line", "gone.xml (not found)",
                                   " (not a regular file)"};
    for (size_t i = 0; i < said.size(); ++i) {
        SCOPED_TRACE(said[i].what);
        EXPECT_EQ(said[i].boxes, 0u) << (hook.messages.empty() ? wxString() : hook.messages[0]);
        EXPECT_TRUE(said[i].failure.Contains("Error reading file: " + booth)) << said[i].failure;
        EXPECT_TRUE(said[i].failure.Contains(reasons[i])) << said[i].failure;
        EXPECT_EQ(said[i].screen, booth + "/ready.jpg") << "the live screen stays";
    }
    EXPECT_EQ(frame->m_numberOfPhotoboothImages, 1) << "the booth keeps the settings it had";
}

// The booth that starts by itself on connection has no operator to answer a
// box: a kiosk guests cannot start is said on its display instead. Entered
// from the menu, the operator gets the box.
TEST_F(BoothWindowTest, ABoothThatStartsByItselfSaysWhatGuestsCannotDoOnTheKiosk)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothUseMouseToTrigger = TRIGGER_TOUCHSCREEN;
    SaveAllScreens(1);
    for (const int startedBy : {kBoothStartedByItself, 0}) {
        SCOPED_TRACE(startedBy);
        hook.messages.clear();
        wxString failure;
        hook.script = [&](CFullScreenDlg& window) {
            failure = window.FailureText();
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            window.GetEventHandler()->ProcessEvent(key);
            return true;
        };
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(startedBy);
        frame->GetEventHandler()->ProcessEvent(command);
        if (startedBy == kBoothStartedByItself) {
            EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];
            EXPECT_TRUE(failure.Contains("no touch area starts one")) << failure;
        } else {
            ASSERT_EQ(hook.messages.size(), 1u);
            EXPECT_TRUE(hook.messages[0].Contains("no touch area starts one")) << hook.messages[0];
        }
    }
}

// A booth that starts by itself with held preferences and a default profile
// that holds values too: the kiosk's line says both, the preferences first.
TEST_F(BoothWindowTest, HeldPreferencesAndADefaultProfileThatHoldsAreBothSaid)
{
    wxString config;
    ASSERT_TRUE(wxGetEnv("XDG_CONFIG_HOME", &config));
    const wxString preferences = config + "/Calvexa for Mac Preferences";
    WriteText(booth + "/party.xml",
              "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
              "<photoboothEvfMaxHeight>5000</photoboothEvfMaxHeight>"
              "</photobooth_settings></calvexa_mac>\n");
    const std::string lines = "StartPhotoboothOnConnect=1\nPhotoboothNumberOfRows=0\n"
                              "NumberOfPhotoboothImages=1\nPhotoboothEnableLiveView=0\n"
                              "PhotoboothImageDir=" + std::string(booth.utf8_str()) + "\n"
                              "PhotoboothProfile1={photoboothDir}/party.xml\n"
                              "PhotoboothDefaultProfile=1\n";
    WriteText(preferences, lines.c_str());
    wxString failure;
    hook.script = [&](CFullScreenDlg& window) {
        failure = window.FailureText();
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    testing::internal::CaptureStderr();
    Open("Canon EOS 5D Mark III");
    EXPECT_TRUE(PumpUntil([&] { return hook.fullScreenRuns == 1 && !failure.empty(); }));
    const std::string said = testing::internal::GetCapturedStderr();
    CloseFrame();
    frame = nullptr;
    wxRemoveFile(preferences);

    EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];
    const int rows = failure.Find("Rows 0 became 1");
    const int height = failure.Find("Live View height (pixels) 5000 became 1000");
    EXPECT_NE(rows, wxNOT_FOUND) << failure;
    EXPECT_NE(height, wxNOT_FOUND) << failure;
    EXPECT_LT(rows, height) << failure;
    // Each part reaches stderr once, where it arose.
    for (const char* part : {"Rows 0 became 1", "Live View height (pixels) 5000 became 1000"}) {
        const size_t first = said.find(part);
        EXPECT_NE(first, std::string::npos) << part << "\n" << said;
        EXPECT_EQ(said.find(part, first + 1), std::string::npos) << part << "\n" << said;
    }
}

// A booth that starts by itself into a folder it has to make, on a touch
// screen without a start area, with held preferences and a default profile
// that holds a value: the kiosk's line ends each notice with a stop, says
// what guests cannot do once, and names both files by their paths.
TEST_F(BoothWindowTest, TheStartLineOfABoothThatStartsByItselfSaysEachThingOnce)
{
    wxString config;
    ASSERT_TRUE(wxGetEnv("XDG_CONFIG_HOME", &config));
    const wxString preferences = config + "/Calvexa for Mac Preferences";
    const wxString profile = config + "/party.xml";
    // The booth's folder is not there yet: the booth makes it.
    const wxString folder = booth;
    ASSERT_TRUE(wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE));
    WriteText(profile, "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
                       "<photoboothEvfMaxHeight>5000</photoboothEvfMaxHeight>"
                       "<photoboothUseMouseToTrigger>5</photoboothUseMouseToTrigger>"
                       "</photobooth_settings></calvexa_mac>\n");
    const std::string lines = "StartPhotoboothOnConnect=1\nPhotoboothNumberOfRows=0\n"
                              "NumberOfPhotoboothImages=1\nPhotoboothEnableLiveView=0\n"
                              "PhotoboothUseMouseToTrigger=5\n"
                              "PhotoboothImageDir=" + std::string(folder.utf8_str()) + "\n"
                              "PhotoboothProfile1=" + std::string(profile.utf8_str()) + "\n"
                              "PhotoboothDefaultProfile=1\n";
    WriteText(preferences, lines.c_str());
    wxString failure;
    hook.script = [&](CFullScreenDlg& window) {
        failure = window.FailureText();
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    testing::internal::CaptureStderr();
    Open("Canon EOS 5D Mark III");
    EXPECT_TRUE(PumpUntil([&] { return hook.fullScreenRuns == 1 && !failure.empty(); }));
    const std::string said = testing::internal::GetCapturedStderr();
    CloseFrame();
    frame = nullptr;
    wxRemoveFile(preferences);

    EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];
    const size_t onStderr = said.find("no touch area starts one");
    EXPECT_NE(onStderr, std::string::npos) << said;
    EXPECT_EQ(said.find("no touch area starts one", onStderr + 1), std::string::npos) << "said twice:\n" << said;
    EXPECT_TRUE(failure.Contains("has been made: " + folder + ". Screen images were missing")) << failure;
    EXPECT_TRUE(failure.Contains("Out of range in " + preferences + ": Rows 0 became 1.")) << failure;
    EXPECT_TRUE(failure.Contains("Out of range in " + profile + ": Live View height (pixels) 5000 became 1000."))
        << failure;
    const wxString unanswerable = "no touch area starts one";
    const int first = failure.Find(unanswerable);
    EXPECT_NE(first, wxNOT_FOUND) << failure;
    EXPECT_EQ(failure.Mid(first + 1).Find(unanswerable), wxNOT_FOUND) << "said twice: " << failure;
}

namespace {

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const char kTouchStartProfile[] = "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
                                  "<photoboothUseMouseToTrigger>5</photoboothUseMouseToTrigger>";

}  // namespace

// A touch-only kiosk without a start area, told by every profile that leaves
// it so and by a slot whose profile cannot be read: two slot keys in a row
// put it on the kiosk's line once, every return to ready to a default
// profile says it there again after the session cleared the line, and
// stderr gets it once for the booth's run.
TEST_F(BoothWindowTest, WhatGuestsCannotDoIsSaidOnceThroughSlotKeysAndSessions)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothUseMouseToTrigger = TRIGGER_TOUCHSCREEN;
    SaveAllScreens(1);
    const std::string head = kTouchStartProfile;
    WriteText(booth + "/one.xml", (head + "<photoboothEvfMaxHeight>5000</photoboothEvfMaxHeight>"
                                          "</photobooth_settings></calvexa_mac>\n").c_str());
    WriteText(booth + "/plain.xml", (head + "</photobooth_settings></calvexa_mac>\n").c_str());
    frame->m_photoboothProfile[0] = "{photoboothDir}/one.xml";
    frame->m_photoboothProfile[1] = "{photoboothDir}/gone.xml";
    frame->m_photoboothProfile[2] = "{photoboothDir}/plain.xml";

    // The operator's booth with a default profile; the booth that starts by
    // itself without one says it on stderr as it starts.
    const struct {
        const char* what;
        int startedBy;
        int defaultProfile;
    } starts[] = {{"started by the operator", 0, 3}, {"started by itself", kBoothStartedByItself, 0}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        frame->m_photoboothDefaultProfile = start.defaultProfile;
        std::vector<std::pair<const char*, wxString>> lines;
        hook.script = [&](CFullScreenDlg& window) {
            frame->PhotoboothProfile(1);
            frame->PhotoboothProfile(2);
            lines.emplace_back("two slot keys", window.FailureText());
            for (const char* session : {"after a session", "after another session"}) {
                window.ClearFailure();
                window.PhotoboothReady();
                lines.emplace_back(session, window.FailureText());
            }
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            window.GetEventHandler()->ProcessEvent(key);
            return true;
        };
        const int runs = hook.fullScreenRuns;
        testing::internal::CaptureStderr();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(start.startedBy);
        frame->GetEventHandler()->ProcessEvent(command);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(hook.fullScreenRuns, runs + 1);
        ASSERT_EQ(lines.size(), 3u);
        const std::string unanswerable = "no touch area starts one";
        // After a session the default profile, applied again, says it again.
        for (size_t i = 0; i < (start.defaultProfile ? lines.size() : 1u); ++i)
            EXPECT_EQ(Occurrences(lines[i].second.utf8_string(), unanswerable), 1u)
                << lines[i].first << ": " << lines[i].second;
        EXPECT_EQ(Occurrences(said, unanswerable), 1u) << said;
        EXPECT_TRUE(lines[0].second.Contains("gone.xml (not found)")) << lines[0].second;
        // The profile's file is read once, in the first run.
        if (start.startedBy == 0) {
            EXPECT_TRUE(lines[0].second.Contains("5000 became 1000")) << lines[0].second;
        }
    }
}

// A slot key whose profile takes more photos than the booth started with:
// the countdown screens of the new photos that are missing are made as the
// booth makes them when it starts by itself, and the kiosk's line says so.
TEST_F(BoothWindowTest, ASlotKeyThatRaisesThePhotosMakesTheirCountdownScreens)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    SaveAllScreens(1);
    WriteText(booth + "/four.xml", "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
                                   "<numberOfPhotoboothImages>4</numberOfPhotoboothImages>"
                                   "</photobooth_settings></calvexa_mac>\n");
    frame->m_photoboothProfile[0] = "{photoboothDir}/four.xml";
    wxString line;
    hook.script = [&](CFullScreenDlg& window) {
        frame->PhotoboothProfile(1);
        line = window.FailureText();
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_EQ(hook.fullScreenRuns, 1);
    EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];
    EXPECT_EQ(frame->m_numberOfPhotoboothImages, 4);
    for (const char* name : {"/2.jpg", "/3.jpg", "/4.jpg"}) {
        wxImage screen;
        EXPECT_TRUE(screen.LoadFile(booth + name, wxBITMAP_TYPE_JPEG)) << name;
    }
    EXPECT_TRUE(line.Contains("Screen images were missing in " + booth + "; placeholders have been made: "
                              "2.jpg, 3.jpg, 4.jpg.")) << line;
}

// A ready screen that is a named pipe is never opened; the operator who
// started the booth read why in a box, and the guests who come after the
// first session (which cleared the kiosk's line) still read why the ready
// screen is black, in the same words, each time it comes back.
TEST_F(BoothWindowTest, ANamedPipeReadyScreenIsSaidAfterEverySession)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    SaveAllScreens(1);
    const wxString ready = booth + "/ready.jpg";
    ASSERT_TRUE(wxRemoveFile(ready));
    ASSERT_EQ(mkfifo(ready.fn_str(), 0644), 0);
    std::vector<wxString> lines;
    hook.script = [&](CFullScreenDlg& window) {
        lines.push_back(window.FailureText());
        for (int session = 0; session < 2; ++session) {
            // A session: its screens, then the ready screen again.
            window.ClearFailure();
            window.PhotoboothImage(booth + "/1.jpg", false);
            window.PhotoboothImage(booth + "/processing.jpg", false);
            window.PhotoboothReady();
            lines.push_back(window.FailureText());
        }
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    testing::internal::CaptureStderr();
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(hook.fullScreenRuns, 1);
    // The operator who started it read it in a box.
    ASSERT_EQ(hook.messages.size(), 1u);
    const wxString words = "The screen image " + ready + " is a named pipe, not a picture file: it is left as it is.";
    EXPECT_EQ(hook.messages[0], words);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "") << "the operator read it in the box";
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(wxString(lines[i]).Trim().Trim(false), words) << "after session " << i;
    EXPECT_EQ(Occurrences(said, "named pipe"), 0u) << "said in the box already:\n" << said;
}
