#include "imaging/image_ops.h"

#include "imaging/histogram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Every byte value as a double: a table read is cheaper than a conversion.
struct ByteValues
{
    constexpr ByteValues() : value()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = i;
    }
    double operator[](unsigned char b) const { return value[b]; }
    double value[256];
};
constexpr ByteValues kByteValue;

inline std::size_t PixelCount(int w, int h)
{
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

// Halves every channel of the pixels [first, first + count).
void HalvePixels(unsigned char* rgb, std::size_t first, std::size_t count)
{
    unsigned char* p = rgb + first * 3;
    unsigned char* end = p + count * 3;
    for (; p != end; ++p)
        *p = static_cast<unsigned char>(*p >> 1);
}

void ShadeLetterbox(unsigned char* rgb, int w, int h, std::int64_t frameW, std::int64_t frameH)
{
    const std::int64_t excess = h - static_cast<std::int64_t>(w) * frameH / frameW;
    if (excess <= 0)
        return;
    const std::int64_t band = excess >> 1;
    if (band <= 0)
        return;
    HalvePixels(rgb, 0, static_cast<std::size_t>(band) * w);
    HalvePixels(rgb, static_cast<std::size_t>(h - band) * w, static_cast<std::size_t>(band) * w);
}

void ShadePillarbox(unsigned char* rgb, int w, int h, std::int64_t frameW, std::int64_t frameH)
{
    const std::int64_t excess = w - static_cast<std::int64_t>(h) * frameW / frameH;
    if (excess <= 0)
        return;
    const std::int64_t side = excess >> 1;
    if (side <= 0)
        return;
    for (int y = 0; y < h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * w;
        HalvePixels(rgb, row, static_cast<std::size_t>(side));
        HalvePixels(rgb, row + (w - side), static_cast<std::size_t>(side));
    }
}

// A channel's weighted sum divided by the divisor, truncated and clamped to
// 0..255. Negative sums give 0, so the sum is clamped to 0 .. 256 * divisor - 1
// before dividing. The vector path divides by a 16-bit multiply-high and a
// shift, chosen and checked here against every sum it can meet.
class SharpenDivider
{
public:
    explicit SharpenDivider(int divisor) : m_divisor(divisor), m_limit(256 * divisor - 1)
    {
        for (int shift = 0; shift < 16 && divisor > 1; ++shift) {
            const long factor = ((1L << (16 + shift)) + divisor - 1) / divisor;
            if (factor > 0xFFFF)
                break;
            bool exact = true;
            long quotient = 0; // s / divisor, kept up as s grows
            for (long s = 0, step = 0; s <= m_limit && exact; ++s, ++step) {
                if (step == divisor) {
                    step = 0;
                    ++quotient;
                }
                exact = ((s * factor) >> (16 + shift)) == quotient;
            }
            if (exact) {
                m_factor = static_cast<int>(factor);
                m_shift = shift;
                break;
            }
        }
    }

    unsigned char operator()(int sum) const
    {
        return static_cast<unsigned char>(std::min(std::max(sum, 0), m_limit) / m_divisor);
    }

    int m_divisor;
    int m_limit;
    int m_factor = 0; // 0: no multiply-high found (or divisor 1: none needed)
    int m_shift = 0;
};

// The weighted sum of channel byte i of a pixel whose neighbours are all inside.
inline int SharpenSum(const unsigned char* above, const unsigned char* here,
                      const unsigned char* below, std::size_t i, int centre)
{
    return centre * here[i] - 2 * (above[i] + below[i] + here[i - 3] + here[i + 3])
           - (above[i - 3] + above[i + 3] + below[i - 3] + below[i + 3]);
}

#if defined(__SSE2__)
// The interior bytes [i, end) of one row, eight at a time, in 16-bit lanes (every
// sum lies within -3060 .. 15810). Returns the first byte not done.
std::size_t SharpenInteriorSse2(const unsigned char* above, const unsigned char* here,
                                const unsigned char* below, unsigned char* dst, std::size_t i,
                                std::size_t end, int centre, const SharpenDivider& divide)
{
    if (divide.m_divisor > 1 && divide.m_factor == 0)
        return i;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(static_cast<short>(centre));
    const __m128i limit = _mm_set1_epi16(static_cast<short>(divide.m_limit));
    const __m128i factor = _mm_set1_epi16(static_cast<short>(divide.m_factor));
    const __m128i shift = _mm_cvtsi32_si128(divide.m_shift);
    auto load = [zero](const unsigned char* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    };
    for (; i + 8 <= end; i += 8) {
        const __m128i sides = _mm_add_epi16(_mm_add_epi16(load(above + i), load(below + i)),
                                            _mm_add_epi16(load(here + i - 3), load(here + i + 3)));
        const __m128i corners =
            _mm_add_epi16(_mm_add_epi16(load(above + i - 3), load(above + i + 3)),
                          _mm_add_epi16(load(below + i - 3), load(below + i + 3)));
        __m128i sum = _mm_sub_epi16(_mm_mullo_epi16(load(here + i), weight),
                                    _mm_add_epi16(_mm_add_epi16(sides, sides), corners));
        sum = _mm_min_epi16(_mm_max_epi16(sum, zero), limit);
        if (divide.m_divisor > 1)
            sum = _mm_srl_epi16(_mm_mulhi_epu16(sum, factor), shift);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(sum, zero));
    }
    return i;
}
#endif

// Sharpening of pixel x of a row whose neighbours may lie outside the picture
// (they then take the centre's value): above or below is null for the first or
// last row. Used for the outermost rows and columns.
void SharpenEdgePixel(const unsigned char* above, const unsigned char* here,
                      const unsigned char* below, unsigned char* dst, int width, int x,
                      int centre, const SharpenDivider& divide)
{
    static const int kWeights[3][3] = {{-1, -2, -1}, {-2, 0, -2}, {-1, -2, -1}};
    const unsigned char* rows[3] = {above, here, below};
    const std::size_t at = static_cast<std::size_t>(x) * 3;
    for (int c = 0; c < 3; ++c) {
        const int own = here[at + c];
        int sum = centre * own;
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 1)
                    continue;
                const int nx = x + dx;
                int v = own;
                if (rows[dy] && nx >= 0 && nx < width)
                    v = rows[dy][static_cast<std::size_t>(nx) * 3 + c];
                sum += kWeights[dy][dx + 1] * v;
            }
        }
        dst[at + c] = divide(sum);
    }
}

} // namespace

ImageSize image_fit_size(int w, int h, int maxWidth, int maxHeight)
{
    std::int64_t newW = maxWidth;
    std::int64_t newH = static_cast<std::int64_t>(h) * maxWidth / w;
    if (newH > maxHeight) {
        newW = static_cast<std::int64_t>(w) * maxHeight / h;
        newH = maxHeight;
    }
    // A very long, thin picture would otherwise come out 0 pixels thick.
    return ImageSize{static_cast<int>(std::max<std::int64_t>(newW, 1)),
                     static_cast<int>(std::max<std::int64_t>(newH, 1))};
}

void image_resample_bilinear(const unsigned char* src, int w, int h,
                             unsigned char* dst, int W, int H, Histogram* histogram)
{
    const double sx = static_cast<double>(w) / W;
    const double sy = static_cast<double>(h) / H;

    // Per output column: left and right source offsets (in bytes) and weights.
    std::vector<std::size_t> left(static_cast<std::size_t>(W));
    std::vector<std::size_t> right(static_cast<std::size_t>(W));
    std::vector<double> fxs(static_cast<std::size_t>(W));
    std::vector<double> gxs(static_cast<std::size_t>(W)); // 1 - fx
    for (int X = 0; X < W; ++X) {
        const double x = sx / 2 + X * sx;
        int x0 = static_cast<int>(x);
        if (x0 > w - 1)
            x0 = w - 1;
        const int x1 = x0 < w - 1 ? x0 + 1 : x0;
        left[X] = static_cast<std::size_t>(x0) * 3;
        right[X] = static_cast<std::size_t>(x1) * 3;
        fxs[X] = x - x0;
        gxs[X] = 1 - fxs[X];
    }

    // Each output row is counted right after it is written, while it is hot.
    std::unique_ptr<HistogramCounter> counter;
    if (histogram)
        counter.reset(new HistogramCounter());

    const std::size_t srcStride = static_cast<std::size_t>(w) * 3;
    unsigned char* out = dst;
    for (int Y = 0; Y < H; ++Y) {
        const double y = sy / 2 + Y * sy;
        int y0 = static_cast<int>(y);
        if (y0 > h - 1)
            y0 = h - 1;
        const double fy = y - y0;
        const double gy = 1 - fy;
        const unsigned char* row0 = src + static_cast<std::size_t>(y0) * srcStride;
        const unsigned char* row1 = y0 < h - 1 ? row0 + srcStride : row0;
        unsigned char* const rowStart = out;
        int X = 0;
#if defined(__SSE2__)
        // Two output pixels at a time, one in each lane; every lane does the
        // same double operations in the same order as the loop below.
        const __m128d gyv = _mm_set1_pd(gy);
        const __m128d fyv = _mm_set1_pd(fy);
        for (; X + 2 <= W; X += 2) {
            const __m128d gx = _mm_loadu_pd(&gxs[X]);
            const __m128d fx = _mm_loadu_pd(&fxs[X]);
            const std::size_t l0 = left[X], l1 = left[X + 1];
            const std::size_t r0 = right[X], r1 = right[X + 1];
            for (int c = 0; c < 3; ++c) {
                const __m128d p00 = _mm_set_pd(kByteValue[row0[l1 + c]], kByteValue[row0[l0 + c]]);
                const __m128d p10 = _mm_set_pd(kByteValue[row0[r1 + c]], kByteValue[row0[r0 + c]]);
                const __m128d p01 = _mm_set_pd(kByteValue[row1[l1 + c]], kByteValue[row1[l0 + c]]);
                const __m128d p11 = _mm_set_pd(kByteValue[row1[r1 + c]], kByteValue[row1[r0 + c]]);
                __m128d v = _mm_mul_pd(_mm_mul_pd(p00, gx), gyv);
                v = _mm_add_pd(v, _mm_mul_pd(_mm_mul_pd(p10, fx), gyv));
                v = _mm_add_pd(v, _mm_mul_pd(_mm_mul_pd(p01, gx), fyv));
                v = _mm_add_pd(v, _mm_mul_pd(_mm_mul_pd(p11, fx), fyv));
                const __m128i q = _mm_cvttpd_epi32(v);
                out[c] = static_cast<unsigned char>(_mm_cvtsi128_si32(q));
                out[3 + c] = static_cast<unsigned char>(_mm_cvtsi128_si32(_mm_srli_si128(q, 4)));
            }
            out += 6;
        }
#endif
        for (; X < W; ++X) {
            const double gx = gxs[X];
            const double fx = fxs[X];
            const unsigned char* p00 = row0 + left[X];
            const unsigned char* p10 = row0 + right[X];
            const unsigned char* p01 = row1 + left[X];
            const unsigned char* p11 = row1 + right[X];
            for (int c = 0; c < 3; ++c) {
                const double v = kByteValue[p00[c]] * gx * gy + kByteValue[p10[c]] * fx * gy
                                 + kByteValue[p01[c]] * gx * fy + kByteValue[p11[c]] * fx * fy;
                out[c] = static_cast<unsigned char>(static_cast<int>(v));
            }
            out += 3;
        }
        if (counter)
            counter->Count(rowStart, static_cast<std::size_t>(W));
    }
    if (counter)
        counter->AddTo(*histogram);
}

HistogramCounter::HistogramCounter()
{
    std::memset(this, 0, sizeof *this);
}

void HistogramCounter::Count(const unsigned char* rgb, std::size_t pixels)
{
    const unsigned char* p = rgb;
    const unsigned char* const pairsEnd = rgb + (pixels & ~std::size_t(1)) * 3;
    // Two pixels at a time into two sets of tables: neighbours of a smooth
    // picture share buckets, and each set's increments then wait only on
    // every other pixel's.
    for (; p != pairsEnd; p += 6) {
        const unsigned r0 = p[0], g0 = p[1], b0 = p[2];
        const unsigned r1 = p[3], g1 = p[4], b1 = p[5];
        ++m_red[0][r0];
        ++m_green[0][g0];
        ++m_blue[0][b0];
        ++m_sum[0][r0 + g0 + b0];
        ++m_red[1][r1];
        ++m_green[1][g1];
        ++m_blue[1][b1];
        ++m_sum[1][r1 + g1 + b1];
    }
    if (pixels & 1) {
        const unsigned r = p[0], g = p[1], b = p[2];
        ++m_red[0][r];
        ++m_green[0][g];
        ++m_blue[0][b];
        ++m_sum[0][r + g + b];
    }
    m_pixels += pixels;
}

void HistogramCounter::AddTo(Histogram& histogram) const
{
    histogram.m_pixelCount += static_cast<std::int32_t>(m_pixels);
    for (int i = 0; i < 256; ++i) {
        const std::int32_t red = m_red[0][i] + m_red[1][i];
        const std::int32_t green = m_green[0][i] + m_green[1][i];
        const std::int32_t blue = m_blue[0][i] + m_blue[1][i];
        // Sums 3i, 3i + 1 and 3i + 2 have the mean i (only 765 for 255).
        std::int32_t mean = 0;
        for (int sum = 3 * i; sum < 3 * i + 3 && sum < 766; ++sum)
            mean += m_sum[0][sum] + m_sum[1][sum];
        histogram.m_redBins[i] += red;
        histogram.m_greenBins[i] += green;
        histogram.m_blueBins[i] += blue;
        histogram.m_allBins[i] += red + green + blue + mean;
    }
}

void image_count_histogram(const unsigned char* rgb, int w, int h, Histogram& histogram)
{
    std::unique_ptr<HistogramCounter> counter(new HistogramCounter());
    counter->Count(rgb, PixelCount(w, h));
    counter->AddTo(histogram);
}

void image_apply_movie_guide(unsigned char* rgb, int w, int h, unsigned long guideMask)
{
    if (guideMask == 0 || w <= 0 || h <= 0)
        return;
    switch ((guideMask >> 16) & 0xF) {
    case 0:
        ShadeLetterbox(rgb, w, h, 1920, 1080);
        break;
    case 1:
        ShadeLetterbox(rgb, w, h, 1280, 720);
        break;
    case 2:
        ShadePillarbox(rgb, w, h, 640, 480);
        break;
    default:
        break;
    }
}

void gaSharpenImage(unsigned char* rgb, int width, int height, int amount)
{
    if (amount < 1 || amount > 100 || width <= 0 || height <= 0)
        return;
    const int centre = (100 - amount) / 2 + 13;
    const SharpenDivider divide(std::max(centre - 12, 1));

    // Rows are sharpened in place from the top. The unsharpened copies of the
    // row being written and of the row above it are kept aside; the row below
    // is still unsharpened in the picture.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::unique_ptr<unsigned char[]> copies(new unsigned char[2 * stride]);
    unsigned char* previous = copies.get();
    unsigned char* current = copies.get() + stride;
    std::memcpy(current, rgb, stride);

    for (int y = 0; y < height; ++y) {
        const unsigned char* above = y > 0 ? previous : nullptr;
        const unsigned char* here = current;
        const unsigned char* below = y < height - 1 ? rgb + (y + 1) * stride : nullptr;
        unsigned char* dst = rgb + y * stride;
        if (!above || !below || width < 3) {
            for (int x = 0; x < width; ++x)
                SharpenEdgePixel(above, here, below, dst, width, x, centre, divide);
        } else {
            SharpenEdgePixel(above, here, below, dst, width, 0, centre, divide);
            // The bytes of the pixels 1 .. width - 2.
            const std::size_t end = stride - 3;
            std::size_t i = 3;
#if defined(__SSE2__)
            i = SharpenInteriorSse2(above, here, below, dst, i, end, centre, divide);
#endif
            for (; i < end; ++i)
                dst[i] = divide(SharpenSum(above, here, below, i, centre));
            SharpenEdgePixel(above, here, below, dst, width, width - 1, centre, divide);
        }
        std::swap(previous, current);
        if (below)
            std::memcpy(current, below, stride);
    }
}

void image_greyscale(unsigned char* rgb, int w, int h)
{
    unsigned char* end = rgb + PixelCount(w, h) * 3;
    for (unsigned char* p = rgb; p != end; p += 3) {
        const unsigned char grey = static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3);
        p[0] = p[1] = p[2] = grey;
    }
}

void image_rotate(const unsigned char* src, int w, int h, int rotation, unsigned char* dst)
{
    const std::size_t count = PixelCount(w, h);
    if (rotation == 180) {
        for (std::size_t k = 0; k < count; ++k)
            std::memcpy(dst + k * 3, src + (count - 1 - k) * 3, 3);
    } else if (rotation == 90) {
        // Output is h wide and w high; output (r, c) is source (h - 1 - c, r).
        for (int r = 0; r < w; ++r) {
            unsigned char* out = dst + static_cast<std::size_t>(r) * h * 3;
            for (int c = 0; c < h; ++c)
                std::memcpy(out + static_cast<std::size_t>(c) * 3,
                            src + (static_cast<std::size_t>(h - 1 - c) * w + r) * 3, 3);
        }
    } else if (rotation == 270) {
        // Output (r, c) is source (c, w - 1 - r).
        for (int r = 0; r < w; ++r) {
            unsigned char* out = dst + static_cast<std::size_t>(r) * h * 3;
            for (int c = 0; c < h; ++c)
                std::memcpy(out + static_cast<std::size_t>(c) * 3,
                            src + (static_cast<std::size_t>(c) * w + (w - 1 - r)) * 3, 3);
        }
    } else {
        std::memcpy(dst, src, count * 3);
    }
}

void image_mirror(unsigned char* rgb, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        unsigned char* left = rgb + static_cast<std::size_t>(y) * w * 3;
        unsigned char* right = left + static_cast<std::size_t>(w - 1) * 3;
        for (; left < right; left += 3, right -= 3) {
            std::swap(left[0], right[0]);
            std::swap(left[1], right[1]);
            std::swap(left[2], right[2]);
        }
    }
}
