// The main window with its own time-lapse and bracketing answers and a
// simulated camera in deterministic event mode.
#pragma once

#include "capture/shots_window/shots_fixture.h"

#include "capture/values/choice_lists.h"
#include "sequences/auto_bracket_dlg.h"
#include "sequences/time_lapse_dlg.h"

#include <wx/choice.h>
#include <wx/file.h>

#include <chrono>
#include <functional>
#include <map>
#include <tuple>

class SequencesWindowTest : public ShotsWindowTest {
protected:
    void TearDown() override
    {
        CloseTimeLapse();
        ShotsWindowTest::TearDown();
    }

    // The time-lapse dialog as the menu command makes it, shown without a
    // modal loop; its timer is stopped and the test ticks with a fake clock.
    CTimeLapseDlg* OpenTimeLapse(int numFrames, int interval, int bulbExpTime = 1)
    {
        CloseTimeLapse();
        dialog = frame->m_sequenceHooks->CreateTimeLapseDlg(frame);
        dialog->m_clock = [this] { return now; };
        TimeLapseValues values;
        values.numFrames = numFrames;
        values.interval = interval;
        values.bulbExpTime = bulbExpTime;
        frame->m_sequenceHooks->SetTimeLapseValues(dialog, values);
        frame->m_timeLapseDlg = dialog;
        dialog->Show();
        dialog->InitDialog();
        dialog->m_timer.Stop();
        return dialog;
    }

    void CloseTimeLapse()
    {
        if (!dialog)
            return;
        if (frame)
            frame->m_timeLapseDlg = nullptr;
        delete dialog;
        dialog = nullptr;
    }

    void Tick()
    {
        wxTimerEvent tick(dialog->m_timer);
        dialog->OnTimer(tick);
    }

    // The status line without its time of day.
    std::string TimeLapseStatus() const { return dialog->StatusText().Mid(10).ToStdString(); }

    void Command(wxWindow* target, wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(target->FindWindow(id));
        target->GetEventHandler()->ProcessEvent(event);
    }

    // Manual exposure on the camera: runs step the shutter speed.
    void OpenManual(const std::string& body)
    {
        Open(body);
        sim::SetPropertyValue(this->body, kEdsPropID_AEMode, 3);
        Settle();
        frame->m_autoBracket = true;
        frame->m_autoBracketNumShots = 3;
        frame->m_autoBracketInterval = 1;
        ASSERT_GT(frame->m_tvChoice->GetCount(), 10u);
        frame->m_tvChoice->SetSelection(8);
        wxCommandEvent empty;
        frame->OnTvChoiceSelected(empty);
        Settle();
        ASSERT_EQ(frame->m_tvChoice->GetSelection(), 8);
    }

    void Quality(const wxString& label)
    {
        wxChoice* quality = frame->m_sizeQualityChoice;
        const int item = quality->FindString(label);
        ASSERT_NE(item, wxNOT_FOUND) << label;
        quality->SetSelection(item);
        wxCommandEvent empty;
        frame->OnSizeQualityChoiceSelected(empty);
        Settle();
        ASSERT_EQ(quality->GetStringSelection(), label);
    }

    std::vector<int64_t> TvWrites() { return Writes(kEdsPropID_Tv); }

    // With the camera's events on its own thread: runs the window's events
    // until the run has ended, no shot is under way and nothing is left to
    // deliver. A run that stops moving (no shot, file or step for 10 s,
    // nothing downloading) is waited for no longer: the test's checks then
    // say what is missing.
    void RunToItsEnd()
    {
        const auto deadline = StateWaitDeadline();
        const auto settled = [this] {
            return frame->m_autoBracketIndex == -1 && !frame->m_busy && !frame->m_camera->IsDownloading() &&
                   !wxTheApp->HasPendingEvents();
        };
        auto seen = std::make_tuple(-2, false, -1, size_t(0));
        auto since = std::chrono::steady_clock::now();
        while (!settled() && !StateWaitOver(deadline)) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(5);
            const auto now = std::make_tuple(frame->m_autoBracketIndex, frame->m_busy, sim::ShotsTaken(body),
                                             Downloaded().size());
            if (now != seen || frame->m_camera->IsDownloading()) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(10)) {
                break;
            }
        }
        ASSERT_TRUE(sim::WaitIdle());
        wxTheApp->ProcessPendingEvents();
    }

    // The exposure time of each downloaded file, by its name.
    std::map<wxString, wxString> ExposureTimes() const
    {
        std::map<wxString, wxString> times;
        for (const wxString& path : Downloaded()) {
            wxFile file(path);
            std::vector<unsigned char> bytes(static_cast<size_t>(file.Length()));
            if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
                times[wxFileName(path).GetFullName()] = Exif(bytes.data(), bytes.size()).m_exposure;
        }
        return times;
    }

    int64_t TvCode(int item) { return ChoiceItemValue(frame->m_tvChoice, static_cast<unsigned>(item)); }

    time_t now = 1700000000;
    CTimeLapseDlg* dialog = nullptr;
};
