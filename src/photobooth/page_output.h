// What becomes of a composed page as the output setting says, and its JPEG
// copy. Window-free.
#pragma once

#include "camera/download_leftovers.h"
#include "imaging/safe_save.h"
#include "printing/pages_left_waiting.h"
#include "printing/waiting_folder.h"

#include <wx/image.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ctime>
#include <functional>
#include <vector>

struct HostSnapshot;

struct PageOutputPlan {
    bool saveCopy = false;
    bool print = false;
};

// 0 print only, 1 print and save a JPEG copy, 2 JPEG copy only, anything
// else nothing.
PageOutputPlan PlanPageOutput(int output);

// Saves the page as a JPEG (quality 97, marked 300 pixels per inch) as a new
// file at `path`, named only once it is complete and never replacing a file:
// where one stands at `path`, the copy takes the next name TakePageName
// gives in that folder (`written` says which). Copies of killed saves in that
// folder are finished first (RecoverPrintCopies, the old ones). False with
// `error` saying which file and why; a page that could not be written there
// goes, like a shot, under the same name into the rescue folder
// (camera/shot_rescue.h), and `error` says where; when that fails too,
// `error` gives its reason as well and says that the copy is lost. Sets the
// image's save options. `inject` is a test seam for both writes (see
// SaveFileAtomically). Any thread, for an image no other thread touches.
// `written`, when given, gets the file written (the copy, or its rescue
// copy), else is emptied. `writing`, when given, is called with each file
// the copy is about to be written as (`path`, then the rescue copy's name)
// before the write begins.
bool SavePrintCopy(wxImage& page, const wxString& path, wxString* error, const SaveFaultInjector& inject = {},
                   wxString* written = nullptr, const std::function<void(const wxString& file)>& writing = {});

// Writes a composed page to disk as it is to wait for the print server, at
// once: with `copyPath` (not empty) its JPEG copy, as SavePrintCopy saves it
// (`copyError` gets what it says of a failure), and a record naming it in the
// wait folder; else, or where no copy could be written, a page file named
// `fileName` (or the next free name) in the wait folder. An empty path when
// the page is on disk nowhere, with `error` saying why. `photosRecord`, the
// record of the page's photos (WritePageWaitRecord), names each file before
// the page is written as it (NamePageInRecord), so that a start after a kill
// tells the page once; it then is the record naming the copy
// (PageOnDisk::record), or goes once the page file is whole, or, for a page
// on disk nowhere, stays the record of its photos. Any thread, for an image
// no other thread touches.
PageOnDisk WritePageToWait(wxImage& page, const wxString& copyPath, const wxString& fileName, wxString* copyError,
                            wxString* error, const SaveFaultInjector& inject = {},
                            const wxString& photosRecord = wxString());

// Writes a composed page as its JPEG copy only, which no printer is to have,
// as SavePrintCopy does (its result and `copyError`). `photosRecord`, the
// record of the page's photos, names each file before the copy is written as
// it (NamePageInRecord, NamedPage::CopyOnly), so that a start after a kill
// tells the page once: a whole copy as kept, else its photos. The record goes
// once the write has ended, the copy whole or its loss said. Any thread, for
// an image no other thread touches.
bool SavePageCopyOnly(wxImage& page, const wxString& copyPath, wxString* copyError,
                      const SaveFaultInjector& inject = {}, const wxString& photosRecord = wxString());

// What a kill left of a page being written as `file` (its page file, its
// copy), at a start: a temporary file of that write is given its name (or the
// next free one, as RecoverPrintCopies gives it) when it holds the whole
// page, and removed when it does not. The file the page is whole as; empty
// when it is whole nowhere (cut short, or its write not begun). Any thread.
wxString FinishPageWrite(const wxString& file);

// Keeps a page that did not reach the printer as a JPEG (as SavePrintCopy
// makes it) in the rescue folder (camera/shot_rescue.h), under `fileName`
// ("20261213_045727.jpg") or, when that is taken, the next free name, never
// replacing a file; nothing prints it. The path written, with `said` saying
// where the page is; empty when it could not be written, with `said` saying
// which file and why, and that the page is not kept. `inject` is a test seam
// for the write (see SaveFileAtomically). Any thread, for an image no other
// thread touches.
wxString KeepUnprintedPage(wxImage& page, const wxString& fileName, wxString* said,
                           const SaveFaultInjector& inject = {});

// A name PrintCopyStamp and TakePageName give a copy:
// "20261213_045727.jpg", "20261213_045727_2.jpg".
bool IsPrintCopyName(const wxString& name);

// What became of the page copies whose saves were killed before their rename.
struct PrintCopyLeftovers {
    std::vector<wxString> finished;  // whole, now under these names
    std::vector<wxString> removed;   // cut short: the names they were meant for
};

// Finishes the JPEG copies that a save killed before its rename left in
// `folder` under their temporary names: a whole JPEG (IsWholeJpegFile, of any
// page size) is renamed to its own name, or the next free one (see
// RenameToNewFile), never over an existing file; anything else is
// removed. Temporary files of other names are left alone. With `onlyOld`,
// those of the last minutes are left too (another process may be saving them
// right now). Any thread.
PrintCopyLeftovers RecoverPrintCopies(const wxString& folder, bool onlyOld);

// RecoverPrintCopies for the "prints/" folder of every download folder of a
// day these settings name (today's and earlier ones, the newest first, at most
// kLeftoverDayFolders: see DayFoldersLike) and for the page copies in the
// rescue folder, so that a page whose save a power cut stopped comes back on
// any later day. Each copy finished or removed is said once on stderr
// ("Calvexa: ...", SayLeftoverLines); the lines are returned as well. Pages
// left waiting for the print server are told with them (TellPagesLeftWaiting):
// those whose job the server had made go to `sent` (not said), and those told
// not sent go there too (said), for the caller to ask the server about
// (AskPagesLeft, PutPagesAsked) off its thread; without `sent`, the server is
// asked here, within this thread's bound, and they are told with the others.
LeftoversSaid RecoverPrintCopiesAtStart(const HostSnapshot& host, std::time_t now,
                                        std::vector<PageSentLeft>* sent = nullptr);
