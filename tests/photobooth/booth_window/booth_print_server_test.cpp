// An unattended booth whose print server stops answering (a hung or
// unreachable server: it takes the connection and says nothing): every
// session still makes its page copy, the booth is ready for the next guest
// once the print worker's bound has passed, the silence is said once on
// stderr and shown on the kiosk's line after each page it cost, and the
// pages print again once the server answers.
#include "booth_fixture.h"

#include "app/page_printing.h"
#include "app/print_server.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/photobooth_mode.h"

#include <wx/dir.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// A printer behind a print server the test stops and starts: while it is
// stopped, each question to it is left unanswered, through the program's
// one way of waiting on the server, until the asker gives up.
class StoppablePrintServer : public PagePrintBackend {
public:
    StoppablePrintServer() { SetPagePrintBackend(this); }
    ~StoppablePrintServer() override
    {
        SetStopped(false);
        g_pagePrintQueue.WaitIdle(60000);
        WaitForPrintServerExchanges(60000);
        SetPagePrintBackend(nullptr);
    }

    void SetStopped(bool stopped)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopped = stopped;
        m_state->changed.notify_all();
    }

    wxString PaperProblem(const PagePrintJob& /*job*/) override
    {
        Ask();
        return wxString();
    }

    bool PrintPages(wxImage& /*page*/, const PagePrintJob& job, const std::atomic<bool>& /*cancelled*/,
                    wxString& error) override
    {
        if (!Ask()) {
            error = PageNotPrintedText();
            return false;
        }
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->printed.push_back(job.title.ToStdString());
        return true;
    }

    std::vector<std::string> Printed()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->printed;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
        std::vector<std::string> printed;
    };

    bool Ask()
    {
        const std::shared_ptr<State> state = m_state;
        return AskPrintServer(DefaultPrintServerWait(), [state](PrintServerExchange& exchange) {
            std::unique_lock<std::mutex> lock(state->mutex);
            while (state->stopped && !exchange.GivenUp())
                state->changed.wait_for(lock, std::chrono::milliseconds(10));
        });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

void PressEscapeOn(CFullScreenDlg& window)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    window.GetEventHandler()->ProcessEvent(key);
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(BoothWindowTest, TheBoothGoesOnWhileThePrintServerIsSilent)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 0;
    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    frame->m_photoboothPrintCopies = 1;
    frame->m_photoboothConfirmPrinting = false;
    frame->PublishSnapshot();
    SaveAllScreens(1);
    StoppablePrintServer server;
    const PrintServerWaits saved = CurrentPrintServerWaits();
    SetPrintServerWaits({500, 1000});

    auto copies = [this] {
        int count = 0;
        for (const wxString& file : Downloaded())
            count += file.Contains("/prints/") ? 1 : 0;
        return count;
    };
    // The server stops after the first session and comes back after the
    // fourth; the kiosk's line as each session's page has ended.
    constexpr int kSessions = 5;
    std::vector<wxString> lines;
    int started = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        const bool ready = frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 &&
                           !frame->m_busy && copies() == started;
        if (!ready && !StateWaitOver(deadline))
            return false;
        if (started > 0)
            lines.push_back(window.FailureText());
        if (!ready || started == kSessions) {
            PressEscapeOn(window);
            return true;
        }
        server.SetStopped(started >= 1 && started < 4);
        ++started;
        Menu(ID_MENU_PHOTOBOOTH_SHOT);
        return false;
    };
    testing::internal::CaptureStderr();
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    const std::string err = testing::internal::GetCapturedStderr();
    SetPrintServerWaits(saved);

    ASSERT_EQ(started, kSessions);
    ASSERT_EQ(lines.size(), size_t(kSessions));
    // Every guest's page is kept, the silent server's too.
    EXPECT_EQ(copies(), kSessions);
    EXPECT_EQ(server.Printed().size(), 2u);
    const wxString silent = "The print server did not answer within 1 s: the page was not printed.";
    EXPECT_EQ(Count(err, "The print server did not answer"), 1) << err;
    EXPECT_EQ(Count(err, ("Calvexa: " + silent).ToStdString()), 1) << err;
    for (int session = 0; session < kSessions; ++session) {
        const bool met = session >= 1 && session < 4;
        EXPECT_EQ(lines[session].Contains(silent), met) << "session " << session + 1 << ": " << lines[session];
    }
}

// A booth that starts while the print server says nothing starts within a
// window's bound and says so: by itself on the kiosk's line each time and on
// stderr once; started by the operator, in a box.
TEST_F(BoothWindowTest, ABoothStartedOnASilentPrintServerSaysItOnce)
{
    Open("Canon EOS 5D Mark III");
    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    SaveAllScreens(frame->m_numberOfPhotoboothImages);
    StoppablePrintServer server;
    server.SetStopped(true);
    const PrintServerWaits saved = CurrentPrintServerWaits();
    SetPrintServerWaits({500, 1000});
    const wxString unchecked =
        "The print server did not answer within 1 s: whether the printer has the paper could not be checked.";
    wxString line;
    hook.script = [&line](CFullScreenDlg& window) {
        line = window.FailureText();
        PressEscapeOn(window);
        return true;
    };
    auto start = [this](bool byItself) {
        testing::internal::CaptureStderr();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(byItself ? kBoothStartedByItself : 0);
        frame->GetEventHandler()->ProcessEvent(command);
        return testing::internal::GetCapturedStderr();
    };
    std::string err = start(true);
    EXPECT_TRUE(line.Contains(unchecked)) << line;
    EXPECT_EQ(Count(err, ("Calvexa: " + unchecked).ToStdString()), 1) << err;
    err = start(true);
    EXPECT_TRUE(line.Contains(unchecked)) << line;
    EXPECT_EQ(Count(err, "did not answer"), 0) << err;
    EXPECT_TRUE(hook.messages.empty());
    start(false);
    EXPECT_EQ(hook.messages, std::vector<wxString>({unchecked}));
    EXPECT_EQ(hook.fullScreenRuns, 3);
    SetPrintServerWaits(saved);
}

}  // namespace
