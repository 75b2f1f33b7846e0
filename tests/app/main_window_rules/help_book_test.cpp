// The help book describes each command of the File, Camera and View menus:
// a new menu item without help fails here.
#include "app/menu_labels.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <regex>
#include <string>

namespace {

wxFileName HelpFolder()
{
    // The path is read as a folder, then climbs two levels from it and descends into docs/help, so
    // the book must sit there relative to the test data.
    wxFileName folder(wxString(wxGetenv("CALVEXA_TEST_DATA")), "");
    folder.RemoveLastDir();
    folder.RemoveLastDir();
    folder.AppendDir("docs");
    folder.AppendDir("help");
    return folder;
}

wxString ReadFile(const wxFileName& path)
{
    // A file that is missing or unreadable gives an empty text; callers report that as a failure.
    wxFFile file(path.GetFullPath(), "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// The text of every page the book lists, each run of blanks one space.
std::string BookText()
{
    wxFileName project = HelpFolder();
    project.SetFullName("calvexa.hhp");
    const wxString hhp = ReadFile(project);
    EXPECT_FALSE(hhp.empty()) << project.GetFullPath();
    // Pages are read only when a section name after the first "[" includes "FILES]", and only the
    // text after the last "]"; the page list must be the last section.
    const wxString files = hhp.AfterFirst('[').Contains("FILES]") ? hhp.AfterLast(']') : wxString();
    std::string text;
    // Runs of CR and LF count as one break, so blank lines yield no page.
    wxStringTokenizer lines(files, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxFileName page = HelpFolder();
        page.SetFullName(lines.GetNextToken().Trim().Trim(false));
        const wxString html = ReadFile(page);
        EXPECT_FALSE(html.empty()) << page.GetFullPath() << " is listed but empty or missing";
        text += html.utf8_string();
    }
    // Whitespace is collapsed so that a bold label wrapped across lines in the HTML still matches.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string Html(const wxString& label)
{
    wxString html = label;
    // Only "&" is escaped: "Save & Quit" is looked for as "Save &amp; Quit".
    html.Replace("&", "&amp;");
    return html.utf8_string();
}

TEST(HelpBook, NamesEveryCommandOfTheFileCameraAndViewMenus)
{
    ASSERT_NE(wxGetenv("CALVEXA_TEST_DATA"), nullptr) << "ctest sets CALVEXA_TEST_DATA";
    const std::string book = BookText();
    const std::vector<wxString> labels = MainMenuCommandLabels();
    ASSERT_FALSE(labels.empty());
    for (const wxString& label : labels)
        EXPECT_NE(book.find("<b>" + Html(label) + "</b>"), std::string::npos)
            << "\"" << label << "\" is not described (in bold) on any page of the help book";
}

TEST(HelpBook, SaysNoCommandIsMissingOrDoesNothingYet)
{
    ASSERT_NE(wxGetenv("CALVEXA_TEST_DATA"), nullptr) << "ctest sets CALVEXA_TEST_DATA";
    const std::string book = BookText();
    for (const char* stale : {"not available in this version", "do nothing yet", "choosing them does nothing",
                              "A shot is never lost"})
        EXPECT_EQ(book.find(stale), std::string::npos) << stale;
}

}  // namespace
