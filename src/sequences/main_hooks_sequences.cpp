// What shots ask of time lapse and bracketing (SequenceHooks), answered with
// the window's own state; the bracketing handlers.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "sequences/time_lapse_dlg.h"

namespace {

// Adapts the window's own state to SequenceHooks, holding a reference to the CalvexaWin it was
// built with, which owns it through InstallSequenceHooks.
class MainWindowSequences : public SequenceHooks {
public:
    explicit MainWindowSequences(CalvexaWin& window) : m_window(window) {}

    void TimeLapseFinishedTakingPhoto() override
    {
        if (m_window.m_timeLapseDlg)
            m_window.m_timeLapseDlg->FinishedTakingPhoto();
    }

    // False when no time-lapse dialog exists, so the caller handles the camera error itself; true
    // once the dialog has taken it.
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

    // OnInitDialog later pushes these into the controls, so they must be set before the dialog is
    // shown.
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
};

}  // namespace

// The window owns the hooks; m_sequenceHooks only borrows them, so calling this again frees the
// old hooks.
void CalvexaWin::InstallSequenceHooks()
{
    m_ownSequenceHooks = std::make_unique<MainWindowSequences>(*this);
    m_sequenceHooks = m_ownSequenceHooks.get();
}

// Both bracketing handlers do nothing.
void CalvexaWin::OnAutoBracketCheckboxClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnAutoBracketSettingsButtonClick(wxCommandEvent& /*event*/) {}
