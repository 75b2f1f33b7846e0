// Decoding of JPEG pictures held in memory (a camera image, the JPEG inside a
// CR2, a live-view frame, a file read whole) into an RGB image fitted to a box,
// with histogram, movie guide, sharpening, grey, rotation and mirroring.
//
// Window-free: the results are wxImage objects (or RGB buffers), which any thread
// may make. A wxBitmap is made from them on the GUI thread only. Every call has
// its own decompressor and buffers, so several threads may decode at once.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "imaging/stop_check.h"

#include <wx/image.h>
#include <wx/string.h>

class Histogram;

// Largest picture, in pixels, that a JPEG header may declare; larger ones are
// refused before anything is allocated for them. Well above any camera's size.
constexpr std::uint64_t kJpegMaxPixels = 120000000;

// The one wording of a picture whose header declares more pixels than
// `limit`: "it declares 60000 x 60000 pixels, more than 120 million". Every
// place that shows or prints a shot says such a picture in these words.
wxString JpegTooLargeReason(std::uint64_t width, std::uint64_t height, std::uint64_t limit = kJpegMaxPixels);

// What the decoders throw for a header that declares more pixels than the
// call takes: a wxString holding JpegTooLargeReason's words, so a caller
// that catches the decoder's text gets them, with the size and the limit
// for a caller that tells this fault apart from damaged data.
struct JpegTooLarge : wxString
{
    JpegTooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t limit);
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t limit = 0;
};

// A decoded picture: width * height packed RGB pixels, rows top to bottom. The
// buffer comes from malloc, so a wxImage can take it over without a copy.
struct JpegPixels
{
    struct Free
    {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, Free> rgb;
    // Bytes the buffer holds; at least width * height * 3.
    std::size_t capacity = 0;
};

// JPEG decodes begun in this process (by jpeg_decode_rgb and everything built
// on it), for tests and benchmarks that check how often a picture is decoded.
std::uint64_t jpeg_decode_count();

// Tests: called on the decoding thread by each of those decodes once its
// header is read, with the picture's declared size, so that a test can tell
// which thread decodes which picture. Null (the default) for none; any
// thread may set it.
using JpegDecodeProbe = void (*)(std::uint64_t width, std::uint64_t height);
void jpeg_set_decode_probe(JpegDecodeProbe probe);

// The most bytes the coefficient buffers of the calling thread's last part
// decode (jpeg_decode_region, jpeg_decode_region_fd) held at once, for tests
// and benchmarks: a picture of several scans (progressive) holds them from its
// first scan to its last; 0 for one of one scan, which holds none.
std::size_t jpeg_region_coefficient_bytes();

// The libjpeg scale denominator (1, 2, 4 or 8) for a width x height picture
// that is to be shown in a maxWidth x maxHeight box: the picture is halved, at
// most three times, while it is at least twice as wide as the box and at least
// as high, so the bilinear resize that follows still has enough pixels.
int jpeg_scale_denominator(int width, int height, int maxWidth, int maxHeight);

// Decodes a JPEG at the scale that jpeg_scale_denominator chooses for the box
// (a box as large as the picture decodes it at full size). Greyscale pictures
// come out as RGB. Any libjpeg error or warning throws a wxString with the
// message text, and a header that declares more than maxPixels pixels a
// JpegTooLarge; nothing is leaked then.
// `stop`, when given, is asked between bands of rows; once it answers true the
// decode ends by throwing WorkStopped.
JpegPixels jpeg_decode_rgb(const unsigned char* data, unsigned long length,
                           int maxWidth, int maxHeight,
                           std::uint64_t maxPixels = kJpegMaxPixels,
                           const StopCheck* stop = nullptr);

// What a JPEG header says; width 0 when it cannot be read.
struct JpegInfo
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // Progressive data is decoded only after every scan of the whole picture
    // is read: no part of it comes cheaply (a part keeps only its own
    // coefficients whole meanwhile, but the whole picture is still read).
    bool progressive = false;
};
JpegInfo jpeg_read_info(const unsigned char* data, unsigned long length);

// Follows a JPEG file's structure piece by piece without decoding it: the
// segments by their lengths, the entropy-coded data to its next marker. The
// file is whole once the end-of-image marker closes a frame that had at least
// one scan; a file cut short anywhere before it, or one whose bytes stop
// making a JPEG (zeros where a power cut left no data), never is. No picture
// size limits it, and it keeps nothing of what it has read.
class JpegEndReader
{
public:
    // Takes the next bytes of the file; false once the answer is known (the
    // end of the picture was reached, or its structure broke), after which
    // further bytes change nothing.
    bool Take(const unsigned char* data, std::size_t size);
    // The end of the picture was reached, the structure whole up to it.
    bool Whole() const { return m_state == State::Whole; }

private:
    enum class State { Start, StartD8, Marker, MarkerCode, Length, LengthLow, Segment, Entropy, EntropyFF,
                       Whole, Broken };
    // A marker code read where a marker may stand.
    void TakeMarker(unsigned char code);
    // The segment of m_code has been read to its end.
    void EndSegment();

    State m_state = State::Start;
    unsigned char m_code = 0;
    std::size_t m_left = 0;  // bytes of the segment still to come
    // The start of a frame header: precision, height, width.
    unsigned char m_frameHead[5] = {};
    std::size_t m_frameHeadRead = 0;
    bool m_frame = false;
    bool m_scan = false;
};

// Decodes only the part [x, x + width) x [y, y + height) of the picture at
// full scale: the columns outside it are not transformed, the rows above it
// are skipped without colour work and the decode stops after its last row.
// A progressive picture, whose scans are all read before the first row comes,
// keeps only the part's coefficients whole meanwhile (with a margin round
// them), not the whole picture's.
// Throws as jpeg_decode_rgb does, and a wxString for a part that is empty or
// reaches beyond the picture.
JpegPixels jpeg_decode_region(const unsigned char* data, unsigned long length, int x, int y,
                              int width, int height, std::uint64_t maxPixels = kJpegMaxPixels,
                              const StopCheck* stop = nullptr);
// The same read from the open file `fd` (from its current position) a piece
// at a time: the file's bytes never need a buffer of their own, which for a
// progressive picture would come on top of its coefficient buffers.
JpegPixels jpeg_decode_region_fd(int fd, int x, int y, int width, int height,
                                 std::uint64_t maxPixels = kJpegMaxPixels,
                                 const StopCheck* stop = nullptr);

// The same decode into `into`, whose buffer is kept when it is large enough
// (a window that shows picture after picture at full size allocates once).
// When `histogram` is given and the decoded picture fits maxWidth x maxHeight
// as it is (image_fit_size does not shrink it), its pixels are counted into it
// while they are decoded; otherwise, and on a throw, the histogram is left
// alone. A large picture is counted on a second thread that the call starts
// and waits for. On a throw `into` keeps its buffer but its contents are
// undefined. With `cutShort` given, data that ends before the picture does is
// no failure: the rows it holds are decoded, libjpeg fills the rest, and
// `cutShort` gets libjpeg's warning; it is empty after a whole picture.
void jpeg_decode_rgb_into(const unsigned char* data, unsigned long length, int maxWidth,
                          int maxHeight, JpegPixels& into, Histogram* histogram = nullptr,
                          std::uint64_t maxPixels = kJpegMaxPixels,
                          const StopCheck* stop = nullptr, wxString* cutShort = nullptr);

// Decodes JPEG bytes, or the JPEG strip of a little-endian TIFF (CR2) file, into
// an image that fits maxWidth x maxHeight after turning by rotation degrees
// clockwise (90, 180, 270; other values do not turn). The histogram, when given,
// is reset and counts the fitted pixels before sharpening. greyscale turns the
// pixels grey, sharpenAmount 1 to 100 sharpens, mirror flips left to right at
// the end, guideMask != 0 shades the bars outside a movie frame (see
// image_apply_movie_guide), upscale > 0 resamples even to a larger size.
//
// Returns an invalid image (no image) for fewer than 100 bytes, a big-endian
// TIFF, a TIFF without a decodable JPEG strip, or a box of 0 or less in either
// direction. A decoding error in plain JPEG data throws a wxString carrying
// libjpeg's message; every caller catches it. A `stop` that answers true
// ends the decode with WorkStopped. `cutShort` as for jpeg_decode_rgb_into.
wxImage jpeg_to_bitmap(const unsigned char* data, unsigned long length, Histogram* histogram,
                       int rotation, int maxWidth, int maxHeight, bool greyscale,
                       int sharpenAmount, bool mirror, unsigned long guideMask, int upscale,
                       std::uint64_t maxPixels = kJpegMaxPixels,
                       const StopCheck* stop = nullptr, wxString* cutShort = nullptr);

// The JPEG work of jpeg_to_bitmap, without recognising a TIFF container (TIFF
// data gives no image).
wxImage jpeg_to_bitmap_impl(const unsigned char* data, unsigned long length,
                            Histogram* histogram, int rotation, int maxWidth, int maxHeight,
                            bool greyscale, int sharpenAmount, bool mirror,
                            unsigned long guideMask, int upscale,
                            std::uint64_t maxPixels = kJpegMaxPixels,
                            const StopCheck* stop = nullptr,
                            wxString* cutShort = nullptr);

// Buffers that the image preview window keeps from picture to picture: a
// fresh buffer for a full-size picture costs a page fault for every 4 KB of
// it, about as long again as the decode itself.
struct FullSizePixels
{
    JpegPixels decoded;
    JpegPixels turned;
};

// The picture at full size (JPEG data, or the JPEG strip of a little-endian
// TIFF), turned by rotation degrees clockwise (90, 180, 270), decoded into
// `kept`'s buffers. The image returned shares those pixels: it is valid until
// the next call with the same `kept`, so the caller copies what it keeps (a
// wxBitmap made from it does). No image where jpeg_to_bitmap gives none; a
// decoding error in plain JPEG data throws as there, one in a TIFF's strip
// gives no image.
wxImage jpeg_full_size_into(const unsigned char* data, unsigned long length, int rotation,
                            std::uint64_t maxPixels, FullSizePixels& kept);

// Gives `kept.decoded` a buffer for a width x height picture ahead of its
// decode, every page of it written once: the first write to memory new to the
// process costs more than the decode itself on some machines, so a window
// does this on a worker before the user asks for the picture.
void jpeg_prepare_full_size(FullSizePixels& kept, int width, int height);

// What GetBitmapFromJpeg made of a file: the whole picture, the part of it
// that the file holds, or no image and why.
struct JpegFileOutcome
{
    enum Problem {
        None,
        // The file ends before the picture does: the image shows the rows it
        // holds, libjpeg fills the rest (as the main window shows it).
        CutShort,
        // Missing, not a regular file, empty, longer than any photo, or
        // unreadable.
        Unreadable,
        // Not JPEG data, or a TIFF container (CR2) without a JPEG strip that
        // decodes.
        NotJpeg,
        // Its header declares more than kJpegMaxPixels pixels: width x height.
        TooLarge,
        // The decoder refused the data (or had no memory for it).
        Damaged,
    };
    Problem problem = None;
    // The decoder's words for CutShort and Damaged (may be empty).
    wxString message;
    // The size the header declares, for TooLarge.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Reads a JPEG file a piece at a time and decodes it to fit
// maxWidth x maxHeight (never enlarged), turned, grey and sharpened as asked.
// Every failure (missing, empty or unreadable file, undecodable data) gives an
// invalid image and no message; with `outcome` given, a file cut short in its
// picture data gives the rows it holds instead, and `outcome` says what was
// made of the file. Used by the print composition on its worker thread; a
// `stop` that answers true ends the decode with an invalid image (the outcome
// then means nothing).
wxImage GetBitmapFromJpeg(const wxString& path, int maxWidth, int maxHeight, int rotation,
                          bool greyscale, int sharpenAmount, const StopCheck* stop = nullptr,
                          JpegFileOutcome* outcome = nullptr);

// What GetBitmapFromJpeg would make of the file as far as its header tells:
// Unreadable, NotJpeg (a TIFF container too: its size is not read here),
// TooLarge, Damaged (a header the decoder refuses or that is cut short), or
// None. Reads only the header; any thread.
JpegFileOutcome JpegFileHeaderOutcome(const wxString& path);

// 16- and 32-bit reads at offset in the given byte order; they throw an int
// when offset plus the size of the value exceeds length.
std::uint16_t readShort(const unsigned char* data, unsigned long offset, unsigned long length,
                        bool littleEndian);
std::uint32_t readLong(const unsigned char* data, unsigned long offset, unsigned long length,
                       bool littleEndian);
