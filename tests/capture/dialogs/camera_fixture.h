// A main window as the program builds it, with a simulated 5D Mark III
// connected as its camera, for the dialogs that talk to the camera.
#pragma once

#include "app/calvexa_win.h"
#include "capture/dialogs/dialog_driver.h"
#include "camera/camera.h"
#include "common/temp_folder.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>

#include <cstdlib>
#include <vector>

class CameraDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Start-up must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        sim::Reset();
        sim::RecordCalls(true);
        // Camera events wait until a test drains them; none reach the window.
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        // The window's own start-up runs while no camera is attached.
        wxTheApp->ProcessPendingEvents();
        cameraId = sim::AttachCamera("Canon EOS 5D Mark III");
        camera = new CCamera(frame);
        camera->Connect();
        frame->m_camera = camera;
    }

    void TearDown() override
    {
        frame->m_camera = nullptr;
        delete camera;
        delete frame;
        EdsTerminateSDK();
        sim::Reset();
    }

    // The shift the camera holds now.
    std::vector<EdsInt32> CameraShift()
    {
        EdsInt32 shift[2] = {0, 0};
        int size = 0;
        if (!camera->GetProperty(kEdsPropID_WhiteBalanceShift, shift, sizeof shift, size))
            return {};
        return {shift[0], shift[1]};
    }

    // Property ids of the SetPropertyData calls in the log, in order.
    static std::vector<int64_t> PropertiesWritten()
    {
        std::vector<int64_t> ids;
        for (const sim::CallRecord& call : sim::CallLog())
            if (call.call == "EdsSetPropertyData" && call.args.size() > 1)
                ids.push_back(call.args[1]);
        return ids;
    }

    MessageBoxAnswer messageBoxes;
    CalvexaWin* frame = nullptr;
    CCamera* camera = nullptr;
    sim::CameraId cameraId = 0;
};
