// The preview pane's picture without a window: the warning marks for clipped
// highlights and deep shadows, the grid with its print-crop frame, and the
// render of JPEG bytes into the plain picture and its warning copy.
//
// Everything here works on packed RGB buffers (three bytes a pixel, rows top
// to bottom) or wxImage, so any thread may call it; the bitmaps and the focus
// points are made from the result on the GUI thread.
#pragma once

#include "imaging/histogram.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// A colour as three plain bytes. Copies of a wxColour share their data without
// a lock; these share nothing, so options holding one may cross threads.
struct RgbColour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    RgbColour() = default;
    RgbColour(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}
    // Implicit, so that a wxColour (which must be valid) stands wherever one is taken.
    RgbColour(const wxColour& colour) : red(colour.Red()), green(colour.Green()), blue(colour.Blue()) {}
};

inline bool operator==(const RgbColour& a, const RgbColour& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// ----- highlight and shadow warnings

// How the warning copy marks pixels. method 0 compares the luminosity, any
// other value each of the three channels.
struct WarningRule {
    int method = 0;
    int highlightThreshold = 250;
    bool shadowBlink = false;
    int shadowThreshold = 25;
};

inline bool operator==(const WarningRule& a, const WarningRule& b)
{
    return a.method == b.method && a.highlightThreshold == b.highlightThreshold &&
           a.shadowBlink == b.shadowBlink && a.shadowThreshold == b.shadowThreshold;
}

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

inline bool operator==(const GridSpec& a, const GridSpec& b)
{
    return a.horizontalDivisions == b.horizontalDivisions && a.verticalDivisions == b.verticalDivisions &&
           a.displayCrop == b.displayCrop && a.cropWidth == b.cropWidth && a.cropHeight == b.cropHeight;
}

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
                   const RgbColour& colour);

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
    RgbColour gridColour{0, 255, 0};
};

// Options that give the same picture from the same bytes.
bool operator==(const PreviewOptions& a, const PreviewOptions& b);
inline bool operator!=(const PreviewOptions& a, const PreviewOptions& b) { return !(a == b); }

struct PreviewPictures {
    wxImage picture;  // invalid when there is nothing to show
    wxImage warning;  // invalid unless asked for and a picture was made
    // The decoder's warning when the data ended before the picture did: the
    // picture shows the rows that were there. Empty for a whole picture.
    wxString cutShort;
};

// The status line's notice for a picture shown cut short (`cutShort` as the
// decoder gave it).
wxString CutShortNotice(const wxString& cutShort);
// The status line of a picture shown cut short: the notice first, so that
// it is read whatever the line's width, then " - " and `status` (what the
// line said of the picture). A status that already starts with the notice
// is kept as it is.
wxString CutShortStatus(const wxString& status, const wxString& cutShort);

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

// What the pane says in the picture's place for JPEG bytes that do not decode
// (a damaged or cut-off file): "Error reading JPEG", then ":", a line break
// and the decoder's message when there is one.
wxString DamagedJpegPaneText(const wxString& decoderMessage);

// What the pane says in the picture's place for a picture whose header
// declares more pixels than the decoder takes: "Cannot display <file name>:
// " and JpegTooLargeReason's words (`reason`).
wxString TooLargePaneText(const wxString& path, const wxString& reason);

// What the pane's picture was made from. Equal keys give the same picture, so
// a pane whose key has not changed needs no new render.
struct PreviewKey {
    // The displayed bytes: their holder numbers every new image, and the
    // address and count catch bytes replaced behind its back.
    std::uint64_t bytesId = 0;
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    PreviewOptions options;
    bool focusPoints = false;
};

bool operator==(const PreviewKey& a, const PreviewKey& b);
inline bool operator!=(const PreviewKey& a, const PreviewKey& b) { return !(a == b); }

// A render made away from the GUI thread (by the thread that received the
// bytes), with the options it was made with; the GUI thread only turns its
// images into bitmaps, and only while its own options are still these.
struct PreparedPreview {
    PreviewOptions options;
    PreviewPictures pictures;
    Histogram histogram;
    // The decoder threw; message holds its text (empty when it was not a
    // text). The GUI thread reports it in its own words.
    bool failed = false;
    wxString message;
    // Of those, a picture whose header declares more pixels than the decoder
    // takes: message is JpegTooLargeReason's words.
    bool tooLarge = false;
};

// RenderPreview that catches the decoder's failure into the result. Any
// thread.
PreparedPreview PreparePreview(const unsigned char* jpeg, unsigned long size, const PreviewOptions& options);

// The text of the colour readout: "RGB:" alone, or "RGB: %3d,%3d,%3d" for the
// pixel at (x, y) of the picture when the point lies on it.
wxString ColourReadout(const wxImage& picture, int x, int y);

// Remembers the JPEG bytes whose decoding failed, and what the decoder said,
// so that they are not decoded again at every resize. The bytes are
// recognised by address, count and a hash of their content, so bytes that
// happen to reuse the address of freed ones are not mistaken for them.
class JpegFailureMemo {
public:
    bool Matches(const unsigned char* data, unsigned long size) const;
    void Remember(const unsigned char* data, unsigned long size, const wxString& message = wxString(),
                  bool tooLarge = false);
    void Forget();
    // The decoder's message about the remembered bytes; empty when it gave none.
    const wxString& Message() const { return m_message; }
    // What a window says in the picture's place for the remembered bytes of
    // the file at `path`: TooLargePaneText or DamagedJpegPaneText.
    wxString PaneText(const wxString& path) const;

private:
    static std::uint64_t Hash(const unsigned char* data, unsigned long size);

    const unsigned char* m_data = nullptr;
    unsigned long m_size = 0;
    std::uint64_t m_hash = 0;
    wxString m_message;
    bool m_tooLarge = false;
};
