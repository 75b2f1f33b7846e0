// A small XML tree with its own reader (on expat) and writer, used for the
// photobooth profile files and a booth folder's "settings.xml".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

// One element. It owns its first child, its next sibling and its attributes,
// so deleting a root deletes the whole tree, and deleting an element that still
// has a next sibling deletes the rest of that chain too. Children and attributes
// keep insertion order. Deleting, searching and writing walk the tree without
// recursion, so neither deep nor wide trees can exhaust the stack.
class XMLelement
{
public:
    struct AttributePair
    {
        wxString m_attrName;
        wxString m_attrValue;
        AttributePair* m_attrNext = nullptr;
    };

    // A lone element; it does not link itself into parent.
    XMLelement(XMLelement* parent, const wxString& tag);
    ~XMLelement();
    XMLelement(const XMLelement&) = delete;
    XMLelement& operator=(const XMLelement&) = delete;

    // Appends child (with any siblings it still has) at the end of the children.
    XMLelement* AddChild(XMLelement* child);
    // A new last child whose text is stored escaped; GetData gives it back, with
    // every line break (CR, LF or CR LF) as a single carriage return.
    XMLelement* AddChild(const wxString& name, const wxString& text);
    XMLelement* AddChild(const wxString& name, int value);
    XMLelement* AddChild(const wxString& name, double value);  // "%g", C locale
    void AddAttributePair(const wxString& name, const wxString& value);

    // The text with its line breaks as CR and "&lt;", "&gt;", "&apos;", "&amp;"
    // and the character references of characters above U+007F decoded; other
    // references stay as written.
    wxString GetData() const;

    // Exact, case-sensitive name matches.
    XMLelement* FindChildTag(const wxString& name) const;
    // Searches this element, then its following siblings with everything under
    // them, and only then its own children.
    XMLelement* FindTag(const wxString& name) const;
    AttributePair* FindAttribute(const wxString& name) const;
    XMLelement* FindChildTagAndAttribute(const wxString& tag, const wxString& attribute) const;
    XMLelement* FindTagAndAttribute(const wxString& tag, const wxString& attribute) const;

    // Unlinks and deletes a direct child with everything under it; false when
    // child is null or not a child of this element.
    bool DeleteChild(XMLelement* child);
    // Takes over other's children and attributes (dropping this element's own),
    // appends other's following siblings to this element's sibling chain and
    // deletes other. other must not lie inside this element's subtree.
    void Replace(XMLelement* other);

    // Writes this element, its children and its following siblings in the fixed
    // indented form; depth 0 empties out first. Attribute values are escaped.
    void Serialise(wxString& out, int depth) const;

    XMLelement* m_parent;
    XMLelement* m_firstChild;
    XMLelement* m_nextSibling;
    wxString m_tag;  // empty only for the reader's placeholder root
    wxString m_data;  // escaped form
    AttributePair* m_attributes;
};

// The reader's state during one parse. Text arrives as UTF-8 and is stored as
// 8-bit characters (Latin-1 exactly, the euro sign as 0x80).
class XMLuserData
{
public:
    // Nesting deeper than this is refused: the parse ends there.
    static const int kMaxDepth = 256;

    XMLuserData();
    ~XMLuserData();
    XMLuserData(const XMLuserData&) = delete;
    XMLuserData& operator=(const XMLuserData&) = delete;

    // False when the element would nest deeper than kMaxDepth; it is not added.
    bool StartElement(const char* name, const char** attributes);
    void EndElement(const char* name);
    // One piece of text for the current element. A character cut off at the end
    // of one piece is completed by the next. The element's m_data takes the
    // pieces when an element starts or ends (and in GetXmp and Serialise).
    void CharacterData(const char* data, int length);
    // Detaches the document element (the caller owns it); null when none.
    XMLelement* GetXmp();
    void Serialise(wxString& out) const;

    XMLelement* m_root;
    XMLelement* m_current;

private:
    // Hands the text gathered since the last element boundary to the current
    // element, in one piece: a long text grows as bytes and is copied once.
    void FlushText() const;

    // The last child of each open element, root first, so appends are O(1).
    std::vector<XMLelement*> m_lastChild;
    std::string m_pending;
    // The current element's text not yet in its m_data, one byte a character.
    mutable std::string m_text;
};

// Reads an XML file (path as the file system names it) into a tree and returns
// its document element, which the caller deletes; null when the file cannot be
// opened or holds no element. A malformed or cut-off file gives the elements
// built before the fault; `complete` (when not null) tells whether the whole
// file was read as one well-formed document. Files longer than
// kXmlMaxFileBytes are read only up to that size, and are not complete.
XMLelement* ParseXMP(const wxString& path, bool* complete = nullptr);
// The same for bytes already in memory.
XMLelement* ParseXMPBuffer(const void* data, size_t length, bool* complete = nullptr);

const size_t kXmlMaxFileBytes = 64 * 1024 * 1024;
