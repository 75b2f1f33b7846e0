// The XML tree: building, escaping, the written form, searching, and reading
// files (including damaged, hostile and very large ones).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <pthread.h>

#include <wx/filename.h>

#include "common/temp_folder.h"

#include "imaging/xml_tree.h"

namespace
{

void WriteFile(const wxString& path, const std::string& bytes)
{
    // The ASSERT returns from this void helper on failure and skips the writes.
    FILE* f = fopen(path.utf8_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

using Tree = std::unique_ptr<XMLelement>;

// Reads bytes through a file, and checks that the in-memory reader agrees.
Tree ParseText(const std::string& bytes)
{
    // Both readers parse the same bytes. Their serialised forms must match, and a null tree counts
    // as an empty string. The file reader's tree is returned and owned by the caller.
    TempDir dir;
    const wxString path = dir.File("doc.xml");
    WriteFile(path, bytes);
    Tree fromFile(ParseXMP(path));
    Tree fromMemory(ParseXMPBuffer(bytes.data(), bytes.size()));
    wxString a, b;
    if (fromFile)
        fromFile->Serialise(a, 0);
    if (fromMemory)
        fromMemory->Serialise(b, 0);
    EXPECT_EQ(a, b) << "file and memory readers disagree";
    return fromFile;
}

// Writes the tree as the profile writers do: 7-bit text.
std::string Written(const XMLelement& root)
{
    wxString out;
    root.Serialise(out, 0);
    // ToAscii turns every character outside 7-bit ASCII into '_'.
    return std::string(out.ToAscii('_'));
}

wxString Bytes8(const std::string& bytes)
{
    // ISO-8859-1 maps each byte to the code point of the same value, so expected text can be
    // written as byte strings.
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

// The large trees' element count and long text's length, the same in every
// build. The walks over that many elements run on a small stack
// (RunOnSmallStack), which a walk recursing once per element overflows three
// times over at least, and the long text is longer than one piece of the
// file reader's. More cost time and memory (a million elements, as the plain
// build had, took 440 MB and most of the program's time beside busy cores)
// and tested nothing more.
constexpr size_t kManyElements = 50000;
// 1 MiB of text.
constexpr size_t kLongText = 1024 * 1024;

// Runs `body` on a thread of a 256 KB stack and waits for it: a walk that
// recursed once per element would need at least 16 bytes a level (a return
// address, kept aligned), 800 KB for kManyElements.
void RunOnSmallStack(const std::function<void()>& body)
{
    // A failed ASSERT returns from this helper without starting the thread. run lives on this
    // frame until pthread_join returns, so the thread's pointer to it stays valid. 256 KB at 16
    // bytes a level is 16384 levels, far below 50000.
    pthread_attr_t attr;
    ASSERT_EQ(0, pthread_attr_init(&attr));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attr, 256 * 1024));
    pthread_t thread;
    std::function<void()> run = body;
    const int started = pthread_create(
        &thread, &attr,
        [](void* fn) -> void* {
            (*static_cast<std::function<void()>*>(fn))();
            return nullptr;
        },
        &run);
    pthread_attr_destroy(&attr);
    ASSERT_EQ(0, started);
    pthread_join(thread, nullptr);
}

// Follows the sibling chain of direct children without recursion.
size_t CountChildren(const XMLelement* e)
{
    size_t n = 0;
    for (const XMLelement* c = e->m_firstChild; c; c = c->m_nextSibling)
        ++n;
    return n;
}

} // namespace

// Indentation is two spaces per level beyond the first. The root's children are flush left,
// grandchildren get 2 spaces and the next level 4. The root itself is written with no indent.
TEST(XmlWrite, IndentedForm)
{
    XMLelement root(nullptr, "photobooth");
    root.AddAttributePair("version", "1");
    root.AddAttributePair("name", "Party");
    XMLelement* settings = root.AddChild(new XMLelement(nullptr, "settings"));
    settings->AddChild("countdown", 3);
    XMLelement* box = settings->AddChild("box", wxString());
    box->AddChild("x", 10);
    box->AddChild("caption", "Hello");
    root.AddChild("empty", wxString());

    EXPECT_EQ("<photobooth version=\"1\" name=\"Party\">\n"
              "<settings>\n"
              "  <countdown>3</countdown>\n"
              "  <box>\n"
              "    <x>10</x>\n"
              "    <caption>Hello</caption>\n"
              "  </box>\n"
              "</settings>\n"
              "<empty></empty>\n"
              "</photobooth>\n",
              Written(root));
    EXPECT_EQ(&root, settings->m_parent);

    // Depth 0 empties the output; other depths append and indent.
    wxString out = "old";
    // At depth 3, box gets 2 × (3 − 1) = 4 spaces and its children 6, appended after "old".
    box->Serialise(out, 3);
    EXPECT_EQ("old    <box>\n      <x>10</x>\n      <caption>Hello</caption>\n    </box>\n", out);

    XMLelement rdf(nullptr, "rdf:RDF");
    rdf.AddChild("rdf:li", "a");
    out = "old";
    rdf.Serialise(out, 0);
    // An rdf:RDF element is followed by a blank line, and depth 0 replaced "old".
    EXPECT_EQ("<rdf:RDF>\n\n<rdf:li>a</rdf:li>\n</rdf:RDF>\n", out);
}

TEST(XmlWrite, PlaceholderAndSiblings)
{
    // An element with an empty tag writes only its children, starting flush left.
    XMLelement placeholder(nullptr, wxString());
    XMLelement* doc = placeholder.AddChild("doc", wxString());
    doc->AddChild("a", "1");
    XMLelement lone(nullptr, "first");
    lone.m_nextSibling = new XMLelement(nullptr, "second");

    wxString out;
    placeholder.Serialise(out, 0);
    EXPECT_EQ("<doc>\n  <a>1</a>\n</doc>\n", out);
    // The siblings of the element passed in are written too. Depth 0 drops the earlier output.
    lone.Serialise(out, 0);
    EXPECT_EQ("<first></first>\n<second></second>\n", out);
}

// Stored text escapes &, < and >, and each form of line break becomes &#xA;. Quotes are left as
// they are. GetData reads each line break back as one carriage return.
TEST(XmlWrite, TextEscapingRoundTrip)
{
    const struct
    {
        const char* text;
        const char* stored;
        const char* readBack;
    } rows[] = {
        { "a & b", "a &amp; b", "a & b" },
        { "x<y>z", "x&lt;y&gt;z", "x<y>z" },
        { "l1\nl2", "l1&#xA;l2", "l1\rl2" },
        { "l1\r\nl2", "l1&#xA;l2", "l1\rl2" },
        { "l1\rl2\n\n", "l1&#xA;l2&#xA;&#xA;", "l1\rl2\r\r" },
        { "say \"hi\" 'now'", "say \"hi\" 'now'", "say \"hi\" 'now'" },
        { "&lt; is written &amp;", "&amp;lt; is written &amp;amp;", "&lt; is written &amp;" },
        { "&#xA;", "&amp;#xA;", "&#xA;" },
        { "trailing ", "trailing ", "trailing " },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        XMLelement root(nullptr, "root");
        XMLelement* value = root.AddChild("value", row.text);
        EXPECT_EQ(row.stored, value->m_data);
        EXPECT_EQ(row.readBack, value->GetData());

        Tree read = ParseText(Written(root));
        ASSERT_TRUE(read);
        XMLelement* readValue = read->FindChildTag("value");
        ASSERT_NE(nullptr, readValue);
        EXPECT_EQ(row.readBack, readValue->GetData());
    }
}

// Doubles follow the rows: six significant digits, no trailing zeros, and an exponent for very
// small or large values.
TEST(XmlWrite, NumbersAsText)
{
    XMLelement root(nullptr, "root");
    EXPECT_EQ("42", root.AddChild("i", 42)->m_data);
    EXPECT_EQ("-7", root.AddChild("i", -7)->m_data);
    EXPECT_EQ("0.5", root.AddChild("d", 0.5)->m_data);
    EXPECT_EQ("2", root.AddChild("d", 2.0)->m_data);
    EXPECT_EQ("1e-07", root.AddChild("d", 1e-7)->m_data);
    EXPECT_EQ("1.23457e+06", root.AddChild("d", 1234567.0)->m_data);
}

// Double quotes in attribute values are written as &quot; and ampersands as &amp;. Every value,
// including the empty one, reads back unchanged.
TEST(XmlWrite, AttributeValuesReadBackAsWritten)
{
    const char* values[] = {
        "plain", "say \"cheese\"", "fish & chips", "<tag>", "a > b", "tab\there",
        "two\nlines", "cr\rhere", "it's", "",
    };
    XMLelement root(nullptr, "root");
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
        root.AddAttributePair(wxString::Format("a%d", static_cast<int>(i)), values[i]);
    const std::string text = Written(root);
    EXPECT_NE(std::string::npos, text.find("a1=\"say &quot;cheese&quot;\""));
    EXPECT_NE(std::string::npos, text.find("a2=\"fish &amp; chips\""));

    Tree read = ParseText(text);
    ASSERT_TRUE(read);
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
    {
        SCOPED_TRACE(values[i]);
        XMLelement::AttributePair* pair = read->FindAttribute(wxString::Format("a%d", static_cast<int>(i)));
        ASSERT_NE(nullptr, pair);
        EXPECT_EQ(values[i], pair->m_attrValue);
        EXPECT_EQ(values[i], root.FindAttribute(wxString::Format("a%d", static_cast<int>(i)))->m_attrValue);
    }
}

// A null tag means the reader must return no tree. Leading blanks are trimmed but trailing ones
// kept. Broken documents still give a tree up to the error. Characters that have a single byte
// here become that byte, and others keep their UTF-8 bytes.
TEST(XmlRead, DocumentsAndTheirText)
{
    const struct
    {
        const char* name;
        std::string document;
        const char* tag;  // element to look at, null: no tree
        std::string data;  // its m_data, as 8-bit bytes
    } rows[] = {
        { "leading blanks trimmed", "<a> 12 </a>", "a", "12 " },
        { "indented children", "<a>\n  <b>1</b>\n  <c>2</c>\n</a>", "a", "" },
        { "child text", "<a>\n  <b>1</b>\n  <c>2</c>\n</a>", "c", "2" },
        { "comment kept", "<a>x<!-- note -->y</a>", "a", "x<!-- note -->y" },
        { "declaration", "<?xml version=\"1.0\"?>\n<a>1</a>\n", "a", "1" },
        { "references as written", "<a>x &amp; y &lt; &#65;</a>", "a", "x &amp; y &lt; &#65;" },
        { "8-bit text", "<a>caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD</a>", "a", "caf\xE9 \x80 \xE4\xB8\xAD" },
        { "Latin-1 document",
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>", "a", "caf\xE9" },
        { "truncated", "<a><b>1</b><c>2", "c", "2" },
        { "mismatched end tag", "<a><b>1</b><c>3</d></a>", "c", "3" },
        { "empty file", "", nullptr, "" },
        { "no element", "just words", nullptr, "" },
        { "only a declaration", "<?xml version=\"1.0\"?>", nullptr, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Tree root = ParseText(row.document);
        if (row.tag == nullptr)
        {
            EXPECT_FALSE(root);
            continue;
        }
        ASSERT_TRUE(root);
        EXPECT_EQ(nullptr, root->m_parent);
        EXPECT_EQ(nullptr, root->m_nextSibling);
        const XMLelement* element = root->FindTag(row.tag);
        ASSERT_NE(nullptr, element);
        EXPECT_EQ(Bytes8(row.data), element->m_data);
    }
}

TEST(XmlRead, LineBreaksAndAttributes)
{
    // Attributes are kept in document order. Raw bytes stay undecoded, but the parser turns the
    // &amp; inside k2 into "&".
    Tree root = ParseText("<a k=\"caf\xC3\xA9\" z=\"2\" k2=\"x &amp; y\">l1\r\nl2\rl3\nl4</a>");
    ASSERT_TRUE(root);
    // CRLF, CR and LF each become a single carriage return.
    EXPECT_EQ("l1\rl2\rl3\rl4", root->GetData());
    // Names and attribute values come byte for byte.
    EXPECT_EQ(Bytes8("caf\xC3\xA9"), root->FindAttribute("k")->m_attrValue);
    EXPECT_EQ("x & y", root->FindAttribute("k2")->m_attrValue);
    const XMLelement::AttributePair* first = root->m_attributes;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("k", first->m_attrName);
    EXPECT_EQ("z", first->m_attrNext->m_attrName);
    EXPECT_EQ(nullptr, root->FindAttribute("missing"));
}

TEST(XmlRead, MissingFileAndUnicodePath)
{
    TempDir dir;
    EXPECT_EQ(nullptr, ParseXMP(dir.File("missing.xml")));
    // A folder gives no tree, like a missing file.
    EXPECT_EQ(nullptr, ParseXMP(dir.path));  // a folder

    const wxString path = dir.File(wxString::FromUTF8("f\xC3\xAAte \xE4\xB8\xAD.xml"));
    WriteFile(path, "<a>1</a>");
    Tree root(ParseXMP(path));
    ASSERT_TRUE(root);
    EXPECT_EQ("a", root->m_tag);
}

TEST(XmlRead, CharactersSplitBetweenPieces)
{
    // e-acute, euro sign, a three-byte character kept byte for byte, a letter.
    const std::string text = "\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD" "b";
    const wxString expected = Bytes8("\xE9\x80\xE4\xB8\xAD" "b");
    // Splitting at every offset, including inside multibyte sequences, checks that the reader
    // holds partial characters between calls.
    for (size_t split = 0; split <= text.size(); ++split)
    {
        SCOPED_TRACE(testing::Message() << "split at " << split);
        XMLuserData reader;
        const char* none[] = { nullptr };
        ASSERT_TRUE(reader.StartElement("a", none));
        reader.CharacterData(text.data(), static_cast<int>(split));
        reader.CharacterData(text.data() + split, static_cast<int>(text.size() - split));
        reader.EndElement("a");
        Tree root(reader.GetXmp());
        ASSERT_TRUE(root);
        EXPECT_EQ(expected, root->m_data);
    }

    // The same across the reader's input blocks.
    for (size_t pad = 1010; pad < 1030; ++pad)
    {
        SCOPED_TRACE(testing::Message() << "pad " << pad);
        Tree root = ParseText("<a>" + std::string(pad, 'x') + text + "</a>");
        ASSERT_TRUE(root);
        EXPECT_EQ(wxString('x', pad) + expected, root->m_data);
    }
}

TEST(XmlTree, FindOrder)
{
    // <r><a><t>child</t></a><t>second</t></r>, and r followed by a sibling t.
    XMLelement* r = new XMLelement(nullptr, "r");
    Tree holder(r);
    XMLelement* a = r->AddChild("a", wxString());
    a->AddChild("t", "child");
    XMLelement* second = r->AddChild("t", "second");
    second->AddAttributePair("id", "2");
    XMLelement* sibling = new XMLelement(nullptr, "t");
    r->m_nextSibling = sibling;

    // FindTag checks the element itself, then its siblings, then its children, and tag matching is
    // case-sensitive.
    EXPECT_EQ(sibling, r->FindTag("t"));  // siblings before children
    // From a, the sibling second is found before a's own child t.
    EXPECT_EQ(second, a->FindTag("t"));
    EXPECT_EQ(r, r->FindTag("r"));
    EXPECT_EQ(nullptr, r->FindTag("T"));
    // FindChildTag looks only at direct children.
    EXPECT_EQ(second, r->FindChildTag("t"));
    EXPECT_EQ(nullptr, r->FindChildTag("missing"));
    EXPECT_EQ(second, r->FindTagAndAttribute("t", "id"));
    EXPECT_EQ(second, r->FindChildTagAndAttribute("t", "id"));
    EXPECT_EQ(nullptr, r->FindChildTagAndAttribute("a", "id"));
    EXPECT_EQ(nullptr, r->FindTagAndAttribute("t", "other"));

    // Attributes in order; the first of a name wins.
    second->AddAttributePair("id", "3");
    EXPECT_EQ("2", second->FindAttribute("id")->m_attrValue);
    EXPECT_EQ("3", second->m_attributes->m_attrNext->m_attrValue);
}

TEST(XmlTree, DeleteChild)
{
    XMLelement root(nullptr, "root");
    XMLelement* a = root.AddChild("a", "1");
    XMLelement* b = root.AddChild("b", "2");
    b->AddChild("inner", "x")->AddAttributePair("k", "v");
    XMLelement* c = root.AddChild("c", "3");
    XMLelement other(nullptr, "other");
    XMLelement* foreign = other.AddChild("f", "4");

    // A null pointer, an element of another tree, or the element itself returns false and changes
    // nothing.
    EXPECT_FALSE(root.DeleteChild(nullptr));
    EXPECT_FALSE(root.DeleteChild(foreign));
    EXPECT_FALSE(root.DeleteChild(&root));
    EXPECT_TRUE(root.DeleteChild(b));
    EXPECT_EQ(a, root.m_firstChild);
    EXPECT_EQ(c, a->m_nextSibling);
    EXPECT_TRUE(root.DeleteChild(a));
    EXPECT_EQ(c, root.m_firstChild);
    EXPECT_EQ(nullptr, c->m_nextSibling);
    EXPECT_TRUE(root.DeleteChild(c));
    EXPECT_EQ(nullptr, root.m_firstChild);
}

TEST(XmlTree, Replace)
{
    XMLelement* target = new XMLelement(nullptr, "settings");
    Tree holder(target);
    target->m_data = "kept";
    target->AddAttributePair("old", "1");
    target->AddChild("oldChild", "x");
    target->m_nextSibling = new XMLelement(nullptr, "next");

    XMLelement* other = new XMLelement(nullptr, "loaded");
    other->AddAttributePair("new", "2");
    XMLelement* n1 = other->AddChild("n1", "a");
    XMLelement* n2 = other->AddChild("n2", "b");
    XMLelement* follower = new XMLelement(nullptr, "follower");
    other->m_nextSibling = follower;

    // Replace takes the attributes and children of the other element and reparents those children.
    // It keeps its own tag and data, and places the other's siblings after its existing sibling.
    // Replace(nullptr) leaves the element as it was.
    target->Replace(other);
    target->Replace(nullptr);
    EXPECT_EQ("settings", target->m_tag);
    EXPECT_EQ("kept", target->m_data);
    EXPECT_EQ(nullptr, target->FindAttribute("old"));
    ASSERT_NE(nullptr, target->FindAttribute("new"));
    EXPECT_EQ(n1, target->m_firstChild);
    EXPECT_EQ(n2, n1->m_nextSibling);
    EXPECT_EQ(target, n1->m_parent);
    EXPECT_EQ(target, n2->m_parent);
    EXPECT_EQ(nullptr, target->FindChildTag("oldChild"));
    EXPECT_EQ(follower, target->m_nextSibling->m_nextSibling);
}

TEST(XmlTree, ReaderStateSerialises)
{
    XMLuserData reader;
    const char* attributes[] = { "k", "v", nullptr };
    reader.StartElement("doc", attributes);
    // Leading blanks are trimmed, so "  text" is stored as "text".
    reader.CharacterData("  text", 6);
    reader.StartElement("child", attributes + 2);
    reader.EndElement("child");
    reader.EndElement("doc");
    wxString out;
    reader.Serialise(out);
    EXPECT_EQ("<doc k=\"v\">text\n  <child></child>\n</doc>\n", out);
    // Pieces longer than 2046 bytes are dropped.
    const std::string big(2047, 'y');
    reader.CharacterData(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ("", reader.m_root->m_data);
}

// --- Hostile and very large documents -----------------------------------------

TEST(XmlLarge, EntityExpansionIsNotFollowed)
{
    // Each of lol1 to lol9 refers ten times to the level below, so lol9 would expand to 10^9
    // copies of "lol".
    std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
    {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            dtd += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        dtd += "\">\n";
    }
    dtd += "]>\n";

    Tree inText = ParseText(dtd + "<lolz>&lol9;</lolz>");
    ASSERT_TRUE(inText);
    // In element text the reference is left as written.
    EXPECT_EQ("&lol9;", inText->m_data);

    // In an attribute the parser must expand it, and its amplification limit
    // stops the document before the element exists.
    Tree inAttribute = ParseText(dtd + "<lolz a=\"&lol9;\"></lolz>");
    if (inAttribute)
    {
        EXPECT_LT(inAttribute->FindAttribute("a")->m_attrValue.length(), 10000000u);
    }
}

TEST(XmlLarge, DeepNestingIsCutAtTheDepthLimit)
{
    // A million nested elements, cut at kMaxDepth as counted along the first-child chain.
    const size_t depth = 1000000;
    std::string text;
    text.reserve(depth * 7 + 16);
    for (size_t i = 0; i < depth; ++i)
        text += "<a>";
    text += "deep";
    for (size_t i = 0; i < depth; ++i)
        text += "</a>";

    Tree root = ParseText(text);
    ASSERT_TRUE(root);
    size_t levels = 0;
    for (const XMLelement* e = root.get(); e; e = e->m_firstChild)
        ++levels;
    EXPECT_EQ(static_cast<size_t>(XMLuserData::kMaxDepth), levels);
}

TEST(XmlLarge, TreesBuiltInCodeAreWalkedWithoutRecursion)
{
    // Building, searching and deleting a chain 50000 deep must fit in the 256 KB stack.
    RunOnSmallStack([] {
        XMLelement* root = new XMLelement(nullptr, "root");
        XMLelement* e = root;
        for (size_t i = 0; i < kManyElements; ++i)
            e = e->AddChild(new XMLelement(nullptr, "a"));
        e->AddChild("leaf", "1");
        EXPECT_EQ(nullptr, root->FindTag("missing"));
        EXPECT_NE(nullptr, root->FindTag("leaf"));
        delete root;

        // A long sibling chain under one parent, built directly.
        XMLelement* wide = new XMLelement(nullptr, "wide");
        XMLelement* last = wide->AddChild("c", "0");
        for (size_t i = 0; i < kManyElements; ++i)
        {
            last->m_nextSibling = new XMLelement(wide, "c");
            last = last->m_nextSibling;
        }
        EXPECT_EQ(nullptr, wide->FindTag("missing"));
        wxString out;
        wide->Serialise(out, 0);
        // "<wide>\n" and "</wide>\n" make 15 bytes, "<c>0</c>\n" makes 9, and each empty
        // "<c></c>\n" makes 8.
        EXPECT_EQ(15u + 9u + kManyElements * 8, out.length());  // <c>0</c>, then empty <c></c>
        delete wide;
    });
}

// Reading, writing, searching and freeing a long sibling chain read from a
// document: on the small stack, where recursion over the siblings overflows.
TEST(XmlLarge, WideDocument)
{
    const size_t count = kManyElements;
    std::string text = "<r>";
    text.reserve(count * 8 + 8);
    for (size_t i = 0; i < count; ++i)
        text += "<e>1</e>";
    text += "</r>";

    // Capturing by reference works because RunOnSmallStack joins the thread before it returns. The
    // lambda's tree is freed on that small stack as well.
    RunOnSmallStack([&text, count] {
        Tree root = ParseText(text);
        ASSERT_TRUE(root);
        EXPECT_EQ(count, CountChildren(root.get()));
        EXPECT_EQ(nullptr, root->FindTag("missing"));
    });
}

TEST(XmlLarge, LongText)
{
    const size_t size = kLongText;
    // Checks that 1 MiB of text comes through whole from both readers.
    Tree root = ParseText("<r>" + std::string(size, 'x') + "</r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(size, root->m_data.length());
}

namespace
{

TEST(XmlRead, CompleteOnlyForAWholeWellFormedDocument)
{
    const struct
    {
        const char* name;
        std::string document;
        bool complete;
    } rows[] = {
        { "plain", "<?xml version=\"1.0\" ?>\n<a><b>1</b></a>\n", true },
        { "long", "<a>" + std::string(5000, 'x') + "</a>", true },
        { "truncated", "<a><b>1</b><c>2", false },
        { "truncated in a block after the first", "<a>" + std::string(3000, 'x'), false },
        { "mismatched end tag", "<a><b>1</b><c>3</d></a>", false },
        { "junk after the document", "<a/>junk", false },
        { "invalid UTF-8", "<a>caf\xC3</a>", false },
        { "empty", "", false },
    };
    TempDir dir;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const wxString path = dir.File("doc.xml");
        WriteFile(path, row.document);
        // complete starts with the opposite of the expected value, so the test proves both readers
        // set it.
        bool complete = !row.complete;
        Tree fromFile(ParseXMP(path, &complete));
        EXPECT_EQ(row.complete, complete);
        complete = !row.complete;
        Tree fromMemory(ParseXMPBuffer(row.document.data(), row.document.size(), &complete));
        EXPECT_EQ(row.complete, complete);
    }
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    bool complete = true;
    // 300 levels of nesting still give a tree but are reported incomplete.
    Tree tree(ParseXMPBuffer(deep.data(), deep.size(), &complete));
    EXPECT_FALSE(complete);
    EXPECT_TRUE(tree);

    complete = true;
    // A missing file gives no tree and sets complete to false.
    EXPECT_EQ(nullptr, ParseXMP(dir.File("missing.xml"), &complete));
    EXPECT_FALSE(complete);
}

// GetData decodes numeric references at U+0080 and above, in decimal or hex. Below that, only
// &#xA; is decoded, as a carriage return. Malformed, unterminated, surrogate, out-of-range and
// zero-padded references stay as written.
TEST(XmlRead, CharacterReferencesAboveAsciiAreDecoded)
{
    const struct
    {
        const char* stored;
        const wchar_t* data;
    } rows[] = {
        { "j&#xF6;rg", L"j\u00F6rg" },
        { "j&#246;rg", L"j\u00F6rg" },
        { "&#x20AC;&#x1F600;", L"\u20AC\U0001F600" },
        { "&#x80;", L"\u0080" },
        // Below U+0080 (other than the line break) references stay as written.
        { "&#65;&#x41;&#x7F;", L"&#65;&#x41;&#x7F;" },
        { "&#xA;", L"\r" },
        // An escaped ampersand is text, not the start of a reference.
        { "&amp;#xF6;", L"&#xF6;" },
        { "&#xF6", L"&#xF6" },
        { "&#x;&#;&#xZZ;", L"&#x;&#;&#xZZ;" },
        { "&#x110000;&#xD800;&#x00000000F6;", L"&#x110000;&#xD800;&#x00000000F6;" },
        { "&#&#xF6;", L"&#\u00F6" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        XMLelement element(nullptr, "a");
        element.m_data = row.stored;
        EXPECT_EQ(wxString(row.data), element.GetData());
    }
}

// Decoding is a single pass from left to right, so text produced by one reference is never read
// again. Only the uppercase &#xA; counts as a line break.
TEST(XmlRead, EachEntityIsDecodedOnceInOrderOfTheText)
{
    const struct
    {
        const char* stored;
        const wchar_t* data;
    } rows[] = {
        { "", L"" },
        { "plain", L"plain" },
        { "&lt;&gt;&apos;&amp;", L"<>'&" },
        // A decoded ampersand never starts another reference.
        { "&amp;lt;", L"&lt;" },
        { "&amp;amp;", L"&amp;" },
        { "&amp;gt;&amp;apos;", L"&gt;&apos;" },
        { "&amp;#xA;", L"&#xA;" },
        { "&amp;&amp;", L"&&" },
        { "a &lt;b&gt; &amp; c", L"a <b> & c" },
        // Unknown or unfinished references stay as written.
        { "&quot;&nbsp;&LT;&lt&amp", L"&quot;&nbsp;&LT;&lt&amp" },
        { "&", L"&" },
        { "x&", L"x&" },
        { "&&lt;", L"&<" },
        { "&#&lt;", L"&#<" },
        { "&#xa;", L"&#xa;" },
        // Line breaks in every form become one carriage return each.
        { "a\r\nb\nc\rd&#xA;e", L"a\rb\rc\rd\re" },
        { "\r\r\n\n\r", L"\r\r\r\r" },
        { "\n&#xA;\r\n", L"\r\r\r" },
        { "&lt;&#xE9;&gt;&amp;&#233;", L"<\u00E9>&\u00E9" },
        { "&#xE9&lt;", L"&#xE9<" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        XMLelement element(nullptr, "a");
        element.m_data = row.stored;
        EXPECT_EQ(wxString(row.data), element.GetData());
    }
}

} // namespace
