// Text conversion for the Exif user comment.
#pragma once

#include <string>

#include <wx/string.h>
#include <wx/strconv.h>

// The text in conv's encoding, at most maxBytes long and cut between characters
// (never inside one). A character that conv cannot encode becomes "?"; the text
// ends at its first NUL character.
std::string ExifEncodeText(const wxString& text, size_t maxBytes, const wxMBConv& conv);
