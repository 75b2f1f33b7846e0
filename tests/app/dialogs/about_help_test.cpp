// The Help menu: the about box, the help book and the web site.
#include "app/about_dlg.h"
#include "app/about_page.h"
#include "dialog_support.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmlwin.h>

#include <vector>

namespace {

// Each test gets a fresh main window, and every link the program would hand to the browser is
// recorded in `opened` instead, so no browser is started.
class HelpMenu : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // SetLinkOpener hands back the opener it replaces. Keeping it lets TearDown put it back,
        // so later tests in the process see the opener they expect.
        previousOpener = SetLinkOpener([this](const wxString& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        // The opener is restored before the window goes, which undoes SetUp in reverse order.
        SetLinkOpener(previousOpener);
        MainWindowFixture::TearDown();
    }

    // Opens the about box from the menu; `act` gets it once it is shown.
    void OpenAbout(std::function<void(AboutCalvexa*)> act)
    {
        // The driver passes the dialog as a plain wxDialog. The cast checks that the About command
        // opened the about box and not some other dialog before `act` is allowed to use it.
        driver.act = [act](wxDialog* dialog) {
            AboutCalvexa* about = wxDynamicCast(dialog, AboutCalvexa);
            ASSERT_NE(about, nullptr);
            act(about);
        };
        // Command returns only after the dialog's modal loop has ended, because the loop runs
        // inside the menu handler. The count then proves that exactly one dialog ran.
        const int before = driver.shown;
        Command(wxID_ABOUT);
        ASSERT_EQ(driver.shown, before + 1);
    }

    LinkOpener previousOpener;
    std::vector<wxString> opened;
};

// Covers the title, id, parent, the extra style, the HTML window, the Close button and the fitted
// size, then the page text after the box has closed.
TEST_F(HelpMenu, AboutBoxShowsThePage)
{
    wxString firstText;
    OpenAbout([&](AboutCalvexa* about) {
        EXPECT_EQ(about->GetTitle(), "About Calvexa for Mac");
        EXPECT_EQ(about->GetId(), 10202);
        EXPECT_EQ(about->GetParent(), frame);
        EXPECT_TRUE(about->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
        ASSERT_NE(about->m_htmlWindow, nullptr);
        EXPECT_EQ(about->FindWindow(10203), about->m_htmlWindow);
        wxButton* close = wxDynamicCast(about->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetLabel(), "Close");
        // Opens at the size of its contents and cannot be made smaller.
        EXPECT_EQ(about->GetMinSize(), about->GetSize());
        // The text is copied out while the box is open, because `act` ends the dialog. It is also
        // compared with a second opening below.
        firstText = about->m_htmlWindow->ToText();
        PressButton(about, wxID_CANCEL);
    });
    EXPECT_EQ(driver.lastResult, wxID_CANCEL);
    EXPECT_NE(firstText.Find("Calvexa for Mac OS X"), wxNOT_FOUND) << firstText;
    // Only the leading "1." of the version is required, so any 1.x version passes.
    EXPECT_NE(firstText.Find(wxString("Version: ") + "1."), wxNOT_FOUND) << firstText;
    // BuildDate() is the date the page embeds, so this check holds on any build day.
    EXPECT_NE(firstText.Find("(build: " + BuildDate() + ")"), wxNOT_FOUND) << firstText;
    EXPECT_NE(firstText.Find("The Calvexa developers"), wxNOT_FOUND) << firstText;

    // A second opening builds the same page afresh.
    wxString secondText;
    OpenAbout([&](AboutCalvexa* about) {
        secondText = about->m_htmlWindow->ToText();
        PressEscape(about);
    });
    EXPECT_EQ(secondText, firstText);
    // Neither opening followed a link.
    EXPECT_TRUE(opened.empty());
    // The class is registered with wx's class info, which the wxDynamicCast calls above rely on.
    EXPECT_TRUE(wxClassInfo::FindClass("AboutCalvexa") != nullptr);
}

// Each way a user can close the box ends with wxID_CANCEL.
TEST_F(HelpMenu, AboutBoxEndings)
{
    const std::pair<const char*, std::function<void(wxDialog*)>> rows[] = {
        {"Close", [](wxDialog* d) { PressButton(d, wxID_CANCEL); }},
        {"Escape", PressEscape},
        {"close box", PressCloseBox},
    };
    for (const auto& row : rows) {
        // The reset means a result left over from the previous row cannot pass the check.
        driver.lastResult = -1;
        OpenAbout([&](AboutCalvexa* about) { row.second(about); });
        EXPECT_EQ(driver.lastResult, wxID_CANCEL) << row.first;
    }
}

TEST_F(HelpMenu, LinkClicksGoToTheOpenerOnly)
{
    const std::pair<const char*, bool> rows[] = {
        {"https://calvexa.example.org", true},
        {"mailto:team@calvexa.example.org", true},
        {"file:///etc/passwd", false},
        {"", false},
        {"other.html", false},
    };
    OpenAbout([&](AboutCalvexa* about) {
        const wxString before = about->m_htmlWindow->ToText();
        for (const auto& row : rows) {
            opened.clear();
            // As a click on the page does: the HTML window offers the link to
            // its parent first and follows it itself only when nobody takes it.
            about->m_htmlWindow->OnLinkClicked(wxHtmlLinkInfo(row.first));
            // A taken link is awaited until it arrives. A refused one has nothing to wait for, so
            // 20 ms of events gives any late delivery a chance to show up before the check.
            if (row.second)
                SettleUntil([this] { return !opened.empty(); });
            else
                SettleEvents(20);
            if (row.second) {
                ASSERT_EQ(opened.size(), 1u) << row.first;
                EXPECT_EQ(opened[0], row.first);
            } else {
                EXPECT_TRUE(opened.empty()) << "link \"" << row.first << "\"";
            }
            // Neither the page text nor the opened page changes, so even a relative link such as
            // "other.html" was not followed by the HTML window itself.
            EXPECT_EQ(about->m_htmlWindow->ToText(), before) << "link \"" << row.first << "\"";
            EXPECT_TRUE(about->m_htmlWindow->GetOpenedPage().empty()) << row.first;
        }
        PressEscape(about);
    });
}

// The web site item goes straight to the opener without showing a dialog.
TEST_F(HelpMenu, VisitWebsiteOpensTheSite)
{
    Command(ID_MENU_HELP_WEBSITE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://calvexa.example.org");
}

TEST_F(HelpMenu, HelpContentsShowsTheBook)
{
    // The book as the build packs it: the pages under docs/help.
    const wxString data = wxGetenv("CALVEXA_TEST_DATA");
    ASSERT_FALSE(data.empty()) << "CALVEXA_TEST_DATA names the tests' data folder; ctest sets it";
    // The book is found two folder levels above the data folder. For example, data
    // "/src/tests/data" gives "/src/docs/help/calvexa.hhp".
    wxFileName book(data, "");
    book.RemoveLastDir();
    book.RemoveLastDir();
    book.AppendDir("docs");
    book.AppendDir("help");
    book.SetFullName("calvexa.hhp");
    ASSERT_TRUE(book.FileExists()) << book.GetFullPath();
    ASSERT_TRUE(frame->m_helpController.AddBook(book));

    Command(ID_MENU_HELP_CONTENTS);
    // The help frame appears after the command returns, so the test waits for it.
    // wxGetTopLevelParent finds the frame that holds the help window.
    SettleUntil([this] {
        wxHtmlHelpWindow* shown = frame->m_helpController.GetHelpWindow();
        return shown && wxGetTopLevelParent(shown)->IsShown();
    });
    wxHtmlHelpWindow* window = frame->m_helpController.GetHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(wxGetTopLevelParent(window)->IsShown());
    EXPECT_EQ(driver.messageBoxes, 0);
    // The frame is closed by force and events are settled, so its pending destruction runs before
    // TearDown deletes the main window.
    if (wxHtmlHelpFrame* helpFrame = frame->m_helpController.GetFrame())
        helpFrame->Close(true);
    SettleEvents();
}

}  // namespace
