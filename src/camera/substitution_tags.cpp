/*
 * Builds a map from substitution tags to one image's values, and applies it to text. BuildTags
 * fills the map from an Exif record, the host settings and a clock time. Its values include the
 * file-name parts, ISO, serial number, owner and counters, model names derived by MakeModelNames,
 * and date and time texts formatted by wcsftime from the two tag tables. DoSubstitutions and
 * FindFirstTag both scan text from left to right and try the keys longest first at each position,
 * so overlapping keys resolve the same way in both.
 */
#include "camera/substitution_tags.h"

#include "camera/camera_host.h"
#include "camera/file_naming.h"
#include "imaging/exif.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// One tag and the wcsftime format that produces its value.
struct ClockTag {
    const char* tag;
    const wchar_t* format;
};

// Capture date and time, in the order the tags are set.
const ClockTag kCaptureTags[] = {
    {"%d", L"%y%m%d"}, {"%Y", L"%Y"}, {"%y", L"%y"}, {"%m", L"%m"},   {"%b", L"%b"},
    {"%B", L"%B"},     {"%a", L"%a"}, {"%A", L"%A"}, {"%D", L"%d"},   {"%W", L"%W"},
    {"%t", L"%H%M%S"}, {"%H", L"%H"}, {"%I", L"%I"}, {"%j", L"%j"},   {"%p", L"%p"},
    {"%M", L"%M"},     {"%S", L"%S"}, {"%x", L"%x"}, {"%X", L"%X"},   {"%z", L"%z"},
    {"%l", L"%#c"},    {"%L", L"%#x"},
};

// Date and time of the naming itself.
const ClockTag kCurrentTags[] = {
    {"%1", L"%Y"}, {"%2", L"%m"}, {"%3", L"%d"}, {"%4", L"%a"}, {"%5", L"%A"},
    {"%6", L"%b"}, {"%7", L"%B"}, {"%8", L"%y"}, {"%9", L"%W"}, {"%n", L"%H%M%S"},
};

// Index of the first digit in `s`, or -1.
int FirstDigit(const wxString& s)
{
    for (size_t i = 0; i < s.length(); ++i)
        if (IsDigit(s[i]))
            return static_cast<int>(i);
    return -1;
}

// Index of the last digit in `s` after its first character, or -1.
int LastDigitAfterFirst(const wxString& s)
{
    // Stops at index 1, so the first character is never reported: "5D" gives -1, and "R5" gives 1.
    for (size_t i = s.length(); i > 1; --i)
        if (IsDigit(s[i - 1]))
            return static_cast<int>(i - 1);
    return -1;
}

// Index of `c` searching backwards from `from` down to 0, or -1.
int FindBackwards(const wxString& s, int from, wxUniChar c)
{
    for (int i = from; i >= 0; --i)
        if (s[static_cast<size_t>(i)] == c)
            return i;
    return -1;
}

// The text up to its first occurrence of `c` when that lies after the first
// character; else all of it.
wxString UpToFirst(const wxString& s, wxUniChar c)
{
    const int at = s.Find(c);
    // Both 0 (the character comes first) and wxNOT_FOUND keep the whole text.
    return at > 0 ? s.Left(static_cast<size_t>(at)) : s;
}

// The text after the `c` that precedes character `index`, searching back from
// the character before it; `s` when there is none.
wxString AfterPreceding(const wxString& s, int index, wxUniChar c)
{
    // An index of 0 or -1, as when the caller found no digit, leaves the text whole.
    if (index <= 0)
        return s;
    const int at = FindBackwards(s, index - 1, c);
    return at >= 0 ? s.Mid(static_cast<size_t>(at) + 1) : s;
}

wxString Format(const struct tm& when, const wchar_t* format)
{
    wchar_t buffer[1024];
    buffer[0] = L'\0';
    // wcsftime returns 0 both when the result does not fit and when it is empty; either way the
    // value becomes empty.
    if (std::wcsftime(buffer, sizeof buffer / sizeof buffer[0], format, &when) == 0)
        return wxString();
    return wxString(buffer);
}

struct tm LocalTime(time_t t)
{
    struct tm result {};
    // localtime_r fills the caller's struct, so threads calling this at the same time share no
    // static buffer.
    localtime_r(&t, &result);
    return result;
}

} // namespace

wxString PhotoboothSubdirName(const wxString& photoboothImageDir)
{
    wxString name = photoboothImageDir;
    // Trim(true) removes white space from the right end only.
    name.Trim(true);
    if (name.EndsWith("/"))
        name.RemoveLast();
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND)
        name = name.Mid(slash + 1);
    return name;
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsClockTag(const wxString& tag)
{
    for (const auto& t : kCaptureTags)
        if (tag == t.tag)
            return true;
    for (const auto& t : kCurrentTags)
        if (tag == t.tag)
            return true;
    return false;
}

ModelNames MakeModelNames(const wxString& model)
{
    ModelNames n;
    wxString m0 = model;
    // Repeats until no doubled "_" is left: "a___b" becomes "a__b", then "a_b".
    while (m0.Replace("__", "_") > 0) {
    }
    while (m0.Replace("  ", " ") > 0) {
    }
    m0.Trim(true).Trim(false);
    n.cleaned = m0;

    wxString m1 = m0;
    const int firstDigit = FirstDigit(m0);
    // Example: in "Canon EOS-1D Mark IV" the first digit is at index 10 and the blank before it at
    // 5, so m1 is "EOS-1D Mark IV". A digit at index 0, or no digit at all, keeps the cleaned
    // text.
    if (firstDigit > 0) {
        const int blank = FindBackwards(m0, firstDigit - 1, ' ');
        if (blank >= 0)
            m1 = m0.Mid(static_cast<size_t>(blank) + 1);
    }
    n.fromDigit = m1;

    n.firstWord = UpToFirst(m1, ' ');
    const int dash = n.firstWord.Find('-');
    // For "EOS-1D", the dash is at 3, which gives "1D".
    n.firstWordAfterDash = dash > 0 ? n.firstWord.Mid(static_cast<size_t>(dash) + 1) : n.firstWord;

    // For "EOS-1D Mark IV": the last digit after the first character is at 4, and there is no
    // blank before it, so the text stays whole; the first word is "EOS-1D". Searching back from
    // that word's digit at 4 finds the dash at 3, which gives "1D".
    n.lastDigitWord = UpToFirst(AfterPreceding(m1, LastDigitAfterFirst(m1), ' '), ' ');
    n.lastDigitWordAfterDash =
        AfterPreceding(n.lastDigitWord, LastDigitAfterFirst(n.lastDigitWord), '-');

    // The first digit of m1 is at 4 and the dash before it at 3, so "%v" is "1D Mark IV".
    n.afterDash = AfterPreceding(m1, FirstDigit(m1), '-');
    return n;
}

void BuildTags(const Exif& record, MyStringMap& tags, const HostSnapshot* host, time_t now)
{
    // File name of the record's path, split at its last dot.
    const wxString fileName = record.m_pathname.AfterLast('/');
    const int dot = fileName.Find('.', true);
    // For "IMG_0001.CR2", "%e" is "CR2" and "%o" (set below) is "IMG_0001".
    tags["%e"] = dot == wxNOT_FOUND ? wxString() : fileName.Mid(static_cast<size_t>(dot) + 1);
    tags["{comment}"] = host ? host->comment : wxString();

    const wxString boothDir = host ? ExpandFolder(host->photoboothImageDir) : wxString();
    tags["{photoboothDir}"] = boothDir;
    // Taken from the expanded folder, so it matches "{photoboothDir}".
    tags["{photoboothSubdir}"] = PhotoboothSubdirName(boothDir);

    tags["%i"] = wxString::Format("%d", static_cast<int>(record.m_iso));
    tags["%c"] = record.m_serialNumber;

    const ModelNames model = MakeModelNames(record.m_model);
    tags["%V"] = model.cleaned;
    tags["%T2"] = model.cleaned;
    tags["%T3"] = model.firstWord;
    tags["%T4"] = model.firstWordAfterDash;
    tags["%T5"] = model.lastDigitWord;
    tags["%T6"] = model.lastDigitWordAfterDash;
    tags["%v"] = model.afterDash;
    tags["%T1"] = model.afterDash;
    tags["%T"] = model.fromDigit;

    const struct tm capture = LocalTime(static_cast<time_t>(record.m_captureTime));
    // Every capture tag gets a value, which is empty when formatting fails.
    for (const auto& t : kCaptureTags)
        tags[t.tag] = Format(capture, t.format);

    const struct tm current = LocalTime(now);
    for (const auto& t : kCurrentTags)
        tags[t.tag] = Format(current, t.format);

    tags["%o"] = dot == wxNOT_FOUND ? fileName : fileName.Left(static_cast<size_t>(dot));
    tags["%O"] = record.m_ownerName;
    const int counter = static_cast<int>(record.m_fileNumber);
    tags["{imageCounter}"] = wxString::Format("%d", counter);
    // Zero-padded to at least five digits: 42 gives "00042", and longer numbers are not cut.
    tags["{imageCounter5}"] = wxString::Format("%05d", counter);
    tags["{imageCounter6}"] = wxString::Format("%06d", counter);
}

namespace {

struct Tag {
    std::wstring text;
    std::wstring value;
};

// The map's non-empty tags, longest first; equal lengths in key order, so
// that the result never depends on the map's internal order.
std::vector<Tag> TagsLongestFirst(const MyStringMap& tags)
{
    std::vector<Tag> order;
    order.reserve(tags.size());
    for (const auto& entry : tags)
        if (!entry.first.empty())
            order.push_back({entry.first.ToStdWstring(), entry.second.ToStdWstring()});
    // Keys of equal length sort by wstring comparison, so the order is fixed for any given map.
    std::sort(order.begin(), order.end(), [](const Tag& a, const Tag& b) {
        if (a.text.length() != b.text.length())
            return a.text.length() > b.text.length();
        return a.text < b.text;
    });
    return order;
}

// The longest tag that begins at `pos` of `text`, or null.
const Tag* TagAt(const std::vector<Tag>& order, const std::wstring& text, size_t pos)
{
    // The list is longest first, so the first match is the longest: with both "%T" and "%T1" in
    // the map, "%T1" wins at that position.
    for (const Tag& tag : order)
        if (text.compare(pos, tag.text.length(), tag.text) == 0)
            return &tag;
    return nullptr;
}

} // namespace

void DoSubstitutions(const MyStringMap& tags, wxString& text)
{
    const std::vector<Tag> order = TagsLongestFirst(tags);
    // A map that is empty, or holds only empty keys, leaves the text untouched.
    if (order.empty())
        return;
    const std::wstring in = text.ToStdWstring();
    std::wstring out;
    out.reserve(in.length());
    for (size_t pos = 0; pos < in.length();) {
        if (const Tag* tag = TagAt(order, in, pos)) {
            out += tag->value;
            // pos moves past the tag in the input, so the appended value is never scanned again.
            pos += tag->text.length();
        } else {
            out += in[pos++];
        }
    }
    text = wxString(out);
}

size_t FindFirstTag(const MyStringMap& tags, const wxString& text)
{
    const auto order = TagsLongestFirst(tags);
    const std::wstring in = text.ToStdWstring();
    // Each position tries every key until one matches, and the search returns at the first
    // position that holds a tag.
    for (size_t pos = 0; pos < in.length(); ++pos)
        if (TagAt(order, in, pos))
            return pos;
    return wxString::npos;
}
