// The live-view window as the main window uses it: starting, the frame tick
// and its gates, the close request, keys.
#include "liveview_fixture.h"

#include "app/preferences.h"
#include "liveview/evf_geometry.h"
#include "common/wait.h"
#include "liveview/normal_rect_memory.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/file.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST_F(LiveViewWindowTest, ShortIntervalsRunAtFiftyAndAreKept)
{
    for (int stored : {20, 0, -5}) {
        Open("Canon EOS 5D Mark III");
        CEvfDialog::ms_evfIntervalInMS = stored;
        evf->ShowEvf();
        EXPECT_TRUE(evf->m_timer.IsRunning()) << stored;
        EXPECT_EQ(evf->m_timer.GetInterval(), 50) << stored;
        EXPECT_EQ(CEvfDialog::ms_evfIntervalInMS, 50) << stored;
        evf->Close(false);
    }
}

// An interval slower than a frame a second runs at one, and is kept so.
TEST_F(LiveViewWindowTest, LongIntervalsRunAtASecondAndAreKept)
{
    for (int stored : {1001, 1000000}) {
        Open("Canon EOS 5D Mark III");
        CEvfDialog::ms_evfIntervalInMS = stored;
        evf->ShowEvf();
        EXPECT_TRUE(evf->m_timer.IsRunning()) << stored;
        EXPECT_EQ(evf->m_timer.GetInterval(), 1000) << stored;
        EXPECT_EQ(CEvfDialog::ms_evfIntervalInMS, 1000) << stored;
        evf->Close(false);
    }
    CEvfDialog::ms_evfIntervalInMS = 100;
}

TEST_F(LiveViewWindowTest, MenuOpensFramesChangeAndCloseEndsLiveView)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    ASSERT_TRUE(evf->IsShown());
    ASSERT_TRUE(evf->m_evfRunning);
    EXPECT_TRUE(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2u);

    // Frames come from the real timer.
    for (const auto deadline = StateWaitDeadline(); Downloads() < 3 && !StateWaitOver(deadline);) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    ASSERT_GE(Downloads(), 3);
    ASSERT_NE(evf->m_evfBitmap->m_bitmap, nullptr);
    const wxImage first = evf->m_evfBitmap->m_bitmap->ConvertToImage();
    Tick();
    Tick();
    const wxImage later = evf->m_evfBitmap->m_bitmap->ConvertToImage();
    ASSERT_EQ(first.GetSize(), later.GetSize());
    EXPECT_NE(0, memcmp(first.GetData(), later.GetData(), first.GetWidth() * first.GetHeight() * 3))
        << "the picture does not move";

    evf->Close(false);
    Settle();
    EXPECT_FALSE(evf->IsShown());
    EXPECT_FALSE(evf->m_evfRunning);
    EXPECT_FALSE(evf->m_timer.IsRunning());
    EXPECT_FALSE(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2u);
    EXPECT_EQ(evf->m_evfStream, nullptr);
    EXPECT_EQ(evf->m_evfImageRef, nullptr);
}

TEST_F(LiveViewWindowTest, NothingFetchedWhileBusyOrDownloading)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    evf->m_timer.Stop();
    frame->m_busy = true;
    Tick();
    EXPECT_EQ(Downloads(), 0);
    frame->m_busy = false;
    frame->m_camera->Downloading(true);
    Tick();
    EXPECT_EQ(Downloads(), 0);
    frame->m_camera->Downloading(false);
    Tick();
    EXPECT_EQ(Downloads(), 1);
}

TEST_F(LiveViewWindowTest, NotReadyRestartsLiveViewOnlyWhenOff)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    evf->m_timer.Stop();
    sim::InjectFailure("EdsDownloadEvfImage", EDS_ERR_OBJECT_NOTREADY, 1);
    Tick();
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_EvfStart), 0);

    // The camera dropped its output to the computer.
    sim::SetPropertyValue(body, kEdsPropID_Evf_OutputDevice, 0, false);
    sim::InjectFailure("EdsDownloadEvfImage", EDS_ERR_OBJECT_NOTREADY, 1);
    Tick();
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_EvfStart), 1);
    EXPECT_TRUE(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2u);
}

TEST_F(LiveViewWindowTest, LiveViewAfStoppedByATickAfterThreeSeconds)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    evf->m_timer.Stop();
    evf->m_evfAfStartTime = static_cast<long>(time(nullptr)) - 2;
    Tick();
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_DoEvfAf), 0);
    EXPECT_NE(evf->m_evfAfStartTime, 0);
    evf->m_evfAfStartTime = static_cast<long>(time(nullptr)) - 4;
    frame->m_busy = true;
    Tick();
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_DoEvfAf), 0);
    frame->m_busy = false;
    Tick();
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_DoEvfAf), 1);
    EXPECT_EQ(evf->m_evfAfStartTime, 0);
}

TEST_F(LiveViewWindowTest, SpaceReleasesOnceAndEscOnlyCloses)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    evf->m_timer.Stop();

    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetEventObject(evf);
    evf->GetEventHandler()->ProcessEvent(space);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 1);

    // From a focused control, the shortcut table's command.
    Command(wxEVT_MENU, ID_EVF_RELEASE);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 2);

    wxKeyEvent esc(wxEVT_KEY_DOWN);
    esc.m_keyCode = WXK_ESCAPE;
    esc.SetEventObject(evf);
    evf->GetEventHandler()->ProcessEvent(esc);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    EXPECT_FALSE(evf->IsShown());
    EXPECT_FALSE(evf->m_evfRunning);

    // Esc through the shortcut table (a control has the focus) closes too.
    StartLiveView();
    Command(wxEVT_MENU, wxID_CANCEL);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    EXPECT_FALSE(evf->m_evfRunning);
}

TEST_F(LiveViewWindowTest, CloseKeepsTheRectangleUnlessIconised)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    evf->SetSize(wxRect(120, 80, 800, 560));
    Settle();
    evf->Close(false);
    Settle();
    EXPECT_EQ(CEvfDialog::ms_windowPos.GetSize(), wxSize(800, 560));

    StartLiveView();
    const wxRect kept = CEvfDialog::ms_windowPos;
    evf->Iconize(true);
    for (int i = 0; i < 100 && !evf->IsIconized(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    if (!evf->IsIconized())
        GTEST_SKIP() << "this display does not iconise windows";
    evf->SetSize(300, 300);
    evf->Close(false);
    Settle();
    EXPECT_EQ(CEvfDialog::ms_windowPos, kept);
}

// On a display with a window manager (tools/window_manager.sh), which
// maximises the window and tells its new geometry and its new state apart, in
// an order of its own.
class LiveViewWindowManagerTest : public LiveViewWindowTest {
protected:
    void SetUp() override
    {
        LiveViewWindowTest::SetUp();
        if (!getenv("CALVEXA_WINDOW_MANAGER"))
            GTEST_SKIP() << "no window manager on this display (tools/window_manager.sh)";
    }

    // Lets the window manager's answer in; false when it has not come after
    // a bound far beyond what a busy machine takes.
    template <typename Done>
    static bool WaitFor(Done done)
    {
        for (int i = 0; i < 2000 && !done(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return done();
    }

    // The live-view window's rectangle on the screen, not the toolkit's
    // record of what it asked for.
    wxRect ScreenRect() const { return wxRect(evf->GetScreenPosition(), evf->GetSize()); }

    // Until the window's rectangle has stayed the same for a while.
    bool WaitUntilStill()
    {
        wxRect last = ScreenRect();
        int still = 0;
        return WaitFor([&] {
            const wxRect now = ScreenRect();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 40;
        });
    }
};

// Exit asks the live-view window for its normal rectangle and stores it,
// whether the window was maximised and closed with its close box before
// (hidden, the window manager no longer calls it maximised), is still
// maximised, or is iconised.
TEST_F(LiveViewWindowManagerTest, MaximisedWindowKeepsItsNormalRectangle)
{
    enum class AtExit { ClosedByItsBox, Maximised, Iconised };
    const struct {
        const char* name;
        AtExit state;
    } rows[] = {
        {"maximised, closed with its close box, then Exit", AtExit::ClosedByItsBox},
        {"Exit while maximised", AtExit::Maximised},
        {"maximised, iconised, then Exit", AtExit::Iconised},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (wxFileExists(PreferencesPath()))
            wxRemoveFile(PreferencesPath());
        Open("Canon EOS 5D Mark III");
        StartLiveView();
        // The window manager frames the window it maps, and the toolkit then
        // fits the window to the frame, undoing a rectangle set before: the
        // rectangle is set again until it holds.
        const wxRect wanted(120, 80, 800, 560);
        for (int attempt = 0; attempt < 5 && evf->NormalRect() != wanted; ++attempt) {
            evf->SetSize(wanted);
            ASSERT_TRUE(WaitFor([&] { return ScreenRect() == wanted; }));
            ASSERT_TRUE(WaitUntilStill());
            Settle();
        }
        const wxRect normal = evf->NormalRect();
        ASSERT_EQ(normal, wanted);
        // A user's resize is not a step of the maximising that follows it.
        wxMilliSleep(NormalRectMemory::kTakenBackMs + 100);
        evf->Maximize(true);
        ASSERT_TRUE(WaitFor([&] { return evf->IsMaximized() && evf->GetSize() != wanted.GetSize(); }));
        Settle();
        EXPECT_EQ(evf->NormalRect(), normal);
        switch (row.state) {
        case AtExit::ClosedByItsBox:
            evf->Close(false);
            Settle();
            EXPECT_EQ(CEvfDialog::ms_windowPos, normal) << "what closing keeps";
            // The window manager lets go of a hidden window's state.
            ASSERT_TRUE(WaitFor([&] { return !evf->IsMaximized(); }));
            break;
        case AtExit::Maximised:
            break;
        case AtExit::Iconised:
            evf->Iconize(true);
            ASSERT_TRUE(WaitFor([&] { return evf->IsIconized(); }));
            break;
        }
        ASSERT_TRUE(WaitUntilStill());
        Settle();
        // What Exit asks, then Exit itself and the file it writes.
        EXPECT_EQ(evf->NormalRect(), normal) << "what Exit asks";
        Close();
        CEvfDialog::ms_windowPos = wxRect();
        CalvexaSettings stored;
        stored.SetDefaults();
        ASSERT_TRUE(ReadPreferences(stored, PreferencesPath()));
        EXPECT_EQ(CEvfDialog::ms_windowPos, normal) << "what the preferences hold";
        CEvfDialog::SetDefaults();
    }
}

// A rectangle saved on a larger display, too high (EvfDlgHeight=99999) or
// off every display opens wholly on the display, as the main window does; a
// place on the display is kept. What it opened at is what is kept again.
TEST_F(LiveViewWindowTest, SavedRectangleOpensOnTheDisplay)
{
    const struct {
        const char* name;
        wxRect saved;
        // The saved place is kept (it lies on the display).
        bool placeKept;
    } rows[] = {
        {"EvfDlgHeight=99999", wxRect(200, 100, 617, 99999), true},
        {"saved on a larger display", wxRect(2400, 1500, 1600, 1200), false},
        {"larger than the display both ways", wxRect(10, 10, 5000, 5000), true},
        {"left of the display", wxRect(-3000, 100, 617, 535), false},
        {"hangs off the bottom right", wxRect(1000, 900, 617, 535), true},
        {"fits", wxRect(200, 100, 617, 535), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The start reads the rectangle from the preferences file, which the
        // window before writes at its exit.
        Close();
        wxFile file(PreferencesPath(), wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxString::Format("EvfDlgXpos=%d\nEvfDlgYpos=%d\nEvfDlgWidth=%d\nEvfDlgHeight=%d\n",
                                    row.saved.x, row.saved.y, row.saved.width, row.saved.height));
        file.Close();
        Open("Canon EOS 5D Mark III", true);
        const int display = wxDisplay::GetFromWindow(frame);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
        const wxRect opened = evf->GetRect();
        EXPECT_TRUE(area.Contains(opened)) << opened.x << "," << opened.y << " " << opened.width << "x"
                                           << opened.height << " in " << area.width << "x" << area.height;
        if (row.placeKept && row.saved.GetRight() < area.GetRight() && row.saved.GetBottom() < area.GetBottom()) {
            EXPECT_EQ(opened.GetTopLeft(), row.saved.GetTopLeft());
        }
        StartLiveView();
        ASSERT_TRUE(evf->IsShown());
        const wxRect shown(evf->GetScreenPosition(), evf->GetSize());
        EXPECT_TRUE(area.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x"
                                          << shown.height;
        evf->Close(false);
        Settle();
        EXPECT_TRUE(area.Contains(CEvfDialog::ms_windowPos)) << "what is kept";
    }
    wxRemoveFile(PreferencesPath());
}

// A stored (or dragged) height too low for the row of controls and a picture
// above it: the window keeps a usable picture.
TEST_F(LiveViewWindowTest, LowWindowKeepsAUsablePicture)
{
    Open("Canon EOS 5D Mark III");
    auto* low = new CEvfDialog(frame, wxID_ANY, wxS("Live View"), wxPoint(100, 100), wxSize(617, 200),
                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    low->Layout();
    EXPECT_GE(low->m_evfBitmap->GetSize().y, kEvfMinPictureHeight) << "as stored";
    low->SetSize(617, 200);
    low->Layout();
    EXPECT_GE(low->m_evfBitmap->GetSize().y, kEvfMinPictureHeight) << "dragged";
    low->Destroy();
    Settle();
}

// A window built at the first-run size, or narrowed by the user later, shows
// the row under the picture whole: no control squeezed below its own size
// or cut off at the window's edge.
TEST_F(LiveViewWindowTest, ControlsRowNeverCutOff)
{
    Open("Canon EOS 5D Mark III");
    const wxRect firstRun(200, 100, 617, 535);
    auto* fresh = new CEvfDialog(frame, wxID_ANY, wxS("Live View"), firstRun.GetPosition(), firstRun.GetSize(),
                                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    const auto whole = [](CEvfDialog* window, const char* when) {
        window->Layout();
        const wxRect client(window->GetClientSize());
        for (int id : {ID_EVF_NAVIGATOR, ID_EVF_HISTOGRAM, ID_EVF_FAR3, ID_EVF_ZOOM_CHECKBOX}) {
            wxWindow* control = window->FindWindow(id);
            ASSERT_NE(control, nullptr) << id;
            const wxRect at = control->GetRect();
            EXPECT_TRUE(client.Contains(at)) << when << ": control " << id << " ends at " << at.GetRight()
                                             << ", client width " << client.GetWidth();
            EXPECT_GE(at.GetWidth(), control->GetEffectiveMinSize().x) << when << ": control " << id;
        }
        EXPECT_EQ(window->FindWindow(ID_EVF_HISTOGRAM)->GetSize(), wxSize(180, 100)) << when;
    };
    whole(fresh, "first run");
    fresh->SetSize(300, 200);
    whole(fresh, "narrowed");
    fresh->Destroy();
    Settle();
}

TEST_F(LiveViewWindowTest, WithoutCameraOnlyShows)
{
    Open("");
    evf->ShowEvf();
    EXPECT_TRUE(evf->IsShown());
    EXPECT_TRUE(evf->m_evfRunning);
    EXPECT_FALSE(evf->m_timer.IsRunning());
    evf->Close(false);
    EXPECT_FALSE(evf->m_evfRunning);
}

TEST_F(LiveViewWindowTest, MovieButtonsFollowTheModel)
{
    Open("Canon EOS 5D Mark II");
    StartLiveView();
    EXPECT_FALSE(evf->m_videoButton->IsShown());
    EXPECT_TRUE(evf->m_recButton->IsShown());
    EXPECT_FALSE(evf->m_recButton->IsEnabled());

    CEvfDialog::ms_showControls = false;
    Open("Canon EOS 7D");
    StartLiveView();
    EXPECT_FALSE(evf->m_videoButton->IsShown());
    EXPECT_FALSE(evf->m_recButton->IsShown());
}

}  // namespace

// A frame slower than the interval (a slow camera, a busy machine) must leave
// the loop quiet afterwards: otherwise the next tick is due at once, paints
// and clicks wait for ever, and a yield until nothing is pending never
// returns. A watcher makes the camera fast again after a cap, so a fault
// shows as a count, not a hang.
TEST_F(LiveViewWindowTest, SlowFramesLeaveTheWindowTimeToAnswer)
{
    Open("Canon EOS 5D Mark III");
    StartLiveView();
    sim::ClearCallLog();
    sim::SetDelay("EdsDownloadEvfImage", std::chrono::milliseconds(CEvfDialog::ms_evfIntervalInMS + 30));
    std::atomic<bool> done{false};
    std::atomic<bool> runaway{false};
    std::thread watcher([&] {
        while (!done) {
            if (sim::CountCalls("EdsDownloadEvfImage") > 40) {
                runaway = true;
                sim::SetDelay("EdsDownloadEvfImage", std::chrono::milliseconds(0));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // A few intervals, and at least until one frame was asked for.
    const auto deadline = StateWaitDeadline();
    for (int i = 0; (i < 3 || sim::CountCalls("EdsDownloadEvfImage") < 1) && !StateWaitOver(deadline);
         ++i) {
        wxMilliSleep(60);
        wxTheApp->Yield(true);
    }
    done = true;
    watcher.join();
    sim::SetDelay("EdsDownloadEvfImage", std::chrono::milliseconds(0));
    EXPECT_FALSE(runaway) << "the loop never ran dry";
    EXPECT_GE(sim::CountCalls("EdsDownloadEvfImage"), 1);
    EXPECT_TRUE(evf->m_timer.IsRunning());
    EXPECT_EQ(evf->m_timer.GetInterval(), CEvfDialog::ms_evfIntervalInMS);
}
