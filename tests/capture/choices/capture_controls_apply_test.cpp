// Applying the capture-control decision to real controls, as the main window does.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "capture/values/capture_controls.h"
#include "capture/values/choice_lists.h"
#include "capture/values/value_tables.h"

namespace {

// Each test gets a frame holding every control that CaptureControls names. Only the white balance
// list is filled, so a white balance can be selected by value and read back the way the main
// window reads it.
class CaptureControlsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "controls");
        // Each choice slot gets an empty list. Enabling and disabling work on an empty list as
        // well.
        for (auto& c : controls_.choices)
            c = new wxChoice(frame_, wxID_ANY);
        controls_.comment = new wxTextCtrl(frame_, wxID_ANY);
        controls_.bracketCheck = new wxCheckBox(frame_, wxID_ANY, "Auto bracket");
        controls_.bracketSettings = new wxButton(frame_, wxID_ANY, "Settings...");
        controls_.shutterButton = new wxButton(frame_, wxID_ANY, "Hold");
        controls_.prevButton = new wxButton(frame_, wxID_ANY, "<");
        controls_.nextButton = new wxButton(frame_, wxID_ANY, ">");
        // The white balance values come from the 10D table, so SetCurSelUsingItemData can find
        // values such as 9, 0 and 6 there.
        PopulateComboBox(Choice(kWhiteBalanceChoice), Eos10D_White_Balance,
                         RowCount(Eos10D_White_Balance));
    }
    void TearDown() override
    {
        frame_->Destroy();
        // Events queued while the controls existed are handled now, so none of them is left for
        // the next test.
        wxTheApp->ProcessPendingEvents();
    }

    wxChoice* Choice(SettingChoice which) const { return controls_.choices[which]; }

    // What the main window does: read its state, decide, apply.
    bool Apply(bool connected, bool pressShutter)
    {
        CaptureControlsInput in;
        in.connected = connected;
        in.pressShutterSupported = pressShutter;
        // With nothing selected, SelectedItemValue returns false and the decision sees no white
        // balance, whatever whiteBalanceValue holds.
        in.whiteBalanceSelected = SelectedItemValue(Choice(kWhiteBalanceChoice), in.whiteBalanceValue);
        // The current visibility goes into the decision. Going by these tests, Apply returns true
        // only when the button turns from hidden to shown. Hiding it, or leaving it as it is,
        // returns false.
        in.shutterButtonShown = controls_.shutterButton->IsShown();
        return ApplyCaptureControls(DecideCaptureControls(in), controls_);
    }

    wxFrame* frame_ = nullptr;
    CaptureControls controls_;
};

TEST_F(CaptureControlsWindowTest, DisconnectDisablesAllThirteenChoicesAndHidesTheButton)
{
    EXPECT_FALSE(Apply(true, true)); // the button starts shown: nothing to lay out
    ASSERT_TRUE(controls_.shutterButton->IsShown());
    for (wxChoice* c : controls_.choices)
        c->Enable();

    // The choices are enabled by hand first, so disconnecting has something to disable.
    EXPECT_FALSE(Apply(false, true));
    for (int i = 0; i < kSettingChoiceCount; ++i)
        EXPECT_FALSE(controls_.choices[i]->IsEnabled()) << "choice " << i;
    EXPECT_FALSE(controls_.shutterButton->IsShown());
    // The comment box is not a camera setting, so it stays enabled while disconnected.
    EXPECT_TRUE(controls_.comment->IsEnabled());
}

TEST_F(CaptureControlsWindowTest, ColourTemperatureEnabledOnlyWithKelvinSelected)
{
    struct Case {
        int value; // -1: no selection
        bool enabled;
    };
    // Only 9 enables the colour temperature. The second 9 comes after a disabled state, so it
    // shows the list being enabled again, not just left enabled.
    const Case cases[] = {{9, true}, {0, false}, {6, false}, {-1, false}, {9, true}};
    for (const Case& c : cases) {
        if (c.value < 0)
            Choice(kWhiteBalanceChoice)->SetSelection(wxNOT_FOUND);
        else
            ASSERT_TRUE(SetCurSelUsingItemData(Choice(kWhiteBalanceChoice), c.value));
        Apply(true, false);
        EXPECT_EQ(Choice(kColorTempChoice)->IsEnabled(), c.enabled) << "white balance " << c.value;
    }
}

TEST_F(CaptureControlsWindowTest, ConnectingShowsTheButtonOnceAndLeavesRefreshedChoicesAlone)
{
    Apply(false, false);
    ASSERT_FALSE(controls_.shutterButton->IsShown());
    // Applying later must leave this list enabled while Tv, left untouched, stays disabled.
    Choice(kAvChoice)->Enable(); // as the settings refresh may have left it

    EXPECT_TRUE(Apply(true, true)); // shown now: the window must lay out again
    EXPECT_TRUE(controls_.shutterButton->IsShown());
    // The same state a second time changes nothing, so there is no new layout.
    EXPECT_FALSE(Apply(true, true));

    EXPECT_TRUE(Choice(kExposureModeChoice)->IsEnabled());
    EXPECT_TRUE(Choice(kSizeQualityChoice)->IsEnabled());
    EXPECT_TRUE(Choice(kDriveModeChoice)->IsEnabled());
    EXPECT_TRUE(Choice(kAvChoice)->IsEnabled());
    EXPECT_FALSE(Choice(kTvChoice)->IsEnabled());
    EXPECT_TRUE(controls_.bracketCheck->IsEnabled());

    // Hiding the button when press-shutter support goes away still asks for no layout.
    EXPECT_FALSE(Apply(true, false));
    EXPECT_FALSE(controls_.shutterButton->IsShown());
}

TEST_F(CaptureControlsWindowTest, AbsentBracketCheckBoxIsSkipped)
{
    // A null check box is skipped, and the remaining controls are still applied.
    controls_.bracketCheck = nullptr;
    Apply(true, false);
    EXPECT_TRUE(Choice(kExposureModeChoice)->IsEnabled());
}

} // namespace
