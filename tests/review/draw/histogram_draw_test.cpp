// The histogram view's picture, pixel by pixel.
#include "review/histogram_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Colour {
    int r, g, b;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Colour& c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

const Colour kGrey = {150, 150, 150};
const Colour kBlack = {0, 0, 0};
const Colour kGuide = {165, 165, 165};
const Colour kBar = {90, 90, 90};
const Colour kRed = {255, 0, 0};
const Colour kGreen = {20, 255, 20};
const Colour kBlue = {0, 0, 255};

Colour At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

const int W = kHistogramWidth;
const int H = kHistogramHeight;

bool IsGuideColumn(int x)
{
    return x == 51 || x == 102 || x == 153 || x == 204;
}

// What the picture of an empty histogram holds at (x, y).
Colour EmptyField(int x, int y)
{
    if (x <= W - 2 && y <= H - 2 && (x == 0 || y == 0 || x == W - 2 || y == H - 2)) {
        if (IsGuideColumn(x) && y >= 1)
            return kGuide;  // the guides run over the bottom edge of the outline
        return kBlack;
    }
    if (IsGuideColumn(x) && y >= 1 && y <= H - 2)
        return kGuide;
    return kGrey;
}

void ExpectEmptyField(const wxImage& image, const std::string& what)
{
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(At(image, x, y), EmptyField(x, y)) << what << " at (" << x << ", " << y << ")";
        }
    }
}

// A histogram of n pixels of one colour each.
Histogram Pixels(std::initializer_list<std::pair<Colour, int>> pixels)
{
    Histogram h;
    for (const auto& p : pixels)
        for (int i = 0; i < p.second; ++i)
            h.Set(p.first.r, p.first.g, p.first.b);
    return h;
}

HistogramLayers Layers(bool intensity, bool red, bool green, bool blue)
{
    HistogramLayers layers;
    layers.intensity = intensity;
    layers.red = red;
    layers.green = green;
    layers.blue = blue;
    return layers;
}

bool SameBytes(const wxImage& a, const wxImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

TEST(HistogramDraw, EmptyHistogramIsTheGreyFieldWithOutlineAndGuides)
{
    // Every layer on: an empty record still draws nothing but the field, and
    // the last column and row are grey rather than left undefined.
    const HistogramLayers layerSets[] = {Layers(true, false, false, false),
                                         Layers(true, true, true, true),
                                         Layers(false, false, false, false)};
    for (const HistogramLayers& layers : layerSets) {
        Histogram empty;
        const wxImage image = RenderHistogram(empty, layers);
        ASSERT_EQ(image.GetWidth(), W);
        ASSERT_EQ(image.GetHeight(), H);
        ExpectEmptyField(image, "layers " + std::to_string(layers.intensity) +
                                    std::to_string(layers.red) + std::to_string(layers.green) +
                                    std::to_string(layers.blue));
    }
}

TEST(HistogramDraw, LuminanceBarsRunFromColumnOneToColumn254)
{
    // Black and white pixels: the combined channel counts 0 and 255 four times
    // per pixel, so after normalising both buckets hold the maximum.
    Histogram h = Pixels({{{0, 0, 0}, 100}, {{255, 255, 255}, 100}});
    const wxImage image = RenderHistogram(h, HistogramLayers());
    // Bucket 0 at x = 1 and bucket 255 at x = 254 reach the top row.
    for (int x : {1, 254}) {
        for (int y = 0; y <= H - 2; ++y)
            ASSERT_EQ(At(image, x, y), kBar) << "x " << x << " y " << y;
        EXPECT_EQ(At(image, x, H - 1), kGrey) << "x " << x;
    }
    // Empty buckets draw nothing: the columns between keep the field.
    for (int x = 2; x <= 253; ++x)
        for (int y = 1; y <= H - 3; ++y)
            ASSERT_EQ(At(image, x, y), EmptyField(x, y)) << "x " << x << " y " << y;
}

TEST(HistogramDraw, BarHeightsFollowTheLuminanceMaximum)
{
    // 5000 grey pixels of level 100 and 50 of level 200: the clip limit is
    // 5050 / 50 = 101; the combined counters, four per pixel and divided by
    // 4, are 5000 (clipped to 101, the maximum) and 50.
    Histogram h = Pixels({{{100, 100, 100}, 5000}, {{200, 200, 200}, 50}});
    const wxImage image = RenderHistogram(h, HistogramLayers());
    ASSERT_EQ(h.m_maxAll, 101);
    const int x100 = 100;  // (100 * 253) / 255 + 1
    const int x200 = 199;  // (200 * 253) / 255 + 1
    const int top200 = 65;  // 128 - (50 * 128) / 101
    EXPECT_EQ(At(image, x100, 0), kBar);
    EXPECT_EQ(At(image, x200, top200 - 1), kGrey);
    EXPECT_EQ(At(image, x200, top200), kBar);
    EXPECT_EQ(At(image, x200, H - 2), kBar);
    EXPECT_EQ(At(image, x200, H - 1), kGrey);
}

TEST(HistogramDraw, ColourCurvesAreStepsOnTheLuminanceScale)
{
    // Pure red pixels: red counts 255, green and blue count 0, the combined
    // channel 0 (twice), 255 and 85.
    Histogram h = Pixels({{{255, 0, 0}, 1000}});
    const wxImage image = RenderHistogram(h, Layers(false, true, false, false));
    // limit 20; all: bucket 0 = 2000/4 = 500 -> 20; red 255: 1000 -> 20.
    ASSERT_EQ(h.m_maxAll, 20);
    // The red curve stays at the bottom (y = H, off the picture) until bucket
    // 255, where it rises to the top: one segment from y = 0 to y = H - 1.
    const int x255 = 254;
    for (int y = 0; y <= H - 1; ++y)
        ASSERT_EQ(At(image, x255, y), kRed) << "y " << y;
    for (int x = 1; x <= 253; ++x)
        ASSERT_EQ(At(image, x, H - 1), kGrey) << "x " << x;
}

TEST(HistogramDraw, BlueLiesOnTopOfGreenAndRed)
{
    // Grey pixels: every colour has the same distribution, so the three
    // curves cover the same pixels and the last one drawn shows.
    Histogram h = Pixels({{{128, 128, 128}, 1000}});
    const wxImage image = RenderHistogram(h, Layers(true, true, true, true));
    const int x = (128 * (W - 3)) / 255 + 1;
    EXPECT_EQ(At(image, x, 0), kBlue);
    const wxImage greenOnly = RenderHistogram(h, Layers(true, false, true, false));
    EXPECT_EQ(At(greenOnly, x, 0), kGreen);
}

TEST(HistogramDraw, ColourLayerWithoutCountsDrawsNothing)
{
    // Only the combined channel has counts: the colour maxima are all 0.
    Histogram h;
    h.m_pixelCount = 1000;
    h.m_allBins[50] = 400;
    const wxImage bars = RenderHistogram(h, Layers(true, false, false, false));
    const wxImage withColours = RenderHistogram(h, Layers(true, true, true, true));
    EXPECT_TRUE(SameBytes(bars, withColours));
}

TEST(HistogramDraw, ToggleTwiceGivesTheSamePicture)
{
    Histogram h = Pixels({{{10, 200, 60}, 700}, {{240, 30, 120}, 300}, {{90, 90, 250}, 500}});
    const wxImage before = RenderHistogram(h, Layers(true, false, false, false));
    const Histogram normalised = h;
    for (int layer = 0; layer < 4; ++layer) {
        HistogramLayers toggled = Layers(layer != 3, layer == 0, layer == 1, layer == 2);
        const wxImage changed = RenderHistogram(h, toggled);
        EXPECT_FALSE(SameBytes(before, changed)) << "layer " << layer;
        const wxImage after = RenderHistogram(h, Layers(true, false, false, false));
        EXPECT_TRUE(SameBytes(before, after)) << "layer " << layer;
    }
    // Drawing normalises once; later drawings leave the record alone.
    EXPECT_TRUE(h.m_normalised);
    EXPECT_EQ(h.m_maxAll, normalised.m_maxAll);
    EXPECT_EQ(std::memcmp(normalised.m_allBins, h.m_allBins, sizeof h.m_allBins), 0);
    EXPECT_EQ(std::memcmp(normalised.m_redBins, h.m_redBins, sizeof h.m_redBins), 0);
}

}  // namespace
