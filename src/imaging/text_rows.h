// Breaking a line of words into rows of a given width: the rule shared by the
// main window's status line and the kiosk's lines.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

// Greedy wrap of `words` into rows for which `fits` holds. A word wider than
// a row goes on rows of its own, broken after the last "/" that fits (a path
// reads by its folders), else after the last character that fits; each row
// takes one character at least, so a row narrower than a character still ends.
std::vector<wxString> WrapWordsIntoRows(const std::vector<wxString>& words,
                                        const std::function<bool(const wxString&)>& fits);
