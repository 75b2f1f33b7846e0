// The movies recorded during one camera session, for a later download.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/dynarray.h>
#include <wx/string.h>

// One movie on the camera's card and the local thumbnail that stands for it.
struct VideoFileInfo {
    EdsDirectoryItemInfo m_itemInfo = {};
    wxString m_thumbnailPath;
};

WX_DECLARE_OBJARRAY(VideoFileInfo, VideoFileInfoArray);
