// The custom layout boxes: derived sizes, decode sizes, the middle of the photo,
// turns and which boxes are skipped.
#include "layouts/layout_test_pages.h"
#include "layouts/photo_placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Builds a slot with a 1-based image number, a box on the page and a rotation that defaults to
// none; image 0 and numbers above the photo count are the skip cases below.
CustomLayoutSlot Slot(int image, const wxRect& rect, int rotation = 0)
{
    CustomLayoutSlot slot;
    slot.m_image = image;
    slot.m_rect = rect;
    slot.m_rotation = rotation;
    return slot;
}

// The cases expect a missing or negative side to be derived from the other at 3:2, rounded up. The
// decode size is the smallest 3:2 size that covers the box: 0 x 199 gives a width of 298.5, so
// 299, and 787 x 525 decodes at 788 wide because 525 x 1.5 is 787.5.
TEST(CustomLayout, BoxAndDecodeSizes)
{
    struct Case
    {
        const char* name;
        int w, h;
        wxSize box, decode;
    };
    const Case cases[] = {
        {"300 x 0", 300, 0, {300, 200}, {300, 200}},
        {"0 x 200", 0, 200, {300, 200}, {300, 200}},
        {"0 x 199 rounds up", 0, 199, {299, 199}, {299, 199}},
        {"301 x 0 rounds up", 301, 0, {301, 201}, {302, 201}},
        {"odd height: the decode covers every row", 787, 525, {787, 525}, {788, 525}},
        {"300 x -7: height from width", 300, -7, {300, 200}, {300, 200}},
        {"-4 x 1: width from height", -4, 1, {2, 1}, {2, 1}},
        {"400 x 400 square covers with 3:2", 400, 400, {400, 400}, {600, 400}},
        {"600 x 300 wider than 3:2", 600, 300, {600, 300}, {600, 400}},
        {"500 x 333 strip box", 500, 333, {500, 333}, {500, 333}},
        {"huge height: no overflow", 0, INT_MAX, {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxSize box;
        wxSize decode;
        // The 4 is the number of photos, so image 1 is in range; the box corner at (5, 6) must not
        // change either size.
        ASSERT_TRUE(CustomBoxSizes(Slot(1, wxRect(5, 6, c.w, c.h)), 4, &box, &decode));
        // A 0 x 0 expected decode marks the INT_MAX case, where only positive sides are required
        // instead of exact sizes.
        if (c.decode == wxSize(0, 0)) {
            // Only bounded: every side inside the stored range.
            EXPECT_GE(box.x, 1);
            EXPECT_GE(box.y, 1);
            EXPECT_GE(decode.x, 1);
            EXPECT_GE(decode.y, 1);
            continue;
        }
        EXPECT_EQ(Text(box), Text(c.box));
        EXPECT_EQ(Text(decode), Text(c.decode));
    }
}

// Image numbers count from 1 to N, here 4. A box is skipped only when neither side is positive;
// with one side missing the other is derived, as in the cases above.
TEST(CustomLayout, SkippedBoxes)
{
    struct Case
    {
        const char* name;
        int image;
        wxRect rect;
        bool drawn;
    };
    const Case cases[] = {
        {"image 0", 0, {0, 0, 300, 200}, false},
        {"negative image", -1, {0, 0, 300, 200}, false},
        {"image above N", 5, {0, 0, 300, 200}, false},
        {"image N", 4, {0, 0, 300, 200}, true},
        {"no size", 1, {10, 10, 0, 0}, false},
        {"negative sizes", 1, {10, 10, -300, -200}, false},
        {"zero and negative", 1, {10, 10, 0, -200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxSize box;
        wxSize decode;
        // Each case is checked twice, once through the size helper and once through the whole
        // layout, which must drop the same boxes.
        EXPECT_EQ(CustomBoxSizes(Slot(c.image, c.rect), 4, &box, &decode), c.drawn);
        CustomLayoutSlots slots;
        // Only slot 3 is filled, so the skip rule does not depend on the slot being the first.
        slots[3] = Slot(c.image, c.rect);
        const std::vector<wxSize> photos(4, wxSize(600, 400));
        EXPECT_EQ(CustomLayout(slots, 4, photos).size(), c.drawn ? 1u : 0u);
    }
}

// Rotations are in tenths of a degree, as 450 and 2700 show. The photo is decoded unturned at the
// box's decode size and the turn is only carried in the placement, so a quarter turn swaps the
// target's sides while the source keeps the box's shape.
TEST(CustomLayout, PlacementsOfDecodedPhotos)
{
    struct Case
    {
        const char* name;
        CustomLayoutSlot slot;
        wxSize photo; // its header size
        wxSize decodeSize;
        wxRect source;
        wxRect target;
    };
    // The source is centred on the decoded photo: 600 x 400 in a 400 x 400 box starts at x = 100.
    // A 400 x 600 photo decoded within 600 x 400 is narrower than a 600 x 300 box, so its source
    // starts left of it at -167. A 450 turn needs the bounding square, 400 x (cos 45 + sin 45) =
    // 565.7, rounded up to 566.
    const Case cases[] = {
        {"400 x 400 shows the middle of a 600 x 400 photo", Slot(1, {50, 60, 400, 400}),
         {600, 400}, {600, 400}, {100, 0, 400, 400}, {50, 60, 400, 400}},
        {"600 x 300 shows the middle 300 rows", Slot(1, {0, 0, 600, 300}), {600, 400}, {600, 400},
         {0, 50, 600, 300}, {0, 0, 600, 300}},
        {"large photo scaled down, then cut", Slot(2, {0, 0, 400, 400}), {3000, 2000}, {600, 400},
         {100, 0, 400, 400}, {0, 0, 400, 400}},
        {"2700 occupies height x width exactly", Slot(1, {50, 50, 500, 333}, 2700), {1500, 1000},
         {500, 333}, {0, 0, 500, 333}, {50, 50, 333, 500}},
        {"2700 on an odd-height preset box: covered exactly", Slot(1, {50, 963, 787, 525}, 2700),
         {1500, 1000}, {788, 525}, {0, 0, 787, 525}, {50, 963, 525, 787}},
        {"900 likewise", Slot(1, {50, 50, 500, 333}, 900), {1500, 1000}, {500, 333},
         {0, 0, 500, 333}, {50, 50, 333, 500}},
        {"-900 is 2700", Slot(1, {50, 50, 500, 333}, -900), {1500, 1000}, {500, 333},
         {0, 0, 500, 333}, {50, 50, 333, 500}},
        {"1800 and 3600 keep the size", Slot(1, {7, 8, 500, 333}, 3600), {1500, 1000}, {500, 333},
         {0, 0, 500, 333}, {7, 8, 500, 333}},
        {"450 gives the bounding square", Slot(1, {10, 20, 400, 400}, 450), {600, 400}, {600, 400},
         {100, 0, 400, 400}, {10, 20, 566, 566}},
        {"small photo is not enlarged nor moved", Slot(1, {10, 20, 600, 400}), {300, 200},
         {600, 400}, {0, 0, 300, 200}, {10, 20, 300, 200}},
        {"portrait photo: taller than the box, narrower", Slot(1, {0, 0, 600, 300}), {400, 600},
         {600, 400}, {-167, 50, 600, 300}, {0, 0, 600, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomLayoutSlots slots;
        slots[0] = c.slot;
        // The other photos get a small filler size; image numbers are 1-based, so the photo index
        // is one less.
        std::vector<wxSize> photos(4, wxSize(10, 10));
        photos[c.slot.m_image - 1] = c.photo;
        const std::vector<PhotoPlacement> placements = CustomLayout(slots, 4, photos);
        ASSERT_EQ(placements.size(), 1u);
        const PhotoPlacement& p = placements[0];
        EXPECT_EQ(p.photo, c.slot.m_image - 1);
        EXPECT_EQ(Text(p.decodeSize), Text(c.decodeSize));
        // Custom boxes never ask the decoder to turn the photo; the turn is drawn later from
        // rotation.
        EXPECT_EQ(p.decodeRotation, 0);
        EXPECT_EQ(Text(p.source), Text(c.source));
        EXPECT_EQ(Text(p.target), Text(c.target));
        EXPECT_EQ(p.rotation, c.slot.m_rotation);
    }
}

// Placements follow slot order, skipping slot 1 with image 0 and every empty slot up to 9, and one
// photo may fill several boxes.
TEST(CustomLayout, TableOrderAndRepeatedPhotos)
{
    CustomLayoutSlots slots;
    slots[0] = Slot(2, {0, 0, 300, 200});
    slots[1] = Slot(0, {0, 0, 300, 200});
    slots[2] = Slot(2, {400, 0, 300, 200});
    slots[9] = Slot(1, {0, 400, 300, 200});
    const std::vector<wxSize> photos = {{600, 400}, {600, 400}};
    const std::vector<PhotoPlacement> placements = CustomLayout(slots, 2, photos);
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(placements[0].photo, 1);
    EXPECT_EQ(placements[0].target.x, 0);
    EXPECT_EQ(placements[1].photo, 1);
    EXPECT_EQ(placements[1].target.x, 400);
    EXPECT_EQ(placements[2].photo, 0);
    EXPECT_EQ(placements[2].target.y, 400);
}

// A photo whose size is 0 x 0 yields no placement, so box 0 stays empty while box 1 is still
// drawn.
TEST(CustomLayout, UnreadablePhotoLeavesItsBoxEmpty)
{
    CustomLayoutSlots slots;
    slots[0] = Slot(1, {0, 0, 300, 200});
    slots[1] = Slot(2, {0, 0, 300, 200});
    const std::vector<PhotoPlacement> placements =
        CustomLayout(slots, 2, {wxSize(0, 0), wxSize(600, 400)});
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].photo, 1);
}

// Turned sizes are the bounding box rounded up: 30 degrees on 525 x 787 gives 525 cos 30 + 787 sin
// 30 = 848.2, so 849, and 944.1 for the height, so 945. Quarter turns, -900 and 6300 included,
// swap the sides exactly.
TEST(TurnedSize, QuarterTurnsAreExact)
{
    struct Case
    {
        int rotation;
        wxSize turned;
    };
    const Case cases[] = {{0, {525, 787}},     {900, {787, 525}},  {1800, {525, 787}},
                          {2700, {787, 525}},  {3600, {525, 787}}, {-900, {787, 525}},
                          {6300, {787, 525}},  {450, {928, 928}},  {-450, {928, 928}},
                          {300, {849, 945}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(Text(TurnedSize(wxSize(525, 787), c.rotation)), Text(c.turned));
    }
}

} // namespace
