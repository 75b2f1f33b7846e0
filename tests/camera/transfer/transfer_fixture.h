// A camera session against the simulator whose host records every display,
// job-status and progress event, with a temporary download folder.
#pragma once

#include "camera/camera.h"
#include "camera/camera_events.h"
#include "camera/camera_host.h"
#include "camera/display_image_event.h"
#include "imaging/exif.h"
#include "sdk/sim/sim.h"
#include "common/movie_card.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/event.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

// What a display event carried when it was delivered.
struct DisplayRecord {
    bool hasBuffer = false;
    std::vector<unsigned char> bytes;
    uint32_t size = 0;
    Exif exif;
    wxString errorText;
    bool cameraGone = false;
    bool onMainThread = false;
};

struct JobStatusRecord {
    int value = 0;
    intptr_t clientData = 0;
};

// Receives the events on the thread that processes its queue.
class TransferRecorder : public wxEvtHandler {
public:
    TransferRecorder()
    {
        Bind(WM_DISPLAY_IMAGE, &TransferRecorder::OnDisplay, this);
        Bind(WM_JOB_STATUS, &TransferRecorder::OnJobStatus, this);
        Bind(WM_RELEASE_PROGRESS, &TransferRecorder::OnProgress, this);
        Bind(WM_CAMERA_SHUTDOWN, &TransferRecorder::OnShutdown, this);
    }

    // Delivers what is queued.
    void Deliver() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }

    std::vector<DisplayRecord> displays;
    std::vector<JobStatusRecord> jobStatus;
    std::vector<int> progress;
    // The displays ('D') and shutdowns ('S') in the order they came.
    std::string order;

    void Clear()
    {
        Deliver();
        displays.clear();
        jobStatus.clear();
        progress.clear();
        order.clear();
    }

private:
    void OnDisplay(wxCommandEvent& base)
    {
        CDisplayImageEvent& event = static_cast<CDisplayImageEvent&>(base);
        DisplayRecord r;
        r.hasBuffer = event.m_buffer != nullptr;
        if (event.m_buffer)
            r.bytes = *event.m_buffer;
        r.size = event.m_size;
        r.exif = event.m_exif;
        r.errorText = event.m_errorText;
        r.cameraGone = event.m_cameraGone;
        r.onMainThread = wxThread::IsMain();
        displays.push_back(r);
        order += 'D';
    }
    void OnShutdown(wxCommandEvent&) { order += 'S'; }
    void OnJobStatus(wxCommandEvent& event)
    {
        jobStatus.push_back({event.GetInt(), reinterpret_cast<intptr_t>(event.GetClientData())});
    }
    void OnProgress(wxCommandEvent& event) { progress.push_back(event.GetInt()); }
};

class TransferHost : public CameraHost {
public:
    explicit TransferHost(wxEvtHandler* target) : m_target(target) {}

    void PostCameraEvent(wxEvent* event) override
    {
        const wxEventType type = event->GetEventType();
        wxQueueEvent(m_target, event);
        if (afterPost)
            afterPost(type);
    }

    // Called with the type of each event the session posts, after it is
    // queued, on the session's thread: a test changes the host between the
    // files of one shot.
    std::function<void(wxEventType)> afterPost;

    HostSnapshot Snapshot() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_snapshot;
    }

    template <typename F>
    void Change(F change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_snapshot);
    }

private:
    wxEvtHandler* m_target;
    mutable std::mutex m_mutex;
    HostSnapshot m_snapshot;
};

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartSimulator();

        dir = MakeTempFolder("calvexa-transfer-");
        ASSERT_FALSE(dir.empty());
        folder = dir + "/shots";
        // A shot that cannot be written is rescued here, never in the user's
        // own data folder.
        rescue = dir + "/data/Calvexa/rescue";
        setenv("XDG_DATA_HOME", (dir + "/data").utf8_str(), 1);
        host.Change([this](HostSnapshot& s) {
            s.directory = folder;
            s.cameraConnected = true;
            s.storeImage = 1;
        });
    }

    void TearDown() override
    {
        camera.reset();
        recorder.Clear();
        EXPECT_EQ(sim::LiveReferences(), 0);
        EdsTerminateSDK();
        sim::Reset();
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        unsetenv("XDG_DATA_HOME");
    }

    static void StartSimulator()
    {
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(0);
        // Small shots keep the tests quick.
        knobs.shotWidth = 320;
        knobs.shotHeight = 240;
        sim::SetKnobs(knobs);
    }

    // Ends the session (checking that it left no SDK reference behind) and
    // starts the simulator afresh, for a table that needs a body per row.
    void Restart()
    {
        camera.reset();
        recorder.Clear();
        EXPECT_EQ(sim::LiveReferences(), 0);
        EdsTerminateSDK();
        StartSimulator();
    }

    // Attaches one body, connects, applies the host's save target and starts
    // the call log and the recorder afresh.
    CCamera& ConnectTo(const std::string& productName)
    {
        body = sim::AttachCamera(productName);
        camera.reset(new CCamera(&host));
        camera->SetSleepFunction([](unsigned) {});
        camera->Connect();
        camera->StoreOnCF(host.Snapshot().storeImage);
        sim::DrainEvents();
        recorder.Clear();
        sim::ClearCallLog();
        return *camera;
    }

    // Records RAW+JPEG (large, fine) on a body of the newer encoding.
    void SelectRawPlusJpeg()
    {
        sim::SetPropertyValue(body, kEdsPropID_ImageQuality, 0x00640013, false);
    }

    // One shot (or preview), its events delivered on this thread.
    void Shoot(bool preview = false)
    {
        if (preview)
            camera->Preview();
        else
            camera->Release();
        camera->WaitForReleaseWorkers();
        sim::DrainEvents();
        recorder.Deliver();
    }

    // Every file under the temporary folder, relative to it, sorted.
    wxArrayString AllFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (wxString& f : files)
            f = f.Mid(dir.length() + 1);
        files.Sort();
        return files;
    }

    static std::vector<unsigned char> ReadBytes(const wxString& path) { return MovieFileBytes(path); }

    TransferRecorder recorder;
    TransferHost host{&recorder};
    std::unique_ptr<CCamera> camera;
    sim::CameraId body = 0;
    wxString dir;     // removed after the test
    wxString folder;  // the download folder, not made in advance
    wxString rescue;  // the rescue folder, not made in advance
};
