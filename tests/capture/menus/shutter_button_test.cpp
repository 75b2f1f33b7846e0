// The press-and-hold shutter button's rules.
#include "capture/shutter_button.h"

#include <gtest/gtest.h>

namespace {

// Left down sends 3. Left up and motion without a held button send 1. A drag or any other event
// sends nothing. Manual focus adds 0x10000 to each sent state, so 3 becomes 0x10003.
TEST(ShutterButton, MouseEventsDriveTheShutterStates)
{
    struct Case {
        const char* name;
        ShutterMouse event;
        bool buttonHeld;
        bool manualFocus;
        bool send;
        unsigned long state;
    };
    const Case cases[] = {
        {"left down", ShutterMouse::LeftDown, true, false, true, 3},
        {"left up", ShutterMouse::LeftUp, false, false, true, 1},
        {"motion", ShutterMouse::Motion, false, false, true, 1},
        {"drag", ShutterMouse::Motion, true, false, false, 0},
        {"other", ShutterMouse::Other, false, false, false, 0},
        {"left down, manual focus", ShutterMouse::LeftDown, true, true, true, 0x10003},
        {"left up, manual focus", ShutterMouse::LeftUp, false, true, true, 0x10001},
        {"motion, manual focus", ShutterMouse::Motion, false, true, true, 0x10001},
    };
    for (const Case& c : cases) {
        const ShutterMouseAction a = ShutterMouseActionFor(c.event, c.buttonHeld, c.manualFocus);
        EXPECT_EQ(a.send, c.send) << c.name;
        // The state is only checked when something is sent.
        if (c.send) {
            EXPECT_EQ(a.state, c.state) << c.name;
        }
    }
}

// With no connection, every state is refused. While busy, only a state-3 press during an active
// bulb gives EndBulb; a half press or 0x10003 in the same situation is refused. When connected and
// not busy, 1 and 3 are sent.
TEST(ShutterButton, AFullPressEndsARunningBulbEvenDuringTheShot)
{
    struct Case {
        unsigned long state;
        bool connected;
        bool bulbActive;
        bool busy;
        ShutterGate gate;
    };
    const Case cases[] = {
        {1, true, false, false, ShutterGate::Send},
        {3, true, false, false, ShutterGate::Send},
        {0, false, false, false, ShutterGate::Refuse},
        {3, false, true, false, ShutterGate::Refuse},
        {3, true, true, true, ShutterGate::EndBulb},
        {1, true, true, true, ShutterGate::Refuse},
        {0x10003, true, true, true, ShutterGate::Refuse},
        {3, true, false, true, ShutterGate::Refuse},
        {0, true, false, true, ShutterGate::Refuse},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CheckShutter(c.state, c.connected, c.bulbActive, c.busy), c.gate) << "row " << row;
        ++row;
    }
}

TEST(ShutterButton, LabelPerState)
{
    struct Case {
        unsigned long state;
        const char* label;  // null: unchanged
    };
    const Case cases[] = {
        {0, "Shutter Release: OFF"},
        {1, "Shutter Release: Half-Pressed"},
        {3, "Shutter Release: Pressed"},
        {0x10001, "Shutter: Half-Pressed (non-AF)"},
        {0x10003, "Shutter: Pressed (non-AF)"},
        {2, nullptr},
        {0x10000, nullptr},
    };
    // The label starts as "before". ShutterButtonLabel returns true and overwrites it only for the
    // five known states. For 2 and 0x10000 it returns false and leaves "before".
    for (const Case& c : cases) {
        wxString label = "before";
        EXPECT_EQ(ShutterButtonLabel(c.state, label), c.label != nullptr) << c.state;
        EXPECT_EQ(label, c.label ? c.label : "before") << c.state;
    }
}

}  // namespace
