// Handlers of the main window whose bodies come with the preferences dialog,
// help and about box, and the movie commands. Empty until then.
#include "app/calvexa_win.h"

// Preferences, Help Contents, Visit Website and About: app/main_help_prefs.cpp.

// Download Movies, Download Movie and Play Movie: camera/main_hooks_movies.cpp.
