// What the photobooth setup wizard decides without a window: the folder-name
// rules, the printer page's text, and turning the answers into the running
// photobooth settings, the preset layout and the folder's settings file.
// Tests drive it with an injected page and home folder.
#pragma once

#include "layouts/page_geometry.h"

#include <wx/string.h>

#include <functional>

struct CalvexaSettings;

// The answers read back from the wizard's pages after Finish.
struct WizardAnswers {
    // PresetLayoutId of the first selected layout radio.
    int presetLayout = 0;
    wxString folderName;
    bool useTouchscreen = true;
    bool bwOrColor = true;
    bool previewPhoto = true;
    bool confirmPrinting = true;
    bool backgroundImage = false;
};

// The longest folder name the wizard accepts, in bytes of UTF-8: a file
// name's limit (255) less room for the number FreeFolderName may append.
constexpr size_t kWizardFolderNameMaxBytes = 255 - 10;

// Why the wizard refuses a name for the new folder, in words for the user;
// empty when it accepts it. Refused: an empty name or one of spaces only
// (also no-break and other wide spaces); one that leaves its
// parent or is no single folder name ("/" in it, "." or ".."); control
// characters; "$" and a leading "~", which the photobooth would expand as a
// variable or home folder and so look for another folder than the one the
// wizard made; more than kWizardFolderNameMaxBytes bytes. Spaces beside other
// characters and "%" are ordinary characters.
wxString FolderNameProblem(const wxString& name);

// FolderNameProblem has nothing to say.
bool FolderNameUsable(const wxString& name);

// A file or a folder exists at path.
bool PathTaken(const wxString& path);

// The first of name + "1", name + "2", ... (the number appended to the name
// as typed) under which nothing exists in parent.
wxString FreeFolderName(const wxString& parent, const wxString& name);

// The printer page's description of the page: sizes in pixels and
// millimetres and the resolution, with a warning when the resolutions across
// and down differ.
wxString PageInfoText(const PageGeometry& page);

// Where the wizard puts photobooth folders: home + "/PhotoboothImages".
wxString PhotoboothFoldersParent(const wxString& home);

// Sets the running photobooth settings as the wizard leaves them for folder
// F: the fixed values, the answers, the cleared layout boxes and touch areas,
// the print-preview globals and confirmation statics, the fonts at 24 points;
// the values the wizard keeps are left alone. The touch areas and the preview
// offset come later from the generated screens.
void ApplyWizardSettings(const WizardAnswers& answers, const wxString& folder,
                         CalvexaSettings& settings);

// The chosen preset computed for the page with margins and spacing of 50
// printer pixels: its id stored as the preset last chosen, boxes 1 to 8 of
// the custom layout from it, 9 and 10 cleared.
void ApplyWizardLayout(int presetLayout, const PageGeometry& page, CalvexaSettings& settings);

// Writes F + "/settings.xml" from the running settings through the profile
// writer (at the real path, through a temporary file). On failure false and
// error says "Error writing XML settings file: " and the path, then the
// system's reason in brackets (" (No space left on device)").
bool WriteWizardSettingsFile(const CalvexaSettings& settings, const wxString& folder,
                             wxString* error);

// The report after a good run.
wxString WizardDoneText(const wxString& folder, const wxString& downloadFolder);

// Draws the screens into the folder and sets the touch areas; answers what
// the report should add (empty when nothing went wrong).
using WizardScreenStep = std::function<wxString(const wxString& folder, CalvexaSettings& settings)>;

// Everything after Finish, in order: creates folder F = parent + "/" + name
// (refused, changing nothing, when it cannot be made), makes it the running
// folder, sets the settings, runs the screen step (when given), computes the
// layout on the page and writes the settings file. `message` receives what
// the user is told: the creation or write error, or the done report
// (downloadFolder names today's folder), followed by the screen step's notes.
// True when the folder and its settings file were made.
bool FinishPhotoboothSetup(const WizardAnswers& answers, const wxString& parent,
                           const PageGeometry& page, const wxString& downloadFolder,
                           CalvexaSettings& settings, wxString* message,
                           const WizardScreenStep& screens = WizardScreenStep());
