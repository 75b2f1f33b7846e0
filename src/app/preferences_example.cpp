/*
 * Builds the example path by running the dialog's folder and prefix through the same naming
 * helpers a download uses, with a fixed file number at the end.
 */
#include "app/preferences_example.h"

#include "camera/file_naming.h"
#include "camera/substitution_tags.h"

#include <wx/intl.h>

wxString PreferencesExampleName(const wxString& directory, bool year, bool month, bool day,
                                bool flattenDate, const wxString& prefix,
                                const wxString& photoboothImageDir, time_t now)
{
    // The same expansion, cleaning and one-pass substitution as a download
    // gets, limited to the two photobooth tags.
    const wxString boothDir = ExpandFolder(photoboothImageDir);
    const wxString boothSubdir = PhotoboothSubdirName(boothDir);
    MyStringMap folderTags, prefixTags;
    folderTags[_("{photoboothDir}")] = boothDir;
    folderTags[_("{photoboothSubdir}")] = boothSubdir;
    // Prefix tags take their values through SafeNamePart, while folder tags take them as they are.
    prefixTags[_("{photoboothDir}")] = SafeNamePart(boothDir);
    prefixTags[_("{photoboothSubdir}")] = SafeNamePart(boothSubdir);

    wxString base = ExpandFolderVariables(directory);
    // A folder that expands to nothing goes to FolderFromHome, and the finished folder goes
    // through FolderFromHome again below.
    if (base.empty())
        base = FolderFromHome(base);
    wxString folder = DownloadDirectory(base, year, month, day, flattenDate, now);
    DoSubstitutions(folderTags, folder);
    wxString name = FilenamePrefix(prefix, false, wxString());
    DoSubstitutions(prefixTags, name);
    return FolderFromHome(folder) + name + _("0123.JPG");
}
