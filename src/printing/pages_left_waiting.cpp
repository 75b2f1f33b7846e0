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

// Tells the pages left in `folder` (ending in "/") and removes their files
// from it, adding them to `said`.
void TellPagesIn(const wxString& folder, HandedMarks marks, LeftoversSaid& said)
{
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
        if (!IsPageWaitRecordName(name))
            continue;
        std::string bytes;
        if (ReadRegularFile(file, 64 * 1024, &bytes) != FileReadFault::None)
            continue;
        const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes), '\n', '\0');
        wxString paths;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty())
                continue;
            paths += (paths.empty() ? wxString() : wxString(wxS(", "))) + lines[i];
            if (page.where.empty())
                page.where = lines[i];
        }
        if (!lines.empty() && lines[0] == wxS("copy")) {
            page.line = wxString::Format(
                !marked ? _("A page that waited for the print server when the program last stopped is not sent "
                            "again (the server may have printed it); its copy is %s")
                : handed ? _("A page being sent to the print server when the program last stopped is not sent "
                             "again (the server may have printed it); its copy is %s")
                         : _("A page that waited for the print server when the program last stopped was not sent "
                             "to it; its copy is %s"),
                paths);
            said.pages.push_back(page);
        } else if (!lines.empty() && lines[0] == wxS("photos")) {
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
