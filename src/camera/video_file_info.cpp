/*
 * Looks up the movies recorded in a camera session by the thumbnail that stands for each, and
 * derives a movie's path from its thumbnail path; the CCamera methods read the session's list only
 * while holding m_videoFilesLock.
 */
#include "camera/video_file_info.h"

#include "camera/camera.h"

#include <wx/arrimpl.cpp>
#include <wx/intl.h>

WX_DEFINE_OBJARRAY(VideoFileInfoArray);

bool FindVideoFileInfo(const VideoFileInfoArray& list, const wxString& thumbnailPath,
                       VideoFileInfo& info)
{
    for (size_t i = 0; i < list.GetCount(); ++i) {
        if (list[i].m_thumbnailPath == thumbnailPath) {
            info = list[i];
            return true;
        }
    }
    return false;
}

wxString MoviePath(const wxString& thumbnailPath)
{
    const size_t length = thumbnailPath.length();
    // E.g. "IMG_0001.THM" (12 characters) keeps its first 9 characters, "IMG_0001.", and gets the
    // translation of "MOV" appended; a path shorter than three characters keeps nothing.
    return thumbnailPath.Left(length >= 3 ? length - 3 : 0) + wxGetTranslation("MOV");
}

bool CCamera::GetVideoFileInfo(VideoFileInfo& info, wxString thumbnailPath)
{
    wxCriticalSectionLocker lock(m_videoFilesLock);
    return FindVideoFileInfo(m_videoFiles, thumbnailPath, info);
}

wxArrayString CCamera::VideoThumbnailPaths()
{
    wxArrayString paths;
    wxCriticalSectionLocker lock(m_videoFilesLock);
    for (size_t i = 0; i < m_videoFiles.GetCount(); ++i)
        paths.Add(m_videoFiles[i].m_thumbnailPath);
    return paths;
}
