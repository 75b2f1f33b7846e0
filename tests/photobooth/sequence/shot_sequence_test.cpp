// The photobooth shot sequence driven tick by tick on a fake clock.
#include "photobooth/shot_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kDir = "/booth";

// The main window and its full-screen window as the sequence sees them: a
// clock in milliseconds, one-shot timers on it, a photobooth folder, a camera
// whose shots arrive half a second after the release, and a log of everything
// shown, each line stamped with the time in tenths of a second. Screens,
// status and text are logged only when they change, as the window shows only
// changes. Nothing the sequence calls moves the clock: it runs on the GUI
// thread and may not block it.
class Booth : public ShotSequenceSink {
public:
    Booth()
        : sequencer(ShotSequenceEnv{[this] { return static_cast<time_t>(ms / 1000); },
                                    [this] { return static_cast<unsigned>(1000 - ms % 1000); },
                                    [this](unsigned after, SequenceWake wake) {
                                        wakes.push_back({ms + after, wake});
                                        asked.push_back({ms, after, wake});
                                    },
                                    [this](const wxString& path) { return files.count(path) > 0; },
                                    [this] { return Release(); }, this})
    {
        settings.numberOfImages = 2;
        settings.firstInterval = 3;
        settings.interval = 2;
        settings.previewTime = 0;
        settings.imageDir = kDir;
        settings.msg = "Photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@";
        window.cameraConnected = true;
        window.fullScreenOpen = true;
        for (const char* name : {"taking.jpg", "release.jpg", "1.jpg", "2.jpg", "processing.jpg"})
            AddFile(name);
    }

    void AddFile(const char* name) { files.insert(wxString(kDir) + "/" + name); }
    void RemoveFile(const char* name) { files.erase(wxString(kDir) + "/" + name); }

    SequenceStart Start(bool raw = false) { return sequencer.Start(state, settings, window, raw); }

    // Runs `ticks` ticks of 100 ms; a shot that has started arrives before
    // the fifth tick after its release. A timer that is due fires at its
    // time, before a tick of the same time.
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            const long long tickAt = ms + 100;
            FireWakesUntil(tickAt);
            ms = tickAt;
            if (window.busy && busyPending)
                AnswerBusy();
            else if (window.busy && ++ticksSinceRelease == 5)
                Arrive();
            if (photoTicksLeft >= 0 && photoTicksLeft-- == 0) {
                Log(photoMade ? "photo" : "photo failed");
                sequencer.PhotoShown(state, photoMade);
            }
            if (printTicksLeft > 0 && --printTicksLeft == 0) {
                window.printing = false;
                Log("print done");
            }
            sequencer.Tick(state, settings, window);
        }
    }

    void StatusText(const wxString& text) override
    {
        if (text != status)
            Log("status " + text);
        status = text;
    }
    void Screen(const wxString& path) override
    {
        if (path != screen)
            Log("screen " + path.AfterLast('/'));
        screen = path;
    }
    void Text(const wxString& line) override
    {
        if (line != text)
            Log("text '" + line + "'");
        text = line;
    }
    void Ready() override
    {
        state.shotsRemaining = -1;
        screen = wxString(kDir) + "/ready.jpg";
        Log("ready");
    }
    bool ShowPhoto() override
    {
        screen.clear();
        if (photoTicks < 0) {
            Log("photo");
            return true;
        }
        // Made on a worker: on screen (or failed) `photoTicks` ticks later.
        photoTicksLeft = photoTicks;
        Log("photo asked");
        return false;
    }
    void PhotoGivenUp() override
    {
        photoTicksLeft = -1;
        ++givenUp;
        Log("photo given up");
    }
    unsigned ResumeLiveView(int shotsRemaining) override
    {
        resumes.push_back(shotsRemaining);
        return liveViewRestartMs;
    }
    void SessionStopped(SessionStop why) override
    {
        const char* names[] = {"refused", "lock failed", "camera gone"};
        stops.push_back(why);
        Log(std::string("stopped: ") + names[static_cast<int>(why)]);
    }

    ShotSequencer sequencer;
    ShotSequenceState state;
    ShotSequenceSettings settings;
    ShotSequenceWindow window;
    std::set<wxString> files;
    // Answers of the coming releases; Started once they run out.
    std::deque<ReleaseOutcome> outcomes;
    // For each coming release that starts: true when the camera answers
    // "busy" on the next tick instead of taking the photo.
    std::deque<bool> busyAnswers;
    // Ticks a started print takes; 0 = it runs past the end of the script.
    int printTime = 0;
    long long ms = 1000000;
    int releases = 0;
    int shots = 0;
    // The shots remaining at each live-view resume, and how long each takes.
    std::vector<int> resumes;
    unsigned liveViewRestartMs = 0;
    // Ticks a photo takes to be made off the GUI thread; -1 = shown at once.
    // photoMade: false when it cannot be made. A wait past the script's end
    // never answers.
    int photoTicks = -1;
    bool photoMade = true;
    // Photos the sequence gave up waiting for.
    int givenUp = 0;
    // The timers asked for: when, for how long, what for.
    struct Asked {
        long long at;
        unsigned after;
        SequenceWake wake;
    };
    std::vector<Asked> asked;
    wxString status, screen, text;
    std::vector<std::string> log;
    // Each end of a session before its page, in order.
    std::vector<SessionStop> stops;

private:
    struct Due {
        long long at;
        SequenceWake wake;
    };
    std::vector<Due> wakes;

    void FireWakesUntil(long long until)
    {
        for (;;) {
            auto next = std::min_element(wakes.begin(), wakes.end(),
                                         [](const Due& a, const Due& b) { return a.at < b.at; });
            if (next == wakes.end() || next->at > until)
                return;
            const Due due = *next;
            wakes.erase(next);
            ms = due.at;
            sequencer.Wake(state, settings, due.wake);
        }
    }

    void Log(const wxString& what)
    {
        log.push_back(std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " " +
                      what.ToStdString());
    }

    ReleaseOutcome Release()
    {
        ++releases;
        ReleaseOutcome outcome = ReleaseOutcome::Started;
        if (!outcomes.empty()) {
            outcome = outcomes.front();
            outcomes.pop_front();
        }
        const char* names[] = {"release", "release: downloading", "release: lock failed", "release: refused"};
        Log(names[static_cast<int>(outcome)]);
        if (outcome == ReleaseOutcome::Started) {
            window.busy = true;
            ticksSinceRelease = 0;
            if (!busyAnswers.empty()) {
                busyPending = busyAnswers.front();
                busyAnswers.pop_front();
            }
        }
        return outcome;
    }

    // The capture error of a busy camera, then the end of the shot; a
    // sequence that is given up ends as the main window ends it.
    void AnswerBusy()
    {
        busyPending = false;
        window.busy = false;
        if (sequencer.RetryBusyShot(state)) {
            Log("busy: again");
        } else {
            state.shotsRemaining = -1;
            Log("busy: given up");
        }
    }

    // The image event of a finished shot, then the end of the shot.
    void Arrive()
    {
        ++shots;
        const PhotoArrival arrival = sequencer.PhotoArrived(state, settings, window.fullScreenOpen);
        if (arrival.startPrint) {
            window.printing = true;
            printTicksLeft = printTime;
            Log("print");
        }
        window.busy = false;
    }

    int ticksSinceRelease = 0;
    int printTicksLeft = 0;
    int photoTicksLeft = -1;
    bool busyPending = false;
};

using Lines = std::vector<std::string>;

void ExpectLog(const Lines& expected, const Lines& actual, const char* what)
{
    std::string all;
    for (const std::string& line : actual)
        all += "  " + line + "\n";
    EXPECT_EQ(expected, actual) << what << ", whole log:\n" << all;
}

// ----- scripts on the fake clock

TEST(ShotSequenceScript, FullScreenNoPreview)
{
    Booth booth;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(80);
    ExpectLog({"1000.1 status Taking photobooth photo 1 of 2 in 3 secs",
               "1000.1 screen 1.jpg",
               "1000.1 text 'Photo 1 of 2 in 3'",
               "1001.0 status Taking photobooth photo 1 of 2 in 2 secs",
               "1001.0 text 'Photo 1 of 2 in 2'",
               "1002.0 status Taking photobooth photo 1 of 2 in 1 secs",
               "1002.0 screen taking.jpg",
               "1002.0 text 'Photo 1 of 2 in 1'",
               "1003.0 text ''",
               "1003.0 screen release.jpg",
               "1003.0 release",
               // The arrival: the next shot is due an interval later.
               "1003.5 status Taking photobooth photo 2 of 2 in 2 secs",
               "1003.5 screen 2.jpg",
               "1003.5 text 'Photo 2 of 2 in 2'",
               "1004.0 status Taking photobooth photo 2 of 2 in 1 secs",
               "1004.0 screen taking.jpg",
               "1004.0 text 'Photo 2 of 2 in 1'",
               "1005.0 text ''",
               "1005.0 screen release.jpg",
               "1005.0 release",
               "1005.5 print"},
              booth.log, "N 2, first 3, interval 2, preview 0");
    EXPECT_EQ(2, booth.shots);
    EXPECT_EQ(-1, booth.state.shotsRemaining);
}

TEST(ShotSequenceScript, FullScreenPreviewThree)
{
    Booth booth;
    booth.settings.previewTime = 3;
    booth.printTime = 20;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(130);
    ExpectLog({"1000.1 status Taking photobooth photo 1 of 2 in 3 secs",
               "1000.1 screen 1.jpg",
               "1000.1 text 'Photo 1 of 2 in 3'",
               "1001.0 status Taking photobooth photo 1 of 2 in 2 secs",
               "1001.0 text 'Photo 1 of 2 in 2'",
               "1002.0 status Taking photobooth photo 1 of 2 in 1 secs",
               "1002.0 screen taking.jpg",
               "1002.0 text 'Photo 1 of 2 in 1'",
               "1003.0 text ''",
               "1003.0 screen release.jpg",
               "1003.0 release",
               "1003.5 photo",
               // 30 ticks of display from 1003.5 end at 1006.4; the timer of
               // the second boundary fires at 1007.0, and the countdown starts
               // there from the full interval.
               "1007.0 status Taking photobooth photo 2 of 2 in 2 secs",
               "1007.0 screen 2.jpg",
               "1007.0 text 'Photo 2 of 2 in 2'",
               "1008.0 status Taking photobooth photo 2 of 2 in 1 secs",
               "1008.0 screen taking.jpg",
               "1008.0 text 'Photo 2 of 2 in 1'",
               "1009.0 text ''",
               "1009.0 screen release.jpg",
               "1009.0 release",
               "1009.5 photo",
               "1009.5 print",
               "1011.4 print done",
               // The last photo's display ends 30 ticks after its arrival.
               "1012.4 ready"},
              booth.log, "N 2, first 3, interval 2, preview 3");
    EXPECT_EQ(2, booth.shots);
}

// A photo made off the GUI thread: its display time counts from when it is
// on screen; one that cannot be made ends its display at the next tick; one
// that never comes holds the sequence only kPhotoWaitTicks, and is then
// given up, once, its display ending there.
TEST(ShotSequenceScript, PhotoMadeLaterIsShownForItsWholeDisplayTime)
{
    struct Row {
        const char* what;
        int photoTicks;
        bool made;
        // When the second photo's countdown starts, and the last line: the
        // end of the last photo's display (the page is still printing).
        const char* secondCountdown;
        const char* last;
        int givenUp;
    };
    // Shown at once (as in FullScreenPreviewThree), the photos arrive at
    // 1003.5 and 1009.5; each display takes 30 ticks from the tick the photo
    // is on screen, and the next countdown starts at the second after.
    const Row rows[] = {
        {"on screen at once", -1, true, "1007.0", "1012.4 screen processing.jpg", 0},
        {"on screen 0.7 s after its arrival", 7, true, "1008.0", "1014.1 screen processing.jpg", 0},
        {"cannot be made, said 0.3 s after its arrival", 3, false, "1004.0", "1006.8 screen processing.jpg", 0},
        // Waited for kPhotoWaitTicks (10 s) from its arrival at 1003.5, then
        // given up: as for a photo that cannot be made, nothing is left to
        // look at, and the countdown starts at the next second.
        {"never answers", 1000, true, "1014.0", "1026.5 screen processing.jpg", 2},
    };
    for (const Row& row : rows) {
        Booth booth;
        booth.settings.previewTime = 3;
        booth.photoTicks = row.photoTicks;
        booth.photoMade = row.made;
        ASSERT_EQ(SequenceStart::Started, booth.Start());
        booth.Run(400);
        const std::string countdown = "status Taking photobooth photo 2 of 2 in 2 secs";
        const auto found = std::find_if(booth.log.begin(), booth.log.end(), [&countdown](const std::string& line) {
            return line.size() > 7 && line.substr(7) == countdown;
        });
        EXPECT_EQ(std::string(row.secondCountdown) + " " + countdown,
                  found == booth.log.end() ? std::string("none") : *found)
            << row.what;
        EXPECT_EQ(row.last, booth.log.back()) << row.what;
        EXPECT_EQ(row.givenUp, booth.givenUp) << row.what;
        if (row.givenUp > 0) {
            EXPECT_NE(std::find(booth.log.begin(), booth.log.end(), "1013.5 photo given up"), booth.log.end())
                << row.what;
        }
        EXPECT_EQ(2, booth.shots) << row.what;
        EXPECT_EQ(0, booth.state.displayCountdown) << row.what;
    }
}

TEST(ShotSequenceScript, LastPhotoDisplayEndsOnProcessingWhilePrinting)
{
    Booth booth;
    booth.settings.previewTime = 3;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(140);
    ASSERT_GE(booth.log.size(), 2u);
    EXPECT_EQ("1009.5 print", booth.log[booth.log.size() - 2]);
    EXPECT_EQ("1012.4 screen processing.jpg", booth.log.back());
    EXPECT_EQ(0, booth.state.displayCountdown);
}

// Started from the main window's menu: the status line only, no display
// time, the next shot an interval after each arrival.
TEST(ShotSequenceScript, WithoutFullScreenWindow)
{
    Booth booth;
    booth.settings.previewTime = 3;
    booth.window.fullScreenOpen = false;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(80);
    ExpectLog({"1000.1 status Taking photobooth photo 1 of 2 in 3 secs",
               "1001.0 status Taking photobooth photo 1 of 2 in 2 secs",
               "1002.0 status Taking photobooth photo 1 of 2 in 1 secs",
               "1003.0 release",
               "1003.5 status Taking photobooth photo 2 of 2 in 2 secs",
               "1004.0 status Taking photobooth photo 2 of 2 in 1 secs",
               "1005.0 release",
               "1005.5 print"},
              booth.log, "no full-screen window");
}

// Without a taking screen the countdown screen stays up to the due time, the
// shot fires from the countdown step, and the status line goes on counting
// (below zero) while the shot is under way without a countdown line.
TEST(ShotSequenceScript, WithoutTakingScreen)
{
    Booth booth;
    booth.RemoveFile("taking.jpg");
    booth.settings.numberOfImages = 1;
    booth.settings.firstInterval = 1;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(16);
    ExpectLog({"1000.1 status Taking photobooth photo 1 of 1 in 1 secs",
               "1000.1 screen taking.jpg",
               "1000.1 text 'Photo 1 of 1 in 1'",
               "1001.0 status Taking photobooth photo 1 of 1 in 0 secs",
               "1001.0 release",
               "1001.0 text ''",
               // No line while the shot is under way: it would stand over the photo.
               "1001.5 print"},
              booth.log, "one shot, first interval 1, no taking screen");

    Booth late;
    late.RemoveFile("taking.jpg");
    late.settings.firstInterval = 5;
    ASSERT_EQ(SequenceStart::Started, late.Start());
    late.Run(45);
    ExpectLog({"1000.1 status Taking photobooth photo 1 of 2 in 5 secs",
               "1000.1 screen 1.jpg",
               "1000.1 text 'Photo 1 of 2 in 5'"},
              Lines(late.log.begin(), late.log.begin() + 3), "countdown screen kept to the due time");
    EXPECT_EQ("1004.0 text 'Photo 1 of 2 in 1'", late.log.back());
    late.Run(5);
    EXPECT_EQ(Lines({"1005.0 status Taking photobooth photo 1 of 2 in 0 secs", "1005.0 release",
                     "1005.0 text ''"}),
              Lines(late.log.end() - 3, late.log.end()));
}

TEST(ShotSequenceScript, FirstIntervalZeroFiresOnFirstTick)
{
    Booth booth;
    booth.settings.firstInterval = 0;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(1);
    EXPECT_EQ(Lines({"1000.1 screen release.jpg", "1000.1 release"}), booth.log);

    Booth noReleaseScreen;
    noReleaseScreen.settings.firstInterval = 0;
    noReleaseScreen.RemoveFile("release.jpg");
    ASSERT_EQ(SequenceStart::Started, noReleaseScreen.Start());
    noReleaseScreen.Run(1);
    EXPECT_EQ(Lines({"1000.1 screen taking.jpg", "1000.1 release"}), noReleaseScreen.log);
}

// Only the countdown line goes: it would otherwise stand frozen over the
// screens that follow, the ready screen too once the camera is back. The
// session's end without a page is said once.
TEST(ShotSequenceScript, CameraLostEndsTheSessionTakesTheCountdownLineAndSaysSo)
{
    Booth booth;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(15);
    ASSERT_FALSE(booth.text.empty());
    const size_t shown = booth.log.size();
    booth.window.cameraConnected = false;
    booth.Run(40);
    EXPECT_EQ(Lines({"1001.6 text ''", "1001.6 stopped: camera gone"}),
              std::vector<std::string>(booth.log.begin() + shown, booth.log.end()));
    EXPECT_EQ(0, booth.releases);
    EXPECT_EQ(-1, booth.state.shotsRemaining);
    EXPECT_EQ(wxString(kDir) + "/1.jpg", booth.screen);
}

// ----- refused releases

TEST(ShotSequenceRefusals, WhatEachAnswerDoes)
{
    using R = ReleaseOutcome;
    using S = SessionStop;
    struct Row {
        const char* what;
        std::deque<R> outcomes;
        bool fullScreen;
        int releases;   // asked for in 100 ticks
        int shots;
        bool canceled;
        std::vector<S> stops;  // said once each
    };
    const std::deque<R> lockedFor29(ShotSequencer::kLockRetryTicks - 1, R::LockFailed);
    const std::deque<R> lockedFor30(ShotSequencer::kLockRetryTicks, R::LockFailed);
    const Row rows[] = {
        {"all started", {}, true, 2, 2, false, {}},
        {"refused with a message", {R::Refused}, true, 1, 0, true, {S::Refused}},
        {"refused without the full-screen window", {R::Refused}, false, 1, 0, true, {S::Refused}},
        {"second shot refused", {R::Started, R::Refused}, true, 2, 1, true, {S::Refused}},
        {"still downloading twice", {R::Downloading, R::Downloading}, true, 4, 2, false, {}},
        {"lock refused for a moment", {R::LockFailed, R::LockFailed, R::LockFailed}, true, 5, 2, false, {}},
        {"lock refused one tick short of the limit", lockedFor29, true, 31, 2, false, {}},
        {"lock refused to the limit", lockedFor30, true, 30, 0, true, {S::LockFailed}},
        {"lock refused to the limit without the full-screen window", lockedFor30, false, 30, 0, true,
         {S::LockFailed}},
    };
    for (const Row& row : rows) {
        Booth booth;
        booth.outcomes = row.outcomes;
        booth.window.fullScreenOpen = row.fullScreen;
        ASSERT_EQ(SequenceStart::Started, booth.Start()) << row.what;
        booth.Run(100);
        EXPECT_EQ(row.releases, booth.releases) << row.what;
        EXPECT_EQ(row.shots, booth.shots) << row.what;
        EXPECT_EQ(-1, booth.state.shotsRemaining) << row.what;
        const bool canceled = booth.status == ShotSequencer::CanceledText();
        EXPECT_EQ(row.canceled, canceled) << row.what;
        EXPECT_EQ(row.stops, booth.stops) << row.what;
        if (canceled && row.fullScreen) {
            EXPECT_EQ(wxString(kDir) + "/ready.jpg", booth.screen) << row.what;
            EXPECT_EQ("", booth.text) << row.what;
        }
    }
}

TEST(ShotSequenceRefusals, RefusalCancelsOnceAndShowsReady)
{
    Booth booth;
    booth.outcomes = {ReleaseOutcome::Refused};
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(40);
    ExpectLog({"1003.0 text ''",
               "1003.0 screen release.jpg",
               "1003.0 release: refused",
               "1003.0 status Photobooth shooting sequence canceled",
               "1003.0 ready",
               "1003.0 stopped: refused"},
              Lines(booth.log.begin() + 8, booth.log.end()), "refused first shot");
}

// Refused from the countdown step (no taking screen): canceled there, and
// the countdown line is not put back over the ready screen.
TEST(ShotSequenceRefusals, RefusalWithoutTakingScreen)
{
    Booth booth;
    booth.RemoveFile("taking.jpg");
    booth.settings.firstInterval = 1;
    booth.outcomes = {ReleaseOutcome::Refused};
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(20);
    ExpectLog({"1001.0 status Taking photobooth photo 1 of 2 in 0 secs",
               "1001.0 release: refused",
               "1001.0 status Photobooth shooting sequence canceled",
               "1001.0 text ''",
               "1001.0 ready",
               "1001.0 stopped: refused"},
              Lines(booth.log.begin() + 3, booth.log.end()), "refused from the countdown");
}

// A lock that was refused for a while before a shot went off starts the
// next shot with the full allowance again.
TEST(ShotSequenceRefusals, LockAllowanceRenewedByEachShot)
{
    Booth booth;
    std::deque<ReleaseOutcome> outcomes(ShotSequencer::kLockRetryTicks - 1, ReleaseOutcome::LockFailed);
    outcomes.push_back(ReleaseOutcome::Started);
    outcomes.insert(outcomes.end(), ShotSequencer::kLockRetryTicks - 1, ReleaseOutcome::LockFailed);
    booth.outcomes = outcomes;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(150);
    EXPECT_EQ(2, booth.shots);
    EXPECT_NE(ShotSequencer::CanceledText(), booth.status);
}

TEST(ShotSequenceRetries, BusyShutterIsPressedAgainASecondLaterForEachPhoto)
{
    const int n = ShotSequencer::kBusyRetries;
    struct Row {
        const char* what;
        std::deque<bool> busy;
        int shots;
        int releases;
    };
    const Row rows[] = {
        {"every retry of both photos used", {true, true, true, false, true, true, true, false}, 2, 2 + 2 * n},
        {"one busy answer too many", {true, true, true, true}, 0, 1 + n},
    };
    for (const Row& row : rows) {
        Booth booth;
        booth.settings.previewTime = 0;
        booth.busyAnswers = row.busy;
        ASSERT_EQ(SequenceStart::Started, booth.Start()) << row.what;
        booth.Run(300);
        EXPECT_EQ(row.shots, booth.shots) << row.what;
        EXPECT_EQ(row.releases, booth.releases) << row.what;
        EXPECT_EQ(-1, booth.state.shotsRemaining) << row.what;
        // Each press again comes one or two seconds (a boundary) after the
        // busy answer, not at once and not after a whole interval.
        double busyAt = -1;
        for (const std::string& line : booth.log) {
            const double at = std::stod(line);
            if (line.find("busy: again") != std::string::npos)
                busyAt = at;
            if (busyAt >= 0 && line.find(" release") != std::string::npos) {
                EXPECT_GT(at - busyAt, 0.05) << row.what << ": " << line;
                EXPECT_LE(at - busyAt, 1.05) << row.what << ": " << line;
                busyAt = -1;
            }
        }
    }

    // Outside a sequence there is nothing to retry.
    Booth idle;
    EXPECT_FALSE(idle.sequencer.RetryBusyShot(idle.state));
}

TEST(ShotSequenceRetries, ShotTheCameraReportsFailedIsPressedAgainOncePerPhoto)
{
    Booth booth;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    // During the countdown the shot keeps its time.
    const time_t due = booth.state.nextShotTime;
    EXPECT_TRUE(booth.sequencer.RetryFailedShot(booth.state));
    EXPECT_EQ(due, booth.state.nextShotTime);
    EXPECT_FALSE(booth.sequencer.RetryFailedShot(booth.state)) << "once for a photo";
    // Its own allowance, beside the busy answers'.
    EXPECT_TRUE(booth.sequencer.RetryBusyShot(booth.state));

    booth.sequencer.PhotoArrived(booth.state, booth.settings, false);
    ASSERT_EQ(1, booth.state.shotsRemaining);
    // A shot that was due: pressed again a second from now.
    booth.state.nextShotTime = booth.ms / 1000 - 1;
    EXPECT_TRUE(booth.sequencer.RetryFailedShot(booth.state)) << "the next photo has its own";
    EXPECT_EQ(booth.ms / 1000 + 1, booth.state.nextShotTime);

    Booth idle;
    EXPECT_FALSE(idle.sequencer.RetryFailedShot(idle.state));
}

// ----- starting

TEST(ShotSequenceStart, Refusals)
{
    using S = SequenceStart;
    struct Row {
        const char* what;
        bool connected, busy;
        int remaining;
        bool printing, raw;
        int shots;
        S expected;
        bool cardMissing = false;
    };
    const Row rows[] = {
        {"idle", true, false, -1, false, false, 2, S::Started},
        {"no camera", false, false, -1, false, true, 0, S::NotIdle},
        {"shot in progress", true, true, -1, false, true, 2, S::NotIdle},
        {"sequence running", true, false, 1, false, true, 2, S::NotIdle},
        {"left at zero", true, false, 0, false, false, 2, S::NotIdle},
        {"printing", true, false, -1, true, true, 2, S::NotIdle},
        {"raw quality", true, false, -1, false, true, 0, S::RawQuality},
        {"no shots", true, false, -1, false, false, 0, S::NoShots},
        {"fewer than none", true, false, -1, false, false, -3, S::NoShots},
        {"card target without a card", true, false, -1, false, false, 2, S::NoCard, true},
        {"raw before the card", true, false, -1, false, true, 2, S::RawQuality, true},
    };
    for (const Row& row : rows) {
        Booth booth;
        booth.window.cameraConnected = row.connected;
        booth.window.busy = row.busy;
        booth.window.printing = row.printing;
        booth.window.cardMissing = row.cardMissing;
        booth.state.shotsRemaining = row.remaining;
        booth.state.displayCountdown = 7;
        booth.settings.numberOfImages = row.shots;
        EXPECT_EQ(row.expected, booth.Start(row.raw)) << row.what;
        if (row.expected == S::Started) {
            EXPECT_EQ(row.shots, booth.state.shotsRemaining) << row.what;
            EXPECT_EQ(1003, booth.state.nextShotTime) << row.what;
            EXPECT_EQ(0, booth.state.displayCountdown) << row.what;
        } else {
            EXPECT_EQ(row.remaining, booth.state.shotsRemaining) << row.what;
            EXPECT_EQ(7, booth.state.displayCountdown) << row.what;
        }
        EXPECT_EQ(row.expected == S::RawQuality || row.expected == S::NoCard,
                  !SequenceStartMessage(row.expected).empty())
            << row.what;
    }
    EXPECT_EQ("Shooting in raw mode is not supported for photobooth shooting.\nPlease select a JPEG image size/quality.",
              SequenceStartMessage(S::RawQuality));
}

TEST(ShotSequenceStart, RawLabels)
{
    EXPECT_TRUE(IsRawQualityLabel("RAW + Large Fine"));
    EXPECT_TRUE(IsRawQualityLabel("sRaw"));
    EXPECT_FALSE(IsRawQualityLabel("Large Fine"));
    EXPECT_FALSE(IsRawQualityLabel(""));
}

// A refused start leaves nothing behind: the next start with shots works.
TEST(ShotSequenceStart, NoShotsThenShots)
{
    Booth booth;
    booth.settings.numberOfImages = 0;
    EXPECT_EQ(SequenceStart::NoShots, booth.Start());
    booth.Run(50);
    EXPECT_EQ(0, booth.releases);
    EXPECT_TRUE(booth.log.empty());
    booth.settings.numberOfImages = 1;
    EXPECT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(50);
    EXPECT_EQ(1, booth.shots);
}

// ----- arrival

TEST(ShotSequenceArrival, OutsideASequenceNothingChanges)
{
    Booth booth;
    booth.settings.previewTime = 3;
    for (int remaining : {-1, 0}) {
        booth.state.shotsRemaining = remaining;
        booth.state.displayCountdown = 4;
        const PhotoArrival arrival = booth.sequencer.PhotoArrived(booth.state, booth.settings, true);
        EXPECT_FALSE(arrival.showPhoto);
        EXPECT_FALSE(arrival.startPrint);
        EXPECT_EQ(remaining, booth.state.shotsRemaining);
        EXPECT_EQ(4, booth.state.displayCountdown);
    }
}

// Live view comes back after the photo is shown and before the next shot's
// time is set, so its wait never shortens the countdown; only while the
// full-screen window is open.
TEST(ShotSequenceArrival, LiveViewResumesBeforeTheNextShotTime)
{
    Booth booth;
    booth.liveViewRestartMs = 900;
    ASSERT_EQ(SequenceStart::Started, booth.Start());
    booth.Run(80);
    EXPECT_EQ(std::vector<int>({2, 1}), booth.resumes);
    // The first photo arrives at 1003.5; live view is back at 1004.4 (its
    // timer) and the second shot is due a full interval from there (timed at
    // the arrival, it would be due at 1005, one second from then).
    const Lines expected = {"1004.4 status Taking photobooth photo 2 of 2 in 2 secs", "1004.4 screen 2.jpg"};
    EXPECT_EQ(expected, Lines(booth.log.begin() + 11, booth.log.begin() + 13));
    EXPECT_EQ(2, booth.shots);

    Booth preview;
    preview.settings.previewTime = 3;
    preview.liveViewRestartMs = 900;
    ASSERT_EQ(SequenceStart::Started, preview.Start());
    preview.Run(20);
    preview.Run(15);
    // Shown before live view is asked to resume, at the arrival time.
    ASSERT_GE(preview.log.size(), 12u);
    EXPECT_EQ("1003.5 photo", preview.log[11]);
    EXPECT_EQ(std::vector<int>({2}), preview.resumes);

    Booth menu;
    menu.window.fullScreenOpen = false;
    ASSERT_EQ(SequenceStart::Started, menu.Start());
    menu.Run(80);
    EXPECT_EQ(2, menu.shots);
    EXPECT_TRUE(menu.resumes.empty());
}

// The wait for live view is a timer, not a sleep: the arrival returns at
// once, the photo's display time runs meanwhile, and no countdown runs and no
// shot is released until live view is back; the next shot is then due no
// sooner than an interval after that, nor than an interval after the
// photo's display (on its second boundary). The first photo arrives at
// 1003.5 in each row.
TEST(ShotSequenceArrival, LiveViewWaitIsATimerThatHoldsTheNextShot)
{
    struct Row {
        const char* what;
        int preview;
        int interval;
        unsigned liveViewMs;
        const char* countdown;  // the second photo's first countdown line
        const char* release;    // the second release
    };
    const Row rows[] = {
        {"no display, no interval", 0, 0, 900, "", "1004.4 release"},
        {"no display", 0, 2, 900, "1004.4 status Taking photobooth photo 2 of 2 in 2 secs", "1006.0 release"},
        // The photo's second ends at 1004.4, its boundary at 1005.0.
        {"a second's display", 1, 2, 900, "1005.0 status Taking photobooth photo 2 of 2 in 2 secs", "1007.0 release"},
        {"live view back after the display", 1, 2, 2500, "1006.0 status Taking photobooth photo 2 of 2 in 2 secs",
         "1008.0 release"},
    };
    for (const Row& row : rows) {
        Booth booth;
        booth.settings.previewTime = row.preview;
        booth.settings.interval = row.interval;
        booth.liveViewRestartMs = row.liveViewMs;
        ASSERT_EQ(SequenceStart::Started, booth.Start()) << row.what;
        booth.Run(100);
        ASSERT_EQ(2, booth.shots) << row.what;
        ASSERT_FALSE(booth.asked.empty()) << row.what;
        EXPECT_EQ(1003500, booth.asked[0].at) << row.what;
        EXPECT_EQ(row.liveViewMs, booth.asked[0].after) << row.what;
        EXPECT_EQ(SequenceWake::LiveViewBack, booth.asked[0].wake) << row.what;
        std::vector<std::string> releases;
        std::string countdown;
        for (const std::string& line : booth.log) {
            if (line.size() > 8 && line.compare(line.size() - 8, 8, " release") == 0)
                releases.push_back(line);
            if (countdown.empty() && line.find("photo 2 of 2") != std::string::npos)
                countdown = line;
        }
        ASSERT_EQ(2u, releases.size()) << row.what;
        EXPECT_EQ(row.release, releases[1]) << row.what;
        EXPECT_EQ(row.countdown, countdown) << row.what;
    }
}

// The wait for the second boundary after a photo's display is a timer too;
// one that comes early looks again, and a clock that stands still holds the
// sequence for a bounded time only.
TEST(ShotSequenceArrival, SecondBoundaryIsATimer)
{
    Booth booth;
    booth.settings.previewTime = 1;
    booth.state.shotsRemaining = 2;
    booth.ms = 1000250;
    booth.sequencer.PhotoArrived(booth.state, booth.settings, true);
    for (int i = 0; i < 10; ++i)
        booth.sequencer.Tick(booth.state, booth.settings, booth.window);
    EXPECT_TRUE(booth.sequencer.Waiting());
    ASSERT_EQ(1u, booth.asked.size());
    EXPECT_EQ(750u, booth.asked[0].after);
    EXPECT_EQ(SequenceWake::SecondBegun, booth.asked[0].wake);
    // Early: the clock still reads the same second.
    booth.sequencer.Wake(booth.state, booth.settings, SequenceWake::SecondBegun);
    EXPECT_TRUE(booth.sequencer.Waiting());
    ASSERT_EQ(2u, booth.asked.size());
    EXPECT_EQ(10u, booth.asked[1].after);
    booth.ms = 1001000;
    booth.sequencer.Wake(booth.state, booth.settings, SequenceWake::SecondBegun);
    EXPECT_FALSE(booth.sequencer.Waiting());
    EXPECT_EQ(1001 + booth.settings.interval, booth.state.nextShotTime);

    Booth stopped;
    stopped.settings.previewTime = 1;
    stopped.state.shotsRemaining = 2;
    stopped.sequencer.PhotoArrived(stopped.state, stopped.settings, true);
    for (int i = 0; i < 10; ++i)
        stopped.sequencer.Tick(stopped.state, stopped.settings, stopped.window);
    int wakes = 0;
    while (stopped.sequencer.Waiting() && wakes < 1000) {
        stopped.sequencer.Wake(stopped.state, stopped.settings, SequenceWake::SecondBegun);
        ++wakes;
    }
    EXPECT_FALSE(stopped.sequencer.Waiting());
    EXPECT_LE(wakes, 110);
}

TEST(ShotSequenceArrival, DisplayTimeBoundedAndNextShot)
{
    struct Row {
        const char* what;
        int preview;
        bool fullScreen;
        int display;
        time_t next;
    };
    const Row rows[] = {
        {"no display time", 0, true, 0, 1002},
        {"three seconds", 3, true, 30, 1005},
        {"no full-screen window", 3, false, 0, 1002},
        {"negative", -4, true, 0, 1002},
        {"beyond the tick count", 2147483647, true, 2147483640, 1002 + 214748364},
    };
    for (const Row& row : rows) {
        Booth booth;
        booth.settings.previewTime = row.preview;
        booth.state.shotsRemaining = 2;
        const PhotoArrival arrival = booth.sequencer.PhotoArrived(booth.state, booth.settings, row.fullScreen);
        EXPECT_EQ(row.display, booth.state.displayCountdown) << row.what;
        EXPECT_EQ(row.display > 0, arrival.showPhoto) << row.what;
        EXPECT_FALSE(arrival.startPrint) << row.what;
        EXPECT_EQ(1, booth.state.shotsRemaining) << row.what;
        EXPECT_EQ(row.next, booth.state.nextShotTime) << row.what;
    }
}

}  // namespace

// A guest's start refused between sessions is answered on the kiosk: the
// camera still busy with the last shot first, else the print under way.
TEST(RefusedStartLine, SaysWhyBetweenSessionsOnly)
{
    struct Row {
        const char* what;
        SequenceStart answer;
        bool busy;
        bool printing;
        int shotsRemaining;
        wxString line;
    };
    const Row rows[] = {
        {"camera busy", SequenceStart::NotIdle, true, false, -1, CameraBusyLine()},
        {"busy and printing", SequenceStart::NotIdle, true, true, -1, CameraBusyLine()},
        {"printing", SequenceStart::NotIdle, false, true, -1, StillPrintingLine()},
        {"a sequence under way", SequenceStart::NotIdle, true, true, 2, ""},
        {"nothing to say (no camera)", SequenceStart::NotIdle, false, false, -1, ""},
        {"started", SequenceStart::Started, false, false, -1, ""},
        {"no card: a message of its own", SequenceStart::NoCard, true, false, -1, ""},
    };
    for (const Row& row : rows) {
        ShotSequenceWindow window;
        window.cameraConnected = true;
        window.busy = row.busy;
        window.printing = row.printing;
        EXPECT_EQ(RefusedStartLine(row.answer, window, row.shotsRemaining), row.line) << row.what;
    }
    EXPECT_EQ(StillPrintingLine(), "Printing: the next session can start once the print is done.");
    EXPECT_TRUE(CameraBusyLine().StartsWith("Camera busy: "));
}
