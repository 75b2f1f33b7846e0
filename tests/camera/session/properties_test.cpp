// Property access, UI lock, save target, encodings and strings.
#include "session_fixture.h"
#include "sdk/sim/sim_custom_functions.h"

#include <wx/utils.h>

#include <cstdlib>
#include <ctime>

namespace {

using PropertiesTest = SessionTest;

TEST_F(PropertiesTest, NestedLocksSendOneLockAndOneUnlock)
{
    // The assert confirms the 5D is an older body, the kind on which locking reaches the camera.
    CCamera& cam = ConnectTo("Canon EOS 5D");
    ASSERT_FALSE(cam.m_isNewGeneration);
    EXPECT_TRUE(cam.Lock());
    // Nesting: two Lock calls send one UILock. The first Unlock only lowers the count, and the
    // second sends the single UIUnLock.
    EXPECT_TRUE(cam.Lock());
    cam.Unlock();
    EXPECT_TRUE(sim::UiLocked(body));
    cam.Unlock();
    EXPECT_FALSE(sim::UiLocked(body));
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UILock), 1);
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 1);
    // One unlock too many still unlocks the camera.
    cam.Unlock();
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 2);
    // The extra unlock sends a second UIUnLock, but the count stays at 0 rather than going
    // negative.
    EXPECT_EQ(cam.m_lockCount, 0);
}

// An unlock the camera refuses is tried again 50 ms and then 100 ms later, on
// the event loop's timer: the caller never waits. A lock taken before a
// retry is due keeps the camera locked.
TEST_F(PropertiesTest, FailingUnlockIsTriedThreeTimesWithoutWaiting)
{
    struct Row {
        const char* what;
        int refusals;        // unlocks refused before one is taken (-1: every one)
        bool lockBetween;    // a Lock comes before the first retry
        // Total UIUnLock commands the simulator logs.
        int unlocksSent;
        // Delays in milliseconds the session asks the timer callback for, in order.
        std::vector<unsigned> timers;
        // Whether the simulator's UI is still locked after the last wake.
        bool lockedAtEnd;
    };
    // With two refusals, the first send and the 50 ms retry fail and the 100 ms retry is taken,
    // for three sends. When every send is refused, the retries stop after three sends and the
    // camera stays locked. A Lock before the 50 ms retry makes that retry send nothing, so only
    // the first refused unlock is counted.
    const Row rows[] = {
        {"taken at once", 0, false, 1, {}, false},
        {"taken at the first retry", 1, false, 2, {50}, false},
        {"taken at the second retry", 2, false, 3, {50, 100}, false},
        {"refused every time", -1, false, 3, {50, 100}, true},
        {"locked again before the retry", -1, true, 1, {50}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FreshSimulator();
        CCamera& cam = ConnectTo("Canon EOS 5D");
        std::vector<unsigned> timers;
        // The clock always returns 0 and the timer callback only records the delay, so no real
        // time passes and every wake is driven by hand.
        cam.SetTimers([] { return 0LL; }, [&timers](CCamera::Wait wait, unsigned ms) {
            EXPECT_EQ(wait, CCamera::Wait::UnlockRetry);
            timers.push_back(ms);
        });
        ASSERT_TRUE(cam.Lock());
        if (row.refusals != 0)
            sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, row.refusals,
                               kEdsCameraStatusCommand_UIUnLock);
        cam.Unlock();
        // The count drops to 0 at once even when the camera refuses the unlock.
        EXPECT_EQ(cam.m_lockCount, 0);
        if (row.lockBetween) {
            // Failures are cleared so that the new Lock succeeds.
            sim::ClearFailures();
            ASSERT_TRUE(cam.Lock());
        }
        // Each timer asked for fires once.
        for (size_t fired = 0; fired < timers.size() && fired < 5; ++fired)
            cam.Wake(CCamera::Wait::UnlockRetry);
        cam.Wake(CCamera::Wait::UnlockRetry);  // a late wake sends nothing
        EXPECT_TRUE(sleeps.empty()) << "the caller's thread does not wait";
        EXPECT_EQ(timers, row.timers);
        EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), row.unlocksSent);
        EXPECT_EQ(sim::UiLocked(body), row.lockedAtEnd);
        sim::ClearFailures();
        camera.reset();
    }
}

TEST_F(PropertiesTest, FailingLockUnlocksAndCountsNothing)
{
    // When the UILock is refused, Lock returns false, leaves the count at 0 and still sends one
    // UIUnLock.
    CCamera& cam = ConnectTo("Canon EOS 20D");
    sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, 1, kEdsCameraStatusCommand_UILock);
    EXPECT_FALSE(cam.Lock());
    EXPECT_EQ(cam.m_lockCount, 0);
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 1);
}

TEST_F(PropertiesTest, NewerBodiesNeverLock)
{
    // On the 7D, a newer body, Lock reports success but no status command of any kind is sent.
    CCamera& cam = ConnectTo("Canon EOS 7D");
    EXPECT_TRUE(cam.Lock());
    EXPECT_TRUE(cam.Lock());
    cam.Unlock();
    cam.Unlock();
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand"), 0);
}

TEST_F(PropertiesTest, NoCameraMeansFailureWithoutSdkCalls)
{
    // MakeCamera without ConnectTo leaves no session. Reads and Lock fail, yet SetSaveTo returns
    // OK and records code 13 as applied, the battery reads Unknown, and no SDK call is logged.
    CCamera& cam = MakeCamera();
    sim::ClearCallLog();
    EdsUInt32 value = 0;
    EXPECT_FALSE(cam.GetProperty(kEdsPropID_SaveTo, value));
    EXPECT_FALSE(cam.Lock());
    EXPECT_EQ(cam.SetSaveTo(13), EDS_ERR_OK);
    EXPECT_EQ(cam.m_saveToApplied, 13);
    EXPECT_EQ(cam.GetBatteryLevel(), "Unknown");
    EXPECT_FALSE(cam.Owner("x"));
    EXPECT_TRUE(sim::CallLog().empty());
}

TEST_F(PropertiesTest, SaveTargetCodesPerGeneration)
{
    struct Row {
        const char* model;
        int code;
        uint32_t saveTo;
    };
    // Codes 13 and 14 depend on the generation: the 7D writes 1 and 3, while the 5D writes 3 for
    // both. Code 2 writes 2 on either body.
    const Row rows[] = {
        {"Canon EOS 7D", 13, 1}, {"Canon EOS 7D", 14, 3}, {"Canon EOS 7D", 2, 2},
        {"Canon EOS 5D", 13, 3}, {"Canon EOS 5D", 14, 3}, {"Canon EOS 5D", 2, 2},
    };
    for (const Row& row : rows) {
        FreshSimulator();
        CCamera& cam = ConnectTo(row.model);
        EXPECT_EQ(cam.SetSaveTo(row.code), EDS_ERR_OK);
        EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_SaveTo), row.saveTo) << row.model << " " << row.code;
        EXPECT_EQ(cam.m_saveToApplied, row.code);
        // The same code again writes nothing.
        sim::ClearCallLog();
        // m_saveToApplied makes a repeat of the same code skip the property write.
        EXPECT_EQ(cam.SetSaveTo(row.code), EDS_ERR_OK);
        EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_SaveTo), 0) << row.model << " " << row.code;
        camera.reset();
    }
}

TEST_F(PropertiesTest, StoreOnCfMapsModes)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // Mode-to-code pairs: 2 gives 13, 3 and 7 give 14, and 1 gives 2. Both the wanted code and the
    // applied code follow the mode.
    const int modes[][2] = {{2, 13}, {3, 14}, {7, 14}, {1, 2}};
    for (const auto& m : modes) {
        cam.StoreOnCF(m[0]);
        EXPECT_EQ(cam.m_saveTo, m[1]) << "mode " << m[0];
        EXPECT_EQ(cam.m_saveToApplied, m[1]) << "mode " << m[0];
    }
}

TEST_F(PropertiesTest, BatteryTexts)
{
    struct Row {
        const char* model;
        int32_t level;
        const char* text;
    };
    // On the 7D the expected texts fit a scale where 80 reads as 100%: 70 gives 70 × 100 / 80 =
    // 87.5, shown as 88%. 120 reads Unknown, and 0xFFFF reads A/C power. The 5D shows the level
    // unchanged from 0%, and -1 reads Unknown.
    const Row rows[] = {
        {"Canon EOS 7D", 70, "88%"},        {"Canon EOS 7D", 80, "100%"},   {"Canon EOS 7D", 100, "100%"},
        {"Canon EOS 7D", 120, "Unknown"},   {"Canon EOS 7D", 0xFFFF, "A/C power"},
        {"Canon EOS 5D", 70, "70%"},        {"Canon EOS 5D", 0, "0%"},      {"Canon EOS 5D", -1, "Unknown"},
    };
    for (const Row& row : rows) {
        FreshSimulator();
        CCamera& cam = ConnectTo(row.model);
        sim::SetPropertyValue(body, kEdsPropID_BatteryLevel, static_cast<uint32_t>(row.level), false);
        EXPECT_EQ(cam.GetBatteryLevel(), row.text) << row.model << " " << row.level;
        camera.reset();
    }
}

TEST_F(PropertiesTest, ImageQualityOnANewerBody)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // The stored value 0x00130000 reads back as quality 3 and size 0. Writing 3 and 0 then stores
    // 0x0013FF0F, so the round trip does not return the raw value.
    sim::SetPropertyValue(body, kEdsPropID_ImageQuality, 0x00130000, false);
    EdsUInt32 quality = 99, size = 99;
    ASSERT_TRUE(cam.GetImageFormatAttribute(quality, size));
    EXPECT_EQ(quality, 3u);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(cam.SetImageFormatAttribute(3, 0));
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_ImageQuality), 0x0013FF0Fu);
}

TEST_F(PropertiesTest, ImageQualityEncodings)
{
    struct Row {
        const char* model;
        EdsUInt32 quality, size, value;
    };
    const Row rows[] = {
        // Large RAW with a medium normal JPEG.
        {"Canon EOS 7D", 0x0204, 0x0100, 0x00640112},
        {"Canon EOS 5D", 0x0204, 0x0100, 0x00240112},
        // Small 1 fine JPEG, newer bodies only.
        {"Canon EOS 7D", 0x0003, 0x000E, 0x0E13FF0F},
        // The 1D X writes a fine JPEG without the compression field.
        {"Canon EOS-1D X", 0x0003, 0x0000, 0x0010FF0F},
    };
    for (const Row& row : rows) {
        FreshSimulator();
        CCamera& connected = ConnectTo(row.model);
        // The property description is set to list only the expected value before the write.
        sim::SetPropertyDesc(body, kEdsPropID_ImageQuality, {static_cast<int32_t>(row.value)}, false);
        ASSERT_TRUE(connected.SetImageFormatAttribute(row.quality, row.size)) << row.model;
        EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_ImageQuality), row.value) << row.model;
        camera.reset();
    }
}

TEST_F(PropertiesTest, ImageQualityDecodingOnAnOlderBody)
{
    CCamera& cam = ConnectTo("Canon EOS 5D");
    // Large RAW plus a medium fine JPEG.
    sim::SetPropertyValue(body, kEdsPropID_ImageQuality, 0x00240113, false);
    EdsUInt32 quality = 0, size = 0;
    ASSERT_TRUE(cam.GetImageFormatAttribute(quality, size));
    // On the 5D, the raw value reads back as quality 0x0304 and size 0x0100.
    EXPECT_EQ(quality, 0x0304u);
    EXPECT_EQ(size, 0x0100u);
}

TEST_F(PropertiesTest, OwnerStringsAreCutToTheCameraField)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // The UTF-8 é cannot be kept in the camera field and becomes an underscore, giving Ren_.
    const wxString accented = wxString::FromUTF8("Ren\xC3\xA9");
    ASSERT_TRUE(cam.Owner(accented));
    EXPECT_EQ(sim::PropertyString(body, kEdsPropID_OwnerName), "Ren_");
    // The session keeps what the camera holds, not what was asked for.
    EXPECT_EQ(cam.m_ownerName, "Ren_");

    // Forty characters are cut to 31, and the write's third logged argument is 32, one more than
    // the characters kept.
    const wxString longText(wxT('a'), 40);
    ASSERT_TRUE(cam.Artist(longText));
    EXPECT_EQ(sim::PropertyString(body, kEdsPropID_Artist), std::string(31, 'a'));
    EXPECT_EQ(cam.m_artist, wxString(wxT('a'), 31));
    for (const std::vector<int64_t>& args : Calls("EdsSetPropertyData")) {
        if (args.at(0) == kEdsPropID_Artist) {
            EXPECT_EQ(args.at(2), 32);
        }
    }

    sim::InjectFailure("EdsSetPropertyData", EDS_ERR_DEVICE_BUSY, 1, kEdsPropID_Copyright);
    const wxString before = cam.m_copyright;
    EXPECT_FALSE(cam.Copyright("new"));
    EXPECT_EQ(cam.m_copyright, before);
}

TEST_F(PropertiesTest, ArrayReadRefusesWhatDoesNotFit)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // Four 32-bit values need 16 bytes. The 8-byte buffer is refused, the needed size is reported,
    // and the contents stay untouched.
    sim::SetPropertyArray(body, kEdsPropID_Evf_ZoomRect, {1, 2, 3, 4}, false);
    EdsInt32 small[2] = {-7, -7};
    int size = 0;
    EXPECT_FALSE(cam.GetProperty(kEdsPropID_Evf_ZoomRect, small, sizeof small, size));
    EXPECT_EQ(size, 16);
    EXPECT_EQ(small[0], -7);
    EXPECT_EQ(small[1], -7);

    EdsInt32 big[4] = {};
    ASSERT_TRUE(cam.GetProperty(kEdsPropID_Evf_ZoomRect, big, sizeof big, size));
    EXPECT_EQ(big[3], 4);
}

TEST_F(PropertiesTest, CustomFunctionCacheBounds)
{
    CCamera& cam = ConnectTo("Canon EOS 5D");
    // Custom function 12 on the 5D is cached as group 0, number 12. Group 5, group -1 and number
    // 30 all read 0 instead of reaching past the cache.
    sim::SetCustomFunction(body, 12, 1);
    cam.ReadCustomSettings();
    EXPECT_EQ(cam.CFn(0, 12), 1);
    EXPECT_EQ(cam.CFn(5, 12), 0);
    EXPECT_EQ(cam.CFn(-1, 12), 0);
    EXPECT_EQ(cam.CFn(0, 30), 0);
}

TEST_F(PropertiesTest, GroupedCustomFunctionsOfLiveViewBodies)
{
    CCamera& cam = ConnectTo("Canon EOS 40D");
    // On the 40D the parameters are grouped: 0x610 reads back as group 3, number 16, and 0x810 as
    // group 4, number 16. With both set, EvfAllowHistogram answers true.
    sim::SetCustomFunction(body, 0x610, 1);
    sim::SetCustomFunction(body, 0x810, 1);
    cam.ReadCustomSettings();
    EXPECT_EQ(cam.CFn(3, 16), 1);
    EXPECT_EQ(cam.CFn(4, 16), 1);
    EXPECT_TRUE(cam.EvfAllowHistogram());
}

TEST_F(PropertiesTest, DownloadingFlagAndProgress)
{
    CCamera& cam = MakeCamera();
    EXPECT_FALSE(cam.IsDownloading());
    // Progress reads 0 right after downloading is switched on.
    cam.Downloading(true);
    EXPECT_TRUE(cam.IsDownloading());
    EXPECT_EQ(cam.GetProgress(), 0);
}

TEST_F(PropertiesTest, MemoryCard)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    EXPECT_TRUE(cam.HasMemoryCard());
    // Formatting reaches the simulator exactly once, and removing the card makes HasMemoryCard
    // false.
    EXPECT_TRUE(cam.FormatMemoryCard());
    EXPECT_EQ(sim::FormatCount(body), 1);
    sim::SetCardPresent(body, false);
    EXPECT_FALSE(cam.HasMemoryCard());
}

}  // namespace

namespace {

TEST_F(PropertiesTest, ButtonFunctionsFromTheArrayOfNewerBodies)
{
    struct Row {
        const char* model;
        std::vector<uint32_t> array;
        const char* shutter;
        const char* aeLock;
    };
    // Array element 1 gives the shutter text and element 3 the AE lock text, each looked up per
    // model. Values with no text, such as 99, read N/A, and a three-element array lacks element 3,
    // so both texts read N/A.
    const Row rows[] = {
        {"Canon EOS 7D", {0, 1, 0, 4}, "Metering start", "disabled"},
        {"Canon EOS 5D Mark III", {0, 2, 0, 5}, "AE lock", "N/A"},
        {"Canon EOS 6D", {0, 0, 0, 8}, "Metering + AF start", "AE lock"},
        {"Canon EOS 6D", {0, 0, 0, 1}, "Metering + AF start", "AE lock/FE lock"},
        {"Canon EOS-1D X", {0, 9, 0, 6, 0, 0}, "N/A", "14fps super hi speed"},
        {"Canon EOS 70D", {0, 7, 0, 99}, "N/A", "N/A"},
        // Elements 1 and 3 are both needed.
        {"Canon EOS 7D", {0, 1, 0}, "N/A", "N/A"},
    };
    for (const Row& row : rows) {
        FreshSimulator();
        CCamera& cam = ConnectTo(row.model);
        sim::SetCustomFunctionArray(body, 0x70C, row.array);
        cam.ReadCustomSettings();
        EXPECT_EQ(cam.m_shutterButtonFunction, row.shutter) << row.model << " " << row.array.size();
        EXPECT_EQ(cam.m_aeLockButtonFunction, row.aeLock) << row.model << " " << row.array.size();
        camera.reset();
    }
}

// The custom functions read one at a time, for a camera slow to answer: each
// step reads one, the cache and the button texts keep what the last whole
// read found until the steps end, and the end gives what a read at once does.
TEST_F(PropertiesTest, CustomFunctionsReadInStepsKeepTheLastWholeReadUntilTheEnd)
{
    struct Row {
        const char* model;
        int param;      // a custom function changed between the two reads
        int group, number;  // where the cache keeps it
        int steps;      // reads of the stepped read
        const char* shutterAfter;
    };
    // The 5D reads functions 1 to 21 and ends on the failing 22nd read. The 40D makes 136 grouped
    // reads, and the 7D makes the same plus one read of the button array, 137 in all.
    const Row rows[] = {
        // Numbered 1 to 21; the 22nd read fails and ends the read.
        {"Canon EOS 5D", 12, 0, 12, 22, "N/A"},
        // 136 grouped, and the button array.
        {"Canon EOS 40D", 0x60F, 3, 15, 136, "N/A"},
        {"Canon EOS 7D", 0x60F, 3, 15, 137, "Metering start"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        FreshSimulator();
        CCamera& cam = ConnectTo(row.model);
        // Connecting reads no custom function, so the whole read below is the first one.
        EXPECT_EQ(0, sim::CountCalls("EdsGetPropertyData", kEdsPropID_CFn)) << "a connection reads none";
        cam.ReadCustomSettings();
        // This whole read, made while the function is still 0, sets the baseline the steps must
        // keep.
        ASSERT_EQ(cam.CFn(row.group, row.number), 0);
        sim::SetCustomFunction(body, row.param, 1);
        if (std::string(row.model) == "Canon EOS 7D")
            sim::SetCustomFunctionArray(body, 0x70C, {0, 1, 0, 4});
        sim::ClearCallLog();
        const wxString shutterBefore = cam.m_shutterButtonFunction;

        cam.StartCustomSettingsRead();
        int steps = 0;
        bool done = false;
        // The cap of 1000 stops a read that never reports it is done.
        while (!done && steps < 1000) {
            const int before = sim::CountCalls("EdsGetPropertyData");
            done = cam.ReadCustomSettingsStep();
            ++steps;
            // Every step must make exactly one SDK read.
            EXPECT_EQ(1, sim::CountCalls("EdsGetPropertyData") - before) << "step " << steps;
            if (!done) {
                // Until the last step, neither the cache nor the shutter text may show the change.
                EXPECT_EQ(cam.CFn(row.group, row.number), 0) << "step " << steps;
                EXPECT_EQ(cam.m_shutterButtonFunction, shutterBefore) << "step " << steps;
            }
        }
        EXPECT_EQ(steps, row.steps);
        EXPECT_EQ(cam.CFn(row.group, row.number), 1);
        EXPECT_EQ(cam.m_shutterButtonFunction, row.shutterAfter);
        // Begun again, a read starts from the first custom function.
        cam.StartCustomSettingsRead();
        sim::ClearCallLog();
        cam.ReadCustomSettingsStep();
        const std::vector<std::vector<int64_t>> reads = Calls("EdsGetPropertyData");
        ASSERT_EQ(reads.size(), 1u);
        // After a restart, the first read asks for parameter 1 on the 5D and 0x101 on the grouped
        // bodies.
        EXPECT_EQ(reads[0][1], std::string(row.model) == "Canon EOS 5D" ? 1 : 0x101);
        camera.reset();
    }
}

TEST_F(PropertiesTest, ButtonFunctionsNeedTheArray)
{
    CCamera& cam = ConnectTo("Canon EOS 40D");
    cam.ReadCustomSettings();
    EXPECT_EQ(cam.m_shutterButtonFunction, "N/A");
    EXPECT_EQ(cam.m_aeLockButtonFunction, "N/A");
}

}  // namespace

namespace {

// The clock is written at the start of the computer clock's next second from
// a one-shot timer: the call itself neither waits nor writes.
TEST_F(PropertiesTest, CameraClockFollowsTheComputerAtTheNextSecond)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // 250 ms past a whole second of the real clock.
    long long nowMs = static_cast<long long>(time(nullptr)) * 1000 + 250;
    std::vector<unsigned> timer;
    cam.SetTimers([&nowMs] { return nowMs; }, [&timer](CCamera::Wait wait, unsigned ms) {
        EXPECT_EQ(wait, CCamera::Wait::ClockSecond);
        timer.push_back(ms);
    });
    cam.SyncDateTimeToPC();
    EXPECT_TRUE(sleeps.empty()) << "the caller's thread does not wait";
    EXPECT_TRUE(Calls("EdsSetPropertyData").empty()) << "nothing is written before the second begins";
    // 1000 − 250 = 750 ms to the next second, asked for as one ClockSecond timer.
    EXPECT_EQ(timer, std::vector<unsigned>{750});
    EXPECT_TRUE(cam.ClockSyncPending());

    nowMs += 752;  // the timer fires 2 ms into the next second
    cam.Wake(CCamera::Wait::ClockSecond);
    EXPECT_FALSE(cam.ClockSyncPending());
    const std::vector<std::vector<int64_t>> writes = Calls("EdsSetPropertyData");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].at(0), kEdsPropID_DateTime);
    // 28 bytes is the size of EdsTime, seven 32-bit fields.
    EXPECT_EQ(writes[0].at(2), 28);

    EdsTime t;
    ASSERT_TRUE(cam.GetDateTime(t));
    // Rebuilds the camera's time as local time. tm_isdst of -1 lets mktime decide whether summer
    // time applies.
    struct tm local = {};
    local.tm_year = static_cast<int>(t.year) - 1900;
    local.tm_mon = static_cast<int>(t.month) - 1;
    local.tm_mday = static_cast<int>(t.day);
    local.tm_hour = static_cast<int>(t.hour);
    local.tm_min = static_cast<int>(t.minute);
    local.tm_sec = static_cast<int>(t.second);
    local.tm_isdst = -1;
    // The written time must be within 5 seconds of the faked clock, which started from time() and
    // so stays on the real date.
    EXPECT_LE(std::labs(static_cast<long>(mktime(&local) - nowMs / 1000)), 5L);
    EXPECT_EQ(t.milliseconds, 0u);
}

// Without a session nothing waits and nothing is written.
TEST_F(PropertiesTest, CameraClockWithoutASessionIsLeftAlone)
{
    CCamera& cam = MakeCamera();
    std::vector<unsigned> timer;
    // A fixed clock 500 ms into a second. With no session, no timer is asked for and no sync is
    // left pending.
    cam.SetTimers([] { return 1'765'000'000'500LL; }, [&timer](CCamera::Wait, unsigned ms) { timer.push_back(ms); });
    cam.SyncDateTimeToPC();
    EXPECT_TRUE(timer.empty());
    EXPECT_FALSE(cam.ClockSyncPending());
}

}  // namespace
