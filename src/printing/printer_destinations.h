// The printers the print system offers (CUPS destinations), for the printer
// choice and for checking that a chosen printer still exists.
#pragma once

#include "printing/print_server.h"

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <string>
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
// or the list did not come. When the list marks no destination default (a
// user's lpoptions "Dest" line does that), the server's default, where jobs
// without a printer go, is marked. Asked within the calling thread's bound
// (AskPrintServer): `answered`, when given, is false (and the list empty)
// when the server did not answer in time; `failure`, when given, says why
// the list did not come although the server did not leave it unanswered (it
// could not be reached, it closed the connection...), None when it came. Any
// thread (the test seam is set while no print runs).
std::vector<PrinterDestination> ListPrinterDestinations(bool* answered = nullptr,
                                                        PrintServerFailure* failure = nullptr);

// Marks the destination named `serverDefault` default when none of the list
// is.
void MarkServerDefault(std::vector<PrinterDestination>& destinations, const wxString& serverDefault);

// Test seam: the lister ListPrinterDestinations answers with, run where the
// server would be asked (one that does not return is a server that does not
// answer); DestinationPaperDefaults then answers without a paper. An empty
// function puts back the print system's.
using PrinterDestinationLister = std::function<std::vector<PrinterDestination>()>;
void SetPrinterDestinationLister(PrinterDestinationLister lister);

// The queue a job for the print system's default printer goes to, as the
// server's last list of its printers resolved it (ResolvePrinter for an
// empty name), or as KeepDefaultQueue last kept it; empty while none has
// resolved it. A failure on the default printer is said on it. Any thread.
wxString KeptDefaultQueue();
// Keeps `queue` (not empty) as the default printer's. Any thread.
void KeepDefaultQueue(const wxString& queue);
// Forgets it (tests).
void ForgetDefaultQueue();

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

// A destination's own default paper and orientation, as its queue keeps them.
struct PrinterPaperDefaults {
    bool hasPaper = false;
    wxSize tenthsMM;  // portrait, in tenths of a millimetre
    // The paper's PPD name where the queue names it ("4x6.Borderless"), so
    // that a job asks for that paper and not another of its size.
    std::string ppdName;
    bool hasOrientation = false;
    wxPrintOrientation orientation = wxPORTRAIT;
};

// The defaults of the destination a job for `printerName` goes to
// (ResolvePrinter): the paper from the user's and the queue's options
// ("media", "PageSize"), else the printer's defaults (its PPD's), by its PPD
// name where the queue names it (QueuePaper); nothing known when the print
// system has no such destination, or (`answered` false) did not answer
// within the calling thread's bound; `failure`, when given, says why its
// list of printers did not come although it did not leave it unanswered (it
// could not be reached, it closed the connection...), None when it came.
// `printer`, when given, gets what the same exchange learnt of the printer a
// job for `printerName` goes to (ReadJobPrinter's answer, its PPD read once
// for both), answered only where the server answered in time. Any thread.
struct JobPrinter;
PrinterPaperDefaults DestinationPaperDefaults(const wxString& printerName, bool* answered = nullptr,
                                              PrintServerFailure* failure = nullptr, JobPrinter* printer = nullptr);

// Sets the print data's paper (a named paper of the toolkit's table where one
// matches, else a custom size in tenths of a millimetre, as Page Setup hands
// one back; the dialog itself is given it in millimetres, see
// page_setup_rules.h), its PPD name (SetPaperPpdName) and orientation to what
// `defaults` knows; the rest stays.
void ApplyPaperDefaults(const PrinterPaperDefaults& defaults, wxPrintData& data);

// A paper a printer's PPD lists, portrait, in points.
struct PpdPaper {
    std::string name;  // its PageSize ("A4", "4x6", "4x6.Borderless")
    double widthPt = 0;
    double lengthPt = 0;
};

// What a queue's PPD offers of paper. A queue without a PPD (a driverless
// one) takes the paper from "media" alone.
struct PpdPapers {
    bool hasPpd = false;
    std::vector<PpdPaper> sizes;
    // The PPD takes sizes of its own ("Custom.WxH").
    bool customSizes = false;
    // The PageSize a job that names no paper gets: the PPD's default, with
    // the destination's options where they were read with it.
    std::string defaultName;
    // Why the PPD did not come whole although the server has one (it closed
    // the connection, its reply was cut): its papers are unknown then, which
    // is not a queue without a PPD. None when it came, or there is none.
    PrintServerFailure failure;
};

// The PageSize that names the paper (portrait or not, in tenths of a
// millimetre) in the PPD: `ownName` where the PPD lists it in the paper's
// size within 2 points (a printer lists one size more than once: bordered
// and borderless, a sheet cut into strips); else the listed paper of its size
// within 2 points (sizes are whole points in most PPDs: A4 is 595 x 842), the
// paper's own PPD name first where two sizes are the same (11x17 and AnsiB);
// else "Custom.WxH" in points where the PPD takes sizes of its own; empty
// when it does neither or there is no PPD. Window-free.
std::string PpdPageSizeFor(const PpdPapers& papers, const wxSize& tenthsMM,
                           const std::string& ownName = std::string());

// The paper a queue keeps as its default: the first of `kept` (the values it
// keeps a default paper under, first wins: a PPD's PageSize or a print system
// media name) that names a paper, by its PPD name where `papers` lists it;
// a paper named by size alone takes the name of the PPD's default
// (`papers.defaultName`) when that is the same size; with nothing in `kept`,
// the PPD's default. Window-free.
PrinterPaperDefaults QueuePaper(const std::vector<std::string>& kept, const PpdPapers& papers);

// The PPD name the print data's paper was chosen under, by the queue or in
// Page Setup ("4x6.Borderless"); empty when none is known, and a job then
// names the paper by its size. Kept in the print data's private data, which
// every copy carries and the toolkit leaves alone on this platform.
std::string PaperPpdName(const wxPrintData& data);
void SetPaperPpdName(wxPrintData& data, const std::string& name);

// The print system's PPD name of a paper of this size ("4x6" for 4 x 6 in,
// "100x150mm" for a size it has no name for). Window-free.
std::string PpdNameOfSize(const wxSize& tenthsMM);

// The paper's name for people: its PPD name where the print system knows one
// ("A5", "4x6"), else its size in millimetres. Window-free.
wxString PaperDisplayName(const wxSize& tenthsMM);

// Empty when a page on the paper comes out on it at `printer`; else, for a
// queue whose PPD neither lists the paper nor takes sizes of its own (its
// filters then print the page on the queue's default paper), the words that
// say so, naming the paper and the printer. Window-free.
wxString MissingPaperMessage(const wxString& printer, const PpdPapers& papers, const wxSize& tenthsMM);

// What the print system says of the printer a job goes to: its destinations,
// the one a job for a printer name goes to and the papers of that one's PPD.
struct JobPrinter {
    // False when the print server did not answer within the asker's bound:
    // nothing below is known then.
    bool answered = true;
    // The printer name it was asked for (empty: the print system's default).
    wxString askedFor;
    // Why the list of printers did not come although the server answered in
    // time (None when it came): nothing below is known then either.
    PrintServerFailure listFailure;
    std::vector<PrinterDestination> printers;
    // The destination the job goes to (ResolvePrinter); empty for none.
    wxString name;
    // Its PPD's papers; none (no PPD) when it has none or there is no
    // destination.
    PpdPapers papers;
};

// The destinations (as ListPrinterDestinations lists them) and the papers
// of the one a job for `printerName` goes to, asked in one exchange with
// the print server within the calling thread's bound. Any thread.
JobPrinter ReadJobPrinter(const wxString& printerName);

// True the first time `notice` is asked about in this process: a missing
// paper is said once per printer and paper, wherever it is found first. Any
// thread.
bool PaperNoticeFirstTime(const wxString& notice);
// Forgets what PaperNoticeFirstTime was asked (tests).
void ForgetPaperNotices();
