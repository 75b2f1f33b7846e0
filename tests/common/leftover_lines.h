// The longest status text a start makes: what it says of sixteen leftovers of
// killed downloads (whole, RAW and cut short ones, in deep folders), each
// line as the start words it, joined as on the status line.
#pragma once

#include <wx/string.h>

inline wxString SixteenLeftoversSaid()
{
    wxString said;
    for (int i = 1; i <= 16; ++i) {
        const wxString path = wxString::Format("/home/operator/Pictures/Calvexa/2026-12-13/IMG_%04d", i);
        wxString line;
        if (i % 3 == 0)
            line = "A download interrupted when the program last stopped was whole and is kept as " + path + ".JPG";
        else if (i % 3 == 1)
            line = "A download interrupted when the program last stopped was cut short and is lost: " + path + ".JPG";
        else
            line = "A RAW download interrupted when the program last stopped is kept as " + path +
                   ".CR2 with the bytes it had: it may be cut short";
        said += (said.empty() ? "" : " - ") + line;
    }
    return said;
}
