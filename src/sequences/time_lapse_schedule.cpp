#include "sequences/time_lapse_schedule.h"

#include "camera/camera_error_text.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// `when` in local time by a strftime `format`; "" where it cannot be written.
wxString LocalTime(time_t when, const char* format)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    if (std::strftime(text, sizeof text, format, &local) == 0)
        return wxString();
    return wxString(text);
}

wxString TimeOfDayPrefix(time_t when)
{
    return LocalTime(when, "%H:%M:%S: ");
}

wxString HourAndMinute(time_t when)
{
    return LocalTime(when, "%H:%M");
}

}  // namespace

time_t LocalTimeFromFields(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // The C library decides whether summer time applies at that moment.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

int ClampBulbSeconds(int seconds)
{
    return std::min(std::max(seconds, 0), 24 * 3600 - 1);
}

void TimeLapseSchedule::Reset()
{
    m_running = false;
    m_takingPhoto = false;
    m_shotCounted = false;
    m_shotsTaken = 0;
    m_failuresInRow = 0;
    m_cardOnlyFrames = 0;
    m_cardOnlyReason.clear();
    m_failure.clear();
    m_stoppedLine.clear();
    m_notice.clear();
}

bool TimeLapseSchedule::Start(const TimeLapseStart& start)
{
    m_framesRemaining = 0;
    m_numFrames = start.numFrames;
    m_interval = std::max(1, start.interval);
    const time_t now = m_world.now();
    const time_t first = start.startNow ? now : std::max(start.startTime, now);
    m_startTime = m_nextShotTime = first;
    m_endAtTime = start.endAtTime;
    if (m_endAtTime) {
        m_endTime = start.endTime;
        if (now > m_endTime) {
            m_world.showError(_("ERROR: end time has already passed"));
            return false;
        }
    } else {
        m_framesRemaining = m_numFrames;
    }
    m_running = true;
    m_shotsTaken = 0;
    // A shot of an earlier series may still be under way; it is not one of
    // this series' shots.
    m_shotCounted = false;
    m_failuresInRow = 0;
    m_cardOnlyFrames = 0;
    m_cardOnlyReason.clear();
    m_failure.clear();
    m_stoppedLine.clear();
    m_session = m_world.cameraSession();
    m_startedConnected = m_world.cameraConnected();
    return true;
}

wxString TimeLapseSchedule::Tick()
{
    const time_t now = m_world.now();
    if (m_running && (!m_world.cameraConnected() || m_world.cameraSession() != m_session)) {
        // A release now would only ask to reconnect, at every interval,
        // on top of the box that told of the camera's going.
        if (m_takingPhoto)
            GiveUpShot();
        Stop();
        m_failure.clear();
        // Words that stay true once a camera is back.
        m_stoppedLine = wxString::Format(m_startedConnected
                                             ? _("Sequence stopped at %s, %d shots taken%s: the camera was disconnected")
                                             : _("Sequence stopped at %s, %d shots taken%s: no camera was connected"),
                                         HourAndMinute(now), m_shotsTaken, CardOnlyAside());
        if (m_world.autoReconnect())
            m_notice = m_stoppedLine;
    }
    if (!m_running && !m_stoppedLine.empty())
        return m_stoppedLine;
    wxString text;
    if (m_running) {
        const bool ended = m_endAtTime ? now >= m_endTime : m_framesRemaining <= 0;
        if (!m_takingPhoto && ended) {
            text = wxString::Format(_("Sequence completed, %d shots taken"), m_shotsTaken);
            m_running = false;
        } else {
            const time_t now2 = m_world.now();
            if (m_takingPhoto || m_showingError || m_world.bracketingRunning()) {
                text = wxString::Format(_("Taking photo %d"), m_shotsTaken);
            } else if (m_nextShotTime - now2 > 0) {
                text = wxString::Format(_("%d secs until next shot"), static_cast<int>(m_nextShotTime - now2));
            } else {
                if (m_framesRemaining > 0)
                    --m_framesRemaining;
                ++m_shotsTaken;
                // Fixed rate: the next shot keeps to the grid of the start
                // time, however late this one fires.
                m_nextShotTime += m_interval;
                TakePhoto();
                // A refusal may have been the last failure the series takes.
                if (!m_running && !m_stoppedLine.empty())
                    return m_stoppedLine;
                text = wxString::Format(_("Taking photo %d"), m_shotsTaken);
            }
            if (m_endAtTime)
                text += wxString::Format(_(", %d secs to end of sequence"), static_cast<int>(m_endTime - now));
            else
                text += wxString::Format(_(", %d shots remaining"), m_framesRemaining);
            if (m_nextShotTime < now)
                text += wxString::Format(_(", running %d secs late"), static_cast<int>(now - m_nextShotTime));
        }
    } else {
        text = wxString::Format(_("Sequence stopped, %d shots taken"), m_shotsTaken);
    }
    text += CardOnlyPart() + m_failure;
    wxString line = TimeOfDayPrefix(now) + text;
    if (m_running)
        line += _(" - running");
    return line;
}

void TimeLapseSchedule::TakePhoto()
{
    if (m_takingPhoto)
        return;
    m_takingPhoto = true;
    m_shotCounted = true;
    m_failure.clear();
    m_cardOnlyReason.clear();
    if (m_world.bulbShots()) {
        m_bulbExpTime = m_world.bulbFieldSeconds();
        m_world.setBulbExposure(m_bulbExpTime);
    }
    switch (m_world.release()) {
    case ReleaseOutcome::Started:
        break;
    case ReleaseOutcome::Downloading:
        // Nothing fired and nothing failed: the same shot is due at the
        // next tick.
        GiveUpShot();
        m_nextShotTime -= m_interval;
        break;
    default:
        ShotFailed(_("the camera did not take it"));
        break;
    }
}

void TimeLapseSchedule::FinishedTakingPhoto(const wxString& lost, bool onCard)
{
    if (m_takingPhoto && !lost.empty() && !onCard) {
        ShotFailed(lost);
        return;
    }
    // A frame on the card is a frame of the series, also when its copy did
    // not reach the computer; the series counts them, to say how many are
    // there only.
    if (m_takingPhoto && m_shotCounted && onCard) {
        ++m_cardOnlyFrames;
        m_lastCardOnlyShot = m_shotsTaken;
        m_cardOnlyReason = lost;
    }
    if (m_takingPhoto && m_shotCounted)
        m_failuresInRow = 0;
    m_takingPhoto = false;
    m_shotCounted = false;
}

void TimeLapseSchedule::GiveUpShot()
{
    // The series goes on: the next tick fires the next shot on the grid
    // instead of waiting for an image that never comes.
    m_takingPhoto = false;
    if (m_shotCounted) {
        m_shotCounted = false;
        --m_shotsTaken;
        if (!m_endAtTime)
            ++m_framesRemaining;
    }
}

void TimeLapseSchedule::ShotFailed(const wxString& reason)
{
    // A shot of an earlier series, still under way at the start, is none
    // of this series' failures.
    const bool ours = m_shotCounted;
    m_failure = wxString::Format(_(", shot %d failed: %s"), m_shotsTaken, reason);
    GiveUpShot();
    if (!ours || !m_running || ++m_failuresInRow < kTimeLapseFailuresInRow)
        return;
    // A folder that takes no file, or a camera that takes no picture, would
    // fail every frame to the end (a box each, overnight).
    Stop();
    m_failure.clear();
    m_stoppedLine = wxString::Format(_("Sequence stopped at %s, %d shots taken%s: %d shots in a row failed: %s"),
                                     HourAndMinute(m_world.now()), m_shotsTaken, CardOnlyAside(), m_failuresInRow,
                                     reason);
    m_world.status(m_stoppedLine);
}

wxString TimeLapseSchedule::CardOnlyCount() const
{
    if (m_cardOnlyFrames == 1)
        return wxString::Format(_("shot %d kept on the camera's memory card only"), m_lastCardOnlyShot);
    if (m_cardOnlyFrames > 1 && m_cardOnlyFrames == m_shotsTaken)
        return wxString::Format(_("all %d shots kept on the camera's memory card only"), m_cardOnlyFrames);
    if (m_cardOnlyFrames > 1)
        return wxString::Format(_("%d shots kept on the camera's memory card only"), m_cardOnlyFrames);
    return wxString();
}

wxString TimeLapseSchedule::CardOnlyPart() const
{
    const wxString count = CardOnlyCount();
    if (count.empty())
        return count;
    if (m_cardOnlyReason.empty())
        return _(", ") + count;
    if (m_cardOnlyFrames == 1)
        return _(", ") + count + _(": ") + m_cardOnlyReason;
    return _(", ") + count + _(", the last: ") + m_cardOnlyReason;
}

wxString TimeLapseSchedule::CardOnlyAside() const
{
    const wxString count = CardOnlyCount();
    return count.empty() ? count : _(" (") + count + _(")");
}

bool TimeLapseSchedule::CameraError(int code)
{
    const wxString text = CameraErrorText(static_cast<EdsError>(code));
    if (!IsCardError(static_cast<EdsError>(code))) {
        if (!m_takingPhoto)
            return false;
        const bool running = m_running;
        ShotFailed(text);
        return running && !m_running;
    }
    if (m_takingPhoto) {
        m_failure = wxString::Format(_(", shot %d failed: %s"), m_shotsTaken, text);
        GiveUpShot();
    }
    // The series stops before the box opens: the box runs an event loop in
    // which ticks and further camera errors go on arriving.
    const bool stopped = m_running;
    Stop();
    if (!m_showingError) {
        m_showingError = true;
        m_world.showError(text);
        m_showingError = false;
    }
    return stopped;
}
