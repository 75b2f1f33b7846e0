// The wizard's generated screens: text positions, buttons with their touch
// areas, and the files written at an injected display size.
#include "wizard/wizard_screens.h"

#include "app/settings.h"
#include "photobooth/photobooth_globals.h"
#include "profile_test_util.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

namespace {

using Sizes = std::vector<std::pair<wxString, wxSize>>;

// Gives the five button files in the order start, colour, black-and-white, print and cancel, all
// at one size. The rows below rely on this order, and `wideCancel` changes the last entry because
// it is the cancel button.
Sizes AllButtons(const wxSize& size)
{
    return {{"start.png", size}, {"color.png", size}, {"bw.png", size}, {"print.png", size}, {"cancel.png", size}};
}

// Takes the list by value and returns the copy with every entry of that file name removed, so the
// list passed in is unchanged; a name that is not present leaves the list as it was.
Sizes Without(Sizes sizes, const wxString& file)
{
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [&](const auto& e) { return e.first == file; }),
                sizes.end());
    return sizes;
}

// Each row states which touch areas the layout gives for a set of answers and button files, and
// where the print preview starts.
TEST(WizardScreenButtons, AreasAndPreviewEdge)
{
    // `areas` holds the expected (action, rect) pairs in area order; `previewX` is the expected
    // `printPreviewX`.
    struct Row {
        const char* name;
        bool touchscreen, bwOrColor, confirm;
        Sizes sizes;
        std::vector<std::pair<int, wxRect>> areas;
        int previewX;
    };
    // A 200x100 button gives an area of 199x99 in the rows, so each area ends on the button's last
    // pixel rather than one past it.
    const wxSize b(200, 100);
    // Only the cancel button is made 300x80, so its area becomes {0, 100, 299, 79} and the preview
    // edge moves from 204 to 304. That is 4 pixels past the widest button stacked on the
    // confirmation screen.
    Sizes wideCancel = AllButtons(b);
    wideCancel.back().second = wxSize(300, 80);
    const std::vector<Row> rows = {
        {"all five", true, true, true, AllButtons(b),
         {{1, {0, 0, 199, 99}}, {5, {0, 100, 199, 99}}, {4, {0, 200, 199, 99}}, {22, {0, 0, 199, 99}},
          {23, {0, 100, 199, 99}}},
         204},
        {"no touchscreen", false, true, true, AllButtons(b), {}, 0},
        {"no colour choice", true, false, true, AllButtons(b),
         {{1, {0, 0, 199, 99}}, {22, {0, 0, 199, 99}}, {23, {0, 100, 199, 99}}}, 204},
        {"no confirmation", true, true, false, AllButtons(b),
         {{1, {0, 0, 199, 99}}, {5, {0, 100, 199, 99}}, {4, {0, 200, 199, 99}}}, 0},
        {"start missing", true, true, false, Without(AllButtons(b), "start.png"),
         {{5, {0, 0, 199, 99}}, {4, {0, 100, 199, 99}}}, 0},
        {"print missing", true, false, true, Without(AllButtons(b), "print.png"),
         {{1, {0, 0, 199, 99}}, {23, {0, 0, 199, 99}}}, 204},
        {"wider cancel", true, false, true, wideCancel,
         {{1, {0, 0, 199, 99}}, {22, {0, 0, 199, 99}}, {23, {0, 100, 299, 79}}}, 304},
    };
    // The rows show two stacks of buttons. Start, colour and black-and-white go down from y 0.
    // Print and cancel go down from y 0 again, with print's 22 and cancel's 23. A skipped or
    // missing button closes the gap, and without confirmation the preview edge is 0.
    for (const Row& r : rows) {
        const ScreenButtonLayout layout = LayoutScreenButtons(r.touchscreen, r.bwOrColor, r.confirm, r.sizes);
        EXPECT_EQ(layout.printPreviewX, r.previewX) << r.name;
        // Every area the layout holds is checked, not just the expected ones. Areas past the
        // expected list must have action 0 and an empty rect, so no area is left over from an
        // earlier layout.
        for (size_t k = 0; k < layout.areas.size(); ++k) {
            const int action = k < r.areas.size() ? r.areas[k].first : 0;
            const wxRect rect = k < r.areas.size() ? r.areas[k].second : wxRect();
            EXPECT_EQ(layout.areas[k].m_action, action) << r.name << " area " << k;
            EXPECT_EQ(layout.areas[k].m_rect, rect) << r.name << " area " << k;
        }
        // Each placed button has exactly one touch area, so the button list is as long as the
        // expected areas.
        EXPECT_EQ(layout.buttons.size(), r.areas.size()) << r.name;
    }
}

// The live view, centred from the top at 3:2, and the ready screen's buttons
// down the left edge never share a pixel; the picture keeps its height where
// it fits.
TEST(WizardScreenButtons, LiveViewKeepsClearOfTheReadyButtons)
{
    // The buttons are 300 wide, so the ready screen's column takes 300 pixels at the left. `none`
    // has no touchscreen and so no buttons, which leaves the live view at its full 500.
    const ScreenButtonLayout layout = LayoutScreenButtons(true, true, true, AllButtons(wxSize(300, 150)));
    const ScreenButtonLayout none = LayoutScreenButtons(false, true, true, AllButtons(wxSize(300, 150)));
    const struct {
        wxSize display;
        const ScreenButtonLayout* layout;
        int expected;
    } rows[] = {
        {{1024, 768}, &layout, 282},  // (1024 - 600) * 2 / 3
        {{1024, 600}, &layout, 282},
        {{1280, 720}, &layout, 453},
        {{1280, 1024}, &layout, 453},
        {{1366, 768}, &layout, 500},
        {{1920, 1080}, &layout, 500},
        {{3840, 2160}, &layout, 500},
        {{1024, 768}, &none, 500},
    };
    // The expected heights work out as (width - 600) * 2 / 3 with a cap at 500. For 1280 that is
    // 680 * 2 / 3 = 453, and for 1366 it is 766 * 2 / 3 = 510, which is capped to 500.
    for (const auto& row : rows) {
        const int h = LiveViewHeightBesideButtons(row.display, 500, *row.layout);
        EXPECT_EQ(h, row.expected) << row.display.x << "x" << row.display.y;
        // Width from the 3:2 ratio. At 1024x768 the height is 282, so the width is 423 and the
        // view starts at x 300, just past the buttons' last column, 299.
        const int w = h * 3 / 2;
        const wxRect live((row.display.x - w) / 2, 0, w, h);
        // Only buttons on screen 0, the ready screen, share a screen with the live view, so
        // buttons on the other screens are not checked.
        for (const ScreenButton& button : row.layout->buttons)
            if (button.screen == 0) {
                EXPECT_FALSE(live.Intersects(wxRect(button.at, button.size)))
                    << row.display.x << "x" << row.display.y << " " << button.file;
            }
    }
}

TEST(WizardScreenText, PositionsOnAFullHdDisplay)
{
    const wxSize display(1920, 1080);
    // x is (1920 - 600) / 2 = 660: the text is centred across the display. y centres the 30-pixel
    // text between the live view's bottom at 500 and the display's bottom at 1080.
    EXPECT_EQ(ReadyTextPosition(display, 500, wxSize(600, 30)), wxPoint(660, 775));  // (1580 - 30) / 2
    EXPECT_EQ(CountdownTextTop(display, 500, 30), 630);                              // 645 - 15
    // A height of 31 gives the same top as 30, because half the height is taken with integer
    // division: 31 / 2 = 15.
    EXPECT_EQ(CountdownTextTop(display, 500, 31), 630);
}

TEST(WizardScreenFolder, FromTheExecutablesFolder)
{
    // The executable's file name is dropped, and "buttons/" is added to its folder with a trailing
    // slash.
    EXPECT_EQ(ButtonFolder("/opt/calvexa/bin/calvexa"), "/opt/calvexa/bin/buttons/");
}

class WizardScreens : public ::testing::Test {
protected:
    // Image handlers are process-wide, so each one is added only if it is not registered yet. This
    // keeps a second registration from being made by this suite or another.
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
    }
    // Every test starts from the print-preview defaults, five plain green 40x20 buttons, an empty
    // "booth" folder and a 320x240 display with confirmation on.
    void SetUp() override
    {
        SetPrintPreviewDefaults();
        buttons = folder.path + "/buttons/";
        ASSERT_TRUE(wxFileName::Mkdir(buttons));
        for (const char* name : {"start.png", "color.png", "bw.png", "print.png", "cancel.png"}) {
            // All five files are the same solid green image. A test can only tell a button from
            // the black screen by the green channel, not tell one button from another.
            wxImage button(40, 20, false);
            button.SetRGB(wxRect(0, 0, 40, 20), 0, 200, 0);
            ASSERT_TRUE(button.SaveFile(buttons + name, wxBITMAP_TYPE_PNG));
        }
        ASSERT_TRUE(wxFileName::Mkdir(folder.path + "/booth"));
        options.display = wxSize(320, 240);
        options.buttonFolder = buttons;
        settings.m_photoboothEvfMaxHeight = 100;
        settings.m_photoboothConfirmPrinting = true;
    }
    // The generator sets the global print-preview values, which the tests read, so they are reset
    // here. This keeps one test's values from reaching the next.
    void TearDown() override { SetPrintPreviewDefaults(); }

    // If the file is missing or unreadable, the image comes back invalid; callers check `IsOk`
    // before using it.
    wxImage Load(const wxString& name) const
    {
        wxImage image;
        image.LoadFile(folder.path + "/booth/" + name, wxBITMAP_TYPE_JPEG);
        return image;
    }

    TempFolder folder;
    wxString buttons;
    ScreenOptions options;
    CalvexaSettings settings;
};

TEST_F(WizardScreens, EveryScreenAtTheDisplaySizeWithButtonsAndAreas)
{
    // An empty string means no notes, so every screen was written.
    EXPECT_EQ(GenerateWizardScreens(folder.path + "/booth", options, settings), "");
    for (const char* name : {"ready.jpg", "taking.jpg", "release.jpg", "processing.jpg", "printing_confirmed.jpg",
                             "confirm_printing.jpg", "camera_not_connected.jpg", "1.jpg", "2.jpg", "3.jpg",
                             "4.jpg"}) {
        const wxImage image = Load(name);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(320, 240)) << name;
    }
    // No background page is written unless `backgroundImage` is set.
    EXPECT_FALSE(wxFileName::FileExists(folder.path + "/booth/background.jpg"));
    // The start button in the ready screen's corner, the taking screen black.
    EXPECT_GT(Load("ready.jpg").GetGreen(10, 10), 150);
    EXPECT_LT(Load("taking.jpg").GetGreen(10, 10), 20);
    // y 30 is in the second 20-pixel slot, so the cancel button was placed directly under print.
    EXPECT_GT(Load("confirm_printing.jpg").GetGreen(10, 30), 150);  // cancel below print
    EXPECT_EQ(settings.m_photoboothTouchscreenButtons[0].m_action, 1);
    // A 40x20 button gives the area {0, 0, 39, 19}. Area 4 is cancel with action 23, and the
    // preview edge is 40 + 4 = 44.
    EXPECT_EQ(settings.m_photoboothTouchscreenButtons[0].m_rect, wxRect(0, 0, 39, 19));
    EXPECT_EQ(settings.m_photoboothTouchscreenButtons[4].m_action, 23);
    EXPECT_EQ(gs_photoboothPrintPreviewX, 44);
}

TEST_F(WizardScreens, WithoutConfirmationTheConfirmationScreensAreNotWritten)
{
    // With confirmation off, the two confirmation screens are left out while the other screens are
    // still written.
    settings.m_photoboothConfirmPrinting = false;
    GenerateWizardScreens(folder.path + "/booth", options, settings);
    EXPECT_FALSE(wxFileName::FileExists(folder.path + "/booth/printing_confirmed.jpg"));
    EXPECT_FALSE(wxFileName::FileExists(folder.path + "/booth/confirm_printing.jpg"));
    EXPECT_TRUE(wxFileName::FileExists(folder.path + "/booth/processing.jpg"));
}

TEST_F(WizardScreens, MissingStartButtonAndMissingPaperAreReported)
{
    // Removing start.png makes the start button fail to load. Its note names the full path, and
    // the colour button (action 5) moves up to area 0.
    wxRemoveFile(buttons + "start.png");
    options.backgroundImage = true;
    const wxString notes = GenerateWizardScreens(folder.path + "/booth", options, settings);
    EXPECT_TRUE(notes.Contains("The start button image could not be loaded: " + buttons + "start.png")) << notes;
    // A background page was asked for, but `paper` is left at its default, so the page is not made
    // and a note says so.
    EXPECT_TRUE(notes.Contains("The background page was not made")) << notes;
    EXPECT_EQ(settings.m_photoboothTouchscreenButtons[0].m_action, 5);  // colour took area 0
}

// A screen that cannot be written is named with the system's reason.
TEST_F(WizardScreens, ScreensThatCannotBeWrittenAreToldWithTheirReason)
{
    // The target folder is never created, so every write fails. The notes must hold one line for
    // each file, each ending in a newline, including the background page.
    options.backgroundImage = true;
    options.paper = wxSize(300, 200);
    const wxString missing = folder.path + "/missing";
    const wxString notes = GenerateWizardScreens(missing, options, settings);
    for (const char* name : {"ready.jpg", "4.jpg", "background.jpg"})
        EXPECT_TRUE(notes.Contains("Error writing file: " + missing + "/" + name + " (No such file or directory)\n"))
            << name << " in " << notes;
}

TEST_F(WizardScreens, BackgroundPageAtPaperSizeAndNoDisplayRefused)
{
    options.backgroundImage = true;
    options.paper = wxSize(300, 200);
    // With a paper size given, the background page is written at that size instead of the
    // display's size.
    EXPECT_EQ(GenerateWizardScreens(folder.path + "/booth", options, settings), "");
    const wxImage page = Load("background.jpg");
    ASSERT_TRUE(page.IsOk());
    EXPECT_EQ(page.GetSize(), wxSize(300, 200));
    // The bottom-right corner is strongly red with little green.
    EXPECT_GT(page.GetRed(299, 199), 200);
    EXPECT_LT(page.GetGreen(299, 199), 50);

    // A 0x0 display makes the generator return notes, and not even the ready screen is written to
    // the fresh folder.
    options.display = wxSize(0, 0);
    ASSERT_TRUE(wxFileName::Mkdir(folder.path + "/empty"));
    EXPECT_FALSE(GenerateWizardScreens(folder.path + "/empty", options, settings).empty());
    EXPECT_FALSE(wxFileName::FileExists(folder.path + "/empty/ready.jpg"));
}

} // namespace
