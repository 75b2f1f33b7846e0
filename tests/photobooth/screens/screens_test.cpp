// The full-screen window's rules, without a display.
#include "photobooth/fullscreen_screens.h"
#include "common/joined_glyphs.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <set>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A photobooth folder of its own for each test.
class BoothFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("calvexa-booth");
    }
    void TearDown() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    wxString File(const wxString& name) const { return folder + "/" + name; }
    void Touch(const wxString& name) const
    {
        wxFFile file(File(name), "wb");
        file.Write("x", 1);
    }
    void Remove(const wxString& name) const
    {
        if (wxFileName::FileExists(File(name)))
            wxRemoveFile(File(name));
    }

    wxString folder;
};

using GreenscreenPathTest = BoothFolder;

TEST_F(GreenscreenPathTest, NumberedThenPlainThenNone)
{
    struct Row {
        const char* what;
        bool numbered;
        bool plain;
        const char* expected;  // file name in the folder, "" = none
    };
    const Row rows[] = {
        {"numbered and plain", true, true, "greenscreen_background_3.jpg"},
        {"numbered only", true, false, "greenscreen_background_3.jpg"},
        {"plain only", false, true, "greenscreen_background.jpg"},
        {"neither", false, false, ""},
    };
    for (const Row& row : rows) {
        Remove("greenscreen_background_3.jpg");
        Remove("greenscreen_background.jpg");
        if (row.numbered)
            Touch("greenscreen_background_3.jpg");
        if (row.plain)
            Touch("greenscreen_background.jpg");
        const wxString expected = *row.expected ? File(row.expected) : wxString();
        EXPECT_EQ(GreenscreenImagePath(File("greenscreen_background.jpg"), 3), expected) << row.what;
    }
    // Another shot's number is not taken for this one's.
    Touch("greenscreen_overlay_2.png");
    EXPECT_EQ(GreenscreenImagePath(File("greenscreen_overlay.png"), 1), wxString());
    EXPECT_EQ(GreenscreenImagePath(File("greenscreen_overlay.png"), 2), File("greenscreen_overlay_2.png"));
}

TEST(ShotNumberTest, ReadyCountdownEmptyAndOtherScreens)
{
    struct Row {
        const char* path;
        int numberOfImages;
        int shotsRemaining;
        int expected;  // 0 = no change
    };
    const Row rows[] = {
        {"/booth/ready.jpg", 4, 3, 1},
        {"/booth/ready.jpg", 4, -1, 1},
        // The shot under way, not the file's own number.
        {"/booth/10.jpg", 4, 3, 2},
        {"/booth/3.jpg", 4, 1, 4},
        {"", 4, 2, 3},
        {"/booth/taking.jpg", 4, 3, 0},
        {"/booth/processing.jpg", 4, 3, 0},
        // Too short to carry a digit before an extension.
        {"1.jpg", 4, 3, 0},
    };
    for (const Row& row : rows) {
        const std::optional<int> n =
            GreenscreenShotNumber(wxString::FromUTF8(row.path), row.numberOfImages, row.shotsRemaining);
        EXPECT_EQ(n.value_or(0), row.expected) << "'" << row.path << "'";
    }
}

TEST(ShowEvfTest, TheFiveRules)
{
    struct Row {
        const char* what;
        bool afterFirst;
        bool duringPrinting;
        int remaining;
        int countdown;
        const char* screen;
        bool allowed;
    };
    const Row rows[] = {
        {"ready screen", true, true, -1, 0, "/b/ready.jpg", true},
        {"before the first of 4 shots", true, false, 4, 0, "/b/1.jpg", true},
        {"3 of 4 left, suppressed after the first", true, false, 3, 0, "/b/2.jpg", false},
        {"2 of 4 left", true, false, 2, 0, "/b/3.jpg", false},
        {"1 of 4 left", true, false, 1, 0, "/b/4.jpg", false},
        {"3 of 4 left, not suppressed", false, false, 3, 0, "/b/2.jpg", true},
        {"a photo on display", false, false, -1, 1, "", false},
        {"release screen", false, false, -1, 0, "/b/release.jpg", false},
        {"printing confirmed screen", false, false, -1, 0, "/b/printing_confirmed.jpg", false},
        {"processing, suppressed during printing", false, true, -1, 0, "/b/processing.jpg", false},
        {"processing, not suppressed", false, false, -1, 0, "/b/processing.jpg", true},
    };
    for (const Row& row : rows) {
        EvfScreenState state;
        state.suppressAfterFirstShot = row.afterFirst;
        state.suppressDuringPrinting = row.duringPrinting;
        state.numberOfImages = 4;
        state.shotsRemaining = row.remaining;
        state.displayCountdown = row.countdown;
        state.screenPath = row.screen;
        EXPECT_EQ(EvfAllowedOnScreen(state), row.allowed) << row.what;
    }
}

TEST(TextPositionTest, CentredOrBelowTheLiveView)
{
    struct Row {
        const char* what;
        bool evfOn;
        int evfHeight;
        wxPoint expected;
    };
    // A 900-pixel window, a text of 200 x 40.
    const Row rows[] = {
        {"live view 500 high", true, 500, wxPoint(600, 500 + (360 * 2) / 5)},
        {"live view off", false, 500, wxPoint(600, 430)},
        {"live view on, no picture yet", true, 0, wxPoint(600, 430)},
        {"picture as high as the window", true, 900, wxPoint(600, 430)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PhotoboothTextPosition(1400, 900, 200, 40, row.evfOn, row.evfHeight), row.expected) << row.what;
    EXPECT_EQ(PhotoboothTextPosition(1400, 900, 200, 40, true, 500).y, 644);
}

std::string Describe(const ScreenPaintPlan& plan)
{
    std::string text;
    for (const ScreenPaintPlan::Copy& c : plan.copies)
        text += "copy " + std::to_string(c.source.x) + "," + std::to_string(c.source.y) + "," +
                std::to_string(c.source.width) + "," + std::to_string(c.source.height) + " to " +
                std::to_string(c.target.x) + "," + std::to_string(c.target.y) + "; ";
    for (const wxRect& r : plan.fills)
        text += "fill " + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
                "," + std::to_string(r.height) + "; ";
    if (plan.warnSmallScreen)
        text += "warn";
    return text;
}

TEST(PaintPlanTest, ScreenImagesAndPhotos)
{
    struct Row {
        const char* what;
        ScreenPaintPlan plan;
        const char* expected;
    };
    const Row rows[] = {
        {"small screen image", PlanScreenImage(wxSize(1280, 800), wxSize(1024, 768), 0, 0),
         "copy 0,0,1024,768 to 0,0; fill 0,768,1024,32; fill 1024,0,256,800; warn"},
        {"screen image of the window's size", PlanScreenImage(wxSize(1280, 1024), wxSize(1280, 1024), 0, 0),
         "copy 0,0,1280,1024 to 0,0; "},
        {"around the live-view picture", PlanScreenImage(wxSize(1280, 1024), wxSize(1280, 1024), 750, 500),
         "copy 0,0,265,500 to 0,0; copy 1015,0,265,500 to 1015,0; copy 0,500,1280,524 to 0,500; "},
        {"live view beside a narrow image", PlanScreenImage(wxSize(1280, 1024), wxSize(1000, 1024), 750, 500),
         "copy 0,0,265,500 to 0,0; copy 0,500,1000,524 to 0,500; fill 1000,0,280,1024; warn"},
        {"photo centred", PlanPhoto(wxSize(1280, 1024), wxSize(800, 600)),
         "copy 0,0,800,600 to 240,212; fill 240,0,800,212; fill 240,812,800,212; fill 0,0,240,1024; "
         "fill 1040,0,240,1024; "},
        {"no photo", PlanPhoto(wxSize(1280, 1024), wxSize()), "fill 0,0,1280,1024; "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Describe(row.plan), row.expected) << row.what;
}

TEST(LineTextTest, WarningAndStatus)
{
    EXPECT_EQ(SmallScreenWarning(wxSize(1024, 768), wxSize(1280, 800)),
              " WARNING: image size (1024x768) is smaller than screen size (1280x800) ");
    EXPECT_EQ(StatusLineText("", 2), "Copies: 2");
    EXPECT_EQ(StatusLineText("ISO 400", 2), "  ISO 400  ");
}

using SoundFileTest = BoothFolder;

TEST_F(SoundFileTest, FirstOfMp3Mp3Upper_WavWavUpper)
{
    struct Row {
        std::vector<const char*> present;
        const char* expected;
    };
    const Row rows[] = {
        {{"ready.mp3", "ready.MP3", "ready.wav", "ready.WAV"}, "ready.mp3"},
        {{"ready.MP3", "ready.wav"}, "ready.MP3"},
        {{"ready.wav", "ready.WAV"}, "ready.wav"},
        {{"ready.WAV"}, "ready.WAV"},
        {{}, ""},
    };
    for (const Row& row : rows) {
        for (const char* name : {"ready.mp3", "ready.MP3", "ready.wav", "ready.WAV"})
            Remove(name);
        for (const char* name : row.present)
            Touch(name);
        const wxString expected = *row.expected ? File(row.expected) : wxString();
        EXPECT_EQ(ScreenSoundFile(File("ready.jpg")), expected) << row.expected;
    }
    Touch("x.wav");
    EXPECT_EQ(ScreenSoundFile(".jpg"), wxString());
}

}  // namespace

TEST(StatusLineTest, ReadableFromAMetreOnEveryDisplay)
{
    const struct {
        int windowHeight;
        int pixels;
    } rows[] = {{0, 16}, {300, 16}, {768, 38}, {1080, 54}, {2160, 108}};
    for (const auto& row : rows)
        EXPECT_EQ(StatusLinePixelHeight(row.windowHeight), row.pixels) << row.windowHeight;
}

namespace {

// A bold face of fixed advance: three fifths of the pixel height per
// character, rows a fifth higher than the pixel height.
wxSize FixedAdvance(const wxString& text, int pixelHeight)
{
    return wxSize(static_cast<int>(text.length()) * pixelHeight * 3 / 5, pixelHeight * 6 / 5);
}

// Its prefix widths, as the toolkit gives them.
std::vector<int> FixedAdvancePrefixes(const wxString& text, int pixelHeight)
{
    std::vector<int> widths;
    for (size_t i = 0; i < text.length(); ++i)
        widths.push_back(static_cast<int>(i + 1) * pixelHeight * 3 / 5);
    return widths;
}

const KioskTextMeasure kFixedAdvance{FixedAdvance, FixedAdvancePrefixes};

wxString Joined(const std::vector<wxString>& rows)
{
    wxString all;
    for (const wxString& row : rows)
        all += (all.empty() ? wxS("") : wxS(" ")) + row;
    return all;
}

}  // namespace

TEST(KioskLineTest, EveryLineFitsTheDisplayWrappedBeforeItIsMadeSmaller)
{
    const wxString printing = "Printing: the next session can start once the print is done.";
    const wxString refused =
        "A picture is not used: it is cut short, damaged, or too large to be scaled down quickly (save it again "
        "at the size it is shown): /home/booth/PhotoboothImages/ready.jpg";
    const wxString path = "/home/booth/PhotoboothImages/a/very/long/folder/name/that/goes/on/and/on/ready.jpg";
    const struct Row {
        const char* what;
        int width;
        int height;
        wxString text;
        size_t rows;
        int pixelHeight;  // 0: smaller than the full size, at least half of it
        bool wholeWords;
    } rows[] = {
        {"short at 1024", 1024, 768, "  Copies: 2  ", 1, 38, true},
        {"short at 1280", 1280, 1024, "Copies: 2", 1, 51, true},
        {"printing at 1024", 1024, 768, printing, 2, 38, true},
        {"printing at 1280", 1280, 1024, printing, 2, 51, true},
        {"printing at 2560", 2560, 1080, printing, 1, 54, true},
        {"refusal at 1024", 1024, 768, refused, 3, 0, false},
        {"refusal at 1280", 1280, 1024, refused, 3, 0, false},
        {"path at 1024", 1024, 768, path, 2, 38, false},
        {"words on a tiny display", 100, 320, printing, 0, 16, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int full = StatusLinePixelHeight(row.height);
        const KioskLineLayout layout = FitKioskLine(row.text, row.width, full, kFixedAdvance);
        if (row.rows > 0) {
            EXPECT_EQ(layout.rows.size(), row.rows);
        }
        if (row.pixelHeight > 0) {
            EXPECT_EQ(layout.pixelHeight, row.pixelHeight);
        } else {
            EXPECT_LT(layout.pixelHeight, full);
            EXPECT_GE(layout.pixelHeight, full / 2);
        }
        EXPECT_EQ(layout.rowHeight, layout.pixelHeight * 6 / 5);
        const int margin = KioskLineMargin(layout.pixelHeight);
        int widest = 0;
        for (const wxString& r : layout.rows) {
            EXPECT_FALSE(r.empty());
            EXPECT_EQ(r, wxString(r).Trim().Trim(false));
            widest = std::max(widest, FixedAdvance(r, layout.pixelHeight).x + 2 * margin);
        }
        EXPECT_EQ(layout.width, widest);
        if (row.width >= 2 * margin + layout.pixelHeight) {
            EXPECT_LE(layout.width, row.width) << "cut off at the right edge";
        }
        // Nothing is lost: words come back whole where rows are wide
        // enough for them, a broken word without a gap.
        wxString words = row.text;
        words.Trim().Trim(false);
        if (row.wholeWords) {
            EXPECT_EQ(Joined(layout.rows), words);
        }
        wxString squeezed = Joined(layout.rows);
        squeezed.Replace(" ", "");
        words.Replace(" ", "");
        EXPECT_EQ(squeezed, words);
    }

    // Rows of even length: no word left alone on the last row.
    const KioskLineLayout even = FitKioskLine(printing, 1024, 38, kFixedAdvance);
    ASSERT_EQ(even.rows.size(), 2u);
    EXPECT_GT(even.rows[1].length() * 2, even.rows[0].length()) << even.rows[0] << " / " << even.rows[1];

    // A path breaks after a folder's slash.
    const KioskLineLayout broken = FitKioskLine(path, 1024, 38, kFixedAdvance);
    ASSERT_EQ(broken.rows.size(), 2u);
    EXPECT_TRUE(broken.rows[0].EndsWith("/")) << broken.rows[0];
    EXPECT_TRUE(FitKioskLine("  ", 1024, 38, kFixedAdvance).rows.empty());
}

// A text too long for three rows even at the smallest size stops there: half
// the full size, or 16 pixels where half is less; a line already under 16
// pixels is never made larger.
TEST(KioskLineTest, ALongTextStopsAtHalfSizeOr16Pixels)
{
    wxString endless;
    for (int i = 0; i < 60; ++i)
        endless += "photobooth ";
    const struct Row {
        int full;
        int smallest;
    } rows[] = {
        {38, 19},  // 1024 x 768
        {51, 25},  // 1280 x 1024
        {54, 27},  // 2560 x 1080
        {31, 16},  // half is 15
        {24, 16},
        {16, 16},
        {12, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.full);
        const KioskLineLayout layout = FitKioskLine(endless, 1024, row.full, kFixedAdvance);
        EXPECT_EQ(layout.pixelHeight, row.smallest);
        EXPECT_GT(layout.rows.size(), 3u) << "as many rows as it needs at that size";
        EXPECT_LE(layout.width, 1024);
    }
}

// The longest texts the settings take (a countdown of 4,096 characters in one
// word, 1,000 characters with spaces, 300 of one word) in the largest font
// (100 points, 133 pixels) are fitted with one measurement of the text at
// each size tried (two searches over the sizes: at most 2 x 8 + 2 for 133
// pixels), one row height at each, and the rows chosen once: never one for
// each prefix of a long word, nor one for each room tried.
TEST(KioskLineTest, TheLongestTextsAreMeasuredOncePerSizeTried)
{
    wxString spaced;
    while (spaced.length() < 1000)
        spaced += "Smile! ";
    spaced.Truncate(1000);
    const int pixelHeight = 133;
    const size_t mostSizes = 2 * 8 + 2;
    for (const wxString& text : {wxString(wxS('W'), 4096), spaced, wxString(wxS('W'), 300)}) {
        SCOPED_TRACE(testing::Message() << text.length() << " characters");
        size_t prefixCalls = 0, extentCalls = 0, characters = 0;
        std::set<int> sizes;
        KioskTextMeasure counting;
        counting.extent = [&](const wxString& part, int height) {
            ++extentCalls;
            characters += part.length();
            return FixedAdvance(part, height);
        };
        counting.prefixWidths = [&](const wxString& part, int height) {
            ++prefixCalls;
            sizes.insert(height);
            characters += part.length();
            return FixedAdvancePrefixes(part, height);
        };
        const KioskLineLayout layout = FitKioskLine(text, 1024, pixelHeight, counting, 768);
        EXPECT_LE(prefixCalls, mostSizes);
        EXPECT_LE(extentCalls, prefixCalls + layout.rows.size());
        EXPECT_LE(characters, (prefixCalls + 1) * text.length() + 2 * prefixCalls);

        // And still whole, inside the display.
        ASSERT_FALSE(layout.rows.empty());
        EXPECT_LE(layout.width, 1024);
        EXPECT_LE(layout.rowHeight * static_cast<int>(layout.rows.size()), 768);
        wxString squeezed = Joined(layout.rows), words = text;
        squeezed.Replace(" ", "");
        words.Replace(" ", "");
        EXPECT_EQ(squeezed, words);
    }
}

namespace {

// The bold face of fixed advance above, in a font that draws "fi" and "fl"
// as one glyph: its prefix widths come one per glyph, as the toolkit's do.
wxSize JoinedExtent(const wxString& text, int pixelHeight)
{
    return wxSize(JoinedGlyphWidth(text, pixelHeight * 3 / 5), pixelHeight * 6 / 5);
}

std::vector<int> JoinedPrefixes(const wxString& text, int pixelHeight)
{
    return JoinedGlyphPrefixes(text, pixelHeight * 3 / 5);
}

const KioskTextMeasure kJoinedGlyphs{JoinedExtent, JoinedPrefixes};

}  // namespace

// Every kiosk line keeps each of its rows, as drawn, inside the display with
// its margins, and all its rows within the room they may take, whatever the
// font does with the letters: the countdown of 4,096 characters of words
// below a live view 400 pixels high on a 1280 x 1024 display, the same
// without live view, one long word, and the status and failure lines.
TEST(KioskLineTest, EveryRowAsDrawnStaysInsideTheDisplay)
{
    const wxString countdown = WordsWithJoinedGlyphs(4096);
    wxString word;
    while (word.length() < 4096)
        word += "fifl";
    const wxString failure = "The photo just taken cannot be shown: it is damaged (Premature end of JPEG file). "
                             "A picture is not used: it is cut short: /home/office/PhotoboothImages/final_overlay.png";
    const struct Row {
        const char* what;
        wxString text;
        int width;
        int pixelHeight;
        int room;
    } rows[] = {
        {"countdown of words below live view", countdown, 1280, 32, 1024 - 400},
        {"countdown of words, no live view", countdown, 1280, 32, 1024},
        {"countdown of words, largest font", countdown, 1280, 133, 1024 - 400},
        {"countdown of one word below live view", word, 1280, 32, 1024 - 400},
        {"countdown of one word, no live view", word, 1280, 133, 1024},
        {"short countdown", "Taking photo 1 of 4 in 5 secs: fill the field of view", 1280, 133, 1024 - 400},
        {"failure line", failure, 1280, StatusLinePixelHeight(1024), 1024 / 2},
        {"failure line on a small display", failure, 1024, StatusLinePixelHeight(768), 768 / 2},
        {"status line", "  Printing: the next session can start once the print is done, fine.  ", 1280,
         StatusLinePixelHeight(1024), 1024 / 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const KioskLineLayout layout = FitKioskLine(row.text, row.width, row.pixelHeight, kJoinedGlyphs, row.room);
        ASSERT_FALSE(layout.rows.empty());
        const int margin = KioskLineMargin(layout.pixelHeight);
        int widest = 0;
        wxString all;
        for (const wxString& r : layout.rows) {
            const int drawn = JoinedExtent(r, layout.pixelHeight).x;
            widest = std::max(widest, drawn);
            // Centred with its margins: 2 pixels inside the display at least.
            EXPECT_LE(drawn + 2 * margin, row.width) << r;
            EXPECT_GE(margin, 2);
            all += r;
        }
        EXPECT_EQ(layout.width, widest + 2 * margin);
        EXPECT_LE(layout.rowHeight * static_cast<int>(layout.rows.size()), row.room);
        wxString words = row.text;
        words.Replace(" ", "");
        all.Replace(" ", "");
        EXPECT_EQ(all, words) << "a part of the text was lost";
    }
}
