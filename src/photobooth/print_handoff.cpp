// The main timer's print hand-off: a page the composition worker finished is
// confirmed by the guest (when asked for), saved as a JPEG copy and printed as
// the output setting says, then freed, which releases the worker.
#include "app/calvexa_win.h"
#include "app/page_printing.h"
#include "photobooth/confirm_printing_dlg.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/page_output.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_problem.h"
#include "photobooth/print_slot.h"

#include <wx/statusbr.h>

#include <cstdio>
#include <ctime>

// A failed copy or print reaches the operator on the kiosk's failure line
// (until the next session) and the main window's status line, and stderr
// keeps it for later.
void ReportPrintProblem(CalvexaWin& window, const wxString& text)
{
    if (window.PhotoboothMode() && window.m_fullScreenDlg) {
        window.m_fullScreenDlg->ShowFailure(text);
    } else {
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(text.utf8_str()));
        std::fflush(stderr);
    }
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(text, 0);
}

namespace {

// False when the guest cancelled (or let the screen time out into a cancel).
bool ConfirmPrint(CalvexaWin& window, const PrintedPage& page)
{
    CConfirmPrintingDlg screen;
    screen.m_screenPath = window.PhotoboothFolder() + wxS("/confirm_printing.jpg");
    screen.m_pageImage = &page.page;
    screen.m_copies = window.m_photoboothPrintCopies;
    screen.m_mainWindow = &window;
    screen.Create(window.m_fullScreenDlg, 10309, _("Print Preview"), wxDefaultPosition, wxSize(400, 300),
                  wxTAB_TRAVERSAL);
    if (screen.ShowModal() != wxID_OK)
        return false;
    g_startPrintingTime = std::time(nullptr);
    window.m_photoboothPrintCopies = screen.m_copies;
    // The full-screen window may have gone while the screen was up.
    if (window.m_fullScreenDlg)
        window.m_fullScreenDlg->PhotoboothImage(window.PhotoboothFolder() + wxS("/printing_confirmed.jpg"),
                                                true);
    return true;
}

void HandOff(CalvexaWin& window, PrintedPage& page)
{
    // The worker leaves the captions to the GUI thread; the guest, the copy
    // and the print all see them.
    DrawPageCaptions(page);
    if (window.m_photoboothConfirmPrinting && window.PhotoboothMode() && window.m_fullScreenDlg &&
        !ConfirmPrint(window, page))
        return;

    const PageOutputPlan plan = PlanPageOutput(window.m_photoboothOutput);
    wxString problems;
    wxString error;
    if (plan.saveCopy && !SavePrintCopy(page.page, page.copyPath, &error))
        problems = error;
    if (plan.print) {
        const PagePrintResult printed = PrintPage(page.page, window.m_photoboothPrintCopies, &error);
        if (printed == PagePrintResult::Failed || printed == PagePrintResult::Waiting)
            problems += (problems.empty() ? wxString() : wxString(wxS("  "))) + error;
    }
    if (!problems.empty())
        ReportPrintProblem(window, problems);
}

}  // namespace

void CalvexaWin::TimerPrintHandOff()
{
    // The confirmation screen and the print system run the event loop; a
    // hand-off started inside them would take the same page again.
    static bool handingOff = false;
    if (handingOff)
        return;
    PrintedPage* page = g_photoboothPrintSlot.Peek();
    if (!page)
        return;
    handingOff = true;
    HandOff(*this, *page);
    handingOff = false;
    // Frees the page and lets the worker go on to its end.
    g_photoboothPrintSlot.Take();
}
