// The property and state callbacks and the events they post.
#include "session_fixture.h"

namespace {

using EventsTest = SessionTest;

// One row of the state-event table: the event and parameter the simulator sends, the event type
// the session must post for it, and the value that posted event must carry.
struct StateCase {
    EdsStateEvent event;
    uint32_t param;
    wxEventType posted;  // wxEVT_NULL: nothing
    int value;
};

TEST_F(EventsTest, StateEventsArriveOnTheGuiThread)
{
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    (void)cam;
    // Delivered by the simulator's own thread, as a camera would.
    sim::SetDeterministic(false);
    // The two capture-error rows show that the parameter decides: 0x8D01 is posted with its own
    // code as value, while 0xAD19 posts nothing. Job status and bulb time pass their parameter
    // through. Will-soon-shut-down and AF result post nothing, and shutdown posts with value 0.
    const StateCase cases[] = {
        {kEdsStateEvent_CaptureError, 0x8D01, WM_HW_ERROR, 0x8D01},
        {kEdsStateEvent_CaptureError, 0xAD19, wxEVT_NULL, 0},
        {kEdsStateEvent_JobStatusChanged, 5, WM_JOB_STATUS, 5},
        {kEdsStateEvent_BulbExposureTime, 3, WM_BULB_TIME, 3},
        {kEdsStateEvent_WillSoonShutDown, 0, wxEVT_NULL, 0},
        {kEdsStateEvent_AfResult, 1, wxEVT_NULL, 0},
        {kEdsStateEvent_Shutdown, 0, WM_CAMERA_SHUTDOWN, 0},
    };
    for (const StateCase& c : cases) {
        sim::PostStateEvent(body, c.event, c.param);
        // WaitIdle must succeed before Take because delivery runs on another thread. Without it,
        // the recorder could be read before the callback had run.
        ASSERT_TRUE(sim::WaitIdle());
        const std::vector<ReceivedEvent> events = recorder.Take();
        // A row that posts nothing must leave the recorder empty, so a stray event cannot slip
        // into the next row's check.
        if (c.posted == wxEVT_NULL) {
            EXPECT_TRUE(events.empty()) << std::hex << c.event << " " << c.param;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << std::hex << c.event;
        EXPECT_EQ(events[0].type, c.posted) << std::hex << c.event;
        EXPECT_EQ(events[0].value, c.value) << std::hex << c.event;
        // The callback runs on the simulator's thread, yet the event must be received on the GUI
        // thread, so the session has to hand it across.
        EXPECT_TRUE(events[0].onMainThread);
    }
    // Counted over the whole table: the seven events together send exactly one ExtendShutDownTimer
    // command.
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_ExtendShutDownTimer), 1);
}

TEST_F(EventsTest, PropertyChangePostsItsId)
{
    ConnectTo("Canon EOS 7D");
    // The value of the posted event is the id of the changed property, here Av.
    sim::PostPropertyEvent(body, kEdsPropertyEvent_PropertyChanged, kEdsPropID_Av);
    sim::DrainEvents();
    const std::vector<ReceivedEvent> events = recorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WM_UPDATE_SETTINGS);
    EXPECT_EQ(events[0].value, static_cast<int>(kEdsPropID_Av));
}

TEST_F(EventsTest, BusyOrDownloadingDropsPropertyEvents)
{
    CCamera& cam = ConnectTo("Canon EOS 6D");
    // While the host is busy, both property changes are dropped before the session updates its own
    // recording and movie-mode flags, not only before an event is posted.
    host.SetBusy(true);
    sim::SetPropertyValue(body, kEdsPropID_Record, 4);
    sim::SetPropertyValue(body, kEdsPropID_Evf_Mode, 2);
    sim::DrainEvents();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FALSE(cam.m_recording);
    EXPECT_FALSE(cam.m_movieMode);

    host.SetBusy(false);
    // Downloading alone, with the host no longer busy, drops the event as well.
    cam.Downloading(true);
    sim::PostPropertyEvent(body, kEdsPropertyEvent_PropertyChanged, kEdsPropID_Av);
    sim::DrainEvents();
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(EventsTest, RecordChangesFollowTheCamera)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // Record value 4 sets m_recording. Other events may come first, but the last one posted must
    // name the Record property; value 0 clears the flag again.
    sim::SetPropertyValue(body, kEdsPropID_Record, 4);
    sim::DrainEvents();
    EXPECT_TRUE(cam.m_recording);
    const std::vector<ReceivedEvent> events = recorder.Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, WM_UPDATE_SETTINGS);
    EXPECT_EQ(events.back().value, static_cast<int>(kEdsPropID_Record));
    sim::SetPropertyValue(body, kEdsPropID_Record, 0);
    sim::DrainEvents();
    EXPECT_FALSE(cam.m_recording);
}

TEST_F(EventsTest, EvfModeSetsMovieModeOnlyOnSomeBodies)
{
    struct Row {
        const char* model;
        bool follows;
    };
    // On the 6D and the 5D Mark II, Evf_Mode 2 turns on movie mode; the 7D leaves the flag
    // unchanged.
    const Row rows[] = {{"Canon EOS 6D", true}, {"Canon EOS 5D Mark II", true}, {"Canon EOS 7D", false}};
    for (const Row& row : rows) {
        // FreshSimulator and camera.reset keep each row's body and session apart.
        FreshSimulator();
        CCamera& cam = ConnectTo(row.model);
        sim::SetPropertyValue(body, kEdsPropID_Evf_Mode, 2);
        sim::DrainEvents();
        EXPECT_EQ(cam.m_movieMode, row.follows) << row.model;
        camera.reset();
    }
}

TEST_F(EventsTest, DescriptionChangesForAllProperties)
{
    struct Row {
        const char* model;
        bool posts;
    };
    const Row rows[] = {{"Canon EOS 7D", true},
                        {"Canon EOS-1D Mark II", false},
                        {"Canon EOS-1D Mark II N", false},
                        {"Canon EOS-1Ds Mark II", false}};
    for (const Row& row : rows) {
        FreshSimulator();
        ConnectTo(row.model);
        // An Unknown and an Av description change are both sent. On the 7D they give a single
        // settings update with value 0xFFFF, while the three 1D Mark II bodies post nothing for
        // either.
        sim::PostPropertyEvent(body, kEdsPropertyEvent_PropertyDescChanged, kEdsPropID_Unknown);
        sim::PostPropertyEvent(body, kEdsPropertyEvent_PropertyDescChanged, kEdsPropID_Av);
        sim::DrainEvents();
        const std::vector<ReceivedEvent> events = recorder.Take();
        if (row.posts) {
            ASSERT_EQ(events.size(), 1u) << row.model;
            EXPECT_EQ(events[0].type, WM_UPDATE_SETTINGS);
            EXPECT_EQ(events[0].value, 0xFFFF);
        } else {
            EXPECT_TRUE(events.empty()) << row.model;
        }
        camera.reset();
    }
}

TEST_F(EventsTest, EventTypesAreNumberedInOrder)
{
    const wxEventType types[] = {WM_STARTUP,    WM_UPDATE_SETTINGS, WM_CAMERA_SHUTDOWN,  WM_HW_ERROR,
                                 WM_JOB_STATUS, WM_BULB_TIME,       WM_RELEASE_PROGRESS, WM_DISPLAY_IMAGE};
    // Starting at 1 and comparing neighbours requires the eight types to be strictly increasing in
    // the listed order.
    for (size_t i = 1; i < sizeof types / sizeof types[0]; ++i)
        EXPECT_LT(types[i - 1], types[i]);
}

// Workers and callbacks still running when the camera is deleted must not
// touch it afterwards.
TEST_F(EventsTest, DeleteWhileWorkersAndCallbacksRun)
{
    // Real threads make the race between deletion and pending callbacks possible. Tiny shots with
    // no delay keep the release workers short, so they overlap the reset.
    sim::SetDeterministic(false);
    sim::Knobs knobs = sim::GetKnobs();
    knobs.shotWidth = 64;
    knobs.shotHeight = 48;
    knobs.shotDelay = std::chrono::milliseconds(0);
    sim::SetKnobs(knobs);
    for (int round = 0; round < 20; ++round) {
        const sim::CameraId id = sim::AttachCamera("Canon EOS 40D");
        MakeCamera().Connect();
        // Three releases, each followed by a state event and a property event, are all still in
        // flight when the camera is reset.
        for (int i = 0; i < 3; ++i) {
            camera->Release();
            sim::PostStateEvent(id, kEdsStateEvent_JobStatusChanged, 1);
            sim::PostPropertyEvent(id, kEdsPropertyEvent_PropertyChanged, kEdsPropID_Av);
        }
        camera.reset();
        sim::DetachCamera(id);
        // Discards whatever was posted, so events do not build up across rounds.
        recorder.Take();
    }
    ASSERT_TRUE(sim::WaitIdle());
    // Zero live references once the simulator is idle shows that no worker or callback kept hold
    // of a deleted camera or body.
    EXPECT_EQ(sim::LiveReferences(), 0);
}

}  // namespace
