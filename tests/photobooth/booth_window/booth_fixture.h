// The real main window with a simulated camera whose events arrive on their
// own thread, as in the running program, a photobooth folder and a download
// folder of the test's own, print output "None", and a script that runs
// inside the modal run of the full-screen window.
#pragma once

#include "common/scoped_print_server.h"
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "printing/page_printing.h"
#include "camera/camera.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/fullscreen_sound.h"
#include "photobooth/print_problem.h"
#include "photobooth_settings/photobooth_choices.h"
#include "sdk/sim/sim.h"
#include "common/temp_folder.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs a nested event loop for `ms`, as a box the user looks at would.
inline void RunNestedLoop(int ms)
{
    wxGUIEventLoop loop;
    struct Quit : wxTimer {
        explicit Quit(wxGUIEventLoop& l) : loop(l) {}
        void Notify() override { loop.Exit(0); }
        wxGUIEventLoop& loop;
    } quit(loop);
    quit.StartOnce(ms);
    loop.Run();
}

// Returns once the clock's second has changed. A booth's page is named by
// the second it was made in: a session begun after it names its page apart
// from the page before.
inline void WaitForTheNextSecond()
{
    const std::time_t began = std::time(nullptr);
    while (std::time(nullptr) == began)
        wxMilliSleep(10);
}

// Answers message boxes, lets the full-screen window run modally and runs
// the test's script inside that run, one step per 20 ms.
class BoothHook : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    // The answer to a question box (Yes/No).
    int questionAnswer = wxID_YES;
    // The first box stays open this long, running the event loop.
    int firstBoxOpenMs = 0;
    int boxDepth = 0;
    int maxBoxDepth = 0;
    int fullScreenRuns = 0;
    // Called on every step of the modal run with the window; returns true
    // once the script is done (the script ends the run itself).
    std::function<bool(CFullScreenDlg&)> script;
    // Answers any other dialog; wxID_NONE lets it run. Cancelled without.
    std::function<int(wxDialog&)> otherDialog;
    // The script's steps so far.
    int steps = 0;

    // The full-screen window runs modally with the script.
    bool Running() const { return m_window != nullptr; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* window = dynamic_cast<CFullScreenDlg*>(dialog)) {
            ++fullScreenRuns;
            m_window = window;
            m_stepper.hook = this;
            m_stepper.Start(20);
            return wxID_NONE;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            ++boxDepth;
            if (boxDepth > maxBoxDepth)
                maxBoxDepth = boxDepth;
            if (messages.size() == 1 && firstBoxOpenMs > 0)
                RunNestedLoop(firstBoxOpenMs);
            --boxDepth;
            return (box->GetMessageDialogStyle() & wxYES_NO) ? questionAnswer : wxID_OK;
        }
        return otherDialog ? otherDialog(*dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_window) {
            m_stepper.Stop();
            m_window = nullptr;
        }
    }

private:
    struct Stepper : wxTimer {
        BoothHook* hook = nullptr;
        void Notify() override
        {
            if (hook)
                ++hook->steps;
            if (hook && hook->m_window && hook->script && hook->script(*hook->m_window))
                Stop();
        }
    };
    CFullScreenDlg* m_window = nullptr;
    Stepper m_stepper;
};

// The booth sequence's clock for tests that run whole sessions: a second
// passes on a tick of the main window's timer, so a countdown takes a tenth of
// its real time, and each of its seconds still gets its tick however busy the
// machine is. While the script runs, a second passes only once a step of the
// script has seen the last one.
class TickClock : public wxEventFilter {
public:
    time_t now = std::time(nullptr);
    // The main window's timer (other windows' timers share its id).
    const wxTimer* timer = nullptr;
    const BoothHook* hook = nullptr;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_TIMER || &static_cast<wxTimerEvent&>(event).GetTimer() != timer)
            return Event_Skip;
        if (hook && hook->Running()) {
            if (hook->steps == m_stepsSeen)
                return Event_Skip;
            m_stepsSeen = hook->steps;
        }
        ++now;
        return Event_Skip;
    }

private:
    int m_stepsSeen = -1;
};

class BoothWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            wxString folder = MakeTempFolder("calvexa-home");
            setenv(variable, folder.utf8_str(), 1);
        }
    }

    void SetUp() override
    {
        hook.Register();
        SetScreenSoundRecorder([](const wxString&) {});
        booth = TempFolder("calvexa-booth");
        downloads = TempFolder("calvexa-downloads");
    }

    void TearDown() override
    {
        CloseFrame();
        if (tickClockOn)
            wxEvtHandler::RemoveFilter(&tickClock);
        SetScreenSoundRecorder(ScreenSoundRecorder());
        wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(downloads, wxPATH_RMDIR_RECURSIVE);
        hook.Unregister();
    }

    static wxString TempFolder(const char* prefix)
    {
        return MakeTempFolder(prefix);
    }

    // The windows that Open makes from now on run their booth sequences on
    // the tick clock.
    void UseTickClock()
    {
        if (!tickClockOn)
            wxEvtHandler::AddFilter(&tickClock);
        tickClockOn = true;
        if (frame)
            SetTickClock();
    }

    // The main window with `productName` connected (none for ""), shots of
    // 300 x 200 pixels that arrive 20 ms after the release.
    void Open(const std::string& productName)
    {
        sim::Reset();
        sim::RecordCalls(true);
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotWidth = 300;
        knobs.shotHeight = 200;
        knobs.shotDelay = std::chrono::milliseconds(20);
        sim::SetKnobs(knobs);
        if (!productName.empty())
            body = sim::AttachCamera(productName);
        EdsInitializeSDK();
        {
            // A test without a print server of its own (CUPS_SERVER) starts
            // as where the print server answered that it has no printers,
            // whatever the machine has.
            std::optional<ScopedServerWithoutPrinters> noServer;
            if (!wxGetEnv("CUPS_SERVER", nullptr))
                noServer.emplace();
            frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                   wxDEFAULT_FRAME_STYLE);
        }
        frame->m_directory = downloads;
        frame->m_photoboothImageDir = booth;
        frame->m_photoboothEnableLiveView = false;
        frame->m_photoboothPreviewTime = 0;
        // The sequences end in a print job that composes nothing.
        frame->m_photoboothOutput = OUTPUT_NONE;
        frame->m_photoboothMsg = "Taking photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@ secs";
        frame->PublishSnapshot();
        if (tickClockOn)
            SetTickClock();
        Pump(300);
        if (!productName.empty())
            simwindow::ConnectCamera(frame);
        Pump(300);
        hook.messages.clear();
    }

    // Open with the tick clock, for sessions of one photo that go out as
    // `output` says, one copy, without asking the guest, and the screens
    // they show.
    void OpenOnePhotoBooth(int output)
    {
        UseTickClock();
        Open("Canon EOS 5D Mark III");
        frame->m_numberOfPhotoboothImages = 1;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 0;
        frame->m_photoboothOutput = output;
        frame->m_photoboothPrintCopies = 1;
        frame->m_photoboothConfirmPrinting = false;
        frame->PublishSnapshot();
        SaveAllScreens(1);
    }

    void CloseFrame()
    {
        if (!frame)
            return;
        if (frame->m_camera)
            frame->m_camera->WaitForReleaseWorkers();
        sim::WaitIdle();
        Pump(100);
        simwindow::Close(frame);
    }

    // Runs the event loop's pending work for `ms`.
    static void Pump(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    }

    // Pumps until `done` holds; false only when the wait's bound passed.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = StateWaitDeadline();
        while (!done()) {
            if (StateWaitOver(deadline))
                return false;
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return true;
    }

    // Pumps until the window has run every call the print's workers queued
    // for it so far (answers, the ends of pages): what they say is on display
    // and on stderr then. False only when the wait's bound passed.
    bool PumpUntilQueuedCallsHaveRun()
    {
        auto ran = std::make_shared<bool>(false);
        CallOnWindow(*frame, [ran] { *ran = true; });
        return PumpUntil([ran] { return *ran; });
    }

    void SaveScreen(const wxString& name) const
    {
        wxImage image(64, 48);
        image.SetRGB(wxRect(0, 0, 64, 48), 10, 200, 30);
        ASSERT_TRUE(image.SaveFile(booth + "/" + name, wxBITMAP_TYPE_JPEG));
    }

    // Every screen entering the mode asks for, for N shots.
    void SaveAllScreens(int shots) const
    {
        for (const char* name : {"ready.jpg", "taking.jpg", "processing.jpg", "camera_not_connected.jpg"})
            SaveScreen(name);
        for (int n = 1; n <= shots; ++n)
            SaveScreen(wxString::Format("%d.jpg", n));
    }

    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    wxArrayString Downloaded() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(downloads, &files);
        files.Sort();
        return files;
    }

    wxString Status() const { return frame->m_statusBar->GetStatusText(0); }

    // A script that runs `then` in each run of the full-screen window once
    // the questions to the print server asked so far (the booth's start asks
    // about its paper on g_printServerQuestions) and the pages on the print
    // worker have been answered, and the window has taken their answers:
    // what they say is on display then. (The booth itself may be ready
    // before a page has gone: its processing screen waits for the print
    // server only so long.)
    std::function<bool(CFullScreenDlg&)> OnceAnswered(std::function<bool(CFullScreenDlg&)> then,
                                                      std::chrono::seconds bound = kStateWaitBound)
    {
        struct Waiting {
            explicit Waiting(std::chrono::seconds bound) : bound(bound) {}
            std::chrono::seconds bound;
            // 0: the questions run; 1: the mark is on its way; 2: taken.
            int stage = 0;
            // From the first step that waits, not from when the script was
            // made: what ran before it may take long on a busy machine.
            std::optional<std::chrono::steady_clock::time_point> deadline;
        };
        auto waiting = std::make_shared<Waiting>(bound);
        CalvexaWin* window = frame;
        return [waiting, window, then](CFullScreenDlg& kiosk) {
            if (!waiting->deadline)
                waiting->deadline = std::chrono::steady_clock::now() + waiting->bound;
            if (waiting->stage == 0 && g_printServerQuestions.WaitIdle(0) && g_pagePrintQueue.WaitIdle(0)) {
                waiting->stage = 1;
                // Behind every answer already on its way to the window.
                CallOnWindow(*window, [waiting] { waiting->stage = 2; });
            }
            if (waiting->stage != 2 && !StateWaitOver(*waiting->deadline))
                return false;
            EXPECT_EQ(waiting->stage, 2) << "the print server's answers never reached the window";
            const bool done = then(kiosk);
            if (done)
                *waiting = Waiting(waiting->bound);
            return done;
        };
    }

    // Leaves the booth, as the operator's Escape does.
    static void LeaveBooth(CFullScreenDlg& kiosk)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        kiosk.GetEventHandler()->ProcessEvent(key);
    }

    // A script that leaves the booth at once.
    static bool LeaveAtOnce(CFullScreenDlg& kiosk)
    {
        LeaveBooth(kiosk);
        return true;
    }

    // What RunSessions saw.
    struct SessionsRun {
        int started = 0;
        // The kiosk's line once each session's page had ended.
        std::vector<wxString> lines;
        // What stderr got.
        std::string err;
    };

    // Starts the booth from its menu and runs `sessions` guest sessions, one
    // after another, then leaves it: each starts once the pages of those
    // before it have ended (`pagesEnded` counts them), the booth is ready and
    // the print server's answers so far have reached the window;
    // `before(n, kiosk)` runs just before session n (from 0) starts. Each
    // session, and each wait for the answers before it, ends within
    // `sessionBound` (a slow link's answers take longer than any other wait).
    SessionsRun RunSessions(int sessions, const std::function<void(int, CFullScreenDlg&)>& before,
                            const std::function<int()>& pagesEnded,
                            std::chrono::seconds sessionBound = kStateWaitBound)
    {
        SessionsRun run;
        bool left = false;
        auto deadline = std::chrono::steady_clock::now() + sessionBound;
        auto next = OnceAnswered([&](CFullScreenDlg& kiosk) {
            if (run.started > 0)
                run.lines.push_back(kiosk.FailureText());
            if (run.started == sessions) {
                left = true;
                LeaveBooth(kiosk);
                return true;
            }
            before(run.started, kiosk);
            ++run.started;
            deadline = std::chrono::steady_clock::now() + sessionBound;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return true;
        }, sessionBound);
        hook.script = [&](CFullScreenDlg& kiosk) {
            const bool ready = frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 &&
                               !frame->m_busy && pagesEnded() == run.started;
            if (ready) {
                next(kiosk);
                return left;
            }
            if (!StateWaitOver(deadline))
                return false;
            ADD_FAILURE() << "session " << run.started << " did not end";
            LeaveBooth(kiosk);
            return true;
        };
        testing::internal::CaptureStderr();
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        run.err = testing::internal::GetCapturedStderr();
        return run;
    }

    void SetTickClock()
    {
        tickClock.timer = &frame->m_timer;
        tickClock.hook = &hook;
        // The next second begins 100 ms on, and at the next tick; the
        // sequence's waits run on its own timers.
        BoothSequenceOf(*frame).SetClock({[this] { return static_cast<long long>(tickClock.now) * 1000 + 900; }, {}});
    }

    BoothHook hook;
    TickClock tickClock;
    bool tickClockOn = false;
    wxString booth;
    wxString downloads;
    CalvexaWin* frame = nullptr;
    sim::CameraId body = 0;
};
