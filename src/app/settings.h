// The application's settings as plain data: every setting of the main window
// with its default. CalvexaWin derives from this struct, so the members read
// as the window's own; dialogs take copies and hand them back on OK.
#pragma once

#include "layouts/custom_layout_slot.h"
#include "photobooth/greenscreen_params.h"
#include "touchscreen/touch_area.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <array>

// The font of the countdown text and of the captions before the user picks
// one: the toolkit's default font at 24 points. Needs the GUI toolkit.
wxFont DefaultSettingsFont();

// Members are in the main window's declaration order. Constructing the
// struct needs the GUI toolkit (fonts). GUI thread.
struct CalvexaSettings : GreenscreenParams {
    CalvexaSettings();

    // Gives every member its default and sets the preset-layout statics to
    // theirs, as start-up does before the preferences are read. The statics
    // of the live view, the print confirmation and the camera session keep
    // the values they have.
    void SetDefaults();

    // ----- camera and capture
    // Of a RAW+JPEG pair only the JPEG is downloaded.
    bool m_enableOnlyDownloadJpegToPC = false;

    // ----- time lapse and bracketing
    bool m_autoBracket = false;
    int m_autoBracketNumShots = 3;
    // Step between shots in thirds of a stop.
    int m_autoBracketInterval = 3;
    // In manual mode step the shutter speed (true) or the aperture (false).
    bool m_autoBracketUsingTv = true;
    bool m_autoBracketCmdEnable = false;
    // Not stored.
    wxString m_autoBracketCmd;

    // Shutter commands without autofocus.
    bool m_remoteManualFocus = false;

    // ----- photobooth
    TouchAreas m_photoboothTouchscreenButtons;
    CustomLayoutSlots m_photoboothCustomLayoutSlots;
    // Use the custom layout slots instead of rows and columns.
    bool m_photoboothCustomLayout = false;
    bool m_photoboothConfirmPrinting = false;
    // Paths of the eight photobooth profile slots.
    std::array<wxString, 8> m_photoboothProfile;
    // 0 none, 1..8 the slot applied whenever the ready screen is shown.
    int m_photoboothDefaultProfile = 0;
    // Shots per sequence.
    int m_numberOfPhotoboothImages = 4;
    int m_photoboothPrintCopies = 1;
    // Seconds before the first shot and between shots.
    int m_photoboothFirstInterval = 5;
    int m_photoboothInterval = 5;
    int m_photoboothNumberOfRows = 2;
    int m_photoboothNumberOfColumns = 2;
    int m_photoboothBorderInMM = 1;
    bool m_photoboothRotateToFitPaper = false;
    bool m_photoboothRepeatToFillEmptyCols = false;
    bool m_photoboothCropToFit = false;
    // PhotoboothOutput.
    int m_photoboothOutput = 0;
    bool m_photoboothEnableLiveView = true;
    bool m_photoboothMirrorLiveView = true;
    bool m_photoboothExternalFlashMode = false;
    bool m_photoboothSuppressEvfAfterFirstShot = false;
    bool m_photoboothSuppressEvfDuringPrinting = false;
    // Pixels.
    int m_photoboothEvfMaxHeight = 500;
    wxString m_photoboothImageDir;
    bool m_startPhotoboothOnConnect = false;
    int m_photoboothSharpeningAmount = 75;
    bool m_photoboothEnableSharpening = true;
    bool m_photoboothBW = false;
    // Live-view crop step.
    int m_photoboothEvfCrop = 0;
    // Countdown text template.
    wxString m_photoboothMsg;
    wxFont m_photoboothMsgFont;
    wxColour m_photoboothMsgColour{255, 255, 255};
    bool m_photoboothAddCaptions = false;
    // The two captions; offsets in millimetres, angles in degrees.
    wxString m_photoboothCaption1Text;
    wxString m_photoboothCaption2Text;
    wxColour m_photoboothCaption1Colour{0, 0, 0};
    wxColour m_photoboothCaption2Colour{0, 0, 0};
    wxFont m_photoboothCaption1Font;
    wxFont m_photoboothCaption2Font;
    bool m_photoboothCaption1Enable = false;
    bool m_photoboothCaption2Enable = false;
    int m_photoboothCaption1LeftOffset = 0;
    int m_photoboothCaption2LeftOffset = 0;
    int m_photoboothCaption1TopOffset = 0;
    int m_photoboothCaption2TopOffset = 0;
    bool m_photoboothCaption1Center = false;
    bool m_photoboothCaption2Center = false;
    int m_photoboothCaption1Angle = 0;
    int m_photoboothCaption2Angle = 0;
    // Seconds a photo stays on screen after its shot.
    int m_photoboothPreviewTime = 0;
    // Seconds the processing state lasts at least.
    int m_photoboothMinProcessingDuration = 0;
    bool m_photoboothShowProgress = true;
    // PhotoboothTrigger.
    int m_photoboothUseMouseToTrigger = 0;

    // ----- download folder and file names
    wxString m_filenamePrefix;
    bool m_prefixWithComment = false;
    bool m_appendLetterDuringAEB = false;
    // Base download folder, without a trailing separator.
    wxString m_directory;
    bool m_year = true;
    bool m_month = true;
    bool m_day = true;
    bool m_flattenDate = true;

    // ----- image review
    bool m_highlightBlink = false;
    // 0 luminosity, 1 RGB value.
    int m_highlightBlinkMethod = 0;
    int m_highlightBlinkThreshold = 250;
    bool m_shadowBlink = false;
    int m_shadowBlinkThreshold = 25;

    // 1 computer only, 2 camera only, 3 camera and computer.
    int m_storeImage = 1;
    bool m_useSmallJpegForPreviews = false;
    bool m_autoReconnect = false;
    // 0 landscape, 1 portrait 90 degrees counter-clockwise, 2 portrait 90
    // degrees clockwise, 3 inverted, 4 the camera's orientation sensor.
    int m_orientationSetting = 0;
    bool m_sharpen = false;
    int m_sharpenAmount = 75;
    // Histogram channels shown.
    bool m_intensity = true;
    bool m_red = false;
    bool m_green = false;
    bool m_blue = false;

    // Text of the full-screen window.
    wxString m_fullscreenCaption;

    bool m_displayFocusPoints = false;
    bool m_displayGrid = false;
    wxColour m_gridColour{0, 255, 0};
    int m_numberOfHorizontalGridDivisions = 9;
    int m_numberOfVerticalGridDivisions = 9;
    // Frame of a print of m_gridCropWidth x m_gridCropHeight.
    bool m_gridDisplayCrop = false;
    int m_gridCropWidth = 10;
    int m_gridCropHeight = 8;
    bool m_autoSyncCameraClock = false;

    int m_timeLapseNumFrames = 10;
    // Seconds.
    int m_timeLapseInterval = 30;
    int m_timeLapseBulbExpTime = 1;

    // Main window rectangle read at start-up; applied only when left and
    // top both differ from -1. Exit saves the frame's own rectangle.
    int m_mainWindowXpos = -1;
    int m_mainWindowYpos = -1;
    int m_mainWindowWidth = -1;
    int m_mainWindowHeight = -1;
};
