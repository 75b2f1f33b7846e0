// The main window's photobooth shot sequence: the window-free sequencer
// driven with the main window's members, clock, files, status line,
// full-screen window and release.
#pragma once

#include "photobooth/processing_waits.h"
#include "photobooth/shot_sequence.h"
#include "photobooth/waiting_pages.h"

#include <wx/timer.h>

#include <functional>
#include <utility>

class CalvexaWin;

// The wall clock and the one-shot timers a sequence runs on: the system's by
// default; a test sets its own to drive the window's sequence on a fake
// clock.
struct BoothClock {
    // Milliseconds since the epoch; the sequence's seconds are this / 1000,
    // as time() gives them.
    std::function<long long()> nowMs;
    // Starts the one-shot timer of `wake` (a start replaces its last one);
    // once `ms` have passed, the event loop calls BoothSequence::Wake(wake).
    // Left empty: the sequence's own timers, which wait real milliseconds.
    std::function<void(unsigned ms, SequenceWake wake)> startTimer;
};

// The milliseconds from `nowMs` (since the epoch) until its next whole second.
unsigned MsToNextSecond(long long nowMs);

// One per main window, used on the GUI thread only. The sequence's state
// stays in the window's members; each call reads them and writes back what
// the sequencer changed.
class BoothSequence : public ShotSequenceSink {
public:
    explicit BoothSequence(CalvexaWin& window);

    // Puts `clock` in the place of the system's clock and timers.
    void SetClock(BoothClock clock);

    // The main timer's step.
    void Tick();
    // The start command; the caller shows SequenceStartMessage of a refusal.
    SequenceStart Start();
    // A photo of the running sequence arrived; `resumeLiveView` returns the
    // milliseconds live view needs to come back (see Sink::ResumeLiveView).
    PhotoArrival PhotoArrived(const std::function<unsigned(int)>& resumeLiveView);
    // The sequence's one-shot timer for `wake` has fired.
    void Wake(SequenceWake wake);
    // A wait of the sequence is under way (ShotSequencer::Waiting).
    bool Waiting() const;
    // The kiosk's photo that ShowPhoto left coming is on screen (`shown`), or
    // could not be made (see ShotSequencer::PhotoShown).
    void PhotoShown(bool shown);

    // The shutter of the sequence's shot was answered "busy": true when the
    // shot will be tried again (see ShotSequencer::RetryBusyShot).
    bool RetryBusyShot();
    // The camera reported a capture error for the sequence's shot: true when
    // the shot will be tried again (see ShotSequencer::RetryFailedShot).
    bool RetryFailedShot();

    // How long the processing screen of the window's pages waits for the
    // print server (its parts are held and let go on the main timer's tick).
    ProcessingWaits& Processing() { return m_processing; }
    // The window's pages that wait for the print server past that time.
    WaitingPagesCount& PagesWaiting() { return m_waitingPages; }
    // The window's pages that may still print, followed on the main timer's
    // tick (FollowPagesLeftToServer).
    PagesLeftToServer& LeftToServer() { return m_leftToServer; }

    // The sequence made of the window's members, for tests and the calls above.
    ShotSequenceState State() const;
    ShotSequenceSettings Settings() const;
    ShotSequenceWindow Window() const;

    void StatusText(const wxString& text) override;
    void Screen(const wxString& path) override;
    void Text(const wxString& text) override;
    void Ready() override;
    bool ShowPhoto() override;
    void PhotoGivenUp() override;
    unsigned ResumeLiveView(int shotsRemaining) override;
    void SessionStopped(SessionStop why) override;

private:
    // Fires the sequence's shot as the Release button does; what a refusal
    // says is kept for the session's end (SessionStopped), so that it is said
    // once, as the reason no page was made.
    ReleaseOutcome Release();
    // Writes the sequencer's state back into the window, except for a member
    // that the window itself changed meanwhile (a box or a screen inside the
    // step may run code that ends the sequence): the window's word wins.
    void WriteBack(const ShotSequenceState& before, const ShotSequenceState& after);
    // One of the sequencer's retries on the window's state.
    bool Retry(bool (ShotSequencer::*retry)(ShotSequenceState&));
    // The sequencer's waits: a one-shot timer each, on the GUI thread.
    void WakeAfter(unsigned ms, SequenceWake wake);

    struct WakeTimer : wxTimer {
        std::function<void()> fire;
        void Notify() override
        {
            if (fire)
                fire();
        }
    };

    CalvexaWin& m_window;
    BoothClock m_clock;
    ShotSequencer m_sequencer;
    const std::function<unsigned(int)>* m_resumeLiveView = nullptr;
    WakeTimer m_liveViewTimer;
    WakeTimer m_secondTimer;
    // What the last refused release said (message and box style).
    wxString m_refusal;
    int m_refusalStyle = 0;
    ProcessingWaits m_processing;
    WaitingPagesCount m_waitingPages;
    PagesLeftToServer m_leftToServer;
};

// Says once that the guest's session ended without a page, and why
// (SessionStoppedText of `reason`): on the kiosk's line, which writes stderr
// itself, while the booth's kiosk is up, otherwise on stderr. With `toReady`
// the kiosk also leaves the sequence's screen and countdown line for its
// ready screen.
void SaySessionStopped(CalvexaWin& window, const wxString& reason, bool toReady);

// The window's sequence, made at its first use.
BoothSequence& BoothSequenceOf(CalvexaWin& window);
