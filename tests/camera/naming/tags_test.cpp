/*
 * Checks the tags that BuildTags makes from an Exif record, an optional HostSnapshot and a naming
 * time, and how DoSubstitutions puts their values into a template. Each test builds a record
 * through Record, then either reads single entries of the MyStringMap or runs a template through
 * DoSubstitutions and compares the whole result. TagsTest adds nothing to NamingTest, whose set-up
 * fixes local time to UTC, so the clock tags give the same text on any machine. The last test
 * reads the help book's table of tags and checks it against the same BuildTags output.
 */
#include "camera/camera_host.h"
#include "camera/substitution_tags.h"
#include "imaging/exif.h"
#include "naming_fixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>
#include <regex>
#include <string>

namespace {

// 16 May 2024, 23:59:30 UTC: captured just before midnight.
constexpr time_t kBeforeMidnight = 1715903970;
// 17 May 2024, 00:00:10 UTC: named just after it.
constexpr time_t kAfterMidnight = 1715904010;

// Only the model and the capture time are set; the owner, serial number, ISO, file number and path
// keep the record's defaults, which the rows of TemplatesGiveTheImagesValues use as their unset
// cases.
Exif Record(const wxString& model)
{
    Exif record;
    record.m_model = model;
    record.m_captureTime = kNow;
    return record;
}

class TagsTest : public NamingTest {};

TEST_F(TagsTest, ModelNamesOfBodies)
{
    // Each row gives one raw model string and what each model tag must become; %T2 is expected to
    // equal %V and %T1 to equal %v, so seven expected columns cover nine tags.
    struct Row {
        const char* model;
        const char *v, *t, *t1, *t3, *t4, *t5, *t6;
    } rows[] = {
        {"Canon EOS 5D Mark III", "Canon EOS 5D Mark III", "5D Mark III", "5D Mark III", "5D", "5D",
         "5D", "5D"},
        {"Canon EOS-1D Mark IV", "Canon EOS-1D Mark IV", "EOS-1D Mark IV", "1D Mark IV", "EOS-1D",
         "1D", "EOS-1D", "1D"},
        {"Canon EOS REBEL T2i", "Canon EOS REBEL T2i", "T2i", "T2i", "T2i", "T2i", "T2i", "T2i"},
        // Cleaned before every model tag.
        {"  Canon__EOS   7D  ", "Canon_EOS 7D", "7D", "7D", "7D", "7D", "7D", "7D"},
        // Without digits: the cleaned text, or its first word.
        {"Canon EOS", "Canon EOS", "Canon EOS", "Canon EOS", "Canon", "Canon", "Canon", "Canon"},
        {"", "", "", "", "", "", "", ""},
    };
    for (const Row& row : rows) {
        MyStringMap tags;
        // No host is passed, so only the record and the naming time feed the tags.
        BuildTags(Record(row.model), tags, nullptr, kNow);
        const std::pair<const char*, const char*> expected[] = {
            {"%V", row.v},   {"%T2", row.v},  {"%T", row.t},   {"%v", row.t1}, {"%T1", row.t1},
            {"%T3", row.t3}, {"%T4", row.t4}, {"%T5", row.t5}, {"%T6", row.t6},
        };
        for (const auto& e : expected)
            EXPECT_EQ(tags[e.first], wxString(e.second))
                << "model \"" << row.model << "\", tag " << e.first;
    }
}

TEST_F(TagsTest, TemplatesGiveTheImagesValues)
{
    // The comment holds %Y on purpose: the {comment} row checks that it comes out as typed, not as
    // the year.
    HostSnapshot host;
    host.comment = "Party %Y";
    host.photoboothImageDir = "/Users/x/Booth/Party/";

    struct Row {
        const char* name;
        const char* text;
        // Worked example: kNow is 17 May 2024 10:20:30 UTC, so %t gives 102030 and %j gives 138,
        // since 2024 is a leap year and 31+29+31+30+17 is 138.
        const char* expected;
        // adjust is a plain function pointer, so each row's lambda must capture nothing; nullptr
        // leaves the record and host as built.
        void (*adjust)(Exif&, HostSnapshot&);
        // capture goes into the record and now into BuildTags; they differ only in the midnight
        // row, where %Y%m%D reads 16 May from the capture while %1%2%3 and %n read 17 May 00:00:10
        // from the naming time.
        time_t capture;
        time_t now;
    } rows[] = {
        {"model tags are not read as %T and a digit", "%T1_%T3", "1D Mark IV_EOS-1D", nullptr, kNow,
         kNow},
        {"day of the month vs short date", "%Y%m%D %d", "20240517 240517", nullptr, kNow, kNow},
        {"capture time", "%t %H-%M-%S %j", "102030 10-20-30 138", nullptr, kNow, kNow},
        {"capture vs naming date across midnight", "%Y%m%D/%1%2%3/%n", "20240516/20240517/000010",
         nullptr, kBeforeMidnight, kAfterMidnight},
        {"counter of four digits padded", "{imageCounter5}|{imageCounter6}|{imageCounter}",
         "01234|001234|1234", [](Exif& r, HostSnapshot&) { r.m_fileNumber = 1234; }, kNow, kNow},
        {"counter of six digits not cut", "{imageCounter5}", "123456",
         [](Exif& r, HostSnapshot&) { r.m_fileNumber = 123456; }, kNow, kNow},
        {"booth sub-folder", "{photoboothSubdir}", "Party", nullptr, kNow, kNow},
        {"booth folder with a doubled slash", "[{photoboothSubdir}]", "[]",
         [](Exif&, HostSnapshot& h) { h.photoboothImageDir = "/Users/x/Booth/Party//"; }, kNow,
         kNow},
        {"booth folder without a slash", "{photoboothSubdir}", "Booth",
         [](Exif&, HostSnapshot& h) { h.photoboothImageDir = "Booth  "; }, kNow, kNow},
        {"booth folder as stored", "{photoboothDir}", "/Users/x/Booth/Party/", nullptr, kNow, kNow},
        {"unknown tags stay", "%Q {other} % {comment", "%Q {other} % {comment", nullptr, kNow,
         kNow},
        {"comment text is never scanned for tags", "{comment}", "Party %Y", nullptr, kNow, kNow},
        {"a body named like a tag keeps its name", "%V/%e", ".%e./",
         [](Exif& r, HostSnapshot&) { r.m_model = ".%e."; }, kNow, kNow},
        {"owner, serial and ISO", "%O-%c-%i", "Jo-0123-400",
         [](Exif& r, HostSnapshot&) {
             r.m_ownerName = "Jo";
             r.m_serialNumber = "0123";
             r.m_iso = 400;
         },
         kNow, kNow},
        {"ISO not recorded", "%i", "0", nullptr, kNow, kNow},
        {"file name and extension of the record", "%o.%e", "IMG_0001.JPG",
         [](Exif& r, HostSnapshot&) { r.m_pathname = "/pics/IMG_0001.JPG"; }, kNow, kNow},
        {"no path yet", "[%o][%e]", "[][]", nullptr, kNow, kNow},
        {"a dot in a folder is no extension", "[%o][%e]", "[IMG_0001][]",
         [](Exif& r, HostSnapshot&) { r.m_pathname = "/pics/v1.2/IMG_0001"; }, kNow, kNow},
    };
    for (const Row& row : rows) {
        Exif record = Record("Canon EOS-1D Mark IV");
        record.m_captureTime = row.capture;
        // The shared host is copied for each row, so one row's booth folder cannot leak into the
        // next.
        HostSnapshot h = host;
        if (row.adjust)
            row.adjust(record, h);
        MyStringMap tags;
        BuildTags(record, tags, &h, row.now);
        wxString text = row.text;
        DoSubstitutions(tags, text);
        EXPECT_EQ(text, wxString(row.expected)) << row.name;
    }
}

TEST_F(TagsTest, FiftyTwoTagsAndNoWindow)
{
    MyStringMap tags;
    // {keep} is in the map before BuildTags runs: the expected 53 entries are the 52 that
    // BuildTags adds plus this one, and it must come through unchanged, so BuildTags adds to the
    // map instead of clearing it.
    tags["{keep}"] = "kept";
    BuildTags(Record("Canon EOS 7D"), tags, nullptr, kNow);
    EXPECT_EQ(tags.size(), 53u);
    EXPECT_EQ(tags["{keep}"], "kept");
    // With no host, the comment and booth tags read as empty.
    EXPECT_EQ(tags["{comment}"], "");
    EXPECT_EQ(tags["{photoboothDir}"], "");
    EXPECT_EQ(tags["{photoboothSubdir}"], "");
}

TEST_F(TagsTest, SubstitutionOrder)
{
    // Each row builds its own map of key to value, so these cases test DoSubstitutions alone,
    // without BuildTags.
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> map;
        const char* text;
        const char* expected;
    } rows[] = {
        {"a value is not rescanned by its own tag", {{"%a", "x%ay"}}, "%a-%a", "x%ay-x%ay"},
        {"longer tags first", {{"%T", "M"}, {"%T1", "one"}}, "%T1%T", "oneM"},
        {"an inserted value is not scanned by a later, shorter tag",
         {{"{comment}", "%Y"}, {"%Y", "2024"}}, "{comment}", "%Y"},
        {"a value and the text after it form no tag", {{"%O", "%"}, {"%e", ""}}, "%Oe%e", "%e"},
        {"a value ending in a tag's start", {{"%O", ".%"}, {"%e", ""}}, ".%Oe.", "..%e."},
        {"longest tag at each position", {{"%T", "M"}, {"%T1", "one"}, {"1", "x"}}, "%T11",
         "onex"},
        {"an earlier, longer tag does not", {{"{comment}", "{photoboothDir}"},
                                             {"{photoboothDir}", "/booth"}},
         "{comment}", "{photoboothDir}"},
        {"an empty value deletes the tag", {{"%c", ""}}, "a%cb", "ab"},
        {"an empty key is ignored", {{"", "x"}}, "ab", "ab"},
    };
    for (const Row& row : rows) {
        MyStringMap tags;
        for (const auto& e : row.map)
            tags[e.first] = e.second;
        wxString text = row.text;
        // As the rows show, the text is scanned once from left to right, the longest key that
        // starts at each position is replaced and scanning resumes after the inserted value, so
        // values are never rescanned: for %T11 with keys %T, %T1 and 1 it gives one and then x,
        // that is onex.
        DoSubstitutions(tags, text);
        EXPECT_EQ(text, wxString(row.expected)) << row.name;
    }
}

} // namespace

// The help book's page on file names lists every tag that names a file, and
// its examples of the camera's values are what the tags give.
TEST_F(TagsTest, HelpBookListsEveryTagWithItsExample)
{
    // The variable names a folder two levels below the tree that holds docs/help; an empty file
    // name makes wxFileName treat it as a folder, so the two RemoveLastDir calls climb to that
    // tree.
    wxFileName page(wxString(wxGetenv("CALVEXA_TEST_DATA")), "");
    page.RemoveLastDir();
    page.RemoveLastDir();
    page.AppendDir("docs");
    page.AppendDir("help");
    page.SetFullName("downloading.html");
    wxFFile file(page.GetFullPath(), "rb");
    ASSERT_TRUE(file.IsOpened()) << page.GetFullPath();
    wxString text;
    ASSERT_TRUE(file.ReadAll(&text, wxConvUTF8));
    const std::string html = text.utf8_string();

    // Tag and example of each row of the page's table.
    std::map<std::string, std::string> examples;
    // Each table row must sit on one line, with the tag inside tt in the first cell and the
    // example in the third; [^\n]*? lets the middle cell hold markup but no line break.
    const std::regex row("<tr><td><tt>([^<]*)</tt></td><td>[^\\n]*?</td><td>([^<]*)</td></tr>");
    for (std::sregex_iterator it(html.begin(), html.end(), row), end; it != end; ++it)
        examples[(*it)[1]] = (*it)[2];

    // The record gets a value for every camera field that one of the page's examples shows, so
    // those examples can be compared with real tag output.
    Exif record = Record("Canon EOS-1D Mark IV");
    record.m_serialNumber = "0123456789";
    record.m_ownerName = "Ann Smith";
    record.m_iso = 400;
    record.m_fileNumber = 1234;
    MyStringMap tags;
    BuildTags(record, tags, nullptr, kNow);
    // Set by hand to the value the page's example uses.
    tags["{cameraFilename}"] = "IMG_1234";
    // Because map keys are unique, equal sizes together with the count check below mean the page
    // lists each tag exactly once and nothing more, so a tag added to BuildTags must be added to
    // the page as well.
    EXPECT_EQ(examples.size(), tags.size());
    for (const auto& tag : tags) {
        const std::string key = tag.first.utf8_string();
        EXPECT_EQ(examples.count(key), 1u) << key << " is not listed";
    }
    // Only the tags that come from the camera fields set above have their examples compared; the
    // other tags are only checked for being listed.
    for (const char* key : {"%V", "%T2", "%T", "%v", "%T1", "%T3", "%T4", "%T5", "%T6", "%c", "%O",
                            "%i", "{imageCounter}", "{imageCounter5}", "{imageCounter6}",
                            "{cameraFilename}"})
        EXPECT_EQ(examples[key], tags[key].utf8_string()) << key;
}


