/*
 * Reads PNG files through libpng a few rows at a time, cropping each row to a region and
 * box-averaging it by shrink as it arrives. PngRowReader owns one libpng reader over an open FILE;
 * Start must succeed before Rows, and both turn a libpng error into false through the setjmp in
 * their Guarded* helper. png_read_region checks the region against the header and allocates the
 * output with malloc for wxImage to take over. It then reads plain files in bands of 16 rows,
 * writing each finished block row through emit, or gives interlaced files to ReadInterlacedRegion.
 * A stop request is checked between reads and thrown as WorkStopped outside libpng.
 */
#include "imaging/png_rows.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Warning hook: libpng's warnings are dropped.
void PngSilent(png_structp, png_const_charp) {}

// Error hook: it must not return, so it jumps back to the setjmp of the Guarded* helper whose
// libpng call failed.
void PngJumpOut(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// One libpng reader on an open file. Every libpng call is made from one of
// the small Guarded* functions, which set the jump target first and hold
// nothing that needs destroying, so libpng's longjmp skips only C frames and
// trivial ones. The destructor always destroys the reader.
class PngRowReader
{
public:
    explicit PngRowReader(FILE* file)
    {
        // When either create fails, Ok is false, and callers check Ok before Start.
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngJumpOut, PngSilent);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        m_file = file;
    }
    ~PngRowReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    // Copying would destroy the same libpng reader twice.
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    bool Ok() const { return m_png && m_info; }
    // Reads the header and asks for 8-bit RGB or RGBA rows.
    bool Start() { return GuardedStart(this); }
    bool Rows(png_bytep* rows, int count) { return GuardedRows(this, rows, count); }

    // Filled by Start: the size comes from the header, and channels is the count after the
    // transforms Start asks for.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    bool interlaced = false;

private:
    static bool GuardedStart(PngRowReader* r)
    {
        // A nonzero return means PngJumpOut jumped back from one of the calls below.
        if (setjmp(png_jmpbuf(r->m_png)))
            return false;
        png_init_io(r->m_png, r->m_file);
        png_read_info(r->m_png, r->m_info);
        r->width = png_get_image_width(r->m_png, r->m_info);
        r->height = png_get_image_height(r->m_png, r->m_info);
        r->interlaced = png_get_interlace_type(r->m_png, r->m_info) != PNG_INTERLACE_NONE;
        const int type = png_get_color_type(r->m_png, r->m_info);
        // Expand turns a palette, grey below 8 bits and a transparency chunk into 8-bit channels
        // with alpha; with 16-bit stripping and grey-to-RGB, every picture ends up as RGB or RGBA.
        png_set_expand(r->m_png);
        if (png_get_bit_depth(r->m_png, r->m_info) == 16)
            png_set_strip_16(r->m_png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(r->m_png);
        // Applies the transforms so the channel count reflects them; it must come before the first
        // row is read.
        png_read_update_info(r->m_png, r->m_info);
        r->channels = png_get_channels(r->m_png, r->m_info);
        return true;
    }

    static bool GuardedRows(PngRowReader* r, png_bytep* rows, int count)
    {
        if (setjmp(png_jmpbuf(r->m_png)))
            return false;
        // Each buffer takes one whole row of width times channels bytes; an interlaced file gives
        // one pass row per call.
        for (int i = 0; i < count; ++i)
            png_read_row(r->m_png, rows[i], nullptr);
        return true;
    }

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    FILE* m_file = nullptr;
};

// Frees with std::free, matching the malloc that wxImage expects to free when it takes a buffer
// over.
struct PngFree
{
    void operator()(unsigned char* p) const { std::free(p); }
};
using PngBuffer = std::unique_ptr<unsigned char, PngFree>;

PngBuffer PngAllocate(std::size_t bytes)
{
    // A zero-byte request asks for one byte, so a null result always means the allocation failed.
    return PngBuffer(static_cast<unsigned char*>(std::malloc(bytes == 0 ? 1 : bytes)));
}

// An interlaced file's part, read pass by pass: each pass is a small picture
// of its own whose pixels are added straight into the block they fall in, so
// only the result (and, when averaging, a sum per result pixel) is held,
// never the whole picture. Sum is wide enough for shrink x shrink pixels of
// 255. False on damaged data.
template <class Sum>
bool ReadInterlacedRegion(PngRowReader& reader, const wxRect& region, int shrink, std::size_t outW,
                          std::size_t outH, unsigned char* rgb, unsigned char* alpha, const StopCheck* stop)
{
    const int ch = reader.channels;
    // Sums are kept only when averaging; with shrink 1, each pixel is written straight into the
    // result.
    std::vector<Sum> sums(shrink == 1 ? 0 : outW * outH * static_cast<std::size_t>(ch), 0);
    std::vector<unsigned char> row(static_cast<std::size_t>(reader.width) * ch);
    std::size_t rowsRead = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const std::uint32_t columns = PNG_PASS_COLS(reader.width, pass);
        // A pass with no columns is given no rows, so the loop stays in step with the rows libpng
        // delivers for a narrow picture.
        const std::uint32_t rows = columns == 0 ? 0 : PNG_PASS_ROWS(reader.height, pass);
        for (std::uint32_t passRow = 0; passRow < rows; ++passRow) {
            // Counted over all passes; the throw happens between libpng calls, never inside one.
            if (rowsRead++ % kStopBandRows == 0 && StopRequested(stop))
                throw WorkStopped();
            png_bytep rowPointer = row.data();
            if (!reader.Rows(&rowPointer, 1))
                return false;
            // The pass row's place in the picture, made relative to the region; rows outside it
            // are read and dropped.
            const long long y = static_cast<long long>(PNG_ROW_FROM_PASS_ROW(passRow, pass)) - region.y;
            if (y < 0 || y >= region.height)
                continue;
            // Block row: with shrink 4, region row 9 falls into output row 2.
            const std::size_t Y = static_cast<std::size_t>(y) / shrink;
            for (std::uint32_t passColumn = 0; passColumn < columns; ++passColumn) {
                const long long x = static_cast<long long>(PNG_COL_FROM_PASS_COL(passColumn, pass)) - region.x;
                if (x < 0 || x >= region.width)
                    continue;
                const unsigned char* in = row.data() + static_cast<std::size_t>(passColumn) * ch;
                // Output index: with shrink 4 and outW 3, region pixel x 9, y 5 lands at 1 * 3 + 2
                // = 5.
                const std::size_t at = Y * outW + static_cast<std::size_t>(x) / shrink;
                if (shrink == 1) {
                    std::memcpy(rgb + at * 3, in, 3);
                    if (alpha)
                        alpha[at] = in[3];
                    continue;
                }
                Sum* sum = sums.data() + at * ch;
                for (int c = 0; c < ch; ++c)
                    sum[c] = static_cast<Sum>(sum[c] + in[c]);
            }
        }
    }
    if (shrink == 1)
        return true;
    // Width of the last block column: region width 10 and shrink 4 give outW 3 and lastColumns 10
    // - 8 = 2.
    const std::size_t lastColumns = static_cast<std::size_t>(region.width) - (outW - 1) * shrink;
    const std::size_t lastRows = static_cast<std::size_t>(region.height) - (outH - 1) * shrink;
    for (std::size_t Y = 0; Y < outH; ++Y) {
        const std::size_t blockRows = Y + 1 < outH ? static_cast<std::size_t>(shrink) : lastRows;
        for (std::size_t X = 0; X < outW; ++X) {
            // Pixels in the block: with a region height of 10 in that example, the bottom-right
            // block counts 2 * 2 = 4.
            const std::uint32_t count = static_cast<std::uint32_t>(
                blockRows * (X + 1 < outW ? static_cast<std::size_t>(shrink) : lastColumns));
            const std::size_t at = Y * outW + X;
            const Sum* sum = sums.data() + at * ch;
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
            // 4 = 3.
            for (int c = 0; c < 3; ++c)
                rgb[at * 3 + c] = static_cast<unsigned char>((sum[c] + count / 2) / count);
            if (alpha)
                alpha[at] = static_cast<unsigned char>((sum[3] + count / 2) / count);
        }
    }
    return true;
}

} // namespace

PngInfo png_read_info_file(const wxString& path)
{
    wxLogNull noLog;
    PngInfo info;
    wxFFile file;
    if (!file.Open(path, "rb"))
        return info;
    // The reader is declared after the file, so it is destroyed first, while the FILE is still
    // open.
    PngRowReader reader(file.fp());
    if (!reader.Ok() || !reader.Start())
        return info;
    info.width = reader.width;
    info.height = reader.height;
    info.interlaced = reader.interlaced;
    return info;
}

wxImage png_read_region(const wxString& path, const wxRect& region, int shrink, const StopCheck* stop)
{
    wxLogNull noLog;
    if (shrink < 1 || region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0)
        return wxImage();
    wxFFile file;
    if (!file.Open(path, "rb"))
        return wxImage();
    PngRowReader reader(file.fp());
    if (!reader.Ok() || !reader.Start())
        return wxImage();
    // Compared in 64 bits so that x plus width cannot overflow an int.
    if (static_cast<std::uint64_t>(region.x) + region.width > reader.width
        || static_cast<std::uint64_t>(region.y) + region.height > reader.height)
        return wxImage();
    const int ch = reader.channels;
    // Any other count is refused, since the copies below assume RGB or RGBA.
    if (ch != 3 && ch != 4)
        return wxImage();

    // Ceiling division: width 10 and shrink 4 give 3 output columns.
    const std::size_t outW = (static_cast<std::size_t>(region.width) + shrink - 1) / shrink;
    const std::size_t outH = (static_cast<std::size_t>(region.height) + shrink - 1) / shrink;
    PngBuffer rgb = PngAllocate(outW * outH * 3);
    PngBuffer alpha = ch == 4 ? PngAllocate(outW * outH) : PngBuffer();
    if (!rgb || (ch == 4 && !alpha))
        return wxImage();

    if (reader.interlaced) {
        // 16 x 16 pixels of 255 sum to 65280 and fit 16 bits; shrink 17 gives 73695, so wider sums
        // are used from there.
        const bool read = shrink <= 16
                              ? ReadInterlacedRegion<std::uint16_t>(reader, region, shrink, outW, outH, rgb.get(),
                                                                    alpha.get(), stop)
                              : ReadInterlacedRegion<std::uint32_t>(reader, region, shrink, outW, outH, rgb.get(),
                                                                    alpha.get(), stop);
        if (!read)
            return wxImage();
        // With static_data false, the image takes over the malloc buffers and frees them; release
        // stops PngBuffer from freeing them too.
        wxImage image(static_cast<int>(outW), static_cast<int>(outH), rgb.release(), false);
        if (alpha)
            image.SetAlpha(alpha.release(), false);
        return image;
    }

    constexpr int kBand = 16;
    const std::size_t rowBytes = static_cast<std::size_t>(reader.width) * ch;
    // libpng writes whole rows, so the band is as wide as the picture; the region's columns are
    // picked out afterwards.
    std::vector<unsigned char> band(rowBytes * kBand);
    // Sums of the block row being gathered, per output pixel and channel.
    std::vector<std::uint32_t> sums(outW * ch, 0);
    // Region rows summed so far into the current block row.
    int rowsInBlock = 0;
    std::size_t outRow = 0;
    const std::size_t lastColumns = static_cast<std::size_t>(region.width) - (outW - 1) * shrink;

    // Averages the gathered block row into output row outRow and resets for the next; dividing by
    // rowsInBlock keeps a short bottom block right.
    auto emit = [&] {
        unsigned char* out = rgb.get() + outRow * outW * 3;
        unsigned char* outAlpha = alpha ? alpha.get() + outRow * outW : nullptr;
        for (std::size_t X = 0; X < outW; ++X) {
            const std::uint32_t count =
                static_cast<std::uint32_t>(rowsInBlock) * static_cast<std::uint32_t>(X + 1 < outW ? shrink : lastColumns);
            const std::uint32_t* s = sums.data() + X * ch;
            for (int c = 0; c < 3; ++c)
                out[X * 3 + c] = static_cast<unsigned char>((s[c] + count / 2) / count);
            if (outAlpha)
                outAlpha[X] = static_cast<unsigned char>((s[3] + count / 2) / count);
        }
        std::fill(sums.begin(), sums.end(), 0);
        rowsInBlock = 0;
        ++outRow;
    };

    // Rows below the region are never read; the reader is destroyed with them still in the file.
    const int lastRow = region.y + region.height;  // one past
    for (int row = 0; row < lastRow; row += kBand) {
        if (row % kStopBandRows == 0 && StopRequested(stop))
            throw WorkStopped();
        // The last band may be short: with lastRow 40, the bands start at 0, 16 and 32, and the
        // last holds 8 rows.
        const int count = std::min(kBand, lastRow - row);
        png_bytep rows[kBand];
        for (int i = 0; i < count; ++i)
            rows[i] = band.data() + static_cast<std::size_t>(i) * rowBytes;
        if (!reader.Rows(rows, count))
            return wxImage();
        for (int i = 0; i < count; ++i) {
            // Rows above the region are read but not used.
            if (row + i < region.y)
                continue;
            const unsigned char* in = rows[i] + static_cast<std::size_t>(region.x) * ch;
            // Without averaging, each region row is one output row, copied at once.
            if (shrink == 1) {
                unsigned char* out = rgb.get() + outRow * outW * 3;
                if (!alpha) {
                    std::memcpy(out, in, outW * 3);
                } else {
                    unsigned char* outAlpha = alpha.get() + outRow * outW;
                    // Splits RGBA into the RGB plane and the separate alpha plane that wxImage
                    // keeps.
                    for (std::size_t X = 0; X < outW; ++X, in += 4, out += 3) {
                        out[0] = in[0];
                        out[1] = in[1];
                        out[2] = in[2];
                        outAlpha[X] = in[3];
                    }
                }
                ++outRow;
                continue;
            }
            // Each output column takes shrink pixels (the last takes lastColumns), advancing ch
            // bytes per pixel.
            for (std::size_t X = 0; X < outW; ++X) {
                std::uint32_t* s = sums.data() + X * ch;
                const std::size_t columns = X + 1 < outW ? static_cast<std::size_t>(shrink) : lastColumns;
                for (std::size_t k = 0; k < columns; ++k, in += ch)
                    for (int c = 0; c < ch; ++c)
                        s[c] += in[c];
            }
            // A block row is complete once shrink region rows are summed.
            if (++rowsInBlock == shrink)
                emit();
        }
    }
    // A region height that is not a multiple of shrink leaves a short block: height 10 with shrink
    // 4 emits 4 rows, then 4, then these 2.
    if (rowsInBlock > 0)
        emit();

    wxImage image(static_cast<int>(outW), static_cast<int>(outH), rgb.release(), false);
    if (alpha)
        image.SetAlpha(alpha.release(), false);
    return image;
}
