// The number fields of the main window's dialogs, typed into as a user types
// and run through the menu commands that open them: a text that is no whole
// number within the field's range is refused, before the dialog takes its
// values, in a box that names the field (and says how to reach it when it is
// greyed), and neither the value the window uses nor the one it saves in the
// preferences changes; a whole number typed then is taken as typed.
#include "liveview/window/liveview_fixture.h"

#include "app/preferences.h"
#include "app/preferences_store.h"
#include "common/typed_text.h"
#include "liveview/evf_statics.h"
#include "liveview/focus_stacking_dlg.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"
#include "sequences/time_lapse_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/file.h>
#include <wx/radiobut.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the dialog a menu command opens: `step` runs inside its modal loop;
// message boxes are recorded and answered (a question with Yes); a dialog the
// step leaves open is ended with a failure instead of hanging the test.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }

    std::function<void(wxDialog*)> step;
    std::vector<wxString> messages;
    std::vector<wxWindow*> parents;
    int dialogsRun = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            parents.push_back(dialog->GetParent());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        ++dialogsRun;
        dialog->CallAfter([this, dialog] {
            if (step)
                step(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the test left " << dialog->GetClassInfo()->GetClassName() << " open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

enum class Opener { Grid, Highlight, Sharpening, TimeLapse, FocusStacking };

// One number field of one dialog and a text typed into it.
struct Row {
    Opener opener;
    int field;
    const char* typed;
    // The setting the field edits, as the window holds it and as the
    // preferences file names it, and the value it holds before.
    int& (*setting)(CalvexaWin&);
    const char* key;
    int start;
    // Sets the rest of the form before the text is typed, and after (a field
    // greyed once typed into); either may be null.
    void (*before)(wxDialog*);
    void (*after)(wxDialog*);
    // The buttons that would take the dialog's values, in the order a user
    // clicks them (Start before Close), each while the dialog is open; the
    // first refuses the text.
    std::vector<int> take;
    // How many refuse it: all but the time-lapse window's Close, which
    // keeps what Start took.
    size_t refusals;
    const char* said;
    // Typed after the refusals, and the value it is, when the dialog is still
    // open: the buttons are then clicked again. A dialog left open is closed
    // by its close box.
    const char* then;
    int thenValue;
};

void Click(wxDialog* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << "button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void TickBox(wxDialog* dialog, int id, bool value)
{
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    ASSERT_NE(box, nullptr) << "check box " << id;
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

void HighlightsOn(wxDialog* d)
{
    TickBox(d, ID_HIGHLIGHT_BLINK_CHECKBOX, true);
}
void BothWarningsOn(wxDialog* d)
{
    TickBox(d, ID_HIGHLIGHT_BLINK_CHECKBOX, true);
    TickBox(d, ID_SHADOW_BLINK_CHECKBOX, true);
}
void ShadowsOff(wxDialog* d)
{
    TickBox(d, ID_SHADOW_BLINK_CHECKBOX, false);
}
void EndAtATime(wxDialog* d)
{
    auto* end = dynamic_cast<wxRadioButton*>(d->FindWindow(ID_SET_END_TIME_RADIOBUTTON));
    ASSERT_NE(end, nullptr);
    end->SetValue(true);
    wxCommandEvent choose(wxEVT_RADIOBUTTON, ID_SET_END_TIME_RADIOBUTTON);
    choose.SetEventObject(end);
    end->GetEventHandler()->ProcessEvent(choose);
}

int& HorizontalDivisions(CalvexaWin& w)
{
    return w.m_numberOfHorizontalGridDivisions;
}
int& VerticalDivisions(CalvexaWin& w)
{
    return w.m_numberOfVerticalGridDivisions;
}
int& CropWidth(CalvexaWin& w)
{
    return w.m_gridCropWidth;
}
int& CropHeight(CalvexaWin& w)
{
    return w.m_gridCropHeight;
}
int& HighlightThreshold(CalvexaWin& w)
{
    return w.m_highlightBlinkThreshold;
}
int& ShadowThreshold(CalvexaWin& w)
{
    return w.m_shadowBlinkThreshold;
}
int& SharpenAmount(CalvexaWin& w)
{
    return w.m_sharpenAmount;
}
int& TimeLapseFrames(CalvexaWin& w)
{
    return w.m_timeLapseNumFrames;
}
int& TimeLapseInterval(CalvexaWin& w)
{
    return w.m_timeLapseInterval;
}
int& FocusStackingShots(CalvexaWin& /*w*/)
{
    return EvfDialogStatics::ms_focusStackingNumShots;
}

const std::vector<int> kOk{wxID_OK};
const std::vector<int> kTimeLapse{ID_TIME_LAPSE_START_BUTTON, ID_TIME_LAPSE_CLOSE_BUTTON};
const std::vector<int> kTimeLapseStart{ID_TIME_LAPSE_START_BUTTON};
const std::vector<int> kFocusStacking{ID_FOCUS_STACKING_START, ID_FOCUS_STACKING_CLOSE};

const Row kRows[] = {
    {Opener::Grid, ID_HORIZONTAL_DIVISIONS_SPINCTRL, "3.7", HorizontalDivisions, "NumberOfHorizontalGridDivisions", 4,
     nullptr, nullptr, kOk, 1, "Number of horizontal divisions: \"3.7\" is not a whole number from 1 to 50.", "7", 7},
    {Opener::Grid, ID_VERTICAL_DIVISIONS_SPINCTRL, "1e3", VerticalDivisions, "NumberOfVerticalGridDivisions", 6,
     nullptr, nullptr, kOk, 1, "Number of vertical divisions: \"1e3\" is not a whole number from 1 to 50.", " 50 ",
     50},
    {Opener::Grid, ID_CROP_WIDTH_SPINCTRL, "3.7", CropWidth, "GridCropWidth", 10, nullptr, nullptr, kOk, 1,
     "Print aspect ratio (e.g. 10x8): \"3.7\" is not a whole number from 1 to 1000.", "1000", 1000},
    {Opener::Grid, ID_CROP_HEIGHT_SPINCTRL, "-1", CropHeight, "GridCropHeight", 8, nullptr, nullptr, kOk, 1,
     "Print aspect ratio (e.g. 10x8): \"-1\" is not a whole number from 1 to 1000.", "+3", 3},
    {Opener::Highlight, ID_HIGHLIGHT_THRESHOLD_SPINCTRL, "3.7", HighlightThreshold, "HighlightBlinkThreshold", 240,
     HighlightsOn, nullptr, kOk, 1, "Threshold (150 to 255): \"3.7\" is not a whole number from 150 to 255.", "150",
     150},
    {Opener::Highlight, ID_SHADOW_THRESHOLD_SPINCTRL, "3.7", ShadowThreshold, "ShadowBlinkThreshold", 30,
     BothWarningsOn, nullptr, kOk, 1, "Threshold (0 to 100): \"3.7\" is not a whole number from 0 to 100.", "0", 0},
    {Opener::Sharpening, ID_SHARPEN_AMOUNT_SPINCTRL, "3.7", SharpenAmount, "SharpenAmount", 60, nullptr, nullptr, kOk,
     1, "Sharpening amount (0 to 95, default=75): \"3.7\" is not a whole number from 0 to 95.", "95", 95},
    // Close keeps the values whatever was typed.
    {Opener::TimeLapse, ID_INTERVAL_SPINCTRL, "3.7", TimeLapseInterval, "TimeLapseInterval", 5, nullptr, nullptr,
     kTimeLapse, 1, "Interval between frames (secs): \"3.7\" is not a whole number from 1 to 10000.", nullptr, 0},
    {Opener::TimeLapse, ID_NUM_FRAMES_SPINCTRL, "1e3", TimeLapseFrames, "TimeLapseNumFrames", 12, nullptr, nullptr,
     kTimeLapse, 1, "Number of frames: \"1e3\" is not a whole number from 1 to 100000.", nullptr, 0},
    {Opener::TimeLapse, ID_INTERVAL_SPINCTRL, "3.7", TimeLapseInterval, "TimeLapseInterval", 5, nullptr, nullptr,
     kTimeLapseStart, 1, "Interval between frames (secs): \"3.7\" is not a whole number from 1 to 10000.", "3", 3},
    {Opener::FocusStacking, ID_FOCUS_STACKING_SHOTS, "2.5", FocusStackingShots, "FocusStackingNumShots", 9, nullptr,
     nullptr, kFocusStacking, 2, "Number of shots in the sequence: \"2.5\" is not a whole number from 2 to 1000.",
     "25", 25},
    // Greyed once typed into: the words name what greys the field.
    {Opener::Highlight, ID_SHADOW_THRESHOLD_SPINCTRL, "3.7", ShadowThreshold, "ShadowBlinkThreshold", 30,
     BothWarningsOn, ShadowsOff, kOk, 1,
     "Threshold (0 to 100): \"3.7\" is not a whole number from 0 to 100 (turn on \"Display flashing shadows\" to "
     "change it).",
     nullptr, 0},
    {Opener::TimeLapse, ID_NUM_FRAMES_SPINCTRL, "2.5", TimeLapseFrames, "TimeLapseNumFrames", 12, nullptr,
     EndAtATime, kTimeLapse, 1,
     "Number of frames: \"2.5\" is not a whole number from 1 to 100000 (choose \"Number of frames\" to change "
     "it).",
     nullptr, 0},
};

class MainWindowNumberFields : public LiveViewWindowTest {
protected:
    // The number the preferences file holds for `key`; -1 when it holds none.
    static long Saved(const char* key)
    {
        wxFile file(PreferencesPath());
        std::string bytes(static_cast<size_t>(file.IsOpened() ? file.Length() : 0), '\0');
        if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return -1;
        PreferencesStore store;
        store.Parse(bytes);
        wxString text;
        long number = -1;
        if (!store.Find(key, &text) || !text.ToLong(&number))
            return -1;
        return number;
    }

    void OpenDialog(Opener opener)
    {
        wxCommandEvent menu(wxEVT_MENU);
        switch (opener) {
        case Opener::Grid:
            frame->OnMenuGridSettingsClick(menu);
            break;
        case Opener::Highlight:
            frame->OnMenuHighlightSettingsClick(menu);
            break;
        case Opener::Sharpening:
            frame->OnMenuSharpeningSettingsClick(menu);
            break;
        case Opener::TimeLapse:
            frame->OnTimeLapseMenuClick(menu);
            break;
        case Opener::FocusStacking:
            evf->OnFocusStacking(menu);
            break;
        }
    }
};

TEST_F(MainWindowNumberFields, ATextThatIsNoWholeNumberInRangeIsRefusedAndNeitherUsedNorSaved)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << row.key << " \"" << row.typed << "\"");
        Open("Canon EOS 5D Mark III");
        // A focus stack needs live view; a series that started would fire its
        // first shot at once.
        if (row.opener == Opener::FocusStacking)
            StartLiveView();
        row.setting(*frame) = row.start;
        ASSERT_TRUE(frame->SavePreferences());
        ASSERT_EQ(Saved(row.key), row.start);

        // Every hook sees each dialog: the fixture's would cancel it.
        recorder.Unregister();
        DialogScript script;
        bool open = false;
        wxString shown;
        int shots = -1;
        std::vector<wxString> refusals;
        script.step = [&](wxDialog* dialog) {
            if (row.before)
                row.before(dialog);
            wxWindow* field = dialog->FindWindow(row.field);
            ASSERT_NE(field, nullptr);
            typedtext::Enter(field, row.typed);
            if (row.after)
                row.after(dialog);
            for (int button : row.take) {
                if (!dialog->IsModal())
                    break;
                Click(dialog, button);
                if (button == row.take.front()) {
                    open = dialog->IsModal();
                    shown = typedtext::Shown(field);
                }
            }
            shots = sim::ShotsTaken(body);
            refusals = script.messages;
            if (row.then && dialog->IsModal()) {
                typedtext::Enter(field, row.then);
                for (int button : row.take) {
                    if (dialog->IsModal())
                        Click(dialog, button);
                }
            }
            if (dialog->IsModal())
                dialog->Close();
        };
        OpenDialog(row.opener);
        Settle();
        recorder.Register();

        EXPECT_EQ(script.dialogsRun, 1);
        EXPECT_TRUE(open) << "the dialog stays open";
        EXPECT_EQ(shown, row.typed) << "the field keeps the text as typed";
        EXPECT_EQ(shots, 0) << "no series ran";
        EXPECT_EQ(refusals.size(), row.refusals);
        for (const wxString& message : refusals)
            EXPECT_EQ(message, row.said);
        const int taken = row.then ? row.thenValue : row.start;
        EXPECT_EQ(row.setting(*frame), taken) << "the value the window uses";
        ASSERT_TRUE(frame->SavePreferences());
        EXPECT_EQ(Saved(row.key), taken) << "the value saved";
    }
}

}  // namespace
