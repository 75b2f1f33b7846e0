// The main window's menu bar. Each row is one item in menu order; the
// handlers are bound in the event table (calvexa_win_events.cpp).
#include "app/calvexa_win.h"

#include <wx/menu.h>

namespace {

// One row of a menu table, read in order by BuildMenu. A row whose kind is wxITEM_SEPARATOR
// becomes a separator, and its other fields are not read. Labels and help texts are UTF-8, and
// "&&" gives one literal ampersand because wx reads a single & as a mnemonic marker.
struct MenuRow {
    int id;
    const char* label;  // accelerator after a tab
    // wxITEM_CHECK rows toggle when clicked. Where an EVT_UPDATE_UI handler is bound, it sets the
    // shown check state again on the next idle pass.
    wxItemKind kind;
    const char* help;
};

// Copied into each table wherever a separator is wanted. Its empty id text and help are never
// used.
const MenuRow kSeparator = {wxID_SEPARATOR, "", wxITEM_SEPARATOR, ""};

const MenuRow kFileMenu[] = {
    {ID_MENU_RENAME, "Rename Image\tCtrl+R", wxITEM_NORMAL, ""},
    {ID_MENU_DELETE, "Delete Image", wxITEM_NORMAL, ""},
    kSeparator,
    {ID_MENU_PHOTOBOOTH_SETUP_WIZARD, "Photobooth Setup Wizard...", wxITEM_NORMAL, ""},
    {ID_MENU_PHOTOBOOTH_SETTINGS, "Photobooth Settings...", wxITEM_NORMAL, ""},
    {ID_MENU_PHOTOBOOTH_SHOT, "Photobooth Shot\tF4", wxITEM_NORMAL, ""},
    {ID_MENU_FULLSCREEN_PHOTOBOOTH, "Full Screen Photobooth Mode...\tCtrl+F4", wxITEM_NORMAL, ""},
    kSeparator,
    {ID_MENU_PRINT_SETUP, "Printer Setup...", wxITEM_NORMAL, ""},
    {ID_MENU_PAGE_SETUP, "Page Setup...", wxITEM_NORMAL, ""},
    {wxID_PREFERENCES, "Preferences...", wxITEM_NORMAL, ""},
    {wxID_EXIT, "Exit", wxITEM_NORMAL, ""},
};

const MenuRow kCameraMenu[] = {
    {ID_MENU_LIVE_VIEW, "Live View\tCtrl+L", wxITEM_CHECK, ""},
    kSeparator,
    {ID_MENU_IMAGE_SETTINGS, "Image Settings...", wxITEM_NORMAL, ""},
    {ID_MENU_OWNER_STRING, "Set date/time and owner string...", wxITEM_NORMAL, ""},
    kSeparator,
    // Independent check items, not a radio group: their update handlers
    // check the one that matches the save-to mode.
    {ID_MENU_SAVE_TO_PC, "Save to PC only", wxITEM_CHECK, ""},
    {ID_MENU_SAVE_TO_CAMERA_PC, "Save to Camera && PC", wxITEM_CHECK, ""},
    {ID_MENU_SAVE_TO_CAMERA, "Save to Camera Only", wxITEM_CHECK, ""},
    kSeparator,
    {ID_MENU_DOWNLOAD_MOVIES, "Download Movies...", wxITEM_NORMAL, ""},
    {ID_MENU_FORMAT, "Format memory card...", wxITEM_NORMAL, ""},
    kSeparator,
    {ID_MENU_TIME_LAPSE, "Time lapse...", wxITEM_NORMAL, ""},
    {ID_MENU_MLU, "Mirror lockup", wxITEM_CHECK, ""},
    kSeparator,
    {ID_MENU_CONNECT, "Connect to Camera", wxITEM_NORMAL, ""},
    {ID_MENU_AUTO_RECONNECT, "Auto Reconnect", wxITEM_CHECK, ""},
};

const MenuRow kViewMenu[] = {
    {ID_MENU_GRID_SETTINGS, "Grid Settings...", wxITEM_NORMAL, "Set grid overlay settings"},
    {ID_MENU_DISPLAY_GRID, "Display Grid\tCtrl+G", wxITEM_CHECK, "Display grid overlay on image"},
    kSeparator,
    {ID_MENU_HIGHLIGHT_SETTINGS, "Highlight Settings...", wxITEM_NORMAL,
     "Specify the threshold for flashing highlight display"},
    {ID_MENU_FLASHING_HIGHLIGHTS, "Flashing Highlights\tShift+Ctrl+H", wxITEM_CHECK,
     "Display flashing highlights"},
    kSeparator,
    {ID_MENU_FOCUS_POINTS, "Focus Points\tCtrl+F", wxITEM_CHECK,
     "Display focus point overlay on image"},
    {ID_MENU_FULL_SCREEN, "Full Screen\tAlt+F", wxITEM_NORMAL,
     "Expand main window to fill the screen and hide the controls"},
    {ID_MENU_ARRANGE_WINDOWS, "Arrange Windows\tCtrl+A", wxITEM_NORMAL,
     "Arrange the positions of the main window and live view display"},
    kSeparator,
    {ID_MENU_BW, "B&&W mode\tCtrl+B", wxITEM_CHECK, "Selects B&W or color display of images"},
    kSeparator,
    {ID_MENU_SHARPENING_SETTINGS, "Sharpening Settings...", wxITEM_NORMAL,
     "Specify the amount of sharpening applied to displayed images"},
    {ID_MENU_SHARPENING, "HQ Sharpening\tCtrl+S", wxITEM_CHECK,
     "Apply sharpening to images displayed in the main window"},
    kSeparator,
    {ID_MENU_VIEW_IMAGE, "View Image\tCtrl+F7", wxITEM_NORMAL,
     "View image at 100% scale in a separate window"},
    {ID_MENU_EDIT_IMAGE, "Edit Image\tCtrl+E", wxITEM_NORMAL,
     "Load current image into the image editor"},
    kSeparator,
    // Independent check items; their update handlers check the one that
    // matches the orientation setting.
    {ID_MENU_LANDSCAPE, "Landscape", wxITEM_CHECK, ""},
    {ID_MENU_PORTRAIT_90CCW, "Portrait (90 degrees CCW)", wxITEM_CHECK, ""},
    {ID_MENU_PORTRAIT_90CW, "Portrait (90 degrees CW)", wxITEM_CHECK, ""},
    {ID_MENU_INVERTED, "Inverted", wxITEM_CHECK, ""},
    {ID_MENU_USE_ORIENTATION_SENSOR, "Use Orientation Sensor", wxITEM_CHECK, ""},
};

const MenuRow kHelpMenu[] = {
    {ID_MENU_HELP_CONTENTS, "Help Contents...", wxITEM_NORMAL, ""},
    kSeparator,
    {ID_MENU_HELP_WEBSITE, "Visit Website", wxITEM_NORMAL, ""},
    {wxID_ABOUT, "About Calvexa for Mac", wxITEM_NORMAL, ""},
};

// Empty texts stay empty: the translation of "" is the catalogue header.
wxString Translated(const char* text)
{
    // The whole label, tab and accelerator included, is the catalogue key. A translation must
    // therefore carry the same accelerator, or the shortcut changes with the language.
    return *text ? wxGetTranslation(wxString::FromUTF8(text)) : wxString();
}

// N is deduced from the array, so each table is walked whole with no separate count to keep in
// step with its rows.
template <size_t N>
wxMenu* BuildMenu(const MenuRow (&rows)[N])
{
    // Returned unowned. CreateMenuBar passes it to wxMenuBar::Append, after which the menu bar
    // owns and deletes it.
    wxMenu* menu = new wxMenu;
    for (const MenuRow& row : rows) {
        // Separators are told apart by kind, not id, so kSeparator's wxID_SEPARATOR id is never
        // passed to Append.
        if (row.kind == wxITEM_SEPARATOR)
            menu->AppendSeparator();
        else
            menu->Append(row.id, Translated(row.label), Translated(row.help), row.kind);
    }
    return menu;
}

}  // namespace

// Builds the four menus and adds them in this order, which is their left-to-right order on the
// bar. SetMenuBar hands the bar to the frame, which deletes it with the window. Items with ids
// that have no entry in the event table still appear, but their clicks reach no CalvexaWin
// handler.
void CalvexaWin::CreateMenuBar()
{
    wxMenuBar* menuBar = new wxMenuBar;
    // Titles go through _() here, while item texts go through Translated. Only the Help title
    // carries an & mnemonic.
    menuBar->Append(BuildMenu(kFileMenu), _("File"));
    menuBar->Append(BuildMenu(kCameraMenu), _("Camera"));
    menuBar->Append(BuildMenu(kViewMenu), _("View"));
    menuBar->Append(BuildMenu(kHelpMenu), _("&Help"));
    SetMenuBar(menuBar);
}
