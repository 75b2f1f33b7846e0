// What a start tells of the pages that runs which ended left waiting for
// the print server.
#pragma once

#include "camera/download_leftovers.h"
#include "printing/job_record.h"

#include <atomic>
#include <string>
#include <vector>

// A page a run left after the print server had made its job for it (its mark
// names the job): what became of it is for the server's record to say
// (AskPagesLeft). Or a page told not sent (its mark names no job), for the
// server to be asked for a job of its title that a kill before its mark's
// name left.
struct PageSentLeft {
    // Where it is kept (Fate::Asking until the server is asked; NotSent for
    // a page its mark names no job of).
    PageLeft page;
    // Kept as its copy ("Print and save"), else as its page file.
    bool copy = false;
    // None (id 0) where its mark names no job.
    JobMade job;
    // Where its mark names no job, the title its job would have: the page's
    // name, which its file has (UTF-8).
    std::string title;
};

// A page told "may have printed" whose job the server may still print: the
// job, for the caller to ask about again until the server's record tells how
// it ended, as for a page whose reply was lost while the program runs.
struct PageLeftToFollow {
    JobMade job;
    // Where it is kept: its file, or its copy (`copy`).
    wxString where;
    bool copy = false;
};

// Tells, once, each page a run that ended left in the wait folder (it ended
// before the server took the page: a kill, a power cut, a quit cut short),
// in the folder of each run no running copy holds, and in the wait folder
// itself, where older runs kept them, while no running copy of those holds
// it: a page file goes to the rescue folder, a record goes, each said with
// where the page is kept and whether it was not sent (it had no job), handed
// to the server by an older run that named no job (it may have printed it),
// or not made; none is sent again. A page whose mark names its job is kept
// the same way and added to `sent` instead, for the server to be asked about;
// a page of a run's own folder told not sent is added to `sent` as well, its
// job none and its title its name.
// A page file whose write was killed is finished or, cut short, removed, as
// RecoverPrintCopies does; a page whose record names the file it was being
// written as (NamePageInRecord) is told once, by what is left of that file:
// whole, as the page (a "JPEG copy only" page's copy as kept, never as a
// page for the print server), else as its photos. Lines as
// RecoverPrintCopiesAtStart gives them, not yet said.
LeftoversSaid TellPagesLeftWaiting(std::vector<PageSentLeft>& sent);

// Asks the print server, within the calling thread's bound, what became of
// each page's job, and tells each page as the server's record has it:
// printed (completed with the whole document), may still print (it holds the
// whole document and has not ended), not printed (it holds none or part of
// it, or ended without printing it: a job still open is cancelled, so that it
// does not stay in the printer's queue), or not known where the server could
// not be asked; once one question went unanswered, the later pages are not
// known without asking. A page told not sent is looked for by its title
// among the jobs the server has not ended: a job a kill left before the
// page's mark had its name holds none of the page and is cancelled, as is one
// holding part of it, and the page stays as it was told; one holding all of
// it (its mark could not be written) tells the page as a job its mark named
// would. Where the server is not asked or does not answer, the page stays as
// it was told. The pages asked about come first, in their order, then each
// page told not sent that is told anew. Each page told "may have printed"
// with a job the server had not ended, or could not be asked about, goes to
// `follow` where given. Any thread but the GUI thread's.
std::vector<PageLeft> AskPagesLeft(const std::vector<PageSentLeft>& sent, const std::atomic<bool>& cancelled,
                                   std::vector<PageLeftToFollow>* follow = nullptr);

// Puts AskPagesLeft's answers (`told`) in `pages`: each page being asked
// about (Fate::Asking) takes the next answer in turn; an answer left takes the
// place of the page told not sent that is kept where it is, else is added.
void PutPagesAsked(std::vector<PageLeft>& pages, const std::vector<PageLeft>& told);
