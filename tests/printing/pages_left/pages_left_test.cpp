// What a start says of a page a killed run was sending, against the print
// server's own record of the page's job: the run, a process of its own, sends
// its page as the booth's print worker does (PrintPageOnDisk) through a link
// in front of the tests' own CUPS server, and is killed at a chosen step of
// the page's way; the next start's word on the page is compared with what the
// server holds of it.
#include "camera/camera_host.h"
#include "common/cups_pdf.h"
#include "common/print_server_proxy.h"
#include "common/temp_folder.h"
#include "imaging/safe_save.h"
#include "photobooth/page_output.h"
#include "printing/page_pdf.h"
#include "printing/page_printing.h"
#include "printing/pages_left_waiting.h"
#include "printing/print_server.h"
#include "printing/waiting_folder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

namespace {

// What the run is told by the test that starts it: the page's name, the
// data folder whose wait folder it uses, and what becomes of the page's mark
// (MarkPage).
const char kRunPage[] = "CALVEXA_TEST_RUN_PAGE";
const char kRunData[] = "CALVEXA_TEST_RUN_DATA";
const char kRunMark[] = "CALVEXA_TEST_RUN_MARK";

// The page's mark, once the server has made its job: named, as the program
// names it; written whole and not yet named when the run stops (a file of
// that path says it has come there, where it waits for its kill); or refused
// as a full disk refuses it.
enum class MarkPage { Named, StopBeforeName, Refused };
const char kMarkRefused[] = "refused";

// A page whose document (some 70 KB) is larger than what a connection's
// buffers hold at a time: a square of noise on white.
constexpr int kPageWidth = 600;
constexpr int kPageHeight = 900;
wxImage NoisyPage()
{
    wxImage page(kPageWidth, kPageHeight);
    page.SetRGB(wxRect(0, 0, kPageWidth, kPageHeight), 255, 255, 255);
    std::uint32_t seed = 2024;
    for (int y = 600; y < 750; ++y) {
        for (int x = 300; x < 450; ++x) {
            seed = seed * 1664525u + 1013904223u;
            page.SetRGB(x, y, seed >> 24, (seed >> 16) & 0xff, (seed >> 8) & 0xff);
        }
    }
    return page;
}

// The run that is killed: its page on disk in its own wait folder, then sent
// as the print worker sends it, waiting as long as it takes. Only started by
// PagesLeftTest, in a process of its own.
TEST(KilledRun, DISABLED_SendsItsPageAsTheBoothDoes)
{
    const char* name = std::getenv(kRunPage);
    const char* data = std::getenv(kRunData);
    if (!name || !data)
        GTEST_SKIP() << "a run PagesLeftTest starts";
    setenv("XDG_DATA_HOME", data, 1);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    SetPrintServerWaits({600000, 600000, 600000});
    wxImage page = NoisyPage();
    const PageOnDisk on = WritePageToWait(page, wxString(), name, nullptr, nullptr);
    ASSERT_TRUE(on.pageFile) << on.path;
    PagePrintJob job;
    job.title = name;
    job.printerName = cupspdf::PrinterName();
    job.paperTenthsMM = wxSize(1016, 1524);
    SaveFaultInjector atMark;
    if (const char* mark = std::getenv(kRunMark)) {
        const std::string markAs = mark;
        atMark = [markAs](SaveStep step) {
            if (markAs == kMarkRefused)
                return step == SaveStep::CreateTemp;
            if (step == SaveStep::KillBeforeRename) {
                wxFile(wxString::FromUTF8(markAs.c_str()), wxFile::write);
                for (;;)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            return false;
        };
    }
    const std::atomic<bool> never{false};
    PrintPageOnDisk(on, job, LookUpJobPrinter(job), never, nullptr, atMark);
}

class PagesLeftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxString out;
        const wxString missing = cupspdf::Missing(&out);
        if (!missing.empty())
            GTEST_SKIP() << missing.ToStdString();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        scratch = MakeTempFolder("calvexa-pages-left");
        dataHome = scratch + "/data";
        ASSERT_TRUE(wxFileName::Mkdir(dataHome));
        wxGetEnv("XDG_DATA_HOME", &oldDataHome);
        wxSetEnv("XDG_DATA_HOME", dataHome);
        wxGetEnv("CUPS_SERVER", &direct);
        waitsBefore = CurrentPrintServerWaits();
        // About the words, not the waits: a busy server answers in time.
        SetPrintServerWaits({15000, 30000});
    }

    void TearDown() override
    {
        if (scratch.empty())
            return;
        Kill();
        link.reset();
        EXPECT_TRUE(WaitForPrintServerExchanges(120000));
        wxSetEnv("CUPS_SERVER", direct);
        SetPrintServerWaits(waitsBefore);
        cupspdf::Admin("cupsenable");
        cupspdf::Admin("cancel -a");
        wxSetEnv("XDG_DATA_HOME", oldDataHome);
        wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    }

    // Starts the run for the page `name` through `link`, its mark as `mark`
    // says.
    void StartRun(const wxString& name, MarkPage mark)
    {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("CUPS_SERVER=", 0) != 0 && text.rfind("GTEST_", 0) != 0)
                env.push_back(text);
        }
        env.push_back("CUPS_SERVER=" + link->Path());
        env.push_back(std::string(kRunPage) + "=" + name.utf8_string());
        env.push_back(std::string(kRunData) + "=" + dataHome.utf8_string());
        if (mark == MarkPage::StopBeforeName)
            env.push_back(std::string(kRunMark) + "=" + MarkStop().utf8_string());
        else if (mark == MarkPage::Refused)
            env.push_back(std::string(kRunMark) + "=" + kMarkRefused);
        std::vector<char*> envp;
        for (std::string& text : env)
            envp.push_back(&text[0]);
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=KilledRun.DISABLED_SendsItsPageAsTheBoothDoes";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {&self[0], &filter[0], &disabled[0], nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&run, "/proc/self/exe", &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The file a run that stops before its mark's name makes there.
    wxString MarkStop() const { return scratch + "/at-mark"; }

    // Ends the run as a kill or a power cut would: true when it was still
    // running.
    bool Kill()
    {
        if (run <= 0)
            return false;
        ::kill(run, SIGKILL);
        int status = 0;
        ::waitpid(run, &status, 0);
        run = 0;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Waits up to four minutes for `reached`, as long as the run (where one
    // was started) lives.
    bool WaitFor(const std::function<bool()>& reached)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (reached())
                return true;
            if (run > 0 && ::waitpid(run, nullptr, WNOHANG) == run) {
                run = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The page file `name` in a run's folder of the wait folder; empty when
    // there is none.
    wxString WaitingPageFile(const wxString& name) const
    {
        wxArrayString files;
        wxDir::GetAllFiles(dataHome + "/Calvexa/waiting", &files, name);
        return files.size() == 1 ? files[0] : wxString();
    }

    // The server's record of job `id`.
    struct Record {
        int state = 0;
        int documents = -1;
        int kOctets = -1;
    };
    static Record RecordOf(int id)
    {
        Record record;
        record.state = cupspdf::JobState(id);
        record.documents = cupspdf::JobAttribute(id, "number-of-documents");
        record.kOctets = cupspdf::JobAttribute(id, "job-k-octets");
        return record;
    }

    wxString scratch;
    wxString dataHome;
    wxString oldDataHome;
    wxString direct;
    PrintServerWaits waitsBefore;
    std::unique_ptr<PrintServerProxy> link;
    pid_t run = 0;
};

// A run killed at each step of its page's way: before the server made the
// page's job, once the job was made and before its mark was named, once the
// job was made and before any of the document went, in the middle of the
// upload, and after the whole upload (the printer stopped, or printing it).
// The next start tells the page as the server's record of its job has it:
// not sent where no job was made or none was named, not printed where it
// holds none or part of the page (a job holding less than the page is
// cancelled, so that nothing waits in the printer's queue for a document
// that never comes; one no mark named is found by its title, the page's
// name), may still print where it holds all of it and has not ended (also
// where its mark could not be written), printed where it completed with all
// of it; and where the server does not answer the start, that whether it has
// the page is not known, or, for a page no mark named, not sent. The page is
// kept in the rescue folder and never sent again.
TEST_F(PagesLeftTest, AStartTellsAKilledRunsPageAsTheServersRecordHasIt)
{
    using Link = PrintServerProxy;
    using Fate = PageLeft::Fate;
    // How much of the page the server is to hold when the run is killed.
    enum class Holds { NoJob, None, Part, Whole };
    struct Row {
        const char* what;
        std::function<void(Link&)> set;
        Holds holds;
        // The printer is stopped: the whole page waits in its queue.
        bool stopped = false;
        // The start waits for the job to end before it asks.
        bool printed = false;
        // The print server does not answer the start.
        bool silentAtStart = false;
        MarkPage mark = MarkPage::Named;
    };
    const Row rows[] = {
        {"before the job exists", [](Link& l) { l.StallUpload(Link::kCreateJob, 50); }, Holds::NoJob},
        {"the job made, its mark not named", [](Link&) {}, Holds::None, false, false, false,
         MarkPage::StopBeforeName},
        {"the job made, its mark not named, the server silent at the start", [](Link&) {}, Holds::None, false,
         false, true, MarkPage::StopBeforeName},
        {"the job made, its document not begun", [](Link& l) { l.StallAfter(Link::kCreateJob); }, Holds::None},
        {"the document's request begun, none of the page sent",
         [](Link& l) { l.StallUpload(Link::kSendDocument, 50); }, Holds::None},
        {"in the middle of the upload", [](Link& l) { l.StallUpload(Link::kSendDocument, 30000); }, Holds::Part},
        {"after the whole upload, the printer stopped", [](Link& l) { l.TrickleAt(Link::kSendDocument); },
         Holds::Whole, true},
        {"after the whole upload, printed", [](Link& l) { l.TrickleAt(Link::kSendDocument); }, Holds::Whole, false,
         true},
        {"the job made, its document not begun, the server silent at the start",
         [](Link& l) { l.StallAfter(Link::kCreateJob); }, Holds::None, false, false, true},
        {"its mark not written, after the whole upload, the printer stopped",
         [](Link& l) { l.TrickleAt(Link::kSendDocument); }, Holds::Whole, true, false, false, MarkPage::Refused},
    };
    const wxString printer = cupspdf::PrinterName();
    HostSnapshot host;
    host.directory = scratch + "/shots";
    int number = 0;
    for (size_t at = 0, attempt = 1; at < std::size(rows); ++attempt) {
        const Row& row = rows[at];
        SCOPED_TRACE(testing::Message() << row.what << ", attempt " << attempt);
        const wxString name = wxString::Format("20261212_1500%02d.jpg", ++number);
        const wxString kept = dataHome + "/Calvexa/rescue/" + name;
        const int since = cupspdf::NewestJobId();
        if (row.stopped)
            cupspdf::Admin("cupsdisable");
        link = std::make_unique<Link>((scratch + "/link.sock").ToStdString(), direct.ToStdString());
        ASSERT_TRUE(link->Ok());
        row.set(*link);
        if (wxFileExists(MarkStop()))
            wxRemoveFile(MarkStop());
        StartRun(name, row.mark);

        // The step the row names: the link stopped the request, the run
        // stopped before its mark's name, or the server has the page's
        // document.
        ASSERT_TRUE(WaitFor([&] {
            if (row.mark == MarkPage::StopBeforeName)
                return wxFileExists(MarkStop());
            if (row.holds == Holds::Whole) {
                const int newest = cupspdf::NewestJobId();
                return newest > since && cupspdf::JobAttribute(newest, "number-of-documents") >= 1;
            }
            return link->Stalls() >= 1;
        })) << "the run did not come to the step";
        const wxString pageFile = WaitingPageFile(name);
        JobMade named;
        const HandedMark mark = ReadHandedMark(pageFile, &named);
        // At once: the server gives up on a request that stops coming
        // (libcups's 10 s), and the run with it.
        const bool killed = Kill();
        link.reset();
        if (!killed) {
            // A busy machine held the kill back that long: the row is tried
            // again, a few times at the most.
            ASSERT_LT(attempt, 4u) << "the run ended before it was killed";
            testing::internal::CaptureStderr();
            RecoverPrintCopiesAtStart(host, std::time(nullptr));
            testing::internal::GetCapturedStderr();
            wxRemoveFile(kept);
            cupspdf::Admin("cupsenable");
            cupspdf::Admin("cancel -a");
            continue;
        }
        ASSERT_FALSE(pageFile.empty());
        // The program's order: the mark names the job once it exists, before
        // any of its document goes.
        const bool jobNamed = row.holds != Holds::NoJob && row.mark == MarkPage::Named;
        int jobId = 0;
        if (jobNamed) {
            ASSERT_EQ(mark, HandedMark::Job);
            EXPECT_EQ(named.id, cupspdf::NewestJobId());
            EXPECT_GT(named.id, since);
            EXPECT_EQ(named.printer, printer.utf8_string());
            jobId = named.id;
        } else {
            EXPECT_EQ(mark, HandedMark::None);
            if (row.holds != Holds::NoJob) {
                jobId = cupspdf::NewestJobId();
                ASSERT_GT(jobId, since);
                // What its mark would have named: the job, and its document,
                // the page upright in a PDF.
                const size_t jpegBytes = static_cast<size_t>(wxFileName::GetSize(pageFile).GetValue());
                const PagePdf pdf = OnePagePdf(jpegBytes, kPageWidth, kPageHeight, false);
                named = JobMade{printer.utf8_string(), jobId, pdf.head.size() + jpegBytes + pdf.tail.size()};
            }
        }

        // What the server holds of the page once the run has gone.
        Record before;
        if (row.holds == Holds::NoJob) {
            EXPECT_EQ(cupspdf::NewestJobId(), since) << "a job was made";
        } else {
            before = RecordOf(jobId);
            if (row.printed) {
                ASSERT_TRUE(WaitFor([&] { return cupspdf::JobState(jobId) >= IPP_JSTATE_STOPPED; }));
                before = RecordOf(jobId);
                ASSERT_EQ(before.state, IPP_JSTATE_COMPLETED);
            }
        }
        const int wholeKOctets = static_cast<int>((named.documentBytes + 1023) / 1024);
        const bool whole = before.documents >= 1 && before.kOctets == wholeKOctets;
        SCOPED_TRACE(testing::Message() << "the server's record: state " << before.state << ", " << before.documents
                                        << " documents, " << before.kOctets << " KB of " << wholeKOctets);
        switch (row.holds) {
        case Holds::NoJob:
            break;
        case Holds::None:
            EXPECT_EQ(before.documents, 0);
            break;
        case Holds::Part:
            EXPECT_FALSE(whole);
            break;
        case Holds::Whole:
            EXPECT_TRUE(whole);
            break;
        }

        std::unique_ptr<Link> silent;
        if (row.silentAtStart) {
            silent = std::make_unique<Link>((scratch + "/silent.sock").ToStdString(), std::string());
            silent->SetMode(Link::Mode::Silent);
            wxSetEnv("CUPS_SERVER", wxString(silent->Path()));
            SetPrintServerWaits({500, 1000, 5000});
        }
        // As the window starts: the pages whose jobs the server made are
        // asked about after the rest is told, and those that may still print
        // are followed after that.
        testing::internal::CaptureStderr();
        std::vector<PageSentLeft> sent;
        LeftoversSaid found = RecoverPrintCopiesAtStart(host, std::time(nullptr), &sent);
        for (const PageSentLeft& left : sent)
            if (left.page.fate == Fate::Asking)
                found.pages.push_back(left.page);
        LeftoversSaid asked;
        std::vector<PageLeftToFollow> follow;
        const std::atomic<bool> never{false};
        asked.pages = AskPagesLeft(sent, never, &follow);
        SayLeftoverLines(asked);
        PutPagesAsked(found.pages, asked.pages);
        const std::string printed = testing::internal::GetCapturedStderr();
        if (silent) {
            silent.reset();
            EXPECT_TRUE(WaitForPrintServerExchanges(60000));
            wxSetEnv("CUPS_SERVER", direct);
            SetPrintServerWaits({15000, 30000});
        }
        ASSERT_EQ(found.pages.size(), 1u) << printed;
        const PageLeft& page = found.pages[0];
        EXPECT_EQ(page.where, kept);
        EXPECT_NE(printed.find("Calvexa: " + page.line.utf8_string() + "\n"), std::string::npos) << printed;
        const wxString lead = "A page being sent to the print server when the program last stopped ";
        // A job the server had not ended itself.
        const bool open = before.state != 0 && before.state < IPP_JSTATE_CANCELED;
        const wxString job = wxString::Format("job %d on \"%s\"", named.id, printer);
        wxString line;
        Fate fate = Fate::NotSent;
        // A job no mark named is not the page's unless the server is asked
        // and holds all of it.
        if (row.holds == Holds::NoJob || (!jobNamed && (!whole || row.silentAtStart))) {
            line = "A page that waited for the print server when the program last stopped was not sent to it and "
                   "is kept as " + kept;
        } else if (row.silentAtStart) {
            fate = Fate::MayHavePrinted;
            line = lead + "may have printed: whether the print server has it is not known (it could not be asked "
                          "about its " + job + "); it is not sent again; it is kept as " + kept;
        } else if (whole && before.state == IPP_JSTATE_COMPLETED) {
            fate = Fate::Printed;
            line = lead + "was printed (" + job + "); it is kept as " + kept;
        } else if (whole) {
            fate = Fate::MayHavePrinted;
            line = lead + "may still print: the print server holds all of it in " + job +
                   ", which has not ended; it is not sent again; it is kept as " + kept;
        } else if (before.documents == 0 || before.kOctets == 0) {
            fate = Fate::NotPrinted;
            line = lead + "was not printed: its " + job +
                   (open ? " held none of it and is cancelled" : " holds none of it") + "; it is kept as " + kept;
        } else {
            fate = Fate::NotPrinted;
            line = lead + "was not printed: its " + job + (open ? " held part of it and is cancelled" : " holds part of it") +
                   "; it is kept as " + kept;
        }
        EXPECT_EQ(page.fate, fate);
        EXPECT_EQ(page.line, line);
        // A page whose job may still print is followed, by its job.
        if (fate == Fate::MayHavePrinted) {
            ASSERT_EQ(follow.size(), 1u);
            EXPECT_EQ(follow[0].job.id, named.id);
            EXPECT_EQ(follow[0].job.printer, named.printer);
            EXPECT_EQ(follow[0].job.documentBytes, named.documentBytes);
            EXPECT_EQ(follow[0].where, kept);
            EXPECT_FALSE(follow[0].copy);
        } else {
            EXPECT_TRUE(follow.empty()) << follow.size() << " pages followed";
        }
        EXPECT_TRUE(IsWholeJpegFile(kept));
        EXPECT_TRUE(WaitingPageFile(name).empty()) << "the page was left in the wait folder";

        // Nothing that cannot print stays in the printer's queue; what the
        // server holds whole is left to it.
        if (row.holds != Holds::NoJob && !row.silentAtStart) {
            const int after = cupspdf::JobState(named.id);
            if (whole)
                EXPECT_EQ(after, before.state);
            else
                EXPECT_GE(after, IPP_JSTATE_CANCELED) << "a job holding less than the page is left in the queue";
        }
        if (row.stopped) {
            cupspdf::Admin("cupsenable");
            EXPECT_TRUE(WaitFor([&] { return cupspdf::JobState(named.id) >= IPP_JSTATE_STOPPED; }));
            EXPECT_EQ(cupspdf::JobState(named.id), IPP_JSTATE_COMPLETED) << "the page the server held did not print";
        }
        EXPECT_LE(cupspdf::NewestJobId(), std::max(since, named.id)) << "the page was sent again";
        cupspdf::Admin("cancel -a");
        wxRemoveFile(kept);
        ++at;
        attempt = 0;
    }
}

}  // namespace
