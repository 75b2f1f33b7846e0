// The menu bar as the user meets it: titles, items in order, accelerators,
// kinds and help strings.
#include "main_window_fixture.h"

#include <wx/menu.h>

namespace {

// One expected menu entry in display order; for a separator only the kind is compared, so the id,
// label and help of kSep are never read.
struct ItemRow {
    int id;  // wxID_SEPARATOR for a separator
    const char* label;
    wxItemKind kind;
    const char* help;
};

// One top-level menu: its title as GetMenuLabel returns it, mnemonic ampersand kept as in "&Help",
// and its entries in the order the menu holds them.
struct MenuTable {
    const char* title;
    std::vector<ItemRow> items;
};

// Shared row for every separator; the test checks only its kind, so the empty strings here are
// never compared.
const ItemRow kSep = {wxID_SEPARATOR, "", wxITEM_SEPARATOR, ""};

// The toolkit gives its stock items a help text that cannot be taken away;
// every other item without one in the View menu has none.
const char kStockExitHelp[] = "Quit this program";
// Expected help of the stock About item, used by the About row of the Help table.
const char kStockAboutHelp[] = "Show about dialog";

// "Arrange Windows" (10045) and "Edit Image" (10047) are gone once the
// window is created; the separators around them stay.
const std::vector<MenuTable> kMenus = {
    {"File",
     {
         {10144, "Rename Image\tCtrl+R", wxITEM_NORMAL, ""},
         {10145, "Delete Image", wxITEM_NORMAL, ""},
         kSep,
         {10017, "Photobooth Setup Wizard...", wxITEM_NORMAL, ""},
         {10179, "Photobooth Settings...", wxITEM_NORMAL, ""},
         {10195, "Photobooth Shot\tF4", wxITEM_NORMAL, ""},
         {10194, "Full Screen Photobooth Mode...\tCtrl+F4", wxITEM_NORMAL, ""},
         kSep,
         {10200, "Printer Setup...", wxITEM_NORMAL, ""},
         {10236, "Page Setup...", wxITEM_NORMAL, ""},
         {5022, "Preferences...", wxITEM_NORMAL, ""},
         {5006, "Exit", wxITEM_NORMAL, kStockExitHelp},
     }},
    {"Camera",
     {
         {10030, "Live View\tCtrl+L", wxITEM_CHECK, ""},
         kSep,
         {10074, "Image Settings...", wxITEM_NORMAL, ""},
         {10075, "Set date/time and owner string...", wxITEM_NORMAL, ""},
         kSep,
         {10076, "Save to PC only", wxITEM_CHECK, ""},
         {10077, "Save to Camera && PC", wxITEM_CHECK, ""},
         {10078, "Save to Camera Only", wxITEM_CHECK, ""},
         kSep,
         {10221, "Download Movies...", wxITEM_NORMAL, ""},
         {10222, "Format memory card...", wxITEM_NORMAL, ""},
         kSep,
         {10079, "Time lapse...", wxITEM_NORMAL, ""},
         {10291, "Mirror lockup", wxITEM_CHECK, ""},
         kSep,
         {10031, "Connect to Camera", wxITEM_NORMAL, ""},
         {10080, "Auto Reconnect", wxITEM_CHECK, ""},
     }},
    {"View",
     {
         {10039, "Grid Settings...", wxITEM_NORMAL, "Set grid overlay settings"},
         {10040, "Display Grid\tCtrl+G", wxITEM_CHECK, "Display grid overlay on image"},
         kSep,
         {10041, "Highlight Settings...", wxITEM_NORMAL,
          "Specify the threshold for flashing highlight display"},
         {10042, "Flashing Highlights\tShift+Ctrl+H", wxITEM_CHECK, "Display flashing highlights"},
         kSep,
         {10043, "Focus Points\tCtrl+F", wxITEM_CHECK, "Display focus point overlay on image"},
         {10044, "Full Screen\tAlt+F", wxITEM_NORMAL,
          "Expand main window to fill the screen and hide the controls"},
         kSep,
         {10026, "B&&W mode\tCtrl+B", wxITEM_CHECK, "Selects B&W or color display of images"},
         kSep,
         {10048, "Sharpening Settings...", wxITEM_NORMAL,
          "Specify the amount of sharpening applied to displayed images"},
         {10028, "HQ Sharpening\tCtrl+S", wxITEM_CHECK,
          "Apply sharpening to images displayed in the main window"},
         kSep,
         {10046, "View Image\tCtrl+F7", wxITEM_NORMAL,
          "View image at 100% scale in a separate window"},
         kSep,
         {10034, "Landscape", wxITEM_CHECK, ""},
         {10035, "Portrait (90 degrees CCW)", wxITEM_CHECK, ""},
         {10036, "Portrait (90 degrees CW)", wxITEM_CHECK, ""},
         {10037, "Inverted", wxITEM_CHECK, ""},
         {10038, "Use Orientation Sensor", wxITEM_CHECK, ""},
     }},
    {"&Help",
     {
         {10214, "Help Contents...", wxITEM_NORMAL, ""},
         kSep,
         {10216, "Visit Website", wxITEM_NORMAL, ""},
         {5014, "About Calvexa for Mac", wxITEM_NORMAL, kStockAboutHelp},
     }},
};

}  // namespace

// Walks the bar and the table side by side. The menu count and each menu's item count are asserted
// first, so the indexed lookups into kMenus and expected.items never run past the table. Labels
// are compared with mnemonics and tab-separated accelerators kept, so "B&&W mode\tCtrl+B" must
// come back in exactly that form.
TEST_F(MainWindowTest, MenuBarHoldsTheTabledMenusAndItems)
{
    wxMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->GetMenuCount(), kMenus.size());
    for (size_t m = 0; m < kMenus.size(); ++m) {
        const MenuTable& expected = kMenus[m];
        EXPECT_EQ(menuBar->GetMenuLabel(m), expected.title);
        const wxMenuItemList& items = menuBar->GetMenu(m)->GetMenuItems();
        // An item-count mismatch ends the test here, before the loop could index past
        // expected.items; the message names the menu.
        ASSERT_EQ(items.size(), expected.items.size()) << "menu " << expected.title;
        size_t i = 0;
        for (const wxMenuItem* item : items) {
            const ItemRow& row = expected.items[i];
            // Numbers items from 1 and names the expected label, so each failing check below
            // points to its row in the table.
            SCOPED_TRACE(wxString::Format("menu %s, item %zu (%s)", expected.title, i + 1,
                                          row.label));
            EXPECT_EQ(item->GetKind(), row.kind);
            // A separator has no meaningful id, label or help, so only its kind is checked.
            if (row.kind != wxITEM_SEPARATOR) {
                EXPECT_EQ(item->GetId(), row.id);
                EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(row.label));
                // An empty help in the table means the item must have no help text at all; only
                // the two stock rows expect the toolkit's fixed strings.
                EXPECT_EQ(item->GetHelp(), wxString::FromUTF8(row.help));
                // Every check item, including the save-mode and orientation entries, must start
                // unchecked on a window just built with the fixture's fresh configuration folder.
                if (item->IsCheckable()) {
                    EXPECT_FALSE(item->IsChecked());
                }
            }
            ++i;
        }
    }
}

// FindItem searches every menu of the bar by id and returns null when none has it, so this shows
// the two items are removed outright, not merely disabled.
TEST_F(MainWindowTest, RemovedViewItemsCannotBeFound)
{
    wxMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->FindItem(10045), nullptr);  // Arrange Windows
    EXPECT_EQ(menuBar->FindItem(10047), nullptr);  // Edit Image
}
