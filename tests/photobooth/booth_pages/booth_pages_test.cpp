// The booth's pages while the print server goes on sending a reply without
// ever finishing it: no guest waits for it, and every page goes on in the
// background, in its order, until it is printed, kept or its copy saved.
#include "photobooth/booth_window/booth_fixture.h"
#include "photobooth/booth_window/stoppable_print_server.h"

#include "common/print_server_proxy.h"
#include "common/rescued_pages.h"
#include "common/scoped_print_server.h"

#include "printing/page_printing.h"
#include "printing/page_setup_rules.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "camera/download_leftovers.h"
#include "photobooth/confirm_printing_dlg.h"

#include <wx/filename.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A print server that goes on sending a reply without ever finishing it
// holds no guest: the processing screen waits for it only until a bound after
// the minimum processing time, and each guest's press starts a session while
// the first page is still being sent. The pages go on in the background, in
// their order: once the server finishes its replies each is printed once
// (or, laid out while the printer's paper was still to be read, kept), and
// quitting before then keeps every one of them (a "Print only" page in the
// rescue folder, the others as their copies). With the guest's confirmation,
// a minimum processing time, and the paper still to be read for the later
// pages (their read waits behind the page being sent).
TEST_F(BoothWindowTest, NoGuestWaitsOnAPrintServerThatNeverFinishesItsReply)
{
    struct Row {
        const char* what;
        int output;
        bool confirm;
        int minSeconds;
        // The program is quit while the pages are queued; else the server
        // finishes its replies.
        bool quit;
        // The printer's paper is to be read again from the second session on.
        bool paperToRead;
    };
    const Row rows[] = {
        {"Print only", OUTPUT_PRINT_ONLY, false, 0, false, false},
        {"Print and save, confirmed, with a minimum processing time", OUTPUT_PRINT_AND_SAVE_JPEG, true, 1, false,
         false},
        {"the paper to read", OUTPUT_PRINT_ONLY, false, 0, false, true},
        {"quitting, Print only", OUTPUT_PRINT_ONLY, false, 0, true, false},
        {"quitting, Print and save, confirmed", OUTPUT_PRINT_AND_SAVE_JPEG, true, 0, true, false},
    };
    constexpr int kSessions = 3;
    const PrinterPaperReading paperBefore = g_printerPaper;
    // The paper's read asks a server that says nothing.
    const wxString folder = MakeTempFolder("calvexa-unending-server");
    PrintServerProxy silent((folder + "/silent.sock").ToStdString(), std::string());
    ASSERT_TRUE(silent.Ok());
    silent.SetMode(PrintServerProxy::Mode::Silent);
    ASSERT_TRUE(WaitForPrintServerExchanges(60000));
    const ScopedCupsServer pointed(silent.Path());
    // The cap is far beyond the test's sessions: on a busy machine three
    // sessions outlast its 60 s, and a page cut by it would end meanwhile.
    const ScopedPrintServerWaits waits({500, 1000, 600000});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int attempt = 1;; ++attempt) {
            bool heldBack = false;
            bool again = false;
            RemoveRescuedJpegs();
            testing::internal::CaptureStderr();
            OpenOnePhotoBooth(row.output);
            testing::internal::GetCapturedStderr();
            // The paper as a server that answered at start left it (the silent
            // one did not).
            g_printerPaper = PrinterPaperReading();
            frame->m_photoboothConfirmPrinting = row.confirm;
            frame->m_photoboothMinProcessingDuration = row.minSeconds;
            SaveScreen("confirm_printing.jpg");
            SaveScreen("printing_confirmed.jpg");
            int confirmed = 0;
            hook.otherDialog = [&confirmed](wxDialog& dialog) {
                if (!dynamic_cast<CConfirmPrintingDlg*>(&dialog))
                    return int(wxID_CANCEL);
                ++confirmed;
                return int(wxID_OK);
            };
            auto copies = [this] {
                int count = 0;
                for (const wxString& file : Downloaded())
                    count += file.Contains("/prints/") ? 1 : 0;
                return count;
            };
            const int copiesBefore = copies();
            {
                StoppablePrintServer server;
                server.SetSendingWithoutEnd(true);
                const auto pagesEnded = [&server] {
                    return static_cast<int>(server.Printed().size() + RescuedJpegs().size());
                };
                int started = 0;
                int refused = 0;
                // Pages that had ended when the last guest's session was over.
                int endedMeanwhile = -1;
                bool left = false;
                auto leave = OnceAnswered([&](CFullScreenDlg& kiosk) {
                    left = true;
                    LeaveBooth(kiosk);
                    return true;
                });
                // Each step (a session started, a page ended) is waited for
                // within the bound, however long a busy machine takes for all.
                auto deadline = StateWaitDeadline();
                int steps = 0;
                hook.script = [&](CFullScreenDlg& kiosk) {
                    const bool ready = frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 &&
                                       !frame->m_busy && frame->m_photoboothDisplayCountdown == 0;
                    if (started + pagesEnded() != steps) {
                        steps = started + pagesEnded();
                        deadline = StateWaitDeadline();
                    }
                    if (StateWaitOver(deadline)) {
                        LeaveBooth(kiosk);
                        return true;
                    }
                    if (!ready)
                        return false;
                    if (started < kSessions) {
                        if (row.paperToRead && started == 1)
                            g_printerPaper.NotAnswered();
                        Menu(ID_MENU_PHOTOBOOTH_SHOT);
                        if (frame->m_photoboothShotsRemaining > 0)
                            ++started;
                        else
                            ++refused;
                        return false;
                    }
                    if (endedMeanwhile < 0) {
                        endedMeanwhile = pagesEnded();
                        if (row.quit) {
                            left = true;
                            LeaveBooth(kiosk);
                            return true;
                        }
                        server.SetSendingWithoutEnd(false);
                    }
                    if (pagesEnded() < kSessions)
                        return false;
                    leave(kiosk);
                    return left;
                };
                testing::internal::CaptureStderr();
                Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
                if (row.quit)
                    CloseFrame();
                const std::string err = testing::internal::GetCapturedStderr();

                // A server whose sending was held back for a whole step on a
                // busy machine was rightly given up: the row is run again, a
                // few times at the most.
                heldBack = server.HeldBackForAStep();
                if (heldBack && attempt < 5) {
                    again = true;
                } else {
                    EXPECT_FALSE(heldBack) << "the server's sending was held back for a whole step in every attempt";
                    EXPECT_TRUE(left) << "the booth was left by the test's bound";
                    EXPECT_EQ(started, kSessions);
                    EXPECT_EQ(refused, 0);
                    EXPECT_EQ(endedMeanwhile, 0) << "a page ended before the last guest's session";
                    EXPECT_EQ(confirmed, row.confirm ? kSessions : 0);
                    const std::vector<std::string> printed = server.Printed();
                    const std::vector<wxString> kept = RescuedJpegs();
                    const bool withCopy = row.output == OUTPUT_PRINT_AND_SAVE_JPEG;
                    if (row.quit) {
                        // Nothing went to the printer; nothing is lost.
                        EXPECT_TRUE(printed.empty());
                        EXPECT_EQ(kept.size(), withCopy ? 0u : size_t(kSessions));
                        for (const wxString& page : kept) {
                            EXPECT_TRUE(IsWholeJpegFile(page)) << page;
                            EXPECT_EQ(Count(err, ("The page is kept as " + page + ".").ToStdString()), 1) << err;
                        }
                    } else {
                        const size_t unread = row.paperToRead ? kSessions - 1 : 0;
                        EXPECT_EQ(printed.size(), kSessions - unread);
                        EXPECT_EQ(kept.size(), unread);
                        EXPECT_TRUE(std::is_sorted(printed.begin(), printed.end()));
                        for (const wxString& page : kept) {
                            const std::string name = wxFileName(page).GetFullName().ToStdString();
                            EXPECT_EQ(std::count(printed.begin(), printed.end(), name), 0) << name;
                        }
                    }
                    EXPECT_EQ(copies() - copiesBefore, withCopy ? kSessions : 0);
                }
            }
            hook.otherDialog = nullptr;
            hook.script = nullptr;
            CloseFrame();
            frame = nullptr;
            if (!again)
                break;
        }
    }
    g_printerPaper = paperBefore;
    RemoveRescuedJpegs();
    EXPECT_TRUE(WaitForPrintServerExchanges(60000));
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
