// A temporary folder per test and local time fixed to UTC, so that the clock
// tags and date levels do not depend on the machine.
#pragma once

#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <vector>

// Readable failure messages.
inline void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

class NamingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC0", 1);
        tzset();
        m_dir = MakeTempFolder("calvexa-naming-");
        ASSERT_FALSE(m_dir.empty());
    }

    void TearDown() override
    {
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }

    // Creates a file holding `text` at a path relative to the temporary folder.
    void Touch(const wxString& relative, const wxString& text = "x") const
    {
        const wxString path = m_dir + "/" + relative;
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        wxFile file(path, wxFile::write);
        ASSERT_TRUE(file.IsOpened()) << path;
        file.Write(text);
    }

    wxString Read(const wxString& relative) const
    {
        wxFile file(m_dir + "/" + relative);
        wxString text;
        file.ReadAll(&text);
        return text;
    }

    // Every file under the temporary folder, relative to it, sorted.
    wxArrayString AllFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (wxString& f : files)
            f = f.Mid(m_dir.length() + 1);
        files.Sort();
        return files;
    }

    wxString m_dir;
};

// 17 May 2024, 10:20:30 UTC.
constexpr time_t kNow = 1715941230;
