// The refusals of a release or preview, the small JPEG of a preview, the
// external-flash shutter speed and the bracketing selections, without a window.
#include "camera/camera.h"
#include "capture/release_gate.h"
#include "capture/values/value_tables.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <vector>

TEST(ReleaseGate, StartChecksRunInOrder)
{
    struct Case {
        const char* name;
        ShotStartInput in;
        ShotRefusal expected;
    };
    // busy, connected, downloading, silent selected, silent shoots, recording, settings unread
    const Case cases[] = {
        {"idle", {false, true, false, false, false, false}, ShotRefusal::None},
        {"busy beats everything", {true, false, true, true, false, true}, ShotRefusal::Busy},
        {"no camera", {false, false, true, true, false, true}, ShotRefusal::NotConnected},
        {"recording a movie", {false, true, true, true, false, true}, ShotRefusal::Recording},
        {"downloading before silent", {false, true, true, true, false, false}, ShotRefusal::Downloading},
        {"silent drive", {false, true, false, true, false, false}, ShotRefusal::SilentDrive},
        {"silent drive on a body that shoots", {false, true, false, true, true, false}, ShotRefusal::None},
        {"settings of a camera just connected not read yet", {false, true, false, false, false, false, true},
         ShotRefusal::SettingsUnread},
        {"downloading before unread settings", {false, true, true, false, false, false, true},
         ShotRefusal::Downloading},
        {"unread settings before the silent drive of an unread list", {false, true, false, true, false, false, true},
         ShotRefusal::SettingsUnread},
        {"no camera before unread settings", {false, false, false, false, false, false, true},
         ShotRefusal::NotConnected},
    };
    // Together the rows fix the order of the checks: busy, then no camera, then recording, then
    // downloading, then unread settings, then a silent drive that the body cannot shoot.
    for (const Case& c : cases)
        EXPECT_EQ(CheckShotStart(c.in), c.expected) << c.name;
}

TEST(ReleaseGate, SettingsChecksAskMirrorLockupOnlyOfRefusingBodies)
{
    struct Case {
        const char* name;
        bool bulb, liveView, mluBody, pressShutter, mluOn;
        ShotRefusal expected;
        int mluReads;
    };
    // The last column is how many times the mirror lock-up state may be asked: a bulb refusal
    // returns before the question, and a body that does not refuse mirror lock-up is never asked
    // at all.
    const Case cases[] = {
        {"plain shot", false, true, true, true, false, ShotRefusal::None, 1},
        {"bulb without live view", true, false, true, false, true, ShotRefusal::Bulb, 0},
        {"bulb on a live-view body", true, true, false, false, true, ShotRefusal::None, 0},
        {"MLU, press-shutter body", false, true, true, true, true, ShotRefusal::MirrorLockupPressShutter, 1},
        {"MLU, other body", false, true, true, false, true, ShotRefusal::MirrorLockupFromCamera, 1},
        {"MLU on a body it does not refuse", false, false, false, false, true, ShotRefusal::None, 0},
    };
    for (const Case& c : cases) {
        int reads = 0;
        ShotSettingsInput in;
        in.bulbSelected = c.bulb;
        in.liveViewBody = c.liveView;
        in.mirrorLockupRefuses = c.mluBody;
        in.pressShutterBody = c.pressShutter;
        // The callback counts its calls, so the test checks when the camera is asked as well as
        // what the answer is; it returns this row's mirror lock-up state.
        in.mirrorLockupOn = [&reads, &c] {
            ++reads;
            return c.mluOn;
        };
        EXPECT_EQ(CheckShotSettings(in), c.expected) << c.name;
        EXPECT_EQ(reads, c.mluReads) << c.name;
    }
}

TEST(ReleaseGate, MessagesAndStyles)
{
    struct Case {
        ShotMessage message;
        const char* text;
        long style;
    };
    const Case cases[] = {
        {ShotMessage::Reconnect, "Camera is not connected.\nDo you wish to reconnect?", wxYES_NO | wxICON_ERROR},
        {ShotMessage::ConnectFailed, "No camera found", wxOK | wxICON_ERROR},
        {ShotMessage::SilentDrive,
         "Pictures cannot be taken from the PC when silent drive mode is selected.\nPlease take pictures using "
         "the camera's shutter release or change the drive mode",
         wxOK | wxICON_ERROR},
        {ShotMessage::Bulb, "Bulb mode is only available when using the camera's shutter release", wxOK},
        {ShotMessage::MirrorLockupPressShutter,
         "Mirror lock up can only be used by pressing the 'Shutter Release' button at the\nbottom of the main "
         "window or by releasing the shutter from the camera",
         wxOK},
        {ShotMessage::MirrorLockupFromCamera,
         "Mirror lock up can only be used if the\nshutter is released from the camera", wxOK},
        {ShotMessage::LockFailed,
         "Unable to release the shutter.\nPlease check that the camera's LCD display is off and try again", wxOK},
        {ShotMessage::SmallJpegFailed, "Error selecting small, normal quality JPEG for preview", wxOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShotMessageText(c.message), c.text);
        EXPECT_EQ(ShotMessageStyle(c.message), c.style) << c.text;
    }

    struct RefusalCase {
        ShotRefusal refusal;
        bool shows;
        ShotMessage message;
    };
    // The refusals that show no box expect Reconnect, the value the variable below starts with, so
    // the test accepts a call that leaves it as it is.
    const RefusalCase refusals[] = {
        {ShotRefusal::None, false, ShotMessage::Reconnect},
        {ShotRefusal::Busy, false, ShotMessage::Reconnect},
        {ShotRefusal::NotConnected, false, ShotMessage::Reconnect},
        {ShotRefusal::Downloading, false, ShotMessage::Reconnect},
        {ShotRefusal::SilentDrive, true, ShotMessage::SilentDrive},
        {ShotRefusal::Bulb, true, ShotMessage::Bulb},
        {ShotRefusal::MirrorLockupPressShutter, true, ShotMessage::MirrorLockupPressShutter},
        {ShotRefusal::MirrorLockupFromCamera, true, ShotMessage::MirrorLockupFromCamera},
    };
    for (const RefusalCase& c : refusals) {
        ShotMessage message = ShotMessage::Reconnect;
        // Returns whether a box is shown, and only then does the message say which one.
        EXPECT_EQ(RefusalMessage(c.refusal, message), c.shows) << static_cast<int>(c.refusal);
        EXPECT_EQ(message, c.message) << static_cast<int>(c.refusal);
    }
}

TEST(ReleaseGate, BodyRules)
{
    struct Case {
        const char* productName;
        bool silentShoots;
        bool mluRefuses;
        bool smallJpegAlways;
        bool fineLargeFirst;
    };
    const Case cases[] = {
        {"Canon EOS 5D Mark III", true, true, false, false},
        {"Canon EOS-1D X", true, true, false, false},
        {"Canon EOS 6D", true, true, false, false},
        {"Canon EOS 70D", false, true, false, false},
        {"Canon EOS 50D", false, true, false, false},
        {"Canon EOS 40D", false, true, false, false},
        {"Canon EOS 20D", false, true, false, false},
        {"Canon EOS 10D", false, false, false, false},
        {"Canon EOS 300D DIGITAL", false, false, false, false},
        {"Canon EOS-1D", false, false, true, true},
        {"Canon EOS-1Ds", false, false, true, true},
        {"Canon EOS-1D Mark II", false, true, false, true},
        {"Canon EOS-1D Mark II N", false, true, false, true},
        {"Canon EOS-1Ds Mark II", false, true, false, true},
        {"Nikon D800", false, false, false, false},
    };
    // Each product name sets the model flags on a fresh camera; a small JPEG preview is always
    // chosen when asked for, and without asking only on the EOS-1D and EOS-1Ds, while a body that
    // matches no rule, such as the Nikon, gets false from every rule.
    for (const Case& c : cases) {
        CCamera camera(nullptr);
        camera.SetModelFlags(c.productName);
        EXPECT_EQ(SilentDriveShoots(camera), c.silentShoots) << c.productName;
        EXPECT_EQ(MirrorLockupRefuses(camera), c.mluRefuses) << c.productName;
        EXPECT_EQ(PreviewAsSmallJpeg(false, camera), c.smallJpegAlways) << c.productName;
        EXPECT_TRUE(PreviewAsSmallJpeg(true, camera)) << c.productName;
        EXPECT_EQ(SmallJpegNeedsFineLarge(camera), c.fineLargeFirst) << c.productName;
    }
}

TEST(ReleaseGate, BulbCodesAndSilentLabels)
{
    // Of the codes tried here, only 0x04 and 0x0C count as bulb.
    for (int code : {0x04, 0x0C})
        EXPECT_TRUE(IsBulbShutterSpeed(code)) << code;
    for (int code : {0x00, 0x08, 0x10, 0x75})
        EXPECT_FALSE(IsBulbShutterSpeed(code)) << code;
    EXPECT_TRUE(IsSilentDriveLabel("Silent single shot"));
    EXPECT_TRUE(IsSilentDriveLabel("Silent continuous"));
    // The match is case-sensitive, so the lowercase "silent" is refused.
    EXPECT_FALSE(IsSilentDriveLabel("silent single shot"));
    EXPECT_FALSE(IsSilentDriveLabel("Single shot"));
}

namespace {
// Copies the value column of the first count rows as unsigned codes, the form that SmallJpegEntry
// and SmallJpegFormat take.
std::vector<uint32_t> Codes(const ValuePairs* table, int count)
{
    std::vector<uint32_t> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(static_cast<uint32_t>(table[i].value));
    return codes;
}
}  // namespace

TEST(SmallJpegPreview, EntryWalksUpPastSmallThree)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> codes;
        int entry;
        uint32_t quality, size;
    };
    // The walk starts at the last entry and moves toward the front while the upper half of the
    // code is 0x10, which the case names call small 3, but it never goes below entry 1; for
    // example {0x4, 0xf0003, 0x100003} moves from entry 2 to entry 1, whose upper half is 0x0f,
    // and stops there with quality 3 and size 15.
    const Case cases[] = {
        {"empty list", {}, -1, 0, 0},
        {"only entry", {0x100003}, 0, 3, 16},
        {"last is not small 3", {0x4, 0x3, 0x20002}, 2, 2, 2},
        {"small 3 skipped", {0x4, 0xf0003, 0x100003}, 1, 3, 15},
        {"every entry from 1 is small 3", {0x4, 0x100003, 0x100002, 0x100003}, 1, 3, 16},
        {"first is never reached", {0x3, 0x100003}, 1, 3, 16},
        {"60D", Codes(Eos60D_Size_Quality, RowCount(Eos60D_Size_Quality)), 33, 3, 15},
        {"1D Mark II", Codes(Eos1D2_Size_Quality, RowCount(Eos1D2_Size_Quality)),
         RowCount(Eos1D2_Size_Quality) - 1,
         static_cast<uint32_t>(Eos1D2_Size_Quality[RowCount(Eos1D2_Size_Quality) - 1].value) & 0xFFFF,
         static_cast<uint32_t>(Eos1D2_Size_Quality[RowCount(Eos1D2_Size_Quality) - 1].value) >> 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmallJpegEntry(c.codes), c.entry) << c.name;
        const ImageFormat format = SmallJpegFormat(c.codes);
        EXPECT_EQ(format.quality, c.quality) << c.name;
        EXPECT_EQ(format.size, c.size) << c.name;
    }
    // Entry 33 of the 60D table, which the walk reaches, is labelled "Small 2/fine".
    EXPECT_EQ(Eos60D_Size_Quality[33].label, "Small 2/fine");
}

TEST(SmallJpegPreview, ThreeTriesWithTwoPauses)
{
    struct Case {
        int failures;  // attempts that fail before one succeeds
        bool result;
        std::vector<unsigned> pauses;
        int attempts;
    };
    // At most three attempts, with a pause of 250 ms and then 500 ms between them and none after
    // the last; for example, 2 failures means attempts 1 and 2 fail, attempt 3 succeeds, and the
    // pauses are 250 and 500.
    const Case cases[] = {
        {0, true, {}, 1},
        {1, true, {250}, 2},
        {2, true, {250, 500}, 3},
        {3, false, {250, 500}, 3},
        {10, false, {250, 500}, 3},
    };
    for (const Case& c : cases) {
        int attempts = 0;
        std::vector<unsigned> pauses;
        // The attempt succeeds once its count passes the row's failures, so an attempt that is
        // never made is not counted.
        const bool result = TryWithRetries([&] { return ++attempts > c.failures; },
                                           [&](unsigned ms) { pauses.push_back(ms); });
        EXPECT_EQ(result, c.result) << c.failures << " failures";
        EXPECT_EQ(pauses, c.pauses) << c.failures << " failures";
        EXPECT_EQ(attempts, c.attempts) << c.failures << " failures";
    }
}

TEST(ExternalFlashSpeed, EntryPrefers200Then180)
{
    wxArrayString thirds;
    wxArrayString halves;
    wxArrayString all;
    // "halves" is the 30D list without "1/200", so the choice falls back to "1/180"; "thirds"
    // holds "1/200" at index 1.
    for (const ValuePairs& row : Eos30D_Tv) {
        all.Add(row.label);
        if (row.label != "1/200")
            halves.Add(row.label);
    }
    thirds.Add("1/160");
    thirds.Add("1/200");
    thirds.Add("1/250");
    const int in30DTable = FlashShutterSpeedEntry(all);
    ASSERT_GE(in30DTable, 0);
    EXPECT_EQ(all[in30DTable], "1/200");
    EXPECT_EQ(halves[FlashShutterSpeedEntry(halves)], "1/180");
    EXPECT_EQ(FlashShutterSpeedEntry(thirds), 1);
    // An empty list, or one with neither speed, gives -1.
    EXPECT_EQ(FlashShutterSpeedEntry(wxArrayString()), -1);
    wxArrayString neither;
    neither.Add("1/125");
    neither.Add("bulb");
    EXPECT_EQ(FlashShutterSpeedEntry(neither), -1);
}

TEST(ExternalFlashSpeed, KeptOnceAndRestoredOnce)
{
    int savedTv = -1;
    bool applied = false;
    int tv = 0;

    // The user's 1/60 is kept; the next shot of the run sees the flash speed
    // selected and must not take it for the user's.
    RememberFlashShutterSpeed(savedTv, applied, true, 0x60);
    // Once a speed has been kept, a second call in the same run does not overwrite it, so the
    // user's 0x60 survives even though the flash speed 0x75 is now selected.
    RememberFlashShutterSpeed(savedTv, applied, true, 0x75);
    EXPECT_TRUE(applied);
    EXPECT_EQ(savedTv, 0x60);
    // Taking returns the kept speed once and resets it to -1, so a second take returns false and
    // changes nothing.
    ASSERT_TRUE(TakeFlashShutterSpeed(savedTv, applied, tv));
    EXPECT_EQ(tv, 0x60);
    EXPECT_EQ(savedTv, -1);
    EXPECT_FALSE(TakeFlashShutterSpeed(savedTv, applied, tv)) << "restored twice";

    // No selection: nothing to restore, and the next shot keeps anew.
    RememberFlashShutterSpeed(savedTv, applied, false, 0x75);
    EXPECT_EQ(savedTv, -1);
    EXPECT_FALSE(TakeFlashShutterSpeed(savedTv, applied, tv));
    EXPECT_FALSE(applied);
    RememberFlashShutterSpeed(savedTv, applied, true, 0x50);
    ASSERT_TRUE(TakeFlashShutterSpeed(savedTv, applied, tv));
    EXPECT_EQ(tv, 0x50);
}

TEST(Bracketing, ShotSelectionsAreCheckedAgainstTableAndLists)
{
    AutoBracketEntry table[kAutoBracketTableSize];
    // Index 0 is filled with values inside every list, yet it counts as outside the table (row {0,
    // false, ...}), so entry 0 is never a shot.
    table[0] = {5, 6, 7};
    table[1] = {4, -1, -1};
    table[2] = {-1, 11, -1};
    table[3] = {-1, -1, 30};
    table[49] = {9, -1, -1};
    struct Case {
        int index;
        bool inTable;
        int tv, av, expComp;
    };
    // Lists of 10 shutter speeds, 20 apertures, 30 compensations.
    const Case cases[] = {
        {1, true, 4, -1, -1},  {2, true, -1, 11, -1}, {3, true, -1, -1, -1}, {49, true, 9, -1, -1},
        {0, false, -1, -1, -1}, {-1, false, -1, -1, -1}, {50, false, -1, -1, -1}, {1000, false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        BracketSelections s;
        // The tv is set to 77 first, so each row checks that the call overwrites every field,
        // setting it to -1 even for an index outside the table.
        s.tv = 77;
        EXPECT_EQ(BracketShotSelections(table, kAutoBracketTableSize, c.index, 10, 20, 30, s), c.inTable)
            << "index " << c.index;
        EXPECT_EQ(s.tv, c.tv) << "index " << c.index;
        EXPECT_EQ(s.av, c.av) << "index " << c.index;
        EXPECT_EQ(s.expComp, c.expComp) << "index " << c.index;
    }
}
