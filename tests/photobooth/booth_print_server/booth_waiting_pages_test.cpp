// A booth whose print server takes its pages slowly: once the processing
// screen has waited its time, the next guest may start, the refusal that
// said the print held the booth goes, and the operator is told how many pages
// wait for the server, once, and again how they ended.
#include "photobooth/booth_window/booth_fixture.h"

#include "common/rescued_pages.h"
#include "common/scoped_print_server.h"

#include "printing/page_printing.h"
#include "printing/print_server.h"
#include "camera/shot_rescue.h"
#include "photobooth/page_output.h"
#include "photobooth/photobooth_entry.h"

#include <wx/file.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A printer whose print server takes each page only once the test lets it:
// neither silent nor failing, only slow; or, with `result` Unanswered, one
// that then does not answer for it.
class HeldPrintServer : public PagePrintBackend {
public:
    explicit HeldPrintServer(PagePrintResult result = PagePrintResult::Printed) : m_result(result)
    {
        SetPagePrintBackend(this);
    }
    ~HeldPrintServer() override
    {
        Release(1000);
        g_pagePrintQueue.WaitIdle(60000);
        SetPagePrintBackend(nullptr);
    }

    JobPrinter LookUp(const PagePrintJob& /*job*/) override { return JobPrinter(); }

    PagePrintResult PrintPages(wxImage& /*page*/, const PagePrintJob& job, const JobPrinter& /*printer*/,
                               const std::atomic<bool>& /*cancelled*/, wxString& error) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_arrived;
        m_changed.wait(lock, [this] { return m_released > static_cast<int>(m_printed.size()); });
        m_printed.push_back(job.title.ToStdString());
        if (m_result == PagePrintResult::Unanswered)
            error = PageNotPrintedText();
        else if (m_result == PagePrintResult::Failed)
            error = "The test's print server refused the page.";
        else if (m_result == PagePrintResult::Waiting)
            error = "The test's printer is paused: the page waits in its queue.";
        return m_result;
    }

    // The pages that have reached it so far, held or not.
    int Arrived()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrived;
    }

    // Lets `pages` more pages through (or not through, as the server ends
    // them).
    void Release(int pages)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released += pages;
        m_changed.notify_all();
    }

    // The pages it has ended.
    int Printed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_printed.size());
    }

private:
    const PagePrintResult m_result;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_released = 0;
    int m_arrived = 0;
    std::vector<std::string> m_printed;
};

// Pages the print server holds past the processing screen's time let the
// next guest start and are told as they wait and once more as they have
// ended. A page the server took into a paused queue, which holds it, went to
// the printer as a page it took for printing did: it is counted so, and
// nothing of it is kept.
TEST_F(BoothWindowTest, PagesThatWaitForThePrintServerAreToldAndHoldNoGuest)
{
    struct Row {
        const char* what;
        PagePrintResult result;
    };
    const Row rows[] = {
        {"taken", PagePrintResult::Printed},
        {"held by a paused queue", PagePrintResult::Waiting},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
        frame->m_photoboothMinProcessingDuration = 0;
        const ScopedPrintServerWaits waits({500, 1000});
        RemoveRescuedJpegs();
        HeldPrintServer server(row.result);
        const wxString printing = StillPrintingLine();
        const wxString one = "1 page waits for the print server: the booth goes on meanwhile.";
        const wxString two = "2 pages wait for the print server: the booth goes on meanwhile.";
        const wxString ended = "The 2 pages that waited for the print server went to the printer.";

        // What the kiosk showed at the steps the test looks at.
        bool refusalShown = false;
        bool refusalStayed = true;
        wxString firstLetGo, secondLetGo, atTheEnd;
        int step = 0;
        auto answersIn = std::make_shared<bool>(false);
        const auto deadline = StateWaitDeadline();
        // The guest's photo is taken and the page is being made or sent.
        auto processing = [this] {
            return frame->m_photoboothPrinting > 0 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        };
        // The processing screen has let the next guest start.
        auto ready = [this] {
            return frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        };
        hook.script = [&](CFullScreenDlg& kiosk) {
            if (StateWaitOver(deadline)) {
                ADD_FAILURE() << "stopped at step " << step;
                LeaveBooth(kiosk);
                return true;
            }
            switch (step) {
            case 0:
                // The first guest, whose page the server holds.
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                break;
            case 1:
                if (!processing())
                    return false;
                // The next guest's key while the processing screen still waits:
                // refused, and said. The line's own time stands still: only what
                // the booth does takes it down.
                kiosk.m_statusClock = [frozen = std::chrono::steady_clock::now()] { return frozen; };
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                refusalShown = kiosk.StatusShown() && kiosk.StatusText().Contains(printing);
                break;
            case 2:
                if (!ready())
                    return false;
                refusalStayed = kiosk.StatusShown() && kiosk.StatusText().Contains(printing);
                kiosk.m_statusClock = &std::chrono::steady_clock::now;
                firstLetGo = kiosk.FailureText();
                // The second guest, whose page queues behind the first.
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                break;
            case 3:
                if (!processing())
                    return false;
                break;
            case 4:
                if (!ready())
                    return false;
                secondLetGo = kiosk.FailureText();
                server.Release(2);
                break;
            case 5:
                if (server.Printed() < 2 || !g_pagePrintQueue.WaitIdle(0))
                    return false;
                // Behind every page's end already on its way to the window.
                CallOnWindow(*frame, [answersIn] { *answersIn = true; });
                break;
            default:
                if (!*answersIn)
                    return false;
                atTheEnd = kiosk.FailureText();
                LeaveBooth(kiosk);
                return true;
            }
            ++step;
            return false;
        };
        testing::internal::CaptureStderr();
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(refusalShown) << "the start refused while the page was being printed was not said";
        EXPECT_FALSE(refusalStayed) << "the refusal stayed up once the next guest could start";
        EXPECT_EQ(server.Printed(), 2);
        // Told once as the first page was left waiting, brought up to date on
        // the kiosk's line as the second was, and told again once both ended.
        EXPECT_TRUE(firstLetGo.Contains(one)) << firstLetGo;
        EXPECT_TRUE(secondLetGo.Contains(two)) << secondLetGo;
        EXPECT_FALSE(secondLetGo.Contains(one)) << secondLetGo;
        EXPECT_TRUE(atTheEnd.Contains(ended)) << atTheEnd;
        EXPECT_FALSE(atTheEnd.Contains(two)) << atTheEnd;
        EXPECT_EQ(Occurrences(err, "Calvexa: " + one.ToStdString()), 1) << err;
        EXPECT_EQ(Occurrences(err, "wait for the print server"), 0) << err;
        EXPECT_EQ(Occurrences(err, "Calvexa: " + ended.ToStdString()), 1) << err;
        if (row.result == PagePrintResult::Waiting)
            EXPECT_GE(Occurrences(err, "Calvexa: The test's printer is paused: the page waits in its queue."), 1)
                << err;
        for (const std::string& kept : {"was kept", "were kept", "is kept", "kept as"})
            EXPECT_EQ(Occurrences(err, kept), 0) << kept << "\n" << err;
        EXPECT_TRUE(RescuedJpegs().empty());
        wxArrayString waiting;
        wxDir::GetAllFiles(HeldWaitFolder(), &waiting);
        EXPECT_TRUE(waiting.empty()) << waiting.size();
        CloseFrame();
        frame = nullptr;
    }
}

// A file where a folder would be, for a scope: nothing can be written into
// it. The folder itself is set aside meanwhile.
class FolderTakenByAFile {
public:
    explicit FolderTakenByAFile(wxString folder) : m_path(folder.EndsWith("/") ? folder.RemoveLast() : folder)
    {
        EXPECT_TRUE(wxFileName::Mkdir(m_path.BeforeLast('/'), 0777, wxPATH_MKDIR_FULL));
        if (wxFileName::DirExists(m_path))
            EXPECT_TRUE(wxRenameFile(m_path, m_path + ".aside"));
        wxFile file;
        EXPECT_TRUE(file.Create(m_path, true) && file.Write(wxS("not a folder")));
    }
    ~FolderTakenByAFile()
    {
        wxRemoveFile(m_path);
        if (wxFileName::DirExists(m_path + ".aside"))
            wxRenameFile(m_path + ".aside", m_path);
    }
    FolderTakenByAFile(const FolderTakenByAFile&) = delete;
    FolderTakenByAFile& operator=(const FolderTakenByAFile&) = delete;

private:
    wxString m_path;
};

// One "Print only" page that can be kept nowhere (neither the wait folder nor
// the rescue folder can be written), through a print server held until the
// test lets it end the page with `result`: what the kiosk's line says while
// the server holds the page (once the guest is let go, where `guestLetGo`),
// and what it and the status line say once the page's end has been told.
class PageKeptNowhereTest : public BoothWindowTest {
protected:
    struct Said {
        wxString whileHeld;
        wxString kioskAtTheEnd;
        wxString statusAtTheEnd;
        std::string err;
    };

    Said RunOnePage(PagePrintResult result, bool guestLetGo)
    {
        OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
        frame->m_photoboothMinProcessingDuration = 0;
        const ScopedPrintServerWaits waits({500, 1000});
        HeldPrintServer server(result);
        const FolderTakenByAFile waiting(PrintWaitFolder());
        const FolderTakenByAFile rescue(RescueFolder());

        Said said;
        int step = 0;
        auto toldSoFar = std::make_shared<bool>(false);
        auto answersIn = std::make_shared<bool>(false);
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& kiosk) {
            if (StateWaitOver(deadline)) {
                ADD_FAILURE() << "stopped at step " << step;
                LeaveBooth(kiosk);
                return true;
            }
            switch (step) {
            case 0:
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                break;
            case 1:
                // The server holds the page (and the guest is let go), and
                // what its hand-off told is on its way to the window.
                if (server.Arrived() < 1)
                    return false;
                if (guestLetGo && (frame->m_photoboothShotsRemaining != -1 || frame->m_busy ||
                                   frame->m_photoboothPrinting != 0))
                    return false;
                CallOnWindow(*frame, [toldSoFar] { *toldSoFar = true; });
                break;
            case 2:
                if (!*toldSoFar)
                    return false;
                said.whileHeld = kiosk.FailureText();
                server.Release(1);
                break;
            case 3:
                if (server.Printed() < 1 || !g_pagePrintQueue.WaitIdle(0))
                    return false;
                CallOnWindow(*frame, [answersIn] { *answersIn = true; });
                break;
            default:
                if (!*answersIn)
                    return false;
                said.kioskAtTheEnd = kiosk.FailureText();
                said.statusAtTheEnd = frame->m_statusBar->GetStatusText(0);
                LeaveBooth(kiosk);
                return true;
            }
            ++step;
            return false;
        };
        testing::internal::CaptureStderr();
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        said.err = testing::internal::GetCapturedStderr();
        return said;
    }
};

// Such a page waits in memory, which is said at once with why, as a kill
// would lose it; the print server then does not take it: it is said not
// kept, and the pages that waited are told as lost, never as kept.
TEST_F(PageKeptNowhereTest, PagesThatWaitForThePrintServerAndCanBeKeptNowhereAreNeverSaidKept)
{
    const std::string inMemory = " (Not a directory): the page waits for the print server in memory, where it is "
                                 "lost if the program is killed.";
    const Said said = RunOnePage(PagePrintResult::Unanswered, true);
    const wxString& letGo = said.whileHeld;
    const wxString& atTheEnd = said.kioskAtTheEnd;
    const std::string& err = said.err;

    EXPECT_TRUE(letGo.Contains("1 page waits for the print server")) << letGo;
    EXPECT_TRUE(letGo.Contains("Error writing file: " + PrintWaitFolder())) << letGo;
    EXPECT_TRUE(letGo.Contains(inMemory)) << letGo;
    EXPECT_EQ(Occurrences(err, inMemory), 1) << err;
    // Said lost where it is said, and nowhere kept.
    EXPECT_EQ(Occurrences(err, ": the page is not kept."), 1) << err;
    EXPECT_TRUE(atTheEnd.Contains("The page that waited for the print server was lost.")) << atTheEnd;
    EXPECT_EQ(Occurrences(err, "Calvexa: The page that waited for the print server was lost."), 1) << err;
    for (const std::string& kept : {"was kept", "were kept", "is kept", "kept as"}) {
        EXPECT_EQ(Occurrences(err, kept), 0) << kept << "\n" << err;
        EXPECT_FALSE(atTheEnd.Contains(kept)) << kept << "\n" << atTheEnd;
    }
}

// What was said of a page that waits in memory is true only while it waits:
// once the print server has taken the page, or the page is lost, neither the
// kiosk's line nor the status line says any more that it waits in memory.
TEST_F(PageKeptNowhereTest, APageThatWaitedInMemoryIsNoLongerSaidToWaitOnceItHasEnded)
{
    const wxString inMemory = "the page waits for the print server in memory";
    for (const PagePrintResult result : {PagePrintResult::Printed, PagePrintResult::Unanswered}) {
        SCOPED_TRACE(result == PagePrintResult::Printed ? "printed" : "not answered");
        const Said said = RunOnePage(result, false);
        EXPECT_TRUE(said.whileHeld.Contains(inMemory)) << said.whileHeld;
        EXPECT_FALSE(said.kioskAtTheEnd.Contains(inMemory)) << said.kioskAtTheEnd;
        EXPECT_FALSE(said.statusAtTheEnd.Contains(inMemory)) << said.statusAtTheEnd;
        CloseFrame();
    }
}

// A page whose end comes while the program ends, before the window has told
// it, is said on stderr with where it is kept: the quit drops the window's
// calls that have not run.
TEST_F(BoothWindowTest, APageThatEndsAsTheProgramEndsIsSaidWithWhereItIsKept)
{
    struct Row {
        const char* what;
        int output;
        PagePrintResult result;
        const char* said;
    };
    const Row rows[] = {
        {"print only, refused", OUTPUT_PRINT_ONLY, PagePrintResult::Failed, "The test's print server refused the page."},
        {"print and save, refused", OUTPUT_PRINT_AND_SAVE_JPEG, PagePrintResult::Failed,
         "The test's print server refused the page."},
        {"print only, not answered", OUTPUT_PRINT_ONLY, PagePrintResult::Unanswered, "the page was not printed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenOnePhotoBooth(row.output);
        frame->m_photoboothMinProcessingDuration = 0;
        const ScopedPrintServerWaits waits({500, 1000});
        HeldPrintServer server(row.result);
        int step = 0;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& kiosk) {
            if (StateWaitOver(deadline)) {
                ADD_FAILURE() << "stopped at step " << step;
                LeaveBooth(kiosk);
                return true;
            }
            if (step == 0) {
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                ++step;
                return false;
            }
            // The server holds the page.
            if (server.Arrived() < 1)
                return false;
            LeaveBooth(kiosk);
            return true;
        };
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        ASSERT_EQ(server.Arrived(), 1);

        testing::internal::CaptureStderr();
        // The page ends, and its end is on its way to the window, which
        // closes before it runs anything more.
        server.Release(1);
        EXPECT_TRUE(g_pagePrintQueue.WaitIdle(60000));
        if (frame->m_camera)
            frame->m_camera->WaitForReleaseWorkers();
        simwindow::Close(frame);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(Occurrences(err, row.said), 1) << err;
        const std::string keptAs = row.output == OUTPUT_PRINT_ONLY ? "The page is kept as " : "Its copy is kept as ";
        const size_t at = err.find(keptAs);
        ASSERT_NE(at, std::string::npos) << err;
        EXPECT_EQ(Occurrences(err, keptAs), 1) << err;
        const size_t from = at + keptAs.size();
        const std::string path = err.substr(from, err.find(".jpg.", from) + 4 - from);
        EXPECT_TRUE(wxFileExists(wxString::FromUTF8(path))) << path << "\n" << err;
        EXPECT_EQ(Occurrences(err, "ended before the print server answered"), 0) << err;
    }
}

}  // namespace
