// The time-lapse series driven by a fake clock and a scripted release.
#include "sequences/time_lapse_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class TimeLapseScheduleTest : public ::testing::Test {
protected:
    TimeLapseScheduleTest() : schedule(World()) {}

    TimeLapseWorld World()
    {
        TimeLapseWorld world;
        world.now = [this] { return now; };
        world.bulbShots = [this] { return bulb; };
        world.bulbFieldSeconds = [this] { return bulbField; };
        world.setBulbExposure = [this](int seconds) { bulbGiven.push_back(seconds); };
        world.bracketingRunning = [this] { return bracketing; };
        world.cameraConnected = [this] { return connected; };
        world.cameraSession = [this] { return session; };
        world.autoReconnect = [this] { return autoReconnect; };
        world.release = [this] {
            releases.push_back(now);
            return releaseAnswer;
        };
        world.showError = [this](const wxString& text) {
            errors.push_back(text.ToStdString());
            runningUnderBox.push_back(schedule.Running());
            // A box runs an event loop: what the box's owner does meanwhile.
            if (whileBoxUp)
                whileBoxUp();
        };
        world.status = [this](const wxString& text) { statusLines.push_back(text.ToStdString()); };
        return world;
    }

    // Ticks once a second up to `until`, returning the last status line
    // without its time of day.
    std::string RunUntil(time_t until)
    {
        std::string line;
        while (now < until) {
            ++now;
            line = Text(schedule.Tick());
        }
        return line;
    }

    // "15:27" for a moment's local time.
    static wxString HourAndMinute(time_t when)
    {
        std::tm local{};
        localtime_r(&when, &local);
        return wxString::Format("%02d:%02d", local.tm_hour, local.tm_min);
    }

    static std::string Text(const wxString& line)
    {
        // "HH:MM:SS: " in front.
        return line.Mid(10).ToStdString();
    }

    bool StartFrames(int frames, int interval)
    {
        TimeLapseStart start;
        start.numFrames = frames;
        start.interval = interval;
        return schedule.Start(start);
    }

    // The Start button: a start due at once ticks at the press.
    std::string Press(const TimeLapseStart& start)
    {
        if (schedule.Start(start) && schedule.DueNow())
            return Text(schedule.Tick());
        return std::string();
    }

    time_t now = 1000000;
    bool bulb = false;
    int bulbField = 0;
    bool bracketing = false;
    bool connected = true;
    long session = 7;
    bool autoReconnect = false;
    ReleaseOutcome releaseAnswer = ReleaseOutcome::Started;
    std::vector<time_t> releases;
    std::vector<int> bulbGiven;
    std::vector<std::string> errors;
    std::vector<std::string> statusLines;
    std::vector<bool> runningUnderBox;
    std::function<void()> whileBoxUp;
    TimeLapseSchedule schedule;
};

TEST_F(TimeLapseScheduleTest, ThreeFramesAtThirtySeconds)
{
    const time_t t0 = now;
    TimeLapseStart start;
    start.numFrames = 3;
    start.interval = 30;
    EXPECT_EQ(Press(start), "Taking photo 1, 2 shots remaining - running");
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(RunUntil(t0 + 10), "20 secs until next shot, 2 shots remaining - running");
    RunUntil(t0 + 30);
    schedule.FinishedTakingPhoto();
    RunUntil(t0 + 60);
    EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 30, t0 + 60}));
    // The next tick after the third image completes the series.
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(RunUntil(t0 + 61), "Sequence completed, 3 shots taken");
    EXPECT_FALSE(schedule.Running());
    EXPECT_EQ(RunUntil(t0 + 62), "Sequence stopped, 3 shots taken");
    EXPECT_EQ(releases.size(), 3u);
}

TEST_F(TimeLapseScheduleTest, SlowDownloadRunsLateAndCatchesUpOneShotPerTick)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(10, 30));
    schedule.Tick();
    ASSERT_EQ(releases.size(), 1u);
    // The first image takes 70 seconds.
    EXPECT_EQ(RunUntil(t0 + 30), "Taking photo 1, 9 shots remaining - running");
    EXPECT_EQ(RunUntil(t0 + 31), "Taking photo 1, 9 shots remaining, running 1 secs late - running");
    EXPECT_EQ(RunUntil(t0 + 70), "Taking photo 1, 9 shots remaining, running 40 secs late - running");
    schedule.FinishedTakingPhoto();
    // Shot 2 was due at 30: fires now, and shot 3 (due at 60) is due too.
    EXPECT_EQ(RunUntil(t0 + 71), "Taking photo 2, 8 shots remaining, running 11 secs late - running");
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(RunUntil(t0 + 72), "Taking photo 3, 7 shots remaining - running");
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(RunUntil(t0 + 73), "17 secs until next shot, 7 shots remaining - running");
    // One shot per tick, each on the grid of the start time.
    EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 71, t0 + 72}));
    EXPECT_EQ(schedule.NextShotTime(), t0 + 90);
}

TEST_F(TimeLapseScheduleTest, EndAtTime)
{
    struct Case {
        const char* what;
        int endOffset;
        bool starts;
    };
    const Case cases[] = {
        {"end equal to now", 0, true},
        {"end one second ago", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        releases.clear();
        TimeLapseStart start;
        start.endAtTime = true;
        start.endTime = now + c.endOffset;
        start.interval = 30;
        const std::string line = Press(start);
        if (c.starts) {
            // Starts, and completes at the press with no shot.
            EXPECT_EQ(line, "Sequence completed, 0 shots taken");
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(errors, (std::vector<std::string>{"ERROR: end time has already passed"}));
            EXPECT_FALSE(schedule.Running());
        }
        EXPECT_TRUE(releases.empty());
    }
}

TEST_F(TimeLapseScheduleTest, StartTimeAheadCountsDown)
{
    const time_t t0 = now;
    TimeLapseStart start;
    start.startNow = false;
    start.startTime = t0 + 10;
    start.numFrames = 5;
    start.interval = 30;
    EXPECT_EQ(Press(start), "");
    EXPECT_EQ(RunUntil(t0 + 1), "9 secs until next shot, 5 shots remaining - running");
    RunUntil(t0 + 10);
    EXPECT_EQ(releases, (std::vector<time_t>{t0 + 10}));
}

// A start time already past when Start is pressed (the form was filled in
// earlier) starts the series now, on a grid from now: its first frames do
// not fire back to back to catch up with a start that never was.
TEST_F(TimeLapseScheduleTest, StartTimeInThePastStartsNow)
{
    for (const int ago : {1, 95, 24 * 3600}) {
        SCOPED_TRACE(ago);
        releases.clear();
        const time_t t0 = now;
        TimeLapseStart start;
        start.startNow = false;
        start.startTime = t0 - ago;
        start.numFrames = 3;
        start.interval = 10;
        EXPECT_EQ(Press(start), "Taking photo 1, 2 shots remaining - running");
        while (schedule.Running() && now < t0 + 60) {
            schedule.FinishedTakingPhoto();
            RunUntil(now + 1);
        }
        EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 10, t0 + 20}));
    }
}

TEST_F(TimeLapseScheduleTest, CardErrorAfterFourthShotStopsWithThreeTaken)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(10, 2));
    schedule.Tick();
    for (int shot = 2; shot <= 4; ++shot) {
        schedule.FinishedTakingPhoto();
        RunUntil(t0 + 2 * (shot - 1));
    }
    ASSERT_EQ(schedule.ShotsTaken(), 4);
    EXPECT_TRUE(schedule.CameraError(135));
    EXPECT_EQ(errors, (std::vector<std::string>{"Error: no CF card"}));
    EXPECT_FALSE(schedule.Running());
    const std::string line = Text(schedule.Tick());
    EXPECT_EQ(line.rfind("Sequence stopped, 3 shots taken", 0), 0u) << line;
}

TEST_F(TimeLapseScheduleTest, CardErrorStopsBeforeItsOneBox)
{
    // The card stays out: under the box a minute of ticks passes and the
    // shot in flight fails too; nothing fires and no second box opens.
    for (const int code : {135, 0x8D06, 42}) {
        SCOPED_TRACE(code);
        errors.clear();
        runningUnderBox.clear();
        releases.clear();
        const time_t t0 = now;
        ASSERT_TRUE(StartFrames(100, 2));
        schedule.Tick();
        schedule.FinishedTakingPhoto();
        RunUntil(t0 + 2);
        ASSERT_EQ(releases.size(), 2u);
        whileBoxUp = [this, code] {
            RunUntil(now + 60);
            schedule.CameraError(code);
        };
        EXPECT_TRUE(schedule.CameraError(code));
        whileBoxUp = nullptr;
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(runningUnderBox, std::vector<bool>{false});
        EXPECT_EQ(releases.size(), 2u);
        EXPECT_FALSE(schedule.Running());
        // The same series' next error (after the box) is shown again.
        EXPECT_FALSE(schedule.CameraError(code));
        EXPECT_EQ(errors.size(), 2u);
    }
}

TEST_F(TimeLapseScheduleTest, OtherCameraErrorsGiveUpTheShotAndGoOn)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(3, 5));
    schedule.Tick();
    EXPECT_FALSE(schedule.CameraError(0x8D01));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(schedule.Running());
    EXPECT_FALSE(schedule.TakingPhoto()) << "no image will come for it";
    EXPECT_EQ(schedule.ShotsTaken(), 0);
    EXPECT_EQ(schedule.FramesRemaining(), 3);
    // The series fires its next shot on the grid.
    RunUntil(t0 + 5);
    EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 5}));
    EXPECT_EQ(schedule.ShotsTaken(), 1);
}

// A shot whose picture came back lost is no frame of the series: it is not
// counted, the series goes on and fires it again on the grid, and the line
// says why until the next shot starts. A kept picture counts.
TEST_F(TimeLapseScheduleTest, ALostPictureIsNotCounted)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(3, 5));
    schedule.Tick();
    schedule.FinishedTakingPhoto();
    RunUntil(t0 + 5);
    ASSERT_EQ(schedule.ShotsTaken(), 2);
    schedule.FinishedTakingPhoto(
        "Error downloading image: IMG_0002.JPG. The picture could not be transferred and is lost.");
    EXPECT_FALSE(schedule.TakingPhoto());
    EXPECT_EQ(schedule.ShotsTaken(), 1);
    EXPECT_EQ(schedule.FramesRemaining(), 2);
    EXPECT_EQ(RunUntil(t0 + 6),
              "4 secs until next shot, 2 shots remaining, shot 2 failed: Error downloading image: IMG_0002.JPG. "
              "The picture could not be transferred and is lost. - running");
    // A lost picture of a shot already given up changes nothing.
    schedule.FinishedTakingPhoto("lost again");
    EXPECT_EQ(schedule.ShotsTaken(), 1);
    RunUntil(t0 + 10);
    schedule.FinishedTakingPhoto();
    RunUntil(t0 + 15);
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(RunUntil(t0 + 16), "Sequence completed, 3 shots taken");
    EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 5, t0 + 10, t0 + 15}));
}

// Saved to the camera and the computer, a frame whose download fails is
// still on the card: it is counted, the line says where it is until the next
// shot, and downloads that fail every time neither add up to a stop nor lose
// the series' count.
TEST_F(TimeLapseScheduleTest, AFrameKeptOnTheCardIsCounted)
{
    const time_t t0 = now;
    const wxString onCard = "Error downloading image: IMG_0001.JPG. The picture is still on the camera's memory card.";
    ASSERT_TRUE(StartFrames(5, 5));
    std::string last;
    for (const time_t until = t0 + 30; now < until; ++now) {
        const std::string line = Text(schedule.Tick());
        if (now == t0 + 1) {
            EXPECT_EQ(line, "4 secs until next shot, 4 shots remaining, shot 1 kept on the camera's memory card "
                            "only: " + onCard.utf8_string() + " - running");
        }
        if (line.find("Sequence completed") == 0)
            last = line;
        if (schedule.TakingPhoto())
            schedule.FinishedTakingPhoto(onCard, true);
    }
    EXPECT_EQ(last.find("Sequence completed, 5 shots taken"), 0u) << last;
    EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 5, t0 + 10, t0 + 15, t0 + 20}));
    EXPECT_TRUE(statusLines.empty()) << statusLines[0];
    EXPECT_TRUE(errors.empty());

    // Between lost frames a frame on the card starts the count again.
    releases.clear();
    ASSERT_TRUE(StartFrames(6, 2));
    for (int i = 0; i < 5; ++i) {
        schedule.Tick();
        ASSERT_TRUE(schedule.TakingPhoto()) << i;
        if (i == 2)
            schedule.FinishedTakingPhoto(onCard, true);
        else
            schedule.FinishedTakingPhoto("lost");
        now += 2;
    }
    EXPECT_TRUE(schedule.Running());
    EXPECT_EQ(schedule.ShotsTaken(), 1);
}

// However many of a series' frames stay on the camera's card only (one, some,
// every one; whether their downloads failed or the pictures are saved on the
// card only), its line says how many, to its end and in its stop: the frame
// by its number when it is one, "all" when it is every frame taken, and why
// the last did not come over while no shot has started since.
TEST_F(TimeLapseScheduleTest, HowManyFramesStayedOnTheCardOnlyIsSaid)
{
    enum class End { Completed, StoppedByTheUser, CameraGone, FailuresInARow };
    // One letter a shot: k kept on the computer, c saved on the card only,
    // f on the card after its download failed, x lost.
    const struct {
        const char* what;
        const char* shots;
        End end;
        const char* line;  // "@" the hour and minute of a stop, "R" the reason
    } rows[] = {
        {"one frame, not the last, after a failed download", "kfk", End::Completed,
         "Sequence completed, 3 shots taken, shot 2 kept on the camera's memory card only"},
        {"the last frame, after a failed download", "kkf", End::Completed,
         "Sequence completed, 3 shots taken, shot 3 kept on the camera's memory card only: R"},
        {"one frame saved on the card only", "kck", End::Completed,
         "Sequence completed, 3 shots taken, shot 2 kept on the camera's memory card only"},
        {"some frames, the last of them", "fkf", End::Completed,
         "Sequence completed, 3 shots taken, 2 shots kept on the camera's memory card only, the last: R"},
        {"some frames, then one kept on the computer", "ffk", End::Completed,
         "Sequence completed, 3 shots taken, 2 shots kept on the camera's memory card only"},
        {"some frames, with a lost one between", "fxfk", End::Completed,
         "Sequence completed, 3 shots taken, 2 shots kept on the camera's memory card only"},
        {"every frame, each download failing", "fff", End::Completed,
         "Sequence completed, 3 shots taken, all 3 shots kept on the camera's memory card only, the last: R"},
        {"every frame, saved on the card only", "ccc", End::Completed,
         "Sequence completed, 3 shots taken, all 3 shots kept on the camera's memory card only"},
        {"every frame, saved on the card only or after a failed download", "cfc", End::Completed,
         "Sequence completed, 3 shots taken, all 3 shots kept on the camera's memory card only"},
        {"stopped by the user", "ff", End::StoppedByTheUser,
         "Sequence stopped, 2 shots taken, all 2 shots kept on the camera's memory card only, the last: R"},
        {"the camera goes", "fk", End::CameraGone,
         "Sequence stopped at @, 2 shots taken (shot 1 kept on the camera's memory card only): the camera was "
         "disconnected"},
        {"the camera goes, every frame on the card", "cc", End::CameraGone,
         "Sequence stopped at @, 2 shots taken (all 2 shots kept on the camera's memory card only): the camera was "
         "disconnected"},
        {"the shots keep failing", "ffkxxx", End::FailuresInARow,
         "Sequence stopped at @, 3 shots taken (2 shots kept on the camera's memory card only): 3 shots in a row "
         "failed: lost"},
    };
    const wxString reason = "Error downloading image: IMG_0003.JPG. The picture is still on the camera's memory card.";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        connected = true;
        const std::string shots = row.shots;
        const int frames = static_cast<int>(std::count_if(shots.begin(), shots.end(), [](char c) { return c != 'x'; }));
        ASSERT_TRUE(StartFrames(row.end == End::Completed ? frames : 100, 2));
        time_t lastShot = now;
        for (char shot : shots) {
            schedule.Tick();
            ASSERT_TRUE(schedule.TakingPhoto()) << shot;
            lastShot = now;
            switch (shot) {
            case 'k':
                schedule.FinishedTakingPhoto();
                break;
            case 'c':
                schedule.FinishedTakingPhoto(wxString(), true);
                break;
            case 'f':
                schedule.FinishedTakingPhoto(reason, true);
                break;
            default:
                schedule.FinishedTakingPhoto("lost");
                break;
            }
            now += 2;
        }
        std::string line;
        switch (row.end) {
        case End::Completed:
            line = Text(schedule.Tick());
            break;
        case End::StoppedByTheUser:
            schedule.Stop();
            line = Text(schedule.Tick());
            break;
        case End::CameraGone:
            connected = false;
            line = schedule.Tick().utf8_string();
            break;
        case End::FailuresInARow:
            line = schedule.Tick().utf8_string();
            break;
        }
        wxString expected = wxString::FromUTF8(row.line);
        // A series stops by its failures as its last shot fails.
        expected.Replace("@", HourAndMinute(row.end == End::FailuresInARow ? lastShot : now));
        expected.Replace("R", reason);
        EXPECT_EQ(line, expected.utf8_string());
        EXPECT_FALSE(schedule.Running());
        schedule.Reset();
    }
}

TEST_F(TimeLapseScheduleTest, AFailedShotIsToldInWordsNeverAsABareNumber)
{
    const struct {
        int code;
        const char* told;
    } rows[] = {
        {0x81, ", shot 1 failed: The camera stayed busy and did not take the picture"},
        {0x8D01, ", shot 1 failed: AF unable to lock"},
        {0, ", shot 1 failed: The camera could not take the picture"},
        {0x1234, ", shot 1 failed: Camera error (0x00001234)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        ASSERT_TRUE(StartFrames(3, 5));
        schedule.Tick();
        EXPECT_FALSE(schedule.CameraError(row.code));
        const std::string line = Text(schedule.Tick());
        EXPECT_NE(line.find(row.told), std::string::npos) << line;
        schedule.Stop();
    }
}

TEST_F(TimeLapseScheduleTest, CameraGoneStopsTheSeriesOnceAndSaysSo)
{
    const struct {
        const char* name;
        bool underWay;       // a shot whose picture will never come
        bool autoReconnect;  // the main window shows no box of its own
        bool backByTheTick;  // unplugged and plugged in again between two ticks
    } rows[] = {
        {"gone while waiting", false, false, false},
        {"gone with a shot under way", true, false, false},
        {"gone with Auto Reconnect on", false, true, false},
        {"gone and back between two ticks, Auto Reconnect on", true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        connected = true;
        autoReconnect = row.autoReconnect;
        releases.clear();
        const time_t t0 = now;
        ASSERT_TRUE(StartFrames(5, 2));
        schedule.Tick();
        schedule.FinishedTakingPhoto();
        RunUntil(t0 + 2);
        if (!row.underWay)
            schedule.FinishedTakingPhoto();
        ++session;
        connected = row.backByTheTick;
        if (row.backByTheTick)
            ++session;
        ++now;
        const wxString line = schedule.Tick();
        const wxString told = wxString::Format("Sequence stopped at %s, %d shots taken: the camera was disconnected",
                                               HourAndMinute(now), row.underWay ? 1 : 2);
        EXPECT_EQ(line, told);
        EXPECT_FALSE(schedule.Running());
        EXPECT_FALSE(schedule.TakingPhoto());
        EXPECT_EQ(schedule.TakeNotice(), row.autoReconnect ? told : wxString());
        EXPECT_EQ(schedule.TakeNotice(), wxString()) << "told once";
        // Back again (or still back): nothing starts by itself, and the line
        // stays as it was at the stop.
        connected = true;
        ++session;
        int otherLines = 0;
        for (const time_t until = now + 120; now < until;) {
            ++now;
            otherLines += schedule.Tick() != told;
        }
        EXPECT_EQ(otherLines, 0) << "ticks whose line is not the one of the stop";
        EXPECT_EQ(releases.size(), 2u) << "no release asks to reconnect";
        EXPECT_EQ(schedule.TakeNotice(), wxString());
        EXPECT_TRUE(errors.empty());
        schedule.FinishedTakingPhoto();
    }

    // Started with no camera at all: a camera connected later makes the
    // words no less true.
    autoReconnect = true;
    connected = false;
    ASSERT_TRUE(StartFrames(5, 2));
    const wxString told =
        wxString::Format("Sequence stopped at %s, 0 shots taken: no camera was connected", HourAndMinute(now));
    EXPECT_EQ(schedule.Tick(), told);
    EXPECT_EQ(schedule.TakeNotice(), told);
    connected = true;
    ++session;
    ++now;
    EXPECT_EQ(schedule.Tick(), told);
    EXPECT_EQ(releases.size(), 2u);
    // A new series clears the line.
    ASSERT_TRUE(StartFrames(5, 2));
    EXPECT_EQ(Text(schedule.Tick()), "Taking photo 1, 4 shots remaining - running");
}

TEST_F(TimeLapseScheduleTest, RefusedReleaseDoesNotStall)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(2, 3));
    releaseAnswer = ReleaseOutcome::Refused;
    const std::string refused = Text(schedule.Tick());
    EXPECT_NE(refused.find("shot 1 failed"), std::string::npos) << refused;
    EXPECT_FALSE(schedule.TakingPhoto());
    EXPECT_EQ(schedule.ShotsTaken(), 0);
    EXPECT_EQ(schedule.FramesRemaining(), 2);
    releaseAnswer = ReleaseOutcome::Started;
    RunUntil(t0 + 3);
    schedule.FinishedTakingPhoto();
    RunUntil(t0 + 6);
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(RunUntil(t0 + 7), "Sequence completed, 2 shots taken");
    EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 3, t0 + 6}));
}

// A folder that takes no file, a camera that takes no picture: every frame
// fails the same way. The series stops at the third failure in a row, says
// why once (its line, the main window's status line) and fires no more.
TEST_F(TimeLapseScheduleTest, SeriesWhoseShotsKeepFailingStopsAndSaysWhyOnce)
{
    const wxString lost = "Error writing file: /full/0001.JPG (No space left on device); the rescue copy failed "
                          "too: /data/Calvexa/rescue/0001.JPG (No space left on device)";
    const struct {
        const char* name;
        bool endAtTime;
        // How each shot fails: its picture lost, a capture error, or a
        // refused release.
        char how;
        const char* reason;
    } rows[] = {
        {"pictures lost", false, 'l', nullptr},
        {"pictures lost, end at a time", true, 'l', nullptr},
        {"capture errors", false, 'e', "AF unable to lock"},
        {"refused releases", false, 'r', "the camera did not take it"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        releases.clear();
        statusLines.clear();
        const time_t t0 = now;
        TimeLapseStart start;
        start.interval = 4;
        start.numFrames = 1000;
        start.endAtTime = row.endAtTime;
        start.endTime = t0 + 100000;
        releaseAnswer = row.how == 'r' ? ReleaseOutcome::Refused : ReleaseOutcome::Started;
        ASSERT_TRUE(schedule.Start(start));
        // An overnight series: ticks for eleven hours.
        for (const time_t until = t0 + 11 * 3600; now < until; ++now) {
            schedule.Tick();
            if (!schedule.TakingPhoto())
                continue;
            if (row.how == 'l')
                schedule.FinishedTakingPhoto(lost);
            else
                EXPECT_EQ(schedule.CameraError(0x8D01), releases.size() == 3) << "stopped by the third";
        }
        EXPECT_EQ(releases, (std::vector<time_t>{t0, t0 + 4, t0 + 8}));
        EXPECT_FALSE(schedule.Running());
        const wxString reason = row.reason ? wxString(row.reason) : lost;
        const std::string told =
            wxString::Format("Sequence stopped at %s, 0 shots taken: 3 shots in a row failed: %s",
                             HourAndMinute(t0 + 8), reason)
                .utf8_string();
        EXPECT_EQ(statusLines, std::vector<std::string>{told}) << "said once on the status line";
        EXPECT_EQ(schedule.Tick().utf8_string(), told);
        EXPECT_TRUE(errors.empty()) << "no box";
        EXPECT_EQ(schedule.TakeNotice(), wxString());
    }
}

// Failures between kept frames do not add up: a frame that reached the
// folder starts the count again, each failed frame is fired again, and the
// stop counts only the frames kept.
TEST_F(TimeLapseScheduleTest, FailuresBetweenKeptFramesDoNotAddUp)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(4, 2));
    // Two failures, a kept frame, over and over.
    int shot = 0;
    for (const time_t until = t0 + 200; now < until && schedule.Running(); ++now) {
        schedule.Tick();
        if (!schedule.TakingPhoto())
            continue;
        if (++shot % 3 == 0)
            schedule.FinishedTakingPhoto();
        else
            schedule.FinishedTakingPhoto("Error downloading image: IMG_0001.JPG. The picture could not be "
                                         "transferred and is lost.");
    }
    EXPECT_EQ(Text(schedule.Tick()), "Sequence stopped, 4 shots taken");
    EXPECT_EQ(releases.size(), 12u);
    EXPECT_TRUE(statusLines.empty());

    // Two kept, then three lost in a row: the stop counts the two.
    releases.clear();
    ASSERT_TRUE(StartFrames(10, 2));
    const time_t t1 = now;
    for (int i = 0; i < 5; ++i) {
        schedule.Tick();
        ASSERT_TRUE(schedule.TakingPhoto()) << i;
        schedule.FinishedTakingPhoto(i < 2 ? wxString() : wxString("lost"));
        now += 2;
    }
    EXPECT_FALSE(schedule.Running());
    EXPECT_EQ(statusLines, std::vector<std::string>{
                               wxString::Format("Sequence stopped at %s, 2 shots taken: 3 shots in a row failed: lost",
                                                HourAndMinute(t1 + 8))
                                   .utf8_string()});
    EXPECT_EQ(releases.size(), 5u);
}

// A camera still downloading the last picture has failed nothing: the shot
// fires at the next tick, however often it has to wait.
TEST_F(TimeLapseScheduleTest, ReleaseThatMustWaitForADownloadFiresAtTheNextTick)
{
    const time_t t0 = now;
    ASSERT_TRUE(StartFrames(2, 10));
    releaseAnswer = ReleaseOutcome::Downloading;
    for (int i = 0; i < 5; ++i) {
        const std::string line = Text(schedule.Tick());
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        EXPECT_FALSE(schedule.TakingPhoto());
        EXPECT_EQ(schedule.ShotsTaken(), 0);
        ++now;
    }
    releaseAnswer = ReleaseOutcome::Started;
    EXPECT_EQ(Text(schedule.Tick()), "Taking photo 1, 1 shots remaining - running");
    EXPECT_EQ(releases.size(), 6u);
    EXPECT_EQ(schedule.NextShotTime(), t0 + 10);
    EXPECT_TRUE(schedule.Running());
    EXPECT_TRUE(statusLines.empty());
}

TEST_F(TimeLapseScheduleTest, CardErrorWhileIdleStartsNothing)
{
    EXPECT_FALSE(schedule.CameraError(42));
    EXPECT_EQ(errors, (std::vector<std::string>{"Error: CF card full"}));
    EXPECT_FALSE(schedule.Running());
    EXPECT_TRUE(releases.empty());
}

TEST_F(TimeLapseScheduleTest, HoldsWhileBracketingAndTakesBulbLength)
{
    const time_t t0 = now;
    bulb = true;
    bulbField = 3725;
    ASSERT_TRUE(StartFrames(3, 2));
    schedule.Tick();
    EXPECT_EQ(bulbGiven, (std::vector<int>{3725}));
    EXPECT_EQ(schedule.BulbExpTime(), 3725);
    schedule.FinishedTakingPhoto();
    bracketing = true;
    EXPECT_EQ(RunUntil(t0 + 4), "Taking photo 1, 2 shots remaining, running 2 secs late - running");
    EXPECT_EQ(releases.size(), 1u);
    bracketing = false;
    RunUntil(t0 + 5);
    EXPECT_EQ(releases.size(), 2u);
}

TEST_F(TimeLapseScheduleTest, StopLeavesTheShotUnderWay)
{
    ASSERT_TRUE(StartFrames(5, 10));
    schedule.Tick();
    schedule.Stop();
    EXPECT_EQ(Text(schedule.Tick()), "Sequence stopped, 1 shots taken");
    EXPECT_TRUE(schedule.TakingPhoto());
    // A new series waits for that image with "Taking photo 0".
    ASSERT_TRUE(StartFrames(5, 10));
    EXPECT_EQ(Text(schedule.Tick()), "Taking photo 0, 5 shots remaining - running");
    schedule.FinishedTakingPhoto();
    EXPECT_EQ(Text(schedule.Tick()), "Taking photo 1, 4 shots remaining - running");
}

TEST(TimeLapseFields, LocalTimeIsRightOnDaysTheClocksChange)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // 29 March 2026: the clocks go from 02:00 to 03:00; noon is 10:00 UTC.
    EXPECT_EQ(LocalTimeFromFields(2026, 3, 29, 12, 0, 0), 1774778400);
    // 25 October 2026: back from 03:00 to 02:00; 23:00 is 22:00 UTC.
    EXPECT_EQ(LocalTimeFromFields(2026, 10, 25, 23, 0, 0), 1792965600);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(TimeLapseFields, BulbLengthIsClampedToTheChoices)
{
    EXPECT_EQ(ClampBulbSeconds(3725), 3725);
    EXPECT_EQ(ClampBulbSeconds(-5), 0);
    EXPECT_EQ(ClampBulbSeconds(86400), 86399);
    EXPECT_EQ(ClampBulbSeconds(1 << 30), 86399);
}

}  // namespace
