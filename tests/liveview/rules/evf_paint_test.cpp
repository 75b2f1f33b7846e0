// The grid and the zoom frame painted straight into the frame's pixels give
// the pixels the graphics-context drawing gave, over a table of sizes, grids,
// crops and frames that reach the picture's edges and beyond.
#include "liveview/evf_render.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A picture whose pixels all differ from the colours drawn.
wxImage Picture(int W, int H)
{
    wxImage image(W, H);
    unsigned char* p = image.GetData();
    // Channel values run 37 + (i × 7) mod 150, so 37 to 186: no pixel can equal white or
    // 250/20/120 as a whole, and neighbouring bytes differ, so a missing, extra or shifted pixel
    // shows.
    for (int i = 0; i < W * H * 3; ++i)
        p[i] = static_cast<unsigned char>(37 + (i * 7) % 150);
    return image;
}

// Where two pictures first differ, or an empty string.
std::string FirstDifference(const wxImage& a, const wxImage& b)
{
    // Walks both pictures row by row as packed 3-byte RGB, wxImage's layout without alpha; b must
    // be at least a's size, and the message gives the position with both triples.
    const int W = a.GetWidth(), H = a.GetHeight();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const unsigned char* p = a.GetData() + (y * W + x) * 3;
            const unsigned char* q = b.GetData() + (y * W + x) * 3;
            if (std::memcmp(p, q, 3) != 0)
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": drawn " + std::to_string(p[0]) +
                       "/" + std::to_string(p[1]) + "/" + std::to_string(p[2]) + ", painted " +
                       std::to_string(q[0]) + "/" + std::to_string(q[1]) + "/" + std::to_string(q[2]);
        }
    }
    return {};
}

}  // namespace

// Each case paints the same grid on two identical pictures, once through a device context and once
// straight into the bytes, so any difference comes from the two paths. The cases take in tiny and
// upright frames, single-cell and nine-by-nine grids, and crops wider and narrower than the frame.
TEST(EvfPaint, GridMatchesTheDrawnGrid)
{
    struct Case {
        int W, H, columns, rows;
        bool crop;
        int cropWidth, cropHeight;
    };
    const Case cases[] = {
        {1024, 680, 3, 3, false, 0, 0},  {1024, 680, 9, 9, false, 0, 0},  {1000, 664, 4, 2, false, 0, 0},
        {1024, 680, 3, 3, true, 1, 1},    {1024, 680, 2, 2, true, 16, 9},  {680, 1024, 3, 3, true, 3, 2},
        {7, 5, 3, 2, false, 0, 0},        {1024, 680, 1, 1, true, 4, 5},   {1024, 680, 1, 1, false, 0, 0},
    };
    // White has equal channels, so only the second colour, with three different values, would show
    // a swapped channel order.
    const wxColour colours[] = {wxColour(255, 255, 255), wxColour(250, 20, 120)};
    for (const Case& c : cases) {
        for (const wxColour& colour : colours) {
            SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " " + std::to_string(c.columns) + "x" +
                         std::to_string(c.rows) + (c.crop ? " crop" : ""));
            wxImage drawn = Picture(c.W, c.H);
            EvfDrawOnImage(drawn, [&](wxDC& dc) {
                EvfDrawGrid(dc, c.W, c.H, colour, c.columns, c.rows, c.crop, c.cropWidth, c.cropHeight);
            });
            wxImage painted = Picture(c.W, c.H);
            EvfPaintGrid(painted.GetData(), c.W, c.H, colour, c.columns, c.rows, c.crop, c.cropWidth,
                         c.cropHeight);
            EXPECT_EQ(FirstDifference(drawn, painted), "");
        }
    }
}

TEST(EvfPaint, ZoomFrameMatchesTheDrawnFrame)
{
    // The frames cover the picture's corners, boxes partly off each edge, one a pixel inside the
    // border, an empty one, and tiny or one-pixel-thin ones, testing both clipping and tiny
    // outlines.
    const wxRect frames[] = {
        {400, 300, 205, 136}, {0, 0, 205, 136},     {819, 544, 205, 136}, {-20, -10, 100, 60},
        {980, 650, 100, 60},  {1, 1, 1022, 678},    {500, 300, 1, 1},     {500, 300, 2, 3},
        {0, 0, 0, 0},         {500, 300, 1, 5},     {500, 300, 5, 1},     {500, 300, 3, 3},
        {500, 300, 4, 2},     {500, 300, 3, 8},     {500, 300, 8, 3},     {500, 300, 2, 2},
        {500, 300, 4, 4},     {1, 1, 3, 3},
    };
    const int W = 1024, H = 680;
    for (const wxRect& f : frames) {
        SCOPED_TRACE(std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.width) + "x" +
                     std::to_string(f.height));
        wxImage drawn = Picture(W, H);
        EvfDrawOnImage(drawn, [&](wxDC& dc) { EvfDrawZoomFrame(dc, f); });
        wxImage painted = Picture(W, H);
        EvfPaintZoomFrame(painted.GetData(), W, H, f);
        // An empty string means every byte matched.
        EXPECT_EQ(FirstDifference(drawn, painted), "");
    }
}
