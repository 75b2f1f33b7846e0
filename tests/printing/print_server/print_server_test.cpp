// The waits on the print server: a question is waited for while the server
// answers and no longer, whatever the exchange does meanwhile; the print
// system's own questions against a server that takes the connection and
// never answers end within their bound, and so do the exchanges left alone.
#include "common/print_server_proxy.h"
#include "common/temp_folder.h"
#include "common/wait.h"

#include "printing/page_printing.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A server that writes `text` to each connection it takes (the next of
// `texts` to each, the last again once they are spent) and then, as
// `thenClose` says, closes it or keeps it open, saying nothing more, until
// it ends.
class TextServer {
public:
    TextServer(const std::string& path, std::string text, bool thenClose)
        : TextServer(path, std::vector<std::string>{std::move(text)}, thenClose)
    {
    }
    TextServer(const std::string& path, std::vector<std::string> texts, bool thenClose)
        : m_path(path), m_texts(std::move(texts)), m_thenClose(thenClose)
    {
        ::unlink(path.c_str());
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 8) != 0)
            return;
        m_thread = std::thread([this] {
            for (;;) {
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    return;
                const std::string& text = m_texts[std::min(m_taken++, m_texts.size() - 1)];
                [[maybe_unused]] const ssize_t sent = ::send(client, text.data(), text.size(), MSG_NOSIGNAL);
                if (m_thenClose)
                    ::close(client);
                else
                    m_open.push_back(client);
            }
        });
    }
    ~TextServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        for (int client : m_open)
            ::close(client);
        ::close(m_listen);
        ::unlink(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_texts;
    size_t m_taken = 0;
    bool m_thenClose;
    int m_listen = -1;
    std::vector<int> m_open;
    std::thread m_thread;
};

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

// Fetches a file over `http` (null: none) into a temporary file, as a
// printer's PPD is fetched: true when its reply came whole (a reply cut
// short has its status, but not its end).
bool FetchAFile(http_t* http)
{
    char temp[1024] = "";
    const int fd = cupsTempFd(temp, sizeof temp);
    const bool whole = http && fd >= 0 && cupsGetFd(http, "/printers/any.ppd", fd) == HTTP_STATUS_OK &&
                       httpGetState(http) == HTTP_STATE_WAITING;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(temp);
    }
    return whole;
}

// Sends `bytes` of a request on `http` (null: none), as libcups writes an
// upload; false where the connection took no more of it.
bool SendRequest(http_t* http, size_t bytes)
{
    const std::string piece(8192, 'x');
    for (size_t sent = 0; sent < bytes;) {
        const ssize_t put = http ? ::send(httpGetFd(http), piece.data(), std::min(piece.size(), bytes - sent),
                                          MSG_NOSIGNAL)
                                 : -1;
        if (put <= 0)
            return false;
        sent += static_cast<size_t>(put);
    }
    return true;
}

// What a question asked on the GUI thread or on a worker of its own came to:
// whether it ended in time, why not, and how the asker says it. Read on the
// asking thread, where they are kept.
struct Asked {
    bool inTime = false;
    PrintServerUnanswered unanswered;
    wxString said;
};

Asked AskOn(bool onTheGuiThread, const std::function<bool()>& ask)
{
    Asked asked;
    const auto run = [&] {
        asked.inTime = ask();
        asked.unanswered = LastPrintServerUnanswered();
        asked.said = asked.inTime ? wxString() : PrintServerSilentText(DefaultPrintServerWait());
    };
    if (onTheGuiThread)
        run();
    else
        std::thread(run).join();
    return asked;
}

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

// A server that goes on sending one reply in pieces, each within the bound,
// holds its asker no longer than five bounds for the step on the GUI thread,
// which answers no event while it waits, and no exchange longer than its cap
// on its whole length, on any thread; a worker waits for a slow reply that
// ends within the cap. The pieces come a tenth of the bound apart, so that a
// link held back for most of a bound (a busy machine starving its thread) is
// still no silence; a row whose link was held back longer is asked again.
// A request the server is still taking when that time has passed (a page's
// upload through a slow link) ends there too, said as still being taken.
// Each ends at its time: not before, and not long after (twice the time
// leaves a busy machine's delays room).
TEST_F(PrintServerTest, AReplyThatNeverEndsIsGivenUpAfterItsStepsBoundsOrItsCap)
{
    using Clock = std::chrono::steady_clock;
    std::string line(39, 'x');
    line += '\n';
    struct Row {
        const char* what;
        PrintServerWaits waits;
        bool onTheGuiThread;
        int lines;  // each a piece of its own, at least 0.1 s apart
        bool inTime;
        // What the asker says of it: the time the reply was given, not a
        // silence that never was.
        const char* said;
        PrintServerGiveUp why = PrintServerGiveUp::Unfinished;
        // A request sent first, which the link takes 1,400 bytes every
        // 0.1 s (the server answers nothing then); 0 for none.
        size_t requestBytes = 0;
    };
    const Row rows[] = {
        // 8 s: over the GUI thread's 5 s, within a worker's cap. The cap is
        // far beyond the reply's time: on a busy machine only 45 of the 80
        // pieces had come when a cap of 12 s ended it, none of them a bound
        // after the one before.
        {"the GUI thread, a reply of 8 s", {1000, 1000, 12000}, true, 80, false,
         "The print server's answer did not finish within 5 s"},
        {"a worker, a reply of 8 s", {1000, 1000, 40000}, false, 80, true, ""},
        // 30 s: over the cap too, however many bounds a worker's step has.
        {"a worker, a reply of 30 s", {1000, 1000, 12000}, false, 300, false,
         "The print server's answer did not finish within 12 s"},
        {"a worker with a long bound, a reply of 30 s", {1000, 3000, 5000}, false, 300, false,
         "The print server's answer did not finish within 5 s"},
        // The cap ends the GUI thread's step of five bounds too.
        {"the GUI thread with a long bound, a reply of 30 s", {3000, 3000, 5000}, true, 300, false,
         "The print server's answer did not finish within 5 s"},
        // 400 KB at 14 KB a second: some 30 s.
        {"a worker, a request taken slowly past the cap", {1000, 1000, 5000}, false, 0, false,
         "The print server was still taking the request after 5 s", PrintServerGiveUp::Taking, 400000},
        {"the GUI thread, a request taken slowly past its step", {1000, 1000, 12000}, true, 0, false,
         "The print server was still taking the request after 5 s", PrintServerGiveUp::Taking, 400000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetPrintServerWaits(row.waits);
        std::string text;
        for (int i = 0; i < row.lines; ++i)
            text += line;
        // The time the exchange is given: the GUI thread's step, or the cap.
        const auto given = std::chrono::milliseconds(
            row.onTheGuiThread ? std::min(5 * row.waits.windowMs, row.waits.capMs) : row.waits.capMs);
        // A link held back for a whole bound (its thread starved on a busy
        // machine) was a silence the row does not test: the row is asked
        // again, a few times at the most.
        for (int attempt = 1;; ++attempt) {
            TextServer server(folder.ToStdString() + "/text.sock", text, row.requestBytes == 0);
            PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
            ASSERT_TRUE(link.Ok());
            link.SetPieces(line.size(), std::chrono::milliseconds(100));
            if (row.requestBytes != 0)
                link.SetUploadPace(1400, std::chrono::milliseconds(100));
            ServerAt(link.Path());
            auto read = std::make_shared<std::atomic<int>>(0);
            const size_t requestBytes = row.requestBytes;
            const auto ask = [read, requestBytes] {
                return AskPrintServer(PrintServerWait::Window, [read, requestBytes](PrintServerExchange& exchange) {
                    http_t* http = exchange.Connect();
                    if (!SendRequest(http, requestBytes))
                        return;
                    char got[128];
                    while (http && httpGets(got, sizeof got, http))
                        ++*read;
                });
            };
            bool inTime = false;
            PrintServerUnanswered unanswered;
            wxString said;
            Clock::duration took{};
            const auto askAndSay = [&] {
                const Clock::time_point asked = Clock::now();
                inTime = ask();
                took = Clock::now() - asked;
                unanswered = LastPrintServerUnanswered();
                said = inTime ? wxString() : PrintServerSilentText(PrintServerWait::Window);
            };
            if (row.onTheGuiThread)
                askAndSay();
            else
                std::thread(askAndSay).join();
            EXPECT_TRUE(WaitForPrintServerExchanges(60000)) << "a connection's wait went on after its asker gave up";
            const auto bound = std::chrono::milliseconds(row.waits.windowMs);
            if (link.LongestSilence() >= bound && attempt < 5)
                continue;
            EXPECT_LT(link.LongestSilence(), bound) << "the link was held back for a bound in every attempt";
            EXPECT_EQ(inTime, row.inTime);
            EXPECT_EQ(unanswered.why, row.inTime ? PrintServerGiveUp::None : row.why);
            EXPECT_EQ(said, row.said);
            const long long tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
            if (row.inTime) {
                EXPECT_EQ(*read, row.lines);
                EXPECT_LT(took, given) << tookMs << " ms";
            } else {
                EXPECT_LT(*read, std::max(row.lines, 1));
                EXPECT_GE(took, given) << tookMs << " ms";
                EXPECT_LT(took, 2 * given) << tookMs << " ms";
            }
            break;
        }
    }
    EXPECT_EQ(PrintServerSilentTextAfter(2000), "The print server did not answer within 2 s");
    EXPECT_EQ(PrintServerSilentTextAfter(4300), "The print server did not answer within 5 s");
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
    EXPECT_EQ(LastPrintServerUnanswered().why, PrintServerGiveUp::Cancelled);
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
    // The server takes the connections on its own thread, which a busy
    // machine may run after the askers have given up.
    PollUntil([&silent] { return silent.Accepted() >= 4; });
    EXPECT_GE(silent.Accepted(), 4);
    EXPECT_TRUE(WaitForPrintServerExchanges(10000)) << "a connection's wait went on after its asker gave up";
}

// A reply that comes in pieces with pauses between them, as through a slow
// link, is waited for as long as its pieces come, far longer than the bound
// in all; a server that then says nothing more is given up once the bound has
// passed since its last piece, and the wait on its connection ends with it.
TEST_F(PrintServerTest, AReplyIsWaitedForWhileItsPiecesCome)
{
    SetPrintServerWaits({1000, 1000});
    // Twelve lines of 40 bytes, a piece each, 0.3 s apart: 3.6 s in all.
    std::string line(39, 'x');
    line += '\n';
    struct Row {
        const char* what;
        int lines;       // the server's, each a piece of its own
        bool thenClose;  // else it says nothing more
        bool inTime;
        PrintServerGiveUp why;
    };
    const Row rows[] = {
        {"pieces to the end", 12, true, true, PrintServerGiveUp::None},
        {"pieces, then silence", 6, false, false, PrintServerGiveUp::Silence},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int attempt = 1;; ++attempt) {
            std::string text;
            for (int i = 0; i < row.lines; ++i)
                text += line;
            TextServer server(folder.ToStdString() + "/text.sock", text, row.thenClose);
            PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
            ASSERT_TRUE(link.Ok());
            link.SetPieces(line.size(), std::chrono::milliseconds(300));
            ServerAt(link.Path());
            auto read = std::make_shared<std::atomic<int>>(0);
            // The print worker's wait, on a thread of its own as the worker's.
            bool inTime = false;
            PrintServerUnanswered unanswered;
            wxString said;
            std::thread([&inTime, &unanswered, &said, read] {
                inTime = AskPrintServer(PrintServerWait::Worker, [read](PrintServerExchange& exchange) {
                    http_t* http = exchange.Connect();
                    char got[128];
                    while (http && httpGets(got, sizeof got, http))
                        ++*read;
                });
                unanswered = LastPrintServerUnanswered();
                said = PrintServerSilentText(PrintServerWait::Worker);
            }).join();
            EXPECT_TRUE(WaitForPrintServerExchanges(60000)) << "a connection's wait went on after its asker gave up";
            // A link held back for a whole bound while its pieces were due (its
            // thread starved on a busy machine) was a silence the row does not
            // test: the row is asked again, a few times at the most.
            const auto bound = std::chrono::milliseconds(PrintServerWaitMs(PrintServerWait::Worker));
            if (link.LongestSilence() >= bound && attempt < 5)
                continue;
            EXPECT_LT(link.LongestSilence(), bound) << "the link was held back for a bound in every attempt";
            EXPECT_EQ(inTime, row.inTime);
            EXPECT_EQ(unanswered.why, row.why);
            if (!row.inTime)
                EXPECT_EQ(said, "The print server did not answer within 1 s");
            EXPECT_EQ(*read, row.lines);
            break;
        }
    }
}

// A request the server takes slowly (a page's upload through a slow link),
// however much of it the sockets between hold, is waited for while the
// server takes it, on a worker and on the GUI thread alike; a server that
// stops taking it, or that took it all and says nothing, is silent after
// the bound.
TEST_F(PrintServerTest, ARequestTakenSlowlyIsWaitedForWhileTheServerTakesIt)
{
    SetPrintServerWaits({2000, 2000});
    struct Row {
        const char* what;
        bool onTheGuiThread;
        std::chrono::milliseconds takeGap;  // between its pieces of 16 KB
        bool takenWhole;
    };
    const Row rows[] = {
        {"the GUI thread, 16 KB taken every 200 ms", true, std::chrono::milliseconds(200), true},
        {"a worker, 16 KB taken every 200 ms", false, std::chrono::milliseconds(200), true},
        {"a worker, the server taking nothing after its first piece", false, std::chrono::milliseconds(60000),
         false},
        {"the GUI thread, the server taking nothing after its first piece", true, std::chrono::milliseconds(60000),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // It answers nothing: only what it takes tells that it is there.
        TextServer server(folder.ToStdString() + "/text.sock", std::string(), false);
        PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
        ASSERT_TRUE(link.Ok());
        link.SetUploadPace(16384, row.takeGap);
        ServerAt(link.Path());
        auto sent = std::make_shared<std::atomic<size_t>>(0);
        bool inTime = true;
        // More than the sockets between hold.
        constexpr size_t total = 400000;
        PrintServerUnanswered unanswered;
        size_t takenAtTheEnd = 0;
        const auto ask = [&, sent] {
            inTime = AskPrintServer(DefaultPrintServerWait(), [sent](PrintServerExchange& exchange) {
                http_t* http = exchange.Connect();
                if (!http)
                    return;
                const std::string piece(8192, 'x');
                while (*sent < total) {
                    const ssize_t put = ::send(httpGetFd(http), piece.data(), std::min(piece.size(), total - *sent),
                                               MSG_NOSIGNAL);
                    if (put <= 0)
                        return;
                    *sent += static_cast<size_t>(put);
                }
                // Then it waits for the reply, as libcups does.
                char byte = 0;
                while (::recv(httpGetFd(http), &byte, 1, 0) > 0) {
                }
            });
            takenAtTheEnd = link.BytesTaken();
            unanswered = LastPrintServerUnanswered();
        };
        if (row.onTheGuiThread)
            ask();
        else
            std::thread(ask).join();
        EXPECT_FALSE(inTime);
        EXPECT_EQ(unanswered.why, PrintServerGiveUp::Silence)
            << PrintServerUnansweredText(unanswered, DefaultPrintServerWait());
        if (row.takenWhole)
            EXPECT_EQ(takenAtTheEnd, total);
        else
            EXPECT_LT(takenAtTheEnd, total);
        EXPECT_TRUE(WaitForPrintServerExchanges(60000));
    }
}

// A reply through a link of any speed: pieces of 1 byte, 100 bytes, a
// network packet's 1,400, 4 KB or the whole reply at once, each held as long
// as a hundredth, a thirtieth or a third of the bound (0.03 s, 0.1 s and 1 s
// of 3 s: a busy machine's own delays, seen above a second, stay within the
// rest), or not at all. However many pieces and however long in all, each
// piece within the bound, the reply is waited for to its end, on a worker and
// on the GUI thread alike.
TEST_F(PrintServerTest, AReplyOfAnyPiecesIsWaitedForWhileEachComesWithinTheBound)
{
    SetPrintServerWaits({3000, 3000});
    struct Row {
        size_t pieceBytes;  // 0: the whole reply at once
        int gapMs;
    };
    std::vector<Row> rows;
    for (const size_t bytes : {size_t(1), size_t(100), size_t(1400), size_t(4096), size_t(0)})
        for (const int gap : {0, 30, 100, 1000})
            rows.push_back({bytes, gap});
    for (const bool onTheGuiThread : {false, true}) {
        for (const Row& row : rows) {
            // The GUI thread's step is five bounds: its slowest replies only.
            if (onTheGuiThread && row.gapMs < 1000)
                continue;
            SCOPED_TRACE(testing::Message() << (onTheGuiThread ? "the GUI thread, " : "a worker, ") << "pieces of "
                                            << row.pieceBytes << " bytes, " << row.gapMs << " ms apart");
            // Some four seconds of pieces, more than the bound, where they are
            // held.
            const int pieces = row.gapMs == 0 ? 50 : row.gapMs == 30 ? 140 : row.gapMs == 100 ? 40 : 4;
            const size_t bytes = row.pieceBytes == 0 ? 20000 : pieces * row.pieceBytes;
            std::string text;
            int lines = 0;
            while (text.size() < bytes) {
                const size_t line = std::min<size_t>(40, bytes - text.size());
                text += std::string(line - 1, 'x') + '\n';
                ++lines;
            }
            TextServer server(folder.ToStdString() + "/text.sock", text, true);
            PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
            ASSERT_TRUE(link.Ok());
            link.SetPieces(row.pieceBytes, std::chrono::milliseconds(row.gapMs));
            ServerAt(link.Path());
            auto read = std::make_shared<std::atomic<int>>(0);
            bool inTime = false;
            const auto ask = [&inTime, read] {
                inTime = AskPrintServer(DefaultPrintServerWait(), [read](PrintServerExchange& exchange) {
                    http_t* http = exchange.Connect();
                    char got[128];
                    while (http && httpGets(got, sizeof got, http))
                        ++*read;
                });
            };
            if (onTheGuiThread)
                ask();
            else
                std::thread(ask).join();
            EXPECT_TRUE(inTime);
            EXPECT_EQ(*read, lines);
            EXPECT_TRUE(WaitForPrintServerExchanges(60000));
        }
    }
}

// How a reply ends when it does not come whole, on a worker and on the GUI
// thread: a silence longer than the bound is given up and said as a silence
// of the bound; a server that closes the connection mid-reply has answered,
// and that it closed is said; bytes that are not HTTP are an answer that
// could not be read, however the server then closes, and a server that says
// nothing after them is silent.
TEST_F(PrintServerTest, AReplyThatDoesNotComeWholeIsSaidAsItEnded)
{
    // Pieces a tenth of the bound apart, a silence twice the bound: a link
    // held back for most of a bound (a busy machine) is still no silence.
    SetPrintServerWaits({1000, 1000});
    struct Row {
        const char* what;
        std::string text;
        bool thenClose;
        int gapMs;  // before each piece
        bool inTime;
        PrintServerGiveUp why;
        PrintServerFault fault;  // when in time
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n";
    const std::string garbage = std::string("\x01\x02\xfe garbage \x7f\r\n") + std::string(3000, '\x03') + "\r\n";
    const Row rows[] = {
        {"a silence longer than the bound", head + std::string(500, 'x'), false, 2000, false,
         PrintServerGiveUp::Silence, PrintServerFault::None},
        {"closing mid-reply", head + std::string(3000, 'x'), true, 100, true, PrintServerGiveUp::None,
         PrintServerFault::Closed},
        // libcups reads on to the end of what it cannot read: a server that
        // then says nothing is silent, one that closes has closed.
        {"bytes that are not HTTP, then nothing", garbage, false, 100, false, PrintServerGiveUp::Silence,
         PrintServerFault::None},
        {"bytes that are not HTTP, then closing", garbage, true, 100, true, PrintServerGiveUp::None,
         PrintServerFault::NotRead},
    };
    for (const bool onTheGuiThread : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << (onTheGuiThread ? "the GUI thread, " : "a worker, ") << row.what);
            // A row meant to end within the bound whose link was held back
            // for a whole bound (a busy machine) met a silence it does not
            // test: it is asked again, a few times at the most.
            for (int attempt = 1;; ++attempt) {
                TextServer server(folder.ToStdString() + "/text.sock", row.text, row.thenClose);
                PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
                ASSERT_TRUE(link.Ok());
                link.SetPieces(1000, std::chrono::milliseconds(row.gapMs));
                ServerAt(link.Path());
                struct Got {
                    PrintServerFailure failure;
                    bool whole = false;
                };
                auto got = std::make_shared<Got>();
                const auto [inTime, unanswered, said] = AskOn(onTheGuiThread, [got] {
                    // A file as a printer's PPD is fetched.
                    return AskPrintServer(DefaultPrintServerWait(), [got](PrintServerExchange& exchange) {
                        got->whole = FetchAFile(exchange.Connect());
                        if (!got->whole)
                            got->failure = exchange.Failure();
                    });
                });
                // The exchange has ended before what it got is read.
                EXPECT_TRUE(WaitForPrintServerExchanges(60000));
                const bool heldBack =
                    link.LongestSilence() >= std::chrono::milliseconds(PrintServerWaitMs(
                                                 onTheGuiThread ? PrintServerWait::Window : PrintServerWait::Worker));
                if (row.inTime && heldBack && attempt < 5)
                    continue;
                if (row.inTime)
                    EXPECT_FALSE(heldBack) << "the link was held back for a bound in every attempt";
                EXPECT_EQ(inTime, row.inTime);
                EXPECT_EQ(unanswered.why, row.why);
                if (row.inTime) {
                    EXPECT_FALSE(got->whole);
                    EXPECT_EQ(got->failure.fault, row.fault) << PrintServerFailureText(got->failure);
                } else {
                    EXPECT_EQ(said, "The print server did not answer within 1 s");
                }
                break;
            }
        }
    }
}

// An answer the server sent that the exchange has not taken (libcups busy
// elsewhere, or the exchange reading no further) is no silence: given up
// once the bound has passed without a new byte, it is said as an answer that
// did not finish, however much of it waits, on a worker and on the GUI
// thread alike.
TEST_F(PrintServerTest, AnAnswerLeftUntakenIsNoSilence)
{
    SetPrintServerWaits({500, 500});
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 104857600\r\n\r\n";
    struct Row {
        const char* what;
        size_t bytes;  // of the body, sent at once
    };
    const Row rows[] = {
        {"a few bytes", 100},
        {"more than the sockets between hold", 4 * 1024 * 1024},
    };
    for (const bool onTheGuiThread : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << (onTheGuiThread ? "the GUI thread, " : "a worker, ") << row.what);
            TextServer server(folder.ToStdString() + "/text.sock", head + std::string(row.bytes, 'x'), false);
            ServerAt(server.Path());
            const auto [inTime, unanswered, said] = AskOn(onTheGuiThread, [] {
                return AskPrintServer(DefaultPrintServerWait(), [](PrintServerExchange& exchange) {
                    // Connected, and nothing read until the asker gives up.
                    if (!exchange.Connect())
                        return;
                    while (!exchange.GivenUp())
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                });
            });
            EXPECT_FALSE(inTime);
            EXPECT_EQ(unanswered.why, PrintServerGiveUp::Unfinished);
            EXPECT_TRUE(said.StartsWith("The print server's answer did not finish within ")) << said;
            EXPECT_TRUE(WaitForPrintServerExchanges(60000));
        }
    }
}

// A window's question whose time runs out before the bound has passed (one
// of several exchanges, or one asked late) is said with the time it was
// given and by what came before its end: a reply still coming, in pieces of
// any size however quickly libcups's reader takes each, did not finish; a
// server that took the request and said nothing did not answer; one still
// taking the request was still taking it. On a worker and on the GUI thread
// alike.
TEST_F(PrintServerTest, AQuestionCutByItsTimeIsSaidByWhatCameBeforeIt)
{
    // The question's 1 s ends before a worker's bound.
    SetPrintServerWaits({1000, 3000});
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n";
    struct Row {
        const char* what;
        std::string text;
        size_t pieceBytes;  // 0: whatever the server wrote at a time
        int gapMs;
        PrintServerGiveUp why;
        const char* said;
        // A request sent first, which the link takes 1,400 bytes every
        // 0.1 s; 0 for none.
        size_t requestBytes = 0;
    };
    const Row rows[] = {
        {"a reply in pieces of 1 byte", head + std::string(2000, 'x'), 1, 20, PrintServerGiveUp::Unfinished,
         "The print server's answer did not finish within 1 s"},
        {"a reply in pieces of 1 byte, 0.1 s apart", head + std::string(2000, 'x'), 1, 100,
         PrintServerGiveUp::Unfinished, "The print server's answer did not finish within 1 s"},
        {"a reply in pieces of 100 bytes", head + std::string(2000, 'x'), 100, 100, PrintServerGiveUp::Unfinished,
         "The print server's answer did not finish within 1 s"},
        {"a reply in pieces of 1,400 bytes", head + std::string(20000, 'x'), 1400, 100,
         PrintServerGiveUp::Unfinished, "The print server's answer did not finish within 1 s"},
        {"the head of a reply, then nothing", head, 0, 0, PrintServerGiveUp::Unfinished,
         "The print server's answer did not finish within 1 s"},
        {"nothing", "", 0, 0, PrintServerGiveUp::Silence, "The print server did not answer within 1 s"},
        {"a request still being taken", "", 0, 0, PrintServerGiveUp::Taking,
         "The print server was still taking the request after 1 s", 200000},
    };
    for (const bool onTheGuiThread : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << (onTheGuiThread ? "the GUI thread, " : "a worker, ") << row.what);
            TextServer server(folder.ToStdString() + "/text.sock", row.text, false);
            PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
            ASSERT_TRUE(link.Ok());
            link.SetPieces(row.pieceBytes, std::chrono::milliseconds(row.gapMs));
            if (row.requestBytes != 0)
                link.SetUploadPace(1400, std::chrono::milliseconds(100));
            ServerAt(link.Path());
            bool inTime = true;
            PrintServerUnanswered unanswered;
            wxString said;
            const size_t requestBytes = row.requestBytes;
            const auto ask = [&] {
                const PrintServerDeadline within(PrintServerDeadline::WindowBoundFromNow());
                inTime = AskPrintServer(DefaultPrintServerWait(), [requestBytes](PrintServerExchange& exchange) {
                    http_t* http = exchange.Connect();
                    if (!SendRequest(http, requestBytes))
                        return;
                    FetchAFile(http);
                });
                unanswered = LastPrintServerUnanswered();
                said = inTime ? wxString() : PrintServerSilentText(DefaultPrintServerWait());
            };
            if (onTheGuiThread)
                ask();
            else
                std::thread(ask).join();
            EXPECT_FALSE(inTime);
            EXPECT_EQ(unanswered.why, row.why);
            EXPECT_EQ(said, row.said);
            EXPECT_TRUE(WaitForPrintServerExchanges(60000));
        }
    }
}

// libcups opens a connection again for the request after a refusal (a
// printer's PPD asked for as a class's after the printers' "not found"):
// that request goes on a new connection of the exchange's, whose slow reply
// is waited for while its pieces come; a connection whose last reply came is
// used again.
TEST_F(PrintServerTest, ARequestAfterARefusalGoesOnAWatchedConnection)
{
    SetPrintServerWaits({1000, 1000});
    const std::string body(400, 'x');
    TextServer server(folder.ToStdString() + "/text.sock",
                      std::vector<std::string>{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
                                               "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                                   std::to_string(body.size()) + "\r\n\r\n" + body},
                      false);
    PrintServerProxy link(folder.ToStdString() + "/link.sock", server.Path());
    ASSERT_TRUE(link.Ok());
    // Some 3.6 s for the second reply, 0.3 s a piece.
    link.SetPieces(40, std::chrono::milliseconds(300));
    ServerAt(link.Path());
    struct Got {
        http_status_t refused = HTTP_STATUS_NONE;
        http_status_t fetched = HTTP_STATUS_NONE;
        bool newAfterRefusal = false;
        bool sameAfterReply = false;
        bool whole = false;
    };
    auto got = std::make_shared<Got>();
    bool inTime = false;
    std::thread([&inTime, got] {
        inTime = AskPrintServer(PrintServerWait::Worker, [got](PrintServerExchange& exchange) {
            char temp[1024] = "";
            const int fd = cupsTempFd(temp, sizeof temp);
            http_t* http = exchange.Connect();
            if (fd < 0 || !http)
                return;
            got->refused = cupsGetFd(http, "/printers/any.ppd", fd);
            http_t* again = exchange.Ready(http);
            got->newAfterRefusal = again && again != http;
            if (again) {
                got->fetched = cupsGetFd(again, "/classes/any.ppd", fd);
                got->whole = httpGetState(again) == HTTP_STATE_WAITING;
                got->sameAfterReply = exchange.Ready(again) == again;
            }
            ::close(fd);
            ::unlink(temp);
        });
    }).join();
    EXPECT_TRUE(inTime);
    EXPECT_EQ(got->refused, HTTP_STATUS_NOT_FOUND);
    EXPECT_TRUE(got->newAfterRefusal);
    EXPECT_EQ(got->fetched, HTTP_STATUS_OK);
    EXPECT_TRUE(got->whole);
    EXPECT_TRUE(got->sameAfterReply);
    EXPECT_EQ(link.Accepted(), 2);
    EXPECT_TRUE(WaitForPrintServerExchanges(60000));
}

// Where no server listens at all, the print system says so at once: that
// is no silence (what it says is the next test's).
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

// Where no server listens at all, a page says that the print server could
// not be reached, not that no printer is set up; so does the list of
// printers. No answer came: the printer's paper is still to be read (a
// server still booting comes later).
TEST_F(PrintServerTest, WhereNoServerIsAPageSaysItCouldNotBeReached)
{
    SetPrintServerWaits({60000, 60000});
    ServerAt(folder.ToStdString() + "/nobody.sock");
    bool answered = false;
    PrintServerFailure failure;
    EXPECT_TRUE(ListPrinterDestinations(&answered, &failure).empty());
    EXPECT_TRUE(answered);
    EXPECT_EQ(failure.fault, PrintServerFault::NotReached);
    EXPECT_TRUE(failure.AnswerLost());
    failure = PrintServerFailure();
    EXPECT_FALSE(DestinationPaperDefaults(wxString(), &answered, &failure).hasPaper);
    EXPECT_TRUE(answered);
    EXPECT_EQ(failure.fault, PrintServerFault::NotReached);
    EXPECT_TRUE(failure.AnswerLost());

    // No answer of this run has named the default printer's queue.
    ForgetDefaultQueue();
    wxImage page(120, 180);
    page.SetRGB(wxRect(0, 0, 120, 180), 255, 255, 255);
    const std::atomic<bool> never{false};
    struct Row {
        const char* printer;
        const char* said;
    };
    const Row rows[] = {
        {"calvexa_tests_nowhere",
         "Printing to \"calvexa_tests_nowhere\" failed: the print server could not be reached."},
        {"", "Printing to the default printer failed: the print server could not be reached."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.printer);
        PagePrintJob job;
        job.title = "page.jpg";
        job.printerName = row.printer;
        job.paperTenthsMM = wxSize(1016, 1524);
        const JobPrinter printer = LookUpJobPrinter(job);
        EXPECT_TRUE(printer.answered);
        EXPECT_EQ(printer.listFailure.fault, PrintServerFault::NotReached);
        wxString error;
        EXPECT_EQ(PrintPage(page, job, printer, never, &error), PagePrintResult::Failed);
        EXPECT_EQ(error, row.said);
    }
}

// A page for the print system's default printer is said as a page on its
// queue is, whatever step its exchange failed at: where its list of printers
// did not come, the queue the default last resolved to is named.
TEST(PrintingFailedTest, APageForTheDefaultPrinterNamesItsQueueAtEveryStep)
{
    class Resolving : public PagePrintBackend {
    public:
        JobPrinter LookUp(const PagePrintJob& job) override
        {
            JobPrinter printer;
            PrinterDestination photo;
            photo.name = "Photo";
            photo.isDefault = true;
            printer.printers.push_back(photo);
            printer.name = job.printerName.empty() ? wxString("Photo") : job.printerName;
            return printer;
        }
        PagePrintResult PrintPages(wxImage&, const PagePrintJob&, const JobPrinter&, const std::atomic<bool>&,
                                   wxString&) override
        {
            return PagePrintResult::Printed;
        }
    } resolving;
    PagePrintJob job;
    job.title = "page.jpg";
    job.paperTenthsMM = wxSize(1016, 1524);
    ForgetDefaultQueue();
    SetPagePrintBackend(&resolving);
    EXPECT_EQ(LookUpJobPrinter(job).name, "Photo");
    SetPagePrintBackend(nullptr);

    wxImage page(120, 180);
    page.SetRGB(wxRect(0, 0, 120, 180), 255, 255, 255);
    const std::atomic<bool> never{false};
    struct Row {
        const char* printer;
        PrintServerFault fault;
        const char* said;
    };
    const Row rows[] = {
        {"", PrintServerFault::Closed, "Printing to \"Photo\" failed: the print server closed the connection."},
        {"", PrintServerFault::NotRead, "Printing to \"Photo\" failed: the print server's answer could not be read."},
        {"Other", PrintServerFault::Closed, "Printing to \"Other\" failed: the print server closed the connection."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.said);
        job.printerName = row.printer;
        JobPrinter unlisted;
        unlisted.listFailure.fault = row.fault;
        wxString error;
        EXPECT_EQ(CupsPrintBackend().PrintPages(page, job, unlisted, never, error), PagePrintResult::Failed);
        EXPECT_EQ(error, row.said);
    }
    ForgetDefaultQueue();
}

// What became of a page that the print server did not take is said in one
// sentence that names what happened and ends in one full stop, whatever the
// print system's own words end in.
TEST(PrintServerFailureTextTest, AFailureIsSaidInOneSentence)
{
    struct Row {
        const char* printer;
        PrintServerFault fault;
        const char* said;
        const char* text;
    };
    const Row rows[] = {
        {"Photo", PrintServerFault::NotReached, "", "Printing to \"Photo\" failed: the print server could not be reached."},
        {"Photo", PrintServerFault::Closed, "", "Printing to \"Photo\" failed: the print server closed the connection."},
        {"Photo", PrintServerFault::NotRead, "",
         "Printing to \"Photo\" failed: the print server's answer could not be read."},
        {"Photo", PrintServerFault::Said, "Forbidden", "Printing to \"Photo\" failed: the print server said \"Forbidden\"."},
        {"Photo", PrintServerFault::Said, "The printer is out of paper.",
         "Printing to \"Photo\" failed: the print server said \"The printer is out of paper\"."},
        {"Photo", PrintServerFault::Said, "Unable to read response.. ",
         "Printing to \"Photo\" failed: the print server said \"Unable to read response\"."},
        {"Photo", PrintServerFault::Said, " . ", "Printing to \"Photo\" failed: the print server's answer could not be read."},
        {"Photo", PrintServerFault::None, "", "Printing to \"Photo\" failed."},
        {"", PrintServerFault::Closed, "",
         "Printing to the default printer failed: the print server closed the connection."},
        {"", PrintServerFault::None, "", "Printing to the default printer failed."},
    };
    for (const Row& row : rows) {
        PrintServerFailure failure;
        failure.fault = row.fault;
        failure.said = row.said;
        const wxString text = PrintingFailedText(row.printer, failure);
        EXPECT_EQ(text, row.text) << "printer \"" << row.printer << "\", said \"" << row.said << "\"";
        EXPECT_FALSE(text.EndsWith("..")) << text;
    }
}

}  // namespace
