// Applying a photobooth profile slot while the photobooth runs: the slot's
// path with its folder tags expanded, the guard, and the live follow-ups
// (shutter speed, live view, ready screen) decided without a window and
// carried out through ProfileLiveSteps. The main window's PhotoboothProfile
// and PhotoboothLoadSettings drive it on the GUI thread.
#pragma once

#include "photobooth/photobooth_entry.h"
#include "photobooth_settings/photobooth_settings.h"
#include "photobooth_settings/profile_file.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

struct CalvexaSettings;

// The slot's path: every "{photoboothSubDir}" replaced by the photobooth
// folder's last level (trailing blanks and one trailing "/" dropped; a
// folder whose only "/" is its first character is used whole), then every
// "{photoboothDir}" by the folder exactly as stored. Case-sensitive:
// "{photoboothSubdir}" stays as typed.
wxString ExpandProfileSlot(const wxString& slot, const wxString& photoboothImageDir);

// A profile is loaded only while no shot and no sequence runs and the
// full-screen window runs the photobooth; otherwise nothing changes, silently.
bool ProfileLoadAllowed(bool busy, int shotsRemaining, bool photoboothMode);

// The shutter-speed entry to select and send after a load, or -1 to leave
// the speed alone: with external flash entry 0 when it reads "bulb" (any
// case); without, the entry saved when photobooth mode started, when it still
// names an entry of the list.
int ProfileShutterEntry(bool externalFlashMode, int savedTv, int entryCount,
                        const wxString& firstEntryLabel);

// One thing a load says: whole on stderr, in brief on the kiosk's one line.
struct ProfileNotice {
    wxString whole;
    wxString brief;
};

// What the full-screen window does after a load. Every call on the GUI thread.
class ProfileLiveSteps {
public:
    virtual ~ProfileLiveSteps() = default;
    // The shutter-speed list: its entries and the first one's text.
    virtual int TvEntryCount() = 0;
    virtual wxString TvEntryLabel(int index) = 0;
    // Selects the entry and sends it to the camera as the list's own
    // selection does.
    virtual void SelectTv(int index) = 0;
    // Forgets the screen shown, takes the live-view mirror and height.
    virtual void ResetScreen(bool mirror, int evfMaxHeight) = 0;
    // The size of the display the kiosk covers.
    virtual wxSize DisplaySize() = 0;
    // A camera is connected and its body has live view.
    virtual bool CameraHasLiveView() = 0;
    virtual void EvfOn() = 0;
    // Stops live view; without a camera it touches none.
    virtual void EvfOff() = 0;
    // Shows the screen at path with its sound.
    virtual void ShowScreen(const wxString& path) = 0;
    // Makes the screens a booth of `shots` photos needs in `folder` that are
    // missing, as the booth does when it starts by itself (nobody is there
    // to answer), and gives what that booth would say of it: the
    // placeholders made, the screens that could not be made or are there
    // but unusable.
    virtual std::vector<wxString> PrepareScreens(const wxString& /*folder*/, int /*shots*/) { return {}; }
    // What the kiosk's display (and stderr) says about a load: why it failed,
    // what was held or left out, what guests cannot answer, each a part of
    // its own. Never a box: the kiosk runs unattended.
    virtual void Notice(const std::vector<ProfileNotice>& parts) = 0;
};

// Why the photobooth folder `folder` (as a setting holds it; expanded here)
// cannot serve the booth, as what is there: it does not exist, it is a file
// or another thing that is not a folder, it holds no ready.jpg, or its
// ready.jpg is a named pipe, a folder or another thing that is not a regular
// file. "" when it can.
wxString ProfileFolderProblem(const wxString& folder);

// What the guests have to start a session and answer the confirmation with,
// as the main window's settings say.
ConfirmationAnswerInput KioskAnswersOf(const CalvexaSettings& window);

// Reads the profile at path (through `cache`: an unchanged file is not read
// again) into the main window's live settings (the members, globals and
// statics a profile holds; all unchanged when the read fails, which goes to
// Notice) and, after a good read, takes the live steps:
// shutter speed (savedTv: the entry selected when photobooth mode started,
// -1 none), screen reset (with the live view's height kept clear of the ready
// screen's touch areas, LiveViewHeightClearOfAreas), live view on or off, the ready screen of the
// (possibly new) photobooth folder. A profile's folder that cannot serve the
// booth (ProfileFolderProblem) is not taken: the previous folder stays and
// the problem goes to Notice, with the values held to their ranges (when the
// file was read now), the screens a larger number of photos needs
// (PrepareScreens) and KioskUnanswerableWarning of the settings applied.
// True when loaded.
bool LoadProfileLive(const wxString& path, CalvexaSettings& window, int savedTv,
                     ProfileLiveSteps& steps, ProfileReadCache& cache);
