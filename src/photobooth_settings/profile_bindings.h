// The one table of the values a photobooth profile holds: element name, the
// member of PhotoboothSettings, where the main window keeps the live value,
// and what the reader does with it. The profile writer and reader, the
// settings dialog, the live profile load and the wizard all go through it, so
// what is written and what is read cannot drift apart.
#pragma once

#include "photobooth_settings/photobooth_settings.h"

#include <climits>
#include <variant>

struct CalvexaSettings;
class HeldValues;

using PhotoboothField =
    std::variant<int PhotoboothSettings::*, bool PhotoboothSettings::*,
                 wxString PhotoboothSettings::*, wxColour PhotoboothSettings::*,
                 wxFont PhotoboothSettings::*>;

// A member of the main window's settings, or a global or static of the
// photobooth run-time.
using MainWindowField =
    std::variant<int CalvexaSettings::*, bool CalvexaSettings::*, wxString CalvexaSettings::*,
                 wxColour CalvexaSettings::*, wxFont CalvexaSettings::*, int*, bool*>;

enum class ProfileRule {
    None,
    // An int read outside [min, max] becomes the nearer bound.
    Range,
    // Degrees of the page preview: 0, 90, 180 or 270; anything else reads 0.
    RightAngle,
    // Read after the interval, which it takes when the file lacks it; then
    // held to [min, max] like a Range.
    FirstInterval,
};

struct PhotoboothBinding {
    const char* element;
    PhotoboothField field;
    MainWindowField live;
    ProfileRule rule = ProfileRule::None;
    int min = INT_MIN;
    int max = INT_MAX;
};

// The 57 values in the order in which a profile file lists them.
const PhotoboothBinding* PhotoboothBindings();
const int kPhotoboothBindingCount = 57;

// The main window's live values (its members and the seven run-time globals
// and statics) as one holder, and back. GUI thread.
PhotoboothSettings PhotoboothSettingsOf(const CalvexaSettings& window);
void ApplyPhotoboothSettings(const PhotoboothSettings& settings, CalvexaSettings& window);

// Brings every number into the range of the control that edits it (a value
// outside becomes the nearer bound; a touch action outside the action list
// becomes no action; a font's size the pickers' range), and cuts texts to
// kMaxScreenTextLength, so a profile applied while the booth runs cannot stall
// a countdown, keep a photo on screen or hide the live view; a layout slot
// naming a photo beyond the number of photos gets no photo. `held` (when not
// null) records what changed. GUI thread (fonts).
void ClampPhotoboothSettings(PhotoboothSettings& settings, HeldValues* held = nullptr);
