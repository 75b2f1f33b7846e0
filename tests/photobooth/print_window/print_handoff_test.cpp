// The main timer's print hand-off over the real main window and full-screen
// window: what each output setting saves and prints, the guest's confirmation
// by key, touch and time-out, and how failures are reported. Jobs go to a
// recording backend; the confirmation screen is driven through the toolkit's
// modal hook, so it never needs a user.
#include "common/focus_keys.h"
#include "common/recording_print_backend.h"
#include "common/rescued_pages.h"
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "printing/page_setup_rules.h"
#include "printing/print_globals.h"
#include "camera/download_leftovers.h"
#include "common/temp_folder.h"
#include "photobooth/confirm_printing_dlg.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth/print_slot.h"
#include "touchscreen/touch_action.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// Hands every confirmation screen to `confirm`, which acts on it as a guest
// would and answers the result of the modal run; message boxes get OK.
class ConfirmHook : public wxModalDialogHook {
public:
    std::function<int(CConfirmPrintingDlg&)> confirm;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* screen = dynamic_cast<CConfirmPrintingDlg*>(dialog)) {
            ++shown;
            return confirm ? confirm(*screen) : wxID_CANCEL;
        }
        return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

void Command(CConfirmPrintingDlg& screen, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&screen);
    screen.ProcessWindowEvent(event);
}

void Click(CConfirmPrintingDlg& screen, int x, int y)
{
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(&screen);
    screen.ProcessWindowEvent(event);
}

void Tick(CConfirmPrintingDlg& screen)
{
    wxTimerEvent event(screen.m_timer);
    screen.OnTimer(event);
}

// The screen's answer, as the modal run would return it.
int Result(CConfirmPrintingDlg& screen)
{
    return screen.HasEnded() ? screen.GetReturnCode() : wxID_NONE;
}

class PrintHandOffTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Once per program: derived fixtures run this again.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        hook.Register();
        folder = MakeTempFolder("calvexa-print");
        booth = folder + "/booth";
        wxFileName::Mkdir(booth);
        wxImage screen(64, 48);
        screen.SetRGB(wxRect(0, 0, 64, 48), 0, 90, 0);
        ASSERT_TRUE(screen.SaveFile(booth + "/printing_confirmed.jpg", wxBITMAP_TYPE_JPEG));

        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_photoboothImageDir = booth;
        frame->m_photoboothPrintCopies = 2;
        frame->m_photoboothOutput = 1;
        simwindow::Settle(200);
        savedTimeout = CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeout;
        savedTimeoutPrint = CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeoutPrint;
        // The page's composition has just begun: the processing screen waits
        // for the print server from its minimum time on.
        g_startPrintingTime = std::time(nullptr);
    }

    void TearDown() override
    {
        g_photoboothPrintSlot.Take();
        CloseBooth();
        simwindow::Close(frame);
        CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeout = savedTimeout;
        CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeoutPrint = savedTimeoutPrint;
        SetPrintPreviewDefaults();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        hook.Unregister();
    }

    // The full-screen window in its photobooth role, kept out of sight.
    void OpenBooth()
    {
        booth_window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                          wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
        booth_window->Hide();
        frame->m_fullScreen = true;
        frame->m_fullScreenDlg = booth_window;
        booth_window->m_photobooth = true;
        frame->m_photoboothConfirmPrinting = true;
    }

    void CloseBooth()
    {
        if (!booth_window)
            return;
        delete booth_window;
        booth_window = nullptr;
        frame->m_fullScreenDlg = nullptr;
        frame->m_fullScreen = false;
        simwindow::Settle(200);
    }

    static wxImage Page()
    {
        wxImage page(120, 180);
        page.SetRGB(wxRect(0, 0, 120, 180), 255, 255, 255);
        page.SetRGB(wxRect(0, 0, 60, 90), 20, 40, 220);
        return page;
    }

    wxString CopyPath() const { return folder + "/copy.jpg"; }

    // Publishes a page as the composition worker does and runs one tick's
    // hand-off; with `finish`, waits until the page is with the printer and
    // its end has reached the window.
    void HandOver(const wxString& copyPath, bool finish = true, bool paperUnread = false)
    {
        auto page = std::make_unique<PrintedPage>();
        page->page = Page();
        page->copyPath = copyPath;
        page->fileName = kFileName;
        if (paperUnread)
            page->paperUnreadWhy = "The print server did not answer within 10 s";
        g_photoboothPrintSlot.Publish(std::move(page));
        frame->TimerPrintHandOff();
        EXPECT_TRUE(g_photoboothPrintSlot.IsEmpty());
        if (finish)
            Finish();
    }

    static void Finish()
    {
        ASSERT_TRUE(g_pagePrintQueue.WaitIdle(60000));
        simwindow::Settle(50);
    }

    static constexpr const char* kFileName = "20261213_121500.jpg";

    ConfirmHook hook;
    RecordingPrintBackend printer;
    CalvexaWin* frame = nullptr;
    CFullScreenDlg* booth_window = nullptr;
    wxString folder;
    wxString booth;
    int savedTimeout = 0;
    bool savedTimeoutPrint = false;
};

TEST_F(PrintHandOffTest, EachOutputAndCopyCountSavesAndPrintsAsSet)
{
    const char* names[] = {"Print only", "Print and save JPEG copy", "JPEG copy only", "None"};
    for (int output = 0; output <= 3; ++output) {
        for (int copies : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << names[output] << ", copies " << copies);
            printer.jobs.clear();
            if (wxFileName::FileExists(CopyPath()))
            wxRemoveFile(CopyPath());
            frame->m_photoboothOutput = output;
            frame->m_photoboothPrintCopies = copies;
            HandOver(CopyPath());

            const bool prints = (output == 0 || output == 1) && copies >= 1;
            ASSERT_EQ(printer.jobs.size(), prints ? 1u : 0u);
            if (prints) {
                EXPECT_EQ(printer.jobs[0].copies, copies);
                EXPECT_EQ(printer.jobs[0].page.GetSize(), wxSize(120, 180));
                EXPECT_EQ(printer.jobs[0].page.GetBlue(10, 10), 220);
                // Named as the operator finds the page in the printer's queue.
                EXPECT_EQ(printer.jobs[0].title, kFileName);
            }
            EXPECT_EQ(wxFileName::FileExists(CopyPath()), output == 1 || output == 2);
            EXPECT_EQ(hook.shown, 0);
        }
    }
}

TEST_F(PrintHandOffTest, TheGuestConfirmsOrCancelsByKeyTouchOrTimeout)
{
    frame->m_photoboothTouchscreenButtons[0] = {TOUCH_COPIES_3, wxRect(0, 0, 100, 100)};
    frame->m_photoboothTouchscreenButtons[1] = {TOUCH_CONFIRM_PRINTING, wxRect(100, 0, 100, 100)};
    frame->m_photoboothTouchscreenButtons[2] = {TOUCH_CANCEL_PRINTING, wxRect(200, 0, 100, 100)};
    // Overlapping: copies 2 (area 4) comes before copies 4 (area 5).
    frame->m_photoboothTouchscreenButtons[3] = {TOUCH_COPIES_2, wxRect(300, 0, 100, 100)};
    frame->m_photoboothTouchscreenButtons[4] = {TOUCH_COPIES_4, wxRect(300, 0, 100, 100)};
    // A code the screen does not act on.
    frame->m_photoboothTouchscreenButtons[5] = {TOUCH_START_PHOTOBOOTH, wxRect(400, 0, 100, 100)};

    struct Row {
        const char* name;
        std::function<void(CConfirmPrintingDlg&)> act;
        int timeout;
        bool timeoutPrint;
        bool prints;
        int copiesAfter;
    };
    const Row rows[] = {
        {"key A", [](CConfirmPrintingDlg& s) { Command(s, 10250); }, 300, false, true, 2},
        {"key X", [](CConfirmPrintingDlg& s) { Command(s, 10251); }, 300, false, false, 2},
        {"Command+3", [](CConfirmPrintingDlg& s) { Command(s, 10203); }, 300, false, true, 3},
        {"Command+5", [](CConfirmPrintingDlg& s) { Command(s, 10205); }, 300, false, true, 5},
        {"copies-3 area", [](CConfirmPrintingDlg& s) { Click(s, 50, 50); }, 300, false, true, 3},
        {"confirm area", [](CConfirmPrintingDlg& s) { Click(s, 150, 50); }, 300, false, true, 2},
        {"cancel area", [](CConfirmPrintingDlg& s) { Click(s, 250, 50); }, 300, false, false, 2},
        {"overlapping copies areas: the first ends it", [](CConfirmPrintingDlg& s) { Click(s, 350, 50); }, 300,
         false, true, 2},
        {"time-out printing",
         [](CConfirmPrintingDlg& s) {
             s.m_startTime -= 301;
             Tick(s);
         },
         300, true, true, 2},
        {"time-out cancelling",
         [](CConfirmPrintingDlg& s) {
             s.m_startTime -= 301;
             Tick(s);
         },
         300, false, false, 2},
        {"A after the end changes nothing",
         [](CConfirmPrintingDlg& s) {
             Command(s, 10251);
             Command(s, 10250);
             Command(s, 10204);
             Click(s, 150, 50);
             s.m_startTime -= 1000;
             Tick(s);
         },
         300, true, false, 2},
        {"copies after a confirmation change nothing",
         [](CConfirmPrintingDlg& s) {
             Command(s, 10250);
             Command(s, 10205);
             Click(s, 50, 50);
             Click(s, 250, 50);
         },
         300, false, true, 2},
    };
    OpenBooth();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        printer.jobs.clear();
        if (wxFileName::FileExists(CopyPath()))
            wxRemoveFile(CopyPath());
        frame->m_photoboothPrintCopies = 2;
        // The composition's own mark, as its job holds it until it ends: the
        // confirmed screen stays until then.
        frame->m_photoboothPrinting = 1;
        g_startPrintingTime = 0;
        CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeout = row.timeout;
        CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeoutPrint = row.timeoutPrint;
        booth_window->PhotoboothImage(booth + "/ready.jpg", false);
        int copiesOffered = 0;
        hook.confirm = [&](CConfirmPrintingDlg& screen) {
            copiesOffered = screen.m_copies;
            EXPECT_EQ(screen.m_screenPath, booth + "/confirm_printing.jpg");
            EXPECT_EQ(screen.GetId(), 10309);
            EXPECT_EQ(screen.GetParent(), booth_window);
            row.act(screen);
            return Result(screen);
        };
        HandOver(CopyPath());
        EXPECT_EQ(copiesOffered, 2);
        ASSERT_EQ(printer.jobs.size(), row.prints ? 1u : 0u);
        if (row.prints) {
            EXPECT_EQ(printer.jobs[0].copies, row.copiesAfter);
            EXPECT_NE(g_startPrintingTime.load(), 0);
            EXPECT_EQ(booth_window->m_screenPath, booth + "/printing_confirmed.jpg");
        } else {
            EXPECT_EQ(g_startPrintingTime.load(), 0);
        }
        EXPECT_EQ(wxFileName::FileExists(CopyPath()), row.prints);
        EXPECT_EQ(frame->m_photoboothPrintCopies, row.copiesAfter);
        EXPECT_EQ(frame->m_photoboothPrinting, 1);
        frame->m_photoboothPrinting = 0;
    }
}

TEST_F(PrintHandOffTest, WithoutATimeoutTheScreenWaitsForTheGuest)
{
    OpenBooth();
    CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeout = 0;
    CConfirmPrintingDlg::ms_photoboothPrintPreviewTimeoutPrint = true;
    bool endedByTime = true;
    hook.confirm = [&](CConfirmPrintingDlg& screen) {
        screen.m_startTime -= 100000;
        Tick(screen);
        endedByTime = screen.HasEnded();
        Command(screen, 10251);
        return Result(screen);
    };
    HandOver(CopyPath());
    EXPECT_FALSE(endedByTime);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(PrintHandOffTest, TheScreenRunsModallyAndEndsOnItsCommand)
{
    OpenBooth();
    hook.confirm = [](CConfirmPrintingDlg& screen) {
        screen.GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, 10203));
        return int(wxID_NONE);
    };
    HandOver(CopyPath());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].copies, 3);
}

// The screen has no controls; the guest's keys reach it through a window of
// its own that takes the keyboard focus, and the screen may be resized, or a
// window manager could not make it cover the display.
TEST_F(PrintHandOffTest, TheGuestsKeyReachesTheScreenThroughItsFocus)
{
    OpenBooth();
    bool resizable = false;
    bool focusFound = false;
    hook.confirm = [&](CConfirmPrintingDlg& screen) {
        resizable = screen.HasFlag(wxRESIZE_BORDER);
        screen.CallAfter([&screen, &focusFound] {
            wxWindow* focus = focuskeys::FocusOnActivation(screen);
            focusFound = focus != nullptr;
            if (focus)
                focuskeys::Press(*focus, '3', wxMOD_CONTROL);
            else
                screen.GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, 10251));
        });
        return int(wxID_NONE);
    };
    HandOver(CopyPath());
    EXPECT_TRUE(resizable);
    EXPECT_TRUE(focusFound) << "no window of the screen can hold the keyboard focus";
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].copies, 3);
}

TEST_F(PrintHandOffTest, NoConfirmationOnceThePhotoboothHasClosed)
{
    frame->m_photoboothConfirmPrinting = true;
    HandOver(CopyPath());
    EXPECT_EQ(hook.shown, 0);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].copies, 2);
    EXPECT_TRUE(wxFileName::FileExists(CopyPath()));
}

TEST_F(PrintHandOffTest, FailuresReachTheStatusLinesAndStderr)
{
    struct Row {
        const char* name;
        int output;
        bool failPrint;
        bool badCopy;
    };
    const Row rows[] = {
        {"print fails", 0, true, false},
        {"JPEG copy only fails", 2, false, true},
        {"both fail", 1, true, true},
    };
    OpenBooth();
    frame->m_photoboothConfirmPrinting = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame->m_photoboothOutput = row.output;
        printer.failWith = row.failPrint ? wxString("Printing to \"Desk\" failed.") : wxString();
        frame->m_statusBar->SetStatusText("", 0);
        const wxString badPath = folder + "/no/such/folder/copy.jpg";
        testing::internal::CaptureStderr();
        HandOver(row.badCopy ? badPath : CopyPath());
        const std::string err = testing::internal::GetCapturedStderr();
        const wxString status = frame->m_statusBar->GetStatusText(0);
        // The kiosk keeps the failure up after a status line would be gone.
        booth_window->m_statusExpiry = 0;
        const wxString kiosk = booth_window->FailureText();
        if (row.failPrint) {
            EXPECT_NE(status.Find("failed"), wxNOT_FOUND) << status;
            EXPECT_NE(err.find("failed"), std::string::npos) << err;
            EXPECT_NE(kiosk.Find("failed"), wxNOT_FOUND) << kiosk;
        }
        if (row.badCopy) {
            EXPECT_NE(status.Find(badPath), wxNOT_FOUND) << status;
            EXPECT_NE(err.find(badPath.ToStdString()), std::string::npos) << err;
            if (!row.failPrint) {
                EXPECT_NE(kiosk.Find(badPath), wxNOT_FOUND) << kiosk;
            }
        }
        // Both failures in one line are joined as sentences are.
        for (const wxString& line : {status, wxString(kiosk).Strip(wxString::both), wxString(err)})
            EXPECT_FALSE(line.Contains("  ")) << line;
        booth_window->ClearFailure();
    }
}

// A page that did not reach the printer is kept as a JPEG in the rescue
// folder when no copy of it is made ("Print only"), whatever kept it from the
// printer, and where it is is said on the kiosk's line, the status line and
// stderr, after what happened to the print; a page the printer took, or one
// with its copy, is not kept again (the copy's path goes with a silence). A
// rescue folder that cannot be written is said too.
TEST_F(PrintHandOffTest, APrintOnlyPageThatDidNotReachThePrinterIsKept)
{
    struct Row {
        const char* what;
        int output;
        PagePrintResult result;
        const char* text;  // the backend's words
        bool kept;
        bool rescueBroken;
    };
    const char* silent = "The print server did not answer within 10 s: the page was not printed.";
    const char* mayPrint = "The print server did not answer within 10 s after the page was sent: it may still print "
                           "once the server answers; it is not sent again.";
    const char* mayHave = "Printing to \"Desk\": the print server closed the connection after the page was sent, and "
                          "the server holds its job: it may still print; it is not sent again.";
    const Row rows[] = {
        {"the server did not answer", 0, PagePrintResult::Unanswered, silent, true, false},
        {"the server's word on the whole page lost", 0, PagePrintResult::MayHavePrinted, mayHave, true, false},
        {"the server fell silent after the page", 0, PagePrintResult::Unanswered, mayPrint, true, false},
        {"the print failed", 0, PagePrintResult::Failed, "Printing to \"Desk\" failed.", true, false},
        {"the queue holds it", 0, PagePrintResult::Waiting, "The printer \"Desk\" is stopped: the page waits in its "
                                                            "queue.", false, false},
        {"printed", 0, PagePrintResult::Printed, "", false, false},
        {"its copy is kept", 1, PagePrintResult::Unanswered, silent, false, false},
        {"its copy is kept after a failure", 1, PagePrintResult::Failed, "Printing to \"Desk\" failed.", false,
         false},
        {"its copy is kept, the server's word lost", 1, PagePrintResult::MayHavePrinted, mayHave, false, false},
        {"the rescue folder cannot be written", 0, PagePrintResult::Unanswered, silent, false, true},
    };
    OpenBooth();
    frame->m_photoboothConfirmPrinting = false;
    frame->m_photoboothPrintCopies = 1;
    const wxString blocker = folder + "/not-a-folder";
    ASSERT_TRUE(wxFile().Create(blocker));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RemoveRescuedJpegs();
        // A copy never replaces an earlier row's: each row's page is the
        // first of its name.
        if (wxFileExists(CopyPath()))
            wxRemoveFile(CopyPath());
        if (row.rescueBroken)
            setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
        frame->m_photoboothOutput = row.output;
        printer.failWith = row.text;
        printer.failAs = row.result;
        frame->m_statusBar->SetStatusText("", 0);
        testing::internal::CaptureStderr();
        HandOver(CopyPath());
        const std::string err = testing::internal::GetCapturedStderr();
        unsetenv("XDG_DATA_HOME");
        booth_window->m_statusExpiry = 0;
        const wxString kiosk = booth_window->FailureText();
        const wxString status = frame->m_statusBar->GetStatusText(0);
        const std::vector<wxString> kept = RescuedJpegs();
        ASSERT_EQ(kept.size(), row.kept ? 1u : 0u);
        if (row.kept) {
            EXPECT_EQ(wxFileName(kept[0]).GetFullName(), kFileName);
            EXPECT_TRUE(IsWholeJpegFile(kept[0]));
            wxImage image;
            EXPECT_TRUE(image.LoadFile(kept[0], wxBITMAP_TYPE_JPEG));
            EXPECT_EQ(image.GetSize(), wxSize(120, 180));
            const wxString said = "The page is kept as " + kept[0] + ".";
            for (const wxString& where : {kiosk, status}) {
                EXPECT_TRUE(where.Contains(row.text) && where.Contains(said)) << where;
                // One sentence after the other, as a line joins them.
                EXPECT_TRUE(where.Contains(wxString(row.text) + " " + said)) << where;
            }
            EXPECT_LT(status.Find(row.text), status.Find(said)) << status;
            EXPECT_NE(err.find(said.ToStdString()), std::string::npos) << err;
        } else if (row.output == 1 && row.result != PagePrintResult::Printed &&
                   row.result != PagePrintResult::Waiting) {
            // "Print and save": the page's home is its copy, said with what
            // kept it from the printer.
            const wxString copy = wxString(row.text) + " Its copy is kept as " + CopyPath() + ".";
            EXPECT_TRUE(kiosk.Contains(copy)) << kiosk;
            EXPECT_TRUE(status.Contains(copy)) << status;
            // A silence is said on stderr once, whatever its page.
            if (row.result != PagePrintResult::Unanswered)
                EXPECT_NE(err.find(copy.ToStdString()), std::string::npos) << err;
            EXPECT_FALSE(kiosk.Contains("The page is kept as")) << kiosk;
        } else {
            EXPECT_FALSE(kiosk.Contains("kept as")) << kiosk;
            EXPECT_EQ(err.find("kept as"), std::string::npos) << err;
        }
        if (row.rescueBroken) {
            const std::string lost = "Error writing file: " + blocker.ToStdString() + "/Calvexa/rescue/" + kFileName +
                                     " (Not a directory): the page is not kept.";
            EXPECT_TRUE(kiosk.Contains(lost)) << kiosk;
            EXPECT_NE(err.find(lost), std::string::npos) << err;
        }
        booth_window->ClearFailure();
    }
    RemoveRescuedJpegs();
}

// Whether a page goes to the printer is told by the paper it was laid out
// on, not by what is known of the printer's paper when it is handed over: a
// page laid out while the paper could not be read is kept, not sent, also
// when the paper has been read since; one laid out on a read paper is sent,
// whatever a later question found.
TEST_F(PrintHandOffTest, APageLaidOutBeforeThePaperWasReadIsNotSentWhateverIsKnownLater)
{
    OpenBooth();
    frame->m_photoboothConfirmPrinting = false;
    frame->m_photoboothPrintCopies = 1;
    frame->m_photoboothOutput = 0;
    const PrinterPaperReading before = g_printerPaper;
    for (bool laidOutUnread : {true, false}) {
        SCOPED_TRACE(laidOutUnread ? "laid out before the paper was read" : "laid out on the printer's paper");
        RemoveRescuedJpegs();
        printer.jobs.clear();
        // What is known now is the other way round.
        g_printerPaper = PrinterPaperReading();
        if (!laidOutUnread)
            g_printerPaper.NotAnswered();
        testing::internal::CaptureStderr();
        HandOver(CopyPath(), true, laidOutUnread);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(printer.jobs.size(), laidOutUnread ? 0u : 1u);
        EXPECT_EQ(RescuedJpegs().size(), laidOutUnread ? 1u : 0u);
        booth_window->ClearFailure();
    }
    g_printerPaper = before;
    RemoveRescuedJpegs();
}

// A guest's start tap while the print is under way is refused where the guest
// sees it.
TEST_F(PrintHandOffTest, AStartDuringPrintingIsRefusedOnTheKiosk)
{
    OpenBooth();
    frame->m_photoboothPrinting = 1;
    wxCommandEvent tap(wxEVT_MENU, 0);
    frame->OnPhotoboothShotClick(tap);
    frame->m_photoboothPrinting = 0;
    EXPECT_LT(frame->m_photoboothShotsRemaining, 0);
    EXPECT_NE(booth_window->StatusText().Find("Printing"), wxNOT_FOUND) << booth_window->StatusText();
}

// Holds every job until the test lets it go (or, so that a test of a
// hand-off that never returns fails instead of hanging, a few seconds pass).
class HeldPrinter {
public:
    explicit HeldPrinter(RecordingPrintBackend& printer) : m_printer(printer) {}

    struct Backend : PagePrintBackend {
        HeldPrinter* held = nullptr;
        PagePrintResult PrintPages(wxImage& page, const PagePrintJob& job, const JobPrinter& printer,
                                   const std::atomic<bool>& cancelled, wxString& error) override
        {
            {
                std::unique_lock<std::mutex> lock(held->m_mutex);
                held->m_waiting = true;
                held->m_changed.notify_all();
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!held->m_open && !cancelled && std::chrono::steady_clock::now() < end)
                    held->m_changed.wait_for(lock, std::chrono::milliseconds(10));
                held->m_sawCancel = cancelled.load();
            }
            if (cancelled) {
                error = "cancelled";
                return PagePrintResult::Failed;
            }
            return held->m_printer.PrintPages(page, job, printer, cancelled, error);
        }
    };

    void Hold()
    {
        m_backend.held = this;
        SetPagePrintBackend(&m_backend);
    }
    // True once a job waits at the printer.
    bool WaitForJob()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_waiting; });
    }
    bool SawCancel()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sawCancel;
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    ~HeldPrinter()
    {
        Open();
        g_pagePrintQueue.WaitIdle(60000);
        SetPagePrintBackend(&m_printer);
    }

private:
    RecordingPrintBackend& m_printer;
    Backend m_backend;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    bool m_open = false;
    bool m_sawCancel = false;
};

// The page goes to the printer off the GUI thread: the hand-off returns at
// once, a guest's tap meanwhile is answered on the kiosk, and the booth is
// ready again once the print system has the page.
TEST_F(PrintHandOffTest, TheKioskAnswersWhileThePageGoesToThePrinter)
{
    OpenBooth();
    frame->m_photoboothConfirmPrinting = false;
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = 2;
    HeldPrinter held(printer);
    held.Hold();

    HandOver(wxString(), false);
    ASSERT_TRUE(held.WaitForJob());
    EXPECT_EQ(frame->m_photoboothPrinting, 1);
    wxCommandEvent tap(wxEVT_MENU, 0);
    frame->OnPhotoboothShotClick(tap);
    EXPECT_LT(frame->m_photoboothShotsRemaining, 0);
    EXPECT_NE(booth_window->StatusText().Find("Printing"), wxNOT_FOUND) << booth_window->StatusText();
    EXPECT_TRUE(printer.jobs.empty());

    held.Open();
    Finish();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].copies, 2);
    EXPECT_EQ(frame->m_photoboothPrinting, 0);
}

// Pages handed over while an earlier one is still on its way to the printer
// wait behind it: they print in the order the guests' sessions ended.
TEST_F(PrintHandOffTest, PagesQueuedBehindAPrintPrintInTheirOrder)
{
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = 1;
    HeldPrinter held(printer);
    held.Hold();
    const wxString names[] = {"20261213_121501.jpg", "20261213_121502.jpg", "20261213_121503.jpg",
                              "20261213_121504.jpg"};
    for (const wxString& name : names) {
        auto page = std::make_unique<PrintedPage>();
        page->page = Page();
        page->fileName = name;
        g_photoboothPrintSlot.Publish(std::move(page));
        frame->TimerPrintHandOff();
        ASSERT_TRUE(g_photoboothPrintSlot.IsEmpty());
        // The first page is with the printer before the others come.
        if (name == names[0]) {
            ASSERT_TRUE(held.WaitForJob());
        }
    }
    EXPECT_EQ(frame->m_photoboothPrinting, 4);

    held.Open();
    Finish();
    ASSERT_EQ(printer.jobs.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(printer.jobs[i].title.ToStdString(), names[i].ToStdString()) << "job " << i;
    EXPECT_EQ(frame->m_photoboothPrinting, 0);
}

// A page still on its way to the printer when the program ends is given
// its time, then cancelled, and the worker is waited for before the window
// goes. A "Print only" page so left unprinted is kept, and stderr says where:
// the window says nothing any more.
TEST_F(PrintHandOffTest, AtExitThePrintIsWaitedForThenCancelled)
{
    RemoveRescuedJpegs();
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = 1;
    HeldPrinter held(printer);
    held.Hold();
    HandOver(wxString(), false);
    ASSERT_TRUE(held.WaitForJob());

    testing::internal::CaptureStderr();
    simwindow::Close(frame);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(held.SawCancel());
    EXPECT_TRUE(g_pagePrintQueue.WaitIdle(0));
    EXPECT_TRUE(printer.jobs.empty());
    const std::vector<wxString> kept = RescuedJpegs();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(IsWholeJpegFile(kept[0]));
    EXPECT_NE(err.find(("The page is kept as " + kept[0] + ".").ToStdString()), std::string::npos) << err;
    RemoveRescuedJpegs();
}

class ConfirmScreenDrawTest : public PrintHandOffTest {
protected:
    // The screen's paint into a bitmap of `client` that starts magenta.
    wxImage Draw(CConfirmPrintingDlg& screen, const wxSize& client)
    {
        wxBitmap bitmap(client);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            screen.DrawScreen(dc, client);
        }
        return bitmap.ConvertToImage();
    }
};

TEST_F(ConfirmScreenDrawTest, ThePreviewStandsInItsBoxOnTheScreenImage)
{
    wxImage screenImage(200, 100);
    screenImage.SetRGB(wxRect(0, 0, 200, 100), 200, 200, 0);
    ASSERT_TRUE(screenImage.SaveFile(booth + "/confirm_printing.jpg", wxBITMAP_TYPE_JPEG));
    const wxImage page = Page();  // 120 x 180, blue top-left quarter

    struct Row {
        const char* name;
        int rotate;
        wxPoint blue;   // inside the page's blue quarter
        wxPoint white;  // inside the page's white part
    };
    // A 400 x 300 client: the page 200 x 300 at (100, 0); turned, 400 x 266 at (0, 17).
    const Row rows[] = {
        {"upright", 0, {120, 20}, {280, 280}},
        {"quarter turn clockwise", 90, {330, 70}, {80, 230}},
        {"45 degrees is no turn", 45, {120, 20}, {280, 280}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gs_photoboothPrintPreviewRotate = row.rotate;
        CConfirmPrintingDlg screen;
        screen.m_screenPath = booth + "/confirm_printing.jpg";
        screen.m_pageImage = &page;
        screen.Create(frame, 10309, "Print Preview", wxDefaultPosition, wxSize(400, 300), wxTAB_TRAVERSAL);
        screen.Hide();
        const wxImage drawn = Draw(screen, wxSize(400, 300));
        EXPECT_NEAR(drawn.GetBlue(row.blue.x, row.blue.y), 220, 12);
        EXPECT_NEAR(drawn.GetRed(row.blue.x, row.blue.y), 20, 12);
        EXPECT_GT(drawn.GetRed(row.white.x, row.white.y), 240);
        EXPECT_GT(drawn.GetGreen(row.white.x, row.white.y), 240);
        // The screen image at the top left, black beside and below it.
        if (row.rotate == 90) {
            EXPECT_NEAR(drawn.GetRed(10, 10), 200, 12);
            EXPECT_NEAR(drawn.GetGreen(10, 10), 200, 12);
            EXPECT_EQ(drawn.GetRed(380, 290), 0);
            EXPECT_EQ(drawn.GetGreen(10, 290), 0);
            EXPECT_EQ(drawn.GetBlue(380, 10), 0);
        }
        // Later paints reuse the preview made at the first.
        const wxBitmap* preview = screen.m_pagePreview;
        Draw(screen, wxSize(400, 300));
        EXPECT_EQ(screen.m_pagePreview, preview);
    }
}

// A confirmation screen far larger than the display is decoded only as large
// as it must be to cover the screen.
TEST_F(ConfirmScreenDrawTest, ALargeScreenImageIsDecodedForTheScreen)
{
    wxImage large(1600, 1200);
    large.SetRGB(wxRect(0, 0, 1600, 1200), 200, 200, 30);
    ASSERT_TRUE(large.SaveFile(booth + "/confirm_printing.jpg", wxBITMAP_TYPE_JPEG));
    CConfirmPrintingDlg screen;
    screen.m_screenPath = booth + "/confirm_printing.jpg";
    screen.Create(frame, 10309, "Print Preview", wxDefaultPosition, wxSize(400, 300), wxTAB_TRAVERSAL);
    screen.Hide();
    const wxImage drawn = Draw(screen, wxSize(400, 300));
    ASSERT_NE(screen.m_screenBitmap, nullptr);
    EXPECT_EQ(screen.m_screenBitmap->GetSize(), wxSize(400, 300));
    EXPECT_NEAR(drawn.GetRed(390, 290), 200, 12);
}

TEST_F(ConfirmScreenDrawTest, APreviewUnderOnePixelIsNotDrawnAndKeysStillWork)
{
    wxImage wide(7000, 10);
    wide.SetRGB(wxRect(0, 0, 7000, 10), 20, 40, 220);
    gs_photoboothPrintPreviewW = 6;
    gs_photoboothPrintPreviewH = 6;
    CConfirmPrintingDlg screen;
    screen.m_pageImage = &wide;
    screen.Create(frame, 10309, "Print Preview", wxDefaultPosition, wxSize(400, 300), wxTAB_TRAVERSAL);
    screen.Hide();
    const wxImage drawn = Draw(screen, wxSize(400, 300));
    EXPECT_EQ(screen.m_pagePreview, nullptr);
    for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 400; x += 3)
            ASSERT_EQ(drawn.GetBlue(x, y), 0) << x << "," << y;
    }
    Command(screen, 10250);
    EXPECT_EQ(Result(screen), wxID_OK);
}

}  // namespace
