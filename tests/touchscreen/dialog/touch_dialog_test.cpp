// The touchscreen areas dialog run by its opener: the rows as they open,
// the fields enabled by the action, what OK stores (codes, edges as typed,
// other texts refused), what Cancel and the close box keep, and the areas
// handed to the preview (row positions, not codes).
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "touchscreen/touch_preview_draw.h"
#include "touchscreen/touchscreen_preview.h"
#include "touchscreen/touchscreen_settings.h"
#include "touchscreen/touchscreen_settings_dlg.h"

#include "common/typed_text.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Runs `act` inside the dialog's modal loop and stands in for the preview:
// its areas are kept and it ends at once, never shown.
class DialogDriver : public wxModalDialogHook {
public:
    // While the driver lives, registering here hooks every modal dialog that is shown, and the
    // destructor removes the hook.
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }

    // act runs once the settings dialog's modal loop has started, and it is expected to end the
    // dialog itself.
    std::function<void(CTouchscreenSettingsDlg*)> act;
    // Message boxes are answered at once, their texts and parents kept.
    std::vector<wxString> messages;
    std::vector<wxWindow*> messageParents;
    // Counts the preview dialogs intercepted; tests reset it before each run.
    int previews = 0;
    TouchAreas previewAreas;
    wxChoice* previewLabels = nullptr;
    wxWindow* previewParent = nullptr;

protected:
    // Returning any id other than wxID_NONE makes ShowModal return that id without showing the
    // dialog. Message boxes and previews are therefore answered at once, while the settings dialog
    // runs its own loop.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            messageParents.push_back(box->GetParent());
            return wxID_OK;
        }
        // The preview's areas, label source and parent are copied out before the answer, so tests
        // can check them after it has returned.
        if (auto* preview = dynamic_cast<CTouchscreenPreview*>(dialog)) {
            ++previews;
            previewAreas = preview->m_areas;
            previewLabels = preview->m_labelSource;
            previewParent = preview->GetParent();
            preview->Hide();
            return wxID_OK;
        }
        auto* settings = dynamic_cast<CTouchscreenSettingsDlg*>(dialog);
        if (!settings)
            return wxID_NONE;
        // CallAfter queues act to run from inside the dialog's modal event loop, so an EndModal
        // issued by act ends a loop that is really running.
        dialog->CallAfter([this, settings] {
            if (act)
                act(settings);
            // If act returned without ending the dialog, the test is marked failed and the dialog
            // is cancelled, so ShowModal returns instead of waiting.
            if (settings->IsModal()) {
                ADD_FAILURE() << "the test left the dialog open";
                settings->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class TouchDialogTest : public ::testing::Test {
protected:
    void SetUp() override { parent = new wxFrame(nullptr, wxID_ANY, "photobooth settings"); }
    // Yielding after Destroy lets the frame's delayed deletion and any queued calls run before the
    // next test starts.
    void TearDown() override
    {
        parent->Destroy();
        for (int i = 0; i < 10; ++i)
            wxTheApp->Yield(true);
    }

    static TouchArea Area(int code, int x, int y, int w, int h)
    {
        TouchArea area;
        area.m_action = code;
        area.m_rect = wxRect(x, y, w, h);
        return area;
    }

    // Returns null when the id is not found or the window with that id is not a text control.
    static wxTextCtrl* Field(wxWindow* dialog, int id)
    {
        return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    }

    // Rows count from 1 here, while m_actionChoice counts from 0. SetSelection sends no event, so
    // a wxEVT_CHOICE event is sent by hand to reach the dialog's handler, which switches the row's
    // fields.
    static void Choose(CTouchscreenSettingsDlg* dialog, int row, int position)
    {
        wxChoice* choice = dialog->m_actionChoice[row - 1];
        choice->SetSelection(position);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(position);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // Sends a button event through the dialog's own handler, as a press on the button with that id
    // would.
    static void Click(wxWindow* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
    }

    wxFrame* parent = nullptr;
    DialogDriver driver;
};

}  // namespace

// On opening, each stored code selects its row position in the list, and the edges come from the
// rect. Area 0, at 10,20 with size 300 by 100, gives left 10, top 20, right 310 and bottom 120.
TEST_F(TouchDialogTest, OpensWithTheRowsOfTheAreas)
{
    TouchAreas areas;
    areas[0] = Area(21, 10, 20, 300, 100);
    areas[1] = Area(0, 5, 6, 7, 8);
    areas[9] = Area(13, 0, 0, 50, 60);
    driver.act = [&](CTouchscreenSettingsDlg* dialog) {
        EXPECT_EQ(dialog->GetId(), 10254);
        EXPECT_EQ(dialog->GetTitle(), "Touchscreen Settings");
        for (int row = 1; row <= 10; ++row) {
            const TouchRowIds ids = TouchRowControlIds(row);
            auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(ids.action));
            ASSERT_NE(choice, nullptr) << "row " << row;
            EXPECT_EQ(choice, dialog->m_actionChoice[row - 1]);
            EXPECT_EQ(choice->GetCount(), 24u);
            for (int id : {ids.left, ids.top, ids.right, ids.bottom})
                EXPECT_NE(Field(dialog, id), nullptr) << "row " << row << " id " << id;
        }
        // Code 21 is "Reprint photos", row 13 of the list; its fields are on.
        EXPECT_EQ(dialog->m_actionChoice[0]->GetSelection(), 13);
        // Row 1's fields are 10256 to 10259. For rows 2 to 4 the ids are left 10008 + row, top
        // 10017 + row, right 10026 + row and bottom 10035 + row, so row 2 uses 10009, 10018, 10027
        // and 10036.
        EXPECT_EQ(Field(dialog, 10256)->GetValue(), "10");
        EXPECT_EQ(Field(dialog, 10257)->GetValue(), "20");
        EXPECT_EQ(Field(dialog, 10258)->GetValue(), "310");
        EXPECT_EQ(Field(dialog, 10259)->GetValue(), "120");
        EXPECT_TRUE(Field(dialog, 10256)->IsEnabled());
        // Code 0 is "No action": its fields are off.
        EXPECT_EQ(dialog->m_actionChoice[1]->GetSelection(), 0);
        // These are row 2's left and bottom fields; area 1 holds code 0.
        EXPECT_FALSE(Field(dialog, 10009)->IsEnabled());
        EXPECT_FALSE(Field(dialog, 10036)->IsEnabled());
        // Area 9 holds code 13, which is row 16 of the list.
        EXPECT_EQ(dialog->m_actionChoice[9]->GetSelection(), 16) << "Select profile 1";

        // The choice switches its row's fields at once.
        Choose(dialog, 1, 0);
        EXPECT_FALSE(Field(dialog, 10258)->IsEnabled());
        // Position 6 is "1 copy of prints", an action, so row 2's right field 10027 is switched
        // on.
        Choose(dialog, 2, 6);
        EXPECT_TRUE(Field(dialog, 10027)->IsEnabled());
        EXPECT_TRUE(dialog->m_actionChoice[0]->IsEnabled()) << "choices stay enabled";
        // Cancel must leave the areas untouched even though rows 1 and 2 were changed.
        Click(dialog, wxID_CANCEL);
    };
    // A copy is kept so the areas can be compared after Cancel.
    const TouchAreas before = areas;
    EXPECT_EQ(RunTouchscreenSettingsDlg(parent, areas), wxID_CANCEL);
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i].m_action, before[i].m_action) << i;
        EXPECT_EQ(areas[i].m_rect, before[i].m_rect) << i;
    }
}

// An edge is taken as typed when it is a whole number within the display's
// range; any other text is refused by OK and by the preview, in words naming
// its row and edge, with the dialog left open and the text as typed.
TEST_F(TouchDialogTest, OkStoresCodesAndEdgesAsTypedAndRefusesOtherTexts)
{
    TouchAreas areas;
    areas[0] = Area(21, 10, 20, 300, 100);
    const TouchAreas before = areas;
    const struct {
        int id;
        const char* typed;
        int button;
        const char* said;
        const char* then;  // typed after the refusal
    } refused[] = {
        {10009, "12abc", wxID_OK, "Touchscreen Settings row 2 Left: \"12abc\" is not a whole number from 0 to 20000.",
         "12"},
        {10036, " -5", ID_SHOW_AREAS_BUTTON,
         "Touchscreen Settings row 2 Bottom: \" -5\" is not a whole number from 0 to 20000.", "5"},
        {10018, "", wxID_OK, "Touchscreen Settings row 2 Top is empty: it takes a whole number from 0 to 20000.",
         "0"},
        {10019, "abc", wxID_OK, "Touchscreen Settings row 3 Top: \"abc\" is not a whole number from 0 to 20000.",
         "0"},
        {10037, "40.0", wxID_OK, "Touchscreen Settings row 3 Bottom: \"40.0\" is not a whole number from 0 to 20000.",
         " 40 "},
        // Greyed: the words say how to reach it.
        {10011, "3.7", wxID_OK,
         "Touchscreen Settings row 4 Left: \"3.7\" is not a whole number from 0 to 20000 (choose an entry other than "
         "\"No action\" in \"Touchscreen Settings row 4 Action\" to change it).",
         "7"},
    };
    // Row 2 becomes "Select profile 1" (code 13) and row 3 becomes "Confirm printing" (code 22)
    // before the bad texts are tried.
    driver.act = [&](CTouchscreenSettingsDlg* dialog) {
        Choose(dialog, 2, 16);  // "Select profile 1"
        Field(dialog, 10027)->ChangeValue("100");
        Choose(dialog, 3, 14);  // "Confirm printing"
        Field(dialog, 10010)->ChangeValue("300");
        Field(dialog, 10028)->ChangeValue("100");
        // A row set to "No action" keeps the numbers typed in it.
        Field(dialog, 10011)->ChangeValue("7");
        // Each text is typed and its button pressed. Exactly one message must come back, with the
        // dialog still open and the text kept as typed. A valid value is then typed, so the next
        // press can find only the next bad text.
        for (const auto& row : refused) {
            SCOPED_TRACE(row.typed);
            typedtext::Type(Field(dialog, row.id), row.typed);
            // The messages are cleared so that each press is checked on its own.
            driver.messages.clear();
            Click(dialog, row.button);
            ASSERT_EQ(driver.messages.size(), 1u);
            EXPECT_EQ(driver.messages[0], row.said);
            EXPECT_EQ(driver.messageParents[0], dialog);
            // A press that is refused must never open the preview.
            EXPECT_EQ(driver.previews, 0);
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_EQ(Field(dialog, row.id)->GetValue(), row.typed);
            typedtext::Type(Field(dialog, row.id), row.then);
        }
        // All the fields now hold accepted values. " 40 " was accepted, so spaces around a whole
        // number do not cause a refusal, while " -5" was refused.
        Click(dialog, wxID_OK);
    };
    EXPECT_EQ(RunTouchscreenSettingsDlg(parent, areas), wxID_OK);
    EXPECT_EQ(areas[0].m_action, 21);
    EXPECT_EQ(areas[0].m_rect, before[0].m_rect) << "unchanged fields store the same area";
    EXPECT_EQ(areas[1].m_action, 13) << "the code, not the row position";
    // Row 2 has left 12, top 0, right 100 and bottom 5, which gives width 88 and height 5.
    EXPECT_EQ(areas[1].m_rect, wxRect(12, 0, 88, 5));
    EXPECT_EQ(areas[2].m_action, 22);
    // Row 3 has left 300 and right 100. This is stored as width -200, with the edges not swapped.
    EXPECT_EQ(areas[2].m_rect, wxRect(300, 0, -200, 40)) << "edges in the wrong order";
    EXPECT_EQ(areas[3].m_action, 0);
    // Row 4 keeps code 0 and its typed left of 7; with right 0 that gives width -7.
    EXPECT_EQ(areas[3].m_rect, wxRect(7, 0, -7, 0));
}

TEST_F(TouchDialogTest, PreviewGetsRowPositionsAndLeavesTheDialogAsItWas)
{
    TouchAreas areas;
    areas[0] = Area(21, 10, 20, 300, 100);
    const TouchAreas before = areas;
    // round is captured by act and selects how act closes the dialog: 0 for Cancel, 1 for the
    // close box and any other value for OK.
    int round = 0;
    driver.act = [&](CTouchscreenSettingsDlg* dialog) {
        Choose(dialog, 2, 16);  // "Select profile 1", code 13
        Field(dialog, 10009)->ChangeValue("100");
        Field(dialog, 10027)->ChangeValue("400");
        Field(dialog, 10036)->ChangeValue("90");
        Click(dialog, ID_SHOW_AREAS_BUTTON);
        EXPECT_EQ(driver.previews, 1);
        EXPECT_EQ(driver.previewParent, dialog);
        EXPECT_EQ(driver.previewLabels, dialog->m_actionChoice[0]);
        EXPECT_EQ(driver.previewAreas[0].m_action, 13) << "row position of Reprint photos";
        // Row 2 sends position 16, whereas OK would store code 13 for the same row.
        EXPECT_EQ(driver.previewAreas[1].m_action, 16) << "row position, not the code";
        // Row 2 has left 100, top 0, right 400 and bottom 90, which gives the rect 100,0 with size
        // 300 by 90.
        EXPECT_EQ(driver.previewAreas[1].m_rect, wxRect(100, 0, 300, 90));
        EXPECT_EQ(driver.previewAreas[2].m_action, 0);
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(dialog->m_actionChoice[1]->GetSelection(), 16);
        EXPECT_EQ(Field(dialog, 10009)->GetValue(), "100");
        if (round == 0) {
            Click(dialog, wxID_CANCEL);
        } else if (round == 1) {
            // The close box.
            dialog->Close();
        } else {
            Click(dialog, wxID_OK);
        }
    };
    // The loop covers only rounds 0 and 1, Cancel and the close box. Each must return wxID_CANCEL
    // and leave the areas as they were.
    for (round = 0; round < 2; ++round) {
        driver.previews = 0;
        EXPECT_EQ(RunTouchscreenSettingsDlg(parent, areas), wxID_CANCEL) << round;
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i].m_action, before[i].m_action) << round << " " << i;
            EXPECT_EQ(areas[i].m_rect, before[i].m_rect) << round << " " << i;
        }
    }
    // After a preview, OK still stores codes.
    driver.previews = 0;
    // round is now 2 after the loop, so act presses OK this time.
    EXPECT_EQ(RunTouchscreenSettingsDlg(parent, areas), wxID_OK);
    EXPECT_EQ(areas[1].m_action, 13);
    EXPECT_EQ(areas[1].m_rect, wxRect(100, 0, 300, 90));
}

// Code 99 is not in the table, so the row opens at position 0 with its fields off. OK then stores
// code 0 and keeps the rect unchanged.
TEST_F(TouchDialogTest, UnknownCodeOpensAsNoAction)
{
    TouchAreas areas;
    areas[4] = Area(99, 1, 2, 3, 4);
    driver.act = [&](CTouchscreenSettingsDlg* dialog) {
        EXPECT_EQ(dialog->m_actionChoice[4]->GetSelection(), 0);
        EXPECT_FALSE(Field(dialog, 10012)->IsEnabled());
        Click(dialog, wxID_OK);
    };
    EXPECT_EQ(RunTouchscreenSettingsDlg(parent, areas), wxID_OK);
    EXPECT_EQ(areas[4].m_action, 0);
    EXPECT_EQ(areas[4].m_rect, wxRect(1, 2, 3, 4));
}

// EditTouchscreenAreas opens the dialog over the given parent. It returns true on OK, storing
// position 3 as code 2, and false on Cancel, which leaves code 2 in place.
TEST_F(TouchDialogTest, SettingsDialogOpensItThroughItsLauncher)
{
    TouchAreas areas;
    areas[0] = Area(1, 0, 0, 200, 100);
    wxWindow* openedOver = nullptr;
    driver.act = [&](CTouchscreenSettingsDlg* dialog) {
        openedOver = dialog->GetParent();
        Choose(dialog, 1, 3);  // "B&W photobooth start", code 2
        Click(dialog, wxID_OK);
    };
    EXPECT_TRUE(EditTouchscreenAreas(parent, areas));
    EXPECT_EQ(openedOver, parent);
    EXPECT_EQ(areas[0].m_action, 2);

    driver.act = [&](CTouchscreenSettingsDlg* dialog) {
        Choose(dialog, 1, 0);
        Click(dialog, wxID_CANCEL);
    };
    EXPECT_FALSE(EditTouchscreenAreas(parent, areas));
    EXPECT_EQ(areas[0].m_action, 2);
}
