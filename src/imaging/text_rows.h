// Breaking a line of words into rows of a given width: the rule shared by the
// main window's status line and the kiosk's lines. A line is measured once in
// a font (the widths of all its prefixes, in one call); every row tried after
// that is measured by arithmetic, so that fitting the longest text a setting
// takes costs a few measurements, not one for each row tried; the rows chosen
// are then measured once more, each on its own (FitRowsMeasured).
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The widths in one font of the prefixes of `text`: element i is the width in
// pixels of its first i + 1 characters (the toolkit's partial text extents).
using PrefixWidthMeasure = std::function<std::vector<int>(const wxString& text)>;

// What ends the last row of a line that is not shown whole: "…".
wxString RowEllipsis();

// A line's words, joined by single spaces, with the widths of its prefixes in
// one font.
class MeasuredLine {
public:
    // `text` is split at spaces, tabs and line ends; `measure` is asked once,
    // for the joined words. Widths the measurer leaves out (characters a font
    // draws as one) count as the widest before them; a width never decreases.
    MeasuredLine(const wxString& text, const PrefixWidthMeasure& measure);

    // The words with one space between each two.
    const wxString& Text() const { return m_text; }
    bool Empty() const { return m_text.empty(); }
    // The width of the characters [from, to) of Text().
    int Width(size_t from, size_t to) const { return m_prefix[to] - m_prefix[from]; }
    // The end of the longest run of characters from `from`, at most `end`,
    // that is at most `room` wide; from + 1 at least (a row takes one
    // character however narrow it is).
    size_t FitFrom(size_t from, size_t end, int room) const;

    // Each word as [begin, end) of Text(), in order.
    struct Word {
        size_t begin;
        size_t end;
    };
    const std::vector<Word>& Words() const { return m_words; }

private:
    wxString m_text;
    std::vector<Word> m_words;
    // m_prefix[i]: the width of the first i characters of m_text.
    std::vector<int> m_prefix;
};

// A row: the characters [from, to) of a measured line's Text().
struct RowSpan {
    size_t from = 0;
    size_t to = 0;
    bool operator==(const RowSpan& other) const { return from == other.from && to == other.to; }
};

// Greedy wrap of `line` into rows at most `room` wide: as many words as fit on
// each row, broken at the spaces (which no row keeps at its ends). A word
// wider than a row goes on rows of its own, broken after the last "/" that
// fits (a path reads by its folders), else after the last character that
// fits; each row takes one character at least, so a row narrower than a
// character still ends. No more than `maxRows` rows are made: the rest of
// the line is then left out.
std::vector<RowSpan> WrapLine(const MeasuredLine& line, int room, size_t maxRows = SIZE_MAX);

// The texts of `rows` of `line`.
std::vector<wxString> RowTexts(const MeasuredLine& line, const std::vector<RowSpan>& rows);

// The width in pixels of a row's text as it is drawn on its own.
using RowWidthMeasure = std::function<int(const wxString& row)>;

// `rows` of `line`, each measured on its own by `rowWidth`, as it is drawn.
// A line's prefix widths are not always its rows' own: where a font draws
// letters as one glyph ("fi", "fl"), the toolkit gives fewer widths than
// characters, and every width after that stands for a later character, so
// that the last rows of a long line measure far wider than the line said. A
// row wider than `room` is broken again by its own measurements: as many
// whole words on each row as measure within room, else as many characters of
// the first (after a "/" where one fits), one at least. A row that fits is
// kept, measured once. `widths`, when not null, receives the measured width
// of each row returned.
std::vector<RowSpan> FitRowsMeasured(const MeasuredLine& line, const std::vector<RowSpan>& rows, int room,
                                     const RowWidthMeasure& rowWidth, std::vector<int>* widths = nullptr);

// A line laid out on a bounded number of rows.
struct BoundedRows {
    std::vector<wxString> rows;
    // Some of the line is not shown: the last row ends with RowEllipsis().
    bool cut = false;
};

// `line` on at most `maxRows` rows (one at least) of at most `room`: as
// WrapLine has it where that many rows hold the whole line. Else the rows
// before the last are WrapLine's, and the last takes as many whole words of
// what is left as fit beside "…" (`ellipsisWidth` wide), or where not even
// the first word does, as many of its characters (one at least), and ends
// with "…". With `rowWidth`, the rows are measured on their own as well
// (FitRowsMeasured), and so is the last before its "…".
BoundedRows WrapLineWithin(const MeasuredLine& line, int room, size_t maxRows, int ellipsisWidth,
                           const RowWidthMeasure& rowWidth = {});

// Where a tooltip may lie: rows at most `width` pixels wide, at most `rows`
// of them.
struct ToolTipRoom {
    int width = 0;
    size_t rows = 0;
    bool operator==(const ToolTipRoom& other) const { return width == other.width && rows == other.rows; }
    bool operator!=(const ToolTipRoom& other) const { return !(*this == other); }
};

// The room of a tooltip on a display area `display` pixels large, in a font
// whose average character is `charWidth` wide and whose rows are `rowHeight`
// high. Its height is at most half the display's less the tooltip's frame,
// so that it lies wholly above or below the pointer wherever that is; its
// rows are no wider than the display less the frame, nor than
// kToolTipChars average characters (the toolkit wraps a tooltip's longer
// rows again itself, and the rows would no longer be counted). Two rows at
// least, and one pixel.
ToolTipRoom ToolTipRoomOn(const wxSize& display, int charWidth, int rowHeight);
inline constexpr int kToolTipChars = 60;

// A tooltip for `line`: its rows as WrapLine makes them in `room.width`, one
// a line. Where they are more than `room.rows`, the first `room.rows` - 1 and
// then "… and N more lines", N the rows left out: a tooltip is measured and
// drawn whole by the toolkit at every hover, and one larger than the display
// is not shown at all. With `rowWidth`, the rows that may be shown are
// measured on their own as well (FitRowsMeasured), so that none is wider
// than the room and the toolkit wraps none of them again; the rows after
// them are counted by the line's widths.
wxString ToolTipText(const MeasuredLine& line, const ToolTipRoom& room, const RowWidthMeasure& rowWidth = {});
