// The live-view window's decisions without a window: the frame timer, the
// download results and the movie buttons per model.
#include "camera/camera.h"
#include "common/model_body.h"
#include "liveview/evf_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

namespace {

// EvfTimerInterval raises every stored value under 50 to 50, including 0 and negatives, and passes
// 50 and above through unchanged. The largest row here is 1000, which is also the cap tested
// below.
TEST(EvfTimerInterval, NeverBelowFifty)
{
    const struct {
        int stored, runs;
    } rows[] = {{20, 50}, {0, 50}, {-5, 50}, {49, 50}, {50, 50}, {100, 100}, {1000, 1000}};
    for (const auto& row : rows)
        EXPECT_EQ(EvfTimerInterval(row.stored), row.runs) << "stored " << row.stored;
}

// A stored interval no control could set (a hand-edited preferences file)
// runs at a frame a second, so live view stays live in both windows.
TEST(EvfTimerInterval, NeverSlowerThanAFrameASecond)
{
    const struct {
        int stored, runs;
    } rows[] = {{999, 999}, {1000, 1000}, {1001, 1000}, {1000000, 1000}, {INT_MAX, 1000}};
    // Taken with the rows above, the result for these inputs lies in 50..1000. 999 passes through
    // unchanged, while 1001, a million and INT_MAX all come back as exactly 1000.
    for (const auto& row : rows)
        EXPECT_EQ(EvfTimerInterval(row.stored), row.runs) << "stored " << row.stored;
}

// The first false among the first two flags, or the first true among the last two, decides the
// result. A first argument of false gives NoCamera even with both later flags set. Otherwise a
// second argument of false gives NotRunning. After that a third of true gives Downloading and a
// fourth of true gives Busy. Only when every check passes is the result Fetch.
TEST(EvfTickGate, TestedInOrder)
{
    EXPECT_EQ(EvfTickGateFor(false, false, true, true), EvfTickGate::NoCamera);
    EXPECT_EQ(EvfTickGateFor(true, false, true, true), EvfTickGate::NotRunning);
    // Both the third and fourth flags are set here, and Downloading wins because the third flag is
    // checked before the fourth.
    EXPECT_EQ(EvfTickGateFor(true, true, true, true), EvfTickGate::Downloading);
    EXPECT_EQ(EvfTickGateFor(true, true, false, true), EvfTickGate::Busy);
    EXPECT_EQ(EvfTickGateFor(true, true, false, false), EvfTickGate::Fetch);
}

// A start of 0 is never due, not even with now at 1000. Otherwise the check is due only once the
// difference exceeds 3: 103 - 100 = 3 is not due, while 104 - 100 = 4 is.
TEST(EvfAfStop, AfterMoreThanThreeWholeSeconds)
{
    EXPECT_FALSE(EvfAfStopDue(0, 1000));
    EXPECT_FALSE(EvfAfStopDue(100, 103));
    EXPECT_TRUE(EvfAfStopDue(100, 104));
    EXPECT_TRUE(EvfAfStopDue(100, 200));
}

// EDS_ERR_OK draws in every case. Invalid-parameter draws the unavailable screen only in video
// mode with movie size 0x0C201E00. The same error is skipped outside video mode, or in video mode
// with 0x00001E11. Not-ready asks for a restart if live view is off. Disconnected and busy are
// skipped, even with the movie size that would otherwise draw the unavailable screen.
TEST(EvfDownloadAction, ByResult)
{
    const struct {
        EdsError result;
        bool videoMode;
        int movieSize;
        EvfDownloadAction action;
    } rows[] = {
        {EDS_ERR_OK, false, 0, EvfDownloadAction::Draw},
        {EDS_ERR_OK, true, 0x0C201E00, EvfDownloadAction::Draw},
        {EDS_ERR_DEVICE_INVALID_PARAMETER, true, 0x0C201E00, EvfDownloadAction::DrawUnavailable},
        {EDS_ERR_DEVICE_INVALID_PARAMETER, false, 0x0C201E00, EvfDownloadAction::Skip},
        {EDS_ERR_DEVICE_INVALID_PARAMETER, true, 0x00001E11, EvfDownloadAction::Skip},
        {EDS_ERR_OBJECT_NOTREADY, false, 0, EvfDownloadAction::RestartIfOff},
        {EDS_ERR_COMM_DISCONNECTED, false, 0, EvfDownloadAction::Skip},
        {EDS_ERR_DEVICE_BUSY, true, 0x0C201E00, EvfDownloadAction::Skip},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EvfDownloadActionFor(row.result, row.videoMode, row.movieSize), row.action)
            << std::hex << "result 0x" << row.result << " movie 0x" << row.movieSize;
}

// Each row varies one body's lastExposureMode, movieSwitch or videoMode. The same body can show or
// hide the button on a single changed field: mode 3 against 20, switch 0 against 1, or movie mode
// on or off. Some bodies keep the button shown in movie mode with the switch set.
TEST(EvfGuiState, VideoButtonPerModel)
{
    const struct {
        const char* model;
        unsigned long lastExposureMode;
        unsigned long movieSwitch;
        bool videoMode;
        bool shown;
    } rows[] = {
        {"Canon EOS 5D Mark II", 0, 0, false, false},
        {"Canon EOS 5D Mark II", 0, 0, true, false},
        {"Canon EOS 550D", 3, 0, false, true},
        {"Canon EOS 550D", 20, 0, true, false},
        {"Canon EOS 600D", 20, 0, false, false},
        {"Canon EOS 60D", 1, 0, false, true},
        {"Canon EOS 1100D", 20, 0, false, false},
        {"Canon EOS 650D", 0, 0, false, true},
        {"Canon EOS 650D", 0, 0, true, false},
        {"Canon EOS 70D", 0, 0, true, false},
        {"Canon EOS 7D", 0, 0, false, true},
        {"Canon EOS 7D", 0, 1, false, false},
        {"Canon EOS 5D Mark III", 0, 1, true, false},
        {"Canon EOS 6D", 0, 0, true, true},
        {"Canon EOS-1D X", 0, 1, true, true},
    };
    // Every row has a camera and video support, so visibility always changes and the record button
    // is always shown. Only videoShown differs from row to row.
    for (const auto& row : rows) {
        EvfGuiInput in;
        in.camera = true;
        in.videoSupported = true;
        in.videoMode = row.videoMode;
        in.lastExposureMode = row.lastExposureMode;
        in.movieSwitch = row.movieSwitch;
        const EvfGuiState s = EvfGuiStateFor(in, ModelBody(row.model));
        EXPECT_TRUE(s.changeVisibility) << row.model;
        EXPECT_EQ(s.videoShown, row.shown) << row.model << " mode " << row.lastExposureMode << " switch "
                                           << row.movieSwitch << " movie " << row.videoMode;
        EXPECT_TRUE(s.recShown) << row.model;
    }
}

// This covers three cases. With hidden controls, visibility still changes but both movie buttons
// are hidden and enabling is left alone. With no camera, neither visibility nor enabling changes.
// With a body where video is unsupported, visibility changes but neither movie button is shown.
TEST(EvfGuiState, HiddenControlsAndNoMovies)
{
    const CCamera& camera = ModelBody("Canon EOS 5D Mark III");
    EvfGuiInput in;
    in.showControls = false;
    in.camera = true;
    in.videoSupported = true;
    EvfGuiState s = EvfGuiStateFor(in, camera);
    EXPECT_TRUE(s.changeVisibility);
    EXPECT_FALSE(s.videoShown);
    EXPECT_FALSE(s.recShown);
    EXPECT_FALSE(s.changeEnabling);

    // With no camera the state changes nothing, even though showControls is now true.
    in.showControls = true;
    in.camera = false;
    s = EvfGuiStateFor(in, camera);
    EXPECT_FALSE(s.changeVisibility);
    EXPECT_FALSE(s.changeEnabling);

    in.camera = true;
    in.videoSupported = false;
    s = EvfGuiStateFor(in, ModelBody("Canon EOS 40D"));
    EXPECT_TRUE(s.changeVisibility);
    EXPECT_FALSE(s.videoShown);
    EXPECT_FALSE(s.recShown);
    EXPECT_FALSE(s.changeEnabling);
}

// Outside movie mode, release and depth of field are enabled while record and save-to-card are
// off. In movie mode and not recording, record, release and save-to-card are on while depth of
// field is off. While recording, only record stays enabled.
TEST(EvfGuiState, EnablingByMovieState)
{
    const struct {
        bool videoMode, recording;
        bool rec, release, dof, saveToCard;
    } rows[] = {
        {false, false, false, true, true, false},
        {true, false, true, true, false, true},
        {true, true, true, false, false, false},
    };
    for (const auto& row : rows) {
        EvfGuiInput in;
        in.camera = true;
        in.videoSupported = true;
        in.videoMode = row.videoMode;
        in.recording = row.recording;
        const EvfGuiState s = EvfGuiStateFor(in, ModelBody("Canon EOS 5D Mark III"));
        // The check is an ASSERT because the enabled fields below are only read when this flag is
        // set; a row that fails here stops before comparing them.
        ASSERT_TRUE(s.changeEnabling);
        EXPECT_EQ(s.recEnabled, row.rec) << row.videoMode << row.recording;
        EXPECT_EQ(s.releaseEnabled, row.release) << row.videoMode << row.recording;
        EXPECT_EQ(s.dofEnabled, row.dof) << row.videoMode << row.recording;
        EXPECT_EQ(s.saveToCard, row.saveToCard) << row.videoMode << row.recording;
    }
}

}  // namespace

// EvfUnavailableLines yields exactly three lines. The third must read as given, and no line may
// contain "Cmd".
TEST(EvfUnavailable, NamesTheGestureThatOpensTheMovieFormats)
{
    // The movie formats are in the picture's context menu.
    const std::array<wxString, 3> lines = EvfUnavailableLines();
    EXPECT_EQ(lines[2].ToStdString(), "Alternatively right-click in this window to select a different video setting");
    for (const wxString& line : lines)
        EXPECT_FALSE(line.Contains("Cmd")) << line;
}
