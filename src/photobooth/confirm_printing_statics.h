// Settings of the print confirmation screen: one set for the whole program,
// kept in the preferences file and in photobooth profiles. The confirmation
// dialog class derives from this holder, so they read as
// CConfirmPrintingDlg::ms_... everywhere.
#pragma once

struct ConfirmPrintingStatics {
    // Seconds until the screen decides by itself; below 1 it never does.
    static int ms_photoboothPrintPreviewTimeout;
    // What it decides when the time runs out: print (true) or cancel (false).
    static bool ms_photoboothPrintPreviewTimeoutPrint;

    // Puts back the values the program starts with. GUI thread.
    static void SetDefaults();
};
