// The main window started as the program starts it, with the simulated
// camera, its own preferences folder and every dialog answered by the test.
#pragma once

#include "app/calvexa_app.h"
#include "app/calvexa_win.h"
#include "app/main_window_rules.h"
#include "app/preferences.h"
#include "camera/camera.h"
#include "sdk/sim/sim.h"
#include "common/scoped_print_server.h"
#include "common/temp_folder.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Records every message box and answers it at once; other dialogs (the
// camera selection) go to `onDialog`, or are cancelled.
class DialogRecorder : public wxModalDialogHook {
public:
    std::vector<wxString> boxes;
    std::function<int(wxDialog*)> onDialog;
    // Called as each message box opens, to look at the window behind it.
    std::function<void(const wxString& message)> onBox;
    // Called as each message box opens, with the box itself.
    std::function<void(wxDialog* box)> onBoxWindow;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxes.push_back(box->GetMessage());
            if (onBox)
                onBox(box->GetMessage());
            if (onBoxWindow)
                onBoxWindow(dialog);
            return wxID_OK;
        }
        return onDialog ? onDialog(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Runs the event loop until `done` holds; gives up after a generous bound so
// that a broken test fails instead of hanging.
inline bool PumpUntil(const std::function<bool()>& done)
{
    for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    }
    return done();
}

class StartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool handlersRegistered = false;
        if (!handlersRegistered) {
            CalvexaApp::RegisterHandlers();
            handlersRegistered = true;
        }
    }

    void SetUp() override
    {
        // A new user: an empty preferences folder of the test's own.
        configHome = MakeTempFolder("calvexa-startup");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        sim::Reset();
        sim::RecordCalls(true);
        recorder.Register();
    }

    void TearDown() override
    {
        if (frame && wxTopLevelWindows.Find(frame))
            delete frame;
        frame = nullptr;
        g_preferencesWrittenObserver = nullptr;
        recorder.Unregister();
        sim::Reset();
        wxFileName::Rmdir(configHome, wxPATH_RMDIR_RECURSIVE);
    }

    // What the application object does: the window is built, shown and
    // raised; the event loop then delivers the start-up event.
    void Start()
    {
        {
            // Without a print server of the test's own (CUPS_SERVER), the
            // start is as where the print server answered that it has no
            // printers, whatever the machine has.
            std::optional<ScopedServerWithoutPrinters> noServer;
            if (!wxGetEnv("CUPS_SERVER", nullptr))
                noServer.emplace();
            frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, _("Calvexa"), wxDefaultPosition,
                                   wxSize(800, 650), wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
        }
        startupBoxes = recorder.boxes;
        recorder.boxes.clear();
        createdRect = frame->GetRect();
        frame->Show(true);
        frame->Raise();
        ASSERT_TRUE(PumpUntil([this] { return frame->GetTitle() != "Calvexa for Mac"; }))
            << "the start-up connection never ran";
        sim::WaitIdle();
        wxTheApp->Yield(true);
    }

    // Exit from the File menu; returns once the window has been destroyed.
    void Exit()
    {
        wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
        frame->ProcessWindowEvent(exit);
        ASSERT_TRUE(PumpUntil([this] { return !wxTopLevelWindows.Find(frame); }))
            << "the window was not destroyed";
        frame = nullptr;
    }

    // Delivers what the camera and the window have queued.
    void Settle()
    {
        sim::WaitIdle();
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxTheApp->ProcessPendingEvents();
        }
    }

    static wxString ProgramPath() { return wxStandardPaths::Get().GetExecutablePath(); }

    // The boxes shown while the window was built, minus the help book's
    // warning (the test program has no book beside it).
    std::vector<wxString> StartupBoxesBesidesHelp() const
    {
        std::vector<wxString> rest;
        for (const wxString& box : startupBoxes)
            if (!box.StartsWith("Warning: help file not found:"))
                rest.push_back(box);
        return rest;
    }

    wxString configHome;
    DialogRecorder recorder;
    std::vector<wxString> startupBoxes;
    // The window's rectangle when it was built, before the first connection.
    wxRect createdRect;
    CalvexaWin* frame = nullptr;
};
