// Reading PNG files row by row with libpng, so that a picture far larger than
// the place it is drawn in is never held whole: the rows are averaged down (or
// cut to a part) as they are read, and reading stops after the last row that
// is needed.
//
// Window-free (wxImage only); every call has its own reader, so several
// threads may read at once.
#pragma once

#include "imaging/stop_check.h"

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

// What a PNG's header says; width 0 when the file cannot be read as a PNG.
struct PngInfo
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Interlaced rows come in seven passes over the whole picture: no row is
    // final before the last pass, so such a file cannot be read row by row.
    bool interlaced = false;
};
PngInfo png_read_info_file(const wxString& path);

// Reads the part `region` of a PNG, each `shrink` x `shrink` block of it
// averaged into one pixel (the blocks at the part's right and bottom edges
// average what they hold). The result is ceil(width / shrink) x
// ceil(height / shrink) pixels, with alpha when the file has transparency
// (palette and grey pictures come out as RGB). Rows below the part are not
// read, except in an interlaced file, whose seven passes are all read (each
// pixel goes straight into its block: the picture is never held whole).
// An invalid image for a part outside the picture,
// a shrink below 1, damaged data or a file that ends before the part's last
// row; libpng's messages are not printed. A `stop` that answers true ends the
// read by throwing WorkStopped.
wxImage png_read_region(const wxString& path, const wxRect& region, int shrink,
                        const StopCheck* stop = nullptr);
