// The main timer's print hand-off: a page the composition worker finished is
// confirmed by the guest (when asked for), then saved as a JPEG copy and
// printed as the output setting says on the print worker, so the kiosk keeps
// answering while the print system takes the page.
#include "app/calvexa_win.h"
#include "app/page_printing.h"
#include "app/page_setup_rules.h"
#include "app/print_globals.h"
#include "app/print_server.h"
#include "app/printer_destinations.h"
#include "layouts/page_geometry.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/confirm_printing_dlg.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/page_output.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_problem.h"
#include "photobooth/print_slot.h"

#include <wx/event.h>
#include <wx/statusbr.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

// A failed copy or print reaches the operator on the kiosk's failure line
// (until the next session) and the main window's status line, and stderr
// keeps it for later.
void ReportPrintProblem(CalvexaWin& window, const wxString& text)
{
    if (window.PhotoboothMode() && window.m_fullScreenDlg) {
        window.m_fullScreenDlg->ShowFailure(text);
    } else {
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(text.utf8_str()));
        std::fflush(stderr);
    }
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(text, 0);
}

void ReportPageNotice(CalvexaWin& window, const wxString& text)
{
    if (window.PhotoboothMode() && window.m_fullScreenDlg) {
        window.m_fullScreenDlg->ShowPictureRefused(text);
        if (window.m_statusBar)
            window.m_statusBar->SetStatusText(text, 0);
        return;
    }
    ReportPrintProblem(window, text);
}

void ReportPrintServerSilent(CalvexaWin& window, const wxString& text, SilenceCost cost)
{
    // Both asked: a page's silence said first is also its first lost page.
    const bool firstSilence = FirstToSayPrintServerSilent();
    const bool firstPage = cost == SilenceCost::Page && FirstPageLostToPrintServerSilence();
    if (firstSilence || firstPage) {
        ReportPrintProblem(window, text);
        return;
    }
    // Said already: the kiosk's line, which a new session clears, shows it
    // again, stderr does not.
    if (window.PhotoboothMode() && window.m_fullScreenDlg)
        window.m_fullScreenDlg->ShowSaidFailure(text);
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(text, 0);
}

void CallOnWindow(CalvexaWin& window, std::function<void()> call)
{
    window.PostCameraEvent(new wxAsyncMethodCallEventFunctor<std::function<void()>>(&window, std::move(call)));
}

void CheckPrinterPaper(CalvexaWin& window)
{
    const PagePrintJob job = PagePrintJobFor(1, wxString());
    g_printServerQuestions.Start([&window, job](const std::atomic<bool>& /*cancelled*/) {
        const JobPrinter printer = LookUpJobPrinter(job);
        const wxString notice = PaperNotice(job, printer);
        // Made here: its bound is the questions' worker's.
        const wxString silence = printer.answered ? wxString() : PaperNotCheckedText();
        if (notice.empty() && silence.empty())
            return;
        g_printServerQuestions.Deliver([&window, notice, silence] {
            CallOnWindow(window, [&window, notice, silence] {
                if (!notice.empty())
                    ReportPrintProblem(window, notice);
                if (!silence.empty())
                    ReportPrintServerSilent(window, silence);
            });
        });
    });
}

void ReadPrinterPaperThen(CalvexaWin& window, PagePrintQueue& queue, std::function<void(const PrinterPaperRead& read)> then,
                          std::chrono::steady_clock::time_point until)
{
    ReadPrinterPaperOn(
        queue, [&window](std::function<void()> call) { CallOnWindow(window, std::move(call)); },
        [&window, then](const PrinterPaperRead& read) {
            if (!read.said.empty())
                ReportPrintProblem(window, read.said);
            then(read);
        },
        until);
}

std::uint64_t HoldProcessingScreen(CalvexaWin& window, std::time_t started, std::function<void(bool timeUp)> letGo)
{
    const long long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    const ProcessingWaits::Clock::time_point until =
        ProcessingTimeUp(started, window.m_photoboothMinProcessingDuration,
                         std::chrono::milliseconds(PrintServerWaitMs(PrintServerWait::Worker)),
                         ProcessingWaits::Clock::now(), nowMs);
    return BoothSequenceOf(window).Processing().Hold(until, std::move(letGo));
}

void PrintingEnded(CalvexaWin& window)
{
    if (window.m_photoboothPrinting > 0)
        --window.m_photoboothPrinting;
    // Another part still under way shows the ready screen when it ends; a
    // sequence that has started meanwhile keeps its screens.
    if (window.m_photoboothPrinting == 0 && window.m_fullScreenDlg && window.m_photoboothDisplayCountdown <= 0
        && window.m_photoboothShotsRemaining <= 0)
        window.m_fullScreenDlg->PhotoboothReady();
}

namespace {

// False when the guest cancelled (or let the screen time out into a cancel).
bool ConfirmPrint(CalvexaWin& window, const PrintedPage& page)
{
    CConfirmPrintingDlg screen;
    screen.m_screenPath = window.PhotoboothFolder() + wxS("/confirm_printing.jpg");
    screen.m_pageImage = &page.page;
    screen.m_copies = window.m_photoboothPrintCopies;
    screen.m_mainWindow = &window;
    screen.Create(window.m_fullScreenDlg, 10309, _("Print Preview"), wxDefaultPosition, wxSize(400, 300),
                  wxTAB_TRAVERSAL);
    if (screen.ShowModal() != wxID_OK)
        return false;
    g_startPrintingTime = std::time(nullptr);
    window.m_photoboothPrintCopies = screen.m_copies;
    // The full-screen window may have gone while the screen was up.
    if (window.m_fullScreenDlg)
        window.m_fullScreenDlg->PhotoboothImage(window.PhotoboothFolder() + wxS("/printing_confirmed.jpg"),
                                                true);
    return true;
}

// The page's way to the printer, on the print worker. A page laid out while
// the printer's paper was still to be read (its reading met a silent server)
// is not sent: its paper may not be the printer's.
PagePrintResult SendPage(CalvexaWin& window, PrintedPage& page, const PagePrintJob& job,
                         const std::atomic<bool>& cancelled, wxString* error)
{
    if (!page.paperUnreadWhy.empty()) {
        // Said by why the paper was not read, not by what the print worker
        // last asked.
        *error = PageNotPrintedText(page.paperUnreadWhy);
        return PagePrintResult::Unanswered;
    }
    // The printer is asked for once for the page (the read of its paper the
    // page waited for asked already); a paper it lacks is said before the
    // page goes out on another one.
    const JobPrinter printer = LookUpJobPrinter(job, page.printer);
    const wxString notice = PaperNotice(job, printer);
    if (!notice.empty())
        g_pagePrintQueue.Deliver(
            [&window, notice] { CallOnWindow(window, [&window, notice] { ReportPrintProblem(window, notice); }); });
    return PrintPage(page.page, job, printer, cancelled, error);
}

// The copy and the print of a confirmed page, on the print worker; the
// problems come back to the GUI thread with the end of the print.
void SaveAndPrint(CalvexaWin& window, PrintedPage& page, const PageOutputPlan& plan, const PagePrintJob& job,
                  std::uint64_t hold, const std::atomic<bool>& cancelled)
{
    wxString problems;
    wxString error;
    // The print server did not answer: said once however many pages meet it.
    wxString silence;
    // Where a page that did not reach the printer is kept, without a copy.
    wxString kept;
    if (plan.saveCopy && !SavePrintCopy(page.page, page.copyPath, &error))
        problems = error;
    if (plan.print) {
        const PagePrintResult printed = SendPage(window, page, job, cancelled, &error);
        if (printed == PagePrintResult::Unanswered)
            silence = error;
        else if (printed == PagePrintResult::Failed || printed == PagePrintResult::Waiting)
            problems = KioskLineJoined(problems, error);
        // A page that may still print once the server answers is kept too,
        // and never sent again: nothing prints a kept page.
        if (!plan.saveCopy && (printed == PagePrintResult::Unanswered || printed == PagePrintResult::Failed))
            KeepUnprintedPage(page.page, page.fileName.empty() ? PrintCopyStamp(std::time(nullptr)) : page.fileName,
                              &kept);
        if (!kept.empty() && cancelled) {
            // The program is ending: the window says nothing any more,
            // stderr keeps where the page is.
            std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(kept.utf8_str()));
            std::fflush(stderr);
            kept.clear();
        } else if (!kept.empty() && printed == PagePrintResult::Failed) {
            // A failure is said with where its page is, in one line.
            problems = KioskLineJoined(problems, kept);
            kept.clear();
        }
    }
    g_pagePrintQueue.Deliver([&window, problems, silence, kept, hold] {
        CallOnWindow(window, [&window, problems, silence, kept, hold] {
            if (!problems.empty())
                ReportPrintProblem(window, problems);
            if (!silence.empty())
                ReportPrintServerSilent(window, silence, SilenceCost::Page);
            // Where each page is goes on stderr every time, the silence only
            // once; the status line keeps both.
            if (!kept.empty()) {
                ReportPrintProblem(window, kept);
                if (window.m_statusBar)
                    window.m_statusBar->SetStatusText(KioskLineJoined(silence, kept), 0);
            }
            // The processing screen may have stopped waiting for this page
            // already: its mark went back then.
            BoothSequenceOf(window).Processing().End(hold);
        });
    });
}

// True when the page went on to the print worker (the slot is emptied
// then); false leaves it in the slot.
bool HandOff(CalvexaWin& window, PrintedPage& page)
{
    // The worker leaves the captions to the GUI thread; the guest, the copy
    // and the print all see them.
    DrawPageCaptions(page);
    // A page whose guest has gone (it waited for its paper) has no one to
    // confirm it.
    if (window.m_photoboothConfirmPrinting && window.PhotoboothMode() && window.m_fullScreenDlg &&
        !page.guestLetGo && !ConfirmPrint(window, page))
        return false;

    PageOutputPlan plan = PlanPageOutput(window.m_photoboothOutput);
    plan.print = plan.print && window.m_photoboothPrintCopies >= 1;
    if (!plan.saveCopy && !plan.print)
        return false;
    const PagePrintJob job = PagePrintJobFor(window.m_photoboothPrintCopies,
                                             page.fileName.empty() ? PrintJobTitle() : page.fileName);
    // Taking the page lets its composition end; the print keeps the booth
    // busy until the page is with the printer, or until the processing
    // screen has waited for the print server as long as it does: then the
    // page goes on in the background, behind the pages before it.
    // A page whose guest has gone holds nothing of the booth's.
    std::uint64_t hold = 0;
    if (!page.guestLetGo) {
        ++window.m_photoboothPrinting;
        hold = HoldProcessingScreen(window, g_startPrintingTime.load(),
                                    [&window](bool /*timeUp*/) { PrintingEnded(window); });
    }
    std::shared_ptr<PrintedPage> owned(g_photoboothPrintSlot.Take());
    g_pagePrintQueue.Start([&window, owned, plan, job, hold](const std::atomic<bool>& cancelled) {
        SaveAndPrint(window, *owned, plan, job, hold, cancelled);
    });
    return true;
}

}  // namespace

void CalvexaWin::TimerPrintHandOff()
{
    BoothSequenceOf(*this).Processing().Expire(ProcessingWaits::Clock::now());
    // The confirmation screen runs the event loop; a hand-off started inside
    // it would take the same page again.
    static bool handingOff = false;
    if (handingOff)
        return;
    PrintedPage* page = g_photoboothPrintSlot.Peek();
    if (!page)
        return;
    handingOff = true;
    const bool handedOn = HandOff(*this, *page);
    handingOff = false;
    // A page that goes nowhere is freed here, which lets the worker go on to
    // its end.
    if (!handedOn)
        g_photoboothPrintSlot.Take();
}
