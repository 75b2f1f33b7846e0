// The main window as the program builds it, with one simulated body
// connected, for the settings refresh and the setting choices. Camera events
// wait in the simulator until a test delivers them.
#pragma once

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "capture/values/choice_lists.h"
#include "common/temp_folder.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>
#include <vector>

// Live view as the live-view window would report it, with what it was told.
class FakeLiveView : public LiveViewHooks {
public:
    bool running = false;
    std::vector<unsigned long> modes;
    std::vector<unsigned long> movieSwitches;

    bool LiveViewRunning() override { return running; }
    void ExpMode(unsigned long mode) override { modes.push_back(mode); }
    void MovieSwitch(unsigned long value) override { movieSwitches.push_back(value); }
};

// Answers every message box at once (the window reports a missing help book
// at start-up); counts them.
class AnswerMessageBoxes : public wxModalDialogHook {
public:
    int boxes = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialogBase*>(dialog)) {
            ++boxes;
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class RefreshWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Start-up must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        answers.Register();
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        // The window's own start-up runs while no camera is attached.
        wxTheApp->ProcessPendingEvents();
        frame->m_liveViewHooks = &liveView;
    }

    void TearDown() override
    {
        frame->m_camera = nullptr;
        delete camera;
        frame->m_liveViewHooks = &LiveViewHooks::None();
        delete frame;
        EdsTerminateSDK();
        sim::Reset();
        answers.Unregister();
    }

    // Attaches and connects a body, then refreshes everything as the
    // connection does.
    void Connect(const std::string& productName)
    {
        cameraId = sim::AttachCamera(productName);
        camera = new CCamera(frame);
        camera->Connect();
        frame->m_camera = camera;
        Deliver();
        frame->UpdateSettings(0);
    }

    // Another body in place of the connected one.
    void Reconnect(const std::string& productName)
    {
        frame->m_camera = nullptr;
        delete camera;
        camera = nullptr;
        EdsTerminateSDK();
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        Connect(productName);
    }

    // Delivers the camera's pending events to the window, whose property
    // events refresh what they name.
    void Deliver()
    {
        sim::DrainEvents();
        wxTheApp->ProcessPendingEvents();
    }

    // The user picks the entry carrying `value`, and the choice's handler runs.
    template <typename Handler>
    void Choose(wxChoice* choice, int value, Handler handler)
    {
        ASSERT_TRUE(SetCurSelUsingItemData(choice, value)) << "no entry carries " << value;
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        (frame->*handler)(event);
    }

    static std::vector<wxString> Labels(const wxChoice* choice)
    {
        std::vector<wxString> labels;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            labels.push_back(choice->GetString(i));
        return labels;
    }

    static wxString Shown(const wxChoice* choice)
    {
        return choice->GetSelection() == wxNOT_FOUND ? wxString() : choice->GetStringSelection();
    }

    static int32_t ShownValue(const wxChoice* choice)
    {
        int32_t value = -1;
        SelectedItemValue(choice, value);
        return value;
    }

    // The values written to property `id`, in order.
    static std::vector<int64_t> Written(EdsPropertyID id)
    {
        std::vector<int64_t> values;
        for (const sim::CallRecord& call : sim::CallLog())
            if (call.call == "EdsSetPropertyData" && call.args.size() > 4 && call.args[1] == id)
                values.push_back(call.args[4]);
        return values;
    }

    CalvexaWin* frame = nullptr;
    CCamera* camera = nullptr;
    sim::CameraId cameraId = 0;
    FakeLiveView liveView;
    AnswerMessageBoxes answers;
};
