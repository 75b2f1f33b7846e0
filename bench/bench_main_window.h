// What the benchmarks that run the program's main window share.
#pragma once

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Answers message boxes (a help book missing beside the benchmark, say) at
// once; other dialogs run as they would.
class AnswerBoxes : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Takes --name=N (N at least `least`) out of the arguments.
inline void TakeIntFlag(int& argc, char** argv, const char* name, int& value, int least = 1)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            value = std::max(least, std::atoi(argv[i] + prefix.size()));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return;
        }
    }
}

// The middle value (the mean of the two middle ones for an even count); 0
// for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ends the camera session and the main window once the camera's workers are
// done, and leaves the simulated camera as it was at start.
inline void CloseMainWindow(CalvexaWin* frame)
{
    if (frame->m_camera)
        frame->m_camera->WaitForReleaseWorkers();
    sim::WaitIdle();
    CCamera* camera = frame->m_camera;
    frame->m_camera = nullptr;
    delete camera;
    frame->Destroy();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    EdsTerminateSDK();
    sim::Reset();
}
