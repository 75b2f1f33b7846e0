#include "app/held_values.h"

#include <wx/intl.h>

#include <cmath>

namespace {

wxString Joined(const std::vector<wxString>& items, size_t most)
{
    wxString text;
    for (size_t i = 0; i < items.size() && i < most; ++i) {
        if (!text.empty())
            text += wxS(", ");
        text += items[i];
    }
    if (items.size() > most)
        text += wxString::Format(_(" and %zu more"), items.size() - most);
    return text;
}

}  // namespace

int HeldValues::Hold(const wxString& name, long long value, SettingRange range)
{
    const int held = range.Clamp(value);
    if (held != value)
        Note(name, wxString::Format(wxS("%lld"), value), wxString::Format(wxS("%d"), held));
    return held;
}

void HeldValues::Note(const wxString& name, const wxString& from, const wxString& to)
{
    m_held.push_back(wxString::Format(_("%s %s became %s"), name, from, to));
}

void HeldValues::Shorten(const wxString& name, wxString& text)
{
    if (text.length() <= static_cast<size_t>(BoothRange::kMaxScreenTextLength))
        return;
    text.Truncate(static_cast<size_t>(BoothRange::kMaxScreenTextLength));
    m_shortened.push_back(name);
}

wxString HeldValues::Text(const wxString& path, size_t most) const
{
    wxString text;
    if (!m_held.empty())
        text = wxString::Format(_("Out of range in %s: %s."), path, Joined(m_held, most));
    if (!m_shortened.empty()) {
        if (!text.empty())
            text += wxS(" ");
        text += wxString::Format(_("Longer than %d characters in %s, shortened: %s."),
                                 BoothRange::kMaxScreenTextLength, path, Joined(m_shortened, most));
    }
    return text;
}

bool FontFromDescription(const wxString& text, wxFont& font, const wxString& name, HeldValues* held)
{
    wxString body = text;
    body.Trim(true);
    const size_t blank = body.find_last_of(' ');
    wxString size = blank == wxString::npos ? body : body.substr(blank + 1);
    const wxString head = blank == wxString::npos ? wxString() : body.substr(0, blank + 1);
    wxString unit;
    if (size.EndsWith(wxS("px"))) {
        size.RemoveLast(2);
        unit = wxS("px");
    }
    // The toolkit makes some font of any text; a description of its own ends
    // in the size, which tells it from a damaged text.
    double value = 0;
    if (!size.ToCDouble(&value) || !std::isfinite(value) || value <= 0)
        return false;
    const SettingRange range = BoothRange::kFontPointSize;
    const double kept = value < range.min ? range.min : (value > range.max ? range.max : value);
    wxFont read;
    const wxString described = kept == value ? body : head + wxString::FromCDouble(kept) + unit;
    if (!read.SetNativeFontInfo(described) || !read.IsOk() || read.GetPointSize() <= 0)
        return false;
    if (held && kept != value)
        held->Note(name, size + unit, wxString::FromCDouble(kept) + unit);
    font = read;
    return true;
}

void HoldFontSize(wxFont& font, const wxString& name, HeldValues* held)
{
    if (!font.IsOk())
        return;
    const int size = font.GetPointSize();
    const int kept = BoothRange::kFontPointSize.Clamp(size);
    if (kept == size)
        return;
    font.SetPointSize(kept);
    if (held)
        held->Note(name, wxString::Format(wxS("%d"), size), wxString::Format(wxS("%d"), kept));
}

wxRect HoldLayoutBox(const wxString& name, long long left, long long top, long long right,
                     long long bottom, HeldValues& held)
{
    const int x = held.Hold(name + _(" left"), left, BoothRange::kLayoutBoxPosition);
    const int y = held.Hold(name + _(" top"), top, BoothRange::kLayoutBoxPosition);
    const int width = held.Hold(name + _(" width"), right - left, BoothRange::kLayoutBoxSize);
    const int height = held.Hold(name + _(" height"), bottom - top, BoothRange::kLayoutBoxSize);
    return wxRect(x, y, width, height);
}

wxRect HoldTouchArea(const wxString& name, long long left, long long top, long long right,
                     long long bottom, HeldValues& held)
{
    const SettingRange edge = BoothRange::kTouchAreaEdge;
    const int x = held.Hold(name + _(" left"), left, edge);
    const int y = held.Hold(name + _(" top"), top, edge);
    const int r = held.Hold(name + _(" right"), right, edge);
    const int b = held.Hold(name + _(" bottom"), bottom, edge);
    return wxRect(x, y, r - x, b - y);
}

int HoldTouchAction(const wxString& name, long long code, HeldValues& held)
{
    if (BoothRange::kTouchAction.Holds(code))
        return static_cast<int>(code);
    held.Note(name + _(" action"), wxString::Format(wxS("%lld"), code), wxS("0"));
    return 0;
}
