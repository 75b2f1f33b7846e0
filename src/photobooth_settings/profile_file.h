// Reading and writing photobooth profile files: the one writer and the one
// reader that the settings dialog, the live profile load and the wizard use.
#pragma once

#include "app/held_values.h"
#include "imaging/safe_save.h"
#include "photobooth_settings/photobooth_settings.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What reading a profile found; every failure leaves the holder unchanged.
enum ProfileReadResult {
    PROFILE_READ_OK = 0,
    // Cannot be opened, holds no element, is not one whole well-formed
    // document (cut off, invalid UTF-8, a parse error anywhere), or the
    // reading ran out of memory.
    PROFILE_READ_ERROR = 1,
    // No element "calvexa_mac".
    PROFILE_NO_ROOT = 2,
    // No "photobooth_settings" inside it.
    PROFILE_NO_SETTINGS = 3,
};

// The profile file's bytes: the header line, then the element tree in the
// fixed indented form, pure ASCII with LF line ends. Characters above ASCII
// are written as character references, and the control characters that XML
// cannot carry (all below 32 except tab, LF and CR) as "_".
std::string PhotoboothProfileBytes(const PhotoboothSettings& settings, const wxString& buildDate);

// The program's build date as profiles carry it: "Dec 23 2013".
wxString PhotoboothProfileBuildDate();

// Replaces the file at path with the profile (through a temporary file beside
// it, so a failure leaves the old file intact). On failure false, and error
// (when not null) says "Error writing file: " and the path, with the reason;
// `reason` (when not null) gets the reason alone, as SaveFileAtomically gives
// it.
bool WritePhotoboothProfile(const PhotoboothSettings& settings, const wxString& path,
                            wxString* error, const SaveFaultInjector& inject = {},
                            wxString* reason = nullptr);

// Reads the profile at path into settings. The file is read into a copy, and
// the copy replaces settings only when the whole file was read: presets for
// the values the file may lack, values as the file holds them, the ten layout
// slots and touch areas from their groups (cleared where a group is missing),
// and every value held to the range of the control that edits it, texts to
// kMaxScreenTextLength characters, by the preferences' rule: a value that is
// no number (ReadSettingNumber), on/off value (ReadSettingSwitch), colour or
// font keeps what the holder had.
// `held` (when not null) gets what was held or not read.
// The file is the only one read: no external entity or DTD is fetched.
// Only a regular file of at most kXmlMaxFileBytes is read: a named pipe or a
// device fails at once, never blocking. On PROFILE_READ_ERROR `reason` (when
// not null) says why: not found, not readable, not a regular file, not XML
// at line N.
ProfileReadResult ReadPhotoboothProfile(const wxString& path, PhotoboothSettings& settings,
                                        wxString* reason = nullptr, HeldValues* held = nullptr);

struct ParsedProfile;

// Profiles kept as read, by path, size and modification time: the booth
// applies its default profile at every return to ready, and a profile file
// that has not changed is not read again. GUI thread.
class ProfileReadCache {
public:
    // As ReadPhotoboothProfile. `fresh` (when not null) tells whether the
    // file was read now, or what was read before was used: what was held is
    // new only on a fresh read.
    ProfileReadResult Read(const wxString& path, PhotoboothSettings& settings,
                           wxString* reason = nullptr, HeldValues* held = nullptr,
                           bool* fresh = nullptr);
    // How many times a file was read.
    int FilesRead() const { return m_filesRead; }

private:
    static constexpr size_t kKeptProfiles = 16;
    struct Entry {
        wxString path;
        long long size;
        long long modified;  // nanoseconds
        std::shared_ptr<const ParsedProfile> parsed;
    };
    std::vector<Entry> m_entries;
    int m_filesRead = 0;
};

// The message for a failed read, for the caller to show.
wxString PhotoboothProfileErrorText(ProfileReadResult result, const wxString& path);
// The same, starting "Error reading file: <path>" for every failure and
// followed by why: the reason of a read error in parentheses, or on the next
// line what the file lacks.
wxString PhotoboothProfileErrorText(ProfileReadResult result, const wxString& path,
                                    const wxString& reason);

// Removes what saves killed in an earlier run left of the profile files of
// the slots (their folder tags expanded with `boothFolder`) and of the booth
// folder's settings.xml; nothing else of those folders. Only absolute paths
// are looked at.
void RemoveStaleProfileSaves(const std::array<wxString, 8>& slots, const wxString& boothFolder);

