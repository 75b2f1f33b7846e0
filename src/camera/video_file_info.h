// The movies recorded during one camera session, for a later download.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

// One movie on the camera's card and the local thumbnail that stands for it.
// Of the item record only the size and the file name are used.
struct VideoFileInfo {
    EdsDirectoryItemInfo m_itemInfo = {};
    wxString m_thumbnailPath;
};

// Owns copies of its records; Add appends a copy. The session guards its list
// with CCamera::m_videoFilesLock.
WX_DECLARE_OBJARRAY(VideoFileInfo, VideoFileInfoArray);

// Copies the first record whose thumbnail path equals `thumbnailPath` exactly
// (same length, case-sensitive) into `info`; false when there is none.
bool FindVideoFileInfo(const VideoFileInfoArray& list, const wxString& thumbnailPath,
                       VideoFileInfo& info);

// Where a movie is stored beside its thumbnail: the thumbnail path without its
// last three characters, followed by "MOV" (".THM" and ".thm" both give
// ".MOV").
wxString MoviePath(const wxString& thumbnailPath);
