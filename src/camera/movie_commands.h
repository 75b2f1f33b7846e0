// How Play Movie hands a movie file to the desktop's default player, with a
// seam so that tests see the path instead of starting a player.
#pragma once

#include <wx/string.h>

#include <functional>

// Opens one file; answers whether the opener started.
typedef std::function<bool(const wxString& path)> MovieLauncher;

// Replaces the opener (tests); an empty function puts the desktop's back.
// GUI thread.
void SetMovieLauncher(MovieLauncher launcher);

// Opens `path` as one argument (wxLaunchDefaultApplication), never through a
// command line, so blanks and shell characters in the path stay part of it.
bool LaunchMovie(const wxString& path);
