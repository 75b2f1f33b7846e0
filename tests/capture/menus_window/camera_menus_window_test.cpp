// The Camera menu of the main window against a simulated camera: save-to,
// format, time lapse, mirror lock-up and the camera LCD toggle.
#include "menus_fixture.h"

#include "sdk/sim/sim_volumes.h"

namespace {

// The texts are repeated here so the shown boxes can be compared word for word with what the menus
// produce.
const char kNoCard[] = "ERROR: camera does not have a memory card\nImages will be saved to the PC only";
const char kFormatQuestion[] =
    "Formatting the camera's memory card will delete\nall images and movies on the card.\n\nDo you wish to continue?\n";

TEST_F(MenusWindowTest, SaveToItemsSetTheModeAndFallBackWithoutACard)
{
    struct Case {
        const char* name;
        const char* productName;  // empty: no camera
        bool card;
        int item;
        int mode;
        uint32_t cameraSaveTo;    // 0: not looked at
        bool message;
    };
    const Case cases[] = {
        {"camera only, no camera", "", true, ID_MENU_SAVE_TO_CAMERA, 2, 0, false},
        {"camera and PC, no camera", "", true, ID_MENU_SAVE_TO_CAMERA_PC, 3, 0, false},
        {"camera only", "Canon EOS 5D Mark III", true, ID_MENU_SAVE_TO_CAMERA, 2, kEdsSaveTo_Camera, false},
        {"camera and PC", "Canon EOS 7D", true, ID_MENU_SAVE_TO_CAMERA_PC, 3, kEdsSaveTo_Both, false},
        {"camera and PC without a card", "Canon EOS 5D Mark III", false, ID_MENU_SAVE_TO_CAMERA_PC, 1,
         kEdsSaveTo_Host, true},
        {"camera only without a card", "Canon EOS 7D", false, ID_MENU_SAVE_TO_CAMERA, 1, kEdsSaveTo_Host, true},
        {"PC only", "Canon EOS 7D", false, ID_MENU_SAVE_TO_PC, 1, kEdsSaveTo_Host, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.productName);
        // The card is set only when a camera was attached, since body refers to that camera.
        if (!std::string(c.productName).empty())
            sim::SetCardPresent(body, c.card);
        // Start from the other end, so that every item has something to change.
        frame->m_storeImage = c.mode == 1 ? 3 : 1;
        // The starting mode is also pushed to the camera, so its SaveTo property starts from the
        // other end as well.
        if (frame->m_camera)
            frame->m_camera->StoreOnCF(frame->m_storeImage);

        Command(c.item);
        EXPECT_EQ(frame->m_storeImage, c.mode);
        // The mode must agree in both the field and the window's snapshot.
        EXPECT_EQ(frame->Snapshot().storeImage, c.mode);
        if (c.cameraSaveTo) {
            EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), c.cameraSaveTo);
        }
        if (c.message) {
            // The fallback shows exactly one error box with the program caption and no parent
            // window.
            ASSERT_EQ(answers.boxes.size(), 1u);
            EXPECT_EQ(answers.boxes[0].message, kNoCard);
            EXPECT_EQ(answers.boxes[0].caption, "Calvexa for Mac");
            EXPECT_TRUE(answers.boxes[0].style & wxICON_ERROR);
            EXPECT_FALSE(answers.boxes[0].parented);
        } else {
            EXPECT_TRUE(answers.boxes.empty());
        }
        // The check mark follows the mode; the three items stay enabled.
        const struct {
            int id;
            int mode;
        } items[] = {{ID_MENU_SAVE_TO_PC, 1}, {ID_MENU_SAVE_TO_CAMERA, 2}, {ID_MENU_SAVE_TO_CAMERA_PC, 3}};
        for (const auto& item : items) {
            const ItemState state = Update(item.id);
            EXPECT_TRUE(state.enabled) << item.id;
            EXPECT_EQ(state.checked, item.mode == c.mode) << item.id;
        }
    }
}

TEST_F(MenusWindowTest, FormatAsksFirstAndReportsTheOutcome)
{
    struct Case {
        const char* name;
        int answer;
        bool secondCardFails;
        int formatted;
        const char* result;  // null: no second box
        long resultIcon;
    };
    // Answering No formats nothing and shows only the question. Answering Yes formats both cards
    // and then reports. A failing second card leaves one card formatted and gives an error icon.
    const Case cases[] = {
        {"answered No", wxID_NO, false, 0, nullptr, 0},
        {"answered Yes", wxID_YES, false, 2, "Memory card formatted", 0},
        {"second card fails", wxID_YES, true, 1, "Error formatting memory card", wxICON_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Canon EOS 5D Mark III");
        sim::SetSecondVolume(body, true);
        if (c.secondCardFails)
            sim::InjectFailure("EdsFormatVolume", EDS_ERR_DEVICE_BUSY, 1, 1);
        // The queued answer is taken by the format question box.
        answers.answers = {c.answer};

        Command(ID_MENU_FORMAT);
        ASSERT_EQ(answers.boxes.size(), c.result ? 2u : 1u);
        EXPECT_EQ(answers.boxes[0].message, kFormatQuestion);
        // Only the Yes/No and warning bits are compared, so other style bits are ignored.
        EXPECT_EQ(answers.boxes[0].style & (wxYES_NO | wxICON_WARNING), wxYES_NO | wxICON_WARNING);
        EXPECT_EQ(sim::FormatCount(body), c.formatted);
        if (!c.result) {
            EXPECT_EQ(sim::CountCalls("EdsFormatVolume"), 0);
            continue;
        }
        const ShownBox& result = answers.boxes[1];
        EXPECT_EQ(result.message, c.result);
        EXPECT_EQ(result.caption, "Calvexa for Mac");
        EXPECT_FALSE(result.parented);
        // Only these four icon bits are compared. For success the expected value is 0, meaning
        // none of them is set.
        EXPECT_EQ(result.style & (wxICON_ERROR | wxICON_WARNING | wxICON_INFORMATION | wxICON_QUESTION),
                  c.resultIcon);
    }
}

TEST_F(MenusWindowTest, FormatIsOfferedOnlyToAnIdleConnectedCamera)
{
    Open("");
    EXPECT_FALSE(Update(ID_MENU_FORMAT).enabled);
    Command(ID_MENU_FORMAT);
    EXPECT_TRUE(answers.boxes.empty());

    Open("Canon EOS 5D Mark III");
    EXPECT_TRUE(Update(ID_MENU_FORMAT).enabled);
    // Recording and busy are each tested alone. Either one disables the item, and a busy window
    // also ignores the command without asking anything.
    frame->m_camera->m_recording = true;
    EXPECT_FALSE(Update(ID_MENU_FORMAT).enabled);
    frame->m_camera->m_recording = false;
    frame->m_busy = true;
    EXPECT_FALSE(Update(ID_MENU_FORMAT).enabled);
    Command(ID_MENU_FORMAT);
    EXPECT_TRUE(answers.boxes.empty());
    // busy is cleared again before the test ends.
    frame->m_busy = false;
}

TEST_F(MenusWindowTest, MirrorLockupItemAndCommand)
{
    struct Case {
        const char* productName;
        bool enabled;
        EdsPropertyID property;  // 0: nothing is written
        int64_t param;
    };
    const Case cases[] = {
        {"", false, 0, 0},
        {"Canon EOS 450D", false, 0, 0},
        {"Canon EOS 7D", true, kEdsPropID_CFn, 0x60F},
        {"Canon EOS 5D Mark III", true, kEdsPropID_Vendor_MirrorLockup, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productName);
        Open(c.productName);
        // The item starts unchecked on every body. It is enabled only on the two bodies that can
        // switch the setting.
        ItemState state = Update(ID_MENU_MLU);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_FALSE(state.checked);

        Command(ID_MENU_MLU);
        if (!c.property) {
            EXPECT_EQ(sim::CountCalls("EdsSetPropertyData"), 0);
            continue;
        }
        // The first command writes 1 to the body's own property and parameter.
        EXPECT_EQ(Writes(c.property, c.param), std::vector<int64_t>{1});
        // The 7D's custom functions come back when the camera reports them;
        // the 5D Mark III's property is read each time.
        if (frame->m_camera->m_is7D)
            frame->m_camera->m_customFunctions[3][15] = 1;
        EXPECT_TRUE(Update(ID_MENU_MLU).checked);
        Command(ID_MENU_MLU);
        EXPECT_EQ(Writes(c.property, c.param), (std::vector<int64_t>{1, 0}));
    }
}

// Two commands flip the bit and flip it back, giving writes of 1 then 0 on the press-shutter
// bodies. The 40D and no camera write nothing, and no box is shown in any case.
TEST_F(MenusWindowTest, LcdToggleFlipsTheCameraLcdBitOnPressShutterBodies)
{
    struct Case {
        const char* productName;
        std::vector<int64_t> writes;
    };
    const Case cases[] = {
        {"Canon EOS 7D", {1, 0}},
        {"Canon EOS 5D Mark III", {1, 0}},
        {"Canon EOS 40D", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productName);
        Open(c.productName);
        Command(ID_TOGGLE_LCD_DISPLAY);
        Command(ID_TOGGLE_LCD_DISPLAY);
        EXPECT_EQ(Writes(kEdsPropID_Evf_OutputDevice), c.writes);
        EXPECT_TRUE(answers.boxes.empty());
    }
}

TEST_F(MenusWindowTest, LcdToggleIsOnCtrlD)
{
    Open("Canon EOS 7D");
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_TRUE(table && table->IsOk());
    // A Ctrl key-down for 'D' is built, and the frame's accelerator table is asked which command
    // it maps to.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'D';
    key.m_controlDown = true;
    EXPECT_EQ(table->GetCommand(key), ID_TOGGLE_LCD_DISPLAY);
}

// A stand-in for the time-lapse dialog: a plain dialog whose values the
// test can change while it runs. The main window only passes its handle
// back to the hooks.
class FakeTimeLapse : public SequenceHooks {
public:
    // Each call counts one creation, makes a plain dialog on the given parent and hands back its
    // address as the handle.
    CTimeLapseDlg* CreateTimeLapseDlg(wxWindow* parent) override
    {
        ++created;
        window = new wxDialog(parent, 10096, "Time Lapse");
        // Only the dialog's own destruction clears window, which lets a test see that the dialog
        // was deleted. Skip lets other handlers still see the event.
        window->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                window = nullptr;
            event.Skip();
        });
        return Handle();
    }
    // The window is found only for the handle this hook gave out; any other handle gives null.
    wxDialog* TimeLapseDlgWindow(CTimeLapseDlg* dialog) override { return dialog == Handle() ? window : nullptr; }
    // valuesIn keeps what the main window passed in. values is what the test edits and what
    // GetTimeLapseValues returns.
    void SetTimeLapseValues(CTimeLapseDlg* /*dialog*/, const TimeLapseValues& v) override { valuesIn = values = v; }
    TimeLapseValues GetTimeLapseValues(CTimeLapseDlg* /*dialog*/) override { return values; }

    // The dialog has no class of its own here; its address stands for it.
    CTimeLapseDlg* Handle() const { return reinterpret_cast<CTimeLapseDlg*>(window); }

    int created = 0;
    wxDialog* window = nullptr;
    TimeLapseValues valuesIn;
    TimeLapseValues values;
};

TEST_F(MenusWindowTest, TimeLapseRunsTheDialogAndTakesItsValuesWhateverItEndsWith)
{
    Open("Canon EOS 5D Mark III");
    FakeTimeLapse timeLapse;
    frame->m_sequenceHooks = &timeLapse;
    frame->m_timeLapseNumFrames = 10;
    frame->m_timeLapseInterval = 30;
    frame->m_timeLapseBulbExpTime = 1;
    bool pointedAtDialog = false;
    // This runs while the dialog is shown. It checks that the frame points at the dialog both as
    // message parent and as its time-lapse handle, then edits the values and cancels.
    answers.onDialog = [&](wxDialog* dialog) {
        pointedAtDialog = dialog == timeLapse.window && frame->m_messageParent == dialog &&
                          frame->m_timeLapseDlg == timeLapse.Handle();
        // The user changes the interval, then cancels.
        timeLapse.values.interval = 45;
        timeLapse.values.numFrames = 12;
        return wxID_CANCEL;
    };

    Command(ID_MENU_TIME_LAPSE);
    EXPECT_EQ(timeLapse.created, 1);
    EXPECT_TRUE(pointedAtDialog);
    EXPECT_EQ(timeLapse.valuesIn.numFrames, 10);
    EXPECT_EQ(timeLapse.valuesIn.interval, 30);
    EXPECT_EQ(timeLapse.valuesIn.bulbExpTime, 1);
    // Even after Cancel the frame takes the edited frame count and interval, and keeps the
    // unchanged exposure time.
    EXPECT_EQ(frame->m_timeLapseNumFrames, 12);
    EXPECT_EQ(frame->m_timeLapseInterval, 45);
    EXPECT_EQ(frame->m_timeLapseBulbExpTime, 1);
    EXPECT_EQ(timeLapse.window, nullptr) << "the dialog is deleted";
    EXPECT_EQ(frame->m_timeLapseDlg, nullptr);
    EXPECT_EQ(frame->m_messageParent, frame);
    // The default hooks are put back before timeLapse, a local, goes out of scope.
    frame->m_sequenceHooks = &SequenceHooks::None();
}

TEST_F(MenusWindowTest, TimeLapseWithoutACameraOffersToReconnectAndOpensNothing)
{
    // Each answer starts again from Open(""). Yes tries to reconnect, and with nothing attached it
    // ends on "No camera found". No shows only the question. Neither opens the dialog.
    for (int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        Open("");
        FakeTimeLapse timeLapse;
        frame->m_sequenceHooks = &timeLapse;
        answers.answers = {answer};
        Command(ID_MENU_TIME_LAPSE);
        ASSERT_FALSE(answers.boxes.empty());
        EXPECT_EQ(answers.boxes.front().message, "Camera is not connected.\nDo you wish to reconnect?");
        EXPECT_EQ(answers.boxes.front().style & (wxYES_NO | wxICON_ERROR), wxYES_NO | wxICON_ERROR);
        if (answer == wxID_YES) {
            EXPECT_EQ(answers.boxes.back().message, "No camera found");
        } else {
            EXPECT_EQ(answers.boxes.size(), 1u);
        }
        EXPECT_EQ(timeLapse.created, 0);
        frame->m_sequenceHooks = &SequenceHooks::None();
    }
}

TEST_F(MenusWindowTest, TimeLapseWithoutADialogInTheProgramOpensNothing)
{
    // The frame keeps its default hooks here. No handle is set, the message parent stays the
    // frame, and no box is shown.
    Open("Canon EOS 5D Mark III");
    Command(ID_MENU_TIME_LAPSE);
    EXPECT_EQ(frame->m_timeLapseDlg, nullptr);
    EXPECT_EQ(frame->m_messageParent, frame);
    EXPECT_TRUE(answers.boxes.empty());
}

}  // namespace

// With two cameras attached, Connect to Camera asks which; cancelling the
// question connects neither and leaves the window not connected.
TEST_F(MenusWindowTest, CancelledCameraSelectionConnectsNothing)
{
    Open("");
    const sim::CameraId first = sim::AttachCamera("Canon EOS 7D");
    const sim::CameraId second = sim::AttachCamera("Canon EOS 40D");
    int asked = 0;
    // Every dialog is cancelled, and asked counts them, so the selection must be asked exactly
    // once.
    answers.onDialog = [&asked](wxDialog*) {
        ++asked;
        return wxID_CANCEL;
    };
    Command(ID_MENU_CONNECT);
    Settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame->m_camera, nullptr);
    // Neither body may be left with an open session after the cancel.
    EXPECT_FALSE(sim::SessionOpen(first));
    EXPECT_FALSE(sim::SessionOpen(second));
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
    EXPECT_TRUE(answers.boxes.empty());
}
