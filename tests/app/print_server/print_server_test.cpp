// The waits on the print server: a question is waited for while the server
// answers and no longer, whatever the exchange does meanwhile; the print
// system's own questions against a server that takes the connection and
// never answers end within their bound, and so do the exchanges left alone.
#include "common/print_server_proxy.h"
#include "common/temp_folder.h"

#include "app/page_printing.h"
#include "app/print_server.h"
#include "app/printer_destinations.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// What an exchange of these tests leaves: whether it was given up, and its
// result. The test lets a held exchange go on with Release.
struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool sawGivenUp = false;
    bool ended = false;
    int result = 0;

    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    // Waits, as a silent server's connection does, until given up or
    // released.
    void HoldUntilGivenUp(PrintServerExchange& exchange)
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!released && !exchange.GivenUp())
            changed.wait_for(lock, std::chrono::milliseconds(10));
        sawGivenUp = exchange.GivenUp();
    }
    bool WaitEnded()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [this] { return ended; });
    }
    void End()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        changed.notify_all();
    }
};

class PrintServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = CurrentPrintServerWaits();
        hadServer = wxGetEnv("CUPS_SERVER", &server);
        folder = MakeTempFolder("calvexa-print-server");
    }

    void TearDown() override
    {
        EXPECT_TRUE(WaitForPrintServerExchanges(60000)) << "an exchange never ended";
        SetPrintServerWaits(saved);
        if (hadServer)
            setenv("CUPS_SERVER", server.utf8_str(), 1);
        else
            unsetenv("CUPS_SERVER");
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // Every exchange from now on goes to the socket at `path`. Only while
    // no exchange runs: they read the environment.
    static void ServerAt(const std::string& path)
    {
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        setenv("CUPS_SERVER", path.c_str(), 1);
    }

    PrintServerWaits saved;
    bool hadServer = false;
    wxString server;
    wxString folder;
};

TEST_F(PrintServerTest, AQuestionIsWaitedForOnlyWhileTheServerAnswers)
{
    SetPrintServerWaits({1000, 1000});
    struct Row {
        const char* name;
        int answeredSteps;  // each a little under the bound
        bool thenSilent;
        bool inTime;
    };
    const Row rows[] = {
        {"answers at once", 0, false, true},
        // Longer than the bound in all, each step within it.
        {"goes on answering", 6, false, true},
        {"says nothing", 0, true, false},
        {"stops answering halfway", 2, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto held = std::make_shared<Held>();
        const bool inTime = AskPrintServer(PrintServerWait::Worker, [held, row](PrintServerExchange& exchange) {
            for (int step = 0; step < row.answeredSteps; ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                exchange.Answered();
            }
            if (row.thenSilent)
                held->HoldUntilGivenUp(exchange);
            {
                std::lock_guard<std::mutex> lock(held->mutex);
                held->result = 1;
            }
            held->End();
        });
        EXPECT_EQ(inTime, row.inTime);
        // The exchange left alone learns it at its next wait, and ends.
        ASSERT_TRUE(held->WaitEnded());
        EXPECT_EQ(held->sawGivenUp, !row.inTime);
        EXPECT_EQ(held->result, 1);
    }
}

// The asker's own cancel (the program ends) ends the wait at once, and the
// exchange left alone learns it.
TEST_F(PrintServerTest, ACancelEndsTheWaitAtOnce)
{
    SetPrintServerWaits({60000, 60000});
    auto held = std::make_shared<Held>();
    std::atomic<bool> cancelled{false};
    std::thread canceller([&cancelled] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancelled = true;
    });
    EXPECT_FALSE(AskPrintServer(
        PrintServerWait::Worker,
        [held](PrintServerExchange& exchange) {
            held->HoldUntilGivenUp(exchange);
            held->End();
        },
        &cancelled));
    canceller.join();
    ASSERT_TRUE(held->WaitEnded());
    EXPECT_TRUE(held->sawGivenUp);
}

// A silence is said once, by whoever meets it first, until a question is
// answered in time again; then the next silence is said again.
TEST_F(PrintServerTest, ASilenceIsSaidOnceUntilTheServerAnswersAgain)
{
    SetPrintServerWaits({300, 300});
    auto silent = [] {
        auto held = std::make_shared<Held>();
        EXPECT_FALSE(AskPrintServer(PrintServerWait::Worker, [held](PrintServerExchange& exchange) {
            held->HoldUntilGivenUp(exchange);
        }));
    };
    auto answered = [] { EXPECT_TRUE(AskPrintServer(PrintServerWait::Worker, [](PrintServerExchange&) {})); };
    answered();
    silent();
    EXPECT_TRUE(FirstToSayPrintServerSilent());
    silent();
    EXPECT_FALSE(FirstToSayPrintServerSilent());
    EXPECT_FALSE(FirstToSayPrintServerSilent());
    answered();
    silent();
    EXPECT_TRUE(FirstToSayPrintServerSilent());
}

// The GUI thread waits a window's bound, any other thread the worker's,
// unless the thread says whose wait it is.
TEST_F(PrintServerTest, EachThreadWaitsAsItsAskerDoes)
{
    EXPECT_EQ(DefaultPrintServerWait(), PrintServerWait::Window);
    PrintServerWait other = PrintServerWait::Window;
    PrintServerWait asking = PrintServerWait::Worker;
    std::thread([&other, &asking] {
        other = DefaultPrintServerWait();
        const PrintServerAsking forWindow(PrintServerWait::Window, nullptr);
        asking = DefaultPrintServerWait();
    }).join();
    EXPECT_EQ(other, PrintServerWait::Worker);
    EXPECT_EQ(asking, PrintServerWait::Window);
    {
        const PrintServerAsking forWorker(PrintServerWait::Worker, nullptr);
        EXPECT_EQ(DefaultPrintServerWait(), PrintServerWait::Worker);
    }
    EXPECT_EQ(DefaultPrintServerWait(), PrintServerWait::Window);
}

// A server that takes every connection and never answers: each of the
// print system's questions says it did not answer within its bound, a page
// is not sent, and the exchanges left alone end as soon as their
// connection's next wait does, not after libcups's own minutes.
TEST_F(PrintServerTest, ThePrintSystemsQuestionsEndWhenTheServerSaysNothing)
{
    SetPrintServerWaits({500, 500});
    PrintServerProxy silent(folder.ToStdString() + "/silent.sock", std::string());
    ASSERT_TRUE(silent.Ok());
    silent.SetMode(PrintServerProxy::Mode::Silent);
    ServerAt(silent.Path());

    bool answered = true;
    EXPECT_TRUE(ListPrinterDestinations(&answered).empty());
    EXPECT_FALSE(answered);
    const JobPrinter printer = ReadJobPrinter("calvexa_tests_nowhere");
    EXPECT_FALSE(printer.answered);
    EXPECT_FALSE(printer.papers.hasPpd);
    answered = true;
    EXPECT_FALSE(DestinationPaperDefaults(wxString(), &answered).hasPaper);
    EXPECT_FALSE(answered);
    PagePrintJob job;
    job.title = "page.jpg";
    job.paperTenthsMM = wxSize(1016, 1524);
    const JobPrinter pages = LookUpJobPrinter(job);
    EXPECT_FALSE(pages.answered);
    EXPECT_EQ(PaperNotice(job, pages), "");

    wxImage page(120, 180);
    page.SetRGB(wxRect(0, 0, 120, 180), 255, 255, 255);
    const std::atomic<bool> never{false};
    wxString error;
    EXPECT_EQ(PrintPage(page, job, pages, never, &error), PagePrintResult::Unanswered);
    EXPECT_EQ(error, "The print server did not answer within 1 s: the page was not printed.");
    EXPECT_GE(silent.Accepted(), 4);
    EXPECT_TRUE(WaitForPrintServerExchanges(10000)) << "a connection's wait went on after its asker gave up";
}

// Where no server listens at all, the print system answers at once that it
// has no printers: that is no silence.
TEST_F(PrintServerTest, WhereNoServerIsThereAreNoPrinters)
{
    SetPrintServerWaits({60000, 60000});
    ServerAt(folder.ToStdString() + "/nobody.sock");
    bool answered = false;
    EXPECT_TRUE(ListPrinterDestinations(&answered).empty());
    EXPECT_TRUE(answered);
    answered = false;
    EXPECT_FALSE(DestinationPaperDefaults(wxString(), &answered).hasPaper);
    EXPECT_TRUE(answered);
}

}  // namespace
