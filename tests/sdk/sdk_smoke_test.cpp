// Connecting to a simulated body and reading what it reports.
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// SdkSmoke uses the plain gtest fixture instead of SimTest. The test therefore runs the whole
// sequence itself, with no call recording and no automatic release in TearDown; only the simulator
// is reset before and after.
class SdkSmoke : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }
};

TEST_F(SdkSmoke, OpensSessionAndReadsProductName)
{
    sim::AttachCamera("Canon EOS 5D Mark III");
    ASSERT_EQ(EDS_ERR_OK, EdsInitializeSDK());
    EdsCameraListRef list = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsGetCameraList(&list));
    EdsCameraRef cam = nullptr;
    // After Reset exactly one body is attached, so index 0 is that body.
    ASSERT_EQ(EDS_ERR_OK, EdsGetChildAtIndex(list, 0, &cam));
    // Releasing the list must drop its count to 0, while cam stays valid through its own
    // reference.
    EXPECT_EQ(0u, EdsRelease(list));
    ASSERT_EQ(EDS_ERR_OK, EdsOpenSession(cam));
    EdsDataType type = 0;
    EdsUInt32 size = 0;
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertySize(cam, kEdsPropID_ProductName, 0, &type, &size));
    EXPECT_EQ(kEdsDataType_String, type);
    char name[1024] = {};
    // The size just reported by EdsGetPropertySize is passed as the read size.
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(cam, kEdsPropID_ProductName, 0, size, name));
    EXPECT_STREQ("Canon EOS 5D Mark III", name);
    EXPECT_EQ(EDS_ERR_OK, EdsCloseSession(cam));
    EXPECT_EQ(0u, EdsRelease(cam));
    EXPECT_EQ(EDS_ERR_OK, EdsTerminateSDK());
    // Every reference has been released by now, so the simulator must count none live.
    EXPECT_EQ(0, sim::LiveReferences());
}

}  // namespace
