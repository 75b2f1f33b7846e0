#include "app/preferences_example.h"

#include "camera/file_naming.h"

#include <wx/intl.h>

wxString PhotoboothSubdirName(const wxString& photoboothImageDir)
{
    wxString name = photoboothImageDir;
    name.Trim(true);
    if (name.EndsWith("/"))
        name.RemoveLast();
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND)
        name = name.Mid(slash + 1);
    return name;
}

wxString PreferencesExampleName(const wxString& directory, bool year, bool month, bool day,
                                bool flattenDate, const wxString& prefix,
                                const wxString& photoboothImageDir, time_t now)
{
    wxString example = DownloadDirectory(directory, year, month, day, flattenDate, now);
    example += prefix + _("0123.JPG");
    example.Replace(_("{photoboothDir}"), photoboothImageDir, true);
    example.Replace(_("{photoboothSubdir}"), PhotoboothSubdirName(photoboothImageDir), true);
    return example;
}
