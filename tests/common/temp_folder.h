// Temporary folders for tests: what a window test points the preferences and
// data folders at, so that the program never reads or writes the user's own.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// A new empty folder (mode 0700) in the temporary directory, its name
// starting with `prefix`; "" when none can be made. Each call makes another;
// a fixture that wants one folder for the whole program keeps the result in a
// static. The caller removes it.
inline wxString MakeTempFolder(const wxString& prefix)
{
    std::string pattern = (wxFileName::GetTempDir() + "/" + prefix + "XXXXXX").utf8_string();
    return mkdtemp(&pattern[0]) ? wxString::FromUTF8(pattern.c_str()) : wxString();
}

// A new empty folder in the temporary directory, removed with its contents at
// the end of the scope.
struct TempDir
{
    wxString path = MakeTempFolder("calvexa_test_");
    ~TempDir() { wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE); }
    wxString File(const wxString& name) const { return path + "/" + name; }
};

// Points HOME at a new empty folder for the rest of the test program, which
// the returned object removes at its end: the download folder, the rescue
// folder and the booth's folders default to places in the home folder, and a
// program running beside this one (or the user's own) would share them. A
// start that finds another program's download half-written there would say so.
// A program whose tests need a given home (the tests' CUPS server keeps the
// user's lpoptions in one) names it in CALVEXA_TEST_HOME; that one is kept.
struct OwnHome
{
    wxString path;
    pid_t maker = getpid();  // a forked child that exits leaves it to its parent
    OwnHome()
    {
        const char* given = std::getenv("CALVEXA_TEST_HOME");
        if (given && *given) {
            setenv("HOME", given, 1);
        } else {
            path = MakeTempFolder(wxString::Format("calvexa-test-home-%s-", program_invocation_short_name));
            if (!path.empty())
                setenv("HOME", path.utf8_str(), 1);
        }
        unsetenv("XDG_DATA_HOME");
    }
    ~OwnHome()
    {
        // Without the toolkit: this may run after it has been shut down.
        std::error_code ignored;
        if (!path.empty() && getpid() == maker)
            std::filesystem::remove_all(path.utf8_string(), ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
};
