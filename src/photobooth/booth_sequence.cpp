/*
 * Ties the window-free ShotSequencer to the main window. Each entry point (Tick, Start, Wake,
 * PhotoArrived, PhotoShown and the retries) copies the window's sequence members into a
 * ShotSequenceState and lets the sequencer step it. It then writes back only the members the
 * window left alone meanwhile. The sequencer answers through the ShotSequenceSink overrides, which
 * reach the status bar, the full-screen dialog and the photobooth hooks. Time comes from a
 * BoothClock, whose default is the system clock and two one-shot wxTimers, one per kind of wake.
 */
#include "photobooth/booth_sequence.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "camera/file_naming.h"
#include "capture/main_hooks.h"
#include "capture/shot_completion.h"
#include "photobooth/fullscreen_dlg.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/statusbr.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {
// The save target that needs no card.
constexpr int kStoreOnComputer = 1;

// The default BoothClock::nowMs: wall-clock milliseconds since the epoch.
long long SystemMs()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}
}  // namespace

unsigned MsToNextSecond(long long nowMs)
{
    // The double modulo keeps a negative time in range. For 12345 the result is 655. For -250,
    // -250 % 1000 is -250, giving 750 into the second and 250 left. On an exact second such as
    // 12000 it is a full 1000, never 0.
    const long long intoSecond = ((nowMs % 1000) + 1000) % 1000;
    return static_cast<unsigned>(1000 - intoSecond);
}

// m_clock is declared before m_sequencer, so it exists when the lambdas are made. Each lambda
// reads m_clock at call time, so a later SetClock also changes what the sequencer sees.
BoothSequence::BoothSequence(CalvexaWin& window)
    : m_window(window),
      m_clock{SystemMs, [this](unsigned ms, SequenceWake wake) { WakeAfter(ms, wake); }},
      m_sequencer(ShotSequenceEnv{[this] { return static_cast<time_t>(m_clock.nowMs() / 1000); },
                                  [this] { return MsToNextSecond(m_clock.nowMs()); },
                                  [this](unsigned ms, SequenceWake wake) { m_clock.startTimer(ms, wake); },
                                  [](const wxString& path) { return wxFileName::FileExists(path); },
                                  [this] { return Release(); }, this})
{
    // Each timer turns its expiry into a Wake of its own kind.
    m_liveViewTimer.fire = [this] { Wake(SequenceWake::LiveViewBack); };
    m_secondTimer.fire = [this] { Wake(SequenceWake::SecondBegun); };
}

void BoothSequence::SetClock(BoothClock clock)
{
    // A clock with no startTimer falls back to the sequence's own timers, so Wake still arrives.
    m_clock = std::move(clock);
    if (!m_clock.startTimer)
        m_clock.startTimer = [this](unsigned ms, SequenceWake wake) { WakeAfter(ms, wake); };
}

void BoothSequence::WakeAfter(unsigned ms, SequenceWake wake)
{
    // LiveViewBack has a timer of its own; every other wake shares the second timer. StartOnce
    // restarts the chosen timer, replacing any wait still pending on it.
    WakeTimer& timer = wake == SequenceWake::LiveViewBack ? m_liveViewTimer : m_secondTimer;
    timer.StartOnce(static_cast<int>(ms));
}

void BoothSequence::Wake(SequenceWake wake)
{
    const ShotSequenceState before = State();
    ShotSequenceState state = before;
    // A wake steps the state with the settings only; the window's busy, camera and print flags are
    // not passed here.
    m_sequencer.Wake(state, Settings(), wake);
    WriteBack(before, state);
}

bool BoothSequence::Waiting() const
{
    return m_sequencer.Waiting();
}

ShotSequenceState BoothSequence::State() const
{
    ShotSequenceState state;
    state.shotsRemaining = m_window.m_photoboothShotsRemaining;
    state.nextShotTime = m_window.m_photoboothNextShotTime;
    state.displayCountdown = m_window.m_photoboothDisplayCountdown;
    return state;
}

ShotSequenceSettings BoothSequence::Settings() const
{
    ShotSequenceSettings settings;
    settings.numberOfImages = m_window.m_numberOfPhotoboothImages;
    settings.firstInterval = m_window.m_photoboothFirstInterval;
    settings.interval = m_window.m_photoboothInterval;
    settings.previewTime = m_window.m_photoboothPreviewTime;
    settings.imageDir = ExpandFolder(m_window.m_photoboothImageDir);
    settings.msg = m_window.m_photoboothMsg;
    return settings;
}

ShotSequenceWindow BoothSequence::Window() const
{
    ShotSequenceWindow window;
    window.busy = m_window.m_busy;
    window.cameraConnected = m_window.m_camera != nullptr;
    window.fullScreenOpen = m_window.m_fullScreenDlg != nullptr;
    window.printing = m_window.m_photoboothPrinting > 0;
    return window;
}

void BoothSequence::WriteBack(const ShotSequenceState& before, const ShotSequenceState& after)
{
    // If a box shown during the step changed a member, the window's value stays. For example, with
    // before at 3 shots and the window now at 0, the 0 is kept whatever the sequencer wrote.
    if (m_window.m_photoboothShotsRemaining == before.shotsRemaining)
        m_window.m_photoboothShotsRemaining = after.shotsRemaining;
    if (m_window.m_photoboothNextShotTime == before.nextShotTime)
        m_window.m_photoboothNextShotTime = after.nextShotTime;
    if (m_window.m_photoboothDisplayCountdown == before.displayCountdown)
        m_window.m_photoboothDisplayCountdown = after.displayCountdown;
}

void BoothSequence::Tick()
{
    const ShotSequenceState before = State();
    // Outside a sequence with no photo on display a tick only compares.
    if (before.shotsRemaining < 1 && before.displayCountdown == 0)
        return;
    ShotSequenceState state = before;
    m_sequencer.Tick(state, Settings(), Window());
    WriteBack(before, state);
}

SequenceStart BoothSequence::Start()
{
    // No quality choice, or no selection in it, counts as not raw.
    bool raw = false;
    if (wxChoice* choice = m_window.m_sizeQualityChoice) {
        const int selection = choice->GetSelection();
        raw = selection != wxNOT_FOUND && IsRawQualityLabel(choice->GetString(selection));
    }
    const ShotSequenceState before = State();
    ShotSequenceState state = before;
    ShotSequenceWindow window = Window();
    CCamera* camera = m_window.m_camera;
    // A card is missing only with a camera connected and a save target other than the computer
    // alone.
    window.cardMissing = camera && m_window.m_storeImage != kStoreOnComputer && !camera->HasMemoryCard();
    const SequenceStart answer = m_sequencer.Start(state, Settings(), window, raw);
    WriteBack(before, state);
    return answer;
}

PhotoArrival BoothSequence::PhotoArrived(const std::function<unsigned(int)>& resumeLiveView)
{
    const ShotSequenceState before = State();
    ShotSequenceState state = before;
    // Points at the caller's function only for the length of this call, since ResumeLiveView may
    // be called from inside it. It is cleared straight after so that no dangling pointer is kept.
    m_resumeLiveView = &resumeLiveView;
    const PhotoArrival arrival =
        m_sequencer.PhotoArrived(state, Settings(), m_window.m_fullScreen && m_window.m_fullScreenDlg);
    m_resumeLiveView = nullptr;
    WriteBack(before, state);
    return arrival;
}

bool BoothSequence::RetryBusyShot()
{
    return Retry(&ShotSequencer::RetryBusyShot);
}

bool BoothSequence::RetryFailedShot()
{
    return Retry(&ShotSequencer::RetryFailedShot);
}

bool BoothSequence::Retry(bool (ShotSequencer::*retry)(ShotSequenceState&))
{
    const ShotSequenceState before = State();
    ShotSequenceState state = before;
    // Calls the chosen member of ShotSequencer on the copied state.
    const bool again = (m_sequencer.*retry)(state);
    WriteBack(before, state);
    return again;
}

void BoothSequence::StatusText(const wxString& text)
{
    // The sequence's words go into the status bar's first field, and only when the bar exists.
    if (m_window.m_statusBar)
        m_window.m_statusBar->SetStatusText(text, 0);
}

void BoothSequence::Screen(const wxString& path)
{
    if (m_window.m_fullScreenDlg)
        m_window.m_fullScreenDlg->PhotoboothImage(path, true);
}

void BoothSequence::Text(const wxString& text)
{
    if (m_window.m_fullScreenDlg)
        m_window.m_fullScreenDlg->PhotoboothText(text);
}

void BoothSequence::Ready()
{
    if (m_window.m_fullScreenDlg)
        m_window.m_fullScreenDlg->PhotoboothReady();
}

bool BoothSequence::ShowPhoto()
{
    // The screen image goes first, so that the photo is what remains.
    m_window.m_photoboothHooks->ShowPhotoJustTaken();
    m_window.m_photoboothHooks->DisplayJpeg();
    // The kiosk makes its photo on a worker and tells PhotoShown when it is up.
    return !(m_window.m_fullScreenDlg && m_window.m_fullScreenDlg->PhotoComing());
}

void BoothSequence::PhotoGivenUp()
{
    if (m_window.m_fullScreenDlg)
        m_window.m_fullScreenDlg->PhotoGivenUp();
}

void BoothSequence::PhotoShown(bool shown)
{
    const ShotSequenceState before = State();
    ShotSequenceState state = before;
    m_sequencer.PhotoShown(state, shown);
    WriteBack(before, state);
}

unsigned BoothSequence::ResumeLiveView(int shotsRemaining)
{
    // Outside PhotoArrived, or with an empty function, live view needs no time: 0.
    if (m_resumeLiveView && *m_resumeLiveView)
        return (*m_resumeLiveView)(shotsRemaining);
    return 0;
}

ReleaseOutcome BoothSequence::Release()
{
    // ReleaseShutter's report lands in `held` instead of being shown. The previous holder is
    // restored afterwards, so an enclosing hold keeps working.
    CalvexaWin::HeldReport held;
    CalvexaWin::HeldReport* const outer = m_window.m_heldReport;
    m_window.m_heldReport = &held;
    const ReleaseOutcome outcome = m_window.ReleaseShutter();
    m_window.m_heldReport = outer;
    m_refusal = held.text;
    m_refusalStyle = held.style;
    // Words of a release that went on are said as they always are; those
    // of a lock refused for a moment wait for the sequence's last try.
    if (!held.text.empty() && (outcome == ReleaseOutcome::Started || outcome == ReleaseOutcome::Downloading))
        m_window.ReportError(held.text, held.style, 0);
    return outcome;
}

void BoothSequence::SessionStopped(SessionStop why)
{
    // std::exchange empties the kept refusal, so it is said at most once.
    const wxString refusal = std::exchange(m_refusal, wxString());
    const int style = std::exchange(m_refusalStyle, 0);
    wxString reason = refusal;
    // A lost camera replaces the reason, but a kept refusal still gets its box below outside the
    // kiosk.
    if (why == SessionStop::CameraGone) {
        reason = _("Not connected");
    } else if (reason.empty()) {
        // A release refused without words: the camera records a movie.
        reason = m_window.m_camera && m_window.m_camera->m_recording ? _("The camera is recording a movie")
                                                                       : ShotSequencer::CanceledText();
    }
    // Without toReady the kiosk shows the ending as a failure.
    SaySessionStopped(m_window, reason, false);
    // Outside the kiosk the refusal keeps its box, once.
    if (!refusal.empty() && !m_window.PhotoboothMode())
        m_window.ReportError(refusal, style, 0);
}

void SaySessionStopped(CalvexaWin& window, const wxString& reason, bool toReady)
{
    const wxString said = SessionStoppedText(reason);
    if (!window.PhotoboothMode()) {
        wxString line = said;
        // Folds the text onto one stderr line.
        line.Replace(wxS("\n"), wxS(" "));
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(line.utf8_str()));
    }
    if (toReady)
        window.m_photoboothHooks->SequenceAbandoned(said);
    else
        window.m_photoboothHooks->ShowFailure(said);
}

BoothSequence& BoothSequenceOf(CalvexaWin& window)
{
    // Made lazily on first use and kept by the window from then on.
    if (!window.m_boothSequence)
        window.m_boothSequence = std::make_shared<BoothSequence>(window);
    return *window.m_boothSequence;
}
