#include "printing/page_printing.h"

#include "printing/job_record.h"
#include "printing/page_pdf.h"
#include "printing/page_setup_rules.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "imaging/safe_save.h"
#include "layouts/page_geometry.h"

#include <cups/cups.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace {


// How long a page's asker that gave up waits for its exchange's word on
// whether the server has the whole page: the exchange's connections are
// shut then, so it comes at once unless the process is starved.
constexpr unsigned kGiveUpWordMs = 5000;

const PrinterDestination* FindDestination(const std::vector<PrinterDestination>& printers,
                                          const wxString& name)
{
    for (const PrinterDestination& dest : printers)
        if (dest.name == name)
            return &dest;
    return nullptr;
}

// The print system's name of the paper ("na_index-4x6_4x6in", "iso_a4_210x297mm").
std::string MediaName(const wxSize& tenthsMM)
{
    const pwg_media_t* media =
        pwgMediaForSize(std::max(tenthsMM.GetWidth(), 1) * 10, std::max(tenthsMM.GetHeight(), 1) * 10);
    return media && media->pwg ? media->pwg : std::string();
}

// The words for a page whose whole document went to a print server that then
// did not answer.
wxString PageMayStillPrint()
{
    return wxString::Format(_("%s after the page was sent: it may still print once the server answers; "
                              "it is not sent again."),
                            PrintServerSilentText(DefaultPrintServerWait()));
}

class CupsBackend : public PagePrintBackend {
public:
    JobPrinter LookUp(const PagePrintJob& job) override { return ReadJobPrinter(job.printerName); }

    wxString PaperProblem(const PagePrintJob& job, const JobPrinter& printer) override
    {
        if (!printer.answered || printer.name.empty())
            return wxString();
        // A PPD that did not come whole leaves the page on "media" alone,
        // said, not taken for a queue without one.
        if (printer.papers.failure.fault != PrintServerFault::None)
            return PaperNotCheckedText(PrintServerFailureSentence(printer.papers.failure));
        return MissingPaperMessage(printer.name, printer.papers, job.paperTenthsMM);
    }

    PagePrintResult PrintPages(wxImage& page, const PagePrintJob& job, const JobPrinter& printer,
                               const std::atomic<bool>& cancelled, wxString& error) override
    {
        const PrinterDestination* dest = nullptr;
        if (!Usable(job, printer, &dest, error))
            return printer.answered ? PagePrintResult::Failed : PagePrintResult::Unanswered;
        auto jpeg = std::make_shared<wxMemoryOutputStream>();
        if (!EncodePageJpeg(page, *jpeg)) {
            error = wxString::Format(_("Printing to \"%s\" failed: the page could not be encoded."), printer.name);
            return PagePrintResult::Failed;
        }
        const wxStreamBuffer& buffer = *jpeg->GetOutputStreamBuffer();
        const size_t size = static_cast<size_t>(buffer.GetIntPosition());
        const JpegSource source = [jpeg, size](const std::function<bool(const char*, size_t)>& piece) {
            return piece(static_cast<const char*>(jpeg->GetOutputStreamBuffer()->GetBufferStart()), size);
        };
        return SendTo(printer, dest, job, page.GetSize(), size, source, cancelled, error, OnJobMade());
    }

    PagePrintResult PrintPageFile(const wxString& path, const wxSize& pagePx, const PagePrintJob& job,
                                  const JobPrinter& printer, const std::atomic<bool>& cancelled,
                                  wxString& error, const OnJobMade& made) override
    {
        const PrinterDestination* dest = nullptr;
        if (!Usable(job, printer, &dest, error))
            return printer.answered ? PagePrintResult::Failed : PagePrintResult::Unanswered;
        wxStructStat stat{};
        if (wxStat(path, &stat) != 0 || !S_ISREG(stat.st_mode) || stat.st_size <= 0) {
            error = wxString::Format(_("Printing to \"%s\" failed: the page could not be read from %s."),
                                     printer.name, path);
            return PagePrintResult::Failed;
        }
        const size_t size = static_cast<size_t>(stat.st_size);
        // Read as it goes out; a file that is not what it was (a shorter or
        // longer one) cuts the job, which then does not print.
        const wxString file(path.wc_str());
        const JpegSource source = [file, size](const std::function<bool(const char*, size_t)>& piece) {
            size_t read = 0;
            const FileReadFault fault = ReadRegularFileInPieces(file, size, [&](const char* data, size_t length) {
                read += length;
                return piece(data, length);
            });
            return fault == FileReadFault::None && read == size;
        };
        return SendTo(printer, dest, job, pagePx, size, source, cancelled, error, made);
    }

private:
    // The JPEG's bytes handed in order to `piece`, which answers whether it
    // took them; true when all went.
    using JpegSource = std::function<bool(const std::function<bool(const char*, size_t)>& piece)>;

    // Whether the job can go to `printer`: else `error` says why. `dest` is
    // the printer's entry in the list, where it has one.
    static bool Usable(const PagePrintJob& job, const JobPrinter& printer, const PrinterDestination** dest,
                       wxString& error)
    {
        *dest = nullptr;
        if (!printer.answered) {
            error = PageNotPrintedText();
            return false;
        }
        if (printer.name.empty()) {
            if (printer.listFailure.fault != PrintServerFault::None)
                error = PrintingFailedText(KnownQueueOf(job), printer.listFailure);
            else if (printer.printers.empty())
                error = _("No printer is set up.");
            else if (job.printerName.empty())
                error = _("No printer is chosen: choose one with Printer Setup.");
            else
                error = wxString::Format(_("The printer \"%s\" is not available."), job.printerName);
            return false;
        }
        *dest = FindDestination(printer.printers, printer.name);
        if (*dest && !(*dest)->acceptingJobs) {
            error = NotAccepting(printer.name);
            return false;
        }
        return true;
    }

    static PagePrintResult SendTo(const JobPrinter& printer, const PrinterDestination* dest, const PagePrintJob& job,
                                  const wxSize& pagePx, size_t jpegSize, const JpegSource& source,
                                  const std::atomic<bool>& cancelled, wxString& error, const OnJobMade& made)
    {
        // The same paper by the PPD's name (the job's own paper name where
        // the PPD lists it in that size), so that no default of the queue's
        // takes its place: the queue's filters read the PPD's PageSize over
        // "media", and the server adds its own PageSize-default to a job that
        // names none.
        const PagePrintResult sent =
            Submit(printer.name, job, PpdPageSizeFor(printer.papers, job.paperTenthsMM, job.paperName), pagePx,
                   jpegSize, source, cancelled, error, made);
        if (sent != PagePrintResult::Printed)
            return sent;
        if (dest && dest->stopped) {
            error = wxString::Format(_("The printer \"%s\" is stopped: the page waits in its queue."),
                                     printer.name);
            return PagePrintResult::Waiting;
        }
        return PagePrintResult::Printed;
    }

    static wxString NotAccepting(const wxString& printer)
    {
        return wxString::Format(_("Printing to \"%s\" failed: the printer does not accept jobs."), printer);
    }

    // What the exchange that sends a job leaves for its asker.
    struct Sending {
        // A whole reply to the request that carried the whole document said
        // the server took it.
        std::atomic<bool> sent{false};
        wxString error;
        // The whole document has gone: only the server's word is missing.
        std::atomic<bool> whole{false};
        // The job the server made for the page; 0 for none.
        std::atomic<int> job{0};
        // The whole document went and no whole reply to it came (the
        // connection closed or reset, the reply cut or unreadable), within
        // the asker's wait: what became of the job is asked. `failure`
        // says what happened.
        std::atomic<bool> replyLost{false};
        PrintServerFailure failure;

        // Where the asker gave up: the exchange's word on whether the job is
        // left to the server (its whole request, end and all, was read by
        // the server before the give-up) or ended, said as soon as it knows.
        void Decide(bool leftToServer)
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                decided = true;
                left = leftToServer;
            }
            changed.notify_all();
        }
        // That word, waited for up to `ms`; where it has not come (the
        // exchange is stuck in the print system), whether the whole
        // document had gone.
        bool LeftToServer(unsigned ms)
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return decided; });
            return decided ? left : whole.load();
        }

    private:
        std::mutex mutex;
        std::condition_variable changed;
        bool decided = false;
        bool left = false;
    };

    // How the server answered the request that carried a job's document.
    enum class DocumentReply {
        Taken,    // a whole reply that says the server took it
        Refused,  // a whole reply with an error of the server's
        Lost,     // no whole reply: closed, reset, cut, unreadable or none
    };

    // Reads the reply to the request that carried the job's document on
    // `http`, to its end. Only a whole IPP reply tells anything: a reply that
    // never came leaves the print system's last status as it was (the job's
    // creation, a success), so that is never read as the server's word.
    static DocumentReply ReadDocumentReply(http_t* http, const std::string& resource)
    {
        ipp_t* response = cupsGetResponse(http, resource.c_str());
        if (!response) {
            const http_status_t status = httpGetStatus(http);
            // An HTTP error the server sent whole (its head read) refused
            // the document; anything else is no word at all.
            return status >= HTTP_STATUS_BAD_REQUEST && status != HTTP_STATUS_ERROR ? DocumentReply::Refused
                                                                                    : DocumentReply::Lost;
        }
        const ipp_status_t status = ippGetStatusCode(response);
        ippDelete(response);
        return status <= IPP_STATUS_OK_CONFLICTING ? DocumentReply::Taken : DocumentReply::Refused;
    }

    // The end of a page whose whole document went and whose reply was lost
    // (`failure` says how), as the server's own record of job `id` tells
    // it: printed where the server completed the job with the whole
    // document; kept where it holds less (its job cancelled); "may still
    // print" where it holds the whole document and has not finished it, or
    // could not be asked.
    static PagePrintResult EndOfLostReply(const wxString& printer, const std::string& name, int id,
                                          size_t documentBytes, const PrintServerFailure& failure,
                                          const std::atomic<bool>& cancelled, wxString& error)
    {
        const JobRecord record = AskJobRecord(name, id, cancelled);
        const wxString what = PrintServerFailureText(failure);
        const JobRecordSays says = ReadJobRecord(record, documentBytes);
        if (says == JobRecordSays::Nothing) {
            SetLastJobLeftToServer({name, id, documentBytes});
            error = wxString::Format(_("Printing to \"%s\": %s after the page was sent, and whether the server has "
                                       "the page is not known: it may still print; it is not sent again."),
                                     printer, what);
            return PagePrintResult::MayHavePrinted;
        }
        if (says == JobRecordSays::Printed) {
            error.clear();
            return PagePrintResult::Printed;
        }
        if (says == JobRecordSays::MayStillPrint) {
            SetLastJobLeftToServer({name, id, documentBytes});
            error = wxString::Format(_("Printing to \"%s\": %s after the page was sent, and the server holds "
                                       "its job: it may still print; it is not sent again."),
                                     printer, what);
            return PagePrintResult::MayHavePrinted;
        }
        // Less than the whole page, or a job that ended without printing it.
        if (record.state < IPP_JSTATE_CANCELED)
            CancelJob(name, id);
        error = PrintingFailedText(printer, failure);
        return PagePrintResult::Failed;
    }

    // One job of one PDF document, streamed from the JPEG in pieces, each an
    // answer that the server still takes it, so that a cancel or a server
    // that stops answering stops it between two of them. It runs as an
    // exchange of its own (AskPrintServer), which owns all it uses. The page
    // is printed only where a whole reply to the request that carried its
    // whole document says so.
    static PagePrintResult Submit(const wxString& printer, const PagePrintJob& job, const std::string& pageSize,
                                  const wxSize& pagePx, size_t jpegSize, JpegSource source,
                                  const std::atomic<bool>& cancelled, wxString& error, const OnJobMade& made)
    {
        const std::string name(printer.utf8_str().data());
        const std::string title(job.title.utf8_str().data());
        // Copies of their own, for the exchange's thread.
        const wxString printerName(printer.wc_str());
        const int copies = job.copies;
        const std::string media = MediaName(job.paperTenthsMM);
        const PagePdf pdf =
            OnePagePdf(jpegSize, pagePx.GetWidth(), pagePx.GetHeight(), job.orientation == wxLANDSCAPE);
        const size_t documentBytes = pdf.head.size() + jpegSize + pdf.tail.size();
        auto sending = std::make_shared<Sending>();

        const bool inTime = AskPrintServer(
            DefaultPrintServerWait(),
            [=](PrintServerExchange& exchange) {
                int count = 0;
                cups_option_t* options = nullptr;
                count = cupsAddIntegerOption("copies", copies, count, &options);
                if (!media.empty())
                    count = cupsAddOption("media", media.c_str(), count, &options);
                if (!pageSize.empty())
                    count = cupsAddOption("PageSize", pageSize.c_str(), count, &options);
                // The PDF's page already lies on the paper as it is to come
                // out: a queue's own orientation must not turn it again.
                count = cupsAddIntegerOption("orientation-requested", IPP_ORIENT_PORTRAIT, count, &options);
                http_t* http = exchange.Connect();
                const int id = http ? cupsCreateJob(http, name.c_str(), title.c_str(), count, options) : 0;
                cupsFreeOptions(count, options);
                if (id <= 0) {
                    sending->error = cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS
                                         ? NotAccepting(printerName)
                                         : PrintingFailedText(printerName, exchange.Failure());
                    sending->Decide(false);
                    return;
                }
                sending->job = id;
                exchange.Answered();
                // Told before the document's first byte: from here the
                // server has a job for the page.
                if (made && !exchange.GivenUp())
                    made(JobMade{name, id, documentBytes});
                bool sent = cupsStartDocument(http, name.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) ==
                            HTTP_STATUS_CONTINUE;
                auto write = [&](const char* data, size_t length) {
                    constexpr size_t kPiece = 256 * 1024;
                    for (size_t done = 0; sent && done < length; done += kPiece) {
                        sent = !exchange.GivenUp() &&
                               cupsWriteRequestData(http, data + done, std::min(kPiece, length - done)) ==
                                   HTTP_STATUS_CONTINUE;
                        if (sent)
                            exchange.Answered();
                    }
                };
                write(pdf.head.data(), pdf.head.size());
                // The page's own bytes that could not all be read (its file
                // cut or gone) fail the job as the page's, not the server's.
                bool pageRead = true;
                if (sent && !source([&](const char* data, size_t length) {
                        write(data, length);
                        return sent;
                    }))
                    pageRead = !sent;
                sent = sent && pageRead;
                write(pdf.tail.data(), pdf.tail.size());
                sending->whole = sent;
                if (sent) {
                    // The request's end (its last chunk) goes out here, so
                    // that whether it went is known.
                    const bool ended = !exchange.GivenUp() && httpWrite2(http, "", 0) >= 0 && httpError(http) == 0;
                    const DocumentReply reply = ReadDocumentReply(http, name);
                    if (reply == DocumentReply::Taken) {
                        sending->sent = true;
                        sending->Decide(false);
                        return;
                    }
                    // A whole document the server may still take is left to
                    // it, so that it is neither lost nor printed twice: one
                    // whose asker gave up is left where the server had read
                    // all of it, the request's end too; one whose asker
                    // still waits asks the server what became of the job.
                    if (reply == DocumentReply::Lost && exchange.GivenUp() && ended && exchange.RequestTaken()) {
                        sending->Decide(true);
                        return;
                    }
                    if (reply == DocumentReply::Lost && !exchange.GivenUp()) {
                        sending->failure = exchange.Failure();
                        sending->replyLost = true;
                        sending->Decide(false);
                        return;
                    }
                }
                sending->error =
                    pageRead ? PrintingFailedText(printerName, exchange.Failure())
                             : wxString::Format(_("Printing to \"%s\" failed: the page could not be read."),
                                                printerName);
                sending->Decide(false);
                // A half-sent or refused document must not print: the job
                // goes. Once the asker has given up, in an exchange of its
                // own, within the cap like any other: a server that never
                // finishes its answer holds no connection and no thread for
                // good, and one that drops the document with the connection
                // never prints it anyway.
                httpShutdown(http);
                if (exchange.GivenUp()) {
                    CancelJob(name, id);
                } else if (http_t* other = exchange.Connect()) {
                    cupsCancelJob2(other, name.c_str(), id, 0);
                }
            },
            &cancelled);
        if (sending->sent) {
            error.clear();
            return PagePrintResult::Printed;
        }
        if (inTime && sending->replyLost)
            return EndOfLostReply(printerName, name, sending->job, documentBytes, sending->failure, cancelled,
                                  error);
        if (inTime) {
            error = sending->error;
            return PagePrintResult::Failed;
        }
        // Given up: the exchange, its connections shut, says at once whether
        // the server had the whole document.
        const bool left = sending->LeftToServer(kGiveUpWordMs);
        if (sending->sent) {
            error.clear();
            return PagePrintResult::Printed;
        }
        // A cancel is the asker's doing, not the server's silence. A whole
        // document was left to the server: the page may still print.
        if (left)
            SetLastJobLeftToServer({name, sending->job.load(), documentBytes});
        if (cancelled && left) {
            error = wxString::Format(_("Printing to \"%s\" was cancelled after the page was sent: it may still "
                                       "print; it is not sent again."),
                                     printer);
            return PagePrintResult::MayHavePrinted;
        }
        if (cancelled) {
            error = wxString::Format(_("Printing to \"%s\" was cancelled."), printer);
            return PagePrintResult::Failed;
        }
        if (left) {
            error = PageMayStillPrint();
            return PagePrintResult::MayHavePrinted;
        }
        // Once the job is made, the request still being taken is the one
        // that carries the page.
        const PrintServerUnanswered unanswered = LastPrintServerUnanswered();
        error = unanswered.why == PrintServerGiveUp::Taking && sending->job > 0 ? PageStillTakenText(unanswered.ms)
                                                                                 : PageNotPrintedText();
        return PagePrintResult::Unanswered;
    }
};

}  // namespace

PagePrintBackend& CupsPrintBackend()
{
    static CupsBackend backend;
    return backend;
}
