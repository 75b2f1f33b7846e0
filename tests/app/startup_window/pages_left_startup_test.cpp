// What the window's start says of the pages a killed run left on their way to
// the printer: on the status line, by how many and what to do, and what the
// print server says of the pages it had been sent, asked without holding the
// start.
#include "startup_fixture.h"

#include "app/status_line.h"
#include "common/print_server_proxy.h"
#include "printing/page_printing.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <fstream>
#include <ostream>
#include <string>

void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

namespace {

class PagesLeftStartupTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        dataHome = MakeTempFolder("calvexa-pages-left-data");
        hadDataHome = wxGetEnv("XDG_DATA_HOME", &oldDataHome);
        setenv("XDG_DATA_HOME", dataHome.utf8_str(), 1);
        run = dataHome + "/Calvexa/waiting/run-k1ll3d/";
        rescue = dataHome + "/Calvexa/rescue/";
        ASSERT_TRUE(wxFileName::Mkdir(run, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }

    void TearDown() override
    {
        StartupTest::TearDown();
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.utf8_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        wxFileName::Rmdir(dataHome, wxPATH_RMDIR_RECURSIVE);
    }

    // A page file the killed run left in its folder, with the mark `mark`
    // beside it (none where null).
    void LeavePage(const wxString& name, const char* mark)
    {
        wxImage page(60, 90);
        page.SetRGB(wxRect(0, 0, 60, 90), 200, 30, 30);
        wxMemoryOutputStream jpeg;
        ASSERT_TRUE(page.SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
        std::string bytes(jpeg.GetLength(), '\0');
        jpeg.CopyTo(&bytes[0], bytes.size());
        std::ofstream(wxString(run + name).utf8_string(), std::ios::binary) << bytes;
        if (mark)
            std::ofstream(wxString(run + name + ".sent").utf8_string(), std::ios::binary) << mark;
    }

    wxString dataHome;
    wxString oldDataHome;
    bool hadDataHome = false;
    wxString run;
    wxString rescue;
};

// Three pages a killed run left, one the server may have printed and two
// never sent: the rows the status line shows at the window's default size
// lead with how many there are and the printer's queue to check before one
// is printed again, not with one page's path; stderr has each page's line.
TEST_F(PagesLeftStartupTest, ThePagesLineLeadsWithHowManyAndWhatToDo)
{
    // An older run's mark, which names no job.
    LeavePage("20261212_171700.jpg", "");
    LeavePage("20261212_171701.jpg", nullptr);
    LeavePage("20261212_171702.jpg", nullptr);
    testing::internal::CaptureStderr();
    Start();
    const std::string printed = testing::internal::GetCapturedStderr();
    Settle();

    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStatusText(0),
              "3 pages left when the program last stopped: 1 may have printed, check the printer's queue before "
              "printing it again; 2 were not sent; kept in " + rescue);
    wxString shown;
    for (const wxString& row : line->ShownRows())
        shown += row + " ";
    EXPECT_TRUE(shown.StartsWith("3 pages left when the program last stopped: 1 may have printed, check the "
                                 "printer's queue before printing it again"))
        << shown;
    EXPECT_NE(printed.find("Calvexa: A page being sent to the print server when the program last stopped is kept as " +
                           (rescue + "20261212_171700.jpg").utf8_string() +
                           "; it is not sent again (the server may have printed it)\n"),
              std::string::npos)
        << printed;
    for (const char* name : {"20261212_171701.jpg", "20261212_171702.jpg"})
        EXPECT_NE(printed.find("Calvexa: A page that waited for the print server when the program last stopped was "
                               "not sent to it and is kept as " + (rescue + name).utf8_string() + "\n"),
                  std::string::npos)
            << printed;
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    Exit();
}

// A page whose mark names the job the print server made for it, and a server
// that takes the question and says nothing: the window starts, connected,
// with the page counted as being asked about, while the question still
// waits; once the server's silence ends, what could be learnt (here, that it
// is not known whether the server has the page) takes the line's place and
// stderr has the page's line.
TEST_F(PagesLeftStartupTest, ASilentPrintServerHoldsNeitherTheStartNorItsLine)
{
    LeavePage("20261212_171710.jpg", "job 5\nprinter calvexa_test_photo\nbytes 1000\n");
    auto silent = std::make_unique<PrintServerProxy>((dataHome + "/silent.sock").ToStdString(), std::string());
    ASSERT_TRUE(silent->Ok());
    silent->SetMode(PrintServerProxy::Mode::Silent);
    const wxString kept = rescue + "20261212_171710.jpg";
    // Longer than the test waits for anything: the start that waited for
    // the answer would show it.
    ScopedPrintServerWaits waits({60000, 60000, 120000});
    // The printers are answered without the server, which only the page's
    // question meets.
    ScopedServerWithoutPrinters noPrinters;
    ScopedCupsServer server(silent->Path());
    sim::AttachCamera("Canon EOS 5D Mark III");
    testing::internal::CaptureStderr();
    Start();
    EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to Canon EOS 5D Mark III"))
        << frame->GetTitle();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0),
              "1 page left when the program last stopped: the print server is being asked what became of it; kept "
              "in " + rescue);
    EXPECT_TRUE(PumpUntil([&] { return silent->Accepted() >= 1; })) << "the print server was not asked";
    EXPECT_TRUE(wxFileName::FileExists(kept));

    silent.reset();
    EXPECT_TRUE(PumpUntil([&] { return frame->m_statusBar->GetStatusText(0).Contains("may have printed"); }))
        << frame->m_statusBar->GetStatusText(0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0),
              "1 page left when the program last stopped: it may have printed, check the printer's queue before "
              "printing it again; kept in " + rescue);
    const std::string said = "Calvexa: A page being sent to the print server when the program last stopped may have "
                             "printed: whether the print server has it is not known (it could not be asked about its "
                             "job 5 on \"calvexa_test_photo\"); it is not sent again; it is kept as " +
                             kept.utf8_string() + "\n";
    EXPECT_NE(printed.find(said), std::string::npos) << printed;
    EXPECT_EQ(printed.find(said), printed.rfind(said)) << printed;
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    Exit();
}

// A page never sent, and a server that takes the start's question for a job
// of the page's title and says nothing: the start says the page was not sent,
// and once the silence ends with nothing learnt, nothing more is said: the
// line where the operator looks by then is left as it is.
TEST_F(PagesLeftStartupTest, APageNotSentIsSaidOnceWhenTheServerTellsNothingOfIt)
{
    LeavePage("20261212_171720.jpg", nullptr);
    auto silent = std::make_unique<PrintServerProxy>((dataHome + "/silent.sock").ToStdString(), std::string());
    ASSERT_TRUE(silent->Ok());
    silent->SetMode(PrintServerProxy::Mode::Silent);
    ScopedPrintServerWaits waits({60000, 60000, 120000});
    ScopedServerWithoutPrinters noPrinters;
    ScopedCupsServer server(silent->Path());
    sim::AttachCamera("Canon EOS 5D Mark III");
    testing::internal::CaptureStderr();
    Start();
    const wxString startLine = frame->m_statusBar->GetStatusText(0);
    EXPECT_TRUE(startLine.StartsWith("1 page left when the program last stopped")) << startLine;
    EXPECT_TRUE(PumpUntil([&] { return silent->Accepted() >= 1; })) << "the print server was not asked";
    frame->m_statusBar->SetStatusText("Something else", 0);

    silent.reset();
    EXPECT_TRUE(g_printServerQuestions.WaitIdle(60000));
    Settle();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Something else");
    const std::string said = "Calvexa: A page that waited for the print server when the program last stopped was "
                             "not sent to it and is kept as " + (rescue + "20261212_171720.jpg").utf8_string() + "\n";
    EXPECT_NE(printed.find(said), std::string::npos) << printed;
    EXPECT_EQ(printed.find(said), printed.rfind(said)) << printed;
    Exit();
}

}  // namespace
