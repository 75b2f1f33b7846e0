// Movie mode decisions and the context menu's items and labels per model.
#include "camera/camera.h"
#include "common/model_body.h"
#include "liveview/evf_movie_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// One transition gives different actions per body. On one body 3 to 20 enters movie mode and 20
// back to 3 closes, while another does nothing for either; a third closes on entering 9 but not 20
// or 5, and a fourth closes on the largest unsigned mode.
TEST(EvfExpMode, ClosesOrEntersMoviePerModel)
{
    using A = EvfMovieAction;
    const struct {
        const char* model;
        unsigned long last, mode;
        A action;
    } rows[] = {
        {"Canon EOS 600D", 0, 9, A::Close},        {"Canon EOS 600D", 0, 20, A::None},
        {"Canon EOS 600D", 0, 5, A::None},         {"Canon EOS 450D", 3, 6, A::Close},
        {"Canon EOS 70D", 1, 0xFFFFFFFFul, A::Close},
        {"Canon EOS 550D", 3, 20, A::EnterMovie},  {"Canon EOS 550D", 20, 3, A::Close},
        {"Canon EOS 550D", 20, 20, A::None},       {"Canon EOS 550D", 3, 9, A::None},
        {"Canon EOS 5D Mark III", 3, 9, A::None},  {"Canon EOS 5D Mark III", 20, 3, A::None},
        {"Canon EOS 5D Mark III", 3, 20, A::None}, {"Canon EOS 7D", 0, 13, A::None},
    };
    // The call takes the new mode before the previous one, while the message prints previous →
    // new.
    for (const auto& row : rows)
        EXPECT_EQ(EvfExpModeAction(ModelBody(row.model), true, row.mode, row.last), row.action)
            << row.model << " " << row.last << " -> " << row.mode;
    // With the flag false, the same body's mode 9 gives no action where the flag set gave Close.
    EXPECT_EQ(EvfExpModeAction(ModelBody("Canon EOS 600D"), false, 9, 0), EvfMovieAction::None);
}

TEST(EvfMovieSwitch, EdgesOnly)
{
    using A = EvfMovieAction;
    // Only a change between 0 and 1 acts: 1 against 0 enters, 0 against 1 closes, and equal values
    // do nothing.
    EXPECT_EQ(EvfMovieSwitchAction(true, 1, 0), A::EnterMovie);
    EXPECT_EQ(EvfMovieSwitchAction(true, 1, 1), A::None);
    EXPECT_EQ(EvfMovieSwitchAction(true, 0, 0), A::None);
    EXPECT_EQ(EvfMovieSwitchAction(true, 0, 1), A::Close);
    // With the flag false, the entering case does nothing but the closing case still closes.
    EXPECT_EQ(EvfMovieSwitchAction(false, 1, 0), A::None);
    EXPECT_EQ(EvfMovieSwitchAction(false, 0, 1), A::Close);
    // A 2 is not treated as 1 and enters nothing.
    EXPECT_EQ(EvfMovieSwitchAction(true, 2, 0), A::None);
}

TEST(EvfMovieFormatLabel, Pieces)
{
    // Labels are built from pieces: size, rate, compression, and crop or zoom words, each present
    // or absent by value and body. The rate is missing from both rows of one body, and a value
    // with no size gives just "Video 30fps".
    const struct {
        const char* model;
        uint32_t v;
        const char* label;
    } rows[] = {
        {"Canon EOS 600D", 0x0C201E00, "Video 1920x1080 30fps digital zoom"},
        {"Canon EOS 600D", 0x00021E41, "Video 640x480 30fps MJPEG"},
        {"Canon EOS 600D", 0x08021900, "Video 640x480 crop 25fps"},
        {"Canon EOS 5D Mark III", 0x00001E11, "Video 1920x1080 30fps ALL-I"},
        {"Canon EOS 5D Mark III", 0x00013C3C, "Video 1280x720 60fps IPB"},
        {"Canon EOS-1D C", 0x0003183C, "Video 4K 24fps IPB"},
        {"Canon EOS 7D", 0x0D001E11, "Video 1920x1080 30fps ALL-I super 35mm crop"},
        {"Canon EOS 7D", 0x00051E00, "Video 30fps"},
        {"Canon EOS 5D Mark II", 0x00001E00, "Video 1920x1080"},
        {"Canon EOS 5D Mark II", 0x00021E41, "Video 640x480 MJPEG"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EvfMovieFormatLabel(ModelBody(row.model), row.v), row.label) << row.model << std::hex << " 0x" << row.v;
}

// Renders the menu as one string, so a whole menu compares in one EXPECT: id 0, a separator,
// becomes "-", other ids become the number with "*" when checked, and all are joined by "|".
std::string Items(const std::vector<EvfMenuItem>& items)
{
    std::string text;
    for (const EvfMenuItem& item : items) {
        if (!text.empty())
            text += "|";
        text += item.id == 0 ? std::string("-") : std::to_string(item.id) + (item.checked ? "*" : "");
    }
    return text;
}

TEST(EvfContextMenu, ItemsPerModelAndState)
{
    EvfMenuInput none;
    none.mirror = true;
    // With no camera there are only four items: mirror, focus stacking, a separator and camera AF,
    // with the mirror item checked from the input.
    EXPECT_EQ(Items(EvfContextMenuItems(none, ModelBody("Canon EOS 5D Mark III"))), "1000*|1003|-|1001");

    EvfMenuInput refused;
    refused.camera = true;
    // A camera alone adds nothing; 1002, labelled "Live View AF" below, appears once afAccepted
    // and lcdRead are set.
    EXPECT_EQ(Items(EvfContextMenuItems(refused, ModelBody("Canon EOS 450D"))), "1000|1003|-|1001");
    EvfMenuInput accepted = refused;
    accepted.afAccepted = true;
    accepted.lcdRead = true;
    EXPECT_EQ(Items(EvfContextMenuItems(accepted, ModelBody("Canon EOS 450D"))), "1000|1003|-|1001|1002");

    EvfMenuInput stills = accepted;
    stills.outputDevice = 3;
    stills.showLevel = true;
    // Output device 3 with the level shown adds a separator plus 1004 and 1006, both checked.
    // Without the LCD read only 1006 stays and the separator goes, and another body shows neither.
    EXPECT_EQ(Items(EvfContextMenuItems(stills, ModelBody("Canon EOS 5D Mark III"))),
              "1000|1003|-|1001|1002|-|1004*|1006*");
    stills.lcdRead = false;
    EXPECT_EQ(Items(EvfContextMenuItems(stills, ModelBody("Canon EOS 5D Mark III"))), "1000|1003|-|1001|1002|1006*");
    EXPECT_EQ(Items(EvfContextMenuItems(stills, ModelBody("Canon EOS 7D"))), "1000|1003|-|1001|1002");

    EvfMenuInput movie = accepted;
    movie.continuousAfRead = true;
    movie.continuousAf = 1;
    // The offered formats become 1007 to 1009 in their order, with the current one checked. 1005,
    // the continuous AF item, follows 1001 and is checked with continuousAf at 1, and output
    // device 2 leaves 1004 unchecked.
    movie.movieFormats = {0x1E3C, 0x193C, 0x0C201E3C};
    movie.currentMovieFormat = 0x193C;
    movie.outputDevice = 2;
    EXPECT_EQ(Items(EvfContextMenuItems(movie, ModelBody("Canon EOS 70D"))),
              "1000|1003|-|1001|1005*|1002|-|1007|1008*|1009|-|1004|1006");
    const std::vector<EvfMenuItem> items = EvfContextMenuItems(movie, ModelBody("Canon EOS 70D"));
    EXPECT_EQ(items[0].label, "Mirror image");
    EXPECT_EQ(items[1].label, "Focus stacking...");
    EXPECT_EQ(items[3].label, "Camera AF");
    EXPECT_EQ(items[4].label, "Continuous auto focus");
    EXPECT_EQ(items[5].label, "Live View AF");
    // Index 9 is the third format item, 1009, and its label carries the body's wording for that
    // value.
    EXPECT_EQ(items[9].label, "Video 1920x1080 30fps IPB digital zoom");
    EXPECT_EQ(items[11].label, "Display live view on camera LCD");
    EXPECT_EQ(items[12].label, "Display electronic level");
    // The continuous-focus item only on its bodies.
    EXPECT_EQ(Items(EvfContextMenuItems(movie, ModelBody("Canon EOS 60D"))),
              "1000|1003|-|1001|1002|-|1007|1008*|1009|-|1004");
}

// Of 130 offered formats, only the first 128 become items: 128 ids sit at or above the first
// format id, and the last item is the 128th format's.
TEST(EvfContextMenu, EveryOfferedFormatUpTo128)
{
    EvfMenuInput in;
    in.camera = true;
    for (int i = 0; i < 130; ++i)
        in.movieFormats.push_back(0x1E3C + i);
    const std::vector<EvfMenuItem> items = EvfContextMenuItems(in, ModelBody("Canon EOS 450D"));
    int formats = 0;
    for (const EvfMenuItem& item : items)
        formats += item.id >= kEvfMovieFormatFirstId ? 1 : 0;
    EXPECT_EQ(formats, 128);
    EXPECT_EQ(items.back().id, kEvfMovieFormatFirstId + 127);
}

}  // namespace
