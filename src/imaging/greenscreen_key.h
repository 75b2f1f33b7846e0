// The green-screen keying rule and the overlay blends, on packed 8-bit RGB
// buffers (three bytes a pixel, rows back to back).
//
// Window-free and allocation-free: the print worker, the GUI thread and the
// live view all key with these, each on buffers it owns.
#pragma once

#include <cstddef>

// One keying decision's values, taken once per picture (or frame) so that a
// dialog changing the settings meanwhile cannot mix old and new values within
// one picture. Build it with MakeKeyRule.
struct KeyRule
{
    // Key on blue instead of green.
    bool blueScreen = false;
    // The key channel must exceed this.
    int threshold = 70;
    // Red must stay below redLevel/256 of the key channel.
    int redLevel = 230;
    // The third channel (blue, or green in blue-screen mode) must stay below
    // thirdLevel/256 of the key channel.
    int thirdLevel = 179;
};

// The rule for the given settings. Values beyond what an 8-bit channel can
// reach are pulled in to the nearest value that decides every pixel the same
// way, so the products below never overflow whatever the settings hold.
KeyRule MakeKeyRule(bool blueScreen, int threshold, int redLevel, int thirdLevel);

// True when the pixel belongs to the backdrop: with K the key channel (green,
// or blue in blue-screen mode) and T the third channel, K > threshold,
// R * 256 < K * redLevel and T * 256 < K * thirdLevel, all strict.
inline bool IsBackdropPixel(int r, int g, int b, const KeyRule& rule)
{
    const int k = rule.blueScreen ? b : g;
    const int t = rule.blueScreen ? g : b;
    return k > rule.threshold && r * 256 < k * rule.redLevel && t * 256 < k * rule.thirdLevel;
}

// Every backdrop pixel of rgb takes the background's pixel at the same place;
// the others stay. Both buffers hold `pixels` pixels. Hard edges, no mixing.
void KeyRgb(unsigned char* rgb, const unsigned char* background, std::size_t pixels,
            const KeyRule& rule);

// Source-over compositing of an overlay with 8-bit alpha (0 transparent, 255
// opaque): channel = (overlay * a + rgb * (255 - a)) / 255, rounded to nearest.
// A null alpha means an opaque overlay, which replaces the picture.
void CompositeOverlay(unsigned char* rgb, const unsigned char* overlay, const unsigned char* alpha,
                      std::size_t pixels);

