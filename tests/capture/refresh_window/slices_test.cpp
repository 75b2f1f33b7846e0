// The settings refresh of a camera slow to answer, read a slice at a time
// between the window's events (m_refreshSliceMs 0: one part a slice): on
// every path that refreshes, with the values an unsliced refresh shows, with
// the user picking meanwhile, a shot or the camera going in the middle.
#include "refresh_fixture.h"

#include "capture/settings_refresh_rules.h"
#include "common/wait.h"

#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

int Reads()
{
    return sim::CountCalls("EdsGetPropertyData");
}

class SlicedRefreshTest : public RefreshWindowTest {
protected:
    wxChoice* Choices(int i) const
    {
        wxChoice* const choices[] = {frame->m_exposureModeChoice, frame->m_tvChoice,          frame->m_avChoice,
                                     frame->m_isoChoice,          frame->m_exposureCompChoice,
                                     frame->m_flashExpCompChoice, frame->m_sizeQualityChoice,
                                     frame->m_whiteBalanceChoice, frame->m_colorTempChoice,
                                     frame->m_meteringModeChoice, frame->m_driveModeChoice,
                                     frame->m_afModeChoice,       frame->m_pictureStyleChoice};
        return choices[i];
    }

    // Everything a refresh shows or keeps, one line each.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        shown.push_back(frame->GetTitle().utf8_string());
        for (wxStaticText* line : {frame->m_statusText, frame->m_aeLockButtonText, frame->m_mirrorLockupStatusText,
                                   frame->m_exposureModeText})
            shown.push_back(line->GetLabel().utf8_string() + (line->IsShown() ? " shown" : " hidden"));
        for (int i = 0; i < kSettingChoiceCount; ++i) {
            wxChoice* choice = Choices(i);
            std::string entries;
            for (const wxString& label : Labels(choice))
                entries += label.utf8_string() + "|";
            shown.push_back(std::to_string(i) + ": " + entries + " selected " +
                            std::to_string(choice->GetSelection()) + (choice->IsEnabled() ? " on" : " off") +
                            (choice->IsShown() ? " shown" : " hidden"));
        }
        shown.push_back("steps " + std::to_string(frame->m_exposureStepsPerStop) + " " +
                        std::to_string(frame->m_expCompStepsPerStop));
        shown.push_back("creative " + std::to_string(frame->m_creativeMode) + " movie " +
                        std::to_string(frame->m_movieSize));
        if (frame->m_camera)
            shown.push_back("bulb " + std::to_string(frame->m_camera->m_bulbMode.load()));
        return shown;
    }

    // The lists as a camera that went leaves them.
    void EmptyLists()
    {
        for (int i = 0; i < kSettingChoiceCount; ++i) {
            frame->m_pseudoEntries.Clear(i);
            Choices(i)->Clear();
        }
        for (wxStaticText* line : {frame->m_statusText, frame->m_aeLockButtonText, frame->m_mirrorLockupStatusText})
            line->SetLabel(wxString());
    }

    // What a refresh read in one slice shows of the camera as it is now.
    std::vector<std::string> ShownReadAtOnce()
    {
        const int slice = frame->m_refreshSliceMs;
        frame->m_refreshSliceMs = std::numeric_limits<int>::max();
        EmptyLists();
        frame->UpdateSettings(0);
        frame->m_refreshSliceMs = slice;
        EXPECT_FALSE(frame->SettingsRefreshRunning());
        return Shown();
    }

    // Lets the window's events run, the refresh's timer among them, until
    // the refresh has read everything.
    bool FinishByEvents()
    {
        const auto deadline = StateWaitDeadline();
        while (frame->SettingsRefreshRunning()) {
            if (StateWaitOver(deadline))
                return false;
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        return true;
    }

    // Reads the slices one after the other, as the timer would.
    bool FinishBySlices(int most = 10000)
    {
        for (int slice = 0; slice < most && frame->SettingsRefreshRunning(); ++slice)
            frame->RunRefreshSlice();
        return !frame->SettingsRefreshRunning();
    }

    // The camera goes as the window learns it from the camera; the window
    // deletes it.
    void CameraGoesAway()
    {
        frame->m_autoReconnect = true;  // no box
        frame->CameraShutdown(0);
        camera = nullptr;
    }
};

// Every path that refreshes the settings reads only a slice before the
// window's events have their turn (a connection also opens the session),
// and the slices that follow show what one refresh read at once shows.
TEST_F(SlicedRefreshTest, ASlowCameraIsReadASliceAtATimeOnEveryPath)
{
    struct Row {
        const char* what;
        bool connection;
        int mostReads;
        std::function<void()> act;
        std::function<void()> before;
    };
    const Row rows[] = {
        {"a refresh of everything", false, 3, [this] { frame->UpdateSettings(0); }, nullptr},
        {"every description changed", false, 3, [this] { frame->UpdateSettings(0xFFFF); },
         nullptr},
        {"the end of a shot", false, 3, [this] { frame->FinishedTakingPhoto(); }, nullptr},
        {"the dial turned, with its events", false, 9,
         [this] {
             sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, 1);  // Tv
             Deliver();
         },
         nullptr},
        {"the booth's end", false, 3, [this] { frame->RefreshDeferredSettings(); },
         [this] {
             // What a refresh under the kiosk left for later.
             frame->m_refreshQueue.Ask(kRefreshAll, true);
             ASSERT_TRUE(FinishBySlices());
             ASSERT_NE(0u, frame->m_refreshQueue.Later());
         }},
        {"Connect", true, 16, [this] { frame->Connect(); }, nullptr},
        {"the start-up event", true, 16,
         [this] {
             wxCommandEvent event;
             frame->OnStartupEvent(event);
         },
         nullptr},
        {"the main timer's Auto Reconnect", true, 16,
         [this] {
             wxTimerEvent tick(frame->m_timer);
             frame->OnTimer(tick);
         },
         nullptr},
        {"Connect to Camera", true, 16,
         [this] {
             wxCommandEvent event;
             frame->OnMenuConnectClick(event);
         },
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame->m_refreshSliceMs = std::numeric_limits<int>::max();
        Reconnect("Canon EOS 5D Mark III");
        if (row.connection) {
            CameraGoesAway();
            frame->m_autoReconnect = true;
        } else {
            EmptyLists();
        }
        frame->m_refreshSliceMs = 0;
        if (row.before)
            row.before();
        const int before = Reads();
        row.act();
        if (row.connection) {
            ASSERT_NE(nullptr, frame->m_camera);
            camera = frame->m_camera;
        }
        EXPECT_LE(Reads() - before, row.mostReads);
        EXPECT_TRUE(frame->SettingsRefreshRunning()) << "the rest waits for the next slices";
        ASSERT_TRUE(FinishByEvents());
        const std::vector<std::string> sliced = Shown();
        EXPECT_EQ(sliced, ShownReadAtOnce());
        frame->m_autoReconnect = false;
    }
}

// Each body's lists, lines and numbers come out of the slices as out of one
// refresh read at once, custom functions and live-view focus included.
TEST_F(SlicedRefreshTest, EachBodyShowsTheSameReadInSlices)
{
    struct Row {
        const char* body;
        std::vector<std::pair<int32_t, uint32_t>> customFunctions;
        bool liveView;
    };
    const Row rows[] = {
        {"Canon EOS 5D", {{6, 1}, {12, 1}}, false},
        {"Canon EOS 40D", {{0x101, 1}, {0x60F, 1}}, false},
        {"Canon EOS 7D", {{0x60F, 1}}, true},
        {"Canon EOS-1D X", {{0x101, 1}}, false},
        {"Canon EOS 600D", {{0x401, 2}}, true},
        {"Canon EOS 60D", {{0x701, 8}, {0x801, 8}}, false},
        {"Canon EOS 30D", {{4, 1}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        frame->m_refreshSliceMs = std::numeric_limits<int>::max();
        Reconnect(row.body);
        for (const auto& cf : row.customFunctions)
            sim::SetCustomFunction(cameraId, cf.first, cf.second);
        liveView.running = row.liveView;
        EmptyLists();
        frame->m_refreshSliceMs = 0;
        frame->UpdateSettings(0);
        ASSERT_TRUE(FinishBySlices());
        const std::vector<std::string> sliced = Shown();
        EXPECT_EQ(sliced, ShownReadAtOnce());
        liveView.running = false;
    }
}

// A pick made while the refresh is read in slices stays, whether the pass
// has read that list already (the camera's event has it read again) or has
// not come to it yet: no older read comes after it.
TEST_F(SlicedRefreshTest, AChoiceTheUserPicksDuringTheSlicesStays)
{
    for (bool alreadyRead : {true, false}) {
        SCOPED_TRACE(alreadyRead ? "a list already read" : "a list not read yet");
        frame->m_refreshSliceMs = std::numeric_limits<int>::max();
        Reconnect("Canon EOS 5D Mark III");
        frame->m_refreshSliceMs = 0;
        wxChoice* choice = alreadyRead ? frame->m_tvChoice : frame->m_pictureStyleChoice;
        const EdsPropertyID id = alreadyRead ? kEdsPropID_Tv : kEdsPropID_PictureStyle;
        const auto handler = alreadyRead ? &CalvexaWin::OnTvChoiceSelected : &CalvexaWin::OnPictureStyleChoiceSelected;
        const int selected = choice->GetSelection();
        ASSERT_GE(selected, 0);
        const int count = static_cast<int>(choice->GetCount());
        // The camera moved on by itself before the refresh, without a word.
        const int32_t cameraValue = ChoiceItemValue(choice, static_cast<unsigned>((selected + 1) % count));
        const int32_t picked = ChoiceItemValue(choice, static_cast<unsigned>((selected + 2) % count));
        sim::SetPropertyValue(cameraId, id, static_cast<uint32_t>(cameraValue), false);

        frame->UpdateSettings(0);
        if (alreadyRead) {
            for (int slice = 0; slice < 1000 && ShownValue(choice) != cameraValue; ++slice)
                frame->RunRefreshSlice();
            ASSERT_EQ(cameraValue, ShownValue(choice)) << "the pass read the list";
        }
        ASSERT_TRUE(frame->SettingsRefreshRunning());
        Choose(choice, picked, handler);
        Deliver();
        ASSERT_TRUE(FinishBySlices());
        EXPECT_EQ(picked, ShownValue(choice));
        EXPECT_EQ(static_cast<uint32_t>(picked), sim::PropertyValue(cameraId, id));
    }
}

// Mirror lock-up switched while the custom functions are read in pieces,
// after the piece that holds it: the camera's event starts the read over,
// so the first custom functions the window takes over already have it.
TEST_F(SlicedRefreshTest, MirrorLockupSwitchedDuringTheCustomFunctionsIsShownWithThem)
{
    frame->m_refreshSliceMs = 0;
    Connect("Canon EOS 7D");
    // The title, then the custom functions up to 0x60F (the 100th).
    for (int slice = 0; slice < 100; ++slice)
        frame->RunRefreshSlice();
    ASSERT_TRUE(camera->m_shutterButtonFunction.empty()) << "the custom functions are not all read yet";
    wxCommandEvent event;
    frame->OnMluMenuClick(event);
    Deliver();
    for (int slice = 0; slice < 1000 && camera->m_shutterButtonFunction.empty(); ++slice)
        frame->RunRefreshSlice();
    ASSERT_FALSE(camera->m_shutterButtonFunction.empty());
    EXPECT_TRUE(camera->MLU());
    EXPECT_EQ(frame->m_mirrorLockupStatusText->GetLabel(), "Mirror lockup: ENABLED");
    EXPECT_TRUE(frame->m_mirrorLockupStatusText->IsShown());
    ASSERT_TRUE(FinishBySlices());
}

// The camera going in the middle of the slices ends them: nothing more is
// read, the lists are those of no camera, and a camera that comes is read
// whole.
TEST_F(SlicedRefreshTest, ACameraThatGoesInTheMiddleEndsTheSlices)
{
    enum class Goes { ShutdownHandled, UnpluggedNotYetHandled, DisconnectedThenAnotherComes };
    for (Goes goes : {Goes::ShutdownHandled, Goes::UnpluggedNotYetHandled, Goes::DisconnectedThenAnotherComes}) {
        SCOPED_TRACE(static_cast<int>(goes));
        frame->m_refreshSliceMs = std::numeric_limits<int>::max();
        Reconnect("Canon EOS 5D Mark III");
        EmptyLists();
        frame->m_refreshSliceMs = 0;
        frame->UpdateSettings(0);
        for (int slice = 0; slice < 5; ++slice)
            frame->RunRefreshSlice();
        ASSERT_TRUE(frame->SettingsRefreshRunning());
        switch (goes) {
        case Goes::ShutdownHandled: {
            frame->m_autoReconnect = true;
            sim::DetachCamera(cameraId);
            Deliver();
            camera = nullptr;  // the window deleted it
            ASSERT_EQ(nullptr, frame->m_camera);
            EXPECT_FALSE(frame->SettingsRefreshRunning());
            EXPECT_FALSE(frame->m_refreshSliceTimer && frame->m_refreshSliceTimer->IsRunning());
            const int before = Reads();
            frame->RunRefreshSlice();
            wxTheApp->Yield(true);
            EXPECT_EQ(before, Reads()) << "nothing is read once the camera has gone";
            EXPECT_EQ(0u, frame->m_tvChoice->GetCount());
            EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
            frame->m_autoReconnect = false;
            break;
        }
        case Goes::UnpluggedNotYetHandled:
            sim::DetachCamera(cameraId);
            // Every read fails now; the slices end all the same.
            ASSERT_TRUE(FinishBySlices());
            frame->m_autoReconnect = true;
            Deliver();
            camera = nullptr;
            EXPECT_EQ(nullptr, frame->m_camera);
            EXPECT_EQ(0u, frame->m_tvChoice->GetCount());
            frame->m_autoReconnect = false;
            break;
        case Goes::DisconnectedThenAnotherComes: {
            wxCommandEvent menu;
            frame->OnMenuConnectClick(menu);  // disconnects
            camera = nullptr;
            EXPECT_FALSE(frame->SettingsRefreshRunning());
            sim::DetachCamera(cameraId);  // its shutdown reaches nobody now
            cameraId = sim::AttachCamera("Canon EOS 40D");
            frame->OnMenuConnectClick(menu);  // connects
            ASSERT_NE(nullptr, frame->m_camera);
            camera = frame->m_camera;
            ASSERT_TRUE(FinishBySlices());
            const std::vector<std::string> sliced = Shown();
            EXPECT_EQ(sliced, ShownReadAtOnce());
            EXPECT_NE(std::string::npos, sliced[0].find("Canon EOS 40D"));
            break;
        }
        }
    }
}

// A shot that starts in the middle holds the slices (nothing is read during
// it, nor during a download); its end goes on with the refresh.
TEST_F(SlicedRefreshTest, AShotOrADownloadHoldsTheSlicesUntilItEnds)
{
    Reconnect("Canon EOS 5D Mark III");
    EmptyLists();
    frame->m_refreshSliceMs = 0;
    frame->UpdateSettings(0);
    for (int slice = 0; slice < 3; ++slice)
        frame->RunRefreshSlice();
    const int before = Reads();
    frame->m_busy = true;
    frame->RunRefreshSlice();
    frame->m_busy = false;
    camera->Downloading(true);
    frame->RunRefreshSlice();
    EXPECT_EQ(before, Reads());
    EXPECT_TRUE(frame->SettingsRefreshRunning());
    camera->Downloading(false);
    frame->FinishedTakingPhoto();
    ASSERT_TRUE(FinishByEvents());
    const std::vector<std::string> sliced = Shown();
    EXPECT_EQ(sliced, ShownReadAtOnce());
}

}  // namespace
