/*
 * Builds an element tree from XMP bytes with expat, and writes a tree back out as indented XML
 * text. Reader feeds expat the whole buffer in one call and hands its callbacks to XMLuserData,
 * which links new elements under the open one and gathers element text through a byte buffer that
 * is appended to the element when the next tag starts or ends. Element text is kept in its
 * written, escaped form: the default handler receives text with its references undecoded, AddChild
 * escapes with EscapeText, Serialise copies it out unchanged, and only GetData decodes it. An
 * element owns its children and its following siblings, so deleting one frees the whole chain
 * after it.
 */
#include "imaging/xml_tree.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace
{

// Text reaches the element in pieces of at most this many bytes, well under
// the longest piece the character handler takes.
const size_t kTextPieceBytes = 1024;

bool StartsWith(const char* data, size_t length, const char* prefix)
{
    const size_t n = strlen(prefix);
    return length >= n && memcmp(data, prefix, n) == 0;
}

// Comments, processing instructions and declarations reach the default
// handler whole; everything else there is text (with its references as
// written), which may be of any length.
bool IsMarkup(const char* data, size_t length)
{
    return StartsWith(data, length, "<!--") || StartsWith(data, length, "<?")
        || StartsWith(data, length, "<!DOCTYPE");
}

// Frees the attribute list from `pair` to its end; callers then reset or replace the head pointer
// themselves.
void DeleteAttributes(XMLelement::AttributePair* pair)
{
    while (pair != nullptr)
    {
        XMLelement::AttributePair* next = pair->m_attrNext;
        delete pair;
        pair = next;
    }
}

// Byte for byte: each byte one character of code 0 to 255.
wxString FromBytes(const char* bytes)
{
    // Maps each byte to U+0000 to U+00FF, so the one-byte characters CharacterData produces come
    // back as the same code points.
    return wxString(bytes, wxConvISO8859_1);
}

// Every line break, whether "\r\n", "\n" or "\r", becomes one "&#xA;"; for example "a\r\nb" gives
// "a&#xA;b", which DecodeText turns back into "a\rb".
wxString EscapeText(const wxString& text)
{
    wxString escaped = text;
    // The "&" goes first, so the "&" of the references added below is not escaped a second time.
    escaped.Replace("&", "&amp;");
    escaped.Replace("\r\n", "\r");
    escaped.Replace("\n", "\r");
    escaped.Replace("\r", "&#xA;");
    escaped.Replace("<", "&lt;");
    escaped.Replace(">", "&gt;");
    return escaped;
}

// A reader normalises white space in attribute values, so tab and line breaks
// are written as references too.
void AppendEscapedAttribute(wxString& out, const wxString& value)
{
    // The '>' character is legal in a quoted value and is copied as it stands.
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it)
    {
        switch ((*it).GetValue())
        {
        case '&': out.append(wxS("&amp;")); break;
        case '<': out.append(wxS("&lt;")); break;
        case '"': out.append(wxS("&quot;")); break;
        case '\t': out.append(wxS("&#x9;")); break;
        case '\n': out.append(wxS("&#xA;")); break;
        case '\r': out.append(wxS("&#xD;")); break;
        default: out.append(1, *it); break;
        }
    }
}

// A character reference "&#...;" or "&#x...;" at amp of a character above
// U+007F (written for every character the ASCII form of a file cannot hold).
// On success *code is the character and *next the index after the ';'.
bool HighCharacterReference(const wxString& text, size_t amp, wxUint32* code, size_t* next)
{
    // `amp` is the index of the '&'; the caller has already checked that '#' follows it.
    const size_t n = text.length();
    size_t k = amp + 2;
    const bool hex = k < n && (text[k] == 'x' || text[k] == 'X');
    if (hex)
        ++k;
    const size_t digitsStart = k;
    unsigned long value = 0;
    // At most eight digits are read, so the value fits in 32 bits whether the digits are hex or
    // decimal.
    while (k < n && k - digitsStart < 8)
    {
        const wxUniChar c = text[k];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = int(c.GetValue() - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = int(c.GetValue() - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = int(c.GetValue() - 'A' + 10);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + unsigned(digit);
        ++k;
    }
    // A reference below U+0080 fails and is kept as written, so "&#65;" stays literal while
    // "&#xE9;" gives U+00E9 and moves *next past the ';'. Surrogate code points and values above
    // U+10FFFF are rejected too.
    const bool valid = k > digitsStart && k < n && text[k] == ';' && value >= 0x80
                       && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (!valid)
        return false;
    *code = static_cast<wxUint32>(value);
    *next = k + 1;
    return true;
}

bool MatchesAt(const wxString& text, size_t at, const wchar_t* word, size_t length)
{
    // Callers pass at < length, so the subtraction cannot wrap.
    return text.length() - at >= length && text.compare(at, length, word) == 0;
}

// One pass over the stored text: a decoded character is never looked at again,
// so "&amp;lt;" gives "&lt;", and a long text costs one copy.
wxString DecodeText(const wxString& text)
{
    // "&#xA;" decodes to '\r' because that is the line break EscapeText writes as "&#xA;".
    static const struct
    {
        const wchar_t* entity;
        size_t length;
        wchar_t character;
    } kEntities[] = {
        { L"&#xA;", 5, L'\r' },
        { L"&lt;", 4, L'<' },
        { L"&gt;", 4, L'>' },
        { L"&apos;", 6, L'\'' },
        { L"&amp;", 5, L'&' },
    };
    wxString out;
    out.reserve(text.length());
    const size_t n = text.length();
    size_t i = 0;
    while (i < n)
    {
        // Plain characters go over in runs.
        size_t run = i;
        while (run < n && text[run] != '&' && text[run] != '\r' && text[run] != '\n')
            ++run;
        if (run > i)
            out.append(text, i, run - i);
        i = run;
        if (i == n)
            break;
        const wxUniChar c = text[i];
        // Literal breaks are folded the same way: "\r\n", "\r" and "\n" each give a single '\r'.
        if (c == '\r' || c == '\n')
        {
            out.append(1, wxUniChar('\r'));
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        bool decoded = false;
        for (const auto& entity : kEntities)
        {
            if (MatchesAt(text, i, entity.entity, entity.length))
            {
                out.append(1, wxUniChar(entity.character));
                i += entity.length;
                decoded = true;
                break;
            }
        }
        wxUint32 code = 0;
        size_t next = 0;
        // A numeric reference is tried only after no named entity matched at this '&'.
        if (!decoded && i + 1 < n && text[i + 1] == '#'
            && HighCharacterReference(text, i, &code, &next))
        {
            out.append(1, wxUniChar(code));
            i = next;
            decoded = true;
        }
        if (!decoded)
        {
            out.append(1, c);
            ++i;
        }
    }
    return out;
}

void AppendIndentation(wxString& out, int depth)
{
    // Depth 1 and the root get no indent; depth 3 gets four spaces.
    if (depth > 1)
        out.append(2 * static_cast<size_t>(depth - 1), wxS(' '));
}

bool HasAttribute(const XMLelement* element, const wxString& attribute)
{
    return element->FindAttribute(attribute) != nullptr;
}

// Visits this element, its following siblings with everything under them, then
// its children, and returns the first element that matches.
template <typename Match>
XMLelement* Search(const XMLelement* start, Match matches)
{
    // A stack, not a queue: the sibling is pushed last and so popped first, which means a search
    // from an element also covers every following sibling and its subtree, not only the element's
    // own subtree.
    std::vector<const XMLelement*> pending(1, start);
    while (!pending.empty())
    {
        const XMLelement* element = pending.back();
        pending.pop_back();
        if (matches(element))
            return const_cast<XMLelement*>(element);
        if (element->m_firstChild != nullptr)
            pending.push_back(element->m_firstChild);
        if (element->m_nextSibling != nullptr)
            pending.push_back(element->m_nextSibling);
    }
    return nullptr;
}

// Feeds expat and keeps the tree built so far. The document goes to expat in
// one call: expat scans an unfinished token again with every further block,
// so small blocks make long comments and attribute values quadratic.
class Reader
{
public:
    // No character data handler is set, so all text, with its entity references unexpanded, goes
    // to OnDefault. A parser that could not be created leaves Feed returning false and Result
    // returning null.
    Reader()
        : m_parser(XML_ParserCreate(nullptr))
    {
        if (m_parser == nullptr)
            return;
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, OnStart, OnEnd);
        XML_SetDefaultHandler(m_parser, OnDefault);
    }

    ~Reader()
    {
        if (m_parser != nullptr)
            XML_ParserFree(m_parser);
    }

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False once the parse has failed or been stopped; later input is useless.
    bool Feed(const char* data, size_t length, bool final)
    {
        if (m_parser == nullptr || m_failed)
            return false;
        // A parser stopped by OnStart also returns a non-OK status, so a depth overrun counts as a
        // failure here.
        if (XML_Parse(m_parser, data, static_cast<int>(length), final) != XML_STATUS_OK)
            m_failed = true;
        return !m_failed;
    }

    XMLelement* Result() { return m_userData.GetXmp(); }

private:
    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        Reader* reader = static_cast<Reader*>(self);
        // Stops the parse once StartElement refuses an element that lies deeper than kMaxDepth.
        if (!reader->m_userData.StartElement(name, attributes))
            XML_StopParser(reader->m_parser, XML_FALSE);
    }

    static void XMLCALL OnEnd(void* self, const XML_Char* name)
    {
        static_cast<Reader*>(self)->m_userData.EndElement(name);
    }

    static void XMLCALL OnDefault(void* self, const XML_Char* data, int length)
    {
        XMLuserData& userData = static_cast<Reader*>(self)->m_userData;
        const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
        // Markup is passed in one call however long it is, and so becomes part of the open
        // element's text.
        if (IsMarkup(data, size))
        {
            userData.CharacterData(data, length);
            return;
        }
        // A character cut at a piece's end is completed by the next piece.
        for (size_t offset = 0; offset < size; offset += kTextPieceBytes)
        {
            const size_t piece = std::min(kTextPieceBytes, size - offset);
            userData.CharacterData(data + offset, static_cast<int>(piece));
        }
    }

    XML_Parser m_parser;
    XMLuserData m_userData;
    bool m_failed = false;
};

} // namespace

// The element starts with no children, no siblings and no attributes.
XMLelement::XMLelement(XMLelement* parent, const wxString& tag)
    : m_parent(parent)
    , m_firstChild(nullptr)
    , m_nextSibling(nullptr)
    , m_tag(tag)
    , m_attributes(nullptr)
{
}

XMLelement::~XMLelement()
{
    // The chain of following siblings is freed along with the children, so deleting an element
    // frees everything linked after it; DeleteChild unlinks the child first so that only its
    // subtree goes.
    DeleteAttributes(m_attributes);
    // Detach what this element owns before deleting it, so that every delete
    // below frees a single element and nothing recurses.
    std::vector<XMLelement*> pending;
    if (m_firstChild != nullptr)
        pending.push_back(m_firstChild);
    if (m_nextSibling != nullptr)
        pending.push_back(m_nextSibling);
    while (!pending.empty())
    {
        XMLelement* element = pending.back();
        pending.pop_back();
        if (element->m_firstChild != nullptr)
            pending.push_back(element->m_firstChild);
        if (element->m_nextSibling != nullptr)
            pending.push_back(element->m_nextSibling);
        element->m_firstChild = nullptr;
        element->m_nextSibling = nullptr;
        delete element;
    }
}

// The child is appended after the last existing child, which costs one step per existing child;
// its own m_nextSibling is left as it is.
XMLelement* XMLelement::AddChild(XMLelement* child)
{
    child->m_parent = this;
    if (m_firstChild == nullptr)
    {
        m_firstChild = child;
    }
    else
    {
        XMLelement* last = m_firstChild;
        while (last->m_nextSibling != nullptr)
            last = last->m_nextSibling;
        last->m_nextSibling = child;
    }
    return child;
}

XMLelement* XMLelement::AddChild(const wxString& name, const wxString& text)
{
    // m_data holds the escaped form that Serialise writes out; GetData decodes it again.
    XMLelement* child = new XMLelement(this, name);
    child->m_data = EscapeText(text);
    return AddChild(child);
}

XMLelement* XMLelement::AddChild(const wxString& name, int value)
{
    return AddChild(name, wxString::Format("%d", value));
}

XMLelement* XMLelement::AddChild(const wxString& name, double value)
{
    // FromCDouble always writes '.' as the decimal separator, whatever the locale.
    return AddChild(name, wxString::FromCDouble(value));
}

void XMLelement::AddAttributePair(const wxString& name, const wxString& value)
{
    // The pair is appended at the end, so attributes keep their order; a duplicate name is stored
    // again, and FindAttribute returns the first one.
    AttributePair* pair = new AttributePair;
    pair->m_attrName = name;
    pair->m_attrValue = value;
    AttributePair** tail = &m_attributes;
    while (*tail != nullptr)
        tail = &(*tail)->m_attrNext;
    *tail = pair;
}

wxString XMLelement::GetData() const
{
    return DecodeText(m_data);
}

XMLelement* XMLelement::FindChildTag(const wxString& name) const
{
    for (XMLelement* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        if (child->m_tag == name)
            return child;
    }
    return nullptr;
}

XMLelement* XMLelement::FindTag(const wxString& name) const
{
    // The search goes through Search, so siblings after this element are searched as well.
    return Search(this, [&name](const XMLelement* e) { return e->m_tag == name; });
}

XMLelement::AttributePair* XMLelement::FindAttribute(const wxString& name) const
{
    for (AttributePair* pair = m_attributes; pair != nullptr; pair = pair->m_attrNext)
    {
        if (pair->m_attrName == name)
            return pair;
    }
    return nullptr;
}

XMLelement* XMLelement::FindChildTagAndAttribute(const wxString& tag,
                                                 const wxString& attribute) const
{
    for (XMLelement* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        if (child->m_tag == tag && HasAttribute(child, attribute))
            return child;
    }
    return nullptr;
}

XMLelement* XMLelement::FindTagAndAttribute(const wxString& tag, const wxString& attribute) const
{
    return Search(this, [&](const XMLelement* e)
                  { return e->m_tag == tag && HasAttribute(e, attribute); });
}

bool XMLelement::DeleteChild(XMLelement* child)
{
    if (child == nullptr)
        return false;
    // Walking the link pointers lets the first child and any later child be unlinked by the same
    // assignment.
    for (XMLelement** link = &m_firstChild; *link != nullptr; link = &(*link)->m_nextSibling)
    {
        if (*link == child)
        {
            *link = child->m_nextSibling;
            // Cleared before the delete, because the destructor would otherwise free the siblings
            // that followed the child.
            child->m_nextSibling = nullptr;
            delete child;
            return true;
        }
    }
    return false;
}

// This element keeps its own tag and data but takes `other`'s children and attributes and drops
// its own. `other`'s following siblings are moved to the end of this element's sibling chain, and
// `other` itself is then deleted.
void XMLelement::Replace(XMLelement* other)
{
    if (other == nullptr)
        return;

    XMLelement* oldChildren = m_firstChild;
    DeleteAttributes(m_attributes);
    m_firstChild = other->m_firstChild;
    m_attributes = other->m_attributes;
    other->m_firstChild = nullptr;
    other->m_attributes = nullptr;
    for (XMLelement* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        child->m_parent = this;
    delete oldChildren;  // and its siblings: all of this element's old children

    if (other->m_nextSibling != nullptr)
    {
        XMLelement* last = this;
        while (last->m_nextSibling != nullptr)
            last = last->m_nextSibling;
        last->m_nextSibling = other->m_nextSibling;
        for (XMLelement* e = other->m_nextSibling; e != nullptr; e = e->m_nextSibling)
            e->m_parent = m_parent;
        other->m_nextSibling = nullptr;
    }
    delete other;
}

// Depth 0 clears `out` first. An explicit stack of tasks replaces recursion, so a deep tree cannot
// overflow the call stack; a task marked close writes only the end tag, after the children pushed
// above it.
void XMLelement::Serialise(wxString& out, int depth) const
{
    if (depth == 0)
        out.clear();

    // Each task is an element to write, or the end tag of an element whose
    // children have been written.
    struct Task
    {
        const XMLelement* element;
        int depth;
        bool close;
    };
    std::vector<Task> pending(1, Task{ this, depth, false });
    while (!pending.empty())
    {
        const Task task = pending.back();
        pending.pop_back();
        const XMLelement* e = task.element;
        if (task.close)
        {
            AppendIndentation(out, task.depth);
            out.append(wxS("</")).append(e->m_tag).append(wxS(">\n"));
            continue;
        }
        // The next sibling comes after everything of this element.
        if (e->m_nextSibling != nullptr)
            pending.push_back(Task{ e->m_nextSibling, task.depth, false });
        // An element with an empty tag, the parse root, writes only its children, one level
        // deeper.
        if (e->m_tag.empty())
        {
            if (e->m_firstChild != nullptr)
                pending.push_back(Task{ e->m_firstChild, task.depth + 1, false });
            continue;
        }
        AppendIndentation(out, task.depth);
        out.append(wxS("<")).append(e->m_tag);
        for (const AttributePair* pair = e->m_attributes; pair != nullptr; pair = pair->m_attrNext)
        {
            out.append(wxS(" ")).append(pair->m_attrName).append(wxS("=\""));
            AppendEscapedAttribute(out, pair->m_attrValue);
            out.append(wxS("\""));
        }
        out.append(wxS(">"));
        // Only rdf:RDF puts a line break between its start tag and its text.
        if (e->m_tag == wxS("rdf:RDF"))
            out.append(wxS("\n"));
        // Copied unchanged because it is already in its escaped, written form.
        out.append(e->m_data);
        if (e->m_firstChild != nullptr)
        {
            out.append(wxS("\n"));
            pending.push_back(Task{ e, task.depth, true });
            pending.push_back(Task{ e->m_firstChild, task.depth + 1, false });
        }
        else
        {
            out.append(wxS("</")).append(e->m_tag).append(wxS(">\n"));
        }
    }
}

// The root has an empty tag. m_lastChild holds one slot for each open level, keeping the last
// child linked at that level, so a new element is linked in a single step.
XMLuserData::XMLuserData()
    : m_root(new XMLelement(nullptr, wxString()))
    , m_current(m_root)
    , m_lastChild(1, nullptr)
{
}

XMLuserData::~XMLuserData()
{
    delete m_root;
}

bool XMLuserData::StartElement(const char* name, const char** attributes)
{
    // The size is the number of open elements plus one, so this refuses any element deeper than
    // kMaxDepth.
    if (m_lastChild.size() > static_cast<size_t>(kMaxDepth))
        return false;
    FlushText();
    // An unfinished UTF-8 sequence at a tag boundary is dropped rather than joined to text on the
    // other side of the tag.
    m_pending.clear();

    XMLelement* element = new XMLelement(m_current, FromBytes(name));
    XMLelement::AttributePair** tail = &element->m_attributes;
    for (const char** attribute = attributes; attribute != nullptr && attribute[0] != nullptr;
         attribute += 2)
    {
        XMLelement::AttributePair* pair = new XMLelement::AttributePair;
        pair->m_attrName = FromBytes(attribute[0]);
        pair->m_attrValue = FromBytes(attribute[1]);
        *tail = pair;
        tail = &pair->m_attrNext;
    }

    // A null slot means the open element has no children yet.
    XMLelement*& last = m_lastChild.back();
    if (last == nullptr)
        m_current->m_firstChild = element;
    else
        last->m_nextSibling = element;
    last = element;
    m_lastChild.push_back(nullptr);
    m_current = element;
    return true;
}

void XMLuserData::EndElement(const char*)
{
    FlushText();
    m_pending.clear();
    // The fallback to m_root keeps m_current valid even on an end event at the top level.
    m_current = m_current->m_parent != nullptr ? m_current->m_parent : m_root;
    if (m_lastChild.size() > 1)
        m_lastChild.pop_back();
}

void XMLuserData::CharacterData(const char* data, int length)
{
    // Empty calls and calls longer than 2046 bytes add nothing.
    if (length < 1 || length > 2046)
        return;
    std::string bytes = m_pending;
    bytes.append(data, static_cast<size_t>(length));
    m_pending.clear();

    const size_t n = bytes.size();
    std::string& text = m_text;
    for (size_t i = 0; i < n;)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const auto at = [&bytes](size_t k) { return static_cast<unsigned char>(bytes[k]); };
        // A two-byte UTF-8 sequence is folded into the low eight bits of its code point; for
        // example C3 A9 gives ((0xC3 << 6) | 0x29) & 0xFF = 0xE9.
        if (c >= 0xC0 && c <= 0xDF)
        {
            if (i + 1 >= n)
            {
                m_pending = bytes.substr(i);
                break;
            }
            text += static_cast<char>(((c << 6) | (at(i + 1) & 0x3F)) & 0xFF);
            i += 2;
        }
        else if (c == 0xE2 && (i + 1 >= n || (at(i + 1) == 0x82 && (i + 2 >= n || at(i + 2) == 0xAC))))
        {
            if (i + 2 >= n)
            {
                // Perhaps the start of a euro sign that the next piece completes.
                m_pending = bytes.substr(i);
                break;
            }
            text += static_cast<char>(0x80);
            i += 3;
        }
        else
        {
            // ASCII and every other byte, including those of other multi-byte sequences, are
            // copied one by one.
            text += static_cast<char>(c);
            ++i;
        }
    }
}

void XMLuserData::FlushText() const
{
    // Each collected byte becomes one character of code 0 to 255 in the open element's data.
    if (m_text.empty())
        return;
    wxString& target = m_current->m_data;
    // Leading blanks of an element's text are dropped (as wxString::Trim
    // drops them: ASCII white space only).
    size_t skip = 0;
    if (target.empty())
    {
        while (skip < m_text.size() && static_cast<unsigned char>(m_text[skip]) < 127
               && wxIsspace(static_cast<wxChar>(m_text[skip])))
            ++skip;
    }
    target.reserve(target.length() + (m_text.size() - skip));
    for (size_t i = skip; i < m_text.size(); ++i)
        target.append(1, wxUniChar(static_cast<int>(static_cast<unsigned char>(m_text[i]))));
    // A buffer that has grown beyond 1 MiB is released instead of kept for the next text.
    if (m_text.capacity() > (1u << 20))
        std::string().swap(m_text);
    else
        m_text.clear();
}


// Detaches the first top-level element and gives it to the caller, who then owns and must delete
// it, and resets the parse state. Any later top-level elements stay under m_root and are freed
// with it.
XMLelement* XMLuserData::GetXmp()
{
    FlushText();
    XMLelement* document = m_root->m_firstChild;
    if (document == nullptr)
        return nullptr;
    m_root->m_firstChild = document->m_nextSibling;
    document->m_nextSibling = nullptr;
    document->m_parent = nullptr;
    m_current = m_root;
    m_lastChild.assign(1, nullptr);
    m_pending.clear();
    return document;
}

void XMLuserData::Serialise(wxString& out) const
{
    FlushText();
    m_root->Serialise(out, 0);
}

XMLelement* ParseXMP(const wxString& path, bool* complete)
{
    if (complete != nullptr)
        *complete = false;
    // Suppresses wx error logging for the whole function.
    wxLogNull quiet;  // a missing or unreadable file is the caller's to report
    wxFFile file;
    if (!file.Open(path, "rb"))
        return nullptr;
    // Read whole (up to the size limit) so that expat gets one buffer.
    std::vector<char> bytes;
    const size_t kReadBytes = 1024 * 1024;
    bool capped = false;
    // Reads in 1 MiB blocks until a short read or until kXmlMaxFileBytes bytes are held; reaching
    // the limit marks the result as capped.
    for (;;)
    {
        const size_t have = bytes.size();
        const size_t want = std::min(kReadBytes, kXmlMaxFileBytes - have);
        if (want == 0)
        {
            capped = true;
            break;
        }
        bytes.resize(have + want);
        const size_t read = file.Read(bytes.data() + have, want);
        bytes.resize(have + read);
        if (read < want)
            break;
    }
    // A read error is checked before parsing, so a partial read still parses but is reported as
    // incomplete.
    const bool readError = file.Error();
    XMLelement* root = ParseXMPBuffer(bytes.data(), bytes.size(), complete);
    if (complete != nullptr && (capped || readError))
        *complete = false;
    return root;
}

XMLelement* ParseXMPBuffer(const void* data, size_t length, bool* complete)
{
    // A longer buffer is parsed only up to the limit and reported as incomplete.
    const bool capped = length > kXmlMaxFileBytes;
    if (capped)
        length = kXmlMaxFileBytes;
    Reader reader;
    // An empty buffer passes "" rather than a data pointer that may be null.
    const bool fed = reader.Feed(length > 0 ? static_cast<const char*>(data) : "", length, true);
    if (complete != nullptr)
        *complete = fed && !capped;
    // The tree built so far is returned even when the parse failed; *complete is how the caller
    // tells whether it is whole.
    return reader.Result();
}
