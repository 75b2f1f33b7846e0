// Where the booth's pages wait for the print server on disk: the wait
// folder beside the rescue folder, this run's own folder in it, held by a
// lock while the run lives, and in it a page's file, the record of a page
// that waits as other files, and the mark of a page handed to the server.
#pragma once

#include "imaging/safe_save.h"
#include "printing/job_record.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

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
    // The wait folder's record naming the copy (PageWaitRecord::Copy, or the
    // record of the page's photos that names it, NamePageInRecord); empty
    // for a page file.
    wxString record;
    // The page's pixels.
    wxSize size;
};

// Whether `name` is a run's own folder in the wait folder ("run-" and six
// letters or digits).
bool IsRunFolderName(const wxString& name);
// The mark beside `waitFile` (a page file or record) that says its page was
// handed to the print server.
wxString HandedMarkOf(const wxString& waitFile);
// The page file or record whose mark `file` is; empty when it is none.
wxString WaitFileOfMark(const wxString& file);
// Whether `name` is a record of a waiting page (WritePageWaitRecord).
bool IsPageWaitRecordName(const wxString& name);

// The print server has made `job` for the page: a mark beside its page file
// or record names the job, its printer and the document's size, so that a
// start after a kill asks the server what became of it, and tells a page
// without a mark as not sent. Written whole under a name of its own and then
// named, so that a kill leaves either no mark or a whole one. False when the
// mark could not be written. `inject` is a test seam for that write (see
// SaveFileAtomically). Any thread.
bool MarkPageHandedOver(const PageOnDisk& page, const JobMade& job, const SaveFaultInjector& inject = {});

// What the mark beside `waitFile` says.
enum class HandedMark {
    None,     // no mark: the page had no job
    Unnamed,  // a mark an older run wrote as the page went, naming no job
    Job,      // the job it names
};
// Reads the mark beside `waitFile`; `job` gets the job it names.
HandedMark ReadHandedMark(const wxString& waitFile, JobMade* job);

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

// The page of the photos' record `record` is about to be written as `file`
// (its page file, its copy): the record names that file from now on, before
// the photos, so that a start after a kill tells the page once, by what it
// finds of the file (whole: the page; cut short or not there: its photos).
// Once the file is whole, the record is the record of the page on disk. The
// record is written anew whole in its own place: a kill leaves the old or the
// new. False when it could not be written. `inject` is a test seam for that
// write (see SaveFileAtomically). A page of `NamedPage::CopyOnly` is its JPEG
// copy, which no printer was to have: a start keeps it whole as a copy, and
// says nothing of the print server. Any thread.
enum class NamedPage { ToPrint, CopyOnly };
bool NamePageInRecord(const wxString& record, const wxString& file, const SaveFaultInjector& inject = {},
                      NamedPage page = NamedPage::ToPrint);

// A record of a waiting page as written: its kind ("copy", "photos", or
// "page", "copy-only" for one that names its page's file, NamePageInRecord)
// and the paths after it, in order ("page", "copy-only": the page's file,
// then the photos). False when it cannot be read.
bool ReadPageWaitRecord(const wxString& record, wxString* kind, std::vector<wxString>* paths);
