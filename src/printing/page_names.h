// The names the booth's pages, their copies and the print jobs take: each
// one taken by an exclusive create in the folders running copies of the
// program share, never by a look at a folder alone, so that no two pages,
// copies or job titles share a name, whether the copies run on one home or
// on several homes that download into one folder.
#pragma once

#include <wx/string.h>

// Where names are taken (ending in "/"): "names/" in PrintWaitFolder. Each
// name taken is an empty file there, kept two days (longer than the hour a
// clock goes back when summer time ends) and then removed by a later taking.
// Nothing else is kept there, and a start reads nothing of it.
wxString PageNamesFolder();

// Names are taken in the download folder too, in ".calvexa-page-names/"
// there, so that booths of other homes writing into the same folder (two
// booths, one download folder) give their pages other names. The main window
// sets it from its download folder whenever that changes; empty: no download
// folder. Any thread.
void SharePageNamesIn(const wxString& downloadFolder);
// ".calvexa-page-names/" in the folder SharePageNamesIn was given, or empty.
wxString SharedPageNamesFolder();

// Takes a name of its own from `name` ("20261213_045727.jpg", from
// PrintCopyStamp): the first of `name`, "<stem>_1.jpg", "<stem>_2.jpg", ...
// (a name of a copy's form already numbered, "<stem>_2.jpg", counts on
// from its number) that no page of this or another running copy of the
// program took in PageNamesFolder or SharedPageNamesFolder, and, with
// `copyFolder` (ending in "/"), that no file in that folder holds, so that
// the copy can have the page's name. A name is taken in both folders or in
// neither; where neither can be written, the names this run took are still
// passed over. Never fails. Any thread.
wxString TakePageName(const wxString& name, const wxString& copyFolder = wxString());
