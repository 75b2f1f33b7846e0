// The JPEG files in the program's rescue folder (camera/shot_rescue.h), where
// page copies that could not be written and pages that were not printed are
// kept: what a test finds there, and clearing it between cases.
#pragma once

#include "camera/shot_rescue.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

// Full paths, in name order.
inline std::vector<wxString> RescuedJpegs()
{
    wxArrayString files;
    if (wxFileName::DirExists(RescueFolder()))
        wxDir::GetAllFiles(RescueFolder(), &files, "*.jpg");
    std::vector<wxString> list(files.begin(), files.end());
    std::sort(list.begin(), list.end());
    return list;
}

inline void RemoveRescuedJpegs()
{
    for (const wxString& file : RescuedJpegs())
        wxRemoveFile(file);
}
