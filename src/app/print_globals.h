// The print settings shared by all printing of the program.
#pragma once

class wxPageSetupDialogData;
class wxPrintData;

// Every printer device context and print dialog is made on this; created at
// start-up, deleted at exit, null outside that. GUI thread.
extern wxPrintData* g_printData;
// The Page Setup command's data; created and deleted with g_printData.
extern wxPageSetupDialogData* g_pageSetupData;
