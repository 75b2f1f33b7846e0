// The photobooth shot sequence, window-free: its start, the step the main
// window's timer runs on every 100 ms tick (countdown screens, status line,
// countdown text, the release of each shot, the display time of the photo
// just taken) and what the arrival of a photo changes.
#pragma once

#include "camera/camera_error_text.h"

#include <wx/string.h>

#include <ctime>
#include <functional>

// The state of a sequence; the main window keeps it in its members of the
// same meaning and hands it in on every call.
struct ShotSequenceState {
    // Shots still to take; -1 = no sequence. Every value below 1 counts as none.
    int shotsRemaining = -1;
    // When the next shot is due, in whole seconds of the clock.
    time_t nextShotTime = 0;
    // Ticks the photo just taken stays on display; 0 = none on display.
    int displayCountdown = 0;
};

// The photobooth settings a sequence reads.
struct ShotSequenceSettings {
    int numberOfImages = 4;  // N
    int firstInterval = 5;   // seconds before the first shot
    int interval = 5;        // seconds before every further shot
    int previewTime = 0;     // seconds each photo stays on display
    wxString imageDir;       // the photobooth folder; every screen lies directly in it
    wxString msg;            // template of the countdown line
};

// What the main window is doing, read afresh for every call.
struct ShotSequenceWindow {
    bool busy = false;             // a shot is in progress
    bool cameraConnected = false;
    bool fullScreenOpen = false;   // the full-screen window, in either role
    bool printing = false;         // a print page is being composed or printed
    // Photos are saved to the camera's card and it has none: every shot
    // would fail. Read at the start only.
    bool cardMissing = false;
};

// How a release asked for by the sequence went.
enum class ReleaseOutcome {
    Started,      // the shutter fires; the window stays busy until the shot ends
    Downloading,  // the last shot is still under way or downloading: tried again on the next tick
    LockFailed,   // the camera refused its user-interface lock: tried again for a short while
    Refused,      // refused with a message (silent drive, bulb, mirror lock-up, no camera)
};

// Why a sequence ended before its page, as the sequencer sees it.
enum class SessionStop {
    Refused,     // the shot's release was refused
    LockFailed,  // the camera kept refusing its user-interface lock
    CameraGone,  // the camera went away between the shots
};

// Where the sequence shows itself. Screen, Text and Ready are called only
// while the full-screen window is open.
class ShotSequenceSink {
public:
    virtual ~ShotSequenceSink() = default;
    // Field 0 of the main window's status line.
    virtual void StatusText(const wxString& text) = 0;
    // A screen of the photobooth folder with its sound. The sequence asks for
    // the current screen on every tick: asking for the screen already shown
    // must cost nothing and replay nothing.
    virtual void Screen(const wxString& path) = 0;
    // The countdown line; "" clears it.
    virtual void Text(const wxString& text) = 0;
    // Back to the ready screen (the window ends any sequence and applies the
    // default profile).
    virtual void Ready() = 0;
    // A photo of the sequence arrived with a display time: the screen image
    // is cleared (no sound) and the photo shown. True when it is on screen
    // now; false when it is being made off the GUI thread and comes later:
    // the owner then calls ShotSequencer::PhotoShown once it is on screen or
    // could not be made, and the display time counts from then.
    virtual bool ShowPhoto() = 0;
    // The photo that ShowPhoto said comes later has not come within
    // ShotSequencer::kPhotoWaitTicks: it is no longer wanted, must never show
    // late, and the owner says once why it was not shown. Called once for
    // that photo; its display then ends.
    virtual void PhotoGivenUp() = 0;
    // After each photo of the sequence, before the next shot's time is set:
    // the full-screen window's live view comes back where that applies.
    // Returns at once, with the milliseconds the camera needs before it
    // delivers frames again (0 when nothing is to be waited for): the
    // sequence waits that long, without blocking, before it times the next
    // shot. `shotsRemaining` counts the photo that just arrived.
    virtual unsigned ResumeLiveView(int shotsRemaining) = 0;
    // The sequence ended before its last shot, so no page will be made: says
    // so once, with why. Called after the screens and lines of the end.
    virtual void SessionStopped(SessionStop why) = 0;
};

// What a wait of the sequence was for (ShotSequenceEnv::wakeAfter).
enum class SequenceWake {
    LiveViewBack,  // the camera delivers live-view frames again
    SecondBegun,   // the clock's next whole second after a photo's display
};

// What the sequencer uses of the world. Every member must be set.
struct ShotSequenceEnv {
    // The current time in whole seconds.
    std::function<time_t()> now;
    // The milliseconds from now until `now` gives the next whole second.
    std::function<unsigned()> msToNextSecond;
    // A one-shot timer: the owner calls ShotSequencer::Wake with `wake` once,
    // `ms` from now, from its event loop (never from within this call). The
    // sequence never blocks the thread that runs it.
    std::function<void(unsigned ms, SequenceWake wake)> wakeAfter;
    std::function<bool(const wxString& path)> fileExists;
    // Fires the shutter as the Release button does.
    std::function<ReleaseOutcome()> release;
    ShotSequenceSink* sink = nullptr;
};

// The answer to a start command.
enum class SequenceStart {
    Started,
    NotIdle,     // no camera, a shot in progress, a sequence running or printing: silently ignored
    RawQuality,  // the size/quality selection records RAW: SequenceStartMessage says why
    NoShots,     // fewer than one shot asked for: silently ignored
    NoCard,      // saved to the card and the camera has none: SequenceStartMessage says why
};

// The message box text of a refused start; "" for the silent answers.
wxString SequenceStartMessage(SequenceStart answer);
// The kiosk's status line for a guest's start refused between sessions
// (NotIdle while no sequence runs): the camera still busy with the last shot,
// or else the last page still printing; "" when a guest is told nothing (a
// sequence under way, no camera, any other answer).
wxString RefusedStartLine(SequenceStart answer, const ShotSequenceWindow& window, int shotsRemaining);
// The two texts RefusedStartLine gives.
wxString CameraBusyLine();
wxString StillPrintingLine();

// A size/quality label that records RAW ("raw" in any case).
bool IsRawQualityLabel(const wxString& label);

// What a photo that arrived during a sequence did.
struct PhotoArrival {
    bool showPhoto = false;   // the photo is on display for the display time
    bool startPrint = false;  // the sequence is over: the caller composes the print page
};

// Runs one photobooth sequence at a time. GUI thread.
class ShotSequencer {
public:
    // A refused user-interface lock is retried on this many ticks in a row
    // (three seconds) before the sequence gives up.
    static constexpr int kLockRetryTicks = 30;
    // The status line text of a sequence that ends because a shot was refused.
    static wxString CanceledText();

    // A shutter answered "busy" is pressed again, a second later, this many
    // times for one photo before the sequence gives up.
    static constexpr int kBusyRetries = kBusyShutterRetries;

    explicit ShotSequencer(ShotSequenceEnv env);

    // The start command: the first shot falls due after the first interval.
    SequenceStart Start(ShotSequenceState& state, const ShotSequenceSettings& settings,
                        const ShotSequenceWindow& window, bool rawSelected);
    // One timer tick.
    void Tick(ShotSequenceState& state, const ShotSequenceSettings& settings,
              const ShotSequenceWindow& window);
    // A photo arrived while a sequence runs (shotsRemaining > 0): shows it
    // (Sink::ShowPhoto) when the full-screen window is open and a display time
    // is set, the time counted from when the photo is on screen; lets live
    // view resume there (Sink::ResumeLiveView), then counts the shot and
    // sets when the next is due; a wait for live view holds the
    // countdown and times the next shot again when it is over. Outside a
    // sequence it changes nothing and asks for nothing.
    PhotoArrival PhotoArrived(ShotSequenceState& state, const ShotSequenceSettings& settings,
                              bool fullScreenOpen);
    // The one-shot timer asked for through ShotSequenceEnv::wakeAfter.
    void Wake(ShotSequenceState& state, const ShotSequenceSettings& settings, SequenceWake wake);
    // A photo that Sink::ShowPhoto said comes later is on screen (`shown`),
    // or could not be made: its display time starts now, or ends at the next
    // tick when there is nothing to look at. Nothing when no photo is awaited.
    void PhotoShown(ShotSequenceState& state, bool shown);
    // A photo that comes later is waited for at most this many ticks (ten
    // seconds); then it is given up (Sink::PhotoGivenUp) and its display
    // ends, as that of a photo that could not be made: a decode that never
    // answers cannot hold the sequence.
    static constexpr int kPhotoWaitTicks = 100;
    // A wait is under way (live view coming back, or the second boundary
    // after a photo's display): no shot is released and no countdown runs
    // until it is over.
    bool Waiting() const { return m_liveViewPending || m_secondPending; }

    // The camera answered the shutter of the running sequence's shot with
    // "busy": the shot falls due again a second from now while the retries
    // for this photo last (true). False outside a sequence and when the
    // retries are used up; the caller then gives the sequence up.
    bool RetryBusyShot(ShotSequenceState& state);

    // A shot the camera reported as failed (a capture error of its own) is
    // pressed again this many times for one photo.
    static constexpr int kCaptureErrorRetries = 1;
    // The camera reported a capture error during the running sequence: as
    // RetryBusyShot, with kCaptureErrorRetries. A countdown under way is left
    // as it is.
    bool RetryFailedShot(ShotSequenceState& state);

private:
    void DisplayTick(ShotSequenceState& state, const ShotSequenceSettings& settings);
    void ShotDue(ShotSequenceState& state, const ShotSequenceSettings& settings,
                 const ShotSequenceWindow& window, const wxString& taking);
    void CountingDown(ShotSequenceState& state, const ShotSequenceSettings& settings,
                      const ShotSequenceWindow& window, const wxString& taking);
    // Fires the shot; false when the sequence has been canceled.
    bool Release(ShotSequenceState& state, const ShotSequenceWindow& window);
    void Cancel(ShotSequenceState& state, const ShotSequenceWindow& window, SessionStop why);
    // The countdown to the next shot starts at the clock's next whole second.
    void WaitForNextSecond();
    // Sets the shot due again a second from now, once more of `most`.
    bool RetryShot(ShotSequenceState& state, int& retries, int most);
    // A photo on display is still awaited (see PhotoShown): the tick does
    // not count its display time. Counts the ticks of the wait; once it is
    // over the photo is given up and its display ends at this tick.
    bool PhotoStillComing(ShotSequenceState& state);

    ShotSequenceEnv m_env;
    int m_lockFailures = 0;
    int m_busyRetries = 0;
    int m_failedRetries = 0;
    // Live view is coming back after a photo; once it is, the next shot is
    // timed from then when m_timeShotAfterLiveView is set (the sequence of
    // that photo goes on and no display time will time it).
    bool m_liveViewPending = false;
    bool m_timeShotAfterLiveView = false;
    // The wait for the next whole second: the second it began in, and the
    // early wakes so far (a clock that stands still cannot hold the sequence).
    bool m_secondPending = false;
    time_t m_secondStart = 0;
    int m_secondRechecks = 0;
    // The photo on display comes later (Sink::ShowPhoto answered false), and
    // the ticks it has been waited for.
    bool m_photoAwaited = false;
    int m_photoWaitTicks = 0;
};
