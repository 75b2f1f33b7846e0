// The preview pane's picture without a window: the warning marks for clipped
// highlights and deep shadows, the grid with its print-crop frame, and the
// render of JPEG bytes into the plain picture and its warning copy.
//
// Everything here works on packed RGB buffers (three bytes a pixel, rows top
// to bottom) or wxImage, so any thread may call it; the bitmaps and the focus
// points are made from the result on the GUI thread.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

class Histogram;

// ----- highlight and shadow warnings

// How the warning copy marks pixels. method 0 compares the luminosity, any
// other value each of the three channels.
struct WarningRule {
    int method = 0;
    int highlightThreshold = 250;
    bool shadowBlink = false;
    int shadowThreshold = 25;
};

enum class WarningMark { None, Highlight, Shadow };

// Luminosity 0.299 R + 0.587 G + 0.114 B in double precision, truncated and
// cut to its low 8 bits. The truncation is part of the rule: (26,26,26) comes
// out as 25.
int WarningLuminosity(unsigned char r, unsigned char g, unsigned char b);

// The mark of one pixel: Highlight (painted black) when it reaches the
// highlight threshold, else Shadow (painted blue) when the shadow warning is
// on and it reaches down to the shadow threshold, else None.
WarningMark ClassifyWarning(unsigned char r, unsigned char g, unsigned char b,
                            const WarningRule& rule);

// Paints the marks into the buffer: highlights (0,0,0), shadows (0,0,255).
void ApplyWarningMarks(unsigned char* rgb, int width, int height, const WarningRule& rule);

// ----- grid and print-crop frame

// The grid settings as stored. Values a damaged preferences file may hold are
// made harmless by ComputeGrid: divisions are limited to 1..50 (the grid
// dialog's range) and a crop width or height of 0 or less means no crop frame.
struct GridSpec {
    int horizontalDivisions = 9;  // columns
    int verticalDivisions = 9;    // rows
    bool displayCrop = false;
    int cropWidth = 10;
    int cropHeight = 8;
};

const int kGridMinDivisions = 1;
const int kGridMaxDivisions = 50;

// A line from (x1, y1) towards (x2, y2), horizontal or vertical; the end point
// itself is not painted, as with a device context's line.
struct GridLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// The crop frame (left, top, right, bottom; the whole picture without a
// frame), the crop size and the lines in drawing order: inner vertical lines,
// the side edges, inner horizontal lines, the top and bottom edges.
struct GridGeometry {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int cropWidth = 0;
    int cropHeight = 0;
    std::vector<GridLine> lines;
};

// The grid over a width x height picture (its unrotated display size). The
// crop ratio is turned to the picture's orientation; divisions are whole
// columns and rows of the frame, in integer arithmetic.
GridGeometry ComputeGrid(int width, int height, const GridSpec& spec);

// Paints the lines into the buffer in one colour; pixels outside the picture
// are left out.
void DrawGridLines(unsigned char* rgb, int width, int height, const std::vector<GridLine>& lines,
                   const wxColour& colour);

// ----- render

struct PreviewOptions {
    int rotation = 0;  // degrees clockwise: 0, 90, 180, 270
    int maxWidth = 0;
    int maxHeight = 0;
    bool greyscale = false;
    int sharpenAmount = 0;  // 0 = no sharpening
    bool makeWarning = false;
    WarningRule warning;
    bool drawGrid = false;  // the caller leaves it off in photobooth mode
    GridSpec grid;
    wxColour gridColour{0, 255, 0};
};

struct PreviewPictures {
    wxImage picture;  // invalid when there is nothing to show
    wxImage warning;  // invalid unless asked for and a picture was made
};

// Decodes the JPEG bytes fitted into maxWidth x maxHeight, makes the warning
// copy from the plain picture before anything is drawn on it, then draws the
// grid on both. The histogram is reset and counts the fitted picture. A box
// of 0 or less gives no picture. Throws what the decoder throws (a wxString
// message for damaged data); the histogram is then left empty.
PreviewPictures RenderPreview(const unsigned char* jpeg, unsigned long size, Histogram& histogram,
                              const PreviewOptions& options);

// True for bytes the preview can try to show: JPEG data (starting with the
// start-of-image marker FF D8) or a little-endian TIFF (a CR2, whose JPEG strip
// is shown). Anything else is no JPEG image, not a damaged one.
bool PreviewableImageData(const unsigned char* data, unsigned long size);

// What the preview pane says in the picture's place for a file it cannot show:
// "Cannot display <file name>: not a JPEG image" (the name without its folder).
wxString NotJpegPaneText(const wxString& path);

// The text of the colour readout: "RGB:" alone, or "RGB: %3d,%3d,%3d" for the
// pixel at (x, y) of the picture when the point lies on it.
wxString ColourReadout(const wxImage& picture, int x, int y);

// Remembers the JPEG bytes whose decoding failed, so that the failure is
// reported once per image and not again at every resize. The bytes are
// recognised by address, count and a hash of their content, so bytes that
// happen to reuse the address of freed ones are not mistaken for them.
class JpegFailureMemo {
public:
    bool Matches(const unsigned char* data, unsigned long size) const;
    void Remember(const unsigned char* data, unsigned long size);
    void Forget();

private:
    static std::uint64_t Hash(const unsigned char* data, unsigned long size);

    const unsigned char* m_data = nullptr;
    unsigned long m_size = 0;
    std::uint64_t m_hash = 0;
};
