// Live view, movie mode and mirror lock-up, command by command.
#include "session_fixture.h"

namespace {

using LiveViewTest = SessionTest;
// Pairs of command id and parameter, in the order the simulator logged them.
typedef std::vector<std::pair<int64_t, int64_t>> CommandList;

TEST_F(LiveViewTest, OnAndOffOnA40D)
{
    CCamera& cam = ConnectTo("Canon EOS 40D");
    // Both live-view properties start at 0, so EvfOn() reads as off before anything is sent.
    sim::SetPropertyValue(body, kEdsPropID_Evf_Mode, 0, false);
    sim::SetPropertyValue(body, kEdsPropID_Evf_OutputDevice, 0, false);
    ASSERT_FALSE(cam.EvfOn());

    EXPECT_TRUE(cam.EvfOn(true));
    // Turning on writes the mode before the output device, sets the mode to 1, sets bit 2 of the
    // output device, and then sends EvfStart with parameter 0.
    EXPECT_EQ(Writes(), (std::vector<int64_t>{kEdsPropID_Evf_Mode, kEdsPropID_Evf_OutputDevice}));
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_Mode), 1u);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2, 2u);
    EXPECT_EQ(Commands(), (CommandList{{kEdsCameraCommand_EvfStart, 0}}));
    EXPECT_TRUE(cam.EvfOn());

    // Already on: nothing more.
    sim::ClearCallLog();
    // A second request to turn on, with live view already on, sends no command and still reports
    // success.
    EXPECT_TRUE(cam.EvfOn(true));
    EXPECT_TRUE(Commands().empty());

    // Turning off sends DoEvfAf, clears bit 2 of the output device with a single write, and
    // unlocks the UI once.
    EXPECT_TRUE(cam.EvfOn(false));
    EXPECT_EQ(Commands(), (CommandList{{kEdsCameraCommand_DoEvfAf, 0}}));
    EXPECT_EQ(Writes(), (std::vector<int64_t>{kEdsPropID_Evf_OutputDevice}));
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 1);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2, 0u);
    EXPECT_FALSE(cam.EvfOn());
}

TEST_F(LiveViewTest, EvfStartResultDecides)
{
    CCamera& cam = ConnectTo("Canon EOS 40D");
    // A single refused EvfStart is enough for EvfOn(true) to report false.
    sim::InjectFailure("EdsSendCommand", EDS_ERR_DEVICE_BUSY, 1, kEdsCameraCommand_EvfStart);
    EXPECT_FALSE(cam.EvfOn(true));
}

TEST_F(LiveViewTest, BodiesWithoutLiveViewRefuse)
{
    CCamera& cam = ConnectTo("Canon EOS 30D");
    EXPECT_FALSE(cam.EvfOn(true));
    EXPECT_FALSE(cam.EvfAllowHistogram());
    // An empty call log shows the 30D is refused before any SDK call is made.
    EXPECT_TRUE(sim::CallLog().empty());
}

TEST_F(LiveViewTest, LeavingMovieModeWhileRecordingOnA5DMarkII)
{
    CCamera& cam = ConnectTo("Canon EOS 5D Mark II");
    // The save target is set to 2 before movie mode, so the test can see it replaced by 1 in movie
    // mode and restored to 2 afterwards.
    cam.SetSaveTo(2);
    ASSERT_TRUE(cam.VideoMode(true));
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_Mode), 2u);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), 1u);
    ASSERT_TRUE(cam.VideoStartCapture());
    sim::DrainEvents();
    ASSERT_TRUE(cam.m_recording);

    sim::ClearCallLog();
    // Leaving movie mode while recording stops the recording first. Record is the first property
    // written, no command is sent, the UI is unlocked once, and both flags clear.
    EXPECT_TRUE(cam.VideoMode(false));
    EXPECT_FALSE(cam.m_recording);
    EXPECT_FALSE(cam.m_movieMode);
    // The recording is stopped first, and no mode command is sent.
    const std::vector<int64_t> writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), kEdsPropID_Record);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 1);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), 2u);
}

TEST_F(LiveViewTest, MovieModeCommandsPerBody)
{
    struct Row {
        const char* model;
        CommandList enter;
        CommandList leave;
    };
    // The 7D and 60D switch movie mode with the MovieSelectSw commands. The 1D X enters and leaves
    // without any command and still sets m_movieMode.
    const Row rows[] = {
        {"Canon EOS 7D", {{kEdsCameraCommand_MovieSelectSwON, 0}}, {{kEdsCameraCommand_MovieSelectSwOFF, 0}}},
        {"Canon EOS 60D", {{kEdsCameraCommand_MovieSelectSwON, 0}}, {{kEdsCameraCommand_MovieSelectSwOFF, 0}}},
        {"Canon EOS-1D X", {}, {}},
    };
    for (const Row& row : rows) {
        FreshSimulator();
        CCamera& cam = ConnectTo(row.model);
        EXPECT_TRUE(cam.VideoMode(true)) << row.model;
        EXPECT_EQ(Commands(), row.enter) << row.model;
        EXPECT_TRUE(cam.m_movieMode) << row.model;
        sim::ClearCallLog();
        EXPECT_TRUE(cam.VideoMode(false)) << row.model;
        EXPECT_EQ(Commands(), row.leave) << row.model;
        camera.reset();
    }
}

TEST_F(LiveViewTest, A500DNeedsItsDialOnMovie)
{
    CCamera& cam = ConnectTo("Canon EOS 500D");
    // With AEMode 1 the 500D reports no video and VideoMode(true) fails. With AEMode 20 the same
    // body reports video support.
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 1, false);
    EXPECT_FALSE(cam.VideoSupported());
    EXPECT_FALSE(cam.VideoMode(true));
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 20, false);
    EXPECT_TRUE(cam.VideoSupported());
}

TEST_F(LiveViewTest, RecordingNeedsMovieMode)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // Outside movie mode, both start and end fail without writing any property.
    EXPECT_FALSE(cam.VideoStartCapture());
    EXPECT_FALSE(cam.VideoEndCapture());
    EXPECT_TRUE(Writes().empty());
}

TEST_F(LiveViewTest, MirrorLockupThroughTheVendorProperty)
{
    CCamera& cam = ConnectTo("Canon EOS 6D");
    cam.MLU(true);
    // The 6D writes only the vendor mirror lock-up property, setting it to 1, and MLU() reads it
    // back.
    EXPECT_EQ(Writes(), (std::vector<int64_t>{kEdsPropID_Vendor_MirrorLockup}));
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Vendor_MirrorLockup), 1u);
    EXPECT_TRUE(cam.MLU());
    cam.MLU(false);
    EXPECT_FALSE(cam.MLU());
}

TEST_F(LiveViewTest, MirrorLockupThroughTheCustomFunction)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    cam.MLU(true);
    // The 7D writes one custom-function record: property CFn, parameter 0x60F and a third logged
    // argument of 4.
    const std::vector<std::vector<int64_t>> writes = Calls("EdsSetPropertyData");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].at(0), kEdsPropID_CFn);
    EXPECT_EQ(writes[0].at(1), 0x60F);
    EXPECT_EQ(writes[0].at(2), 4);
    // The cache catches up on the next read of the custom functions.
    EXPECT_FALSE(cam.MLU());
    cam.ReadCustomSettings();
    EXPECT_TRUE(cam.MLU());
}

TEST_F(LiveViewTest, MirrorLockupCannotBeSetOnA450D)
{
    CCamera& cam = ConnectTo("Canon EOS 450D");
    cam.MLU(true);
    // The 450D's mirror lock-up is not settable, so the request makes no SDK call at all.
    EXPECT_TRUE(sim::CallLog().empty());
}

TEST_F(LiveViewTest, MirrorLockupFallsBackToTheCustomFunction)
{
    CCamera& cam = ConnectTo("Canon EOS 6D");
    // Without the vendor property, the 6D answers from the custom-function cache, which holds 0
    // here.
    sim::RemoveProperty(body, kEdsPropID_Vendor_MirrorLockup);
    EXPECT_FALSE(cam.MLU());
}

}  // namespace
