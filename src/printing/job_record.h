// What the print server's own record says of a print job, asked on a
// connection of its own, and a job ended that must not print.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include <cups/ipp.h>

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

// Asks the print server on a connection of its own, within the calling
// thread's bound, what became of job `id` on `printer`.
JobRecord AskJobRecord(const std::string& printer, int id, const std::atomic<bool>& cancelled);

// Ends job `id` on `printer` (a document that did not go whole must not
// print) in an exchange of its own, within its cap like any other.
void CancelJob(const std::string& printer, int id);
