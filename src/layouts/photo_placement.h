// Where the photos of a print page go: the grid of rows and columns and the
// custom layout boxes, as lists of placements that the page composition decodes
// and draws (DrawPlacement). Window-free; any thread.
//
// All layout arithmetic is integer arithmetic with divisions truncating toward
// zero, carried in 64 bits so that no setting can overflow it.
#pragma once

#include "layouts/custom_layout_slot.h"

#include <vector>

#include <wx/gdicmn.h>

// One photo on the page: which photo, how the decoder is to deliver it, which
// part of the decoded picture shows, how far that part turns and where it lands.
struct PhotoPlacement
{
    // The page's photo, counted from 0, oldest first.
    int photo = 0;
    // The decoder fits the photo inside this size, aspect kept, never enlarging.
    wxSize decodeSize;
    // Degrees clockwise the decoder turns the photo (the limits apply to the
    // turned picture): 0 or 90.
    int decodeRotation = 0;
    // The shown part of the decoded picture; where it reaches beyond the
    // picture the page gets white.
    wxRect source;
    // Tenths of a degree clockwise the shown part turns about its centre.
    int rotation = 0;
    // The page rectangle the turned part covers: the part's own size for whole
    // half turns, its sides swapped for quarter turns, else the bounding box.
    wxRect target;
};

// The size of a w x h part turned by rotation tenths of a degree clockwise:
// exact for multiples of 900, the bounding box (rounded up) otherwise.
wxSize TurnedSize(const wxSize& size, int rotation);

// The size GetBitmapFromJpeg delivers for a photo of photoSize (as its header
// gives it) asked to fit maxSize turned by rotationDegrees (0, 90, 180, 270);
// (0, 0) when it delivers nothing.
wxSize DecodedPhotoSize(const wxSize& photoSize, const wxSize& maxSize, int rotationDegrees);

// ---- Grid of rows and columns ----

// The grid settings, under the names of the main window's members they copy.
struct GridLayoutSettings
{
    int m_numberOfPhotoboothImages = 4;   // N, photos on the page
    int m_photoboothNumberOfColumns = 2;  // below 1 counts as 1
    int m_photoboothNumberOfRows = 2;     // below 1 counts as 1
    int m_photoboothBorderInMM = 1;       // border between photos
    bool m_photoboothRotateToFitPaper = false;
    bool m_photoboothRepeatToFillEmptyCols = false;
    bool m_photoboothCropToFit = false;
};

// The part of the page the decorations leave for the grid, and the width of
// the middle strip between columns (0 without one).
struct PhotoArea
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int middle = 0;
};

struct GridCells
{
    int columnWidth = 0;
    int rowHeight = 0;
    int border = 0;     // pixels; 0 when as wide as a column or as tall as a row
    int cellWidth = 0;
    int cellHeight = 0;
    int decodeRotation = 0; // 90 when every photo is turned to fit tall cells
};

// Cell geometry of the page. pageWidthMM of 0 or less (a printer that reports
// no size) gives no border.
GridCells GridCellGeometry(const GridLayoutSettings& settings, const PhotoArea& area,
                           int pageWidthPx, int pageWidthMM);

// The size to decode a photo of photoSize (its header's size, unturned; (0, 0)
// when unknown) at: the cell, or with crop to fit the size that covers the cell.
wxSize GridDecodeSize(const GridCells& cells, bool cropToFit, const wxSize& photoSize);

// The copies of photo i (from 0) once decoded to decodedSize: cropped around
// its centre to the cell and placed by the row, column and repeat rules.
std::vector<PhotoPlacement> GridPhotoPlacements(const GridLayoutSettings& settings,
                                                const PhotoArea& area, const GridCells& cells,
                                                int photo, const wxSize& decodeSize,
                                                const wxSize& decodedSize);

// The whole grid for the page's photos, whose header sizes are given in order
// ((0, 0) for a photo that cannot be read: it is left out).
std::vector<PhotoPlacement> GridLayout(const GridLayoutSettings& settings, const PhotoArea& area,
                                       int pageWidthPx, int pageWidthMM,
                                       const std::vector<wxSize>& photoSizes);

// ---- Custom layout boxes ----

// The box's size (a side of 0 or less derived from the other at 3:2, rounded
// up) and the 3:2 decode size that covers it; false when the box is skipped: no
// photo 1..photos in it, or no size.
bool CustomBoxSizes(const CustomLayoutSlot& slot, int photos, wxSize* boxSize,
                    wxSize* decodeSize);

// The box's photo once decoded to decodedSize: its middle cut to the box (only
// when it is wider or taller than the box), turned, at the box's corner.
PhotoPlacement CustomBoxPlacement(const CustomLayoutSlot& slot, const wxSize& boxSize,
                                  const wxSize& decodeSize, const wxSize& decodedSize);

// Every box in table order (a later one is drawn over an earlier one); photo
// header sizes as for GridLayout.
std::vector<PhotoPlacement> CustomLayout(const CustomLayoutSlots& slots, int photos,
                                         const std::vector<wxSize>& photoSizes);
