// Download folders and file names: the folder with its date levels, the
// file-name prefix, folder creation, the choice of a new file's name and the
// writing of a file that never replaces another.
#pragma once

#include "camera/camera.h"
#include "imaging/safe_save.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <ctime>

class Exif;
class wxFile;
struct HostSnapshot;

// The download folder: `base` with the year, month and day of `now` (local
// time) as levels, or as one "2024-05-17" level when `dash` is set. Always
// ends in exactly one "/".
wxString DownloadDirectory(const wxString& base, bool year, bool month, bool day, bool dash,
                           time_t now);
// The same from the window's settings.
wxString DownloadDirectory(const HostSnapshot& host, time_t now);

// The file-name prefix template, with the comment in front when asked for;
// characters that cannot stand in a file name are replaced by "_" in the
// comment, and at most 200 of its characters are used, fewer when their
// UTF-8 bytes would leave the prefix and a number no room within a file
// name's 255 bytes. The typed prefix is made harmless like a tag value
// (SafeNamePart), so it never names a folder.
wxString FilenamePrefix(const wxString& prefix, bool prefixWithComment, const wxString& comment);
wxString FilenamePrefix(const HostSnapshot& host);

// Creates the folder and any missing parents, always from the root: a path
// without a leading "/" is taken as absolute. True when the folder exists
// afterwards; false when a file blocks the path or a level cannot be made,
// with `error` (when given) the system's errno of the level that failed:
// ENOTDIR for a level that is no folder, EACCES, EROFS, ENOSPC and the like
// for one that cannot be made.
bool CreateDir(wxString path, int* error = nullptr);

// Why nothing can be written in `folder`, found without making anything: 0
// when it is a folder; ENOTDIR when a level of it is no folder; the system's
// errno when a level cannot be looked into, or when the first missing level
// could not be made in its parent (EACCES, EROFS); ENOENT when it is only
// missing.
int FolderFault(wxString folder);

// Text from the camera, its Exif data or the user as one harmless piece of a
// file or folder name: separators and control characters become "_", and a
// text made of dots only ("." or "..") becomes underscores.
wxString SafeNamePart(const wxString& text);

// A folder setting (download folder, photobooth folder) as typed, with a
// leading "~" (alone or before "/") replaced by the home folder and "$NAME"
// or "${NAME}" by the environment variable's value; a variable that is not
// set stays as typed. Tags such as "%Y" or "{comment}" are left alone.
wxString ExpandFolderVariables(const wxString& folder);

// The user's home folder ($HOME, else the user database's), on any thread:
// the toolkit's own (wxGetHomeDir) converts the environment through a
// buffer it shares, and the print workers, the page writer and page
// composition each ask for the rescue and wait folders at once.
wxString HomeFolder();

// The home folder followed by "/" and the folder when the folder is not
// absolute (an empty folder is the home folder itself); else the folder.
wxString FolderFromHome(const wxString& folder);

// ExpandFolderVariables, then FolderFromHome: where a folder setting without
// tags points. An empty setting (no folder chosen) stays empty.
wxString ExpandFolder(const wxString& folder);

// The absolute path with "." and ".." levels resolved as text and doubled
// "/" removed, without a trailing "/" ("/" for the root). Links are not
// followed.
wxString NormalisedPath(const wxString& absolutePath);

// The number at the end of a file name's remainder after the prefix, counted
// as the folder scan counts it: the trailing run of digits, read together
// with the character in front of it (so "0007" counts 7, "_0007" and "0007a"
// count 0). Numbers too large to continue from count 0.
int32_t RemainderNumber(const wxString& remainder);

// The naming globals of the program. Only the SDK callback thread uses them
// (through CCamera::GetFilename).
extern int32_t gs_seqNumber;             // the number handed out last
extern wxString gs_lastSaveDir;          // the substituted folder of the previous naming
extern wxString gs_autobracketFilename;  // name of the first shot of the bracketing run

// What the naming remembers from one file to the next. The first three are
// the program's naming globals; the pair fields keep the last numbered file so
// that the other half of a RAW+JPEG shot gets the same stem, letter included.
struct NamingMemory {
    int32_t seqNumber = 0;          // the number handed out last
    wxString lastSaveDir;           // the substituted folder of the previous naming
    wxString autobracketFilename;   // name given to the first shot of the bracketing run
    wxString pairFolder;            // folder of the last numbered file
    wxString pairStem;              // its full path without the extension
};

// The full path for a new file of the given kind (see CCamera::GetFilename).
// `record` may be null (no tags then). `cameraName` is the base of the
// camera's file name. Creates the folder, updates `memory`. The download
// folder is expanded like a folder setting (ExpandFolderVariables; an empty
// one is the home folder), tags are substituted, and a folder that is still
// relative is taken from the home folder. A substituted folder that leads out
// of the folder the user chose (the template's part before its first tag) is
// replaced by that folder, and stderr says so. Every folder and file name of
// the result is within 255 bytes of UTF-8, cut between characters. SDK
// callback thread.
wxString ChooseFilename(CCamera::ImageType kind, const Exif* record, const wxString& cameraName,
                        const HostSnapshot& host, bool sequentialNumbering, NamingMemory& memory,
                        time_t now);

// Creates a new file at `path` for writing, never opening an existing one:
// when the name is taken, the next free of "<stem>_1.<ext>", "<stem>_2.<ext>",
// ... is used and `path` changed to it. With `reservedExt` (".MOV"), a name
// also counts as taken while a file with that extension and the same stem
// exists. A name that would pass 255 bytes of UTF-8 gives way (between
// characters) to its number and extension. False (and `file` closed) when the
// file cannot be created.
bool CreateNewFile(wxString& path, wxFile& file, const wxString& reservedExt = wxString());

// Writes `size` bytes into a new file at `path`, named as CreateNewFile
// names it and never replacing a file: the bytes go to a temporary file in the
// same folder first, which is flushed to the disk and only then renamed
// without replacing (RenameToNewFile). On success `path` names the file
// written; on failure no file is left, and `error`, when given, holds the
// system's errno of the step that failed. `inject` is a test seam (see
// SaveFileAtomically).
bool WriteNewFile(wxString& path, const void* data, size_t size,
                  const wxString& reservedExt = wxString(),
                  const SaveFaultInjector& inject = {}, int* error = nullptr);

// Renames the file `from` to `path`, or when that name is taken to the next
// free one as CreateNewFile counts them, never replacing a file (see
// RenameWithoutReplacing); `path` is changed to the name given. False, with
// errno set, when the rename fails for another reason.
bool RenameToNewFile(const wxString& from, wxString& path, const wxString& reservedExt = wxString());
