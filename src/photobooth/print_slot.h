// The one place where a composed print page waits for the GUI thread.
//
// The composition worker publishes a page (an image, never a bitmap: bitmaps
// live on the GUI thread only) together with the path of its JPEG copy, then
// waits until the slot is empty again. The main window's timer takes the page,
// confirms, saves and prints it on the GUI thread. Thread-safe.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct JobPrinter;

// A caption the page still needs. Text drawing needs a drawing context and a
// font, which belong to the GUI thread, so the worker leaves the captions to
// DrawPageCaptions (print_compose.h) there. Plain values only: no wxFont or
// wxColour crosses threads.
struct PageCaption {
    wxString text;      // tags already replaced
    wxString font;      // the font's native description (wxFont::GetNativeFontInfoDesc)
    unsigned char red = 0, green = 0, blue = 0;
    int x = 0;          // top-left corner of the first line, page pixels
    int y = 0;
    bool centre = false;
    int angle = 0;      // degrees clockwise
};

struct PrintedPage {
    wxImage page;       // W x H at the printer's resolution (300 ppi)
    wxString copyPath;  // where the JPEG copy goes; empty when no copy is made
    // The page's own file name (its JPEG copy's, or the one it would have):
    // the print job's title, so the operator finds it in the printer's queue.
    wxString fileName;
    // Drawn over the page, in order, by DrawPageCaptions before the page is
    // shown, saved or printed; empty once drawn.
    std::vector<PageCaption> captions;
    // Laid out while the printer's paper could not be read
    // (PrintJobInput::paperUnreadWhy, not empty): its paper may not be the
    // printer's.
    wxString paperUnreadWhy;
    // PrintJobInput::printer and guestLetGo.
    std::shared_ptr<const JobPrinter> printer;
    bool guestLetGo = false;
    // PrintJobInput::waitRecord and waitingPage.
    std::shared_ptr<wxString> waitRecord;
    std::uint64_t waitingPage = 0;
};

class PrintPageSlot {
public:
    // Worker side: hands a page over. A page already waiting is replaced
    // (it cannot happen while every worker waits for its own page to go).
    void Publish(std::unique_ptr<PrintedPage> page)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_page = std::move(page);
    }

    // GUI side: takes the waiting page, or null. Wakes the waiting worker.
    std::unique_ptr<PrintedPage> Take()
    {
        std::unique_ptr<PrintedPage> page;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            page = std::move(m_page);
        }
        m_emptied.notify_all();
        return page;
    }

    // Worker side: hands the page over once the slot is empty, so that a
    // second worker (a reprint) never replaces a page still waiting. Gives up,
    // keeping the page, when `cancelled` answers true (asked every 100 ms).
    // True when published.
    bool PublishWhenEmpty(std::unique_ptr<PrintedPage>& page, const std::function<bool()>& cancelled)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_page) {
            if (cancelled && cancelled())
                return false;
            m_emptied.wait_for(lock, std::chrono::milliseconds(100));
        }
        m_page = std::move(page);
        return true;
    }

    // GUI side: the waiting page, left in the slot so that its worker keeps
    // waiting until Take; null when the slot is empty. Only the GUI thread
    // empties the slot and a worker publishes only into an empty one, so the
    // page stays valid and untouched by other threads until the caller's Take.
    PrintedPage* Peek() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_page.get();
    }

    bool IsEmpty() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_page;
    }

    // Worker side: waits at most `timeout` for the slot to be emptied.
    // Returns true when it is empty.
    bool WaitUntilEmpty(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_emptied.wait_for(lock, timeout, [this] { return !m_page; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_emptied;
    std::unique_ptr<PrintedPage> m_page;
};

// The program's one slot.
extern PrintPageSlot g_photoboothPrintSlot;

// Start of the minimum processing time of the print under way, in whole
// seconds of the clock: set by the composition worker when it starts (to when
// the processing screen came up), moved forward by the GUI side when the
// guest confirms the print. The processing screen's wait for the print
// server counts from its end too (ProcessingWaits).
extern std::atomic<std::time_t> g_startPrintingTime;
