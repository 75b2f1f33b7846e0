/*
 * Turns layout settings and photo header sizes into placements, predicting the decoder's output
 * size so that each crop and position is fixed before any decoding. For the grid, the cell
 * geometry is computed once, then each photo gets a decode size, a predicted decoded size and its
 * cut, positioned copies. For custom boxes, each box gets its size and 3:2 decode size, and its
 * photo is cropped around the centre to the box.
 */
#include "layouts/photo_placement.h"

#include "imaging/image_ops.h"
#include "imaging/jpeg_decode.h"
#include "layouts/preset_layouts_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using Int = std::int64_t;

constexpr double kPi = 3.14159265358979323846;

// Narrows a 64-bit result to int by holding it to ±kLayoutCoordinateLimit, so a huge setting
// yields a limit-sized coordinate rather than a wrapped one.
int Clamped(Int value)
{
    return static_cast<int>(
        std::clamp<Int>(value, -kLayoutCoordinateLimit, kLayoutCoordinateLimit));
}

wxSize ClampedSize(Int w, Int h)
{
    return wxSize(Clamped(w), Clamped(h));
}

// Maps any tenths-of-a-degree value into 0..3599, negatives included: -900 gives ((-900) + 3600) %
// 3600 = 2700.
int NormalisedRotation(int rotation)
{
    return ((rotation % 3600) + 3600) % 3600;
}

} // namespace

wxSize TurnedSize(const wxSize& size, int rotation)
{
    const int r = NormalisedRotation(rotation);
    if (r == 0 || r == 1800)
        return size;
    if (r == 900 || r == 2700)
        return wxSize(size.GetHeight(), size.GetWidth());
    // Other angles take the rotated bounding box: 100 x 50 at 450 gives (100 + 50) * 0.7071 =
    // 106.07, rounded up to 107 x 107.
    const double angle = r * kPi / 1800.0;
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    const double w = size.GetWidth();
    const double h = size.GetHeight();
    // The small allowance keeps an exact side from growing by rounding noise.
    const double turnedW = std::ceil(w * c + h * s - 1e-6);
    const double turnedH = std::ceil(w * s + h * c - 1e-6);
    const double limit = kLayoutCoordinateLimit;
    return wxSize(static_cast<int>(std::clamp(turnedW, -limit, limit)),
                  static_cast<int>(std::clamp(turnedH, -limit, limit)));
}

wxSize DecodedPhotoSize(const wxSize& photoSize, const wxSize& maxSize, int rotationDegrees)
{
    // The decoder's limits apply to the turned picture, so the unturned photo is fitted into
    // swapped limits and the result swapped back.
    const bool quarter = rotationDegrees == 90 || rotationDegrees == 270;
    int maxW = maxSize.GetWidth();
    int maxH = maxSize.GetHeight();
    if (quarter)
        std::swap(maxW, maxH);
    const int pw = photoSize.GetWidth();
    const int ph = photoSize.GetHeight();
    if (pw <= 0 || ph <= 0 || maxW <= 0 || maxH <= 0
        || static_cast<std::uint64_t>(pw) * static_cast<std::uint64_t>(ph) > kJpegMaxPixels)
        return wxSize(0, 0);
    // As the decoder does: a scaled decode (sides rounded up), then a fit.
    const int d = jpeg_scale_denominator(pw, ph, maxW, maxH);
    int w = (pw + d - 1) / d;
    int h = (ph + d - 1) / d;
    const ImageSize fit = image_fit_size(w, h, maxW, maxH);
    if (fit.width < w) {
        w = fit.width;
        h = fit.height;
    }
    return quarter ? wxSize(h, w) : wxSize(w, h);
}

GridCells GridCellGeometry(const GridLayoutSettings& settings, const PhotoArea& area,
                           int pageWidthPx, int pageWidthMM)
{
    // Counts below 1 count as 1, which also keeps the divisions below from dividing by zero.
    const Int columns = std::max(settings.m_photoboothNumberOfColumns, 1);
    const Int rows = std::max(settings.m_photoboothNumberOfRows, 1);
    Int border = 0;
    if (pageWidthMM > 0)
        border = Int(pageWidthPx) * settings.m_photoboothBorderInMM / pageWidthMM;
    const Int cw = area.width / columns;
    const Int rh = area.height / rows;
    if (border >= cw || border >= rh)
        border = 0;
    GridCells cells;
    cells.columnWidth = Clamped(cw);
    cells.rowHeight = Clamped(rh);
    cells.border = Clamped(border);
    cells.cellWidth = Clamped(cw - border);
    cells.cellHeight = Clamped(rh - border);
    // With rotate-to-fit on, columns narrower than rows are tall, so every photo is turned a
    // quarter to fill them.
    cells.decodeRotation = settings.m_photoboothRotateToFitPaper && cw < rh ? 90 : 0;
    return cells;
}

wxSize GridDecodeSize(const GridCells& cells, bool cropToFit, const wxSize& photoSize)
{
    const Int cellW = cells.cellWidth;
    const Int cellH = cells.cellHeight;
    Int pw = photoSize.GetWidth();
    Int ph = photoSize.GetHeight();
    if (!cropToFit || pw <= 0 || ph <= 0)
        return ClampedSize(cellW, cellH);
    // The decoder turns the photo, so the sides compared to the cell are the turned ones.
    if (cells.decodeRotation == 90)
        std::swap(pw, ph);
    // hh is the photo's height at cell width: cell 600 x 400 with a 2000 x 3000 photo gives hh =
    // 900 > 400, decoding 600 x 900.
    const Int hh = ph * cellW / pw;
    if (hh > cellH)
        return ClampedSize(cellW, hh);
    const Int ww = pw * cellH / ph;
    if (ww > cellW)
        return ClampedSize(ww, cellH);
    return ClampedSize(cellW, cellH);
}

std::vector<PhotoPlacement> GridPhotoPlacements(const GridLayoutSettings& settings,
                                                const PhotoArea& area, const GridCells& cells,
                                                int photo, const wxSize& decodeSize,
                                                const wxSize& decodedSize)
{
    Int w = decodedSize.GetWidth();
    Int h = decodedSize.GetHeight();
    std::vector<PhotoPlacement> copies;
    if (w <= 0 || h <= 0)
        return copies;
    Int sx = 0;
    Int sy = 0;
    // A decoded side larger than the cell is cut to the cell around its centre: a height of 900 in
    // a 400 cell starts the source at row 250.
    if (w > cells.cellWidth) {
        sx = (w - cells.cellWidth) / 2;
        w = cells.cellWidth;
    }
    if (h > cells.cellHeight) {
        sy = (h - cells.cellHeight) / 2;
        h = cells.cellHeight;
    }
    const Int cw = cells.columnWidth;
    const Int rh = cells.rowHeight;
    const Int x0 = (cw - w) / 2 + area.left;
    const Int y0 = (rh - h) / 2 + area.top;
    const Int step = cw + area.middle;
    const Int columns = std::max(settings.m_photoboothNumberOfColumns, 1);
    const Int rows = std::max(settings.m_photoboothNumberOfRows, 1);
    const Int n = settings.m_numberOfPhotoboothImages;
    const Int i = photo;

    auto add = [&](Int x, Int y) {
        PhotoPlacement p;
        p.photo = photo;
        p.decodeSize = decodeSize;
        p.decodeRotation = cells.decodeRotation;
        p.source = wxRect(Clamped(sx), Clamped(sy), Clamped(w), Clamped(h));
        p.target = wxRect(Clamped(x), Clamped(y), Clamped(w), Clamped(h));
        copies.push_back(p);
    };
    // More photos than rows fill the grid row by row (2 columns: photo 3 goes to column 1, row 1);
    // otherwise each photo takes its own row, repeated across columns when enabled.
    if (rows < n)
        add(x0 + (i % columns) * step, y0 + (i / columns) * rh);
    else if (columns >= 2 && settings.m_photoboothRepeatToFillEmptyCols)
        for (Int k = 0; k < columns; ++k)
            add(x0 + k * step, y0 + i * rh);
    else
        add(x0, y0 + i * rh);
    return copies;
}

std::vector<PhotoPlacement> GridLayout(const GridLayoutSettings& settings, const PhotoArea& area,
                                       int pageWidthPx, int pageWidthMM,
                                       const std::vector<wxSize>& photoSizes)
{
    const GridCells cells = GridCellGeometry(settings, area, pageWidthPx, pageWidthMM);
    std::vector<PhotoPlacement> placements;
    const int count =
        std::min<int>(settings.m_numberOfPhotoboothImages, static_cast<int>(photoSizes.size()));
    for (int i = 0; i < count; ++i) {
        const wxSize decodeSize =
            GridDecodeSize(cells, settings.m_photoboothCropToFit, photoSizes[i]);
        // A photo whose header size is unusable predicts (0, 0), and GridPhotoPlacements then
        // gives it no copies.
        const wxSize decoded = DecodedPhotoSize(photoSizes[i], decodeSize, cells.decodeRotation);
        const std::vector<PhotoPlacement> copies =
            GridPhotoPlacements(settings, area, cells, i, decodeSize, decoded);
        placements.insert(placements.end(), copies.begin(), copies.end());
    }
    return placements;
}

bool CustomBoxSizes(const CustomLayoutSlot& slot, int photos, wxSize* boxSize, wxSize* decodeSize)
{
    if (slot.m_image < 1 || slot.m_image > photos)
        return false;
    const Int w = slot.m_rect.GetWidth();
    const Int h = slot.m_rect.GetHeight();
    if (w <= 0 && h <= 0)
        return false;
    // One side alone gives the 3:2 shape, rounded up.
    const Int bw = std::min<Int>(w > 0 ? w : (3 * h + 1) / 2, kLayoutCoordinateLimit);
    const Int bh = std::min<Int>(h > 0 ? h : (4 * bw + 3) / 6, kLayoutCoordinateLimit);
    if (bw < 1 || bh < 1)
        return false;
    *boxSize = wxSize(static_cast<int>(bw), static_cast<int>(bh));
    // The 3:2 rectangle that covers the box. Its width is rounded up: truncated,
    // a 3:2 photo fitted into it would come out one row short of an odd height
    // and leave a line of the page showing in the box.
    *decodeSize =
        2 * bw > 3 * bh ? ClampedSize(bw, 2 * bw / 3) : ClampedSize((3 * bh + 1) / 2, bh);
    return true;
}

PhotoPlacement CustomBoxPlacement(const CustomLayoutSlot& slot, const wxSize& boxSize,
                                  const wxSize& decodeSize, const wxSize& decodedSize)
{
    PhotoPlacement p;
    p.photo = slot.m_image - 1;
    p.decodeSize = decodeSize;
    const Int pw = decodedSize.GetWidth();
    const Int ph = decodedSize.GetHeight();
    const Int bw = boxSize.GetWidth();
    const Int bh = boxSize.GetHeight();
    // When either side overhangs, the source is box-sized and centred; a shorter side gets a
    // negative offset and shows white beyond the picture.
    if (pw > bw || ph > bh)
        p.source = wxRect(Clamped((pw - bw) / 2), Clamped((ph - bh) / 2), boxSize.GetWidth(),
                          boxSize.GetHeight());
    else
        p.source = wxRect(0, 0, decodedSize.GetWidth(), decodedSize.GetHeight());
    p.rotation = slot.m_rotation;
    // The target sits at the box's corner, sized by the source turned through the slot's rotation.
    p.target = wxRect(slot.m_rect.GetPosition(), TurnedSize(p.source.GetSize(), p.rotation));
    return p;
}

std::vector<PhotoPlacement> CustomLayout(const CustomLayoutSlots& slots, int photos,
                                         const std::vector<wxSize>& photoSizes)
{
    std::vector<PhotoPlacement> placements;
    for (const CustomLayoutSlot& slot : slots) {
        wxSize boxSize;
        wxSize decodeSize;
        if (!CustomBoxSizes(slot, photos, &boxSize, &decodeSize))
            continue;
        const std::size_t index = static_cast<std::size_t>(slot.m_image - 1);
        if (index >= photoSizes.size())
            continue;
        const wxSize decoded = DecodedPhotoSize(photoSizes[index], decodeSize, 0);
        if (decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0)
            continue;
        placements.push_back(CustomBoxPlacement(slot, boxSize, decodeSize, decoded));
    }
    return placements;
}
