// Loading the pictures a photobooth folder supplies (green-screen backgrounds
// and overlays, page decorations) without trusting their headers.
//
// Window-free (wxImage only): the print worker loads with these.
#pragma once

#include "imaging/stop_check.h"

#include <cstdint>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

// Largest picture, in pixels, that a supplied picture may declare; larger ones
// are refused before anything is allocated for them.
constexpr std::uint64_t kPictureMaxPixels = 120000000;

// The picture formats read from a photobooth folder, recognised by their first
// bytes, whatever the file's name says.
enum class PictureFormat { Unknown, Jpeg, Png, Gif, Bmp };

// The format and size the file's header declares. Unknown and (0, 0) when the
// file cannot be opened, is no picture of those formats or its header is cut
// short. For a GIF the size is the first image's (the one that is loaded).
struct PictureHeader
{
    PictureFormat format = PictureFormat::Unknown;
    wxSize size{0, 0};
};
PictureHeader ReadPictureHeader(const wxString& path);

// Largest picture, in pixels, that cannot be decoded at a reduced scale (PNG,
// GIF, BMP, and a progressive JPEG, whose every coefficient is held until its
// last scan) that is taken for a box: decoding more would hold the kiosk for
// seconds, and hundreds of megabytes, for pixels that are thrown away.
constexpr std::uint64_t kScaledPictureMaxPixels = 40000000;

// Why LoadPictureFile gave no image.
enum class PictureRefusal {
    None,
    Missing,
    NotAFile,     // a named pipe, a device or a folder: never opened
    Unreadable,
    NotAPicture,  // of no format this program reads
    TooLarge,     // declares more than kPictureMaxPixels pixels
    SlowToScale,  // above kScaledPictureMaxPixels and not scalable while decoded
    Damaged,      // cut short or damaged data
};

// Loads the file when its header declares a picture of a known format with
// both sides above 0 and at most kPictureMaxPixels pixels; otherwise, and when
// the picture cannot be decoded whole (a file cut short, damaged data), gives
// an invalid image. Logs nothing. The path is opened as the file system names
// it.
//
// With a box of two positive sides, the picture is only wanted at that size:
// a JPEG (baseline) is decoded at the smallest of the scales 1/1, 1/2, 1/4,
// 1/8 that still covers the box, a PNG (interlaced too) is averaged in whole
// blocks while it is read, as far as it still covers the box, and any other
// picture above kScaledPictureMaxPixels is refused.
//
// Anything but a regular file is refused without being opened (opening a
// named pipe waits for a writer). `why`, when given, says why no image came.
// A `stop` that answers true ends a scaled JPEG or PNG read by throwing
// WorkStopped.
wxImage LoadPictureFile(const wxString& path, const wxSize& box = wxSize(),
                        PictureRefusal* why = nullptr, const StopCheck* stop = nullptr);

// The message for a supplied picture that LoadPictureFile refused: what the
// operator can act on, with the path; the first names no reason.
wxString PictureRefusedMessage(const wxString& path);
wxString PictureRefusedMessage(const wxString& path, PictureRefusal why);

// ---- pictures for the print page ----
//
// A picture meant for the page is decoded at the size it takes there, never
// whole when it is larger: a picture that would have to be decoded at more
// than kScaledPictureMaxPixels pixels to get there is refused (a progressive
// JPEG, an interlaced PNG, a GIF or BMP above that size, a PNG whose rows down
// to the part's end hold more). Both loaders give an invalid image for what
// LoadPictureFile refuses and for what they refuse; a `stop` that answers true
// ends them by throwing WorkStopped.

// The part `region` (in the picture's own pixels, inside it) of the picture at
// its own size: a JPEG decodes only the blocks of the part (the rows above
// it are skipped, the decode ends after its last row), a PNG is read row by
// row down to the part's last row.
wxImage LoadPictureRegion(const wxString& path, const wxRect& region, const StopCheck* stop = nullptr);

// The picture stretched to exactly `size` (aspect not kept, high-quality
// resampling), decoded no larger than that needs: a JPEG at the smallest DCT
// scale that covers the size, a PNG averaged in whole blocks while it is read.
wxImage LoadPictureStretched(const wxString& path, const wxSize& size, const StopCheck* stop = nullptr);

// The page's pictures kept from page to page, by path, file size, modification
// time and the part or size asked for: a booth prints the same decorations on
// every page. At most kKeptPictureBytes are kept (the least recently used go
// first); a refusal is kept too, so that it is reported once. A part or size
// of more than kKeptPictureBytes (as RGB) of a picture that is read whole to
// get there (progressive JPEG, interlaced PNG, GIF, BMP) is refused without
// being decoded: it would be decoded again for every page. Thread-safe: the
// print worker's decoding threads ask at once, and a picture asked for while
// another thread is loading it is waited for, not decoded twice.
constexpr std::size_t kKeptPictureBytes = std::size_t(96) << 20;

struct KeptPicture
{
    // Null when the file is missing or the picture was refused. Shared and
    // never changed: read it through the pointer, never copy the wxImage (its
    // reference count is not guarded against other threads).
    std::shared_ptr<const wxImage> image;
    // The picture exists but was refused, and this is the first time it is
    // asked for since it last changed: the caller tells the operator.
    bool refusedNow = false;
    // Why, when refusedNow (PictureRefusedMessage's reason).
    PictureRefusal why = PictureRefusal::None;
};

KeptPicture KeptPictureRegion(const wxString& path, const wxRect& region, const StopCheck* stop = nullptr);
KeptPicture KeptPictureStretched(const wxString& path, const wxSize& size, const StopCheck* stop = nullptr);

// Forgets every kept picture (tests; the memory of a closed booth).
void ForgetKeptPictures();
// How many pictures were decoded for keeping since the start (tests).
std::uint64_t KeptPictureLoads();
