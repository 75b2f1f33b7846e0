// Temporary folders for tests: what a window test points the preferences and
// data folders at, so that the program never reads or writes the user's own.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>

// A new empty folder in the temporary directory, its name starting with
// `prefix`. Each call makes another; a fixture that wants one folder for the
// whole program keeps the result in a static.
inline wxString MakeTempFolder(const wxString& prefix)
{
    // The toolkit reserves the name with an empty file, which the folder replaces.
    const wxString folder = wxFileName::CreateTempFileName(prefix);
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder);
    return folder;
}

// A new empty folder under /tmp, removed with its contents at the end of the
// scope.
struct TempDir
{
    wxString path;
    TempDir()
    {
        char pattern[] = "/tmp/calvexa_test_XXXXXX";
        path = wxString::FromUTF8(mkdtemp(pattern));
    }
    ~TempDir() { wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE); }
    wxString File(const wxString& name) const { return path + "/" + name; }
};
