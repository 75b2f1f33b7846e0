// The File menu's "Printer Setup..." and "Page Setup...": the printer, paper
// and orientation that every later print job and page layout uses.
#include "app/calvexa_win.h"
#include "app/choice_list_dialog.h"
#include "printing/page_printing.h"
#include "printing/page_setup_dialog.h"
#include "printing/page_setup_rules.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "photobooth/print_problem.h"

#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace {

// A question of these commands to the print server is under way: another
// click is not asked again. Set on the GUI thread, cleared by the questions'
// worker once the answer is on its way (or the window has gone).
std::atomic<bool> g_asking{false};
// One of their dialogs is open: an answer that comes meanwhile (the window's
// event loop runs inside the dialog) opens no second one. GUI thread.
bool g_inDialog = false;

// Why the print server's printers are not known: empty when they are.
using NotListed = wxString;
using Clock = std::chrono::steady_clock;

// The busy cursor a question of these commands shows from the click until its
// answer is in (or its wait has ended), so that an operator waiting on a slow
// server sees that the program is asking. GUI thread.
bool g_busyCursor = false;

void ShowAsking()
{
    if (!g_busyCursor) {
        g_busyCursor = true;
        wxBeginBusyCursor();
    }
}

void AskingEnded()
{
    if (g_busyCursor) {
        g_busyCursor = false;
        wxEndBusyCursor();
    }
}

// What the print server said of its printers for a command.
struct PrintersAnswer {
    // Why its printers are not known: empty when they are.
    NotListed why;
    // The server went on sending but its answer did not finish within a
    // window's time, or it was still taking the question then: it answers,
    // too slowly for a window's question, so waiting for it to answer mends
    // nothing.
    bool tooSlow = false;
    std::vector<PrinterDestination> printers;
    // Asked for with them (AskPrintersThen's `papersOf`): the papers of the
    // PPD of the printer a job for that name goes to, in the same exchange,
    // or why they could not be read (empty when they were).
    PpdPapers papers;
    NotListed papersWhy;
    // The printer's paper, read in the same exchange where it was still to
    // be read when the question began (g_printerPaper): whether it was read,
    // and what was found (DestinationPaperDefaults).
    bool paperAsked = false;
    bool paperRead = false;
    PrinterPaperDefaults paper;
};

// What a command does with the print server's printers, or why they did not
// come.
using PrintersThen = std::function<void(const PrintersAnswer& answer)>;

// Asks the print server for its printers on the questions' worker, whose
// waits are a window's, and hands them to `then` on the GUI thread, or why
// they did not come (the server did not answer within a window's bound in
// all, however it went on sending, closed the connection...): the window
// answers meanwhile, under a busy cursor that `then` ends (AskingEnded).
// With `papers`, the papers of `papersOf`'s PPD come in the same exchange,
// and the printer's paper with them while it is still to be read. Asks
// nothing while an earlier question still waits.
void AskPrintersThen(CalvexaWin& window, PrintersThen then, bool papers = false,
                     const wxString& papersOf = wxString())
{
    if (g_asking.exchange(true))
        return;
    ShowAsking();
    const Clock::time_point until = PrintServerDeadline::WindowBoundFromNow();
    // A copy of its own, for the worker.
    const wxString printer(papersOf.wc_str());
    const bool paperToo = papers && g_printerPaper.ToRead();
    g_printServerQuestions.Start([&window, then, until, papers, printer,
                                  paperToo](const std::atomic<bool>& /*cancelled*/) {
        PrintersAnswer answer;
        bool answered = false;
        PrintServerFailure failure;
        {
            const PrintServerDeadline within(until);
            if (papers) {
                JobPrinter found;
                if (paperToo) {
                    PrintServerFailure paperFailure;
                    answer.paper = DestinationPaperDefaults(printer, &answered, &paperFailure, &found);
                    answer.paperAsked = true;
                    answer.paperRead = answered && !paperFailure.AnswerLost();
                } else {
                    found = ReadJobPrinter(printer);
                    answered = found.answered;
                }
                failure = found.listFailure;
                answer.printers = found.printers;
                answer.papers = found.papers;
                answer.papersWhy = PrintServerFailureSentence(found.papers.failure);
            } else {
                answer.printers = ListPrinterDestinations(&answered, &failure);
            }
        }
        // Made here: what this thread last asked tells a silence from a
        // reply that did not finish.
        answer.why = PrintServerNotToldText(answered, failure, PrintServerWait::Window);
        const PrintServerGiveUp gaveUp = LastPrintServerUnanswered().why;
        answer.tooSlow =
            !answered && (gaveUp == PrintServerGiveUp::Unfinished || gaveUp == PrintServerGiveUp::Taking);
        g_printServerQuestions.Deliver([&window, answer, then] {
            CallOnWindow(window, [answer, then] {
                if (g_inDialog)
                    AskingEnded();
                else
                    then(answer);
            });
        });
        g_asking = false;
    });
}

// Runs one of these commands' modal dialogs (or boxes) as `dialog` says.
void RunDialog(const std::function<void()>& dialog)
{
    g_inDialog = true;
    dialog();
    g_inDialog = false;
}

// The print server's printers did not come for a window's question: said in
// a box, as the answer to the operator's command.
void SayNotListed(CalvexaWin& window, const NotListed& why, const wxString& what)
{
    RunDialog([&window, &why, &what] {
        wxMessageBox(wxString::Format(wxS("%s: %s"), why, what), wxS("Calvexa for Mac"), wxOK | wxICON_WARNING,
                     &window);
    });
}

// The toolkit's page setup dialog, opened on `printer` (empty for "Any
// Printer"), whose PPD offers `papers` (none known for "Any Printer").
void RunPageSetup(CalvexaWin& window, const wxString& printer, const PpdPapers& papers = PpdPapers())
{
    if (!g_printData || !g_pageSetupData)
        return;
    const wxPrintData before = *g_printData;
    *g_pageSetupData = PageSetupDataFor(before);
    g_pageSetupData->GetPrintData().SetPrinterName(printer);
    PageSetupDialog dialog(&window, g_pageSetupData);
    bool ok = false;
    RunDialog([&dialog, &ok] { ok = dialog.ShowModal() == wxID_OK; });
    // A printer picked in the dialog whose papers it had not listed took
    // nothing: a paper picked from another printer's list is not its own.
    if (!dialog.PapersNotListed().empty()) {
        RunDialog([&window, &dialog] {
            wxMessageBox(PageSetupPapersNotListedMessage(dialog.PapersNotListed()), wxS("Calvexa for Mac"),
                         wxOK | wxICON_WARNING, &window);
        });
    }
    const wxPageSetupDialogData& result = dialog.GetPageSetupDialogData();
    // Left on the printer it opened on, or on "Any Printer", the print data
    // keeps its printer (or goes on following the default).
    // A paper the printer's PPD does not offer (a name the toolkit gave a
    // paper of its own) never goes on the pages.
    const wxPrintData after =
        PrintDataAfterPageSetup(before, printer, OfferedPaperOnly(result.GetPrintData(), printer, papers), ok);
    *g_printData = after;
    *g_pageSetupData = PageSetupDataAfter(result, after);
    // The operator's paper stands: a printer's paper read late never
    // replaces it (Apply with nothing changed chose none). A paper the
    // printer lacks is said as soon as the print
    // server has answered (once per printer and paper: the booth does not say
    // it again).
    if (ok) {
        g_printerPaper.PageSetupApplied(before, after);
        CheckPrinterPaper(window);
    }
}

}  // namespace

void CalvexaWin::OnPrintSetupMenuClick(wxCommandEvent& /*event*/)
{
    if (!g_printData)
        return;
    // The toolkit's print dialog on this platform prints instead of choosing,
    // so the printer is picked from the print system's list, asked for on a
    // worker.
    AskPrintersThen(*this, [this](const PrintersAnswer& answer) {
        const NotListed& why = answer.why;
        const std::vector<PrinterDestination>& printers = answer.printers;
        AskingEnded();
        if (!g_printData)
            return;
        if (!why.empty()) {
            SayNotListed(*this, why,
                         answer.tooSlow ? _("it answers too slowly for its printers to be listed. Try again once the "
                                            "connection to it is faster.")
                                        : _("its printers cannot be listed. Try again once it answers."));
            return;
        }
        if (printers.empty()) {
            RunDialog([this] {
                wxMessageBox(_("No printer is set up. Add a printer in the system's printer settings."),
                             wxS("Calvexa for Mac"), wxOK | wxICON_INFORMATION, this);
            });
            return;
        }
        wxArrayString names;
        for (const PrinterDestination& printer : printers)
            names.Add(printer.name);
        ChoiceListDialog dialog(this, _("Photobooth pages and test pages are printed on:"), _("Printer Setup"), names);
        dialog.SetSelection(InitialPrinterChoice(printers, g_printData->GetPrinterName()));
        bool ok = false;
        RunDialog([&dialog, &ok] { ok = dialog.ShowModal() == wxID_OK; });
        if (ok && dialog.GetSelection() >= 0 && g_printData) {
            g_printData->SetPrinterName(names[dialog.GetSelection()]);
            CheckPrinterPaper(*this);
        }
    });
}

void CalvexaWin::OnPageSetupMenuClick(wxCommandEvent& /*event*/)
{
    if (!g_printData || !g_pageSetupData)
        return;
    // The toolkit's dialog opens on the printer its print data names, with
    // that printer's papers, and on "Any Printer" with a short list of its
    // own for none: print data that follows the print system's default names
    // the printer its jobs go to. A printer the print system no longer has
    // is said, and the dialog opens on "Any Printer", which is what it shows
    // then. The printers are asked for on a worker, and the printer's papers,
    // its PPD's, with them: a dialog that could not list them would open on
    // a paper the toolkit guessed from the paper's name (a printer lists one
    // size bordered and borderless), so it does not open on that printer,
    // and why is said.
    const wxString chosenAtClick = g_printData->GetPrinterName();
    AskPrintersThen(
        *this,
        [this](const PrintersAnswer& answer) {
            const NotListed& why = answer.why;
            if (!g_printData || !g_pageSetupData) {
                AskingEnded();
                return;
            }
            const wxString chosen = g_printData->GetPrinterName();
            if (!why.empty() && chosen.empty()) {
                AskingEnded();
                SayNotListed(*this, why,
                             answer.tooSlow ? _("it answers too slowly for Page Setup to find the default printer "
                                                "and its papers. Try again once the connection to it is faster.")
                                            : _("Page Setup cannot find the default printer. Try again once it "
                                                "answers, or choose a printer with Printer Setup."));
                return;
            }
            // Without the list, a chosen printer cannot be told gone, nor
            // its papers read.
            const wxString printer = why.empty() ? ResolvePrinter(answer.printers, chosen) : chosen;
            const NotListed papersWhy = why.empty() ? answer.papersWhy : why;
            if (!printer.empty() && !papersWhy.empty()) {
                AskingEnded();
                SayNotListed(*this, papersWhy,
                             wxString::Format(why.empty() || !answer.tooSlow
                                                  ? _("Page Setup cannot read the papers of the printer \"%s\". "
                                                      "Try again once it answers.")
                                                  : _("it answers too slowly for Page Setup to read the papers of "
                                                      "the printer \"%s\". Try again once the connection to it is "
                                                      "faster."),
                                              printer));
                return;
            }
            // A printer's paper the server did not say at start came with
            // them, so that the dialog opens on it.
            if (answer.paperAsked) {
                const PrinterPaperRead read = TakePrinterPaperRead(answer.paperRead, answer.paper, why, nullptr);
                if (!read.said.empty())
                    ReportPrintProblem(*this, read.said);
            }
            AskingEnded();
            if (!chosen.empty() && printer.empty()) {
                RunDialog([this, &chosen] {
                    wxMessageBox(PageSetupPrinterGoneMessage(chosen), wxS("Calvexa for Mac"), wxOK | wxICON_WARNING,
                                 this);
                });
            }
            RunPageSetup(*this, printer, printer.empty() ? PpdPapers() : answer.papers);
        },
        true, chosenAtClick);
}
