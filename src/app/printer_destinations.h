// The printers the print system offers (CUPS destinations), for the printer
// choice and for checking that a chosen printer still exists.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

struct PrinterDestination {
    wxString name;
    bool isDefault = false;
    // The queue takes new jobs (a rejecting queue refuses every job).
    bool acceptingJobs = true;
    // The queue is paused: jobs wait in it until it is started again.
    bool stopped = false;
};

// The print system's destinations in its own order; empty when it has none
// or cannot be reached. GUI thread.
std::vector<PrinterDestination> ListPrinterDestinations();

// Test seam: the lister ListPrinterDestinations answers with; an empty
// function puts back the print system's.
using PrinterDestinationLister = std::function<std::vector<PrinterDestination>()>;
void SetPrinterDestinationLister(PrinterDestinationLister lister);

// Where the printer choice starts: the destination named `current` when
// there is one, else the default destination, else the first; -1 for an
// empty list.
int InitialPrinterChoice(const std::vector<PrinterDestination>& destinations,
                         const wxString& current);

// The destination a job for `printerName` goes to: that name when it is
// listed, the default destination (else the only one) for an empty name;
// empty when there is none. Jobs never go to another printer than the one
// chosen.
wxString ResolvePrinter(const std::vector<PrinterDestination>& destinations,
                        const wxString& printerName);
