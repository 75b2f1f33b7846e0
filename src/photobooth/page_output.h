// What becomes of a composed page as the output setting says, and its JPEG
// copy. Window-free.
#pragma once

#include "camera/download_leftovers.h"
#include "imaging/safe_save.h"

#include <wx/image.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ctime>
#include <vector>

struct HostSnapshot;

struct PageOutputPlan {
    bool saveCopy = false;
    bool print = false;
};

// 0 print only, 1 print and save a JPEG copy, 2 JPEG copy only, anything
// else nothing.
PageOutputPlan PlanPageOutput(int output);

// Saves the page as a JPEG (quality 97, marked 300 pixels per inch) at
// `path`, replacing the file only once the new one is complete. Copies of
// killed saves in that folder are finished first (RecoverPrintCopies, the old
// ones). False with
// `error` saying which file and why; a page that could not be written there
// goes, like a shot, under the same name into the rescue folder
// (camera/shot_rescue.h), and `error` says where; when that fails too,
// `error` gives its reason as well and says that the copy is lost. Sets the
// image's save options. `inject` is a test seam for both writes (see
// SaveFileAtomically). Any thread, for an image no other thread touches.
// `written`, when given, gets the file written (the copy, or its rescue
// copy), else is emptied.
bool SavePrintCopy(wxImage& page, const wxString& path, wxString* error, const SaveFaultInjector& inject = {},
                   wxString* written = nullptr);

// Where pages wait for the print server, beside the rescue folder (ending in
// "/"). Each run keeps its pages in a folder of its own in it
// (HeldWaitFolder); a start tells what runs that ended left there
// (RecoverPrintCopiesAtStart).
wxString PrintWaitFolder();

// This run's own folder in PrintWaitFolder (ending in "/"), made on demand
// and held (a lock the system lets go however the process ends) while the
// process lives: a "Print only" page's file until the server has taken its
// job, the records of pages waiting as other files (PageWaitRecord) and the
// marks of pages handed to the server (MarkPageHandedOver). Another copy of
// the program, started meanwhile, leaves it alone. A folder that is gone is
// made anew. Empty, with the system's error number in `error` (when not
// null), when it cannot be made. Any thread.
wxString HeldWaitFolder(int* error = nullptr);

// A page on disk, whole, while it waits for the print server; what the print
// worker holds of it.
struct PageOnDisk {
    // The JPEG that is sent: the page's copy, or its page file in
    // PrintWaitFolder. Empty when nothing could be written.
    wxString path;
    // `path` is the wait folder's page file, the page's only home.
    bool pageFile = false;
    // The wait folder's record naming the copy (PageWaitRecord::Copy); empty
    // for a page file.
    wxString record;
    // The page's pixels.
    wxSize size;
};

// Writes a composed page to disk as it is to wait for the print server, at
// once: with `copyPath` (not empty) its JPEG copy, as SavePrintCopy saves it
// (`copyError` gets what it says of a failure), and a record naming it in the
// wait folder; else, or where no copy could be written, a page file named
// `fileName` (or the next free name) in the wait folder. An empty path when
// the page is on disk nowhere, with `error` saying why. Any thread, for an
// image no other thread touches.
PageOnDisk WritePageToWait(wxImage& page, const wxString& copyPath, const wxString& fileName, wxString* copyError,
                            wxString* error, const SaveFaultInjector& inject = {});

// The page goes to the print server now: a mark beside its page file or
// record says so, so that a start after a kill tells it as a page the server
// may have printed, and one never sent as not sent. False when the mark could
// not be written. Print worker.
bool MarkPageHandedOver(const PageOnDisk& page);

// The print server has the page's job: its page file, record and mark go.
void PageTakenByPrintServer(const PageOnDisk& page);

// A page that ends unprinted: its page file goes to the rescue folder (the
// next free name there, never replacing a file) and its record and mark go; nothing
// prints it. The path kept, with `said` ("The page is kept as ..."); empty,
// and nothing said, for a page whose copy is its home. A page file that
// cannot move stays where it waited, and keeps its mark where the server
// `mayHavePrinted` it, so that the next start tells it so.
wxString KeepWaitingPage(const PageOnDisk& page, wxString* said, bool mayHavePrinted);

// What a record of a waiting page names: its copy, or the photos it is to be
// made from (a page not composed yet).
enum class PageWaitRecord { Copy, Photos };

// Writes a small record in this run's wait folder (HeldWaitFolder) naming
// `paths` (UTF-8, one a line), for a page that waits as other files: a start
// tells each left there. The record's path; empty when it could not be
// written, with `error` saying why. Any thread.
wxString WritePageWaitRecord(PageWaitRecord kind, const std::vector<wxString>& paths, wxString* error = nullptr);
// The page went on or was kept as itself: its record (and mark) goes. Any
// thread.
void RemovePageWaitRecord(const wxString& record);

// Tells, once, each page a run that ended left in the wait folder (it ended
// before the server took the page: a kill, a power cut, a quit cut short),
// in the folder of each run no running copy holds, and in the wait folder
// itself, where older runs kept them, while no running copy of those holds
// it: a page file goes to the rescue folder, a record goes, each said with
// where the page is kept and whether it was handed to the server (it may
// have printed it) or not sent, or not made; none is sent again. A page file
// whose write was killed is finished or, cut short, removed, as
// RecoverPrintCopies does. Lines as RecoverPrintCopiesAtStart gives them,
// not yet said.
LeftoversSaid TellPagesLeftWaiting();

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

// A name PrintCopyStamp and ReservePrintCopyPath give a copy:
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
// ReservePrintCopyPath), never over an existing file; anything else is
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
// left waiting for the print server are told with them (TellPagesLeftWaiting).
LeftoversSaid RecoverPrintCopiesAtStart(const HostSnapshot& host, std::time_t now);
