/*
 * Turns a preferences file's bytes into an ordered list of lines plus an index from each key to
 * its last line, and writes that list back out. Parse picks the encoding and splits the lines,
 * then hands each one to AddLine, which sorts it as blank, comment, damaged or key and records
 * repeated keys. Find and Set both go through the index. Set clears a changed line's text so that
 * Serialise rebuilds it with EscapeValue, while untouched lines are written as they were read.
 */
#include "app/preferences_store.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes, std::size_t start, bool bigEndian)
{
    std::wstring text;
    text.reserve((bytes.size() - start) / 2);
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // Little endian puts the low byte first: bytes 0x41 0x00 give unit 0x0041.
        return bigEndian ? unsigned(a << 8 | b) : unsigned(b << 8 | a);
    };
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A high and a low surrogate make one code point: D83D with DE00 gives 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600.
                text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Reached by a low surrogate on its own, or by a high one that no low one follows.
        text += (u >= 0xD800 && u <= 0xDFFF) ? static_cast<wchar_t>(0xFFFD)
                                             : static_cast<wchar_t>(u);
    }
    return wxString(text).utf8_string();
}

bool IsValidUtf8(const char* p, std::size_t n)
{
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(p[i]);
        std::size_t more = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, min = 0x80, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            // Reached by continuation bytes out of place, by 0xC0 and 0xC1 (which could only start
            // overlong two-byte forms), and by 0xF5 upward.
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            // A sequence cut off by the end of the line makes the whole line invalid.
            if (i + k >= n)
                return false;
            const auto next = static_cast<unsigned char>(p[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // The `min` check rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
        // Surrogate code points are rejected as well.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// A line of the file as UTF-8: valid UTF-8 as it is, anything else read as
// Latin-1.
std::string LineAsUtf8(const char* p, std::size_t n)
{
    // Validity is judged line by line, so one Latin-1 line does not change how its neighbours are
    // read.
    if (IsValidUtf8(p, n))
        return std::string(p, n);
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x80) {
            out += char(c);
        } else {
            // Each byte becomes the code point of the same value: 0xE9 gives 0xC3 0xA9.
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The toolkit's value escapes on UTF-8 text (they are all ASCII).
std::string Unescape(const char* p, std::size_t n)
{
    std::string out;
    if (n == 0)
        return out;
    out.reserve(n);
    std::size_t i = 0;
    // Only a quote at the very start makes the value quoted; in an unquoted value every quote is
    // kept as text.
    const bool quoted = p[0] == '"';
    if (quoted)
        ++i;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            // A backslash at the end is dropped; an unknown escape is dropped
            // with the character after it.
            if (++i == n)
                break;
            switch (p[i]) {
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

}  // namespace

void PreferencesStore::Parse(const std::string& bytes)
{
    m_lines.clear();
    m_index.clear();
    m_damaged = 0;
    m_repeated.clear();
    m_repeatedIndex.clear();

    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::string converted;
    const std::string* text = &bytes;
    std::size_t start = 0;
    if (bytes.size() >= 2 && ((byteAt(0) == 0xFF && byteAt(1) == 0xFE)
                              || (byteAt(0) == 0xFE && byteAt(1) == 0xFF))) {
        // A first byte of 0xFE means big endian. The converted text carries no mark, so `start`
        // stays 0 for it.
        converted = Utf16ToUtf8(bytes, 2, byteAt(0) == 0xFE);
        text = &converted;
    } else if (bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
        start = 3;
    }

    const std::string& t = *text;
    // Room for every line first: a file of many lines is read in one go.
    std::size_t lineEnds = 1;
    for (std::size_t i = start; i < t.size(); ++i)
        lineEnds += t[i] == '\n' || t[i] == '\r';
    m_lines.reserve(lineEnds);
    m_index.reserve(lineEnds);
    for (std::size_t i = start; i <= t.size(); ++i) {
        if (i < t.size() && t[i] != '\n' && t[i] != '\r')
            continue;
        // At the end of the text only a non-empty remainder counts as a line, so text ending in a
        // line break adds no empty line after it.
        if (i < t.size() || start < i)
            AddLine(LineAsUtf8(t.data() + start, i - start));
        if (i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

void PreferencesStore::AddLine(std::string line)
{
    // A byte-order mark is no part of any line. Kept at the start of a later
    // line it would open the written file once the lines before it are left
    // out, and the next read would take it as the file's mark: every save
    // would change the file again.
    static const char kMark[] = "\xEF\xBB\xBF";
    std::size_t marks = 0;
    while (line.compare(marks, 3, kMark) == 0)
        marks += 3;
    line.erase(0, marks);

    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    // Blank and comment lines keep an empty key, which is how Serialise knows to write their text
    // as it was read.
    if (first == line.size() || line[first] == '#' || line[first] == ';') {
        Line kept;
        kept.text = std::move(line);
        m_lines.push_back(std::move(kept));
        return;
    }
    const std::size_t eq = line.find('=', first);
    // With no '=' the key end stays at the key's start, so the line is counted as damaged below,
    // as is a line like =x with nothing before the '='.
    std::size_t keyEnd = eq == std::string::npos ? first : eq;
    while (keyEnd > first && IsBlank(line[keyEnd - 1]))
        --keyEnd;
    if (line[first] == '[' || keyEnd == first) {
        ++m_damaged;
        return;
    }
    // Here eq is a real position, since a line without '=' was left out as damaged above. Blanks
    // after the '=' are skipped; blanks at the end of the value are kept.
    std::size_t valueStart = eq + 1;
    while (valueStart < line.size() && IsBlank(line[valueStart]))
        ++valueStart;

    Line entry;
    entry.key = line.substr(first, keyEnd - first);
    entry.value = Unescape(line.data() + valueStart, line.size() - valueStart);
    entry.text = std::move(line);

    // A repeat hides the earlier line and moves the index to this one, so Find and Set see only
    // the last value.
    const auto found = m_index.find(entry.key);
    if (found != m_index.end()) {
        m_lines[found->second].dropped = true;
        const auto repeated = m_repeatedIndex.emplace(entry.key, m_repeated.size());
        // A new record starts at 1 for the first line, and the increment below counts this one: a
        // key on three lines ends with times 3.
        if (repeated.second)
            m_repeated.push_back(RepeatedKey{entry.key, 1});
        ++m_repeated[repeated.first->second].times;
        found->second = m_lines.size();
    } else {
        m_index.emplace(entry.key, m_lines.size());
    }
    m_lines.push_back(std::move(entry));
}

bool PreferencesStore::Find(const wxString& key, wxString* value) const
{
    const auto found = m_index.find(key.utf8_string());
    if (found == m_index.end())
        return false;
    const std::string& text = m_lines[found->second].value;
    *value = wxString::FromUTF8(text.data(), text.size());
    return true;
}

void PreferencesStore::Set(const wxString& key, const wxString& value)
{
    const std::string name = key.utf8_string();
    const std::string text = value.utf8_string();
    const auto found = m_index.find(name);
    if (found != m_index.end()) {
        Line& line = m_lines[found->second];
        // An equal value keeps the line's text, so setting the values a file already holds leaves
        // its serialised bytes unchanged.
        if (line.value != text) {
            line.value = text;
            line.text.clear();
        }
        return;
    }
    Line line;
    line.key = name;
    line.value = text;
    m_index.emplace(name, m_lines.size());
    m_lines.push_back(std::move(line));
}

std::string PreferencesStore::Serialise() const
{
    std::string out;
    for (const Line& line : m_lines) {
        if (line.dropped)
            continue;
        // A line read from the file and not changed since keeps its text.
        if (line.key.empty() || !line.text.empty())
            out += line.text;
        else
            out += line.key + "="
                + EscapeValue(wxString::FromUTF8(line.value.data(), line.value.size()))
                      .utf8_string();
        // Every kept line ends in LF, whatever line end it had when read.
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
    // A value starting with a quote is also written quoted, with that quote escaped, so the reader
    // does not take it as an opening quote and drop it.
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
        // Unquoted, a quote is written bare, since the reader keeps quotes in an unquoted value;
        // quoted, it needs its escape.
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
    const std::string bytes = text.utf8_string();
    const std::string value = Unescape(bytes.data(), bytes.size());
    return wxString::FromUTF8(value.data(), value.size());
}
