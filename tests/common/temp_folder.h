// Temporary folders for tests: what a window test points the preferences and
// data folders at, so that the program never reads or writes the user's own.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>
#include <string>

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
