// The window-free rules of image review: which entries a step tries, the
// status and caption texts, the checks of a typed new name, the items of the
// two context menus, and what the image preview window shows and pans to.
#include "review/browsing.h"
#include "review/context_menus.h"

#include "app/calvexa_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Builds a comma-separated text so that a whole try order compares as one string: {2,1,0} gives
// "2,1,0", and an empty vector gives "".
std::string Join(const std::vector<int>& values)
{
    std::string text;
    // The text is empty only before the first value, since to_string never yields an empty string,
    // so the comma falls between values.
    for (int v : values)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

}  // namespace

// BrowseOrder must try the position clamped into 0..count-1 first, then every entry onward in the
// step's direction, then the rest going back. For example, position 2 of 5 stepping -1 tries 2,1,0
// and then 3,4. A count of 0 yields no tries, whatever the position.
TEST(Browsing, StepsTryTheClampedPositionThenOnThenBack)
{
    struct Case {
        int position, count, step;
        const char* order;
    };
    const Case cases[] = {
        {1, 3, 1, "1,2,0"},
        {2, 3, 1, "2,1,0"},
        {3, 3, 1, "2,1,0"},     // past the end: the last entry again
        {0, 3, 1, "0,1,2"},     // from a preview shot (-1 + 1)
        {-2, 3, -1, "0,1,2"},   // from a preview shot (-1 - 1)
        {1, 3, -1, "1,0,2"},
        {-1, 3, -1, "0,1,2"},   // the first entry was deleted
        {2, 5, -1, "2,1,0,3,4"},
        {0, 1, 1, "0"},
        {0, 0, 1, ""},
        {5, 0, -1, ""},
    };
    // The streamed values name the failing case in the message.
    for (const Case& c : cases)
        EXPECT_EQ(Join(BrowseOrder(c.position, c.count, c.step)), c.order)
            << c.position << " of " << c.count << " step " << c.step;
}

TEST(Browsing, StatusAndCaptionTexts)
{
    // The percent signs in the path must come through as they stand, and the exposure summary
    // follows after " - ".
    EXPECT_EQ(BrowseStatusText(1, 3, "/pics/100%d_%s/IMG_0002.JPG", "1/125sec @ F5.6, ISO 100"),
              "Image 2 of 3: /pics/100%d_%s/IMG_0002.JPG - 1/125sec @ F5.6, ISO 100");
    // A file without exposure data.
    EXPECT_EQ(BrowseStatusText(0, 3, "/pics/scan.JPG", ""), "Image 1 of 3: /pics/scan.JPG");
    EXPECT_EQ(CannotReadText("/pics/IMG_0002.JPG"), "Cannot read /pics/IMG_0002.JPG");
    // The notice about the unreadable file comes first, then the status text of the entry shown
    // instead.
    EXPECT_EQ(SkippedStatusText("/pics/IMG_0002.JPG", "Image 3 of 3: /pics/IMG_0003.JPG"),
              "Cannot read /pics/IMG_0002.JPG; Image 3 of 3: /pics/IMG_0003.JPG");
    EXPECT_EQ(DeleteQuestionText("/pics/a.JPG"), "Are you sure you wish to delete:\n/pics/a.JPG");
    EXPECT_EQ(DeleteErrorText("/pics/a.JPG"), "Error deleting/pics/a.JPG");

    struct Case {
        bool held;
        int current, count;
        const char* path;
        const char* caption;
    };
    // With held false, the caption is the fixed title. With held true and current outside
    // 0..count-1, it is "Preview". Otherwise it is "[current+1 of count]: " and the file name
    // without its folder, so 2 of 5 gives "[3 of 5]: IMG_0003.JPG".
    const Case cases[] = {
        {false, -1, 0, "", "Calvexa for Mac"},
        {false, 2, 5, "/p/IMG_0003.JPG", "Calvexa for Mac"},
        {true, -1, 3, "", "Preview"},
        {true, 3, 3, "", "Preview"},
        {true, 2, 5, "/p/IMG_0003.JPG", "[3 of 5]: IMG_0003.JPG"},
        {true, 0, 1, "/p/100%s/IMG_1.JPG", "[1 of 1]: IMG_1.JPG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionText(c.held, c.current, c.count, c.path), c.caption)
            << c.held << " " << c.current << " of " << c.count;
}

TEST(Browsing, TypedNamesAreCheckedInOrder)
{
    // The name loses its extension, and the extension loses its dot. OfferedName joins them back.
    const RenamePath file = SplitRenamePath("/pics/IMG_0001.JPG");
    EXPECT_EQ(file.folder, "/pics");
    EXPECT_EQ(file.name, "IMG_0001");
    EXPECT_EQ(file.extension, "JPG");
    EXPECT_EQ(OfferedName(file), "IMG_0001.JPG");

    // The lambda answers existence from this set only, so no file is touched. "/pics/sub" has no
    // extension, so typing "sub.JPG" does not clash with it.
    const std::set<wxString> existing = {"/pics/IMG_0001.JPG", "/pics/Taken.JPG", "/pics/sub"};
    const auto exists = [&](const wxString& path) { return existing.count(path) > 0; };

    struct Case {
        const char* typed;
        RenameRefusal refusal;
        const char* newPath;
    };
    // The extension is compared without regard to case, and the typed case is kept. A name with no
    // extension, or with a trailing dot, gets the file's own extension. Only the text after the
    // last dot counts as the extension. TargetExists is judged on the completed path, so "Taken"
    // clashes with "/pics/Taken.JPG". An empty name, a name starting with a dot or holding a tab,
    // and "." or ".." are all InvalidName.
    const Case cases[] = {
        {"Party.jpg", RenameRefusal::None, "/pics/Party.jpg"},
        {"Party", RenameRefusal::None, "/pics/Party.JPG"},
        {"Party.", RenameRefusal::None, "/pics/Party.JPG"},
        {"my.party.JPG", RenameRefusal::None, "/pics/my.party.JPG"},
        {"Party.CR2", RenameRefusal::ExtensionChanged, ""},
        {"a/b.JPG", RenameRefusal::Slash, ""},
        {"../x.JPG", RenameRefusal::Slash, ""},
        {"IMG_0001.JPG", RenameRefusal::TargetExists, ""},
        {"Taken", RenameRefusal::TargetExists, ""},
        {"sub.JPG", RenameRefusal::None, "/pics/sub.JPG"},
        {"", RenameRefusal::InvalidName, ""},
        {".", RenameRefusal::InvalidName, ""},
        {"..", RenameRefusal::InvalidName, ""},
        {"a\tb", RenameRefusal::InvalidName, ""},
        {".jpg", RenameRefusal::InvalidName, ""},
        {".hidden", RenameRefusal::InvalidName, ""},
        {"...JPG", RenameRefusal::InvalidName, ""},
    };
    // newPath is preset so that a refusal can be seen leaving it unchanged.
    for (const Case& c : cases) {
        wxString newPath = "untouched";
        EXPECT_EQ(CheckNewName(file, c.typed, exists, newPath), c.refusal) << "\"" << c.typed << "\"";
        // A refused name must leave newPath reading "untouched".
        const char* expected = c.refusal == RenameRefusal::None ? c.newPath : "untouched";
        EXPECT_EQ(newPath, expected) << "\"" << c.typed << "\"";
    }

    // A file without an extension takes typed names as they are.
    const RenamePath bare = SplitRenamePath("/pics/README");
    // A file with no extension gets no extension appended, so "NOTES" becomes "/pics/NOTES".
    wxString newPath;
    EXPECT_EQ(CheckNewName(bare, "NOTES", exists, newPath), RenameRefusal::None);
    EXPECT_EQ(newPath, "/pics/NOTES");

    EXPECT_EQ(RenameRefusalText(RenameRefusal::Slash), "Filename must not contain / characters");
    EXPECT_EQ(RenameRefusalText(RenameRefusal::ExtensionChanged),
              "The file extension must not be changed");
    EXPECT_EQ(RenameRefusalText(RenameRefusal::TargetExists),
              "Cannot rename file. A file of the same name already exists");
    // Only InvalidName's text is checked for being non-empty, and None must give an empty text.
    EXPECT_FALSE(RenameRefusalText(RenameRefusal::InvalidName).empty());
    EXPECT_TRUE(RenameRefusalText(RenameRefusal::None).empty());
}

namespace {

// A menu as "id:label[*]" items, "-" for a separator, "*" for a check mark.
std::string Describe(const std::vector<PopupMenuRow>& rows)
{
    std::string text;
    for (const PopupMenuRow& row : rows) {
        if (!text.empty())
            text += " | ";
        // A separator carries no id or label, only "-".
        if (row.kind == wxITEM_SEPARATOR) {
            text += "-";
            continue;
        }
        text += std::to_string(row.id) + ":" + row.label;
        // The star appears only on check items that are checked.
        if (row.kind == wxITEM_CHECK && row.checked)
            text += "*";
    }
    return text;
}

// The five check options, each with its accelerator after a tab, followed by a separator. The "&&"
// is how a menu label holds a literal ampersand.
const std::string kOptions =
    "10043:Focus points\tCtrl+F | 10026:B&&W mode\tCtrl+B | 10040:Display grid\tCtrl+G | "
    "10042:Flashing highlights\tShift+Ctrl+H | 10028:HQ Sharpening\tCtrl+S | -";
// Both suffixes begin with " | " so that they append straight onto kOptions.
const std::string kViewItems = " | 10046:View image\tCtrl+F7 | 10044:Full screen\tAlt+F";
const std::string kEntryItems = " | - | 10144:Rename image\tCtrl+R | 10145:Delete image";

}  // namespace

TEST(ContextMenus, ImageViewItemsFollowTheState)
{
    // A default state has listEntry false, so it stands for a picture with no list entry.
    ImageViewMenuState preview;  // a picture that is no list entry
    ImageViewMenuState jpeg;
    jpeg.listEntry = true;
    // Each variant is a copy of an earlier one with one or two flags changed, so every case
    // differs from its base in only those flags.
    ImageViewMenuState movieHere = jpeg;
    movieHere.movieThumbnail = true;
    movieHere.movieFileExists = true;
    ImageViewMenuState movieOnCard = jpeg;
    movieOnCard.movieThumbnail = true;
    movieOnCard.cameraConnected = true;
    ImageViewMenuState recording = movieOnCard;
    recording.cameraRecording = true;
    ImageViewMenuState noCamera = movieOnCard;
    noCamera.cameraConnected = false;

    struct Case {
        const char* name;
        ImageViewMenuState state;
        std::string menu;
    };
    // Rename and Delete come only with a list entry. For a movie thumbnail, Play Movie replaces
    // the view items when the movie file exists. Download Movie... replaces them when a camera is
    // connected and not recording. Otherwise no movie or view item appears at all.
    const Case cases[] = {
        {"preview shot", preview, kOptions + kViewItems},
        {"JPEG entry", jpeg, kOptions + kViewItems + kEntryItems},
        {"thumbnail with its movie", movieHere, kOptions + " | 10302:Play Movie" + kEntryItems},
        {"thumbnail, movie on the card", movieOnCard,
         kOptions + " | 10301:Download Movie..." + kEntryItems},
        {"thumbnail, camera recording", recording, kOptions + kEntryItems},
        {"thumbnail, no camera", noCamera, kOptions + kEntryItems},
    };
    // The case name identifies the failing state.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ImageViewMenuRows(c.state)), c.menu) << c.name;

    // Each option's check mark comes from its own setting.
    bool ImageViewMenuState::*const options[] = {
        &ImageViewMenuState::focusPoints, &ImageViewMenuState::bwMode,
        &ImageViewMenuState::displayGrid, &ImageViewMenuState::highlightBlink,
        &ImageViewMenuState::sharpen};
    // Each pass sets one option through its member pointer. The first five rows must all be check
    // items, with only that option checked.
    for (int on = 0; on < 5; ++on) {
        ImageViewMenuState state;
        state.*options[on] = true;
        const std::vector<PopupMenuRow> rows = ImageViewMenuRows(state);
        for (int i = 0; i < 5; ++i) {
            // rows[i] assumes the menu has at least five rows, which the cases above show the
            // options always take.
            EXPECT_EQ(rows[i].kind, wxITEM_CHECK) << i;
            EXPECT_EQ(rows[i].checked, i == on) << "option " << on << ", item " << i;
        }
    }
}

TEST(ContextMenus, HistogramChannels)
{
    // The four flags map in order to the red, green, blue and intensity items' check marks.
    EXPECT_EQ(Describe(HistogramMenuRows(true, false, true, false)),
              "10149:Red* | 10150:Green | 10151:Blue* | 10152:Intensity");
    EXPECT_EQ(Describe(HistogramMenuRows(false, true, false, true)),
              "10149:Red | 10150:Green* | 10151:Blue | 10152:Intensity*");
}

TEST(ImagePreview, SizesItCanShow)
{
    struct Case {
        int w, h;
        bool allowed;
    };
    // Both sides must lie in 1..32767, and the pixel count is also bounded. 32767x3000, about 98
    // million pixels, is allowed, but 20000x20000 is refused even though each side is in range.
    const Case cases[] = {
        {5760, 3840, true},
        {3840, 5760, true},
        {1, 1, true},
        {32767, 3000, true},
        {32768, 10, false},
        {10, 32768, false},
        {0, 100, false},
        {100, -1, false},
        {20000, 20000, false},  // 400 million pixels
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImagePreviewSizeAllowed(c.w, c.h), c.allowed) << c.w << "x" << c.h;
}

// The new view start is the old start plus the press point minus the current point, clamped at 0.
// For example, (100,50) + (400-370, 300-280) = (130,70). In the second case, 10 + (400-450) = -40
// and 0 + (300-310) = -10, and both clamp to 0.
TEST(ImagePreview, DragMovesTheViewAgainstThePointer)
{
    // Pointer dragged 30 left and 20 up: the view moves 30 right, 20 down.
    EXPECT_EQ(PanViewStart({100, 50}, {400, 300}, {370, 280}), wxPoint(130, 70));
    // Dragged right beyond the left edge: stops at 0.
    EXPECT_EQ(PanViewStart({10, 0}, {400, 300}, {450, 310}), wxPoint(0, 0));
    // No movement, no scroll.
    EXPECT_EQ(PanViewStart({7, 9}, {400, 300}, {400, 300}), wxPoint(7, 9));
}
