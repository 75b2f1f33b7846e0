/*
 * Encodes text into a byte-limited string through a wxMBConv, and joins the known exposure values
 * and comment into one summary line. Each part of the summary, except the first present one, adds
 * its separator only when something comes before it.
 */
#include "imaging/exif_text.h"

#include <wx/intl.h>

std::string ExifEncodeText(const wxString& text, size_t maxBytes, const wxMBConv& conv)
{
    std::string out;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar ch = *it;
        if (ch.GetValue() == 0)
            break;
        // One character at a time, so that a failure costs only that character
        // and the cut can never split a multi-byte sequence.
        const wxCharBuffer encoded = wxString(ch).mb_str(conv);
        const std::string piece = encoded.length() > 0
            ? std::string(encoded.data(), encoded.length()) : std::string("?");
        // Stops at the first piece that does not fit, so the result is always a prefix. With
        // maxBytes 5 and three 2-byte pieces, it ends at 4 bytes.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
    }
    return out;
}

wxString ExposureSummaryText(const wxString& exposure, const wxString& fNumber, int iso,
                             const wxString& comment)
{
    wxString summary;
    if (!exposure.empty())
        summary = exposure + _("sec");
    double aperture = 0;
    // The f-number must parse as a C-locale double above 0. For example, "abc" or "0" drops the
    // part, but the shown text is fNumber as given.
    if (!fNumber.empty() && fNumber.ToCDouble(&aperture) && aperture > 0)
    {
        if (!summary.empty())
            summary += _(" @ ");
        summary += _("F") + fNumber;
    }
    if (iso != 0)
    {
        if (!summary.empty())
            summary += _(", ");
        summary += wxString::Format(_("ISO %d"), iso);
    }
    if (!comment.empty())
    {
        wxString shown = comment;
        // Escaping keeps the summary on a single line.
        shown.Replace("\n", "\\n");
        shown.Replace("\r", "\\r");
        if (!summary.empty())
            summary += _(" ");
        summary += _("'") + shown + _("'");
    }
    return summary;
}
