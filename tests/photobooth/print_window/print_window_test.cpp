// Print jobs started from the main window: the captions drawn on the GUI
// thread at hand-off, a print and an immediate reprint handed over as two
// pages with two copies, the ready screen at a job's end, and exit while a
// job still holds its page.
#include "common/sim_window.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_slot.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>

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

bool RunEventsUntil(const std::function<bool()>& done, int rounds = 1000)
{
    for (int i = 0; i < rounds && !done(); ++i) {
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
        static wxString configHome = wxFileName::CreateTempFileName("calvexa-config");
        wxRemoveFile(configHome);
        wxFileName::Mkdir(configHome);
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        boxes.Register();
        dir = wxFileName::CreateTempFileName("calvexa-printwin");
        wxRemoveFile(dir);
        wxFileName::Mkdir(dir);
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition,
                               wxSize(800, 650), wxDEFAULT_FRAME_STYLE);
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

    void TearDown() override
    {
        if (window) {
            frame->m_fullScreenDlg = nullptr;
            window->Destroy();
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
    frame->m_photoboothOutput = PHOTOBOOTH_OUTPUT_COPY;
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

TEST_F(PrintFromWindow, JobEndShowsTheReadyScreenAfterTheMinimumTime)
{
    for (const char* name : {"processing.jpg", "ready.jpg"}) {
        wxImage screen(64, 48, false);
        ASSERT_TRUE(screen.SaveFile(dir + "/" + name, wxBITMAP_TYPE_JPEG));
    }
    window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    window->Hide();
    frame->m_fullScreenDlg = window;
    window->m_photobooth = true;
    frame->m_photoboothOutput = PHOTOBOOTH_OUTPUT_NONE;
    frame->m_photoboothMinProcessingDuration = 1;

    const auto start = std::chrono::steady_clock::now();
    frame->PrintPhotoBoothImages();
    EXPECT_EQ(window->m_screenPath, dir + "/processing.jpg");
    ASSERT_TRUE(RunEventsUntil([&] { return frame->m_photoboothPrinting == 0; }, 2000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(window->m_screenPath, dir + "/ready.jpg");
    EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
}

TEST_F(PrintFromWindow, ExitWhileAPageWaitsEndsPromptly)
{
    frame->m_photoboothOutput = PHOTOBOOTH_OUTPUT_PRINT;
    frame->PrintPhotoBoothImages();
    ASSERT_TRUE(RunEventsUntil([] { return !g_photoboothPrintSlot.IsEmpty(); }));
    const auto start = std::chrono::steady_clock::now();
    simwindow::Close(frame);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(g_photoboothPrintJobs.Running(), 0);
    EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
}

} // namespace
