#include "app/preferences_store.h"

#include <wx/strconv.h>

namespace {

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

// The code points of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::wstring DecodeUtf16(const std::string& bytes, std::size_t start, bool bigEndian)
{
    std::wstring out;
    out.reserve((bytes.size() - start) / 2);
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? unsigned(a << 8 | b) : unsigned(b << 8 | a);
    };
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        out += (u >= 0xD800 && u <= 0xDFFF) ? static_cast<wchar_t>(0xFFFD)
                                            : static_cast<wchar_t>(u);
    }
    return out;
}

wxString DecodeUtf8Line(const char* data, std::size_t length)
{
    if (length == 0)
        return wxString();
    const wxString text = wxString::FromUTF8(data, length);
    if (!text.empty())
        return text;
    return wxString(data, wxConvISO8859_1, length);
}

}  // namespace

void PreferencesStore::Parse(const std::string& bytes)
{
    m_lines.clear();
    m_index.clear();
    m_damaged = 0;

    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((byteAt(0) == 0xFF && byteAt(1) == 0xFE)
                              || (byteAt(0) == 0xFE && byteAt(1) == 0xFF))) {
        const std::wstring text = DecodeUtf16(bytes, 2, byteAt(0) == 0xFE);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != L'\n' && text[i] != L'\r')
                continue;
            if (i < text.size() || start < i)
                AddLine(wxString(text.substr(start, i - start)));
            if (i + 1 < text.size() && text[i] == L'\r' && text[i + 1] == L'\n')
                ++i;
            start = i + 1;
        }
        return;
    }

    std::size_t start = 0;
    if (bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF)
        start = 3;
    for (std::size_t i = start; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (i < bytes.size() || start < i)
            AddLine(DecodeUtf8Line(bytes.data() + start, i - start));
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

void PreferencesStore::AddLine(const wxString& line)
{
    Line entry;
    entry.text = line;
    wxString::const_iterator it = line.begin();
    while (it != line.end() && IsBlank(*it))
        ++it;
    if (it == line.end() || *it == '#' || *it == ';') {
        m_lines.push_back(entry);
        return;
    }
    const std::size_t first = static_cast<std::size_t>(it - line.begin());
    const std::size_t eq = line.find('=', first);
    wxString key = eq == wxString::npos ? wxString() : line.substr(first, eq - first);
    key.Trim(true);
    if (line[first] == '[' || key.empty()) {
        ++m_damaged;
        return;
    }
    std::size_t valueStart = eq + 1;
    while (valueStart < line.length() && IsBlank(line[valueStart]))
        ++valueStart;
    entry.key = key;
    entry.value = UnescapeValue(line.substr(valueStart));

    const auto found = m_index.find(key.ToStdWstring());
    if (found != m_index.end()) {
        m_lines[found->second].dropped = true;
        ++m_damaged;
        found->second = m_lines.size();
    } else {
        m_index.emplace(key.ToStdWstring(), m_lines.size());
    }
    m_lines.push_back(entry);
}

const wxString* PreferencesStore::Find(const wxString& key) const
{
    const auto found = m_index.find(key.ToStdWstring());
    return found == m_index.end() ? nullptr : &m_lines[found->second].value;
}

void PreferencesStore::Set(const wxString& key, const wxString& value)
{
    const auto found = m_index.find(key.ToStdWstring());
    if (found != m_index.end()) {
        Line& line = m_lines[found->second];
        if (line.value != value) {
            line.value = value;
            line.text.clear();
        }
        return;
    }
    Line line;
    line.key = key;
    line.value = value;
    m_index.emplace(key.ToStdWstring(), m_lines.size());
    m_lines.push_back(line);
}

std::string PreferencesStore::Serialise() const
{
    std::string out;
    for (const Line& line : m_lines) {
        if (line.dropped)
            continue;
        // A line read from the file and not changed since keeps its text.
        const wxString text =
            line.key.empty() || !line.text.empty() ? line.text
                                                   : line.key + "=" + EscapeValue(line.value);
        out += text.utf8_string();
        out += '\n';
    }
    return out;
}

wxString PreferencesStore::EscapeValue(const wxString& value)
{
    if (value.empty())
        return value;
    // Quotes keep white space at the start, which the reader would skip.
    const wxUniChar first = value[0];
    const bool quote = first == ' ' || first == '\t' || first == '\n' || first == '\r'
        || first == '\v' || first == '\f' || first == '"';
    wxString out;
    out.reserve(value.length() + 2);
    if (quote)
        out += '"';
    for (const wxUniChar c : value) {
        switch (c.GetValue()) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"':
            if (quote)
                out += "\\\"";
            else
                out += c;
            break;
        default: out += c; break;
        }
    }
    if (quote)
        out += '"';
    return out;
}

wxString PreferencesStore::UnescapeValue(const wxString& text)
{
    wxString out;
    if (text.empty())
        return out;
    out.reserve(text.length());
    wxString::const_iterator it = text.begin();
    const wxString::const_iterator end = text.end();
    const bool quoted = *it == '"';
    if (quoted)
        ++it;
    for (; it != end; ++it) {
        const wxUniChar c = *it;
        if (c == '\\') {
            // A backslash at the end is dropped; an unknown escape is dropped
            // with the character after it.
            if (++it == end)
                break;
            switch ((*it).GetValue()) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            default: break;
            }
        } else if (c != '"' || !quoted) {
            out += c;
        }
        // Quotes inside a quoted value are dropped, the closing one included.
    }
    return out;
}
