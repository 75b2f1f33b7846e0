// The full-screen window's photo display and its camera adjustments, the
// parts that need no window: how the green-screen preview of a photo is
// fitted, how the settings dialog's events unpack, and how the adjustment
// commands step through a choice list.
#pragma once

#include "imaging/stop_check.h"
#include "photobooth/greenscreen_params.h"
#include "photobooth/picture_files.h"
#include "review/preview_render.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// The size a photo of iw x ih is scaled to for a window of w x h before it is
// turned by `rotation` degrees: for 0 and 180 the window's width (or height,
// when that is too tall) with the aspect kept; for 90 and 270 the same with
// the window's sides swapped, since the picture is turned a quarter
// afterwards. Integer arithmetic, as image_fit_size: neither side comes out
// below 1; (0, 0) when a side of the picture or the window is 0 or less.
wxSize GreenscreenPreviewSize(int w, int h, int iw, int ih, int rotation);

// What the booth's photo on the kiosk is made from, taken on the GUI thread
// for a worker: every member is the worker's own copy.
struct KioskPhotoRequest {
    // The photo's bytes; shared, never changed.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    // The kiosk's client size.
    wxSize window;
    // The live view's turn, which the green-screen preview follows (0, 90,
    // 180, 270).
    int rotation = 0;
    // The keying settings; the green-screen preview is made when keying is on
    // or an overlay is set, the plain one otherwise (or when that fails).
    GreenscreenParams greenscreen;
    wxString backgroundPath;
    wxString overlayPath;
    bool grey = false;    // the booth's black and white
    bool mirror = false;  // as live view shows the guests
    // The plain preview's options (the window's size, the picture's turn).
    PreviewOptions plain;
};

// The photo made for the kiosk.
struct KioskPhoto {
    // Invalid when no picture could be made of the bytes.
    wxImage picture;
    // The decoder's words on why not ("" when it gave none), and whether the
    // bytes are a JPEG image at all.
    wxString decoderMessage;
    bool notJpeg = false;
    // The photo's header declares more pixels than the decoder takes;
    // decoderMessage holds JpegTooLargeReason's words.
    bool tooLarge = false;
    // The overlay was refused now (the first time it was asked for since it
    // changed): the kiosk tells the operator, with its path.
    bool overlayRefused = false;
    PictureRefusal overlayWhy = PictureRefusal::None;
    wxString overlayPath;
};

// Makes the kiosk's photo of the request: the green-screen preview (decoded at
// the largest libjpeg scale that still fills the window, fitted, keyed, the
// overlay laid over it, turned, greyed) or the plain preview, then mirrored.
// The overlay is taken from the kept pictures at KioskOverlayBox's size and
// stretched to the photo, so that a read ahead serves every photo whatever
// its shape. Any thread; throws WorkStopped once `stop` answers true.
KioskPhoto MakeKioskPhoto(const KioskPhotoRequest& request, const StopCheck* stop = nullptr);

// The size the overlay is read at for the photos of a window of `window`
// with the live view turned by `rotation`: the box the photo is fitted into
// before it is turned.
wxSize KioskOverlayBox(const wxSize& window, int rotation);

// The kiosk's failure line for a photo that could not be shown.
wxString PhotoNotShownMessage(const KioskPhoto& photo);
// The same for a photo that was not ready within `seconds`.
wxString PhotoNotReadyMessage(int seconds);

// One WM_GS_SETTINGS event's integer, unpacked.
struct GreenscreenSettingsValues {
    int thirdLevel = 0;  // bits 0-7: blue, or green when keying blue
    int threshold = 0;   // bits 8-15
    int redLevel = 0;    // bits 16-23
    bool enable = false; // bit 24
    bool blueScreen = false; // bit 25
};
GreenscreenSettingsValues UnpackGreenscreenSettings(int packed);

// Where an adjustment command moves a list with `count` entries and the
// selection `selected` (-1 = none); -1 = the command does nothing (not even
// re-sending the value or showing it).
// Lighter and Darker: one entry on or back, staying put at either end (the
// value is then sent again); nothing without a selection.
int LighterSelection(int selected, int count);
int DarkerSelection(int selected, int count);
// The shutter-speed steps: one entry back or on, nothing at either end or
// without a selection.
int EvfLighterSelection(int selected, int count);
int EvfDarkerSelection(int selected, int count);
// The next picture style, wrapping to the first (no selection counts as
// before the first); nothing for a list of fewer than two entries.
int NextStyleSelection(int selected, int count);

// The camera's exposure mode value for manual exposure: Lighter and Darker
// step the ISO there and the exposure compensation in every other mode.
constexpr unsigned kManualExposureMode = 3;
