// What the benchmarks that run the program's main window share.
#pragma once

#include "app/calvexa_ids.h"
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "review/bitmap_static.h"
#include "review/image_preview_dlg.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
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

// Opens the image preview window on the picture shown, as View Image does,
// and runs the caller's event loop (`runUntil(done)`) until the window has
// painted a picture; returns the seconds from the command to then, or a
// negative value when no paint came within 20 s.
template <typename RunUntil>
double OpenViewImage(CalvexaWin* frame, RunUntil runUntil)
{
    using Clock = std::chrono::steady_clock;
    CImagePreviewDlg* dialog = frame->m_imagePreviewDlg;
    if (!dialog)
        return -1;
    // Painted means painted with a picture once the command has run (View
    // Image decodes the picture before it shows the window).
    bool commandRan = false;
    bool painted = false;
    auto onPaint = [&painted, &commandRan, dialog](wxPaintEvent& event) {
        if (commandRan && dialog->ShownPicture().IsOk())
            painted = true;
        event.Skip();
    };
    dialog->m_bitmapView->Bind(wxEVT_PAINT, onPaint);
    const Clock::time_point start = Clock::now();
    wxCommandEvent command(wxEVT_MENU, ID_MENU_VIEW_IMAGE);
    frame->GetEventHandler()->ProcessEvent(command);
    commandRan = true;
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    runUntil([&] { return painted || Clock::now() >= deadline; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    dialog->m_bitmapView->Unbind(wxEVT_PAINT, onPaint);
    return painted ? seconds : -1;
}
