// How a print reaches its end on the GUI thread, and how one that does not
// happen reaches the operator.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

class CalvexaWin;
class WorkerQueue;
struct PagesTold;
enum class PageEnd;
struct PrinterPaperRead;
class wxString;

// Says `text` once on the kiosk's status line (while the photobooth runs),
// on the main window's status line, and on stderr for later. GUI thread.
void ReportPrintProblem(CalvexaWin& window, const wxString& text);

// A page's notice (a picture of the folder refused, a photo not whole on the
// page) as ReportPrintProblem says it, but while the photobooth runs on
// stderr only the first time in its run: the kiosk may have said the same
// file's refusal already. GUI thread.
void ReportPageNotice(CalvexaWin& window, const wxString& text);

// The print server did not answer a question (`text` says what became of
// it: a paper's check, a list): the first time since it last answered as
// ReportPrintProblem says it; later, on the kiosk's line and the status line
// only, not on stderr again. A page's end is said in full every time, not
// this way. GUI thread.
void ReportPrintServerSilent(CalvexaWin& window, const wxString& text);

// Runs `call` on the GUI thread, from the window's event queue; dropped once
// the window has closed. The print's workers reach the window only this way.
// Any thread.
void CallOnWindow(CalvexaWin& window, std::function<void()> call);

// CallOnWindow for a call that tells the operator something of a page that
// is said nowhere else (its end, where it is kept, that it was lost):
// `unsaid`, the same in one line, goes on stderr when the window closes
// before the call has run. Any thread.
void TellOnWindow(CalvexaWin& window, const wxString& unsaid, std::function<void()> call);

// Asks the print server on a worker (g_printServerQuestions) whether the
// printer of the shared print data has its paper, and returns at once. What
// it finds is said when the answer comes: a paper the printer lacks as
// ReportPrintProblem says it (once per printer and paper, wherever it is
// found first), a server that did not answer as ReportPrintServerSilent
// does. GUI thread.
void CheckPrinterPaper(CalvexaWin& window);

// Reads the printer's paper again, on `queue`'s worker within its bound,
// when it could not be read so far (g_printerPaper), and runs `then` on the
// GUI thread once it is known or the server did not answer (`then` gets
// PaperUnreadText then, else nothing); at once when it is known already.
// What the answer finds is said once, after what became of the pages laid
// out before it on the paper there was (WaitingPagesCount::PaperFound). A
// window's question passes its end, `until` (PrintServerDeadline). GUI
// thread.
void ReadPrinterPaperThen(CalvexaWin& window, WorkerQueue& queue,
                          std::function<void(const PrinterPaperRead& read)> then,
                          std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

// Holds the window's processing screen (ProcessingWaits) for a part of a
// page that waits on the print server, until the part ends or the print
// worker's bound has passed after the minimum processing time that began at
// `started` (ProcessingTimeUp); `letGo` as ProcessingWaits::Hold says. The
// main timer's tick lets go of the parts whose time is up. GUI thread.
std::uint64_t HoldProcessingScreen(CalvexaWin& window, std::time_t started, std::function<void(bool timeUp)> letGo);

// What is told of the pages that wait for the print server (WaitingPagesCount):
// news (a wait's start, its end) as a problem is, on stderr too; a count
// brought up to date in place of the last on the kiosk's line and on the
// status line only. GUI thread.
void TellPages(CalvexaWin& window, const PagesTold& told);

// The booth's page `page`, on its way to the print server, has ended as
// `end` says: told with the pages that wait (TellPages), and what a read of
// the paper found that waited for it said after it. `said`, what was said of
// the page's own end, stays on the status line over what is told of the
// pages. GUI thread.
void PageOnItsWayEnded(CalvexaWin& window, std::uint64_t page, PageEnd end);
void PageOnItsWayEnded(CalvexaWin& window, std::uint64_t page, PageEnd end, const wxString& said);

// Asks, on the window's questions' worker (g_printServerQuestions), for the
// record of each page that may still print whose question is due
// (PagesLeftToServer), and says once, when it comes, how the page ended,
// where the record tells it. The main timer calls it at each tick. GUI
// thread.
void FollowPagesLeftToServer(CalvexaWin& window);

// One part of a print (its composition, its hand-over to the printer) has
// ended, or the processing screen has stopped waiting for it
// (HoldProcessingScreen): it gives its printing mark back, and the last to
// end shows the ready screen unless a sequence has started meanwhile. GUI
// thread.
void PrintingEnded(CalvexaWin& window);

// Reads the photobooth folder's page pictures ahead on a print worker
// (ReadAheadPagePictures) unless they, the page and its layout are as they
// were the last time: the booth calls it whenever its ready screen comes up,
// so a decoration is decoded when the booth starts or the file changes, not
// while a guest waits for the page. What is refused is said once. GUI thread.
void ReadAheadBoothPictures(CalvexaWin& window);
