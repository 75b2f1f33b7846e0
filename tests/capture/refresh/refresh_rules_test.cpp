// The per-body decisions of the settings refresh and of the setting choices,
// without a window: refresh groups, title, status lines, steps per stop,
// exposure modes, the table of each list, property types and the writing
// rules.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "common/model_body.h"
#include "capture/pseudo_entries.h"
#include "capture/settings_refresh_rules.h"
#include "sdk/sim/sim.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A camera object with the flags of a body and no session.
std::set<int> GroupsRun(int id)
{
    // The group numbers go into an ordered set, so the comparison with a row checks which groups
    // run and not the order they were tried in. An id that runs no group gives an empty set.
    std::set<int> groups;
    // Every group from 0 to kRefreshGroupCount - 1 is tried. The id passes through
    // NormalisedRefreshId before each RefreshRunsGroup call, so the rows can give the raw ids that
    // events carry, such as 0xFFFF next to 0.
    for (int g = 0; g < kRefreshGroupCount; ++g)
        if (RefreshRunsGroup(NormalisedRefreshId(id), static_cast<RefreshGroup>(g)))
            groups.insert(g);
    return groups;
}

// Each row names the exact set of groups an id runs, so an id that gains or loses a group fails
// here. For example, 0x400 fans out to six groups and 0x406 to the Tv group alone. 0x10D and 0x436
// run no group, since the title is kept outside the groups.
TEST(RefreshFrame, EachIdRunsItsGroups)
{
    // The set is built from the group count rather than listed, so the rows for 0 and 0xFFFF keep
    // expecting every group when groups are added.
    std::set<int> all;
    for (int g = 0; g < kRefreshGroupCount; ++g)
        all.insert(g);
    struct Row {
        int id;
        std::set<int> groups;
    };
    // Two different ids, 0x404 and 0x50E, both map to the focus group. Ids in the 0x1000000 range
    // map to groups of their own.
    const Row rows[] = {
        {0, all},
        {0xFFFF, all},
        {0x400, {kGroupExposureMode, kGroupTv, kGroupAv, kGroupWhiteBalance, kGroupMetering, kGroupDrive}},
        {0x406, {kGroupTv}},
        {0x9, {kGroupCustomFunctions}},
        {0x404, {kGroupFocus}},
        {0x50E, {kGroupFocus}},  // the live-view focus mode the program writes
        {0x107, {kGroupColorTemp}},
        {0x1000438, {kGroupMirrorLockup}},
        {0x1000512, {kGroupMovieSizeByModel}},
        {0x10D, {}},  // colour space: only the title
        {0x436, {}},
    };
    // The failure message prints the id in hexadecimal, the same way the rows write it.
    for (const Row& row : rows)
        EXPECT_EQ(GroupsRun(row.id), row.groups) << "id 0x" << std::hex << row.id;
}

// Under the booth's kiosk a refresh reads at once only what the booth itself
// reads; the rest waits until the window is seen again, and nothing asked
// for is dropped. Outside the kiosk everything runs at once, as before.
TEST(RefreshTiming, TheKioskHoldsBackWhatTheBoothDoesNotRead)
{
    // Every part the refresh knows, title included. A whole refresh in the main window reads all
    // of it at once.
    const RefreshParts all = kAllRefreshParts;
    // The seven groups are spelt out here rather than taken from kBoothReadParts, so the next line
    // checks the constant against an independent list.
    const RefreshParts booth = RefreshPart(kGroupExposureMode) | RefreshPart(kGroupTv) | RefreshPart(kGroupIso) |
                               RefreshPart(kGroupExposureComp) | RefreshPart(kGroupDrive) |
                               RefreshPart(kGroupPictureStyle) | RefreshPart(kGroupSizeQuality);
    EXPECT_EQ(booth, kBoothReadParts) << "the booth reads the exposure, the drive, the picture style and quality";
    // The custom functions must stay out of the booth's set, so a refresh under the kiosk never
    // reads them at once.
    EXPECT_EQ(0u, kBoothReadParts & RefreshPart(kGroupCustomFunctions)) << "136 reads on a live-view body";
    // Each row gives, for one id and one kiosk state, the parts expected to be read now and the
    // parts held back for later.
    struct Row {
        const char* what;
        int id;
        bool kiosk;
        RefreshParts now;
        RefreshParts later;
    };
    // Under the kiosk the title always goes to later; in the main window everything asked goes to
    // now and later stays 0. Example: 0x400 under the kiosk asks six groups plus the title.
    // Exposure mode, Tv and drive are booth parts and run now, while Av, white balance, metering
    // and the title wait.
    const Row rows[] = {
        {"a shot's end in the main window", 0, false, all, 0},
        {"a shot's end under the kiosk", 0, true, booth, all & ~booth},
        {"every description changed, under the kiosk", 0xFFFF, true, booth, all & ~booth},
        {"every description changed, main window", 0xFFFF, false, all, 0},
        {"the shutter speed under the kiosk (the flash's speed)", 0x406, true, RefreshPart(kGroupTv), kRefreshTitle},
        {"the exposure mode under the kiosk", 0x400, true,
         RefreshPart(kGroupExposureMode) | RefreshPart(kGroupTv) | RefreshPart(kGroupDrive),
         RefreshPart(kGroupAv) | RefreshPart(kGroupWhiteBalance) | RefreshPart(kGroupMetering) | kRefreshTitle},
        {"size and quality under the kiosk (RAW refuses a session)", 0x100, true, RefreshPart(kGroupSizeQuality),
         kRefreshTitle},
        {"the drive mode under the kiosk (silent drive)", 0x401, true, RefreshPart(kGroupDrive), kRefreshTitle},
        {"custom functions under the kiosk (136 reads)", 0x9, true, 0,
         RefreshPart(kGroupCustomFunctions) | kRefreshTitle},
        {"ISO under the kiosk (its lighter and darker keys)", 0x402, true, RefreshPart(kGroupIso), kRefreshTitle},
        {"white balance under the kiosk", 0x106, true, 0, RefreshPart(kGroupWhiteBalance) | kRefreshTitle},
        {"white balance in the main window", 0x106, false, RefreshPart(kGroupWhiteBalance) | kRefreshTitle, 0},
        {"a property no list shows, under the kiosk", 0x10D, true, 0, kRefreshTitle},
        {"a property no list shows, main window", 0x10D, false, kRefreshTitle, 0},
    };
    for (const Row& row : rows) {
        // The raw id is normalised and turned into a set of parts, title included, before
        // planning.
        const RefreshParts asked = PartsOfRefresh(NormalisedRefreshId(row.id));
        // PlanRefresh only splits the asked parts by the kiosk flag; it never sees the id.
        const RefreshPlan plan = PlanRefresh(asked, row.kiosk);
        EXPECT_EQ(row.now, plan.now) << row.what;
        EXPECT_EQ(row.later, plan.later) << row.what;
        // Together these two checks make now and later a partition of what was asked: nothing
        // dropped and nothing read twice.
        EXPECT_EQ(asked, plan.now | plan.later) << row.what << ": every part asked for runs";
        EXPECT_EQ(0u, plan.now & plan.later) << row.what << ": no part runs twice";
    }
    // What was held back runs whole once the kiosk is gone.
    const RefreshPlan after = PlanRefresh(all & ~booth, false);
    // Planning the held-back parts again with the kiosk gone puts all of them into now, so one
    // later refresh reads everything the kiosk delayed.
    EXPECT_EQ(all & ~booth, after.now);
    EXPECT_EQ(0u, after.later);
}

// ConnectedTitle joins the body name and the battery text after a comma. In the rows, the level
// texts "100%" and "5%" get the "Battery=" prefix. "A/C power", "Unknown", "%50" and the empty
// text are appended as they stand.
TEST(RefreshFrame, TitleNamesBatteryLevelOrPowerSource)
{
    struct Row {
        const char* battery;
        const char* title;
    };
    const Row rows[] = {
        {"100%", "Connected to Canon EOS 7D, Battery=100%"},
        {"5%", "Connected to Canon EOS 7D, Battery=5%"},
        {"A/C power", "Connected to Canon EOS 7D, A/C power"},
        {"Unknown", "Connected to Canon EOS 7D, Unknown"},
        {"%50", "Connected to Canon EOS 7D, %50"},  // a leading "%" is no level
        {"", "Connected to Canon EOS 7D, "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ConnectedTitle("Canon EOS 7D", row.battery), row.title) << row.battery;
}

// ButtonFunctionLines takes both lines from one custom function, whose place depends on the body:
// group 4 number 1 on some bodies, group 0 number 4 on others. The same value can mean different
// things on different bodies, and the wording of the labels differs too. A value the body does not
// map, as in the rows expecting empty texts, gives two empty lines.
TEST(StatusLines, ButtonLinesFollowTheBodysCustomFunctions)
{
    struct Row {
        const char* body;
        int group, number;  // the custom function set to value
        unsigned value;
        const char* shutter;
        const char* aeLock;
    };
    const Row rows[] = {
        {"Canon EOS 60D", 4, 1, 8, "Shutter: Metering + AF start", "AF-ON button: No function"},
        {"Canon EOS 60D", 4, 1, 2, "Shutter: Metering start", "AF-ON button: AE lock"},
        {"Canon EOS 60D", 4, 1, 10, "", ""},
        {"Canon EOS-1D Mark IV", 4, 1, 8, "", ""},
        {"Canon EOS-1D Mark IV", 4, 1, 4, "Shutter: Metering + AF start", "AF-ON button: disable"},
        {"Canon EOS 40D", 4, 1, 3, "Shutter: AE lock", "AF-ON button: Metering + AF start"},
        {"Canon EOS 5D Mark II", 4, 1, 0, "Shutter: Metering + AF start", "AF-ON button: N/A"},
        {"Canon EOS 550D", 4, 1, 1, "Shutter release: AE lock", "AE lock button: AF"},
        {"Canon EOS 550D", 4, 1, 3, "Shutter release: AE", "AE lock button: AF, no AE lock"},
        {"Canon EOS 30D", 0, 4, 2, "Shutter release: AF", "AE lock button: AF lock, no AE lock"},
        {"Canon EOS 30D", 0, 4, 3, "Shutter release: AE", "AE lock button: AF, no AE lock"},
        {"Canon EOS-1D Mark II", 0, 4, 3, "Shutter release: AE", "AE lock button: AF lock, no AE lock"},
        {"Canon EOS-1Ds", 0, 4, 3, "Shutter release: AE", "AE lock button: AF lock, no AE lock"},
        {"Canon EOS 30D", 0, 4, 4, "", ""},
        // The 450D is not among the bodies read from group 4: its group 0 is empty.
        {"Canon EOS 450D", 4, 1, 1, "Shutter release: AF", "AE lock button: AE lock"},
    };
    // Each row gets a fresh body object, so a custom function set by an earlier row cannot carry
    // into the next.
    for (const Row& row : rows) {
        auto camera = NewModelBody(row.body);
        // Custom functions are indexed by group and then number. Only the one function the row
        // names is set; the rest stay as the new body has them.
        camera->m_customFunctions[row.group][row.number] = static_cast<uint16_t>(row.value);
        const ButtonLines lines = ButtonFunctionLines(*camera);
        EXPECT_EQ(lines.shutter, row.shutter) << row.body << " value " << row.value;
        EXPECT_EQ(lines.aeLock, row.aeLock) << row.body << " value " << row.value;
    }
}

// On these bodies the lines come from the two button-function texts, prefixed with "Shutter: " and
// "AF-ON button: ", and not from custom function 4/1.
TEST(StatusLines, NewerBodiesShowTheirOwnButtonTexts)
{
    // Six bodies, each checked with the same settings and the same expected lines.
    for (const char* name : {"Canon EOS 7D", "Canon EOS 5D Mark III", "Canon EOS-1D X", "Canon EOS 6D",
                             "Canon EOS 70D", "Canon EOS-1D C"}) {
        auto camera = NewModelBody(name);
        camera->m_customFunctions[4][1] = 2;  // ignored on these bodies
        camera->m_shutterButtonFunction = "Metering start";
        camera->m_aeLockButtonFunction = "AE lock";
        const ButtonLines lines = ButtonFunctionLines(*camera);
        EXPECT_EQ(lines.shutter, "Shutter: Metering start") << name;
        EXPECT_EQ(lines.aeLock, "AF-ON button: AE lock") << name;
    }
}

// MirrorLockupLine takes the body, the mirror lockup flag and a vendor property value. Depending
// on the body, the text comes from the flag alone, from custom function 3/15, or from the vendor
// value. In every shown row with the flag off the line is empty.
TEST(StatusLines, MirrorLockupLine)
{
    struct Row {
        const char* body;
        bool mlu;
        unsigned customFunction;  // group 3, number 15
        EdsUInt32 vendor;
        const char* line;
    };
    // Worked cases with the flag on: on one body custom function value 1 gives "ENABLED" and 2
    // gives the SET wording, while value 3 on another body gives an empty line. A vendor value of
    // 2 also gives the SET wording.
    const Row rows[] = {
        {"Canon EOS 7D", false, 0, 0, ""},
        {"Canon EOS 7D", true, 0, 0, "Mirror lockup: ENABLED"},
        {"Canon EOS-1D Mark III", true, 1, 0, "Mirror lockup: ENABLED"},
        {"Canon EOS-1D Mark III", true, 2, 0, "Mirror lockup: Enable, down w. SET"},
        {"Canon EOS-1Ds Mark III", true, 3, 0, ""},
        {"Canon EOS-1D X", true, 0, 2, "Mirror lockup: Enable, down w. SET"},
        {"Canon EOS-1D C", true, 0, 0, ""},
        {"Canon EOS-1D X", false, 0, 1, ""},
    };
    for (const Row& row : rows) {
        auto camera = NewModelBody(row.body);
        // Group 3 number 15 is the custom function these rows vary; on bodies whose text comes
        // from elsewhere its value has no effect on the line.
        camera->m_customFunctions[3][15] = static_cast<uint16_t>(row.customFunction);
        EXPECT_EQ(MirrorLockupLine(*camera, row.mlu, row.vendor), row.line) << row.body;
    }
    // The event rule has three outcomes, FromMlu, FromVendorProperty and Leave, and each is
    // reached by one body here.
    EXPECT_TRUE(MirrorLockupFromVendorProperty(*NewModelBody("Canon EOS-1D X")));
    EXPECT_FALSE(MirrorLockupFromVendorProperty(*NewModelBody("Canon EOS 5D Mark III")));
    EXPECT_EQ(MirrorLockupEventRule(*NewModelBody("Canon EOS 6D")), MirrorLockupEvent::FromMlu);
    EXPECT_EQ(MirrorLockupEventRule(*NewModelBody("Canon EOS-1D C")), MirrorLockupEvent::FromVendorProperty);
    EXPECT_EQ(MirrorLockupEventRule(*NewModelBody("Canon EOS 7D")), MirrorLockupEvent::Leave);
}

// ApplyStepsPerStop changes the two step counts in place, reading custom function 0/6 or 1/1
// depending on the body. On the first body 0 gives 3 and 3, 1 or 2 give 2 and 2, and 5 leaves both
// untouched.
TEST(StatusLines, StepsPerStop)
{
    struct Row {
        const char* body;
        unsigned group0number6;
        unsigned group1number1;
        int exposure, comp;  // from 9 and 9: 9 means left as it was
    };
    const Row rows[] = {
        {"Canon EOS 30D", 0, 0, 3, 3},
        {"Canon EOS 30D", 1, 0, 2, 2},
        {"Canon EOS 30D", 2, 0, 2, 2},
        {"Canon EOS 30D", 5, 0, 9, 9},
        {"Canon EOS-1D Mark II", 1, 0, 1, 3},
        {"Canon EOS-1D Mark IV", 0, 1, 1, 3},  // read from group 1 on this body
        {"Canon EOS-1D Mark IV", 1, 0, 3, 3},
        {"Canon EOS-1D X", 0, 2, 2, 2},
        {"Canon EOS 7D", 0, 0, 3, 3},
        {"Canon EOS 7D", 0, 1, 2, 2},   // group 1 on the newer bodies
        {"Canon EOS 5D Mark III", 0, 3, 2, 2},
    };
    // The two counts need not match: on one body value 1 sets exposure to 1 and compensation to 3.
    for (const Row& row : rows) {
        auto camera = NewModelBody(row.body);
        camera->m_customFunctions[0][6] = static_cast<uint16_t>(row.group0number6);
        camera->m_customFunctions[1][1] = static_cast<uint16_t>(row.group1number1);
        // Both counts start at 9, a value the function writes in none of these rows, so a 9
        // afterwards shows the count was left alone.
        int exposure = 9, comp = 9;
        ApplyStepsPerStop(*camera, exposure, comp);
        EXPECT_EQ(exposure, row.exposure) << row.body << " " << row.group0number6 << "/" << row.group1number1;
        EXPECT_EQ(comp, row.comp) << row.body << " " << row.group0number6 << "/" << row.group1number1;
    }
}

// ExposureModeTable returns a pointer to a table and its row count. The rows compare pointers, so
// each body must get that very table, not just an equal one.
TEST(ExposureMode, TableByBody)
{
    struct Row {
        const char* body;
        const ValuePairs* table;
    };
    const Row rows[] = {
        {"Canon EOS 70D", Eos550D_Exp_Mode_EDSDK},   {"Canon EOS 60D", Eos1D2_Exp_Mode_EDSDK},
        {"Canon EOS-1D X", Eos1D2_Exp_Mode_EDSDK},   {"Canon EOS 500D", Eos550D_Exp_Mode_EDSDK},
        {"Canon EOS 650D", Eos650D_Exp_Mode_EDSDK},  {"Canon EOS 100D", Eos650D_Exp_Mode_EDSDK},
        {"Canon EOS 1000D", Eos1000D_Exp_Mode_EDSDK}, {"Canon EOS 40D", Eos50D_Exp_Mode_EDSDK},
        {"Canon EOS 7D", Eos7D_Exp_Mode_EDSDK},      {"Canon EOS 5D Mark II", Eos7D_Exp_Mode_EDSDK},
        {"Canon EOS 5D Mark III", Eos5D3_Exp_Mode_EDSDK}, {"Canon EOS 6D", Eos6D_Exp_Mode_EDSDK},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ExposureModeTable(*NewModelBody(row.body)).rows, row.table) << row.body;
    // The count is checked for two bodies: 16 rows for one table and 5 for another.
    EXPECT_EQ(ExposureModeTable(*NewModelBody("Canon EOS 70D")).count, 16);
    EXPECT_EQ(ExposureModeTable(*NewModelBody("Canon EOS 60D")).count, 5);
}

// ExposureModeRuleFor turns a mode number into a name and six flags. Numbers it does not list,
// such as 7 and 20, give "Unknown" with every flag off. The numbers 9 and 22 share the name
// "Auto".
TEST(ExposureMode, WhatEachModeEnables)
{
    struct Row {
        EdsUInt32 mode;
        const char* name;
        bool tv, av, comp, creative, bulb, bulbFromTv;
    };
    const Row rows[] = {
        {0, "Program", false, false, true, true, false, false},
        {1, "Tv", true, false, true, true, false, true},
        {2, "Av", false, true, true, true, false, false},
        {3, "Manual", true, true, false, true, false, true},
        {4, "Bulb", false, false, false, true, true, false},
        {5, "A-DEP", false, false, true, true, false, false},
        {6, "DEP", false, false, true, true, false, false},
        {9, "Auto", false, false, false, false, false, false},
        {13, "Landscape", false, false, false, false, false, false},
        {19, "Creative Auto", false, false, false, false, false, false},
        {22, "Auto", false, false, false, false, false, false},
        {7, "Unknown", false, false, false, false, false, false},
        {20, "Unknown", false, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        const ExposureModeRule r = ExposureModeRuleFor(row.mode);
        EXPECT_EQ(r.name, row.name) << "mode " << row.mode;
        EXPECT_EQ(r.tv, row.tv) << "mode " << row.mode;
        EXPECT_EQ(r.av, row.av) << "mode " << row.mode;
        EXPECT_EQ(r.comp, row.comp) << "mode " << row.mode;
        EXPECT_EQ(r.creative, row.creative) << "mode " << row.mode;
        EXPECT_EQ(r.bulb, row.bulb) << "mode " << row.mode;
        EXPECT_EQ(r.bulbFromTv, row.bulbFromTv) << "mode " << row.mode;

        // The two calls differ in both arguments. With 1 and true, ISO, white balance, metering
        // and picture style follow the creative flag, while flash compensation stays off. With 5
        // and false, flash compensation follows the creative flag, picture style stays off and Tv
        // follows the rule.
        const ExposureModeEnables one = ExposureModeEnabling(r, 1, true);
        const ExposureModeEnables many = ExposureModeEnabling(r, 5, false);
        EXPECT_EQ(one.iso, row.creative) << "mode " << row.mode;
        EXPECT_EQ(one.whiteBalance && one.metering && one.pictureStyle, row.creative) << "mode " << row.mode;
        EXPECT_FALSE(one.flashComp) << "mode " << row.mode;  // "N/A" alone is never enabled
        EXPECT_EQ(many.flashComp, row.creative) << "mode " << row.mode;
        EXPECT_FALSE(many.pictureStyle) << "mode " << row.mode;  // a body without picture styles
        EXPECT_EQ(many.tv, row.tv) << "mode " << row.mode;
    }
}

// A list the body gives no offer for: the value the body reports where the
// mode has it run, the stand-in where the mode sets the value; the drive mode
// and the colour temperature by whether the description could be read.
TEST(Lists, WhatAListWithoutAnOfferShows)
{
    // V and S shorten the two outcomes so each row fits on one line.
    const WithoutOffer V = WithoutOffer::ReportedValue;
    const WithoutOffer S = WithoutOffer::StandIn;
    // This order fixes what each column of a row's shows array means: Tv, Av, ISO, exposure
    // compensation, flash compensation, metering, drive, colour temperature, white balance.
    const SettingChoice lists[] = {kTvChoice,           kAvChoice,           kIsoChoice,       kExposureCompChoice,
                                   kFlashExpCompChoice, kMeteringModeChoice, kDriveModeChoice, kColorTempChoice,
                                   kWhiteBalanceChoice};
    struct Row {
        const char* what;
        long mode;
        bool described;
        WithoutOffer shows[9];  // in the order of `lists`
    };
    const Row rows[] = {
        {"M, no values", 3, true, {V, V, V, S, V, V, S, S, S}},
        {"M, unreadable", 3, false, {V, V, V, S, V, V, V, V, S}},
        {"Tv", 1, true, {V, S, V, V, V, V, S, S, S}},
        {"Av", 2, true, {S, V, V, V, V, V, S, S, S}},
        {"P", 0, true, {S, S, V, V, V, V, S, S, S}},
        {"P, unreadable", 0, false, {S, S, V, V, V, V, V, V, S}},
        {"bulb", 4, true, {S, S, V, S, V, V, S, S, S}},
        {"A-DEP", 5, true, {S, S, V, V, V, V, S, S, S}},
        {"full auto", 9, true, {S, S, S, S, S, S, S, S, S}},
        {"full auto, unreadable", 9, false, {S, S, S, S, S, S, V, V, S}},
        {"mode not read", -1, true, {S, S, S, S, S, S, S, S, S}},
        {"mode not read, unreadable", -1, false, {S, S, S, S, S, S, V, V, S}},
    };
    for (const Row& row : rows) {
        // Each list is checked on its own, and the message names the row and the list's enum
        // value.
        for (size_t i = 0; i < std::size(lists); ++i)
            EXPECT_EQ(ListWithoutOffer(lists[i], row.mode, row.described), row.shows[i])
                << row.what << ", list " << lists[i];
    }
}

// For each body the ISO, white balance, drive and size-quality tables are compared by pointer.
// Each row also checks whether the drive list is offered and whether picture styles are supported.
TEST(Lists, TableOfEachListByBody)
{
    struct Row {
        const char* body;
        const ValuePairs* iso;
        const ValuePairs* whiteBalance;
        const ValuePairs* drive;
        bool driveOffered;
        const ValuePairs* sizeQuality;
        bool pictureStyle;
    };
    const Row rows[] = {
        {"Canon EOS 5D Mark III", Eos5D3_ISO, Eos10D_White_Balance, Eos5D3_Drive_Mode, false, Eos5D3_Size_Quality, true},
        {"Canon EOS-1D X", Eos1DX_ISO, Eos1D3_White_Balance, Eos1DX_Drive_Mode, false, Eos1D4_Size_Quality, true},
        {"Canon EOS 7D", Eos40D_ISO, Eos10D_White_Balance, Eos1D2_Drive_Mode, false, Eos7D_Size_Quality, true},
        {"Canon EOS 6D", Eos5D3_ISO, Eos10D_White_Balance, Eos6D_Drive_Mode, false, Eos5D3_Size_Quality, true},
        {"Canon EOS 450D", Eos40D_ISO, Eos10D_White_Balance, Eos450D_Drive_Mode, true, Eos450D_Size_Quality, true},
        {"Canon EOS 400D", Eos40D_ISO, Eos300D_White_Balance, Eos10D_Drive_Mode, false, Eos20D_Size_Quality, true},
        {"Canon EOS 300D", Eos40D_ISO, Eos10D_White_Balance, Eos450D_Drive_Mode, true, Eos20D_Size_Quality, false},
        {"Canon EOS 40D", Eos40D_ISO, Eos10D_White_Balance, Eos1D2_Drive_Mode, false, Eos40D_Size_Quality, true},
        {"Canon EOS 70D", Eos5D3_ISO, Eos10D_White_Balance, Eos5D3_Drive_Mode, false, Eos60D_Size_Quality, true},
        {"Canon EOS 650D", Eos40D_ISO, Eos10D_White_Balance, Eos450D_Drive_Mode, true, Eos600D_Size_Quality, true},
        {"Canon EOS-1D Mark III", Eos40D_ISO, Eos1D3_White_Balance, Eos450D_Drive_Mode, true, Eos1D3_Size_Quality, true},
        {"Canon EOS-1D Mark II", Eos40D_ISO, Eos10D_White_Balance, Eos1D2_Drive_Mode, false, Eos1D2_Size_Quality, false},
        {"Canon EOS 20D", Eos40D_ISO, Eos10D_White_Balance, Eos10D_Drive_Mode, false, Eos20D_Size_Quality, false},
    };
    for (const Row& row : rows) {
        // One body object serves all six checks. DriveList is called once for its table and once
        // for its offered flag.
        auto camera = NewModelBody(row.body);
        EXPECT_EQ(IsoTable(*camera).rows, row.iso) << row.body;
        EXPECT_EQ(WhiteBalanceTable(*camera).rows, row.whiteBalance) << row.body;
        EXPECT_EQ(DriveList(*camera).table.rows, row.drive) << row.body;
        EXPECT_EQ(DriveList(*camera).offered, row.driveOffered) << row.body;
        EXPECT_EQ(SizeQualityTable(*camera).rows, row.sizeQuality) << row.body;
        EXPECT_EQ(PictureStyleSupported(*camera), row.pictureStyle) << row.body;
    }
}

// LiveViewFocusList decides from the body and the live-view state whether the live-view focus list
// applies, and the row's expectation then picks which table function is checked. Live view alone
// is not enough: one row has live view on and still expects the normal list.
TEST(Lists, FocusListsByBodyAndLiveView)
{
    struct Row {
        const char* body;
        bool liveView;
        bool liveViewList;
        const ValuePairs* table;
        bool offered;
    };
    const Row rows[] = {
        {"Canon EOS 650D", true, true, LiveView_AF_Mode_650D, true},
        {"Canon EOS 70D", true, true, LiveView_AF_Mode_650D, true},
        {"Canon EOS 7D", true, true, LiveView_AF_Mode, false},
        {"Canon EOS 7D", false, false, Eos10D_AF_Mode, true},
        {"Canon EOS 40D", true, false, Eos40D_AF_Mode, false},  // live view, but not a press-shutter body
        {"Canon EOS 40D", false, false, Eos40D_AF_Mode, false},
        {"Canon EOS 450D", true, false, Eos10D_AF_Mode, true},
    };
    for (const Row& row : rows) {
        auto camera = NewModelBody(row.body);
        EXPECT_EQ(LiveViewFocusList(*camera, row.liveView), row.liveViewList) << row.body;
        const ListRule list = row.liveViewList ? LiveViewFocusTable(*camera) : NormalFocusTable(*camera);
        EXPECT_EQ(list.table.rows, row.table) << row.body;
        EXPECT_EQ(list.offered, row.offered) << row.body;
    }
}

// MovieSizeByModel turns a body and an index into a movie size code and returns whether it knew
// the pair. For an unknown pair the row expects 0, which is also the value size starts with.
TEST(Lists, MovieSizeByModel)
{
    struct Row {
        const char* body;
        EdsUInt32 index;
        bool known;
        int movieSize;
    };
    // The same index maps to different codes on different bodies, and one body does not know index
    // 0.
    const Row rows[] = {
        {"Canon EOS 500D", 0, true, 0x1400},       {"Canon EOS 500D", 1, true, 0x11E00},
        {"Canon EOS 500D", 2, true, 0x21E00},      {"Canon EOS 500D", 3, false, 0},
        {"Canon EOS 6D", 0, true, 0x1900},         {"Canon EOS 5D Mark II", 1, true, 0x1800},
        {"Canon EOS 5D Mark III", 2, true, 0x21900}, {"Canon EOS 7D", 0, false, 0},
    };
    for (const Row& row : rows) {
        int size = 0;
        EXPECT_EQ(MovieSizeByModel(*NewModelBody(row.body), row.index, size), row.known) << row.body << " " << row.index;
        EXPECT_EQ(size, row.movieSize) << row.body << " " << row.index;
    }
}

// Every property that the refresh and the choices read is read with the type
// the camera reports for it, so that the read succeeds.
TEST(Reading, EachPropertyIsReadWithItsOwnType)
{
    // Besides the SDK's own properties, the list includes the program's named properties, each of
    // which the refresh or a choice reads.
    const EdsPropertyID ids[] = {kEdsPropID_AEMode,         kEdsPropID_DriveMode,    kEdsPropID_ISOSpeed,
                                 kEdsPropID_MeteringMode,   kEdsPropID_AFMode,       kEdsPropID_Av,
                                 kEdsPropID_Tv,             kEdsPropID_ExposureCompensation,
                                 kEdsPropID_FlashCompensation, kEdsPropID_PictureStyle, kEdsPropID_WhiteBalance,
                                 kEdsPropID_ColorTemperature, kEdsPropID_ColorSpace, kEdsPropID_ImageQuality,
                                 kExposureModeSelectProperty, kLiveViewFocusModeProperty, kMovieSwitchProperty,
                                 kMirrorLockupProperty,      kMovieSizeByModelProperty};
    // The simulator is reset and given one attached body, so index 0 of the camera list below is
    // that body.
    sim::Reset();
    sim::AttachCamera("Canon EOS 5D Mark III");
    ASSERT_EQ(EdsInitializeSDK(), EDS_ERR_OK);
    EdsCameraListRef list = nullptr;
    EdsCameraRef camera = nullptr;
    ASSERT_EQ(EdsGetCameraList(&list), EDS_ERR_OK);
    ASSERT_EQ(EdsGetChildAtIndex(list, 0, &camera), EDS_ERR_OK);
    // A session is opened before any property is queried; ASSERT stops the test at the first step
    // that fails.
    ASSERT_EQ(EdsOpenSession(camera), EDS_ERR_OK);
    for (EdsPropertyID id : ids) {
        EdsDataType type = 0;
        EdsUInt32 size = 0;
        // Only the size query runs, with parameter 0. The reported type must be Int32 exactly
        // where PropertyIsSigned says so, and UInt32 otherwise.
        ASSERT_EQ(EdsGetPropertySize(camera, id, 0, &type, &size), EDS_ERR_OK) << "0x" << std::hex << id;
        EXPECT_EQ(type, PropertyIsSigned(id) ? kEdsDataType_Int32 : kEdsDataType_UInt32) << "0x" << std::hex << id;
    }
    // Teardown in reverse order: the session is closed, the camera and list references are
    // released, then the SDK is ended.
    EdsCloseSession(camera);
    EdsRelease(camera);
    EdsRelease(list);
    EdsTerminateSDK();
    // The simulator is reset again so later tests start from an empty state.
    sim::Reset();
}

// ChoiceWriteRuleFor is indexed by choice: each rule names its own choice, and each control id is
// collected for the distinctness check below.
TEST(Writing, OneRuleForEachChoice)
{
    std::set<int> ids;
    for (int c = 0; c < kSettingChoiceCount; ++c) {
        const ChoiceWriteRule& rule = ChoiceWriteRuleFor(static_cast<SettingChoice>(c));
        EXPECT_EQ(rule.choice, c);
        ids.insert(rule.controlId);
        // Nothing writes the exposure mode itself: it is read-only on the camera.
        EXPECT_NE(rule.written, kEdsPropID_AEMode) << "choice " << c;
    }
    // Equal sizes show the control ids are all distinct, so no two choices share a control.
    EXPECT_EQ(ids.size(), static_cast<size_t>(kSettingChoiceCount));
    // The exposure mode choice both writes and reads back the program's select property.
    EXPECT_EQ(ChoiceWriteRuleFor(kExposureModeChoice).written, kExposureModeSelectProperty);
    EXPECT_EQ(ChoiceWriteRuleFor(kExposureModeChoice).readBack, kExposureModeSelectProperty);
    EXPECT_EQ(ChoiceWriteRuleFor(kTvChoice).written, kEdsPropID_Tv);
    EXPECT_EQ(ChoiceWriteRuleFor(kSizeQualityChoice).kind, ChoiceWriteKind::SizeQuality);
    EXPECT_EQ(ChoiceWriteRuleFor(kAfModeChoice).kind, ChoiceWriteKind::Focus);
    EXPECT_EQ(ChoiceWriteRuleFor(kColorTempChoice).controlId, 10093);
    // One worked code: 0x0003 and 0x0001 give 0x10003, with the second value above the low sixteen
    // bits and the first within them.
    EXPECT_EQ(SizeQualityCode(0x0003, 0x0001), 0x10003);
}

TEST(Writing, FocusModeRules)
{
    using RM = FocusWritePlan::RemoteManual;
    struct Row {
        const char* what;
        bool pressShutter, liveView;
        int32_t value;
        bool pseudo;
        EdsPropertyID write;
        bool readBack;
        RM remoteManual;
    };
    const Row rows[] = {
        {"Remote Manual", true, false, 512, false, 0, false, RM::Set},
        {"Remote Manual in live view", true, true, 512, false, 0, false, RM::Set},
        {"live-view mode", true, true, 3, false, kLiveViewFocusModeProperty, false, RM::Clear},
        {"live-view Manual Focus stand-in", true, true, 3, true, 0, false, RM::Keep},
        {"One-Shot AF", true, false, 0, false, kEdsPropID_AFMode, true, RM::ClearUnlessManual},
        {"Manual Focus", true, false, 3, false, 0, true, RM::ClearUnlessManual},
        {"40D One-Shot AF", false, false, 0, false, kEdsPropID_AFMode, true, RM::Keep},
        {"40D in live view", false, true, 1, false, kEdsPropID_AFMode, true, RM::Keep},
        {"stand-in", false, false, 1, true, 0, true, RM::Keep},
    };
    for (const Row& row : rows) {
        const FocusWritePlan plan = PlanFocusWrite(row.pressShutter, row.liveView, row.value, row.pseudo);
        EXPECT_EQ(plan.write, row.write) << row.what;
        EXPECT_EQ(plan.readBack, row.readBack) << row.what;
        EXPECT_EQ(plan.remoteManual, row.remoteManual) << row.what;
    }
}

TEST(Writing, PseudoEntryIsKnownByPlaceLabelAndLength)
{
    // A marked entry is recognised only when the choice, the selected index, the label and the
    // list length all match the mark.
    PseudoEntries marks;
    EXPECT_FALSE(marks.IsPseudo(kDriveModeChoice, 0, "N/A", 1));
    marks.Mark(kDriveModeChoice, 0, "N/A", 1);
    EXPECT_TRUE(marks.IsPseudo(kDriveModeChoice, 0, "N/A", 1));
    EXPECT_FALSE(marks.IsPseudo(kMeteringModeChoice, 0, "N/A", 1));     // another choice
    EXPECT_FALSE(marks.IsPseudo(kDriveModeChoice, 0, "Single shot", 1)); // list refilled
    // A different list length alone is enough to miss the mark.
    EXPECT_FALSE(marks.IsPseudo(kDriveModeChoice, 0, "N/A", 3));
    EXPECT_FALSE(marks.IsPseudo(kDriveModeChoice, -1, "N/A", 1));        // nothing selected
    // Clear drops the mark of the one choice it is given.
    marks.Clear(kDriveModeChoice);
    EXPECT_FALSE(marks.IsPseudo(kDriveModeChoice, 0, "N/A", 1));
    marks.Mark(99, 0, "x", 1);  // out of range: ignored
    EXPECT_FALSE(marks.IsPseudo(99, 0, "x", 1));
}

}  // namespace
