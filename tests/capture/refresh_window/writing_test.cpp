// The thirteen setting choices on the real main window with a simulated
// body: what each writes, and that afterwards each shows what the camera took.
#include "refresh_fixture.h"

#include "capture/settings_refresh_rules.h"
#include "sdk/sim/sim_write_rules.h"

#include <algorithm>

namespace {

// Pointer to a window member that takes the choice event, so that a table row can pair a list with
// the handler the window binds to it; a row calls it as (frame->*handler)(event), as the loop
// below does.
typedef void (CalvexaWin::*Handler)(wxCommandEvent&);

TEST_F(RefreshWindowTest, ExposureModeIsWrittenThroughTheModeSelectProperty)
{
    Connect("Canon EOS 5D Mark III");
    // Clears the log so that Written() below sees only the writes this one choice makes.
    sim::ClearCallLog();
    Choose(frame->m_exposureModeChoice, 2, &CalvexaWin::OnExposureModeChoiceSelected);
    EXPECT_EQ(Written(kExposureModeSelectProperty), std::vector<int64_t>{2});
    EXPECT_TRUE(Written(kEdsPropID_AEMode).empty());
    EXPECT_EQ(sim::PropertyValue(cameraId, kEdsPropID_AEMode), 2u);
    // The window changes the mode list and the Tv list only when the camera's change events
    // arrive, so the expectations below come after Deliver; in Av the Tv list holds one "Auto"
    // entry that cannot be picked.
    Deliver();
    EXPECT_EQ(Shown(frame->m_exposureModeChoice), "Av");
    EXPECT_EQ(Shown(frame->m_tvChoice), "Auto");
    EXPECT_FALSE(frame->m_tvChoice->IsEnabled());
}

// Each common choice, refused by the camera, shows the camera's value again:
// the read-back uses the type the camera reports for the property.
TEST_F(RefreshWindowTest, RefusedWriteShowsTheCamerasValue)
{
    // Each row holds a member pointer to the list rather than the list itself, so the same table
    // can be read against whatever window the fixture made.
    struct Row {
        const char* what;
        wxChoice* CalvexaWin::*choice;
        Handler handler;
        EdsPropertyID id;
        int32_t chosen;
    };
    const Row rows[] = {
        {"Tv", &CalvexaWin::m_tvChoice, &CalvexaWin::OnTvChoiceSelected, kEdsPropID_Tv, 0x80},
        {"Av", &CalvexaWin::m_avChoice, &CalvexaWin::OnAvChoiceSelected, kEdsPropID_Av, 0x30},
        {"ISO", &CalvexaWin::m_isoChoice, &CalvexaWin::OnIsoChoiceSelected, kEdsPropID_ISOSpeed, 0x58},
        {"flash compensation", &CalvexaWin::m_flashExpCompChoice, &CalvexaWin::OnFlashExpCompChoiceSelected,
         kEdsPropID_FlashCompensation, 0x08},
        {"white balance", &CalvexaWin::m_whiteBalanceChoice, &CalvexaWin::OnWhiteBalanceChoiceSelected,
         kEdsPropID_WhiteBalance, 1},
        {"colour temperature", &CalvexaWin::m_colorTempChoice, &CalvexaWin::OnColorTempChoiceSelected,
         kEdsPropID_ColorTemperature, 6000},
        {"metering", &CalvexaWin::m_meteringModeChoice, &CalvexaWin::OnMeteringModeChoiceSelected,
         kEdsPropID_MeteringMode, 1},
        {"drive", &CalvexaWin::m_driveModeChoice, &CalvexaWin::OnDriveModeChoiceSelected, kEdsPropID_DriveMode, 4},
        {"focus", &CalvexaWin::m_afModeChoice, &CalvexaWin::OnAfModeChoiceSelected, kEdsPropID_AFMode, 1},
        {"picture style", &CalvexaWin::m_pictureStyleChoice, &CalvexaWin::OnPictureStyleChoiceSelected,
         kEdsPropID_PictureStyle, 0x83},
    };
    Connect("Canon EOS 5D Mark III");  // manual exposure
    for (const Row& row : rows) {
        wxChoice* choice = frame->*row.choice;
        const int32_t before = ShownValue(choice);
        // The chosen value has to differ from the one shown, or a refused write and an accepted
        // one would show the same entry and the check would prove nothing.
        ASSERT_NE(before, row.chosen) << row.what;
        // Only the next write of this one property fails with DEVICE_BUSY, as the second Choose of
        // the same value below succeeds.
        sim::InjectFailure("EdsSetPropertyData", EDS_ERR_DEVICE_BUSY, 1, row.id);
        Choose(choice, row.chosen, row.handler);
        EXPECT_EQ(ShownValue(choice), before) << row.what;
        EXPECT_EQ(static_cast<int32_t>(sim::PropertyValue(cameraId, row.id)), before) << row.what;

        // Accepted, the same choice stays and the camera holds it.
        Choose(choice, row.chosen, row.handler);
        EXPECT_EQ(ShownValue(choice), row.chosen) << row.what;
        EXPECT_EQ(static_cast<int32_t>(sim::PropertyValue(cameraId, row.id)), row.chosen) << row.what;
    }
}

TEST_F(RefreshWindowTest, ValueTheCameraChangedIsShown)
{
    Connect("Canon EOS 5D Mark III");
    sim::ClampWrites(cameraId, kEdsPropID_Tv, 0x10, 0x78);  // nothing faster than 1/250
    Choose(frame->m_tvChoice, 0x80, &CalvexaWin::OnTvChoiceSelected);  // 1/500
    // The simulated camera stores the clamped value, and the window shows what it read back from
    // the camera rather than the entry the user picked.
    EXPECT_EQ(Shown(frame->m_tvChoice), "1/250");
}

TEST_F(RefreshWindowTest, SizeAndQualityAreWrittenAsTheCodeAndItsUpperHalf)
{
    Connect("Canon EOS 7D");
    sim::ClearCallLog();
    const std::vector<wxString> labels = Labels(frame->m_sizeQualityChoice);
    // find returns the end of the labels when "Medium/fine" is missing, which gives index == size,
    // and the ASSERT below stops the test there instead of selecting past the list.
    const int index = static_cast<int>(std::find(labels.begin(), labels.end(), "Medium/fine") - labels.begin());
    ASSERT_LT(index, static_cast<int>(labels.size()));
    frame->m_sizeQualityChoice->SetSelection(index);
    // Selects by label and then calls the handler with a plain choice event, in place of Choose,
    // because the entry is known here by its label and not by its camera value.
    wxCommandEvent event(wxEVT_CHOICE, ID_SIZE_QUALITY_CHOICE);
    frame->OnSizeQualityChoiceSelected(event);
    EXPECT_EQ(sim::PropertyValue(cameraId, kEdsPropID_ImageQuality), 0x0113FF0Fu);
    // The single written value equals the value the camera holds, so the handler writes exactly
    // once and the camera keeps what it was sent.
    EXPECT_EQ(Written(kEdsPropID_ImageQuality), std::vector<int64_t>{0x0113FF0F});
    EXPECT_EQ(Shown(frame->m_sizeQualityChoice), "Medium/fine");
}

TEST_F(RefreshWindowTest, StandInEntriesAreNeverWritten)
{
    Connect("Canon EOS 7D");
    sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, 9);  // full auto: most lists stand-ins
    Deliver();
    sim::ClearCallLog();
    const std::pair<wxChoice*, Handler> choices[] = {
        {frame->m_tvChoice, &CalvexaWin::OnTvChoiceSelected},
        {frame->m_avChoice, &CalvexaWin::OnAvChoiceSelected},
        {frame->m_isoChoice, &CalvexaWin::OnIsoChoiceSelected},
        {frame->m_exposureCompChoice, &CalvexaWin::OnExposureCompChoiceSelected},
        {frame->m_flashExpCompChoice, &CalvexaWin::OnFlashExpCompChoiceSelected},
    };
    for (const auto& c : choices) {
        ASSERT_EQ(c.first->GetCount(), 1u) << c.first->GetId();
        c.first->SetSelection(0);
        wxCommandEvent event(wxEVT_CHOICE, c.first->GetId());
        (frame->*c.second)(event);
    }
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData"), 0);

    // A drive list that the camera left empty, and the "Continuous" stand-in.
    Reconnect("Canon EOS 450D");
    // An empty description with no event leaves the drive list empty, and the refresh for that one
    // property fills it with the single entry "N/A".
    sim::SetPropertyDesc(cameraId, kEdsPropID_DriveMode, {}, false);
    frame->UpdateSettings(kEdsPropID_DriveMode);
    EXPECT_EQ(Labels(frame->m_driveModeChoice), std::vector<wxString>{"N/A"});
    sim::ClearCallLog();
    Choose(frame->m_driveModeChoice, 0, &CalvexaWin::OnDriveModeChoiceSelected);
    // The camera now reports drive value 1, which is outside the new description {0, 0x10}, so the
    // refresh shows it as an extra "Continuous" entry that is not a real value of the list.
    sim::SetPropertyValue(cameraId, kEdsPropID_DriveMode, 1, false);
    sim::SetPropertyDesc(cameraId, kEdsPropID_DriveMode, {0, 0x10}, false);
    frame->UpdateSettings(kEdsPropID_DriveMode);
    ASSERT_EQ(Shown(frame->m_driveModeChoice), "Continuous");
    Choose(frame->m_driveModeChoice, 1, &CalvexaWin::OnDriveModeChoiceSelected);
    EXPECT_TRUE(Written(kEdsPropID_DriveMode).empty());

    // A real entry of the same list is written.
    Choose(frame->m_driveModeChoice, 0x10, &CalvexaWin::OnDriveModeChoiceSelected);
    EXPECT_EQ(Written(kEdsPropID_DriveMode), std::vector<int64_t>{0x10});
}

TEST_F(RefreshWindowTest, RemoteManualFocus)
{
    Connect("Canon EOS 7D");
    sim::ClearCallLog();
    // Remote manual focus is a mode of the window only: choosing it sets the window's flag and the
    // snapshot the release reads, and sends nothing to the camera.
    Choose(frame->m_afModeChoice, kRemoteManualFocus, &CalvexaWin::OnAfModeChoiceSelected);
    EXPECT_TRUE(frame->m_remoteManualFocus);
    EXPECT_TRUE(frame->Snapshot().remoteManualFocus);  // the release reads it there
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData"), 0);
    // A refresh of the focus property must keep "Remote Manual" selected, even though the camera's
    // AF mode never changed.
    frame->UpdateSettings(kEdsPropID_AFMode);
    EXPECT_EQ(Shown(frame->m_afModeChoice), "Remote Manual");

    // Any real focus mode is written as AFMode and clears the remote manual flag.
    Choose(frame->m_afModeChoice, 0, &CalvexaWin::OnAfModeChoiceSelected);
    EXPECT_EQ(Written(kEdsPropID_AFMode), std::vector<int64_t>{0});
    EXPECT_FALSE(frame->m_remoteManualFocus);
    EXPECT_EQ(Shown(frame->m_afModeChoice), "One-Shot AF");
}

TEST_F(RefreshWindowTest, LiveViewFocusModeOn650D)
{
    Connect("Canon EOS 650D");
    // With live view running, the refresh below fills the focus list with the live-view modes, and
    // entry 3 is then one of them.
    liveView.running = true;
    frame->UpdateSettings(kEdsPropID_AFMode);
    frame->m_remoteManualFocus = true;
    sim::ClearCallLog();
    Choose(frame->m_afModeChoice, 3, &CalvexaWin::OnAfModeChoiceSelected);  // "FlexiZone - multi"
    EXPECT_EQ(Shown(frame->m_afModeChoice), "FlexiZone - multi");
    EXPECT_EQ(Written(kLiveViewFocusModeProperty), std::vector<int64_t>{3});
    EXPECT_TRUE(Written(kEdsPropID_AFMode).empty());
    EXPECT_FALSE(frame->m_remoteManualFocus);
}

TEST_F(RefreshWindowTest, FocusOn40DNeverTouchesRemoteManual)
{
    Connect("Canon EOS 40D");
    // The 40D list holds only the three AF modes and no remote manual entry.
    EXPECT_EQ(Labels(frame->m_afModeChoice), (std::vector<wxString>{"One-Shot AF", "AI Servo AF", "AI Focus AF"}));
    frame->m_remoteManualFocus = true;
    sim::ClearCallLog();
    Choose(frame->m_afModeChoice, 1, &CalvexaWin::OnAfModeChoiceSelected);
    EXPECT_EQ(Written(kEdsPropID_AFMode), std::vector<int64_t>{1});
    // A pick on this body writes AFMode and leaves the remote manual flag exactly as it was.
    EXPECT_TRUE(frame->m_remoteManualFocus);
    EXPECT_EQ(Shown(frame->m_afModeChoice), "AI Servo AF");
}

TEST_F(RefreshWindowTest, WithoutCameraOrSelectionNothingIsWritten)
{
    Connect("Canon EOS 5D Mark III");
    sim::ClearCallLog();
    // With no selection the handler has no value to write.
    frame->m_tvChoice->SetSelection(wxNOT_FOUND);
    wxCommandEvent event(wxEVT_CHOICE, ID_TV_CHOICE);
    frame->OnTvChoiceSelected(event);
    // Without a camera neither a selection nor a full refresh may write; the window gets its
    // camera back before the count is checked.
    frame->m_camera = nullptr;
    frame->m_avChoice->SetSelection(0);
    frame->OnAvChoiceSelected(event);
    frame->UpdateSettings(0);
    frame->m_camera = camera;
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData"), 0);
}

}  // namespace
