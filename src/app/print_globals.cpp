/*
 * Holds the two print-settings pointers, null until start-up creates them.
 */
#include "app/print_globals.h"

wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;
