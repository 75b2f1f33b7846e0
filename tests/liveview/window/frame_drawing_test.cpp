// One live-view frame drawn by the window: title, zoom box, grid, the
// histogram view, and what a bad frame or an empty window leaves alone.
#include "liveview_fixture.h"

#include "liveview/evf_geometry.h"

#include <wx/button.h>
#include <wx/checkbox.h>

namespace {

class FrameDrawingTest : public LiveViewWindowTest {
protected:
    // Unlike the controls fixture, this takes no first frame and leaves the call log as it is, so
    // each test brings its own frames.
    void Start(const std::string& model)
    {
        Open(model);
        StartLiveView();
        evf->m_timer.Stop();
        Settle();
    }

    // Puts bytes that are no JPEG picture into the frame stream.
    void SpoilStream()
    {
        // Only the first four bytes differ from the 0x5A filler. Seeking to the beginning makes
        // them overwrite the frame from its start.
        std::vector<unsigned char> junk(400, 0x5A);
        junk[0] = 0xFF;
        junk[1] = 0xD8;
        junk[2] = 0xFF;
        junk[3] = 0xDB;
        EdsSeek(evf->m_evfStream, 0, kEdsSeek_Begin);
        EdsUInt64 written = 0;
        EdsWrite(evf->m_evfStream, junk.size(), junk.data(), &written);
    }
};

TEST_F(FrameDrawingTest, TitleInMovieModeWithoutAFormat)
{
    Start("Canon EOS 5D Mark III");
    frame->m_camera->VideoMode(true);
    Settle();
    // With movie mode on and a movie size of 0, the title reads full frame and the record button
    // stays enabled.
    frame->m_movieSize = 0;
    Tick();
    EXPECT_EQ(evf->GetTitle(), "Live view (Video): full frame");
    EXPECT_TRUE(evf->m_recButton->IsEnabled());
}

TEST_F(FrameDrawingTest, ZoomedFrameChecksZoomAndHidesTheHistogram)
{
    Start("Canon EOS 5D Mark III");
    Tick();
    EXPECT_EQ(evf->GetTitle(), "Live view: full frame");
    EXPECT_TRUE(evf->m_evfHistogramBitmap->IsShown());
    ASSERT_NE(evf->m_evfHistogramBitmap->m_bitmap, nullptr);
    EXPECT_NE(evf->m_navigatorBitmap->m_bitmap, nullptr);

    // Zoom 5 in the next frame checks the zoom box, sets m_zoomed, disables the histogram box and
    // hides the histogram. Zoom 1 reverses all of it.
    sim::SetPropertyValue(body, kEdsPropID_Evf_Zoom, 5, false);
    Tick();
    EXPECT_EQ(evf->GetTitle(), "Live view: zoomed");
    EXPECT_TRUE(evf->m_zoomCheckBox->IsChecked());
    EXPECT_TRUE(evf->m_zoomed);
    EXPECT_FALSE(evf->m_histogramCheckBox->IsEnabled());
    EXPECT_FALSE(evf->m_evfHistogramBitmap->IsShown());

    sim::SetPropertyValue(body, kEdsPropID_Evf_Zoom, 1, false);
    Tick();
    EXPECT_FALSE(evf->m_zoomCheckBox->IsChecked());
    EXPECT_TRUE(evf->m_histogramCheckBox->IsEnabled());
    EXPECT_TRUE(evf->m_evfHistogramBitmap->IsShown());
}

TEST_F(FrameDrawingTest, HiddenControlsDisableTheHistogramBox)
{
    // ms_showControls is static and is set before Start, so the histogram box is disabled from the
    // window's first state onward.
    CEvfDialog::ms_showControls = false;
    Start("Canon EOS 5D Mark III");
    EXPECT_FALSE(evf->m_histogramCheckBox->IsEnabled());
    Tick();
    EXPECT_FALSE(evf->m_evfHistogramBitmap->IsShown());
    EXPECT_FALSE(evf->m_histogramCheckBox->IsEnabled());
}

TEST_F(FrameDrawingTest, DecoderErrorKeepsThePicture)
{
    Start("Canon EOS 5D Mark III");
    Tick();
    wxBitmap* shown = evf->m_evfBitmap->m_bitmap;
    wxBitmap* navigator = evf->m_navigatorBitmap->m_bitmap;
    ASSERT_NE(shown, nullptr);
    SpoilStream();
    sim::SetPropertyValue(body, kEdsPropID_Evf_Zoom, 5, false);
    EdsDownloadEvfImage(frame->m_camera->m_cameraRef, evf->m_evfImageRef);
    // The stream is spoiled again after the download, so the bytes DrawEvf reads are the filler
    // whatever the download wrote.
    SpoilStream();
    evf->DrawEvf(false);
    // Both bitmaps are still the same objects, so the bad frame replaced neither picture.
    EXPECT_EQ(evf->m_evfBitmap->m_bitmap, shown);
    EXPECT_EQ(evf->m_navigatorBitmap->m_bitmap, navigator);
    // The title and the zoom box still follow the camera.
    EXPECT_EQ(evf->GetTitle(), "Live view: zoomed");
    EXPECT_TRUE(evf->m_zoomCheckBox->IsChecked());
}

TEST_F(FrameDrawingTest, EmptyWindowDrawsNothing)
{
    Start("Canon EOS 5D Mark III");
    Tick();
    wxBitmap* shown = evf->m_evfBitmap->m_bitmap;
    // With a view of size 0, DrawEvf(false) and DrawEvf(true) both leave the view's bitmap pointer
    // as it was.
    evf->m_evfBitmap->SetSize(0, 0);
    EdsDownloadEvfImage(frame->m_camera->m_cameraRef, evf->m_evfImageRef);
    evf->DrawEvf(false);
    EXPECT_EQ(evf->m_evfBitmap->m_bitmap, shown);
    evf->DrawEvf(true);
    EXPECT_EQ(evf->m_evfBitmap->m_bitmap, shown);
}

TEST_F(FrameDrawingTest, GridCropLinesOnThePicture)
{
    Start("Canon EOS 5D Mark III");
    frame->m_displayGrid = true;
    frame->m_gridColour = wxColour(255, 0, 255);
    // One division each way, so only the crop's own lines are drawn, apart from any edge lines.
    frame->m_numberOfHorizontalGridDivisions = 1;
    frame->m_numberOfVerticalGridDivisions = 1;
    frame->m_gridDisplayCrop = true;
    frame->m_gridCropWidth = 10;
    frame->m_gridCropHeight = 8;
    Tick();
    ASSERT_NE(evf->m_evfBitmap->m_bitmap, nullptr);
    const wxImage picture = evf->m_evfBitmap->m_bitmap->ConvertToImage();
    // The simulator's 300 x 200 frame: a 250 x 200 crop from x = 25 to 275.
    ASSERT_EQ(picture.GetSize(), wxSize(300, 200));
    // The crop's two edges must be magenta at the top, middle and bottom of the picture.
    for (int y : {10, 100, 190}) {
        for (int x : {25, 275}) {
            const int rgb[3] = {picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
            EXPECT_TRUE(rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255)
                << x << "," << y << ": " << rgb[0] << " " << rgb[1] << " " << rgb[2];
        }
    }
}

TEST_F(FrameDrawingTest, UnavailableScreenInDigitalZoomMovieFormat)
{
    Start("Canon EOS 600D");
    frame->m_camera->VideoMode(true);
    Settle();
    // The movie size is set in the simulator and also in m_movieSize, so that both the camera and
    // the window see the new format.
    sim::SetPropertyValue(body, kEdsPropID_Vendor_MovieSize, 0x0C201E3C);
    Settle();
    frame->m_movieSize = 0x0C201E3C;
    Tick();
    ASSERT_NE(evf->m_evfBitmap->m_bitmap, nullptr);
    const wxSize client = evf->m_evfBitmap->GetClientSize();
    // The drawn bitmap's width matches EvfUnavailableSize for the view's client size, not the
    // 300-wide frame. The histogram is hidden, while the navigator still gets a picture.
    EXPECT_EQ(evf->m_evfBitmap->m_bitmap->GetWidth(), EvfUnavailableSize(client.x, client.y).x);
    EXPECT_FALSE(evf->m_evfHistogramBitmap->IsShown());
    EXPECT_NE(evf->m_navigatorBitmap->m_bitmap, nullptr);
}

TEST_F(FrameDrawingTest, LevelDrawnOnlyWhenSwitchedOn)
{
    Start("Canon EOS 5D Mark III");
    Tick();
    // The level property is read only once m_showLevel is set, and then exactly once per frame.
    EXPECT_EQ(sim::CountCalls("EdsGetPropertyData", kEdsPropID_Vendor_ElectronicLevel), 0);
    evf->m_showLevel = true;
    Tick();
    EXPECT_EQ(sim::CountCalls("EdsGetPropertyData", kEdsPropID_Vendor_ElectronicLevel), 1);
}

}  // namespace
