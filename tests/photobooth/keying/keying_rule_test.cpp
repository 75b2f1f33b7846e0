// The keying rule and the overlay blends on plain RGB buffers.
#include "imaging/evf_stages.h"
#include "imaging/greenscreen_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Each row is run through both the per-pixel test and the buffer pass, so the two must agree on
// every boundary. As a worked case, red 114 against key 128 at level 230 gives 29184 < 29440, so
// that pixel is keyed.
TEST(KeyingRule, DecidesEachPixelStrictly)
{
    struct Row {
        const char* name;
        bool blue;
        int threshold, red, third;
        int r, g, b;
        bool backdrop;
    };
    const Row rows[] = {
        {"green backdrop", false, 70, 230, 179, 10, 200, 20, true},
        {"key channel equal to the threshold stays", false, 70, 230, 179, 0, 70, 0, false},
        {"key channel one above the threshold", false, 70, 230, 179, 0, 71, 0, true},
        // 115 * 256 = 128 * 230 = 29440.
        {"red at exactly its level stays", false, 70, 230, 179, 115, 128, 0, false},
        {"red one below its level", false, 70, 230, 179, 114, 128, 0, true},
        {"third channel at exactly its level stays", false, 70, 230, 256, 0, 128, 128, false},
        {"third channel one below its level", false, 70, 230, 256, 0, 128, 127, true},
        {"blue mode keys (20,60,200)", true, 70, 230, 179, 20, 60, 200, true},
        {"green mode keeps (20,60,200)", false, 70, 230, 179, 20, 60, 200, false},
        {"blue mode keeps green", true, 70, 230, 179, 10, 200, 20, false},
        {"grey stays with levels of 256", false, 70, 256, 256, 200, 200, 200, false},
        {"skin stays", false, 70, 230, 179, 220, 170, 140, false},
        {"threshold beyond 255 keys nothing", false, 1000, 230, 179, 0, 255, 0, false},
        {"negative threshold lets dark green through", false, -50, 230, 179, 0, 1, 0, true},
        {"huge levels pass any lit key channel", false, 70, INT_MAX, INT_MAX, 255, 71, 255, true},
        {"huge levels still need a key channel above 0", false, -1, INT_MAX, INT_MAX, 0, 0, 0,
         false},
        {"negative levels pass nothing", false, 70, INT_MIN, -1, 0, 255, 0, false},
    };
    for (const Row& r : rows) {
        const KeyRule rule = MakeKeyRule(r.blue, r.threshold, r.red, r.third);
        EXPECT_EQ(IsBackdropPixel(r.r, r.g, r.b, rule), r.backdrop) << r.name;
        // The buffer pass decides the same way.
        unsigned char pixel[3] = {static_cast<unsigned char>(r.r), static_cast<unsigned char>(r.g),
                                  static_cast<unsigned char>(r.b)};
        // No row's pixel is (1,2,3), so seeing these values afterwards can only mean the pass
        // replaced the pixel with the background.
        const unsigned char background[3] = {1, 2, 3};
        KeyRgb(pixel, background, 1, rule);
        const bool replaced = pixel[0] == 1 && pixel[1] == 2 && pixel[2] == 3;
        EXPECT_EQ(replaced, r.backdrop) << r.name << " (buffer)";
    }
}

// The settings may hold any int: the rule decides as exact arithmetic would.
TEST(KeyingRule, ExtremeSettingsDecideAsExactArithmetic)
{
    // The values 65280 (255 × 256) and 65281 sit on the edge where a full non-key channel times
    // 256 meets key × level. INT_MIN and INT_MAX push the products past the int range.
    const int values[] = {INT_MIN, -70000, -1, 0, 1, 70, 255, 256, 65280, 65281, 70000, INT_MAX};
    for (bool blue : {false, true})
        for (int threshold : {INT_MIN, -1, 0, 254, 255, INT_MAX})
            for (int red : values)
                for (int third : values) {
                    const KeyRule rule = MakeKeyRule(blue, threshold, red, third);
                    for (int k : {0, 1, 71, 255})
                        for (int other : {0, 1, 100, 255}) {
                            // The key channel is green in green mode and blue in blue mode. The
                            // other value fills red and the remaining channel, so both level tests
                            // compare against it.
                            const int g = blue ? other : k;
                            const int b = blue ? k : other;
                            // Widening to 64 bits keeps products such as 255 × INT_MAX exact. The
                            // expected answer is then the true comparison, not a wrapped one.
                            const std::int64_t K = k;
                            // A pixel is backdrop only when all three strict tests hold: the key
                            // channel is above the threshold, and each other channel times 256 is
                            // below key × its level.
                            const bool exact = K > threshold && other * 256LL < K * red &&
                                               other * 256LL < K * third;
                            ASSERT_EQ(IsBackdropPixel(other, g, b, rule), exact)
                                << "blue " << blue << " threshold " << threshold << " red " << red
                                << " third " << third << " k " << k << " other " << other;
                        }
                }
}

TEST(KeyingRule, BufferPassMatchesThePixelRule)
{
    // A fixed seed makes the random picture, and so any failing pixel index, the same on every
    // run.
    std::mt19937 random(7);
    const std::size_t pixels = 4099;
    std::vector<unsigned char> picture(3 * pixels), background(3 * pixels);
    for (auto& v : picture)
        v = static_cast<unsigned char>(random());
    for (auto& v : background)
        v = static_cast<unsigned char>(random());
    for (bool blue : {false, true}) {
        // A threshold of 40 with levels 300 and 250 lets both kinds of pixel occur in random data,
        // which the counts at the end check.
        const KeyRule rule = MakeKeyRule(blue, 40, 300, 250);
        std::vector<unsigned char> keyed = picture;
        KeyRgb(keyed.data(), background.data(), pixels, rule);
        std::size_t replaced = 0;
        for (std::size_t i = 0; i < pixels; ++i) {
            const unsigned char* p = &picture[3 * i];
            const unsigned char* expected =
                IsBackdropPixel(p[0], p[1], p[2], rule) ? &background[3 * i] : p;
            // The pointer comparison counts a pixel as replaced when the rule picked the
            // background's bytes.
            replaced += expected != p;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(keyed[3 * i + c], expected[c]) << "pixel " << i << " blue " << blue;
        }
        // Both bounds make sure the comparison exercised kept and replaced pixels, rather than
        // passing on an all-one-way buffer.
        EXPECT_GT(replaced, 0u);
        EXPECT_LT(replaced, pixels);
    }
}

TEST(OverlayBlend, SourceOverAndTheLiveViewForm)
{
    struct Row {
        const char* name;
        bool live;
        unsigned char picture, overlay, alpha, expected;
    };
    // Source-over rounds: 200 × 127 / 255 ≈ 99.6 gives 100. The live form matches (frame × (256 −
    // a) + overlay × a) / 256, truncated. For example, 255 × 1 + 100 × 255 = 25755, and 25755 /
    // 256 gives 100.
    const Row rows[] = {
        {"transparent leaves the picture", false, 200, 10, 0, 200},
        {"opaque replaces", false, 200, 10, 255, 10},
        {"half mixes, rounded", false, 200, 0, 128, 100},
        {"live: transparent leaves the frame", true, 200, 10, 0, 200},
        {"live: half", true, 200, 0, 128, 100},
        {"live: opaque keeps 1/256 of the frame", true, 255, 0, 255, 0},
        {"live: opaque white over white", true, 255, 255, 255, 255},
        {"live: opaque keeps 1/256 (truncated sum)", true, 255, 100, 255, 100},
        {"live: a = 1", true, 0, 255, 1, 0},
    };
    for (const Row& r : rows) {
        unsigned char picture[3] = {r.picture, r.picture, r.picture};
        const unsigned char overlay[3] = {r.overlay, r.overlay, r.overlay};
        const unsigned char alpha[1] = {r.alpha};
        if (r.live) {
            EvfOverlayPlanes planes;
            // The planes hold one byte per pixel, so all three colour planes can share the single
            // overlay byte.
            planes.red = planes.green = planes.blue = &overlay[0];
            planes.alpha = alpha;
            EvfBlendOverlay(picture, planes, 1);
        } else
            CompositeOverlay(picture, overlay, alpha, 1);
        EXPECT_EQ(picture[0], r.expected) << r.name;
        // Checking the first and last channel shows that the blend reached every channel, not just
        // one.
        EXPECT_EQ(picture[2], r.expected) << r.name;
    }
    unsigned char picture[3] = {1, 2, 3};
    const unsigned char overlay[3] = {7, 8, 9};
    // With no alpha buffer the overlay counts as opaque, so each channel takes the overlay's
    // value.
    CompositeOverlay(picture, overlay, nullptr, 1);
    EXPECT_EQ(picture[1], 8) << "an overlay without alpha is opaque";
}

} // namespace
