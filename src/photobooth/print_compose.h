// Composition of the photobooth's print page, and the print job that runs it
// on a worker thread: decorations, photos (grid or custom boxes) with their
// effects, the page overlay and the captions that the GUI thread still draws,
// then the hand-off through g_photoboothPrintSlot and the minimum processing
// time.
//
// Everything here but DrawPageCaptions is window-free: the job works from a
// PrintJobInput copied when the print starts and reads no window, no camera
// and no live list.
#pragma once

#include "camera/camera_host.h"
#include "imaging/exif.h"
#include "imaging/jpeg_decode.h"
#include "imaging/stop_check.h"
#include "layouts/custom_layout_slot.h"
#include "layouts/page_geometry.h"
#include "layouts/photo_placement.h"
#include "photobooth/greenscreen_params.h"
#include "photobooth/print_slot.h"
#include "photobooth_settings/photobooth_choices.h"

#include <wx/image.h>
#include <wx/string.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct JobPrinter;

// One caption's settings, as plain values.
struct CaptionSettings {
    bool enable = false;
    wxString text;
    wxString font;  // native font description
    unsigned char red = 0, green = 0, blue = 0;
    int leftMM = 0;
    int topMM = 0;
    bool centre = false;
    int angle = 0;
};

// Everything a print job reads, copied on the GUI thread when the print starts.
struct PrintJobInput {
    int output = OUTPUT_PRINT_ONLY;
    PageGeometry page;
    // The photobooth images folder as expanded (no "~" or "$NAME" left),
    // source of every decoration file.
    wxString imageDir;
    bool customLayout = false;
    // N and the grid's settings.
    GridLayoutSettings grid;
    CustomLayoutSlots slots;
    bool bw = false;
    // Sharpening amount, 0 for none.
    int sharpening = 0;
    GreenscreenParams greenscreen;
    // The page's photos, oldest first: the last N of the image list, fewer
    // when the list holds fewer.
    std::vector<wxString> photos;
    // The camera tags come from the first photo's record while a camera is
    // connected; otherwise only "{filename}" is replaced.
    bool cameraConnected = false;
    Exif firstPhoto;
    HostSnapshot host;
    bool addCaptions = false;
    std::array<CaptionSettings, 2> captions;
    int minProcessingSeconds = 0;
    // When the processing screen came up, in whole seconds of the clock: the
    // minimum processing time counts from there, not from the job's start,
    // so that a paper read before the page is laid out does not lengthen
    // it. 0: from the job's start.
    std::time_t processingStarted = 0;
    // The guest confirms the print in the full-screen window: the page is
    // handed over only once the last photo is no longer on display.
    bool waitForPhotoDisplay = false;
    // Not empty: `page` is the paper the program has while the printer's own
    // could not be read, and why, as the server's part of a sentence
    // (PrinterPaperRead::why): the page is not sent.
    wxString paperUnreadWhy;
    // What the read of the printer's paper the page waited for learnt of the
    // printer (PrinterPaperRead::printer): the page asks for it no more.
    std::shared_ptr<const JobPrinter> printer;
    // The guest was let go before the page was laid out (it waited for the
    // paper's read in the background): nobody confirms it or waits for it,
    // and it holds no processing time or printing mark of the booth's.
    bool guestLetGo = false;
    // The record of the page in the wait folder while it is its photos, from
    // the session's end (WritePageWaitRecord); it goes once the page is on
    // disk itself (or names its copy then, WritePageToWait), or will not be
    // made. Written, read and removed on the page
    // writer (g_pageWriter) only; null for a page that goes nowhere.
    std::shared_ptr<wxString> waitRecord;
    // The page among those on their way to the print server (WaitingPagesCount)
    // since it began to wait for its paper's read; 0 when it did not.
    std::uint64_t waitingPage = 0;
};

// ---- the page ----

// The decorations of the photobooth folder drawn onto the page (background
// tiles, footer, header and, for the grid, the side and middle strips), each
// at its own size and cut at the page's edges, and the photo area they leave.
// Missing or unloadable files are skipped.
PhotoArea DrawDecorations(wxImage& page, const wxString& imageDir, bool customLayout,
                          int columns);

// Copies the overlay onto the page at (0, 0) at its own size, composited by its
// transparency (a mask counts as transparency); cut at the page's edges.
void DrawPageOverlay(wxImage& page, const wxImage& overlay);

// The page's photo overlay: imageDir + "/image_overlay.png", else
// "/live_view_overlay.png"; invalid when neither loads.
wxImage LoadPhotoOverlay(const wxString& imageDir);
// The path of that overlay: the first of the two files that exists, else "".
wxString PhotoOverlayPath(const wxString& imageDir);

// Composes the page: white, decorations, photos, page overlay; the captions
// (with tags replaced, "{filename}" by fileName) are listed for
// DrawPageCaptions. Photos are decoded in parallel, each scaled while
// decoding; every picture of the folder is decoded only at the size it takes
// on the page and kept for the next pages (KeptPictureRegion,
// KeptPictureStretched). Never throws. A photo cut short is drawn as far as
// its file goes (with its effects), one that gives no picture leaves its
// place empty; the photos that are not whole on the page are said in one
// notice, their PhotoNotWholeMessage joined by "; ", added last to `notices`.
// A picture of the folder that is refused is skipped, its
// PictureRefusedMessage added to `notices` the first time. Null, with `error`
// saying why, when the page cannot be made (more than kPageMaxPixels, or no
// memory for it); null without an error once `stop` answers true: it is
// asked between bands of rows of every decode and drawing step (also on the
// decoding threads, at once), so a page of any size ends within a band's work.
std::unique_ptr<PrintedPage> ComposePrintPage(const PrintJobInput& input, const wxString& fileName,
                                              std::time_t now, const StopCheck& stop,
                                              wxString* error = nullptr,
                                              std::vector<wxString>* notices = nullptr);
// The same with the stop read from `cancelled`.
std::unique_ptr<PrintedPage> ComposePrintPage(const PrintJobInput& input, const wxString& fileName,
                                              std::time_t now,
                                              const std::atomic<bool>* cancelled = nullptr,
                                              wxString* error = nullptr);

// The operator's words for photo n of the page (1 for the oldest) at `path`
// that is not whole on it: what GetBitmapFromJpeg made of its file, and the
// path. Empty for a whole photo.
wxString PhotoNotWholeMessage(int n, const wxString& path, const JpegFileOutcome& outcome);

// Draws the page's remaining captions in their fonts and colours and empties
// the list. GUI thread (fonts and drawing contexts live there). Each caption
// goes through a bitmap of only its own bounds (CaptionBounds) inside the
// page, never of the whole page nor of a box around all of them (a caption
// at the top and one lower down would take most of an A0 page). Gives the
// parts of the page drawn on, one per caption that reaches the page, in the
// captions' order.
std::vector<wxRect> DrawPageCaptions(PrintedPage& page);

// The local time as the JPEG copy's name: "%Y%m%d_%H%M%S.jpg".
wxString PrintCopyStamp(std::time_t now);

// The folder the JPEG copies of a print started at `now` go to (ending in
// "/"): "prints/" in the download folder of that day.
wxString PrintCopyFolder(const HostSnapshot& host, std::time_t now);

// ---- reading ahead ----

// What the pictures of the photobooth folder that every page takes
// (decorations, page and photo overlays) are on disk: each one's name, size
// and modification time. Another value means a picture came, went or changed.
wxString PagePicturesStamp(const wxString& imageDir);

// Decodes what every page takes of the folder's pictures (the decorations'
// parts on the page, the page overlay) into the kept pictures, as composing a
// page without photos does, without making the page: the booth runs it on a worker
// when it starts and when a picture changes, so that no guest waits for a
// decoration's decoding. Refusals are added to `notices` as ComposePrintPage
// adds them (once per file). Ends within a band of rows once `stop` answers
// true.
void ReadAheadPagePictures(const PrintJobInput& input, const StopCheck& stop, std::vector<wxString>* notices);

// ---- the job ----

// What a job uses of the world.
struct PrintJobEnv {
    // The current time in whole seconds.
    std::function<std::time_t()> now;
    // Waits up to the given milliseconds; false when the job was cancelled.
    std::function<bool(unsigned ms)> sleep;
    // The last photo of the sequence is still on display.
    std::function<bool()> photoOnDisplay;
    // The job has ended (composed, handed over or not, minimum time waited):
    // the GUI thread takes the printing mark back and shows the ready screen.
    // Called on the job's thread, at its very end, also when cancelled.
    std::function<void()> ended;
    // The page could not be made: the job gives up with this text for the
    // operator (before `ended`). Called on the job's thread.
    std::function<void(const wxString&)> failed;
    // A picture of the photobooth folder was refused: the page goes on
    // without it, and the operator is told. Called on the job's thread.
    std::function<void(const wxString&)> notice;
    PrintPageSlot* slot = nullptr;
};

// The job's steps, on the calling thread: compose (not for output "none"),
// wait for the photo display when asked, publish into the empty slot, wait
// until the GUI side has taken the page (then give the freed memory back to
// the system), wait out the minimum processing time, report the end. A
// cancelled job stops within a band of rows of its composition, or at its
// next wait.
void RunPrintJob(const PrintJobInput& input, const PrintJobEnv& env,
                 const std::atomic<bool>& cancelled);

// The print jobs under way, each on its own thread. GUI thread.
class PrintJobs {
public:
    ~PrintJobs();

    // Starts a job. env.sleep is filled in with a wait that a cancel cuts
    // short when it is empty.
    void Start(PrintJobInput input, PrintJobEnv env);
    // Starts other work of the booth's pages (reading ahead) on a thread of
    // its own, cancelled and waited for as the jobs are.
    void StartWork(std::function<void(const std::atomic<bool>& cancelled)> work);
    // Jobs started and not yet ended.
    int Running() const;
    // Cancels every job and waits for them, at most timeoutMs; true when all
    // have ended (a composing job ends within a band of rows).
    bool CancelAndJoin(unsigned timeoutMs);

private:
    struct Job {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Reap();
    // `noThread` runs when no thread can be had (the work is then not done).
    void StartWork(std::function<void(const std::atomic<bool>& cancelled)> work, std::function<void()> noThread);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_cancelled{false};
    std::list<std::unique_ptr<Job>> m_jobs;
};

// The program's print jobs.
extern PrintJobs g_photoboothPrintJobs;
