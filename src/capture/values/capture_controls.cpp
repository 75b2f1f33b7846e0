/*
 * Decides from a snapshot of the window's state which capture controls to enable or show, without
 * touching any control; ApplyCaptureControls then carries the decision out. It skips null controls
 * and every Keep entry, and returns whether the window needs a new layout.
 */
#include "capture/values/capture_controls.h"

#include <wx/choice.h>
#include <wx/window.h>

CaptureControlsDecision DecideCaptureControls(const CaptureControlsInput& in)
{
    CaptureControlsDecision d;
    d.bracketSettingsEnabled = in.autoBracket;

    // Disconnected: every choice and the shutter button go off, while bracketCheck stays Keep and
    // the check box is left as it was.
    if (!in.connected) {
        d.choices.fill(ControlChange::Off);
        d.shutterButton = ControlChange::Off;
    } else {
        // The exposure choices and the rest are enabled by the settings
        // refresh, according to exposure mode and body.
        d.choices.fill(ControlChange::Keep);
        d.bracketCheck = ControlChange::On;
        d.choices[kSizeQualityChoice] = ControlChange::On;
        d.choices[kDriveModeChoice] = ControlChange::On;
        d.choices[kExposureModeChoice] = ControlChange::On;
        const bool kelvin = in.whiteBalanceSelected && in.whiteBalanceValue == kKelvinWhiteBalance;
        // With a selection whose value is 9 the colour temperature choice is enabled; any other
        // value, or no selection, disables it.
        d.choices[kColorTempChoice] = kelvin ? ControlChange::On : ControlChange::Off;
        if (!in.pressShutterSupported) {
            d.shutterButton = ControlChange::Off;
        } else if (!in.shutterButtonShown) {
            d.shutterButton = ControlChange::On;
            d.relayout = true;
        }
    }

    // A still would interrupt the movie: the buttons wait for its end, as
    // the live-view window's own do.
    if (in.connected && in.recording)
        d.shootButtons = ControlChange::Off;
    else if (!in.shotInProgress)
        d.shootButtons = ControlChange::On;

    // With imageCount 3, currentImage 0 disables Previous and enables Next, and currentImage 2
    // does the reverse.
    if (in.imageCount <= 0) {
        d.prevEnabled = false;
        d.nextEnabled = false;
    } else {
        d.prevEnabled = in.currentImage != 0;
        d.nextEnabled = in.currentImage != in.imageCount - 1;
    }
    return d;
}

namespace {

void ApplyEnable(wxWindow* w, ControlChange change)
{
    if (w && change != ControlChange::Keep)
        w->Enable(change == ControlChange::On);
}

} // namespace

bool ApplyCaptureControls(const CaptureControlsDecision& d, const CaptureControls& c)
{
    if (c.comment)
        c.comment->Enable(d.commentEnabled);
    if (c.bracketSettings)
        c.bracketSettings->Enable(d.bracketSettingsEnabled);
    ApplyEnable(c.bracketCheck, d.bracketCheck);
    for (int i = 0; i < kSettingChoiceCount; ++i)
        ApplyEnable(c.choices[i], d.choices[i]);
    ApplyEnable(c.releaseButton, d.shootButtons);
    ApplyEnable(c.previewButton, d.shootButtons);
    if (c.shutterButton && d.shutterButton != ControlChange::Keep)
        c.shutterButton->Show(d.shutterButton == ControlChange::On);
    if (c.prevButton)
        c.prevButton->Enable(d.prevEnabled);
    if (c.nextButton)
        c.nextButton->Enable(d.nextEnabled);
    // A relayout is reported only when the shutter button exists.
    return d.relayout && c.shutterButton;
}
