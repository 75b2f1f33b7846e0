#include "imaging/text_rows.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

bool BreaksWords(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The end of the longest run of Text() from `from`, at most `end`, whose own
// measured width is at most `room`: whole words where the first fits, else
// as many characters of the first as fit (after its last "/" that fits, not
// at one that starts the run), one at least. Widths are taken to grow with
// the run, so that a few measurements find it. `width` receives the width
// measured for the run returned.
size_t FitMeasured(const MeasuredLine& line, size_t from, size_t end, int room, const RowWidthMeasure& rowWidth,
                   int& width)
{
    const wxString& text = line.Text();
    const auto measure = [&](size_t to) { return rowWidth(text.Mid(from, to - from)); };
    // The ends of the words in the run, the last cut at `end`; the first is
    // that of the word `from` is in.
    std::vector<size_t> ends;
    const std::vector<MeasuredLine::Word>& words = line.Words();
    for (auto word = std::partition_point(words.begin(), words.end(),
                                          [from](const MeasuredLine::Word& w) { return w.end <= from; });
         word != words.end() && word->begin < end; ++word)
        ends.push_back(std::min(word->end, end));
    if (ends.empty())
        ends.push_back(end);
    // How many of the ends fit; the last that fit was measured last.
    size_t fit = 0, over = ends.size() + 1;
    while (fit + 1 < over) {
        const size_t middle = fit + (over - fit) / 2;
        const int measured = measure(ends[middle - 1]);
        if (measured <= room) {
            fit = middle;
            width = measured;
        } else {
            over = middle;
        }
    }
    if (fit > 0)
        return ends[fit - 1];
    // Not even the first word: the most of its characters that fit.
    size_t low = from + 1, high = ends[0];
    while (low + 1 < high) {
        const size_t middle = low + (high - low) / 2;
        if (measure(middle) <= room)
            low = middle;
        else
            high = middle;
    }
    for (size_t slash = low - 1; slash > from; --slash) {
        if (text[slash] == wxS('/')) {
            low = slash + 1;
            break;
        }
    }
    width = measure(low);
    return low;
}

}  // namespace

wxString RowEllipsis()
{
    return wxString(wxUniChar(0x2026));
}

MeasuredLine::MeasuredLine(const wxString& text, const PrefixWidthMeasure& measure)
{
    const size_t n = text.length();
    size_t i = 0;
    while (i < n) {
        while (i < n && BreaksWords(text[i]))
            ++i;
        if (i >= n)
            break;
        size_t j = i;
        while (j < n && !BreaksWords(text[j]))
            ++j;
        if (!m_text.empty())
            m_text += wxS(' ');
        const size_t begin = m_text.length();
        m_text.append(text, i, j - i);
        m_words.push_back({begin, m_text.length()});
        i = j;
    }
    m_prefix.assign(m_text.length() + 1, 0);
    if (m_text.empty())
        return;
    const std::vector<int> widths = measure(m_text);
    int last = 0;
    for (size_t k = 0; k < m_text.length(); ++k) {
        if (k < widths.size())
            last = std::max(last, widths[k]);
        m_prefix[k + 1] = last;
    }
}

size_t MeasuredLine::FitFrom(size_t from, size_t end, int room) const
{
    // The prefix widths never decrease: the first that passes the limit ends
    // the run.
    const std::int64_t limit = std::int64_t(m_prefix[from]) + room;
    const auto first = m_prefix.begin() + static_cast<std::ptrdiff_t>(from + 1);
    const auto last = m_prefix.begin() + static_cast<std::ptrdiff_t>(end + 1);
    const auto past = std::upper_bound(first, last, limit,
                                       [](std::int64_t value, int width) { return value < width; });
    const size_t to = static_cast<size_t>(past - m_prefix.begin()) - 1;
    return std::max(to, from + 1);
}

std::vector<RowSpan> WrapLine(const MeasuredLine& line, int room, size_t maxRows)
{
    std::vector<RowSpan> rows;
    const wxString& text = line.Text();
    RowSpan row;
    bool open = false;
    for (const MeasuredLine::Word& word : line.Words()) {
        if (rows.size() >= maxRows)
            return rows;
        if (open && line.Width(row.from, word.end) <= room) {
            row.to = word.end;
            continue;
        }
        if (open) {
            rows.push_back(row);
            open = false;
            if (rows.size() >= maxRows)
                return rows;
        }
        size_t from = word.begin;
        while (from < word.end && line.Width(from, word.end) > room) {
            size_t to = line.FitFrom(from, word.end, room);
            for (size_t slash = to - 1; slash > from; --slash) {
                if (text[slash] == wxS('/')) {
                    to = slash + 1;
                    break;
                }
            }
            rows.push_back({from, to});
            from = to;
            if (rows.size() >= maxRows)
                return rows;
        }
        if (from < word.end) {
            row = {from, word.end};
            open = true;
        }
    }
    if (open && rows.size() < maxRows)
        rows.push_back(row);
    return rows;
}

std::vector<wxString> RowTexts(const MeasuredLine& line, const std::vector<RowSpan>& rows)
{
    std::vector<wxString> texts;
    texts.reserve(rows.size());
    for (const RowSpan& row : rows)
        texts.push_back(line.Text().Mid(row.from, row.to - row.from));
    return texts;
}

std::vector<RowSpan> FitRowsMeasured(const MeasuredLine& line, const std::vector<RowSpan>& rows, int room,
                                     const RowWidthMeasure& rowWidth, std::vector<int>* widths)
{
    const wxString& text = line.Text();
    std::vector<RowSpan> fitted;
    fitted.reserve(rows.size());
    if (widths)
        widths->clear();
    for (const RowSpan& row : rows) {
        const int measured = rowWidth(text.Mid(row.from, row.to - row.from));
        if (measured <= room || row.to - row.from <= 1) {
            fitted.push_back(row);
            if (widths)
                widths->push_back(measured);
            continue;
        }
        size_t from = row.from;
        while (from < row.to) {
            int width = 0;
            const size_t to = FitMeasured(line, from, row.to, room, rowWidth, width);
            fitted.push_back({from, to});
            if (widths)
                widths->push_back(width);
            from = to;
            while (from < row.to && text[from] == wxS(' '))
                ++from;
        }
    }
    return fitted;
}

BoundedRows WrapLineWithin(const MeasuredLine& line, int room, size_t maxRows, int ellipsisWidth,
                           const RowWidthMeasure& rowWidth)
{
    maxRows = std::max<size_t>(1, maxRows);
    BoundedRows bounded;
    std::vector<RowSpan> rows = WrapLine(line, room, maxRows + 1);
    const bool whole = rows.size() <= maxRows;
    if (rowWidth) {
        // The rows after the last shown only tell that there are more.
        rows.resize(std::min(rows.size(), maxRows));
        rows = FitRowsMeasured(line, rows, room, rowWidth);
    }
    if (whole && rows.size() <= maxRows) {
        bounded.rows = RowTexts(line, rows);
        return bounded;
    }
    rows.resize(maxRows);
    const size_t from = rows.back().from;
    const int left = room - ellipsisWidth;
    const std::vector<MeasuredLine::Word>& words = line.Words();
    // The word the last row starts in (at its beginning, or inside a word
    // broken over rows).
    auto word = std::partition_point(words.begin(), words.end(),
                                     [from](const MeasuredLine::Word& w) { return w.end <= from; });
    size_t to = from;
    for (auto next = word; next != words.end() && line.Width(from, next->end) <= left; ++next)
        to = next->end;
    if (to == from)
        to = line.FitFrom(from, word->end, left);
    if (rowWidth && rowWidth(line.Text().Mid(from, to - from)) > left) {
        int width = 0;
        to = FitMeasured(line, from, to, left, rowWidth, width);
    }
    rows.back().to = to;
    bounded.rows = RowTexts(line, rows);
    bounded.rows.back() += RowEllipsis();
    bounded.cut = true;
    return bounded;
}

ToolTipRoom ToolTipRoomOn(const wxSize& display, int charWidth, int rowHeight)
{
    // The toolkit's frame around a tooltip's text (border and padding), on
    // each side, with some to spare.
    constexpr int kFrame = 16;
    ToolTipRoom room;
    const int wide = std::min(display.x - 2 * kFrame, kToolTipChars * std::max(charWidth, 1));
    room.width = std::max(wide, 1);
    const int high = display.y / 2 - 2 * kFrame;
    room.rows = rowHeight > 0 && high > 0 ? static_cast<size_t>(high / rowHeight) : 0;
    room.rows = std::max<size_t>(room.rows, 2);
    return room;
}

wxString ToolTipText(const MeasuredLine& line, const ToolTipRoom& room, const RowWidthMeasure& rowWidth)
{
    std::vector<RowSpan> rows = WrapLine(line, room.width);
    const size_t most = std::max<size_t>(room.rows, 2);
    // Only the rows that may be shown are measured on their own: the rows
    // after them are counted as the line's widths wrap them, so that a text
    // of a thousand lines costs no more measurements than a tooltip's rows.
    if (rowWidth) {
        const auto measured = static_cast<std::ptrdiff_t>(rows.size() > most ? most - 1 : rows.size());
        std::vector<RowSpan> fitted =
            FitRowsMeasured(line, std::vector<RowSpan>(rows.begin(), rows.begin() + measured), room.width, rowWidth);
        fitted.insert(fitted.end(), rows.begin() + measured, rows.end());
        rows = std::move(fitted);
    }
    const size_t shown = rows.size() <= most ? rows.size() : most - 1;
    wxString text;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += wxS('\n');
        text += line.Text().Mid(rows[i].from, rows[i].to - rows[i].from);
    }
    if (shown < rows.size())
        text += wxS('\n') + RowEllipsis() + wxString::Format(_(" and %zu more lines"), rows.size() - shown);
    return text;
}
