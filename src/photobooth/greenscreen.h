// The photobooth's green-screen steps: keying a photo against a background
// picture, laying an overlay over it, and the effects each print photo gets.
//
// Window-free (wxImage only), so the print worker runs them; each call works on
// the images it is given and on one copy of the settings it was handed.
#pragma once

#include "imaging/greenscreen_key.h"
#include "imaging/stop_check.h"
#include "photobooth/greenscreen_params.h"
#include "photobooth/picture_files.h"

#include <functional>

#include <wx/image.h>
#include <wx/string.h>

// The keying rule of the settings, taken once.
KeyRule KeyRuleFromParams(const GreenscreenParams& params);

// Keys the image against the background: backdrop pixels take the background's
// pixels, which is stretched to the image's size first when its size differs
// (aspect not kept). Copies sharing the image's pixels keep the unkeyed ones.
// An invalid image or background leaves the image as it is.
void KeyImage(wxImage& image, const wxImage& background, const KeyRule& rule);

// Keys the image against the picture at backgroundPath, when keying is on in
// `params` and the path is not empty. The background is decoded only at the
// image's size and kept for the next image of that size
// (KeptPictureStretched). A background that is missing, cannot be loaded or is
// refused leaves the image unchanged; false when it was refused the first
// time (the caller tells the operator why: `why`, when given), true
// otherwise.
bool GreenscreenImage(wxImage& image, const wxString& backgroundPath,
                      const GreenscreenParams& params, const StopCheck* stop = nullptr,
                      PictureRefusal* why = nullptr);

// Draws the overlay over the image by its transparency (source over), the
// overlay stretched to the image's size. An overlay of no size, or an invalid
// image, changes nothing; an overlay without alpha hides the image completely.
void AddOverlay(wxImage& image, const wxImage& overlay);

// The picture a layout's n-th photo uses: for "F/name.ext", "F/name_<n>.ext"
// when that file exists, else "F/name.ext" when it exists, else "".
wxString GreenscreenImagePath(const wxString& path, int n);

// Where the keyed copy of the photo goes: downloadDirectory (ending in "/")
// + "greenscreen/" + the photo's name and extension.
wxString KeyedCopyPath(const wxString& downloadDirectory, const wxString& photoPath);

// Saves the image as a JPEG of quality 97 at KeyedCopyPath, creating the
// folder, replacing an existing copy only once the new one is whole. False
// when the folder or file cannot be written, with `error` (when given) saying
// which copy and why ("Error writing file: <path> (<reason>)"); the print
// goes on.
bool SaveKeyedCopy(const wxImage& image, const wxString& downloadDirectory,
                   const wxString& photoPath, wxString* error = nullptr);

// What the print page's photo effects read, copied once when a print starts.
struct PhotoEffectsInput
{
    GreenscreenParams greenscreen;
    // The photobooth images folder, without a trailing "/".
    wxString imageDir;
    // The download folder, ending in "/".
    wxString downloadDirectory;
    // The page's photo overlay (invalid when none), used while keying is off.
    wxImage photoOverlay;
    // Or the path of that overlay, when photoOverlay is not given: it is
    // decoded at each photo's size and kept (KeptPictureStretched).
    wxString photoOverlayPath;
    // Asked between bands of rows while pictures are decoded (WorkStopped).
    const StopCheck* stop = nullptr;
    // A picture of the folder was refused (its path, and why): told the
    // first time.
    std::function<void(const wxString&, PictureRefusal)> refused;
    // The keyed copy could not be saved (SaveKeyedCopy's error): the page
    // tells it.
    std::function<void(const wxString&)> copyFailed;
};

// The effects one decoded print photo gets: with keying on, the background
// and green-screen overlay for layout number n, and the keyed copy when asked
// for; with keying off, the page's photo overlay. An invalid photo (one that
// was not decoded) stays invalid. Pictures of the folder are decoded at the
// photo's size and kept for the next photos. Any thread; throws WorkStopped
// when input.stop answers true.
void ApplyPhotoEffects(wxImage& photo, const wxString& photoPath, int n,
                       const PhotoEffectsInput& input);
