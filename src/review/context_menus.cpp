/*
 * Turns the state of the image view, or the histogram's channel flags, into lists of plain menu
 * rows, so the choice of items can be checked without a menu. BuildPopupMenu then makes a wxMenu
 * from any row list, and ShowPopupMenu shows it. ShowPopupMenu goes through g_popupMenuShower when
 * that is set.
 */
#include "review/context_menus.h"

#include "app/calvexa_ids.h"

#include <wx/menu.h>
#include <wx/window.h>

// Empty unless a test sets it; while it is empty, the real menu pops up.
PopupMenuShower g_popupMenuShower;

std::vector<PopupMenuRow> ImageViewMenuRows(const ImageViewMenuState& state)
{
    // "&&" shows a literal "&" instead of marking a mnemonic.
    std::vector<PopupMenuRow> rows = {
        {ID_MENU_FOCUS_POINTS, "Focus points\tCtrl+F", wxITEM_CHECK, state.focusPoints},
        {ID_MENU_BW, "B&&W mode\tCtrl+B", wxITEM_CHECK, state.bwMode},
        {ID_MENU_DISPLAY_GRID, "Display grid\tCtrl+G", wxITEM_CHECK, state.displayGrid},
        {ID_MENU_FLASHING_HIGHLIGHTS, "Flashing highlights\tShift+Ctrl+H", wxITEM_CHECK,
         state.highlightBlink},
        {ID_MENU_SHARPENING, "HQ Sharpening\tCtrl+S", wxITEM_CHECK, state.sharpen},
        {wxID_SEPARATOR, "", wxITEM_SEPARATOR, false},
    };
    // Only a list entry can get the movie items; any other picture gets the two view items.
    const bool movie = state.listEntry && state.movieThumbnail;
    if (movie) {
        // A movie file on the computer can be played. Otherwise a download is offered only while
        // the camera is connected and not recording; in any other case neither item appears.
        if (state.movieFileExists)
            rows.push_back({ID_MENU_PLAY_MOVIE, "Play Movie", wxITEM_NORMAL, false});
        else if (state.cameraConnected && !state.cameraRecording)
            rows.push_back({ID_MENU_DOWNLOAD_MOVIE, "Download Movie...", wxITEM_NORMAL, false});
    } else {
        rows.push_back({ID_MENU_VIEW_IMAGE, "View image\tCtrl+F7", wxITEM_NORMAL, false});
        rows.push_back({ID_MENU_FULL_SCREEN, "Full screen\tAlt+F", wxITEM_NORMAL, false});
    }
    // Rename and delete appear only for a list entry, behind a separator of their own.
    if (state.listEntry) {
        rows.push_back({wxID_SEPARATOR, "", wxITEM_SEPARATOR, false});
        rows.push_back({ID_MENU_RENAME, "Rename image\tCtrl+R", wxITEM_NORMAL, false});
        rows.push_back({ID_MENU_DELETE, "Delete image", wxITEM_NORMAL, false});
    }
    return rows;
}

std::vector<PopupMenuRow> HistogramMenuRows(bool red, bool green, bool blue, bool intensity)
{
    return {
        {ID_MENU_HISTOGRAM_RED, "Red", wxITEM_CHECK, red},
        {ID_MENU_HISTOGRAM_GREEN, "Green", wxITEM_CHECK, green},
        {ID_MENU_HISTOGRAM_BLUE, "Blue", wxITEM_CHECK, blue},
        {ID_MENU_HISTOGRAM_INTENSITY, "Intensity", wxITEM_CHECK, intensity},
    };
}

wxMenu* BuildPopupMenu(const std::vector<PopupMenuRow>& rows)
{
    wxMenu* menu = new wxMenu;
    for (const PopupMenuRow& row : rows) {
        if (row.kind == wxITEM_SEPARATOR) {
            menu->AppendSeparator();
            continue;
        }
        // The labels are UTF-8 text used as written, with no translation lookup.
        wxMenuItem* item = menu->Append(row.id, wxString::FromUTF8(row.label), wxEmptyString, row.kind);
        // Only check items take `checked`; it is ignored for the other rows.
        if (row.kind == wxITEM_CHECK)
            item->Check(row.checked);
    }
    return menu;
}

void ShowPopupMenu(wxWindow& owner, wxMenu& menu)
{
    if (g_popupMenuShower) {
        g_popupMenuShower(owner, menu);
        return;
    }
    owner.PopupMenu(&menu);
}
