// A camera session on the simulator with movies recorded on its card, and a
// download job that reports into a list instead of a dialog.
#pragma once

#include "camera/camera.h"
#include "camera/camera_host.h"
#include "camera/movie_download.h"
#include "camera/movie_globals.h"
#include "sdk/sim/sim.h"
#include "common/movie_card.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <algorithm>
#include <atomic>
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

// Keeps the settings the transfer reads; the camera's events are dropped.
class MoviesHost : public CameraHost {
public:
    void PostCameraEvent(wxEvent* event) override { delete event; }
    HostSnapshot Snapshot() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_snapshot;
    }
    void SetDirectory(const wxString& directory)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshot.directory = directory;
        m_snapshot.cameraConnected = true;
    }

private:
    mutable std::mutex m_mutex;
    HostSnapshot m_snapshot;
};

// Every report of a run, in order: "text:<line>", "gauge:<n>", "finish:<box>".
class ListReporter : public MovieDownloadReporter {
public:
    void SetMessage(const wxString& text) override
    {
        reports.push_back("text:" + text);
        lastText = text;
        if (onText)
            onText(text);
    }
    void SetProgress(int percent) override
    {
        reports.push_back(wxString::Format("gauge:%d", percent));
        if (onProgress)
            onProgress(percent);
    }
    void Finish(const wxString& message) override { reports.push_back("finish:" + message); }

    // The reports without the gauge's.
    std::vector<wxString> Texts() const
    {
        std::vector<wxString> texts;
        for (const wxString& r : reports)
            if (!r.StartsWith("gauge:"))
                texts.push_back(r);
        return texts;
    }

    std::vector<wxString> reports;
    wxString lastText;
    std::function<void(const wxString&)> onText;
    std::function<void(int)> onProgress;
};

class MoviesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        gs_deleteMoviesAfterDownloading = false;

        dir = MakeTempFolder("calvexa-movies-");
        ASSERT_FALSE(dir.empty());
        host.SetDirectory(dir);

        body = sim::AttachCamera("Canon EOS 5D Mark III");
        camera.reset(new CCamera(&host));
        camera->SetSleepFunction([](unsigned) {});
        camera->Connect();
        sim::DrainEvents();
    }

    void TearDown() override
    {
        job.reset();
        camera.reset();
        EXPECT_EQ(sim::LiveReferences(), 0);
        EdsTerminateSDK();
        sim::Reset();
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }

    // A fresh body, session and folder, for a table whose rows unplug the
    // camera.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    // Records a movie of `bytes` on the card; answers its thumbnail path.
    wxString Record(uint64_t bytes)
    {
        sim::RecordMovie(body, bytes);
        sim::DrainEvents();
        const wxArrayString paths = camera->VideoThumbnailPaths();
        return paths.empty() ? wxString() : paths.Last();
    }

    // A fresh job over the session, reporting into `reporter`.
    MovieDownloadJob& NewJob()
    {
        reporter = ListReporter();
        cancel = false;
        job.reset(new MovieDownloadJob(camera.get(), reporter, cancel));
        return *job;
    }

    // The movie's bytes as the card holds them, read in one go.
    std::vector<unsigned char> CardBytes(const wxString& thumbnailPath)
    {
        return MovieCardBytes(*camera, thumbnailPath);
    }

    static std::vector<unsigned char> FileBytes(const wxString& path) { return MovieFileBytes(path); }

    // Sizes asked of EdsDownload, in order.
    static std::vector<int64_t> PiecesRequested()
    {
        std::vector<int64_t> sizes;
        for (const sim::CallRecord& record : sim::CallLog())
            if (record.call == "EdsDownload" && record.args.size() >= 2)
                sizes.push_back(record.args[1]);
        return sizes;
    }

    static wxString NameOf(const wxString& thumbnailPath)
    {
        return wxFileName(MoviePath(thumbnailPath)).GetFullName();
    }

    // What the download folder holds, by name.
    std::vector<wxString> FolderFiles() const { return FolderFileNames(dir); }

    MoviesHost host;
    std::unique_ptr<CCamera> camera;
    sim::CameraId body = 0;
    wxString dir;
    ListReporter reporter;
    std::atomic<bool> cancel{false};
    std::unique_ptr<MovieDownloadJob> job;
};
