// File names within the file system's limit: 255 bytes of UTF-8 per name,
// cut between characters, never inside one.
#pragma once

#include <wx/string.h>

#include <cstddef>

// The longest file or folder name, in bytes, that the file systems take.
constexpr size_t kMaxFileNameBytes = 255;

// The length of `text` in UTF-8.
size_t Utf8Length(const wxString& text);

// The longest beginning of `text` whose UTF-8 form has at most `maxBytes`.
wxString CutToBytes(const wxString& text, size_t maxBytes);

// `path` with each folder and file name cut to kMaxFileNameBytes; the file
// name keeps its extension (from the last ".") and loses characters before
// it.
wxString FitNameLevels(const wxString& path);

// `name` (no folder) cut to `maxBytes` before its extension, which stays
// whole.
wxString FitFileName(const wxString& name, size_t maxBytes = kMaxFileNameBytes);
