// Release and preview in the main window with a simulated camera: every
// refusal, a shot that ends with a file, a refused shutter, the small-JPEG
// preview, bracketing, the external-flash shutter speed and what a release
// reports to the sequences that fire it.
#include "shots_fixture.h"

#include "capture/values/choice_lists.h"
#include "capture/values/value_tables.h"
#include "photobooth/shot_sequence.h"
#include "review/bitmap_static.h"

#include <wx/choice.h>
#include <wx/menu.h>

namespace {

// The four ways the refusal test sets up a window before it clicks; each case picks exactly one.
enum class Condition { SilentDrive, Bulb, MirrorLockup, LockRefused };

// The entry of `choice` labelled `label`; fails the test when there is none.
int EntryLabelled(wxChoice* choice, const wxString& label)
{
    // The search is case-sensitive. The check does not stop the test, so a missing label records a
    // failure and returns wxNOT_FOUND to the caller.
    const int entry = choice->FindString(label, true);
    EXPECT_NE(entry, wxNOT_FOUND) << label;
    return entry;
}

}  // namespace

// Every case runs twice, once with Release and once with Preview. A refusal must show one box
// during the click and leave the window idle. The single case with a null message, the 5D Mark III
// in silent drive, must instead take its shot.
TEST_F(ShotsWindowTest, RefusalsShowOneMessageAndEndTheClick)
{
    struct Case {
        const char* productName;
        Condition condition;
        // A refusal's text must equal this string exactly, line breaks included.
        const char* message;  // null: the shot is taken
    };
    const Case cases[] = {
        {"Canon EOS 70D", Condition::SilentDrive,
         "Pictures cannot be taken from the PC when silent drive mode is selected.\nPlease take pictures using "
         "the camera's shutter release or change the drive mode"},
        {"Canon EOS 5D Mark III", Condition::SilentDrive, nullptr},
        {"Canon EOS 30D", Condition::Bulb, "Bulb mode is only available when using the camera's shutter release"},
        {"Canon EOS 50D", Condition::MirrorLockup,
         "Mirror lock up can only be used by pressing the 'Shutter Release' button at the\nbottom of the main "
         "window or by releasing the shutter from the camera"},
        {"Canon EOS 40D", Condition::MirrorLockup,
         "Mirror lock up can only be used if the\nshutter is released from the camera"},
        {"Canon EOS 20D", Condition::LockRefused,
         "Unable to release the shutter.\nPlease check that the camera's LCD display is off and try again"},
    };
    for (const Case& c : cases) {
        // The button ids are cast to int so that both fit in one initializer list.
        for (int button : {int(ID_RELEASE_BUTTON), int(ID_PREVIEW_BUTTON)}) {
            SCOPED_TRACE(wxString::Format("%s, %s", c.productName,
                                          button == ID_RELEASE_BUTTON ? "Release" : "Preview"));
            // Open is called for every case and button, so each pass starts from the named body
            // rather than from the previous pass's state.
            Open(c.productName);
            switch (c.condition) {
            case Condition::SilentDrive:
                // The drive list is filled from the 5D Mark III table on every body, including the
                // 70D, so that the "Silent single shot" label exists to select.
                PopulateComboBox(frame->m_driveModeChoice, Eos5D3_Drive_Mode, RowCount(Eos5D3_Drive_Mode));
                frame->m_driveModeChoice->SetSelection(EntryLabelled(frame->m_driveModeChoice, "Silent single shot"));
                break;
            case Condition::Bulb:
                frame->m_tvChoice->Clear();
                // This gives a list holding only a "bulb" entry, so the selection is bulb whatever
                // the body reported.
                AppendChoiceItem(frame->m_tvChoice, "bulb", 0x0C);
                frame->m_tvChoice->SetSelection(0);
                break;
            case Condition::MirrorLockup:
                // The same custom function is set both on the simulated body and in the window's
                // own table, so both hold mirror lock-up.
                sim::SetCustomFunction(body, 0x30F, 1);
                frame->m_camera->m_customFunctions[3][15] = 1;
                break;
            case Condition::LockRefused:
                // One busy answer, only to the UI-lock status command, makes the lock the shot
                // asks for fail.
                sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, 1,
                                   kEdsCameraStatusCommand_UILock);
                break;
            }

            Click(button);
            // A refusal happens inside the click itself: its box is already shown and the window
            // is not busy before Settle runs.
            if (c.message) {
                ASSERT_EQ(recorder.messages.size(), 1u);
                EXPECT_EQ(recorder.messages[0], c.message);
                EXPECT_FALSE(frame->m_busy);
            } else {
                EXPECT_TRUE(recorder.messages.empty());
                EXPECT_TRUE(frame->m_busy);
            }
            // Settle lets any started shot run to its end. The message count is checked again so
            // that no second box appears afterwards.
            Settle();
            EXPECT_EQ(recorder.messages.size(), c.message ? 1u : 0u);
            EXPECT_EQ(sim::ShotsTaken(body), c.message ? 0 : 1);
            EXPECT_FALSE(frame->m_busy);
            EXPECT_TRUE(frame->IsEnabled());
            EXPECT_TRUE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
            EXPECT_FALSE(sim::UiLocked(body));
            EXPECT_FALSE(frame->m_previewInProgress);
            // Only a Release that was not refused leaves a file. A preview adds nothing to the
            // download folder or to the image list.
            const bool fileExpected = !c.message && button == ID_RELEASE_BUTTON;
            EXPECT_EQ(Downloaded().size(), fileExpected ? 1u : 0u);
            EXPECT_EQ(frame->m_images.Count(), fileExpected ? 1u : 0u);
            if (!c.message && button == ID_PREVIEW_BUTTON) {
                EXPECT_TRUE(Status().StartsWith("Preview - ")) << Status();
            }
        }
    }
}

// Each body takes two shots in one window. The first checks what is locked while the shot runs and
// what is restored afterwards; the second checks that the list grows.
TEST_F(ShotsWindowTest, ReleaseEndsWithANewFileAndAnIdleWindow)
{
    // The 7D fires on the GUI thread, the 40D from a release worker.
    for (const char* productName : {"Canon EOS 7D", "Canon EOS 40D"}) {
        SCOPED_TRACE(productName);
        Open(productName);
        Click(ID_RELEASE_BUTTON);
        EXPECT_TRUE(frame->m_busy);
        EXPECT_TRUE(frame->Snapshot().busy) << "the camera's callbacks read the snapshot";
        // Only what could start a shot or disturb the camera is locked: the
        // window, its picture and the View menu answer during the download.
        wxMenuBar* menus = frame->GetMenuBar();
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
        EXPECT_FALSE(frame->FindWindow(ID_PREVIEW_BUTTON)->IsEnabled());
        // The setting lists stay as they are and refuse a pick instead.
        EXPECT_FALSE(frame->m_shotLockedChoices.empty());
        EXPECT_FALSE(menus->IsEnabledTop(menus->FindMenu("File")));
        EXPECT_FALSE(menus->IsEnabledTop(menus->FindMenu("Camera")));
        EXPECT_TRUE(menus->IsEnabledTop(menus->FindMenu("View")));
        EXPECT_TRUE(frame->m_imageView->IsEnabled());
        EXPECT_EQ(Status(), "Taking picture...");

        // After Settle there is exactly one downloaded file. It is the first list entry, it is the
        // current image, and the status line starts with its path.
        Settle();
        const wxArrayString files = Downloaded();
        ASSERT_EQ(files.size(), 1u);
        ASSERT_EQ(frame->m_images.Count(), 1u);
        EXPECT_EQ(frame->m_images[0].m_pathname, files[0]);
        EXPECT_EQ(frame->m_currentImage, 0);
        EXPECT_TRUE(Status().StartsWith(files[0] + " - ")) << Status();
        EXPECT_NE(frame->m_displayJpeg, nullptr);
        EXPECT_FALSE(frame->m_busy);
        EXPECT_FALSE(frame->Snapshot().busy);
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_TRUE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
        EXPECT_TRUE(frame->FindWindow(ID_PREVIEW_BUTTON)->IsEnabled());
        EXPECT_TRUE(menus->IsEnabledTop(menus->FindMenu("File")));
        EXPECT_TRUE(menus->IsEnabledTop(menus->FindMenu("Camera")));
        EXPECT_FALSE(sim::UiLocked(body));
        EXPECT_TRUE(recorder.messages.empty());

        // A second shot joins the list after the first.
        Click(ID_RELEASE_BUTTON);
        Settle();
        // The downloaded files and the list entries add up across shots, and the newest shot
        // becomes current.
        EXPECT_EQ(Downloaded().size(), 2u);
        EXPECT_EQ(frame->m_images.Count(), 2u);
        EXPECT_EQ(frame->m_currentImage, 1);
    }
}

// The 300D's dial at bulb: the camera reports bulb as its shutter speed, so
// Release, on a body whose bulb the computer cannot time, says so and takes
// no picture.
TEST_F(ShotsWindowTest, BulbOnTheDialOfThe300DIsRefusedInWords)
{
    // The 300D's shutter speed comes from the body. Setting its exposure mode and letting Settle
    // deliver the change is what makes the Tv list show bulb.
    Open("Canon EOS 300D DIGITAL");
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 4);  // the user turns the dial
    Settle();
    ASSERT_EQ(frame->m_tvChoice->GetStringSelection(), "bulb");
    Click(ID_RELEASE_BUTTON);
    Settle();
    // The whole message list is compared, so the refusal must be the only box shown.
    EXPECT_EQ(recorder.messages,
              std::vector<wxString>{"Bulb mode is only available when using the camera's shutter release"});
    EXPECT_EQ(sim::ShotsTaken(body), 0);
    EXPECT_FALSE(frame->m_busy);
}

// A camera busy for a moment costs no picture: the shutter is pressed again
// a second later, up to three times, and a camera that stays busy is told
// in words. Every shot has its own presses, also after one that needed them
// all.
TEST_F(ShotsWindowTest, BusyShutterIsPressedAgainBeforeTheShotIsGivenUp)
{
    // failures is how many busy answers are injected. presses is how many commands of the row's
    // kind the shot must send: one per busy answer plus the accepted one, capped at four. For
    // example, 1 busy gives 2 presses, 3 busy give 4, and 4 busy also give 4 but no picture.
    struct Shot {
        int failures;  // busy answers in a row
        int presses;   // the shot's commands of that kind
        bool taken;
    };
    const struct {
        const char* what;
        const char* body;
        int64_t command;
        // All shots of a row run in one window, so the second shot of the last row starts right
        // after a first shot that used every retry.
        std::vector<Shot> shots;  // one after the other, in one window
    } rows[] = {
        {"busy once", "Canon EOS 40D", kEdsCameraCommand_TakePicture, {{1, 2, true}}},
        {"busy three times", "Canon EOS 40D", kEdsCameraCommand_TakePicture, {{3, 4, true}}},
        {"stays busy", "Canon EOS 40D", kEdsCameraCommand_TakePicture, {{4, 4, false}}},
        // Half-way and then all the way down: one press answered busy.
        {"a press-shutter body", "Canon EOS 5D Mark III", kEdsCameraCommand_PressShutterButton, {{2, 6, true}}},
        {"busy three times, then busy once", "Canon EOS 40D", kEdsCameraCommand_TakePicture,
         {{3, 4, true}, {1, 2, true}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Open(row.body);
        size_t files = 0;
        for (size_t shot = 0; shot < row.shots.size(); ++shot) {
            SCOPED_TRACE(shot + 1);
            const Shot& s = row.shots[shot];
            // The call log and the messages are cleared per shot, so the press count and the box
            // check cover only this shot.
            sim::ClearCallLog();
            recorder.messages.clear();
            // The busy answers apply only to the row's command, so every other call of the shot
            // goes through.
            sim::InjectFailure("EdsSendCommand", EDS_ERR_DEVICE_BUSY, s.failures, row.command);
            Click(ID_RELEASE_BUTTON);
            // The loop settles the window and fires the retry timer at once until the shot ends.
            // The ten-second deadline turns a shot that never ends into a failure instead of a
            // hang.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            do {
                Settle();
                // The second before the shutter is pressed again is the
                // window's one-shot timer: the test fires it.
                if (wxTimer* again = frame->m_busyPressTimer.get(); again && again->IsRunning()) {
                    // Stopping the timer before Notify runs the pending press exactly once now,
                    // and the real timer cannot fire it again later.
                    again->Stop();
                    again->Notify();
                }
                wxMilliSleep(10);
            } while (frame->m_busy && std::chrono::steady_clock::now() < deadline);
            Settle();
            EXPECT_FALSE(frame->m_busy);
            EXPECT_EQ(sim::CountCalls("EdsSendCommand", row.command), s.presses);
            // Downloaded lists the whole folder, so the expected number of files is a running
            // total over the row's shots.
            files += s.taken ? 1 : 0;
            EXPECT_EQ(Downloaded().size(), files);
            if (s.taken) {
                EXPECT_TRUE(recorder.messages.empty());
            } else {
                EXPECT_EQ(recorder.messages,
                          std::vector<wxString>{"The camera stayed busy and did not take the picture"});
                // After the box is gone, the same reason stays on the status line behind "Error
                // taking picture: ".
                EXPECT_EQ(Status(), "Error taking picture: The camera stayed busy and did not take the picture");
            }
            EXPECT_FALSE(sim::UiLocked(body));
            // Failures left over from this shot are dropped before the next shot injects its own.
            sim::ClearFailures();
        }
    }
}

TEST_F(ShotsWindowTest, RefusedShutterLeavesTheWindowUsable)
{
    Open("Canon EOS 40D");
    // A single card error on the take-picture command refuses only the first release.
    sim::InjectFailure("EdsSendCommand", EDS_ERR_TAKE_PICTURE_CARD_NG, 1, kEdsCameraCommand_TakePicture);
    Click(ID_RELEASE_BUTTON);
    Settle();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "The camera cannot write to its memory card");
    // The status line keeps the reason once the box has gone.
    EXPECT_EQ(Status(), "Error taking picture: The camera cannot write to its memory card");
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
    EXPECT_FALSE(sim::UiLocked(body));
    EXPECT_TRUE(Downloaded().empty());

    // The one injected failure has been used up, so this release goes through and leaves a file.
    Click(ID_RELEASE_BUTTON);
    Settle();
    EXPECT_EQ(Downloaded().size(), 1u);
}

TEST_F(ShotsWindowTest, NoCameraOffersToReconnectOnly)
{
    // An empty product name opens the window with no camera. Answering No declines the reconnect,
    // so each button just asks and returns.
    Open("");
    recorder.answer = wxID_NO;
    Click(ID_RELEASE_BUTTON);
    Click(ID_PREVIEW_BUTTON);
    ASSERT_EQ(recorder.messages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(recorder.messages[i], "Camera is not connected.\nDo you wish to reconnect?");
        // The styles are bit masks: each box must offer Yes/No and show the error icon.
        EXPECT_TRUE(recorder.styles[i] & wxYES_NO);
        EXPECT_TRUE(recorder.styles[i] & wxICON_ERROR);
    }
    EXPECT_FALSE(frame->m_busy);
}

TEST_F(ShotsWindowTest, SmallJpegPreviewSwitchesTheQualityAndBack)
{
    Open("Canon EOS 60D");
    frame->m_useSmallJpegForPreviews = true;
    PopulateComboBox(frame->m_sizeQualityChoice, Eos60D_Size_Quality, RowCount(Eos60D_Size_Quality));
    // The user's entry is found by its label, and the body's format is set to match before the log
    // is cleared.
    const int largeFine = EntryLabelled(frame->m_sizeQualityChoice, "Large/fine");
    frame->m_sizeQualityChoice->SetSelection(largeFine);
    frame->m_camera->SetImageFormatAttribute(3, 0);
    sim::ClearCallLog();

    Click(ID_PREVIEW_BUTTON);
    // The choice keeps showing the user's entry during the shot.
    EXPECT_EQ(frame->m_sizeQualityChoice->GetSelection(), largeFine);
    Settle();
    // Small 2/fine is the smallest entry before small 3; then Large/fine again.
    const std::vector<int64_t> expected = {0x0F13FF0F, 0x0013FF0F};
    // Writes lists the values written to the image quality, in order. There are exactly two: the
    // switch to the small JPEG for the preview, and the return to the user's setting.
    EXPECT_EQ(Writes(kEdsPropID_ImageQuality), expected);
    // The body ends on the user's quality, not on the preview's.
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_ImageQuality), 0x0013FF0Fu);
    EXPECT_EQ(frame->m_sizeQualityChoice->GetStringSelection(), "Large/fine");
    EXPECT_TRUE(Status().StartsWith("Preview - ")) << Status();
    // A preview adds no image, leaves nothing current and writes no file.
    EXPECT_EQ(frame->m_images.Count(), 0u);
    EXPECT_EQ(frame->m_currentImage, -1);
    EXPECT_TRUE(Downloaded().empty());
    EXPECT_FALSE(frame->m_busy);
}

TEST_F(ShotsWindowTest, SmallJpegPreviewRetriesThenGivesUp)
{
    struct Case {
        int failures;
        bool shot;
    };
    // Two busy answers still lead to a shot, while three lead to no shot. So the quality is
    // written up to three times: on the third try in the first case, and never successfully in the
    // second.
    for (const Case& c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.failures);
        Open("Canon EOS 60D");
        frame->m_useSmallJpegForPreviews = true;
        PopulateComboBox(frame->m_sizeQualityChoice, Eos60D_Size_Quality, RowCount(Eos60D_Size_Quality));
        frame->m_sizeQualityChoice->SetSelection(EntryLabelled(frame->m_sizeQualityChoice, "Large/fine"));
        sim::InjectFailure("EdsSetPropertyData", EDS_ERR_DEVICE_BUSY, c.failures, kEdsPropID_ImageQuality);

        Click(ID_PREVIEW_BUTTON);
        if (c.shot) {
            EXPECT_TRUE(recorder.messages.empty());
        } else {
            // Giving up shows the box during the click and clears the busy and preview flags
            // before Settle.
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0], "Error selecting small, normal quality JPEG for preview");
            EXPECT_FALSE(frame->m_busy);
            EXPECT_FALSE(frame->m_previewInProgress);
        }
        Settle();
        // Whichever way it ends, the body is left unlocked and the window enabled.
        EXPECT_EQ(sim::ShotsTaken(body), c.shot ? 1 : 0);
        EXPECT_FALSE(sim::UiLocked(body));
        EXPECT_TRUE(frame->IsEnabled());
    }
}

TEST_F(ShotsWindowTest, BracketingShotWritesItsSettingsBeforeTheRelease)
{
    Open("Canon EOS 5D Mark III");
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 3);  // manual: shutter speed and aperture
    Settle();
    InstallRecorders();
    // The three lists are filled from the 30D tables, so the labels below can be found by text.
    PopulateComboBox(frame->m_tvChoice, Eos30D_Tv, RowCount(Eos30D_Tv));
    PopulateComboBox(frame->m_avChoice, Eos30D_Av, RowCount(Eos30D_Av));
    PopulateComboBox(frame->m_exposureCompChoice, Eos30D_compensation, RowCount(Eos30D_compensation));
    const int tv = EntryLabelled(frame->m_tvChoice, "1/125");
    const int av = EntryLabelled(frame->m_avChoice, "8");
    const int ev = EntryLabelled(frame->m_exposureCompChoice, "+1");
    // The fill hook puts the chosen shutter speed, aperture and compensation indexes into entry 1
    // of the bracket table. The release then uses entry 1, as the status line and both index
    // checks show.
    sequences.fill = [&] { frame->m_autoBracketTable[1] = {tv, av, ev}; };
    frame->m_autoBracket = true;
    sim::ClearCallLog();

    Click(ID_RELEASE_BUTTON);
    EXPECT_EQ(Status(), "Auto-bracket shot 1: Taking picture...");
    EXPECT_EQ(frame->m_autoBracketIndex, 1);
    EXPECT_EQ(frame->Snapshot().autoBracketIndex, 1);
    // Shutter speed, aperture and compensation, in that order, then the shutter.
    std::vector<int64_t> order;
    // The scan stops at the first press-shutter command, so only settings written before the
    // release are counted.
    for (const sim::CallRecord& record : sim::CallLog()) {
        if (record.call == "EdsSetPropertyData" && record.args.size() > 1 &&
            (record.args[1] == kEdsPropID_Tv || record.args[1] == kEdsPropID_Av ||
             record.args[1] == kEdsPropID_ExposureCompensation))
            order.push_back(record.args[1]);
        if (record.call == "EdsSendCommand" && record.args.size() > 1 &&
            record.args[1] == kEdsCameraCommand_PressShutterButton) {
            order.push_back(-1);
            break;
        }
    }
    const std::vector<int64_t> expected = {kEdsPropID_Tv, kEdsPropID_Av, kEdsPropID_ExposureCompensation, -1};
    EXPECT_EQ(order, expected);

    Settle();
    ASSERT_EQ(frame->m_images.Count(), 1u);
    // The sequence callbacks come in exactly this order. The bracket step receives the new file's
    // path, and the preview update receives the display size followed by 0.
    const std::vector<std::string> calls = {
        "CalculateAutoBracketValues (busy)", "TimeLapseFinishedTakingPhoto",
        "TakeNextAutoBracketShot " + frame->m_images[0].m_pathname.ToStdString(),
        "UpdateImagePreview " + std::to_string(frame->m_displayJpegSize) + " 0"};
    EXPECT_EQ(log.calls, calls);
}

// An index equal to the table size lies outside the table.
TEST_F(ShotsWindowTest, BracketIndexOutsideTheTableEndsTheRun)
{
    Open("Canon EOS 5D Mark III");
    InstallRecorders();
    frame->m_autoBracket = true;
    // The release resets the index to -1 and takes a plain shot: the status line has no bracket
    // prefix and one file arrives.
    frame->m_autoBracketIndex = kAutoBracketTableSize;
    Click(ID_RELEASE_BUTTON);
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(Status(), "Taking picture...");
    Settle();
    EXPECT_EQ(Downloaded().size(), 1u);
}

// The user's 1/60 must come back on both the body and the list, after a shot and after a refusal
// alike, and the saved speed must be cleared.
TEST_F(ShotsWindowTest, ExternalFlashSpeedComesBackAfterTheShotAndAfterARefusal)
{
    Open("Canon EOS 5D Mark III");
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 3);
    Settle();
    InstallRecorders();
    photobooth.photoboothMode = true;
    frame->m_photoboothEnableLiveView = true;
    frame->m_photoboothExternalFlashMode = true;
    PopulateComboBox(frame->m_tvChoice, Eos30D_Tv, RowCount(Eos30D_Tv));

    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused by mirror lock-up" : "shot");
        const int user = EntryLabelled(frame->m_tvChoice, "1/60");
        const int32_t userCode = ChoiceItemValue(frame->m_tvChoice, user);
        frame->m_tvChoice->SetSelection(user);
        sim::SetPropertyValue(body, kEdsPropID_Tv, userCode, false);
        // Setting this property to 1 makes the second pass a refusal, named in its trace as a
        // mirror lock-up refusal.
        sim::SetPropertyValue(body, 0x01000438, refused ? 1 : 0, false);
        recorder.messages.clear();

        Click(ID_RELEASE_BUTTON);
        // Only a shot that is taken applies the flash speed. The list shows 1/200 during the
        // click, and the saved speed is marked as applied.
        if (!refused) {
            EXPECT_EQ(frame->m_tvChoice->GetStringSelection(), "1/200");
            EXPECT_TRUE(frame->m_photoboothSavedTvApplied);
        }
        Settle();
        EXPECT_EQ(recorder.messages.size(), refused ? 1u : 0u);
        // After Settle, both passes have written the user's code back, the applied flag is cleared
        // and the saved speed is back at -1.
        EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Tv), static_cast<uint32_t>(userCode));
        EXPECT_EQ(frame->m_tvChoice->GetStringSelection(), "1/60");
        EXPECT_FALSE(frame->m_photoboothSavedTvApplied);
        EXPECT_EQ(frame->m_photoboothSavedTv, -1);
    }
}

// What a release reports to the sequences that fire it: a started shot, a
// shot still under way, a refused lock, and refusals with their messages.
TEST_F(ShotsWindowTest, ReleaseReportsItsOutcome)
{
    // Each setup leads ReleaseShutter to one outcome. Busy and Downloading are forced on the
    // window and on its camera object by hand.
    enum class Setup { None, NoCamera, Busy, Downloading, SilentDrive, LockRefused };
    struct Case {
        const char* name;
        const char* productName;
        Setup setup;
        ReleaseOutcome outcome;
        size_t messages;
    };
    const Case cases[] = {
        {"started", "Canon EOS 5D Mark III", Setup::None, ReleaseOutcome::Started, 0},
        {"no camera", "", Setup::NoCamera, ReleaseOutcome::Refused, 1},
        {"shot in progress", "Canon EOS 5D Mark III", Setup::Busy, ReleaseOutcome::Downloading, 0},
        {"still downloading", "Canon EOS 5D Mark III", Setup::Downloading, ReleaseOutcome::Downloading, 0},
        {"silent drive", "Canon EOS 70D", Setup::SilentDrive, ReleaseOutcome::Refused, 1},
        {"lock refused", "Canon EOS 20D", Setup::LockRefused, ReleaseOutcome::LockFailed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.productName);
        recorder.answer = wxID_NO;
        switch (c.setup) {
        case Setup::None:
        case Setup::NoCamera:
            break;
        case Setup::Busy:
            frame->m_busy = true;
            break;
        case Setup::Downloading:
            frame->m_camera->Downloading(true);
            break;
        case Setup::SilentDrive:
            PopulateComboBox(frame->m_driveModeChoice, Eos5D3_Drive_Mode, RowCount(Eos5D3_Drive_Mode));
            frame->m_driveModeChoice->SetSelection(EntryLabelled(frame->m_driveModeChoice, "Silent single shot"));
            break;
        case Setup::LockRefused:
            sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, 1, kEdsCameraStatusCommand_UILock);
            break;
        }
        // busyBefore remembers a busy flag this test set by hand, so it is not mistaken for one
        // set by a started shot.
        const bool busyBefore = frame->m_busy;
        EXPECT_EQ(frame->ReleaseShutter(), c.outcome);
        EXPECT_EQ(recorder.messages.size(), c.messages);
        // After the call, busy is set only when a shot started or when it was already set before.
        EXPECT_EQ(frame->m_busy, c.outcome == ReleaseOutcome::Started || busyBefore);
        if (c.setup == Setup::Downloading)
            frame->m_camera->Downloading(false);
        // Only a busy flag forced by this test is cleared. A started shot keeps its flag, so
        // Settle lets that shot end.
        frame->m_busy = frame->m_busy && !busyBefore;
        Settle();
        // Only a Started outcome takes a picture. Every other outcome leaves the body's shot count
        // at zero.
        EXPECT_EQ(sim::ShotsTaken(body), c.outcome == ReleaseOutcome::Started ? 1 : 0);
    }
}
