// The main window's capture controls enabled and shown as a whole.
#include "app/calvexa_win.h"

#include "camera/camera.h"
#include "capture/values/capture_controls.h"
#include "capture/values/choice_lists.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

// Window state is gathered into CaptureControlsInput, DecideCaptureControls turns it into a
// decision, and ApplyCaptureControls applies it to the listed controls. The column is refitted and
// laid out only when the apply call returns true.
void CalvexaWin::EnableDisable()
{
    CaptureControlsInput in;
    in.connected = m_camera != nullptr;
    in.pressShutterSupported = m_camera && m_camera->PressShutterSupported();
    in.autoBracket = m_autoBracket;
    // With no choice, SelectedItemValue is not called and whiteBalanceValue is not written.
    in.whiteBalanceSelected = m_whiteBalanceChoice && SelectedItemValue(m_whiteBalanceChoice, in.whiteBalanceValue);
    in.shutterButtonShown = m_shutterReleaseButton && m_shutterReleaseButton->IsShown();
    in.imageCount = static_cast<int>(m_images.Count());
    in.currentImage = m_currentImage;
    in.recording = m_camera && m_camera->m_recording;
    in.shotInProgress = m_busy;

    CaptureControls controls;
    // These are the same thirteen choices, in the same order, that ShowNotConnected clears.
    controls.choices = {m_exposureModeChoice, m_tvChoice,          m_avChoice,           m_isoChoice,
                        m_exposureCompChoice, m_flashExpCompChoice, m_sizeQualityChoice,  m_whiteBalanceChoice,
                        m_colorTempChoice,    m_meteringModeChoice, m_driveModeChoice,    m_afModeChoice,
                        m_pictureStyleChoice};
    controls.comment = m_commentTextctrl;
    // FindWindow returns null when no child has this id.
    controls.bracketCheck = FindWindow(ID_AUTO_BRACKET_CHECKBOX);
    controls.bracketSettings = m_autoBracketSettingsButton;
    controls.shutterButton = m_shutterReleaseButton;
    controls.releaseButton = FindWindow(ID_RELEASE_BUTTON);
    controls.previewButton = FindWindow(ID_PREVIEW_BUTTON);
    controls.prevButton = m_prevImageButton;
    controls.nextButton = m_nextImageButton;
    if (ApplyCaptureControls(DecideCaptureControls(in), controls)) {
        FitControlColumn();
        Layout();
    }
}
