/*
 * Decodes JPEG bytes into a preview picture, optionally makes a second copy whose clipped
 * highlights and deep shadows are painted over, then draws the grid and print-crop frame into
 * both. The order inside RenderPreview matters: decode and fill the histogram, copy the plain
 * pixels for the warning, and only then draw the grid lines that ComputeGrid lays out and
 * DrawGridLines paints. PreparePreview turns a throwing render into a flagged result. The text
 * helpers word the pane and status messages. JpegFailureMemo keeps the last failed bytes, by
 * address, size and content hash, together with the decoder's words.
 */
#include "review/preview_render.h"

#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

int WarningLuminosity(unsigned char r, unsigned char g, unsigned char b)
{
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    // The cast truncates rather than rounds, so (255,0,0) gives 76.245 and then 76.
    return static_cast<int>(y) & 0xFF;
}

WarningMark ClassifyWarning(unsigned char r, unsigned char g, unsigned char b,
                            const WarningRule& rule)
{
    // Both thresholds are inclusive: y equal to t is a highlight and y equal to s a shadow.
    // Highlight is tested first, so with overlapping thresholds a pixel that meets both is
    // Highlight.
    const int t = rule.highlightThreshold;
    const int s = rule.shadowThreshold;
    if (rule.method == 0) {
        const int y = WarningLuminosity(r, g, b);
        if (y >= t)
            return WarningMark::Highlight;
        if (rule.shadowBlink && y <= s)
            return WarningMark::Shadow;
        return WarningMark::None;
    }
    // In channel mode one channel at the threshold is enough: (250,10,10) with the default 250 is
    // Highlight, though its luminosity is only 81.
    if (r >= t || g >= t || b >= t)
        return WarningMark::Highlight;
    if (rule.shadowBlink && (r <= s || g <= s || b <= s))
        return WarningMark::Shadow;
    return WarningMark::None;
}

void ApplyWarningMarks(unsigned char* rgb, int width, int height, const WarningRule& rule)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    // The product is taken in size_t so it cannot overflow int. The buffer must hold count * 3
    // bytes, packed with no row padding.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    unsigned char* p = rgb;
    for (std::size_t i = 0; i < count; ++i, p += 3) {
        // Each pixel is classified from its own original bytes before they are overwritten, so the
        // result does not depend on neighbours.
        switch (ClassifyWarning(p[0], p[1], p[2], rule)) {
        case WarningMark::Highlight:
            p[0] = 0;
            p[1] = 0;
            p[2] = 0;
            break;
        case WarningMark::Shadow:
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
            break;
        case WarningMark::None:
            break;
        }
    }
}

GridGeometry ComputeGrid(int width, int height, const GridSpec& spec)
{
    GridGeometry g;
    const int W = width;
    const int H = height;
    // Until a frame is found the frame is the whole picture; a non-positive size returns that with
    // no lines.
    g.right = W;
    g.bottom = H;
    g.cropWidth = W;
    g.cropHeight = H;
    if (W <= 0 || H <= 0)
        return g;

    if (spec.displayCrop && spec.cropWidth > 0 && spec.cropHeight > 0) {
        // The ratio is height over width: a 10 x 8 crop gives 0.8.
        double r = double(spec.cropHeight) / double(spec.cropWidth);
        // The ratio follows the picture: a landscape picture gets a wide
        // frame, a portrait or square one a tall frame.
        if (H < W && r > 1)
            r = 1 / r;
        if (H >= W && r < 1)
            r = 1 / r;
        // Start at full width and fall back to full height. Example 600 x 400 with r 0.8: h = 480
        // > 400, so w = 500 and h = 400, which gives left 50, right 550, top 0, bottom 400.
        double h = W * r;
        double w = W;
        if (h > H) {
            w = H / r;
            h = H;
        }
        // Adding 0.5 before the cast rounds to nearest, because w and h are never negative here.
        const int cw = static_cast<int>(w + 0.5);
        const int ch = static_cast<int>(h + 0.5);
        // A frame that fills the whole picture in both directions is dropped, leaving the
        // full-picture geometry and no edge lines.
        if (!(W <= cw && H <= ch)) {
            g.cropWidth = cw;
            g.cropHeight = ch;
            // An odd margin gives the lower half to the left: W 601 and cw 500 give left 50 and
            // right 551.
            g.left = (W - cw) / 2;
            g.right = W - g.left;
            g.top = (H - ch) / 2;
            g.bottom = H - g.top;
        }
    }

    // Divisions are clamped to 1..50. One division adds no inner lines.
    const int n = std::clamp(spec.horizontalDivisions, kGridMinDivisions, kGridMaxDivisions);
    const int m = std::clamp(spec.verticalDivisions, kGridMinDivisions, kGridMaxDivisions);
    for (int k = 1; k < n; ++k) {
        // Integer division places each line: cropWidth 500, n 9 and left 50 give x 105 for k = 1.
        const int x = (k * g.cropWidth) / n + g.left;
        g.lines.push_back({x, g.top, x, g.bottom});
    }
    // Frame edges are added only where the frame leaves a margin, so a full-picture grid has no
    // border lines.
    if (g.left > 0)
        g.lines.push_back({g.left, g.top, g.left, g.bottom});
    if (W > g.right)
        g.lines.push_back({g.right, g.top, g.right, g.bottom});
    for (int k = 1; k < m; ++k) {
        const int y = (k * g.cropHeight) / m + g.top;
        g.lines.push_back({g.left, y, g.right, y});
    }
    if (g.top > 0)
        g.lines.push_back({g.left, g.top, g.right, g.top});
    if (H > g.bottom)
        g.lines.push_back({g.left, g.bottom, g.right, g.bottom});
    return g;
}

void DrawGridLines(unsigned char* rgb, int width, int height, const std::vector<GridLine>& lines,
                   const RgbColour& colour)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    const unsigned char r = colour.red;
    const unsigned char gr = colour.green;
    const unsigned char b = colour.blue;
    const auto put = [&](int x, int y) {
        // put does no bounds check; the loop below keeps x and y inside the picture.
        unsigned char* p = rgb + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        p[0] = r;
        p[1] = gr;
        p[2] = b;
    };
    // The pixels from a to b, b itself left out, in either direction.
    const auto span = [](int a, int b, int limit, int& from, int& to) {
        // a = 0, b = 400 gives 0..399, and a = 400, b = 0 gives 1..400. The result is then clamped
        // to 0..limit-1.
        from = a <= b ? a : b + 1;
        to = a <= b ? b - 1 : a;
        from = std::max(from, 0);
        to = std::min(to, limit - 1);
    };
    for (const GridLine& line : lines) {
        int from = 0;
        // to starts below from, so a line that neither branch takes paints nothing.
        int to = -1;
        if (line.x1 == line.x2) {
            // A column or row outside the picture is skipped whole instead of being clamped onto
            // the border.
            if (line.x1 < 0 || line.x1 >= width)
                continue;
            span(line.y1, line.y2, height, from, to);
            for (int y = from; y <= to; ++y)
                put(line.x1, y);
        } else if (line.y1 == line.y2) {
            if (line.y1 < 0 || line.y1 >= height)
                continue;
            span(line.x1, line.x2, width, from, to);
            for (int x = from; x <= to; ++x)
                put(x, line.y1);
        }
    }
}

PreviewPictures RenderPreview(const unsigned char* jpeg, unsigned long size, Histogram& histogram,
                              const PreviewOptions& options)
{
    PreviewPictures out;
    // The reset comes first, so every early return leaves an empty histogram.
    histogram.Reset();
    if (!jpeg || options.maxWidth <= 0 || options.maxHeight <= 0)
        return out;
    try {
        // The decoder fills the histogram and sets cutShort when the data ends early.
        out.picture = jpeg_to_bitmap(jpeg, size, &histogram, options.rotation, options.maxWidth,
                                     options.maxHeight, options.greyscale, options.sharpenAmount,
                                     false, 0, 0, kJpegMaxPixels, nullptr, &out.cutShort);
    } catch (...) {
        // Counts from a partial decode are cleared before the exception goes on.
        histogram.Reset();
        throw;
    }
    wxImage& p = out.picture;
    // An unusable result leaves both pictures invalid, and no warning copy or grid is made.
    if (!p.IsOk() || p.GetWidth() <= 0 || p.GetHeight() <= 0) {
        out.picture = wxImage();
        return out;
    }
    const int w = p.GetWidth();
    const int h = p.GetHeight();
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 3;

    if (options.makeWarning) {
        // Taken from the plain picture, before any overlay is drawn on it.
        unsigned char* copy = static_cast<unsigned char*>(std::malloc(bytes));
        if (copy) {
            std::memcpy(copy, p.GetData(), bytes);
            ApplyWarningMarks(copy, w, h, options.warning);
            out.warning = wxImage(w, h, copy, false);
        }
    }

    if (options.drawGrid) {
        const GridGeometry grid = ComputeGrid(w, h, options.grid);
        // The grid goes into the picture in place, after the warning copy was taken, so grid
        // pixels are never marked.
        DrawGridLines(p.GetData(), w, h, grid.lines, options.gridColour);
        if (out.warning.IsOk())
            DrawGridLines(out.warning.GetData(), w, h, grid.lines, options.gridColour);
    }
    return out;
}

bool PreviewableImageData(const unsigned char* data, unsigned long size)
{
    // Four bytes are needed because the TIFF test reads data[3].
    if (!data || size < 4)
        return false;
    if (data[0] == 0xFF && data[1] == 0xD8)
        return true;
    // Only the little-endian TIFF header is accepted; big-endian TIFF counts as not previewable.
    return data[0] == 'I' && data[1] == 'I' && data[2] == '*' && data[3] == 0;
}

wxString DamagedJpegPaneText(const wxString& decoderMessage)
{
    return decoderMessage.empty() ? _("Error reading JPEG") : _("Error reading JPEG:\n") + decoderMessage;
}

wxString TooLargePaneText(const wxString& path, const wxString& reason)
{
    // With no slash the whole path is the name. An empty path or one ending in a slash falls back
    // to the generic words.
    wxString name = path.AfterLast('/');
    if (name.empty())
        name = _("the image");
    return wxString::Format(_("Cannot display %s: %s"), name, reason);
}

wxString CutShortNotice(const wxString& cutShort)
{
    return _("Error reading JPEG: ") + cutShort;
}

wxString CutShortStatus(const wxString& status, const wxString& cutShort)
{
    const wxString notice = CutShortNotice(cutShort);
    // Keeping a status that already starts with the notice stops repeated calls from stacking it.
    if (status.StartsWith(notice))
        return status;
    return status.empty() ? notice : notice + wxS(" - ") + status;
}

wxString NotJpegPaneText(const wxString& path)
{
    wxString name = path.AfterLast('/');
    if (name.empty())
        name = _("the image");
    return wxString::Format(_("Cannot display %s: not a JPEG image"), name);
}

bool operator==(const PreviewOptions& a, const PreviewOptions& b)
{
    return a.rotation == b.rotation && a.maxWidth == b.maxWidth && a.maxHeight == b.maxHeight &&
           a.greyscale == b.greyscale && a.sharpenAmount == b.sharpenAmount && a.makeWarning == b.makeWarning &&
           a.warning == b.warning && a.drawGrid == b.drawGrid && a.grid == b.grid && a.gridColour == b.gridColour;
}

bool operator==(const PreviewKey& a, const PreviewKey& b)
{
    // data is compared by address, not by content.
    return a.bytesId == b.bytesId && a.data == b.data && a.size == b.size && a.options == b.options &&
           a.focusPoints == b.focusPoints;
}

PreparedPreview PreparePreview(const unsigned char* jpeg, unsigned long size, const PreviewOptions& options)
{
    PreparedPreview out;
    out.options = options;
    try {
        out.pictures = RenderPreview(jpeg, size, out.histogram, options);
    } catch (const JpegTooLarge& tooLarge) {
        out.failed = true;
        out.tooLarge = true;
        out.message = tooLarge;
    } catch (const wxString& message) {
        out.failed = true;
        out.message = message;
    } catch (...) {
        // Any other exception marks failure with an empty message.
        out.failed = true;
    }
    if (out.failed) {
        // Pictures and counts from a failed render are cleared, so a failed result never shows
        // partial output.
        out.pictures = PreviewPictures();
        out.histogram.Reset();
    }
    return out;
}

wxString ColourReadout(const wxImage& picture, int x, int y)
{
    if (!picture.IsOk() || x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight())
        return _("RGB:");
    return wxString::Format(_("RGB: %3d,%3d,%3d"), int(picture.GetRed(x, y)),
                            int(picture.GetGreen(x, y)), int(picture.GetBlue(x, y)));
}

// The hash reads every byte, so its cost grows with size.
std::uint64_t JpegFailureMemo::Hash(const unsigned char* data, unsigned long size)
{
    // FNV-1a; only computed for bytes that failed, or that may be them.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned long i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

bool JpegFailureMemo::Matches(const unsigned char* data, unsigned long size) const
{
    // The hash is computed only after address and size match, because && short-circuits.
    return data && m_data == data && m_size == size && m_hash == Hash(data, size);
}

void JpegFailureMemo::Remember(const unsigned char* data, unsigned long size, const wxString& message,
                               bool tooLarge)
{
    m_data = data;
    m_size = size;
    // Null data stores hash 0, and it can never match because Matches requires non-null data.
    m_hash = data ? Hash(data, size) : 0;
    m_message = message;
    m_tooLarge = tooLarge;
}

wxString JpegFailureMemo::PaneText(const wxString& path) const
{
    return m_tooLarge ? TooLargePaneText(path, m_message) : DamagedJpegPaneText(m_message);
}

void JpegFailureMemo::Forget()
{
    // After Forget, Matches is false for any input.
    m_data = nullptr;
    m_size = 0;
    m_hash = 0;
    m_message.clear();
    m_tooLarge = false;
}
