// What Page Setup opens on and what the print data holds after it. The
// program keeps a custom paper in the print data in tenths of a millimetre,
// as the toolkit hands one back; the toolkit's dialog reads one in whole
// millimetres, and hands the paper it showed back under a name of its own or
// as a custom size cut down to whole tenths, so the same paper can come back
// in another form than it went in. Window-free; GUI thread (the toolkit's
// paper table).
#pragma once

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

// What Page Setup says before it opens on "Any Printer" because the booth's
// printer is no longer in the print system.
wxString PageSetupPrinterGoneMessage(const wxString& printer);

// The page-setup data kept after the dialog: `handedBack` with the print
// data `after` and its paper in whole millimetres.
wxPageSetupDialogData PageSetupDataAfter(const wxPageSetupDialogData& handedBack, const wxPrintData& after);
