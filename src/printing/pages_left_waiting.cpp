#include "printing/pages_left_waiting.h"

#include "imaging/safe_save.h"
#include "photobooth/page_output.h"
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
// from it, adding them to `said`.
void TellPagesIn(const wxString& folder, HandedMarks marks, LeftoversSaid& said)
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

    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    std::vector<wxString> files(found.begin(), found.end());
    std::sort(files.begin(), files.end());
    // What became of a page is known by its mark in a run's own folder; of
    // an older run's, not.
    const bool marked = marks == HandedMarks::Written;
    for (const wxString& file : files) {
        const wxString name = file.AfterLast('/');
        const bool handed = !marked || wxFileExists(HandedMarkOf(file));
        PageLeft page;
        page.fate = handed ? PageLeft::Fate::MayHavePrinted : PageLeft::Fate::NotSent;
        if (IsPrintCopyName(name)) {
            PageOnDisk waiting;
            waiting.path = file;
            waiting.pageFile = true;
            page.where = KeepWaitingPage(waiting, nullptr, handed);
            page.line = wxString::Format(
                !marked ? _("A page that waited for the print server when the program last stopped is kept as %s; "
                            "it is not sent again (the server may have printed it)")
                : handed ? _("A page being sent to the print server when the program last stopped is kept as %s; "
                             "it is not sent again (the server may have printed it)")
                         : _("A page that waited for the print server when the program last stopped was not sent "
                             "to it and is kept as %s"),
                page.where);
            said.pages.push_back(page);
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
        if (read.kind == wxS("copy")) {
            page.line = wxString::Format(
                !marked ? _("A page that waited for the print server when the program last stopped is not sent "
                            "again (the server may have printed it); its copy is %s")
                : handed ? _("A page being sent to the print server when the program last stopped is not sent "
                             "again (the server may have printed it); its copy is %s")
                         : _("A page that waited for the print server when the program last stopped was not sent "
                             "to it; its copy is %s"),
                paths);
            said.pages.push_back(page);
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

LeftoversSaid TellPagesLeftWaiting()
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
        TellPagesIn(folder, HandedMarks::Written, said);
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
    TellPagesIn(root, HandedMarks::NotWritten, said);
    if (lock >= 0)
        ::close(lock);
    return said;
}
