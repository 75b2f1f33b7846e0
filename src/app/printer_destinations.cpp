/*
 * Reads the print system's printers through CUPS, or through a lister set in its place, and picks
 * from them the printer a choice opens on and the printer a job goes to. CupsDestinations turns
 * each destination that is not an instance into a PrinterDestination, and ListPrinterDestinations
 * answers with the set lister instead when there is one. DestinationPaperDefaults reads a queue's
 * paper and orientation defaults, and ApplyPaperDefaults writes them into print data as a toolkit
 * paper id, or as a custom size when no id matches.
 */
#include "app/printer_destinations.h"

#include <cups/cups.h>
#include <wx/paper.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::vector<PrinterDestination> CupsDestinations()
{
    cups_dest_t* dests = nullptr;
    // cupsGetDests2 allocates the array; cupsFreeDests below frees it after every name has been
    // copied into a wxString.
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
        // A missing attribute counts as accepting; only the exact text "false" marks a queue that
        // rejects jobs.
        dest.acceptingJobs = !accepting || std::strcmp(accepting, "false") != 0;
        const char* state = cupsGetOption("printer-state", dests[i].num_options, dests[i].options);
        // The state arrives as the IPP enum's number in text; a missing state counts as not
        // stopped.
        dest.stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
        list.push_back(dest);
    }
    cupsFreeDests(count, dests);
    return list;
}

PrinterDestinationLister& Lister()
{
    // Empty until SetPrinterDestinationLister gives it a function.
    static PrinterDestinationLister lister;
    return lister;
}

}  // namespace

std::vector<PrinterDestination> ListPrinterDestinations()
{
    // An empty std::function tests false, so setting an empty lister goes back to CUPS.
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
        // Only the first default is kept. For [A, B default, C], current "C" gives 2, current "X"
        // gives 1, and with no default it gives 0.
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
        // With no default, a single destination still resolves: [A] gives "A", while [A, B] gives
        // an empty name.
        return destinations.size() == 1 ? destinations.front().name : wxString();
    }
    for (const PrinterDestination& dest : destinations) {
        if (dest.name == printerName)
            return dest.name;
    }
    // A name that is not listed resolves to nothing, so a removed printer is never replaced by
    // another.
    return wxString();
}

PrinterPaperDefaults DestinationPaperDefaults(const wxString& printerName)
{
    PrinterPaperDefaults defaults;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const wxScopedCharBuffer name = printerName.utf8_str();
    // A null name makes cupsGetDest look up the default destination.
    cups_dest_t* dest = cupsGetDest(printerName.empty() ? nullptr : name.data(), nullptr, count, dests);
    if (dest) {
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            // The queue's "media" option (set by its administrator), else
            // the printer's media-default; a name such as
            // "na_index-4x6_4x6in", "4x6" or "A4".
            const char* media = cupsGetOption("media", dest->num_options, dest->options);
            if (!media) {
                if (ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media"))
                    media = ippGetString(attr, 0, nullptr);
            }
            const pwg_media_t* pwg = nullptr;
            if (media) {
                // The media name is tried as a PWG name, then a PPD name, then a legacy name.
                pwg = pwgMediaForPWG(media);
                if (!pwg)
                    pwg = pwgMediaForPPD(media);
                if (!pwg)
                    pwg = pwgMediaForLegacy(media);
            }
            // Hundredths of a millimetre.
            if (pwg && pwg->width > 0 && pwg->length > 0) {
                defaults.hasPaper = true;
                // Adding 5 before dividing by 10 rounds to tenths, with the short side first: 4x6
                // in is 10160 by 15240, which gives 1016 by 1524.
                defaults.tenthsMM = wxSize((std::min(pwg->width, pwg->length) + 5) / 10,
                                           (std::max(pwg->width, pwg->length) + 5) / 10);
            }
            int orientation = 0;
            if (const char* value = cupsGetOption("orientation-requested", dest->num_options, dest->options))
                orientation = std::atoi(value);
            else if (ipp_attribute_t* attr =
                         cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "orientation-requested"))
                orientation = ippGetInteger(attr, 0);
            // Any other value, such as the reverse orientations or 0 when nothing is set, leaves
            // the orientation unset.
            if (orientation == IPP_ORIENT_PORTRAIT || orientation == IPP_ORIENT_LANDSCAPE) {
                defaults.hasOrientation = true;
                defaults.orientation = orientation == IPP_ORIENT_LANDSCAPE ? wxLANDSCAPE : wxPORTRAIT;
            }
            cupsFreeDestInfo(info);
        }
    }
    cupsFreeDests(count, dests);
    return defaults;
}

void ApplyPaperDefaults(const PrinterPaperDefaults& defaults, wxPrintData& data)
{
    if (defaults.hasPaper) {
        wxPrintPaperDatabase table;
        table.CreateDatabase();
        // GetSize finds the standard paper of this size; wxPAPER_NONE means there is none, so the
        // exact size is set as a custom one.
        const wxPaperSize id = table.GetSize(defaults.tenthsMM);
        data.SetPaperId(id);
        if (id == wxPAPER_NONE)
            data.SetPaperSize(defaults.tenthsMM);
    }
    if (defaults.hasOrientation)
        data.SetOrientation(defaults.orientation);
}
