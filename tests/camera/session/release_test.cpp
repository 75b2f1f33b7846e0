// Shutter release, preview shots and bulb exposures.
#include "session_fixture.h"

namespace {

using ReleaseTest = SessionTest;
// Same type as the fixture's Commands() result, so a braced list of (command, parameter) pairs
// compares with it directly.
typedef std::vector<std::pair<int64_t, int64_t>> CommandList;

// Every press in these tests is this one command, and the presses differ only by their parameter.
const int64_t kPress = kEdsCameraCommand_PressShutterButton;

TEST_F(ReleaseTest, PressShutterBodiesFireOnTheCallingThread)
{
    // On the 7D, Release sends its three presses with parameters 1, 3 and 0 on the caller's
    // thread, so this test has no WaitForReleaseWorkers.
    CCamera& cam = ConnectTo("Canon EOS 7D");
    cam.Release();
    // Already sent when Release returns.
    EXPECT_EQ(Commands(), (CommandList{{kPress, 1}, {kPress, 3}, {kPress, 0}}));
    // The fixture's sleep function only records, so the one 5 ms pause that Release asks for is
    // checked here without the test waiting for it.
    EXPECT_EQ(sleeps, std::vector<unsigned>{5});
    EXPECT_FALSE(cam.m_previewShot);
}

TEST_F(ReleaseTest, RemoteManualFocusPressesWithoutAutofocus)
{
    // This is set on the host before connecting, and it adds 0x10000 to each nonzero press
    // parameter: 1 becomes 0x10001 and 3 becomes 0x10003, while the final 0 stays 0.
    host.SetRemoteManualFocus(true);
    CCamera& cam = ConnectTo("Canon EOS 7D");
    cam.Release();
    EXPECT_EQ(Commands(), (CommandList{{kPress, 0x10001}, {kPress, 0x10003}, {kPress, 0}}));
}

TEST_F(ReleaseTest, OtherBodiesTakeThePictureOnAWorker)
{
    // The 40D and 1000D each send a single TakePicture instead of presses. FreshSimulator resets
    // the simulator before each row, so each row starts with no body and an empty log.
    const char* models[] = {"Canon EOS 40D", "Canon EOS 1000D"};
    for (const char* model : models) {
        FreshSimulator();
        CCamera& cam = ConnectTo(model);
        cam.Release();
        // Release hands the shot to a worker, so the log is read only after waiting for the
        // workers.
        cam.WaitForReleaseWorkers();
        EXPECT_EQ(Commands(), (CommandList{{kEdsCameraCommand_TakePicture, 0}})) << model;
    }
}

TEST_F(ReleaseTest, RefusedTakePictureIsReportedFromTheWorker)
{
    CCamera& cam = ConnectTo("Canon EOS 40D");
    sim::InjectFailure("EdsSendCommand", EDS_ERR_TAKE_PICTURE_CARD_NG, 1, kEdsCameraCommand_TakePicture);
    cam.Release();
    cam.WaitForReleaseWorkers();
    // The card error comes from the worker thread and is posted from there, yet the recorder sees
    // one WM_HW_ERROR with the SDK code, delivered on the main thread.
    EXPECT_TRUE(host.PostedOffMainThread());
    const std::vector<ReceivedEvent> events = recorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WM_HW_ERROR);
    EXPECT_EQ(events[0].value, static_cast<int>(EDS_ERR_TAKE_PICTURE_CARD_NG));
    EXPECT_TRUE(events[0].onMainThread);
}

TEST_F(ReleaseTest, BusyTakePictureIsAFailure)
{
    CCamera& cam = ConnectTo("Canon EOS 40D");
    // A busy device on TakePicture is reported like any other error. Busy on BulbStart, further
    // below, instead counts as started.
    sim::InjectFailure("EdsSendCommand", EDS_ERR_DEVICE_BUSY_RELEASE, 1, kEdsCameraCommand_TakePicture);
    cam.Release();
    cam.WaitForReleaseWorkers();
    const std::vector<ReceivedEvent> events = recorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value, static_cast<int>(EDS_ERR_DEVICE_BUSY_RELEASE));
}

TEST_F(ReleaseTest, FailedPreviewRestoresTheSaveTarget)
{
    CCamera& cam = ConnectTo("Canon EOS 20D");
    // StoreOnCF(3) writes SaveTo 3 on the body, and clearing the log afterwards leaves only the
    // writes that Preview makes.
    cam.StoreOnCF(3);
    ASSERT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), 3u);
    sim::ClearCallLog();
    sim::InjectFailure("EdsSendCommand", EDS_ERR_TAKE_PICTURE_AF_NG, 1, kEdsCameraCommand_TakePicture);
    // The 20D takes its preview on a worker, where the injected AF failure arrives; the preview
    // flag must end cleared.
    cam.Preview();
    cam.WaitForReleaseWorkers();
    EXPECT_FALSE(cam.m_previewShot);
    // SaveTo went to the computer for the shot and back to both afterwards.
    std::vector<int64_t> saveToWrites;
    for (const std::vector<int64_t>& args : Calls("EdsSetPropertyData")) {
        if (args.at(0) == kEdsPropID_SaveTo)
            saveToWrites.push_back(args.at(0));
    }
    // Two SaveTo writes and a final value of 3 show that the restore ran even though the shot
    // failed.
    EXPECT_EQ(saveToWrites.size(), 2u);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), 3u);
    const std::vector<ReceivedEvent> events = recorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WM_HW_ERROR);
    EXPECT_EQ(events[0].value, static_cast<int>(EDS_ERR_TAKE_PICTURE_AF_NG));
}

TEST_F(ReleaseTest, PreviewFlagFollowsTheLastAcceptedShot)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // On a 7D the preview fires on the calling thread, so the flag and SaveTo 2 can be seen right
    // after the call.
    cam.Preview();
    EXPECT_TRUE(cam.m_previewShot);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), 2u);
    // A normal shot right after a preview is no preview.
    cam.Release();
    EXPECT_FALSE(cam.m_previewShot);

    // A successful preview sets the flag again. Presses are then made to fail, and the refused
    // preview leaves the flag cleared instead of keeping it from the previous preview.
    cam.Preview();
    sim::InjectFailure("EdsSendCommand", EDS_ERR_TAKE_PICTURE_AF_NG, -1, kPress);
    cam.Preview();
    EXPECT_FALSE(cam.m_previewShot);
}

TEST_F(ReleaseTest, BulbOnABodyWithoutPressRelease)
{
    const EdsError results[] = {EDS_ERR_OK, EDS_ERR_DEVICE_BUSY_RELEASE};
    for (EdsError result : results) {
        // Each row starts a new simulator with bulb ticks at zero delay.
        FreshSimulator(true);
        CCamera& cam = ConnectTo("Canon EOS 1000D");
        cam.m_bulbMode = true;
        // Tv is written straight into the simulator before the log is cleared, so this write is
        // not among the logged calls.
        sim::SetPropertyValue(body, kEdsPropID_Tv, 0x0C, false);
        sim::ClearCallLog();
        // Busy is injected only in the second row. Both rows must end with the exposure active,
        // one BulbStart sent and no error event.
        if (result != EDS_ERR_OK)
            sim::InjectFailure("EdsSendCommand", result, 1, kEdsCameraCommand_BulbStart);
        cam.Release();
        cam.WaitForReleaseWorkers();
        EXPECT_TRUE(cam.m_bulbActive) << result;
        EXPECT_EQ(Commands(), (CommandList{{kEdsCameraCommand_BulbStart, 0}})) << result;
        EXPECT_TRUE(recorder.Take().empty()) << result;
        // The exposure is ended before the next row resets the simulator.
        cam.EndBulbExposure();
    }
}

TEST_F(ReleaseTest, BulbStartedActivatesAndEnds)
{
    CCamera& cam = ConnectTo("Canon EOS 1000D");
    cam.m_bulbMode = true;
    sim::SetPropertyValue(body, kEdsPropID_Tv, 0x0C, false);
    sim::ClearCallLog();
    // Busy on BulbStart still starts the exposure, as the assertion below requires.
    sim::InjectFailure("EdsSendCommand", EDS_ERR_DEVICE_BUSY_RELEASE, 1, kEdsCameraCommand_BulbStart);
    cam.Release();
    cam.WaitForReleaseWorkers();
    ASSERT_TRUE(cam.m_bulbActive);
    sim::ClearCallLog();
    // Ending the exposure sends BulbEnd, then a press with parameter 0, and clears m_bulbActive.
    cam.EndBulbExposure();
    EXPECT_EQ(Commands(), (CommandList{{kEdsCameraCommand_BulbEnd, 0}, {kPress, 0}}));
    EXPECT_FALSE(cam.m_bulbActive);
    sim::ClearCallLog();
    // A second end, with no exposure active, sends no command.
    cam.EndBulbExposure();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ReleaseTest, BulbByPressingTheShutter)
{
    ShotsAtOnce(true);
    CCamera& cam = ConnectTo("Canon EOS 7D");
    cam.m_bulbMode = true;
    sim::SetPropertyValue(body, kEdsPropID_Tv, 0x0C, false);
    sim::ClearCallLog();
    cam.Release();
    // Bulb on the 7D sends presses 1 and 3 but not the trailing 0 of a normal release, and the
    // exposure stays active.
    EXPECT_EQ(Commands(), (CommandList{{kPress, 1}, {kPress, 3}}));
    EXPECT_TRUE(cam.m_bulbActive);
    cam.EndBulbExposure();
    EXPECT_FALSE(cam.m_bulbActive);
}

TEST_F(ReleaseTest, BusyPressBulbIsAFailure)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    cam.m_bulbMode = true;
    // Busy on a press, unlike busy on BulbStart, is a failure: the exposure does not start and one
    // error event is posted.
    sim::InjectFailure("EdsSendCommand", EDS_ERR_DEVICE_BUSY_RELEASE, 2, kPress);
    cam.Release();
    EXPECT_FALSE(cam.m_bulbActive);
    const std::vector<ReceivedEvent> events = recorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WM_HW_ERROR);
    EXPECT_EQ(events[0].value, static_cast<int>(EDS_ERR_DEVICE_BUSY_RELEASE));
}

TEST_F(ReleaseTest, BulbModeWithoutLiveViewTakesANormalShot)
{
    // A 30D in bulb mode still takes an ordinary picture through the worker.
    CCamera& cam = ConnectTo("Canon EOS 30D");
    cam.m_bulbMode = true;
    cam.Release();
    cam.WaitForReleaseWorkers();
    EXPECT_EQ(Commands(), (CommandList{{kEdsCameraCommand_TakePicture, 0}}));
}

TEST_F(ReleaseTest, ShutterStates)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // Both states report success. Shutter(1) sends only the press, while Shutter(0) also sends one
    // UIUnLock status command.
    EXPECT_TRUE(cam.Shutter(1));
    EXPECT_EQ(Commands(), (CommandList{{kPress, 1}}));
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand"), 0);
    sim::ClearCallLog();
    EXPECT_TRUE(cam.Shutter(0));
    EXPECT_EQ(Commands(), (CommandList{{kPress, 0}}));
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 1);
}

TEST_F(ReleaseTest, NothingWithoutACamera)
{
    // The camera object never connected, so Release, Preview and Shutter send nothing and Shutter
    // reports false.
    CCamera& cam = MakeCamera();
    sim::ClearCallLog();
    cam.Release();
    cam.Preview();
    EXPECT_FALSE(cam.Shutter(1));
    EXPECT_TRUE(sim::CallLog().empty());
}

}  // namespace
