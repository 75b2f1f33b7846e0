// What the print server's own record says of a print job, asked on a
// connection of its own, and a job ended that must not print.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <cups/ipp.h>

// A job the print server made for a page, as it confirmed it (its reply to
// the job's creation): what a later question about the job needs.
struct JobMade {
    // The queue, UTF-8.
    std::string printer;
    // 0 for none.
    int id = 0;
    // The size of the page's whole document, in bytes.
    size_t documentBytes = 0;
};

// Told of a page's job as soon as the server has made it, before any of its
// document goes. It runs on the exchange's own thread, so it owns what it
// uses.
using OnJobMade = std::function<void(const JobMade&)>;

// What the print server's own record says of a job.
struct JobRecord {
    // The server answered the question whole.
    bool told = false;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    // Its documents and their size, in kilobytes rounded up as the
    // server counts them; -1 where it did not say.
    int documents = -1;
    int kOctets = -1;
};

// Whether `record` holds the whole document of `documentBytes` bytes: the
// server counts its size in kilobytes rounded up.
bool JobRecordHoldsWhole(const JobRecord& record, size_t documentBytes);

// What a job's record says of its page, whose whole document is
// `documentBytes` long.
enum class JobRecordSays {
    Nothing,        // the record was not told
    Printed,        // completed with the whole document
    MayStillPrint,  // holds the whole document and has not ended
    Cancelled,      // cancelled: not printed
    Aborted,        // the server ended it without printing it
    // Holds less than the whole document: not printed; a job that has not
    // ended must be cancelled.
    Part,
};
JobRecordSays ReadJobRecord(const JobRecord& record, size_t documentBytes);

// The job the last page this calling thread sent (PrintPage, PrintPageFile)
// left to the print server, its whole document gone and the server's word on
// it not come (PagePrintResult::MayHavePrinted), for its record to be asked
// later; none (id 0) where that page ended otherwise.
JobMade LastJobLeftToServer();
void SetLastJobLeftToServer(const JobMade& job);

// Asks the print server on a connection of its own, within the calling
// thread's bound, what became of job `id` on `printer`.
JobRecord AskJobRecord(const std::string& printer, int id, const std::atomic<bool>& cancelled);

// A job of this user's that the print server has not ended, as its list of
// jobs has it.
struct OpenJob {
    // Its queue, UTF-8.
    std::string printer;
    int id = 0;
    // Its title, UTF-8.
    std::string title;
    JobRecord record;
};

// Asks the print server on a connection of its own, within the calling
// thread's bound, for this user's jobs on any of its printers that have not
// ended (pending, held, printing or stopped) titled one of `titles`. False,
// with nothing in `jobs`, where it did not answer whole.
bool AskOpenJobsTitled(const std::vector<std::string>& titles, const std::atomic<bool>& cancelled,
                       std::vector<OpenJob>* jobs);

// Ends job `id` on `printer` (a document that did not go whole must not
// print) in an exchange of its own, within its cap like any other.
void CancelJob(const std::string& printer, int id);
