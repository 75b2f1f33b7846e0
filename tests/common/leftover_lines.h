// The longest status text a start makes: what it says of sixteen leftovers of
// killed downloads (whole, RAW and cut short ones, in deep folders), each
// line as the start words it, joined as on the status line: the counts, then
// the lost ones, the RAW ones and the whole ones.
#pragma once

#include <wx/string.h>

inline wxString SixteenLeftoversSaid()
{
    wxString lost, raw, kept;
    const auto join = [](wxString& text, const wxString& line) { text += (text.empty() ? "" : " - ") + line; };
    for (int i = 1; i <= 16; ++i) {
        const wxString path = wxString::Format("/home/operator/Pictures/Calvexa/2026-12-13/IMG_%04d", i);
        if (i % 3 == 0)
            join(kept, "A download interrupted when the program last stopped was whole and is kept as " + path + ".JPG");
        else if (i % 3 == 1)
            join(lost, "A download interrupted when the program last stopped was cut short and is lost: " + path + ".JPG");
        else
            join(raw, "A RAW download interrupted when the program last stopped is kept as " + path +
                          ".CR2 with the bytes it had: it may be cut short");
    }
    return "Files interrupted when the program last stopped: 6 cut short and lost, 5 RAW kept that may be cut "
           "short, 5 kept whole - " + lost + " - " + raw + " - " + kept;
}
