#include "imaging/evf_stages.h"

#include "imaging/image_ops.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

std::size_t Bytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

// A picture read through a crop and a mirror: view column x of row y is the
// pixel (x0 + x) of that row, or (x0 + width - 1 - x) when mirrored.
struct SourceView {
    const unsigned char* rgb = nullptr;
    std::size_t stride = 0;
    int x0 = 0;
    int width = 0;
    int height = 0;
    bool mirror = false;

    std::size_t ColumnOffset(int x) const
    {
        return static_cast<std::size_t>(mirror ? x0 + width - 1 - x : x0 + x) * 3;
    }
    const unsigned char* Row(int y) const { return rgb + static_cast<std::size_t>(y) * stride; }
};

// The horizontal half of the bilinear sum for one source row, kept apart per
// neighbour: left[k] = p(ix) * (1 - fx) and right[k] = p(ix + 1) * fx for
// every target channel k. Combining two rows as
// left0 * gy + right0 * gy + left1 * fy + right1 * fy then performs the same
// operations in the same order as p00 * (1 - fx) * (1 - fy) + p10 * fx *
// (1 - fy) + p01 * (1 - fx) * fy + p11 * fx * fy, so the result is exactly
// that sum, while each source row's products are made once for all the
// target rows that read it.
struct RowTerms {
    int row = -1;
    std::vector<double> left;
    std::vector<double> right;
};

struct Columns {
    std::vector<std::size_t> left;  // byte offset in a source row
    std::vector<std::size_t> right;
    std::vector<double> fx;
    std::vector<double> gx;  // 1 - fx
};

// Both halves come in two versions: AVX2 where the processor has it, plain
// otherwise. Each performs the same double operations in the same order on
// every element, so both give the same bytes.
void MakeRowTermsPlain(const unsigned char* src, const Columns& columns, double* left,
                       double* right)
{
    const std::size_t n = columns.left.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* l = src + columns.left[i];
        const unsigned char* r = src + columns.right[i];
        const double gx = columns.gx[i];
        const double fx = columns.fx[i];
        left[3 * i] = l[0] * gx;
        left[3 * i + 1] = l[1] * gx;
        left[3 * i + 2] = l[2] * gx;
        right[3 * i] = r[0] * fx;
        right[3 * i + 1] = r[1] * fx;
        right[3 * i + 2] = r[2] * fx;
    }
}

void CombineRowsPlain(const double* left0, const double* right0, const double* left1,
                      const double* right1, double gy, double fy, unsigned char* out, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k) {
        const double v = left0[k] * gy + right0[k] * gy + left1[k] * fy + right1[k] * fy;
        out[k] = static_cast<unsigned char>(static_cast<int>(v));
    }
}

#if defined(__x86_64__)
// One pixel's three channels as four doubles (the fourth is the next byte,
// or 0 at the end of a row), times the weight.
__attribute__((target("avx2"))) inline __m256d PixelTimes(const unsigned char* p, bool lastInRow,
                                                          __m256d weight)
{
    std::uint32_t bytes;
    if (lastInRow)
        bytes = p[0] | (p[1] << 8) | (p[2] << 16);
    else
        std::memcpy(&bytes, p, 4);
    const __m128i ints = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bytes)));
    return _mm256_mul_pd(_mm256_cvtepi32_pd(ints), weight);
}

// Writes four doubles a pixel, the fourth overwritten by the next pixel: the
// term arrays hold one element more than the row needs.
__attribute__((target("avx2"))) void MakeRowTermsAvx2(const unsigned char* src,
                                                      const Columns& columns, std::size_t rowBytes,
                                                      double* left, double* right)
{
    const std::size_t n = columns.left.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t l = columns.left[i];
        const std::size_t r = columns.right[i];
        _mm256_storeu_pd(left + 3 * i,
                         PixelTimes(src + l, l + 4 > rowBytes, _mm256_set1_pd(columns.gx[i])));
        _mm256_storeu_pd(right + 3 * i,
                         PixelTimes(src + r, r + 4 > rowBytes, _mm256_set1_pd(columns.fx[i])));
    }
}

__attribute__((target("avx2"))) inline __m128i FourChannels(const double* left0,
                                                            const double* right0,
                                                            const double* left1,
                                                            const double* right1, __m256d g,
                                                            __m256d f)
{
    __m256d v = _mm256_mul_pd(_mm256_loadu_pd(left0), g);
    v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_loadu_pd(right0), g));
    v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_loadu_pd(left1), f));
    v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_loadu_pd(right1), f));
    return _mm256_cvttpd_epi32(v);
}

__attribute__((target("avx2"))) void CombineRowsAvx2(const double* left0, const double* right0,
                                                     const double* left1, const double* right1,
                                                     double gy, double fy, unsigned char* out,
                                                     std::size_t n)
{
    const __m256d g = _mm256_set1_pd(gy);
    const __m256d f = _mm256_set1_pd(fy);
    std::size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m128i a =
            _mm_packs_epi32(FourChannels(left0 + k, right0 + k, left1 + k, right1 + k, g, f),
                            FourChannels(left0 + k + 4, right0 + k + 4, left1 + k + 4, right1 + k + 4, g, f));
        const __m128i b =
            _mm_packs_epi32(FourChannels(left0 + k + 8, right0 + k + 8, left1 + k + 8, right1 + k + 8, g, f),
                            FourChannels(left0 + k + 12, right0 + k + 12, left1 + k + 12, right1 + k + 12, g, f));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(a, b));
    }
    CombineRowsPlain(left0 + k, right0 + k, left1 + k, right1 + k, gy, fy, out + k, n - k);
}

bool g_wideAllowed = true;

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has && g_wideAllowed;
}
#else
bool HasAvx2()
{
    return false;
}
#endif

#if defined(__x86_64__)
// Byte shuffles between 16 interleaved RGB pixels (48 bytes in three chunks)
// and one 16-byte vector a channel; -1 leaves a byte 0.
struct KeyShuffles {
    alignas(16) signed char toChannel[3][3][16];  // [channel][chunk]
    alignas(16) signed char toChunk[3][16];       // pixel mask byte for each chunk byte
};

constexpr KeyShuffles MakeKeyShuffles()
{
    KeyShuffles s{};
    for (int channel = 0; channel < 3; ++channel)
        for (int chunk = 0; chunk < 3; ++chunk)
            for (int pixel = 0; pixel < 16; ++pixel) {
                const int byte = pixel * 3 + channel - chunk * 16;
                s.toChannel[channel][chunk][pixel] =
                    static_cast<signed char>(byte >= 0 && byte < 16 ? byte : -1);
            }
    for (int chunk = 0; chunk < 3; ++chunk)
        for (int byte = 0; byte < 16; ++byte)
            s.toChunk[chunk][byte] = static_cast<signed char>((chunk * 16 + byte) / 3);
    return s;
}

constexpr KeyShuffles kKeyShuffles = MakeKeyShuffles();

__attribute__((target("avx2"))) inline __m128i Load16(const signed char* table)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

// All-ones bytes for the pixels among eight 32-bit lanes that the rule keys.
__attribute__((target("avx2"))) inline __m256i KeyedLanes(__m128i red, __m128i key,
                                                          __m128i third, __m256i threshold,
                                                          __m256i redLevel, __m256i thirdLevel)
{
    const __m256i r = _mm256_cvtepu8_epi32(red);
    const __m256i k = _mm256_cvtepu8_epi32(key);
    const __m256i t = _mm256_cvtepu8_epi32(third);
    const __m256i above = _mm256_cmpgt_epi32(k, threshold);
    const __m256i redBelow = _mm256_cmpgt_epi32(_mm256_mullo_epi32(k, redLevel), _mm256_slli_epi32(r, 8));
    const __m256i thirdBelow =
        _mm256_cmpgt_epi32(_mm256_mullo_epi32(k, thirdLevel), _mm256_slli_epi32(t, 8));
    return _mm256_and_si256(above, _mm256_and_si256(redBelow, thirdBelow));
}

// The keying rule sixteen pixels at a time, the rest one by one: the same
// decisions as KeyRgb (exact integer comparisons), without its branches,
// which a subject's texture makes hard to predict.
__attribute__((target("avx2"))) void KeyAvx2(unsigned char* rgb, const unsigned char* background,
                                             std::size_t pixels, const KeyRule& rule)
{
    const int keyChannel = rule.blueScreen ? 2 : 1;
    const int thirdChannel = rule.blueScreen ? 1 : 2;
    const __m256i threshold = _mm256_set1_epi32(rule.threshold);
    const __m256i redLevel = _mm256_set1_epi32(rule.redLevel);
    const __m256i thirdLevel = _mm256_set1_epi32(rule.thirdLevel);
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        unsigned char* p = rgb + 3 * i;
        __m128i chunk[3];
        for (int c = 0; c < 3; ++c)
            chunk[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * c));
        __m128i channel[3];
        for (int ch = 0; ch < 3; ++ch)
            channel[ch] = _mm_or_si128(
                _mm_or_si128(_mm_shuffle_epi8(chunk[0], Load16(kKeyShuffles.toChannel[ch][0])),
                             _mm_shuffle_epi8(chunk[1], Load16(kKeyShuffles.toChannel[ch][1]))),
                _mm_shuffle_epi8(chunk[2], Load16(kKeyShuffles.toChannel[ch][2])));
        const __m256i low = KeyedLanes(channel[0], channel[keyChannel], channel[thirdChannel],
                                       threshold, redLevel, thirdLevel);
        const __m256i high = KeyedLanes(_mm_srli_si128(channel[0], 8),
                                        _mm_srli_si128(channel[keyChannel], 8),
                                        _mm_srli_si128(channel[thirdChannel], 8), threshold,
                                        redLevel, thirdLevel);
        const __m128i mask = _mm_packs_epi16(
            _mm_packs_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1)),
            _mm_packs_epi32(_mm256_castsi256_si128(high), _mm256_extracti128_si256(high, 1)));
        if (_mm_testz_si128(mask, mask))
            continue;
        const unsigned char* q = background + 3 * i;
        for (int c = 0; c < 3; ++c) {
            const __m128i bytes = _mm_shuffle_epi8(mask, Load16(kKeyShuffles.toChunk[c]));
            const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * c));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * c),
                             _mm_blendv_epi8(chunk[c], from, bytes));
        }
    }
    KeyRgb(rgb + 3 * i, background + 3 * i, pixels - i, rule);
}
#endif

// The live view's keying: KeyRgb's rule, sixteen pixels at a time where the
// processor allows.
void EvfKey(unsigned char* rgb, const unsigned char* background, std::size_t pixels,
            const KeyRule& rule)
{
#if defined(__x86_64__)
    if (HasAvx2()) {
        KeyAvx2(rgb, background, pixels, rule);
        return;
    }
#endif
    KeyRgb(rgb, background, pixels, rule);
}

void MakeRowTerms(const SourceView& view, const Columns& columns, int row, RowTerms& terms)
{
#if defined(__x86_64__)
    if (HasAvx2())
        MakeRowTermsAvx2(view.Row(row), columns, view.stride, terms.left.data(), terms.right.data());
    else
#endif
        MakeRowTermsPlain(view.Row(row), columns, terms.left.data(), terms.right.data());
    terms.row = row;
}

void CombineRows(const double* left0, const double* right0, const double* left1,
                 const double* right1, double gy, double fy, unsigned char* out, std::size_t n)
{
#if defined(__x86_64__)
    if (HasAvx2()) {
        CombineRowsAvx2(left0, right0, left1, right1, gy, fy, out, n);
        return;
    }
#endif
    CombineRowsPlain(left0, right0, left1, right1, gy, fy, out, n);
}

// Bilinear scaling of the view into dst (nw x nh). dst may overlap the view's
// pixels only where every read lies at or after the write (a plain in-place
// shrink): a target row is written only after the source rows it reads have
// been taken into their terms, and those rows lie at or below it.
void ScaleView(const SourceView& view, unsigned char* dst, int nw, int nh)
{
    const int w = view.width;
    const int h = view.height;
    if (nh == h && nw == w) {
        for (int y = 0; y < h; ++y) {
            const unsigned char* src = view.Row(y);
            unsigned char* out = dst + Bytes(w, y);
            if (!view.mirror) {
                std::memmove(out, src + view.ColumnOffset(0), Bytes(w, 1));
                continue;
            }
            for (int x = 0; x < w; ++x)
                std::memcpy(out + static_cast<std::size_t>(x) * 3, src + view.ColumnOffset(x), 3);
        }
        return;
    }

    const bool shrink = nh <= h;
    const double sx = static_cast<double>(w) / nw;
    const double sy = static_cast<double>(h) / nh;

    Columns columns;
    columns.left.resize(static_cast<std::size_t>(nw));
    columns.right.resize(static_cast<std::size_t>(nw));
    columns.fx.resize(static_cast<std::size_t>(nw));
    columns.gx.resize(static_cast<std::size_t>(nw));
    for (int i = 0; i < nw; ++i) {
        const double x = shrink ? sx * 0.5 + i * sx : i * sx;
        int ix = static_cast<int>(x);
        if (ix > w - 1)
            ix = w - 1;
        const int ix1 = ix < w - 1 ? ix + 1 : ix;
        columns.left[i] = view.ColumnOffset(ix);
        columns.right[i] = view.ColumnOffset(ix1);
        columns.fx[i] = x - ix;
        columns.gx[i] = 1 - columns.fx[i];
    }

    const std::size_t n = static_cast<std::size_t>(nw) * 3;
    RowTerms a, b;
    a.left.resize(n + 1);
    a.right.resize(n + 1);
    b.left.resize(n + 1);
    b.right.resize(n + 1);
    for (int j = 0; j < nh; ++j) {
        const double y = sy * 0.5 + j * sy;
        int iy = static_cast<int>(y);
        if (iy > h - 1)
            iy = h - 1;
        const int iy1 = iy < h - 1 ? iy + 1 : iy;
        const double fy = y - iy;
        const double gy = 1 - fy;
        // Rows only move down, so the terms of the lower row of the previous
        // target row are often the upper row's now.
        RowTerms* upper = a.row == iy ? &a : b.row == iy ? &b : nullptr;
        if (!upper) {
            upper = b.row == iy1 ? &a : &b;
            MakeRowTerms(view, columns, iy, *upper);
        }
        RowTerms* lower = upper->row == iy1 ? upper : (upper == &a ? &b : &a);
        if (lower->row != iy1)
            MakeRowTerms(view, columns, iy1, *lower);
        CombineRows(upper->left.data(), upper->right.data(), lower->left.data(),
                    lower->right.data(), gy, fy, dst + Bytes(nw, j), n);
    }
}

// Keying and overlay of the pixels [first, first + count) of every row of a
// frame `width` wide: the pixels the crop will keep.
void KeyAndBlendColumns(unsigned char* frame, int width, int height, int first, int count,
                        const EvfStagesInput& input)
{
    const bool key = input.background != nullptr;
    const bool blend = input.overlay.Complete();
    if (!key && !blend)
        return;
    for (int y = 0; y < height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width + first;
        unsigned char* row = frame + start * 3;
        if (key)
            EvfKey(row, input.background + start * 3, static_cast<std::size_t>(count), input.rule);
        if (blend) {
            EvfOverlayPlanes part;
            part.red = input.overlay.red + start;
            part.green = input.overlay.green + start;
            part.blue = input.overlay.blue + start;
            part.alpha = input.overlay.alpha + start;
            EvfBlendOverlay(row, part, static_cast<std::size_t>(count));
        }
    }
}

}  // namespace

void EvfAllowWideInstructions(bool allowed)
{
#if defined(__x86_64__)
    g_wideAllowed = allowed;
#else
    (void)allowed;
#endif
}

bool EvfFrameShapeAcceptable(int width, int height)
{
    if (width < 1 || height < 1)
        return false;
    return static_cast<std::int64_t>(width) <= 4 * static_cast<std::int64_t>(height) &&
           static_cast<std::int64_t>(height) <= 4 * static_cast<std::int64_t>(width);
}

void EvfBlendOverlay(unsigned char* rgb, const EvfOverlayPlanes& overlay, std::size_t pixels)
{
    const unsigned char* alpha = overlay.alpha;
    for (std::size_t i = 0; i < pixels; ++i) {
        // An overlay is transparent over most of the picture: eight clear
        // pixels are passed over at once.
        if (i + 8 <= pixels) {
            std::uint64_t eight;
            std::memcpy(&eight, alpha + i, 8);
            if (eight == 0) {
                i += 7;
                continue;
            }
        }
        const unsigned a = alpha[i];
        if (a == 0)
            continue;
        unsigned char* p = rgb + 3 * i;
        p[0] = static_cast<unsigned char>((p[0] * (256u - a) + overlay.red[i] * a) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * (256u - a) + overlay.green[i] * a) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * (256u - a) + overlay.blue[i] * a) >> 8);
    }
}

int EvfCropSide(int length, int crop)
{
    int side = std::max(crop, 0);
    if (static_cast<std::int64_t>(length) < 2 * static_cast<std::int64_t>(side) + 100)
        side = (length - 100) / 2;
    return side;
}

void EvfCropColumns(unsigned char* rgb, int& width, int height, int side)
{
    if (side < 1 || width - 2 * side < 1)
        return;
    const int kept = width - 2 * side;
    for (int y = 0; y < height; ++y)
        std::memmove(rgb + Bytes(kept, y), rgb + Bytes(width, y) + Bytes(side, 1), Bytes(kept, 1));
    width = kept;
}

void EvfCropRows(unsigned char* rgb, int width, int& height, int side)
{
    if (side < 1 || height - 2 * side < 1)
        return;
    const int kept = height - 2 * side;
    std::memmove(rgb, rgb + Bytes(width, side), Bytes(width, kept));
    height = kept;
}

int EvfShownHeight(int maxHeight, int clientHeight)
{
    // The least height the booth's settings offer is shown as it is.
    const int low = std::min(kEvfLeastShownHeight, clientHeight);
    return std::max(1, std::clamp(maxHeight, low, std::max(low, clientHeight)));
}

int EvfScaledWidth(int width, int h, int height)
{
    if (h < 1)
        return 1;
    const std::int64_t nw = static_cast<std::int64_t>(width) * height / h;
    return static_cast<int>(std::clamp<std::int64_t>(nw, 1, 1 << 30));
}

void EvfScale(const unsigned char* src, int w, int h, unsigned char* dst, int nw, int nh)
{
    if (w < 1 || h < 1 || nw < 1 || nh < 1)
        return;
    SourceView view;
    view.rgb = src;
    view.stride = Bytes(w, 1);
    view.width = w;
    view.height = h;
    ScaleView(view, dst, nw, nh);
}

EvfPicture EvfRunStages(unsigned char* frame, int w, int h, const EvfStagesInput& input,
                        std::vector<unsigned char>& scratch)
{
    EvfPicture picture;
    if (!frame || w < 1 || h < 1)
        return picture;
    const int height = std::max(1, input.height);
    const int rotation = input.rotation;
    const bool quarter = rotation == 90 || rotation == 270;

    if (rotation == 0) {
        // Keying, overlay and grey reach only the columns the crop keeps;
        // crop and mirror are read through a view by the scaling, which
        // writes into the scratch buffer.
        const int side = std::max(EvfCropSide(w, input.crop), 0);
        const int kept = w - 2 * side;
        KeyAndBlendColumns(frame, w, h, side, kept, input);
        if (input.grey) {
            for (int y = 0; y < h; ++y)
                image_greyscale(frame + (static_cast<std::size_t>(y) * w + side) * 3, kept, 1);
        }
        SourceView view;
        view.rgb = frame;
        view.stride = Bytes(w, 1);
        view.x0 = side;
        view.width = kept;
        view.height = h;
        view.mirror = input.mirror;
        const int nw = EvfScaledWidth(kept, h, height);
        if (scratch.size() < Bytes(nw, height))
            scratch.resize(Bytes(nw, height));
        ScaleView(view, scratch.data(), nw, height);
        picture.width = nw;
        picture.height = height;
        picture.rgb = scratch.data();
        return picture;
    }

    // Turned frames: the stages one after another.
    KeyAndBlendColumns(frame, w, h, 0, w, input);
    unsigned char* rgb = frame;
    if (rotation == 90 || rotation == 180 || rotation == 270) {
        if (scratch.size() < Bytes(w, h))
            scratch.resize(Bytes(w, h));
        image_rotate(frame, w, h, rotation, scratch.data());
        rgb = scratch.data();
        if (quarter)
            std::swap(w, h);
    }
    if (input.grey)
        image_greyscale(rgb, w, h);
    if (quarter)
        EvfCropRows(rgb, w, h, EvfCropSide(h, input.crop));
    else
        EvfCropColumns(rgb, w, h, EvfCropSide(w, input.crop));
    if (input.mirror)
        image_mirror(rgb, w, h);
    const int nw = EvfScaledWidth(w, h, height);
    if (height <= h) {
        EvfScale(rgb, w, h, rgb, nw, height);
        picture.rgb = rgb;
    } else {
        // Enlarging needs room of its own: the frame when the rotation left
        // the picture in the scratch buffer, and the other way round.
        unsigned char* target = nullptr;
        std::vector<unsigned char> enlarged;
        if (rgb == scratch.data()) {
            enlarged.resize(Bytes(nw, height));
            target = enlarged.data();
        } else {
            if (scratch.size() < Bytes(nw, height))
                scratch.resize(Bytes(nw, height));
            target = scratch.data();
        }
        EvfScale(rgb, w, h, target, nw, height);
        if (!enlarged.empty()) {
            scratch.swap(enlarged);
            target = scratch.data();
        }
        picture.rgb = target;
    }
    picture.width = nw;
    picture.height = height;
    return picture;
}
