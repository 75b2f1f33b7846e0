// The main timer's print hand-off: a page the composition worker finished is
// confirmed by the guest (when asked for), then written to disk at once (its
// JPEG copy, or a page file while it waits for the print server) and printed
// from that file as the output setting says on the print worker, so the
// kiosk keeps answering while the print system takes the page.
#include "app/calvexa_win.h"
#include "printing/job_record.h"
#include "printing/page_printing.h"
#include "printing/page_setup_rules.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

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

void ReportPrintServerSilent(CalvexaWin& window, const wxString& text)
{
    if (FirstToSayPrintServerSilent()) {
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

namespace {

// What a call to the window tells that nothing else says (a page's end,
// where it is kept): on stderr once the last copy of the call goes without
// having run, as a window that closed drops what it had not run yet.
class SaidIfNotTold {
public:
    explicit SaidIfNotTold(const wxString& text) : m_text(text.utf8_str()) {}
    ~SaidIfNotTold()
    {
        if (m_told)
            return;
        std::fprintf(stderr, "Calvexa: %s\n", m_text.c_str());
        std::fflush(stderr);
    }
    SaidIfNotTold(const SaidIfNotTold&) = delete;
    SaidIfNotTold& operator=(const SaidIfNotTold&) = delete;

    void Told() { m_told = true; }

private:
    const std::string m_text;
    std::atomic<bool> m_told{false};
};

}  // namespace

void TellOnWindow(CalvexaWin& window, const wxString& unsaid, std::function<void()> call)
{
    if (unsaid.empty()) {
        CallOnWindow(window, std::move(call));
        return;
    }
    auto line = std::make_shared<SaidIfNotTold>(unsaid);
    CallOnWindow(window, [line, call = std::move(call)] {
        line->Told();
        call();
    });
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

void ReadPrinterPaperThen(CalvexaWin& window, WorkerQueue& queue,
                          std::function<void(const PrinterPaperRead& read)> then,
                          std::chrono::steady_clock::time_point until)
{
    ReadPrinterPaperOn(
        queue, [&window](std::function<void()> call) { CallOnWindow(window, std::move(call)); },
        [&window, then](const PrinterPaperRead& read) {
            // What became of the pages laid out before it on the paper there
            // was is said first.
            const wxString said =
                read.said.empty() ? wxString() : BoothSequenceOf(window).PagesWaiting().PaperFound(read.said);
            if (!said.empty())
                ReportPrintProblem(window, said);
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
    // A guest's start refused for the print is no longer refused: the line
    // that says it would hold the next guest back for nothing.
    if (window.m_photoboothPrinting == 0 && window.m_fullScreenDlg)
        window.m_fullScreenDlg->WithdrawStatus(StillPrintingLine());
    // Another part still under way shows the ready screen when it ends; a
    // sequence that has started meanwhile keeps its screens.
    if (window.m_photoboothPrinting == 0 && window.m_fullScreenDlg && window.m_photoboothDisplayCountdown <= 0
        && window.m_photoboothShotsRemaining <= 0)
        window.m_fullScreenDlg->PhotoboothReady();
}

namespace {

// What a page's way to the printer came to, for the GUI thread.
struct PagePrinted {
    wxString problems;
    // The print server did not answer: said with the page, every page.
    wxString silence;
    // Where a page that did not reach the printer is kept.
    wxString kept;
    // The page was for the printer (its output prints it).
    bool sent = false;
    // Printed (the print server took it), kept or lost.
    PageEnd end = PageEnd::Kept;
    // A page that may still print, whose job's record is asked for again
    // (no job where it is not).
    PagesLeftToServer::Page leftToServer;
    // What was said of the page while it waited and is no longer true once
    // it has ended (that it waits in memory): taken down where it stands.
    wxString waitedAs;
};

}  // namespace

// What is told of the pages that wait for the print server: news (a wait's
// start, its end) as a problem is, on stderr too; a count brought up to date
// in place of the last on the kiosk's line and on the status line only.
void TellPages(CalvexaWin& window, const PagesTold& told)
{
    if (told.said.empty() && told.replaces.empty())
        return;
    CFullScreenDlg* kiosk = window.PhotoboothMode() ? window.m_fullScreenDlg : nullptr;
    if (kiosk && !told.replaces.empty())
        kiosk->ForgetFailure(told.replaces);
    if (told.said.empty()) {
        if (window.m_statusBar && window.m_statusBar->GetStatusText(0) == told.replaces)
            window.m_statusBar->SetStatusText(wxString(), 0);
        return;
    }
    if (told.anew) {
        ReportPrintProblem(window, told.said);
        return;
    }
    if (kiosk)
        kiosk->ShowSaidFailure(told.said);
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(told.said, 0);
}

void PageOnItsWayEnded(CalvexaWin& window, std::uint64_t page, PageEnd end)
{
    PageOnItsWayEnded(window, page, end, wxString());
}

void PageOnItsWayEnded(CalvexaWin& window, std::uint64_t page, PageEnd end, const wxString& said)
{
    WaitingPagesCount& pages = BoothSequenceOf(window).PagesWaiting();
    TellPages(window, pages.Ended(page, end));
    // The status line keeps the page's own end: stderr and the kiosk's line
    // keep what is told of the pages beside it.
    if (!said.empty() && window.m_statusBar)
        window.m_statusBar->SetStatusText(said, 0);
    for (const wxString& found : pages.TakePaperFound())
        ReportPrintProblem(window, found);
}

namespace {

// A page's end on the GUI thread, every page in full: its problems, and why
// it was not printed with where it is kept, however many pages before it met
// the same server; then what is told of the pages that waited for the print
// server with it (PageOnItsWayEnded).
void TellPageEnded(CalvexaWin& window, std::uint64_t page, const PagePrinted& printed)
{
    if (!printed.waitedAs.empty())
        TellPages(window, PagesTold{wxString(), printed.waitedAs, false});
    if (!printed.problems.empty())
        ReportPrintProblem(window, printed.problems);
    const wxString ended = KioskLineJoined(printed.silence, printed.kept);
    if (!ended.empty()) {
        // Said with the page: a question's silence after it is not news.
        if (!printed.silence.empty())
            FirstToSayPrintServerSilent();
        ReportPrintProblem(window, ended);
    }
    if (printed.sent)
        PageOnItsWayEnded(window, page, printed.end, ended.empty() ? printed.problems : ended);
    BoothSequenceOf(window).LeftToServer().Follow(printed.leftToServer, PagesLeftToServer::Clock::now(),
                                                  CurrentPrintServerWaits().capMs);
}

// What the record of the job of a page that may still print said (`says`),
// on the GUI thread: said once where it tells the page's end, which the
// count of the pages that waited takes where how they ended is still to be
// said.
void PageLeftToServerAnswered(CalvexaWin& window, PagesLeftToServer::Key key, JobRecordSays says)
{
    BoothSequence& booth = BoothSequenceOf(window);
    const PagesLeftToServer::Told told = booth.LeftToServer().Answered(key, says, PagesLeftToServer::Clock::now());
    if (told.said.empty())
        return;
    booth.PagesWaiting().EndKnown(told.waiting, told.end);
    ReportPrintProblem(window, told.said);
}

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

// What the print worker holds of a page: its file's name (and the page
// itself only where no file could be written), and what its hand-off said.
struct PageToPrint {
    PageOnDisk waiting;
    std::shared_ptr<PrintedPage> inMemory;
    wxString paperUnreadWhy;
    wxString fileName;
    // What the read of the printer's paper the page waited for learnt of the
    // printer: the page asks for it no more.
    std::shared_ptr<const JobPrinter> printer;
    // The copy's failure, said with the print's end.
    wxString problems;
    // A page in memory: the record of its photos stays until the page is
    // printed or on disk.
    wxString photosRecord;
    // A page in memory: what was said of it as it began to wait.
    wxString inMemorySaid;
};

// The page's way to the printer, on the print worker: its file, or where no
// file could be written, the page itself. A page laid out while the
// printer's paper was still to be read (its reading met a silent server) is
// not sent: its paper may not be the printer's.
PagePrintResult SendPage(CalvexaWin& window, const PageToPrint& page, const PagePrintJob& job,
                         const std::atomic<bool>& cancelled, wxString* error)
{
    if (!page.paperUnreadWhy.empty()) {
        // Said by why the paper was not read, not by what the print worker
        // last asked, and named by the printer it was for.
        *error = PageNotPrintedText(page.paperUnreadWhy, job);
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
    if (page.inMemory)
        return PrintPage(page.inMemory->page, job, printer, cancelled, error);
    return PrintPageOnDisk(page.waiting, job, printer, cancelled, error);
}

// The print of a page on disk, on the print worker; the problems come back to
// the GUI thread with the end of the print. `hold` holds the processing
// screen for it (0 once its guest has gone); `id` names it among the pages on
// their way to the print server (0 for none).
void PrintWaitingPage(CalvexaWin& window, const PageToPrint& page, const PagePrintJob& job, std::uint64_t hold,
                      std::uint64_t id, const std::atomic<bool>& cancelled)
{
    wxString problems = page.problems;
    wxString error;
    // The print server did not answer.
    wxString silence;
    // Where a page that did not reach the printer is kept.
    wxString kept;
    const PagePrintResult printed = SendPage(window, page, job, cancelled, &error);
    const bool wentToPrinter = printed == PagePrintResult::Printed || printed == PagePrintResult::Waiting;
    // A page that may still print is kept too, and never sent again:
    // nothing prints a kept page.
    const bool keep = printed == PagePrintResult::Unanswered || printed == PagePrintResult::Failed ||
                      printed == PagePrintResult::MayHavePrinted;
    // Its job is asked for again while the program runs.
    PagesLeftToServer::Page leftToServer;
    if (printed == PagePrintResult::MayHavePrinted && !cancelled) {
        leftToServer.job = LastJobLeftToServer();
        leftToServer.waiting = id;
    }
    // The program's end cut the page's way, at whatever step: said in one
    // form.
    const bool cutByTheEnd =
        keep && cancelled && LastPrintServerUnanswered().why == PrintServerGiveUp::Cancelled;
    if (cutByTheEnd)
        error = printed == PagePrintResult::MayHavePrinted ? PageSentWhenTheProgramEndedText()
                                                           : PageNotPrintedText();
    if (printed == PagePrintResult::Unanswered && !cutByTheEnd)
        silence = error;
    else if (printed != PagePrintResult::Printed)
        problems = KioskLineJoined(problems, error);
    // A page in memory had neither its copy nor its page file written: it is
    // lost where it cannot be kept now.
    PageEnd end = wentToPrinter                                 ? PageEnd::Printed
                  : printed == PagePrintResult::MayHavePrinted ? PageEnd::MayHavePrinted
                                                                : PageEnd::Kept;
    if (keep) {
        if (!page.waiting.path.empty())
            leftToServer.keptAs = KeepWaitingPage(page.waiting, &kept, printed == PagePrintResult::MayHavePrinted);
        else
            leftToServer.keptAs = KeepUnprintedPage(
                page.inMemory->page, page.fileName.empty() ? PrintCopyStamp(std::time(nullptr)) : page.fileName,
                &kept);
        if (page.waiting.path.empty() && leftToServer.keptAs.empty())
            end = PageEnd::Lost;
        // A "Print and save" page's home is its copy: said with its end.
        if (!page.waiting.path.empty() && !page.waiting.pageFile) {
            kept = wxString::Format(_("Its copy is kept as %s."), page.waiting.path);
            leftToServer.keptAs = page.waiting.path;
            leftToServer.copy = true;
        }
    } else {
        PageTakenByPrintServer(page.waiting);
    }
    if (wentToPrinter || !kept.empty())
        RemovePageWaitRecord(page.photosRecord);
    if (keep && cancelled) {
        // The program is ending: the window says nothing any more, stderr
        // keeps where the page is and why it was not printed.
        std::fprintf(stderr, "Calvexa: %s\n",
                     static_cast<const char*>(KioskLineJoined(KioskLineJoined(problems, silence), kept).utf8_str()));
        std::fflush(stderr);
        problems.clear();
        silence.clear();
        kept.clear();
    } else if (!kept.empty() && printed != PagePrintResult::Unanswered) {
        // A failure is said with where its page is, in one line.
        problems = KioskLineJoined(problems, kept);
        kept.clear();
    } else if (!kept.empty() && !page.waiting.pageFile && !page.waiting.path.empty()) {
        // The silence's page is its copy: where it is goes with the silence.
        silence = KioskLineJoined(silence, kept);
        kept.clear();
    }
    PagePrinted told;
    told.problems = problems;
    told.silence = silence;
    told.kept = kept;
    told.sent = id != 0;
    told.end = end;
    told.waitedAs = page.inMemorySaid;
    // A page kept nowhere has nothing to be named by.
    if (!leftToServer.keptAs.empty())
        told.leftToServer = leftToServer;
    // A quit that comes before the window has told the page's end says it on
    // stderr.
    const wxString unsaid = KioskLineJoined(KioskLineJoined(problems, silence), kept);
    g_pagePrintQueue.Deliver([&window, told, hold, id, unsaid] {
        TellOnWindow(window, unsaid, [&window, told, hold, id] {
            TellPageEnded(window, id, told);
            // The processing screen may have stopped waiting for this page
            // already: its mark went back then.
            BoothSequenceOf(window).Processing().End(hold);
        });
    });
}

// A confirmed page written to disk at once, on the page writer (not behind
// the pages that wait for the print server): "Print and save" its copy,
// "Print only" its page file; then it waits for the print worker as that
// file.
void WriteAndQueue(CalvexaWin& window, const std::shared_ptr<PrintedPage>& owned, const PageOutputPlan& plan,
                   const PagePrintJob& job, std::uint64_t hold, std::uint64_t id)
{
    PrintedPage& page = *owned;
    PageToPrint toPrint;
    toPrint.paperUnreadWhy = page.paperUnreadWhy;
    toPrint.printer = page.printer;
    toPrint.fileName = page.fileName;
    wxString copyError;
    wxString fileError;
    const wxString record = page.waitRecord ? *page.waitRecord : wxString();
    if (plan.print) {
        toPrint.waiting = WritePageToWait(page.page, plan.saveCopy ? page.copyPath : wxString(),
                                          page.fileName.empty() ? PrintCopyStamp(std::time(nullptr)) : page.fileName,
                                          &copyError, &fileError, {}, record);
    } else if (plan.saveCopy) {
        SavePageCopyOnly(page.page, page.copyPath, &copyError, {}, record);
    }
    if (plan.print && toPrint.waiting.path.empty()) {
        // A page written nowhere waits in memory, as before: said at once,
        // while a kill would lose it.
        const wxString said =
            KioskLineJoined(copyError, fileError + _(": the page waits for the print server in memory, where it is "
                                                     "lost if the program is killed."));
        g_pageWriter.Deliver([&window, said] {
            TellOnWindow(window, said, [&window, said] { ReportPrintProblem(window, said); });
        });
        toPrint.inMemorySaid = said;
    } else {
        toPrint.problems = KioskLineJoined(copyError, fileError);
    }
    // The page is on disk as itself now, and the record of its photos gone
    // or its copy's (WritePageToWait, SavePageCopyOnly). One in memory is
    // still its photos on disk until it prints or is kept.
    if (plan.print && toPrint.waiting.path.empty())
        toPrint.photosRecord = record;
    if (!plan.print) {
        g_pageWriter.Deliver([&window, problems = toPrint.problems, hold] {
            TellOnWindow(window, problems, [&window, problems, hold] {
                if (!problems.empty())
                    ReportPrintProblem(window, problems);
                BoothSequenceOf(window).Processing().End(hold);
            });
        });
        // Once its end is on its way to the window: a page the print worker
        // no longer expects has been told, as a printed one has.
        g_pagePrintQueue.Unexpect();
        return;
    }
    // What waits is the file's name; the page itself only where it is on
    // disk nowhere.
    if (toPrint.waiting.path.empty())
        toPrint.inMemory = owned;
    else
        page.page = wxImage();
    g_pagePrintQueue.Start(
        [&window, toPrint, job, hold, id](const std::atomic<bool>& cancelled) {
            PrintWaitingPage(window, toPrint, job, hold, id, cancelled);
        },
        true);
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
    // A page whose guest has gone (it waited for its paper) holds nothing of
    // the booth's.
    std::uint64_t hold = 0;
    // The page among those on their way to the print server: since its read
    // of the paper for a page that waited for one, else from here.
    std::uint64_t id = plan.print ? page.waitingPage : 0;
    if (!plan.print && page.waitingPage != 0)
        PageOnItsWayEnded(window, page.waitingPage, PageEnd::Withdrawn);
    if (!page.guestLetGo) {
        ++window.m_photoboothPrinting;
        // A page not on its way yet is named by the hold's id, known once
        // the hold is made, before its time can be up.
        auto pageId = std::make_shared<std::uint64_t>(id);
        const bool sent = plan.print;
        hold = HoldProcessingScreen(window, g_startPrintingTime.load(), [&window, pageId, sent](bool timeUp) {
            PrintingEnded(window);
            if (timeUp && sent)
                TellPages(window, BoothSequenceOf(window).PagesWaiting().LeftWaiting(*pageId));
        });
        if (sent && id == 0) {
            id = *pageId = hold;
            TellPages(window, BoothSequenceOf(window).PagesWaiting().Queued(id));
        }
    }
    std::shared_ptr<PrintedPage> owned(g_photoboothPrintSlot.Take());
    // Whoever waits for the print worker waits for the page being written.
    g_pagePrintQueue.Expect();
    // The write is not cut by a quit: the page has no other home.
    g_pageWriter.Start([&window, owned, plan, job, hold, id](const std::atomic<bool>& /*cancelled*/) {
        WriteAndQueue(window, owned, plan, job, hold, id);
    });
    return true;
}

}  // namespace

void FollowPagesLeftToServer(CalvexaWin& window)
{
    for (const auto& due : BoothSequenceOf(window).LeftToServer().Due(PagesLeftToServer::Clock::now())) {
        const PagesLeftToServer::Key key = due.first;
        const JobMade job = due.second;
        g_printServerQuestions.Start([&window, key, job](const std::atomic<bool>& cancelled) {
            const JobRecord record = AskJobRecord(job.printer, job.id, cancelled);
            const JobRecordSays says = ReadJobRecord(record, job.documentBytes);
            // Part of the page must not print.
            if (says == JobRecordSays::Part && record.state < IPP_JSTATE_CANCELED && !cancelled)
                CancelJob(job.printer, job.id);
            g_printServerQuestions.Deliver([&window, key, says] {
                CallOnWindow(window, [&window, key, says] { PageLeftToServerAnswered(window, key, says); });
            });
        });
    }
}

void CalvexaWin::TimerPrintHandOff()
{
    BoothSequenceOf(*this).Processing().Expire(ProcessingWaits::Clock::now());
    FollowPagesLeftToServer(*this);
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
    if (!handedOn) {
        if (page->waitingPage != 0)
            PageOnItsWayEnded(*this, page->waitingPage, PageEnd::Withdrawn);
        // Behind the record's write.
        if (std::shared_ptr<wxString> record = page->waitRecord)
            g_pageWriter.Start([record](const std::atomic<bool>& /*cancelled*/) { RemovePageWaitRecord(*record); });
        g_photoboothPrintSlot.Take();
    }
}
