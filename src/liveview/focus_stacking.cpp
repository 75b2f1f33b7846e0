#include "liveview/focus_stacking.h"

#include <wx/intl.h>

bool FocusStackingStep(int index, EvfLensStep& step)
{
    static const EvfLensStep kSteps[6] = {Far3, Far2, Far1, Near1, Near2, Near3};
    if (index < 0 || index >= 6)
        return false;
    step = kSteps[index];
    return true;
}

FocusStackingSequence::FocusStackingSequence(FocusStackingEnv env) : m_env(std::move(env)), m_button(_("Start"))
{
}

void FocusStackingSequence::Fire(int shot, int total)
{
    m_status = wxString::Format(_("Taking shot %d of %d"), shot, total);
    m_shotUnderWay = shot;
    m_shotFired = shot;
    m_shotTotal = total;
    if (m_env.release())
        return;
    // Stepping on after a shot that was never taken would leave a gap in
    // the stack that nobody notices.
    Fail(wxString::Format(_("Release failed at shot %d of %d"), shot, total));
}

void FocusStackingSequence::Fail(const wxString& status)
{
    m_status = status;
    m_button = _("Start");
    m_shotsRemaining = -1;
    m_shotUnderWay = 0;
    m_failed = true;
}

void FocusStackingSequence::StartOrStop(int numShots)
{
    if (!m_env.cameraConnected()) {
        // A press that does nothing would look like a button that is broken.
        m_status = _("No camera is connected: the sequence cannot start");
        m_button = _("Start");
        return;
    }
    if (m_shotsRemaining < 0) {
        if (!m_env.liveView()) {
            // Its first shot would be its last: nothing would take the
            // series on from there.
            m_status = _("Live view is not running: the sequence cannot start");
            return;
        }
        m_shotsRemaining = numShots - 1;
        m_frameCount = 0;
        m_failed = false;
        m_button = _("Stop");
        Fire(numShots - m_shotsRemaining, numShots);
        return;
    }
    m_status = _("Sequence aborted by user");
    m_button = _("Start");
    m_shotsRemaining = -1;
    m_shotUnderWay = 0;
}

void FocusStackingSequence::ShotEnded(ShotEnd end, const wxString& why)
{
    if (!Running() || m_shotUnderWay == 0)
        return;
    switch (end) {
    case ShotEnd::Saved:
        break;
    case ShotEnd::NotTaken:
        Fail(why.empty() ? wxString::Format(_("Release failed at shot %d of %d"), m_shotUnderWay, m_shotTotal)
                         : wxString::Format(_("Release failed at shot %d of %d: %s"), m_shotUnderWay,
                                            m_shotTotal, why));
        return;
    case ShotEnd::NotDownloaded:
        // The camera took the picture: the release is not what failed.
        Fail(wxString::Format(_("Download failed at shot %d of %d"), m_shotUnderWay, m_shotTotal));
        return;
    case ShotEnd::NotWritten:
        Fail(wxString::Format(_("Saving failed at shot %d of %d"), m_shotUnderWay, m_shotTotal));
        return;
    }
    m_shotUnderWay = 0;
    m_frameCount = 0;
}

void FocusStackingSequence::CameraDisconnected()
{
    // The shot under way is lost with the camera: that is what the user
    // needs to hear, more than the shot that failed with it.
    if (!Running() && !m_failed)
        return;
    // How far the stack came: between shots the last one fired is saved.
    const bool shotLost = m_shotUnderWay != 0 || m_failed;
    m_failed = false;
    m_status = wxString::Format(shotLost ? _("Camera disconnected at shot %d of %d")
                                         : _("Camera disconnected after shot %d of %d"),
                                m_shotFired, m_shotTotal);
    m_button = _("Start");
    m_shotsRemaining = -1;
    m_shotUnderWay = 0;
}

void FocusStackingSequence::Frame(int numShots, int stepIndex)
{
    if (!m_env.cameraConnected()) {
        m_shotsRemaining = 0;
        m_shotUnderWay = 0;
        m_status = _("Camera not connected");
        m_button = _("Start");
        return;
    }
    // The lens moves on only once the picture at this position is saved.
    if (m_shotUnderWay != 0)
        return;
    if (m_shotsRemaining > 0) {
        if (++m_frameCount <= 4)
            return;
        --m_shotsRemaining;
        EvfLensStep step;
        if (FocusStackingStep(stepIndex, step))
            m_env.lensStep(step);
        m_frameCount = 0;
        Fire(numShots - m_shotsRemaining, numShots);
        return;
    }
    if (m_shotsRemaining == 0) {
        m_shotsRemaining = -1;
        m_status = _("Finished");
        m_button = _("Start");
    }
}
