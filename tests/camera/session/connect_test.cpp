// Connecting: camera choice, session, handlers, identification.
#include "session_fixture.h"

#include <algorithm>

namespace {

using ConnectTest = SessionTest;

// Throws the integer 1, or fails the test.
void ExpectConnectThrows1(CCamera& camera)
{
    // Connect reports failure by throwing an int; a normal return is recorded as a failure, and
    // the caught code must be 1. An exception of any other type is not caught here and ends the
    // test.
    try {
        camera.Connect();
        ADD_FAILURE() << "Connect did not throw";
    } catch (int code) {
        EXPECT_EQ(code, 1);
    }
}

// With no camera attached, Connect must fail before the chooser is ever called and keep no camera
// reference; once the object is destroyed, no reference stays alive in the simulator.
TEST_F(ConnectTest, NoCameraThrowsWithoutAskingAnyone)
{
    int asked = 0;
    MakeCamera().SetCameraChooser([&](const std::vector<CameraChoiceEntry>&, int&) {
        ++asked;
        return static_cast<int>(wxID_OK);
    });
    ExpectConnectThrows1(*camera);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(camera->m_cameraRef, nullptr);
    camera.reset();
    EXPECT_EQ(sim::LiveReferences(), 0);
}

// A single attached camera is opened directly; its product name is read during Connect and sets
// m_is7D for this body.
TEST_F(ConnectTest, OneCameraOpensItWithoutAsking)
{
    const sim::CameraId id = sim::AttachCamera("Canon EOS 7D");
    int asked = 0;
    MakeCamera().SetCameraChooser([&](const std::vector<CameraChoiceEntry>&, int&) {
        ++asked;
        return static_cast<int>(wxID_OK);
    });
    camera->Connect();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(sim::SessionOpen(id));
    EXPECT_EQ(camera->m_productName, "Canon EOS 7D");
    EXPECT_TRUE(camera->m_is7D);
}

// result is the dialog answer the chooser returns, selection is the entry it writes back, and
// openedCamera is the simulator camera whose session must end up open.
struct ChoiceCase {
    const char* what;
    int result;
    int selection;
    int openedCamera;  // -1: Connect fails
};

TEST_F(ConnectTest, TwoCamerasFollowTheChoice)
{
    const ChoiceCase cases[] = {
        {"OK on the first entry", wxID_OK, 0, 0},
        {"OK on the second entry", wxID_OK, 1, 1},
        // Cancel (or closing the dialog) connects no camera at all.
        {"Cancel", wxID_CANCEL, 1, -1},
        {"Cancel on the first entry", wxID_CANCEL, 0, -1},
    };
    for (const ChoiceCase& c : cases) {
        // Each case starts from a fresh simulator, so the cameras and any session of the previous
        // case are gone.
        FreshSimulator();
        const sim::CameraId ids[] = {sim::AttachCamera("Canon EOS 7D"), sim::AttachCamera("Canon EOS 40D")};
        std::vector<CameraChoiceEntry> shown;
        MakeCamera().SetCameraChooser([&](const std::vector<CameraChoiceEntry>& entries, int& selection) {
            shown = entries;
            // The chooser is always offered entry 0 as the starting selection.
            EXPECT_EQ(selection, 0) << c.what;
            selection = c.selection;
            return c.result;
        });
        // On Cancel the selection written back does not matter: Connect throws and neither session
        // is open.
        if (c.openedCamera < 0) {
            EXPECT_THROW(camera->Connect(), int) << c.what;
        } else {
            EXPECT_NO_THROW(camera->Connect()) << c.what;
        }
        ASSERT_EQ(shown.size(), 2u) << c.what;
        EXPECT_EQ(shown[0].description, "Canon EOS 7D") << c.what;
        EXPECT_EQ(shown[1].description, "Canon EOS 40D") << c.what;
        EXPECT_EQ(sim::SessionOpen(ids[0]), c.openedCamera == 0) << c.what;
        EXPECT_EQ(sim::SessionOpen(ids[1]), c.openedCamera == 1) << c.what;
        // Destroying the object must release every reference, whether Connect succeeded or threw.
        camera.reset();
        EXPECT_EQ(sim::LiveReferences(), 0) << c.what;
    }
}

TEST_F(ConnectTest, UnreadableDescriptionKeepsTheOthersIndices)
{
    sim::AttachCamera("Canon EOS 7D");
    const sim::CameraId second = sim::AttachCamera("Canon EOS 40D");
    const sim::CameraId third = sim::AttachCamera("Canon EOS 6D");
    // The first EdsGetDeviceInfo call fails once, so the first camera has no description and is
    // left out of the choice, while the other two keep their positions in the camera list. Worked
    // through: selection 1 picks the second entry, whose listIndex is 2, so the third camera opens
    // and the second stays closed.
    sim::InjectFailure("EdsGetDeviceInfo", EDS_ERR_DEVICE_NOT_FOUND, 1);
    std::vector<CameraChoiceEntry> shown;
    MakeCamera().SetCameraChooser([&](const std::vector<CameraChoiceEntry>& entries, int& selection) {
        shown = entries;
        selection = 1;
        return static_cast<int>(wxID_OK);
    });
    camera->Connect();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].listIndex, 1);
    EXPECT_EQ(shown[1].listIndex, 2);
    EXPECT_FALSE(sim::SessionOpen(second));
    EXPECT_TRUE(sim::SessionOpen(third));
}

TEST_F(ConnectTest, OkWithoutAnyEntryFails)
{
    sim::AttachCamera("Canon EOS 7D");
    sim::AttachCamera("Canon EOS 40D");
    // With -1 every device-info call fails, so the chooser gets an empty list; answering OK with
    // selection -1 must still end in the int 1 being thrown and no camera being held.
    sim::InjectFailure("EdsGetDeviceInfo", EDS_ERR_DEVICE_NOT_FOUND, -1);
    MakeCamera().SetCameraChooser([](const std::vector<CameraChoiceEntry>& entries, int& selection) {
        EXPECT_TRUE(entries.empty());
        selection = -1;
        return static_cast<int>(wxID_OK);
    });
    ExpectConnectThrows1(*camera);
    EXPECT_EQ(camera->m_cameraRef, nullptr);
    camera.reset();
    EXPECT_EQ(sim::LiveReferences(), 0);
}

TEST_F(ConnectTest, FailingSessionThrowsAndTheObjectStillCleansUp)
{
    sim::AttachCamera("Canon EOS 7D");
    // Opening the session fails once with a busy error; Connect throws, and destroying the object
    // must still release every reference it took.
    sim::InjectFailure("EdsOpenSession", EDS_ERR_DEVICE_BUSY, 1);
    ExpectConnectThrows1(MakeCamera());
    camera.reset();
    EXPECT_EQ(sim::LiveReferences(), 0);
}

TEST_F(ConnectTest, HandlersInstalledInOrderAndRemovedBeforeClosing)
{
    const sim::CameraId id = sim::AttachCamera("Canon EOS 5D Mark III");
    MakeCamera().Connect();
    // Pending camera events are run before the call log is read.
    sim::DrainEvents();

    std::vector<std::string> installs;
    for (const sim::CallRecord& r : sim::CallLog()) {
        if (r.call.find("EventHandler") != std::string::npos)
            installs.push_back(r.call);
    }
    const std::vector<std::string> order = {"EdsSetPropertyEventHandler", "EdsSetObjectEventHandler",
                                            "EdsSetCameraStateEventHandler"};
    EXPECT_EQ(installs, order);

    // The log is cleared so that only the calls made while the object is destroyed are compared:
    // the three handler setters again, then the session close, then the release, with no other
    // call between them.
    sim::ClearCallLog();
    camera.reset();
    std::vector<std::string> teardown;
    for (const sim::CallRecord& r : sim::CallLog())
        teardown.push_back(r.call);
    const std::vector<std::string> expected = {"EdsSetPropertyEventHandler", "EdsSetObjectEventHandler",
                                               "EdsSetCameraStateEventHandler", "EdsCloseSession",
                                               "EdsRelease"};
    EXPECT_EQ(teardown, expected);
    // The order above is exact, so a handler left installed, or removed after the session closes,
    // fails the test.
    for (const sim::CallRecord& r : sim::CallLog()) {
        if (r.call.find("EventHandler") != std::string::npos) {
            // Event group and a null function.
            ASSERT_GE(r.args.size(), 3u);
            EXPECT_EQ(r.args[2], 0) << r.call;
        }
    }
    EXPECT_FALSE(sim::SessionOpen(id));
    EXPECT_EQ(sim::LiveReferences(), 0);
}

TEST_F(ConnectTest, WritesTheHandshakeAndLeavesTheLockOpen)
{
    sim::AttachCamera("Canon EOS 5D");
    MakeCamera().Connect();
    bool handshake = false;
    // Of all recorded EdsSetPropertyData calls, the one whose first argument is 0x1000000 is the
    // handshake write, and it must carry the other two values shown.
    for (const std::vector<int64_t>& args : Calls("EdsSetPropertyData")) {
        if (args.at(0) == 0x1000000) {
            EXPECT_EQ(args.at(1), 0x22E1);
            EXPECT_EQ(args.at(2), 4);
            handshake = true;
        }
    }
    EXPECT_TRUE(handshake);
    // Connect takes the UI lock once and gives it back once, so the count is back at 0 and the
    // lock is left open.
    EXPECT_EQ(camera->m_lockCount, 0);
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UILock), 1);
    EXPECT_EQ(sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UIUnLock), 1);
}

TEST_F(ConnectTest, BodyIdentification)
{
    // The body ID is read either as a number or as text. A number becomes ten digits with leading
    // zeros, 123 giving 0000000123; 0 gives no serial at all; 0x80000000 gives 2147483648, read
    // unsigned and already ten digits long. Text of four characters gives no serial, and text of
    // five is kept as it is.
    struct Row {
        const char* what;
        bool asNumber;
        uint32_t number;
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {"number 123", true, 123, "", "0000000123"},
        {"number 0", true, 0, "", ""},
        {"number from 2^31 up", true, 0x80000000u, "", "2147483648"},
        {"text of four", false, 0, "1234", ""},
        {"text of five", false, 0, "12345", "12345"},
    };
    for (const Row& row : rows) {
        FreshSimulator();
        const sim::CameraId id = sim::AttachCamera("Canon EOS 7D");
        // The default property is removed first, so the row alone decides whether the body ID is
        // reported as a number or as text.
        sim::RemoveProperty(id, kEdsPropID_BodyIDEx);
        if (row.asNumber)
            sim::SetPropertyValue(id, kEdsPropID_BodyIDEx, row.number, false);
        else
            sim::SetPropertyString(id, kEdsPropID_BodyIDEx, row.text, false);
        MakeCamera().Connect();
        EXPECT_EQ(camera->m_serialNumber, row.expected) << row.what;
        camera.reset();
    }
}

TEST_F(ConnectTest, ReadsOwnerStringsAndFirmware)
{
    const sim::CameraId id = sim::AttachCamera("Canon EOS 7D");
    sim::SetPropertyString(id, kEdsPropID_OwnerName, "Ann", false);
    sim::SetPropertyString(id, kEdsPropID_Artist, "Bo", false);
    sim::SetPropertyString(id, kEdsPropID_Copyright, "(c) Cy", false);
    MakeCamera().Connect();
    EXPECT_EQ(camera->m_ownerName, "Ann");
    EXPECT_EQ(camera->m_artist, "Bo");
    EXPECT_EQ(camera->m_copyright, "(c) Cy");
    EXPECT_FALSE(camera->m_firmwareVersion.empty());
}

// A body whose name does not answer is no connection, so that nobody is shown
// connected to a camera without a name: the session it opened is closed
// again. A moment's trouble on the cable (the name answers when asked again)
// still connects, with the name.
TEST_F(ConnectTest, ABodyWhoseNameDoesNotAnswerIsNoConnection)
{
    struct Row {
        const char* what;
        const char* call;
        EdsError error;
        int times;
        bool connects;
    };
    // times is how often the injected failure repeats, -1 meaning every call; the last argument
    // limits it to the product-name property, so other reads succeed. A failure that keeps coming
    // makes Connect throw, while one that comes only once is retried and the name is read.
    const Row rows[] = {
        {"answered as pulled off its cable", "EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1, false},
        {"answered as not found", "EdsGetPropertySize", EDS_ERR_DEVICE_NOT_FOUND, -1, false},
        {"its text never read", "EdsGetPropertyData", EDS_ERR_INTERNAL_ERROR, -1, false},
        {"answered as pulled off its cable once", "EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, 1, true},
        {"its text not read once", "EdsGetPropertyData", EDS_ERR_INTERNAL_ERROR, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FreshSimulator();
        const sim::CameraId id = sim::AttachCamera("Canon EOS 7D");
        sim::InjectFailure(row.call, row.error, row.times, kEdsPropID_ProductName);
        if (row.connects) {
            MakeCamera().Connect();
            EXPECT_EQ(camera->m_productName, "Canon EOS 7D");
            EXPECT_TRUE(camera->m_is7D);
        } else {
            ExpectConnectThrows1(MakeCamera());
            EXPECT_EQ(sim::CountCalls("EdsSetObjectEventHandler"), 0) << "no handler for a camera not connected";
        }
        // Whether or not Connect succeeded, destroying the object must close any session it opened
        // and release every reference.
        camera.reset();
        EXPECT_EQ(sim::SessionOpen(id), false);
        EXPECT_EQ(sim::LiveReferences(), 0);
    }
}

}  // namespace
