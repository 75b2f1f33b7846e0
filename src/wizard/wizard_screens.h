// The default screens the setup wizard writes into a new photobooth folder:
// where their texts and buttons go (window-free), and the drawing itself
// (GUI thread: memory bitmaps and fonts).
#pragma once

#include "touchscreen/touch_area.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

struct CalvexaSettings;

// Top-left corner of the ready screen's text: centred across, centred down
// in the height below the live-view picture (H + M - th) / 2.
wxPoint ReadyTextPosition(const wxSize& display, int evfMaxHeight, const wxSize& text);
// Top of the four countdown texts: M + (H - M) / 4 - th / 2.
int CountdownTextTop(const wxSize& display, int evfMaxHeight, int textHeight);

// One button image drawn on a screen.
struct ScreenButton {
    wxString file;   // "start.png" and so on
    wxPoint at;
    int screen = 0;  // 0 the ready screen, 1 the confirmation screen
    wxSize size;
};

// Where the buttons go and what they do: the ready screen's start (and, with
// bwOrColor, colour and black-and-white) buttons down the left edge, the
// confirmation screen's print and cancel buttons (only with confirmation),
// each with the next touch area (one pixel less than the button each way).
// sizeOf gives a button file's size, (0, 0) when it cannot be loaded: that
// button is left out and takes neither an area nor room.
struct ScreenButtonLayout {
    std::vector<ScreenButton> buttons;
    TouchAreas areas;
    // Left edge of the confirmation screen's page preview; 0 (centred)
    // without buttons there.
    int printPreviewX = 0;
};
ScreenButtonLayout LayoutScreenButtons(bool touchscreen, bool bwOrColor, bool confirmPrinting,
                                       const std::vector<std::pair<wxString, wxSize>>& sizes);

// The live view's largest height on the ready screen of `display` that keeps
// the picture (centred across, from the top, at most 3:2 wide) clear of the
// ready screen's buttons down the left edge: evfMaxHeight, or less when the
// picture would reach over them; at least 1.
int LiveViewHeightBesideButtons(const wxSize& display, int evfMaxHeight, const ScreenButtonLayout& layout);

// The program's button folder: the running executable's folder + "/buttons/".
wxString ButtonFolder(const wxString& executablePath);

// What the screens need besides the settings.
struct ScreenOptions {
    wxSize display;           // the display showing the main window
    wxString buttonFolder;    // ends in "/"
    bool touchscreen = true;
    bool bwOrColor = true;
    bool backgroundImage = false;
    wxSize paper;             // printer pixels; 0 when no printer reports one
};

// Writes the screens into folder at the display's size (JPEG quality 97),
// the buttons with their touch areas into settings, the live view's height
// lowered to LiveViewHeightBesideButtons and the page preview's
// left edge into gs_photoboothPrintPreviewX, and with the background option
// the red background page at paper size. Returns what the report should add:
// a missing start button, a background page skipped for want of a paper size,
// screens that could not be written; empty when all went well. A display of
// no size writes nothing and says so. GUI thread.
wxString GenerateWizardScreens(const wxString& folder, const ScreenOptions& options,
                               CalvexaSettings& settings);
