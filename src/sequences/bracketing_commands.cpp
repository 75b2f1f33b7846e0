// The main window's bracketing handlers and what shots ask of time lapse and
// bracketing (SequenceHooks), answered with the window's own lists and state.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "photobooth/fullscreen_photo.h"
#include "photobooth/shot_sequence.h"
#include "sequences/auto_bracket.h"
#include "sequences/auto_bracket_dlg.h"
#include "sequences/time_lapse_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <functional>
#include <utility>

namespace {

BracketList ListOf(const wxChoice* choice)
{
    BracketList list;
    if (!choice)
        return list;
    list.count = static_cast<int>(choice->GetCount());
    const int selected = choice->GetSelection();
    list.selection = selected == wxNOT_FOUND ? -1 : selected;
    const wxString autoLabel = wxGetTranslation("Auto");
    for (int i = 0; i < list.count; ++i) {
        if (choice->GetString(static_cast<unsigned>(i)).IsSameAs(autoLabel, false))
            list.hasAuto = true;
    }
    list.firstIsBulb =
        list.count > 0 && choice->GetString(0).Lower().Contains(wxGetTranslation("bulb"));
    return list;
}

bool ManualExposure(CalvexaWin& window)
{
    EdsUInt32 mode = 0;
    if (window.m_camera && window.m_camera->GetProperty(kEdsPropID_AEMode, mode) && mode == kManualExposureMode)
        return true;
    const wxChoice* modes = window.m_exposureModeChoice;
    if (!modes || modes->GetSelection() == wxNOT_FOUND)
        return false;
    const int selected = modes->GetSelection();
    return reinterpret_cast<intptr_t>(modes->GetClientData(static_cast<unsigned>(selected))) ==
           static_cast<intptr_t>(kManualExposureMode);
}

void SelectAndRun(CalvexaWin& window, wxChoice* choice, int position, void (CalvexaWin::*handler)(wxCommandEvent&))
{
    if (!choice || position < 0 || position >= static_cast<int>(choice->GetCount()))
        return;
    choice->SetSelection(position);
    wxCommandEvent empty;
    (window.*handler)(empty);
}

// How often a bracketing shot that waits for the camera's download looks
// again.
const int kBracketWaitMs = 100;

// Calls its function when it fires; the bracketing run's wait for the end of
// a download.
class CallingTimer : public wxTimer {
public:
    explicit CallingTimer(std::function<void()> call) : m_call(std::move(call)) {}
    void Notify() override { m_call(); }

private:
    std::function<void()> m_call;
};

class MainWindowSequences : public SequenceHooks {
public:
    explicit MainWindowSequences(CalvexaWin& window)
        : m_window(window), m_bracketWait([this] { ResumeBracketing(); })
    {
    }

    void CalculateAutoBracketValues() override
    {
        CalvexaWin& w = m_window;
        AutoBracketSettings settings;
        settings.manualExposure = ManualExposure(w);
        settings.usingTv = w.m_autoBracketUsingTv;
        settings.numShots = w.m_autoBracketNumShots;
        settings.interval = w.m_autoBracketInterval;
        settings.exposureStepsPerStop = w.m_exposureStepsPerStop;
        settings.expCompStepsPerStop = w.m_expCompStepsPerStop;
        settings.tv = ListOf(w.m_tvChoice);
        settings.av = ListOf(w.m_avChoice);
        settings.expComp = ListOf(w.m_exposureCompChoice);
        CalculateAutoBracketTable(settings, w.m_autoBracketTable);
    }

    void TakeNextAutoBracketShot(const wxString& caption) override
    {
        // The run's next shot waits to be fired: a shot that ends now is
        // none of the run's (the camera's own button), and the wait goes on.
        if (m_bracketWait.IsRunning())
            return;
        ::TakeNextAutoBracketShot(Run(), caption, BracketWorld());
    }

    void AutoBracketShotFired() override { m_bracketWait.Stop(); }

    wxString CameraDisconnected() override
    {
        m_bracketWait.Stop();
        return EndAutoBracketRunWithoutCamera(Run());
    }

    AutoBracketRun Run()
    {
        CalvexaWin& w = m_window;
        return AutoBracketRun{w.m_autoBracketIndex, w.m_autoBracket, w.m_autoBracketNumShots, w.m_autoBracketTable};
    }

    // The bracketing run's world: the window's lists, camera and release.
    AutoBracketWorld BracketWorld()
    {
        CalvexaWin& w = m_window;
        AutoBracketWorld world;
        world.cameraConnected = [&w] { return w.m_camera != nullptr; };
        world.release = [&w] { return w.ReleaseShutter(); };
        world.waitForDownload = [this] { m_bracketWait.StartOnce(kBracketWaitMs); };
        world.status = [&w](const wxString& text) {
            if (w.m_statusBar)
                w.m_statusBar->SetStatusText(text, 0);
        };
        world.restore = [&w](const AutoBracketEntry& entry) {
            SelectAndRun(w, w.m_tvChoice, entry.tv, &CalvexaWin::OnTvChoiceSelected);
            SelectAndRun(w, w.m_avChoice, entry.av, &CalvexaWin::OnAvChoiceSelected);
            SelectAndRun(w, w.m_exposureCompChoice, entry.expComp, &CalvexaWin::OnExposureCompChoiceSelected);
        };
        return world;
    }

    // The wait for the camera's download is over, or looks again.
    void ResumeBracketing()
    {
        CalvexaWin& w = m_window;
        // A release now would refuse again, and during a computer-timed
        // bulb exposure it would end the exposure.
        if (w.m_camera && (w.m_busy || w.m_camera->IsDownloading())) {
            m_bracketWait.StartOnce(kBracketWaitMs);
            return;
        }
        ::ResumeAutoBracketRun(Run(), BracketWorld());
    }

    bool TimeLapseFinishedTakingPhoto(const wxString& lost, bool onCard) override
    {
        return m_window.m_timeLapseDlg && m_window.m_timeLapseDlg->FinishedTakingPhoto(lost, onCard);
    }

    bool TimeLapseShotUnderWay() override
    {
        return m_window.m_timeLapseDlg && m_window.m_timeLapseDlg->m_schedule.TakingPhoto();
    }

    bool TimeLapseHWError(wxCommandEvent& event) override
    {
        if (!m_window.m_timeLapseDlg)
            return false;
        m_window.m_timeLapseDlg->OnHWErrorEvent(event);
        return true;
    }

    CTimeLapseDlg* CreateTimeLapseDlg(wxWindow* parent) override
    {
        return new CTimeLapseDlg(parent, ID_CTIMELAPSEDLG, _("Time Lapse"), wxDefaultPosition, wxSize(400, 300),
                                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    }

    wxDialog* TimeLapseDlgWindow(CTimeLapseDlg* dialog) override { return dialog; }

    void SetTimeLapseValues(CTimeLapseDlg* dialog, const TimeLapseValues& values) override
    {
        dialog->m_numFrames = values.numFrames;
        dialog->m_interval = values.interval;
        dialog->m_bulbExpTime = values.bulbExpTime;
    }

    TimeLapseValues GetTimeLapseValues(CTimeLapseDlg* dialog) override
    {
        TimeLapseValues values;
        values.numFrames = dialog->m_numFrames;
        values.interval = dialog->m_interval;
        values.bulbExpTime = dialog->m_bulbExpTime;
        return values;
    }

private:
    CalvexaWin& m_window;
    // A bracketing shot waits for the camera's download to end.
    CallingTimer m_bracketWait;
};

}  // namespace

void CalvexaWin::InstallSequenceHooks()
{
    m_ownSequenceHooks = std::make_unique<MainWindowSequences>(*this);
    m_sequenceHooks = m_ownSequenceHooks.get();
}

void CalvexaWin::OnAutoBracketCheckboxClick(wxCommandEvent& event)
{
    m_autoBracket = event.GetInt() != 0;
    // A run's table is fixed while it runs: its settings wait for its end.
    if (m_autoBracketSettingsButton)
        m_autoBracketSettingsButton->Enable(m_autoBracket && m_autoBracketIndex < 1);
}

void CalvexaWin::OnAutoBracketSettingsButtonClick(wxCommandEvent& /*event*/)
{
    RunAutoBracketDlg(this, *this);
}
