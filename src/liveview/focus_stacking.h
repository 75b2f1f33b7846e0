// The focus-stacking series without its dialog: shot after shot, a lens step
// before each but the first, paced by drawn live-view frames.
#pragma once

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
    // Fires the shutter as the Release button does: true when the shot
    // started, false when the capture path refused it or it failed.
    std::function<bool()> release;
};

class FocusStackingSequence {
public:
    explicit FocusStackingSequence(FocusStackingEnv env);

    // The Start / Stop button: starts a series of `numShots` (firing the
    // first shot at the current focus) or stops the running one.
    void StartOrStop(int numShots);
    // One drawn live-view frame: on the fifth after a shot, a lens step of
    // choice entry `stepIndex` and the next shot. `numShots` is the spin
    // control's value now (it changes the numbers shown, not the shots left).
    void Frame(int numShots, int stepIndex);

    bool Running() const { return m_shotsRemaining >= 0; }
    // Shots still to take after the last one fired; -1 when none runs.
    int ShotsRemaining() const { return m_shotsRemaining; }
    const wxString& Status() const { return m_status; }
    // The label of the Start / Stop button.
    const wxString& ButtonLabel() const { return m_button; }

private:
    // Fires shot `shot` of `total`; a refused or failed shot ends the series.
    void Fire(int shot, int total);

    FocusStackingEnv m_env;
    int m_shotsRemaining = -1;
    int m_frameCount = 0;
    wxString m_status;
    wxString m_button;
};
