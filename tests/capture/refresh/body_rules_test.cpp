// Per-body and per-mode rules held whole: what every exposure mode enables,
// which bodies get the live-view focus list and which shoot in a silent drive
// mode, and every button line of the 60D.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "common/model_body.h"
#include "capture/release_gate.h"
#include "capture/settings_refresh_rules.h"

#include <memory>
#include <string>

namespace {

// Checks every mode from 0 to 0x20 against the table. A mode with no row must give "Unknown" with
// every flag off.
TEST(EveryExposureMode, NameAndEnabledLists)
{
    struct Row {
        EdsUInt32 mode;
        const char* name;
        bool tv, av, comp, creative;
    };
    // Modes missing here (7, 8, 16 to 18, 20, 21, 23 and above) are unknown.
    const Row known[] = {
        {0, "Program", false, false, true, true},
        {1, "Tv", true, false, true, true},
        {2, "Av", false, true, true, true},
        {3, "Manual", true, true, false, true},
        {4, "Bulb", false, false, false, true},
        {5, "A-DEP", false, false, true, true},
        {6, "DEP", false, false, true, true},
        {9, "Auto", false, false, false, false},
        {10, "Night scene", false, false, false, false},
        {11, "Sports", false, false, false, false},
        {12, "Portrait", false, false, false, false},
        {13, "Landscape", false, false, false, false},
        {14, "Close up", false, false, false, false},
        {15, "Flash off", false, false, false, false},
        {19, "Creative Auto", false, false, false, false},
        {22, "Auto", false, false, false, false},
    };
    for (EdsUInt32 mode = 0; mode <= 0x20; ++mode) {
        // Starts as the unknown row and is overwritten when a known row has the same mode number.
        Row expected{mode, "Unknown", false, false, false, false};
        for (const Row& row : known)
            if (row.mode == mode)
                expected = row;
        SCOPED_TRACE("mode " + std::to_string(mode));
        const ExposureModeRule rule = ExposureModeRuleFor(mode);
        EXPECT_EQ(rule.name, expected.name);
        EXPECT_EQ(rule.creative, expected.creative);
        // These two flags are checked against the mode number directly rather than the table: bulb
        // only for 4, and bulbFromTv only for 1 and 3.
        EXPECT_EQ(rule.bulb, mode == 4);
        EXPECT_EQ(rule.bulbFromTv, mode == 1 || mode == 3);

        // Tv, Av and compensation follow the table's columns, and the other five enables all
        // follow `creative`. For example, Manual (3) enables Tv and Av but not compensation.
        const ExposureModeEnables e = ExposureModeEnabling(rule, 5, true);
        EXPECT_EQ(e.tv, expected.tv);
        EXPECT_EQ(e.av, expected.av);
        EXPECT_EQ(e.comp, expected.comp);
        EXPECT_EQ(e.iso, expected.creative);
        EXPECT_EQ(e.metering, expected.creative);
        EXPECT_EQ(e.whiteBalance, expected.creative);
        EXPECT_EQ(e.pictureStyle, expected.creative);
        EXPECT_EQ(e.flashComp, expected.creative);
    }
}

// Every body the program recognises.
struct BodyRow {
    const char* name;
    bool liveViewFocus;     // the focus list changes while live view runs
    bool flexiZoneList;     // ... to the offered values of the four-entry list
    bool silentDriveShoots; // a silent drive mode is no reason to refuse a shot
};

// Shared by the focus-list and silent-drive tests; each of its 34 bodies is built fresh by name in
// each test.
const BodyRow kBodies[] = {
    {"Canon EOS-1D", false, false, false},
    {"Canon EOS-1Ds", false, false, false},
    {"Canon EOS-1D Mark II", false, false, false},
    {"Canon EOS-1D Mark II N", false, false, false},
    {"Canon EOS-1Ds Mark II", false, false, false},
    {"Canon EOS-1D Mark III", false, false, false},
    {"Canon EOS-1Ds Mark III", false, false, false},
    {"Canon EOS-1D Mark IV", true, false, false},
    {"Canon EOS-1D X", true, false, true},
    {"Canon EOS-1D C", true, false, true},
    {"Canon EOS 10D", false, false, false},
    {"Canon EOS 20D", false, false, false},
    {"Canon EOS 30D", false, false, false},
    {"Canon EOS 40D", false, false, false},
    {"Canon EOS 50D", true, false, false},
    {"Canon EOS 60D", true, false, false},
    {"Canon EOS 70D", true, true, false},
    {"Canon EOS 7D", true, false, false},
    {"Canon EOS 6D", true, false, true},
    {"Canon EOS 5D", false, false, false},
    {"Canon EOS 5D Mark II", true, false, false},
    {"Canon EOS 5D Mark III", true, false, true},
    {"Canon EOS 300D", false, false, false},
    {"Canon EOS 350D", false, false, false},
    {"Canon EOS 400D", false, false, false},
    {"Canon EOS 450D", false, false, false},
    {"Canon EOS 500D", true, false, false},
    {"Canon EOS 550D", true, false, false},
    {"Canon EOS 600D", true, false, false},
    {"Canon EOS 650D", true, true, false},
    {"Canon EOS 700D", true, true, false},
    {"Canon EOS 100D", true, true, false},
    {"Canon EOS 1000D", false, false, false},
    {"Canon EOS 1100D", true, false, false},
};

TEST(EveryBody, LiveViewFocusList)
{
    for (const BodyRow& row : kBodies) {
        SCOPED_TRACE(row.name);
        auto camera = NewModelBody(row.name);
        // With the second argument false, no body gets the list.
        EXPECT_FALSE(LiveViewFocusList(*camera, false));
        EXPECT_EQ(LiveViewFocusList(*camera, true), row.liveViewFocus);
        if (!row.liveViewFocus)
            continue;
        // Only bodies that get the list reach here. Flexi-zone bodies use the 650D table with 4
        // rows and its offered values, while the others use the plain 3-row table.
        const ListRule list = LiveViewFocusTable(*camera);
        EXPECT_EQ(list.table.rows, row.flexiZoneList ? LiveView_AF_Mode_650D : LiveView_AF_Mode);
        EXPECT_EQ(list.table.count, row.flexiZoneList ? 4 : 3);
        EXPECT_EQ(list.offered, row.flexiZoneList);
    }
}

TEST(EveryBody, SilentDriveMode)
{
    for (const BodyRow& row : kBodies) {
        SCOPED_TRACE(row.name);
        auto camera = NewModelBody(row.name);
        EXPECT_EQ(SilentDriveShoots(*camera), row.silentDriveShoots);

        // Only the connection and silent-drive fields are set, so the silent drive mode is the
        // only possible refusal: a body that does not shoot in silent drive must refuse with
        // SilentDrive.
        ShotStartInput in;
        in.connected = true;
        in.silentDriveSelected = true;
        in.silentDriveShoots = SilentDriveShoots(*camera);
        EXPECT_EQ(CheckShotStart(in), row.silentDriveShoots ? ShotRefusal::None : ShotRefusal::SilentDrive);
    }
}

TEST(SixtyD, EveryButtonLine)
{
    // Row n holds the shutter and AF-ON lines expected for custom function value n. Values 10 and
    // 11 must give empty lines.
    const char* const lines[][2] = {
        {"Shutter: Metering + AF start", "AF-ON button: Metering + AF start"},
        {"Shutter: Metering start", "AF-ON button: Metering + AF start"},
        {"Shutter: Metering start", "AF-ON button: AE lock"},
        {"Shutter: AE lock", "AF-ON button: Metering + AF start"},
        {"Shutter: AE lock", "AF-ON button: AE lock"},
        {"Shutter: Metering + AF start", "AF-ON button: AE lock"},
        {"Shutter: Metering + AF start", "AF-ON button: AF stop"},
        {"Shutter: Metering + AF start", "AF-ON button: AE lock"},
        {"Shutter: Metering + AF start", "AF-ON button: No function"},
        {"Shutter: Metering + AF start", "AF-ON button: AE lock"},
        {"", ""},
        {"", ""},
    };
    for (unsigned value = 0; value < sizeof(lines) / sizeof(lines[0]); ++value) {
        SCOPED_TRACE("custom function value " + std::to_string(value));
        // A fresh body for each value keeps one value's custom functions from carrying over into
        // the next.
        auto camera = NewModelBody("Canon EOS 60D");
        // The value under test goes into group 4, entry 1, which is the entry the 60D's lines are
        // read from.
        camera->m_customFunctions[4][1] = static_cast<uint16_t>(value);
        // The body reads group 4; group 0 must not count.
        camera->m_customFunctions[0][4] = 2;
        const ButtonLines got = ButtonFunctionLines(*camera);
        EXPECT_EQ(got.shutter, lines[value][0]);
        EXPECT_EQ(got.aeLock, lines[value][1]);
    }
}

}  // namespace
