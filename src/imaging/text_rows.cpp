#include "imaging/text_rows.h"

std::vector<wxString> WrapWordsIntoRows(const std::vector<wxString>& words,
                                        const std::function<bool(const wxString&)>& fits)
{
    std::vector<wxString> rows;
    wxString row;
    for (const wxString& word : words) {
        const wxString longer = row.empty() ? word : row + wxS(" ") + word;
        if (fits(longer)) {
            row = longer;
            continue;
        }
        if (!row.empty())
            rows.push_back(row);
        wxString rest = word;
        while (!fits(rest)) {
            size_t take = 1;
            while (take < rest.length() && fits(rest.Left(take + 1)))
                ++take;
            const size_t slash = rest.Left(take).find_last_of(wxS('/'));
            if (slash != wxString::npos && slash > 0 && slash + 1 < take)
                take = slash + 1;
            rows.push_back(rest.Left(take));
            rest = rest.Mid(take);
        }
        row = rest;
    }
    if (!row.empty())
        rows.push_back(row);
    return rows;
}
