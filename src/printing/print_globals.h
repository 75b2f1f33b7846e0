// The print settings shared by all printing of the program.
#pragma once

class PrinterPaperReading;
class wxPageSetupDialogData;
class wxPrintData;

// Every print dialog, and a printer device context only inside a print job, is
// made on this; the page's size comes from PageGeometryForPrintData on it
// (layouts/page_geometry.h). Created at start-up, deleted at exit, null
// outside that. GUI thread.
extern wxPrintData* g_printData;
// The Page Setup command's data; created and deleted with g_printData.
extern wxPageSetupDialogData* g_pageSetupData;
// Whether g_printData's paper is still to be read from the printer (the
// print server did not answer at start). GUI thread.
extern PrinterPaperReading g_printerPaper;
