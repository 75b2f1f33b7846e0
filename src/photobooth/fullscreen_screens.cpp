#include "photobooth/fullscreen_screens.h"

#include "imaging/text_rows.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/filefn.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

wxString ScreenSoundFile(const wxString& screenPath)
{
    if (screenPath.length() <= 4)
        return wxString();
    const wxString stem = screenPath.Left(screenPath.length() - 4);
    for (const wxString& ext : {_(".mp3"), _(".MP3"), _(".wav"), _(".WAV")}) {
        if (wxFileName::FileExists(stem + ext))
            return stem + ext;
    }
    return wxString();
}

std::optional<int> GreenscreenShotNumber(const wxString& path, int numberOfImages,
                                         int shotsRemaining)
{
    if (path.Contains(_("/ready.jpg")))
        return 1;
    const size_t length = path.length();
    const bool countdown = length >= 6 && wxIsdigit(path[length - 5]);
    if (countdown || path.empty())
        return numberOfImages - shotsRemaining + 1;
    return std::nullopt;
}

bool EvfAllowedOnScreen(const EvfScreenState& s)
{
    if (s.suppressAfterFirstShot && 0 < s.shotsRemaining && s.shotsRemaining != s.numberOfImages)
        return false;
    if (s.displayCountdown >= 1)
        return false;
    if (s.screenPath.Contains(_("/release.jpg")))
        return false;
    if (s.screenPath.Contains(_("/printing_confirmed.jpg")))
        return false;
    if (s.screenPath.Contains(_("/processing.jpg")) && s.suppressDuringPrinting)
        return false;
    return true;
}

wxPoint PhotoboothTextPosition(int w, int h, int tw, int th, bool evfOn, int evfHeight)
{
    int y = (h - th) / 2;
    if (evfOn && 0 < evfHeight && evfHeight < h)
        y = evfHeight + ((h - evfHeight - th) * 2) / 5;
    return wxPoint((w - tw) / 2, y);
}

ScreenPaintPlan PlanScreenImage(const wxSize& window, const wxSize& image, int evfWidth,
                                int evfHeight)
{
    ScreenPaintPlan plan;
    const int w = window.x, h = window.y, bw = image.x, bh = image.y;
    auto copy = [&plan](int x, int y, int cw, int ch) {
        plan.copies.push_back({wxRect(x, y, cw, ch), wxPoint(x, y)});
    };
    if (evfHeight > 0) {
        if (evfWidth < w) {
            const int margin = (w - evfWidth) / 2;
            copy(0, 0, margin, evfHeight);
            if (evfWidth + margin < bw)
                copy(evfWidth + margin, 0, margin, evfHeight);
        }
        if (evfHeight < bh)
            copy(0, evfHeight, bw, bh - evfHeight);
        if (bw < w)
            plan.fills.push_back(wxRect(bw, 0, w - bw, h));
        if (bh < h)
            plan.fills.push_back(wxRect(0, bh, w, h - bh));
    } else {
        copy(0, 0, bw, bh);
        if (bh < h)
            plan.fills.push_back(wxRect(0, bh, bw, h - bh));
        if (bw < w)
            plan.fills.push_back(wxRect(bw, 0, w - bw, h));
    }
    plan.warnSmallScreen = bw < w || bh < h;
    return plan;
}

ScreenPaintPlan PlanPhoto(const wxSize& window, const wxSize& photo)
{
    ScreenPaintPlan plan;
    const int w = window.x, h = window.y, pw = photo.x, ph = photo.y;
    if (pw <= 0 || ph <= 0) {
        plan.fills.push_back(wxRect(0, 0, w, h));
        return plan;
    }
    const int x = pw < w ? (w - pw) / 2 : 0;
    const int y = ph < h ? (h - ph) / 2 : 0;
    plan.copies.push_back({wxRect(0, 0, pw, ph), wxPoint(x, y)});
    plan.fills.push_back(wxRect(x, 0, pw, y));
    plan.fills.push_back(wxRect(x, y + ph, pw, h - y - ph));
    plan.fills.push_back(wxRect(0, 0, x, h));
    plan.fills.push_back(wxRect(x + pw, 0, w - x - pw, h));
    return plan;
}

wxString SmallScreenWarning(const wxSize& image, const wxSize& window)
{
    return wxString::Format(_(" WARNING: image size (%dx%d) is smaller than screen size (%dx%d) "),
                            image.x, image.y, window.x, window.y);
}

wxString StatusLineText(const wxString& text, int copies)
{
    if (text.empty())
        return wxString::Format(_("Copies: %d"), copies);
    return wxS("  ") + text + wxS("  ");
}

int StatusLinePixelHeight(int windowHeight)
{
    constexpr int kMinimum = 16;
    return windowHeight / 20 > kMinimum ? windowHeight / 20 : kMinimum;
}

namespace {

// Rows a line may take at the size asked for, and at a smaller size.
constexpr size_t kRowsAtFullSize = 2;
constexpr size_t kRowsWhenSmaller = 3;

// The line laid out at one size: its rows as parts of the measured line.
struct KioskRowsAt {
    int pixelHeight = 0;
    int rowHeight = 0;
    std::shared_ptr<const MeasuredLine> line;
    std::vector<RowSpan> rows;
    // Each row's width as drawn, once the rows are measured (MeasureRows).
    std::vector<int> widths;
};

// The layout at the largest size from `best`'s up to `high` that `fits`,
// each size tried laid out by `layAt`; `best` where no larger size fits.
// Whether a size fits is taken as monotone in the size.
template <typename LayAt, typename Fits>
KioskRowsAt LargestFitting(KioskRowsAt best, int high, const LayAt& layAt, const Fits& fits)
{
    int low = best.pixelHeight;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        KioskRowsAt candidate = layAt(middle);
        if (fits(candidate)) {
            best = std::move(candidate);
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

}  // namespace

int KioskLineMargin(int pixelHeight)
{
    return std::max(1, pixelHeight / 2);
}

KioskLineLayout FitKioskLine(const wxString& text, int width, int pixelHeight,
                             const KioskTextMeasure& measure, int room)
{
    pixelHeight = std::max(1, pixelHeight);
    const auto widestAt = [width](int height) { return std::max(1, width - 2 * KioskLineMargin(height)); };

    // Measured once at each size tried; every room tried at that size is
    // then arithmetic on the prefix widths.
    auto lay = [&](int height) {
        KioskRowsAt at;
        at.pixelHeight = height;
        at.rowHeight = measure.extent(wxS("Ag"), height).y;
        at.line = std::make_shared<const MeasuredLine>(
            text, [&](const wxString& words) { return measure.prefixWidths(words, height); });
        const int widest = widestAt(height);
        at.rows = WrapLine(*at.line, widest);
        // Rows of even length rather than a word left alone on the last: the
        // narrowest room that still takes no more rows.
        if (at.rows.size() > 1) {
            const size_t rows = at.rows.size();
            int low = 1, high = widest;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (WrapLine(*at.line, middle, rows + 1).size() <= rows)
                    high = middle;
                else
                    low = middle + 1;
            }
            at.rows = WrapLine(*at.line, low);
        }
        return at;
    };

    // The rows as they are drawn, each measured on its own: one wider than
    // the prefix widths said is broken again (FitRowsMeasured).
    const auto measureRows = [&](KioskRowsAt& at) {
        const int height = at.pixelHeight;
        at.rows = FitRowsMeasured(
            *at.line, at.rows, widestAt(height), [&](const wxString& row) { return measure.extent(row, height).x; },
            &at.widths);
    };
    const auto tall = [room](const KioskRowsAt& at) {
        return room >= 1 && static_cast<long long>(at.rowHeight) * static_cast<long long>(at.rows.size()) > room;
    };
    const auto notTall = [&tall](const KioskRowsAt& at) { return !tall(at); };

    // Below the smallest size a text still taller than the room shrinks
    // until its rows fit it, so that no row runs off the display.
    const auto fitRoom = [&](KioskRowsAt laid) {
        if (!tall(laid))
            return laid;
        return LargestFitting(lay(1), laid.pixelHeight - 1, lay, notTall);
    };

    // The size the text takes, found with as few sizes tried as the search
    // needs.
    const auto choose = [&]() {
        KioskRowsAt full = lay(pixelHeight);
        if (full.line->Empty() || full.rows.size() <= kRowsAtFullSize)
            return fitRoom(std::move(full));
        // The largest smaller size at which the text takes three rows at
        // most; fewer rows at a smaller size are taken as monotone in the
        // size.
        const int smallest = std::min(pixelHeight, std::max(16, pixelHeight / 2));
        KioskRowsAt best = lay(smallest);
        if (best.rows.size() > kRowsWhenSmaller)
            return fitRoom(std::move(best));
        return fitRoom(LargestFitting(std::move(best), pixelHeight - 1, lay, [](const KioskRowsAt& at) {
            return at.rows.size() <= kRowsWhenSmaller;
        }));
    };

    KioskRowsAt chosen = choose();
    measureRows(chosen);
    // Rows broken again that no longer fit the room: smaller still, each
    // size tried measured the same way. A few rows more need a size or two
    // less: the sizes are tried downwards in growing steps, then searched
    // between the last that was too tall and the first that fits.
    if (tall(chosen) && chosen.pixelHeight > 1) {
        const auto layMeasured = [&](int height) {
            KioskRowsAt at = lay(height);
            measureRows(at);
            return at;
        };
        int tallAt = chosen.pixelHeight;
        int step = 1;
        KioskRowsAt best;
        for (;;) {
            best = layMeasured(std::max(1, tallAt - step));
            if (!tall(best) || best.pixelHeight == 1)
                break;
            tallAt = best.pixelHeight;
            step *= 2;
        }
        chosen = LargestFitting(std::move(best), tallAt - 1, layMeasured, notTall);
    }
    KioskLineLayout layout;
    layout.pixelHeight = chosen.pixelHeight;
    layout.rowHeight = chosen.rowHeight;
    layout.rows = RowTexts(*chosen.line, chosen.rows);
    // What the line covers is what its widest row measured as drawn.
    for (const int rowWidth : chosen.widths)
        layout.width = std::max(layout.width, rowWidth + 2 * KioskLineMargin(chosen.pixelHeight));
    return layout;
}

bool ScreenFileStamp::operator==(const ScreenFileStamp& other) const
{
    return exists == other.exists && regular == other.regular && device == other.device && inode == other.inode &&
           bytes == other.bytes && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

ScreenFileStamp StampOfScreenFile(const wxString& path)
{
    ScreenFileStamp stamp;
    wxStructStat st;
    if (path.empty() || wxStat(path, &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.bytes = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}
