// The histogram view as the main window draws it, and focus points painted
// onto a bitmap.
#include "app/window/main_window_fixture.h"

#include "imaging/exif.h"
#include "review/bitmap_static.h"
#include "review/focus_points.h"
#include "review/histogram_draw.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>

namespace {

bool SameBytes(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

class HistogramViewTest : public MainWindowTest {
protected:
    wxImage Shown() const
    {
        wxBitmap* bitmap = frame->m_histogramBitmap->m_bitmap;
        return bitmap ? bitmap->ConvertToImage() : wxImage();
    }

    void Toggle(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(HistogramViewTest, StartsWithTheEmptyField)
{
    ASSERT_NE(frame->m_histogramBitmap->m_bitmap, nullptr);
    Histogram empty;
    const wxImage expected = RenderHistogram(empty, HistogramLayers());
    const wxImage shown = Shown();
    EXPECT_EQ(shown.GetWidth(), kHistogramWidth);
    EXPECT_EQ(shown.GetHeight(), kHistogramHeight);
    EXPECT_TRUE(SameBytes(shown, expected));
    EXPECT_EQ(shown.GetRed(255, 127), 150);
}

TEST_F(HistogramViewTest, EachToggleRedrawsAndTwiceRestoresThePicture)
{
    // A new picture's record, as the preview hands it over.
    Histogram histogram;
    for (int i = 0; i < 2000; ++i)
        histogram.Set(static_cast<unsigned char>(i % 256), static_cast<unsigned char>((i * 7) % 256),
                      static_cast<unsigned char>((i * 13) % 256));
    frame->m_histogram = histogram;
    frame->RedrawHistogram();
    wxBitmap* const bitmap = frame->m_histogramBitmap->m_bitmap;
    const wxImage before = Shown();
    const bool* layers[] = {&frame->m_red, &frame->m_green, &frame->m_blue, &frame->m_intensity};
    const int ids[] = {ID_MENU_HISTOGRAM_RED, ID_MENU_HISTOGRAM_GREEN, ID_MENU_HISTOGRAM_BLUE,
                       ID_MENU_HISTOGRAM_INTENSITY};
    for (int k = 0; k < 4; ++k) {
        const bool was = *layers[k];
        Toggle(ids[k]);
        EXPECT_NE(*layers[k], was) << "toggle " << ids[k];
        EXPECT_FALSE(SameBytes(Shown(), before)) << "toggle " << ids[k];
        Toggle(ids[k]);
        EXPECT_EQ(*layers[k], was) << "toggle " << ids[k];
        EXPECT_TRUE(SameBytes(Shown(), before)) << "toggle " << ids[k];
    }
    // The same bitmap is redrawn, and the picture is not decoded again.
    EXPECT_EQ(frame->m_histogramBitmap->m_bitmap, bitmap);
    EXPECT_EQ(frame->m_previewBitmap, nullptr);
}

class FocusPaintTest : public ::testing::Test {};

TEST_F(FocusPaintTest, PaintsTheOutlinesOnTheBitmap)
{
    wxImage white(600, 400);
    white.SetRGB(wxRect(0, 0, 600, 400), 255, 255, 255);
    wxBitmap bitmap(white);
    Exif exif;
    exif.m_model = "Canon EOS 40D";
    exif.m_afPointsInFocus = 1 << 4;  // the centre point
    DrawFocusPoints(&bitmap, exif, 0);
    const wxImage painted = bitmap.ConvertToImage();

    // The centre point, 12 by 12 at (300, 200): its outer box starts at (294, 194).
    const FocusLayout layout = LayoutFocusPoints(exif, 600, 400);
    const FocusPoint& centre = layout.points[1];
    ASSERT_TRUE(centre.inFocus);
    const int left = centre.x - centre.width / 2;
    const int midY = centre.y;
    EXPECT_GT(painted.GetRed(left, midY), 150);
    EXPECT_LT(painted.GetGreen(left, midY), 100);
    // Inside the inner box nothing is painted.
    EXPECT_EQ(painted.GetRed(centre.x, centre.y), 255);
    EXPECT_EQ(painted.GetGreen(centre.x, centre.y), 255);
    // The left point is idle: dark, not red.
    const FocusPoint& idle = layout.points[0];
    const int idleLeft = idle.x - idle.width / 2;
    EXPECT_LT(painted.GetRed(idleLeft, idle.y), 100);

    // A body without a layout, a null bitmap and an odd rotation change nothing.
    wxBitmap untouched(white);
    exif.m_model = "Canon PowerShot G12";
    DrawFocusPoints(&untouched, exif, 0);
    exif.m_model = "Canon EOS 40D";
    DrawFocusPoints(&untouched, exif, 45);
    DrawFocusPoints(nullptr, exif, 0);
    EXPECT_TRUE(SameBytes(untouched.ConvertToImage(), white));
}

}  // namespace
