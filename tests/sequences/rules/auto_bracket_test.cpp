// The bracketing table and the step from shot to shot, without a window.
#include "sequences/auto_bracket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected rows show the stride for each step from 1 to 12. With 3 steps a stop the stride
// equals the step; with 2 or 1 a stop it is smaller but never below 1. For example, step 4 gives
// 4, 3 and 2. Only steps outside 1 to 12 are checked for a fallback.
TEST(AutoBracketStride, FullTable)
{
    // Rows: step 1 to 12; columns: 3, 2 and 1 steps a stop.
    const int expected[12][3] = {
        {1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 2}, {5, 3, 2}, {6, 4, 2},
        {7, 5, 3}, {8, 5, 3}, {9, 6, 3}, {10, 7, 4}, {11, 7, 4}, {12, 8, 4},
    };
    // The column order here must match the expected table's columns, so expected[step - 1][column]
    // pairs each step with its steps-a-stop value.
    const int perStop[3] = {3, 2, 1};
    for (int step = 1; step <= 12; ++step) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(AutoBracketStride(step, perStop[column]), expected[step - 1][column])
                << "step " << step << ", " << perStop[column] << " a stop";
    }
    // Steps of zero, negative steps and steps above 12 all give a stride of 1, for every
    // steps-a-stop value.
    for (int step : {0, -3, 13, 100})
        for (int s : perStop)
            EXPECT_EQ(AutoBracketStride(step, s), 1) << step;
}

// The shot positions of the table's one bracketed field.
std::vector<int> Shots(const AutoBracketEntry* table, int AutoBracketEntry::*field)
{
    // Entry 0 is skipped because it holds the settings to put back after the run, as the Examples
    // test checks. Shots are read from entry 1 onward.
    std::vector<int> shots;
    for (int i = 1; i < kAutoBracketTableSize; ++i) {
        const AutoBracketEntry& e = table[i];
        // An entry whose three fields are all negative ends the table. Anything after it is
        // ignored, so the count of shots is the number of entries before that marker.
        if (e.tv < 0 && e.av < 0 && e.expComp < 0)
            break;
        shots.push_back(e.*field);
    }
    return shots;
}

// Only the count and the selection are set. The firstIsBulb and hasAuto flags keep their defaults
// unless a case sets them afterwards.
BracketList List(int count, int selection)
{
    BracketList list;
    list.count = count;
    list.selection = selection;
    return list;
}

// Each case names the one field that should be bracketed. With manual exposure, usingTv picks the
// shutter speed or the aperture. Without it, compensation is bracketed. The other two fields are
// not checked here.
TEST(AutoBracketTable, Examples)
{
    struct Case {
        const char* what;
        bool manual;
        bool usingTv;
        int shots;
        int interval;
        int perStop;
        BracketList tv;
        BracketList av;
        BracketList comp;
        int AutoBracketEntry::*field;
        std::vector<int> expected;
    };
    BracketList bulbFirst = List(40, 0);
    bulbFirst.firstIsBulb = true;
    BracketList autoLast = List(30, 27);
    autoLast.hasAuto = true;
    // The cases show the table's edges. Normally the shots are centred on the selection, so 3
    // shots at stride 3 around 20 give 17, 20 and 23. Near the bottom, the shots start at the
    // selection and climb: 5 shots at 2 give 2 to 14. A bulb first item is skipped, so 1, 2, 3 are
    // used instead of 0. At the top, the run is cut short instead of shifted: 5 shots around 27
    // give only 21, 24 and 27. Compensation centres on the list's middle, 9 of 19, whatever the
    // selection.
    const Case cases[] = {
        {"shutter speed around 20, one stop", true, true, 3, 3, 3, List(40, 20), List(10, 3), List(19, 9),
         &AutoBracketEntry::tv, {17, 20, 23}},
        {"shutter speed at 1, one stop", true, true, 3, 3, 3, List(40, 1), List(10, 3), List(19, 9),
         &AutoBracketEntry::tv, {1, 4, 7}},
        {"one stop, 5 shots around 10", true, true, 5, 3, 3, List(40, 10), List(10, 3), List(19, 9),
         &AutoBracketEntry::tv, {4, 7, 10, 13, 16}},
        {"one stop, 5 shots at 2", true, true, 5, 3, 3, List(40, 2), List(10, 3), List(19, 9),
         &AutoBracketEntry::tv, {2, 5, 8, 11, 14}},
        {"bulb never shot", true, true, 3, 1, 3, bulbFirst, List(10, 3), List(19, 9), &AutoBracketEntry::tv,
         {1, 2, 3}},
        {"Auto never shot", true, true, 5, 3, 3, autoLast, List(10, 3), List(19, 9), &AutoBracketEntry::tv,
         {21, 24, 27}},
        {"aperture never its last item", true, false, 5, 3, 3, List(40, 20), List(10, 6), List(19, 9),
         &AutoBracketEntry::av, {0, 3, 6}},
        {"compensation around the middle", false, true, 3, 3, 3, List(40, 20), List(10, 3), List(19, 15),
         &AutoBracketEntry::expComp, {6, 9, 12}},
        {"compensation, half stops", false, true, 3, 3, 2, List(40, 20), List(10, 3), List(19, 3),
         &AutoBracketEntry::expComp, {7, 9, 11}},
        {"a count of 1", false, true, 1, 3, 3, List(40, 20), List(10, 3), List(19, 3), &AutoBracketEntry::expComp,
         {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoBracketSettings settings;
        settings.manualExposure = c.manual;
        settings.usingTv = c.usingTv;
        settings.numShots = c.shots;
        settings.interval = c.interval;
        settings.exposureStepsPerStop = c.perStop;
        // Both step settings get the same value, so the half-stop case uses a stride of 2 (step 3
        // at 2 a stop) and gives 7, 9, 11.
        settings.expCompStepsPerStop = c.perStop;
        settings.tv = c.tv;
        settings.av = c.av;
        settings.expComp = c.comp;
        AutoBracketEntry table[kAutoBracketTableSize];
        CalculateAutoBracketTable(settings, table);
        EXPECT_EQ(Shots(table, c.field), c.expected);
        // Whatever was bracketed, entry 0 records all three selections unchanged, as the values to
        // restore.
        EXPECT_EQ(table[0].tv, c.tv.selection);
        EXPECT_EQ(table[0].av, c.av.selection);
        EXPECT_EQ(table[0].expComp, c.comp.selection);
    }
}

// A long compensation list (200 items at 100) with an interval of 1 leaves room in both
// directions. This way the clamp, not the list, is what limits the count to 49.
TEST(AutoBracketTable, CountAboveTheTableIsClamped)
{
    AutoBracketSettings settings;
    settings.manualExposure = false;
    settings.numShots = 1000;
    settings.interval = 1;
    settings.expComp = List(200, 100);
    AutoBracketEntry table[kAutoBracketTableSize];
    CalculateAutoBracketTable(settings, table);
    EXPECT_EQ(Shots(table, &AutoBracketEntry::expComp).size(), 49u);
    EXPECT_EQ(ClampAutoBracketShots(1000), 49);
    EXPECT_EQ(ClampAutoBracketShots(15), 15);
}

// A run of three compensation shots, with its world scripted.
class AutoBracketRunTest : public ::testing::Test {
protected:
    // Entry 0 holds the settings to restore: 20, 5 and 9. Entries 1 to 3 bracket compensation at
    // 7, 9 and 11. Each world callback only records its call, so the tests can count releases and
    // waits and check the status texts and restored entries.
    void SetUp() override
    {
        table[0] = {20, 5, 9};
        for (int i = 1; i <= 3; ++i)
            table[i].expComp = 5 + 2 * i;
        world.cameraConnected = [this] { return connected; };
        world.release = [this] {
            ++releases;
            return releaseAnswer;
        };
        world.waitForDownload = [this] { ++waits; };
        world.status = [this](const wxString& text) { status.push_back(text.ToStdString()); };
        world.restore = [this](const AutoBracketEntry& e) { restored.push_back(e); };
    }

    void Next(const wxString& name) { TakeNextAutoBracketShot(Run(), name, world); }
    void Resume() { ResumeAutoBracketRun(Run(), world); }
    // The run is built fresh for each call. The tests read index after the call, so the run refers
    // to the fixture's index and table rather than to copies.
    AutoBracketRun Run() { return AutoBracketRun{index, autoBracket, numShots, table}; }

    AutoBracketEntry table[kAutoBracketTableSize];
    AutoBracketWorld world;
    int index = 1;
    bool autoBracket = true;
    int numShots = 3;
    bool connected = true;
    ReleaseOutcome releaseAnswer = ReleaseOutcome::Started;
    int releases = 0;
    int waits = 0;
    std::vector<std::string> status;
    std::vector<AutoBracketEntry> restored;
};

// Shot 1 is not released by these calls. Each call reports a shot's end: the first two release
// shots 2 and 3, and the third ends the run at -1. That third call restores entry 0 without a
// status text.
TEST_F(AutoBracketRunTest, RunsItsShotsAndRestores)
{
    Next("/tmp/IMG_0001.JPG");
    EXPECT_EQ(index, 2);
    Next("/tmp/IMG_0002.JPG");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(releases, 2);
    Next("/tmp/IMG_0003.JPG");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(releases, 2);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].tv, 20);
    EXPECT_EQ(restored[0].av, 5);
    EXPECT_EQ(restored[0].expComp, 9);
    EXPECT_TRUE(status.empty());
}

// A name reporting storage on the memory card, at the last shot, changes the completion into a
// status text.
TEST_F(AutoBracketRunTest, MemoryCardCompletionSaysSo)
{
    index = 3;
    Next("Image stored on memory card");
    EXPECT_EQ(status, (std::vector<std::string>{"Auto-bracket sequence completed, images saved to memory card"}));
    EXPECT_EQ(restored.size(), 1u);
}

// The step is taken once a shot has ended, all its files come (the window
// decides that): whichever file came last, RAW or JPEG, moves the run on.
TEST_F(AutoBracketRunTest, EachEndedShotMovesTheRunOnWhateverItsLastFile)
{
    Next("/tmp/IMG_0001.CR2");
    EXPECT_EQ(index, 2);
    Next("/tmp/IMG_0002.JPG");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(releases, 2);
    Next("/tmp/IMG_0003.cr2");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(restored.size(), 1u);
    EXPECT_TRUE(status.empty());
}

// The camera went while the run was in progress, at any point of it: the run
// ends with nothing written (no camera takes it) and says how far it came;
// the next release starts a new run.
TEST_F(AutoBracketRunTest, CameraGoneEndsTheRunAndSaysHowFarItCame)
{
    // The message counts the shots already taken as index - 1. The total is the number of table
    // entries before the end marker, so a table cut after entry 2 reports "of 2".
    struct Case {
        const char* what;
        int index;
        bool tableCut;  // the table holds two shots only
        const char* said;
    };
    const Case cases[] = {
        {"first shot under way", 1, false, "Auto-bracket sequence stopped after 0 of 3 shots: the camera was disconnected"},
        {"second shot waiting to fire", 2, false,
         "Auto-bracket sequence stopped after 1 of 3 shots: the camera was disconnected"},
        {"last shot under way", 3, false, "Auto-bracket sequence stopped after 2 of 3 shots: the camera was disconnected"},
        {"a table cut short", 2, true, "Auto-bracket sequence stopped after 1 of 2 shots: the camera was disconnected"},
        {"no run", -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again so each case starts from the full three-shot table, since the previous
        // case may have cut it. The counters are not reset, but nothing in these cases changes
        // them.
        SetUp();
        if (c.tableCut)
            table[3] = AutoBracketEntry();
        index = c.index;
        connected = false;
        // Only the run is passed, not the world. The call can therefore return its message without
        // releasing, restoring or setting a status; the caller does those.
        EXPECT_EQ(EndAutoBracketRunWithoutCamera(Run()).ToStdString(), c.said);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(releases, 0);
        EXPECT_TRUE(restored.empty());
        EXPECT_TRUE(status.empty());
    }
    // An empty table still fires its one shot at the settings as they are.
    for (int i = 1; i < kAutoBracketTableSize; ++i)
        table[i] = AutoBracketEntry();
    index = 1;
    EXPECT_EQ(EndAutoBracketRunWithoutCamera(Run()).ToStdString(),
              "Auto-bracket sequence stopped after 0 of 1 shots: the camera was disconnected");
}

// Unticking auto-bracketing cancels the run at the next step. The settings are restored and no
// further shot is released.
TEST_F(AutoBracketRunTest, CancelledWhenUnticked)
{
    autoBracket = false;
    Next("/tmp/IMG_0001.JPG");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(status, (std::vector<std::string>{"Auto-bracket sequence cancelled"}));
    EXPECT_EQ(restored.size(), 1u);
}

// A refused release ends the run with its reason: nobody cancelled it.
TEST_F(AutoBracketRunTest, RefusedReleaseEndsTheRunAndSaysSo)
{
    // Refused and LockFailed both end the run with the same text, naming shot 2, the one that was
    // about to fire. Neither outcome waits for a download.
    for (ReleaseOutcome refusal : {ReleaseOutcome::Refused, ReleaseOutcome::LockFailed}) {
        index = 1;
        restored.clear();
        status.clear();
        releaseAnswer = refusal;
        Next("/tmp/IMG_0001.JPG");
        EXPECT_EQ(index, -1);
        EXPECT_EQ(status, (std::vector<std::string>{"Auto-bracket sequence stopped: the camera did not take shot 2"}));
        EXPECT_EQ(restored.size(), 1u);
        EXPECT_EQ(waits, 0);
    }
}

// The camera still busy with the last file (its acknowledgement is slow):
// the next shot waits for the download's end, as often as it must, and the
// run goes on with the same entry.
TEST_F(AutoBracketRunTest, ShotWaitsForTheDownloadsEnd)
{
    // Downloading moves the index on to 2 but does not take the shot. The call waits and leaves
    // the release to Resume, which tries the same entry again. Two Downloading answers and one
    // Started answer make 3 releases.
    releaseAnswer = ReleaseOutcome::Downloading;
    Next("/tmp/IMG_0001.JPG");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(waits, 1);
    Resume();
    EXPECT_EQ(index, 2);
    EXPECT_EQ(waits, 2);
    releaseAnswer = ReleaseOutcome::Started;
    Resume();
    EXPECT_EQ(index, 2);
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(waits, 2);
    Next("/tmp/IMG_0002.JPG");
    EXPECT_EQ(index, 3);
    Next("/tmp/IMG_0003.JPG");
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(restored.size(), 1u);

    // Unticked while the shot waits: cancelled, as the user asked.
    index = 1;
    restored.clear();
    releaseAnswer = ReleaseOutcome::Downloading;
    Next("/tmp/IMG_0001.JPG");
    autoBracket = false;
    Resume();
    EXPECT_EQ(index, -1);
    EXPECT_EQ(status, (std::vector<std::string>{"Auto-bracket sequence cancelled"}));
    EXPECT_EQ(restored.size(), 1u);

    // No camera at the wait's end: no release asks to reconnect (the
    // camera's going ends the run, CameraGoneEndsTheRunAndSaysHowFarItCame).
    index = 1;
    autoBracket = true;
    Next("/tmp/IMG_0001.JPG");
    const int before = releases;
    // Resume without a camera does nothing, and the index stays at 2. Ending the run is left to
    // EndAutoBracketRunWithoutCamera.
    connected = false;
    Resume();
    EXPECT_EQ(index, 2);
    EXPECT_EQ(releases, before);

    // No run: nothing.
    index = -1;
    connected = true;
    Resume();
    EXPECT_EQ(releases, before);
}

TEST_F(AutoBracketRunTest, UsedUpTableEndsWithoutMessage)
{
    // Clearing entry 3 makes it the end marker. After shot 2, the run finds no next entry and ends
    // with a restore but no release or text.
    table[3] = AutoBracketEntry();
    index = 2;
    Next("/tmp/IMG_0002.JPG");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(restored.size(), 1u);
}

TEST_F(AutoBracketRunTest, CountAboveTheTableStopsAtItsEnd)
{
    for (int i = 1; i < kAutoBracketTableSize; ++i)
        table[i].expComp = i;
    numShots = 1000;
    // Index 49 is the clamped last shot. Even with numShots at 1000, the run stops here because
    // the table has no more entries.
    index = 49;
    Next("/tmp/IMG_0049.JPG");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(releases, 0);
}

TEST_F(AutoBracketRunTest, NoRunNothingHappens)
{
    // An index of -1 means no run, so a shot's end neither releases nor restores.
    index = -1;
    Next("/tmp/IMG_0001.JPG");
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(restored.empty());
}

}  // namespace
