/*
 * Defines the program-wide print data, page setup data and paper-reading state.
 */
#include "printing/print_globals.h"

#include "printing/page_setup_rules.h"

wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;
PrinterPaperReading g_printerPaper;
