// Pixel rules applied to decoded pictures: fitting, bilinear resampling, movie
// guides, sharpening, grey, rotation and mirroring.
//
// Every buffer here is packed 8-bit RGB: three bytes a pixel, rows top to bottom
// with nothing between rows. None of these functions allocates per pixel or
// touches a window, so they run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

class Histogram;

// Counts pixels for a Histogram with the same result as Histogram::Set, but
// into separate tables that are added up once at the end: neighbouring pixels
// of a smooth picture hit the same buckets, and one table per counted value
// keeps those increments from waiting on each other. Pixels may come in any
// number of pieces (a decoder's rows as they are made). About 12 KB: keep it
// off small stacks.
class HistogramCounter
{
public:
    HistogramCounter();

    void Count(const unsigned char* rgb, std::size_t pixels);
    // Adds the counts to the histogram.
    void AddTo(Histogram& histogram) const;

private:
    // Two sets, for even and odd pixels; added up by AddTo. The mean's bucket
    // is found from the sum r + g + b when the counts are added up, not per
    // pixel.
    std::int32_t m_red[2][256];
    std::int32_t m_green[2][256];
    std::int32_t m_blue[2][256];
    std::int32_t m_sum[2][766];
    std::size_t m_pixels;
};

struct ImageSize
{
    int width;
    int height;
};

// The size that a w x h picture (both above 0) takes in a maxWidth x maxHeight
// box (both above 0) with its aspect kept, in integer arithmetic: the box width
// and the height that goes with it, or, when that is too tall, the box height
// and the width that goes with it. Neither side comes out below 1.
ImageSize image_fit_size(int w, int h, int maxWidth, int maxHeight);

// Bilinear resample of src (w x h) into dst (W x H). Each pixel written to dst is
// counted in the histogram when one is given.
void image_resample_bilinear(const unsigned char* src, int w, int h,
                             unsigned char* dst, int W, int H, Histogram* histogram);

// Counts every pixel of the buffer in the histogram.
void image_count_histogram(const unsigned char* rgb, int w, int h, Histogram& histogram);

// Halves the brightness outside a movie frame. Bits 16 to 19 of guideMask choose
// the frame: 0 for 1920x1080 and 1 for 1280x720 (bars above and below), 2 for
// 640x480 (bars left and right); other values, and a guideMask of 0, shade nothing.
void image_apply_movie_guide(unsigned char* rgb, int w, int h, unsigned long guideMask);

// 3x3 sharpening in place; amount 1 (gentle) to 100 (strong), other amounts
// leave the picture unchanged.
void gaSharpenImage(unsigned char* rgb, int width, int height, int amount);

// Every pixel becomes (r + g + b) / 3 in all three channels.
void image_greyscale(unsigned char* rgb, int w, int h);

// Writes src (w x h) turned by rotation degrees clockwise (90, 180 or 270) into
// dst, which holds w * h pixels; for 90 and 270 the result is h wide and w high.
// Any other rotation copies the picture unchanged.
void image_rotate(const unsigned char* src, int w, int h, int rotation, unsigned char* dst);

// Mirrors the picture left to right in place.
void image_mirror(unsigned char* rgb, int w, int h);
