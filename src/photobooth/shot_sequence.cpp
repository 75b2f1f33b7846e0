#include "photobooth/shot_sequence.h"

#include "camera/substitution_tags.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// A timer that comes a little before the second boundary looks again this
// much later, at most this many times (1.1 s), so that a clock that stands
// still cannot hold the sequence.
const unsigned kBoundaryRecheckMs = 10;
const int kMaxBoundaryRechecks = 110;
// Ticks of 100 ms in a second of display time.
const int kTicksPerSecond = 10;

wxString Number(long value)
{
    return wxString::Format(wxS("%ld"), value);
}

}  // namespace

wxString SequenceStartMessage(SequenceStart answer)
{
    if (answer == SequenceStart::NoCard)
        return _("No photo can be taken: the camera has no memory card.\nInsert a card, or save the photos to the computer only.");
    if (answer == SequenceStart::RawQuality)
        return _("Shooting in raw mode is not supported for photobooth shooting.\nPlease select a JPEG image size/quality.");
    return wxString();
}

wxString CameraBusyLine()
{
    return _("Camera busy: the next session can start once the camera is done.");
}

wxString StillPrintingLine()
{
    return _("Printing: the next session can start once the print is done.");
}

wxString RefusedStartLine(SequenceStart answer, const ShotSequenceWindow& window, int shotsRemaining)
{
    if (answer != SequenceStart::NotIdle || shotsRemaining >= 0)
        return wxString();
    if (window.busy)
        return CameraBusyLine();
    if (window.printing)
        return StillPrintingLine();
    return wxString();
}

bool IsRawQualityLabel(const wxString& label)
{
    return label.Lower().Contains(_("raw"));
}

wxString ShotSequencer::CanceledText()
{
    return _("Photobooth shooting sequence canceled");
}

ShotSequencer::ShotSequencer(ShotSequenceEnv env) : m_env(std::move(env)) {}

SequenceStart ShotSequencer::Start(ShotSequenceState& state, const ShotSequenceSettings& settings,
                                   const ShotSequenceWindow& window, bool rawSelected)
{
    if (!window.cameraConnected || window.busy || state.shotsRemaining >= 0 || window.printing)
        return SequenceStart::NotIdle;
    if (rawSelected)
        return SequenceStart::RawQuality;
    // A sequence of no shots would leave the count at 0, which no later
    // start could replace.
    if (settings.numberOfImages < 1)
        return SequenceStart::NoShots;
    if (window.cardMissing)
        return SequenceStart::NoCard;
    state.shotsRemaining = settings.numberOfImages;
    state.nextShotTime = m_env.now() + settings.firstInterval;
    state.displayCountdown = 0;
    m_lockFailures = 0;
    m_busyRetries = 0;
    m_failedRetries = 0;
    // A wait left from the last sequence still holds the first release; it
    // no longer times this sequence's shots.
    m_timeShotAfterLiveView = false;
    m_secondPending = false;
    m_photoAwaited = false;
    return SequenceStart::Started;
}

void ShotSequencer::Tick(ShotSequenceState& state, const ShotSequenceSettings& settings,
                         const ShotSequenceWindow& window)
{
    if (state.shotsRemaining < 1) {
        if (state.displayCountdown == 0)
            return;
        if (PhotoStillComing(state) || --state.displayCountdown > 0)
            return;
        state.displayCountdown = 0;
        if (window.fullScreenOpen) {
            if (window.printing)
                m_env.sink->Screen(settings.imageDir + _("/processing.jpg"));
            else
                m_env.sink->Ready();
        }
        return;
    }
    // The camera went away: the sequence ends, the screen stays. Its
    // countdown line goes, or it would stand frozen over the screens that
    // follow, the ready screen too once the camera is back.
    if (!window.cameraConnected) {
        state.shotsRemaining = -1;
        if (window.fullScreenOpen)
            m_env.sink->Text(wxString());
        m_env.sink->SessionStopped(SessionStop::CameraGone);
        return;
    }

    const wxString taking = settings.imageDir + _("/taking.jpg");
    if (state.displayCountdown > 0) {
        DisplayTick(state, settings);
        return;
    }
    // Live view coming back, or the second boundary: what is on the kiosk
    // stays, and the countdown starts once the wait is over.
    if (Waiting())
        return;
    if (m_env.now() >= state.nextShotTime && m_env.fileExists(taking)) {
        ShotDue(state, settings, window, taking);
        return;
    }
    // Without a taking screen the countdown runs up to the due time and
    // fires from there.
    CountingDown(state, settings, window, taking);
}

void ShotSequencer::DisplayTick(ShotSequenceState& state, const ShotSequenceSettings& settings)
{
    // The countdown to the next shot starts from the full interval when the
    // photo leaves the screen, on a second boundary (Wake times it there).
    state.nextShotTime = m_env.now() + settings.interval;
    if (PhotoStillComing(state))
        return;
    if (--state.displayCountdown <= 0) {
        state.displayCountdown = 0;
        WaitForNextSecond();
    }
}

void ShotSequencer::ShotDue(ShotSequenceState& state, const ShotSequenceSettings& settings,
                            const ShotSequenceWindow& window, const wxString& taking)
{
    if (window.busy)
        return;
    const bool due = m_env.now() >= state.nextShotTime;
    const wxString releaseScreen = settings.imageDir + _("/release.jpg");
    const wxString screen = due && m_env.fileExists(releaseScreen) ? releaseScreen : taking;
    if (window.fullScreenOpen) {
        m_env.sink->Text(wxString());
        m_env.sink->Screen(screen);
    }
    if (due)
        Release(state, window);
}

void ShotSequencer::CountingDown(ShotSequenceState& state, const ShotSequenceSettings& settings,
                                 const ShotSequenceWindow& window, const wxString& taking)
{
    state.displayCountdown = 0;
    const int n = settings.numberOfImages + 1 - state.shotsRemaining;
    const time_t now = m_env.now();
    const long secs = static_cast<long>(state.nextShotTime - now);
    m_env.sink->StatusText(wxString::Format(_("Taking photobooth photo %d of %d in %d secs"), n,
                                            settings.numberOfImages, static_cast<int>(secs)));
    wxString text;
    if (window.fullScreenOpen) {
        // The taking screen fills the last second.
        if (now < state.nextShotTime - 1)
            m_env.sink->Screen(settings.imageDir + wxString::Format(_("/%d.jpg"), n));
        else
            m_env.sink->Screen(taking);
        MyStringMap tags;
        tags[_("@imageNumber@")] = Number(n);
        tags[_("@numberOfImages@")] = Number(settings.numberOfImages);
        tags[_("@secsToNextPhoto@")] = Number(secs);
        text = settings.msg;
        DoSubstitutions(tags, text);
    }
    // From the due time on the shot is under way: a line left standing would
    // stay drawn over the photo that follows.
    if (now >= state.nextShotTime) {
        text.clear();
        if (!window.busy && !Release(state, window))
            return;
    }
    if (window.fullScreenOpen)
        m_env.sink->Text(text);
}

bool ShotSequencer::Release(ShotSequenceState& state, const ShotSequenceWindow& window)
{
    switch (m_env.release()) {
    case ReleaseOutcome::Started:
        m_lockFailures = 0;
        return true;
    case ReleaseOutcome::Downloading:
        return true;
    case ReleaseOutcome::LockFailed:
        // A camera busy for a moment gives its lock soon; one whose menu or
        // display stays on would be asked ten times a second for ever.
        if (++m_lockFailures < kLockRetryTicks)
            return true;
        Cancel(state, window, SessionStop::LockFailed);
        return false;
    case ReleaseOutcome::Refused:
        // Asking again every tick would repeat the refusal.
        break;
    }
    Cancel(state, window, SessionStop::Refused);
    return false;
}

void ShotSequencer::Cancel(ShotSequenceState& state, const ShotSequenceWindow& window, SessionStop why)
{
    state.shotsRemaining = -1;
    state.displayCountdown = 0;
    m_photoAwaited = false;
    m_lockFailures = 0;
    m_env.sink->StatusText(CanceledText());
    if (window.fullScreenOpen) {
        m_env.sink->Text(wxString());
        m_env.sink->Ready();
    }
    m_env.sink->SessionStopped(why);
}

void ShotSequencer::WaitForNextSecond()
{
    m_secondPending = true;
    m_secondStart = m_env.now();
    m_secondRechecks = 0;
    m_env.wakeAfter(std::max(1u, m_env.msToNextSecond()), SequenceWake::SecondBegun);
}

void ShotSequencer::Wake(ShotSequenceState& state, const ShotSequenceSettings& settings, SequenceWake wake)
{
    if (wake == SequenceWake::SecondBegun) {
        if (!m_secondPending)
            return;
        if (m_env.now() == m_secondStart && ++m_secondRechecks < kMaxBoundaryRechecks) {
            m_env.wakeAfter(kBoundaryRecheckMs, SequenceWake::SecondBegun);
            return;
        }
        m_secondPending = false;
    } else {
        if (!m_liveViewPending)
            return;
        m_liveViewPending = false;
        // A photo still on display, or its second boundary, times the shot
        // when it ends; otherwise the countdown starts now.
        if (!m_timeShotAfterLiveView || state.displayCountdown > 0 || m_secondPending)
            return;
        m_timeShotAfterLiveView = false;
    }
    if (state.shotsRemaining >= 1)
        state.nextShotTime = m_env.now() + settings.interval;
}

bool ShotSequencer::PhotoStillComing(ShotSequenceState& state)
{
    if (!m_photoAwaited)
        return false;
    if (++m_photoWaitTicks <= kPhotoWaitTicks)
        return true;
    // Nothing to look at: the guest is not held on the screen before it.
    m_photoAwaited = false;
    if (state.displayCountdown > 1)
        state.displayCountdown = 1;
    m_env.sink->PhotoGivenUp();
    return false;
}

void ShotSequencer::PhotoShown(ShotSequenceState& state, bool shown)
{
    if (!m_photoAwaited)
        return;
    m_photoAwaited = false;
    if (!shown && state.displayCountdown > 1)
        state.displayCountdown = 1;
}

bool ShotSequencer::RetryBusyShot(ShotSequenceState& state)
{
    return RetryShot(state, m_busyRetries, kBusyRetries);
}

bool ShotSequencer::RetryFailedShot(ShotSequenceState& state)
{
    return RetryShot(state, m_failedRetries, kCaptureErrorRetries);
}

bool ShotSequencer::RetryShot(ShotSequenceState& state, int& retries, int most)
{
    if (state.shotsRemaining < 1 || retries >= most)
        return false;
    ++retries;
    state.displayCountdown = 0;
    m_photoAwaited = false;
    state.nextShotTime = std::max(state.nextShotTime, m_env.now() + 1);
    return true;
}

PhotoArrival ShotSequencer::PhotoArrived(ShotSequenceState& state, const ShotSequenceSettings& settings,
                                         bool fullScreenOpen)
{
    PhotoArrival arrival;
    if (state.shotsRemaining <= 0)
        return arrival;
    // Every photo has retries of its own.
    m_busyRetries = 0;
    m_failedRetries = 0;
    // A display time from a profile is bounded so that its tick count fits.
    const int preview = settings.previewTime < 0 ? 0
                        : settings.previewTime > INT_MAX / kTicksPerSecond ? INT_MAX / kTicksPerSecond
                                                                           : settings.previewTime;
    state.displayCountdown = 0;
    m_photoAwaited = false;
    if (fullScreenOpen && preview >= 1) {
        state.displayCountdown = preview * kTicksPerSecond;
        arrival.showPhoto = true;
        m_photoAwaited = !m_env.sink->ShowPhoto();
        m_photoWaitTicks = 0;
    }
    // The next shot's time is taken again once live view has come back (Wake),
    // so that the wait for its frames never shortens the countdown; until
    // then no shot is released.
    const unsigned liveViewMs = fullScreenOpen ? m_env.sink->ResumeLiveView(state.shotsRemaining) : 0;
    if (liveViewMs > 0) {
        m_liveViewPending = true;
        m_env.wakeAfter(liveViewMs, SequenceWake::LiveViewBack);
    }
    if (state.shotsRemaining-- <= 1) {
        state.shotsRemaining = -1;
        arrival.startPrint = true;
        return arrival;
    }
    m_timeShotAfterLiveView = liveViewMs > 0;
    state.nextShotTime = m_env.now() + settings.interval;
    if (fullScreenOpen && preview > 0)
        state.nextShotTime += preview;
    return arrival;
}
