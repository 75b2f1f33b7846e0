// Replacing a file so that a failure never leaves it half-written, and
// reading a file that may be anything but a plain file.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// " (<the system's words for `error`>)", the reason every "Error writing
// file" and every folder that could not be made carries after its path; ""
// for 0 (no reason known).
wxString SystemReason(int error);

// "Error writing file: <path>" followed by SystemReason(error).
wxString WriteErrorText(const wxString& path, int error);

// The steps of SaveFileAtomically, in order. KillBeforeRename is no step of
// its own: asked just before the rename, an injector answering true stops
// the save there as a killed process would, leaving the temporary file.
// Named is no step either: asked once the file has its name, its answer
// changes nothing (a test may end its process there, as a kill would).
enum class SaveStep { CreateTemp, Write, Flush, Close, Rename, KillBeforeRename, Named };

// Test seam: a step for which it answers true fails as if the system had
// refused it (a failed Write has written part of the data).
using SaveFaultInjector = std::function<bool(SaveStep)>;

// Writes the bytes to a new temporary file beside `path`, flushes it to the
// disk, closes it and renames it over `path`. A symbolic link at `path` is
// followed: its target is replaced, the link stays. A new file gets the mode
// a plain create would give it (0666 less the umask); a replaced file keeps
// its mode. A `path` that names something other than a regular file (a
// folder, a named pipe, a device) is refused. Leftovers of killed saves of
// `path` are removed first (see RemoveStaleSaveFiles), those of the last
// minutes excepted: another process may be saving there right now. On failure the
// old file is untouched, no temporary file is left, false is returned and
// `error` (when not null) says which file could not be written and why;
// `reason` (when not null) gets the why alone, as it follows the path there
// (" (No space left on device)"), for a caller that names the file in words
// of its own. Logs nothing. Any thread.
bool SaveFileAtomically(const wxString& path, const void* data, std::size_t size,
                        wxString* error, const SaveFaultInjector& inject = {},
                        wxString* reason = nullptr);

// The file a save at `path` replaces: symbolic links followed to the end of
// their chain (a dangling link names the file it would create); `path`
// itself when it is no link.
wxString SaveTarget(const wxString& path);

// Removes the temporary files that saves of `path` left when a process was
// killed before their rename. Only the temporary names of `path` itself are
// touched (the other files of the folder, temporary files of other programs
// or other targets included, are left alone), and none of a save this or
// another running process holds: a save locks its temporary file from before
// the file has its temporary name until it is named or removed.
void RemoveStaleSaveFiles(const wxString& path);

// The temporary files that killed saves left in `folder` for the targets whose
// names `ours` accepts (it is given the target's name, "20261213_045727.jpg"),
// in name order: not those of saves this or another running process holds
// (however long they run: a movie's download), nor, with `onlyOld`, those of
// the last minutes. Full paths.
std::vector<wxString> SaveLeftoversIn(const wxString& folder,
                                      const std::function<bool(const wxString&)>& ours,
                                      bool onlyOld);

// The target path a temporary file of a save stands for: the path without the
// temporary suffix; "" for a path that is no temporary name. (A target name
// near the length limit was cut for its temporary name and comes back cut.)
wxString SaveTargetOf(const wxString& leftover);

// A temporary name SaveFileAtomically gives (and RemoveStaleSaveFiles takes).
bool IsSaveTemporaryName(const wxString& name);

// Renames the file `from` to `to` in one step that fails, instead of
// replacing, when anything exists at `to`. False on any failure, with the
// system's error number in `error` (when not null); nothing changed then.
bool RenameWithoutReplacing(const wxString& from, const wxString& to, int* error = nullptr);

// Writes the bytes to a new file beside `target` under a temporary name of
// its own (one RemoveStaleSaveFiles and SaveLeftoversIn know), flushes it to
// the disk and closes it, then hands its path to `name`, which gives the file
// its final name (with RenameWithoutReplacing) and answers whether it did. So
// no file stands under a final name before all its bytes are on the disk. On
// any failure the temporary file is removed and `error` (when not null) gets
// the system's error number. `inject` as for SaveFileAtomically (Rename is
// asked of `name`'s step; KillBeforeRename leaves the temporary file). Any
// thread.
bool WriteThroughTemporary(const wxString& target, const void* data, std::size_t size,
                           const std::function<bool(const wxString& temporary)>& name,
                           int* error = nullptr, const SaveFaultInjector& inject = {});

// Creates a new empty file beside `target` under a temporary name of its
// own, for a file written in pieces over a long time (a movie), which is
// named `target` only once complete: a name SaveLeftoversIn and
// RemoveStaleSaveFiles know, never taken for a leftover, by this process or
// another copy of the program, while this process holds it (until
// ReleaseSaveTemporary, also after the descriptor is closed). Answers the open descriptor, the
// caller's to close, and sets `temporary`; -1 with the system's error number
// in `error` (when not null).
int CreateSaveTemporary(const wxString& target, wxString* temporary, int* error = nullptr);

// This process no longer holds `temporary` (named or removed).
void ReleaseSaveTemporary(const wxString& temporary);

// Why ReadRegularFile failed.
enum class FileReadFault { None, NotFound, NotReadable, NotRegular, TooLarge, ReadFailed };

// Reads the whole file at `path` into `bytes`. Only a regular file (a link
// to one included) is read: a named pipe, a device or a folder answers
// NotRegular at once, without blocking, and a file larger than `maxBytes`
// answers TooLarge before anything is allocated. `reason` (when not null)
// gets the fault in words ("not found", "not a regular file", ...).
FileReadFault ReadRegularFile(const wxString& path, std::size_t maxBytes, std::string* bytes,
                              wxString* reason = nullptr);

// Reads the file at `path` as ReadRegularFile does, handing each piece read
// to `piece` in turn (no buffer holds the whole file) until the end or until
// `piece` answers false (None then too).
FileReadFault ReadRegularFileInPieces(const wxString& path, std::size_t maxBytes,
                                      const std::function<bool(const char* data, std::size_t size)>& piece,
                                      wxString* reason = nullptr);
