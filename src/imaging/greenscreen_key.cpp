#include "imaging/greenscreen_key.h"

#include <algorithm>
#include <cstring>

KeyRule MakeKeyRule(bool blueScreen, int threshold, int redLevel, int thirdLevel)
{
    // K lies in 0..255: a threshold of 255 or more keys nothing and one below
    // 0 lets every K pass. A level above 65280 (= 255 * 256) passes every K of
    // at least 1, as 65536 does; a level below 0 passes nothing, as -1 does.
    KeyRule rule;
    rule.blueScreen = blueScreen;
    rule.threshold = std::clamp(threshold, -1, 255);
    rule.redLevel = std::clamp(redLevel, -1, 65536);
    rule.thirdLevel = std::clamp(thirdLevel, -1, 65536);
    return rule;
}

namespace {

// One pass with the key channel at offset K and the third at offset T. A
// backdrop comes in large patches, so the branches are well predicted, and a
// pixel that fails the first test costs one comparison and writes nothing;
// this runs about twice as fast as a branch-free select of every pixel.
template <int K, int T>
void KeyPass(unsigned char* rgb, const unsigned char* background, std::size_t pixels,
             const KeyRule& rule)
{
    const int threshold = rule.threshold;
    const int redLevel = rule.redLevel;
    const int thirdLevel = rule.thirdLevel;
    for (std::size_t i = 0; i < pixels; ++i) {
        unsigned char* p = rgb + 3 * i;
        const int k = p[K];
        if (k > threshold && p[0] * 256 < k * redLevel && p[T] * 256 < k * thirdLevel) {
            const unsigned char* q = background + 3 * i;
            p[0] = q[0];
            p[1] = q[1];
            p[2] = q[2];
        }
    }
}

} // namespace

void KeyRgb(unsigned char* rgb, const unsigned char* background, std::size_t pixels,
            const KeyRule& rule)
{
    if (rule.blueScreen)
        KeyPass<2, 1>(rgb, background, pixels, rule);
    else
        KeyPass<1, 2>(rgb, background, pixels, rule);
}

void CompositeOverlay(unsigned char* rgb, const unsigned char* overlay, const unsigned char* alpha,
                      std::size_t pixels)
{
    if (!alpha) {
        std::memcpy(rgb, overlay, 3 * pixels);
        return;
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned a = alpha[i];
        if (a == 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = overlay[3 * i + c] * a + rgb[3 * i + c] * (255u - a);
            rgb[3 * i + c] = static_cast<unsigned char>((v + 127u) / 255u);
        }
    }
}

