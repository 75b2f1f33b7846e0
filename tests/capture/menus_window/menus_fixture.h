// The real main window with a simulated camera in deterministic event mode;
// every message box is recorded and answered from a list.
#pragma once

#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "sdk/sim/sim.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// One message box as it was shown.
struct ShownBox {
    wxString message;
    wxString caption;
    long style = 0;
    bool parented = false;
};

// Records message boxes and answers them in turn (OK once the list is
// used up); any other dialog goes to `onDialog`, or is cancelled.
class BoxAnswers : public wxModalDialogHook {
public:
    std::vector<ShownBox> boxes;
    std::deque<int> answers;
    std::function<int(wxDialog*)> onDialog;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxes.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle(),
                             box->GetParent() != nullptr});
            if (answers.empty())
                return wxID_OK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return onDialog ? onDialog(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class MenusWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Start-up must not read the user's own preferences. Both suites of
        // the program share one folder.
        static const wxString configHome = MakeTempFolder("calvexa-config-");
        ASSERT_FALSE(configHome.empty());
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override { answers.Register(); }

    void TearDown() override
    {
        Close();
        answers.Unregister();
    }

    // The main window with `productName` attached and connected; no camera
    // for an empty name. `setUp` runs on the body before the connection.
    void Open(const std::string& productName, const std::function<void(sim::CameraId)>& setUp = nullptr)
    {
        Close();
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        if (!productName.empty())
            body = sim::AttachCamera(productName);
        if (setUp)
            setUp(body);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        Settle();
        if (!productName.empty())
            simwindow::ConnectCamera(frame);
        Settle();
        answers.boxes.clear();
        answers.answers.clear();
        sim::ClearCallLog();
    }

    void Close() { simwindow::Close(frame); }

    // Delivers the camera's events and the window's queued events.
    void Settle() { simwindow::Settle(100); }

    // A menu command or accelerator of the main window.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    // What the item's update handler says: enabled and checked.
    struct ItemState {
        bool enabled;
        bool checked;
    };
    ItemState Update(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }

    // Values written to a property (with its parameter), in order.
    static std::vector<int64_t> Writes(EdsPropertyID id, int64_t param = 0)
    {
        std::vector<int64_t> values;
        for (const sim::CallRecord& record : sim::CallLog()) {
            if (record.call == "EdsSetPropertyData" && record.args.size() >= 5 && record.args[1] == id &&
                record.args[2] == param)
                values.push_back(record.args[4]);
        }
        return values;
    }

    BoxAnswers answers;
    CalvexaWin* frame = nullptr;
    sim::CameraId body = 0;
};
