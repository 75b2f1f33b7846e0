// How much decoding a shot costs the main window: one decode per shot, made
// away from the GUI thread, and none for a settings change that leaves the
// picture as it is; a picture made with view options that changed meanwhile
// is not shown.
#include "shots_fixture.h"

#include "capture/values/choice_lists.h"
#include "imaging/jpeg_decode.h"
#include "review/bitmap_static.h"

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/file.h>

namespace {

class ShotDisplayTest : public ShotsWindowTest {
protected:
    void OpenShown()
    {
        Open("Canon EOS 5D Mark III");
        frame->Show();
        Settle();
    }

    // Decodes made by `action` and the events it led to.
    template <typename Action>
    std::uint64_t Decodes(Action action)
    {
        const std::uint64_t before = jpeg_decode_count();
        action();
        Settle();
        return jpeg_decode_count() - before;
    }

    void Command(int id, int checked)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        frame->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(ShotDisplayTest, OneDecodePerShotAndNoneForASettingsChange)
{
    OpenShown();
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        wxBitmap* before = frame->m_previewBitmap;
        EXPECT_EQ(Decodes([this] { Click(ID_RELEASE_BUTTON); }), 1u);
        ASSERT_NE(frame->m_previewBitmap, nullptr);
        EXPECT_NE(frame->m_previewBitmap, before);
        EXPECT_EQ(frame->m_imageView->m_bitmap, frame->m_previewBitmap);
        EXPECT_EQ(frame->m_histogram.m_pixelCount,
                  frame->m_previewBitmap->GetWidth() * frame->m_previewBitmap->GetHeight());
        EXPECT_FALSE(frame->m_busy);
    }

    struct Change {
        const char* what;
        wxChoice* choice;
        void (CalvexaWin::*handler)(wxCommandEvent&);
        EdsPropertyID property;
    };
    const Change changes[] = {
        {"shutter speed", frame->m_tvChoice, &CalvexaWin::OnTvChoiceSelected, kEdsPropID_Tv},
        {"ISO", frame->m_isoChoice, &CalvexaWin::OnIsoChoiceSelected, kEdsPropID_ISOSpeed},
        {"white balance", frame->m_whiteBalanceChoice, &CalvexaWin::OnWhiteBalanceChoiceSelected,
         kEdsPropID_WhiteBalance},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.choice->GetCount(), 1u);
        wxBitmap* shown = frame->m_previewBitmap;
        // Picked in the window, then turned on the camera's dial.
        std::uint64_t before = jpeg_decode_count();
        c.choice->SetSelection((c.choice->GetSelection() + 1) % static_cast<int>(c.choice->GetCount()));
        wxCommandEvent empty;
        (frame->*c.handler)(empty);
        Settle();
        EXPECT_EQ(jpeg_decode_count() - before, 0u) << "picked in the window";

        before = jpeg_decode_count();
        const int next = (c.choice->GetSelection() + 1) % static_cast<int>(c.choice->GetCount());
        sim::SetPropertyValue(body, c.property, static_cast<uint32_t>(ChoiceItemValue(c.choice, next)));
        Settle();
        EXPECT_EQ(jpeg_decode_count() - before, 0u) << "turned on the camera";
        int32_t selected = 0;
        ASSERT_TRUE(SelectedItemValue(c.choice, selected));
        EXPECT_EQ(static_cast<uint32_t>(selected), sim::PropertyValue(body, c.property)) << "the refresh ran";
        EXPECT_EQ(frame->m_previewBitmap, shown);
    }

    // A view option changes the picture: rendered again, once.
    EXPECT_EQ(Decodes([this] { Command(ID_MENU_BW, 1); }), 1u);
    EXPECT_EQ(Decodes([this] { frame->SizePreview(); }), 0u);
}

TEST_F(ShotDisplayTest, PictureMadeWithOldViewOptionsIsRenderedAgain)
{
    OpenShown();
    Click(ID_RELEASE_BUTTON);
    // The camera's thread makes the picture in colour and hands it over...
    const std::uint64_t before = jpeg_decode_count();
    frame->m_camera->WaitForReleaseWorkers();
    for (int round = 0; round < 50 && sim::DrainEvents() > 0; ++round) {
    }
    EXPECT_EQ(jpeg_decode_count() - before, 1u);
    // ...but black and white is on by the time it arrives.
    frame->m_bwMode = true;
    Settle();
    EXPECT_EQ(jpeg_decode_count() - before, 2u);
    ASSERT_NE(frame->m_previewBitmap, nullptr);
    const wxImage picture = frame->m_previewBitmap->ConvertToImage();
    for (int y = 0; y < picture.GetHeight(); y += 7) {
        for (int x = 0; x < picture.GetWidth(); x += 7) {
            ASSERT_EQ(picture.GetRed(x, y), picture.GetGreen(x, y)) << x << "," << y;
            ASSERT_EQ(picture.GetGreen(x, y), picture.GetBlue(x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(frame->m_busy);
}

TEST_F(ShotDisplayTest, TheShotsBytesAreShownWithoutACopy)
{
    OpenShown();
    Click(ID_RELEASE_BUTTON);
    Settle();
    ASSERT_NE(frame->m_displayJpeg, nullptr);
    ASSERT_TRUE(frame->m_displayBytes);
    EXPECT_EQ(frame->m_displayJpeg, frame->m_displayBytes->data());
    EXPECT_EQ(frame->m_displayJpegSize, frame->m_displayBytes->size());
    EXPECT_EQ(frame->m_displayBytes.use_count(), 1) << "no event or worker keeps the bytes";
    // The file holds the same bytes as the pane.
    const wxArrayString files = Downloaded();
    ASSERT_EQ(files.size(), 1u);
    wxFile file(files[0]);
    ASSERT_TRUE(file.IsOpened());
    std::vector<unsigned char> written(static_cast<size_t>(file.Length()));
    ASSERT_EQ(file.Read(written.data(), written.size()), static_cast<ssize_t>(written.size()));
    EXPECT_EQ(written, *frame->m_displayBytes);
}

}  // namespace
