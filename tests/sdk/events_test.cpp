// Camera list, event delivery, handler removal, failure injection and the
// call log, bulb exposures and state events.
#include "sdk_fixture.h"
#include "common/wait.h"

#include <cstdlib>
#include <thread>

namespace {

// This fixture adds nothing to SimTest and only groups these tests.
class Events : public SimTest {};

// Cameras attached before EdsInitializeSDK are listed in the order they were attached. Port names
// count from one: index 0 gives "usb:1" and index 1 gives "usb:2". EdsRelease returns the
// remaining count, so 0 means the last reference went away. Index 2, one past the end, gives
// EDS_ERR_INVALID_INDEX.
TEST_F(Events, AttachedCamerasAreListedWithTheirDescriptions)
{
    sim::AttachCamera("Canon EOS 7D");
    sim::AttachCamera("Canon EOS 40D");
    ASSERT_EQ(EDS_ERR_OK, EdsInitializeSDK());
    EdsCameraListRef list = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsGetCameraList(&list));
    EdsUInt32 count = 0;
    ASSERT_EQ(EDS_ERR_OK, EdsGetChildCount(list, &count));
    ASSERT_EQ(2u, count);
    const char* expected[] = {"Canon EOS 7D", "Canon EOS 40D"};
    for (EdsInt32 i = 0; i < 2; ++i) {
        EdsCameraRef cam = nullptr;
        ASSERT_EQ(EDS_ERR_OK, EdsGetChildAtIndex(list, i, &cam));
        EdsDeviceInfo info;
        ASSERT_EQ(EDS_ERR_OK, EdsGetDeviceInfo(cam, &info));
        EXPECT_STREQ(expected[i], info.szDeviceDescription);
        EXPECT_EQ("usb:" + std::to_string(i + 1), std::string(info.szPortName));
        EXPECT_EQ(0u, EdsRelease(cam));
    }
    EdsCameraRef none = nullptr;
    EXPECT_EQ(EDS_ERR_INVALID_INDEX, EdsGetChildAtIndex(list, 2, &none));
    EXPECT_EQ(0u, EdsRelease(list));
}

// These rows cover CALVEXA_SIM unset (one default 5D Mark III), "none" (no bodies), a comma list
// with a blank after the comma (both names, trimmed) and a single name.
TEST_F(Events, EnvironmentChoosesTheBodies)
{
    struct Row {
        const char* value;  // null: unset
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {nullptr, {"Canon EOS 5D Mark III"}},
        {"none", {}},
        {"Canon EOS 7D, Canon EOS 40D", {"Canon EOS 7D", "Canon EOS 40D"}},
        {"Canon EOS REBEL T3i", {"Canon EOS REBEL T3i"}},
    };
    // The old value is copied into a string at once, because the pointer getenv returns may not
    // survive the later setenv calls.
    const char* saved = std::getenv("CALVEXA_SIM");
    std::string keep = saved ? saved : "";
    for (const Row& row : rows) {
        // Each row starts from a fresh simulator. Reset switches the call log off (see
        // CallsAreLoggedOnlyWhileTheLogIsOn), so it is switched back on.
        sim::Reset();
        sim::RecordCalls(true);
        if (row.value)
            setenv("CALVEXA_SIM", row.value, 1);
        else
            unsetenv("CALVEXA_SIM");
        // Reads the CALVEXA_SIM value just set for this row.
        sim::AttachFromEnvironment();
        std::vector<std::string> names;
        // Results are not checked here. With "none" the count stays 0 and no names are collected.
        EdsInitializeSDK();
        EdsCameraListRef list = nullptr;
        EdsGetCameraList(&list);
        EdsUInt32 count = 0;
        EdsGetChildCount(list, &count);
        for (EdsUInt32 i = 0; i < count; ++i) {
            EdsCameraRef cam = nullptr;
            EdsGetChildAtIndex(list, static_cast<EdsInt32>(i), &cam);
            EdsDeviceInfo info;
            EdsGetDeviceInfo(cam, &info);
            names.push_back(info.szDeviceDescription);
            EdsRelease(cam);
        }
        EdsRelease(list);
        // An unset variable is labelled "(unset)" in the failure message, since row.value is null.
        EXPECT_EQ(row.names, names) << (row.value ? row.value : "(unset)");
    }
    // Restores CALVEXA_SIM as it was before the test, or unsets it if it was absent.
    if (saved)
        setenv("CALVEXA_SIM", keep.c_str(), 1);
    else
        unsetenv("CALVEXA_SIM");
}

// CALVEXA_SIM_SHOTS sets the shotsFolder knob, blanks included. "none" at the same time leaves no
// camera attached.
TEST_F(Events, EnvironmentNamesTheShotsFolder)
{
    const char* saved = std::getenv("CALVEXA_SIM_SHOTS");
    std::string keep = saved ? saved : "";
    setenv("CALVEXA_SIM_SHOTS", "/tmp/some shots", 1);
    setenv("CALVEXA_SIM", "none", 1);
    sim::AttachFromEnvironment();
    EXPECT_EQ("/tmp/some shots", sim::GetKnobs().shotsFolder);
    EXPECT_TRUE(sim::AttachedCameras().empty());
    unsetenv("CALVEXA_SIM");
    if (saved)
        setenv("CALVEXA_SIM_SHOTS", keep.c_str(), 1);
    else
        unsetenv("CALVEXA_SIM_SHOTS");
}

// EdsInitializeSDK and EdsTerminateSDK can be repeated: each round lists, opens and closes the
// same body, and after termination EdsGetCameraList must fail.
TEST_F(Events, InitialiseAndTerminateMoreThanOnce)
{
    sim::AttachCamera("Canon EOS 6D");
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(EDS_ERR_OK, EdsInitializeSDK()) << "round " << round;
        EdsCameraListRef list = nullptr;
        ASSERT_EQ(EDS_ERR_OK, EdsGetCameraList(&list));
        EdsCameraRef cam = nullptr;
        ASSERT_EQ(EDS_ERR_OK, EdsGetChildAtIndex(list, 0, &cam));
        EdsRelease(list);
        ASSERT_EQ(EDS_ERR_OK, EdsOpenSession(cam));
        EXPECT_TRUE(sim::SessionOpen(1));
        EdsCloseSession(cam);
        EdsRelease(cam);
        ASSERT_EQ(EDS_ERR_OK, EdsTerminateSDK());
        EdsCameraListRef after = nullptr;
        EXPECT_NE(EDS_ERR_OK, EdsGetCameraList(&after)) << "round " << round;
    }
}

// Trace of the live count: the camera gives 1, a retain and release brings it back to 1, a stream
// gives 2 and an evf image on it gives 3. Releasing the stream drops the count to 2, and releasing
// the image drops it to 1. Afterwards the stream handle is rejected on use, and a further release
// returns 0xFFFFFFFF.
TEST_F(Events, ReferencesAreCountedAndCheckedOnUse)
{
    Open();
    EXPECT_EQ(1, sim::LiveReferences());
    EXPECT_EQ(2u, EdsRetain(camera_));
    EXPECT_EQ(1u, EdsRelease(camera_));
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStream(16, &stream));
    EdsEvfImageRef image = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateEvfImageRef(stream, &image));
    EXPECT_EQ(3, sim::LiveReferences());
    // The image keeps its stream usable after the program let go of it.
    EXPECT_EQ(0u, EdsRelease(stream));
    EXPECT_EQ(2, sim::LiveReferences());
    EXPECT_EQ(0u, EdsRelease(image));
    EXPECT_EQ(1, sim::LiveReferences());
    EdsUInt64 length = 0;
    EXPECT_EQ(EDS_ERR_INVALID_HANDLE, EdsGetLength(stream, &length));
    EXPECT_EQ(0xFFFFFFFFu, EdsRelease(stream));
}

// A property handler that holds the delivering thread until the test sets release. mu guards
// entered, release and removedWhileRunning. removed is atomic because the remover thread sets it
// without the mutex.
struct Blocking {
    std::mutex mu;
    std::condition_variable cv;
    bool entered = false;
    bool release = false;
    std::atomic<bool> removed{false};
    bool removedWhileRunning = false;
    // Signals entry, then waits for release. It then records whether the remover had already
    // returned, which is true only if removal did not wait for this callback.
    static EdsError Handler(EdsPropertyEvent, EdsPropertyID, EdsUInt32, EdsVoid* context)
    {
        auto* self = static_cast<Blocking*>(context);
        std::unique_lock<std::mutex> lk(self->mu);
        self->entered = true;
        self->cv.notify_all();
        self->cv.wait(lk, [&] { return self->release; });
        self->removedWhileRunning = self->removed;
        return EDS_ERR_OK;
    }
};

// Removing a handler while its callback runs must block until that callback returns.
TEST_F(Events, RemovingAHandlerWaitsForTheRunningCallback)
{
    Open();
    Blocking b;
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, Blocking::Handler, &b));
    // Delivery happens on another thread, so the test waits, bounded by kStateWaitBound, until the
    // handler has entered.
    sim::PostPropertyEvent(id_, kEdsPropertyEvent_PropertyChanged, kEdsPropID_Tv);
    {
        std::unique_lock<std::mutex> lk(b.mu);
        ASSERT_TRUE(b.cv.wait_for(lk, kStateWaitBound, [&] { return b.entered; }));
    }
    // The removal runs on its own thread, because it is expected to block while the callback is
    // held.
    std::thread remover([&] {
        EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, nullptr, nullptr);
        b.removed = true;
    });
    // Give the remover every chance to return early if it did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        // release is set under the mutex so the handler's wait predicate cannot miss it.
        std::lock_guard<std::mutex> lk(b.mu);
        b.release = true;
    }
    b.cv.notify_all();
    remover.join();
    // False shows the remover was still blocked when the callback went on.
    EXPECT_FALSE(b.removedWhileRunning);
    EXPECT_TRUE(b.removed);
}

// A state handler that removes itself from inside its own callback. Removal there must not wait
// for the callback it is called from.
struct SelfRemoving {
    EdsCameraRef camera = nullptr;
    std::atomic<int> calls{0};
    static EdsError Handler(EdsStateEvent, EdsUInt32, EdsVoid* context)
    {
        auto* self = static_cast<SelfRemoving*>(context);
        ++self->calls;
        EdsSetCameraStateEventHandler(self->camera, kEdsStateEvent_All, nullptr, nullptr);
        return EDS_ERR_OK;
    }
};

// Two events are posted, but the first callback removes the handler, so the second reaches nobody
// and calls stays at 1. WaitIdle lets both deliveries finish first.
TEST_F(Events, AHandlerMayRemoveItselfWithoutDeadlock)
{
    Open();
    SelfRemoving s;
    s.camera = camera_;
    ASSERT_EQ(EDS_ERR_OK, EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, SelfRemoving::Handler, &s));
    sim::PostStateEvent(id_, kEdsStateEvent_WillSoonShutDown, 0);
    sim::PostStateEvent(id_, kEdsStateEvent_WillSoonShutDown, 0);
    ASSERT_TRUE(sim::WaitIdle());
    EXPECT_EQ(1, s.calls.load());
}

// Records each state event with its parameter and the thread that delivered it. The vectors are
// guarded by mu, and cv wakes WaitFor.
struct StateLog {
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::pair<EdsStateEvent, EdsUInt32>> seen;
    std::vector<std::thread::id> threads;
    static EdsError Handler(EdsStateEvent event, EdsUInt32 param, EdsVoid* context)
    {
        auto* self = static_cast<StateLog*>(context);
        std::lock_guard<std::mutex> lk(self->mu);
        self->seen.push_back({event, param});
        self->threads.push_back(std::this_thread::get_id());
        self->cv.notify_all();
        return EDS_ERR_OK;
    }
    // Counts the recorded events of one kind under the lock.
    size_t Count(EdsStateEvent event)
    {
        std::lock_guard<std::mutex> lk(mu);
        size_t n = 0;
        for (auto& s : seen)
            n += s.first == event;
        return n;
    }
    // Waits up to kStateWaitBound for at least n events of one kind. It returns false on timeout,
    // since wait_for with a predicate returns the predicate's value.
    bool WaitFor(EdsStateEvent event, size_t n)
    {
        std::unique_lock<std::mutex> lk(mu);
        return cv.wait_for(lk, kStateWaitBound, [&] {
            size_t c = 0;
            for (auto& s : seen)
                c += s.first == event;
            return c >= n;
        });
    }
};

// The camera is unplugged while a callback of it runs: its owner taking the
// handlers away (as it does before it goes) still waits for that callback,
// and the Shutdown queued behind it reaches nobody. Installing a handler on
// the unplugged camera fails.
TEST_F(Events, HandlersOfAnUnpluggedCameraAreRemovedAfterTheRunningCallback)
{
    Open();
    Blocking b;
    StateLog log;
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, Blocking::Handler, &b));
    ASSERT_EQ(EDS_ERR_OK, EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, StateLog::Handler, &log));
    sim::PostPropertyEvent(id_, kEdsPropertyEvent_PropertyChanged, kEdsPropID_Tv);
    {
        std::unique_lock<std::mutex> lk(b.mu);
        ASSERT_TRUE(b.cv.wait_for(lk, kStateWaitBound, [&] { return b.entered; }));
    }
    sim::DetachCamera(id_);
    // Both results start at a non-OK sentinel, so an assignment that never happened cannot pass as
    // EDS_ERR_OK.
    EdsError removed[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    std::thread remover([&] {
        removed[0] = EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, nullptr, nullptr);
        removed[1] = EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, nullptr, nullptr);
        b.removed = true;
    });
    // Give the remover every chance to return early if it did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> lk(b.mu);
        b.release = true;
    }
    b.cv.notify_all();
    remover.join();
    // The callback has returned once nothing runs any more.
    ASSERT_TRUE(sim::WaitIdle());
    EXPECT_FALSE(b.removedWhileRunning);
    EXPECT_EQ(EDS_ERR_OK, removed[0]);
    EXPECT_EQ(EDS_ERR_OK, removed[1]);
    {
        std::lock_guard<std::mutex> lk(log.mu);
        // The Shutdown that detaching queues found its handler already removed.
        EXPECT_TRUE(log.seen.empty());
    }
    // The detached camera refuses a new handler with EDS_ERR_COMM_DISCONNECTED.
    EXPECT_EQ(EDS_ERR_COMM_DISCONNECTED,
              EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, StateLog::Handler, &log));
}

// In deterministic mode, posted events wait even past WaitIdle. DrainEvents then delivers them in
// posting order on the calling thread and returns how many it delivered. A second drain finds
// none.
TEST_F(Events, DeterministicModeQueuesUntilDrained)
{
    Open();
    sim::SetDeterministic(true);
    StateLog log;
    ASSERT_EQ(EDS_ERR_OK, EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, StateLog::Handler, &log));
    const std::pair<EdsStateEvent, EdsUInt32> posted[] = {
        {kEdsStateEvent_CaptureError, 0x8D01},
        {kEdsStateEvent_JobStatusChanged, 1},
        {kEdsStateEvent_WillSoonShutDown, 0},
        {kEdsStateEvent_Shutdown, 0},
    };
    for (auto& p : posted)
        sim::PostStateEvent(id_, p.first, p.second);
    ASSERT_TRUE(sim::WaitIdle());
    EXPECT_TRUE(log.seen.empty());
    EXPECT_EQ(4, sim::DrainEvents());
    ASSERT_EQ(4u, log.seen.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(posted[i], log.seen[i]) << "event " << i;
        EXPECT_EQ(std::this_thread::get_id(), log.threads[i]) << "event " << i;
    }
    EXPECT_EQ(0, sim::DrainEvents());
}

// Each row injects one EdsSendCommand failure: an error, a count (-1 for always) and a filter
// argument (-1 for any command, otherwise a command id). The row then checks every step's result,
// the shots taken and the call log. In "twice" the two failures go to extend and then take, and
// the third step succeeds. In "only the chosen command" the filter lets extend pass.
TEST_F(Events, InjectedFailuresHitExactlyTheChosenCalls)
{
    Open();
    sim::SetDeterministic(true);
    struct Step {
        EdsCameraCommand command;
        EdsError expected;
    };
    struct Row {
        const char* name;
        EdsError error;
        int times;
        int64_t arg;
        std::vector<Step> steps;
    };
    const uint32_t take = kEdsCameraCommand_TakePicture, extend = kEdsCameraCommand_ExtendShutDownTimer;
    const Row rows[] = {
        {"once", 0x8D01, 1, -1, {{take, 0x8D01}, {take, EDS_ERR_OK}}},
        {"twice", EDS_ERR_DEVICE_BUSY, 2, -1,
         {{extend, EDS_ERR_DEVICE_BUSY}, {take, EDS_ERR_DEVICE_BUSY}, {take, EDS_ERR_OK}}},
        {"only the chosen command", 0xAD19, 1, take,
         {{extend, EDS_ERR_OK}, {take, 0xAD19}, {take, EDS_ERR_OK}}},
        {"always", EDS_ERR_COMM_DISCONNECTED, -1, extend,
         {{extend, EDS_ERR_COMM_DISCONNECTED}, {take, EDS_ERR_OK}, {extend, EDS_ERR_COMM_DISCONNECTED},
          {extend, EDS_ERR_COMM_DISCONNECTED}}},
    };
    for (const Row& row : rows) {
        // Failures and the log are cleared per row, so each row's log holds only its own steps.
        sim::ClearFailures();
        sim::ClearCallLog();
        int shotsBefore = sim::ShotsTaken(id_);
        int expectedShots = 0;
        sim::InjectFailure("EdsSendCommand", row.error, row.times, row.arg);
        for (const Step& s : row.steps) {
            EXPECT_EQ(s.expected, EdsSendCommand(camera_, s.command, 0)) << row.name;
            // Only a take that succeeds counts as a shot. In "once", just the second step adds
            // one.
            expectedShots += s.command == take && s.expected == EDS_ERR_OK;
        }
        // A failed call has no effect.
        EXPECT_EQ(shotsBefore + expectedShots, sim::ShotsTaken(id_)) << row.name;
        std::vector<sim::CallRecord> log = sim::CallLog();
        ASSERT_EQ(row.steps.size(), log.size()) << row.name;
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ("EdsSendCommand", log[i].call) << row.name;
            EXPECT_EQ((std::vector<int64_t>{1, row.steps[i].command, 0}), log[i].args) << row.name;
            // The logged result is the injected error when one fired, so the log shows failures
            // too.
            EXPECT_EQ(row.steps[i].expected, log[i].result) << row.name << " step " << i;
        }
    }
    // Clears the last row's "always" failure, checks calls work again, then drains events left
    // queued in deterministic mode.
    sim::ClearFailures();
    EXPECT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, extend, 0));
    sim::DrainEvents();
}

// A failure filtered on a property id hits only reads of that id. The failing read leaves the
// caller's buffer untouched, as the 0xABCDEF sentinel shows. Failed calls are still counted: 2
// SaveTo reads plus 1 Tv read make 3.
TEST_F(Events, FailureFilterOnAPropertyId)
{
    Open();
    sim::InjectFailure("EdsGetPropertyData", EDS_ERR_DEVICE_BUSY, 1, kEdsPropID_SaveTo);
    EdsError e = EDS_ERR_OK;
    GetU32(kEdsPropID_Tv, &e);
    EXPECT_EQ(EDS_ERR_OK, e);
    uint32_t v = 0xABCDEF;
    EXPECT_EQ(EDS_ERR_DEVICE_BUSY, EdsGetPropertyData(camera_, kEdsPropID_SaveTo, 0, 4, &v));
    EXPECT_EQ(0xABCDEFu, v);
    EXPECT_EQ(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_SaveTo, 0, 4, &v));
    EXPECT_EQ(2, sim::CountCalls("EdsGetPropertyData", kEdsPropID_SaveTo));
    EXPECT_EQ(3, sim::CountCalls("EdsGetPropertyData"));
    EXPECT_EQ(1, sim::CountCalls("EdsGetPropertyData", kEdsPropID_Tv));
}

// A property write is logged with the value written as its last argument, after the size of 4
// bytes.
TEST_F(Events, WritesAreLoggedWithTheirValue)
{
    Open();
    sim::ClearCallLog();
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, 2));
    std::vector<sim::CallRecord> log = sim::CallLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ((std::vector<int64_t>{1, kEdsPropID_SaveTo, 0, 4, 2}), log[0].args);
}

// A running program makes calls without end and never reads the log: it is
// kept only while switched on, and Reset switches it off.
TEST_F(Events, CallsAreLoggedOnlyWhileTheLogIsOn)
{
    // Switching the log off also empties it. After Reset it stays off until switched on, as the
    // checks below show.
    Open();
    sim::RecordCalls(false);
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, 2));
    EXPECT_TRUE(sim::CallLog().empty());
    sim::RecordCalls(true);
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, 1));
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_SaveTo), 1);
    sim::RecordCalls(false);
    EXPECT_TRUE(sim::CallLog().empty()) << "switched off, the log is emptied";

    EdsCloseSession(camera_);
    EdsRelease(camera_);
    camera_ = nullptr;
    EdsTerminateSDK();
    sim::Reset();
    Open();
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, 2));
    EXPECT_TRUE(sim::CallLog().empty()) << "off after Reset";
}

// Bulb needs AE mode 4. While exposing, the body sends tick events numbered 1, 2, 3 and so on, and
// refuses a picture as busy. Ending the exposure delivers one file, as a transfer request because
// SaveTo is the host. The final count check shows no tick arrives after the end.
TEST_F(Events, BulbTicksUntilTheEnd)
{
    Open();
    sim::Knobs knobs = sim::GetKnobs();
    knobs.bulbTick = std::chrono::milliseconds(5);
    sim::SetKnobs(knobs);
    StateLog log;
    ObjectSink files;
    ASSERT_EQ(EDS_ERR_OK, EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, StateLog::Handler, &log));
    ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &files));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, kEdsSaveTo_Host));

    // Not in bulb mode: refused.
    EXPECT_NE(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_BulbStart, 0));
    sim::SetPropertyValue(id_, kEdsPropID_AEMode, 4);
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_BulbStart, 0));
    EXPECT_TRUE(sim::BulbActive(id_));
    ASSERT_TRUE(log.WaitFor(kEdsStateEvent_BulbExposureTime, 3));
    EXPECT_EQ(EDS_ERR_DEVICE_BUSY, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_BulbEnd, 0));
    EXPECT_FALSE(sim::BulbActive(id_));
    ASSERT_TRUE(files.WaitFor(1));
    ASSERT_TRUE(sim::WaitIdle());
    std::vector<EdsUInt32> ticks;
    {
        std::lock_guard<std::mutex> lk(log.mu);
        for (auto& s : log.seen)
            if (s.first == kEdsStateEvent_BulbExposureTime)
                ticks.push_back(s.second);
    }
    // Ticks must be consecutive from 1: the i-th recorded tick carries i + 1.
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(i + 1, ticks[i]);
    size_t count = ticks.size();
    ASSERT_TRUE(sim::WaitIdle());
    EXPECT_EQ(count, log.Count(kEdsStateEvent_BulbExposureTime));
    EXPECT_EQ(kEdsObjectEvent_DirItemRequestTransfer, files.items[0].event);
}

// In bulb mode, a full press (3) after a half press (1) opens the exposure and gives no file.
// Letting go (0) closes it and delivers the file, here as DirItemCreated.
TEST_F(Events, HeldShutterOpensAndClosesABulbExposure)
{
    Open("Canon EOS 7D");
    sim::Knobs knobs = sim::GetKnobs();
    knobs.bulbTick = std::chrono::milliseconds(5);
    sim::SetKnobs(knobs);
    StateLog log;
    ObjectSink files;
    ASSERT_EQ(EDS_ERR_OK, EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, StateLog::Handler, &log));
    ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &files));
    sim::SetPropertyValue(id_, kEdsPropID_AEMode, 4);
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 1));
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 3));
    ASSERT_TRUE(log.WaitFor(kEdsStateEvent_BulbExposureTime, 2));
    EXPECT_TRUE(files.items.empty());
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 0));
    ASSERT_TRUE(files.WaitFor(1));
    EXPECT_EQ(kEdsObjectEvent_DirItemCreated, files.items[0].event);
    ASSERT_TRUE(sim::WaitIdle());
}

// With drive mode 5 a held full press keeps shooting every burstInterval. Once let go, the count
// stays put across the 30 ms wait. One file arrives per shot, and the second file is named
// IMG_0002.JPG.
TEST_F(Events, HeldShutterInContinuousDriveShootsABurst)
{
    Open();
    sim::Knobs knobs = sim::GetKnobs();
    knobs.burstInterval = std::chrono::milliseconds(5);
    knobs.shotDelay = std::chrono::milliseconds(1);
    sim::SetKnobs(knobs);
    ObjectSink files;
    ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &files));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_DriveMode, 5));
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 3));
    EXPECT_EQ(3u, sim::ShutterState(id_));
    ASSERT_TRUE(files.WaitFor(3));
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 0));
    int shots = sim::ShotsTaken(id_);
    ASSERT_TRUE(sim::WaitIdle());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(sim::WaitIdle());
    EXPECT_EQ(shots, sim::ShotsTaken(id_));
    EXPECT_EQ(static_cast<size_t>(shots), files.items.size());
    EXPECT_EQ("IMG_0002.JPG", files.items[1].name);
}

// Going back from a full press to a half press ends the shot, exposure or burst but keeps focus
// (state 1). Shots add up over the two clicks: single shot gives exactly click, continuous gives
// at least click. The 40 ms wait checks nothing more comes.
TEST_F(Events, HalfPressAfterAFullPressLetsGoOfIt)
{
    struct Row {
        const char* what;
        uint32_t aeMode;  // 4: bulb
        uint32_t drive;   // 5: continuous
    };
    const Row rows[] = {{"single shot", 1, 0}, {"bulb", 4, 0}, {"continuous drive", 1, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sim::Reset();
        sim::RecordCalls(true);
        Open("Canon EOS 7D");
        sim::SetDeterministic(true);
        sim::Knobs knobs = sim::GetKnobs();
        knobs.burstInterval = std::chrono::milliseconds(5);
        knobs.bulbTick = std::chrono::milliseconds(5);
        sim::SetKnobs(knobs);
        sim::SetPropertyValue(id_, kEdsPropID_AEMode, row.aeMode, false);
        ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_DriveMode, row.drive));
        // Two clicks of a press-and-hold button: full press, back to half.
        for (int click = 1; click <= 2; ++click) {
            ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 1));
            ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 3));
            if (row.aeMode == 4) {
                EXPECT_TRUE(sim::BulbActive(id_));
            }
            ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 1));
            EXPECT_EQ(1u, sim::ShutterState(id_)) << "focus stays";
            EXPECT_FALSE(sim::BulbActive(id_));
            const int shots = sim::ShotsTaken(id_);
            if (row.drive == 0) {
                EXPECT_EQ(click, shots);
            } else {
                EXPECT_GE(shots, click);
            }
            // No burst goes on after the press ended.
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            EXPECT_EQ(shots, sim::ShotsTaken(id_));
            sim::DrainEvents();
        }
        ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 0));
        sim::DrainEvents();
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        camera_ = nullptr;
        EdsTerminateSDK();
    }
}

// PressShutterButton works only on some bodies. Where it is refused, all three presses give
// EDS_ERR_NOT_SUPPORTED and no shot is taken. Each row detaches its body at the end.
TEST_F(Events, PressShutterOnlyOnBodiesThatHaveIt)
{
    struct Row {
        const char* model;
        EdsError press;
    };
    const Row rows[] = {
        {"Canon EOS 5D Mark III", EDS_ERR_OK},
        {"Canon EOS 40D", EDS_ERR_NOT_SUPPORTED},
        {"Canon EOS 20D", EDS_ERR_NOT_SUPPORTED},
        {"Canon EOS REBEL T3i", EDS_ERR_OK},
    };
    for (const Row& row : rows) {
        Open(row.model);
        sim::SetDeterministic(true);
        EXPECT_EQ(row.press, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 1)) << row.model;
        EXPECT_EQ(row.press, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 3)) << row.model;
        EXPECT_EQ(row.press, EdsSendCommand(camera_, kEdsCameraCommand_PressShutterButton, 0)) << row.model;
        EXPECT_EQ(row.press == EDS_ERR_OK ? 1 : 0, sim::ShotsTaken(id_)) << row.model;
        sim::DrainEvents();
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        camera_ = nullptr;
        sim::DetachCamera(id_);
    }
}

// Status commands set and clear the lock state seen by UiLocked. A status command number outside
// the two used here is refused.
TEST_F(Events, UiLockFollowsTheStatusCommands)
{
    Open("Canon EOS 20D");
    EXPECT_FALSE(sim::UiLocked(id_));
    EXPECT_EQ(EDS_ERR_OK, EdsSendStatusCommand(camera_, kEdsCameraStatusCommand_UILock, 0));
    EXPECT_TRUE(sim::UiLocked(id_));
    EXPECT_EQ(EDS_ERR_OK, EdsSendStatusCommand(camera_, kEdsCameraStatusCommand_UIUnLock, 0));
    EXPECT_FALSE(sim::UiLocked(id_));
    EXPECT_NE(EDS_ERR_OK, EdsSendStatusCommand(camera_, 7, 0));
}

// Detaching sends the program a Shutdown state event. After it, calls on the camera give
// EDS_ERR_COMM_DISCONNECTED, and the body is gone from the attached list.
TEST_F(Events, DetachingTellsTheProgramAndEndsTheCamera)
{
    Open();
    StateLog log;
    ASSERT_EQ(EDS_ERR_OK, EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, StateLog::Handler, &log));
    sim::DetachCamera(id_);
    ASSERT_TRUE(log.WaitFor(kEdsStateEvent_Shutdown, 1));
    EXPECT_EQ(EDS_ERR_COMM_DISCONNECTED, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
    EXPECT_TRUE(sim::AttachedCameras().empty());
}

// SetDelay makes every EdsSendCommand take at least the set 30 ms before it returns.
TEST_F(Events, CallsWaitForTheirDelay)
{
    Open();
    sim::SetDelay("EdsSendCommand", std::chrono::milliseconds(30));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_ExtendShutDownTimer, 0));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
