// Loading the pictures a photobooth folder supplies (green-screen backgrounds
// and overlays, page decorations) without trusting their headers.
//
// Window-free (wxImage only): the print worker loads with these.
#pragma once

#include <cstdint>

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
// a baseline JPEG is decoded at the smallest of the scales 1/1, 1/2, 1/4, 1/8
// that still covers the box, and any other picture above
// kScaledPictureMaxPixels is refused.
//
// Anything but a regular file is refused without being opened (opening a
// named pipe waits for a writer). `why`, when given, says why no image came.
wxImage LoadPictureFile(const wxString& path, const wxSize& box = wxSize(),
                        PictureRefusal* why = nullptr);

// The message for a supplied picture that LoadPictureFile refused: what the
// operator can act on, with the path; the first names no reason.
wxString PictureRefusedMessage(const wxString& path);
wxString PictureRefusedMessage(const wxString& path, PictureRefusal why);
