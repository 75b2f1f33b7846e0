// Printing a composed page: one print job holding one sheet per copy, on the
// printer and paper of the shared print data, without any print dialog.
// Photobooth pages and the layout test page both go this way. The page, an
// image already, is sent to the print system as a one-page PDF; the booth
// does it on the print worker (WorkerQueue), so the kiosk keeps answering.
#pragma once

#include "printing/job_record.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "printing/waiting_folder.h"
#include "printing/worker_queue.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/image.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// A title of its own for a print job that has no page name: `what` ("Calvexa
// print" when empty) and the time, "Calvexa test page 20261213_045727", taken
// as a page's name is (TakePageName: "..._1" for the next in that second),
// so that no two jobs of this or another running copy of the program share
// one, and a PDF printer, which names its files after the title, writes
// each. Any thread.
wxString PrintJobTitle(const wxString& what = wxString());

// What a print job needs of the print settings, as plain values read on the
// GUI thread, so that the job can go out on any thread.
struct PagePrintJob {
    int copies = 1;
    // Shown in the print system's queue.
    wxString title;
    // As chosen in Printer Setup; empty for the print system's default.
    wxString printerName;
    // The paper, portrait, in tenths of a millimetre.
    wxSize paperTenthsMM;
    // The paper's PPD name where one was chosen (PaperPpdName): a printer
    // may list its size more than once.
    std::string paperName;
    // Landscape: the page is the paper turned a quarter.
    wxPrintOrientation orientation = wxPORTRAIT;
};

// The job for `copies` sheets titled `title` on g_printData's printer, paper
// (with its PPD name) and orientation (the default paper when there is no
// print data). GUI thread.
PagePrintJob PagePrintJobFor(int copies, const wxString& title);

enum class PagePrintResult {
    Printed,   // the job went to the print system
    NoCopies,  // copies < 1: no job was started
    Failed,    // see the error text
    Waiting,   // the job went to the print system, which holds it (see the text)
    // The print server did not answer in time (see the text: whether the
    // page may still print); it is not sent again.
    Unanswered,
    // The whole page went to the print server and its word on it did not
    // come (a reply lost, the program ending): the server may hold it and
    // print it (see the text); it is not sent again.
    MayHavePrinted,
};

// What sends a job to the print system; tests install one that records.
class PagePrintBackend {
public:
    virtual ~PagePrintBackend() = default;
    // What the print system says of the job's printer, asked within the
    // calling thread's bound: once for a page, and handed to PaperProblem
    // and PrintPages. Any thread. By default, an answer that knows nothing.
    virtual JobPrinter LookUp(const PagePrintJob& /*job*/) { return JobPrinter(); }
    // Prints `job.copies` (at least 1) sheets of `page` in one job on
    // `printer` (LookUp's answer): page pixel (0, 0) on the paper's corner,
    // one page pixel per printer pixel at 300 pixels per inch. Printed;
    // Waiting, with `error` saying why, when the job was taken but will not
    // print for now (a stopped printer); Failed, with `error`, when no job
    // could be handed over (or `cancelled` came first); Unanswered, with
    // `error`, when the print server stopped answering on the way;
    // MayHavePrinted, with `error`, when the whole page went and the
    // server's word on it did not come back whole. A page counts as printed
    // only where a whole reply to the request that carried its whole
    // document said so. Any thread; may set the page's save options.
    virtual PagePrintResult PrintPages(wxImage& page, const PagePrintJob& job, const JobPrinter& printer,
                                       const std::atomic<bool>& cancelled, wxString& error) = 0;
    // The same for a page on disk, the JPEG at `path` of `pagePx` pixels, as
    // a page waits for the print server (read from the file as it is sent,
    // never whole in memory by the print system's backend). `made` (when
    // set) is told of the job once the server has made it, before any of the
    // document goes. By default, the page read back and handed to
    // PrintPages (no job is told).
    virtual PagePrintResult PrintPageFile(const wxString& path, const wxSize& pagePx, const PagePrintJob& job,
                                          const JobPrinter& printer, const std::atomic<bool>& cancelled,
                                          wxString& error, const OnJobMade& made);
    // Why a page of the job would not come out on its paper at `printer`
    // (the printer lacks it); empty when it would, or when that is not
    // known. Asks nothing. Any thread.
    virtual wxString PaperProblem(const PagePrintJob& /*job*/, const JobPrinter& /*printer*/) { return wxString(); }
};

// The print system's (CUPS) printing: the page as a JPEG in a one-page PDF,
// with the copies, paper and orientation as the job's options; the paper both
// as "media" and as the printer's PPD names it ("PageSize", by the job's own
// paper name where the PPD lists it in that size), so that no paper the queue
// keeps as its default replaces it. The printer makes the copies. It refuses a printer that the print system does
// not list rather than let the job go to another one, and a printer that
// does not accept jobs.
PagePrintBackend& CupsPrintBackend();

// Makes `backend` the one PrintPage uses (not owned); null puts the print
// system's back. Only while no page is being printed.
void SetPagePrintBackend(PagePrintBackend* backend);

// What the print system says of the job's printer (the backend's LookUp),
// within the calling thread's bound; the queue it resolves the default
// printer to is kept to name a later failure on it (KeepDefaultQueue). Any
// thread.
JobPrinter LookUpJobPrinter(const PagePrintJob& job);
// The queue a job goes to as far as is known: its own printer's, else the
// default's last resolved (KeptDefaultQueue); empty when neither is known.
// Any thread.
wxString KnownQueueOf(const PagePrintJob& job);
// The same, taking `known` (asked for a moment ago, for the page's paper)
// where it was answered for the job's printer, its PPD came whole (or there
// is none) and the backend is the print system's; else asked. Any thread.
JobPrinter LookUpJobPrinter(const PagePrintJob& job, const std::shared_ptr<const JobPrinter>& known);

// What to say before the job goes out when its page would not come out on
// its paper at `printer`: the backend's PaperProblem the first time this
// process meets it (PaperNoticeFirstTime), else empty; empty too when the
// print server did not answer (nothing is known then). Any thread.
wxString PaperNotice(const PagePrintJob& job, const JobPrinter& printer);

// What is said of a page that did not go to the printer because the print
// server did not answer within the calling thread's bound, or its answer did
// not finish in its time (PrintServerSilentText).
wxString PageNotPrintedText();
// The same of a page the print server kept from the printer as `why` says
// (PrinterPaperRead::why).
wxString PageNotPrintedText(const wxString& why);
// The same of a page for `job`'s printer that was not sent, naming the
// printer (its queue as far as it is known, KnownQueueOf, else the default
// printer).
wxString PageNotPrintedText(const wxString& why, const PagePrintJob& job);
// The same of a page whose document the print server was still taking when
// the time its exchange was given (`ms`) ran out (PrintServerGiveUp::Taking).
wxString PageStillTakenText(unsigned ms);
// What is said of a page whose whole document went to the print server when
// the program's end cut its wait for the server's word.
wxString PageSentWhenTheProgramEndedText();

// What is said when a paper's check met a print server that did not answer
// within the calling thread's bound, or whose answer did not finish in its
// time (PrintServerSilentText).
wxString PaperNotCheckedText();
// The same for the server's part `why`, a sentence of its own ("The print
// server's answer could not be read").
wxString PaperNotCheckedText(const wxString& why);

// What is said of a page that did not go to `printer` because of `failure`,
// in one sentence: "Printing to \"<printer>\" failed: <what happened>.",
// whatever step it happened at; `printer` is the queue where one is known (a
// page for the default printer names the queue it last resolved to), empty
// only for the default printer where none is ("Printing to the default
// printer failed: ..."). Window-free.
wxString PrintingFailedText(const wxString& printer, const PrintServerFailure& failure);

// What a late read of the printer's paper comes to (ReadPrinterPaperOn).
struct PrinterPaperRead {
    // What to say of it, once: the paper found, or that the paper pages are
    // laid out on stands (PrinterPaperReading::Answer); empty otherwise.
    wxString said;
    // While the paper is still unknown (the server did not answer, or its
    // answer did not come whole), PaperUnreadText; empty once it is known.
    wxString unread;
    // Why, then, as the server's part of a sentence ("The print server
    // could not be reached"); empty once it is known.
    wxString why;
    // What the read learnt of the printer (its destinations and PPD papers,
    // LookUpJobPrinter's answer), for the pages that waited for it, so that
    // a page asks for its printer's PPD once; null when the read was not
    // answered, or nothing was read.
    std::shared_ptr<const JobPrinter> printer;
};

// Reads the printer's paper again on `queue`'s worker, within its bound and
// by `until` (a window's question begun earlier: PrintServerDeadline), when
// it could not be read so far (g_printerPaper): `onGui` runs a call on the
// GUI thread (dropping it once whoever asked has gone), where the paper found
// goes into g_printData and `then` gets what it came to. `then` runs at once,
// with nothing to say, when the paper is known already. GUI thread.
void ReadPrinterPaperOn(WorkerQueue& queue, std::function<void(std::function<void()>)> onGui,
                        std::function<void(const PrinterPaperRead&)> then,
                        std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

// What a read of the printer's paper (`read`: the server answered it with
// its list of printers; `found`, DestinationPaperDefaults's answer; `why`,
// why it told nothing, PrintServerNotToldText) comes to, taken into
// g_printerPaper and g_printData as ReadPrinterPaperOn takes it; `printer`
// is what it learnt of the printer. GUI thread.
PrinterPaperRead TakePrinterPaperRead(bool read, const PrinterPaperDefaults& found, const wxString& why,
                                      std::shared_ptr<const JobPrinter> printer);

// Prints `job.copies` sheets of the page in one job on `printer`
// (LookUpJobPrinter's answer). copies < 1 starts no job; a printer the
// print server did not answer for is not asked again (Unanswered). Any
// thread, for a page no other thread touches.
PagePrintResult PrintPage(wxImage& page, const PagePrintJob& job, const JobPrinter& printer,
                          const std::atomic<bool>& cancelled, wxString* error = nullptr);

// PrintPage for a page on disk (PagePrintBackend::PrintPageFile). Any thread.
PagePrintResult PrintPageFile(const wxString& path, const wxSize& pagePx, const PagePrintJob& job,
                              const JobPrinter& printer, const std::atomic<bool>& cancelled,
                              wxString* error = nullptr, const OnJobMade& made = {});

// PrintPageFile for a page waiting in the wait folder: once the print server
// has made its job, and before any of its document goes, the mark beside its
// page file or record names the job (MarkPageHandedOver), so that a start
// after a kill asks the server what became of it; a page with no such mark
// had no job. `markInject` is a test seam for the mark's write. Any thread.
PagePrintResult PrintPageOnDisk(const PageOnDisk& page, const PagePrintJob& job, const JobPrinter& printer,
                                const std::atomic<bool>& cancelled, wxString* error = nullptr,
                                const SaveFaultInjector& markInject = {});

// The same on the calling thread, asking for the printer first, for
// `copies` sheets on g_printData's printer and paper, titled
// PrintJobTitle(). GUI thread.
PagePrintResult PrintPage(const wxBitmap& page, int copies, wxString* error = nullptr);

// The program's page printing.
extern WorkerQueue g_pagePrintQueue;
// The booth's pages written to disk as they are handed off, each at once,
// not behind pages that wait for the print server.
extern WorkerQueue g_pageWriter;
// The questions a window asks the print server (its printers, a paper they
// lack), so that the window answers while the server does not; each ends
// within a window's bound in all (PrintServerDeadline) and comes back
// through the window's event queue.
extern WorkerQueue g_printServerQuestions;
