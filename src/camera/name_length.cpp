/*
 * Measures and cuts wxString text by its UTF-8 byte length, one character at a time, so a cut
 * always falls between characters. CharBytes gives the encoded size of one code point. Utf8Length
 * adds these sizes up, and CutToBytes stops before the first character that would go over the
 * budget. FitFileName keeps the extension whole, and FitNameLevels applies these rules to each
 * "/"-separated level of a path.
 */
#include "camera/name_length.h"

namespace {

size_t CharBytes(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    // The UTF-8 ranges: 'é' (0xE9) takes 2 bytes, '€' (0x20AC) takes 3, and code points from
    // 0x10000 take 4.
    if (code < 0x80)
        return 1;
    if (code < 0x800)
        return 2;
    if (code < 0x10000)
        return 3;
    return 4;
}

}  // namespace

size_t Utf8Length(const wxString& text)
{
    size_t bytes = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        bytes += CharBytes(*it);
    return bytes;
}

wxString CutToBytes(const wxString& text, size_t maxBytes)
{
    size_t bytes = 0;
    size_t chars = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++chars) {
        bytes += CharBytes(*it);
        // The character that goes over is left out. For "aé" with maxBytes 2, 'a' brings the count
        // to 1 and 'é' to 3, which is more than 2, so "a" is returned.
        if (bytes > maxBytes)
            return text.Left(chars);
    }
    return text;
}

wxString FitFileName(const wxString& name, size_t maxBytes)
{
    if (Utf8Length(name) <= maxBytes)
        return name;
    const size_t dot = name.rfind('.');
    // A leading dot, as in ".profile", does not start an extension.
    const wxString ext = dot == wxString::npos || dot == 0 ? wxString() : name.Mid(dot);
    const size_t extBytes = Utf8Length(ext);
    if (extBytes >= maxBytes)
        return CutToBytes(name, maxBytes);
    // Example: a 300-byte name ending in ".jpg" with maxBytes 255 keeps 251 bytes of its stem plus
    // the 4 bytes of ".jpg".
    return CutToBytes(name.Left(name.length() - ext.length()), maxBytes - extBytes) + ext;
}

wxString FitNameLevels(const wxString& path)
{
    wxString fitted;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        if (slash == wxString::npos) {
            fitted += FitFileName(path.Mid(start));
            return fitted;
        }
        fitted += CutToBytes(path.Mid(start, slash - start), kMaxFileNameBytes) + "/";
        start = slash + 1;
    }
}
