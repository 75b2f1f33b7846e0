// The grid, highlight and sharpening settings dialogs: their controls, the
// values copied in and back, the enable cascade, when the preview is redrawn,
// and the main window's menu commands that open them.
#include "capture/dialogs/dialog_driver.h"

#include "app/calvexa_win.h"
#include "common/temp_folder.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <cstdlib>

namespace {

// Fixture shared by every test below: each test gets a fresh parent frame, its own settings object
// and a redraw counter that the Run functions are handed through CountRedraws.
class ReviewDialogTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any fixture is built. The static local creates the
    // temporary folder a single time and keeps the string alive for as long as the process runs.
    static void SetUpTestSuite()
    {
        // The main window must not read the user's own preferences.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        // The third argument 1 overwrites any value already in the environment, so the temporary
        // folder wins over the caller's own setting.
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    // A new top-level frame for each test serves as the dialogs' parent. It is deleted in TearDown
    // so no window outlives its test.
    void SetUp() override { parent = new wxFrame(nullptr, wxID_ANY, "parent"); }
    void TearDown() override { delete parent; }

    // Each call of the returned callback adds one to redraws. Tests reset the counter to 0 before
    // each case, so the count is per dialog run. The lambda captures this, so it must not outlive
    // the fixture.
    std::function<void()> CountRedraws()
    {
        return [this] { ++redraws; };
    }

    wxFrame* parent = nullptr;
    // Each table-driven case calls SetDefaults first, so every case starts from the same values.
    CalvexaSettings settings;
    int redraws = 0;
    MessageBoxAnswer messageBoxes;
};

// Answers the grid dialog's colour chooser for as long as it lives.
class ColourChooserAnswer {
public:
    // Stores the answer in the grid dialog's static ms_colourChooser hook, and the destructor
    // clears it. The hook's lifetime is therefore this object's scope. Nesting two of these would
    // not restore the outer answer, because the inner destructor sets the hook to nullptr.
    explicit ColourChooserAnswer(CGridDlg::ColourChooser answer) { CGridDlg::ms_colourChooser = std::move(answer); }
    ~ColourChooserAnswer() { CGridDlg::ms_colourChooser = nullptr; }
};

// Returns nullptr when no child has the id or the child is not a spin control. EnterGrid and the
// case lambdas dereference the result without checking.
wxSpinCtrl* Spin(wxWindow* dialog, int id)
{
    return dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(id));
}

// Same lookup as Spin for check boxes; nullptr on a missing id or wrong type.
wxCheckBox* Check(wxWindow* dialog, int id)
{
    return dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
}

// The static texts of a dialog in creation order.
std::vector<wxString> StaticTexts(wxWindow* dialog)
{
    // Only direct children are walked, in the order of the window's child list. A static text
    // inside a nested panel would not be collected.
    std::vector<wxString> texts;
    for (wxWindow* child : dialog->GetChildren())
        if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(text->GetLabel());
    return texts;
}

// ASSERT_NE in a void helper returns from the helper only: if the control is missing, the range,
// value and style checks are skipped, but the calling test goes on.
void ExpectSpin(wxWindow* dialog, int id, int min, int max, int value)
{
    wxSpinCtrl* spin = Spin(dialog, id);
    ASSERT_NE(spin, nullptr) << "spin control " << id;
    EXPECT_EQ(spin->GetMin(), min) << "spin control " << id;
    EXPECT_EQ(spin->GetMax(), max) << "spin control " << id;
    EXPECT_EQ(spin->GetValue(), value) << "spin control " << id;
    EXPECT_TRUE(spin->HasFlag(wxSP_ARROW_KEYS)) << "spin control " << id;
}

// The buttons are found by the stock ids, and the expected labels include the '&' mnemonic marker.
void ExpectButtons(wxWindow* dialog)
{
    wxButton* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
    wxButton* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetLabel(), "&OK");
    EXPECT_EQ(cancel->GetLabel(), "&Cancel");
}

// Seven grid fields in the order the brace initialisers in GridOf and GridEndings rely on.
// Reordering the members would silently shuffle those values.
struct GridValues {
    bool enable;
    int horizontal, vertical;
    bool crop;
    int cropWidth, cropHeight;
    wxColour colour;
};

GridValues GridOf(const CalvexaSettings& s)
{
    // Field order must match GridValues: enable, horizontal, vertical, crop, crop width, crop
    // height, colour.
    return {s.m_displayGrid,     s.m_numberOfHorizontalGridDivisions, s.m_numberOfVerticalGridDivisions,
            s.m_gridDisplayCrop, s.m_gridCropWidth, s.m_gridCropHeight, s.m_gridColour};
}

void ExpectGrid(const GridValues& actual, const GridValues& expected, const char* what)
{
    // Comparing field by field makes a failure name the differing field as well as the case text.
    EXPECT_EQ(actual.enable, expected.enable) << what;
    EXPECT_EQ(actual.horizontal, expected.horizontal) << what;
    EXPECT_EQ(actual.vertical, expected.vertical) << what;
    EXPECT_EQ(actual.crop, expected.crop) << what;
    EXPECT_EQ(actual.cropWidth, expected.cropWidth) << what;
    EXPECT_EQ(actual.cropHeight, expected.cropHeight) << what;
    EXPECT_EQ(actual.colour, expected.colour) << what;
}

// Sets every grid control to `v` inside the running dialog.
void EnterGrid(wxDialog* dialog, const GridValues& v)
{
    // The spin values are set directly on the controls. The dialog is expected to read them back
    // when it closes with OK.
    Spin(dialog, ID_HORIZONTAL_DIVISIONS_SPINCTRL)->SetValue(v.horizontal);
    Spin(dialog, ID_VERTICAL_DIVISIONS_SPINCTRL)->SetValue(v.vertical);
    Spin(dialog, ID_CROP_WIDTH_SPINCTRL)->SetValue(v.cropWidth);
    Spin(dialog, ID_CROP_HEIGHT_SPINCTRL)->SetValue(v.cropHeight);
    ClickCheckBox(dialog, ID_DISPLAY_CROP_CHECKBOX, v.crop);
    ClickCheckBox(dialog, ID_ENABLE_GRID_CHECKBOX, v.enable);
    // The colour is not taken from v. Clicking the button asks whichever chooser answer is
    // installed, so callers must install a ColourChooserAnswer first.
    ClickButton(dialog, ID_SELECT_COLOR_BUTTON);
}

}  // namespace

// ----- grid

TEST_F(ReviewDialogTest, GridLayout)
{
    // Built directly and never shown modally, so only construction-time state is checked: ids,
    // labels, ranges and the initial spin values of 1.
    CGridDlg dialog(parent);
    EXPECT_EQ(dialog.GetId(), ID_CGRIDDLG);
    EXPECT_EQ(dialog.GetTitle(), "Grid Settings");
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    // Succeeds only if the class is registered with wxWidgets' runtime class information.
    EXPECT_TRUE(wxClassInfo::FindClass("CGridDlg") != nullptr);
    // The expected list is in creation order, so moving a label in the dialog's layout code
    // changes this result.
    EXPECT_EQ(StaticTexts(&dialog),
              (std::vector<wxString>{"Number of horizontal divisions:", "Number of vertical divisions:",
                                     "Print aspect ratio (e.g. 10x8):", "x", "Line color:", "Color"}));
    ExpectSpin(&dialog, ID_HORIZONTAL_DIVISIONS_SPINCTRL, 1, 50, 1);
    ExpectSpin(&dialog, ID_VERTICAL_DIVISIONS_SPINCTRL, 1, 50, 1);
    ExpectSpin(&dialog, ID_CROP_WIDTH_SPINCTRL, 1, 1000, 1);
    ExpectSpin(&dialog, ID_CROP_HEIGHT_SPINCTRL, 1, 1000, 1);
    ASSERT_NE(Check(&dialog, ID_DISPLAY_CROP_CHECKBOX), nullptr);
    EXPECT_EQ(Check(&dialog, ID_DISPLAY_CROP_CHECKBOX)->GetLabel(), "Display area for print size");
    ASSERT_NE(Check(&dialog, ID_ENABLE_GRID_CHECKBOX), nullptr);
    EXPECT_EQ(Check(&dialog, ID_ENABLE_GRID_CHECKBOX)->GetLabel(), "Enable grid display");
    // The cached swatch pointer must be the same window that the id lookup finds.
    EXPECT_EQ(dialog.FindWindow(ID_COLOR_SWATCH), dialog.m_colourSwatch);
    wxButton* choose = dynamic_cast<wxButton*>(dialog.FindWindow(ID_SELECT_COLOR_BUTTON));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->GetLabel(), "...");
    ExpectButtons(&dialog);

    // The swatch is a solid patch of the colour.
    dialog.SetGridColour(wxColour(12, 34, 56));
    // SetGridColour must update the stored colour and paint both the swatch's foreground and
    // background with it.
    EXPECT_EQ(dialog.m_lineColour, wxColour(12, 34, 56));
    EXPECT_EQ(dialog.m_colourSwatch->GetForegroundColour(), wxColour(12, 34, 56));
    EXPECT_EQ(dialog.m_colourSwatch->GetBackgroundColour(), wxColour(12, 34, 56));
}

TEST_F(ReviewDialogTest, GridEndings)
{
    // entered differs from start in every field and uses the spin bounds, 50 and 1 for divisions
    // and 1000 and 1 for crop, so the limits are shown to be accepted.
    const GridValues start{false, 9, 9, false, 10, 8, wxColour(0, 255, 0)};
    const GridValues entered{true, 50, 1, true, 1000, 1, wxColour(255, 0, 0)};
    struct Case {
        const char* what;
        bool enter;
        int button;
        GridValues after;
        int redraws;
    };
    // Grid OK redraws once even with no change. Cancel leaves the settings at start and redraws
    // nothing.
    const Case cases[] = {
        {"OK without changes still redraws", false, wxID_OK, start, 1},
        {"OK after changing everything", true, wxID_OK, entered, 1},
        {"Cancel after changing everything changes nothing", true, wxID_CANCEL, start, 0},
    };
    for (const Case& c : cases) {
        // shown is later compared with start, so start has to equal the grid fields that
        // SetDefaults produces.
        settings.SetDefaults();
        redraws = 0;
        GridValues shown{};
        wxColour offered;
        // A new driver per case means its state does not carry over. Its act callback receives the
        // dialog while it runs modally.
        ModalDriver driver;
        // Records the colour offered to the chooser, checks the full chooser is requested and that
        // the owner is the grid dialog, then answers OK with red.
        ColourChooserAnswer chooser([&](wxWindow* owner, wxColourData& data) {
            offered = data.GetColour();
            EXPECT_TRUE(data.GetChooseFull());
            EXPECT_TRUE(dynamic_cast<CGridDlg*>(owner) != nullptr);
            data.SetColour(entered.colour);
            return wxID_OK;
        });
        driver.act = [&](wxDialog* dialog) {
            CGridDlg* grid = dynamic_cast<CGridDlg*>(dialog);
            ASSERT_NE(grid, nullptr);
            // Read before any change, this captures what the dialog copied into its controls from
            // the settings.
            shown = {Check(dialog, ID_ENABLE_GRID_CHECKBOX)->GetValue(),
                     Spin(dialog, ID_HORIZONTAL_DIVISIONS_SPINCTRL)->GetValue(),
                     Spin(dialog, ID_VERTICAL_DIVISIONS_SPINCTRL)->GetValue(),
                     Check(dialog, ID_DISPLAY_CROP_CHECKBOX)->GetValue(),
                     Spin(dialog, ID_CROP_WIDTH_SPINCTRL)->GetValue(),
                     Spin(dialog, ID_CROP_HEIGHT_SPINCTRL)->GetValue(),
                     grid->m_colourSwatch->GetBackgroundColour()};
            if (c.enter) {
                EnterGrid(dialog, entered);
                // The swatch must show the chosen colour as soon as the chooser returns, before
                // OK.
                EXPECT_EQ(grid->m_colourSwatch->GetBackgroundColour(), entered.colour) << c.what;
            }
            ClickButton(dialog, c.button);
        };
        // RunGridDlg returns the id of the button that ended the dialog.
        EXPECT_EQ(RunGridDlg(parent, settings, CountRedraws()), c.button) << c.what;
        ExpectGrid(shown, start, c.what);
        ExpectGrid(GridOf(settings), c.after, c.what);
        EXPECT_EQ(redraws, c.redraws) << c.what;
        // offered is only filled in when the colour button was clicked, which happens only in
        // cases that enter values.
        if (c.enter) {
            EXPECT_EQ(offered, start.colour) << c.what;
        }
    }
}

// The chooser writes red into the data but answers Cancel. The dialog must ignore the data, and OK
// still redraws once.
TEST_F(ReviewDialogTest, GridColourChooserCancelledKeepsTheColour)
{
    settings.m_gridColour = wxColour(1, 2, 3);
    ModalDriver driver;
    ColourChooserAnswer chooser([](wxWindow*, wxColourData& data) {
        data.SetColour(*wxRED);
        return wxID_CANCEL;
    });
    driver.act = [](wxDialog* dialog) {
        ClickButton(dialog, ID_SELECT_COLOR_BUTTON);
        EXPECT_EQ(dynamic_cast<CGridDlg*>(dialog)->m_lineColour, wxColour(1, 2, 3));
        ClickButton(dialog, wxID_OK);
    };
    RunGridDlg(parent, settings, CountRedraws());
    EXPECT_EQ(settings.m_gridColour, wxColour(1, 2, 3));
    EXPECT_EQ(redraws, 1);
}

// ----- highlight

TEST_F(ReviewDialogTest, HighlightLayout)
{
    // Checks the defaults before any settings are copied in: highlight threshold 250 in 150..255
    // and shadow threshold 25 in 0..100.
    CHighlightSettings dialog(parent);
    EXPECT_EQ(dialog.GetId(), ID_CHIGHLIGHTSETTINGS);
    EXPECT_EQ(dialog.GetTitle(), "Flashing Highlight Settings");
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_TRUE(wxClassInfo::FindClass("CHighlightSettings") != nullptr);
    // Only three static texts; the two check box labels are not static texts and are checked
    // separately.
    EXPECT_EQ(StaticTexts(&dialog), (std::vector<wxString>{"Highlight method:", "Threshold (150 to 255):",
                                                           "Threshold (0 to 100):"}));
    EXPECT_EQ(Check(&dialog, ID_HIGHLIGHT_BLINK_CHECKBOX)->GetLabel(), "Display flashing highlights");
    EXPECT_EQ(dialog.FindWindow(ID_SHADOW_BLINK_CHECKBOX), dialog.m_shadowBlinkCheckbox);
    EXPECT_EQ(dialog.m_shadowBlinkCheckbox->GetLabel(), "Display flashing shadows");
    EXPECT_EQ(dialog.FindWindow(ID_HIGHLIGHT_METHOD_CHOICE), dialog.m_highlightMethodChoice);
    ASSERT_EQ(dialog.m_highlightMethodChoice->GetCount(), 2u);
    EXPECT_EQ(dialog.m_highlightMethodChoice->GetString(0), "Luminosity");
    EXPECT_EQ(dialog.m_highlightMethodChoice->GetString(1), "RGB value");
    EXPECT_EQ(dialog.FindWindow(ID_HIGHLIGHT_THRESHOLD_SPINCTRL), dialog.m_highlightThresholdSpinctrl);
    EXPECT_EQ(dialog.FindWindow(ID_SHADOW_THRESHOLD_SPINCTRL), dialog.m_shadowThresholdSpinctrl);
    ExpectSpin(&dialog, ID_HIGHLIGHT_THRESHOLD_SPINCTRL, 150, 255, 250);
    ExpectSpin(&dialog, ID_SHADOW_THRESHOLD_SPINCTRL, 0, 100, 25);
    ExpectButtons(&dialog);
}

TEST_F(ReviewDialogTest, HighlightEnableCascade)
{
    struct Step {
        const char* what;
        int checkBox;  // 0: the opening
        bool value;
        bool method, threshold, shadowCheck, shadowThreshold;
    };
    // Trace: unticking highlights disables the method, threshold, shadow box and shadow threshold
    // even though shadows stay ticked. Ticking highlights again re-enables the shadow threshold
    // because the shadow box kept its tick.
    const Step steps[] = {
        {"opened with warnings off", 0, false, false, false, false, false},
        {"highlights ticked", ID_HIGHLIGHT_BLINK_CHECKBOX, true, true, true, true, false},
        {"shadows ticked too", ID_SHADOW_BLINK_CHECKBOX, true, true, true, true, true},
        {"highlights unticked, shadows stay ticked", ID_HIGHLIGHT_BLINK_CHECKBOX, false, false, false, false,
         false},
        {"highlights ticked again", ID_HIGHLIGHT_BLINK_CHECKBOX, true, true, true, true, true},
        {"shadows unticked", ID_SHADOW_BLINK_CHECKBOX, false, true, true, true, false},
    };
    // One dialog serves all the steps, so each step starts from the previous step's state.
    CHighlightSettings dialog(parent);
    for (const Step& s : steps) {
        if (s.checkBox == 0)
            dialog.InitDialog();
        else
            ClickCheckBox(&dialog, s.checkBox, s.value);
        // The highlight check box is the head of the cascade and stays enabled in every step.
        EXPECT_TRUE(Check(&dialog, ID_HIGHLIGHT_BLINK_CHECKBOX)->IsEnabled()) << s.what;
        EXPECT_EQ(dialog.m_highlightMethodChoice->IsEnabled(), s.method) << s.what;
        EXPECT_EQ(dialog.m_highlightThresholdSpinctrl->IsEnabled(), s.threshold) << s.what;
        EXPECT_EQ(dialog.m_shadowBlinkCheckbox->IsEnabled(), s.shadowCheck) << s.what;
        EXPECT_EQ(dialog.m_shadowThresholdSpinctrl->IsEnabled(), s.shadowThreshold) << s.what;
    }

    // Opened with both warnings on, everything is enabled.
    CHighlightSettings both(parent);
    // The member flags are set before InitDialog, which pushes them into the controls and applies
    // the cascade.
    both.m_highlightBlink = true;
    both.m_shadowBlink = true;
    both.InitDialog();
    EXPECT_TRUE(both.m_shadowThresholdSpinctrl->IsEnabled());
    EXPECT_TRUE(both.m_shadowBlinkCheckbox->GetValue());
}

TEST_F(ReviewDialogTest, HighlightEndings)
{
    struct Case {
        const char* what;
        std::function<void(wxDialog*)> act;
        bool blink;
        int method, threshold;
        bool shadow;
        int shadowThreshold;
        int redraws;
    };
    // Unlike the grid dialog, OK redraws only when a value changed. A single changed field is
    // enough.
    const Case cases[] = {
        {"OK without change does not redraw", [](wxDialog* d) { ClickButton(d, wxID_OK); }, false, 0, 250, false,
         25, 0},
        {"OK after changing everything", [](wxDialog* d) {
             ClickCheckBox(d, ID_HIGHLIGHT_BLINK_CHECKBOX, true);
             // Index 1 is the "RGB value" entry, according to the layout test.
             dynamic_cast<wxChoice*>(d->FindWindow(ID_HIGHLIGHT_METHOD_CHOICE))->SetSelection(1);
             Spin(d, ID_HIGHLIGHT_THRESHOLD_SPINCTRL)->SetValue(200);
             ClickCheckBox(d, ID_SHADOW_BLINK_CHECKBOX, true);
             // 0 is the lower bound of the shadow threshold range.
             Spin(d, ID_SHADOW_THRESHOLD_SPINCTRL)->SetValue(0);
             ClickButton(d, wxID_OK);
         },
         true, 1, 200, true, 0, 1},
        {"OK after one change", [](wxDialog* d) {
             // Only the shadow threshold changes while shadows stay off. The value is still stored
             // and still triggers one redraw.
             Spin(d, ID_SHADOW_THRESHOLD_SPINCTRL)->SetValue(100);
             ClickButton(d, wxID_OK);
         },
         false, 0, 250, false, 100, 1},
        {"Cancel after changes keeps the old settings", [](wxDialog* d) {
             ClickCheckBox(d, ID_HIGHLIGHT_BLINK_CHECKBOX, true);
             Spin(d, ID_HIGHLIGHT_THRESHOLD_SPINCTRL)->SetValue(150);
             ClickButton(d, wxID_CANCEL);
         },
         false, 0, 250, false, 25, 0},
    };
    for (const Case& c : cases) {
        // Defaults give blink off, method 0, threshold 250, shadows off and shadow threshold 25,
        // matching the unchanged expectations.
        settings.SetDefaults();
        redraws = 0;
        ModalDriver driver;
        driver.act = c.act;
        RunHighlightSettings(parent, settings, CountRedraws());
        EXPECT_EQ(settings.m_highlightBlink, c.blink) << c.what;
        EXPECT_EQ(settings.m_highlightBlinkMethod, c.method) << c.what;
        EXPECT_EQ(settings.m_highlightBlinkThreshold, c.threshold) << c.what;
        EXPECT_EQ(settings.m_shadowBlink, c.shadow) << c.what;
        EXPECT_EQ(settings.m_shadowBlinkThreshold, c.shadowThreshold) << c.what;
        EXPECT_EQ(redraws, c.redraws) << c.what;
    }
}

// ----- sharpening

TEST_F(ReviewDialogTest, SharpeningLayout)
{
    // The spin range 0..95 and default 75 match the static label text.
    CSharpeningDlg dialog(parent);
    EXPECT_EQ(dialog.GetId(), ID_CSHARPENINGDLG);
    EXPECT_EQ(dialog.GetTitle(), "HQ Sharpening Amount");
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_TRUE(wxClassInfo::FindClass("CSharpeningDlg") != nullptr);
    EXPECT_EQ(StaticTexts(&dialog), (std::vector<wxString>{"Sharpening amount (0 to 95, default=75):"}));
    ExpectSpin(&dialog, ID_SHARPEN_AMOUNT_SPINCTRL, 0, 95, 75);
    EXPECT_EQ(Check(&dialog, ID_HQ_SHARPEN_CHECKBOX)->GetLabel(), "Enable sharpening");
    ExpectButtons(&dialog);
}

TEST_F(ReviewDialogTest, SharpeningEndings)
{
    struct Case {
        const char* what;
        std::function<void(wxDialog*)> act;
        bool sharpen;
        int amount;
        int redraws;
    };
    // As with highlights, a redraw follows only a change. Cancel keeps the defaults of off and 75
    // even after both fields change.
    const Case cases[] = {
        {"OK without change does not redraw", [](wxDialog* d) { ClickButton(d, wxID_OK); }, false, 75, 0},
        {"Enable sharpening and OK", [](wxDialog* d) {
             ClickCheckBox(d, ID_HQ_SHARPEN_CHECKBOX, true);
             ClickButton(d, wxID_OK);
         },
         true, 75, 1},
        {"amount and OK", [](wxDialog* d) {
             // 0 is the lower bound and 95 is the upper bound of the amount range.
             Spin(d, ID_SHARPEN_AMOUNT_SPINCTRL)->SetValue(0);
             ClickButton(d, wxID_OK);
         },
         false, 0, 1},
        {"Cancel after changes", [](wxDialog* d) {
             ClickCheckBox(d, ID_HQ_SHARPEN_CHECKBOX, true);
             Spin(d, ID_SHARPEN_AMOUNT_SPINCTRL)->SetValue(95);
             ClickButton(d, wxID_CANCEL);
         },
         false, 75, 0},
    };
    for (const Case& c : cases) {
        settings.SetDefaults();
        redraws = 0;
        ModalDriver driver;
        driver.act = c.act;
        RunSharpeningDlg(parent, settings, CountRedraws());
        EXPECT_EQ(settings.m_sharpen, c.sharpen) << c.what;
        EXPECT_EQ(settings.m_sharpenAmount, c.amount) << c.what;
        EXPECT_EQ(redraws, c.redraws) << c.what;
    }
}

// ----- the main window's menu commands

TEST_F(ReviewDialogTest, MenuCommandsEditTheWindowsOwnSettings)
{
    // The main window is created without a parent and deleted at the end of the test.
    // ProcessPendingEvents runs events queued during construction so that they do not fire while
    // the cases run.
    CalvexaWin* frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                       wxDEFAULT_FRAME_STYLE);
    wxTheApp->ProcessPendingEvents();
    // Clearing the three flags makes each case's tick a visible change from false to true.
    frame->m_displayGrid = false;
    frame->m_highlightBlink = false;
    frame->m_sharpen = false;

    struct Case {
        const char* what;
        // The handlers are called directly through member pointers rather than through the menu
        // event dispatch.
        void (CalvexaWin::*handler)(wxCommandEvent&);
        int menuId;
        int dialogId;
        wxString title;
        int checkBox;
        // This is a pointer to a member of CalvexaSettings applied to the frame, which compiles
        // only because CalvexaWin derives from CalvexaSettings.
        bool CalvexaSettings::*setting;
    };
    const Case cases[] = {
        {"grid", &CalvexaWin::OnMenuGridSettingsClick, ID_MENU_GRID_SETTINGS, ID_CGRIDDLG, "Grid Settings",
         ID_ENABLE_GRID_CHECKBOX, &CalvexaSettings::m_displayGrid},
        {"highlight", &CalvexaWin::OnMenuHighlightSettingsClick, ID_MENU_HIGHLIGHT_SETTINGS, ID_CHIGHLIGHTSETTINGS,
         "Flashing Highlight Settings", ID_HIGHLIGHT_BLINK_CHECKBOX, &CalvexaSettings::m_highlightBlink},
        {"sharpening", &CalvexaWin::OnMenuSharpeningSettingsClick, ID_MENU_SHARPENING_SETTINGS, ID_CSHARPENINGDLG,
         "HQ Sharpening Amount", ID_HQ_SHARPEN_CHECKBOX, &CalvexaSettings::m_sharpen},
    };
    for (const Case& c : cases) {
        int id = 0;
        wxString title;
        wxWindow* owner = nullptr;
        ModalDriver driver;
        // Records the running dialog's id, title and parent, then ticks the case's check box and
        // accepts.
        driver.act = [&](wxDialog* dialog) {
            id = dialog->GetId();
            title = dialog->GetTitle();
            owner = dialog->GetParent();
            ClickCheckBox(dialog, c.checkBox, true);
            ClickButton(dialog, wxID_OK);
        };
        wxCommandEvent menu(wxEVT_MENU, c.menuId);
        (frame->*c.handler)(menu);
        // Each handler must open exactly one modal dialog, and the driver is recreated for every
        // case.
        EXPECT_EQ(driver.dialogsRun, 1) << c.what;
        EXPECT_EQ(id, c.dialogId) << c.what;
        EXPECT_EQ(title, c.title) << c.what;
        // The dialog's parent must be the main window itself.
        EXPECT_EQ(owner, frame) << c.what;
        // Ticking and accepting must write through to the frame's own inherited settings field.
        EXPECT_TRUE(frame->*c.setting) << c.what;
    }
    delete frame;
}
