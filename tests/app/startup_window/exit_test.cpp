// Exit: the preferences are written first, with the windows' rectangles at
// that moment; then live view, the session and the camera SDK end in order.
#include "startup_fixture.h"

#include "app/preferences_dlg.h"
#include "liveview/evf_dialog.h"
#include "photobooth_settings/photobooth_settings_dlg.h"

#include <wx/fileconf.h>
#include <wx/wfstream.h>

#include <memory>

namespace {

// Position in the call log of the first call named `call` at or after
// `from` whose arguments satisfy `match`; -1 when there is none.
int FindCall(const std::vector<sim::CallRecord>& log, size_t from, const std::string& call,
             const std::function<bool(const std::vector<int64_t>&)>& match = nullptr)
{
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].call == call && (!match || match(log[i].args)))
            return static_cast<int>(i);
    return -1;
}

bool LiveViewOffWrite(const std::vector<int64_t>& args)
{
    // reference, property, parameter, size, value written
    return args.size() == 5 && args[1] == kEdsPropID_Evf_OutputDevice && (args[4] & 2) == 0;
}

std::unique_ptr<wxFileConfig> OpenPreferences()
{
    wxFileInputStream in(PreferencesPath());
    if (!in.IsOk())
        return nullptr;
    return std::make_unique<wxFileConfig>(in);
}

}  // namespace

TEST_F(StartupTest, ExitWritesEveryKeyWithTheGeometryAtExit)
{
    Start();
    frame->SetSize(60, 40, 900, 950);
    CEvfDialog::ms_windowPos = wxRect(1, 2, 3, 4);
    frame->m_evfDialog->SetSize(120, 110, 800, 560);
    const wxRect atExit = frame->GetScreenRect();
    Exit();

    std::unique_ptr<wxFileConfig> config = OpenPreferences();
    ASSERT_TRUE(config);
    for (const wxString& key : PreferenceKeys())
        EXPECT_TRUE(config->HasEntry(key)) << key;
    struct Row {
        const char* key;
        long value;
    };
    const Row rows[] = {
        {"MainWindowXpos", atExit.x},   {"MainWindowYpos", atExit.y}, {"MainWindowWidth", atExit.width},
        {"MainWindowHeight", atExit.height}, {"EvfDlgXpos", 120},     {"EvfDlgYpos", 110},
        {"EvfDlgWidth", 800},           {"EvfDlgHeight", 560},
    };
    for (const Row& row : rows)
        EXPECT_EQ(config->ReadLong(row.key, -12345), row.value) << row.key;
}

TEST_F(StartupTest, ExitEndsLiveViewThenTheSessionThenTheSdkAfterThePreferences)
{
    sim::CameraId body = sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    ASSERT_NE(frame->m_camera, nullptr);
    wxCommandEvent liveView(wxEVT_MENU, ID_MENU_LIVE_VIEW);
    frame->ProcessWindowEvent(liveView);
    ASSERT_TRUE(frame->m_evfDialog->m_evfShown);
    Settle();
    sim::ClearCallLog();

    int writtenAt = -1;
    bool savedFlag = false;
    g_preferencesWrittenObserver = [&](bool saved) {
        writtenAt = static_cast<int>(sim::CallLog().size());
        savedFlag = saved;
    };
    Exit();

    const std::vector<sim::CallRecord> log = sim::CallLog();
    ASSERT_GE(writtenAt, 0) << "the preferences were not written";
    EXPECT_TRUE(savedFlag);
    EXPECT_TRUE(wxFileName::FileExists(PreferencesPath()));
    // Nothing was taken down before the file was written.
    EXPECT_EQ(FindCall(std::vector<sim::CallRecord>(log.begin(), log.begin() + writtenAt), 0,
                       "EdsCloseSession"),
              -1);
    const int liveViewOff = FindCall(log, writtenAt, "EdsSetPropertyData", LiveViewOffWrite);
    const int sessionClosed = FindCall(log, writtenAt, "EdsCloseSession");
    const int sdkTerminated = FindCall(log, writtenAt, "EdsTerminateSDK");
    ASSERT_NE(liveViewOff, -1);
    ASSERT_NE(sessionClosed, -1);
    ASSERT_NE(sdkTerminated, -1);
    EXPECT_LT(liveViewOff, sessionClosed);
    EXPECT_LT(sessionClosed, sdkTerminated);
    EXPECT_EQ(static_cast<size_t>(sdkTerminated), log.size() - 1) << "a call after the SDK ended";
    EXPECT_FALSE(sim::SessionOpen(body));
}

TEST_F(StartupTest, ExitWithoutACameraWritesTheFileAndEndsTheSdk)
{
    Start();
    sim::ClearCallLog();
    bool written = false;
    g_preferencesWrittenObserver = [&](bool saved) { written = saved; };
    Exit();
    EXPECT_TRUE(written);
    const std::vector<sim::CallRecord> log = sim::CallLog();
    EXPECT_EQ(FindCall(log, 0, "EdsCloseSession"), -1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().call, "EdsTerminateSDK");
}

// The close box takes the same road as Exit.
TEST_F(StartupTest, CloseBoxWritesThePreferences)
{
    Start();
    bool written = false;
    g_preferencesWrittenObserver = [&](bool saved) { written = saved; };
    frame->Close(false);
    ASSERT_TRUE(PumpUntil([this] { return !wxTopLevelWindows.Find(frame); }));
    frame = nullptr;
    EXPECT_TRUE(written);
}

// A folder where the file should be: the save fails, the user is told once,
// and the rest of the exit still runs.
TEST_F(StartupTest, FailedSaveIsShownAndExitGoesOn)
{
    Start();
    wxFileName::Mkdir(PreferencesPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    sim::ClearCallLog();
    bool saved = true;
    g_preferencesWrittenObserver = [&](bool ok) { saved = ok; };
    Exit();
    EXPECT_FALSE(saved);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].Contains(PreferencesPath())) << recorder.boxes[0];
    const std::vector<sim::CallRecord> log = sim::CallLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().call, "EdsTerminateSDK");
}

// A save that fails at Preferences OK is told once, with what it means: the
// run's settings are not kept. Exit, which fails the same way, tells nothing
// more.
TEST_F(StartupTest, FailedSaveIsToldOnceAndSaysTheSettingsAreNotKept)
{
    Start();
    wxFileName::Mkdir(PreferencesPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    recorder.onDialog = [](wxDialog* dialog) {
        return dynamic_cast<CPreferencesDlg*>(dialog) ? wxID_OK : wxID_CANCEL;
    };
    testing::internal::CaptureStderr();
    for (int ok = 0; ok < 2; ++ok) {
        wxCommandEvent command(wxEVT_MENU, wxID_PREFERENCES);
        frame->ProcessWindowEvent(command);
    }
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].StartsWith("Error writing file: " + PreferencesPath())) << recorder.boxes[0];
    EXPECT_TRUE(recorder.boxes[0].EndsWith("\nThis run's settings are not kept.")) << recorder.boxes[0];
    bool saved = true;
    g_preferencesWrittenObserver = [&](bool ok) { saved = ok; };
    Exit();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_EQ(recorder.boxes.size(), 1u) << "asked again at exit";
}

// A shot handed to a release worker is sent before the session closes.
TEST_F(StartupTest, ExitWaitsForAReleaseWorker)
{
    sim::CameraId body = sim::AttachCamera("Canon EOS 40D");
    Start();
    ASSERT_NE(frame->m_camera, nullptr);
    ASSERT_FALSE(frame->m_camera->PressShutterSupported());
    sim::SetDelay("EdsSendCommand", std::chrono::milliseconds(200));
    sim::ClearCallLog();
    frame->m_camera->Release();
    Exit();
    const std::vector<sim::CallRecord> log = sim::CallLog();
    const int shot = FindCall(log, 0, "EdsSendCommand", [](const std::vector<int64_t>& args) {
        return args.size() >= 2 && args[1] == kEdsCameraCommand_TakePicture;
    });
    const int closed = FindCall(log, 0, "EdsCloseSession");
    ASSERT_NE(shot, -1);
    ASSERT_NE(closed, -1);
    EXPECT_LT(shot, closed);
    EXPECT_EQ(sim::ShotsTaken(body), 1);
}

// OK in Preferences and in Photobooth Settings (with its touch areas and
// layout) writes the file at once: a kill before exit loses nothing.
TEST_F(StartupTest, SettingsAcceptedWithOkAreWrittenAtOnce)
{
    Start();
    wxFileName::Mkdir(configHome, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    recorder.onDialog = [](wxDialog* dialog) {
        if (auto* preferences = dynamic_cast<CPreferencesDlg*>(dialog))
            preferences->m_filenamePrefix = wxS("evening");
        if (auto* booth = dynamic_cast<CPhotoboothSettingsDlg*>(dialog)) {
            booth->m_photoboothTouchscreenButtons[0] = {3, wxRect(10, 20, 30, 40)};
            booth->m_photoboothCustomLayoutSlots[0].m_rect = wxRect(5, 6, 70, 80);
        }
        return wxID_OK;
    };
    struct Row {
        int command;
        const char* key;
        long value;  // -1: a text key, checked for "evening"
    };
    const Row rows[] = {
        {wxID_PREFERENCES, "FilenamePrefix", -1},
        {ID_MENU_PHOTOBOOTH_SETTINGS, "PhotoboothTouchscreenButtons1Right", 40},
        {ID_MENU_PHOTOBOOTH_SETTINGS, "PhotoboothCustomLayout1Bottom", 86},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        wxRemoveFile(PreferencesPath());
        wxCommandEvent command(wxEVT_MENU, row.command);
        frame->ProcessWindowEvent(command);
        std::unique_ptr<wxFileConfig> config = OpenPreferences();
        ASSERT_TRUE(config) << "nothing was written on OK";
        config->SetExpandEnvVars(false);
        if (row.value < 0)
            EXPECT_EQ(config->Read(row.key, wxString()), "evening");
        else
            EXPECT_EQ(config->ReadLong(row.key, -1), row.value);
    }
    EXPECT_TRUE(recorder.boxes.empty());
}
