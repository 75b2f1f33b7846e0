// Live-view frames with their per-frame data, movie mode and recording.
#include "sdk_fixture.h"

#include <csetjmp>
#include <jpeglib.h>

namespace {

// The fixture owns one memory stream and one live-view image ref created on it. MakeImage creates
// them, EdsDownloadEvfImage fills them, and Frame copies out what was downloaded.
class LiveView : public SimTest {
protected:
    void TearDown() override
    {
        // Either ref may still be null when a test never called MakeImage or an assertion in it
        // failed.
        if (image_)
            EdsRelease(image_);
        if (stream_)
            EdsRelease(stream_);
        SimTest::TearDown();
    }

    void MakeImage()
    {
        ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStream(1024, &stream_));
        ASSERT_EQ(EDS_ERR_OK, EdsCreateEvfImageRef(stream_, &image_));
    }

    // Order used throughout: enable live view, route it to output device 2, then send EvfStart.
    // The 40D test shows that setting the device alone does not make frames ready.
    void StartLiveView()
    {
        ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Evf_Mode, 1));
        ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Evf_OutputDevice, 2));
        ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_EvfStart, 0));
    }

    // Copies the whole stream from its start, so after each download it holds only the latest
    // frame.
    std::vector<uint8_t> Frame()
    {
        void* p = nullptr;
        EdsUInt64 length = 0;
        EXPECT_EQ(EDS_ERR_OK, EdsGetPointer(stream_, &p));
        EXPECT_EQ(EDS_ERR_OK, EdsGetLength(stream_, &length));
        const uint8_t* b = static_cast<const uint8_t*>(p);
        return std::vector<uint8_t>(b, b + length);
    }

    EdsStreamRef stream_ = nullptr;
    EdsEvfImageRef image_ = nullptr;
};

// Parses only the JPEG header to get the frame size. libjpeg's error_exit is replaced by a longjmp
// back here, so a malformed frame makes the function return false instead of ending the process.
bool JpegSize(const std::vector<uint8_t>& jpeg, int& w, int& h)
{
    // pub must stay the first member: the handler casts the error-manager pointer libjpeg passes
    // back to Err to reach jump.
    struct Err {
        jpeg_error_mgr pub;
        jmp_buf jump;
    } err;
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<Err*>(c->err)->jump, 1); };
    // setjmp returns 0 on the direct call and nonzero when error_exit jumps back, which leads to
    // cleanup and failure.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    w = static_cast<int>(cinfo.image_width);
    h = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

TEST_F(LiveView, NotReadyWhileLiveViewToTheComputerIsOff)
{
    Open("Canon EOS 40D");
    MakeImage();
    // The 40D opens with Evf_Mode 0, so downloads fail until live view is enabled and started.
    EXPECT_EQ(EDS_ERR_OBJECT_NOTREADY, EdsDownloadEvfImage(camera_, image_));
    // The 40D must have live view enabled first.
    ASSERT_EQ(0u, GetU32(kEdsPropID_Evf_Mode));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Evf_OutputDevice, 2));
    EXPECT_EQ(EDS_ERR_OBJECT_NOTREADY, EdsDownloadEvfImage(camera_, image_));
    StartLiveView();
    EXPECT_EQ(EDS_ERR_OK, EdsDownloadEvfImage(camera_, image_));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Evf_OutputDevice, 1));
    // Moving the output away from device 2 makes frames unavailable again, even though live view
    // is still running.
    EXPECT_EQ(EDS_ERR_OBJECT_NOTREADY, EdsDownloadEvfImage(camera_, image_));
}

TEST_F(LiveView, FramesAreMovingJpegsWithTheirData)
{
    // The default body is the 5D Mark III, whose frames are checked as 1024 by 680 below.
    Open();
    MakeImage();
    StartLiveView();
    ASSERT_EQ(EDS_ERR_OK, EdsDownloadEvfImage(camera_, image_));
    std::vector<uint8_t> first = Frame();
    int w = 0, h = 0;
    ASSERT_TRUE(JpegSize(first, w, h));
    EXPECT_EQ(1024, w);
    EXPECT_EQ(680, h);

    uint32_t zoom = 0;
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(image_, kEdsPropID_Evf_Zoom, 0, 4, &zoom));
    EXPECT_EQ(1u, zoom);
    const EdsPropertyID histograms[] = {kEdsPropID_Evf_HistogramY, kEdsPropID_Evf_HistogramR,
                                        kEdsPropID_Evf_HistogramG, kEdsPropID_Evf_HistogramB};
    for (EdsPropertyID id : histograms) {
        uint32_t bins[256];
        ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(image_, id, 0, sizeof bins, bins)) << std::hex << id;
        uint64_t total = 0;
        for (uint32_t b : bins) {
            total += b;
            EXPECT_LE(b, 8192u);  // the 5D Mark III's full-scale count
        }
        // Each of the four 256-bin histograms must be non-empty, and no bin may exceed full scale.
        EXPECT_GT(total, 0u) << std::hex << id;
    }
    uint8_t level[16];
    EXPECT_EQ(EDS_ERR_OK, EdsGetPropertyData(image_, kEdsPropID_Vendor_ElectronicLevel, 0, 16, level));

    // The next frame shows something else and replaces the first in the stream.
    ASSERT_EQ(EDS_ERR_OK, EdsDownloadEvfImage(camera_, image_));
    std::vector<uint8_t> second = Frame();
    EXPECT_FALSE(first == second);
    // The byte at index 1 being 0xD8 shows the replacing frame is again a JPEG starting with
    // start-of-image.
    EXPECT_EQ(0xD8, second[1]);
}

TEST_F(LiveView, ZoomAndPositionFollowTheCamera)
{
    Open();
    MakeImage();
    StartLiveView();
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Evf_Zoom, 5));
    int32_t pos[2] = {1000, 800};
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_Evf_ZoomPosition, 0, 8, pos));
    int32_t outside[2] = {5700, 0};  // beyond the 5D Mark III's sensor less a fifth
    // The position is rejected when it lies outside the area the zoomed view can cover on the
    // sensor.
    EXPECT_NE(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_Evf_ZoomPosition, 0, 8, outside));
    // The zoom accepts 5 but rejects 3.
    EXPECT_NE(EDS_ERR_OK, SetU32(kEdsPropID_Evf_Zoom, 3));
    ASSERT_EQ(EDS_ERR_OK, EdsDownloadEvfImage(camera_, image_));
    uint32_t zoom = 0;
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(image_, kEdsPropID_Evf_Zoom, 0, 4, &zoom));
    EXPECT_EQ(5u, zoom);
    int32_t back[2] = {0, 0};
    // The frame reports the zoom and position set on the camera, as two 32-bit values.
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(image_, kEdsPropID_Evf_ZoomPosition, 0, 8, back));
    EXPECT_EQ(1000, back[0]);
    EXPECT_EQ(800, back[1]);
    uint32_t wrong[3];
    // A size that differs from the property's 8 bytes is refused, and the image ref rejects
    // writes.
    EXPECT_NE(EDS_ERR_OK, EdsGetPropertyData(image_, kEdsPropID_Evf_ZoomPosition, 0, 12, wrong));
    EXPECT_NE(EDS_ERR_OK, EdsSetPropertyData(image_, kEdsPropID_Evf_Zoom, 0, 4, &zoom));
}

TEST_F(LiveView, LensDriveMovesFocusWhileLiveViewRuns)
{
    Open();
    // Lens drive is refused until live view runs.
    EXPECT_NE(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_DriveLensEvf, 0x8003));
    StartLiveView();
    int start = sim::LensPosition(id_);
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_DriveLensEvf, 0x8003));
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_DriveLensEvf, 0x0001));
    // The simulator counts the two drives together as 24 steps of lens position.
    EXPECT_EQ(start + 24, sim::LensPosition(id_));
    EXPECT_NE(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_DriveLensEvf, 0x0004));
}

TEST_F(LiveView, RecordingMakesAMovieAndItsThumbnailOnTheCard)
{
    Open();
    sim::Knobs knobs = sim::GetKnobs();
    // Sets the size of the simulated movie file, checked against the first card event below.
    knobs.movieBytes = 1536 * 1024;
    sim::SetKnobs(knobs);
    ObjectSink sink;
    ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &sink));
    // Recording needs movie mode.
    EXPECT_NE(EDS_ERR_OK, SetU32(kEdsPropID_Record, 4));
    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_MovieSelectSwON, 0));
    EXPECT_TRUE(sim::MovieMode(id_));
    // Switching to movie mode sets Evf_Mode to 2, and switching back below returns it to 1.
    EXPECT_EQ(2u, GetU32(kEdsPropID_Evf_Mode));
    // Saving to the camera card is what makes the movie and its thumbnail appear as object events
    // and card files.
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, kEdsSaveTo_Camera));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Record, 4));
    EXPECT_TRUE(sim::Recording(id_));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Record, 0));
    EXPECT_FALSE(sim::Recording(id_));
    ASSERT_TRUE(sink.WaitFor(2));
    // Waits for the simulator to finish before the recorded events and card contents are compared.
    ASSERT_TRUE(sim::WaitIdle());
    ASSERT_EQ(2u, sink.items.size());
    EXPECT_EQ(kEdsObjectEvent_DirItemCreated, sink.items[0].event);
    EXPECT_EQ("MVI_0001.MOV", sink.items[0].name);
    EXPECT_EQ(1536u * 1024, sink.items[0].size);
    EXPECT_EQ("MVI_0001.THM", sink.items[1].name);
    EXPECT_EQ((std::vector<std::string>{"MVI_0001.MOV", "MVI_0001.THM"}), sim::CardFiles(id_));

    ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_MovieSelectSwOFF, 0));
    EXPECT_FALSE(sim::MovieMode(id_));
    EXPECT_EQ(1u, GetU32(kEdsPropID_Evf_Mode));
}

TEST_F(LiveView, MovieCommandsOnlyOnMovieBodies)
{
    struct Row {
        const char* model;
        bool movies;
    };
    const Row rows[] = {
        {"Canon EOS 40D", false}, {"Canon EOS 7D", true}, {"Canon EOS 20D", false}, {"Canon EOS 550D", true},
    };
    for (const Row& row : rows) {
        Open(row.model);
        // Deterministic mode and DrainEvents keep events from one body from being left over into
        // the next row.
        sim::SetDeterministic(true);
        EdsError e = EdsSendCommand(camera_, kEdsCameraCommand_MovieSelectSwON, 0);
        EXPECT_EQ(row.movies, e == EDS_ERR_OK) << row.model;
        EXPECT_EQ(row.movies, sim::MovieMode(id_)) << row.model;
        sim::DrainEvents();
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        // Each row opens a fresh camera, so the released ref is cleared and the simulated body
        // detached before the next Open.
        camera_ = nullptr;
        sim::DetachCamera(id_);
    }
}

}  // namespace
