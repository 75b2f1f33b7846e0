// Wheel steps, clicks and drags turned into lens commands and zoom positions,
// and the focus-stacking series paced by frames.
#include "liveview/evf_pointer.h"
#include "liveview/focus_stacking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names each step and joins the names with spaces; any step not among the first five prints as
// "F3".
std::string Commands(const std::vector<EvfLensStep>& steps)
{
    std::string text;
    for (EvfLensStep step : steps) {
        const char* name = step == Near1 ? "N1" : step == Near2 ? "N2" : step == Near3 ? "N3"
                         : step == Far1  ? "F1" : step == Far2  ? "F2" : "F3";
        text += text.empty() ? name : std::string(" ") + name;
    }
    return text;
}

TEST(EvfWheel, CommandsForMinusTwelveToTwelve)
{
    // Indexed by v + 12. One to three notches give that many N1 or F1, four to six give nothing,
    // seven to ten one N2 or F2, and eleven or twelve one N3 or F3; negative values go to N and
    // positive to F.
    const char* expected[25] = {
        "N3", "N3", "N2", "N2", "N2", "N2", "", "", "", "N1 N1 N1", "N1 N1", "N1", "",
        "F1", "F1 F1", "F1 F1 F1", "", "", "", "F2", "F2", "F2", "F2", "F3", "F3",
    };
    for (int v = -12; v <= 12; ++v)
        EXPECT_EQ(Commands(EvfWheelCommands(v)), expected[v + 12]) << "v = " << v;
}

TEST(EvfWheel, StepsFromRotationAndDelta)
{
    // The rotation is divided by the delta and truncated toward zero: 240 ÷ 120 = 2, −360 ÷ 120 =
    // −3, and 60 ÷ 120, less than one notch, gives 0; a zero delta returns the rotation as it
    // stands.
    EXPECT_EQ(EvfWheelSteps(240, 120), 2);
    EXPECT_EQ(EvfWheelSteps(-360, 120), -3);
    EXPECT_EQ(EvfWheelSteps(60, 120), 0);
    EXPECT_EQ(EvfWheelSteps(-2, 1), -2);
    EXPECT_EQ(EvfWheelSteps(5, 0), 5);
}

TEST(EvfClick, PictureSixHundredByFourHundred)
{
    // With 600 view pixels across 5184 sensor pixels, each view pixel is 8.64 sensor pixels:
    // 300,200 gives 2592,1728, and 599,399 gives 5175.4, 3447.4, truncated.
    const wxSize sensor(5184, 3456);
    EvfClickArea landscape;
    landscape.a = 600;
    landscape.b = 400;
    EvfClickArea upright;
    upright.a = 600;  // bitmap 400 wide, 600 high: a is its height
    upright.b = 400;
    // The position is the zoom centred on the point, for example 2592 − 518 = 2074 and 1728 − 345
    // = 1383, clamped into 0..4148 and 0..2765. o 4 acts as 0, mirrored x 5 becomes 5184 − 43 =
    // 5141, and in the upright rows mirroring flips the sensor's y instead of x.
    const struct {
        int mx, my, o;
        bool mirror;
        bool upright;
        wxPoint point, position;
    } rows[] = {
        {300, 200, 0, false, false, {2592, 1728}, {2074, 1383}},
        {0, 0, 0, false, false, {0, 0}, {0, 0}},
        {599, 399, 0, false, false, {5175, 3447}, {4148, 2765}},
        {5, 200, 0, true, false, {5141, 1728}, {4148, 1383}},
        {300, 200, 4, false, false, {2592, 1728}, {2074, 1383}},
        {0, 0, 3, false, false, {5184, 3456}, {4148, 2765}},
        {0, 0, 3, true, false, {0, 3456}, {0, 2765}},
        {200, 300, 1, false, true, {2592, 1728}, {2074, 1383}},
        {0, 0, 1, false, true, {5184, 0}, {4148, 0}},
        {0, 0, 1, true, true, {5184, 3456}, {4148, 2765}},
        {0, 0, 2, false, true, {0, 3456}, {0, 2765}},
        {0, 0, 2, true, true, {0, 0}, {0, 0}},
    };
    for (const auto& row : rows) {
        wxPoint point;
        // ASSERT because a false return leaves point unwritten, as the next test shows.
        ASSERT_TRUE(EvfSensorPoint(row.mx, row.my, row.upright ? upright : landscape, row.o, row.mirror, sensor,
                                   point));
        EXPECT_EQ(point, row.point) << row.mx << "," << row.my << " o " << row.o << " mirror " << row.mirror;
        EXPECT_EQ(EvfCentredZoomPosition(point, sensor), row.position)
            << row.mx << "," << row.my << " o " << row.o << " mirror " << row.mirror;
    }
}

TEST(EvfClick, NavigatorBandsAndEmptyViews)
{
    const wxSize sensor(5184, 3456);
    // 100 x 100 navigator: the outline is 66 high from y = 17.
    EvfClickArea nav;
    nav.a = 100;
    nav.b = 66;
    nav.off = 17;
    wxPoint point;
    // Inside the band, y counts from off: (50 − 17) × 3456 ÷ 66 = 1728, the sensor centre.
    ASSERT_TRUE(EvfSensorPoint(50, 50, nav, 0, false, sensor, point));
    EXPECT_EQ(point, wxPoint(2592, 1728));
    // A click above the band still succeeds, and its centred zoom y clamps to 0.
    ASSERT_TRUE(EvfSensorPoint(50, 0, nav, 0, false, sensor, point));
    EXPECT_EQ(EvfCentredZoomPosition(point, sensor).y, 0);

    // Both failures, a default-built area and an empty sensor, return false and leave point as it
    // was.
    const wxPoint untouched(7, 7);
    point = untouched;
    EvfClickArea empty;
    EXPECT_FALSE(EvfSensorPoint(0, 0, empty, 0, false, sensor, point));
    EXPECT_FALSE(EvfSensorPoint(0, 0, nav, 0, false, wxSize(0, 0), point));
    EXPECT_EQ(point, untouched);
}

TEST(EvfDrag, FollowsThePointerAndClamps)
{
    const wxSize sensor(5184, 3456);
    // start is the centred zoom position of the sensor centre from the click test.
    const wxPoint start(2074, 1383);
    const struct {
        int dx, dy, o;
        bool mirror, doubleSpeed;
        wxPoint position;
    } rows[] = {
        {100, 0, 0, false, false, {1974, 1383}},  {100, 0, 0, false, true, {1874, 1383}},
        {100, 0, 0, true, false, {2174, 1383}},   {0, 100, 1, false, false, {2174, 1383}},
        {0, 100, 2, false, false, {1974, 1383}},  {100, 50, 3, false, false, {2174, 1433}},
        {-10000, 0, 0, false, false, {4148, 1383}}, {10000, 10000, 0, false, false, {0, 0}},
        {0, -10000, 0, false, true, {2074, 2765}},
    };
    // dx 100 moves the position by 100 against the pointer, by 200 at double speed and with the
    // pointer when mirrored. o 1 turns dy into +x, o 2 into −x, and o 3 reverses both axes; huge
    // drags clamp to 0, 4148 or 2765.
    for (const auto& row : rows)
        EXPECT_EQ(EvfDragZoomPosition(start, row.dx, row.dy, row.o, row.mirror, row.doubleSpeed, sensor),
                  row.position)
            << row.dx << "," << row.dy << " o " << row.o;
}

// The series with a log of what it did.
struct StackingLog {
    std::vector<std::string> calls;
    bool camera = true;
    bool releaseWorks = true;
    bool liveView = true;

    FocusStackingEnv Env()
    {
        FocusStackingEnv env;
        env.cameraConnected = [this] { return camera; };
        env.liveView = [this] { return liveView; };
        // Steps are logged by their integer value: choice 3 (Near1) logs as "step 1" and choice 0
        // (Far3) as "step 32771".
        env.lensStep = [this](EvfLensStep step) { calls.push_back("step " + std::to_string(step)); };
        env.release = [this] {
            calls.push_back("release");
            return releaseWorks;
        };
        return env;
    }
};

// Runs a whole series of `n` shots with choice entry 3 (small step closer).
std::vector<std::string> RunSeries(int n, FocusStackingSequence& seq, StackingLog& log)
{
    // Start releases shot 1 at once and turns the button into Stop.
    seq.StartOrStop(n);
    EXPECT_EQ(seq.Status(), "Taking shot 1 of " + std::to_string(n));
    EXPECT_EQ(seq.ButtonLabel(), "Stop");
    // For each later shot, frames before the save change nothing and the first four frames after
    // it log nothing; by the fifth, the status names the next shot, whose lens step and release
    // end up in the log.
    for (int shot = 2; shot <= n; ++shot) {
        // Frames before the picture is saved move nothing.
        for (int frame = 1; frame <= 6; ++frame)
            seq.Frame(n, 3);
        seq.ShotEnded(ShotEnd::Saved);
        for (int frame = 1; frame <= 4; ++frame) {
            const size_t before = log.calls.size();
            seq.Frame(n, 3);
            EXPECT_EQ(log.calls.size(), before) << "frame " << frame << " before shot " << shot;
        }
        seq.Frame(n, 3);
        EXPECT_EQ(seq.Status(), "Taking shot " + std::to_string(shot) + " of " + std::to_string(n));
    }
    // One more frame while the last shot is under way changes nothing. Only its save followed by a
    // frame finishes the series, with no lens step after the last shot.
    seq.Frame(n, 3);
    EXPECT_EQ(seq.Status(), "Taking shot " + std::to_string(n) + " of " + std::to_string(n));
    seq.ShotEnded(ShotEnd::Saved);
    seq.Frame(n, 3);
    EXPECT_EQ(seq.Status(), "Finished");
    EXPECT_EQ(seq.ButtonLabel(), "Start");
    EXPECT_FALSE(seq.Running());
    return log.calls;
}

TEST(FocusStacking, SeriesOfTwoAndTen)
{
    // A series of n logs n releases and n − 1 steps, one step before each shot after the first: 2
    // releases and 1 step for n = 2.
    for (int n : {2, 10}) {
        StackingLog log;
        FocusStackingSequence seq(log.Env());
        std::vector<std::string> expected = {"release"};
        for (int i = 1; i < n; ++i) {
            expected.push_back("step 1");
            expected.push_back("release");
        }
        EXPECT_EQ(RunSeries(n, seq, log), expected) << "n = " << n;
    }
}

TEST(FocusStacking, RefusedShotEndsTheSeries)
{
    StackingLog log;
    FocusStackingSequence seq(log.Env());
    // With choice 0, two shots are saved, each followed by five frames. The release of shot 3 is
    // refused, which ends the series there, and the log keeps that refused release.
    seq.StartOrStop(10);
    seq.ShotEnded(ShotEnd::Saved);
    for (int frame = 0; frame < 5; ++frame)
        seq.Frame(10, 0);
    seq.ShotEnded(ShotEnd::Saved);
    log.releaseWorks = false;
    for (int frame = 0; frame < 5; ++frame)
        seq.Frame(10, 0);
    EXPECT_EQ(seq.Status(), "Release failed at shot 3 of 10");
    EXPECT_EQ(seq.ButtonLabel(), "Start");
    EXPECT_FALSE(seq.Running());
    const std::vector<std::string> expected = {"release", "step 32771", "release", "step 32771", "release"};
    EXPECT_EQ(log.calls, expected);
    // Once the series has failed, later frames add nothing.
    for (int frame = 0; frame < 20; ++frame)
        seq.Frame(10, 0);
    EXPECT_EQ(log.calls, expected);

    // The first shot refused: nothing more.
    StackingLog first;
    first.releaseWorks = false;
    FocusStackingSequence again(first.Env());
    // A refused first shot fails inside StartOrStop itself, before any frame.
    again.StartOrStop(2);
    EXPECT_EQ(again.Status(), "Release failed at shot 1 of 2");
    for (int frame = 0; frame < 10; ++frame)
        again.Frame(2, 3);
    EXPECT_EQ(first.calls, std::vector<std::string>{"release"});
}

// Live view paces the series from shot to shot: without it (it ended with
// the camera, and cannot come back) no shot fires, and the status says why.
TEST(FocusStacking, NoSeriesWithoutLiveView)
{
    StackingLog log;
    log.liveView = false;
    FocusStackingSequence seq(log.Env());
    // Start checks for live view first and logs no release when it is missing.
    seq.StartOrStop(6);
    EXPECT_EQ(seq.Status(), "Live view is not running: the sequence cannot start");
    EXPECT_EQ(seq.ButtonLabel(), "Start");
    EXPECT_FALSE(seq.Running());
    for (int frame = 0; frame < 10; ++frame)
        seq.Frame(6, 3);
    EXPECT_TRUE(log.calls.empty());
    // Live view back: the next Start runs the series.
    log.liveView = true;
    // The same object starts again normally once live view is back.
    EXPECT_EQ(RunSeries(2, seq, log), (std::vector<std::string>{"release", "step 1", "release"}));
}

TEST(FocusStacking, ShotLostByTheCameraEndsTheSeries)
{
    // The camera took the press but the picture never got saved (a capture
    // error, a failed download): the stack stops at that shot, as after a
    // refused release, and the lens stays where it was; the status says
    // which step failed.
    const struct {
        ShotEnd end;
        const char* why;
        const char* status;  // after "<status> at shot <n> of 6"
    } ends[] = {
        {ShotEnd::NotTaken, "AF unable to lock", "Release failed%s: AF unable to lock"},
        {ShotEnd::NotDownloaded, "Error downloading image: IMG_0004.JPG", "Download failed%s"},
        {ShotEnd::NotWritten, "Error writing file: /x/IMG_0004.JPG", "Saving failed%s"},
    };
    // Each kind of loss is tried at the first, a middle and the last shot. The expected text is
    // the row's format with " at shot N of 6" in its %s, so only the refused release keeps the
    // camera's reason.
    for (const auto& end : ends) {
        for (int lost : {1, 4, 6}) {
            const std::string told =
                wxString::Format(end.status, wxString::Format(" at shot %d of 6", lost)).ToStdString();
            StackingLog log;
            FocusStackingSequence seq(log.Env());
            seq.StartOrStop(6);
            for (int shot = 1; shot < lost; ++shot) {
                seq.ShotEnded(ShotEnd::Saved);
                for (int frame = 0; frame < 5; ++frame)
                    seq.Frame(6, 3);
            }
            ASSERT_EQ(seq.Status(), "Taking shot " + std::to_string(lost) + " of 6");
            // The loss arrives with its reason in place of a save: the series stops, Failed turns
            // true, and no lens step follows.
            seq.ShotEnded(end.end, end.why);
            EXPECT_EQ(seq.Status(), told) << lost;
            EXPECT_TRUE(seq.Failed());
            EXPECT_EQ(seq.ButtonLabel(), "Start");
            EXPECT_FALSE(seq.Running());
            // Frames and even a late Saved end afterwards change neither the log nor the status.
            const size_t calls = log.calls.size();
            for (int frame = 0; frame < 20; ++frame)
                seq.Frame(6, 3);
            seq.ShotEnded(ShotEnd::Saved);
            EXPECT_EQ(log.calls.size(), calls) << lost;
            EXPECT_EQ(seq.Status(), told) << lost;
        }
    }
}

// The camera's going ends the series and says how far it came: at the shot
// under way, or the one that failed with it (lost), or after the last one
// saved while the stack waits for its frames.
TEST(FocusStacking, CameraDisconnectedEndsTheSeriesSayingHowFarItCame)
{
    enum class At { ShotUnderWay, BetweenShots, ShotFailed };
    struct Row {
        int saved;  // shots saved before
        At at;
        const char* told;
    };
    const Row rows[] = {
        {0, At::ShotUnderWay, "Camera disconnected at shot 1 of 8"},
        {2, At::ShotUnderWay, "Camera disconnected at shot 3 of 8"},
        {1, At::BetweenShots, "Camera disconnected after shot 1 of 8"},
        {7, At::BetweenShots, "Camera disconnected after shot 7 of 8"},
        {1, At::ShotFailed, "Camera disconnected at shot 2 of 8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.told);
        StackingLog log;
        FocusStackingSequence seq(log.Env());
        seq.StartOrStop(8);
        for (int shot = 1; shot <= row.saved; ++shot) {
            seq.ShotEnded(ShotEnd::Saved);
            // In the BetweenShots rows the last saved shot gets no frames, so the series is still
            // waiting for them when the camera goes, which reads "after shot N". Elsewhere every
            // save gets its five frames and the next shot is under way.
            if (shot < row.saved || row.at != At::BetweenShots) {
                for (int frame = 0; frame < 5; ++frame)
                    seq.Frame(8, 3);
            }
        }
        if (row.at == At::ShotFailed)
            seq.ShotEnded(ShotEnd::NotDownloaded, "Error downloading image: IMG_0002.JPG");
        // The disconnect status replaces a failure's, and Failed reads false afterwards even in
        // the ShotFailed row.
        seq.CameraDisconnected();
        EXPECT_EQ(seq.Status(), row.told);
        EXPECT_EQ(seq.ButtonLabel(), "Start");
        EXPECT_FALSE(seq.Running());
        EXPECT_FALSE(seq.Failed());
    }

    // Outside a series it changes nothing.
    StackingLog log;
    FocusStackingSequence idle(log.Env());
    idle.CameraDisconnected();
    EXPECT_EQ(idle.Status(), "");
}

TEST(FocusStacking, StopNoCameraAndChangedTotal)
{
    StackingLog log;
    FocusStackingSequence seq(log.Env());
    seq.StartOrStop(5);
    // A second Start on a running series stops it with a user-abort status.
    seq.StartOrStop(5);
    EXPECT_EQ(seq.Status(), "Sequence aborted by user");
    EXPECT_EQ(seq.ButtonLabel(), "Start");
    EXPECT_FALSE(seq.Running());

    // Started for 3, with one shot saved and five frames at a total of 7, the shown shot is the
    // shown total minus the shots left, 7 − 1 = 6, while the shots left still come from the 3 the
    // series started with.
    seq.StartOrStop(3);
    seq.ShotEnded(ShotEnd::Saved);
    for (int frame = 0; frame < 5; ++frame)
        seq.Frame(7, 3);
    // The total shown follows the spin control; the shots left do not.
    EXPECT_EQ(seq.Status(), "Taking shot 6 of 7");
    EXPECT_EQ(seq.ShotsRemaining(), 1);

    log.camera = false;
    // A frame that finds the camera gone ends the series and resets the button; the next frame,
    // with the camera back, reports Finished.
    seq.Frame(3, 3);
    EXPECT_EQ(seq.Status(), "Camera not connected");
    EXPECT_EQ(seq.ButtonLabel(), "Start");
    log.camera = true;
    seq.Frame(3, 3);
    EXPECT_EQ(seq.Status(), "Finished");

    // Without a camera Start fires nothing and says why.
    log.camera = false;
    const size_t calls = log.calls.size();
    // Start without a camera fires nothing and says why.
    seq.StartOrStop(3);
    EXPECT_EQ(log.calls.size(), calls);
    EXPECT_FALSE(seq.Running());
    EXPECT_EQ(seq.Status(), "No camera is connected: the sequence cannot start");
    EXPECT_EQ(seq.ButtonLabel(), "Start");
}

TEST(FocusStacking, StepChoiceTable)
{
    // Choices 0 to 5 run in order from Far3 to Near3, so choice 3, used by the series tests, is
    // Near1; −1 and 6 fall outside and return false.
    const EvfLensStep steps[6] = {Far3, Far2, Far1, Near1, Near2, Near3};
    for (int i = 0; i < 6; ++i) {
        EvfLensStep step = Near1;
        ASSERT_TRUE(FocusStackingStep(i, step));
        EXPECT_EQ(step, steps[i]);
    }
    EvfLensStep step = Near1;
    EXPECT_FALSE(FocusStackingStep(-1, step));
    EXPECT_FALSE(FocusStackingStep(6, step));
}

}  // namespace
