// The photobooth settings that a profile file holds: one complete set, as the
// settings dialog edits it, the wizard writes it and a profile slot applies it.
#pragma once

#include "layouts/custom_layout_slot.h"
#include "touchscreen/touch_area.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

// Members carry the main window's names and are listed in the order in which
// a profile file holds them. The values are those of a fresh installation,
// except the three fonts, which start without a valid value (a fresh
// installation uses the toolkit's default font at 24 points). Plain data:
// copies are independent. Fonts and colours are toolkit objects: GUI thread.
struct PhotoboothSettings {
    PhotoboothSettings();

    int m_numberOfPhotoboothImages = 4;
    // The grid print layout.
    int m_photoboothNumberOfColumns = 2;
    int m_photoboothNumberOfRows = 2;
    // Screens, sounds and layout images.
    wxString m_photoboothImageDir;
    bool m_photoboothRotateToFitPaper = false;
    bool m_photoboothRepeatToFillEmptyCols = false;
    bool m_photoboothCropToFit = false;
    int m_photoboothBorderInMM = 1;
    // Seconds before the first photo and before each further one.
    int m_photoboothFirstInterval = 5;
    int m_photoboothInterval = 5;
    // The countdown text: colour, font and template with placeholders.
    wxColour m_photoboothMsgColour{255, 255, 255};
    wxFont m_photoboothMsgFont;
    wxString m_photoboothMsg;
    // PhotoboothOutput.
    int m_photoboothOutput = 0;
    bool m_photoboothConfirmPrinting = false;
    // Placement of the page preview on the confirmation screen, pixels: left
    // and top (0 = centred), width and height (0 = fit); rotation in degrees,
    // 0, 90, 180 or 270. The main window keeps these as run-time globals.
    int m_photoboothPrintPreviewX = 0;
    int m_photoboothPrintPreviewY = 0;
    int m_photoboothPrintPreviewW = 0;
    int m_photoboothPrintPreviewH = 0;
    int m_photoboothPrintPreviewRotate = 0;
    // Seconds until the confirmation screen decides by itself (below 1:
    // never), and whether it then prints. Statics of the confirmation screen.
    int m_photoboothPrintPreviewTimeout = 300;
    bool m_photoboothPrintPreviewTimeoutPrint = false;
    bool m_photoboothEnableLiveView = true;
    bool m_photoboothSuppressEvfDuringPrinting = false;
    bool m_photoboothExternalFlashMode = false;
    bool m_photoboothMirrorLiveView = true;
    // Pixels.
    int m_photoboothEvfMaxHeight = 500;
    int m_photoboothEvfCrop = 0;
    bool m_startPhotoboothOnConnect = false;
    bool m_photoboothEnableSharpening = true;
    int m_photoboothSharpeningAmount = 75;
    bool m_photoboothBW = false;
    bool m_photoboothAddCaptions = false;
    // The two captions, held as pairs; offsets in millimetres from the left
    // and top of the page, angles in degrees.
    wxColour m_photoboothCaption1Colour{0, 0, 0};
    wxFont m_photoboothCaption1Font;
    wxColour m_photoboothCaption2Colour{0, 0, 0};
    wxFont m_photoboothCaption2Font;
    bool m_photoboothCaption1Enable = false;
    bool m_photoboothCaption2Enable = false;
    wxString m_photoboothCaption1Text;
    wxString m_photoboothCaption2Text;
    int m_photoboothCaption1LeftOffset = 0;
    int m_photoboothCaption2LeftOffset = 0;
    int m_photoboothCaption1TopOffset = 0;
    int m_photoboothCaption2TopOffset = 0;
    int m_photoboothCaption1Angle = 0;
    int m_photoboothCaption2Angle = 0;
    bool m_photoboothCaption1Center = false;
    bool m_photoboothCaption2Center = false;
    // Seconds a photo stays on screen after its shot (0: not shown), and the
    // least seconds the processing screen stays up.
    int m_photoboothPreviewTime = 0;
    int m_photoboothMinProcessingDuration = 0;
    // Carried only; nothing depends on it.
    bool m_photoboothShowProgress = true;
    // PhotoboothTrigger.
    int m_photoboothUseMouseToTrigger = 0;
    int m_photoboothPrintCopies = 1;
    // Of the green-screen parameters only these two travel with a profile.
    bool m_greenScreenEnable = false;
    bool m_photoboothSaveGreenscreenedImage = false;
    // Print with the layout slots instead of the grid.
    bool m_photoboothCustomLayout = false;

    CustomLayoutSlots m_photoboothCustomLayoutSlots;
    TouchAreas m_photoboothTouchscreenButtons;
};

// One caption's fields as a record; the settings hold them as pairs of
// members (m_photoboothCaption1Text and m_photoboothCaption2Text, and so on).
struct PhotoboothCaption {
    wxString m_text;
    wxColour m_colour;
    wxFont m_font;
    bool m_enable = false;
    // Millimetres from the left and top of the page.
    int m_leftOffset = 0;
    int m_topOffset = 0;
    bool m_center = false;
    // Degrees.
    int m_angle = 0;
};

// Caption 1 or 2 (any other number is caption 2).
PhotoboothCaption GetPhotoboothCaption(const PhotoboothSettings& settings, int caption);
void SetPhotoboothCaption(PhotoboothSettings& settings, int caption, const PhotoboothCaption& value);
