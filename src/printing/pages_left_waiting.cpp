#include "printing/pages_left_waiting.h"

#include "imaging/safe_save.h"
#include "layouts/photo_header.h"
#include "photobooth/page_output.h"
#include "printing/page_pdf.h"
#include "printing/print_server.h"
#include "printing/waiting_folder.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// How a folder's pages were kept: a run's own folder marks the pages it
// handed to the print server; the wait folder itself, where older runs kept
// them, does not, and each of its pages may have printed.
enum class HandedMarks { Written, NotWritten };

// A record of a waiting page as read: its kind and paths.
struct RecordRead {
    wxString kind;
    std::vector<wxString> paths;
};

// The records in `folder` as they are to be told, by path. A record that
// names the file its page was being written as is told by what a kill left
// of that file: whole, as the page (a copy by its record, a page file in
// `folder` by itself, its record gone); cut short or never begun, as its
// photos. So a page is told once, whatever step the kill cut. Before the
// other leftovers of its writes are judged. A whole copy that no printer was
// to have is said kept, in `said`, its record gone.
std::map<wxString, RecordRead> RecordsIn(const wxString& folder, LeftoversSaid& said)
{
    std::map<wxString, RecordRead> records;
    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& file : found) {
        RecordRead read;
        if (!IsPageWaitRecordName(file.AfterLast('/')) || !ReadPageWaitRecord(file, &read.kind, &read.paths))
            continue;
        if ((read.kind == wxS("page") || read.kind == wxS("copy-only")) && !read.paths.empty()) {
            const wxString whole = FinishPageWrite(read.paths.front());
            if (!whole.empty() && read.kind == wxS("copy-only")) {
                said.kept.push_back(wxString::Format(
                    _("A page copy the program was writing when it last stopped is kept as %s"), whole));
                RemovePageWaitRecord(file);
                continue;
            }
            if (!whole.empty() && whole.BeforeLast('/') + wxS("/") == folder) {
                RemovePageWaitRecord(file);
                continue;
            }
            if (whole.empty())
                read = {wxS("photos"), std::vector<wxString>(read.paths.begin() + 1, read.paths.end())};
            else
                read = {wxS("copy"), {whole}};
        }
        records[file] = read;
    }
    return records;
}

// Tells the pages left in `folder` (ending in "/") and removes their files
// from it, adding them to `said`, or to `sent` where a mark names its job.
void TellPagesIn(const wxString& folder, HandedMarks marks, LeftoversSaid& said, std::vector<PageSentLeft>& sent)
{
    const std::map<wxString, RecordRead> records = RecordsIn(folder, said);
    // A page file or record whose write was killed: a whole page is told
    // below with the others.
    const PrintCopyLeftovers cut = RecoverPrintCopies(folder, false);
    for (const wxString& path : cut.removed)
        said.lost.push_back(wxString::Format(
            _("A page that waited for the print server when the program last stopped was cut short and is lost: %s"),
            path));
    for (const wxString& leftover :
         SaveLeftoversIn(folder, [](const wxString& name) { return IsPageWaitRecordName(name); }, false))
        wxRemoveFile(leftover);
    // A mark whose write was killed before it had its name: its page had no
    // job named, as one without a mark.
    for (const wxString& leftover :
         SaveLeftoversIn(folder, [](const wxString& name) { return !WaitFileOfMark(name).empty(); }, false))
        wxRemoveFile(leftover);

    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    std::vector<wxString> files(found.begin(), found.end());
    std::sort(files.begin(), files.end());
    // What became of a page is known by its mark in a run's own folder; of
    // an older run's, not.
    const bool marked = marks == HandedMarks::Written;
    for (const wxString& file : files) {
        const wxString name = file.AfterLast('/');
        // A mark names the job the server made for the page; one an older
        // run wrote as the page went names none.
        PageSentLeft asked;
        const HandedMark mark = marked ? ReadHandedMark(file, &asked.job) : HandedMark::Unnamed;
        const bool handed = mark != HandedMark::None;
        PageLeft page;
        page.fate = handed ? PageLeft::Fate::MayHavePrinted : PageLeft::Fate::NotSent;
        if (IsPrintCopyName(name)) {
            PageOnDisk waiting;
            waiting.path = file;
            waiting.pageFile = true;
            page.where = KeepWaitingPage(waiting, nullptr, handed);
            if (mark == HandedMark::Job) {
                asked.page.fate = PageLeft::Fate::Asking;
                asked.page.where = page.where;
                asked.page.line = wxString::Format(
                    _("A page being sent to the print server when the program last stopped is kept as %s; "
                      "the print server is being asked what became of it"),
                    page.where);
                sent.push_back(asked);
                continue;
            }
            page.line = wxString::Format(
                !marked ? _("A page that waited for the print server when the program last stopped is kept as %s; "
                            "it is not sent again (the server may have printed it)")
                : handed ? _("A page being sent to the print server when the program last stopped is kept as %s; "
                             "it is not sent again (the server may have printed it)")
                         : _("A page that waited for the print server when the program last stopped was not sent "
                             "to it and is kept as %s"),
                page.where);
            said.pages.push_back(page);
            if (marked && !handed)
                sent.push_back(PageSentLeft{page, false, JobMade(), name.utf8_string()});
            continue;
        }
        const auto record = records.find(file);
        if (!IsPageWaitRecordName(name) || record == records.end())
            continue;
        const RecordRead& read = record->second;
        wxString paths;
        for (const wxString& path : read.paths) {
            paths += (paths.empty() ? wxString() : wxString(wxS(", "))) + path;
            if (page.where.empty())
                page.where = path;
        }
        if (read.kind == wxS("copy") && mark == HandedMark::Job) {
            asked.copy = true;
            asked.page.fate = PageLeft::Fate::Asking;
            asked.page.where = page.where;
            asked.page.line = wxString::Format(
                _("A page being sent to the print server when the program last stopped is not sent again; "
                  "the print server is being asked what became of it; its copy is %s"),
                paths);
            sent.push_back(asked);
        } else if (read.kind == wxS("copy")) {
            page.line = wxString::Format(
                !marked ? _("A page that waited for the print server when the program last stopped is not sent "
                            "again (the server may have printed it); its copy is %s")
                : handed ? _("A page being sent to the print server when the program last stopped is not sent "
                             "again (the server may have printed it); its copy is %s")
                         : _("A page that waited for the print server when the program last stopped was not sent "
                             "to it; its copy is %s"),
                paths);
            said.pages.push_back(page);
            if (marked && !handed && !page.where.empty())
                sent.push_back(PageSentLeft{page, true, JobMade(), page.where.AfterLast('/').utf8_string()});
        } else if (read.kind == wxS("photos")) {
            page.fate = PageLeft::Fate::NotMade;
            page.line = wxString::Format(
                _("A page the program was making when it last stopped was not made; its photos are %s"), paths);
            said.pages.push_back(page);
        }
        RemovePageWaitRecord(file);
    }
    // Marks whose page went on before the end; a page that could not move
    // keeps its own.
    for (const wxString& file : files)
        if (!WaitFileOfMark(file).empty() && wxFileExists(file) && !wxFileExists(WaitFileOfMark(file))) {
            wxLogNull quiet;
            wxRemoveFile(file);
        }
}

}  // namespace

LeftoversSaid TellPagesLeftWaiting(std::vector<PageSentLeft>& sent)
{
    LeftoversSaid said;
    const wxString root = PrintWaitFolder();
    if (!wxDirExists(root))
        return said;
    wxLogNull quiet;
    // Each run's own folder, once no running copy holds it: the lock of a
    // run that ended went with its process. The lock taken here keeps a
    // second start at the same moment away while this one tells it.
    std::vector<wxString> runs;
    {
        wxDir dir(root);
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more;
             more = dir.GetNext(&name))
            if (IsRunFolderName(name))
                runs.push_back(name);
    }
    std::sort(runs.begin(), runs.end());
    for (const wxString& name : runs) {
        const wxString folder = root + name + wxS("/");
        const int fd = ::open((root + name).fn_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        TellPagesIn(folder, HandedMarks::Written, said, sent);
        // A page that could not move stays, and keeps its folder.
        ::rmdir(folder.fn_str());
        ::close(fd);
    }

    // Pages older runs kept in the wait folder itself, while no running copy
    // of those holds it (their lock on a file beside it).
    wxArrayString flat;
    wxDir::GetAllFiles(root, &flat, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    if (flat.empty())
        return said;
    const wxString lockPath = root.BeforeLast('/') + wxS(".lock");
    const int lock = ::open(lockPath.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(lock);
        return said;
    }
    TellPagesIn(root, HandedMarks::NotWritten, said, sent);
    if (lock >= 0)
        ::close(lock);
    return said;
}

namespace {

// What the server's record of `left`'s job (`record`) says of the page, in
// its line: `cancelled` where its open job was cancelled here.
PageLeft PageAsTold(const PageSentLeft& left, const JobRecord& record, bool cancelled)
{
    PageLeft told = left.page;
    const int id = left.job.id;
    const wxString printer = wxString::FromUTF8(left.job.printer.c_str());
    wxString fate;
    const bool holdsWhole = record.told && JobRecordHoldsWhole(record, left.job.documentBytes);
    if (!record.told) {
        told.fate = PageLeft::Fate::MayHavePrinted;
        fate = wxString::Format(_("may have printed: whether the print server has it is not known (it could not "
                                  "be asked about its job %d on \"%s\"); it is not sent again"),
                                id, printer);
    } else if (holdsWhole && record.state == IPP_JSTATE_COMPLETED) {
        told.fate = PageLeft::Fate::Printed;
        fate = wxString::Format(_("was printed (job %d on \"%s\")"), id, printer);
    } else if (holdsWhole && record.state < IPP_JSTATE_CANCELED) {
        told.fate = PageLeft::Fate::MayHavePrinted;
        fate = wxString::Format(_("may still print: the print server holds all of it in job %d on \"%s\", "
                                  "which has not ended; it is not sent again"),
                                id, printer);
    } else if (holdsWhole) {
        told.fate = PageLeft::Fate::NotPrinted;
        fate = wxString::Format(_("was not printed: its job %d on \"%s\" ended without printing it"), id, printer);
    } else if (record.documents == 0 || record.kOctets == 0) {
        told.fate = PageLeft::Fate::NotPrinted;
        fate = wxString::Format(cancelled ? _("was not printed: its job %d on \"%s\" held none of it and is "
                                              "cancelled")
                                          : _("was not printed: its job %d on \"%s\" holds none of it"),
                                id, printer);
    } else {
        told.fate = PageLeft::Fate::NotPrinted;
        fate = wxString::Format(cancelled ? _("was not printed: its job %d on \"%s\" held part of it and is "
                                              "cancelled")
                                          : _("was not printed: its job %d on \"%s\" holds part of it"),
                                id, printer);
    }
    told.line = _("A page being sent to the print server when the program last stopped") + wxS(" ") + fate +
                wxS("; ") +
                wxString::Format(left.copy ? _("its copy is %s") : _("it is kept as %s"), told.where);
    return told;
}

// The sizes the document of the page whose JPEG is at `path` has, upright
// and turned onto its paper; none where the JPEG cannot be read.
std::vector<size_t> PageDocumentSizes(const wxString& path)
{
    const wxSize px = JpegFileSize(path);
    wxStructStat stat{};
    if (px.x <= 0 || px.y <= 0 || wxStat(path, &stat) != 0 || stat.st_size <= 0)
        return {};
    const size_t jpeg = static_cast<size_t>(stat.st_size);
    std::vector<size_t> sizes;
    for (const bool turned : {false, true}) {
        const PagePdf pdf = OnePagePdf(jpeg, px.x, px.y, turned);
        sizes.push_back(pdf.head.size() + jpeg + pdf.tail.size());
    }
    return sizes;
}

// Looks for the jobs of the pages told not sent (`unnamed`) by their titles:
// a job that holds less than all of its page goes, since nothing can ever
// print it; one that holds all of it tells its page anew, in `told`.
void AskJobsOfPagesNotSent(const std::vector<const PageSentLeft*>& unnamed, const std::atomic<bool>& cancelled,
                           std::vector<PageLeft>& told, std::vector<PageLeftToFollow>* follow)
{
    std::vector<std::string> titles;
    for (const PageSentLeft* left : unnamed)
        titles.push_back(left->title);
    std::vector<OpenJob> jobs;
    if (!AskOpenJobsTitled(titles, cancelled, &jobs))
        return;
    for (const PageSentLeft* left : unnamed) {
        bool retold = false;
        for (const OpenJob& job : jobs) {
            if (job.title != left->title)
                continue;
            // A job holding none of the page needs no size to judge it by;
            // one holding some is left alone where the page cannot be read.
            const std::vector<size_t> sizes =
                job.record.documents == 0 ? std::vector<size_t>() : PageDocumentSizes(left->page.where);
            if (job.record.documents != 0 && sizes.empty())
                continue;
            const auto whole = std::find_if(sizes.begin(), sizes.end(), [&job](size_t bytes) {
                return JobRecordHoldsWhole(job.record, bytes);
            });
            if (whole == sizes.end()) {
                CancelJob(job.printer, job.id);
            } else if (!retold) {
                PageSentLeft held = *left;
                held.job = JobMade{job.printer, job.id, *whole};
                told.push_back(PageAsTold(held, job.record, false));
                if (follow && told.back().fate == PageLeft::Fate::MayHavePrinted)
                    follow->push_back(PageLeftToFollow{held.job, told.back().where, held.copy});
                retold = true;
            }
        }
    }
}

}  // namespace

std::vector<PageLeft> AskPagesLeft(const std::vector<PageSentLeft>& sent, const std::atomic<bool>& cancelled,
                                   std::vector<PageLeftToFollow>* follow)
{
    std::vector<PageLeft> told;
    bool unanswered = false;
    std::vector<const PageSentLeft*> unnamed;
    for (const PageSentLeft& left : sent) {
        if (left.job.id <= 0) {
            unnamed.push_back(&left);
            continue;
        }
        JobRecord record;
        if (!unanswered && !cancelled) {
            record = AskJobRecord(left.job.printer, left.job.id, cancelled);
            unanswered = !record.told && LastPrintServerUnanswered().why != PrintServerGiveUp::None;
        }
        // A job that holds less than the whole page cannot print it: it
        // goes, so that it does not wait in the printer's queue.
        const bool cancel = record.told && !JobRecordHoldsWhole(record, left.job.documentBytes) &&
                            record.state < IPP_JSTATE_CANCELED;
        if (cancel)
            CancelJob(left.job.printer, left.job.id);
        told.push_back(PageAsTold(left, record, cancel));
        if (follow && told.back().fate == PageLeft::Fate::MayHavePrinted)
            follow->push_back(PageLeftToFollow{left.job, told.back().where, left.copy});
    }
    if (!unnamed.empty() && !unanswered && !cancelled)
        AskJobsOfPagesNotSent(unnamed, cancelled, told, follow);
    return told;
}

void PutPagesAsked(std::vector<PageLeft>& pages, const std::vector<PageLeft>& told)
{
    auto answer = told.begin();
    for (PageLeft& page : pages)
        if (page.fate == PageLeft::Fate::Asking && answer != told.end())
            page = *answer++;
    for (; answer != told.end(); ++answer) {
        const auto same = std::find_if(pages.begin(), pages.end(), [&answer](const PageLeft& page) {
            return page.fate == PageLeft::Fate::NotSent && page.where == answer->where;
        });
        if (same != pages.end())
            *same = *answer;
        else
            pages.push_back(*answer);
    }
}
