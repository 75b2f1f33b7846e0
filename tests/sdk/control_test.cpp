// Outside control of the simulator: the line parser as a table, and the
// reader thread on a named pipe and on a plain file.
#include "sdk_fixture.h"

#include "sdk/sim/sim_control.h"
#include "common/wait.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sim::ControlCommand;

// Counts the WillSoonShutDown events a camera delivers.
struct ShutdownWarnings {
    // Incremented on whatever thread the simulator delivers state events from, while the test
    // thread polls it through Eventually, so it is atomic.
    std::atomic<int> count{0};
    // Static so it can be passed as a plain function pointer to EdsSetCameraStateEventHandler. The
    // context is the ShutdownWarnings object given at registration. Every other event is ignored,
    // and the handler always answers EDS_ERR_OK.
    static EdsError Handler(EdsStateEvent event, EdsUInt32, EdsVoid* context)
    {
        if (event == kEdsStateEvent_WillSoonShutDown)
            ++static_cast<ShutdownWarnings*>(context)->count;
        return EDS_ERR_OK;
    }
};

// Each row gives a line, whether ParseControlLine accepts it, the kind it must produce and
// optional extra checks. Blank, whitespace-only and '#' lines are accepted as None. Keywords are
// case-sensitive ("FAIL" is refused). Call names must be full Eds names ("Download" is refused).
// Extra trailing words are refused.
TEST(ControlLine, ParsesEachCommandAndRefusesBadLines)
{
    // A refused row also expects kind None, so a refused line never leaves a half-filled command
    // kind behind.
    struct Row {
        const char* line;
        bool ok;
        ControlCommand::Kind kind;
        std::function<void(const ControlCommand&)> check;
    };
    // The refused "fail" rows cover these cases: count and error missing, a zero count, a
    // non-numeric count, a trailing letter on the error, a zero error, an unknown call name, and
    // one word too many after the optional argument.
    const Row rows[] = {
        {"", true, ControlCommand::None, nullptr},
        {"   \t", true, ControlCommand::None, nullptr},
        {"# a comment", true, ControlCommand::None, nullptr},
        {"fail EdsDownload 1 0x8C", true, ControlCommand::Fail,
         [](const ControlCommand& c) {
             // With no fifth word the argument is -1, and the count and the hex error are taken as
             // written.
             EXPECT_EQ("EdsDownload", c.call);
             EXPECT_EQ(1, c.times);
             EXPECT_EQ(0x8Cu, c.error);
             EXPECT_EQ(-1, c.arg);
         }},
        {"  fail EdsSendCommand always 129 0  ", true, ControlCommand::Fail,
         [](const ControlCommand& c) {
             // "always" is stored as times -1. The error may be decimal as well as hex. Leading
             // and trailing blanks around the line are dropped.
             EXPECT_EQ(-1, c.times);
             EXPECT_EQ(129u, c.error);
             EXPECT_EQ(0, c.arg);
         }},
        {"fail EdsDownload 3 0x8C 0x4", true, ControlCommand::Fail,
         [](const ControlCommand& c) {
             // The optional fifth word is the argument and is read as hex: "0x4" gives 4.
             EXPECT_EQ(3, c.times);
             EXPECT_EQ(4, c.arg);
         }},
        {"fail EdsDownload", false, ControlCommand::None, nullptr},
        {"fail EdsDownload 0 0x8C", false, ControlCommand::None, nullptr},
        {"fail EdsDownload x 0x8C", false, ControlCommand::None, nullptr},
        {"fail EdsDownload 1 0x8Cz", false, ControlCommand::None, nullptr},
        {"fail EdsDownload 1 0", false, ControlCommand::None, nullptr},
        {"fail Download 1 0x8C", false, ControlCommand::None, nullptr},
        {"fail EdsDownload 1 0x8C 1 2", false, ControlCommand::None, nullptr},
        {"clear", true, ControlCommand::Clear, [](const ControlCommand& c) { EXPECT_EQ("", c.call); }},
        {"clear EdsDownload", true, ControlCommand::Clear,
         [](const ControlCommand& c) { EXPECT_EQ("EdsDownload", c.call); }},
        {"clear Download", false, ControlCommand::None, nullptr},
        {"clear EdsDownload 1", false, ControlCommand::None, nullptr},
        {"delay EdsDownload 3000", true, ControlCommand::Delay,
         [](const ControlCommand& c) {
             // The delay is kept in milliseconds. The rows below show that 0 is accepted but a
             // negative or missing value is refused.
             EXPECT_EQ("EdsDownload", c.call);
             EXPECT_EQ(3000, c.delay.count());
         }},
        {"delay EdsDownload 0", true, ControlCommand::Delay, nullptr},
        {"delay EdsDownload -5", false, ControlCommand::None, nullptr},
        {"delay EdsDownload", false, ControlCommand::None, nullptr},
        {"detach", true, ControlCommand::Detach, [](const ControlCommand& c) { EXPECT_EQ("", c.name); }},
        {"detach Canon EOS 7D", true, ControlCommand::Detach,
         [](const ControlCommand& c) { EXPECT_EQ("Canon EOS 7D", c.name); }},
        {"attach   Canon EOS 7D \r", true, ControlCommand::Attach,
         [](const ControlCommand& c) { EXPECT_EQ("Canon EOS 7D", c.name); }},
        {"attach", false, ControlCommand::None, nullptr},
        {"card out", true, ControlCommand::CardOut, nullptr},
        {"card in", true, ControlCommand::CardIn, nullptr},
        {"card", false, ControlCommand::None, nullptr},
        {"card sideways", false, ControlCommand::None, nullptr},
        {"event WillSoonShutDown", true, ControlCommand::Event,
         [](const ControlCommand& c) {
             // An event can be given by name. When no parameter follows it, param defaults to 0.
             EXPECT_EQ(static_cast<uint32_t>(kEdsStateEvent_WillSoonShutDown), c.event);
             EXPECT_EQ(0u, c.param);
         }},
        {"event CaptureError 0x8D01", true, ControlCommand::Event,
         [](const ControlCommand& c) {
             // The parameter after the event name is read as hex.
             EXPECT_EQ(static_cast<uint32_t>(kEdsStateEvent_CaptureError), c.event);
             EXPECT_EQ(0x8D01u, c.param);
         }},
        {"event 0x302", true, ControlCommand::Event,
         [](const ControlCommand& c) { EXPECT_EQ(static_cast<uint32_t>(kEdsStateEvent_JobStatusChanged), c.event); }},
        {"event Lunch", false, ControlCommand::None, nullptr},
        {"event 0x101", false, ControlCommand::None, nullptr},
        {"undescribed 0x403", true, ControlCommand::Undescribed,
         [](const ControlCommand& c) { EXPECT_EQ(0x403, c.arg); }},
        {"undescribed all", true, ControlCommand::Undescribed, [](const ControlCommand& c) { EXPECT_EQ(-1, c.arg); }},
        {"undescribed", false, ControlCommand::None, nullptr},
        {"undescribed metering", false, ControlCommand::None, nullptr},
        {"described 0x403", true, ControlCommand::Described, [](const ControlCommand& c) { EXPECT_EQ(0x403, c.arg); }},
        {"described all", false, ControlCommand::None, nullptr},
        {"knob shotDelay 500", true, ControlCommand::Knob,
         [](const ControlCommand& c) {
             // The knob value is kept as text. The parser still checks it per knob: the rows below
             // refuse "jpegFirst 2", "shotWidth 0" and the unknown knob "colour".
             EXPECT_EQ("shotDelay", c.name);
             EXPECT_EQ("500", c.value);
         }},
        {"knob shotsFolder /tmp/my shots", true, ControlCommand::Knob,
         [](const ControlCommand& c) { EXPECT_EQ("/tmp/my shots", c.value); }},
        {"knob jpegFirst 1", true, ControlCommand::Knob,
         [](const ControlCommand& c) {
             // Only "1" appears accepted for jpegFirst in this table. The next row refuses 2.
             EXPECT_EQ("jpegFirst", c.name);
             EXPECT_EQ("1", c.value);
         }},
        {"knob jpegFirst 2", false, ControlCommand::None, nullptr},
        {"knob shotWidth 0", false, ControlCommand::None, nullptr},
        {"knob colour 5", false, ControlCommand::None, nullptr},
        {"FAIL EdsDownload 1 0x8C", false, ControlCommand::None, nullptr},
        {"launch rockets", false, ControlCommand::None, nullptr},
    };
    // A fresh command and error string are used for each row, so nothing from an earlier row can
    // make a later one pass.
    for (const Row& row : rows) {
        // Tags every failure inside this iteration with the line under test.
        SCOPED_TRACE(row.line);
        ControlCommand command;
        std::string error;
        EXPECT_EQ(row.ok, sim::ParseControlLine(row.line, command, error));
        // The error text must be empty exactly when the line is accepted. It is streamed out, so a
        // wrong refusal shows its reason.
        EXPECT_EQ(row.ok, error.empty()) << error;
        // The kind is checked for refused rows too, which pins them to None.
        EXPECT_EQ(row.kind, command.kind);
        // Only some rows carry field checks. The rest test just acceptance and kind.
        if (row.check)
            row.check(command);
    }
}

// "fail ... always" ends with "clear" for that call (others keep failing),
// or with "clear" alone for every call.
TEST_F(SimTest, ClearEndsAlwaysFailures)
{
    // An empty string back from RunControlCommand is what this test treats as success. ASSERT_TRUE
    // inside the lambda returns only from the lambda, not from the test.
    EdsCameraRef camera = Open();
    const auto run = [](const std::string& line) {
        ControlCommand command;
        std::string error;
        ASSERT_TRUE(sim::ParseControlLine(line, command, error)) << error;
        EXPECT_EQ("", sim::RunControlCommand(command)) << line;
    };
    // Reads through EdsGetPropertyData, so it is hit by the failure injected for that call.
    const auto battery = [camera] {
        EdsInt32 level = 0;
        return EdsGetPropertyData(camera, kEdsPropID_BatteryLevel, 0, sizeof level, &level);
    };
    // Goes through EdsSendStatusCommand, the second call given an "always" failure.
    const auto lock = [camera] { return EdsSendStatusCommand(camera, kEdsCameraStatusCommand_UILock, 0); };
    run("fail EdsGetPropertyData always 0x8C");
    run("fail EdsSendStatusCommand always 0x81 0");
    // Two failing reads in a row show that "always" does not wear off after the first hit.
    EXPECT_EQ(0x8Cu, battery());
    EXPECT_EQ(0x8Cu, battery());
    // Clearing by name lifts only that call's failure. The status command still fails on the next
    // line.
    run("clear EdsGetPropertyData");
    EXPECT_EQ(EDS_ERR_OK, battery());
    EXPECT_EQ(0x81u, lock());
    // "clear" with no name lifts every remaining failure.
    run("clear");
    EXPECT_EQ(EDS_ERR_OK, lock());
    // The result is not checked. It only undoes the lock taken on the previous line.
    EdsSendStatusCommand(camera, kEdsCameraStatusCommand_UIUnLock, 0);
}

// "undescribed" makes a body answer its description with no values (every
// property's with "all"), keeping the value; "described" gives one back.
TEST_F(SimTest, UndescribedPropertiesAnswerNoValues)
{
    // Undescribing an id makes its description report zero values. The property's value stays
    // readable. "all" applies to every property, and "described" restores a single id.
    EdsCameraRef camera = Open();
    const auto run = [](const std::string& line) {
        ControlCommand command;
        std::string error;
        ASSERT_TRUE(sim::ParseControlLine(line, command, error)) << error;
        EXPECT_EQ("", sim::RunControlCommand(command)) << line;
    };
    // The descriptor is filled with 0xFF first, so numElements reads 0 only if EdsGetPropertyDesc
    // itself wrote 0.
    const auto values = [camera](EdsPropertyID id) {
        EdsPropertyDesc desc;
        std::memset(&desc, 0xFF, sizeof desc);
        EXPECT_EQ(EDS_ERR_OK, EdsGetPropertyDesc(camera, id, &desc));
        return desc.numElements;
    };
    // Both properties start with values, so any zero seen later comes from the control commands.
    ASSERT_GT(values(kEdsPropID_MeteringMode), 0);
    ASSERT_GT(values(kEdsPropID_DriveMode), 0);
    run("undescribed 0x403");
    // The id given to "undescribed" loses its values while DriveMode keeps its own, so the command
    // is per id.
    EXPECT_EQ(0, values(kEdsPropID_MeteringMode));
    EXPECT_GT(values(kEdsPropID_DriveMode), 0);
    EdsUInt32 metering = 0;
    // The value can still be read after its description was emptied, and it is unchanged.
    EXPECT_EQ(EDS_ERR_OK, EdsGetPropertyData(camera, kEdsPropID_MeteringMode, 0, sizeof metering, &metering));
    EXPECT_EQ(3u, metering);
    // After "all", DriveMode loses its values as well.
    run("undescribed all");
    EXPECT_EQ(0, values(kEdsPropID_DriveMode));
    // "described" with one id gives back only that property's values. MeteringMode stays empty.
    run("described 0x401");
    EXPECT_GT(values(kEdsPropID_DriveMode), 0);
    EXPECT_EQ(0, values(kEdsPropID_MeteringMode));
}

// A temporary folder with the control file or pipe in it, named by
// CALVEXA_SIM_CONTROL while the test runs.
class ControlReader : public SimTest {
protected:
    // The base setup runs first. mkdtemp rewrites the X's in place, so the pattern then holds the
    // new folder's name. Only the path is named here: each test creates the pipe or file itself,
    // and the variable is set before any test body opens a camera or initialises the SDK.
    void SetUp() override
    {
        SimTest::SetUp();
        char pattern[] = "/tmp/calvexa_control_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        path_ = folder_ + "/control";
        setenv("CALVEXA_SIM_CONTROL", path_.c_str(), 1);
    }
    void TearDown() override
    {
        // The base teardown runs before the variable is dropped and the control path and folder
        // are removed. unlink's result is ignored, so a test that never created the file still
        // tears down.
        SimTest::TearDown();
        unsetenv("CALVEXA_SIM_CONTROL");
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }

    // Waits until `done` holds (the reader works on its own thread).
    static bool Eventually(const std::function<bool()>& done) { return PollUntil(done); }

    // A single write must take the whole text. A short write fails the test, and the ASSERT
    // returns only from Append.
    static void Append(int fd, const std::string& text)
    {
        ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
    }

    std::string folder_;
    std::string path_;
};

// The reader takes lines from a named pipe across several writers, survives a bad line, is stopped
// by EdsTerminateSDK with no writer present, and starts again with EdsInitializeSDK.
TEST_F(ControlReader, CommandsThroughANamedPipe)
{
    // The pipe exists before Open, so it is already there when the SDK starts.
    ASSERT_EQ(0, mkfifo(path_.c_str(), 0600));
    Open("Canon EOS 5D Mark III");
    // A shutdown-warning counter is registered so that the "event" line has a visible effect.
    ShutdownWarnings warnings;
    ASSERT_EQ(EDS_ERR_OK,
              EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, ShutdownWarnings::Handler, &warnings));

    // A writer comes, writes and goes; the reader keeps reading the next one.
    int fd = open(path_.c_str(), O_WRONLY);
    // Opening a FIFO for writing blocks until a reader has it open, so success here also shows the
    // reader is running.
    ASSERT_GE(fd, 0);
    // stderr is captured before writing, so the complaint about the bad line is kept.
    testing::internal::CaptureStderr();
    // Three lines go in one write. Waiting on the effect of the last line shows the bad line in
    // the middle did not stop the reader.
    Append(fd, "fail EdsSendCommand 1 0x8D01 0\nbogus line\nevent WillSoonShutDown\n");
    ASSERT_TRUE(Eventually([&warnings] { return warnings.count.load() == 1; }));
    const std::string errors = testing::internal::GetCapturedStderr();
    // A refused line is reported on stderr with its text.
    EXPECT_NE(std::string::npos, errors.find("bogus line")) << errors;
    // The one-time failure hits the next EdsSendCommand whatever the command is. The call after it
    // succeeds.
    EXPECT_EQ(EDS_ERR_TAKE_PICTURE_AF_NG, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
    EXPECT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_ExtendShutDownTimer, 0));
    // The first writer goes away here. The reader must open the pipe again for the next writer.
    close(fd);

    // This open can only succeed once the reader has reopened the pipe after the first writer
    // closed it.
    fd = open(path_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Lines are carried out in order: once the knob (the last line) holds,
    // the card is out too.
    Append(fd, "attach Canon EOS 7D\ncard out\nknob shotDelay 7\n");
    // Closed before waiting: the lines were already written and must be applied without further
    // input.
    close(fd);
    ASSERT_TRUE(Eventually([] { return sim::AttachedCameras().size() == 2; }));
    ASSERT_TRUE(Eventually([] { return sim::GetKnobs().shotDelay.count() == 7; }));
    // The card went out before the knob, so the camera now refuses pictures for lack of a card.
    EXPECT_EQ(EDS_ERR_TAKE_PICTURE_NO_CARD_NG, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));

    // Nobody has the pipe open now: stopping must not wait for a writer.
    const auto before = std::chrono::steady_clock::now();
    // The handler is removed before the session closes, so no delivery can reach the warnings
    // object on the stack.
    EdsSetCameraStateEventHandler(camera_, kEdsStateEvent_All, nullptr, nullptr);
    EdsCloseSession(camera_);
    EdsRelease(camera_);
    camera_ = nullptr;
    // The reader may be blocked opening a pipe with no writer. Termination must still return, and
    // it must do so within the five seconds checked below.
    EXPECT_EQ(EDS_ERR_OK, EdsTerminateSDK());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));

    // Started again with the SDK, it reads on.
    ASSERT_EQ(EDS_ERR_OK, EdsInitializeSDK());
    // The open succeeds only if EdsInitializeSDK started a new reader on the pipe.
    fd = open(path_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    Append(fd, "detach Canon EOS 7D\n");
    close(fd);
    // Detach by name removes the 7D and leaves the first camera, the fixture's id_, as the only
    // one.
    ASSERT_TRUE(Eventually([] { return sim::AttachedCameras().size() == 1; }));
    EXPECT_EQ(id_, sim::AttachedCameras().at(0));
}

TEST_F(ControlReader, LinesAppendedToAPlainFile)
{
    // The file may come after the SDK started.
    Open("Canon EOS 7D");
    // Lets the SDK run for a while with no control file present.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The file is created now and appended to. The reader must pick it up although it was absent
    // at start.
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    Append(fd, "delay EdsGetEvent 0\ncard out\n");
    // Polls by trying to take pictures: the loop ends once "card out" has been applied, and shots
    // taken before that point are allowed.
    ASSERT_TRUE(Eventually([this] {
        return EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0) == EDS_ERR_TAKE_PICTURE_NO_CARD_NG;
    }));
    // A line without its end waits for it.
    Append(fd, "card ");
    // Gives the reader time to see the partial "card " text. The picture still fails on the next
    // line, so an unfinished line is not acted on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(EDS_ERR_TAKE_PICTURE_NO_CARD_NG, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
    // Completing the line with "in\n" puts the card back in.
    Append(fd, "in\n");
    close(fd);
    // From here, events queue until DrainEvents runs, so the shot's events are delivered on this
    // thread below.
    sim::SetDeterministic(true);
    ASSERT_TRUE(Eventually([this] { return EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0) == EDS_ERR_OK; }));
    sim::DrainEvents();

    // Restarted with the SDK, lines already read are not read again.
    EdsCloseSession(camera_);
    EdsRelease(camera_);
    camera_ = nullptr;
    EdsTerminateSDK();
    EdsInitializeSDK();
    // There is no O_CREAT here, so the file left from before must still exist.
    fd = open(path_.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    Append(fd, "attach Canon EOS 40D\n");
    close(fd);
    // The 7D plus the new 40D make two cameras. The wait that follows checks the count stays at
    // two, so the attach line is not applied a second time.
    ASSERT_TRUE(Eventually([] { return sim::AttachedCameras().size() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(2u, sim::AttachedCameras().size());
}

// With the SDK running and no camera attached, camera commands are reported on stderr and the
// reader goes on to the next line.
TEST_F(ControlReader, NoCameraIsReportedAndTheReaderGoesOn)
{
    ASSERT_EQ(0, mkfifo(path_.c_str(), 0600));
    // Only the SDK is initialised here, and no camera is opened.
    ASSERT_EQ(EDS_ERR_OK, EdsInitializeSDK());
    int fd = open(path_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    testing::internal::CaptureStderr();
    Append(fd, "card out\ndetach\nattach Canon EOS 6D\n");
    // The attach after the two refused lines still takes effect.
    ASSERT_TRUE(Eventually([] { return sim::AttachedCameras().size() == 1; }));
    const std::string errors = testing::internal::GetCapturedStderr();
    // Each complaint quotes the offending line, followed by the reason.
    EXPECT_NE(std::string::npos, errors.find("\"card out\": no camera attached")) << errors;
    EXPECT_NE(std::string::npos, errors.find("\"detach\": no camera attached")) << errors;
    close(fd);
    // The test ends with the reader still running: Reset stops it.
}

}  // namespace

namespace {

// The program may exit without terminating the SDK: the reader must not hold
// up the exit while nobody writes to the pipe.
TEST_F(ControlReader, ExitWithTheReaderWaitingOnAnIdlePipe)
{
    // The pipe exists but no one will write to it, so the reader started in the child sits waiting
    // on it.
    ASSERT_EQ(0, mkfifo(path_.c_str(), 0600));
    // The "threadsafe" style has googletest re-execute the test binary for the child instead of
    // forking a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child starts the SDK and its reader, then calls std::exit(3) without EdsTerminateSDK.
    // The test passes only if the child exits normally with code 3.
    EXPECT_EXIT(
        {
            EdsInitializeSDK();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
