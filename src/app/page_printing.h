// Printing a composed page: one print job holding one sheet per copy, on the
// printer and paper of the shared print data, without any print dialog.
// Photobooth pages and the layout test page both go this way.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

class wxPrintData;

// The document title of every print job of the program.
wxString PrintJobTitle();

// What sends a job to the print system; tests install one that records.
class PagePrintBackend {
public:
    virtual ~PagePrintBackend() = default;
    // Prints `copies` (at least 1) sheets of `page` in one job: page pixel
    // (0, 0) on the paper's corner, one page pixel per printer pixel at 300
    // pixels per inch. `printData` names the printer and paper. False, with
    // `error` saying why, when no job could be handed over. True with `error`
    // set when the job was taken but will not print for now (a stopped
    // printer). GUI thread.
    virtual bool PrintPages(const wxBitmap& page, int copies, const wxString& title,
                            const wxPrintData& printData, wxString& error) = 0;
};

// The toolkit's printing: a wxPrintout and wxPrinter::Print without a
// dialog, the page rendered once and the copies made by the printer (the
// job's copy count). It refuses a printer that the print system does not list
// rather than let the toolkit fall back to another one, and a printer that
// does not accept jobs.
PagePrintBackend& ToolkitPrintBackend();

// Makes `backend` the one PrintPage uses (not owned); null puts the toolkit's
// back.
void SetPagePrintBackend(PagePrintBackend* backend);

enum class PagePrintResult {
    Printed,   // the job went to the print system
    NoCopies,  // copies < 1: no job was started
    Failed,    // see the error text
    Waiting,   // the job went to the print system, which holds it (see the text)
};

// Prints `copies` sheets of the page in one job on g_printData's printer and
// paper. copies < 1 starts no job. GUI thread; the print system may run the
// event loop while the job is handed over.
PagePrintResult PrintPage(const wxBitmap& page, int copies, wxString* error = nullptr);
PagePrintResult PrintPage(const wxImage& page, int copies, wxString* error = nullptr);
