#include "app/page_printing.h"

#include "app/print_globals.h"
#include "app/printer_destinations.h"
#include "layouts/page_geometry.h"

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/print.h>

#include <algorithm>

namespace {

// The whole page copied 1:1 onto the paper, once: the printer makes the
// copies.
class PagePrintout : public wxPrintout {
public:
    PagePrintout(const wxBitmap& page, const wxString& title) : wxPrintout(title), m_page(page) {}

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        *minPage = 1;
        *maxPage = 1;
        *pageFrom = 1;
        *pageTo = 1;
    }

    bool HasPage(int page) override { return page == 1; }

    bool OnPrintPage(int /*page*/) override
    {
        wxDC* dc = GetDC();
        if (!dc || !dc->IsOk()) {
            m_failed = true;
            return false;
        }
        // The page is made at 300 pixels per inch; a printer context that
        // reports another resolution still gets the page at its paper size.
        int ppiX = 0;
        int ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        if (ppiX > 0 && ppiY > 0 && (ppiX != kPrintPixelsPerInch || ppiY != kPrintPixelsPerInch))
            dc->SetUserScale(double(ppiX) / kPrintPixelsPerInch, double(ppiY) / kPrintPixelsPerInch);
        // The bitmap itself, drawn at the paper's corner at its own size.
        const wxRect paper = GetPaperRectPixels();
        dc->DrawBitmap(m_page, paper.x, paper.y, false);
        return true;
    }

    bool Failed() const { return m_failed; }

private:
    const wxBitmap& m_page;
    bool m_failed = false;
};

class ToolkitBackend : public PagePrintBackend {
public:
    bool PrintPages(const wxBitmap& page, int copies, const wxString& title,
                    const wxPrintData& printData, wxString& error) override
    {
        const std::vector<PrinterDestination> printers = ListPrinterDestinations();
        const wxString printer = ResolvePrinter(printers, printData.GetPrinterName());
        if (printer.empty()) {
            if (printers.empty())
                error = _("No printer is set up.");
            else if (printData.GetPrinterName().empty())
                error = _("No printer is chosen: choose one with Printer Setup.");
            else
                error = wxString::Format(_("The printer \"%s\" is not available."),
                                         printData.GetPrinterName());
            return false;
        }
        const PrinterDestination* dest = FindDestination(printers, printer);
        if (dest && !dest->acceptingJobs) {
            error = wxString::Format(_("Printing to \"%s\" failed: the printer does not accept jobs."),
                                     printer);
            return false;
        }
        wxPrintData data = PrintDataForToolkitJob(printData);
        data.SetPrinterName(printer);
        data.SetQuality(kPrintPixelsPerInch);
        // One page rendered once; the print system makes the copies.
        data.SetNoCopies(copies);
        wxPrintDialogData dialogData(data);
        dialogData.SetNoCopies(copies);
        wxPrinter toolkitPrinter(&dialogData);
        PagePrintout printout(page, title);
        bool printed = false;
        {
            // The toolkit's own error boxes would pop up over the kiosk; the
            // caller reports the failure instead.
            wxLogNull quiet;
            printed = toolkitPrinter.Print(nullptr, &printout, false);
        }
        if (!printed || printout.Failed()) {
            error = wxPrinter::GetLastError() == wxPRINTER_CANCELLED
                        ? wxString::Format(_("Printing to \"%s\" was cancelled."), printer)
                        : wxString::Format(_("Printing to \"%s\" failed."), printer);
            return false;
        }
        if (dest && dest->stopped)
            error = wxString::Format(_("The printer \"%s\" is stopped: the page waits in its queue."),
                                     printer);
        return true;
    }

private:
    static const PrinterDestination* FindDestination(const std::vector<PrinterDestination>& printers,
                                                     const wxString& name)
    {
        for (const PrinterDestination& dest : printers)
            if (dest.name == name)
                return &dest;
        return nullptr;
    }
};

PagePrintBackend* g_backend = nullptr;

}  // namespace

wxString PrintJobTitle()
{
    return _("Calvexa print");
}

PagePrintBackend& ToolkitPrintBackend()
{
    static ToolkitBackend backend;
    return backend;
}

void SetPagePrintBackend(PagePrintBackend* backend)
{
    g_backend = backend;
}

PagePrintResult PrintPage(const wxBitmap& page, int copies, wxString* error)
{
    wxString message;
    PagePrintResult result = PagePrintResult::Printed;
    if (copies < 1) {
        result = PagePrintResult::NoCopies;
    } else if (!page.IsOk() || page.GetWidth() < 1 || page.GetHeight() < 1) {
        message = _("There is no page to print.");
        result = PagePrintResult::Failed;
    } else {
        const wxPrintData fallback;
        const wxPrintData& data = g_printData ? *g_printData : fallback;
        PagePrintBackend& backend = g_backend ? *g_backend : ToolkitPrintBackend();
        if (!backend.PrintPages(page, copies, PrintJobTitle(), data, message))
            result = PagePrintResult::Failed;
        else if (!message.empty())
            result = PagePrintResult::Waiting;
    }
    if (error)
        *error = message;
    return result;
}

PagePrintResult PrintPage(const wxImage& page, int copies, wxString* error)
{
    if (copies < 1)
        return PrintPage(wxBitmap(), copies, error);
    return PrintPage(page.IsOk() ? wxBitmap(page) : wxBitmap(), copies, error);
}
