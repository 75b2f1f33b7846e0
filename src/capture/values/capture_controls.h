// Which capture controls of the main window are enabled or shown, decided from
// the connection, the camera body and the window's state, and applied to the
// controls by a thin step that touches nothing else.
#pragma once

#include <array>
#include <cstdint>

class wxChoice;
class wxWindow;

// The thirteen camera setting choices of the main window.
enum SettingChoice {
    kExposureModeChoice,  // m_exposureModeChoice
    kTvChoice,            // m_tvChoice
    kAvChoice,            // m_avChoice
    kIsoChoice,           // m_isoChoice
    kExposureCompChoice,  // m_exposureCompChoice
    kFlashExpCompChoice,  // m_flashExpCompChoice
    kSizeQualityChoice,   // m_sizeQualityChoice
    kWhiteBalanceChoice,  // m_whiteBalanceChoice
    kColorTempChoice,     // m_colorTempChoice
    kMeteringModeChoice,  // m_meteringModeChoice
    kDriveModeChoice,     // m_driveModeChoice
    kAfModeChoice,        // m_afModeChoice
    kPictureStyleChoice,  // m_pictureStyleChoice
    kSettingChoiceCount
};

// A change to apply to one control; Keep leaves it as it is (the settings
// refresh decides those controls).
enum class ControlChange { Keep, On, Off };

// White balance value whose entry ("Kelvin") enables the colour temperature choice.
constexpr int32_t kKelvinWhiteBalance = 9;

struct CaptureControlsInput {
    bool connected = false;             // m_camera is not null
    bool pressShutterSupported = false; // the body releases by the press-shutter command
    bool autoBracket = false;           // m_autoBracket
    bool whiteBalanceSelected = false;  // the white balance choice has a selection
    int32_t whiteBalanceValue = 0;      // ... and this is its client data
    bool shutterButtonShown = false;    // the press-and-hold shutter button is shown now
    int imageCount = 0;                 // entries in the session image list
    int currentImage = -1;              // m_currentImage
    bool recording = false;             // the camera records a movie
    bool shotInProgress = false;        // m_busy: the shot's own lock holds the buttons
};

struct CaptureControlsDecision {
    bool commentEnabled = true;
    bool bracketSettingsEnabled = false;       // the auto-bracket "Settings..." button
    ControlChange bracketCheck = ControlChange::Keep;
    std::array<ControlChange, kSettingChoiceCount> choices{};
    ControlChange shutterButton = ControlChange::Keep; // On shows, Off hides
    ControlChange shootButtons = ControlChange::Keep;  // Release and Preview
    bool relayout = false;                     // the window must be laid out again
    bool prevEnabled = false;
    bool nextEnabled = false;
};

CaptureControlsDecision DecideCaptureControls(const CaptureControlsInput& in);

// The main window's controls that the decision acts on, indexed like
// SettingChoice. A null pointer is skipped (the auto-bracket check box is
// looked up by id and may be absent).
struct CaptureControls {
    std::array<wxChoice*, kSettingChoiceCount> choices{};
    wxWindow* comment = nullptr;
    wxWindow* bracketCheck = nullptr;
    wxWindow* bracketSettings = nullptr;
    wxWindow* shutterButton = nullptr;
    wxWindow* releaseButton = nullptr;
    wxWindow* previewButton = nullptr;
    wxWindow* prevButton = nullptr;
    wxWindow* nextButton = nullptr;
};

// Applies the decision; returns whether the window needs a new layout.
bool ApplyCaptureControls(const CaptureControlsDecision& decision, const CaptureControls& controls);
