// The four preset layouts: exact boxes and gap bands on worked pages, the
// orientation rule, what a computation resets and leaves alone, huge margins.
#include "layouts/preset_layouts_geometry.h"

#include "printing/print_globals.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Rectangles are compared as text so that a mismatch prints all four numbers.
std::string Text(const wxRect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width)
           + ", " + std::to_string(r.height) + ")";
}

struct Margins
{
    // All values are page pixels, in the order the statics are set below.
    int top, bottom, left, right, spacing;
};

constexpr Margins kFifty{50, 50, 50, 50, 50};

// A geometry as the setup wizard makes one: statics set, default constructed,
// initialised on the given page.
PresetLayoutsGeometry Prepared(int width, int height, const Margins& m = kFifty)
{
    // InitializeVariables copies the margins from these statics into the geometry.
    PresetLayoutsStatics::ms_presetLayoutTopMargin = m.top;
    PresetLayoutsStatics::ms_presetLayoutBottomMargin = m.bottom;
    PresetLayoutsStatics::ms_presetLayoutLeftMargin = m.left;
    PresetLayoutsStatics::ms_presetLayoutRightMargin = m.right;
    PresetLayoutsStatics::ms_presetLayoutSpacing = m.spacing;
    PresetLayoutsGeometry g;
    // Only the width and height are set. Everything else in the page keeps its default.
    PageGeometry page;
    page.widthPx = width;
    page.heightPx = height;
    g.InitializeVariables(page);
    // The statics are reset after use, so later tests never see these margins. The geometry has
    // already copied its values, so the reset does not change it.
    PresetLayoutsStatics::SetDefaults();
    return g;
}

struct PresetCase
{
    const char* name;
    int width, height;
    PresetLayoutId preset;
    // The rotation is in tenths of a degree on the slots. m_presetRotation holds whole degrees,
    // which is why ExpectPreset divides by 10.
    int rotation; // tenths of a degree, of the turned boxes
    std::vector<wxRect> boxes;  // boxes 0..(n-1); the rest of 0..7 must be empty
    std::vector<wxRect> gaps;   // gap bands 0..(m-1); the rest must be 0
};

// Double strip on 1200 x 1800: the usable area is 1100 x 1700. Taking off a 100 gap between the
// strips leaves two columns of 500, and each box is 500 x 2 / 3 = 333 high. The single strip is
// limited by the height instead: (1700 - 3 x 50) / 4 = 387.5 becomes 387, the width is 387 x 3 / 2
// = 580.5, which becomes 580, and the strip is centred at x = 50 + (1100 - 580) / 2 = 310. On 1200
// x 1500 the double strip's height gives 312 x 468. Each strip is then centred in its 500 column:
// 50 + 16 = 66 and 650 + 16 = 666. Gap bands start one pixel above the end of a box, for example
// 50 + 333 - 1 = 382.
const PresetCase kWorkedPages[] = {
    {"double strip 1200x1800", 1200, 1800, PRESET_DOUBLE_STRIP_OF_4, 0,
     {{50, 50, 500, 333}, {50, 433, 500, 333}, {50, 816, 500, 333}, {50, 1199, 500, 333},
      {650, 50, 500, 333}, {650, 433, 500, 333}, {650, 816, 500, 333}, {650, 1199, 500, 333}},
     {{50, 382, 1100, 50}, {50, 765, 1100, 50}, {50, 1148, 1100, 50}, {550, 50, 100, 1700}}},
    {"single strip 1200x1800 (height-limited)", 1200, 1800, PRESET_SINGLE_STRIP_OF_4, 0,
     {{310, 50, 580, 387}, {310, 487, 580, 387}, {310, 924, 580, 387}, {310, 1361, 580, 387}},
     {{50, 436, 1100, 50}, {50, 873, 1100, 50}, {50, 1310, 1100, 50}}},
    {"1 large 3 small 1200x1800", 1200, 1800, PRESET_1_LARGE_3_SMALL, 2700,
     {{50, 708, 1042, 695}, {795, 1217, 533, 355}, {795, 634, 533, 355}, {795, 51, 533, 355}},
     {{745, 50, 50, 1700}, {795, 1167, 355, 50}, {795, 584, 355, 50}}},
    {"2 rows of 2 1200x1800", 1200, 1800, PRESET_2_ROWS_OF_2, 2700,
     {{50, 963, 787, 525}, {50, 126, 787, 525}, {625, 963, 787, 525}, {625, 126, 787, 525}},
     {{50, 913, 1100, 50}, {575, 50, 50, 1700}}},
    {"double strip 1800x1200", 1800, 1200, PRESET_DOUBLE_STRIP_OF_4, 2700,
     {{50, 50, 500, 333}, {433, 50, 500, 333}, {816, 50, 500, 333}, {1199, 50, 500, 333},
      {50, 650, 500, 333}, {433, 650, 500, 333}, {816, 650, 500, 333}, {1199, 650, 500, 333}},
     {{383, 50, 50, 1100}, {766, 50, 50, 1100}, {1149, 50, 50, 1100}, {50, 550, 1700, 100}}},
    {"single strip 1800x1200", 1800, 1200, PRESET_SINGLE_STRIP_OF_4, 2700,
     {{50, 310, 580, 387}, {487, 310, 580, 387}, {924, 310, 580, 387}, {1361, 310, 580, 387}},
     {{437, 50, 50, 1100}, {874, 50, 50, 1100}, {1311, 50, 50, 1100}}},
    {"1 large 3 small 1800x1200", 1800, 1200, PRESET_1_LARGE_3_SMALL, 0,
     {{50, 50, 1042, 695}, {50, 795, 533, 355}, {633, 795, 533, 355}, {1216, 795, 533, 355}},
     {{50, 745, 1700, 50}, {582, 795, 50, 355}, {1165, 795, 50, 355}}},
    {"2 rows of 2 1800x1200", 1800, 1200, PRESET_2_ROWS_OF_2, 0,
     {{50, 50, 787, 525}, {887, 50, 787, 525}, {50, 625, 787, 525}, {887, 625, 787, 525}},
     {{50, 574, 1700, 50}, {836, 50, 50, 1100}}},
    {"double strip 1200x1500 centres its strips", 1200, 1500, PRESET_DOUBLE_STRIP_OF_4, 0,
     {{66, 50, 468, 312}, {66, 412, 468, 312}, {66, 774, 468, 312}, {66, 1136, 468, 312},
      {666, 50, 468, 312}, {666, 412, 468, 312}, {666, 774, 468, 312}, {666, 1136, 468, 312}},
     {{50, 361, 1100, 50}, {50, 723, 1100, 50}, {50, 1085, 1100, 50}, {550, 50, 100, 1400}}},
};

// The image number each slot must carry, by preset id. The double strip repeats images 1 to 4 in
// both strips. The other three presets use slots 0 to 3 and leave 4 to 7 at 0.
const int kImages[4][8] = {
    {1, 2, 3, 4, 1, 2, 3, 4}, {1, 2, 3, 4, 0, 0, 0, 0}, {1, 2, 3, 4, 0, 0, 0, 0},
    {1, 2, 3, 4, 0, 0, 0, 0}};

// Checks all eight boxes and all eight gap bands. Unused boxes must be empty rectangles with
// rotation 0, and unused bands must be empty.
void ExpectPreset(const PresetLayoutsGeometry& g, const PresetCase& c)
{
    EXPECT_EQ(g.m_presetRotation, c.rotation / 10);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        const CustomLayoutSlot& slot = g.m_layoutSlots[i];
        const bool used = i < static_cast<int>(c.boxes.size());
        EXPECT_EQ(Text(slot.m_rect), Text(used ? c.boxes[i] : wxRect()));
        // The image is checked on unused slots as well, so a leftover image number fails the test.
        EXPECT_EQ(slot.m_image, kImages[c.preset][i]);
        EXPECT_EQ(slot.m_rotation, used ? c.rotation : 0);
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("gap band " + std::to_string(i));
        const bool used = i < static_cast<int>(c.gaps.size());
        EXPECT_EQ(Text(g.m_spacingRects[i]), Text(used ? c.gaps[i] : wxRect()));
    }
}

TEST(PresetLayouts, WorkedPagesGiveExactBoxesAndGapBands)
{
    for (const PresetCase& c : kWorkedPages) {
        SCOPED_TRACE(c.name);
        PresetLayoutsGeometry g = Prepared(c.width, c.height);
        g.LayoutPreset(c.preset);
        ExpectPreset(g, c);
    }
}

// The double strip fills eight boxes and four bands, the most of any preset. A later preset that
// did not clear them would leave boxes 4 to 7 or band 3 behind.
TEST(PresetLayouts, ResultDoesNotDependOnAnEarlierComputation)
{
    // Every preset after every other: boxes 4..7 and unused gap bands left by a
    // double strip must be cleared.
    for (const PresetCase& c : kWorkedPages) {
        for (int before = 0; before < 4; ++before) {
            SCOPED_TRACE(std::string(c.name) + " after preset " + std::to_string(before));
            PresetLayoutsGeometry g = Prepared(c.width, c.height);
            g.LayoutPreset(before);
            g.LayoutPreset(c.preset);
            ExpectPreset(g, c);
        }
    }
}

// Ids -1, 4 and 99 all give exactly the double strip's worked result.
TEST(PresetLayouts, UnknownPresetIdCountsAsDoubleStrip)
{
    for (int id : {-1, 4, 99}) {
        PresetLayoutsGeometry g = Prepared(1200, 1800);
        g.LayoutPreset(id);
        ExpectPreset(g, kWorkedPages[0]);
    }
}

// The usable area is the paper minus the margins. On 1200 x 1800 paper, margins of 350 and 350 top
// and bottom leave 1100 x 1100, a square, which counts as portrait. Margins of 500 and 500 top and
// bottom leave 1180 x 800, which is landscape. The strips turn 270 on a landscape area; the other
// two presets turn 270 on a portrait one.
TEST(PresetLayouts, OrientationFollowsTheUsableAreaNotThePaper)
{
    struct Case
    {
        const char* name;
        int width, height;
        Margins margins;
        int turned[4]; // m_presetRotation by PresetLayoutId
    };
    const Case cases[] = {
        {"portrait usable area", 1200, 1800, kFifty, {0, 0, 270, 270}},
        {"landscape usable area", 1800, 1200, kFifty, {270, 270, 0, 0}},
        {"square usable area counts as portrait", 1200, 1200, kFifty, {0, 0, 270, 270}},
        {"square by margins on portrait paper", 1200, 1800, {350, 350, 50, 50, 50},
         {0, 0, 270, 270}},
        {"portrait paper, wide usable area", 1200, 1800, {500, 500, 10, 10, 20},
         {270, 270, 0, 0}},
        {"landscape paper, tall usable area", 1800, 1200, {10, 10, 500, 500, 20},
         {0, 0, 270, 270}},
    };
    for (const Case& c : cases) {
        for (int preset = 0; preset < 4; ++preset) {
            SCOPED_TRACE(std::string(c.name) + ", preset " + std::to_string(preset));
            PresetLayoutsGeometry g = Prepared(c.width, c.height, c.margins);
            g.LayoutPreset(preset);
            EXPECT_EQ(g.m_presetRotation, c.turned[preset]);
            // The slot rotation is the preset's degrees times ten, in tenths of a degree.
            EXPECT_EQ(g.m_layoutSlots[0].m_rotation, 10 * c.turned[preset]);
        }
    }
}

// The presets write slots 0 to 7 only. The markers in 8 and 9 must come through all four presets
// unchanged.
TEST(PresetLayouts, SlotsEightAndNineAreLeftAlone)
{
    PresetLayoutsGeometry g = Prepared(1200, 1800);
    CustomLayoutSlot marker;
    marker.m_image = 7;
    marker.m_rect = wxRect(1, 2, 3, 4);
    marker.m_rotation = 450;
    g.m_layoutSlots[8] = marker;
    g.m_layoutSlots[9] = marker;
    for (int preset = 0; preset < 4; ++preset) {
        g.LayoutPreset(preset);
        for (int i : {8, 9}) {
            EXPECT_EQ(g.m_layoutSlots[i].m_image, 7);
            EXPECT_EQ(Text(g.m_layoutSlots[i].m_rect), Text(marker.m_rect));
            EXPECT_EQ(g.m_layoutSlots[i].m_rotation, 450);
        }
    }
    // Initialising clears all ten.
    g.InitializeVariables(PageGeometry());
    for (const CustomLayoutSlot& slot : g.m_layoutSlots) {
        EXPECT_EQ(slot.m_image, 0);
        EXPECT_EQ(Text(slot.m_rect), Text(wxRect()));
        EXPECT_EQ(slot.m_rotation, 0);
    }
}

// A fresh geometry has no paper, a 3:2 photo aspect, no spacing and empty bands.
TEST(PresetLayouts, ConstructionAndInitialisation)
{
    PresetLayoutsGeometry fresh;
    EXPECT_EQ(fresh.m_paperWidth, 0);
    EXPECT_EQ(fresh.m_paperHeight, 0);
    EXPECT_EQ(fresh.m_photoAspectWidth, 3);
    EXPECT_EQ(fresh.m_photoAspectHeight, 2);
    EXPECT_EQ(fresh.m_spacing, 0);
    for (const wxRect& band : fresh.m_spacingRects)
        EXPECT_EQ(Text(band), Text(wxRect()));
    // Before initialisation every box comes out without size.
    fresh.Layout4x2();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fresh.m_layoutSlots[i].m_rect.GetSize(), wxSize(0, 0));

    PresetLayoutsStatics::ms_presetLayoutTopMargin = 11;
    PresetLayoutsStatics::ms_presetLayoutBottomMargin = 12;
    PresetLayoutsStatics::ms_presetLayoutLeftMargin = 13;
    PresetLayoutsStatics::ms_presetLayoutRightMargin = 14;
    PresetLayoutsStatics::ms_presetLayoutSpacing = 15;
    PresetLayoutsStatics::ms_presetLayout = PRESET_2_ROWS_OF_2;
    PresetLayoutsGeometry g;
    // Letter portrait at 300 ppi gives 2550 x 3300.
    g.InitializeVariables(PageGeometryForPaper(wxPAPER_LETTER, wxDefaultSize, wxPORTRAIT));
    EXPECT_EQ(g.m_paperWidth, 2550);
    EXPECT_EQ(g.m_paperHeight, 3300);
    EXPECT_EQ(g.m_printerPPI, wxSize(300, 300));
    EXPECT_EQ(g.m_topMargin, 11);
    EXPECT_EQ(g.m_bottomMargin, 12);
    EXPECT_EQ(g.m_leftMargin, 13);
    EXPECT_EQ(g.m_rightMargin, 14);
    EXPECT_EQ(g.m_spacing, 15);
    // The computations neither read nor write the chosen preset.
    g.Layout4x1();
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayout, PRESET_2_ROWS_OF_2);
    // The statics are reset so the margins 11 to 15 and preset 3 do not leak into later tests.
    PresetLayoutsStatics::SetDefaults();
}

TEST(PresetLayouts, InitialisedFromTheSharedPrintData)
{
    struct Case
    {
        wxPaperSize paper;
        wxPrintOrientation orientation;
        int width, height;
    };
    const Case cases[] = {{wxPAPER_A4, wxPORTRAIT, 2480, 3508},
                          {wxPAPER_A4, wxLANDSCAPE, 3508, 2480},
                          {wxPAPER_LETTER, wxPORTRAIT, 2550, 3300},
                          {wxPAPER_LETTER, wxLANDSCAPE, 3300, 2550}};
    wxPrintData data;
    // The global is pointed at local data and cleared again before that data goes out of scope.
    g_printData = &data;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        data.SetPaperId(c.paper);
        data.SetOrientation(c.orientation);
        PresetLayoutsGeometry g;
        // Called without arguments, InitializeVariables takes its page from g_printData. The top
        // margin is the default 50.
        g.InitializeVariables();
        EXPECT_EQ(g.m_paperWidth, c.width);
        EXPECT_EQ(g.m_paperHeight, c.height);
        EXPECT_EQ(g.m_printerPPI, wxSize(300, 300));
        EXPECT_EQ(g.m_topMargin, 50);
        // A landscape page turns the double strip.
        g.Layout4x2();
        // Only a landscape page turns the double strip, by 270 degrees.
        EXPECT_EQ(g.m_presetRotation, c.orientation == wxLANDSCAPE ? 270 : 0);
    }
    g_printData = nullptr;
    // Without print data: the default paper, portrait.
    PresetLayoutsGeometry g;
    g.InitializeVariables();
    const PageGeometry expected = PageGeometryForPrintData(nullptr);
    EXPECT_EQ(g.m_paperWidth, expected.widthPx);
    EXPECT_EQ(g.m_paperHeight, expected.heightPx);
}

TEST(PresetLayouts, MarginsLargerThanThePaperGiveNegativeSizes)
{
    PresetLayoutsGeometry g = Prepared(1200, 1800, {50, 50, 1000, 1000, 50});
    g.Layout4x1();
    // UW = -800: portrait, t = -800 x 2/3 = -533, u = -800, x = L + 0.
    EXPECT_EQ(Text(g.m_layoutSlots[0].m_rect), Text(wxRect(1000, 50, -800, -533)));
    // Each row moves down by the box height plus the spacing. Here that is -533 + 50 = -483, so
    // row 1 sits above row 0.
    EXPECT_EQ(Text(g.m_layoutSlots[1].m_rect), Text(wxRect(1000, 50 - 483, -800, -533)));
    // The band starts one pixel above the end of box 0, at 50 + (-533) - 1, and is as high as the
    // spacing.
    EXPECT_EQ(Text(g.m_spacingRects[0]), Text(wxRect(1000, 50 - 533 - 1, -800, 50)));
}

TEST(PresetLayouts, ExtremeMarginsStayInsideTheStoredRange)
{
    // Each margin is tried with INT_MIN, INT_MAX and the values between, across every preset.
    const int extremes[] = {INT_MIN, -1000000000, -1, 0, 1, 1000000000, INT_MAX};
    for (int a : extremes) {
        for (int b : extremes) {
            for (int preset = 0; preset < 4; ++preset) {
                SCOPED_TRACE(std::to_string(a) + " / " + std::to_string(b) + ", preset "
                             + std::to_string(preset));
                // Top, right and spacing take a; bottom and left take b.
                PresetLayoutsGeometry g = Prepared(1200, 1800, {a, b, b, a, a});
                g.LayoutPreset(preset);
                for (int i = 0; i < 8; ++i) {
                    const wxRect& r = g.m_layoutSlots[i].m_rect;
                    const wxRect& band = g.m_spacingRects[i];
                    for (int v : {r.x, r.y, r.width, r.height, band.x, band.y, band.width,
                                  band.height}) {
                        // Every coordinate and size of each box and band must stay within plus or
                        // minus kLayoutCoordinateLimit.
                        EXPECT_LE(v, kLayoutCoordinateLimit);
                        EXPECT_GE(v, -kLayoutCoordinateLimit);
                    }
                    // What the profile writer stores: right and bottom.
                    const std::int64_t right = static_cast<std::int64_t>(r.x) + r.width;
                    EXPECT_LE(right, INT_MAX);
                    EXPECT_GE(right, INT_MIN);
                }
            }
        }
    }
}

} // namespace
