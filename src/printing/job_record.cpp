/*
 * Asks the local CUPS server what it records of a print job and turns that record into a verdict
 * on the page the job carried. AskJobRecord and AskOpenJobsTitled each send one IPP request inside
 * an AskPrintServer exchange. The exchange fills storage it holds through a shared_ptr, and the
 * caller copies the result out only when AskPrintServer reports the exchange came in time.
 * ReadJobRecord judges a record against the page's document size through JobRecordHoldsWhole. A
 * thread_local JobMade remembers, for each calling thread, the last job left to the server, and
 * CancelJob ends a job in a worker exchange without waiting for its answer.
 */
#include "printing/job_record.h"

#include "printing/print_server.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

bool JobRecordHoldsWhole(const JobRecord& record, size_t documentBytes)
{
    // Rounds up to whole kilobytes as the server counts them: 1500 bytes give (1500 + 1023) / 1024
    // = 2, 2048 give 2, and 0 give 0.
    const int wholeKOctets = static_cast<int>((documentBytes + 1023) / 1024);
    // A kOctets of -1 (not said) never matches, since the rounded count is at least 0. A documents
    // of 0 means no document reached the job.
    return record.documents != 0 && record.kOctets == wholeKOctets;
}

// Cancelled and Aborted are tested before the size, so an ended job reads as ended even when it
// holds the whole document. The size is tested before Completed, so a completed job holding only
// part reads as Part.
JobRecordSays ReadJobRecord(const JobRecord& record, size_t documentBytes)
{
    if (!record.told)
        return JobRecordSays::Nothing;
    if (record.state == IPP_JSTATE_CANCELED)
        return JobRecordSays::Cancelled;
    if (record.state == IPP_JSTATE_ABORTED)
        return JobRecordSays::Aborted;
    if (!JobRecordHoldsWhole(record, documentBytes))
        return JobRecordSays::Part;
    // Every other state (pending, held, processing, stopped) with the whole document reads as
    // MayStillPrint.
    return record.state == IPP_JSTATE_COMPLETED ? JobRecordSays::Printed : JobRecordSays::MayStillPrint;
}

namespace {

// Each thread sees only its own value, and a default JobMade has id 0, meaning none.
thread_local JobMade t_lastLeftToServer;

}  // namespace

JobMade LastJobLeftToServer()
{
    return t_lastLeftToServer;
}

void SetLastJobLeftToServer(const JobMade& job)
{
    t_lastLeftToServer = job;
}

JobRecord AskJobRecord(const std::string& printer, int id, const std::atomic<bool>& cancelled)
{
    // The lambda keeps its own reference, so the record stays valid for the exchange whatever this
    // call returns.
    auto record = std::make_shared<JobRecord>();
    const bool inTime = AskPrintServer(
        DefaultPrintServerWait(),
        [record, printer, id](PrintServerExchange& exchange) {
            // With no connection the record keeps told false, which ReadJobRecord reads as
            // Nothing.
            http_t* http = exchange.Connect();
            if (!http)
                return;
            char uri[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                             "/printers/%s", printer.c_str());
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            static const char* const kAsked[] = {"job-state", "job-k-octets", "number-of-documents"};
            ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                          kAsked);
            ipp_t* response = cupsDoRequest(http, request, "/");
            // Only statuses up to IPP_STATUS_OK_CONFLICTING, the successful range, fill the
            // record. cupsDoRequest consumes the request, so only the response is deleted below.
            if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
                JobRecord told;
                told.told = true;
                // Without a job-state the answer is not whole, so told goes back to false, while
                // any sizes are still copied.
                if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
                    told.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
                else
                    told.told = false;
                if (ipp_attribute_t* size = ippFindAttribute(response, "job-k-octets", IPP_TAG_INTEGER))
                    told.kOctets = ippGetInteger(size, 0);
                if (ipp_attribute_t* count = ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER))
                    told.documents = ippGetInteger(count, 0);
                *record = told;
            }
            // The response may be null here, and ippDelete accepts null.
            ippDelete(response);
        },
        &cancelled);
    // An exchange that came late yields a default record (told false), even if it fills the shared
    // one afterwards.
    return inTime ? *record : JobRecord();
}

bool AskOpenJobsTitled(const std::vector<std::string>& titles, const std::atomic<bool>& cancelled,
                       std::vector<OpenJob>* jobs)
{
    // Cleared first, so that every false return leaves jobs empty.
    jobs->clear();
    auto listed = std::make_shared<std::vector<OpenJob>>();
    // Set only after the whole list has been walked, which tells an empty list apart from no
    // answer.
    auto told = std::make_shared<bool>(false);
    const bool inTime = AskPrintServer(
        DefaultPrintServerWait(),
        [listed, told, titles](PrintServerExchange& exchange) {
            http_t* http = exchange.Connect();
            if (!http)
                return;
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
            // Asking at the server's root covers every queue, with my-jobs limiting the list to
            // cupsUser's jobs and not-completed limiting it to jobs that have not ended.
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
            static const char* const kAsked[] = {"job-id",       "job-name",   "job-state", "number-of-documents",
                                                 "job-k-octets", "job-printer-uri"};
            ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, kAsked);
            ipp_t* response = cupsDoRequest(http, request, "/");
            if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
                ippDelete(response);
                return;
            }
            // Each job's attributes are a group of their own.
            ipp_attribute_t* attr = ippFirstAttribute(response);
            while (attr) {
                // Skips the operation group and the separators between jobs until the next job
                // group starts.
                while (attr && ippGetGroupTag(attr) != IPP_TAG_JOB)
                    attr = ippNextAttribute(response);
                if (!attr)
                    break;
                OpenJob job;
                job.record.told = true;
                bool stated = false;
                // Reads one job's group and stops at the first attribute outside it, which the
                // outer loop then skips.
                for (; attr && ippGetGroupTag(attr) == IPP_TAG_JOB; attr = ippNextAttribute(response)) {
                    const char* name = ippGetName(attr);
                    // A separator has no name; it becomes an empty key that matches no branch.
                    const std::string key = name ? name : "";
                    if (key == "job-id" && ippGetValueTag(attr) == IPP_TAG_INTEGER) {
                        job.id = ippGetInteger(attr, 0);
                    } else if (key == "job-name") {
                        const char* title = ippGetString(attr, 0, nullptr);
                        job.title = title ? title : "";
                    } else if (key == "job-state" && ippGetValueTag(attr) == IPP_TAG_ENUM) {
                        job.record.state = static_cast<ipp_jstate_t>(ippGetInteger(attr, 0));
                        stated = true;
                    } else if (key == "number-of-documents" && ippGetValueTag(attr) == IPP_TAG_INTEGER) {
                        job.record.documents = ippGetInteger(attr, 0);
                    } else if (key == "job-k-octets" && ippGetValueTag(attr) == IPP_TAG_INTEGER) {
                        job.record.kOctets = ippGetInteger(attr, 0);
                    } else if (key == "job-printer-uri") {
                        const char* uri = ippGetString(attr, 0, nullptr);
                        const std::string text = uri ? uri : "";
                        job.printer = text.substr(text.rfind('/') + 1);
                    }
                }
                // A job is listed only with a positive id, a state, a queue and a title that
                // exactly equals one of titles.
                if (job.id > 0 && stated && !job.printer.empty() &&
                    std::find(titles.begin(), titles.end(), job.title) != titles.end())
                    listed->push_back(job);
            }
            *told = true;
            ippDelete(response);
        },
        &cancelled);
    // Copies the list out only when the exchange was in time and parsed the reply.
    if (!inTime || !*told)
        return false;
    *jobs = *listed;
    return true;
}

void CancelJob(const std::string& printer, int id)
{
    // The result is ignored and purge is 0. The caller waits for no answer and has no cancel flag
    // to pass.
    AskPrintServer(PrintServerWait::Worker, [printer, id](PrintServerExchange& cancelling) {
        if (http_t* other = cancelling.Connect())
            cupsCancelJob2(other, printer.c_str(), id, 0);
    });
}
