// The focus-stacking series without its dialog: shot after shot, a lens step
// before each but the first, paced by drawn live-view frames.
#pragma once

#include "capture/main_hooks.h"
#include "liveview/evf_pointer.h"

#include <wx/string.h>

#include <functional>

// The lens step of the focus-adjustment choice's entry `index` (0 large step
// further away .. 5 large step closer); false for no valid entry.
bool FocusStackingStep(int index, EvfLensStep& step);

// What the series uses of the world. Every member must be set.
struct FocusStackingEnv {
    std::function<bool()> cameraConnected;
    std::function<void(EvfLensStep)> lensStep;
    // Live view runs, whose frames pace the series: true when it runs, or
    // has been started again (it ends when the camera goes); false when it
    // cannot run.
    std::function<bool()> liveView;
    // Fires the shutter as the Release button does: true when the shot
    // started, false when the capture path refused it or it failed.
    std::function<bool()> release;
};

class FocusStackingSequence {
public:
    explicit FocusStackingSequence(FocusStackingEnv env);

    // The Start / Stop button: starts a series of `numShots` (firing the
    // first shot at the current focus) or stops the running one. A series
    // starts only with live view running, whose frames take it from shot to
    // shot; without it, or without a camera, nothing fires and the status
    // says why.
    void StartOrStop(int numShots);
    // One drawn live-view frame: on the fifth after a shot's picture was
    // saved, a lens step of choice entry `stepIndex` and the next shot.
    // `numShots` is the spin control's value now (it changes the numbers
    // shown, not the shots left).
    void Frame(int numShots, int stepIndex);
    // The shot fired last has ended. A shot that came to nothing (a capture
    // error, a lost picture) ends the series as a refused release does, and
    // the status says which step failed, with the capture error's words
    // `why`; nothing happens when no shot of the series is under way.
    void ShotEnded(ShotEnd end, const wxString& why = wxString());
    // The camera went away: a running series, or one that has just failed
    // a shot, ends and says how far it came, as "Camera disconnected at shot
    // 3 of 8" (that shot lost) or "... after shot 3 of 8" (that shot saved).
    void CameraDisconnected();

    bool Running() const { return m_shotsRemaining >= 0; }
    // Shots still to take after the last one fired; -1 when none runs.
    int ShotsRemaining() const { return m_shotsRemaining; }
    const wxString& Status() const { return m_status; }
    // The label of the Start / Stop button.
    const wxString& ButtonLabel() const { return m_button; }
    // The series ended because a shot was not taken; Status() says which.
    bool Failed() const { return m_failed; }

private:
    // Fires shot `shot` of `total`; a refused or failed shot ends the series.
    void Fire(int shot, int total);
    // Ends the series with `status` as the reason.
    void Fail(const wxString& status);

    FocusStackingEnv m_env;
    int m_shotsRemaining = -1;
    int m_frameCount = 0;
    // The shot fired last and the total shown then; 0 when no shot is
    // under way (its picture is saved, or the series has ended).
    int m_shotUnderWay = 0;
    int m_shotTotal = 0;
    // The shot fired last, whatever became of it.
    int m_shotFired = 0;
    bool m_failed = false;
    wxString m_status;
    wxString m_button;
};
