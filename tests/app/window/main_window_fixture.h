// A main window built as the program builds it, with every message box
// answered by the test instead of a user.
#pragma once

#include "app/calvexa_app.h"
#include "app/calvexa_win.h"
#include "common/temp_folder.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <vector>

// Records every message box and answers it at once.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    struct Box {
        wxString message;
        wxString caption;
        long style;
        wxWindow* parent;
    };

    std::vector<Box> boxes;
    int answer = wxID_OK;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxes.push_back(
                {box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle(), dialog->GetParent()});
            return answer;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Runs the event loop until `done` holds; gives up after a generous bound so
// that a broken test fails instead of hanging.
inline bool RunEventsUntil(const std::function<bool()>& done)
{
    for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return done();
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // What the application object sets up before it makes the window.
        static bool handlersRegistered = false;
        if (!handlersRegistered) {
            CalvexaApp::RegisterHandlers();
            handlersRegistered = true;
        }
        // Start-up must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        recorder.Register();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition,
                               wxSize(800, 650), wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
        startupBoxes = recorder.boxes;
        recorder.boxes.clear();
    }

    void TearDown() override
    {
        delete frame;
        recorder.Unregister();
    }

    void ShowFrame()
    {
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(RunEventsUntil([this] { return frame->IsShownOnScreen(); }));
    }

    // The running program's path: the help book's path starts with it.
    static wxString ProgramPath() { return wxStandardPaths::Get().GetExecutablePath(); }

    MessageBoxRecorder recorder;
    std::vector<MessageBoxRecorder::Box> startupBoxes;
    CalvexaWin* frame = nullptr;
};
