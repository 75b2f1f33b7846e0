// An unattended booth whose print server stops answering (a hung or
// unreachable server: it takes the connection and says nothing): every
// session still makes its page copy, the booth is ready for the next guest
// once the print worker's bound has passed, each page it cost is said with
// why and where its copy is, on stderr and on the kiosk's line, and the
// pages print again once the server answers.
#include "photobooth/booth_window/booth_fixture.h"
#include "photobooth/booth_window/stoppable_print_server.h"

#include "common/print_server_proxy.h"
#include "common/rescued_pages.h"
#include "common/scoped_print_server.h"

#include "printing/page_printing.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "camera/download_leftovers.h"
#include "imaging/safe_save.h"
#include "photobooth/confirm_printing_dlg.h"
#include "photobooth/page_output.h"
#include "photobooth/print_compose.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/photobooth_mode.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/utils.h>

#include <algorithm>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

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
    OpenOnePhotoBooth(OUTPUT_PRINT_AND_SAVE_JPEG);
    StoppablePrintServer server;
    const ScopedPrintServerWaits waits({500, 1000});

    auto copies = [this] {
        int count = 0;
        for (const wxString& file : Downloaded())
            count += file.Contains("/prints/") ? 1 : 0;
        return count;
    };
    // The server stops after the first session and comes back after the
    // fourth; the kiosk's line as each session's page has ended.
    constexpr int kSessions = 5;
    const SessionsRun run = RunSessions(
        kSessions, [&server](int session, CFullScreenDlg&) { server.SetStopped(session >= 1 && session < 4); },
        copies);
    const int started = run.started;
    const std::vector<wxString>& lines = run.lines;
    const std::string& err = run.err;

    ASSERT_EQ(started, kSessions);
    ASSERT_EQ(lines.size(), size_t(kSessions));
    // Every guest's page is kept, the silent server's too.
    EXPECT_EQ(copies(), kSessions);
    EXPECT_EQ(server.Printed().size(), 2u);
    const wxString silent = "The print server did not answer within 1 s: the page was not printed.";
    EXPECT_EQ(Count(err, "The print server did not answer"), 3) << err;
    EXPECT_EQ(Count(err, ("Calvexa: " + silent + " Its copy is kept as ").ToStdString()), 3) << err;
    for (int session = 0; session < kSessions; ++session) {
        const bool met = session >= 1 && session < 4;
        EXPECT_EQ(lines[session].Contains(silent), met) << "session " << session + 1 << ": " << lines[session];
    }
}

// A booth that starts while the print server says nothing starts at once and
// says so when the question's bound has passed: on the kiosk's line each
// time, whoever started it (no box covers the kiosk), and on stderr once.
TEST_F(BoothWindowTest, ABoothStartedOnASilentPrintServerSaysItOnce)
{
    Open("Canon EOS 5D Mark III");
    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    SaveAllScreens(frame->m_numberOfPhotoboothImages);
    StoppablePrintServer server;
    server.SetStopped(true);
    const ScopedPrintServerWaits waits({500, 1000});
    const wxString unchecked =
        "The print server did not answer within 1 s: whether the printer has the paper could not be checked.";
    wxString line;
    hook.script = OnceAnswered([&line](CFullScreenDlg& window) {
        line = window.FailureText();
        PressEscapeOn(window);
        return true;
    });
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
    err = start(false);
    EXPECT_TRUE(line.Contains(unchecked)) << line;
    EXPECT_EQ(Count(err, "did not answer"), 0) << err;
    EXPECT_EQ(Status(), unchecked);
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_EQ(hook.fullScreenRuns, 3);
}

// The booth's start asks the print server about its paper and does not wait
// for the answer: the kiosk runs while a server slow to answer has not
// answered yet, whoever started it. What the answer finds is said when it
// comes: on the kiosk's line, the status line and stderr while the booth
// runs; on the status line and stderr once it has closed.
TEST_F(BoothWindowTest, TheBoothStartsBeforeThePrintServerHasAnsweredAboutItsPaper)
{
    Open("Canon EOS 5D Mark III");
    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    SaveAllScreens(frame->m_numberOfPhotoboothImages);
    StoppablePrintServer server;
    const wxString lacks = "The printer \"Photo\" has no A5 paper: pages print on its default paper instead. "
                           "Choose one of its papers in Page Setup.";
    server.SetPaperProblem(lacks);
    // Far beyond the test's steps: a start that waited for the answer would
    // open the kiosk only once this had passed.
    const ScopedPrintServerWaits waits({20000, 20000});
    struct Row {
        const char* what;
        bool byItself;
        // The booth is left before the server answers.
        bool leftBefore;
    };
    const Row rows[] = {
        {"started by itself", true, false},
        {"started by the operator", false, false},
        {"left before the answer", true, true},
        {"left before the answer, the operator's", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ForgetPaperNotices();
        frame->m_statusBar->SetStatusText(wxString(), 0);
        server.SetStopped(true);
        bool stillAsking = false;
        bool released = false;
        wxString line;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (!released) {
                // The kiosk's first step: the question is still under way.
                stillAsking = !g_printServerQuestions.WaitIdle(0);
                if (row.leftBefore) {
                    PressEscapeOn(window);
                    return true;
                }
                released = true;
                server.SetStopped(false);
            }
            if (!window.FailureText().Contains(lacks) && !StateWaitOver(deadline))
                return false;
            line = window.FailureText();
            PressEscapeOn(window);
            return true;
        };
        testing::internal::CaptureStderr();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(row.byItself ? kBoothStartedByItself : 0);
        frame->GetEventHandler()->ProcessEvent(command);
        if (row.leftBefore) {
            EXPECT_EQ(frame->m_fullScreenDlg, nullptr);
            server.SetStopped(false);
            EXPECT_TRUE(PumpUntil([this, &lacks] { return Status() == lacks; })) << Status();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(stillAsking) << "the kiosk ran only once the print server had been asked";
        if (!row.leftBefore) {
            EXPECT_TRUE(line.Contains(lacks)) << line;
        }
        EXPECT_EQ(Status(), lacks);
        EXPECT_EQ(Count(err, ("Calvexa: " + lacks).ToStdString()), 1) << err;
        EXPECT_TRUE(hook.messages.empty());
    }
    EXPECT_EQ(hook.fullScreenRuns, 4);
}

// The print system's own questions at the booth's start, to a print server
// that takes the connection and never answers (a hung or unreachable one):
// the kiosk runs while the question still waits, whoever started the booth,
// and says the silence once the question's bound has passed.
TEST_F(BoothWindowTest, ABoothStartOnAServerThatNeverAnswersHoldsNoWindow)
{
    Open("Canon EOS 5D Mark III");
    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    SaveAllScreens(frame->m_numberOfPhotoboothImages);
    SetPagePrintBackend(nullptr);
    const wxString folder = MakeTempFolder("calvexa-silent-server");
    PrintServerProxy silent((folder + "/silent.sock").ToStdString(), std::string());
    ASSERT_TRUE(silent.Ok());
    silent.SetMode(PrintServerProxy::Mode::Silent);
    // The exchanges read the environment as they start.
    ASSERT_TRUE(WaitForPrintServerExchanges(60000));
    const ScopedCupsServer pointed(silent.Path());
    const ScopedPrintServerWaits waits({3000, 3000});
    const wxString unchecked =
        "The print server did not answer within 3 s: whether the printer has the paper could not be checked.";
    for (const bool byItself : {true, false}) {
        SCOPED_TRACE(byItself ? "started by itself" : "started by the operator");
        bool firstStep = true;
        bool stillAsking = false;
        wxString line;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (firstStep) {
                firstStep = false;
                stillAsking = !g_printServerQuestions.WaitIdle(0);
            }
            if (!window.FailureText().Contains(unchecked) && !StateWaitOver(deadline))
                return false;
            line = window.FailureText();
            PressEscapeOn(window);
            return true;
        };
        testing::internal::CaptureStderr();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(byItself ? kBoothStartedByItself : 0);
        frame->GetEventHandler()->ProcessEvent(command);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(stillAsking) << "the kiosk ran only once the print server's bound had passed";
        EXPECT_TRUE(line.Contains(unchecked)) << line;
        EXPECT_TRUE(hook.messages.empty());
    }
    // The server takes the connections on its own thread, which a busy
    // machine may run after the askers have given up.
    PollUntil([&silent] { return silent.Accepted() >= 2; });
    EXPECT_GE(silent.Accepted(), 2);
    EXPECT_TRUE(g_printServerQuestions.WaitIdle(60000));
    EXPECT_TRUE(WaitForPrintServerExchanges(60000)) << "a connection's wait went on after its asker gave up";
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// One-photo sessions of a booth, one after the other in one run of it, while
// the test stops and starts its print server.
// "Print only" while the print server says nothing: each page it did not
// take is kept as a whole JPEG of the page in the rescue folder and its path
// said with why it was not printed on the kiosk's line and on stderr, every
// page; once the server answers again the next page prints, and no kept page
// ever goes to the printer.
TEST_F(BoothWindowTest, PrintOnlyKeepsEachPageThePrintServerDidNotTake)
{
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    StoppablePrintServer server;
    const ScopedPrintServerWaits waits({500, 1000});
    RemoveRescuedJpegs();
    const auto pagesEnded = [&server] {
        return static_cast<int>(server.Printed().size() + RescuedJpegs().size());
    };
    // The server stops after the first session and answers again for the
    // fourth. A page is named by the second it was made in: each session
    // begins in a second of its own, so that no two pages share a name.
    const SessionsRun run = RunSessions(
        4,
        [&server](int session, CFullScreenDlg&) {
            WaitForTheNextSecond();
            server.SetStopped(session == 1 || session == 2);
        },
        pagesEnded);

    ASSERT_EQ(run.started, 4);
    ASSERT_EQ(run.lines.size(), 4u);
    const std::vector<wxString> kept = RescuedJpegs();
    ASSERT_EQ(kept.size(), 2u);
    const std::vector<std::string> printed = server.Printed();
    ASSERT_EQ(printed.size(), 2u);
    for (int session : {1, 2}) {
        const wxString& path = kept[session - 1];
        SCOPED_TRACE(path.ToStdString());
        const wxString said = "The print server did not answer within 1 s: the page was not printed. "
                              "The page is kept as " + path + ".";
        EXPECT_TRUE(run.lines[session].Contains(said)) << run.lines[session];
        EXPECT_EQ(Count(run.err, ("Calvexa: " + said).ToStdString()), 1) << run.err;
        EXPECT_EQ(Count(run.err, ("kept as " + path).ToStdString()), 1) << run.err;
        EXPECT_TRUE(IsWholeJpegFile(path));
        // Never printed: not then, and not once the server answered.
        const std::string name = wxFileName(path).GetFullName().ToStdString();
        EXPECT_EQ(std::count(printed.begin(), printed.end(), name), 0);
    }
    for (int session : {0, 3}) {
        EXPECT_FALSE(run.lines[session].Contains("kept")) << run.lines[session];
    }
    EXPECT_NE(printed[0], printed[1]);
    RemoveRescuedJpegs();
}

// A booth that starts on a silent print server says the silence with its
// paper's check, once; each page the silence then costs is said on stderr
// too, with where its copy is kept, however many pages before it met the
// silence, and after the server has answered and fallen silent once more.
TEST_F(BoothWindowTest, EachPageASilenceCostsIsOnStderrAfterThePaperCheckSaidIt)
{
    OpenOnePhotoBooth(OUTPUT_PRINT_AND_SAVE_JPEG);
    StoppablePrintServer server;
    const ScopedPrintServerWaits waits({500, 1000});
    int copiesBefore = 0;
    for (const wxString& file : Downloaded())
        copiesBefore += file.Contains("/prints/") ? 1 : 0;
    const auto copies = [this, copiesBefore] {
        int count = 0;
        for (const wxString& file : Downloaded())
            count += file.Contains("/prints/") ? 1 : 0;
        return count - copiesBefore;
    };
    // Silent from the start for two pages; the third prints; silent again
    // for the last two.
    server.SetStopped(true);
    const SessionsRun run =
        RunSessions(5, [&server](int session, CFullScreenDlg&) { server.SetStopped(session != 2); }, copies);

    ASSERT_EQ(run.started, 5);
    EXPECT_EQ(server.Printed().size(), 1u);
    const std::string unchecked =
        "Calvexa: The print server did not answer within 1 s: whether the printer has the paper could not be checked.";
    const std::string notPrinted = "Calvexa: The print server did not answer within 1 s: the page was not printed.";
    EXPECT_EQ(Count(run.err, unchecked), 1) << run.err;
    EXPECT_EQ(Count(run.err, notPrinted), 4) << run.err;
    // The page lines follow the start's: one for each page.
    EXPECT_LT(run.err.find(unchecked), run.err.find(notPrinted)) << run.err;
    // Each with where the page's copy is kept.
    const std::string copyKept = notPrinted + " Its copy is kept as ";
    EXPECT_EQ(Count(run.err, copyKept), 4) << run.err;
    for (size_t at = run.err.find(copyKept); at != std::string::npos; at = run.err.find(copyKept, at + 1)) {
        const size_t path = at + copyKept.size();
        const std::string copy = run.err.substr(path, run.err.find(".jpg.", path) + 4 - path);
        EXPECT_NE(copy.find("/prints/"), std::string::npos) << copy;
        EXPECT_TRUE(IsWholeJpegFile(copy)) << copy;
    }
}


// "Print and save" pages in a row while the print server changes: it
// answers, falls silent, then goes on sending without ever finishing its
// answers (past the processing screen's wait, so that the pages wait for it
// in the background), then answers again. Each page it did not print is said
// with what the server did to it and where its copy is, in full every time:
// on stderr and the status line, and on the kiosk's line while the booth
// runs, the status line keeping the page's own end over the count of the
// pages that waited with it; whether the guests use the kiosk or the
// operator takes each shot from the main window's menu.
TEST_F(BoothWindowTest, EachPageAChangingServerCostsIsSaidWithWhyAndItsCopy)
{
    const std::vector<const char*> kinds = {"the kiosk", "the main window's menu"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        const bool kiosk = kind == kinds[0];
        OpenOnePhotoBooth(OUTPUT_PRINT_AND_SAVE_JPEG);
        frame->m_photoboothMinProcessingDuration = 0;
        StoppablePrintServer server;
        const ScopedPrintServerWaits waits({500, 1000, 3000});
        const auto copiesNow = [this] {
            std::vector<wxString> copies;
            for (const wxString& file : Downloaded())
                if (file.Contains("/prints/"))
                    copies.push_back(file);
            return copies;
        };
        const size_t copiesBefore = copiesNow().size();
        const auto copies = [&] { return static_cast<int>(copiesNow().size() - copiesBefore); };
        // What the server does to each session's page.
        enum class State { Answers, Silent, NeverFinishes };
        const std::vector<State> states = {State::Answers, State::Silent, State::NeverFinishes,
                                           State::NeverFinishes, State::Silent, State::Answers};
        const auto setState = [&server](State state) {
            server.SetStopped(state == State::Silent);
            server.SetSendingWithoutEnd(state == State::NeverFinishes);
        };
        // The status line once each session's page had ended, and the
        // kiosk's line.
        std::vector<wxString> statuses, lines;
        std::string err;
        if (kiosk) {
            const SessionsRun run = RunSessions(
                static_cast<int>(states.size()),
                [&](int session, CFullScreenDlg&) {
                    if (session > 0)
                        statuses.push_back(Status());
                    WaitForTheNextSecond();
                    setState(states[session]);
                },
                copies);
            ASSERT_EQ(run.started, static_cast<int>(states.size()));
            statuses.push_back(Status());
            lines = run.lines;
            err = run.err;
        } else {
            testing::internal::CaptureStderr();
            for (size_t session = 0; session < states.size(); ++session) {
                WaitForTheNextSecond();
                setState(states[session]);
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                // The page has ended and what it said has reached the window.
                auto told = std::make_shared<bool>(false);
                bool asked = false;
                EXPECT_TRUE(PumpUntil([&] {
                    if (!asked && frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 &&
                        !frame->m_busy && copies() == static_cast<int>(session) + 1 &&
                        g_pagePrintQueue.WaitIdle(0)) {
                        asked = true;
                        CallOnWindow(*frame, [told] { *told = true; });
                    }
                    return *told;
                })) << "session " << session;
                statuses.push_back(Status());
            }
            err = testing::internal::GetCapturedStderr();
        }

        const std::vector<wxString> made = copiesNow();
        ASSERT_EQ(made.size(), copiesBefore + states.size());
        EXPECT_EQ(server.Printed().size(), 2u);
        ASSERT_EQ(statuses.size(), states.size());
        for (size_t session = 0; session < states.size(); ++session) {
            SCOPED_TRACE(testing::Message() << "session " << session);
            if (states[session] == State::Answers) {
                EXPECT_FALSE(statuses[session].Contains("not printed")) << statuses[session];
                continue;
            }
            const wxString kept =
                ": the page was not printed. Its copy is kept as " + made[copiesBefore + session] + ".";
            const wxString silence = "The print server did not answer within 1 s" + kept;
            // A server whose sending a busy machine held back for a whole
            // bound was rightly given up as silent.
            const bool heldBack = states[session] == State::NeverFinishes && server.HeldBackForAStep() &&
                                  Count(err, ("Calvexa: " + silence + "\n").ToStdString()) == 1;
            const wxString said = states[session] == State::Silent || heldBack
                                      ? silence
                                      : "The print server's answer did not finish within 3 s" + kept;
            EXPECT_EQ(Count(err, ("Calvexa: " + said + "\n").ToStdString()), 1) << err;
            EXPECT_EQ(statuses[session], said);
            if (kiosk)
                EXPECT_TRUE(lines[session].Contains(said)) << lines[session];
        }
        // The pages that waited past the processing screen's wait are told
        // too.
        EXPECT_GE(Count(err, "waited for the print server"), 1) << err;
        CloseFrame();
    }
}

// The pages (page files and records) in this run's folder where pages wait
// for the print server; not the marks of those handed to it.
std::vector<wxString> WaitFolderFiles()
{
    wxArrayString files;
    const wxString held = HeldWaitFolder();
    if (!held.empty())
        wxDir::GetAllFiles(held, &files, wxEmptyString, wxDIR_FILES);
    std::vector<wxString> list;
    for (const wxString& file : files)
        if (!file.EndsWith(".sent"))
            list.push_back(file);
    std::sort(list.begin(), list.end());
    return list;
}

// The records of sessions' photos in this run's wait folder: each stands for
// a page that is not on disk itself yet (its file or copy may be, the record
// goes only after it).
int PhotosRecords()
{
    int count = 0;
    for (const wxString& file : WaitFolderFiles()) {
        std::string text;
        if (file.EndsWith(".wait") && ReadRegularFile(file, 1 << 20, &text) == FileReadFault::None &&
            text.rfind("photos\n", 0) == 0)
            ++count;
    }
    return count;
}

// The whole page files in this run's wait folder: not one still being
// written under its temporary name.
int WaitingPageFiles()
{
    int count = 0;
    for (const wxString& file : WaitFolderFiles())
        count += IsPrintCopyName(file.AfterLast('/')) ? 1 : 0;
    return count;
}

// From the end of a guest's session until its page is on disk itself (while
// it is laid out, and on the guest's confirmation screen), a record of the
// session's photos stands for the page in the wait folder, so that a start
// after a kill tells it; once the page is on disk, or the guest has declined
// it, the record goes.
TEST_F(BoothWindowTest, APageIsItsPhotosOnDiskFromTheSessionsEndUntilItIsOnDiskItself)
{
    struct Row {
        const char* what;
        int output;
        bool confirmed;
    };
    const Row rows[] = {
        {"print only, confirmed", OUTPUT_PRINT_ONLY, true},
        {"print and save, confirmed", OUTPUT_PRINT_AND_SAVE_JPEG, true},
        {"JPEG copy only, confirmed", OUTPUT_JPEG_ONLY, true},
        {"print only, declined", OUTPUT_PRINT_ONLY, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenOnePhotoBooth(row.output);
        StoppablePrintServer server;
        RemoveRescuedJpegs();
        frame->m_photoboothConfirmPrinting = true;
        SaveScreen("confirm_printing.jpg");
        SaveScreen("printing_confirmed.jpg");
        const auto copies = [this] {
            int count = 0;
            for (const wxString& file : Downloaded())
                count += file.Contains("/prints/") ? 1 : 0;
            return count;
        };
        const int copiesBefore = copies();
        int asked = 0;
        wxString photo;
        std::vector<std::string> onTheScreen;
        hook.otherDialog = [&](wxDialog& dialog) {
            if (!dynamic_cast<CConfirmPrintingDlg*>(&dialog))
                return int(wxID_CANCEL);
            ++asked;
            EXPECT_TRUE(g_pageWriter.WaitIdle(60000));
            for (const wxString& file : WaitFolderFiles()) {
                std::string text;
                ReadRegularFile(file, 1 << 20, &text);
                onTheScreen.push_back(text);
            }
            if (frame->m_images.Count() > 0)
                photo = frame->m_images.LastPathnames(1)[0];
            return int(row.confirmed ? wxID_OK : wxID_CANCEL);
        };
        const auto pagesEnded = [&] {
            if (!row.confirmed)
                return asked;
            if (row.output == OUTPUT_JPEG_ONLY)
                return copies() - copiesBefore;
            return static_cast<int>(server.Printed().size() + RescuedJpegs().size());
        };
        const SessionsRun run = RunSessions(1, [](int, CFullScreenDlg&) {}, pagesEnded);
        EXPECT_TRUE(g_pageWriter.WaitIdle(60000));
        EXPECT_TRUE(g_pagePrintQueue.WaitIdle(60000));

        ASSERT_EQ(run.started, 1);
        EXPECT_EQ(asked, 1);
        ASSERT_FALSE(photo.empty());
        EXPECT_EQ(onTheScreen, std::vector<std::string>{"photos\n" + photo.utf8_string() + "\n"});
        EXPECT_TRUE(WaitFolderFiles().empty());
        EXPECT_EQ(server.Printed().size(), row.confirmed && row.output != OUTPUT_JPEG_ONLY ? 1u : 0u);
        hook.otherDialog = nullptr;
        CloseFrame();
        frame = nullptr;
    }
}

// Behind a server that goes on sending without ever finishing a reply, each
// guest's page is on disk, whole, as soon as it is handed off, not once the
// pages before it have gone: "Print only" as a page file in the wait folder,
// "Print and save" as its copy (with a record in the wait folder naming it).
// A quit then keeps every waiting page: each page file goes to the rescue
// folder, a copy stays where it is, and each is said on stderr by where it
// is, in one form whatever step the quit cut.
TEST_F(BoothWindowTest, EachPageIsOnDiskBeforeItWaitsForThePrintServer)
{
    struct Row {
        const char* what;
        int output;
    };
    const Row rows[] = {
        {"print only", OUTPUT_PRINT_ONLY},
        {"print and save", OUTPUT_PRINT_AND_SAVE_JPEG},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A server whose sending was held back for a whole step on a busy
        // machine was rightly given up: the row is run again, a few times at
        // the most.
        for (int attempt = 1;; ++attempt) {
            OpenOnePhotoBooth(row.output);
            StoppablePrintServer server;
            // The cap is far beyond the test's sessions: every page still
            // waits when they have ended.
            const ScopedPrintServerWaits waits({500, 1000, 600000});
            RemoveRescuedJpegs();
            // Whole copies: not one still being written under its temporary
            // name.
            const auto copies = [this] {
                int count = 0;
                for (const wxString& file : Downloaded())
                    count += file.Contains("/prints/") && file.EndsWith(".jpg") ? 1 : 0;
                return count;
            };
            const int copiesBefore = copies();
            const wxArrayString filesBefore = Downloaded();
            const bool saveCopy = row.output == OUTPUT_PRINT_AND_SAVE_JPEG;
            // The pages on disk as themselves: each one's page file or copy,
            // and no record of a session's photos left, which goes only after
            // its page is on disk (the page writer works on its own thread).
            const auto onDisk = [&] {
                if (PhotosRecords() > 0)
                    return -1;
                if (saveCopy)
                    return copies() - copiesBefore;
                return static_cast<int>(WaitingPageFiles() + RescuedJpegs().size());
            };
            server.SetSendingWithoutEnd(true);
            // Three guests, one after another: each once the booth is ready
            // again and the pages before it are on disk, while those pages
            // still wait for the server.
            int started = 0;
            auto deadline = std::chrono::steady_clock::now() + kStateWaitBound;
            hook.script = [&](CFullScreenDlg& kiosk) {
                const bool ready = frame->m_photoboothPrinting == 0 && frame->m_photoboothShotsRemaining == -1 &&
                                   !frame->m_busy && onDisk() == started;
                if (ready && started == 3) {
                    LeaveBooth(kiosk);
                    return true;
                }
                if (ready) {
                    WaitForTheNextSecond();
                    ++started;
                    deadline = std::chrono::steady_clock::now() + kStateWaitBound;
                    Menu(ID_MENU_PHOTOBOOTH_SHOT);
                    return false;
                }
                if (!StateWaitOver(deadline))
                    return false;
                ADD_FAILURE() << "session " << started << " did not end";
                LeaveBooth(kiosk);
                return true;
            };
            Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
            // What waits once the sessions have ended.
            const bool queueBusy = !g_pagePrintQueue.WaitIdle(0);
            const std::vector<wxString> waiting = WaitFolderFiles();
            const int copiesMade = copies() - copiesBefore;
            const bool rescuedBefore = !RescuedJpegs().empty();

            // The quit's way with the page writer and the print worker: the
            // writer first, so that a page whose file is written but which
            // is not yet on the print worker is not handed to it after its
            // cancel (it would then be sent as if nothing had been
            // cancelled).
            testing::internal::CaptureStderr();
            const bool written = g_pageWriter.FinishOrCancel(60000, 10000);
            const bool ended = g_pagePrintQueue.FinishOrCancel(0, 10000);
            const std::string err = testing::internal::GetCapturedStderr();
            const bool heldBack = server.HeldBackForAStep();
            if (heldBack && attempt < 5) {
                server.SetSendingWithoutEnd(false);
                RemoveRescuedJpegs();
                CloseFrame();
                continue;
            }
            EXPECT_FALSE(heldBack) << "the server's sending was held back for a whole step in every attempt";

            // All three still waited for the server, each on disk.
            ASSERT_EQ(started, 3);
            EXPECT_TRUE(queueBusy);
            ASSERT_EQ(waiting.size(), 3u);
            EXPECT_EQ(copiesMade, saveCopy ? 3 : 0);
            for (const wxString& file : waiting)
                EXPECT_EQ(file.EndsWith(".jpg"), !saveCopy) << file;
            EXPECT_FALSE(rescuedBefore);

            // The quit kept every one.
            EXPECT_TRUE(written);
            EXPECT_TRUE(ended);
            EXPECT_TRUE(WaitFolderFiles().empty());
            EXPECT_TRUE(server.Printed().empty());
            const std::string cut = "Calvexa: The program ended before the print server answered: the page was not "
                                    "printed. ";
            EXPECT_EQ(Count(err, cut), 3) << err;
            EXPECT_EQ(err.find("cancelled"), std::string::npos) << err;
            if (saveCopy) {
                EXPECT_TRUE(RescuedJpegs().empty());
                EXPECT_EQ(copies() - copiesBefore, 3);
                for (const wxString& file : Downloaded()) {
                    if (file.Contains("/prints/") && filesBefore.Index(file) == wxNOT_FOUND)
                        EXPECT_EQ(Count(err, ("Its copy is kept as " + file + ".").ToStdString()), 1) << err;
                }
            } else {
                const std::vector<wxString> kept = RescuedJpegs();
                ASSERT_EQ(kept.size(), 3u);
                for (size_t i = 0; i < kept.size(); ++i) {
                    EXPECT_EQ(kept[i].AfterLast('/'), waiting[i].AfterLast('/'));
                    EXPECT_TRUE(IsWholeJpegFile(kept[i]));
                    EXPECT_EQ(Count(err, ("The page is kept as " + kept[i] + ".").ToStdString()), 1) << err;
                }
            }
            server.SetSendingWithoutEnd(false);
            RemoveRescuedJpegs();
            CloseFrame();
            break;
        }
    }
}

// A page whose folders are taken by files at its hand-off (the wait folder
// and, for "Print and save", its copy's folder) waits in memory for "Print
// only", as a copy in the rescue folder for "Print and save"; one the print
// server then did not take is in the rescue folder and said with its path.
TEST_F(BoothWindowTest, APageWhoseFoldersCannotBeWrittenIsKeptOnceThePrintServerDidNotTakeIt)
{
    struct Row {
        const char* what;
        int output;
        const char* said;  // before the kept page's path
    };
    const Row rows[] = {
        {"print only", OUTPUT_PRINT_ONLY, "The page is kept as "},
        {"print and save", OUTPUT_PRINT_AND_SAVE_JPEG, "the page copy was saved as "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenOnePhotoBooth(row.output);
        StoppablePrintServer server;
        const ScopedPrintServerWaits waits({500, 1000});
        RemoveRescuedJpegs();
        // A file where each folder would be, the folder itself set aside.
        std::vector<wxString> blocked = {PrintWaitFolder()};
        if (row.output == OUTPUT_PRINT_AND_SAVE_JPEG)
            blocked.push_back(PrintCopyFolder(frame->Snapshot(), std::time(nullptr)));
        for (wxString& folder : blocked) {
            folder.RemoveLast();
            if (wxFileName::DirExists(folder))
                ASSERT_TRUE(wxRenameFile(folder, folder + ".aside"));
            wxFile file;
            ASSERT_TRUE(file.Create(folder, true));
            ASSERT_TRUE(file.Write(wxS("not a folder")));
        }
        server.SetStopped(true);
        const SessionsRun run = RunSessions(
            1, [](int, CFullScreenDlg&) {}, [] { return static_cast<int>(RescuedJpegs().size()); });
        for (const wxString& folder : blocked) {
            wxRemoveFile(folder);
            if (wxFileName::DirExists(folder + ".aside"))
                wxRenameFile(folder + ".aside", folder);
        }

        ASSERT_EQ(run.started, 1);
        EXPECT_TRUE(server.Printed().empty());
        const std::vector<wxString> kept = RescuedJpegs();
        ASSERT_EQ(kept.size(), 1u) << run.err;
        EXPECT_TRUE(IsWholeJpegFile(kept[0]));
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_TRUE(run.lines[0].Contains(row.said + kept[0])) << run.lines[0];
        EXPECT_TRUE(run.lines[0].Contains("the page was not printed")) << run.lines[0];
        RemoveRescuedJpegs();
        CloseFrame();
    }
}

// An exchange with a server that goes on sending without finishing ends
// within its cap on its whole length: the page it cut is kept, said with its
// path and what happened, and the next page prints.
TEST_F(BoothWindowTest, APageWhoseExchangeIsCutByItsCapIsKeptAndTheNextPrints)
{
    OpenOnePhotoBooth(OUTPUT_PRINT_ONLY);
    StoppablePrintServer server;
    const ScopedPrintServerWaits waits({500, 1000, 3000});
    RemoveRescuedJpegs();
    const auto pagesEnded = [&server] {
        return static_cast<int>(server.Printed().size() + RescuedJpegs().size());
    };
    const SessionsRun run = RunSessions(
        2,
        [&server](int session, CFullScreenDlg&) {
            WaitForTheNextSecond();
            server.SetSendingWithoutEnd(session == 0);
        },
        pagesEnded);

    ASSERT_EQ(run.started, 2);
    const std::vector<wxString> kept = RescuedJpegs();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(server.Printed().size(), 1u);
    EXPECT_EQ(Count(run.err, "Calvexa: The print server's answer did not finish within 3 s: the page was not printed."),
              1)
        << run.err;
    EXPECT_EQ(Count(run.err, ("The page is kept as " + kept[0] + ".").ToStdString()), 1) << run.err;
    EXPECT_TRUE(WaitFolderFiles().empty());
    RemoveRescuedJpegs();
}

}  // namespace
