// The booth's pacing through the window's own sequence (its settings, its
// clock, its timers, live view coming back after a photo), driven on a fake
// clock and checked to the tenth of a second: from a photo to the next
// countdown and the next shot. The main window's timer is stopped; each step
// of the test is one of its ticks, and a shot under way (its photo for the
// kiosk included) takes no time.
#include "photobooth/booth_window/booth_fixture.h"

#include "photobooth/booth_sequence.h"

#include <algorithm>

namespace {

bool LeaveThePacedBooth(CFullScreenDlg& window)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    window.GetEventHandler()->ProcessEvent(key);
    return true;
}

// A second boundary and 50 ms.
constexpr long long kStartMs = 1700000000050LL;

}  // namespace

TEST_F(BoothWindowTest, PacingFromAPhotoToTheNextCountdownOnAFakeClock)
{
    struct Row {
        const char* what;
        int display;    // seconds each photo stays on the kiosk
        bool liveView;  // the kiosk's live view, which comes back after each photo
        // After the first shot's release, in ms: the second photo's first
        // countdown line and its release.
        long long countdown;
        long long release;
    };
    const Row rows[] = {
        // The photo arrives at x.05 s and is shown for ten ticks, to x+1.05 s;
        // the next second boundary, x+2.0 s, starts the countdown from the
        // full interval of 2 s, at the tick that follows it.
        {"a second's display", 1, true, 2000, 4000},
        // No display: live view is back 0.9 s after the photo, and the
        // countdown of 2 s starts there; the shot fires at the first tick of
        // the second it falls due in.
        {"no display, live view back", 0, true, 900, 2000},
        {"a second's display, no live view", 1, false, 2000, 4000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Open("Canon EOS 5D Mark III");
        frame->m_numberOfPhotoboothImages = 2;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 2;
        frame->m_photoboothPreviewTime = row.display;
        frame->m_photoboothEnableLiveView = row.liveView;
        SaveAllScreens(2);

        long long ms = kStartMs;
        struct Due {
            long long at;
            SequenceWake wake;
        };
        std::vector<Due> timers;
        BoothSequence& sequence = BoothSequenceOf(*frame);
        sequence.SetClock({[&ms] { return ms; },
                           [&ms, &timers](unsigned after, SequenceWake wake) {
                               // A start replaces that timer's last one.
                               timers.erase(std::remove_if(timers.begin(), timers.end(),
                                                           [wake](const Due& due) { return due.wake == wake; }),
                                            timers.end());
                               timers.push_back({ms + after, wake});
                           }});
        std::vector<long long> releases;
        long long countdownAt = -1;
        wxString countdownLine;
        bool shown = false;
        int step = 0;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (step == 0) {
                step = 1;
                frame->m_timer.Stop();
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return LeaveThePacedBooth(window);
            // A shot, its download and the making of its photo for the
            // kiosk (on a worker) take no time on the clock, however long a
            // busy machine takes for them.
            if (frame->m_busy || (frame->m_camera && frame->m_camera->IsDownloading()) || window.PhotoComing())
                return false;
            shown = shown || frame->m_photoboothDisplayCountdown > 0;
            if (releases.size() == 2)
                return LeaveThePacedBooth(window);
            // One tick of 100 ms; a timer due by then fires first, at its time.
            const long long tickAt = ms + 100;
            for (;;) {
                auto next = std::min_element(timers.begin(), timers.end(),
                                             [](const Due& a, const Due& b) { return a.at < b.at; });
                if (next == timers.end() || next->at > tickAt)
                    break;
                const Due due = *next;
                timers.erase(next);
                ms = due.at;
                sequence.Wake(due.wake);
            }
            ms = tickAt;
            frame->TimerShotSequence();
            if (frame->m_busy)
                releases.push_back(ms);
            const wxString status = Status();
            if (countdownAt < 0 && status.Contains("photo 2 of 2")) {
                countdownAt = ms;
                countdownLine = status;
            }
            return false;
        };
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        ASSERT_EQ(2u, releases.size());
        // The first shot falls due a second after the start.
        EXPECT_EQ(kStartMs + 1000, releases[0]);
        EXPECT_EQ(row.display > 0, shown);
        EXPECT_EQ(row.countdown, countdownAt - releases[0]);
        EXPECT_EQ("Taking photobooth photo 2 of 2 in 2 secs", countdownLine);
        EXPECT_EQ(row.release, releases[1] - releases[0]);
        EXPECT_TRUE(hook.messages.empty());
        hook.script = nullptr;
        CloseFrame();
        frame = nullptr;
    }
}
