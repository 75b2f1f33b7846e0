// Text measured as the toolkit measures it in a font that draws "fi" and
// "fl" as one glyph: the widths of a text's prefixes come one per glyph, not
// one per character, and the last is repeated for the characters left over,
// so that after each joined pair every width stands for a later character.
// A text measured on its own is measured right: its last width is its width.
#pragma once

#include <wx/string.h>

#include <vector>

// `unit` pixels a character; a joined pair is one glyph of 3 / 2 units.
inline std::vector<int> JoinedGlyphPrefixes(const wxString& text, int unit)
{
    std::vector<int> widths;
    int width = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const bool joined =
            text[i] == wxS('f') && i + 1 < text.length() && (text[i + 1] == wxS('i') || text[i + 1] == wxS('l'));
        width += joined ? unit * 3 / 2 : unit;
        widths.push_back(width);
        if (joined)
            ++i;
    }
    while (widths.size() < text.length())
        widths.push_back(width);
    return widths;
}

inline int JoinedGlyphWidth(const wxString& text, int unit)
{
    const std::vector<int> widths = JoinedGlyphPrefixes(text, unit);
    return widths.empty() ? 0 : widths.back();
}

// A line of words with a joined pair in nearly every word, `length`
// characters long.
inline wxString WordsWithJoinedGlyphs(size_t length)
{
    wxString text;
    while (text.length() < length)
        text += "Fill the file, find the flowers of the field and fly ";
    text.Truncate(length);
    return text;
}
