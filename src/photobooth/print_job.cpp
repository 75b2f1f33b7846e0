// The main window's side of the print page composition: the copy of the
// settings a print job works from, starting a job, and the job's end on the
// GUI thread.
#include "app/calvexa_win.h"
#include "printing/page_printing.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/page_setup_rules.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/page_output.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_problem.h"

#include <wx/event.h>
#include <wx/intl.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

CaptionSettings CaptionFrom(bool enable, const wxString& text, const wxFont& font,
                            const wxColour& colour, int left, int top, bool centre, int angle)
{
    CaptionSettings c;
    c.enable = enable;
    c.text = text;
    c.font = font.IsOk() ? font.GetNativeFontInfoDesc() : wxString();
    if (colour.IsOk()) {
        c.red = colour.Red();
        c.green = colour.Green();
        c.blue = colour.Blue();
    }
    c.leftMM = left;
    c.topMM = top;
    c.centre = centre;
    c.angle = angle;
    return c;
}

// The print's copy of everything the job reads. GUI thread.
PrintJobInput PrintInputFromWindow(CalvexaWin& w)
{
    PrintJobInput in;
    in.output = w.m_photoboothOutput;
    in.page = PageGeometryForPrintData(g_printData);
    in.imageDir = w.PhotoboothFolder();
    in.customLayout = w.m_photoboothCustomLayout;
    in.grid.m_numberOfPhotoboothImages = w.m_numberOfPhotoboothImages;
    in.grid.m_photoboothNumberOfColumns = w.m_photoboothNumberOfColumns;
    in.grid.m_photoboothNumberOfRows = w.m_photoboothNumberOfRows;
    in.grid.m_photoboothBorderInMM = w.m_photoboothBorderInMM;
    in.grid.m_photoboothRotateToFitPaper = w.m_photoboothRotateToFitPaper;
    in.grid.m_photoboothRepeatToFillEmptyCols = w.m_photoboothRepeatToFillEmptyCols;
    in.grid.m_photoboothCropToFit = w.m_photoboothCropToFit;
    in.slots = w.m_photoboothCustomLayoutSlots;
    in.bw = w.m_photoboothBW;
    in.sharpening = w.m_photoboothEnableSharpening ? w.m_photoboothSharpeningAmount : 0;
    in.greenscreen = static_cast<const GreenscreenParams&>(w);
    const int n = w.m_numberOfPhotoboothImages;
    if (n > 0) {
        in.photos = w.m_images.LastPathnames(static_cast<size_t>(n));
        const size_t count = w.m_images.Count();
        if (count > 0)
            in.firstPhoto = w.m_images[count - in.photos.size()];
    }
    in.cameraConnected = w.m_camera != nullptr;
    in.host = w.Snapshot();
    in.addCaptions = w.m_photoboothAddCaptions;
    in.captions[0] = CaptionFrom(w.m_photoboothCaption1Enable, w.m_photoboothCaption1Text,
                                 w.m_photoboothCaption1Font, w.m_photoboothCaption1Colour,
                                 w.m_photoboothCaption1LeftOffset, w.m_photoboothCaption1TopOffset,
                                 w.m_photoboothCaption1Center, w.m_photoboothCaption1Angle);
    in.captions[1] = CaptionFrom(w.m_photoboothCaption2Enable, w.m_photoboothCaption2Text,
                                 w.m_photoboothCaption2Font, w.m_photoboothCaption2Colour,
                                 w.m_photoboothCaption2LeftOffset, w.m_photoboothCaption2TopOffset,
                                 w.m_photoboothCaption2Center, w.m_photoboothCaption2Angle);
    in.minProcessingSeconds = w.m_photoboothMinProcessingDuration;
    in.waitForPhotoDisplay = w.m_fullScreenDlg != nullptr && w.m_photoboothConfirmPrinting;
    return in;
}

// Starts the composition of the page `input` describes. GUI thread.
void ComposePage(CalvexaWin& window, PrintJobInput input)
{
    PrintJobEnv env;
    env.now = [] { return std::time(nullptr); };
    env.photoOnDisplay = [&window] { return window.m_photoboothDisplayCountdown.load() > 0; };
    env.slot = &g_photoboothPrintSlot;
    // The window outlives every job: its destructor joins them before its
    // members go, and PostCameraEvent drops what arrives after it closed. A
    // page whose guest was let go gave its printing mark back then.
    if (!input.guestLetGo)
        env.ended = [&window] { CallOnWindow(window, [&window] { PrintingEnded(window); }); };
    // A page that could not be made is said, and no longer waits as its
    // photos; one on its way to the print server is lost to it.
    env.failed = [&window, record = input.waitRecord, id = input.waitingPage](const wxString& text) {
        if (record)
            g_pageWriter.Start([record](const std::atomic<bool>& /*cancelled*/) { RemovePageWaitRecord(*record); });
        TellOnWindow(window, text, [&window, text, id] {
            ReportPrintProblem(window, text);
            if (id != 0)
                PageOnItsWayEnded(window, id, PageEnd::Lost, text);
        });
    };
    // A refused decoration or overlay: the page goes on without it.
    env.notice = [&window](const wxString& text) {
        CallOnWindow(window, [&window, text] { ReportPageNotice(window, text); });
    };
    g_photoboothPrintJobs.Start(std::move(input), std::move(env));
}

// From the session's end until its page is on disk, the page is what it is
// made from: a record of its photos in the wait folder lets a start after a
// kill (while the page waits for its paper or is composed) tell it. Written
// on the page writer, which later writes the page itself, naming each file
// it writes it as in the record first, and then removes the record (or keeps
// it as its copy's), so that no disk holds the guest's screen. GUI thread.
void RecordPagePhotos(PrintJobInput& input)
{
    auto record = std::make_shared<wxString>();
    input.waitRecord = record;
    g_pageWriter.Start([record, photos = input.photos](const std::atomic<bool>& /*cancelled*/) {
        *record = WritePageWaitRecord(PageWaitRecord::Photos, photos);
    });
}

// Asks for the printer's paper on the print worker for the pages that wait
// for it, and again while pages that joined a read under way are left
// without it (ProcessingWaits::PaperRead). GUI thread.
void AskForPaper(CalvexaWin& window)
{
    ReadPrinterPaperThen(window, g_pagePrintQueue, [&window](const PrinterPaperRead& read) {
        if (BoothSequenceOf(window).Processing().PaperRead({read.why, read.printer}, ProcessingWaits::Clock::now()))
            AskForPaper(window);
    });
}

// A page laid out while the printer's paper is still to be read waits for
// the read as what it is made of, `waiting` (its photos, on disk, and
// settings; nothing else of the page exists yet): the guest as long as the
// processing screen waits for the print server, the page itself in the
// background after that, however long the read goes on; it is on its way to
// the print server meanwhile, and counted with the pages that wait for it.
// It is then laid out on the paper read; only a read that ends without the
// paper leaves it on the paper there is, not sent, said by why the read
// ended. One read serves every page that waits for it; a page that joined it
// late asks once more, within its own cap. GUI thread.
void AwaitPaperRead(CalvexaWin& window, std::shared_ptr<PrintJobInput> waiting)
{
    ProcessingWaits& processing = BoothSequenceOf(window).Processing();
    // Meanwhile the page is what it is made from, its photos, recorded as
    // such since the session ended (RecordPagePhotos).
    const ProcessingWaits::Id hold =
        HoldProcessingScreen(window, waiting->processingStarted, [&window, waiting](bool timeUp) {
            if (!timeUp)
                return;
            // The guest goes; the page waits on, holding no mark of the booth's.
            waiting->guestLetGo = true;
            PrintingEnded(window);
            TellPages(window, BoothSequenceOf(window).PagesWaiting().LeftWaiting(waiting->waitingPage));
        });
    // The hold's id names the page on its way, known before its time can be
    // up.
    waiting->waitingPage = hold;
    TellPages(window, BoothSequenceOf(window).PagesWaiting().Queued(hold));
    const auto capEnd = ProcessingWaits::Clock::now() + std::chrono::milliseconds(CurrentPrintServerWaits().capMs);
    const bool ask =
        processing.WaitForPaper(hold, capEnd, [&window, waiting](const ProcessingWaits::PaperAnswer& read) {
            waiting->page = PageGeometryForPrintData(g_printData);
            waiting->paperUnreadWhy = read.unread;
            waiting->printer = read.printer;
            if (!read.unread.empty())
                BoothSequenceOf(window).PagesWaiting().LaidOutUnread(waiting->waitingPage);
            ComposePage(window, std::move(*waiting));
        });
    if (ask)
        AskForPaper(window);
}

} // namespace

void CalvexaWin::PrintPhotoBoothImages()
{
    auto input = std::make_shared<PrintJobInput>(PrintInputFromWindow(*this));
    if (input->photos.empty()) {
        // A page of decorations alone would waste a sheet of photo paper.
        ReportPrintProblem(*this, _("There are no photos to print."));
        return;
    }
    ++m_photoboothPrinting;
    if (m_fullScreenDlg && m_photoboothDisplayCountdown <= 1)
        m_fullScreenDlg->PhotoboothImage(PhotoboothFolder() + _("/processing.jpg"), true);
    input->processingStarted = std::time(nullptr);
    const PageOutputPlan plan = PlanPageOutput(input->output);
    if (plan.print || plan.saveCopy)
        RecordPagePhotos(*input);

    // A printer's paper the print server did not say at start is asked for
    // on the print worker before the page is laid out on a paper (behind the
    // pages still going out); the photos and settings stay those of now.
    if (plan.print && g_printerPaper.ToRead() && g_printData) {
        AwaitPaperRead(*this, std::move(input));
        return;
    }
    input->page = PageGeometryForPrintData(g_printData);
    ComposePage(*this, std::move(*input));
}

void ReadAheadBoothPictures(CalvexaWin& window)
{
    PrintJobInput input = PrintInputFromWindow(window);
    if (input.output == OUTPUT_NONE)
        return;
    // GUI thread only.
    static wxString last;
    const wxString stamp = wxString::Format("%d %d %d %d\n", input.page.widthPx, input.page.heightPx,
                                            input.customLayout ? 1 : 0, input.grid.m_photoboothNumberOfColumns)
                           + input.imageDir + "\n" + PagePicturesStamp(input.imageDir);
    if (stamp == last)
        return;
    last = stamp;
    g_photoboothPrintJobs.StartWork([&window, input = std::move(input)](const std::atomic<bool>& cancelled) {
        std::vector<wxString> notices;
        ReadAheadPagePictures(input, [&cancelled] { return cancelled.load(std::memory_order_relaxed); }, &notices);
        if (cancelled)
            return;
        for (const wxString& notice : notices)
            CallOnWindow(window, [&window, notice] { ReportPageNotice(window, notice); });
    });
}

void CalvexaWin::ReprintPhotoboothPhotos()
{
    if (!m_busy && m_photoboothShotsRemaining < 0)
        PrintPhotoBoothImages();
}

void FullScreenHooks::PrintPhotoBoothImages()
{
    if (m_window.m_mainWindow && m_window.m_mainWindow->m_fullScreenDlg == &m_window)
        m_window.m_mainWindow->PrintPhotoBoothImages();
}
