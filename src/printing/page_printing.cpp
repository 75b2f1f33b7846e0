/*
 * Sends composed pages and page files to the print server and words their outcomes for the user.
 * Every send passes SendThroughBackend, which runs the checks common to all pages and resets the
 * calling thread's last job left to the server. It then hands the work to the test backend in
 * g_backend, or to CupsPrintBackend when none is set. Printer lookups go through the same backend
 * and remember the default queue as they go. Paper defaults are read on a worker queue and
 * delivered to the GUI through onGui, where TakePrinterPaperRead applies them to g_printData and
 * g_printerPaper.
 */
#include "printing/page_printing.h"

#include "printing/job_record.h"
#include "printing/page_names.h"
#include "printing/page_setup_rules.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "layouts/page_geometry.h"
#include "photobooth/print_compose.h"

#include <wx/intl.h>
#include <wx/filefn.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <functional>

namespace {

// The queue the print system's default printer last resolved to, so that a
// page for the default printer whose list of printers did not come is said
// as a page on its queue is: one form for the same end at any step.
void RememberDefaultQueue(const PagePrintJob& job, const JobPrinter& printer)
{
    // Only a page for the default printer whose lookup was answered updates the kept queue.
    if (job.printerName.empty() && printer.answered)
        KeepDefaultQueue(printer.name);
}

// Set by SetPagePrintBackend and read with no lock at each lookup and send.
PagePrintBackend* g_backend = nullptr;

// What every page passes before the backend sends it (`send`): copies < 1
// start no job, a page that is not there is none to print, and a printer the
// print server did not answer for is not asked again.
PagePrintResult SendThroughBackend(const PagePrintJob& job, const JobPrinter& printer, bool hasPage,
                                   wxString* error,
                                   const std::function<PagePrintResult(PagePrintBackend&, wxString&)>& send)
{
    wxString message;
    PagePrintResult result = PagePrintResult::Printed;
    // Reset before any check, so a page that ends before or during sending leaves id 0 unless the
    // backend sets a job.
    SetLastJobLeftToServer(JobMade());
    // Copies are checked first, so a page with no copies gives NoCopies and no message, even when
    // the page is missing.
    if (job.copies < 1) {
        result = PagePrintResult::NoCopies;
    } else if (!hasPage) {
        message = _("There is no page to print.");
        result = PagePrintResult::Failed;
    } else if (!printer.answered) {
        message = PageNotPrintedText();
        result = PagePrintResult::Unanswered;
    } else {
        result = send(g_backend ? *g_backend : CupsPrintBackend(), message);
    }
    // Written in every case, and empty where there is no message.
    if (error)
        *error = message;
    return result;
}

}  // namespace

// The two workers wait as workers do, while the questions queue waits within the window's shorter
// bound.
WorkerQueue g_pagePrintQueue(PrintServerWait::Worker);
WorkerQueue g_pageWriter(PrintServerWait::Worker);
WorkerQueue g_printServerQuestions(PrintServerWait::Window);

wxString PrintJobTitle(const wxString& what)
{
    // Drops the stamp's extension, so "20261213_045727.jpg" gives "20261213_045727". TakePageName
    // then makes the whole title unique, numbering it "_1", "_2" and so on when it is taken.
    const wxString stamp = PrintCopyStamp(std::time(nullptr)).BeforeLast('.');
    return TakePageName((what.empty() ? wxString(_("Calvexa print")) : what) + wxS(" ") + stamp);
}

PagePrintJob PagePrintJobFor(int copies, const wxString& title)
{
    PagePrintJob job;
    job.copies = copies;
    job.title = title;
    // Read even when g_printData is null. An empty printerName means the default printer.
    job.paperTenthsMM = PaperSizeForPrintData(g_printData);
    if (g_printData) {
        job.printerName = g_printData->GetPrinterName();
        job.paperName = PaperPpdName(*g_printData);
        job.orientation = g_printData->GetOrientation();
    }
    return job;
}

wxString PageNotPrintedText()
{
    // The silent text is worded with the calling thread's own bound.
    return PageNotPrintedText(PrintServerSilentText(DefaultPrintServerWait()));
}

wxString PageSentWhenTheProgramEndedText()
{
    return _("The program ended after the page was sent, before the print server answered: it may still print; "
             "it is not sent again.");
}

wxString PageNotPrintedText(const wxString& why)
{
    return wxString::Format(_("%s: the page was not printed."), why);
}

wxString PageNotPrintedText(const wxString& why, const PagePrintJob& job)
{
    // A page for the default printer is named by the queue last kept for it, when there is one.
    const wxString queue = KnownQueueOf(job);
    if (queue.empty())
        return wxString::Format(_("%s: the page for the default printer was not printed."), why);
    return wxString::Format(_("%s: the page for \"%s\" was not printed."), why, queue);
}

wxString PageStillTakenText(unsigned ms)
{
    // Rounds up to whole seconds: 1500 ms gives 2 s, 1000 ms gives 1 s.
    return PageNotPrintedText(
        wxString::Format(_("The print server was still taking the page after %u s"), (ms + 999) / 1000));
}

wxString PrintingFailedText(const wxString& printer, const PrintServerFailure& failure)
{
    const wxString why = PrintServerFailureText(failure);
    // Only a page for the default printer has no queue known.
    if (printer.empty())
        return why.empty() ? wxString(_("Printing to the default printer failed."))
                           : wxString::Format(_("Printing to the default printer failed: %s."), why);
    if (why.empty())
        return wxString::Format(_("Printing to \"%s\" failed."), printer);
    return wxString::Format(_("Printing to \"%s\" failed: %s."), printer, why);
}

wxString PaperNotCheckedText()
{
    return PaperNotCheckedText(PrintServerSilentText(DefaultPrintServerWait()));
}

wxString PaperNotCheckedText(const wxString& why)
{
    return wxString::Format(_("%s: whether the printer has the paper could not be checked."), why);
}

wxString KnownQueueOf(const PagePrintJob& job)
{
    if (!job.printerName.empty())
        return job.printerName;
    return KeptDefaultQueue();
}

void SetPagePrintBackend(PagePrintBackend* backend)
{
    g_backend = backend;
}

JobPrinter LookUpJobPrinter(const PagePrintJob& job)
{
    PagePrintBackend& backend = g_backend ? *g_backend : CupsPrintBackend();
    const JobPrinter printer = backend.LookUp(job);
    RememberDefaultQueue(job, printer);
    return printer;
}

// A known printer is reused only with no test backend, an answered list, no list or paper failure,
// and the same printerName asked for. Otherwise the printer is looked up again.
JobPrinter LookUpJobPrinter(const PagePrintJob& job, const std::shared_ptr<const JobPrinter>& known)
{
    // A test's backend answers for its own printers. A PPD that did not
    // come whole is asked for again: it may come this time.
    if (!g_backend && known && known->answered && known->listFailure.fault == PrintServerFault::None &&
        known->papers.failure.fault == PrintServerFault::None && known->askedFor == job.printerName) {
        RememberDefaultQueue(job, *known);
        return *known;
    }
    return LookUpJobPrinter(job);
}

wxString PaperNotice(const PagePrintJob& job, const JobPrinter& printer)
{
    if (!printer.answered)
        return wxString();
    PagePrintBackend& backend = g_backend ? *g_backend : CupsPrintBackend();
    const wxString problem = backend.PaperProblem(job, printer);
    // A problem is returned only when PaperNoticeFirstTime accepts it, and is empty otherwise.
    return !problem.empty() && PaperNoticeFirstTime(problem) ? problem : wxString();
}

PagePrintResult PrintPage(wxImage& page, const PagePrintJob& job, const JobPrinter& printer,
                          const std::atomic<bool>& cancelled, wxString* error)
{
    // An invalid or empty image goes to SendThroughBackend as no page, giving Failed.
    const bool hasPage = page.IsOk() && page.GetWidth() >= 1 && page.GetHeight() >= 1;
    return SendThroughBackend(job, printer, hasPage, error, [&](PagePrintBackend& backend, wxString& message) {
        return backend.PrintPages(page, job, printer, cancelled, message);
    });
}

// This default reading ignores pagePx and made, and prints the loaded JPEG through PrintPages, so
// made is never called here.
PagePrintResult PagePrintBackend::PrintPageFile(const wxString& path, const wxSize& /*pagePx*/,
                                                const PagePrintJob& job, const JobPrinter& printer,
                                                const std::atomic<bool>& cancelled, wxString& error,
                                                const OnJobMade& /*made*/)
{
    wxImage page;
    if (!page.LoadFile(path, wxBITMAP_TYPE_JPEG)) {
        error = wxString::Format(_("The page could not be read from %s."), path);
        return PagePrintResult::Failed;
    }
    return PrintPages(page, job, printer, cancelled, error);
}

PagePrintResult PrintPageFile(const wxString& path, const wxSize& pagePx, const PagePrintJob& job,
                              const JobPrinter& printer, const std::atomic<bool>& cancelled, wxString* error,
                              const OnJobMade& made)
{
    return SendThroughBackend(job, printer, true, error, [&](PagePrintBackend& backend, wxString& message) {
        return backend.PrintPageFile(path, pagePx, job, printer, cancelled, message, made);
    });
}

PagePrintResult PrintPageOnDisk(const PageOnDisk& page, const PagePrintJob& job, const JobPrinter& printer,
                                const std::atomic<bool>& cancelled, wxString* error,
                                const SaveFaultInjector& markInject)
{
    // A copy of its own for the exchange's thread, which may outlive this
    // call.
    PageOnDisk marked = page;
    marked.path = wxString(page.path.wc_str());
    marked.record = wxString(page.record.wc_str());
    // Once the server has made the job, the page on disk is marked as handed over to that job.
    return PrintPageFile(page.path, page.size, job, printer, cancelled, error,
                         [marked, markInject](const JobMade& made) { MarkPageHandedOver(marked, made, markInject); });
}

PagePrintResult PrintPage(const wxBitmap& page, int copies, wxString* error)
{
    // With no copies or no bitmap the image stays empty, and no printer is looked up. The copies
    // check in SendThroughBackend still runs first, so the result is NoCopies, not Unanswered.
    wxImage image = copies >= 1 && page.IsOk() ? page.ConvertToImage() : wxImage();
    const std::atomic<bool> never{false};
    const PagePrintJob job = PagePrintJobFor(copies, PrintJobTitle());
    return PrintPage(image, job, copies >= 1 ? LookUpJobPrinter(job) : JobPrinter(), never, error);
}

void ReadPrinterPaperOn(WorkerQueue& queue, std::function<void(std::function<void()>)> onGui,
                        std::function<void(const PrinterPaperRead&)> then, std::chrono::steady_clock::time_point until)
{
    // With nothing to read or no print data, then runs at once on the calling thread with an empty
    // read.
    if (!g_printerPaper.ToRead() || !g_printData) {
        then(PrinterPaperRead());
        return;
    }
    const wxString printer(g_printData->GetPrinterName().wc_str());
    // The queue is captured by reference, so it must outlive the task.
    queue.Start([&queue, printer, onGui, then, until](const std::atomic<bool>& /*cancelled*/) {
        const PrintServerDeadline within(until);
        bool answered = false;
        PrintServerFailure failure;
        auto looked = std::make_shared<JobPrinter>();
        const PrinterPaperDefaults found = DestinationPaperDefaults(printer, &answered, &failure, looked.get());
        // A list of printers that did not come tells no paper either.
        const bool read = answered && !failure.AnswerLost();
        // Made here: its bound is the worker's.
        const wxString why = PrintServerNotToldText(answered, failure, DefaultPrintServerWait());
        const std::shared_ptr<const JobPrinter> seen = read ? looked : nullptr;
        // The result goes to the queue first and then through onGui, so then runs where onGui
        // places it.
        queue.Deliver([onGui, read, found, why, then, seen] {
            onGui([read, found, why, then, seen] { then(TakePrinterPaperRead(read, found, why, seen)); });
        });
    });
}

PrinterPaperRead TakePrinterPaperRead(bool read, const PrinterPaperDefaults& found, const wxString& why,
                                      std::shared_ptr<const JobPrinter> printer)
{
    const wxSize standing = PaperSizeForPrintData(g_printData);
    const PrinterPaperReading::Outcome outcome = g_printerPaper.Answer(read, found, standing);
    // Paper defaults are applied only when Answer asks for it and print data exists.
    if (outcome.apply && g_printData)
        ApplyPaperDefaults(found, *g_printData);
    PrinterPaperRead told;
    told.said = outcome.said;
    told.printer = std::move(printer);
    // The texts for an unread paper are set only while the paper is still to be read.
    if (g_printerPaper.ToRead()) {
        told.unread = PaperUnreadText(why, standing);
        told.why = why;
    }
    return told;
}
