// The real main window with a simulated camera in deterministic event mode:
// the test delivers the camera's events itself and answers every message box.
#pragma once

#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "camera/display_image_event.h"
#include "capture/main_hooks.h"
#include "common/temp_folder.h"
#include "review/bitmap_static.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

// Records every message box and answers it at once.
class BoxRecorder : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    std::vector<long> styles;
    // The window each box belongs to.
    std::vector<wxWindow*> parents;
    int answer = wxID_OK;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            styles.push_back(box->GetMessageDialogStyle());
            parents.push_back(dialog->GetParent());
            return answer;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Every call a shot makes into the areas plugged in later, in order.
struct HookLog {
    std::vector<std::string> calls;
    CalvexaWin* window = nullptr;

    void Add(const std::string& call)
    {
        // Whether the main window had ended the shot by then.
        calls.push_back(call + (window && window->m_busy ? " (busy)" : ""));
    }
};

class RecordingSequences : public SequenceHooks {
public:
    explicit RecordingSequences(HookLog& log) : m_log(log) {}
    void CalculateAutoBracketValues() override
    {
        m_log.Add("CalculateAutoBracketValues");
        if (fill)
            fill();
    }
    void TakeNextAutoBracketShot(const wxString& caption) override
    {
        m_log.Add("TakeNextAutoBracketShot " + caption.ToStdString());
    }
    bool TimeLapseFinishedTakingPhoto(const wxString& lost, bool onCard) override
    {
        m_log.Add("TimeLapseFinishedTakingPhoto" + (lost.empty() ? std::string() : " lost " + lost.utf8_string()) +
                  (onCard ? " on the card" : ""));
        return timeLapseOpen;
    }
    bool TimeLapseShotUnderWay() override { return timeLapseOpen; }
    bool TimeLapseHWError(wxCommandEvent& event) override
    {
        m_log.Add("TimeLapseHWError " + std::to_string(event.GetInt()));
        return timeLapseOpen;
    }

    std::function<void()> fill;
    // An open time-lapse dialog whose series fired every shot: it takes
    // over what becomes of them.
    bool timeLapseOpen = false;

private:
    HookLog& m_log;
};

class RecordingPhotobooth : public PhotoboothHooks {
public:
    explicit RecordingPhotobooth(HookLog& log) : m_log(log) {}
    bool PhotoboothMode() override { return photoboothMode; }
    bool FullScreenLiveViewOn() override { return false; }
    void ShowPhotoJustTaken() override { m_log.Add("ShowPhotoJustTaken"); }
    void DisplayJpeg() override { m_log.Add("DisplayJpeg"); }
    void PrintPhotoBoothImages() override { m_log.Add("PrintPhotoBoothImages"); }
    void SequenceAbandoned(const wxString& reason) override { m_log.Add("SequenceAbandoned " + reason.utf8_string()); }

    bool photoboothMode = false;

private:
    HookLog& m_log;
};

class RecordingReview : public ReviewHooks {
public:
    explicit RecordingReview(HookLog& log) : m_log(log) {}
    void UpdateImagePreview(const unsigned char* jpeg, unsigned long size, int orientation) override
    {
        m_log.Add("UpdateImagePreview " + std::to_string(size) + " " + std::to_string(orientation) +
                  (jpeg ? "" : " null"));
    }

private:
    HookLog& m_log;
};

class ShotsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Start-up must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        // Shots that cannot be written are rescued here, not in the user's
        // own data folder.
        s_dataHome = MakeTempFolder("calvexa-data");
        setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);
    }

    static void TearDownTestSuite() { wxFileName::Rmdir(s_dataHome, wxPATH_RMDIR_RECURSIVE); }

    // The rescue folder of these tests.
    static wxString RescueFolder() { return s_dataHome + "/Calvexa/rescue"; }

    void SetUp() override
    {
        recorder.Register();
        downloads = MakeTempFolder("calvexa-downloads");
    }

    void TearDown() override
    {
        Close();
        recorder.Unregister();
        wxFileName::Rmdir(downloads, wxPATH_RMDIR_RECURSIVE);
    }

    // The main window with `productName` attached and connected; none for an
    // empty name. Images go to the test's own folder.
    void Open(const std::string& productName)
    {
        Close();
        wxFileName::Rmdir(downloads, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(downloads);
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(0);
        knobs.shotWidth = 300;
        knobs.shotHeight = 200;
        sim::SetKnobs(knobs);
        if (!productName.empty())
            body = sim::AttachCamera(productName);
        EdsInitializeSDK();

        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_directory = downloads;
        frame->PublishSnapshot();
        log.window = frame;
        Settle();
        if (!productName.empty())
            simwindow::ConnectCamera(frame);
        Settle();
        recorder.messages.clear();
        recorder.parents.clear();
        recorder.styles.clear();
        sim::ClearCallLog();
    }

    void Close() { simwindow::Close(frame); }

    // Delivers the camera's events and the window's queued events until
    // nothing more happens.
    void Settle()
    {
        simwindow::SettleShots(frame);
    }

    // A click on a button of the main window.
    void Click(int id)
    {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    wxString Status() const { return frame->m_statusBar->GetStatusText(0); }

    // Every file below the download folder.
    wxArrayString Downloaded() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(downloads, &files);
        files.Sort();
        return files;
    }

    // Values written to a property, in order.
    static std::vector<int64_t> Writes(EdsPropertyID id)
    {
        std::vector<int64_t> values;
        for (const sim::CallRecord& record : sim::CallLog()) {
            if (record.call == "EdsSetPropertyData" && record.args.size() >= 5 && record.args[1] == id)
                values.push_back(record.args[4]);
        }
        return values;
    }

    // A small real JPEG.
    static std::vector<unsigned char> Jpeg()
    {
        wxImage image(32, 24);
        image.SetRGB(wxRect(0, 0, 32, 24), 120, 130, 140);
        wxMemoryOutputStream out;
        image.SaveFile(out, wxBITMAP_TYPE_JPEG);
        std::vector<unsigned char> bytes(out.GetSize());
        out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }

    // Hands the window an image as the camera session does.
    void Arrive(const wxString& path, const wxString& errorText = wxString(), bool bytes = true)
    {
        const std::vector<unsigned char> jpeg = Jpeg();
        Exif record(jpeg.data(), jpeg.size());
        record.m_pathname = path;
        CDisplayImageEvent event(bytes ? jpeg.data() : nullptr, bytes ? static_cast<uint32_t>(jpeg.size()) : 0,
                                 record, errorText);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    void InstallRecorders()
    {
        frame->m_sequenceHooks = &sequences;
        frame->m_photoboothHooks = &photobooth;
        frame->m_reviewHooks = &review;
    }

    static inline wxString s_dataHome;
    BoxRecorder recorder;
    wxString downloads;
    CalvexaWin* frame = nullptr;
    sim::CameraId body = 0;
    HookLog log;
    RecordingSequences sequences{log};
    RecordingPhotobooth photobooth{log};
    RecordingReview review{log};
};
