// The help book and the running program name the same commands: every menu
// command and every label of the photobooth settings dialog is named in bold
// in the book, and every name the book sets in bold is one that the program
// shows (a menu command, or a label or title of one of its windows).
#include "main_window_fixture.h"

#include "app/main_window_rules.h"
#include "app/preferences_dlg.h"
#include "capture/camera_settings_dlg.h"
#include "capture/image_settings_dlg.h"
#include "common/sim_window.h"
#include "layouts/custom_layout_dlg.h"
#include "liveview/evf_movie_rules.h"
#include "liveview/focus_stacking_dlg.h"
#include "photobooth_settings/greenscreen_settings_dlg.h"
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "review/context_menus.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"
#include "sequences/auto_bracket_dlg.h"
#include "sequences/time_lapse_dlg.h"
#include "touchscreen/touchscreen_settings_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/pickerbase.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/tokenzr.h>
#include <wx/wizard.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using Names = std::set<wxString>;

// A label as the book would name it: one space for each run of blanks, and
// without the colon that ends a field's label ("Rows:" is named "Rows").
wxString AsNamed(wxString text)
{
    text.Replace("\n", " ");
    text.Replace("\t", " ");
    while (text.Replace("  ", " ")) {
    }
    text.Trim().Trim(false);
    if (text.EndsWith(":"))
        text.RemoveLast().Trim();
    return text;
}

wxFileName HelpFolder()
{
    wxFileName folder(wxString(wxGetenv("CALVEXA_TEST_DATA")), "");
    folder.RemoveLastDir();
    folder.RemoveLastDir();
    folder.AppendDir("docs");
    folder.AppendDir("help");
    return folder;
}

wxString ReadFile(const wxFileName& path)
{
    wxFFile file(path.GetFullPath(), "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Every name set in bold on a page the book lists, with the page it is on.
std::map<wxString, wxString> BoldNamesOfTheBook()
{
    wxFileName project = HelpFolder();
    project.SetFullName("calvexa.hhp");
    const wxString hhp = ReadFile(project);
    EXPECT_TRUE(hhp.Contains("[FILES]")) << project.GetFullPath();
    std::map<wxString, wxString> names;
    wxStringTokenizer lines(hhp.AfterFirst('[').AfterFirst('[').AfterFirst(']'), "\r\n", wxTOKEN_STRTOK);
    const std::regex bold("<b>([^<]*)</b>");
    while (lines.HasMoreTokens()) {
        wxFileName page = HelpFolder();
        page.SetFullName(lines.GetNextToken().Trim().Trim(false));
        const std::string html = ReadFile(page).utf8_string();
        EXPECT_FALSE(html.empty()) << page.GetFullPath() << " is listed but empty or missing";
        for (std::sregex_iterator it(html.begin(), html.end(), bold), end; it != end; ++it) {
            wxString name = wxString::FromUTF8((*it)[1].str());
            name.Replace("&lt;", "<");
            name.Replace("&gt;", ">");
            name.Replace("&amp;", "&");
            names.emplace(AsNamed(name), page.GetFullName());
        }
    }
    return names;
}

// The labels of a window and of every control in it: texts, check boxes,
// buttons, group boxes and the entries of lists. A picker's button shows its
// value, not a label; titles of top-level windows are added by the caller.
void AddLabels(wxWindow* window, Names& labels)
{
    if (dynamic_cast<wxPickerBase*>(window))
        return;
    if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxButton*>(window) ||
        dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
        dynamic_cast<wxStaticBox*>(window) || dynamic_cast<wxToggleButton*>(window))
        labels.insert(AsNamed(static_cast<wxControl*>(window)->GetLabelText()));
    if (auto* list = dynamic_cast<wxItemContainerImmutable*>(window)) {
        for (unsigned i = 0; i < list->GetCount(); ++i)
            labels.insert(AsNamed(list->GetString(i)));
    }
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            labels.insert(AsNamed(child->GetLabel()));
        AddLabels(child, labels);
    }
}

void AddMenuLabels(const wxMenu& menu, Names& labels)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        labels.insert(AsNamed(item->GetItemLabelText()));
        if (item->GetSubMenu())
            AddMenuLabels(*item->GetSubMenu(), labels);
    }
}

Names MenuCommands(wxFrame& frame)
{
    Names commands;
    const wxMenuBar* bar = frame.GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        AddMenuLabels(*bar->GetMenu(i), commands);
    return commands;
}

// The dialog's own buttons that every dialog has, or that a neighbouring
// label names; the book need not describe them.
const Names kUndescribedSettingsLabels = {
    "OK", "Cancel", "Close",
    // The sign between the two numbers of the grid's print ratio.
    "x",
    // The preferences' example name before the dialog fills it in.
    "Static text",
    // The colour button beside the countdown text's "Color" patch.
    "...",
    // The unit beside each margin of the preset layouts.
    "pixels",
};

// The sentences that tell what to do in a dialog itself, by how they begin:
// instructions, not names of anything.
const wxString kInstructionOpenings[] = {"Please ", "Alternatively ", "Use 0 ", "Select up to ", "Select the action "};

// Whether the book must name `label` of a settings dialog: not a number, a
// value shown in brackets ("(0.08\" or 2.1mm)") or an instruction.
bool NamedByTheBook(const wxString& label)
{
    if (label.empty() || kUndescribedSettingsLabels.count(label) || label.StartsWith("("))
        return false;
    long number = 0;
    if (label.ToLong(&number))
        return false;
    // A number of stops ("1 2/3"): a value of a list.
    if (label.find_first_not_of("0123456789/ ") == wxString::npos)
        return false;
    for (const wxString& opening : kInstructionOpenings)
        if (label.StartsWith(opening))
            return false;
    return true;
}

// The check boxes and radio buttons of a window: the options of a wizard,
// whose other texts are the steps' instructions and the values it found.
void AddOptionLabels(wxWindow* window, Names& labels)
{
    if (dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window))
        labels.insert(AsNamed(static_cast<wxControl*>(window)->GetLabelText()));
    for (wxWindow* child : window->GetChildren())
        AddOptionLabels(child, labels);
}

void Press(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id << " in " << dialog->GetLabel();
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

// Notes the title and labels of every dialog that is run (a wizard: its
// options), presses the buttons asked for in it, and cancels it. Message
// boxes are left to the fixture's recorder.
class DialogWalker : public wxModalDialogHook {
public:
    DialogWalker() { Register(); }
    ~DialogWalker() override { Unregister(); }

    std::map<wxString, Names> dialogs;
    // By title: the buttons that open further dialogs.
    std::map<wxString, std::vector<int>> press;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialogBase*>(dialog))
            return wxID_NONE;
        // The values and lists that the dialog fills as it shows.
        dialog->InitDialog();
        // A title may go on with what the dialog found ("Preset Layouts -
        // Page size: ...").
        const wxString title = AsNamed(dialog->GetTitle().BeforeFirst('-'));
        Names& labels = dialogs[title];
        if (dynamic_cast<wxWizard*>(dialog))
            AddOptionLabels(dialog, labels);
        else
            AddLabels(dialog, labels);
        for (int id : press[title])
            Press(dialog, id);
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class HelpBook : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NE(wxGetenv("CALVEXA_TEST_DATA"), nullptr) << "ctest sets CALVEXA_TEST_DATA";
        book = BoldNamesOfTheBook();
        ASSERT_FALSE(book.empty());
    }
    void TearDown() override
    {
        simwindow::Close(frame);
        recorder.Unregister();
    }

    // The labels and the title of a dialog made over the main window.
    template <class Dialog>
    Names DialogLabels(const std::function<void(Dialog&)>& create)
    {
        Dialog* dialog = new Dialog;
        create(*dialog);
        Names labels;
        labels.insert(AsNamed(dialog->GetTitle()));
        AddLabels(dialog, labels);
        delete dialog;
        return labels;
    }

    Names SettingsDialogLabels()
    {
        return DialogLabels<CPhotoboothSettingsDlg>([this](CPhotoboothSettingsDlg& d) { d.Create(frame); });
    }

    // By title, the labels of every dialog that the photobooth settings open
    // through their buttons (and those open in turn), of the green screen
    // settings that the booth opens, the options of the setup wizard, and of
    // every settings dialog of the main window.
    std::map<wxString, Names> SettingsDialogsLabels()
    {
        DialogWalker walker;
        walker.press["Photobooth Custom Layout"] = {ID_PRESET_BUTTON};
        {
            CPhotoboothSettingsDlg settings;
            settings.Create(frame);
            for (int id : {ID_OUTPUT_SETTINGS_BUTTON, ID_CUSTOM_SETTINGS_BUTTON, ID_CAPTION_SETTINGS_BUTTON,
                           ID_TOUCHSCREEN_SETTINGS_BUTTON, ID_PROFILES_BUTTON})
                Press(&settings, id);
        }
        wxCommandEvent wizard(wxEVT_MENU, ID_MENU_PHOTOBOOTH_SETUP_WIZARD);
        frame->OnPhotoboothSetupWizardMenuitemClick(wizard);
        std::map<wxString, Names> dialogs = walker.dialogs;
        Names greenscreen =
            DialogLabels<CGreenscreenSettingsDlg>([this](CGreenscreenSettingsDlg& d) { d.Create(frame); });
        dialogs["Greenscreen Settings"].insert(greenscreen.begin(), greenscreen.end());
        // The main window's own settings dialogs.
        const auto add = [&dialogs](const wxString& title, const Names& labels) {
            dialogs[title].insert(labels.begin(), labels.end());
        };
        add("Calvexa Preferences", DialogLabels<CPreferencesDlg>([this](CPreferencesDlg& d) {
                d.CopyFrom(*frame);
                d.Create(frame);
            }));
        add("Grid Settings", DialogLabels<CGridDlg>([this](CGridDlg& d) { d.Create(frame); }));
        add("Flashing Highlight Settings",
            DialogLabels<CHighlightSettings>([this](CHighlightSettings& d) { d.Create(frame); }));
        add("HQ Sharpening Amount", DialogLabels<CSharpeningDlg>([this](CSharpeningDlg& d) { d.Create(frame); }));
        add("Time Lapse", DialogLabels<CTimeLapseDlg>([this](CTimeLapseDlg& d) { d.Create(frame); }));
        add("Auto Bracket Settings", DialogLabels<CAutoBracketDlg>([this](CAutoBracketDlg& d) { d.Create(frame); }));
        add("Focus Stacking", DialogLabels<FocusStackingDialog>([this](FocusStackingDialog& d) {
                d.Create(frame, wxID_ANY, "Focus Stacking", wxDefaultPosition, wxSize(400, 300),
                         wxDEFAULT_DIALOG_STYLE);
            }));
        add("Image Settings", DialogLabels<CImageSettingsDlg>([this](CImageSettingsDlg& d) { d.Create(frame); }));
        add("Camera Settings",
            DialogLabels<CCameraSettingsDlg>([this](CCameraSettingsDlg& d) { d.Create(frame); }));
        return dialogs;
    }

    std::map<wxString, wxString> book;
};

TEST_F(HelpBook, DescribesEveryMenuCommand)
{
    const Names commands = MenuCommands(*frame);
    ASSERT_GT(commands.size(), 30u);
    for (const wxString& command : commands)
        EXPECT_EQ(book.count(command), 1u) << "the menu command \"" << command
                                           << "\" is not named in bold on any page of the help book";
}

TEST_F(HelpBook, DescribesEveryLabelOfThePhotoboothSettingsDialog)
{
    Names labels = SettingsDialogLabels();
    labels.erase("Photobooth Settings");  // the title: the book names the menu command
    ASSERT_GT(labels.size(), 30u);
    for (const wxString& label : labels) {
        if (label.empty() || kUndescribedSettingsLabels.count(label))
            continue;
        EXPECT_EQ(book.count(label), 1u) << "the photobooth settings label \"" << label
                                         << "\" is not named in bold on any page of the help book";
    }
}

// Every settings dialog: those opened from the photobooth settings, the
// booth's green screen settings, the setup wizard's options and the main
// window's own (preferences, grid, highlights, sharpening, time lapse,
// bracketing, focus stacking, image and camera settings): each label (and
// title) is named in bold in the book.
TEST_F(HelpBook, DescribesEveryLabelOfEverySettingsDialog)
{
    const std::map<wxString, Names> dialogs = SettingsDialogsLabels();
    for (const char* title : {"Output Settings", "Photobooth Custom Layout", "Preset Layouts",
                              "Photobooth Print Captions", "Touchscreen Settings", "Photobooth Profiles",
                              "Greenscreen Settings", "Photobooth Setup Wizard", "Calvexa Preferences",
                              "Grid Settings", "Flashing Highlight Settings", "HQ Sharpening Amount", "Time Lapse",
                              "Auto Bracket Settings", "Focus Stacking", "Image Settings", "Camera Settings"})
        EXPECT_EQ(dialogs.count(title), 1u) << "the walk did not reach \"" << title << "\"";
    for (const auto& [title, labels] : dialogs) {
        EXPECT_GT(labels.size(), 3u) << title;
        for (const wxString& label : labels) {
            if (!NamedByTheBook(label))
                continue;
            EXPECT_EQ(book.count(label), 1u) << "the label \"" << label << "\" of \"" << title
                                             << "\" is not named in bold on any page of the help book";
        }
    }
}

// A booth that starts by itself asks nobody: the book says that it makes the
// missing folder and screens, in the words the kiosk uses.
TEST_F(HelpBook, SaysThatABoothStartedByItselfMakesMissingScreens)
{
    wxFileName page = HelpFolder();
    page.SetFullName("photobooth.html");
    const wxString html = ReadFile(page);
    EXPECT_TRUE(html.Contains("without asking")) << page.GetFullPath();
    EXPECT_TRUE(html.Contains("Screen images were missing in")) << page.GetFullPath();
}

// Where the book describes printing, it says what becomes of a "Print only"
// page the printer did not get (kept in the rescue folder, never printed
// later), that the printer's paper a silent server did not say is read
// when it answers, and what Page Setup does when the server does not answer
// in a window's time or a printer picked in it has not sent its papers: each
// in one sentence of that section. It never says that Page Setup opens on a
// chosen printer whose papers did not come: it does not.
TEST_F(HelpBook, SaysWhereAPrintOnlyPageIsKeptAndWhenThePaperIsRead)
{
    wxFileName page = HelpFolder();
    page.SetFullName("photobooth.html");
    const wxString html = ReadFile(page);
    const int start = html.Find("<h3>Layouts, captions and printing</h3>");
    ASSERT_NE(start, wxNOT_FOUND) << page.GetFullPath();
    wxString printing = html.Mid(start);
    printing.Replace("\n", " ");
    const struct {
        const char* what;
        std::vector<const char*> words;  // all in one sentence
    } rows[] = {
        {"a Print only page is kept in the rescue folder", {"<b>Print only</b>", "rescue folder"}},
        {"a kept page is never printed later", {"kept page", "never", "twice"}},
        {"the paper is read when the server answers", {"paper", "server answers"}},
        {"a page laid out on an unknown paper is not sent", {"paper", "unknown", "not sent"}},
        {"Page Setup's paper ends the asking", {"<b>Page Setup...</b>", "paper", "asking"}},
        {"Page Setup does not open on a server too slow for it", {"too slowly", "Page Setup does not open"}},
        {"Apply on a printer whose papers had not come changes nothing",
         {"Format for", "Apply", "changes nothing", "papers had not come"}},
    };
    EXPECT_FALSE(printing.Contains("Page Setup on a chosen printer opens on that printer"));
    // Sentences end with ". " ("Page Setup..." is a name).
    std::vector<wxString> sentences;
    for (size_t from = 0; from < printing.length();) {
        const size_t end = printing.find(". ", from);
        sentences.push_back(printing.substr(from, end == wxString::npos ? wxString::npos : end - from));
        from = end == wxString::npos ? printing.length() : end + 2;
    }
    for (const auto& row : rows) {
        bool said = false;
        for (const wxString& sentence : sentences) {
            bool all = true;
            for (const char* word : row.words)
                all = all && sentence.Contains(word);
            said = said || all;
        }
        EXPECT_TRUE(said) << row.what;
    }
}

TEST_F(HelpBook, NamesInBoldOnlyWhatTheProgramShows)
{
    // A connected camera: the live view window and its menu show everything.
    sim::Reset();
    sim::SetDeterministic(true);
    sim::AttachCamera("Canon EOS 5D Mark III");
    EdsInitializeSDK();
    // The window's own start-up connection runs first; a second camera made
    // before it would be replaced by it and lost.
    simwindow::Settle(200);
    simwindow::ConnectCamera(frame);
    simwindow::Settle(200);
    ASSERT_NE(frame->m_camera, nullptr);

    Names shown = MenuCommands(*frame);
    // The Camera menu's first command reads after the connection.
    for (bool connected : {false, true})
        shown.insert(AsNamed(ConnectMenuLabel(connected)));
    // The main window, with its live view and View Image windows.
    AddLabels(frame, shown);
    // The picture's context menu, over a movie's thumbnail whose movie is
    // still on the card.
    ImageViewMenuState thumbnail;
    thumbnail.listEntry = true;
    thumbnail.movieThumbnail = true;
    thumbnail.cameraConnected = true;
    for (const PopupMenuRow& row : ImageViewMenuRows(thumbnail))
        if (row.id != wxID_SEPARATOR)
            shown.insert(AsNamed(wxString(row.label).BeforeFirst('\t')));
    EvfMenuInput everything;
    everything.camera = true;
    everything.afAccepted = true;
    for (const EvfMenuItem& item : EvfContextMenuItems(everything, *frame->m_camera))
        shown.insert(AsNamed(item.label));

    const wxPoint pos = wxDefaultPosition;
    const wxSize size(400, 300);
    const long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
    const std::vector<Names> dialogs = {
        SettingsDialogLabels(),
        DialogLabels<CPreferencesDlg>([&](CPreferencesDlg& d) {
            d.CopyFrom(*frame);
            d.Create(frame, ID_CPREFERENCESDLG, "Calvexa Preferences", pos, size, style);
        }),
        DialogLabels<CTimeLapseDlg>([&](CTimeLapseDlg& d) { d.Create(frame); }),
        DialogLabels<CGreenscreenSettingsDlg>([&](CGreenscreenSettingsDlg& d) { d.Create(frame); }),
        DialogLabels<CTouchscreenSettingsDlg>([&](CTouchscreenSettingsDlg& d) {
            d.Create(frame, ID_CTOUCHSCREENSETTINGSDLG, "Touchscreen Settings", pos, size, style);
        }),
        DialogLabels<FocusStackingDialog>([&](FocusStackingDialog& d) {
            d.Create(frame, wxID_ANY, "Focus Stacking", pos, size, style);
        }),
    };
    for (const Names& labels : dialogs)
        shown.insert(labels.begin(), labels.end());
    for (const auto& [title, labels] : SettingsDialogsLabels()) {
        shown.insert(title);
        shown.insert(labels.begin(), labels.end());
    }

    for (const auto& [name, page] : book)
        EXPECT_EQ(shown.count(name), 1u) << page << " names \"" << name
                                         << "\" in bold, but no menu or window of the program shows it";
}

}  // namespace
