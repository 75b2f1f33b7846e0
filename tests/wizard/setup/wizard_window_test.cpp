// The wizard's windows: the folder page's check when the user moves on, and
// the menu command's refusals and Cancel, with every box and the wizard
// itself answered by the test.
#include "app/calvexa_win.h"
#include "app/preferences.h"
#include "common/sim_window.h"
#include "common/temp_folder.h"
#include "wizard/setup_wizard.h"
#include "wizard/wizard_setup.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/html/helpdlg.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace {

// Every window of `window`'s tree, itself included, that is a T.
template <class T>
std::vector<T*> WindowsOf(wxWindow* window)
{
    std::vector<T*> found;
    if (T* match = dynamic_cast<T*>(window))
        found.push_back(match);
    for (wxWindow* child : window->GetChildren()) {
        const std::vector<T*> inner = WindowsOf<T>(child);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

// Answers message boxes with `answer`; cancels the wizard, or finishes it
// with `folderName` typed on the folder page when one is given. Notes the
// wizard's pages and text fields as it opens.
class Answers : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    std::vector<wxString> captions;
    std::vector<long> styles;
    int answer = wxID_OK;
    int wizards = 0;
    wxString folderName;
    std::vector<std::string> pageClasses;
    size_t textFields = 0;
    // Run on the wizard before it is answered.
    std::function<void(wxWizard*)> onWizard;
    // The help windows that opened: the page and anchor shown, and the
    // window they were shown over.
    struct Help {
        wxString page;
        wxString anchor;
        wxWindow* over;
    };
    std::vector<Help> helps;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(dialog)) {
            wxHtmlWindow* html = help->GetHelpWindow()->GetHtmlWindow();
            helps.push_back({html->GetOpenedPage(), html->GetOpenedAnchor(), help->GetParent()});
            return wxID_CANCEL;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            captions.push_back(box->GetTitle());
            styles.push_back(box->GetMessageDialogStyle());
            return answer;
        }
        if (auto* wizard = wxDynamicCast(dialog, wxWizard)) {
            ++wizards;
            pageClasses.clear();
            for (wxWizardPage* page : WindowsOf<wxWizardPage>(wizard))
                pageClasses.push_back(wxString(page->GetClassInfo()->GetClassName()).utf8_string());
            textFields = WindowsOf<wxTextCtrl>(wizard).size();
            if (onWizard)
                onWizard(wizard);
            if (folderName.empty())
                return wxID_CANCEL;
            static_cast<PhotoboothImagesFolderPage*>(wizard->GetCurrentPage()->GetNext())->m_folderName =
                folderName;
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class WizardWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        answers.Register();
        parent = MakeTempFolder("calvexa-wizard");
        wizard = new PhotoboothSetupWizard(nullptr, 10292);
        page = wizard->m_folderPage;
        page->m_parentFolder = parent;
        page->TransferDataToWindow();  // as when the wizard shows the page
    }
    void TearDown() override
    {
        wizard->Destroy();
        wxFileName::Rmdir(parent, wxPATH_RMDIR_RECURSIVE);
        answers.Unregister();
    }

    // Types the name and presses Next (forward) or Back; true when the page
    // change went on.
    bool Leave(const wxString& name, bool forward = true)
    {
        static_cast<wxTextCtrl*>(page->FindWindow(10299))->ChangeValue(name);
        wxWizardEvent event(wxEVT_WIZARD_PAGE_CHANGING, wizard->GetId(), forward, page);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    }

    Answers answers;
    wxString parent;
    PhotoboothSetupWizard* wizard = nullptr;
    PhotoboothImagesFolderPage* page = nullptr;
};

TEST_F(WizardWindow, EmptyOrUnusableNamesStayOnThePage)
{
    // The box says what is wrong with the name (the rule's own table test
    // covers every case).
    for (const char* name : {"", "..", "a/b", "x\ty", "$HOME", "~party"}) {
        answers.messages.clear();
        EXPECT_FALSE(Leave(name)) << name;
        ASSERT_EQ(answers.messages.size(), 1u) << name;
        EXPECT_EQ(answers.messages[0], FolderNameProblem(name)) << name;
    }
    answers.messages.clear();
    EXPECT_FALSE(Leave(wxString(wxUniChar('n'), 246)));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].Contains("too long")) << answers.messages[0];
    answers.messages.clear();
    EXPECT_TRUE(Leave("", false));  // Back makes no test
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_TRUE(Leave("Party"));
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(WizardWindow, TakenNameOffersTheFreeOne)
{
    ASSERT_TRUE(wxFileName::Mkdir(parent + "/Party"));
    answers.answer = wxID_YES;
    EXPECT_TRUE(Leave("Party"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Folder: " + parent + "/Party\nalready exists.\n\nDo you want to use this "
                                   "folder instead?\n" + parent + "/Party1");
    EXPECT_EQ(page->m_folderName, "Party1");
    EXPECT_EQ(static_cast<wxTextCtrl*>(page->FindWindow(10299))->GetValue(), "Party1");

    answers.answer = wxID_NO;
    EXPECT_FALSE(Leave("Party"));
    EXPECT_EQ(page->m_folderName, "Party");
}

// What the pages tell the operator: the file to edit for logos, and where a
// Linux desktop changes the printer.
TEST_F(WizardWindow, PagesNameTheRightFileAndTheLinuxPrinterSettings)
{
    wxString texts;
    for (wxStaticText* text : WindowsOf<wxStaticText>(wizard))
        texts += text->GetLabel() + "\n";
    texts.Replace("\n", " ");
    const struct {
        const char* said;
        bool expected;
    } rows[] = {
        {"editing the background.jpg layout image", true},
        {"backgrond", false},
        {"System Preferences", false},
        {"Printer Setup... and Page Setup... in the File menu", true},
        {"the desktop's printer settings", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts.Contains(row.said), row.expected) << row.said << " in: " << texts;
}

// The main window's menu command, with a simulated camera behind the window.
class WizardCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start-up must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        answers.Register();
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        simwindow::Settle(200);
        answers.messages.clear();
        answers.styles.clear();
    }
    void TearDown() override
    {
        simwindow::Close(frame);
        answers.Unregister();
    }

    void RunCommand()
    {
        wxCommandEvent event(wxEVT_MENU, 10017);
        frame->OnPhotoboothSetupWizardMenuitemClick(event);
    }

    Answers answers;
    CalvexaWin* frame = nullptr;
};

// Each page exists once: a hidden copy would be in the accessibility tree
// with its own text field, where assistive tools would type.
TEST_F(WizardCommand, EachPageExistsOnce)
{
    RunCommand();
    ASSERT_EQ(answers.wizards, 1);
    const std::multiset<std::string> pages(answers.pageClasses.begin(), answers.pageClasses.end());
    EXPECT_EQ(pages, (std::multiset<std::string>{"SetupWizardPrinterPage", "PhotoboothImagesFolderPage",
                                                 "SetupWizardOptionsPage"}));
    EXPECT_EQ(answers.textFields, 1u);
}

// The wizard's Help button opens the help book at the wizard's section, in
// a help window over the wizard (which keeps the input while it is up).
TEST_F(WizardCommand, HelpOpensTheBookAtTheWizard)
{
    wxFileName book(wxString(wxGetenv("CALVEXA_TEST_DATA")), "");
    book.RemoveLastDir();
    book.RemoveLastDir();
    book.AppendDir("docs");
    book.AppendDir("help");
    book.SetFullName("calvexa.hhp");
    ASSERT_TRUE(book.FileExists()) << book.GetFullPath() << ": ctest sets CALVEXA_TEST_DATA";
    frame->m_helpBookPath = book.GetFullPath();
    wxWindow* shownWizard = nullptr;
    answers.onWizard = [&shownWizard](wxWizard* wizard) {
        shownWizard = wizard;
        wxCommandEvent press(wxEVT_BUTTON, wxID_HELP);
        press.SetEventObject(wizard->FindWindow(wxID_HELP));
        ASSERT_NE(press.GetEventObject(), nullptr) << "the wizard has no Help button";
        wizard->GetEventHandler()->ProcessEvent(press);
    };
    RunCommand();
    ASSERT_EQ(answers.wizards, 1);
    ASSERT_EQ(answers.helps.size(), 1u) << "Help opened no help window";
    EXPECT_TRUE(answers.helps[0].page.BeforeFirst('#').EndsWith("/photobooth.html")) << answers.helps[0].page;
    EXPECT_EQ(answers.helps[0].anchor, "wizard");
    EXPECT_EQ(answers.helps[0].over, shownWizard);
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(WizardCommand, CancelAndBusyChangeNothing)
{
    const wxString folder = frame->m_photoboothImageDir;
    RunCommand();
    EXPECT_EQ(answers.wizards, 1);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(frame->m_photoboothImageDir, folder);

    frame->m_photoboothPrinting = 1;
    RunCommand();
    frame->m_photoboothPrinting = 0;
    frame->m_photoboothShotsRemaining = 2;
    RunCommand();
    frame->m_photoboothShotsRemaining = -1;
    EXPECT_EQ(answers.wizards, 1);
    EXPECT_EQ(answers.messages.size(), 2u);
}

// The closing report is one box whether the folder was set up or not,
// captioned as the program's boxes are: news with the information icon, a
// failure with the error icon.
TEST_F(WizardCommand, ClosingReportIsOneBox)
{
    // The wizard makes its folder in the home folder.
    const wxString home = MakeTempFolder("calvexa-home");
    const wxString savedHome = wxGetenv("HOME");
    setenv("HOME", home.utf8_str(), 1);

    const struct {
        const char* folderName;
        long icon;
    } rows[] = {{"Booth", wxICON_INFORMATION}, {"a/b", wxICON_ERROR}};
    for (const auto& row : rows) {
        answers.messages.clear();
        answers.styles.clear();
        answers.folderName = row.folderName;
        RunCommand();
        EXPECT_EQ(answers.styles.size(), 1u) << row.folderName;
        if (answers.styles.size() == 1u) {
            EXPECT_EQ(answers.styles[0] & wxICON_MASK, row.icon) << row.folderName << ": " << answers.messages[0];
            EXPECT_EQ(answers.captions[0], "Calvexa for Mac");
        }
    }

    setenv("HOME", savedHome.utf8_str(), 1);
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

// A finished setup is in the preferences file at once, as the settings
// dialog's OK is: a kill or a power cut before exit must not lose the folder
// and the settings the wizard made.
TEST_F(WizardCommand, AFinishedSetupIsKeptInThePreferencesAtOnce)
{
    const wxString home = MakeTempFolder("calvexa-home");
    const wxString savedHome = wxGetenv("HOME");
    setenv("HOME", home.utf8_str(), 1);
    wxRemoveFile(PreferencesPath());

    answers.folderName = "Kept";
    RunCommand();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(frame->m_photoboothImageDir, home + "/PhotoboothImages/Kept") << answers.messages[0];

    CalvexaSettings stored;
    stored.SetDefaults();
    EXPECT_TRUE(ReadPreferences(stored, PreferencesPath()));
    EXPECT_EQ(stored.m_photoboothImageDir.utf8_string(), frame->m_photoboothImageDir.utf8_string());

    setenv("HOME", savedHome.utf8_str(), 1);
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
