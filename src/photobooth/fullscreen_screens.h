// The full-screen window's rules, window-free: which green-screen and sound
// files belong to a screen, whether live view may show on the current
// screen, where the countdown line goes, and how the window's area is
// covered when it is painted.
#pragma once

#include "photobooth/greenscreen.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The sound of a screen: its path with the last four characters (".jpg")
// replaced by ".mp3", ".MP3", ".wav" or ".WAV", the first of those that
// exists; "" when none exists or the path has four characters or fewer.
wxString ScreenSoundFile(const wxString& screenPath);

// The shot whose green-screen background and overlay go with a screen being
// shown: 1 for the ready screen, the shot under way
// (numberOfImages - shotsRemaining + 1) for a countdown screen (a digit
// before a four-character extension) and for the empty path shown before a
// photo; no value for every other screen, which keeps the files chosen.
std::optional<int> GreenscreenShotNumber(const wxString& path, int numberOfImages,
                                         int shotsRemaining);

// What decides whether live view may show on the current screen.
struct EvfScreenState {
    bool suppressAfterFirstShot = false;
    bool suppressDuringPrinting = false;
    int numberOfImages = 0;
    int shotsRemaining = -1;
    // Ticks a just-taken photo stays on display; 0 = none on display.
    int displayCountdown = 0;
    // The screen image on display; "" = none.
    wxString screenPath;
};

// False while a running sequence has taken its first shot (when suppressed
// after it), while a photo is on display, on the release and confirmed
// screens, and on the processing screen when suppressed during printing.
bool EvfAllowedOnScreen(const EvfScreenState& state);

// Top left of the countdown line of tw x th in a window of w x h: centred;
// with live view on and 0 < evfHeight < h, two fifths of the way down the
// space below the live-view picture.
wxPoint PhotoboothTextPosition(int w, int h, int tw, int th, bool evfOn, int evfHeight);

// How one paint covers the window: parts of the screen image or photo copied
// to the same size, and the rest filled black.
struct ScreenPaintPlan {
    struct Copy {
        wxRect source;  // in the picture
        wxPoint target; // in the window
    };
    std::vector<Copy> copies;
    std::vector<wxRect> fills;
    // The screen image is smaller than the window: the warning line goes at
    // the bottom left.
    bool warnSmallScreen = false;
};

// A screen image of `image` in a window of `window`; live view covers
// (margin, 0, evfWidth, evfHeight) when evfHeight > 0, margin being
// (window width - evfWidth) / 2, and is left alone.
ScreenPaintPlan PlanScreenImage(const wxSize& window, const wxSize& image, int evfWidth,
                                int evfHeight);
// A photo centred on black (none when `photo` is empty: all black).
ScreenPaintPlan PlanPhoto(const wxSize& window, const wxSize& photo);

// " WARNING: image size (bwxbh) is smaller than screen size (wxh) ".
wxString SmallScreenWarning(const wxSize& image, const wxSize& window);
// The status line: `text` with two spaces at each end, or for an empty
// text "Copies: <copies>" as it stands.
wxString StatusLineText(const wxString& text, int copies);

// The pixel height of the kiosk's status and failure lines in a window
// `windowHeight` high: a twentieth of it, never below 16, so that a guest
// reads them from a metre away on any display.
int StatusLinePixelHeight(int windowHeight);

// Measures text set in the kiosk's line font at a pixel height.
struct KioskTextMeasure {
    // The width of `text` and the height of one row, in pixels.
    std::function<wxSize(const wxString& text, int pixelHeight)> extent;
    // The widths of every prefix of `text` (as PrefixWidthMeasure).
    std::function<std::vector<int>(const wxString& text, int pixelHeight)> prefixWidths;
};

// A status or failure line laid out for the display.
struct KioskLineLayout {
    // The font's pixel height and the height of one row.
    int pixelHeight = 0;
    int rowHeight = 0;
    // The widest row with the margin at both ends: what the line covers.
    int width = 0;
    // Top to bottom; none for an empty text.
    std::vector<wxString> rows;
};

// The black margin at each end of a kiosk line set at `pixelHeight`.
int KioskLineMargin(int pixelHeight);

// Lays `text` out so that every row, with its margins, fits `width`: on one
// row at `pixelHeight` when it fits, else wrapped at spaces onto two rows of
// even length at that size; a longer text is made smaller, never below half the size (nor
// 16 pixels), until it fits on three rows, and at that smallest size takes
// as many rows as it needs, as long as they fit `room`, the height in pixels
// the rows may take; rows taller than that are made smaller still (down to 1
// pixel) until they fit it. A word wider than a row (a path) is broken after
// a "/" where it can be, else where the row ends. Spaces at the ends of the
// text and of each row are dropped. Each size tried measures the text once
// (its prefix widths) and one row height; the rows chosen are measured once
// more for the width: so the longest text a setting takes is fitted in a few
// dozen measurements.
KioskLineLayout FitKioskLine(const wxString& text, int width, int pixelHeight,
                             const KioskTextMeasure& measure, int room = INT_MAX);

// What tells the versions of a screen file apart: a screen kept decoded is
// shown again only while its file's stamp is the same. Another file renamed
// over it changes the stamp, and so does a rewrite of the same size, down to
// the nanosecond of its modification.
struct ScreenFileStamp {
    bool exists = false;   // anything at all is there
    bool regular = false;  // a regular file (after links)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t bytes = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const ScreenFileStamp& other) const;
    bool operator!=(const ScreenFileStamp& other) const { return !(*this == other); }
};
ScreenFileStamp StampOfScreenFile(const wxString& path);
