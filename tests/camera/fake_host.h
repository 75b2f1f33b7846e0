// A stand-in for the main window: queues the camera's events to a plain
// event handler and answers a settable settings snapshot.
#pragma once

#include "camera/camera_events.h"
#include "camera/camera_host.h"
#include "common/temp_folder.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

struct ReceivedEvent {
    wxEventType type;
    int value;
    bool onMainThread;
};

// Receives the custom events on the thread that processes its queue.
class EventRecorder : public wxEvtHandler {
public:
    EventRecorder()
    {
        Bind(WM_STARTUP, &EventRecorder::OnEvent, this);
        Bind(WM_UPDATE_SETTINGS, &EventRecorder::OnEvent, this);
        Bind(WM_CAMERA_SHUTDOWN, &EventRecorder::OnEvent, this);
        Bind(WM_HW_ERROR, &EventRecorder::OnEvent, this);
        Bind(WM_JOB_STATUS, &EventRecorder::OnEvent, this);
        Bind(WM_BULB_TIME, &EventRecorder::OnEvent, this);
        Bind(WM_RELEASE_PROGRESS, &EventRecorder::OnEvent, this);
        Bind(WM_DISPLAY_IMAGE, &EventRecorder::OnEvent, this);
    }

    // Delivers what is queued and hands back everything received so far.
    std::vector<ReceivedEvent> Take()
    {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        std::vector<ReceivedEvent> taken;
        taken.swap(m_received);
        return taken;
    }

private:
    void OnEvent(wxCommandEvent& event)
    {
        m_received.push_back({event.GetEventType(), event.GetInt(), wxThread::IsMain()});
    }

    std::vector<ReceivedEvent> m_received;
};

class FakeHost : public CameraHost {
public:
    explicit FakeHost(wxEvtHandler* target) : m_target(target)
    {
        // The images the session downloads land in a folder of their own,
        // removed with the host.
        m_folder = MakeTempFolder("calvexa-session-");
        m_snapshot.directory = m_folder;
    }

    ~FakeHost() override
    {
        if (!m_folder.empty())
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    void PostCameraEvent(wxEvent* event) override
    {
        if (!wxThread::IsMain())
            m_postedOffMainThread = true;
        wxQueueEvent(m_target, event);
    }

    HostSnapshot Snapshot() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_snapshot;
    }

    void SetBusy(bool busy)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshot.busy = busy;
    }

    void SetRemoteManualFocus(bool on)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshot.remoteManualFocus = on;
    }

    bool PostedOffMainThread() const { return m_postedOffMainThread; }

private:
    wxEvtHandler* m_target;
    mutable std::mutex m_mutex;
    HostSnapshot m_snapshot;
    std::atomic<bool> m_postedOffMainThread{false};
    wxString m_folder;
};
