// A booth restarted after a power cut, whose print server comes up after the
// program: the photo printer's paper, which the server did not say when the
// program started, is read when the server next answers, before a page is
// laid out on it, and the booth's pages come out on it. Whole sessions of the
// booth print through a link the test holds silent and lets go, to the tests'
// own CUPS server, whose photo queue is the user's default printer.
#include "photobooth/booth_window/booth_fixture.h"

#include "common/cups_pdf.h"
#include "common/page_setup_paper.h"
#include "common/print_questions.h"
#include "common/print_server_proxy.h"
#include "common/rescued_pages.h"
#include "common/scoped_print_server.h"

#include "printing/page_setup_dialog.h"
#include "printing/page_setup_rules.h"
#include "app/preferences.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "layouts/page_geometry.h"
#include "photobooth/page_output.h"
#include "photobooth/waiting_pages.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/file.h>

#include <map>
#include <optional>
#include <set>

namespace {

int Count(const std::string& text, const wxString& part)
{
    const std::string wanted = part.ToStdString();
    int count = 0;
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1))
        ++count;
    return count;
}

// The boxes a test's hook answered, for a failure's message.
std::string Said(const std::vector<wxString>& messages)
{
    std::string said = "boxes said:";
    for (const wxString& message : messages)
        said += "\n  " + message.ToStdString();
    return said;
}

class LatePrintServerTest : public BoothWindowTest {
protected:
    void SetUp() override
    {
        const wxString missing = cupspdf::Missing(&out);
        if (!missing.empty())
            GTEST_SKIP() << missing.ToStdString();
        wxString home;
        wxGetEnv("HOME", &home);
        if (home != wxFileName(out).GetPath() + "/home")
            GTEST_SKIP() << "HOME " << home << " is not the tests' CUPS home, where the user's lpoptions are written";
        lpoptions = home + "/.cups/lpoptions";
        wxFileName::Mkdir(home + "/.cups", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        {
            wxFile file(lpoptions, wxFile::write);
            file.Write(wxString("Default ") + cupspdf::PhotoPrinterName() + "\n");
        }
        // A program that starts knows no default queue of an earlier one.
        ForgetDefaultQueue();
        BoothWindowTest::SetUp();
        wxGetEnv("CUPS_SERVER", &direct);
        cupsSetServer(direct.utf8_str());
        link = std::make_unique<PrintServerProxy>((booth + "/link.sock").ToStdString(), direct.ToStdString());
        ASSERT_TRUE(link->Ok());
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        pointedAt = link->Path();
        pointed = std::make_unique<ScopedCupsServer>(pointedAt);
        waits = std::make_unique<ScopedPrintServerWaits>(PrintServerWaits{1500, 3000});
        RemoveRescuedJpegs();
    }

    void TearDown() override
    {
        if (link) {
            link->Resume();
            EXPECT_TRUE(g_pagePrintQueue.WaitIdle(120000));
            EXPECT_TRUE(WaitForPrintServerExchanges(120000));
        }
        BoothWindowTest::TearDown();
        waits.reset();
        pointed.reset();
        link.reset();
        if (!lpoptions.empty())
            wxRemoveFile(lpoptions);
        RemoveRescuedJpegs();
    }

    static int PhotoJobs() { return cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PhotoPrinterName()); }

    // The bounds for a server that answers, where a test is not about them:
    // far more than its answer's time. On two busy cores a window's
    // question through the link to the real server (the printers, the
    // printer's papers and the paper still to read, as Page Setup asks, or
    // the paper at the booth's start) took longer than the 1.5 s in all that
    // the silent server's tests have.
    static PrintServerWaits Answering() { return PrintServerWaits{15000, 3000}; }

    // Nothing listens where the program finds its print server, as while a
    // server on another machine still boots after a power cut.
    void NotListening()
    {
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        link.reset();
    }

    // The server comes (again): it listens and answers.
    void Comes()
    {
        if (!link) {
            link = std::make_unique<PrintServerProxy>(pointedAt, direct.ToStdString());
            ASSERT_TRUE(link->Ok());
        }
        link->Resume();
    }

    // The booth's pages since `jobsBefore`: those on the photo queue and
    // those kept.
    static int PagesSince(int jobsBefore)
    {
        return PhotoJobs() - jobsBefore + static_cast<int>(RescuedJpegs().size());
    }

    // What job `job` was sent as: its paper by the PPD's name and as
    // "media", the PDF's page in points and the page's pixels in it.
    void ExpectFourBySixBorderless(int job)
    {
        SCOPED_TRACE(testing::Message() << "job " << job);
        EXPECT_EQ(cupspdf::JobText(job, "PageSize"), "4x6.Borderless");
        EXPECT_EQ(cupspdf::JobText(job, "media"), "na_index-4x6_4x6in");
        const wxString sent = cupspdf::SentDocument(out, job);
        ASSERT_FALSE(sent.empty()) << "the server kept no document of job " << job;
        const cupspdf::PdfInfo info = cupspdf::Info(sent);
        EXPECT_NEAR(info.widthPt, 288, 0.5);
        EXPECT_NEAR(info.heightPt, 432, 0.5);
        EXPECT_EQ(cupspdf::FirstImageSize(sent), wxSize(1200, 1800));
    }

    wxString out;
    wxString direct;
    wxString lpoptions;
    std::string pointedAt;
    std::unique_ptr<PrintServerProxy> link;
    std::unique_ptr<ScopedCupsServer> pointed;
    std::unique_ptr<ScopedPrintServerWaits> waits;
};

const wxString kFound = "The print server answered: pages are laid out on the printer's 4x6 paper.";

// The server says nothing when the program starts (or goes on sending
// without finishing its answer, closes its connections, or is not listening
// yet) and answers later, before the booth starts or
// only once it runs: either way the guest's page is laid
// out on the photo queue's own paper, 1200 x 1800 pixels, and sent as its
// borderless 4 x 6 in paper; what was found is said once, where the operator
// looks. The start waits no longer than a window's bound in all.
TEST_F(LatePrintServerTest, ThePaperIsReadWhenTheServerAnswersBeforeThePageIsLaidOut)
{
    // What the server does at the program's start.
    enum class AtStart {
        Silent,
        // It goes on sending a byte at a time, never finishing its answer:
        // the window, which waits on it, comes up after its bound in all.
        Trickles,
        // It closes each connection at the list of printers, as a server
        // still starting does: no list, no paper.
        Closes,
        // Nothing listens yet (a server on another machine still booting,
        // a cupsd that comes up after the booth): no answer either.
        NotListening,
    };
    struct Row {
        const char* what;
        // The server answers before the booth starts; else only once the
        // booth has said its silence.
        bool answersBeforeTheBooth;
        AtStart atStart = AtStart::Silent;
    };
    const Row rows[] = {
        {"answering before the booth starts", true},
        {"answering once the booth runs", false},
        {"going on sending at start, answering before the booth starts", true, AtStart::Trickles},
        {"closing its connections at start, answering before the booth starts", true, AtStart::Closes},
        {"not listening at start, answering before the booth starts", true, AtStart::NotListening},
        {"not listening at start nor at the booth's start, answering once the booth runs", false,
         AtStart::NotListening},
    };
    const std::string unread = " at start: pages are laid out on A4 paper until the server answers or Page Setup "
                               "chooses another.";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.atStart == AtStart::Trickles)
            link->SetPieces(1, std::chrono::milliseconds(150));
        else if (row.atStart == AtStart::Closes)
            link->CloseAt(PrintServerProxy::kGetPrinters);
        else if (row.atStart == AtStart::NotListening)
            NotListening();
        else
            link->SetMode(PrintServerProxy::Mode::Silent);
        testing::internal::CaptureStderr();
        OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
        const std::string atStart = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(g_printerPaper.ToRead());
        EXPECT_EQ(PaperSizeForPrintData(g_printData), DefaultPaperSizeTenthsMM());
        if (row.atStart == AtStart::Closes) {
            EXPECT_NE(atStart.find("The print server closed the connection" + unread), std::string::npos) << atStart;
        } else if (row.atStart == AtStart::NotListening) {
            EXPECT_NE(atStart.find("The print server could not be reached" + unread), std::string::npos) << atStart;
        } else if (row.atStart == AtStart::Trickles) {
            // Within the window's bound of 1.5 s in all.
            EXPECT_NE(atStart.find("The print server's answer did not finish within 2 s" + unread), std::string::npos)
                << atStart;
        } else {
            EXPECT_NE(atStart.find("The print server did not answer within 2 s" + unread), std::string::npos)
                << atStart;
        }
        if (link) {
            link->SetPieces(0, std::chrono::milliseconds(0));
            link->CloseAt(0);
        }
        if (row.answersBeforeTheBooth)
            Comes();
        // A server that answers is given far more than its answer's time at
        // the booth's start.
        std::optional<ScopedPrintServerWaits> answering;
        if (row.answersBeforeTheBooth)
            answering.emplace(Answering());

        const int jobsBefore = PhotoJobs();
        wxString startLine;
        const SessionsRun run = RunSessions(
            1,
            [&](int, CFullScreenDlg& kiosk) {
                startLine = kiosk.FailureText();
                Comes();
            },
            [jobsBefore] { return PagesSince(jobsBefore); });
        const std::string& err = run.err;

        ASSERT_EQ(run.started, 1);
        ASSERT_EQ(PhotoJobs(), jobsBefore + 1);
        ExpectFourBySixBorderless(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()));
        EXPECT_FALSE(g_printerPaper.ToRead());
        EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");
        if (row.answersBeforeTheBooth) {
            EXPECT_TRUE(startLine.Contains(kFound)) << startLine;
        } else {
            const wxString why = row.atStart == AtStart::NotListening ? "The print server could not be reached"
                                                                      : "The print server did not answer within 2 s";
            EXPECT_TRUE(startLine.Contains(why + ": pages are laid out on A4 paper until the server answers or Page "
                                                 "Setup chooses another."))
                << startLine;
        }
        EXPECT_EQ(Count(err, kFound), 1) << err;
        EXPECT_TRUE(RescuedJpegs().empty());
        CloseFrame();
    }
}

// The main window comes up within a window's bound of the server's start
// however the server answers (the paper not learnt then is read later): no
// more than 6 s after it would with a server that answers at once, the 2 s
// bound and what a busy machine adds to a window's making; a wait of a
// piece's 10 s, or one without end, is well past it. Only a server that
// answered leaves nothing to read.
TEST_F(LatePrintServerTest, TheWindowComesUpWithinABoundWhateverTheServerDoes)
{
    enum class AtStart { Answers, Silent, Trickles, TricklesSlowly, Closes, NotListening };
    struct Row {
        const char* what;
        AtStart atStart;
        bool paperToRead;
    };
    const Row rows[] = {
        {"answering at once", AtStart::Answers, false},
        {"silent", AtStart::Silent, true},
        {"going on sending a byte every 150 ms", AtStart::Trickles, true},
        {"going on sending a byte every second", AtStart::TricklesSlowly, true},
        {"closing its connections at the list of printers", AtStart::Closes, true},
        {"not listening yet", AtStart::NotListening, true},
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration quick{};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A server that answers is given far more than its answer's time.
        std::optional<ScopedPrintServerWaits> answering;
        switch (row.atStart) {
        case AtStart::Answers:
            answering.emplace(Answering());
            break;
        case AtStart::Silent:
            link->SetMode(PrintServerProxy::Mode::Silent);
            break;
        case AtStart::Trickles:
            link->SetPieces(1, std::chrono::milliseconds(150));
            break;
        case AtStart::TricklesSlowly:
            link->SetPieces(1, std::chrono::milliseconds(1000));
            break;
        case AtStart::Closes:
            link->CloseAt(PrintServerProxy::kGetPrinters);
            break;
        case AtStart::NotListening:
            NotListening();
            break;
        }
        testing::internal::CaptureStderr();
        const Clock::time_point before = Clock::now();
        Open("");
        const Clock::duration took = Clock::now() - before;
        testing::internal::GetCapturedStderr();
        if (row.atStart == AtStart::Answers)
            quick = took;
        EXPECT_LT(took - quick, std::chrono::seconds(6))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms against "
            << std::chrono::duration_cast<std::chrono::milliseconds>(quick).count() << " ms";
        EXPECT_EQ(g_printerPaper.ToRead(), row.paperToRead);
        EXPECT_EQ(PaperPpdName(*g_printData), row.paperToRead ? "" : "4x6.Borderless");
        CloseFrame();
        Comes();
        link->SetPieces(0, std::chrono::milliseconds(0));
        link->CloseAt(0);
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
    }
}

// A booth that starts by itself while the server is late says on the
// kiosk's line once that its pages are laid out on A4 paper for now: the
// booth's own start, which asks again, adds nothing while the server still
// does not answer.
TEST_F(LatePrintServerTest, ABoothThatStartsByItselfSaysTheUnreadPaperOnce)
{
    struct Row {
        const char* what;
        bool listening;
    };
    const Row rows[] = {
        {"silent", true},
        {"not listening", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            wxFFile file(PreferencesPath(), "wb");
            ASSERT_TRUE(file.IsOpened());
            file.Write("StartPhotoboothOnConnect=1\nNumberOfPhotoboothImages=1\n");
        }
        SaveAllScreens(1);
        if (row.listening)
            link->SetMode(PrintServerProxy::Mode::Silent);
        else
            NotListening();
        wxString line;
        std::function<bool(CFullScreenDlg&)> answered;
        hook.script = [&](CFullScreenDlg& kiosk) {
            // Once the booth's own question has come back.
            if (!answered)
                answered = OnceAnswered([&line](CFullScreenDlg& window) {
                    line = window.FailureText();
                    LeaveBooth(window);
                    return true;
                });
            return answered(kiosk);
        };
        testing::internal::CaptureStderr();
        // Connected at start, as the program is: the booth starts by itself,
        // printing its pages.
        sim::Reset();
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_directory = downloads;
        frame->m_photoboothImageDir = booth;
        frame->m_photoboothEnableLiveView = false;
        frame->m_photoboothOutput = OUTPUT_PRINT_ONLY;
        frame->PublishSnapshot();
        ASSERT_TRUE(PumpUntil([this] { return hook.fullScreenRuns == 1 && !frame->m_fullScreenDlg; }));
        const std::string err = testing::internal::GetCapturedStderr();
        hook.fullScreenRuns = 0;
        // Not in the next row's preferences.
        frame->m_startPhotoboothOnConnect = false;

        EXPECT_TRUE(g_printerPaper.ToRead());
        const wxString unread = "pages are laid out on A4 paper until the server answers";
        EXPECT_EQ(Count(line.ToStdString(), unread), 1) << line;
        EXPECT_EQ(Count(err, unread), 1) << err;
        // Its captures end with this row.
        hook.script = nullptr;
        CloseFrame();
        Comes();
    }
}

// While the server says nothing (or is not listening, or closes its
// connections), each page is laid out on the paper the program has and is
// not sent (its paper may not be the printer's), said by what the server
// did: "Print only" keeps it in the rescue folder and says where. The first
// page after the server answers is laid out on the printer's paper and
// printed, once; the kept page never goes to the printer.
TEST_F(LatePrintServerTest, APageLaidOutBeforeThePaperIsKnownIsKeptNotSent)
{
    enum class Server { Silent, NotListening, Closes };
    struct Row {
        const char* what;
        Server server;
        const char* notPrinted;
    };
    const Row rows[] = {
        {"silent", Server::Silent, "The print server did not answer within 3 s"},
        {"not listening", Server::NotListening, "The print server could not be reached"},
        {"closing its connections", Server::Closes, "The print server closed the connection"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RemoveRescuedJpegs();
        if (row.server == Server::Silent)
            link->SetMode(PrintServerProxy::Mode::Silent);
        else if (row.server == Server::NotListening)
            NotListening();
        else
            link->CloseAt(PrintServerProxy::kGetPrinters);
        testing::internal::CaptureStderr();
        OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(g_printerPaper.ToRead());
        const int jobsBefore = PhotoJobs();
        const PageGeometry standing = PageGeometryForPrintData(g_printData);
        // The server answers again for the second session.
        const SessionsRun run = RunSessions(
            2,
            [this](int session, CFullScreenDlg&) {
                // The kept page and the printed one are told apart by name.
                WaitForTheNextSecond();
                if (session == 1) {
                    Comes();
                    link->CloseAt(0);
                }
            },
            [jobsBefore] { return PagesSince(jobsBefore); });
        const std::vector<wxString>& lines = run.lines;
        const std::string& err = run.err;

        ASSERT_EQ(run.started, 2);
        ASSERT_EQ(lines.size(), 2u);
        const std::vector<wxString> kept = RescuedJpegs();
        ASSERT_EQ(kept.size(), 1u);
        wxImage page;
        ASSERT_TRUE(page.LoadFile(kept[0], wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(page.GetSize(), wxSize(standing.widthPx, standing.heightPx));
        const wxString said = "The page is kept as " + kept[0] + ".";
        // Named by the printer it was for: its queue once the server has
        // named the default printer's, else as the default printer.
        const wxString forQueue =
            wxString(row.notPrinted) + ": the page for \"" + cupspdf::PhotoPrinterName() + "\" was not printed.";
        const wxString notPrinted = lines[0].Contains(forQueue)
                                        ? forQueue
                                        : wxString(row.notPrinted) + ": the page for the default printer was not printed.";
        EXPECT_TRUE(lines[0].Contains(notPrinted)) << lines[0];
        EXPECT_TRUE(lines[0].Contains(said)) << lines[0];
        // Said with why the page was not printed, in one line.
        EXPECT_NE(err.find((notPrinted + " " + said).ToStdString()), std::string::npos) << err;

        ASSERT_EQ(PhotoJobs(), jobsBefore + 1);
        const int job = cupspdf::NewestJobId(cupspdf::PhotoPrinterName());
        ExpectFourBySixBorderless(job);
        EXPECT_NE(cupspdf::JobTitle(job), wxFileName(kept[0]).GetFullName().ToStdString());
        EXPECT_TRUE(lines[1].Contains(kFound)) << lines[1];
        EXPECT_FALSE(lines[1].Contains("kept")) << lines[1];
        CloseFrame();
    }
}

// A booth started while the print server's answers never finish (each
// comes a byte at a time, the printer's PPD over the link too): the first
// guest's page asks for the printer's paper, and that read goes on. The
// server answers at once again from then on, for new connections; the next
// two guests' pages join the read under way. When it ends without the paper
// (at its cap, or as the server gives it up) the pages laid out after the
// server answered again ask once more, in one read, and go out on the
// printer's paper; the first page, whose own read it was, is kept and said
// before the paper found. Meanwhile each page that waits for its paper waits
// for the print server: the kiosk's line says how many as each guest goes.
TEST_F(LatePrintServerTest, APageLaidOutAfterTheServerAnswersAgainPrintsWhenTheReadItJoinedEndsWithoutThePaper)
{
    struct Row {
        const char* what;
        // The exchange's cap, past every wait of the row but the read's own
        // where it ends the read.
        unsigned capMs;
        // The server closes the connection of the read under way once the
        // third page has joined it; else the read reaches its cap.
        bool serverEndsIt;
    };
    const Row rows[] = {
        {"the server gives the read up", 600000, true},
        // The three sessions take some 12 s on an idle machine. Where they
        // take longer than the cap, a page laid out after it asks for its
        // paper itself: it prints all the same, but the row's counts are not
        // its to judge.
        {"the read reaches its cap", 30000, false},
    };
    const PpdOverTheLink ppd(booth);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RemoveRescuedJpegs();
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        const ScopedPrintServerWaits capped({1500, 3000, row.capMs});
        link->TrickleAt(PrintServerProxy::kGetPrinters);
        testing::internal::CaptureStderr();
        OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(g_printerPaper.ToRead());
        const PageGeometry standing = PageGeometryForPrintData(g_printData);
        const int jobsBefore = PhotoJobs();

        // The kiosk's line as each guest was let go, and at the end.
        std::vector<wxString> lines;
        wxString atTheEnd;
        size_t joined = 0;
        int step = 0;
        auto answersIn = std::make_shared<bool>(false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        auto ready = [this] {
            return frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        };
        hook.script = [&](CFullScreenDlg& kiosk) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "stopped at step " << step;
                LeaveBooth(kiosk);
                return true;
            }
            const size_t awaiting = BoothSequenceOf(*frame).Processing().PagesAwaitingPaper();
            if (step == 0) {
                // Once the booth's own read at its start has given up.
                if (!ready() || !g_printServerQuestions.WaitIdle(0))
                    return false;
                WaitForTheNextSecond();
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
            } else if (step <= 3) {
                // Session `step`'s guest has been let go, its page waiting
                // for the read with those before it.
                if (!ready() || (row.serverEndsIt && awaiting != static_cast<size_t>(step)))
                    return false;
                lines.push_back(kiosk.FailureText());
                if (awaiting == static_cast<size_t>(step))
                    ++joined;
                if (step == 1)
                    link->TrickleAt(0);
                if (step < 3) {
                    WaitForTheNextSecond();
                    Menu(ID_MENU_PHOTOBOOTH_SHOT);
                } else if (row.serverEndsIt) {
                    link->CloseTrickling();
                }
            } else if (step == 4) {
                if (PagesSince(jobsBefore) < 3 || !g_pagePrintQueue.WaitIdle(0))
                    return false;
                // Behind every page's end already on its way to the window.
                CallOnWindow(*frame, [answersIn] { *answersIn = true; });
            } else {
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
        hook.script = nullptr;

        // Each page that waited for its paper counted among those that wait.
        ASSERT_EQ(lines.size(), 3u);
        if (joined == 3) {
            for (int guests = 1; guests <= 3; ++guests)
                EXPECT_TRUE(lines[guests - 1].Contains(PagesWaitingText(guests))) << lines[guests - 1];
            EXPECT_EQ(Count(err, "Calvexa: " + PagesWaitingText(1)), 1) << err;
            const wxString ended =
                "Of the 3 pages that waited for the print server, 2 went to the printer and 1 was kept.";
            EXPECT_TRUE(atTheEnd.Contains(ended)) << atTheEnd;
            EXPECT_EQ(Count(err, ended), 1) << err;
        }

        // The first page kept, on the paper there was; the other two printed
        // on the printer's.
        const std::vector<wxString> kept = RescuedJpegs();
        ASSERT_EQ(kept.size(), 1u) << err;
        wxImage page;
        ASSERT_TRUE(page.LoadFile(kept[0], wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(page.GetSize(), wxSize(standing.widthPx, standing.heightPx));
        ASSERT_EQ(PhotoJobs(), jobsBefore + 2) << err;
        const int newest = cupspdf::NewestJobId(cupspdf::PhotoPrinterName());
        for (const int job : {newest - 1, newest})
            ExpectFourBySixBorderless(job);
        EXPECT_FALSE(g_printerPaper.ToRead());

        // The kept page is said with why, before the paper found, which is
        // said once.
        const wxString keptLine = "was not printed. The page is kept as " + kept[0] + ".";
        const size_t keptAt = err.find(keptLine.ToStdString());
        ASSERT_NE(keptAt, std::string::npos) << err;
        EXPECT_EQ(Count(err, kFound), 1) << err;
        EXPECT_LT(keptAt, err.find(kFound.ToStdString())) << err;
        CloseFrame();
        link->Resume();
    }
}

// Page Setup opened once the server answers again, while the paper is
// still to be read: the paper is read first and the dialog opens on it, and
// Apply with nothing changed chooses no other: the booth's page comes out on
// the printer's paper.
TEST_F(LatePrintServerTest, PageSetupOpensOnThePaperReadLateAndApplyWithNothingChangedKeepsIt)
{
    link->SetMode(PrintServerProxy::Mode::Silent);
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    ASSERT_TRUE(g_printerPaper.ToRead());
    link->Resume();
    const ScopedPrintServerWaits answering(Answering());
    hook.otherDialog = [](wxDialog&) { return int(wxID_NONE); };
    std::string shownPaper;
    bool shown = false;
    SetPageSetupTester([&](const PageSetupShown& opened) {
        shownPaper = opened.ppdName;
        shown = true;
        return PageSetupAnswer(wxID_OK);
    });
    Menu(ID_MENU_PAGE_SETUP);
    ASSERT_TRUE(PumpUntil([&] { return shown && g_printServerQuestions.WaitIdle(0); })) << Said(hook.messages);
    SetPageSetupTester(PageSetupTester());
    EXPECT_EQ(shownPaper, "4x6.Borderless");
    EXPECT_FALSE(g_printerPaper.ToRead());
    EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");

    const int jobsBefore = PhotoJobs();
    RunSessions(1, [](int, CFullScreenDlg&) {}, [jobsBefore] { return PagesSince(jobsBefore); });
    ASSERT_EQ(PhotoJobs(), jobsBefore + 1);
    ExpectFourBySixBorderless(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()));
}

// The operator's paper from Page Setup stands: a printer's paper the server
// says later does not replace it.
TEST_F(LatePrintServerTest, ThePaperChosenInPageSetupIsNotReplaced)
{
    link->SetMode(PrintServerProxy::Mode::Silent);
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    ASSERT_TRUE(g_printerPaper.ToRead());
    link->Resume();
    const ScopedPrintServerWaits answering(Answering());
    hook.otherDialog = [](wxDialog&) { return int(wxID_NONE); };
    SetPageSetupTester([](const PageSetupShown&) { return PageSetupAnswer(wxID_OK, false, wxPORTRAIT, "5x7"); });
    Menu(ID_MENU_PAGE_SETUP);
    ASSERT_TRUE(PumpUntil([] { return g_printServerQuestions.WaitIdle(0) && PaperPpdName(*g_printData) == "5x7"; }))
        << Said(hook.messages);
    SetPageSetupTester(PageSetupTester());
    EXPECT_FALSE(g_printerPaper.ToRead());

    const int jobsBefore = PhotoJobs();
    RunSessions(1, [](int, CFullScreenDlg&) {}, [jobsBefore] { return PagesSince(jobsBefore); });
    ASSERT_EQ(PhotoJobs(), jobsBefore + 1);
    const int job = cupspdf::NewestJobId(cupspdf::PhotoPrinterName());
    EXPECT_EQ(cupspdf::JobText(job, "PageSize"), "5x7");
    EXPECT_EQ(cupspdf::FirstImageSize(cupspdf::SentDocument(out, job)), wxSize(1500, 2100));
}

// A print server on another machine, as the booth meets one through a slow
// link (Wi-Fi, a VPN): each piece of its replies comes well after the one
// before, 1,400 bytes at a time, and the printer's PPD (some 22 KB, longer
// than the worker's bound of 3 s at this speed) comes over the link too,
// there being no copy of it in this machine's server root. However long a
// reply takes in all, each piece comes within the bound: the paper is read
// and every page prints on the photo queue's borderless 4 x 6 in paper, and
// no failure is said. (The pieces come a tenth of the bound apart, as a
// second is of the booth's own bound of 10 s.)
TEST_F(LatePrintServerTest, EveryPageOfABoothPrintsThroughALinkOfSmallPiecesASecondApart)
{
    const PpdOverTheLink ppd(booth);
    link->SetPieces(1400, std::chrono::milliseconds(300));

    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    // The booth's start reads the paper, its list and PPD some 8 s through
    // this link, before the first guest: it is given that time in all.
    const ScopedPrintServerWaits startRead({20000, 3000});
    const int jobsBefore = PhotoJobs();
    const int piecesBefore = link->PiecesSent();
    // One page's replies take some 12 s through this link.
    const SessionsRun run = RunSessions(
        2, [](int, CFullScreenDlg&) {}, [jobsBefore] { return PagesSince(jobsBefore); }, std::chrono::seconds(240));

    ASSERT_EQ(run.started, 2);
    ASSERT_EQ(PhotoJobs(), jobsBefore + 2) << run.err;
    const int newest = cupspdf::NewestJobId(cupspdf::PhotoPrinterName());
    for (const int job : {newest - 1, newest})
        ExpectFourBySixBorderless(job);
    EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");
    for (const wxString& line : run.lines)
        EXPECT_FALSE(line.Contains("did not") || line.Contains("failed")) << line;
    EXPECT_EQ(run.err.find("did not"), std::string::npos) << run.err;
    EXPECT_TRUE(RescuedJpegs().empty());
    // The PPD alone is some 16 pieces.
    EXPECT_GT(link->PiecesSent() - piecesBefore, 40) << "the link did not cut the replies into pieces";
}

// The same link from the program's start: neither the start nor the booth's
// start can read the paper within a window's bound, and the first page's
// read (its list, the printer's attributes and PPD, some 8 s) goes on longer
// than the processing screen waits for it. The guest is let go then, as
// ever, and the page waits in the background for the read still arriving,
// then is laid out on the paper read and goes out on it; the next guest's
// page, laid out while the same read arrives, waits for it too. Nothing is
// said to have gone unanswered while pieces keep coming, and each page asks
// for the printer's PPD once.
TEST_F(LatePrintServerTest, APageLaidOutWhileItsPaperIsStillArrivingWaitsForItAndGoesOutOnIt)
{
    const PpdOverTheLink ppd(booth);
    link->SetPieces(1400, std::chrono::milliseconds(300));
    testing::internal::CaptureStderr();
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(g_printerPaper.ToRead());
    const int jobsBefore = PhotoJobs();
    const int fetchesBefore = link->PpdFetches();
    // Each guest is let go once the processing screen has waited as long as
    // it does, whatever the pages do.
    int guests = 0;
    const SessionsRun run = RunSessions(
        2, [&guests](int, CFullScreenDlg&) { ++guests; }, [&guests] { return guests; }, std::chrono::seconds(240));
    ASSERT_EQ(run.started, 2);
    testing::internal::CaptureStderr();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (PagesSince(jobsBefore) < 2 && std::chrono::steady_clock::now() < until)
        Pump(50);
    EXPECT_TRUE(g_pagePrintQueue.WaitIdle(120000));
    EXPECT_TRUE(PumpUntilQueuedCallsHaveRun());
    const std::string err = run.err + testing::internal::GetCapturedStderr();

    ASSERT_EQ(PhotoJobs(), jobsBefore + 2) << err << Status();
    const int newest = cupspdf::NewestJobId(cupspdf::PhotoPrinterName());
    for (const int job : {newest - 1, newest})
        ExpectFourBySixBorderless(job);
    EXPECT_FALSE(g_printerPaper.ToRead());
    EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");
    EXPECT_TRUE(RescuedJpegs().empty());
    EXPECT_EQ(err.find("did not answer"), std::string::npos) << err;
    EXPECT_EQ(err.find("not printed"), std::string::npos) << err;
    // The read of the paper is the first page's look at its printer: two
    // pages, two PPDs.
    EXPECT_LE(link->PpdFetches() - fetchesBefore, 2);
}

// What this run's wait folder holds: each file's name and, for a record, its
// text.
std::map<wxString, std::string> WaitFolderFiles()
{
    std::map<wxString, std::string> files;
    wxArrayString found;
    const wxString held = HeldWaitFolder();
    if (!held.empty())
        wxDir::GetAllFiles(held, &found, wxEmptyString, wxDIR_FILES);
    for (const wxString& path : found) {
        std::string text;
        wxFFile file(path, "rb");
        if (path.EndsWith(".wait") && file.IsOpened()) {
            wxString read;
            file.ReadAll(&read, wxConvUTF8);
            text = read.utf8_string();
        }
        files[path.AfterLast('/')] = text;
    }
    return files;
}

// A page that waits for its paper's read after its guest has gone is what it
// is made from: a record of its photos in the wait folder tells it at the
// next start should the run end meanwhile. Once the page is on disk itself,
// and then with the print server, nothing of it waits there.
TEST_F(LatePrintServerTest, APageWaitingForItsPaperIsRecordedAsItsPhotosUntilItIsOnDisk)
{
    const PpdOverTheLink ppd(booth);
    // A piece every half bound: the read goes on, well within its cap, and
    // what is left of it comes at once when the link is well again.
    link->SetPieces(1400, std::chrono::milliseconds(1000));
    testing::internal::CaptureStderr();
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(g_printerPaper.ToRead());
    const int jobsBefore = PhotoJobs();
    std::map<wxString, std::string> waitingAfterTheFirstGuest;
    wxString firstPhoto;
    int guests = 0;
    const SessionsRun run = RunSessions(
        2,
        [&](int session, CFullScreenDlg&) {
            ++guests;
            if (session != 1)
                return;
            // The record is written on the page writer, at the session's
            // end: once it is whole under its own name.
            PollUntil([] {
                for (const auto& file : WaitFolderFiles())
                    if (file.first.EndsWith(".wait"))
                        return true;
                return false;
            });
            waitingAfterTheFirstGuest = WaitFolderFiles();
            if (frame->m_images.Count() > 0)
                firstPhoto = frame->m_images.LastPathnames(1)[0];
            link->SetPieces(0, std::chrono::milliseconds(0));
        },
        [&guests] { return guests; }, std::chrono::seconds(240));
    ASSERT_EQ(run.started, 2);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (PagesSince(jobsBefore) < 2 && std::chrono::steady_clock::now() < until)
        Pump(50);
    EXPECT_TRUE(g_pagePrintQueue.WaitIdle(120000));
    EXPECT_TRUE(PumpUntilQueuedCallsHaveRun());

    ASSERT_EQ(waitingAfterTheFirstGuest.size(), 1u) << run.err;
    const std::string record = waitingAfterTheFirstGuest.begin()->second;
    EXPECT_EQ(record.rfind("photos\n", 0), 0u) << record;
    ASSERT_FALSE(firstPhoto.empty());
    EXPECT_NE(record.find(firstPhoto.utf8_string()), std::string::npos) << record;
    EXPECT_EQ(PhotoJobs(), jobsBefore + 2) << run.err;
    EXPECT_TRUE(WaitFolderFiles().empty());
}

// Pages laid out in the same second, here three that waited for one read of
// the printer's paper and were laid out as it came, are each a print job of
// a title of its own (the page's name): the PDF printer, which names its file
// after the job's title, writes three PDFs, none over another.
TEST_F(LatePrintServerTest, PagesLaidOutInOneSecondAreJobsOfTitlesOfTheirOwn)
{
    const PpdOverTheLink ppd(booth);
    // The read goes on through the three sessions, well within its cap, and
    // what is left of it comes at once when the link is well again.
    link->SetPieces(200, std::chrono::milliseconds(1000));
    const ScopedPrintServerWaits longCap({1500, 3000, 600000});
    testing::internal::CaptureStderr();
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(g_printerPaper.ToRead());
    const int jobsBefore = PhotoJobs();
    const auto pdfsBefore = cupspdf::PdfFiles(out);
    // Three guests, each as soon as the booth is ready again: the one before
    // was let go while its page waits for the read.
    int started = 0;
    auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& kiosk) {
        const bool ready = frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 &&
                           !frame->m_busy && frame->m_photoboothDisplayCountdown == 0;
        if (StateWaitOver(deadline)) {
            ADD_FAILURE() << "session " << started << " did not end";
            LeaveBooth(kiosk);
            return true;
        }
        if (!ready)
            return false;
        if (started == 3) {
            LeaveBooth(kiosk);
            return true;
        }
        Menu(ID_MENU_PHOTOBOOTH_SHOT);
        if (frame->m_photoboothShotsRemaining > 0) {
            ++started;
            deadline = StateWaitDeadline();
        }
        return false;
    };
    testing::internal::CaptureStderr();
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(started, 3);
    // Each page still waits for the read.
    EXPECT_EQ(PhotoJobs(), jobsBefore) << err;
    link->SetPieces(0, std::chrono::milliseconds(0));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (PagesSince(jobsBefore) < 3 && std::chrono::steady_clock::now() < until)
        Pump(50);
    EXPECT_TRUE(g_pagePrintQueue.WaitIdle(120000));

    ASSERT_EQ(PhotoJobs(), jobsBefore + 3) << err;
    EXPECT_TRUE(RescuedJpegs().empty());
    const int newest = cupspdf::NewestJobId(cupspdf::PhotoPrinterName());
    std::set<std::string> titles;
    for (const int job : {newest - 2, newest - 1, newest}) {
        std::string why;
        EXPECT_FALSE(cupspdf::WaitForPdf(out, pdfsBefore, job, &why).empty()) << why;
        titles.insert(cupspdf::JobTitle(job, cupspdf::PhotoPrinterName()));
    }
    EXPECT_EQ(titles.size(), 3u);
    // Its own pages' PDFs: an earlier test's may still be written meanwhile.
    const int written = static_cast<int>(cupspdf::PdfsTitled(out, pdfsBefore, titles).size());
    EXPECT_EQ(written, 3);
}

// A page laid out while its paper is still to be read learns its printer
// with the paper: its papers, which the printer's PPD lists, are not asked for
// a second time before the page goes out, nor by the next page, which waited
// for the same read. A page laid out once the paper is known asks once.
TEST_F(LatePrintServerTest, EachPageAsksForThePrintersPpdOnce)
{
    const PpdOverTheLink ppd(booth);
    link->SetMode(PrintServerProxy::Mode::Silent);
    testing::internal::CaptureStderr();
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(g_printerPaper.ToRead());
    const int jobsBefore = PhotoJobs();
    std::vector<int> fetches;
    int fetchesBefore = 0;
    RunSessions(
        2,
        [&](int session, CFullScreenDlg&) {
            if (session == 0) {
                link->Resume();
            } else {
                fetches.push_back(link->PpdFetches() - fetchesBefore);
            }
            fetchesBefore = link->PpdFetches();
        },
        [jobsBefore] { return PagesSince(jobsBefore); });
    fetches.push_back(link->PpdFetches() - fetchesBefore);
    ASSERT_EQ(PhotoJobs(), jobsBefore + 2);
    ExpectFourBySixBorderless(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()));
    EXPECT_EQ(fetches, (std::vector<int>{1, 1}));
}

// Page Setup through a link too slow for the printer's description (its
// PPD) to come within a window's bound, or one that closes the connection
// when the PPD is asked for, from the program's start: the printer's papers
// could not be read, and Page Setup says so instead of opening on a paper
// guessed from the paper's name or size (the photo queue lists 4 x 6 in
// three times), whose Apply would put that guess on every later page. The
// next page, once the link is well again, still goes out on the queue's
// borderless 4 x 6 in paper. The toolkit's dialog asks through the same
// link.
TEST_F(LatePrintServerTest, PageSetupThroughASlowLinkPutsNoGuessedPaperOnThePages)
{
    const PpdOverTheLink ppd(booth);
    struct Row {
        const char* what;
        size_t pieceBytes;
        int gapMs;
        bool closesAtPpd;
    };
    const Row rows[] = {
        {"4 KB every 0.5 s", 4096, 500, false},
        {"16 KB every 0.3 s", 16384, 300, false},
        {"closing at the PPD", 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        link->SetPieces(row.pieceBytes, std::chrono::milliseconds(row.gapMs));
        link->CloseAtPpd(row.closesAtPpd);
        testing::internal::CaptureStderr();
        OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
        testing::internal::GetCapturedStderr();
        if (row.closesAtPpd) {
            // Not a paper guessed from the queue's media name alone.
            EXPECT_TRUE(g_printerPaper.ToRead());
            EXPECT_EQ(PaperPpdName(*g_printData), "");
        }
        hook.messages.clear();
        hook.otherDialog = [](wxDialog&) { return int(wxID_NONE); };
        std::string shownPaper;
        bool shown = false;
        SetPageSetupTester([&](const PageSetupShown& opened) {
            shownPaper = opened.ppdName;
            shown = true;
            return PageSetupAnswer(wxID_OK);
        });
        cupsSetServer(pointedAt.c_str());
        Menu(ID_MENU_PAGE_SETUP);
        EXPECT_TRUE(PumpUntil([&] { return (shown || !hook.messages.empty()) && g_printServerQuestions.WaitIdle(0); }));
        printquestions::Settle();
        cupsSetServer(direct.utf8_str());
        SetPageSetupTester(PageSetupTester());
        hook.otherDialog = nullptr;
        if (shown) {
            // Only on the printer's own paper, its papers read.
            EXPECT_EQ(shownPaper, "4x6.Borderless");
        } else {
            // Said as what the server did: the slow link's question, which
            // asks for the printers and the printer's papers together, did
            // not finish in a window's bound.
            ASSERT_EQ(hook.messages.size(), 1u);
            const wxString said =
                row.closesAtPpd
                    ? wxString("The print server closed the connection: Page Setup cannot read the papers of the "
                               "printer \"") +
                          cupspdf::PhotoPrinterName() + "\". Try again once it answers."
                    : wxString("The print server's answer did not finish within 2 s: it answers too slowly for Page "
                               "Setup to find the default printer and its papers. Try again once the connection to "
                               "it is faster.");
            EXPECT_EQ(hook.messages[0], said);
        }
        link->SetPieces(0, std::chrono::milliseconds(0));
        link->CloseAtPpd(false);

        const int jobsBefore = PhotoJobs();
        RunSessions(1, [](int, CFullScreenDlg&) {}, [jobsBefore] { return PagesSince(jobsBefore); });
        ASSERT_EQ(PhotoJobs(), jobsBefore + 1);
        ExpectFourBySixBorderless(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()));
        EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");
        CloseFrame();
    }
}

// What Page Setup hands back goes on the pages only as a paper the
// printer's description offers: a name the toolkit gives a paper of its own
// ("na_index-4x6", as its list names 4 x 6 in where it has not read the
// printer's papers) is no paper of the printer's, and the paper of that size
// stays the one chosen before; a paper the PPD lists is the operator's
// choice.
TEST_F(LatePrintServerTest, PageSetupPutsOnlyAPaperThePrintersDescriptionOffersOnThePages)
{
    struct Row {
        const char* what;
        const char* handedBack;  // the PPD name the dialog hands back
        const char* sent;        // the next page's PageSize
    };
    const Row rows[] = {
        {"the toolkit's own name for 4 x 6 in", "na_index-4x6", "4x6.Borderless"},
        {"a name the printer does not list", "4x6.Fullbleed", "4x6.Borderless"},
        {"the printer's bordered 4 x 6 in", "4x6", "4x6"},
    };
    const ScopedPrintServerWaits answering(Answering());
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetPaperPpdName(*g_printData, "4x6.Borderless");
        // A dialog that did not open would leave the paper as it was, which
        // two rows expect.
        int opened = 0;
        hook.otherDialog = [&row, &opened](wxDialog& dialog) {
            auto* setup = dynamic_cast<wxPageSetupDialogBase*>(&dialog);
            if (!setup)
                return int(wxID_CANCEL);
            ++opened;
            wxPageSetupDialogData& data = setup->GetPageSetupDialogData();
            EXPECT_TRUE(pagesetup::ChoosePaper(data, "na_index-4x6", wxPORTRAIT));
            SetPaperPpdName(data.GetPrintData(), row.handedBack);
            return int(wxID_OK);
        };
        Menu(ID_MENU_PAGE_SETUP);
        ASSERT_TRUE(PumpUntil([] { return g_printServerQuestions.WaitIdle(0); }));
        printquestions::Settle();
        hook.otherDialog = nullptr;
        ASSERT_EQ(opened, 1) << Said(hook.messages);
        EXPECT_EQ(PaperPpdName(*g_printData), row.sent);

        const int jobsBefore = PhotoJobs();
        RunSessions(1, [](int, CFullScreenDlg&) {}, [jobsBefore] { return PagesSince(jobsBefore); });
        ASSERT_EQ(PhotoJobs(), jobsBefore + 1);
        EXPECT_EQ(cupspdf::JobText(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()), "PageSize"), row.sent);
    }
}

}  // namespace
