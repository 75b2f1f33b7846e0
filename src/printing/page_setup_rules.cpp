/*
 * Builds the page-setup data the dialog opens on and reconciles what the dialog hands back with
 * the print data it opened on. PrintDataAfterPageSetup decides the printer, paper id, exact size
 * and PPD name kept after Apply. OfferedPaperOnly can clear a PPD name before that.
 * PrinterPaperReading keeps one flag: NotAnswered sets it, while Chosen, a changed Apply or the
 * first answered Answer clears it.
 */
#include "printing/page_setup_rules.h"

#include "printing/printer_destinations.h"
#include "layouts/page_geometry.h"

#include <wx/intl.h>

#include <cstdlib>

namespace {

// The print data's paper in whole millimetres (rounded: the toolkit's dialog
// matches a size in millimetres to its named papers within a millimetre, and
// 5 x 7 in is 127 x 177.8 mm).
wxSize PaperMM(const wxPrintData& printData)
{
    const PageGeometry page = PageGeometryForPaperSize(PaperSizeForPrintData(&printData), wxPORTRAIT);
    return wxSize(page.widthMM, page.heightMM);
}

// The page-setup data with the print data as it is: setting the paper size
// in millimetres alone may give the print data another id.
wxPageSetupDialogData WithPrintData(wxPageSetupDialogData data, const wxPrintData& printData)
{
    // The millimetre size goes in first because setting it can change the print data's paper id;
    // assigning the print data afterwards puts its own id and tenths back.
    data.SetPaperSize(PaperMM(printData));
    data.GetPrintData() = printData;
    return data;
}

}  // namespace

wxPageSetupDialogData PageSetupDataFor(const wxPrintData& printData)
{
    return WithPrintData(wxPageSetupDialogData(), printData);
}

bool SamePaperSize(const wxSize& aTenthsMM, const wxSize& bTenthsMM)
{
    // Each side may differ by up to 10 tenths (1 mm), inclusive, width against width. For example,
    // 5 x 7 in is 1270 x 1778 tenths, and 1270 x 1770 handed back differs by 8 and counts as the
    // same sheet.
    return std::abs(aTenthsMM.GetWidth() - bTenthsMM.GetWidth()) <= 10 &&
           std::abs(aTenthsMM.GetHeight() - bTenthsMM.GetHeight()) <= 10;
}

wxPrintData PrintDataAfterPageSetup(const wxPrintData& before, const wxString& openedOn,
                                    const wxPrintData& handedBack, bool applied)
{
    // Cancel hands back `before` untouched, so nothing the dialog showed leaks in.
    if (!applied)
        return before;
    wxPrintData after(handedBack);
    const wxString printer = handedBack.GetPrinterName();
    // An empty name ("Any Printer") or the printer it opened on keeps `before`'s own name string.
    if (printer.empty() || printer == openedOn)
        after.SetPrinterName(before.GetPrinterName());
    const wxSize now = PaperSizeForPrintData(&handedBack);
    // With the same sheet, `before`'s id and tenths replace the dialog's millimetre rounding. Its
    // PPD name is taken only where the dialog named none, so a differently named paper of that
    // size stands.
    if (SamePaperSize(PaperSizeForPrintData(&before), now)) {
        after.SetPaperId(before.GetPaperId());
        after.SetPaperSize(before.GetPaperSize());
        if (PaperPpdName(handedBack).empty())
            SetPaperPpdName(after, PaperPpdName(before));
    } else if (handedBack.GetPaperId() == wxPAPER_NONE) {
        after.SetPaperSize(now);
    }
    return after;
}

wxPrintData OfferedPaperOnly(const wxPrintData& handedBack, const wxString& openedOn, const PpdPapers& papers)
{
    wxPrintData kept(handedBack);
    const wxString printer = handedBack.GetPrinterName();
    const std::string name = PaperPpdName(handedBack);
    // The name is left alone without a PPD, without a name, or when the dialog was left on another
    // printer, whose papers `papers` does not describe.
    if (!papers.hasPpd || name.empty() || (!printer.empty() && printer != openedOn))
        return kept;
    for (const PpdPaper& paper : papers.sizes)
        if (paper.name == name)
            return kept;
    // Only a name absent from every listed paper is cleared.
    SetPaperPpdName(kept, std::string());
    return kept;
}

wxString PageSetupPrinterGoneMessage(const wxString& printer)
{
    return wxString::Format(_("The printer \"%s\" is not available: Page Setup shows the papers of any printer. "
                              "Choose a printer with Printer Setup."),
                            printer);
}

wxString PageSetupPapersNotListedMessage(const wxString& printer)
{
    return wxString::Format(_("Page Setup had not got the papers of the printer \"%s\" from the print server when "
                              "Apply was pressed, and showed another printer's instead: nothing was changed. Choose "
                              "that printer again once the print server answers, and wait until its papers are "
                              "shown."),
                            printer);
}

wxPageSetupDialogData PageSetupDataAfter(const wxPageSetupDialogData& handedBack, const wxPrintData& after)
{
    return WithPrintData(handedBack, after);
}

void PrinterPaperReading::PageSetupApplied(const wxPrintData& before, const wxPrintData& after)
{
    // Any difference in size beyond a millimetre, in PPD name or in orientation counts as a
    // choice.
    const bool unchanged = SamePaperSize(PaperSizeForPrintData(&before), PaperSizeForPrintData(&after)) &&
                           PaperPpdName(before) == PaperPpdName(after) &&
                           before.GetOrientation() == after.GetOrientation();
    if (!unchanged)
        Chosen();
}

PrinterPaperReading::Outcome PrinterPaperReading::Answer(bool answered, const PrinterPaperDefaults& found,
                                                         const wxSize& standingTenthsMM)
{
    Outcome outcome;
    // An unanswered question leaves the flag set, so the paper is asked again at the next page.
    if (!m_toRead || !answered)
        return outcome;
    // Cleared on the first answer, found or not, so `said` is produced only once.
    m_toRead = false;
    if (found.hasPaper) {
        outcome.apply = true;
        outcome.said = wxString::Format(_("The print server answered: pages are laid out on the printer's %s paper."),
                                        PaperDisplayName(found.tenthsMM));
    } else {
        outcome.said = wxString::Format(_("The print server answered without a paper for the printer: pages stay "
                                          "on %s paper."),
                                        PaperDisplayName(standingTenthsMM));
    }
    return outcome;
}

wxString PaperUnreadText(const wxString& why, const wxSize& standingTenthsMM)
{
    return wxString::Format(_("%s: pages are laid out on %s paper until the server answers or Page Setup chooses "
                              "another."),
                            why, PaperDisplayName(standingTenthsMM));
}
