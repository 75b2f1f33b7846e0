// The text of the preferences file in memory: one "key=value" line per
// setting, other lines kept as they are. Our own reader, so that a damaged
// file never reaches the toolkit's configuration class (whose assertions stop
// the program), and so that reading takes time in proportion to the file.
// Window-free; one thread at a time.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class PreferencesStore {
public:
    PreferencesStore() = default;
    virtual ~PreferencesStore() = default;

    // Replaces the store's lines with those of the file's bytes. The encoding
    // comes from a byte-order mark (UTF-8, UTF-16 little or big endian);
    // without one the text is UTF-8, and a line that is not valid UTF-8 is
    // read as Latin-1. Lines end in LF, CR LF or CR; byte-order marks at the
    // start of a line are dropped. Blank lines and lines
    // starting with "#" or ";" are kept. A damaged line (no "=", no key before
    // the "=", a "[Group]" header) costs only itself: it is counted and left
    // out when the store is written. When a key appears more than once the
    // last line wins and the earlier ones are left out (RepeatedKeys).
    void Parse(const std::string& bytes);

    // Puts the unescaped value of `key` into `value`; false when the store
    // has no such key. Keys compare exactly, case included.
    virtual bool Find(const wxString& key, wxString* value) const;

    // Sets the value of `key`: an existing line keeps its place, a new key
    // goes after the last line.
    void Set(const wxString& key, const wxString& value);

    // The file's text in UTF-8, one line per kept line, each ending in LF.
    // Values are escaped so that the reader (and the toolkit's configuration
    // class) gives them back unchanged. A fixed point: parsing the text and
    // serialising it again gives the same bytes.
    std::string Serialise() const;

    // Damaged lines left out by Parse.
    std::size_t DamagedLines() const { return m_damaged; }

    // A key that Parse met on more than one line, and on how many: all but
    // the last of them are left out.
    struct RepeatedKey {
        std::string key;  // UTF-8
        std::size_t times = 0;
    };
    // In the order in which their second line came.
    const std::vector<RepeatedKey>& RepeatedKeys() const { return m_repeated; }

    // The escaped form of a value as it stands after the "=", and back.
    static wxString EscapeValue(const wxString& value);
    static wxString UnescapeValue(const wxString& text);

private:
    struct Line {
        std::string key;    // UTF-8; empty for a comment or blank line
        std::string text;   // the line as read, in UTF-8; empty once changed
        std::string value;  // the unescaped value of a key's line, in UTF-8
        bool dropped = false;
    };

    void AddLine(std::string line);

    std::vector<Line> m_lines;
    std::unordered_map<std::string, std::size_t> m_index;
    std::size_t m_damaged = 0;
    std::vector<RepeatedKey> m_repeated;
    // Where each repeated key is in m_repeated.
    std::unordered_map<std::string, std::size_t> m_repeatedIndex;
};
