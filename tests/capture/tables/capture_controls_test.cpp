// Which capture controls are enabled or shown, decided without a window.
#include <gtest/gtest.h>

#include "capture/values/capture_controls.h"

namespace {

using C = ControlChange;

// An input built like the unconnected cases but with connected set, so each test below changes
// only the fields it checks.
CaptureControlsInput Connected()
{
    CaptureControlsInput in;
    in.connected = true;
    return in;
}

TEST(CaptureControls, WithoutCameraEverySettingChoiceIsDisabledAndTheButtonHidden)
{
    // All four pairs of button-shown and press-shutter flags are tried, along with a selected
    // Kelvin white balance, to check that without a connection every setting choice and the button
    // still come out Off.
    for (bool shown : {false, true}) {
        for (bool pressShutter : {false, true}) {
            CaptureControlsInput in;
            in.shutterButtonShown = shown;
            in.pressShutterSupported = pressShutter; // stale body flags change nothing
            in.whiteBalanceSelected = true;
            in.whiteBalanceValue = kKelvinWhiteBalance;
            const CaptureControlsDecision d = DecideCaptureControls(in);
            // kSettingChoiceCount bounds both the decision's choices and the expected table in the
            // next test, so adding a choice means adding an entry there.
            for (int i = 0; i < kSettingChoiceCount; ++i)
                EXPECT_EQ(d.choices[i], C::Off) << "choice " << i;
            EXPECT_EQ(d.shutterButton, C::Off);
            EXPECT_FALSE(d.relayout);
            EXPECT_EQ(d.bracketCheck, C::Keep);
            EXPECT_TRUE(d.commentEnabled);
        }
    }
}

TEST(CaptureControls, WithCameraOnlyTheOwnChoicesAreDecided)
{
    const CaptureControlsDecision d = DecideCaptureControls(Connected());
    // One entry per setting choice, in index order. Keep leaves that control as it is, so with a
    // camera only exposure mode, size/quality and drive are turned On, and colour temperature is
    // turned Off.
    const C expected[kSettingChoiceCount] = {
        /* exposure mode */ C::On,  /* Tv */ C::Keep,  /* Av */ C::Keep,
        /* ISO */ C::Keep,          /* comp */ C::Keep, /* flash comp */ C::Keep,
        /* size/quality */ C::On,   /* white balance */ C::Keep,
        /* colour temp */ C::Off,   /* metering */ C::Keep, /* drive */ C::On,
        /* focus */ C::Keep,        /* picture style */ C::Keep,
    };
    for (int i = 0; i < kSettingChoiceCount; ++i)
        EXPECT_EQ(d.choices[i], expected[i]) << "choice " << i;
    EXPECT_EQ(d.bracketCheck, C::On);
    EXPECT_TRUE(d.commentEnabled);
}

TEST(CaptureControls, ColourTemperatureFollowsTheKelvinWhiteBalance)
{
    struct Case {
        bool selected;
        int32_t value;
        C colourTemp;
    };
    // Colour temperature is expected On only when a white balance is selected and its value is 9.
    // The same 9 with nothing selected, or a selected 6 or 0, gives Off.
    const Case cases[] = {
        {true, 9, C::On},
        {true, 6, C::Off},
        {true, 0, C::Off},
        {false, 9, C::Off}, // no selection: the stale value means nothing
    };
    for (const Case& c : cases) {
        CaptureControlsInput in = Connected();
        in.whiteBalanceSelected = c.selected;
        in.whiteBalanceValue = c.value;
        EXPECT_EQ(DecideCaptureControls(in).choices[kColorTempChoice], c.colourTemp)
            << "selected " << c.selected << " value " << c.value;
    }
}

TEST(CaptureControls, PressAndHoldButtonFollowsTheBody)
{
    struct Case {
        bool pressShutter;
        bool shown;
        C change;
        bool relayout;
    };
    // The button is turned On, with a relayout, only when the body supports press-and-hold and the
    // button is hidden. An already shown button is kept. Without support it is Off whether shown
    // or not, and never with a relayout.
    const Case cases[] = {
        {true, false, C::On, true},
        {true, true, C::Keep, false},
        {false, true, C::Off, false},
        {false, false, C::Off, false},
    };
    for (const Case& c : cases) {
        CaptureControlsInput in = Connected();
        in.pressShutterSupported = c.pressShutter;
        in.shutterButtonShown = c.shown;
        const CaptureControlsDecision d = DecideCaptureControls(in);
        EXPECT_EQ(d.shutterButton, c.change) << "press " << c.pressShutter << " shown " << c.shown;
        EXPECT_EQ(d.relayout, c.relayout) << "press " << c.pressShutter << " shown " << c.shown;
    }
}

TEST(CaptureControls, BracketSettingsFollowTheSetting)
{
    // Connection plays no part: over all four combinations, the bracket settings are enabled
    // exactly when autoBracket is set.
    for (bool connected : {false, true}) {
        for (bool bracket : {false, true}) {
            CaptureControlsInput in;
            in.connected = connected;
            in.autoBracket = bracket;
            EXPECT_EQ(DecideCaptureControls(in).bracketSettingsEnabled, bracket);
        }
    }
}

TEST(CaptureControls, PreviousAndNextButtons)
{
    struct Case {
        int count;
        int current;
        bool prev;
        bool next;
    };
    // Each case is count, current, prev, next. With no images both are off. Within the range only
    // the inward buttons are on, e.g. 3 at 0 gives next only and 3 at 2 gives prev only. A current
    // of -1 with images enables both, even for a single image.
    const Case cases[] = {
        {0, -1, false, false}, {0, 0, false, false}, {3, -1, true, true},
        {1, 0, false, false},  {3, 0, false, true},  {3, 1, true, true},
        {3, 2, true, false},   {1, -1, true, true},
    };
    // The same table runs with and without a camera, so these buttons depend only on image count
    // and position.
    for (bool connected : {false, true}) {
        for (const Case& c : cases) {
            CaptureControlsInput in;
            in.connected = connected;
            in.imageCount = c.count;
            in.currentImage = c.current;
            const CaptureControlsDecision d = DecideCaptureControls(in);
            EXPECT_EQ(d.prevEnabled, c.prev) << c.current << " of " << c.count;
            EXPECT_EQ(d.nextEnabled, c.next) << c.current << " of " << c.count;
        }
    }
}

TEST(CaptureControls, ReleaseAndPreviewWaitForTheEndOfAMovie)
{
    struct Case {
        bool connected;
        bool recording;
        bool shot;
        C buttons;
    };
    // When connected, recording turns Release and preview Off, an idle camera turns them On, and a
    // shot alone gives Keep. Without a connection, recording is ignored.
    const Case cases[] = {
        {true, false, false, C::On},
        {true, true, false, C::Off},
        {true, true, true, C::Off},
        {true, false, true, C::Keep},   // the shot's own lock decides
        {false, true, false, C::On},    // a stale flag of a camera gone: Release offers to reconnect
        {false, false, true, C::Keep},
    };
    for (const Case& c : cases) {
        CaptureControlsInput in;
        in.connected = c.connected;
        in.recording = c.recording;
        in.shotInProgress = c.shot;
        EXPECT_EQ(DecideCaptureControls(in).shootButtons, c.buttons)
            << "connected " << c.connected << " recording " << c.recording << " shot " << c.shot;
    }
}

} // namespace
