// A movie download's results as a test holds them against the card: the
// movie's bytes on the card and in a file, and what a download folder holds.
#pragma once

#include "camera/camera.h"
#include "camera/movie_download.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/file.h>
#include <wx/string.h>

#include <algorithm>
#include <vector>

// The bytes of a session's movie as the camera's card holds them, read in one
// go past the download job. Empty when the session does not list the movie
// of `thumbnailPath` or the card no longer has it.
inline std::vector<unsigned char> MovieCardBytes(CCamera& camera, const wxString& thumbnailPath)
{
    std::vector<unsigned char> bytes;
    VideoFileInfo info;
    if (!camera.GetVideoFileInfo(info, thumbnailPath))
        return bytes;
    EdsDirectoryItemRef item = FindMovieOnCard(camera.m_cameraRef, info.m_itemInfo);
    if (!item)
        return bytes;
    bytes.resize(info.m_itemInfo.size);
    if (!bytes.empty()) {
        EdsStreamRef stream = nullptr;
        EXPECT_EQ(EdsCreateMemoryStreamFromPointer(bytes.data(), bytes.size(), &stream), EDS_ERR_OK);
        EXPECT_EQ(EdsDownload(item, bytes.size(), stream), EDS_ERR_OK);
        EdsDownloadComplete(item);
        EdsRelease(stream);
    }
    EdsRelease(item);
    return bytes;
}

// The bytes of the file at `path` (a movie, or any other file); empty when it
// cannot be read whole.
inline std::vector<unsigned char> MovieFileBytes(const wxString& path)
{
    std::vector<unsigned char> bytes;
    wxFile file(path);
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        bytes.clear();
    return bytes;
}

// The names of the files in `folder` (not in its sub-folders), hidden ones
// included, sorted: what a download left beside the thumbnails.
inline std::vector<wxString> FolderFileNames(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The file names of `paths`, sorted, to hold against FolderFileNames.
inline std::vector<wxString> FileNames(const std::vector<wxString>& paths)
{
    std::vector<wxString> names;
    for (const wxString& path : paths)
        names.push_back(wxFileName(path).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<wxString> FileNames(const wxArrayString& paths)
{
    return FileNames(std::vector<wxString>(paths.begin(), paths.end()));
}
