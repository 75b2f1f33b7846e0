// The File menu's "Printer Setup..." and "Page Setup...": the printer, paper
// and orientation that every later print job and page layout uses.
#include "app/calvexa_win.h"
#include "app/page_printing.h"
#include "app/page_setup_dialog.h"
#include "app/page_setup_rules.h"
#include "app/print_globals.h"
#include "app/printer_destinations.h"

#include <wx/choicdlg.h>
#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <cstdio>

namespace {

// A paper the newly chosen printer lacks, said on the status line and stderr
// as soon as it is chosen (once per printer and paper: the booth does not
// say it again).
void SayMissingPaper(CalvexaWin& window)
{
    const wxString notice = PaperNotice(PagePrintJobFor(1, wxString()));
    if (notice.empty())
        return;
    std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(notice.utf8_str()));
    std::fflush(stderr);
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(notice, 0);
}

}  // namespace

void CalvexaWin::OnPrintSetupMenuClick(wxCommandEvent& /*event*/)
{
    if (!g_printData)
        return;
    // The toolkit's print dialog on this platform prints instead of choosing,
    // so the printer is picked from the print system's list.
    const std::vector<PrinterDestination> printers = ListPrinterDestinations();
    if (printers.empty()) {
        wxMessageBox(_("No printer is set up. Add a printer in the system's printer settings."),
                     wxS("Calvexa for Mac"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxArrayString names;
    for (const PrinterDestination& printer : printers)
        names.Add(printer.name);
    wxSingleChoiceDialog dialog(this, _("Photobooth pages and test pages are printed on:"),
                                _("Printer Setup"), names);
    dialog.SetSelection(InitialPrinterChoice(printers, g_printData->GetPrinterName()));
    if (dialog.ShowModal() == wxID_OK && dialog.GetSelection() >= 0) {
        g_printData->SetPrinterName(names[dialog.GetSelection()]);
        SayMissingPaper(*this);
    }
}

void CalvexaWin::OnPageSetupMenuClick(wxCommandEvent& /*event*/)
{
    if (!g_printData || !g_pageSetupData)
        return;
    const wxPrintData before = *g_printData;
    *g_pageSetupData = PageSetupDataFor(before);
    // The toolkit's dialog opens on the printer its print data names, with
    // that printer's papers, and on "Any Printer" with a short list of its
    // own for none: print data that follows the print system's default names
    // the printer its jobs go to. A printer the print system no longer has
    // is said, and the dialog opens on "Any Printer", which is what it shows
    // then.
    const wxString chosen = before.GetPrinterName();
    const wxString printer = ResolvePrinter(ListPrinterDestinations(), chosen);
    if (!chosen.empty() && printer.empty())
        wxMessageBox(PageSetupPrinterGoneMessage(chosen), wxS("Calvexa for Mac"), wxOK | wxICON_WARNING, this);
    g_pageSetupData->GetPrintData().SetPrinterName(printer);
    PageSetupDialog dialog(this, g_pageSetupData);
    const bool ok = dialog.ShowModal() == wxID_OK;
    const wxPageSetupDialogData& result = dialog.GetPageSetupDialogData();
    // Left on the printer it opened on, or on "Any Printer", the print data
    // keeps its printer (or goes on following the default).
    const wxPrintData after = PrintDataAfterPageSetup(before, printer, result.GetPrintData(), ok);
    *g_printData = after;
    *g_pageSetupData = PageSetupDataAfter(result, after);
    if (ok)
        SayMissingPaper(*this);
}
