/*
 * Turns elapsed seconds into status texts. BulbTimer::Tick is called once per elapsed-seconds
 * event from the camera, and uses its two remembered values to decide whether the event is shown
 * and whether a computer-timed bulb exposure should end.
 */
#include "capture/bulb_timer.h"

#include <wx/intl.h>

wxString FormatSecs2HHMMSS(int secs)
{
    const int hours = secs / 3600;
    const int minutes = secs / 60 - hours * 60;
    wxString text = wxString::Format(_("%d:%02d:%02d"), hours, minutes, secs % 60);
    // E.g. 75 gives "0:01:15", which is stripped to ":01:15" and then to "01:15"; 3725 gives
    // "1:02:05", which is left unchanged.
    while (text.StartsWith(wxT("0")))
        text.Remove(0, 1);
    if (text.StartsWith(wxT(":")))
        text.Remove(0, 1);
    return text;
}

wxString BulbStatusText(int secs, int exposureSecs)
{
    if (exposureSecs > 0)
        return _("Bulb exp: ") + FormatSecs2HHMMSS(secs) + _(" of ") + FormatSecs2HHMMSS(exposureSecs);
    if (secs > 59)
        return _("Bulb exposure: ") + FormatSecs2HHMMSS(secs);
    return wxString::Format(_("Bulb exposure: %d secs"), secs);
}

BulbTimer::Step BulbTimer::Tick(const Input& in)
{
    Step step;
    // Widened: the count comes from the camera and may be any value.
    if (static_cast<long long>(in.secs) != static_cast<long long>(m_prevBulbTime) + 1) {
        m_prevBulbTime = in.secs;
        return step;
    }
    m_prevBulbTime = in.secs;
    step.show = true;
    step.text = BulbStatusText(in.secs, in.exposureSecs);
    if (in.bulbActive && in.secs >= in.exposureSecs) {
        // With no timed length, secs >= 0 holds, so the exposure ends here only if the previous
        // shown event still had a timed length.
        if (m_prevTime > 0 && in.exposureSecs == 0)
            step.endExposure = true;
        else if (in.exposureSecs > 0 && in.now - in.releaseTime >= in.exposureSecs)
            step.endExposure = true;
    }
    m_prevTime = in.exposureSecs;
    return step;
}
