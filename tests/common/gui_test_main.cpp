// Entry point of the window test programs: a wxApp on a real display (Xvfb in CI).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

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
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPreferences);
    wxSetAssertHandler(FailOnToolkitAssertion);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    if (!wxTheApp->CallOnInit())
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
