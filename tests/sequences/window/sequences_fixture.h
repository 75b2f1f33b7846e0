// The main window with its own time-lapse and bracketing answers and a
// simulated camera in deterministic event mode.
#pragma once

#include "capture/shots_window/shots_fixture.h"

#include "sequences/time_lapse_dlg.h"

#include <wx/choice.h>

#include <functional>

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
    std::string TimeLapseStatus() const { return dialog->m_statusLine->GetLabel().Mid(10).ToStdString(); }

    void Command(wxWindow* target, wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(target->FindWindow(id));
        target->GetEventHandler()->ProcessEvent(event);
    }

    time_t now = 1700000000;
    CTimeLapseDlg* dialog = nullptr;
};
