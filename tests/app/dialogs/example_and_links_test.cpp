// The window-free parts of the dialogs: the example image path, the about
// page and which links reach the browser.
#include "app/about_page.h"
#include "app/preferences_example.h"
#include "camera/substitution_tags.h"
#include "dialog_support.h"

#include <gtest/gtest.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <vector>

namespace {

struct ExampleRow {
    const char* directory;
    bool year, month, day, flatten;
    const char* prefix;
    const char* photoboothDir;
    const char* expected;
};

// Each expected name is the folder, the chosen date levels, the prefix, then 0123 and ".JPG", all
// for the fixed day.
TEST(PreferencesExample, NamesForTheFixedDay)
{
    // With flatten on, the chosen levels join with "-", so year and day alone give "2010-15". With
    // flatten off, each level becomes its own folder: "2010/05/15".
    const ExampleRow rows[] = {
        {"/Photos", true, true, true, true, "IMG_", "", "/Photos/2010-05-15/IMG_0123.JPG"},
        {"/Photos", true, true, true, false, "IMG_", "", "/Photos/2010/05/15/IMG_0123.JPG"},
        {"/Photos/", false, false, false, false, "", "", "/Photos/0123.JPG"},
        {"/Photos", true, false, true, true, "IMG_", "", "/Photos/2010-15/IMG_0123.JPG"},
        // Folders are taken from the home folder ("~" in the expected names).
        {"", true, true, false, false, "x", "", "~/2010/05/x0123.JPG"},
        {"~/Pictures", false, false, false, false, "", "", "~/Pictures/0123.JPG"},
        {"$HOME/Pictures", false, false, false, false, "", "", "~/Pictures/0123.JPG"},
        {"Pictures", false, false, false, false, "", "", "~/Pictures/0123.JPG"},
        // The prefix as a download cleans it.
        {"/Photos", false, false, false, false, "../../x_", "", "/Photos/.._.._x_0123.JPG"},
        {"/Photos", false, false, false, false, "sub/dir\t_", "", "/Photos/sub_dir__0123.JPG"},
        {"/Photos", false, false, false, false, "$HOME_", "", "/Photos/$HOME_0123.JPG"},
        {"/Pics", false, false, false, false, "{photoboothDir}", "/Booth", "/Pics/_Booth0123.JPG"},
        // Only the two photobooth tags are replaced; the others stay as typed.
        {"{photoboothDir}/shots", true, true, true, true, "IMG_", "/Booth/Images/",
         "/Booth/Images//shots/2010-05-15/IMG_0123.JPG"},
        {"{photoboothSubdir}/shots", false, false, false, false, "IMG_", "/Booth/Images/",
         "~/Images/shots/IMG_0123.JPG"},
        {"/Pics/%Y", false, false, false, false, "{photoboothSubdir}_%H", "Booth",
         "/Pics/%Y/Booth_%H0123.JPG"},
        {"/Pics/{comment}", false, false, false, false, "IMG_", "", "/Pics/{comment}/IMG_0123.JPG"},
        {"/Pics", false, false, false, false, "{photoboothSubdir}", "", "/Pics/0123.JPG"},
    };
    for (const ExampleRow& row : rows) {
        wxString expected = row.expected;
        // Expected names are written with "~" so the table does not depend on the machine. The "~"
        // is swapped here for wxGetHomeDir().
        if (expected.StartsWith("~"))
            expected = wxGetHomeDir() + expected.Mid(1);
        EXPECT_EQ(PreferencesExampleName(row.directory, row.year, row.month, row.day, row.flatten,
                                         row.prefix, row.photoboothDir, May15th2010()),
                  expected)
            << "directory " << row.directory << ", prefix " << row.prefix;
    }
}

// Trailing whitespace and one trailing "/" are dropped before the last name is taken, while
// leading spaces stay. So "/Booth//" yields an empty name, as does "/".
TEST(PreferencesExample, PhotoboothSubdirName)
{
    const std::pair<const char*, const char*> rows[] = {
        {"/Booth/Images/", "Images"},  {"/Booth/Images", "Images"}, {"/Booth/Images/ \t\n", "Images"},
        {"Booth", "Booth"},            {"  Booth  ", "  Booth"},    {"", ""},
        {"/", ""},                     {"/Booth//", ""},            {"a/b/c", "c"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PhotoboothSubdirName(row.first), row.second) << "folder \"" << row.first << "\"";
}

// The page is built from the version and date passed in, so both can be pinned here. Only the
// start, the end and a few pieces are fixed.
TEST(AboutPage, StructureVersionAndDate)
{
    const wxString page = AboutPageText("1.2.3", "May  5 2026");
    EXPECT_TRUE(page.StartsWith(
        "<html><body><p><b>Calvexa for Mac OS X</b><br>Version: 1.2.3 (build: May  5 2026)</p><p>"))
        << page;
    EXPECT_TRUE(page.EndsWith("</p></body></html>")) << page;
    EXPECT_NE(page.Find("&copy;"), wxNOT_FOUND);
    EXPECT_NE(page.Find("The Calvexa developers"), wxNOT_FOUND);
    EXPECT_NE(page.Find(wxString("<a href=\"") + kCalvexaWebsite + "\">"), wxNOT_FOUND);
    EXPECT_NE(page.Find("</a><br>"), wxNOT_FOUND);

    // The compiler's date: "Mmm dd yyyy", the day padded with a blank.
    wxRegEx date("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4}$",
                 wxRE_EXTENDED);
    EXPECT_TRUE(date.Matches(BuildDate())) << BuildDate();
}

// Swaps the link opener the same way HelpMenu does, but without a window, and gives the previous
// opener back after each test.
class LinkPolicy : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetLinkOpener([this](const wxString& url) { opened.push_back(url); });
    }
    void TearDown() override { SetLinkOpener(previous); }

    LinkOpener previous;
    std::vector<wxString> opened;
};

// Accepted links are http, https and mailto, in any letter case, written from the very first
// character. Anything else returns false and never reaches the opener, including a leading space,
// "-e", a bare host or an unknown scheme.
TEST_F(LinkPolicy, OnlyWebAndMailLinksReachTheOpener)
{
    const std::pair<const char*, bool> rows[] = {
        {"https://calvexa.example.org", true},
        {"http://calvexa.example.org/help?x=1&y=2", true},
        {"HTTPS://CALVEXA.EXAMPLE.ORG", true},
        {"mailto:team@calvexa.example.org", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"calvexa.example.org", false},
        {"javascript:alert(1)", false},
        {"ftp://calvexa.example.org", false},
        {" https://calvexa.example.org", false},
        {"-e https://calvexa.example.org", false},
        {":https", false},
        {"httpx://calvexa.example.org", false},
    };
    for (const auto& row : rows) {
        opened.clear();
        EXPECT_EQ(OpenLink(row.first), row.second) << "link \"" << row.first << "\"";
        // An accepted link reaches the opener once and unchanged.
        if (row.second) {
            ASSERT_EQ(opened.size(), 1u) << "link \"" << row.first << "\"";
            EXPECT_EQ(opened[0], row.first);
        } else {
            EXPECT_TRUE(opened.empty()) << "link \"" << row.first << "\"";
        }
    }
}

}  // namespace
