// Texts of the Exif data: the user comment's encoding and the exposure summary.
#pragma once

#include <string>

#include <wx/string.h>
#include <wx/strconv.h>

// The text in conv's encoding, at most maxBytes long and cut between characters
// (never inside one). A character that conv cannot encode becomes "?"; the text
// ends at its first NUL character.
std::string ExifEncodeText(const wxString& text, size_t maxBytes, const wxMBConv& conv);

// The exposure summary of a picture: "<exposure>sec @ F<f-number>, ISO <iso>
// '<comment>'", with each part that the file does not carry left out (an
// empty exposure or f-number, an f-number of 0 or less, an ISO of 0, an empty
// comment) together with its separator. Line feeds and carriage returns of the
// comment show as \n and \r. Empty when no part is known.
wxString ExposureSummaryText(const wxString& exposure, const wxString& fNumber, int iso,
                             const wxString& comment);
