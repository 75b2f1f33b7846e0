// The full-screen window's live view with the simulated camera: starting it,
// the frames the timer skips, the picture's size, place and mirroring, keying
// from the second frame on, the overlay's loading and the crop setting.
// Frames are drawn by calling the frame step directly (the timer is stopped),
// and drawing is checked in a memory bitmap.
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "common/joined_glyphs.h"
#include "common/temp_folder.h"
#include "common/wait.h"
#include "imaging/evf_stages.h"
#include "imaging/jpeg_decode.h"
#include "liveview/evf_dialog.h"
#include "photobooth/fullscreen_dlg.h"
#include "jpeg_test_util.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/file.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

class AnswerBoxes : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class FullScreenEvfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        boxes.Register();
        booth = MakeTempFolder("calvexa-booth");
        CEvfDialog::ms_evfIntervalInMS = 100;
    }

    void TearDown() override
    {
        if (window) {
            delete window;
            window = nullptr;
            frame->m_fullScreenDlg = nullptr;
            frame->m_fullScreen = false;
            simwindow::Settle(200);
        }
        simwindow::Close(frame);
        wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE);
        boxes.Unregister();
        CEvfDialog::ms_evfIntervalInMS = 100;
    }

    // The main window with `model` connected, and the kiosk over it showing
    // a ready screen of the window's size, live view not yet started.
    void Open(const char* model = "Canon EOS 5D Mark III")
    {
        sim::Reset();
        sim::RecordCalls(true);
        sim::SetDeterministic(true);
        body = sim::AttachCamera(model);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_photoboothImageDir = booth;
        simwindow::Settle(200);
        simwindow::ConnectCamera(frame);
        simwindow::Settle(200);

        window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                    wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
        // Out of sight: other window tests may be reading the display back.
        window->Hide();
        frame->m_fullScreen = true;
        frame->m_fullScreenDlg = window;
        window->m_photobooth = true;
        window->m_evfMaxHeight = 500;
        client = window->GetClientSize();
        SaveScreen("ready.jpg");
        window->PhotoboothImage(booth + "/ready.jpg", false);
    }

    void SaveScreen(const wxString& name) const
    {
        wxImage image(client.x, client.y);
        image.SetRGB(wxRect(0, 0, client.x, client.y), 90, 90, 90);
        ASSERT_TRUE(image.SaveFile(booth + "/" + name, wxBITMAP_TYPE_JPEG));
    }

    // Starts live view with the frames left to the test.
    void StartEvf()
    {
        window->EvfOn();
        ASSERT_TRUE(window->IsEvfOn());
        window->m_timer.Stop();
    }

    // Keying on, with a rule that keys every pixel with any green in it, and
    // a plain blue background saved as backdrop.png; returns its path.
    wxString KeyEverythingOnto()
    {
        frame->m_greenScreenEnable = true;
        frame->m_blueScreen = false;
        frame->m_greenScreenGreenThreshold = -1;
        frame->m_greenScreenRedPercentage = 65536;
        frame->m_greenScreenBluePercentage = 65536;
        wxImage background(64, 40);
        background.SetRGB(wxRect(0, 0, 64, 40), 10, 20, 200);
        const wxString path = booth + "/backdrop.png";
        EXPECT_TRUE(background.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    // One frame; true when a picture was drawn.
    bool Frame()
    {
        window->m_evfWidth = 0;
        window->DrawEvf();
        return window->m_evfWidth > 0;
    }

    wxImage Painted()
    {
        wxBitmap bitmap(client);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            window->DrawWindow(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The frame the stream holds now, through the stages (no keying, overlay,
    // rotation or crop).
    JpegPixels FramePicture(int height, bool mirror)
    {
        EdsVoid* pointer = nullptr;
        EdsUInt64 length = 0;
        EXPECT_EQ(EdsGetPointer(window->m_evfStream, &pointer), EDS_ERR_OK);
        EXPECT_EQ(EdsGetLength(window->m_evfStream, &length), EDS_ERR_OK);
        JpegPixels pixels = jpeg_decode_rgb(static_cast<const unsigned char*>(pointer),
                                            static_cast<unsigned long>(length), 1 << 15, 1 << 15);
        std::vector<unsigned char> scratch;
        EvfStagesInput input;
        input.height = height;
        input.mirror = mirror;
        const EvfPicture picture = EvfRunStages(pixels.rgb.get(), pixels.width, pixels.height, input, scratch);
        const std::size_t bytes = std::size_t(picture.width) * picture.height * 3;
        JpegPixels out;
        out.width = picture.width;
        out.height = picture.height;
        out.rgb.reset(static_cast<unsigned char*>(std::malloc(bytes)));
        std::copy(picture.rgb, picture.rgb + bytes, out.rgb.get());
        return out;
    }

    AnswerBoxes boxes;
    wxString booth;
    sim::CameraId body{};
    CalvexaWin* frame = nullptr;
    CFullScreenDlg* window = nullptr;
    wxSize client;
};

// The booth's live view runs at least once a second whatever the interval
// stored, the same as the live-view window's.
TEST_F(FullScreenEvfTest, LiveViewOnTheBoothRunsAtLeastOnceASecond)
{
    Open();
    CEvfDialog::ms_evfIntervalInMS = 1000000;
    window->EvfOn();
    EXPECT_TRUE(window->m_evfOn);
    EXPECT_EQ(CEvfDialog::ms_evfIntervalInMS, 1000) << "the shared setting itself is held";
    EXPECT_TRUE(window->m_timer.IsRunning());
    EXPECT_EQ(window->m_timer.GetInterval(), 1000);
    window->EvfOff();
}

TEST_F(FullScreenEvfTest, LiveViewStartsWithTheTimerAtLeastFiftyMsApart)
{
    Open();
    CEvfDialog::ms_evfIntervalInMS = 30;
    window->EvfOn();
    EXPECT_TRUE(window->m_evfOn);
    EXPECT_NE(window->m_evfStream, nullptr);
    EXPECT_NE(window->m_evfImage, nullptr);
    EXPECT_TRUE(frame->m_camera->EvfOn());
    EXPECT_EQ(CEvfDialog::ms_evfIntervalInMS, 50) << "the shared setting itself is raised";
    EXPECT_TRUE(window->m_timer.IsRunning());
    EXPECT_EQ(window->m_timer.GetInterval(), 50);

    // Off: the camera's live view and the SDK objects go, the timer stays.
    window->EvfOff();
    EXPECT_FALSE(window->m_evfOn);
    EXPECT_EQ(window->m_evfStream, nullptr);
    EXPECT_EQ(window->m_evfImage, nullptr);
    EXPECT_FALSE(frame->m_camera->EvfOn());
    EXPECT_TRUE(window->m_timer.IsRunning());
}

TEST_F(FullScreenEvfTest, ABodyWithoutLiveViewStartsNothing)
{
    Open("Canon EOS 30D");
    ASSERT_NE(frame->m_camera, nullptr);
    window->EvfOn();
    EXPECT_FALSE(window->m_evfOn);
    EXPECT_EQ(window->m_evfStream, nullptr);
    EXPECT_FALSE(window->m_timer.IsRunning());
}

TEST_F(FullScreenEvfTest, FrameShowsCentredAtTheTopMirroredAtTheLiveViewHeight)
{
    Open();
    ASSERT_GE(client.y, 500);
    window->m_mirror = true;
    StartEvf();
    ASSERT_TRUE(Frame());
    // The next frame is written into the bitmap the first one made, after
    // that has been painted.
    Painted();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(window->m_frameWidth, 1024);
    EXPECT_EQ(window->m_frameHeight, 680);
    EXPECT_EQ(window->m_evfWidth, 752);
    EXPECT_EQ(window->m_evfHeight, 500);

    // The picture is the frame's stages with mirroring, exactly; mirroring
    // before scaling shifts the samples a little, so against the unmirrored
    // picture read backwards it is close, and far from it read forwards.
    const JpegPixels mirroredFrame = FramePicture(500, true);
    const JpegPixels plain = FramePicture(500, false);
    ASSERT_EQ(plain.width, 752);
    const wxImage painted = Painted();
    const int margin = (client.x - 752) / 2;
    double backwards = 0, forwards = 0;
    int samples = 0;
    for (int y = 0; y < 500; y += 9) {
        for (int x = 0; x < 752; x += 5) {
            const unsigned char* expected = mirroredFrame.rgb.get() + (std::size_t(y) * 752 + x) * 3;
            ASSERT_EQ(painted.GetRed(margin + x, y), expected[0]) << x << "," << y;
            ASSERT_EQ(painted.GetGreen(margin + x, y), expected[1]) << x << "," << y;
            ASSERT_EQ(painted.GetBlue(margin + x, y), expected[2]) << x << "," << y;
            backwards += std::abs(expected[1] - plain.rgb.get()[(std::size_t(y) * 752 + 751 - x) * 3 + 1]);
            forwards += std::abs(expected[1] - plain.rgb.get()[(std::size_t(y) * 752 + x) * 3 + 1]);
            ++samples;
        }
    }
    EXPECT_LT(backwards / samples, 4.0);
    EXPECT_GT(forwards / samples, 2 * backwards / samples + 1);
    // The screen image around it, nothing of the frame below it.
    EXPECT_NEAR(painted.GetRed(margin - 1, 250), 90, 6);
    EXPECT_NEAR(painted.GetRed(margin + 752, 250), 90, 6);
    EXPECT_NEAR(painted.GetRed(client.x / 2, 500), 90, 6);
}

TEST_F(FullScreenEvfTest, LiveViewHeightIsKeptInsideTheWindow)
{
    Open();
    StartEvf();
    struct Row {
        int wanted;
        int shown;
    };
    // The least height the settings take (50) is drawn as kept, and so is
    // every height above it.
    const Row rows[] = {{0, 50}, {-20, 50}, {50, 50}, {75, 75}, {99, 99}, {680, 680}, {1000000, client.y}};
    for (const Row& row : rows) {
        window->m_evfMaxHeight = row.wanted;
        ASSERT_TRUE(Frame()) << row.wanted;
        EXPECT_EQ(window->m_evfHeight, row.shown) << row.wanted;
        EXPECT_EQ(window->m_evfWidth, 1024 * row.shown / 680) << row.wanted;
    }
}

TEST_F(FullScreenEvfTest, FirstKeyedFrameIsUnkeyedTheNextKeyed)
{
    Open();
    window->m_greenscreenBackgroundPath = KeyEverythingOnto();
    StartEvf();

    auto keyedShare = [&]() {
        const wxImage painted = Painted();
        const int left = (client.x - window->m_evfWidth) / 2;
        int keyed = 0, all = 0;
        for (int y = 0; y < window->m_evfHeight; y += 7)
            for (int x = left; x < left + window->m_evfWidth; x += 7) {
                ++all;
                keyed += std::abs(painted.GetRed(x, y) - 10) <= 2 && std::abs(painted.GetGreen(x, y) - 20) <= 2 &&
                         std::abs(painted.GetBlue(x, y) - 200) <= 2;
            }
        return double(keyed) / all;
    };
    ASSERT_TRUE(Frame());
    EXPECT_LT(keyedShare(), 0.05) << "the background waits for a known frame size";
    ASSERT_TRUE(Frame());
    EXPECT_GT(keyedShare(), 0.9);
}

// A background that cannot be read is tried once per path and frame size,
// not on every frame: mended in place, it is not seen until the path changes.
TEST_F(FullScreenEvfTest, UnreadableBackgroundIsTriedOncePerPath)
{
    Open();
    const wxString path = KeyEverythingOnto();
    // Cut short after its header: the size is known, the pixels are not.
    const wxString cut = booth + "/cut.png";
    {
        wxFile whole(path);
        std::vector<char> bytes(static_cast<std::size_t>(whole.Length()));
        ASSERT_EQ(whole.Read(bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        wxFile part(cut, wxFile::write);
        ASSERT_TRUE(part.Write(bytes.data(), 40));
    }
    window->m_greenscreenBackgroundPath = cut;
    StartEvf();
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(window->m_greenscreenBackground, nullptr);

    ASSERT_TRUE(wxCopyFile(path, cut, true));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(window->m_greenscreenBackground, nullptr) << "read again on a later frame";

    window->m_greenscreenBackgroundPath = path;
    ASSERT_TRUE(Frame());
    EXPECT_NE(window->m_greenscreenBackground, nullptr);
}

// A JPEG background cut short in its picture data would key the guest onto a
// grey field with a strip of picture: it is refused, and the kiosk says so
// once, however many frames follow.
TEST_F(FullScreenEvfTest, BackgroundCutShortIsRefusedAndReportedOnce)
{
    Open();
    KeyEverythingOnto();
    wxImage noisy(640, 400);
    unsigned seed = 7;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            seed = seed * 1103515245u + 12345u;
            noisy.SetRGB(x, y, seed >> 24, seed >> 16, seed >> 8);
        }
    const wxString whole = booth + "/whole.jpg";
    ASSERT_TRUE(noisy.SaveFile(whole, wxBITMAP_TYPE_JPEG));
    const wxString cut = booth + "/greenscreen_background.jpg";
    {
        wxFile in(whole);
        std::vector<char> bytes(static_cast<std::size_t>(in.Length()));
        ASSERT_EQ(in.Read(bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        wxFile out(cut, wxFile::write);
        ASSERT_TRUE(out.Write(bytes.data(), bytes.size() / 2));
    }
    window->m_greenscreenBackgroundPath = cut;
    StartEvf();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Frame());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window->m_greenscreenBackground, nullptr);
    EXPECT_NE(window->FailureText().Find(cut), wxNOT_FOUND) << window->FailureText();
    const std::string path = cut.ToStdString();
    const size_t first = err.find(path);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(path, first + 1), std::string::npos) << "reported more than once: " << err;
}

// A JPEG whose frame header claims width x height (the data is 16 x 16).
jpegtest::Bytes ClaimingJpeg(int width, int height, bool progressive)
{
    jpegtest::EncodeOptions options;
    options.progressive = progressive;
    jpegtest::Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(16, 16, 0, 200, 0), 16, 16, options);
    const unsigned char sof = progressive ? 0xC2 : 0xC0;
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == sof) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    return jpeg;
}

// A ready screen that does not load leaves the guests in front of a black
// kiosk: the kiosk says why on its failure line, and live view goes on.
TEST_F(FullScreenEvfTest, AReadyScreenThatDoesNotLoadIsSaidAndLiveViewGoesOn)
{
    Open();
    StartEvf();
    auto write = [this](const wxString& folder, const std::vector<unsigned char>& bytes) {
        wxFileName::Mkdir(booth + "/" + folder);
        const wxString path = booth + "/" + folder + "/ready.jpg";
        wxFile out(path, wxFile::write);
        EXPECT_TRUE(out.Write(bytes.data(), bytes.size()));
        return path;
    };
    jpegtest::Bytes whole = jpegtest::EncodeJpeg(jpegtest::PhotoLike(320, 240), 320, 240);
    const jpegtest::Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    wxFileName::Mkdir(booth + "/pipe");
    const wxString pipe = booth + "/pipe/ready.jpg";
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    const struct Row {
        const char* what;
        wxString path;
        const char* reason;
    } rows[] = {
        {"cut short", write("cut", cut), "cut short or damaged"},
        {"a huge size in its header", write("huge", ClaimingJpeg(65000, 65000, false)), "more than 120 million"},
        {"a named pipe", pipe, "not a regular file"},
        {"progressive and huge", write("progressive", ClaimingJpeg(10950, 10950, true)),
         "cannot be scaled down quickly"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        window->ClearFailure();
        window->PhotoboothImage(booth + "/ready.jpg", false);
        window->PhotoboothImage(row.path, false);
        EXPECT_TRUE(window->m_screenPath.empty());
        EXPECT_TRUE(window->FailureText().Contains(row.reason)) << window->FailureText();
        EXPECT_TRUE(window->FailureText().Contains(row.path)) << window->FailureText();

        const int downloads = sim::CountCalls("EdsDownloadEvfImage");
        wxTimerEvent tick(window->m_timer);
        window->OnTimer(tick);
        EXPECT_EQ(sim::CountCalls("EdsDownloadEvfImage"), downloads + 1) << "live view stopped";
        ASSERT_GT(window->m_evfHeight, 0);
        const wxImage painted = Painted();
        const int left = (client.x - window->m_evfWidth) / 2;
        int lit = 0, samples = 0;
        for (int y = 0; y < window->m_evfHeight; y += 11)
            for (int x = left; x < left + window->m_evfWidth; x += 11, ++samples)
                lit += painted.GetRed(x, y) + painted.GetGreen(x, y) + painted.GetBlue(x, y) > 30;
        EXPECT_GT(lit, samples / 2) << "live view not drawn";
        EXPECT_EQ(painted.GetRed(client.x / 2, client.y - 200), 0) << "black where the screen would be";

        // Asked for again on the next tick: still the same screen, said once.
        window->PhotoboothImage(row.path, false);
        EXPECT_TRUE(window->FailureText().Contains(row.reason));
    }
}

TEST_F(FullScreenEvfTest, FramesAreSkippedWhileBusyZoomedHiddenOrUnderAPhoto)
{
    Open();
    StartEvf();
    const int downloads = sim::CountCalls("EdsDownloadEvfImage");

    frame->m_busy = true;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(sim::CountCalls("EdsDownloadEvfImage"), downloads) << "nothing is fetched during a shot";
    frame->m_busy = false;

    // Magnified on the camera: the whole frame is asked for again first.
    sim::SetPropertyValue(body, kEdsPropID_Evf_Zoom, 5, false);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_Zoom), 1u);
    EXPECT_TRUE(Frame());

    // A screen that hides live view.
    SaveScreen("release.jpg");
    window->PhotoboothImage(booth + "/release.jpg", false);
    EXPECT_FALSE(Frame());

    // A photo on display: the timer fetches nothing at all.
    window->PhotoboothImage(wxString(), false);
    const int before = sim::CountCalls("EdsDownloadEvfImage");
    wxTimerEvent tick(window->m_timer);
    window->OnTimer(tick);
    EXPECT_EQ(sim::CountCalls("EdsDownloadEvfImage"), before);
}

TEST_F(FullScreenEvfTest, CameraThatDroppedLiveViewIsAskedAgain)
{
    Open();
    StartEvf();
    // The camera ends live view by itself, as after a shot.
    sim::SetPropertyValue(body, kEdsPropID_Evf_OutputDevice, 0, false);
    ASSERT_FALSE(frame->m_camera->EvfOn());
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(frame->m_camera->EvfOn());
    EXPECT_TRUE(Frame());
}

// The overlay is read on a print worker once the frame's size is known: the
// frames go on without it until it is read, and the window never waits.
// A countdown text as long as the settings take, of words whose letters the
// font joins ("fi", "fl"), on a 1280 x 1024 kiosk: every row, as measured in
// the font it is drawn in, fits the display with its margins, and what is
// drawn stays 2 pixels inside the display, below a live view 400 pixels high
// and without live view, in the default font and the largest.
TEST_F(FullScreenEvfTest, TheLongestCountdownOfWordsStaysInsideTheDisplay)
{
    Open();
    const wxSize display(1280, 1024);
    window->SetClientSize(display);
    ASSERT_EQ(window->GetClientSize(), display);
    client = display;
    frame->m_photoboothMsgColour = wxColour(255, 255, 255);
    window->m_evfMaxHeight = 400;
    wxString word;
    while (word.length() < 4096)
        word += "fifl";
    const struct Row {
        const char* what;
        bool liveView;
        wxString text;
        int points;
    } rows[] = {
        {"words below live view", true, WordsWithJoinedGlyphs(4096), 24},
        {"words below live view, largest font", true, WordsWithJoinedGlyphs(4096), 100},
        {"words without live view", false, WordsWithJoinedGlyphs(4096), 24},
        {"one word below live view", true, word, 24},
        {"one word without live view", false, word, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame->m_photoboothMsgFont = wxFont(wxFontInfo(row.points));
        if (row.liveView) {
            StartEvf();
            ASSERT_TRUE(Frame());
            ASSERT_EQ(window->m_evfHeight, 400);
        } else {
            window->EvfOff();
        }
        const int top = row.liveView ? 400 : 0;

        // The rows chosen, each measured on its own in the font drawn.
        const KioskLineLayout line =
            FitCountdownLine(row.text, frame->m_photoboothMsgFont, wxSize(display.x, display.y - top));
        ASSERT_FALSE(line.rows.empty());
        wxBitmap scratch(1, 1);
        wxMemoryDC measure(scratch);
        wxFont font(frame->m_photoboothMsgFont);
        font.SetPixelSize(wxSize(0, line.pixelHeight));
        measure.SetFont(font);
        const int margin = KioskLineMargin(line.pixelHeight);
        for (const wxString& r : line.rows)
            EXPECT_LE(measure.GetTextExtent(r).x + 2 * margin, display.x) << r;
        EXPECT_LE(line.rowHeight * static_cast<int>(line.rows.size()), display.y - top);

        // What the kiosk draws of it.
        window->PhotoboothText(row.text);
        const wxImage shown = Painted();
        int left = display.x, right = -1, upper = display.y, bottom = -1;
        for (int y = top; y < display.y; ++y) {
            for (int x = 0; x < display.x; ++x) {
                // White on the grey screen.
                if (shown.GetRed(x, y) < 150 || shown.GetGreen(x, y) < 150 || shown.GetBlue(x, y) < 150)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                upper = std::min(upper, y);
                bottom = std::max(bottom, y);
            }
        }
        SCOPED_TRACE(testing::Message() << line.rows.size() << " rows at " << line.pixelHeight << " px: ink from "
                                        << left << "," << upper << " to " << right << "," << bottom);
        ASSERT_GE(right, 0) << "no countdown";
        EXPECT_GE(left, 2) << "off the left edge";
        EXPECT_LE(right, display.x - 3) << "off the right edge";
        EXPECT_GE(upper, top + 2) << "over the live view or off the top";
        EXPECT_LE(bottom, display.y - 3) << "off the bottom";
    }
}

TEST_F(FullScreenEvfTest, OverlayWaitsForTheFrameSizeAndNeedsAlpha)
{
    Open();
    wxImage overlay(32, 20);
    overlay.SetRGB(wxRect(0, 0, 32, 20), 255, 255, 255);
    overlay.SetAlpha();
    // Not quite opaque: a fully opaque alpha channel is not written to the file.
    std::fill(overlay.GetAlpha(), overlay.GetAlpha() + 32 * 20, 254);
    ASSERT_TRUE(overlay.SaveFile(booth + "/over.png", wxBITMAP_TYPE_PNG));
    wxImage flat(32, 20);
    ASSERT_TRUE(flat.SaveFile(booth + "/flat.png", wxBITMAP_TYPE_PNG));
    // Asks for the overlay until the worker has read it and the window has
    // taken it; true when it is in place.
    const auto load = [this](const wxString& path) {
        bool loaded = false;
        EXPECT_TRUE(PollUntil([&] {
            loaded = window->LoadOverlay(path);
            return window->m_loadedOverlayPath == path;
        })) << path;
        return loaded;
    };

    EXPECT_FALSE(window->LoadOverlay(booth + "/over.png")) << "no frame size yet";
    EXPECT_TRUE(window->m_loadedOverlayPath.empty());
    StartEvf();
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(load(booth + "/over.png"));
    EXPECT_EQ(window->m_overlayWidth, 1024);
    EXPECT_EQ(window->m_overlayHeight, 680);
    EXPECT_NE(window->m_overlayAlpha, nullptr);
    EXPECT_FALSE(load(booth + "/missing.png"));
    EXPECT_EQ(window->m_overlayRed, nullptr);
    ASSERT_TRUE(load(booth + "/flat.png"));
    EXPECT_EQ(window->m_overlayAlpha, nullptr);

    // A white overlay at alpha 254: (frame * 2 + 255 * 254) >> 8 is 253 to 255
    // (252 where scaling truncates a mix of 253s).
    window->m_overlayPath = booth + "/over.png";
    ASSERT_TRUE(Frame());
    EXPECT_NE(window->m_loadedOverlayPath, window->m_overlayPath) << "asked for, drawn without it meanwhile";
    ASSERT_TRUE(PollUntil([this] {
        Frame();
        return window->m_loadedOverlayPath == window->m_overlayPath;
    })) << "a later frame takes it";
    ASSERT_TRUE(Frame());
    const wxImage painted = Painted();
    const int left = (client.x - window->m_evfWidth) / 2;
    EXPECT_GE(painted.GetRed(left + 100, 100), 252);
    EXPECT_GE(painted.GetBlue(left + 300, 400), 252);
}

TEST_F(FullScreenEvfTest, CropStepsOnlyWithinItsRangeAndShowTheNewSize)
{
    Open();
    frame->m_photoboothEvfCrop = 0;
    struct Row {
        int crop;
        int stored;
        bool status;
    };
    const Row rows[] = {{-1, 0, false}, {251, 0, false}, {250, 250, true}, {250, 250, false}, {1, 1, true}};
    for (const Row& row : rows) {
        window->m_statusExpiry = 0;
        window->SetPhotoboothCrop(row.crop);
        EXPECT_EQ(frame->m_photoboothEvfCrop, row.stored) << row.crop;
        EXPECT_EQ(window->m_statusExpiry != 0, row.status) << row.crop;
    }
    // Crop 250 on the 1024-pixel frame leaves 524 columns.
    frame->m_photoboothEvfCrop = 250;
    StartEvf();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(window->m_evfWidth, 524 * 500 / 680);
    // A negative setting is put right where it is kept.
    frame->m_photoboothEvfCrop = -4;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(frame->m_photoboothEvfCrop, 0);
    EXPECT_EQ(window->m_evfWidth, 752);
}

TEST_F(FullScreenEvfTest, TimerClearsTheStatusAndReconnects)
{
    Open();
    StartEvf();
    window->ShowStatus("x");
    ASSERT_NE(window->m_statusExpiry, 0);
    // The line's time is kept on the steady clock: let it pass.
    std::this_thread::sleep_until(window->StatusUntil());
    wxTimerEvent tick(window->m_timer);
    window->OnTimer(tick);
    EXPECT_EQ(window->m_statusExpiry, 0);

    // The camera went away; the window's own retry connects it again.
    window->EvfOff();
    CCamera* camera = frame->m_camera;
    frame->m_camera = nullptr;
    delete camera;
    frame->m_autoReconnect = true;
    window->OnTimer(tick);
    simwindow::Settle(200);
    EXPECT_NE(frame->m_camera, nullptr);
}

TEST(EvfRules, RotationForEachOrientationSetting)
{
    const int rows[][3] = {{0, 0, 0}, {0, 90, 90}, {1, 0, 270}, {2, 0, 90}, {3, 0, 180}, {4, 270, 270}};
    for (const auto& row : rows)
        EXPECT_EQ(EvfRotationForOrientation(row[0], row[1]), row[2]) << row[0];
}

TEST(EvfRules, ReconnectionAtMostEveryFiveSeconds)
{
    std::time_t last = 0;
    EXPECT_TRUE(EvfReconnectDue(100, last));
    EXPECT_EQ(last, 100);
    EXPECT_FALSE(EvfReconnectDue(105, last));
    EXPECT_TRUE(EvfReconnectDue(106, last));
    EXPECT_EQ(last, 106);
}

}  // namespace
