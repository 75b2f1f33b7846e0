// The size of the printed page, worked out from the paper and orientation of
// the print data alone: no printer device context is made for it (on GTK one
// made outside a print job is unusable and reports a resolution of its own).
// Window-free; any thread may call these on a print data it owns.
#pragma once

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/mstream.h>

// Every page is composed, laid out and printed at this resolution.
constexpr int kPrintPixelsPerInch = 300;

// Sides larger than this (about 90 m at 300 pixels per inch) are cut to it, so
// that a page's sums stay far inside 32 bits.
constexpr int kPageSideLimitPx = 1 << 20;

// A page of more pixels than this (about A0 at 300 pixels per inch, 450 MB
// as RGB) is not made: no paper a booth prints on comes near it.
constexpr long long kPageMaxPixels = 10000LL * 15000;

struct PageGeometry
{
    // The paper rectangle in printer pixels, origin at the paper's top-left corner.
    int widthPx = 0;
    int heightPx = 0;
    // Pixels per inch, across and down.
    wxSize ppi{kPrintPixelsPerInch, kPrintPixelsPerInch};
    // The paper in whole millimetres (rounded), across and down; never 0.
    int widthMM = 0;
    int heightMM = 0;
};

// The page of a paper given in tenths of a millimetre, portrait (width across),
// turned for landscape. A side of 0 or less counts as 1 tenth of a millimetre.
PageGeometry PageGeometryForPaperSize(const wxSize& tenthsMM, wxPrintOrientation orientation);

// The paper the print system uses when the print data names none: Letter where
// the locale's paper is Letter, A4 everywhere else. Tenths of a millimetre.
wxSize DefaultPaperSizeTenthsMM();

// The page of a paper id; wxPAPER_NONE (or an id the paper table does not know)
// takes customTenthsMM when both its sides are above 0, else the default paper.
// The custom size is in tenths of a millimetre, the unit the toolkit's page
// setup keeps a paper in that its table lacks (4 x 6 in is 1016 x 1524).
PageGeometry PageGeometryForPaper(wxPaperSize paperId, const wxSize& customTenthsMM,
                                  wxPrintOrientation orientation);

// The print data's paper as the toolkit's printing wants it handed in: a
// custom paper in whole millimetres (it keeps it in tenths, but reads
// millimetres when it starts a job; the print system then matches a close
// named paper such as 4 x 6 in). Named papers and orientation stay as they are.
wxPrintData PrintDataForToolkitJob(const wxPrintData& printData);

// The page of the print data's paper and orientation; null data gives the
// default paper, portrait.
PageGeometry PageGeometryForPrintData(const wxPrintData* printData);

// The print data's paper, portrait, in tenths of a millimetre: a named
// paper's size, a custom one snapped to the print system's paper it was cut
// from, else the default paper. Null data gives the default paper.
wxSize PaperSizeForPrintData(const wxPrintData* printData);

// The page as a JPEG of quality 97 marked kPrintPixelsPerInch, the one
// encoding of a page for its copy and its print. Sets the image's save
// options (cheap only while no other wxImage shares its data). False when it
// cannot be encoded. Any thread, for an image no other thread touches.
bool EncodePageJpeg(wxImage& page, wxMemoryOutputStream& jpeg);
