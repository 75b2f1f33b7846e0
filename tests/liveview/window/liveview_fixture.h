// The real main window and its live-view window with a simulated camera in
// deterministic event mode; frame ticks are driven by the test.
#pragma once

#include "common/sim_window.h"

#include "app/calvexa_ids.h"
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "common/temp_folder.h"
#include "liveview/evf_dialog.h"
#include "review/bitmap_static.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

// Records every message box and answers it at once.
class EvfBoxRecorder : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    // The window each box belongs to.
    std::vector<wxWindow*> parents;
    int answer = wxID_NO;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            parents.push_back(dialog->GetParent());
            return answer;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class LiveViewWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        static const wxString dataHome = MakeTempFolder("calvexa-data");
        setenv("XDG_DATA_HOME", dataHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        recorder.Register();
        CEvfDialog::SetDefaults();
        downloads = MakeTempFolder("calvexa-downloads");
    }

    void TearDown() override
    {
        Close();
        recorder.Unregister();
        CEvfDialog::SetDefaults();
        wxFileName::Rmdir(downloads, wxPATH_RMDIR_RECURSIVE);
    }

    // The main window with `productName` attached and connected; none for
    // an empty name. The live-view window is then set to 600 x 520, unless
    // `stored`: then it keeps the rectangle it opened at.
    void Open(const std::string& productName, bool stored = false)
    {
        Close();
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(0);
        knobs.shotWidth = 300;
        knobs.shotHeight = 200;
        knobs.evfWidth = 300;
        knobs.evfHeight = 200;
        sim::SetKnobs(knobs);
        if (!productName.empty())
            body = sim::AttachCamera(productName);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_directory = downloads;
        frame->PublishSnapshot();
        Settle();
        if (!productName.empty())
            simwindow::ConnectCamera(frame);
        Settle();
        evf = frame->m_evfDialog;
        ASSERT_NE(evf, nullptr);
        if (!stored)
            evf->SetSize(600, 520);
        sim::ClearCallLog();
        recorder.messages.clear();
        recorder.parents.clear();
    }

    void Close()
    {
        evf = nullptr;
        simwindow::Close(frame);
    }

    void Settle()
    {
        simwindow::SettleShots(frame);
    }

    // One frame tick, as the timer gives it.
    void Tick()
    {
        wxTimerEvent event(evf->m_timer);
        evf->OnTimer(event);
    }

    // Live view started from the main window's menu command.
    void StartLiveView()
    {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_LIVE_VIEW);
        frame->GetEventHandler()->ProcessEvent(event);
        Settle();
        sim::ClearCallLog();
    }

    int Downloads() { return sim::CountCalls("EdsDownloadEvfImage"); }

    // A command on the live-view window, as its control sends it.
    void Command(wxEventType type, int id, int value = 0)
    {
        wxCommandEvent event(type, id);
        event.SetInt(value);
        event.SetEventObject(evf->FindWindow(id));
        evf->GetEventHandler()->ProcessEvent(event);
    }

    CalvexaWin* frame = nullptr;
    CEvfDialog* evf = nullptr;
    sim::CameraId body = 0;
    wxString downloads;
    EvfBoxRecorder recorder;
};
