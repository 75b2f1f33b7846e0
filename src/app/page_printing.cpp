/*
 * Sends a composed page to the print system as a one-page PDF that wraps the page's JPEG, and runs
 * such print work in order on one worker thread. PrintPage checks the copy count and the image,
 * hands the page to the installed backend (or the CUPS one), and turns the backend's answer and
 * message into Printed, NoCopies, Failed or Waiting. The CUPS backend resolves the printer,
 * refuses one that does not accept jobs, encodes the JPEG, and Submit streams the PDF head, the
 * JPEG and the PDF tail into one job. PagePrintQueue starts its worker in Start only when none is
 * running. m_mutex guards the work list and the running flag, and m_deliverMutex with m_abandoned
 * stops deliveries once FinishOrCancel has given up on a worker.
 */
#include "app/page_printing.h"

#include "app/page_pdf.h"
#include "app/print_globals.h"
#include "app/printer_destinations.h"
#include "layouts/page_geometry.h"

#include <cups/cups.h>
#include <wx/intl.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

// The pointer points into `printers`, so it is valid only while that vector lives; it is null when
// no destination has the name.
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
    // pwgMediaForSize takes hundredths of a millimetre, so tenths are multiplied by 10, and a side
    // of 0 or less counts as 1. For example, 1016 x 1524 tenths are passed as 10160 x 15240.
    const pwg_media_t* media =
        pwgMediaForSize(std::max(tenthsMM.GetWidth(), 1) * 10, std::max(tenthsMM.GetHeight(), 1) * 10);
    // When the print system knows no name for the size, the result is empty and Submit adds no
    // "media" option.
    return media && media->pwg ? media->pwg : std::string();
}

class CupsBackend : public PagePrintBackend {
public:
    wxString PaperProblem(const PagePrintJob& job) override
    {
        // When no printer can be resolved, no paper problem is reported; PrintPages tells that
        // case itself.
        const wxString printer = ResolvePrinter(ListPrinterDestinations(), job.printerName);
        if (printer.empty())
            return wxString();
        return MissingPaperMessage(printer, ReadPpdPapers(printer), job.paperTenthsMM);
    }

    bool PrintPages(wxImage& page, const PagePrintJob& job, const std::atomic<bool>& cancelled,
                    wxString& error) override
    {
        const std::vector<PrinterDestination> printers = ListPrinterDestinations();
        const wxString printer = ResolvePrinter(printers, job.printerName);
        if (printer.empty()) {
            // The three messages tell apart no printer at all, no printer chosen, and a chosen
            // printer that has gone from the list.
            if (printers.empty())
                error = _("No printer is set up.");
            else if (job.printerName.empty())
                error = _("No printer is chosen: choose one with Printer Setup.");
            else
                error = wxString::Format(_("The printer \"%s\" is not available."), job.printerName);
            return false;
        }
        const PrinterDestination* dest = FindDestination(printers, printer);
        // A resolved printer missing from the list (dest is null) is not refused here; the server
        // decides when the job is created.
        if (dest && !dest->acceptingJobs) {
            error = NotAccepting(printer);
            return false;
        }
        wxMemoryOutputStream jpeg;
        if (!EncodePageJpeg(page, jpeg)) {
            error = wxString::Format(_("Printing to \"%s\" failed: the page could not be encoded."), printer);
            return false;
        }
        if (!Submit(printer, job, page.GetSize(), *jpeg.GetOutputStreamBuffer(), cancelled, error))
            return false;
        // A stopped printer still counts as success, but the message is set, so PrintPage reports
        // Waiting.
        if (dest && dest->stopped)
            error = wxString::Format(_("The printer \"%s\" is stopped: the page waits in its queue."),
                                     printer);
        return true;
    }

private:
    static wxString NotAccepting(const wxString& printer)
    {
        return wxString::Format(_("Printing to \"%s\" failed: the printer does not accept jobs."), printer);
    }

    static wxString Failed(const wxString& printer)
    {
        const char* why = cupsLastErrorString();
        if (why && *why)
            return wxString::Format(_("Printing to \"%s\" failed: %s."), printer, wxString::FromUTF8(why));
        return wxString::Format(_("Printing to \"%s\" failed."), printer);
    }

    // One job of one PDF document, streamed from the JPEG in pieces so that a
    // cancel stops it between two of them.
    static bool Submit(const wxString& printer, const PagePrintJob& job, const wxSize& pagePx,
                       const wxStreamBuffer& jpeg, const std::atomic<bool>& cancelled, wxString& error)
    {
        const wxScopedCharBuffer name = printer.utf8_str();
        const wxScopedCharBuffer title = job.title.utf8_str();
        const bool turned = job.orientation == wxLANDSCAPE;
        const unsigned char* bytes = static_cast<const unsigned char*>(jpeg.GetBufferStart());
        // The stream's position is the count of bytes the encoder wrote, which can be less than
        // the buffer's allocated size.
        const size_t size = static_cast<size_t>(jpeg.GetIntPosition());
        // The head and tail are built around the JPEG's byte count, so the image bytes go out
        // unchanged between them.
        const PagePdf pdf = OnePagePdf(size, pagePx.GetWidth(), pagePx.GetHeight(), turned);

        int count = 0;
        cups_option_t* options = nullptr;
        count = cupsAddIntegerOption("copies", job.copies, count, &options);
        const std::string media = MediaName(job.paperTenthsMM);
        if (!media.empty())
            count = cupsAddOption("media", media.c_str(), count, &options);
        // The same paper by the PPD's name, so that no default of the queue's
        // takes its place: the queue's filters read the PPD's PageSize over
        // "media", and the server adds its own PageSize-default to a job that
        // names none.
        const std::string pageSize = PpdPageSizeFor(ReadPpdPapers(printer), job.paperTenthsMM, job.paperName);
        if (!pageSize.empty())
            count = cupsAddOption("PageSize", pageSize.c_str(), count, &options);
        // The PDF's page already lies on the paper as it is to come out: a
        // queue's own orientation must not turn it again.
        count = cupsAddIntegerOption("orientation-requested", IPP_ORIENT_PORTRAIT, count, &options);

        // The connection closes on every return path. The connect timeout is 30000 ms.
        std::unique_ptr<http_t, void (*)(http_t*)> http(
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr),
            httpClose);
        int id = 0;
        if (http)
            id = cupsCreateJob(http.get(), name.data(), title.data(), count, options);
        // The options are freed right after job creation, whether or not the job was created.
        cupsFreeOptions(count, options);
        if (id <= 0) {
            // This also covers a failed connection, where Failed reports the print system's last
            // error text.
            error = cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? NotAccepting(printer) : Failed(printer);
            return false;
        }
        // If the document cannot start, `sent` is false and every write below skips all its
        // pieces.
        bool sent = cupsStartDocument(http.get(), name.data(), id, title.data(), CUPS_FORMAT_PDF, 1) ==
                    HTTP_STATUS_CONTINUE;
        auto write = [&](const char* data, size_t length) {
            // The cancel flag is checked before each 256 KiB piece, so a cancel stops the upload
            // after at most one more piece.
            constexpr size_t kPiece = 256 * 1024;
            for (size_t done = 0; sent && done < length; done += kPiece) {
                if (cancelled) {
                    sent = false;
                    break;
                }
                sent = cupsWriteRequestData(http.get(), data + done, std::min(kPiece, length - done)) ==
                       HTTP_STATUS_CONTINUE;
            }
        };
        write(pdf.head.data(), pdf.head.size());
        write(reinterpret_cast<const char*>(bytes), size);
        write(pdf.tail.data(), pdf.tail.size());
        // Finish statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones.
        if (sent && !cancelled && cupsFinishDocument(http.get(), name.data()) <= IPP_STATUS_OK_CONFLICTING)
            return true;
        const bool wasCancelled = cancelled.load();
        error = wasCancelled ? wxString::Format(_("Printing to \"%s\" was cancelled."), printer) : Failed(printer);
        // A half-sent document must not print: the job goes.
        http.reset();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.data(), id, 0);
        return false;
    }
};

// While this is null, the CUPS backend is used.
PagePrintBackend* g_backend = nullptr;

}  // namespace

PagePrintQueue g_pagePrintQueue;

wxString PrintJobTitle()
{
    return _("Calvexa print");
}

PagePrintJob PagePrintJobFor(int copies, const wxString& title)
{
    PagePrintJob job;
    job.copies = copies;
    job.title = title;
    job.paperTenthsMM = PaperSizeForPrintData(g_printData);
    // Without print data, the job keeps PagePrintJob's defaults for the printer, paper name and
    // orientation.
    if (g_printData) {
        job.printerName = g_printData->GetPrinterName();
        job.paperName = PaperPpdName(*g_printData);
        job.orientation = g_printData->GetOrientation();
    }
    return job;
}

PagePrintBackend& CupsPrintBackend()
{
    static CupsBackend backend;
    return backend;
}

void SetPagePrintBackend(PagePrintBackend* backend)
{
    g_backend = backend;
}

wxString PaperNotice(const PagePrintJob& job)
{
    PagePrintBackend& backend = g_backend ? *g_backend : CupsPrintBackend();
    const wxString problem = backend.PaperProblem(job);
    // A problem is shown only the first time PaperNoticeFirstTime sees that text; otherwise the
    // notice is empty.
    return !problem.empty() && PaperNoticeFirstTime(problem) ? problem : wxString();
}

PagePrintResult PrintPage(wxImage& page, const PagePrintJob& job, const std::atomic<bool>& cancelled,
                          wxString* error)
{
    wxString message;
    PagePrintResult result = PagePrintResult::Printed;
    // A copy count below 1 is checked first: no backend is called, and the message stays empty.
    if (job.copies < 1) {
        result = PagePrintResult::NoCopies;
    } else if (!page.IsOk() || page.GetWidth() < 1 || page.GetHeight() < 1) {
        message = _("There is no page to print.");
        result = PagePrintResult::Failed;
    } else {
        PagePrintBackend& backend = g_backend ? *g_backend : CupsPrintBackend();
        if (!backend.PrintPages(page, job, cancelled, message))
            result = PagePrintResult::Failed;
        else if (!message.empty())
            result = PagePrintResult::Waiting;
    }
    if (error)
        *error = message;
    return result;
}

PagePrintResult PrintPage(const wxBitmap& page, int copies, wxString* error)
{
    // With copies < 1 the image is never converted, and PrintPage returns NoCopies. An invalid
    // bitmap gives an invalid image, which gets "There is no page to print."
    wxImage image = copies >= 1 && page.IsOk() ? page.ConvertToImage() : wxImage();
    // This flag is never set, so this path cannot be cancelled.
    const std::atomic<bool> never{false};
    return PrintPage(image, PagePrintJobFor(copies, PrintJobTitle()), never, error);
}

// ---- PagePrintQueue ----

PagePrintQueue::~PagePrintQueue()
{
    // The destructor waits 0 ms for the work to finish on its own, then cancels and waits up to
    // 2000 ms more before it detaches the worker.
    FinishOrCancel(0, 2000);
}

void PagePrintQueue::Start(Work work)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.push_back(std::move(work));
    // A running worker takes the new work from the list before it checks whether the list is
    // empty.
    if (m_running)
        return;
    // A worker that found the queue empty has ended, or is about to.
    if (m_thread.joinable())
        m_thread.join();
    // This clears the cancel and abandon flags left by an earlier FinishOrCancel, so the new work
    // is not cancelled or silenced from the start.
    m_cancelled = false;
    {
        std::lock_guard<std::mutex> deliver(m_deliverMutex);
        m_abandoned = false;
    }
    try {
        m_thread = std::thread(&PagePrintQueue::Run, this);
        m_running = true;
    } catch (const std::system_error&) {
        // No thread: the work is told it is cancelled at once, so that it
        // still reports its end.
        Work now = std::move(m_work.back());
        m_work.pop_back();
        const std::atomic<bool> cancelled{true};
        now(cancelled);
    }
}

void PagePrintQueue::Run()
{
    for (;;) {
        Work work;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_work.empty()) {
                m_running = false;
                m_changed.notify_all();
                return;
            }
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        // The work runs without holding m_mutex, so Start can queue more work meanwhile.
        work(m_cancelled);
    }
}

bool PagePrintQueue::WaitIdle(unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns true when the worker ended within the timeout.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_running; });
}

bool PagePrintQueue::FinishOrCancel(unsigned finishMs, unsigned cancelMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto idle = [this] { return !m_running; };
    // The worker first gets finishMs to empty the queue. Only then is the cancel flag set, with
    // cancelMs more to end.
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(finishMs), idle)) {
        m_cancelled = true;
        m_changed.wait_for(lock, std::chrono::milliseconds(cancelMs), idle);
    }
    if (!m_running) {
        if (m_thread.joinable())
            m_thread.join();
        return true;
    }
    {
        std::lock_guard<std::mutex> deliver(m_deliverMutex);
        // From here on, Deliver calls nothing, so a detached worker's results reach no caller.
        m_abandoned = true;
    }
    // The process is ending; a print still being sent must not take it down.
    m_thread.detach();
    return false;
}

void PagePrintQueue::Deliver(const std::function<void()>& deliver)
{
    // The callback runs under m_deliverMutex, so FinishOrCancel setting m_abandoned waits until
    // any delivery in progress has ended.
    std::lock_guard<std::mutex> lock(m_deliverMutex);
    if (!m_abandoned)
        deliver();
}
