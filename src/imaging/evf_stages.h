// The stages a live-view frame goes through before the full-screen window
// shows it: keying, overlay, rotation, black and white, side crop, mirror and
// scaling to the live-view height.
//
// Every buffer is packed 8-bit RGB (three bytes a pixel, rows top to bottom,
// nothing between rows). Window-free; the functions touch only the buffers
// they are given.
#pragma once

#include "imaging/greenscreen_key.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest live-view frame, in pixels, whose decoding is started; a header that
// declares more is refused before anything is allocated for it.
constexpr std::uint64_t kEvfMaxFramePixels = 4096u * 3072u;

// A decoded frame is drawn only when neither side is more than four times the
// other: scaling a sliver to the live-view height would need a buffer out of
// all proportion to the window.
bool EvfFrameShapeAcceptable(int width, int height);

// The overlay as four planes of one byte a pixel, at the frame's size.
struct EvfOverlayPlanes {
    const unsigned char* red = nullptr;
    const unsigned char* green = nullptr;
    const unsigned char* blue = nullptr;
    const unsigned char* alpha = nullptr;

    bool Complete() const { return red && green && blue && alpha; }
};

// Where the overlay's alpha a is not 0, each channel becomes
// (frame * (256 - a) + overlay * a) >> 8; pixels with a = 0 stay. The planes
// must be complete.
void EvfBlendOverlay(unsigned char* rgb, const EvfOverlayPlanes& overlay, std::size_t pixels);

// The pixels cut from each end of a side of `length` pixels for a crop
// setting of `crop` (negative counts as 0): the crop, reduced so that at least
// 100 pixels remain; 0 or less means nothing is cut.
int EvfCropSide(int length, int crop);

// Drops `side` columns at the left and as many at the right, in place; the
// width becomes width - 2 * side. Nothing happens for side < 1 or a side that
// leaves no column.
void EvfCropColumns(unsigned char* rgb, int& width, int height, int side);
// The same with rows at the top and the bottom.
void EvfCropRows(unsigned char* rgb, int width, int& height, int side);

// The least live-view height the booth's settings take (the control's
// minimum): a height it keeps is drawn at that height.
constexpr int kEvfLeastShownHeight = 50;

// The height the picture is shown at: the wanted height pulled into
// [kEvfLeastShownHeight, clientHeight], or clientHeight when the window is
// lower than that (at least 1).
int EvfShownHeight(int maxHeight, int clientHeight);

// The width that goes with `height` for a width x h frame, aspect kept,
// truncated, at least 1.
int EvfScaledWidth(int width, int h, int height);

// Bilinear scaling of src (w x h) to dst (nw x nh). Target row j samples the
// source at y = sy / 2 + j * sy, column i at x = sx / 2 + i * sx when the
// height shrinks and at x = i * sx when it grows (sx = w / nw, sy = h / nh);
// the right and lower neighbours of the last column and row are the pixel
// itself, and each channel is the truncated sum of the four neighbours times
// their weights. An equal height copies the picture. dst may be src when the
// height shrinks (every source read lies at or after the target written).
void EvfScale(const unsigned char* src, int w, int h, unsigned char* dst, int nw, int nh);

// What one frame goes through, in this order: keying against `background`
// (at the frame's size) when it is given, the overlay when its planes are
// complete, rotation (0, 90, 180, 270 degrees clockwise), grey ((r + g + b) / 3)
// when asked, the side crop (columns for 0 and 180, rows for 90 and 270),
// mirroring, and scaling to `height`.
struct EvfStagesInput {
    const unsigned char* background = nullptr;
    KeyRule rule;
    EvfOverlayPlanes overlay;
    int rotation = 0;
    bool grey = false;
    int crop = 0;
    bool mirror = false;
    // At least 1.
    int height = 1;
};

// The picture the stages made: width x height pixels at `rgb`, which points
// into the frame or into the scratch buffer.
struct EvfPicture {
    int width = 0;
    int height = 0;
    const unsigned char* rgb = nullptr;
};

// Whether the stages may use the processor's wide vector instructions (AVX2)
// where it has them; on by default. Both ways give the same bytes; tests
// compare them. Not to be changed while another thread runs the stages.
void EvfAllowWideInstructions(bool allowed);

// Runs every stage on the w x h frame in `frame`, which it changes. `scratch`
// is kept by the caller from frame to frame, so that a steady stream of frames
// allocates nothing after the first. The result is the same as running the
// stage functions above one after another.
EvfPicture EvfRunStages(unsigned char* frame, int w, int h, const EvfStagesInput& input,
                        std::vector<unsigned char>& scratch);
