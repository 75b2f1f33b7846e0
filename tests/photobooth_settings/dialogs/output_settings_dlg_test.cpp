// The print output settings dialog: the nine values, the rotation choice and
// which controls are live for each output and confirm state.
#include "common/typed_text.h"
#include "modal_script.h"
#include "photobooth_settings/output_settings_dlg.h"

namespace {

// The seven controls that set the print preview. The enabling test expects each of them live
// exactly when the preview is live, so a control added to that group has to be listed here too.
const int kPreviewControls[] = {ID_PRINT_PREVIEW_ROTATE_CHOICE, ID_PRINT_PREVIEW_X_SPIN,
                                ID_PRINT_PREVIEW_Y_SPIN,        ID_PRINT_PREVIEW_W_SPIN,
                                ID_PRINT_PREVIEW_H_SPIN,        ID_PRINT_PREVIEW_TIMEOUT_SPIN,
                                ID_PRINT_PREVIEW_TIMEOUT_ACTION_CHOICE};

// Builds a fresh output settings dialog on each Run and queues the step that drives it through the
// ModalScript member, which also records and answers any message box the dialog raises.
class OutputDialog : public ::testing::Test {
protected:
    // Opened as the settings dialog opens it: the window first, then the values.
    int Run(const std::function<void(COutputSettingsDlg&)>& fill,
            const std::function<void(wxDialog*)>& step)
    {
        // The dialog is heap allocated and outlives ShowModal so the test can read its members
        // afterwards. TearDown deletes it. Tests that call Run in a loop delete it themselves
        // before the next Run, or the earlier dialog would leak.
        dialog = new COutputSettingsDlg(nullptr, ID_COUTPUTSETTINGSDLG, "Output Settings",
                                        wxDefaultPosition, wxSize(400, 300),
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                            | wxTAB_TRAVERSAL);
        // Known starting values, set before fill and before ShowModal so the dialog shows them
        // when it opens. Tests check untouched members against these numbers, for example X 11, H
        // 2000 and timeout 600.
        dialog->m_photoboothOutput = 1;
        dialog->m_photoboothConfirmPrinting = true;
        dialog->m_photoboothPrintPreviewX = 11;
        dialog->m_photoboothPrintPreviewY = 22;
        dialog->m_photoboothPrintPreviewW = 1999;
        dialog->m_photoboothPrintPreviewH = 2000;
        dialog->m_photoboothPrintPreviewRotate = 270;
        dialog->m_photoboothPrintPreviewTimeout = 600;
        dialog->m_photoboothPrintPreviewTimeoutPrint = false;
        // fill may override any of the starting values, as the rotation and out-of-range output
        // tests do.
        if (fill)
            fill(*dialog);
        // Pushed at the back: steps are taken in the order dialogs open, so the first modal dialog
        // after this one is driven by this step.
        script.steps.push_back(step);
        // Returns the code the step's button gave to EndModal. If the step leaves the dialog open,
        // the script records a failure and this returns kDialogLeftOpen.
        return dialog->ShowModal();
    }
    void TearDown() override { delete dialog; }

    // Its constructor installs the modal hook and the colour chooser for the fixture's whole life.
    // It is undone only after TearDown has deleted the dialog.
    ModalScript script;
    COutputSettingsDlg* dialog = nullptr;
};

// The preview's place and size and the timeout are taken as typed when they
// are whole numbers within their fields' ranges; any other text is refused by
// OK in words naming the field, and the dialog stays open with the text as
// typed. A greyed field's words say how to reach it.
TEST_F(OutputDialog, NumbersAreTakenAsTypedOrRefusedWithAWord)
{
    // Each row types one refused text into one field under a given output and confirm state, names
    // the message OK must give, and gives a valid text to type afterwards. That leaves the next
    // row and the final OK starting from a dialog whose fields are all acceptable.
    const struct {
        int id;
        const char* typed;
        int output;
        bool confirm;
        const char* said;
        const char* then;
    } refused[] = {
        {ID_PRINT_PREVIEW_TIMEOUT_SPIN, "2.5", 1, true, "Timeout (secs): \"2.5\" is not a whole number from 0 to 600.",
         "30"},
        {ID_PRINT_PREVIEW_X_SPIN, "-1", 0, true,
         "Print preview left offset in pixels (0=auto): \"-1\" is not a whole number from 0 to 2000.", "15"},
        {ID_PRINT_PREVIEW_W_SPIN, "3.7", 2, false,
         "Print preview width in pixels (0=fit to window): \"3.7\" is not a whole number from 0 to 2000 (turn on "
         "\"Display print preview and wait for confirmation before printing\" to change it).",
         "640"},
        {ID_PRINT_PREVIEW_H_SPIN, "1e3", 3, true,
         "Print preview height in pixels (0=fit to window): \"1e3\" is not a whole number from 0 to 2000 (choose an "
         "entry other than \"None\" in \"Output\" to change it).",
         "480"},
        {ID_PRINT_PREVIEW_TIMEOUT_SPIN, "", 3, false,
         "Timeout (secs) is empty: it takes a whole number from 0 to 600 (choose an entry other than \"None\" in "
         "\"Output\" and turn on \"Display print preview and wait for confirmation before printing\" to change it).",
         "30"},
    };
    // One step covers every row in a single modal run. A failed ASSERT returns only from this
    // lambda, so the dialog stays open, the script ends it with kDialogLeftOpen, and the result
    // check below fails as well.
    const int result = Run(nullptr, [&](wxDialog* d) {
        for (const auto& row : refused) {
            SCOPED_TRACE(row.said);
            wxSpinCtrl* field = Control<wxSpinCtrl>(d, row.id);
            // Confirm on and output 0 make the field live first, so typedtext::Enter can type into
            // it.
            Tick(d, ID_CONFIRM_PRINTING_CHECKBOX, true);
            Choose(d, ID_OUTPUT_CHOICE, 0);
            typedtext::Enter(field, row.typed);
            // Enabling reads the controls, and takes no refused text.
            Tick(d, ID_CONFIRM_PRINTING_CHECKBOX, row.confirm);
            // The row's state may grey the field again, and the expected message says how to reach
            // it: output 3 adds the "Output" hint, confirm off adds the confirm hint, and both
            // together join the two hints with "and".
            Choose(d, ID_OUTPUT_CHOICE, row.output);
            // Cleared for each row so the size check counts only the box this OK raises.
            script.messages.clear();
            Click(d, wxID_OK);
            // One refused field, so exactly one box is expected.
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0], row.said);
            // A refusal keeps the dialog open, so the next row goes on in the same run.
            EXPECT_TRUE(d->IsModal());
            // The refused text stays in the field as typed, not replaced by the spin control's
            // last accepted value.
            EXPECT_EQ(field->GetTextValue(), row.typed);
            // The row's valid text replaces the refused one. The last such text for each field is
            // what its member must hold after the final OK.
            typedtext::Enter(field, row.then);
        }
        // Every field now holds a whole number in range, so this OK is accepted and ends the run.
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // Timeout comes from the last timeout row (30), X from its row (15), W 640 and H 480. Y was
    // never typed and keeps the 22 Run set.
    EXPECT_EQ(dialog->m_photoboothPrintPreviewTimeout, 30);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewX, 15);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewY, 22);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewW, 640);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewH, 480);
}

// The confirm box is live for every output except 3. The preview controls are live only when
// confirm is ticked and the output is not 3.
TEST_F(OutputDialog, EnablingFollowsTheOutputAndTheConfirmBox)
{
    struct Row {
        int output;
        bool confirm;
        bool confirmLive, previewLive;
    } rows[] = {
        {0, true, true, true},   {1, true, true, true},   {2, true, true, true},
        {3, true, false, false}, {0, false, true, false}, {2, false, true, false},
        {3, false, false, false},
    };
    // Each row opens its own dialog, so no state carries over from an earlier row.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "output " << row.output << " confirm " << row.confirm);
        Run(nullptr, [&row](wxDialog* d) {
            Tick(d, ID_CONFIRM_PRINTING_CHECKBOX, row.confirm);
            Choose(d, ID_OUTPUT_CHOICE, row.output);
            EXPECT_EQ(Enabled(d, ID_CONFIRM_PRINTING_CHECKBOX), row.confirmLive);
            // The box keeps its tick while greyed.
            EXPECT_EQ(Control<wxCheckBox>(d, ID_CONFIRM_PRINTING_CHECKBOX)->GetValue(), row.confirm);
            // All preview controls share one live state per row; a failing id is printed with the
            // check.
            for (int id : kPreviewControls)
                EXPECT_EQ(Enabled(d, id), row.previewLive) << id;
            EXPECT_TRUE(Enabled(d, ID_OUTPUT_CHOICE));
            // OK is pressed even with greyed controls, so the checks below show what greyed
            // controls hand back.
            Click(d, wxID_OK);
        });
        // Greyed values still come back.
        EXPECT_EQ(dialog->m_photoboothOutput, row.output);
        EXPECT_EQ(dialog->m_photoboothConfirmPrinting, row.confirm);
        // X, H and the timeout were never touched, so Run's starting values must return unchanged
        // even where their controls were greyed.
        EXPECT_EQ(dialog->m_photoboothPrintPreviewX, 11);
        EXPECT_EQ(dialog->m_photoboothPrintPreviewH, 2000);
        EXPECT_EQ(dialog->m_photoboothPrintPreviewTimeout, 600);
        // Run makes a new dialog each row, so the old one is deleted here. Setting the pointer to
        // null turns TearDown's delete of the last one into a no-op.
        delete dialog;
        dialog = nullptr;
    }
}

// 0, 90, 270 and 180 degrees show entries 0 to 3 in that order and come back unchanged. Any other
// number, such as 45 or -90, shows entry 0 and comes back as 0.
TEST_F(OutputDialog, RotationShowsAndReturnsItsDegrees)
{
    struct Row {
        int in;
        int shown;
        int out;
    } rows[] = {{0, 0, 0}, {90, 1, 90}, {270, 2, 270}, {180, 3, 180}, {45, 0, 0}, {-90, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        Run([&row](COutputSettingsDlg& d) { d.m_photoboothPrintPreviewRotate = row.in; },
            [&row](wxDialog* d) {
                EXPECT_EQ(Control<wxChoice>(d, ID_PRINT_PREVIEW_ROTATE_CHOICE)->GetSelection(),
                          row.shown);
                Click(d, wxID_OK);
            });
        EXPECT_EQ(dialog->m_photoboothPrintPreviewRotate, row.out);
        delete dialog;
        dialog = nullptr;
    }
}

// Every control is moved away from Run's starting values, so each member is shown to come from its
// control. Rotation entry 3 gives 180 degrees, and timeout action entry 0 turns the print flag Run
// set to false into true.
TEST_F(OutputDialog, OkTakesEveryControl)
{
    Run(nullptr, [](wxDialog* d) {
        Choose(d, ID_OUTPUT_CHOICE, 2);
        Choose(d, ID_PRINT_PREVIEW_ROTATE_CHOICE, 3);
        Spin(d, ID_PRINT_PREVIEW_X_SPIN, 1);
        Spin(d, ID_PRINT_PREVIEW_Y_SPIN, 2);
        Spin(d, ID_PRINT_PREVIEW_W_SPIN, 3);
        Spin(d, ID_PRINT_PREVIEW_H_SPIN, 4);
        Spin(d, ID_PRINT_PREVIEW_TIMEOUT_SPIN, 0);
        Choose(d, ID_PRINT_PREVIEW_TIMEOUT_ACTION_CHOICE, 0);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(dialog->m_photoboothOutput, 2);
    EXPECT_TRUE(dialog->m_photoboothConfirmPrinting);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewRotate, 180);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewX, 1);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewY, 2);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewW, 3);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewH, 4);
    EXPECT_EQ(dialog->m_photoboothPrintPreviewTimeout, 0);
    EXPECT_TRUE(dialog->m_photoboothPrintPreviewTimeoutPrint);
}

// An output of 7 or -1 has no entry, so the choice shows entry 0. OK stores 0 rather than the -1 a
// choice reports when nothing is selected.
TEST_F(OutputDialog, AnOutputOutsideItsEntriesShowsPrintOnlyAndNeverComesBackAsMinusOne)
{
    for (int output : {7, -1}) {
        SCOPED_TRACE(output);
        Run([output](COutputSettingsDlg& d) { d.m_photoboothOutput = output; },
            [](wxDialog* d) {
                EXPECT_EQ(Control<wxChoice>(d, ID_OUTPUT_CHOICE)->GetSelection(), 0);
                Click(d, wxID_OK);
            });
        EXPECT_EQ(dialog->m_photoboothOutput, 0);
        delete dialog;
        dialog = nullptr;
    }
}

// Cancel's code is what ShowModal returns.
TEST_F(OutputDialog, CancelEndsWithCancel)
{
    EXPECT_EQ(Run(nullptr, [](wxDialog* d) { Click(d, wxID_CANCEL); }), wxID_CANCEL);
}

}  // namespace
