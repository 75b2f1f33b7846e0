// The size of a photo file learnt from its JPEG header alone, without decoding
// it. Window-free; any thread.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The width and height the file's JPEG header declares; (0, 0) when the file
// cannot be opened, is no JPEG, or declares more pixels than the decoder takes.
wxSize JpegFileSize(const wxString& path);
