// What becomes of a composed page as the output setting says, and its JPEG
// copy. Window-free.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

struct PageOutputPlan {
    bool saveCopy = false;
    bool print = false;
};

// 0 print only, 1 print and save a JPEG copy, 2 JPEG copy only, anything
// else nothing.
PageOutputPlan PlanPageOutput(int output);

// Saves the page as a JPEG (quality 97, marked 300 pixels per inch) at
// `path`, replacing the file only once the new one is complete. False with
// `error` saying which file and why; a page that could not be written there
// goes, like a shot, under the same name into the rescue folder
// (camera/shot_rescue.h), and `error` says where. Sets the image's save options. Any
// thread, for an image no other thread touches.
bool SavePrintCopy(wxImage& page, const wxString& path, wxString* error);
