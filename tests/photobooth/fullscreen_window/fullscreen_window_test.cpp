// The full-screen window over the real main window with the simulated camera:
// its screens and sounds, the text line over no screen, Escape, and live view
// switched off when it goes. Drawing is checked in a memory bitmap.
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "common/temp_folder.h"
#include "imaging/jpeg_decode.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/fullscreen_screens.h"
#include "photobooth/fullscreen_sound.h"
#include "photobooth/shot_sequence.h"
#include "sdk/sim/sim.h"
#include "sdk/sim/sim_failures.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers every message box at once.
class AnswerBoxes : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

bool Near(const wxImage& image, int x, int y, int r, int g, int b, int tolerance = 10)
{
    return std::abs(image.GetRed(x, y) - r) <= tolerance && std::abs(image.GetGreen(x, y) - g) <= tolerance &&
           std::abs(image.GetBlue(x, y) - b) <= tolerance;
}

bool Black(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

class FullScreenWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        boxes.Register();
        SetScreenSoundRecorder([this](const wxString& path) { plays.push_back(path); });
        booth = MakeTempFolder("calvexa-booth");

        sim::Reset();
        sim::SetDeterministic(true);
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_photoboothImageDir = booth;
        simwindow::Settle(200);
        simwindow::ConnectCamera(frame);
        simwindow::Settle(200);
    }

    void TearDown() override
    {
        CloseWindow();
        simwindow::Close(frame);
        SetScreenSoundRecorder(ScreenSoundRecorder());
        wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE);
        boxes.Unregister();
    }

    // The window as the photobooth opener makes it, before it shows the
    // ready screen.
    void OpenPhotobooth()
    {
        window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                    wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
        // It covers the whole shared display, where other window tests may be
        // reading theirs back: out of sight until a test needs it shown.
        window->Hide();
        frame->m_fullScreen = true;
        frame->m_fullScreenDlg = window;
        window->m_photobooth = true;
    }

    void CloseWindow()
    {
        if (!window)
            return;
        delete window;
        window = nullptr;
        frame->m_fullScreenDlg = nullptr;
        frame->m_fullScreen = false;
        simwindow::Settle(200);
    }

    void SaveJpeg(const wxString& name, int width, int height, unsigned char r, unsigned char g,
                  unsigned char b) const
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), r, g, b);
        ASSERT_TRUE(image.SaveFile(booth + "/" + name, wxBITMAP_TYPE_JPEG));
    }

    void Touch(const wxString& name, const char* bytes = "x") const
    {
        wxFFile file(booth + "/" + name, "wb");
        file.Write(bytes, std::strlen(bytes));
    }

    // What the window paints, in a bitmap of its client size that starts
    // magenta, so that whatever the paint leaves out shows.
    wxImage Painted()
    {
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            window->DrawWindow(dc);
        }
        return bitmap.ConvertToImage();
    }

    AnswerBoxes boxes;
    std::vector<wxString> plays;
    wxString booth;
    sim::CameraId body{};
    CalvexaWin* frame = nullptr;
    CFullScreenDlg* window = nullptr;
};

TEST_F(FullScreenWindowTest, SmallReadyScreenAtTopLeftOnBlackWithTheWarningAndOneSound)
{
    SaveJpeg("ready.jpg", 1024, 768, 200, 40, 40);
    Touch("ready.wav");
    frame->m_photoboothShotsRemaining = 3;

    OpenPhotobooth();
    ASSERT_EQ(window->GetClientSize(), wxSize(1280, 1024)) << "the test runs on a 1280x1024 screen";
    window->PhotoboothImage(booth + "/ready.jpg", true);
    // The modal run starts with the dialog's initialisation: the ready screen
    // again, which repeats neither image nor sound.
    window->InitDialog();
    EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0], booth + "/ready.wav");
    EXPECT_EQ(window->m_screenPath, booth + "/ready.jpg");

    const wxImage shown = Painted();
    EXPECT_TRUE(Near(shown, 0, 0, 200, 40, 40));
    EXPECT_TRUE(Near(shown, 1023, 0, 200, 40, 40));
    EXPECT_TRUE(Near(shown, 1023, 767, 200, 40, 40));
    EXPECT_TRUE(Black(shown, 1024, 0));
    EXPECT_TRUE(Black(shown, 1279, 500));
    EXPECT_TRUE(Black(shown, 500, 768));
    EXPECT_TRUE(Black(shown, 1279, 1023));

    // The warning line: grey text on black along the bottom left, nothing
    // grey anywhere above it.
    int firstGreyRow = -1, grey = 0;
    for (int y = 768; y < 1024; ++y) {
        for (int x = 0; x < 1280; ++x) {
            EXPECT_FALSE(shown.GetRed(x, y) == 255 && shown.GetBlue(x, y) == 255 && shown.GetGreen(x, y) == 0)
                << "left unpainted at " << x << "," << y;
            if (Near(shown, x, y, 100, 100, 100, 3)) {
                ++grey;
                if (firstGreyRow < 0)
                    firstGreyRow = y;
            } else if (!Black(shown, x, y) && y < 1000) {
                ADD_FAILURE() << "neither black nor the warning at " << x << "," << y << ": "
                              << int(shown.GetRed(x, y)) << " " << int(shown.GetGreen(x, y)) << " "
                              << int(shown.GetBlue(x, y));
                return;
            }
        }
    }
    EXPECT_GT(grey, 50);
    EXPECT_GT(firstGreyRow, 1000);
}

TEST_F(FullScreenWindowTest, SameScreenTwiceIsNothingAndEachNewScreenPlaysItsSound)
{
    SaveJpeg("ready.jpg", 64, 48, 10, 200, 10);
    SaveJpeg("1.jpg", 64, 48, 10, 10, 200);
    Touch("ready.mp3");
    Touch("ready.wav");
    Touch("1.WAV");
    OpenPhotobooth();

    window->PhotoboothImage(booth + "/ready.jpg", true);
    window->PhotoboothImage(booth + "/ready.jpg", true);
    window->PhotoboothImage(booth + "/1.jpg", true);
    window->PhotoboothImage(booth + "/1.jpg", false);
    window->PhotoboothImage(booth + "/ready.jpg", false);
    const std::vector<wxString> expected = {booth + "/ready.mp3", booth + "/1.WAV"};
    EXPECT_EQ(plays, expected);
    EXPECT_EQ(window->m_screenPath, booth + "/ready.jpg");
}

TEST_F(FullScreenWindowTest, NoScreenOrAFailedOneLeavesBlackBehindTheText)
{
    OpenPhotobooth();
    frame->m_photoboothMsgColour = wxColour(255, 255, 255);

    auto checkBlackBehindText = [this](const char* when) {
        const wxImage shown = Painted();
        int white = 0;
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) {
                if (Black(shown, x, y))
                    continue;
                if (shown.GetRed(x, y) == shown.GetGreen(x, y) && shown.GetGreen(x, y) == shown.GetBlue(x, y)) {
                    ++white;  // the text, smoothed at its edges
                    continue;
                }
                ADD_FAILURE() << when << ": colour at " << x << "," << y;
                return;
            }
        }
        EXPECT_GT(white, 20) << when;
    };

    // Nothing loaded yet.
    window->PhotoboothText("Get ready");
    checkBlackBehindText("no screen yet");

    // A screen shown, then one that does not load: the first is not kept
    // under the text.
    SaveJpeg("ready.jpg", 1280, 1024, 200, 40, 40);
    window->PhotoboothImage(booth + "/ready.jpg", false);
    ASSERT_FALSE(window->m_screenPath.empty());
    Touch("2.jpg", "not a picture");
    window->PhotoboothImage(booth + "/2.jpg", false);
    EXPECT_TRUE(window->m_screenPath.empty());
    // The operator learns which screen is broken.
    EXPECT_NE(window->FailureText().Find(booth + "/2.jpg"), wxNOT_FOUND) << window->FailureText();
    window->ClearFailure();
    checkBlackBehindText("after a failed load");

    window->PhotoboothImage(booth + "/missing.jpg", false);
    checkBlackBehindText("after a missing screen");
}

// A screen image far larger than the display is decoded at a reduced scale
// that still covers the window, once: returning to it costs no decode until
// its file changes.
TEST_F(FullScreenWindowTest, ALargeScreenIsDecodedScaledOnceAndKept)
{
    OpenPhotobooth();
    const wxSize client = window->GetClientSize();
    const wxSize big(client.x * 4, client.y * 3);
    SaveJpeg("ready.jpg", big.x, big.y, 10, 200, 10);
    SaveJpeg("1.jpg", 64, 48, 200, 10, 10);

    const std::uint64_t before = jpeg_decode_count();
    window->PhotoboothImage(booth + "/ready.jpg", false);
    ASSERT_EQ(window->m_screenPath, booth + "/ready.jpg");
    EXPECT_EQ(jpeg_decode_count(), before + 1);
    const wxSize shown = window->m_screenBitmap.GetSize();
    EXPECT_GE(shown.x, client.x);
    EXPECT_GE(shown.y, client.y);
    EXPECT_LT(shown.x, big.x) << "decoded at full size for a smaller window";

    for (int session = 0; session < 3; ++session) {
        window->PhotoboothImage(booth + "/1.jpg", false);
        window->PhotoboothImage(booth + "/ready.jpg", false);
    }
    EXPECT_EQ(jpeg_decode_count(), before + 2) << "ready and countdown screens decoded once each";
    EXPECT_EQ(window->m_screenBitmap.GetSize(), shown);

    // A new file under the same name is read again.
    SaveJpeg("ready.jpg", 64, 48, 10, 10, 200);
    window->PhotoboothImage(booth + "/1.jpg", false);
    window->PhotoboothImage(booth + "/ready.jpg", false);
    EXPECT_EQ(window->m_screenBitmap.GetSize(), wxSize(64, 48));
}

// A screen replaced by another of the same byte size (a colour changed in a
// picture of the same pixel size) shows at once, not after a restart.
TEST_F(FullScreenWindowTest, AScreenRewrittenAtTheSameSizeIsShownAnew)
{
    OpenPhotobooth();
    // Uncompressed, so that both versions have the same number of bytes;
    // screens are read by their content whatever their name.
    auto saveBmp = [this](unsigned char r, unsigned char g, unsigned char b) {
        wxImage image(64, 48);
        image.SetRGB(wxRect(0, 0, 64, 48), r, g, b);
        ASSERT_TRUE(image.SaveFile(booth + "/ready.jpg", wxBITMAP_TYPE_BMP));
    };
    saveBmp(200, 40, 40);
    SaveJpeg("1.jpg", 64, 48, 10, 10, 10);
    const wxString ready = booth + "/ready.jpg";
    window->PhotoboothImage(ready, false);
    EXPECT_TRUE(Near(Painted(), 10, 10, 200, 40, 40));
    const wxULongLong bytes = wxFileName::GetSize(ready);
    wxDateTime modified = wxFileName(ready).GetModificationTime();

    window->PhotoboothImage(booth + "/1.jpg", false);
    saveBmp(40, 40, 200);
    ASSERT_EQ(wxFileName::GetSize(ready), bytes);
    // Written later than the first, in another second.
    modified += wxTimeSpan::Seconds(10);
    ASSERT_TRUE(wxFileName(ready).SetTimes(&modified, &modified, nullptr));
    window->PhotoboothImage(ready, false);
    EXPECT_TRUE(Near(Painted(), 10, 10, 40, 40, 200)) << "the old screen kept";
}

// A countdown asks for its screen on every tick: a screen that does not load
// is still the same screen, read and said once, its sound played once.
TEST_F(FullScreenWindowTest, ABrokenScreenAskedForOnEveryTickIsReadAndPlayedOnce)
{
    OpenPhotobooth();
    Touch("1.jpg", "not a picture");
    Touch("1.wav");
    testing::internal::CaptureStderr();
    for (int tick = 0; tick < 5; ++tick)
        window->PhotoboothImage(booth + "/1.jpg", true);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(plays, std::vector<wxString>({booth + "/1.wav"}));
    EXPECT_TRUE(window->FailureText().Contains(booth + "/1.jpg"));
    EXPECT_EQ(printed.find("1.jpg"), printed.rfind("1.jpg")) << printed;
}

// A ready screen that does not load is said once for each state of its
// file: not again each time a session ends on it, and again once the file
// changes.
TEST_F(FullScreenWindowTest, ARefusedReadyScreenIsSaidOncePerFileState)
{
    OpenPhotobooth();
    Touch("ready.jpg", "not a picture");
    SaveJpeg("1.jpg", 64, 48, 10, 10, 10);
    const wxString ready = booth + "/ready.jpg";
    auto sessions = [&](int count) {
        for (int session = 0; session < count; ++session) {
            window->PhotoboothImage(ready, false);
            // A session starts: the failure line goes, the countdown shows.
            window->ClearFailure();
            window->PhotoboothImage(booth + "/1.jpg", false);
        }
        window->PhotoboothImage(ready, false);
    };
    testing::internal::CaptureStderr();
    sessions(2);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ready.jpg"), printed.rfind("ready.jpg")) << printed;
    EXPECT_NE(printed.find("ready.jpg"), std::string::npos) << printed;

    // Another state of the file: said once more.
    Touch("ready.jpg", "still not a picture, and longer");
    testing::internal::CaptureStderr();
    sessions(2);
    printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("ready.jpg"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("ready.jpg"), printed.rfind("ready.jpg")) << printed;

    // Already said by the opener (as a pipe, say): not said again.
    Touch("2.jpg", "not a picture");
    window->ScreenAlreadySaid(booth + "/2.jpg");
    testing::internal::CaptureStderr();
    window->PhotoboothImage(booth + "/2.jpg", false);
    printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
}

// The start notice was written to stderr in full where each part arose: the
// kiosk line shows it without writing it again.
TEST_F(FullScreenWindowTest, TheStartNoticeIsShownWithoutBeingWrittenAgain)
{
    OpenPhotobooth();
    testing::internal::CaptureStderr();
    window->ShowStartNotice("Longer than 4096 characters in /p, shortened: A, B and 1 more.");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(window->FailureText().Contains("shortened: A, B and 1 more.")) << window->FailureText();
}

// The operator of a kiosk without a keyboard or a window manager may only
// see its log: each new failure reason also goes to stderr, once.
TEST_F(FullScreenWindowTest, EachFailureIsAlsoWrittenToStderrOnce)
{
    OpenPhotobooth();
    testing::internal::CaptureStderr();
    window->ShowFailure("The printer is out of paper.\nLoad paper.");
    window->ShowFailure("The printer is out of paper.\nLoad paper.");
    window->ShowFailure("The camera stayed busy");
    window->m_photobooth = false;
    window->ShowFailure("Not in the viewer");
    window->m_photobooth = true;
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed,
              "Calvexa: The printer is out of paper. Load paper.\n"
              "Calvexa: The camera stayed busy\n");
    // Both reasons stay on the line until the next session.
    EXPECT_TRUE(window->FailureText().Contains("Load paper. The camera stayed busy")) << window->FailureText();
    window->ClearFailure();
    EXPECT_EQ(window->FailureText(), "");
}

TEST_F(FullScreenWindowTest, EmptyPathPicksTheShotsGreenscreenFilesAndKeepsThePhoto)
{
    frame->m_greenScreenEnable = true;
    frame->m_numberOfPhotoboothImages = 4;
    frame->m_photoboothShotsRemaining = 3;
    Touch("greenscreen_background.jpg");
    Touch("greenscreen_overlay_2.png");
    OpenPhotobooth();
    // The photo arrives while the taking screen is shown.
    SaveJpeg("taking.jpg", 64, 48, 90, 90, 90);
    window->PhotoboothImage(booth + "/taking.jpg", false);
    window->m_photoBitmap = new wxBitmap(8, 8);

    window->PhotoboothImage(wxString(), false);
    EXPECT_NE(window->m_photoBitmap, nullptr);
    EXPECT_EQ(window->m_greenscreenBackgroundPath, booth + "/greenscreen_background.jpg");
    EXPECT_EQ(window->m_overlayPath, booth + "/greenscreen_overlay_2.png");

    // A screen that is no countdown keeps the files; any screen drops the photo.
    window->PhotoboothImage(booth + "/processing.jpg", true);
    EXPECT_EQ(window->m_photoBitmap, nullptr);
    EXPECT_EQ(window->m_overlayPath, booth + "/greenscreen_overlay_2.png");
    EXPECT_TRUE(plays.empty());
}

TEST_F(FullScreenWindowTest, StatusOnlyInThePhotoboothRole)
{
    frame->m_photoboothPrintCopies = 2;
    OpenPhotobooth();
    window->m_photobooth = false;
    window->ShowStatus(wxString());
    EXPECT_EQ(window->m_statusExpiry, 0);
    window->PhotoboothReady();
    EXPECT_TRUE(plays.empty());

    window->m_photobooth = true;
    const time_t before = time(nullptr);
    window->ShowStatus(wxString());
    EXPECT_GE(window->m_statusExpiry, before + 2);
    // Light text on black at the bottom right, as high as a twentieth of the
    // display at least in its capitals.
    const wxImage shown = Painted();
    const int band = 3 * shown.GetHeight() / 20;
    int top = shown.GetHeight();
    for (int y = shown.GetHeight() - band; y < shown.GetHeight(); ++y)
        for (int x = shown.GetWidth() / 2; x < shown.GetWidth(); ++x)
            if (Near(shown, x, y, 230, 230, 230, 3))
                top = std::min(top, y);
    EXPECT_LE(top, shown.GetHeight() - shown.GetHeight() / 40) << "status line too low to read";
}

// A guest who taps while the last print is under way is answered with a line
// that shows whole on a 1024 x 768 display as on a larger one: inside the
// display with black at both ends, wrapped rather than cut off.
TEST_F(FullScreenWindowTest, ALongStatusLineShowsWholeOnEveryDisplay)
{
    OpenPhotobooth();
    for (const wxSize display : {wxSize(1024, 768), wxSize(1280, 1024)}) {
        window->SetClientSize(display);
        ASSERT_EQ(window->GetClientSize(), display);
        window->ShowStatus("Printing: the next session can start once the print is done.");
        const wxImage shown = Painted();
        int left = display.x, right = -1, top = display.y, bottom = -1;
        for (int y = display.y / 2; y < display.y; ++y) {
            for (int x = 0; x < display.x; ++x) {
                if (Black(shown, x, y))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const int line = StatusLinePixelHeight(display.y);
        SCOPED_TRACE(testing::Message() << display.x << "x" << display.y << ": ink from " << left << "," << top
                                        << " to " << right << "," << bottom);
        ASSERT_GE(right, 0) << "no status line";
        EXPECT_GE(left, line / 4);
        EXPECT_LE(right, display.x - 1 - line / 4) << "cut off at the right edge";
        EXPECT_GE(bottom - top, 3 * line / 2) << "on one row it does not fit";
        EXPECT_LT(display.y - top, 4 * line) << "not at the bottom";
    }
}

// The countdown in the largest font the settings offer (100 points) shows
// whole on small and large displays alike: wrapped and made smaller as the
// status lines are, its ink clear of every edge.
TEST_F(FullScreenWindowTest, TheCountdownInTheLargestFontShowsWholeOnEveryDisplay)
{
    OpenPhotobooth();
    frame->m_photoboothMsgFont = wxFont(wxFontInfo(100));
    frame->m_photoboothMsgColour = wxColour(255, 255, 255);
    const wxSize displays[] = {wxSize(640, 480), wxSize(800, 600), wxSize(1024, 768), wxSize(1280, 1024),
                               wxSize(1920, 1080)};
    for (const wxSize display : displays) {
        window->SetClientSize(display);
        ASSERT_EQ(window->GetClientSize(), display);
        window->PhotoboothText("Taking photo 1 of 1 in 5 secs");
        const wxImage shown = Painted();
        int left = display.x, right = -1, top = display.y, bottom = -1;
        for (int y = 0; y < display.y; ++y) {
            for (int x = 0; x < display.x; ++x) {
                if (Black(shown, x, y))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        SCOPED_TRACE(testing::Message() << display.x << "x" << display.y << ": ink from " << left << "," << top
                                        << " to " << right << "," << bottom);
        ASSERT_GE(right, 0) << "no countdown";
        EXPECT_GT(left, 0) << "cut off at the left edge";
        EXPECT_LT(right, display.x - 1) << "cut off at the right edge";
        EXPECT_GT(top, 0) << "cut off at the top";
        EXPECT_LT(bottom, display.y - 1) << "cut off at the bottom";
        // Still large: never below half the size the font asks for.
        EXPECT_GT(bottom - top, display.y / 10);
    }
}

// A countdown text as long as the settings take (4,096 characters, with
// spaces or in one word) in the largest font is made smaller until all its
// rows fit the display, below the live view where that is shown: no row runs
// off the kiosk.
TEST_F(FullScreenWindowTest, TheLongestCountdownInTheLargestFontFitsTheDisplay)
{
    OpenPhotobooth();
    frame->m_photoboothMsgFont = wxFont(wxFontInfo(100));
    frame->m_photoboothMsgColour = wxColour(255, 255, 255);
    wxString spaced;
    while (spaced.length() < 4096)
        spaced += "Smile! ";
    spaced.Truncate(4096);
    const wxSize display(1024, 768);
    window->SetClientSize(display);
    ASSERT_EQ(window->GetClientSize(), display);
    for (const wxString& text : {spaced, wxString(wxS('W'), 4096)}) {
        window->PhotoboothText(text);
        const wxImage shown = Painted();
        int top = display.y, bottom = -1;
        for (int y = 0; y < display.y; ++y) {
            for (int x = 0; x < display.x; ++x) {
                if (Black(shown, x, y))
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        SCOPED_TRACE(testing::Message() << text.Left(12) << "...: ink from row " << top << " to " << bottom);
        ASSERT_GE(bottom, 0) << "no countdown";
        EXPECT_GT(top, 0) << "cut off at the top";
        EXPECT_LT(bottom, display.y - 1) << "cut off at the bottom";
    }
}

// The refusal of a start while a print is under way goes as soon as a session
// does start; any other status line keeps its time.
TEST_F(FullScreenWindowTest, ARefusalMadeUntrueByAStartIsTakenDown)
{
    OpenPhotobooth();
    const wxString printing = "Printing: the next session can start once the print is done.";
    window->ShowStatus("ISO=400");
    window->WithdrawStatus(printing);
    EXPECT_NE(window->StatusText().Find("ISO=400"), wxNOT_FOUND) << "another line stays";
    window->ShowStatus(printing);
    ASSERT_NE(window->StatusText().Find("Printing"), wxNOT_FOUND);
    window->WithdrawStatus(printing);
    EXPECT_TRUE(window->StatusText().empty()) << window->StatusText();
}

// A guest's refused start is told for the line's whole time from when it
// was asked for: the wall clock's next whole second but one would cut it to
// a little over one second.
TEST_F(FullScreenWindowTest, AStatusLineStaysUpForItsWholeTime)
{
    OpenPhotobooth();
    const wxString printing = "Printing: the next session can start once the print is done.";
    const auto before = std::chrono::steady_clock::now();
    window->ShowStatus(printing);
    EXPECT_GE(window->StatusUntil(), before + std::chrono::milliseconds(2000));
    EXPECT_TRUE(window->StatusShown());
    window->WithdrawStatus(printing);
    EXPECT_FALSE(window->StatusShown());
}

// Rows of the bottom band that show the failure line's colour.
int FailureRows(const wxImage& shown)
{
    int rows = 0;
    for (int y = shown.GetHeight() - 3 * shown.GetHeight() / 20; y < shown.GetHeight(); ++y) {
        bool ink = false;
        for (int x = 0; x < shown.GetWidth() && !ink; ++x)
            ink = Near(shown, x, y, 255, 210, 0, 3);
        rows += ink ? 1 : 0;
    }
    return rows;
}

// Rows of the lower half that show the status line's colour.
int StatusRows(const wxImage& shown)
{
    int rows = 0;
    for (int y = shown.GetHeight() / 2; y < shown.GetHeight(); ++y) {
        bool ink = false;
        for (int x = 0; x < shown.GetWidth() && !ink; ++x)
            ink = Near(shown, x, y, 230, 230, 230, 3);
        rows += ink ? 1 : 0;
    }
    return rows;
}

TEST_F(FullScreenWindowTest, WithTheCardOutTheKioskRefusesASessionAndSaysWhyUntilTheNext)
{
    SaveJpeg("ready.jpg", 64, 48, 10, 200, 10);
    frame->m_storeImage = 3;
    OpenPhotobooth();
    window->PhotoboothReady();
    sim::SetCardPresent(body, false);
    simwindow::Settle(50);

    wxCommandEvent start;
    frame->OnPhotoboothShotClick(start);
    EXPECT_EQ(frame->m_photoboothShotsRemaining, -1) << "no countdown to a shot that cannot succeed";
    EXPECT_TRUE(window->FailureText().Contains("no memory card")) << window->FailureText();
    // A failure stays where a two-second status would have gone: the status
    // line's time ends on the kiosk's own timer, on the window's clock.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    window->m_statusClock = [now] { return *now; };
    window->ShowStatus("x");
    ASSERT_TRUE(window->StatusShown());
    EXPECT_GT(StatusRows(Painted()), 0);
    wxTimerEvent tick(window->m_timer);
    *now += CFullScreenDlg::kStatusLineTime - std::chrono::milliseconds(1);
    window->OnTimer(tick);
    EXPECT_TRUE(window->StatusShown()) << "a status line keeps its whole time";
    EXPECT_NE(window->m_statusExpiry, 0);
    *now += std::chrono::milliseconds(1);
    window->OnTimer(tick);
    EXPECT_FALSE(window->StatusShown());
    // The timer took the line down, repainting its band.
    EXPECT_EQ(window->m_statusExpiry, 0);
    EXPECT_EQ(window->StatusText().Strip(wxString::both), "x") << "the line's text is kept; only its time is over";
    const wxImage shown = Painted();
    EXPECT_EQ(StatusRows(shown), 0) << "the status line is gone";
    // Made smaller only as far as it must to show whole.
    EXPECT_GE(FailureRows(shown), 12);
    window->m_statusClock = &std::chrono::steady_clock::now;

    // A shot's failure reported while the kiosk is up reaches it the same way.
    frame->ReportError("Error: no CF card", wxOK | wxICON_ERROR, 0);
    EXPECT_TRUE(window->FailureText().Contains("Error: no CF card"));

    sim::SetCardPresent(body, true);
    simwindow::Settle(50);
    frame->OnPhotoboothShotClick(start);
    EXPECT_EQ(frame->m_photoboothShotsRemaining, frame->m_numberOfPhotoboothImages);
    EXPECT_TRUE(window->FailureText().empty());
    EXPECT_EQ(FailureRows(Painted()), 0);
    frame->m_photoboothShotsRemaining = -1;
}

TEST_F(FullScreenWindowTest, ACameraLostDuringASequenceLeavesTheCameraNotConnectedScreen)
{
    SaveJpeg("ready.jpg", 64, 48, 10, 200, 10);
    SaveJpeg("camera_not_connected.jpg", 64, 48, 200, 10, 10);
    OpenPhotobooth();
    window->PhotoboothReady();
    wxCommandEvent start;
    frame->OnPhotoboothShotClick(start);
    ASSERT_GT(frame->m_photoboothShotsRemaining, 0);
    sim::DetachCamera(body);
    simwindow::Settle(200);
    ASSERT_EQ(frame->m_camera, nullptr);
    EXPECT_EQ(window->m_screenPath.AfterLast('/'), "camera_not_connected.jpg");

    // Every way back to the ready screen afterwards: the sequence given up,
    // the photo's display time over, a print job's end.
    frame->m_photoboothShotsRemaining = 2;
    frame->m_photoboothHooks->SequenceAbandoned(wxS("The camera stayed busy and did not take the picture"));
    EXPECT_EQ(window->m_screenPath.AfterLast('/'), "camera_not_connected.jpg");
    // Why the session was given up stays on the kiosk.
    EXPECT_TRUE(window->FailureText().Contains("stayed busy")) << window->FailureText();
    frame->TimerShotSequence();
    window->PhotoboothReady();
    EXPECT_EQ(window->m_screenPath.AfterLast('/'), "camera_not_connected.jpg");
}

// Unplugged for a moment and plugged back, with Auto Reconnect on: the
// guest's session ends as with a longer unplugging, and the kiosk says why,
// also once the camera is back and the ready screen shows.
TEST_F(FullScreenWindowTest, AMomentaryUnplugEndsTheSessionWithAWord)
{
    SaveJpeg("ready.jpg", 64, 48, 10, 200, 10);
    SaveJpeg("camera_not_connected.jpg", 64, 48, 200, 10, 10);
    OpenPhotobooth();
    frame->m_autoReconnect = true;
    window->PhotoboothReady();
    wxCommandEvent start;
    frame->OnPhotoboothShotClick(start);
    ASSERT_GT(frame->m_photoboothShotsRemaining, 0);
    sim::DetachCamera(body);
    body = sim::AttachCamera("Canon EOS 5D Mark III");
    simwindow::Settle(200);
    // Auto Reconnect's attempt.
    if (!frame->m_camera)
        frame->Connect();
    simwindow::Settle(200);
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
    EXPECT_EQ(window->m_screenPath.AfterLast('/'), "ready.jpg");
    // No page is made for the session, and the line says why.
    EXPECT_TRUE(window->FailureText().Contains(
        "The photobooth session was stopped and no page was made: Camera shutdown: connection lost"))
        << window->FailureText();
    EXPECT_EQ(sim::ShotsTaken(body), 0);
}

// A camera slow to answer that comes back under the kiosk, through the full-
// screen window's own retry: the reconnection reads only a slice before the
// kiosk's events have their turn; the slices that follow read what the booth
// reads, and the rest waits for the main window to be seen again.
TEST_F(FullScreenWindowTest, AReconnectionUnderTheKioskReadsASliceAtATime)
{
    SaveJpeg("ready.jpg", 64, 48, 10, 200, 10);
    SaveJpeg("camera_not_connected.jpg", 64, 48, 200, 10, 10);
    OpenPhotobooth();
    frame->m_autoReconnect = true;
    window->PhotoboothReady();
    sim::DetachCamera(body);
    simwindow::Settle(200);
    ASSERT_EQ(frame->m_camera, nullptr);
    EXPECT_EQ(frame->m_tvChoice->GetCount(), 0u);
    body = sim::AttachCamera("Canon EOS 5D Mark III");
    sim::RecordCalls(true);
    frame->m_refreshSliceMs = 0;
    wxTimerEvent tick(window->m_timer);
    window->OnTimer(tick);
    // The window's retry waits five seconds after another; the attempt is
    // the same Connect.
    if (!frame->m_camera)
        frame->Connect();
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_LE(sim::CountCalls("EdsGetPropertyData"), 16);
    EXPECT_EQ(window->m_screenPath.AfterLast('/'), "ready.jpg");
    ASSERT_TRUE(frame->SettingsRefreshRunning());
    for (int slice = 0; slice < 1000 && frame->SettingsRefreshRunning(); ++slice)
        frame->RunRefreshSlice();
    EXPECT_FALSE(frame->SettingsRefreshRunning());
    EXPECT_GT(frame->m_tvChoice->GetCount(), 0u);
    EXPECT_GE(frame->m_sizeQualityChoice->GetSelection(), 0);
    EXPECT_EQ(frame->m_refreshQueue.Later() & kBoothReadParts, 0u);
    EXPECT_NE(frame->m_refreshQueue.Later() & RefreshPart(kGroupCustomFunctions), 0u)
        << "the custom functions wait for the main window";
    EXPECT_EQ(sim::CountCalls("EdsGetPropertyData", kEdsPropID_CFn), 0);
}

// A picture lost while the kiosk is up is said there, once (and once on
// stderr), whether or not a guest's session was running: a download that
// never came over, and a picture no folder could take.
TEST_F(FullScreenWindowTest, ALostPictureIsSaidOnceOnTheKiosk)
{
    const wxString dataHome = MakeTempFolder("calvexa-data");
    const wxString blocker = dataHome + "/blocker";
    {
        wxFFile file(blocker, "wb");
    }
    struct Row {
        const char* what;
        bool sessionRunning;
        bool downloadFails;  // else nothing can be written
        const char* said;
    };
    const Row rows[] = {
        {"a lost download, no session", false, true,
         "Error downloading image: IMG_0001.JPG. The picture could not be transferred and is lost."},
        {"a lost download in a session", true, true,
         "Error downloading image: IMG_0002.JPG. The picture could not be transferred and is lost."},
        {"written nowhere, in a session", true, false, "(Not a directory)"},
        {"written nowhere, no session", false, false, "(Not a directory)"},
    };
    OpenPhotobooth();
    frame->m_directory = blocker + "/shots";
    frame->m_year = frame->m_month = frame->m_day = false;
    frame->PublishSnapshot();
    const char* savedDataHome = std::getenv("XDG_DATA_HOME");
    const std::string keptDataHome = savedDataHome ? savedDataHome : "";
    // The rescue folder cannot be made either.
    setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        window->ClearFailure();
        if (row.downloadFails)
            sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
        frame->m_photoboothShotsRemaining = row.sessionRunning ? 2 : -1;
        testing::internal::CaptureStderr();
        ASSERT_EQ(frame->ReleaseShutter(), ReleaseOutcome::Started);
        simwindow::SettleShots(frame);
        const std::string printed = testing::internal::GetCapturedStderr();
        sim::ClearFailures();
        EXPECT_FALSE(frame->m_busy);
        EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
        EXPECT_TRUE(window->FailureText().Contains(row.said)) << window->FailureText();
        // A session that was running ends without its page, and the line says so.
        EXPECT_EQ(window->FailureText().Contains("The photobooth session was stopped and no page was made: "),
                  row.sessionRunning)
            << window->FailureText();
        size_t lines = 0;
        for (size_t at = printed.find("Calvexa: "); at != std::string::npos; at = printed.find("Calvexa: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << printed;
        EXPECT_NE(printed.find(row.said), std::string::npos) << printed;
    }
    if (savedDataHome)
        setenv("XDG_DATA_HOME", keptDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    frame->m_photoboothShotsRemaining = -1;

    // The camera's going, said on the same line without Auto Reconnect,
    // leaves the loss said.
    sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
    ASSERT_EQ(frame->ReleaseShutter(), ReleaseOutcome::Started);
    simwindow::SettleShots(frame);
    sim::ClearFailures();
    sim::DetachCamera(body);
    simwindow::Settle(200);
    ASSERT_EQ(frame->m_camera, nullptr);
    EXPECT_TRUE(window->FailureText().Contains("Camera shutdown: connection lost")) << window->FailureText();
    EXPECT_TRUE(window->FailureText().Contains(
        "Error downloading image: IMG_0005.JPG. The picture could not be transferred and is lost."))
        << window->FailureText();
    wxFileName::Rmdir(dataHome, wxPATH_RMDIR_RECURSIVE);
}

// A picture lost because the camera went during its download is said on the
// kiosk's line in one part with the camera's going, whether or not a guest's
// session was running, with Auto Reconnect on as with it off: the camera's
// shutdown adds no words of its own there, and stderr has the line once. The
// second file of a RAW+JPEG pair lost the same way, in either order, is said
// the same way by its own line, which names it and the file kept: the
// session that it leaves running is stopped by the going, with those words.
TEST_F(FullScreenWindowTest, APictureLostWithTheCameraIsOnePartOfTheKiosksLine)
{
    enum class Files { Jpeg, RawFirst, JpegFirst };
    OpenPhotobooth();
    for (Files files : {Files::Jpeg, Files::RawFirst, Files::JpegFirst}) {
        for (bool session : {false, true}) {
            for (bool autoReconnect : {false, true}) {
                const bool pair = files != Files::Jpeg;
                SCOPED_TRACE(std::string(files == Files::RawFirst    ? "RAW+JPEG, RAW first, "
                                         : files == Files::JpegFirst ? "RAW+JPEG, JPEG first, "
                                                                     : "") +
                             (session ? "in a session" : "no session") + (autoReconnect ? ", Auto Reconnect on" : ""));
                if (!frame->m_camera) {
                    body = sim::AttachCamera("Canon EOS 5D Mark III");
                    frame->Connect();
                    simwindow::SettleShots(frame);
                }
                ASSERT_NE(frame->m_camera, nullptr);
                sim::Knobs knobs = sim::GetKnobs();
                knobs.jpegFirst = files == Files::JpegFirst;
                sim::SetKnobs(knobs);
                if (pair) {
                    wxChoice* quality = frame->m_sizeQualityChoice;
                    ASSERT_NE(quality->FindString("Raw+L/fine"), wxNOT_FOUND);
                    quality->SetSelection(quality->FindString("Raw+L/fine"));
                    wxCommandEvent empty;
                    frame->OnSizeQualityChoiceSelected(empty);
                    simwindow::SettleShots(frame);
                }
                frame->m_autoReconnect = autoReconnect;
                window->ClearFailure();
                frame->m_photoboothShotsRemaining = session ? 2 : -1;
                const size_t listed = frame->m_images.Count();
                // The shot's last file fails, and the camera is pulled in
                // the pause before its next try.
                sim::InjectFailureAfter("EdsDownload", EDS_ERR_INTERNAL_ERROR, pair ? 1 : 0, 1);
                CCamera* camera = frame->m_camera;
                const sim::CameraId pulled = body;
                camera->SetSleepFunction([camera, pulled](unsigned) {
                    if (camera->IsDownloading())
                        sim::DetachCamera(pulled);
                });
                testing::internal::CaptureStderr();
                ASSERT_EQ(frame->ReleaseShutter(), ReleaseOutcome::Started);
                simwindow::SettleShots(frame);
                const std::string printed = testing::internal::GetCapturedStderr();
                sim::ClearFailures();
                EXPECT_EQ(frame->m_camera, nullptr);
                EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
                wxString lost = "Error downloading image: IMG_0001.JPG (The connection to the camera was lost). The "
                                "picture could not be transferred and is lost.";
                if (pair) {
                    ASSERT_EQ(frame->m_images.Count(), listed + 1);
                    const wxString kept = frame->m_images.Last().m_pathname;
                    lost = wxString("Error downloading image: ") +
                           (files == Files::RawFirst ? "IMG_0001.JPG" : "IMG_0001.CR2") +
                           " (The connection to the camera was lost). The picture is kept in its other file: " + kept;
                }
                const wxString said =
                    session ? "The photobooth session was stopped and no page was made: " + lost : lost;
                EXPECT_EQ(window->FailureText(), "  " + said + "  ");
                size_t lines = 0;
                for (size_t at = printed.find("Calvexa: "); at != std::string::npos;
                     at = printed.find("Calvexa: ", at + 1))
                    ++lines;
                EXPECT_EQ(lines, 1u) << printed;
                EXPECT_NE(printed.find("Calvexa: " + said.utf8_string() + "\n"), std::string::npos) << printed;
            }
        }
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

// Runs events until `done` holds or five seconds have passed.
bool EventsUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        wxTheApp->Yield(true);
        if (!done())
            wxMilliSleep(10);
    }
    return done();
}

// A kiosk may run as the only program on its display: no window manager
// hands it the keyboard, so the window must take it itself when shown, from
// the main window that held it.
TEST_F(FullScreenWindowTest, TheKioskTakesTheKeyboardWhenShownWithoutAWindowManager)
{
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(EventsUntil([this] { return frame->IsActive(); }));
    OpenPhotobooth();
    window->Show();
    EXPECT_TRUE(EventsUntil([this] { return window->IsActive(); }))
        << "the shown kiosk never received the keyboard";
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(wxGetTopLevelParent(focus), window);
    window->Hide();
}

TEST_F(FullScreenWindowTest, EscapeEndsTheModalRunWithTheDefaultCursor)
{
    SaveJpeg("ready.jpg", 64, 48, 10, 200, 10);
    OpenPhotobooth();
    window->CallAfter([this] {
        // The toolkit offers every key to the window's key hook first.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    });
    // Should the key not end the run, the test fails instead of hanging.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (window->IsModal())
            window->EndModal(wxID_ABORT);
    });
    guard.StartOnce(5000);
    EXPECT_EQ(window->ShowModal(), wxID_CANCEL);
    guard.Stop();
    EXPECT_FALSE(window->GetCursor().IsOk());
    // The run began with the ready screen and its reset of the shot counter.
    EXPECT_EQ(window->m_screenPath, booth + "/ready.jpg");
}

TEST_F(FullScreenWindowTest, GoingSwitchesTheCamerasLiveViewOffAndHandsTheHooksBack)
{
    ASSERT_NE(frame->m_camera, nullptr);
    OpenPhotobooth();
    EXPECT_TRUE(frame->PhotoboothMode());
    ASSERT_TRUE(frame->m_camera->EvfOn(true));
    simwindow::Settle(200);
    ASSERT_TRUE(frame->m_camera->EvfOn());

    CloseWindow();
    EXPECT_FALSE(frame->m_camera->EvfOn());
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2u, 0u);
    EXPECT_EQ(frame->m_photoboothHooks, &PhotoboothHooks::None());
    EXPECT_FALSE(frame->PhotoboothMode());
}

}  // namespace
