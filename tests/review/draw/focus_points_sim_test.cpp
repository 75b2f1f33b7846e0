// Shots of the simulated camera carry their in-focus points in the maker note
// the way each body writes them; read back through the Exif reader, the
// marked point is where the simulator put it: the layout's centre point.
#include "review/focus_points.h"

#include "imaging/exif.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Collects the directory items the object handler is asked to transfer. `Shoot` walks them after
// the shot and releases each one.
struct Transfers {
    std::vector<EdsDirectoryItemRef> items;
};

// Keeps the reference of every transfer request. Ownership passes to `Transfers`, and `Shoot`
// releases those items in its loop. Every other non-null reference is released here. The handler
// returns `EDS_ERR_OK` in every case.
EdsError OnObject(EdsObjectEvent event, EdsBaseRef ref, EdsVoid* context)
{
    if (event == kEdsObjectEvent_DirItemRequestTransfer && ref) {
        static_cast<Transfers*>(context)->items.push_back(ref);
        return EDS_ERR_OK;
    }
    if (ref)
        EdsRelease(ref);
    return EDS_ERR_OK;
}

class SimulatedShot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator is reset and made deterministic before the SDK starts. The `ASSERT_EQ`
        // below ends the test at once if initialisation fails.
        sim::Reset();
        sim::SetDeterministic(true);
        ASSERT_EQ(EdsInitializeSDK(), EDS_ERR_OK);
    }

    void TearDown() override
    {
        // The SDK is shut down before the simulator is reset, the reverse of the order in `SetUp`.
        EdsTerminateSDK();
        sim::Reset();
    }

    // One JPEG shot of a body of this name, sent to the computer.
    std::vector<unsigned char> Shoot(const std::string& productName)
    {
        // Only index 0 of the camera list is used. If no camera comes back, an empty vector is
        // returned, and the caller's `ASSERT_FALSE(jpeg.empty())` reports it.
        sim::AttachCamera(productName);
        EdsCameraListRef list = nullptr;
        EdsCameraRef camera = nullptr;
        std::vector<unsigned char> jpeg;
        EXPECT_EQ(EdsGetCameraList(&list), EDS_ERR_OK);
        EXPECT_EQ(EdsGetChildAtIndex(list, 0, &camera), EDS_ERR_OK);
        // The list is not needed once its first child is taken. The camera reference is released
        // on its own at the end.
        EdsRelease(list);
        if (!camera)
            return jpeg;
        EXPECT_EQ(EdsOpenSession(camera), EDS_ERR_OK);
        Transfers transfers;
        // The handler must be in place before `TakePicture`, so that the shot's transfer requests
        // land in `transfers`. `transfers` lives on the stack until the loop below is done.
        EdsSetObjectEventHandler(camera, kEdsObjectEvent_All, OnObject, &transfers);
        // With `kEdsSaveTo_Host` the shot goes to the computer, so it shows up as transfer
        // requests handled by `OnObject`.
        EdsUInt32 saveTo = kEdsSaveTo_Host;
        EXPECT_EQ(EdsSetPropertyData(camera, kEdsPropID_SaveTo, 0, sizeof saveTo, &saveTo), EDS_ERR_OK);
        EdsCapacity capacity = {0x7FFFFFFF, 0x1000, 1};
        EdsSetCapacity(camera, capacity);
        EXPECT_EQ(EdsSendCommand(camera, kEdsCameraCommand_TakePicture, 0), EDS_ERR_OK);
        // Events are drained before `transfers.items` is read. The loop below relies on the
        // handler having run by then.
        sim::DrainEvents();

        for (EdsDirectoryItemRef item : transfers.items) {
            EdsDirectoryItemInfo info;
            std::memset(&info, 0, sizeof info);
            EdsGetDirectoryItemInfo(item, &info);
            const std::string name = info.szFileName;
            // Only the first item whose name is longer than four characters and ends in ".JPG"
            // (case-sensitive) is downloaded. Later JPEGs and all other files are cancelled. Each
            // item gets exactly one of complete or cancel, then a release.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".JPG") == 0 && jpeg.empty()) {
                EdsStreamRef stream = nullptr;
                EdsCreateMemoryStream(info.size, &stream);
                EXPECT_EQ(EdsDownload(item, info.size, stream), EDS_ERR_OK);
                EdsDownloadComplete(item);
                EdsVoid* data = nullptr;
                EdsUInt64 length = 0;
                EdsGetPointer(stream, &data);
                EdsGetLength(stream, &length);
                // The bytes are copied out before the stream is released. The length comes from
                // the stream, not from `info.size`.
                if (data)
                    jpeg.assign(static_cast<unsigned char*>(data),
                                static_cast<unsigned char*>(data) + length);
                EdsRelease(stream);
            } else {
                EdsDownloadCancel(item);
            }
            EdsRelease(item);
        }
        EdsCloseSession(camera);
        EdsRelease(camera);
        return jpeg;
    }
};

TEST_F(SimulatedShot, InFocusPointIsTheCentrePointOfEveryGeneration)
{
    struct Case {
        const char* model;
        FocusLayoutKind kind;
    };
    const Case cases[] = {
        {"Canon EOS 5D Mark III", FocusLayoutKind::Points61},
        {"Canon EOS-1D X", FocusLayoutKind::Points61},
        {"Canon EOS-1D Mark IV", FocusLayoutKind::Points45},
        {"Canon EOS-1D Mark III", FocusLayoutKind::Points45},
        {"Canon EOS 6D", FocusLayoutKind::Points11},
        {"Canon EOS 7D", FocusLayoutKind::Points19},
        {"Canon EOS 70D", FocusLayoutKind::Points19},
        {"Canon EOS 5D Mark II", FocusLayoutKind::Points9},
        {"Canon EOS 5D", FocusLayoutKind::Points9},
        {"Canon EOS 40D", FocusLayoutKind::Points9},
        {"Canon EOS 20D", FocusLayoutKind::Points9},
        {"Canon EOS 400D DIGITAL", FocusLayoutKind::Points9},
        {"Canon EOS 450D", FocusLayoutKind::Points9},
        {"Canon EOS 550D", FocusLayoutKind::Points9},
        {"Canon EOS 650D", FocusLayoutKind::Points9},
        {"Canon EOS 1000D", FocusLayoutKind::Points7},
        {"Canon EOS 350D DIGITAL", FocusLayoutKind::Points7},
        {"Canon EOS 10D", FocusLayoutKind::Points7},
    };
    // Each case resets the simulator and starts the SDK again, so every body begins from a clean,
    // deterministic state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        const std::vector<unsigned char> jpeg = Shoot(c.model);
        ASSERT_FALSE(jpeg.empty());
        const Exif exif(jpeg.data(), jpeg.size());
        // The model read back from the Exif data must match the name the camera was attached
        // under, so the layout is chosen for the right body.
        ASSERT_EQ(exif.m_model, c.model);

        // The knobs give the picture size the simulator used. The expected point is its integer
        // centre, `width / 2` by `height / 2`.
        const int width = sim::GetKnobs().shotWidth;
        const int height = sim::GetKnobs().shotHeight;
        const FocusLayout layout = LayoutFocusPoints(exif, width, height);
        ASSERT_EQ(layout.kind, c.kind);
        std::vector<FocusPoint> inFocus;
        for (const FocusPoint& p : layout.points)
            if (p.inFocus)
                inFocus.push_back(p);
        ASSERT_EQ(inFocus.size(), 1u);
        EXPECT_EQ(inFocus[0].x, width / 2);
        EXPECT_EQ(inFocus[0].y, height / 2);

        // On the preview: the red boxes enclose the picture's centre.
        const std::vector<FocusShape> shapes = FocusPointShapes(exif, width, height, 0);
        int red = 0;
        for (const FocusShape& s : shapes) {
            // Red 180 with green 0 is the outer in-focus outline colour (see
            // `OutlinesForEachRotation`). `x2` and `y2` are the width and height, and the strict
            // bounds mean the picture's centre lies inside the box, not on its edge.
            if (s.colour.red == 180 && s.colour.green == 0) {
                ++red;
                EXPECT_EQ(s.kind, FocusShapeKind::Rectangle);
                EXPECT_LT(s.x1, width / 2);
                EXPECT_GT(s.x1 + s.x2, width / 2);
                EXPECT_LT(s.y1, height / 2);
                EXPECT_GT(s.y1 + s.y2, height / 2);
            }
        }
        // Exactly one such box is expected, which matches the single in-focus point.
        EXPECT_EQ(red, 1);
    }
}

}  // namespace
