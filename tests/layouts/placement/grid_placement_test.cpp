// The grid of rows and columns: cells, border, turn, decode requests, centre
// crop and where each photo and its copies go.
#include "layouts/layout_test_pages.h"
#include "layouts/photo_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a photo area; middle is a strip added between columns, as WhereEachPhotoGoes shows.
PhotoArea Area(int width, int height, int left = 0, int top = 0, int middle = 0)
{
    PhotoArea a;
    a.left = left;
    a.top = top;
    a.width = width;
    a.height = height;
    a.middle = middle;
    return a;
}

// The border in pixels is millimetres x page pixels / page millimetres, truncated: 1 x 1200 / 102
// = 11.76, so 11, and 3 x 1200 / 102 = 35.29, so 35 rather than 3 x 11. Each cell is its column or
// row less the border. A border at least as large as a column or row becomes 0: 109 columns give
// 1200 / 109 = 11, equal to the border. A page of 0 mm gives no border, and fewer than one column
// or row counts as one.
TEST(GridLayout, CellsAndBorder)
{
    struct Case
    {
        const char* name;
        int pageW, pageMM, borderMM, columns, rows;
        PhotoArea area;
        int cw, rh, border, cellW, cellH;
    };
    const Case cases[] = {
        {"1 mm on a 4 inch page", 1200, 102, 1, 2, 2, Area(1200, 1800), 600, 900, 11, 589, 889},
        {"3 mm: multiplication first", 1200, 102, 3, 2, 2, Area(1200, 1800), 600, 900, 35, 565,
         865},
        {"no border", 1200, 102, 0, 2, 2, Area(1200, 1800), 600, 900, 0, 600, 900},
        {"border as wide as a column is dropped", 1200, 102, 1, 109, 2, Area(1200, 1800), 11, 900,
         0, 11, 900},
        {"border as tall as a row is dropped", 1200, 102, 1, 2, 163, Area(1200, 1800), 600, 11, 0,
         600, 11},
        {"border just under a column stays", 1200, 102, 1, 100, 2, Area(1200, 1800), 12, 900, 11,
         1, 889},
        {"printer without a size: no border", 1200, 0, 1, 2, 2, Area(1200, 1800), 600, 900, 0, 600,
         900},
        {"photo area left by decorations", 2480, 210, 2, 3, 2, Area(2000, 3000, 240, 300), 666,
         1500, 23, 643, 1477},
        {"zero columns and rows count as one", 1200, 102, 1, 0, -4, Area(1200, 1800), 1200, 1800,
         11, 1189, 1789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLayoutSettings s;
        s.m_photoboothBorderInMM = c.borderMM;
        s.m_photoboothNumberOfColumns = c.columns;
        s.m_photoboothNumberOfRows = c.rows;
        // Columns and rows divide the area, not the page: 2000 / 3 = 666 and 3000 / 2 = 1500 for
        // the decorated page.
        const GridCells cells = GridCellGeometry(s, c.area, c.pageW, c.pageMM);
        EXPECT_EQ(cells.columnWidth, c.cw);
        EXPECT_EQ(cells.rowHeight, c.rh);
        EXPECT_EQ(cells.border, c.border);
        EXPECT_EQ(cells.cellWidth, c.cellW);
        EXPECT_EQ(cells.cellHeight, c.cellH);
    }
}

// With rotate to fit, cells taller than wide turn every decode by 90, whatever each photo's shape;
// four columns on 1800 x 1200 give 450 x 1200 cells. Square or wide cells keep 0.
TEST(GridLayout, EveryPhotoTurnsWhenCellsAreTallerThanWide)
{
    struct Case
    {
        const char* name;
        bool rotateToFit;
        int columns, rows;
        PhotoArea area;
        int rotation;
    };
    const Case cases[] = {
        {"1 row of 4 on a landscape page", true, 4, 1, Area(1800, 1200), 90},
        {"same without rotate to fit", false, 4, 1, Area(1800, 1200), 0},
        {"square cells", true, 2, 2, Area(1200, 1200), 0},
        {"wide cells", true, 1, 4, Area(1200, 1800), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLayoutSettings s;
        s.m_photoboothRotateToFitPaper = c.rotateToFit;
        s.m_photoboothNumberOfColumns = c.columns;
        s.m_photoboothNumberOfRows = c.rows;
        s.m_numberOfPhotoboothImages = 4;
        EXPECT_EQ(GridCellGeometry(s, c.area, 1800, 152).decodeRotation, c.rotation);
        // Landscape and portrait photos alike: every placement carries the turn.
        const std::vector<wxSize> photos = {{600, 400}, {400, 600}, {600, 400}, {400, 600}};
        for (const PhotoPlacement& p : GridLayout(s, c.area, 1800, 152, photos))
            EXPECT_EQ(p.decodeRotation, c.rotation);
    }
}

// Without crop the request is the cell. With crop the photo's shape is scaled to cover the cell: a
// 3:2 photo in 589 x 889 needs height 889 and width 889 x 1.5 = 1333.5, so 1333; a 2:3 photo needs
// width 889 x 2 / 3 = 592.67, so 592. A turned layout swaps the photo's sides first, so 600 x 400
// counts as 400 x 600. An unknown 0 x 0 photo falls back to the cell.
TEST(GridLayout, DecodeRequests)
{
    struct Case
    {
        const char* name;
        int cellW, cellH, rotation;
        bool crop;
        wxSize photo;
        wxSize request;
    };
    const Case cases[] = {
        {"no crop: the cell", 589, 889, 0, false, {600, 400}, {589, 889}},
        {"3:2 photo in a tall cell fills the height", 589, 889, 0, true, {600, 400}, {1333, 889}},
        {"2:3 photo in a tall cell fills the height", 589, 889, 0, true, {400, 600}, {592, 889}},
        {"3:2 photo in a square cell fills the height", 400, 400, 0, true, {600, 400}, {600, 400}},
        {"2:3 photo in a wide cell fills the width", 600, 300, 0, true, {400, 600}, {600, 900}},
        {"exact shape: the cell", 600, 400, 0, true, {300, 200}, {600, 400}},
        {"turned layout swaps the photo's sides", 400, 600, 90, true, {600, 400}, {400, 600}},
        {"turned layout, square cell", 400, 400, 90, true, {600, 400}, {400, 600}},
        {"unknown photo size: the cell", 589, 889, 0, true, {0, 0}, {589, 889}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridCells cells;
        cells.cellWidth = c.cellW;
        cells.cellHeight = c.cellH;
        cells.decodeRotation = c.rotation;
        EXPECT_EQ(Text(GridDecodeSize(cells, c.crop, c.photo)), Text(c.request));
    }
}

TEST(GridLayout, PhotoIsCroppedAroundItsCentreAndCentredInItsCell)
{
    struct Case
    {
        const char* name;
        wxSize decoded;
        wxRect source;
        wxRect target; // photo 0 in a 2 x 2 grid of 400 x 400 cells from (10, 20)
    };
    const Case cases[] = {
        {"wider than the cell", {600, 400}, {100, 0, 400, 400}, {10, 20, 400, 400}},
        {"taller than the cell", {400, 601}, {0, 100, 400, 400}, {10, 20, 400, 400}},
        {"fits the width, bands above and below", {400, 266}, {0, 0, 400, 266}, {10, 87, 400, 266}},
        {"smaller than the cell: centred at its size", {150, 100}, {0, 0, 150, 100},
         {135, 170, 150, 100}},
    };
    // No border, so 800 x 800 from (10, 20) splits into four 400 x 400 cells and photo 0's cell
    // starts at the area's corner.
    GridLayoutSettings s;
    s.m_photoboothBorderInMM = 0;
    const PhotoArea area = Area(800, 800, 10, 20);
    const GridCells cells = GridCellGeometry(s, area, 1200, 102);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is cut around the decoded photo's centre and the target centred in the cell:
        // 600 wide gives x = (600 - 400) / 2 = 100; 601 tall gives 100 after truncating 100.5; 266
        // tall gives y = 20 + 67 = 87; a 150 x 100 photo sits at 10 + 125 = 135 and 20 + 150 =
        // 170.
        const std::vector<PhotoPlacement> copies =
            GridPhotoPlacements(s, area, cells, 0, wxSize(400, 400), c.decoded);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Text(copies[0].source), Text(c.source));
        EXPECT_EQ(Text(copies[0].target), Text(c.target));
        EXPECT_EQ(copies[0].rotation, 0);
        EXPECT_EQ(copies[0].photo, 0);
    }
}

TEST(GridLayout, WhereEachPhotoGoes)
{
    // Cells of 100 x 100 without border; every photo decodes to 100 x 100, so
    // each copy's target corner is its cell's corner.
    struct Case
    {
        const char* name;
        int photos, columns, rows, middle;
        bool repeat;
        std::vector<std::vector<wxPoint>> corners; // per photo, its copies
    };
    // Photos go row by row, and photos beyond the grid continue in rows below the area. When the
    // rows cover all photos, each photo takes one row in the first column, and with repeat and at
    // least two columns it is copied across the whole row. Each column starts at its index x (100
    // + middle), so 130 and 260 with a 30 strip.
    const Case cases[] = {
        {"2 x 2: row by row", 4, 2, 2, 0, false,
         {{{0, 0}}, {{100, 0}}, {{0, 100}}, {{100, 100}}}},
        {"6 photos in 2 x 2: a third row below the area", 6, 2, 2, 0, false,
         {{{0, 0}}, {{100, 0}}, {{0, 100}}, {{100, 100}}, {{0, 200}}, {{100, 200}}}},
        {"3 photos, 1 column, 2 rows", 3, 1, 2, 0, false, {{{0, 0}}, {{0, 100}}, {{0, 200}}}},
        {"4 rows, 2 columns, repeat: a double strip", 4, 2, 4, 0, true,
         {{{0, 0}, {100, 0}}, {{0, 100}, {100, 100}}, {{0, 200}, {100, 200}},
          {{0, 300}, {100, 300}}}},
        {"4 rows, 2 columns, no repeat: first column only", 4, 2, 4, 0, false,
         {{{0, 0}}, {{0, 100}}, {{0, 200}}, {{0, 300}}}},
        {"repeat needs at least as many rows as photos", 4, 2, 3, 0, true,
         {{{0, 0}}, {{100, 0}}, {{0, 100}}, {{100, 100}}}},
        {"repeat needs two columns", 2, 1, 2, 0, true, {{{0, 0}}, {{0, 100}}}},
        {"middle strip between columns", 4, 2, 2, 30, false,
         {{{0, 0}}, {{130, 0}}, {{0, 100}}, {{130, 100}}}},
        {"middle strip with repeat", 2, 3, 2, 30, true,
         {{{0, 0}, {130, 0}, {260, 0}}, {{0, 100}, {130, 100}, {260, 100}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLayoutSettings s;
        s.m_numberOfPhotoboothImages = c.photos;
        s.m_photoboothNumberOfColumns = c.columns;
        s.m_photoboothNumberOfRows = c.rows;
        s.m_photoboothBorderInMM = 0;
        s.m_photoboothRepeatToFillEmptyCols = c.repeat;
        // The area is exactly 100 per column and row, so with no border every cell is 100 x 100.
        const PhotoArea area = Area(100 * c.columns, 100 * c.rows, 0, 0, c.middle);
        const std::vector<wxSize> photos(c.photos, wxSize(100, 100));
        const std::vector<PhotoPlacement> placements = GridLayout(s, area, 1200, 102, photos);
        // k walks the placements in order, so each photo's copies must come together, in photo
        // order, with nothing left over.
        std::size_t k = 0;
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            for (const wxPoint& corner : c.corners[i]) {
                SCOPED_TRACE("photo " + std::to_string(i));
                ASSERT_LT(k, placements.size());
                EXPECT_EQ(placements[k].photo, static_cast<int>(i));
                EXPECT_EQ(Text(placements[k].target), Text(wxRect(corner, wxSize(100, 100))));
                ++k;
            }
        }
        EXPECT_EQ(k, placements.size());
    }
}

// A 0 x 0 photo and a count above the vector's length both skip their cells, but the cell
// positions stay fixed: photo 2 still takes row 1, and its 600 x 400 fit is centred in the 900
// high cell at 900 + 250.
TEST(GridLayout, UnreadablePhotoLeavesItsCellEmpty)
{
    GridLayoutSettings s;
    s.m_photoboothBorderInMM = 0;
    const std::vector<wxSize> photos = {{600, 400}, {0, 0}, {600, 400}};
    s.m_numberOfPhotoboothImages = 4; // the fourth photo is missing altogether
    const std::vector<PhotoPlacement> placements =
        GridLayout(s, Area(1200, 1800), 1200, 102, photos);
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].photo, 0);
    EXPECT_EQ(placements[1].photo, 2);
    EXPECT_EQ(Text(placements[1].target), Text(wxRect(0, 900 + 250, 600, 400)));
}

} // namespace
