// The Camera menu's decisions, and what its commands send to a simulated
// camera: mirror lock-up, the camera's LCD and formatting every card.
#include "capture/camera_menus.h"

#include "camera/camera.h"
#include "camera/fake_host.h"
#include "sdk/sim/sim.h"
#include "sdk/sim/sim_volumes.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Mode 1 never asks about a card. Modes 2 and 3 on a connected camera ask exactly once, and
// without a card they fall back to 1 with noCard set. Without a connection the requested mode is
// kept and nothing is asked.
TEST(CameraMenus, SaveToFallsBackToThePcForACameraWithoutACard)
{
    struct Case {
        int requested;
        bool connected;
        bool hasCard;
        int mode;
        bool noCard;
        bool cardAsked;
    };
    const Case cases[] = {
        {1, true, false, 1, false, false},
        {2, true, true, 2, false, true},
        {3, true, true, 3, false, true},
        {2, true, false, 1, true, true},
        {3, true, false, 1, true, true},
        // Without a camera the mode waits for the next connection.
        {2, false, false, 2, false, false},
        {3, false, false, 3, false, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        bool asked = false;
        // The lambda records whether DecideSaveTo queried the card, so each row also checks that
        // the query happens only when the mode needs a card.
        const SaveToOutcome o = DecideSaveTo(c.requested, c.connected, [&] {
            asked = true;
            return c.hasCard;
        });
        EXPECT_EQ(o.mode, c.mode) << "row " << row;
        EXPECT_EQ(o.noCard, c.noCard) << "row " << row;
        EXPECT_EQ(asked, c.cardAsked) << "row " << row;
        ++row;
    }
}

TEST(CameraMenus, MessageTextsAndStyles)
{
    struct Case {
        MenuMessage message;
        const char* text;
        long style;
    };
    const Case cases[] = {
        {MenuMessage::NoMemoryCard, "ERROR: camera does not have a memory card\nImages will be saved to the PC only",
         wxOK | wxICON_ERROR},
        {MenuMessage::FormatQuestion,
         "Formatting the camera's memory card will delete\nall images and movies on the card.\n\nDo you wish to "
         "continue?\n",
         wxYES_NO | wxICON_WARNING},
        {MenuMessage::FormatDone, "Memory card formatted", wxOK | wxICON_NONE},
        {MenuMessage::FormatFailed, "Error formatting memory card", wxOK | wxICON_ERROR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuMessageText(c.message), c.text);
        EXPECT_EQ(MenuMessageStyle(c.message), c.style) << c.text;
    }
}

// The offer is made only when the first argument is true and both others are false. Each of the
// other two, set alone, withdraws it.
TEST(CameraMenus, FormatIsOfferedOnlyToAnIdleConnectedCamera)
{
    EXPECT_TRUE(FormatOffered(true, false, false));
    EXPECT_FALSE(FormatOffered(false, false, false));
    EXPECT_FALSE(FormatOffered(true, true, false));
    EXPECT_FALSE(FormatOffered(true, false, true));
}

TEST(CameraMenus, MirrorLockupItem)
{
    struct Case {
        bool connected;
        bool settable;
        bool on;
        bool enable;
        bool check;
    };
    const Case cases[] = {
        {false, false, true, false, false},
        {true, true, false, true, false},
        {true, true, true, true, true},
        // A body that cannot switch it still shows the camera's own setting.
        {true, false, true, false, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        // The enable state needs both connected and settable. The check follows the lambda's value
        // whenever the camera is connected, even if it cannot be set. With no connection neither
        // is set, even though the setting reads on.
        const MenuItemState s = MirrorLockupItemState(c.connected, c.settable, [&] { return c.on; });
        EXPECT_EQ(s.enable, c.enable) << "row " << row;
        EXPECT_EQ(s.check, c.check) << "row " << row;
        ++row;
    }
}

// A camera session against the simulator, without a window.
class CameraMenusSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator is reset and configured before EdsInitializeSDK, so the SDK starts against
        // a clean, call-recording, deterministic simulator.
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
    }

    void TearDown() override
    {
        // The camera object is released first, while the SDK is still initialized, and only then
        // is the SDK terminated and the simulator reset.
        camera.reset();
        EdsTerminateSDK();
        sim::Reset();
    }

    // A fresh simulator with only this body attached, connected.
    CCamera& ConnectTo(const std::string& productName)
    {
        // Everything is torn down and restarted, so each body gets a simulator holding only
        // itself. The reference returned is owned by camera and is replaced by the next ConnectTo,
        // so it must not be used after that.
        camera.reset();
        EdsTerminateSDK();
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        body = sim::AttachCamera(productName);
        camera.reset(new CCamera(&host));
        camera->Connect();
        // Connection events are delivered, and then both the recorded events and the call log are
        // discarded. Writes therefore sees only what the test does after connecting.
        sim::DrainEvents();
        recorder.Take();
        sim::ClearCallLog();
        return *camera;
    }

    // {property, parameter, value} of every 4-byte property write, in order.
    typedef std::vector<std::vector<int64_t>> WriteList;
    static WriteList Writes()
    {
        WriteList writes;
        // Only EdsSetPropertyData records are kept, and shorter records are skipped. Arguments 1,
        // 2 and 4 are taken in call-log order.
        for (const sim::CallRecord& r : sim::CallLog())
            if (r.call == "EdsSetPropertyData" && r.args.size() >= 5)
                writes.push_back({r.args[1], r.args[2], r.args[4]});
        return writes;
    }

    EventRecorder recorder;
    // host is declared after recorder because it is given recorder's address. Members are
    // constructed in declaration order, so recorder already exists when host is built.
    FakeHost host{&recorder};
    std::unique_ptr<CCamera> camera;
    sim::CameraId body = 0;
};

TEST_F(CameraMenusSession, MirrorLockupTogglesTheBodysOwnSetting)
{
    // 7D: the custom function, whose cached value says what is on now.
    CCamera& eos7D = ConnectTo("Canon EOS 7D");
    ToggleMirrorLockup(&eos7D);
    // The cached entry is set by hand to what the body would report after the first write. The
    // second toggle therefore reads it as on and writes 0.
    eos7D.m_customFunctions[3][15] = 1;
    ToggleMirrorLockup(&eos7D);
    // Both writes use the same parameter, 0x60F. Only the value goes from 1 to 0.
    EXPECT_EQ(Writes(), (WriteList{{kEdsPropID_CFn, 0x60F, 1}, {kEdsPropID_CFn, 0x60F, 0}}));

    // 5D Mark III: the vendor property, read back each time.
    CCamera& eos5D3 = ConnectTo("Canon EOS 5D Mark III");
    ToggleMirrorLockup(&eos5D3);
    // The simulator keeps the written value, and the second toggle reads that 1 back before
    // writing 0.
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Vendor_MirrorLockup), 1u);
    ToggleMirrorLockup(&eos5D3);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Vendor_MirrorLockup), 0u);
    EXPECT_EQ(Writes(), (WriteList{{kEdsPropID_Vendor_MirrorLockup, 0, 1}, {kEdsPropID_Vendor_MirrorLockup, 0, 0}}));

    // 450D: not switchable from the computer.
    CCamera& eos450D = ConnectTo("Canon EOS 450D");
    ToggleMirrorLockup(&eos450D);
    // A null camera writes nothing either.
    ToggleMirrorLockup(nullptr);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(CameraMenusSession, LcdToggleFlipsBitZeroOnPressShutterBodiesOnly)
{
    struct Case {
        const char* productName;
        uint32_t before;
        bool written;
        uint32_t after;
    };
    // On the 7D and the 5D Mark III only bit zero changes: 2 becomes 3 and 3 becomes 2. The 40D
    // and 450D are left alone.
    const Case cases[] = {
        {"Canon EOS 7D", 0, true, 1},
        {"Canon EOS 7D", 1, true, 0},
        // The computer's bit stays as it is.
        {"Canon EOS 7D", 2, true, 3},
        {"Canon EOS 5D Mark III", 3, true, 2},
        // Live view, but no press-and-hold shutter.
        {"Canon EOS 40D", 0, false, 0},
        {"Canon EOS 450D", 0, false, 0},
    };
    for (const Case& c : cases) {
        CCamera& cam = ConnectTo(c.productName);
        sim::SetPropertyValue(body, kEdsPropID_Evf_OutputDevice, c.before, false);
        EXPECT_EQ(ToggleCameraLcd(&cam), c.written) << c.productName << " " << c.before;
        EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice), c.after) << c.productName << " " << c.before;
        // For a body that is not toggled, the property is not even read.
        if (!c.written) {
            EXPECT_EQ(sim::CountCalls("EdsGetPropertyData", kEdsPropID_Evf_OutputDevice), 0) << c.productName;
        }
    }
    EXPECT_FALSE(ToggleCameraLcd(nullptr));
}

TEST_F(CameraMenusSession, LcdToggleWritesNothingWhenTheReadFails)
{
    CCamera& cam = ConnectTo("Canon EOS 7D");
    // The read fails once, and ToggleCameraLcd reports false without any following write.
    sim::InjectFailure("EdsGetPropertyData", EDS_ERR_DEVICE_BUSY, 1, kEdsPropID_Evf_OutputDevice);
    EXPECT_FALSE(ToggleCameraLcd(&cam));
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData"), 0);
}

TEST_F(CameraMenusSession, FormatSucceedsOnlyWhenEveryCardFormatted)
{
    struct Case {
        const char* name;
        bool card;
        bool secondCard;
        int failingSlot;  // -1: none
        bool result;
        int formatted;
    };
    // A failing first card does not stop the second from being formatted. The count is still 1,
    // but the result is false because not every card formatted. With no card the result is false
    // and nothing is formatted.
    const Case cases[] = {
        {"one card", true, false, -1, true, 1},
        {"two cards", true, true, -1, true, 2},
        {"second card fails", true, true, 1, false, 1},
        {"first card fails, second formats", true, true, 0, false, 1},
        {"no card", false, false, -1, false, 0},
    };
    for (const Case& c : cases) {
        CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
        sim::SetCardPresent(body, c.card);
        sim::SetSecondVolume(body, c.secondCard);
        if (c.failingSlot >= 0)
            sim::InjectFailure("EdsFormatVolume", EDS_ERR_DEVICE_BUSY, 1, c.failingSlot);
        EXPECT_EQ(cam.FormatMemoryCard(), c.result) << c.name;
        EXPECT_EQ(sim::FormatCount(body), c.formatted) << c.name;
        // Failures are cleared between cases, so an injected failure that was not used cannot
        // affect the next case.
        sim::ClearFailures();
    }
}

TEST_F(CameraMenusSession, FormatFailsWhenACardCannotBeReached)
{
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    sim::SetSecondVolume(body, true);
    // Getting the second volume fails, so only the first card is formatted and the call as a whole
    // returns false.
    sim::InjectFailure("EdsGetChildAtIndex", EDS_ERR_DEVICE_BUSY, 1, 1);
    EXPECT_FALSE(cam.FormatMemoryCard());
    EXPECT_EQ(sim::FormatCount(body), 1);
}

}  // namespace
