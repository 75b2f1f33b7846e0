#include "photobooth_settings/profile_font.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

namespace {

bool ToInt(const wxString& text, int min, int max, int& value)
{
    long parsed = 0;
    if (!text.ToLong(&parsed) || parsed < min || parsed > max)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

wxFontFamily Family(int value)
{
    if (value >= wxFONTFAMILY_DEFAULT && value <= wxFONTFAMILY_TELETYPE)
        return static_cast<wxFontFamily>(value);
    return wxFONTFAMILY_DEFAULT;
}

wxFontStyle Style(int value)
{
    switch (value) {
    case wxFONTSTYLE_ITALIC:
        return wxFONTSTYLE_ITALIC;
    case wxFONTSTYLE_SLANT:
        return wxFONTSTYLE_SLANT;
    default:
        return wxFONTSTYLE_NORMAL;
    }
}

// Older writers used 90 normal, 91 light and 92 bold; newer ones the
// numeric weights 1 to 1000.
int Weight(int value)
{
    switch (value) {
    case 90:
        return wxFONTWEIGHT_NORMAL;
    case 91:
        return wxFONTWEIGHT_LIGHT;
    case 92:
        return wxFONTWEIGHT_BOLD;
    default:
        return value >= 1 && value <= 1000 ? value : int(wxFONTWEIGHT_NORMAL);
    }
}

wxFontEncoding Encoding(int value)
{
    if (value >= wxFONTENCODING_SYSTEM && value < wxFONTENCODING_MAX)
        return static_cast<wxFontEncoding>(value);
    return wxFONTENCODING_DEFAULT;
}

bool FromFields(const wxString& text, wxFont& font, const wxString& name, HeldValues* held)
{
    wxArrayString fields = wxStringTokenize(text, wxS(";"), wxTOKEN_RET_EMPTY_ALL);
    if (fields.size() < 8 || fields[0] != wxS("0"))
        return false;
    // A face name holding ";" spans the fields between weight/underline and
    // the encoding.
    wxString face = fields[6];
    for (size_t i = 7; i + 1 < fields.size(); ++i)
        face += wxS(";") + fields[i];
    int family = 0, style = 0, weight = 0, underlined = 0, encoding = 0;
    long long size = 0;
    if (!fields[1].ToLongLong(&size) || size < 1 || !ToInt(fields[2], -1000000, 1000000, family)
        || !ToInt(fields[3], -1000000, 1000000, style)
        || !ToInt(fields[4], -1000000, 1000000, weight) || !ToInt(fields[5], 0, 1, underlined)
        || !ToInt(fields.back(), -1000000, 1000000, encoding))
        return false;
    // Held before the toolkit sees it: a huge size makes text vanish.
    HeldValues sizes;
    wxFontInfo info(sizes.Hold(name, size, BoothRange::kFontPointSize));
    info.Family(Family(family))
        .Style(Style(style))
        .Weight(Weight(weight))
        .Underlined(underlined != 0)
        .Encoding(Encoding(encoding));
    if (!face.empty())
        info.FaceName(face);
    wxFont read(info);
    if (!read.IsOk())
        return false;
    font = read;
    // A number that no family, style, weight or encoding has was read as the
    // plain one: the font is not the one the file names.
    const bool plain = int(Family(family)) != family || int(Style(style)) != style
        || (Weight(weight) != weight && weight != 90 && weight != 91 && weight != 92)
        || int(Encoding(encoding)) != encoding;
    // Told once: a face replaced or a number read as the plain one with the
    // whole font, its held size in it; else a size held.
    if (HoldFontFace(font, face, name, text, held) || !held)
        return true;
    if (plain)
        held->Note(name, text, FontDescriptionShown(font));
    else if (!sizes.Empty())
        held->Note(name, fields[1], wxString::Format(wxS("%d"), font.GetPointSize()));
    return true;
}

}  // namespace

wxString FontToProfileText(const wxFont& font)
{
    if (!font.IsOk())
        return wxString();
    return wxString::Format(wxS("0;%d;%d;%d;%d;%d;%s;%d"), font.GetPointSize(),
                            int(font.GetFamily()), int(font.GetStyle()), font.GetNumericWeight(),
                            font.GetUnderlined() ? 1 : 0, font.GetFaceName(),
                            int(font.GetEncoding()));
}

bool FontFromProfileText(const wxString& text, wxFont& font, const wxString& name,
                         HeldValues* held)
{
    if (text.empty())
        return false;
    if (text.StartsWith(wxS("0;")))
        return FromFields(text, font, name, held);
    return FontFromDescription(text, font, name, held);
}
