// The settings dialogs' decisions without their windows.
#include "modal_script.h"
#include "photobooth_settings/settings_dialog_rules.h"

namespace {

// Adds .xml unless the path already ends in it, compared without regard to case. A near miss such
// as .xm, an inner .xml, a bare xml without a dot, or an empty path all get .xml added.
TEST(DialogRules, ProfilePathsEndInXml)
{
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"/p/party", "/p/party.xml"},       {"/p/party.xml", "/p/party.xml"},
        {"/p/party.XML", "/p/party.XML"},   {"/p/party.XmL", "/p/party.XmL"},
        {"a.xml.bak", "a.xml.bak.xml"},     {"xml", "xml.xml"},
        {"", ".xml"},                       {"/p/party.xm", "/p/party.xm.xml"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ProfilePathWithExtension(row.in), row.out) << row.in;
}

TEST(DialogRules, AScrolledPageTakesWhatTheDisplayLeaves)
{
    // bars holds the down bar's width (12) and the across bar's height (10), and least is the
    // smallest page allowed. The room for the page is the area less the chrome, which is 1346 by
    // 708 for a 1366 by 768 area.
    const wxSize bars(12, 10);
    const wxSize least(200, 150);
    const struct {
        const char* name;
        wxSize content, chrome, area;
        wxSize page;
        bool scrollX, scrollY;
    } rows[] = {
        {"fits", {700, 600}, {20, 60}, {1366, 768}, {700, 600}, false, false},
        {"fits exactly", {700, 708}, {20, 60}, {1366, 768}, {700, 708}, false, false},
        {"too tall: scrolls down, room for the bar", {700, 790}, {20, 60}, {1366, 768},
         {712, 708}, false, true},
        {"too wide: scrolls across, room for the bar", {1100, 500}, {20, 60}, {1024, 768},
         {1004, 510}, true, false},
        {"the across bar makes it too tall", {1100, 705}, {20, 60}, {1024, 768},
         {1004, 708}, true, true},
        {"the down bar makes it too wide", {1000, 790}, {20, 60}, {1024, 768},
         {1004, 708}, true, true},
        {"too big both ways", {2000, 2000}, {20, 60}, {1024, 768}, {1004, 708}, true, true},
        {"a tiny display keeps a usable page", {700, 790}, {20, 60}, {100, 100}, {200, 150},
         true, true},
    };
    // For example, content 700 by 790 is taller than 708, so it scrolls down: the page is 708
    // high, and the 12-pixel bar widens it to 712. A bar on one axis can push the other axis past
    // its room, which turns on both bars. On a 100 by 100 display, the page is held at 200 by 150.
    for (const auto& row : rows) {
        const ScrolledPageFit fit = FitScrolledPage(row.content, row.chrome, row.area, bars, least);
        EXPECT_EQ(fit.page, row.page) << row.name;
        EXPECT_EQ(fit.scrollX, row.scrollX) << row.name;
        EXPECT_EQ(fit.scrollY, row.scrollY) << row.name;
    }
}

TEST(DialogRules, GreenscreenPacking)
{
    // The expected values put the third level in the low byte, the threshold in the next byte and
    // red in the third byte. Enable is bit 24 and blue screen is bit 25. Levels above 255 are held
    // at 255, and negative ones at 0.
    const struct {
        int threshold, red, third;
        bool enable, blue;
        unsigned expected;
    } rows[] = {
        {70, 230, 179, true, false, 0x01E646B3u},
        {255, 255, 255, true, true, 0x03FFFFFFu},
        {262, 256, 300, false, false, 0x00FFFFFFu},
        {0, 0, 0, false, true, 0x02000000u},
        {-5, 0, 0, false, false, 0u},
    };
    for (const auto& row : rows)
        EXPECT_EQ(static_cast<unsigned>(PackGreenscreenSettings(row.threshold, row.red, row.third,
                                                                row.enable, row.blue)),
                  row.expected)
            << row.threshold << "/" << row.red << "/" << row.third;
}

TEST(DialogRules, SettingsEnabling)
{
    // In these rows the custom layout button follows custom, and the grid controls do the
    // opposite. The captions button follows captions, and the touchscreen button is on only at
    // start 5.
    const struct {
        bool custom, captions;
        int start;
        bool customButton, grid, captionsButton, touchButton;
    } rows[] = {
        {false, false, 0, false, true, false, false}, {true, false, 0, true, false, false, false},
        {false, true, 1, false, true, true, false},   {false, false, 5, false, true, false, true},
        {true, true, 5, true, false, true, true},     {false, false, 6, false, true, false, false},
    };
    for (const auto& row : rows) {
        const SettingsEnableState s = SettingsEnableRules(row.custom, row.captions, row.start);
        EXPECT_EQ(s.customLayoutButton, row.customButton);
        EXPECT_EQ(s.gridControls, row.grid);
        EXPECT_EQ(s.captionsButton, row.captionsButton);
        EXPECT_EQ(s.touchscreenButton, row.touchButton);
    }
}

TEST(DialogRules, ChoiceIndexNeverLeavesTheEntries)
{
    // An index inside the entry count is kept. One at or past the count, or a negative one, falls
    // back to 0, or to the third argument when it is given.
    EXPECT_EQ(ChoiceIndexFor(3, 4), 3);
    EXPECT_EQ(ChoiceIndexFor(4, 4), 0);
    EXPECT_EQ(ChoiceIndexFor(-1, 4), 0);
    EXPECT_EQ(ChoiceIndexFor(9, 6, 2), 2);
}

TEST(DialogRules, PickerFonts)
{
    // A font that is not set maps to 24 points, while a set font keeps its size.
    EXPECT_EQ(PickerFontFor(wxNullFont).GetPointSize(), 24);
    EXPECT_EQ(PickerFontFor(wxFont(wxFontInfo(13))).GetPointSize(), 13);
}

}  // namespace
