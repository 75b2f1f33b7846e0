// Window tests with the simulated camera: the steps their fixtures share.
#pragma once

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace simwindow {

// Connects the attached simulated camera as the start-up connection does,
// when start-up has not connected one already.
inline void ConnectCamera(CalvexaWin* frame)
{
    if (frame->m_camera)
        return;
    frame->m_camera = new CCamera(frame);
    frame->m_camera->Connect();
    frame->PublishSnapshot();
    frame->UpdateSettings(0);
    frame->EnableDisable();
}

// The attached body stays listed but answers the release, the lock and its
// name as a camera pulled off its cable does (0xC1), until the failures are
// cleared.
inline void AnswerAsPulledOff()
{
    for (const char* call : {"EdsSendCommand", "EdsSendStatusCommand", "EdsGetPropertySize"})
        sim::InjectFailure(call, EDS_ERR_COMM_DISCONNECTED, -1);
}

// Deletes the camera before the window (as the window's own exit would), then
// stops the SDK and puts the simulator back to its start state.
inline void Close(CalvexaWin*& frame)
{
    if (!frame)
        return;
    CCamera* camera = frame->m_camera;
    frame->m_camera = nullptr;
    delete camera;
    delete frame;
    frame = nullptr;
    EdsTerminateSDK();
    sim::Reset();
}

// Delivers the camera's events and the window's queued events until both are
// quiet; a test fails when they keep coming for `rounds` rounds.
inline void Settle(int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        const int delivered = sim::DrainEvents();
        const bool pending = wxTheApp->HasPendingEvents();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        if (!delivered && !pending)
            return;
    }
    ADD_FAILURE() << "events kept coming";
}

// Settle for a window that takes shots: release workers are waited for, and
// a pending settings refresh is waited out (however late a loaded machine
// fires its timer). A test fails when events still come at the bound of
// every wait.
inline void SettleShots(CalvexaWin* frame)
{
    for (const auto deadline = StateWaitDeadline(); !StateWaitOver(deadline);) {
        if (frame && frame->m_camera)
            frame->m_camera->WaitForReleaseWorkers();
        const int delivered = sim::DrainEvents();
        const bool pending = wxTheApp->HasPendingEvents();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        const bool waiting =
            frame && frame->m_pendingRefreshTimer && frame->m_pendingRefreshTimer->IsRunning();
        if (!delivered && !pending && !waiting)
            return;
        if (waiting)
            wxMilliSleep(20);
    }
    ADD_FAILURE() << "events kept coming";
}

// Unplugs `body` while the next picture downloads: the download's first try
// fails, and the camera is detached in the pause before the next one, on the
// thread that downloads.
inline void UnplugDuringTheNextDownload(CCamera* camera, sim::CameraId body)
{
    sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, 1);
    camera->SetSleepFunction([camera, body](unsigned) {
        if (camera->IsDownloading())
            sim::DetachCamera(body);
    });
}

}  // namespace simwindow
