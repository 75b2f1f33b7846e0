// The real main window with a simulated camera whose movies are recorded by
// the test; the download dialog runs its worker for real and the test acts
// inside the dialog's modal loop. Message boxes are answered by the test.
#pragma once

#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "camera/movie_commands.h"
#include "camera/movie_download_dlg.h"
#include "camera/movie_globals.h"
#include "capture/main_hooks.h"
#include "common/temp_folder.h"
#include "sdk/sim/sim.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

// How long the simulated camera takes for each piece of a movie while a test
// acts during its download (a Cancel, a camera pulled): the window's events,
// late on a busy machine, still come while later pieces are to come.
constexpr std::chrono::milliseconds kSlowPiece{400};

// Runs the event loop until `done` holds, within a generous bound.
inline bool RunEventsUntil(const std::function<bool()>& done)
{
    for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return done();
}

// Lets the download dialog run and hands it to the test's actions inside its
// modal loop; answers message boxes with `answer` and keeps their texts.
class MovieDialogDriver : public wxModalDialogHook {
public:
    // What to do while the dialog is up; should end it.
    std::function<void(CDownloadMovieDlg&)> act;

    std::vector<wxString> boxes;
    std::vector<long> boxStyles;
    int answer = wxID_OK;
    int dialogsRun = 0;
    int lastResult = 0;
    wxString lastTitle;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxes.push_back(box->GetMessage());
            boxStyles.push_back(box->GetMessageDialogStyle());
            return answer;
        }
        auto* movies = dynamic_cast<CDownloadMovieDlg*>(dialog);
        if (!movies)
            return wxID_NONE;
        ++dialogsRun;
        movies->CallAfter([this, movies] {
            if (act)
                act(*movies);
            if (movies->IsModal()) {
                ADD_FAILURE() << "the test left the download dialog open";
                // Only once the worker is done may the dialog go.
                RunEventsUntil([movies] { return movies->m_finished; });
                movies->EndModal(-1);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dynamic_cast<CDownloadMovieDlg*>(dialog)) {
            lastResult = dialog->GetReturnCode();
            lastTitle = dialog->GetTitle();
        }
    }
};

// Live view as the window's hooks see it.
class FakeLiveView : public LiveViewHooks {
public:
    bool LiveViewRunning() override { return running; }
    void CloseLiveViewWindow() override
    {
        ++closes;
        running = false;
    }

    bool running = false;
    int closes = 0;
};

class MoviesWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Start-up must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        driver.Register();
        // A blank in the folder: the movie's path must reach the player whole.
        downloads = MakeTempFolder("calvexa movies");
        gs_deleteMoviesAfterDownloading = false;
        SetMovieLauncher([this](const wxString& path) {
            launched.push_back(path);
            return true;
        });

        sim::Reset();
        sim::SetDeterministic(true);
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_directory = downloads;
        frame->PublishSnapshot();
        frame->m_liveViewHooks = &liveView;
        Settle();
        if (!frame->m_camera) {
            frame->m_camera = new CCamera(frame);
            frame->m_camera->SetSleepFunction([](unsigned) {});
            frame->m_camera->Connect();
            frame->PublishSnapshot();
        }
        Settle();
        driver.boxes.clear();
        driver.boxStyles.clear();
    }

    void TearDown() override
    {
        CCamera* camera = frame->m_camera;
        frame->m_camera = nullptr;
        delete camera;
        frame->m_liveViewHooks = &LiveViewHooks::None();
        delete frame;
        EdsTerminateSDK();
        sim::Reset();
        SetMovieLauncher(MovieLauncher());
        driver.Unregister();
        wxFileName::Rmdir(downloads, wxPATH_RMDIR_RECURSIVE);
    }

    // A fresh window, body and folder, for a table whose rows unplug the
    // camera.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    // Delivers the camera's events and the window's queued events.
    void Settle() { simwindow::Settle(200); }

    // A movie recorded on the card and its thumbnail shown; answers the
    // thumbnail's path.
    wxString Record(uint64_t bytes)
    {
        const size_t before = frame->m_images.Count();
        sim::RecordMovie(body, bytes);
        Settle();
        EXPECT_EQ(frame->m_images.Count(), before + 1) << "the thumbnail joins the image list";
        return frame->m_images.IsEmpty() ? wxString() : frame->m_images.Last().m_pathname;
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    // Whether the update rule enables "Download Movies...".
    bool DownloadMoviesEnabled()
    {
        wxUpdateUIEvent event(ID_MENU_DOWNLOAD_MOVIES);
        frame->OnDownloadMoviesMenuUpdate(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }

    static void Click(CDownloadMovieDlg& dialog)
    {
        wxCommandEvent click(wxEVT_BUTTON, ID_CLOSE_MOVIEDLG_BUTTON);
        click.SetEventObject(dialog.m_cancelButton);
        dialog.m_cancelButton->GetEventHandler()->ProcessEvent(click);
    }

    // Waits for the worker's final step, then closes with the button.
    static void FinishAndClose(CDownloadMovieDlg& dialog)
    {
        EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
        Click(dialog);
    }

    // With CALVEXA_SCREENSHOTS set to a folder, the screen goes there as
    // <name>.png (ImageMagick's import reads it), to look at a run under Xvfb.
    static void Screenshot(const wxString& name)
    {
        const char* folder = getenv("CALVEXA_SCREENSHOTS");
        if (!folder)
            return;
        // A real event loop for a moment, so that the toolkit draws what
        // changed before the screen is read.
        wxGUIEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(300);
        loop.Run();
        const wxString file = wxString::FromUTF8(folder) + "/" + name + ".png";
        const wxString args[] = {"import", "-window", "root", file};
        const wchar_t* argv[] = {args[0].wc_str(), args[1].wc_str(), args[2].wc_str(), args[3].wc_str(), nullptr};
        wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    }

    wxString Status() const { return frame->m_statusBar->GetStatusText(0); }

    // The image list's paths, in order.
    wxArrayString ImagePaths() const
    {
        wxArrayString paths;
        for (size_t i = 0; i < frame->m_images.Count(); ++i)
            paths.Add(frame->m_images[i].m_pathname);
        return paths;
    }

    MovieDialogDriver driver;
    FakeLiveView liveView;
    CalvexaWin* frame = nullptr;
    sim::CameraId body = 0;
    wxString downloads;
    std::vector<wxString> launched;
};
