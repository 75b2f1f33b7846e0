// Replacing a file so that a failure never leaves it half-written.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>

// The steps of SaveFileAtomically, in order.
enum class SaveStep { CreateTemp, Write, Flush, Close, Rename };

// Test seam: a step for which it answers true fails as if the system had
// refused it (a failed Write has written part of the data).
using SaveFaultInjector = std::function<bool(SaveStep)>;

// Writes the bytes to a new temporary file beside `path`, flushes it to the
// disk, closes it and renames it over `path`. On failure the old file is
// untouched, no temporary file is left, false is returned and `error` (when
// not null) says which file could not be written and why. Logs nothing.
bool SaveFileAtomically(const wxString& path, const void* data, std::size_t size,
                        wxString* error, const SaveFaultInjector& inject = {});

// Removes the temporary files that SaveFileAtomically left beside `path`
// when the process was killed in the middle of a save. For start-up, before
// this process saves anything.
void RemoveStaleSaveFiles(const wxString& path);
