// Print jobs started from the main window: the captions drawn on the GUI
// thread at hand-off, a print and an immediate reprint handed over as two
// pages with two copies, the ready screen at a job's end, and exit while a
// job still holds its page.
#include "common/sim_window.h"
#include "common/temp_folder.h"
#include "printing/print_globals.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_slot.h"
#include "photobooth_settings/profile_file.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <string>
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

bool RunEventsUntil(const std::function<bool()>& done)
{
    for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return done();
}

// The bounding box of the pixels darker than mid grey; left -1 when none.
wxRect Ink(const wxImage& image)
{
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
                top = top < 0 ? y : top;
                bottom = y;
            }
    return left < 0 ? wxRect(-1, -1, 0, 0) : wxRect(left, top, right - left + 1, bottom - top + 1);
}

TEST(PageCaptions, AreDrawnWhereTheWorkerPlacedThemAndThenForgotten)
{
    PrintedPage printed;
    printed.page = wxImage(300, 200, false);
    printed.page.SetRGB(wxRect(0, 0, 300, 200), 255, 255, 255);
    const wxImage blank = printed.page.Copy();
    DrawPageCaptions(printed);  // nothing to draw: the page stays as it was
    EXPECT_EQ(memcmp(printed.page.GetData(), blank.GetData(), 300 * 200 * 3), 0);

    PageCaption caption;
    caption.text = "Hello";
    caption.font = wxFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS)).GetNativeFontInfoDesc();
    caption.x = 110;
    caption.y = 50;
    caption.angle = 0;
    printed.captions.push_back(caption);
    DrawPageCaptions(printed);
    EXPECT_TRUE(printed.captions.empty());
    ASSERT_TRUE(printed.page.IsOk());
    const wxRect ink = Ink(printed.page);
    EXPECT_GE(ink.x, 110);
    EXPECT_LE(ink.x, 115);
    EXPECT_GE(ink.y, 50);
    EXPECT_LE(ink.y, 65);
}

class PrintFromWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        boxes.Register();
        dir = MakeTempFolder("calvexa-printwin");
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition,
                               wxSize(800, 650), wxDEFAULT_FRAME_STYLE);
        // These tests take the pages from the slot themselves: the main
        // timer's hand-off would take (and print) them first.
        frame->m_timer.Stop();
        simwindow::Settle(200);
        frame->m_photoboothImageDir = dir;
        frame->m_directory = dir + "/downloads";
        frame->PublishSnapshot();
        frame->m_numberOfPhotoboothImages = 2;
        for (int i = 0; i < 2; ++i) {
            const wxString path = wxString::Format("%s/shot%d.jpg", dir, i);
            wxImage photo(120, 80, false);
            photo.SetRGB(wxRect(0, 0, 120, 80), 200, 40 * i, 40);
            ASSERT_TRUE(photo.SaveFile(path, wxBITMAP_TYPE_JPEG));
            frame->m_images.Add(CEosImage(path, Exif()));
        }
    }

    // The page the print worker composes next, taken from the slot; none when
    // it does not come.
    std::unique_ptr<PrintedPage> WaitForComposedPage()
    {
        std::unique_ptr<PrintedPage> page;
        RunEventsUntil([&] {
            if (!page)
                page = g_photoboothPrintSlot.Take();
            return page != nullptr;
        });
        return page;
    }

    void TearDown() override
    {
        if (window) {
            // Gone before the main window: a deferred Destroy would leave it
            // to the main window's destructor, which it still reads from.
            frame->m_fullScreenDlg = nullptr;
            delete window;
            window = nullptr;
        }
        simwindow::Close(frame);
        g_photoboothPrintSlot.Take();
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        boxes.Unregister();
    }

    AnswerBoxes boxes;
    wxString dir;
    CalvexaWin* frame = nullptr;
    CFullScreenDlg* window = nullptr;
};

TEST_F(PrintFromWindow, PrintThenReprintHandsOverTwoPagesWithTwoCopies)
{
    frame->m_photoboothOutput = OUTPUT_JPEG_ONLY;
    frame->PrintPhotoBoothImages();
    frame->ReprintPhotoboothPhotos();
    EXPECT_EQ(frame->m_photoboothPrinting, 2);

    std::vector<wxString> copies;
    ASSERT_TRUE(RunEventsUntil([&] {
        if (auto page = g_photoboothPrintSlot.Take()) {
            EXPECT_TRUE(page->page.IsOk());
            copies.push_back(page->copyPath);
        }
        return copies.size() == 2;
    }));
    EXPECT_NE(copies[0], copies[1]);
    // Under the download folder (with its date level), in "prints".
    for (const wxString& copy : copies) {
        EXPECT_TRUE(copy.StartsWith(dir + "/downloads/")) << copy;
        EXPECT_TRUE(wxFileName(copy).GetPath().EndsWith("/prints")) << copy;
    }
    EXPECT_TRUE(RunEventsUntil([&] { return frame->m_photoboothPrinting == 0; }));
}

TEST_F(PrintFromWindow, ReprintIsRefusedDuringAShotOrASequence)
{
    frame->m_busy = true;
    frame->ReprintPhotoboothPhotos();
    frame->m_busy = false;
    frame->m_photoboothShotsRemaining = 2;
    frame->ReprintPhotoboothPhotos();
    frame->m_photoboothShotsRemaining = -1;
    EXPECT_EQ(frame->m_photoboothPrinting, 0);
}

// Nothing to print is said, and no blank page goes to the photo paper.
TEST_F(PrintFromWindow, ReprintWithoutPhotosPrintsNothingAndSaysSo)
{
    frame->m_images.RemoveAt(0, frame->m_images.Count());
    frame->m_photoboothOutput = OUTPUT_PRINT_ONLY;
    testing::internal::CaptureStderr();
    frame->ReprintPhotoboothPhotos();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame->m_photoboothPrinting, 0);
    EXPECT_EQ(g_photoboothPrintJobs.Running(), 0);
    EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
    EXPECT_NE(err.find("There are no photos to print."), std::string::npos) << err;
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "There are no photos to print.");
}

// A paper far too large for any page: the job gives up, the operator reads
// why, the photos stay, and the booth is ready again; no crash.
TEST_F(PrintFromWindow, APageTooLargeToMakeIsReportedAndTheBoothGoesOn)
{
    const wxPrintData before = *g_printData;
    g_printData->SetPaperId(wxPAPER_NONE);
    g_printData->SetPaperSize(wxSize(1000000, 1000000));
    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    testing::internal::CaptureStderr();
    frame->PrintPhotoBoothImages();
    const bool ended = RunEventsUntil([&] {
        return frame->m_photoboothPrinting == 0
               && frame->m_statusBar->GetStatusText(0).Contains("cannot be made");
    });
    const std::string err = testing::internal::GetCapturedStderr();
    *g_printData = before;
    EXPECT_TRUE(ended) << frame->m_statusBar->GetStatusText(0);
    EXPECT_NE(err.find("cannot be made"), std::string::npos) << err;
    EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
    EXPECT_EQ(frame->m_images.Count(), 2u);
    EXPECT_TRUE(wxFileExists(dir + "/shot0.jpg"));
}

// A photo that came from the camera cut short is on the page as far as its
// file goes, and the operator reads which photo is not whole on it: on the
// kiosk's line while the booth runs, else on the status line, and on stderr.
TEST_F(PrintFromWindow, APhotoCutShortIsOnThePageAsFarAsItGoesAndSaid)
{
    for (const char* name : {"processing.jpg", "ready.jpg", "camera_not_connected.jpg"}) {
        wxImage screen(64, 48, false);
        ASSERT_TRUE(screen.SaveFile(dir + "/" + name, wxBITMAP_TYPE_JPEG));
    }
    // The older photo blue, cut a third into its picture data.
    const wxString cut = dir + "/shot0.jpg";
    wxImage blue(120, 80, false);
    blue.SetRGB(wxRect(0, 0, 120, 80), 0, 0, 220);
    ASSERT_TRUE(blue.SaveFile(cut, wxBITMAP_TYPE_JPEG));
    {
        wxFFile file(cut, "rb");
        std::vector<unsigned char> bytes(static_cast<std::size_t>(file.Length()));
        ASSERT_EQ(file.Read(bytes.data(), bytes.size()), bytes.size());
        std::size_t scan = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
                scan = i;
        bytes.resize(scan + (bytes.size() - scan) / 3);
        file.Close();
        wxFFile out(cut, "wb");
        ASSERT_EQ(out.Write(bytes.data(), bytes.size()), bytes.size());
    }
    const std::string said = "Photo 1 is only partly on the page: its file is cut short";
    frame->m_photoboothOutput = OUTPUT_JPEG_ONLY;
    frame->m_photoboothMinProcessingDuration = 0;
    for (const bool kiosk : {false, true}) {
        SCOPED_TRACE(kiosk ? "kiosk" : "main window");
        if (kiosk) {
            window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                        wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
            window->Hide();
            frame->m_fullScreenDlg = window;
            window->m_photobooth = true;
        }
        frame->m_statusBar->SetStatusText("", 0);
        testing::internal::CaptureStderr();
        frame->PrintPhotoBoothImages();
        const std::unique_ptr<PrintedPage> page = WaitForComposedPage();
        const bool told = RunEventsUntil([&] {
            return (kiosk ? window->FailureText() : frame->m_statusBar->GetStatusText(0)).Contains(said)
                   && frame->m_photoboothPrinting == 0;
        });
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(page);
        EXPECT_TRUE(told) << (kiosk ? window->FailureText() : frame->m_statusBar->GetStatusText(0));
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_NE(err.find(cut.ToStdString()), std::string::npos) << err;
        EXPECT_EQ(err.find("Photo 2"), std::string::npos) << err;
        // The rows the file holds are on the page.
        int bluePixels = 0;
        const unsigned char* p = page->page.GetData();
        for (long i = 0; i < static_cast<long>(page->page.GetWidth()) * page->page.GetHeight(); ++i, p += 3)
            bluePixels += p[2] > 160 && p[0] < 60 && p[1] < 60 ? 1 : 0;
        EXPECT_GT(bluePixels, 0);
    }
}

TEST_F(PrintFromWindow, JobEndShowsTheReadyScreenAfterTheMinimumTime)
{
    for (const char* name : {"processing.jpg", "ready.jpg"}) {
        wxImage screen(64, 48, false);
        ASSERT_TRUE(screen.SaveFile(dir + "/" + name, wxBITMAP_TYPE_JPEG));
    }
    // The ready screen needs a camera to take the next guest's photos.
    sim::AttachCamera("Canon EOS 5D Mark III");
    simwindow::ConnectCamera(frame);
    ASSERT_NE(frame->m_camera, nullptr);
    window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    window->Hide();
    frame->m_fullScreenDlg = window;
    window->m_photobooth = true;
    frame->m_photoboothOutput = OUTPUT_NONE;
    frame->m_photoboothMinProcessingDuration = 1;

    const auto start = std::chrono::steady_clock::now();
    frame->PrintPhotoBoothImages();
    EXPECT_EQ(window->m_screenPath, dir + "/processing.jpg");
    ASSERT_TRUE(RunEventsUntil([&] { return frame->m_photoboothPrinting == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(window->m_screenPath, dir + "/ready.jpg");
    EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
}

TEST_F(PrintFromWindow, ProfileAppliedWhileComposingLeavesThePageToItsOwnSettings)
{
    // The old folder's background is red, the profile's new folder's blue.
    wxImage red(16, 16, false), blue(16, 16, false);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    blue.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 255);
    ASSERT_TRUE(red.SaveFile(dir + "/background.jpg", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/new"));
    ASSERT_TRUE(blue.SaveFile(dir + "/new/background.jpg", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(wxImage(64, 48, false).SaveFile(dir + "/new/ready.jpg", wxBITMAP_TYPE_JPEG));
    PhotoboothSettings profile;
    profile.m_photoboothImageDir = dir + "/new";
    ASSERT_TRUE(WritePhotoboothProfile(profile, dir + "/party.xml", nullptr));
    frame->m_photoboothProfile[2] = "{photoboothDir}/party.xml";
    frame->m_photoboothSavedTv = 40;  // beyond the (empty) shutter-speed list

    window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    window->Hide();
    frame->m_fullScreenDlg = window;
    window->m_photobooth = true;
    frame->m_photoboothOutput = OUTPUT_PRINT_ONLY;
    frame->PrintPhotoBoothImages();
    frame->PhotoboothProfile(3);  // no camera: live view off without one, no crash
    EXPECT_EQ(frame->m_photoboothImageDir, dir + "/new");
    EXPECT_EQ(window->m_screenPath, dir + "/new/ready.jpg");
    EXPECT_FALSE(window->m_evfOn);

    const std::unique_ptr<PrintedPage> page = WaitForComposedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->page.GetRed(0, 0), 255);
    EXPECT_EQ(page->page.GetBlue(0, 0), 0);
}

TEST_F(PrintFromWindow, AFolderWrittenFromHomeGivesThePageItsBackgroundAndTheLiveViewItsKeying)
{
    // The folder as a user may type it: "~/Booth", home being the test folder.
    struct HomeAt {
        explicit HomeAt(const wxString& folder) : old(wxGetenv("HOME")) { setenv("HOME", folder.utf8_str(), 1); }
        ~HomeAt() { setenv("HOME", old.utf8_str(), 1); }
        wxString old;
    } home(dir);
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/Booth"));
    wxImage red(16, 16, false);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile(dir + "/Booth/background.jpg", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(red.SaveFile(dir + "/Booth/greenscreen_background.jpg", wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(red.SaveFile(dir + "/Booth/live_view_overlay.png", wxBITMAP_TYPE_PNG));
    frame->m_photoboothImageDir = "~/Booth";

    window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    window->Hide();
    frame->m_fullScreenDlg = window;
    window->m_photobooth = true;
    frame->m_greenScreenEnable = false;
    window->PhotoboothImage(dir + "/Booth/ready.jpg", false);
    EXPECT_EQ(window->m_overlayPath, dir + "/Booth/live_view_overlay.png");
    frame->m_greenScreenEnable = true;
    window->PhotoboothImage(dir + "/Booth/ready.jpg", false);
    EXPECT_EQ(window->m_greenscreenBackgroundPath, dir + "/Booth/greenscreen_background.jpg");

    frame->m_photoboothOutput = OUTPUT_PRINT_ONLY;
    frame->PrintPhotoBoothImages();
    const std::unique_ptr<PrintedPage> page = WaitForComposedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->page.GetRed(0, 0), 255);
    EXPECT_EQ(page->page.GetGreen(0, 0), 0);
}

TEST_F(PrintFromWindow, ProfileSlotsOutsideOneToEightOrWithoutFileDoNothing)
{
    window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    window->Hide();
    frame->m_fullScreenDlg = window;
    window->m_photobooth = true;
    const wxString before = frame->m_photoboothImageDir;
    frame->m_photoboothProfile[0] = dir + "/missing.xml";
    for (int n : {-1, 0, 1, 9})
        frame->PhotoboothProfile(n);
    EXPECT_EQ(frame->m_photoboothImageDir, before);
}

TEST_F(PrintFromWindow, ExitWhileAPageWaitsEndsPromptly)
{
    frame->m_photoboothOutput = OUTPUT_PRINT_ONLY;
    frame->PrintPhotoBoothImages();
    ASSERT_TRUE(RunEventsUntil([] { return !g_photoboothPrintSlot.IsEmpty(); }));
    const auto start = std::chrono::steady_clock::now();
    simwindow::Close(frame);
    // The page left in the slot must not hold the exit. The bound only tells
    // a wait that never ends from a slow close: a loaded machine has taken
    // over 2 s to close the window.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(g_photoboothPrintJobs.Running(), 0);
    EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
}

} // namespace
