// The preferences file: every setting of the program, read once at start-up
// and written once at exit. One list of keys drives both directions, so what
// is read and what is written cannot drift apart.
//
// Besides the members of CalvexaSettings the file carries the statics of the
// live view (EvfDialogStatics), the preset layouts (PresetLayoutsStatics),
// the print confirmation (ConfirmPrintingStatics, the print-preview globals)
// and the camera session's gs_sequentialFileNumbering and
// gs_deleteMoviesAfterDownloading. GUI thread only.
#pragma once

#include "imaging/safe_save.h"
#include "app/settings.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class PreferencesStore;

// "Calvexa for Mac Preferences" in $XDG_CONFIG_HOME, or in ~/.config when
// that is unset or not an absolute path.
wxString PreferencesPath();

// Replaces the settings with the values stored in the file at `path`. A
// missing key, a value that is not a number where one is expected, and an
// index, divisor or threshold out of its range keep the value the setting
// holds before the call (its default at start-up). A damaged line costs only
// itself (stderr counts them). A missing file changes nothing and answers
// true; a file that cannot be read changes nothing, answers false and puts
// into `error` a text that names the file and says the defaults are used.
// Values are taken as typed: "$HOME" stays "$HOME". Never raises a toolkit
// assertion, and takes time in proportion to the file.
bool ReadPreferences(CalvexaSettings& settings, const wxString& path, wxString* error = nullptr);

// Writes every setting to the file at `path`, creating its folder when
// missing. The main window's rectangle is saved from `mainWindowRect` (the
// frame's screen rectangle at that moment), the live view's from
// EvfDialogStatics::ms_windowPos, which the caller refreshes from the
// live-view window first. An existing file keeps its other keys and its line
// order; its damaged lines are left out. On failure the old file is untouched, the reason goes to stderr and
// into `error`, and false is returned.
bool WritePreferences(const CalvexaSettings& settings, const wxRect& mainWindowRect,
                      const wxString& path, wxString* error,
                      const SaveFaultInjector& inject = {});

// The two directions on an open store; the functions above wrap them.
void ReadPreferencesFrom(const PreferencesStore& store, CalvexaSettings& settings);
void WritePreferencesTo(PreferencesStore& store, const CalvexaSettings& settings,
                        const wxRect& mainWindowRect);

// Every key of the file in the order a new file lists them.
std::vector<wxString> PreferenceKeys();
