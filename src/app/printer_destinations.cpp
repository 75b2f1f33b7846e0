#include "app/printer_destinations.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>

namespace {

std::vector<PrinterDestination> CupsDestinations()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<PrinterDestination> list;
    for (int i = 0; i < count; ++i) {
        // Instances ("printer/instance") are option sets of the same
        // printer; the choice offers the printers themselves.
        if (dests[i].instance)
            continue;
        PrinterDestination dest;
        dest.name = wxString::FromUTF8(dests[i].name);
        dest.isDefault = dests[i].is_default != 0;
        const char* accepting =
            cupsGetOption("printer-is-accepting-jobs", dests[i].num_options, dests[i].options);
        dest.acceptingJobs = !accepting || std::strcmp(accepting, "false") != 0;
        const char* state = cupsGetOption("printer-state", dests[i].num_options, dests[i].options);
        dest.stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
        list.push_back(dest);
    }
    cupsFreeDests(count, dests);
    return list;
}

PrinterDestinationLister& Lister()
{
    static PrinterDestinationLister lister;
    return lister;
}

}  // namespace

std::vector<PrinterDestination> ListPrinterDestinations()
{
    return Lister() ? Lister()() : CupsDestinations();
}

void SetPrinterDestinationLister(PrinterDestinationLister lister)
{
    Lister() = std::move(lister);
}

int InitialPrinterChoice(const std::vector<PrinterDestination>& destinations,
                         const wxString& current)
{
    if (destinations.empty())
        return -1;
    int fallback = 0;
    for (size_t i = 0; i < destinations.size(); ++i) {
        if (!current.empty() && destinations[i].name == current)
            return static_cast<int>(i);
        if (destinations[i].isDefault && fallback == 0)
            fallback = static_cast<int>(i);
    }
    return fallback;
}

wxString ResolvePrinter(const std::vector<PrinterDestination>& destinations,
                        const wxString& printerName)
{
    if (printerName.empty()) {
        for (const PrinterDestination& dest : destinations) {
            if (dest.isDefault)
                return dest.name;
        }
        return destinations.size() == 1 ? destinations.front().name : wxString();
    }
    for (const PrinterDestination& dest : destinations) {
        if (dest.name == printerName)
            return dest.name;
    }
    return wxString();
}
