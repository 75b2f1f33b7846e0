// What Page Setup opens on and what the print data holds after it. The
// program keeps a custom paper in the print data in tenths of a millimetre,
// as the toolkit hands one back; the toolkit's dialog reads one in whole
// millimetres, and hands the paper it showed back under a name of its own or
// as a custom size cut down to whole tenths, so the same paper can come back
// in another form than it went in. And whether the printer's own paper is
// still to be read, which Page Setup's choice ends. Window-free; GUI thread
// (the toolkit's paper table).
#pragma once

#include "printing/printer_destinations.h"

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// The page-setup data the dialog opens on: the print data as it is (its
// custom paper in tenths of a millimetre) and the same paper in whole
// millimetres, the page-setup data's own unit (what the data held from the
// dialog before is not kept).
wxPageSetupDialogData PageSetupDataFor(const wxPrintData& printData);

// True when two papers (portrait or not, in tenths of a millimetre) are the
// same sheet: each side within a millimetre, the room the print system's
// names leave between a paper in points, millimetres and inches.
bool SamePaperSize(const wxSize& aTenthsMM, const wxSize& bTenthsMM);

// The print data after Page Setup: `before` is the print data it opened on,
// `openedOn` the printer the dialog opened on (empty for "Any Printer"),
// `handedBack` the print data the dialog left (printer, paper, orientation).
// Cancelled (`applied` false), it is `before`. Applied, it is `handedBack`,
// except that the printer stays `before`'s unless another was chosen in the
// dialog ("Any Printer" and the one it opened on leave it); that the same
// paper size as before (SamePaperSize) keeps the paper's id and exact size
// from `before`, and its PPD name (PaperPpdName) where the dialog names none
// (a paper of the same size under another name is another paper); and that
// another paper the toolkit's table lacks comes as the print system's size
// it was cut from.
wxPrintData PrintDataAfterPageSetup(const wxPrintData& before, const wxString& openedOn,
                                    const wxPrintData& handedBack, bool applied);

// The print data the dialog handed back, its paper's PPD name dropped where
// the dialog was left on `openedOn` (or "Any Printer") and that printer's
// PPD, `papers` (read before the dialog opened), does not offer it: a name
// the toolkit guessed is no paper of the printer's, and the paper is then
// taken by its size (PrintDataAfterPageSetup keeps the PPD name of the same
// size from before).
wxPrintData OfferedPaperOnly(const wxPrintData& handedBack, const wxString& openedOn, const PpdPapers& papers);

// What Page Setup says before it opens on "Any Printer" because the booth's
// printer is no longer in the print system.
wxString PageSetupPrinterGoneMessage(const wxString& printer);

// What Page Setup says when Apply was pressed on `printer`, picked in the
// dialog, before the dialog had its papers (PageSetupDialog::PapersNotListed),
// so that nothing was taken.
wxString PageSetupPapersNotListedMessage(const wxString& printer);

// The page-setup data kept after the dialog: `handedBack` with the print
// data `after` and its paper in whole millimetres.
wxPageSetupDialogData PageSetupDataAfter(const wxPageSetupDialogData& handedBack, const wxPrintData& after);

// The printer's paper while the print server has not said it. The program
// asks for it at start within a window's bound; a server that did not answer
// then (a booth restarted after a power cut, its print server coming up
// later) is asked again before a booth's page is laid out, until it answers.
// The operator's paper from Page Setup ends the asking and is never replaced.
class PrinterPaperReading {
public:
    // The server did not answer the question at start.
    void NotAnswered() { m_toRead = true; }
    // Page Setup applied a paper: it stands.
    void Chosen() { m_toRead = false; }
    // Page Setup was applied, turning the print data `before` into `after`
    // (PrintDataAfterPageSetup): a paper or orientation the operator changed
    // stands (Chosen); Apply with nothing changed is no choice, and the
    // printer's paper stays to be read.
    void PageSetupApplied(const wxPrintData& before, const wxPrintData& after);
    bool ToRead() const { return m_toRead; }

    struct Outcome {
        // The print data takes the paper found (ApplyPaperDefaults).
        bool apply = false;
        // Said once, when the asking ends: the paper found, or that the paper
        // pages are laid out on stands.
        wxString said;
    };
    // A later question's answer: `answered` false when the server did not
    // answer it in time (nothing changes: the paper is asked again at the
    // next page), else `found` as DestinationPaperDefaults gave it, with
    // `standingTenthsMM` the paper pages are laid out on now. Nothing once
    // the paper is known or chosen.
    Outcome Answer(bool answered, const PrinterPaperDefaults& found, const wxSize& standingTenthsMM);

private:
    bool m_toRead = false;
};

// What is said while the printer's paper could not be read: `why` is
// PrintServerSilentText or PrintServerFailureSentence (with " at start" at
// the start), `standingTenthsMM` the paper pages are laid out on meanwhile.
wxString PaperUnreadText(const wxString& why, const wxSize& standingTenthsMM);
