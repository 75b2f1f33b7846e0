// Bracketing runs through the main window with the simulated camera, and the
// settings dialog.
#include "sequences_fixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

TEST_F(SequencesWindowTest, RunNamesItsFilesWithLettersAndRestores)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_appendLetterDuringAEB = true;
    // Kept, never run.
    frame->m_autoBracketCmdEnable = true;
    const wxString marker = downloads + "/command-ran";
    frame->m_autoBracketCmd = "touch " + marker;
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    EXPECT_EQ(Status(), "Auto-bracket shot 1: Taking picture...");
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    const wxArrayString files = Downloaded();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(files[0].EndsWith("a.JPG")) << files[0];
    EXPECT_TRUE(files[1].EndsWith("b.JPG")) << files[1];
    EXPECT_TRUE(files[2].EndsWith("c.JPG")) << files[2];
    // Positions 7, 8 and 9, then 8 again.
    EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_FALSE(wxFileExists(marker));
}

TEST_F(SequencesWindowTest, RawPlusJpegCompletesEachShotOnce)
{
    for (const char* name : {"Canon EOS 5D Mark III", "Canon EOS 20D"}) {
        SCOPED_TRACE(name);
        OpenManual(name);
        Quality("Raw+L/fine");
        sim::ClearCallLog();
        Click(ID_RELEASE_BUTTON);
        Settle();
        EXPECT_EQ(sim::ShotsTaken(body), 3);
        EXPECT_EQ(Downloaded().size(), 6u);
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
    }
}

TEST_F(SequencesWindowTest, OnlyTheJpegOfAPairDownloadedStillEndsTheShot)
{
    OpenManual("Canon EOS 5D Mark III");
    Quality("Raw+L/fine");
    frame->m_storeImage = 3;
    frame->m_enableOnlyDownloadJpegToPC = true;
    frame->PublishSnapshot();
    Click(ID_RELEASE_BUTTON);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    EXPECT_EQ(Downloaded().size(), 3u);
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
}

TEST_F(SequencesWindowTest, CameraErrorEndsTheRunWithoutRestore)
{
    OpenManual("Canon EOS 5D Mark III");
    Click(ID_RELEASE_BUTTON);
    // The first image arrives and the second shot fires at position 8.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    wxCommandEvent error(WM_HW_ERROR, 0);
    error.SetInt(0x8D01);
    frame->GetEventHandler()->ProcessEvent(error);
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    // The failed shot's setting stays; nothing is written back.
    const std::vector<int64_t> writes = TvWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), TvCode(8));
    EXPECT_EQ(writes.size(), 3u);  // the set-up's, then shots 1 and 2
}

TEST_F(SequencesWindowTest, RefusedReleaseEndsTheRunWithItsReasonAndRestores)
{
    OpenManual("Canon EOS 20D");
    Click(ID_RELEASE_BUTTON);
    frame->m_camera->WaitForReleaseWorkers();
    // The camera refuses its user-interface lock from the second shot on.
    sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, 50, kEdsCameraStatusCommand_UILock);
    Settle();
    sim::ClearFailures();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    // Nobody cancelled it: the line says why it stopped.
    EXPECT_EQ(Status(), "Auto-bracket sequence stopped: the camera did not take shot 2");
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_EQ(sim::ShotsTaken(body), 1);
    EXPECT_FALSE(frame->m_busy);
}

// The camera acknowledges each transfer slowly, as a body on a busy cable
// does: each picture reaches the window while the camera is still busy with
// its download. The next shot waits for the download's end, and a run of
// five gives five files.
TEST_F(SequencesWindowTest, SlowTransferAcknowledgementStillGivesEveryShot)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_autoBracketNumShots = 5;
    // The camera's events come on its own thread, as a real body's do.
    sim::SetDeterministic(false);
    sim::SetDelay("EdsDownloadComplete", std::chrono::milliseconds(500));
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    const auto deadline = StateWaitDeadline();
    const auto settled = [this] {
        return frame->m_autoBracketIndex == -1 && !frame->m_busy && !frame->m_camera->IsDownloading() &&
               !wxTheApp->HasPendingEvents();
    };
    while (!settled() && !StateWaitOver(deadline)) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    ASSERT_TRUE(sim::WaitIdle());
    sim::SetDelay("EdsDownloadComplete", std::chrono::milliseconds(0));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 5);
    EXPECT_EQ(Downloaded().size(), 5u);
    EXPECT_EQ(Status().Find("cancelled"), wxNOT_FOUND) << Status();
    // Positions 6 to 10, then 8 again.
    EXPECT_EQ(TvWrites(),
              (std::vector<int64_t>{TvCode(6), TvCode(7), TvCode(8), TvCode(9), TvCode(10), TvCode(8)}));
    EXPECT_TRUE(recorder.messages.empty());
}

// A camera slow to answer each property read: the settings refresh after
// each shot is read in slices between the window's events, and the run
// still gives every shot, at the settings the window shows.
TEST_F(SequencesWindowTest, ARunGivesEveryShotWhileASlowCameraIsReadInSlices)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_autoBracketNumShots = 5;
    frame->m_refreshSliceMs = 0;
    sim::SetDeterministic(false);
    sim::SetDelay("EdsGetPropertyData", std::chrono::milliseconds(2));
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    const auto deadline = StateWaitDeadline();
    const auto settled = [this] {
        return frame->m_autoBracketIndex == -1 && !frame->m_busy && !frame->m_camera->IsDownloading() &&
               !frame->SettingsRefreshRunning() && !wxTheApp->HasPendingEvents();
    };
    while (!settled() && !StateWaitOver(deadline)) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    ASSERT_TRUE(sim::WaitIdle());
    sim::SetDelay("EdsGetPropertyData", std::chrono::milliseconds(0));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 5);
    EXPECT_EQ(Downloaded().size(), 5u);
    EXPECT_EQ(TvWrites(),
              (std::vector<int64_t>{TvCode(6), TvCode(7), TvCode(8), TvCode(9), TvCode(10), TvCode(8)}));
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_TRUE(recorder.messages.empty());
}

// Release clicked while a camera just connected is still read in slices:
// its lists are empty, so the click waits for the refresh's end and the run
// then brackets whole, from the shutter speed the camera has.
TEST_F(SequencesWindowTest, ARunClickedBeforeAJustConnectedCameraIsReadWaitsForItsSettings)
{
    OpenManual("Canon EOS 5D Mark III");
    wxCommandEvent menu;
    frame->OnMenuConnectClick(menu);  // disconnects
    ASSERT_EQ(frame->m_camera, nullptr);
    frame->m_refreshSliceMs = 0;
    frame->OnMenuConnectClick(menu);  // connects
    ASSERT_NE(frame->m_camera, nullptr);
    ASSERT_TRUE(frame->SettingsRefreshRunning());
    ASSERT_EQ(frame->m_tvChoice->GetCount(), 0u) << "the lists are not read yet";
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    sim::DrainEvents();
    EXPECT_EQ(sim::ShotsTaken(body), 0);
    EXPECT_FALSE(frame->m_busy);
    for (int slice = 0; slice < 1000 && frame->SettingsRefreshRunning(); ++slice)
        frame->RunRefreshSlice();
    ASSERT_FALSE(frame->SettingsRefreshRunning());
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SequencesWindowTest, UntickingTheBoxCancelsARunBetweenShots)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_autoBracketNumShots = 7;
    frame->m_autoBracketInterval = 3;
    Click(ID_RELEASE_BUTTON);
    // The first image arrives and the second shot fires.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    auto* check = dynamic_cast<wxCheckBox*>(frame->FindWindow(ID_AUTO_BRACKET_CHECKBOX));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->IsEnabled()) << "the run must be stoppable while a shot is under way";
    EXPECT_FALSE(frame->m_autoBracketSettingsButton->IsEnabled());
    check->SetValue(false);
    wxCommandEvent untick(wxEVT_CHECKBOX, ID_AUTO_BRACKET_CHECKBOX);
    untick.SetInt(0);
    untick.SetEventObject(check);
    check->GetEventHandler()->ProcessEvent(untick);
    EXPECT_FALSE(frame->m_autoBracketSettingsButton->IsEnabled());
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    EXPECT_EQ(Status(), "Auto-bracket sequence cancelled");
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_EQ(TvWrites().back(), TvCode(8));
    EXPECT_TRUE(check->IsEnabled());
}

TEST_F(SequencesWindowTest, CheckBoxEnablesTheSettingsButton)
{
    Open("Canon EOS 5D Mark III");
    for (int ticked : {1, 0}) {
        wxCommandEvent event(wxEVT_CHECKBOX, ID_AUTO_BRACKET_CHECKBOX);
        event.SetInt(ticked);
        frame->OnAutoBracketCheckboxClick(event);
        EXPECT_EQ(frame->m_autoBracket, ticked != 0);
        EXPECT_EQ(frame->m_autoBracketSettingsButton->IsEnabled(), ticked != 0);
    }
}

// Works the settings dialog in place of its modal run: `act` sets its
// controls and presses a button, whose result the run then returns.
class DialogActor : public wxModalDialogHook {
public:
    std::function<void(CAutoBracketDlg&)> act;
    bool acted = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* settings = dynamic_cast<CAutoBracketDlg*>(dialog);
        if (!settings)
            return wxID_CANCEL;
        acted = true;
        settings->SetReturnCode(wxID_NONE);
        settings->InitDialog();
        act(*settings);
        // A dialog that was not ended says Cancel, never "not handled".
        const int result = settings->GetReturnCode();
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Runs the settings dialog from the main window's button.
void RunSettings(CalvexaWin* frame, BoxRecorder& recorder, const std::function<void(CAutoBracketDlg&)>& act)
{
    DialogActor actor;
    actor.act = act;
    recorder.Unregister();
    actor.Register();
    wxCommandEvent click(wxEVT_BUTTON, ID_AUTO_BRACKET_SETTINGS_BUTTON);
    frame->OnAutoBracketSettingsButtonClick(click);
    actor.Unregister();
    recorder.Register();
    EXPECT_TRUE(actor.acted);
}

// A static text of the dialog (at any depth) reads exactly `label`.
bool HasStaticText(const wxWindow& parent, const wxString& label)
{
    for (const wxWindow* child : parent.GetChildren()) {
        if (dynamic_cast<const wxStaticText*>(child) && child->GetLabel() == label)
            return true;
        if (HasStaticText(*child, label))
            return true;
    }
    return false;
}

void Press(CAutoBracketDlg& dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

TEST_F(SequencesWindowTest, SettingsDialogShowsAndTakesBackTheValues)
{
    Open("Canon EOS 5D Mark III");
    RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
        EXPECT_EQ(d.GetTitle(), "Auto Bracket Settings");
        EXPECT_TRUE(HasStaticText(d, "Number of shots in sequence:"));
        EXPECT_EQ(d.m_numShotsChoice->GetStringSelection(), "3");
        EXPECT_EQ(d.m_stopsChoice->GetStringSelection(), "1");
        EXPECT_TRUE(d.m_tvRadio->GetValue());
        EXPECT_FALSE(d.m_executeCmdCheckBox->GetValue());
        EXPECT_FALSE(d.m_cmdText->IsEnabled());
        d.m_numShotsChoice->SetStringSelection("7");
        d.m_stopsChoice->SetStringSelection("2 1/3");
        d.m_avRadio->SetValue(true);
        d.m_executeCmdCheckBox->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, ID_EXECUTE_CMD_CHECKBOX);
        d.GetEventHandler()->ProcessEvent(tick);
        EXPECT_TRUE(d.m_cmdText->IsEnabled());
        d.m_cmdText->ChangeValue("notify");
        Press(d, wxID_OK);
    });
    EXPECT_EQ(frame->m_autoBracketNumShots, 7);
    EXPECT_EQ(frame->m_autoBracketInterval, 7);
    EXPECT_FALSE(frame->m_autoBracketUsingTv);
    EXPECT_TRUE(frame->m_autoBracketCmdEnable);
    EXPECT_EQ(frame->m_autoBracketCmd, "notify");

    // Cancel leaves everything as it was.
    RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
        d.m_numShotsChoice->SetStringSelection("15");
        Press(d, wxID_CANCEL);
    });
    EXPECT_EQ(frame->m_autoBracketNumShots, 7);

    // Stored values the choices do not offer.
    frame->m_autoBracketNumShots = 4;
    frame->m_autoBracketInterval = 20;
    RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
        EXPECT_EQ(d.m_numShotsChoice->GetStringSelection(), "3");
        EXPECT_EQ(d.m_stopsChoice->GetStringSelection(), "1");
        Press(d, wxID_OK);
    });
    EXPECT_EQ(frame->m_autoBracketNumShots, 3);
    EXPECT_EQ(frame->m_autoBracketInterval, 3);
}

TEST_F(SequencesWindowTest, TimeLapseHoldsWhileABracketingRunIsInProgress)
{
    Open("Canon EOS 5D Mark III");
    frame->m_autoBracket = true;
    frame->m_autoBracketNumShots = 3;
    OpenTimeLapse(2, 1);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    EXPECT_EQ(frame->m_autoBracketIndex, 1);
    // The first image arrives and the run fires its second shot.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    now += 5;
    Tick();
    EXPECT_EQ(TimeLapseStatus().rfind("Taking photo 1", 0), 0u) << TimeLapseStatus();
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    // The run is over: the next time-lapse shot fires, itself a run of three.
    Tick();
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 6);
    ++now;
    Tick();
    EXPECT_EQ(TimeLapseStatus(), "Sequence completed, 2 shots taken");
}

}  // namespace
