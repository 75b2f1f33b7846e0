// The preferences file: every setting of the program, read once at start-up
// and written at exit and whenever a settings dialog is closed with OK. One list of keys drives both directions, so what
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

#include <string>
#include <vector>

class HeldValues;
class PreferencesStore;

// "Calvexa for Mac Preferences" in $XDG_CONFIG_HOME, or in ~/.config when
// that is unset or not an absolute path.
wxString PreferencesPath();

// What is at the preferences path.
enum class PreferencesFileState {
    Missing,     // nothing (or a link to nothing): a first run
    Read,        // a regular file, read whole
    Unreadable,  // something that must not be replaced: no permission, not a
                 // regular file (a folder, a named pipe, a device), too large
};

// Reads the file at `path` into `bytes` without ever blocking; for an
// unreadable one `reason` says why.
PreferencesFileState ReadPreferencesFile(const wxString& path, std::string* bytes,
                                         wxString* reason);

// The box of a save that failed with `writeError`: the settings of this run
// are not kept.
wxString PreferencesNotKeptMessage(const wxString& writeError);

// Replaces the settings with the values stored in the file at `path`. A
// missing key and a value that is not a number (ReadSettingNumber), on/off
// value (ReadSettingSwitch), colour or font where one is expected keep the
// value the setting holds before the call (its default at start-up); a
// number out of the range of the control that edits it becomes the nearer
// bound for the photobooth's values (a touch action outside the action list
// no action, a font's size the font pickers' range) and keeps the default for
// the main window's, and the screen texts are cut to kMaxScreenTextLength
// characters, each recorded once in `held` when not null, whatever the key,
// by the profile reader's rule. A damaged line costs only
// itself (stderr counts them); of a key given on more than one line the last
// is read (stderr names the key and how often it was given). A missing file changes nothing and answers
// true; a file that cannot be read changes nothing, answers false and puts
// into `error` a text that names the file, says the defaults are used and
// that this run's changes will not be saved there. A symbolic link at
// `path` whose target's folder does not exist is no first run: the settings
// cannot be kept there, and the answer is false with a text naming the
// target.
// Values are taken as typed: "$HOME" stays "$HOME". Never raises a toolkit
// assertion, and takes time in proportion to the file.
bool ReadPreferences(CalvexaSettings& settings, const wxString& path, wxString* error = nullptr,
                     HeldValues* held = nullptr);

// Writes every setting to the file at `path`, creating its folder when
// missing. The main window's rectangle is saved from `mainWindowRect` (the
// frame's screen rectangle at that moment), the live view's from
// EvfDialogStatics::ms_windowPos, which the caller refreshes from the
// live-view window first. An existing file keeps its other keys and its line
// order; its damaged lines are left out. A file that is there but cannot be
// read is never written over (that would put defaults over what the user
// stored): the write fails. On failure the old file is untouched, the reason goes to stderr and
// into `error`, and false is returned.
bool WritePreferences(const CalvexaSettings& settings, const wxRect& mainWindowRect,
                      const wxString& path, wxString* error,
                      const SaveFaultInjector& inject = {});

// The two directions on an open store; the functions above wrap them.
void ReadPreferencesFrom(const PreferencesStore& store, CalvexaSettings& settings,
                         HeldValues* held = nullptr);
void WritePreferencesTo(PreferencesStore& store, const CalvexaSettings& settings,
                        const wxRect& mainWindowRect);

// Every key of the file in the order a new file lists them.
std::vector<wxString> PreferenceKeys();
