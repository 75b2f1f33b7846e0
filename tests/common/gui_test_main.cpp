// Entry point of the window test programs: a wxApp on a real display (Xvfb in CI).
#include "capture/refresh_queue.h"
#include "common/sanitizers.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>

#if defined(CALVEXA_ADDRESS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#else
#include <execinfo.h>
#endif

namespace {
// A failed toolkit assertion fails the running test and ends the program at
// once: the toolkit would otherwise wait in a dialog for a user, and whatever
// follows works on a state the toolkit already called broken.
void FailOnToolkitAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                            const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "toolkit assertion in " << func << ": " << cond << " " << msg;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(3);
}

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

// Every test starts as a new user: the main window writes its preferences
// when it is destroyed, and the next test's window would read them. Only a
// preferences folder inside the temporary folder is touched (the window
// fixtures point XDG_CONFIG_HOME there), never a user's own.
class FreshPreferences : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override
    {
        const char* home = std::getenv("XDG_CONFIG_HOME");
        if (!home || !*home)
            return;
        const wxString folder = wxString::FromUTF8(home);
        const wxString temp = wxFileName::GetTempDir() + wxFileName::GetPathSeparator();
        if (!folder.StartsWith(temp))
            return;
        const wxString file = folder + wxS("/Calvexa for Mac Preferences");
        wxLogNull quiet;
        if (wxFileName::FileExists(file))
            wxRemoveFile(file);
    }
};

// A test that stops moving is reported with the stacks it stopped in, well
// before the test runner's own time limit ends the program without a word.
// The stacks come from gdb where it is installed; otherwise the main thread,
// where every window test runs, prints its own.
pthread_t g_mainThread;

void PrintMainStack(int)
{
#if defined(CALVEXA_ADDRESS_SANITIZER)
    __sanitizer_print_stack_trace();
#else
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
#endif
}

// What the watching thread reads; made once and never freed, since the
// thread outlives the test runner's listeners.
struct WatchState {
    int limit = 0;
    std::mutex mu;
    std::string name;
    long long started = 0;
    bool running = false;
};

long long NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Watch(WatchState* state)
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::string name;
        {
            std::lock_guard<std::mutex> lock(state->mu);
            if (!state->running || NowSeconds() - state->started < state->limit)
                continue;
            name = state->name;
        }
        std::fprintf(stderr, "\n%s has not finished after %d s; its stacks follow\n", name.c_str(),
                     state->limit);
        std::fflush(stderr);
        const std::string gdb = "gdb -batch -nx -p " + std::to_string(getpid()) +
                                " -ex 'thread apply all bt' 1>&2 2>/dev/null";
        if (std::system("command -v gdb >/dev/null 2>&1") != 0 || std::system(gdb.c_str()) != 0) {
            pthread_kill(g_mainThread, SIGUSR2);
            std::this_thread::sleep_for(std::chrono::seconds(5));
        }
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(4);
    }
}

class Watchdog : public ::testing::EmptyTestEventListener {
public:
    Watchdog()
    {
        static WatchState* const state = new WatchState;
        m_state = state;
        const char* limit = std::getenv("CALVEXA_TEST_WATCHDOG_SECONDS");
        m_state->limit = limit && *limit ? std::atoi(limit) : 200;
        if (m_state->limit <= 0)
            return;
        // gdb, started by the watching thread, may look at this process.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        std::signal(SIGUSR2, PrintMainStack);
        std::thread(Watch, m_state).detach();
    }

private:
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::lock_guard<std::mutex> lock(m_state->mu);
        m_state->name = std::string(test.test_suite_name()) + "." + test.name();
        m_state->started = NowSeconds();
        m_state->running = true;
    }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        std::lock_guard<std::mutex> lock(m_state->mu);
        m_state->running = false;
    }

    WatchState* m_state = nullptr;
};
const char* DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display ? display : "(DISPLAY is not set)";
}

// A connection to the display, or null. One that fails on a busy machine
// may not in a moment (a display started without -noreset drops the
// connections it is making while it resets after its last client left): it
// is asked again for a while, each failure said with its cause, since the
// toolkit would end the program without a word. The connection is kept
// until the toolkit has its own: closed as the display's only client, it
// would make that display reset under the toolkit's connection.
xcb_connection_t* OpenDisplay()
{
    static const char* const kWhy[] = {"",
                                       "the connection failed",
                                       "an extension is missing",
                                       "out of memory",
                                       "a request too long",
                                       "the display's name cannot be read",
                                       "no such screen",
                                       "file descriptors cannot be passed"};
    for (int attempt = 1;; ++attempt) {
        errno = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const int error = xcb_connection_has_error(connection);
        const int saved = errno;
        if (error == 0) {
            if (attempt > 1)
                std::fprintf(stderr, "The display %s opened at attempt %d.\n", DisplayName(), attempt);
            return connection;
        }
        xcb_disconnect(connection);
        const char* why = error > 0 && error < static_cast<int>(sizeof kWhy / sizeof kWhy[0]) ? kWhy[error] : "?";
        std::fprintf(stderr, "The display %s did not open (attempt %d): %s (xcb %d, %s).\n", DisplayName(),
                     attempt, why, error, saved ? std::strerror(saved) : "no system error");
        std::fflush(stderr);
        if (attempt == 20 || error == XCB_CONN_CLOSED_PARSE_ERR || error == XCB_CONN_CLOSED_INVALID_SCREEN)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Set before the toolkit starts, which reads it once.
    // Static: a program that ends through exit() (a death test's child) removes it too.
    static OwnHome home;
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPreferences);
    g_mainThread = pthread_self();
    ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    wxSetAssertHandler(FailOnToolkitAssertion);
    // A window reads the camera's settings in one slice however busy the
    // machine is: a test checks the lists right after a refresh. The tests
    // of the slices set a window's own m_refreshSliceMs.
    g_refreshSliceMs = std::numeric_limits<int>::max();
    xcb_connection_t* display = OpenDisplay();
    if (!display)
        return 2;
    wxApp::SetInstance(new TestApp);
    const bool started = wxEntryStart(argc, argv);
    xcb_disconnect(display);
    if (!started) {
        std::fprintf(stderr, "The toolkit did not start on the display %s.\n", DisplayName());
        return 2;
    }
    if (!wxGetApp().CallOnInit())
        return 2;
    // The toolkit's per-thread data is set up here, before any test starts a
    // simulator thread: then the data those threads make is still freed when
    // they end at exit (set up later, the toolkit drops its key first).
    wxGetTranslation(wxString());
    // Log messages go to stderr: the toolkit's own log window would open a
    // modal box when the messages are flushed, and nobody is there to close it.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
