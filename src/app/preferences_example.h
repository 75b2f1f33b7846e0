// The example image path that the preferences dialog shows while the user
// edits the download folder and the file-name prefix.
#pragma once

#include <wx/string.h>

#include <ctime>

// The path a download on the day of `now` (local time) would get with these
// settings: the download folder (expanded and taken from the home folder
// like a download's) with its date levels, the prefix cleaned as a download
// cleans it, and the number 0123. The comment and the numbering setting are
// left out on purpose, and of the tags only "{photoboothDir}" and
// "{photoboothSubdir}" are replaced; every other tag stays as typed.
wxString PreferencesExampleName(const wxString& directory, bool year, bool month, bool day,
                                bool flattenDate, const wxString& prefix,
                                const wxString& photoboothImageDir, time_t now);
