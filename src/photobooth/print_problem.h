// How a print that does not happen reaches the operator.
#pragma once

class CalvexaWin;
class wxString;

// Says `text` once on the kiosk's status line (while the photobooth runs),
// on the main window's status line, and on stderr for later. GUI thread.
void ReportPrintProblem(CalvexaWin& window, const wxString& text);
