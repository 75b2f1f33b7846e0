// The print-crop frame and grid on pictures of other shapes than the 3:2 of
// the other grid tests: a 2:1 picture, a square one (which takes a tall
// frame, as a portrait picture does), a portrait one and an odd size where
// the frame's right edge is not its left edge plus its width.
#include <gtest/gtest.h>

#include <vector>

#include "review/preview_render.h"

namespace {

TEST(GridOnOtherSizes, FrameAndLines)
{
    struct Row {
        const char* name;
        int width, height;
        GridSpec spec;
        int left, top, right, bottom;
        std::vector<int> xs;  // vertical lines in drawing order
        std::vector<int> ys;  // horizontal lines in drawing order
    };
    const Row rows[] = {
        {"10x8 on 1000 x 500", 1000, 500, {3, 2, true, 10, 8}, 187, 0, 813, 500, {395, 603, 187, 813}, {250}},
        {"10x8 on a square", 1200, 1200, {3, 3, true, 10, 8}, 120, 0, 1080, 1200,
         {440, 760, 120, 1080}, {400, 800}},
        {"8x10 on a square", 1200, 1200, {2, 4, true, 8, 10}, 120, 0, 1080, 1200,
         {600, 120, 1080}, {300, 600, 900}},
        {"10x8 on 500 x 1000", 500, 1000, {3, 3, true, 10, 8}, 0, 187, 500, 813,
         {166, 333}, {395, 603, 187, 813}},
        {"4x3 on 1001 x 333", 1001, 333, {4, 2, true, 4, 3}, 278, 0, 723, 333,
         {389, 500, 611, 278, 723}, {166}},
        {"square crop on 1000 x 500", 1000, 500, {2, 2, true, 1, 1}, 250, 0, 750, 500,
         {500, 250, 750}, {250}},
        {"no crop on a square", 1200, 1200, {7, 7, false, 10, 8}, 0, 0, 1200, 1200,
         {171, 342, 514, 685, 857, 1028}, {171, 342, 514, 685, 857, 1028}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GridGeometry g = ComputeGrid(row.width, row.height, row.spec);
        EXPECT_EQ(g.left, row.left);
        EXPECT_EQ(g.top, row.top);
        EXPECT_EQ(g.right, row.right);
        EXPECT_EQ(g.bottom, row.bottom);
        std::vector<int> xs, ys;
        for (const GridLine& l : g.lines) {
            if (l.x1 == l.x2) {
                xs.push_back(l.x1);
                EXPECT_EQ(l.y1, row.top);
                EXPECT_EQ(l.y2, row.bottom);
            } else {
                ys.push_back(l.y1);
                EXPECT_EQ(l.x1, row.left);
                EXPECT_EQ(l.x2, row.right);
            }
        }
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(ys, row.ys);
    }
}

}  // namespace
