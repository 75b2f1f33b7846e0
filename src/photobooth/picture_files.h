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

// Loads the file when its header declares a picture of a known format with
// both sides above 0 and at most kPictureMaxPixels pixels; otherwise, and when
// the picture cannot be decoded, gives an invalid image. Logs nothing. The path
// is opened as the file system names it.
wxImage LoadPictureFile(const wxString& path);
