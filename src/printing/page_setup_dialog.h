// The toolkit's Page Setup dialog (GTK's own), opened on the printer, paper
// and orientation of its page-setup data. GTK's dialog lists a printer's
// papers only once it has asked the print system for them, and then chooses
// that printer's default paper; this one chooses the paper it was given
// again at that moment (of a printer's papers of one size, the one of the
// print data's PPD name), so the dialog shows it and Apply with nothing
// changed hands it back, with the PPD name of the paper chosen
// (PaperPpdName; none where the dialog shows "Any Printer", whose papers are
// the toolkit's own). The data keeps a custom paper in tenths of a millimetre
// before and after (the dialog reads it in whole millimetres).
#pragma once

#include <wx/gtk/print.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <utility>

class PageSetupDialog : public wxGtkPageSetupDialog {
public:
    PageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data);

    // wxID_OK for Apply, else wxID_CANCEL. GUI thread.
    int ShowModal() override;

    // The printer picked in the dialog whose papers it had not listed when
    // Apply was pressed, which then took nothing (ShowModal gave
    // wxID_CANCEL); empty when there was none. The toolkit's own dialog
    // (SetPageSetupWithoutGtkCalls) does not tell.
    const wxString& PapersNotListed() const { return m_papersNotListed; }

private:
    wxWindow* m_owner;
    wxString m_papersNotListed;
};

// What the dialog shows once it has the paper it opens with among its
// printer's papers (or at once, on "Any Printer").
struct PageSetupShown {
    wxString printer;  // empty for "Any Printer"
    wxString paper;    // the paper's name in the dialog's list ("5x7")
    std::string ppdName;  // its PPD name ("4x6.Borderless"), empty for none
    // The paper, portrait, in millimetres.
    double widthMM = 0;
    double heightMM = 0;
    wxPrintOrientation orientation = wxPORTRAIT;
};

// How a test answers the dialog: the printer named `formatFor` picked in
// "Format for" first where it is set (and, with `afterItsPapers`, the rest
// done once the dialog has asked the print system for that printer's papers,
// whether they came or not; else at once), the paper of PPD name `paper`
// picked from the list where it is set, the page turned to `turnTo` (as its
// orientation buttons do) where `turn` is set, then `button` (wxID_OK for
// Apply, wxID_CANCEL) pressed.
struct PageSetupAnswer {
    PageSetupAnswer(int pressed = wxID_CANCEL, bool turnFirst = false, wxPrintOrientation to = wxPORTRAIT,
                    std::string pick = std::string())
        : button(pressed), turn(turnFirst), turnTo(to), paper(std::move(pick))
    {
    }
    int button;
    bool turn;
    wxPrintOrientation turnTo;
    std::string paper;
    std::string formatFor;
    bool afterItsPapers = false;
};

// Test seam: answers the real dialog, once it shows what it opens with,
// instead of the user; an empty function puts the user back. GUI thread.
using PageSetupTester = std::function<PageSetupAnswer(const PageSetupShown&)>;
void SetPageSetupTester(PageSetupTester tester);

// Test seam: the dialog goes the way it goes where GTK's calls are not found
// (the toolkit's own dialog, which the tester above does not answer). GUI
// thread.
void SetPageSetupWithoutGtkCalls(bool without);
