#include "photobooth/page_output.h"

#include "camera/download_leftovers.h"
#include "camera/file_naming.h"
#include "camera/shot_rescue.h"
#include "imaging/safe_save.h"
#include "layouts/page_geometry.h"
#include "photobooth/print_compose.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool AllDigits(const wxString& text)
{
    if (text.empty())
        return false;
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Writes the page's JPEG bytes as a new file named `name` (or the next free
// name) in the rescue folder, made on demand: true with `path` the file
// written, else false with `error` the system's reason and `path` where it
// was to go.
bool WriteRescuePage(const void* bytes, size_t size, const wxString& name, const SaveFaultInjector& inject,
                     wxString* path, int* error)
{
    const wxString folder = RescueFolder();
    *path = folder + name;
    *error = 0;
    return CreateDir(folder, error) && WriteNewFile(*path, bytes, size, wxString(), inject, error);
}

}  // namespace

PageOutputPlan PlanPageOutput(int output)
{
    PageOutputPlan plan;
    plan.print = output == 0 || output == 1;
    plan.saveCopy = output == 1 || output == 2;
    return plan;
}

bool SavePrintCopy(wxImage& page, const wxString& path, wxString* error, const SaveFaultInjector& inject,
                   wxString* written)
{
    if (written)
        written->clear();
    wxString message;
    if (path.empty()) {
        message = _("The JPEG copy of the print has no file name.");
    } else if (!page.IsOk()) {
        message = WriteErrorText(path, 0) + _(" (there is no page)");
    } else {
        wxMemoryOutputStream jpeg;
        if (!EncodePageJpeg(page, jpeg)) {
            message = WriteErrorText(path, 0) + _(" (the page could not be encoded)");
        } else {
            const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
            const void* bytes = buffer->GetBufferStart();
            const size_t size = static_cast<size_t>(buffer->GetIntPosition());
            const wxString folder = path.BeforeLast('/');
            // A day's folder or its prints/ that could not be made is said
            // with the reason it could not, not as the copy's missing folder.
            const int fault = FolderFault(folder);
            if (fault != 0 && fault != ENOENT) {
                message = WriteErrorText(path, fault);
            } else {
                RecoverPrintCopies(folder, true);
                if (SaveFileAtomically(path, bytes, size, &message, inject)) {
                    message.clear();
                    if (written)
                        *written = path;
                }
                else if (message.empty())
                    message = WriteErrorText(path, 0);
            }
            if (!message.empty()) {
                // Kept like a shot: a new file of the same name in the
                // rescue folder, each failure with the system's reason.
                wxString rescue;
                int rescueError = 0;
                if (WriteRescuePage(bytes, size, path.AfterLast('/'), inject, &rescue, &rescueError)) {
                    message += wxString::Format(_("; the page copy was saved as %s"), rescue);
                    if (written)
                        *written = rescue;
                } else
                    message += wxString::Format(_("; the rescue copy failed too: %s"), rescue)
                               + SystemReason(rescueError) + _(". The JPEG copy of this page is lost.");
            }
        }
    }
    if (error)
        *error = message;
    return message.empty();
}

wxString KeepUnprintedPage(wxImage& page, const wxString& fileName, wxString* said,
                           const SaveFaultInjector& inject)
{
    wxString path = RescueFolder() + fileName;
    int error = 0;
    wxMemoryOutputStream jpeg;
    if (page.IsOk() && EncodePageJpeg(page, jpeg)) {
        const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
        if (WriteRescuePage(buffer->GetBufferStart(), static_cast<size_t>(buffer->GetIntPosition()), fileName,
                            inject, &path, &error)) {
            if (said)
                *said = wxString::Format(_("The page is kept as %s."), path);
            return path;
        }
    }
    if (said)
        *said = WriteErrorText(path, error) + _(": the page is not kept.");
    return wxString();
}

wxString PrintWaitFolder()
{
    // ".../Calvexa/rescue/" -> ".../Calvexa/waiting/"
    return RescueFolder().BeforeLast('/').BeforeLast('/') + wxS("/waiting/");
}

namespace {

// A run's own folder in the wait folder is "run-" and six letters or digits.
const char kRunFolderPrefix[] = "run-";

// The mark of a page handed to the print server, beside its page file or
// record.
const wxString kHandedMark = wxS(".sent");

bool SameFile(const wxString& path, int fd)
{
    struct stat named;
    struct stat held;
    return ::stat(path.fn_str(), &named) == 0 && ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

// This run's folder in the wait folder and the descriptor whose lock holds
// it.
struct HeldFolder {
    std::mutex mutex;
    wxString root;
    wxString folder;
    pid_t pid = 0;
    int fd = -1;
};
HeldFolder g_held;

// The file that stands for a waiting page in the wait folder: its page file,
// else its record.
wxString WaitFileOf(const PageOnDisk& page)
{
    return page.pageFile ? page.path : page.record;
}

void RemoveHandedMark(const wxString& waitFile)
{
    if (waitFile.empty())
        return;
    wxLogNull quiet;
    if (wxFileExists(waitFile + kHandedMark))
        wxRemoveFile(waitFile + kHandedMark);
}

} // namespace

wxString HeldWaitFolder(int* error)
{
    std::lock_guard<std::mutex> lock(g_held.mutex);
    if (error)
        *error = 0;
    const wxString root = PrintWaitFolder();
    if (g_held.fd >= 0 && g_held.pid == ::getpid() && g_held.root == root && SameFile(g_held.folder, g_held.fd))
        return g_held.folder;
    // Gone, another data folder, or the parent's (a child of a fork makes its
    // own: the parent's lock stays with the parent).
    if (g_held.fd >= 0)
        ::close(g_held.fd);
    g_held.fd = -1;
    g_held.folder.clear();
    int fault = 0;
    if (!CreateDir(root, &fault)) {
        if (error)
            *error = fault;
        return wxString();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string made = std::string(static_cast<const char*>(root.fn_str())) + kRunFolderPrefix + "XXXXXX";
        if (!::mkdtemp(&made[0])) {
            if (error)
                *error = errno;
            return wxString();
        }
        const wxString folder = wxString(made.c_str(), *wxConvFileName);
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A start that looks at the new, empty folder right now takes it
        // away: another is made. A file system without locks serves the
        // folder unheld, which a start there leaves alone as well.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        if (!SameFile(folder, fd)) {
            ::close(fd);
            continue;
        }
        g_held.root = root;
        g_held.folder = folder + wxS("/");
        g_held.pid = ::getpid();
        g_held.fd = fd;
        return g_held.folder;
    }
    if (error)
        *error = EEXIST;
    return wxString();
}

PageOnDisk WritePageToWait(wxImage& page, const wxString& copyPath, const wxString& fileName, wxString* copyError,
                            wxString* error, const SaveFaultInjector& inject)
{
    PageOnDisk waiting;
    waiting.size = page.IsOk() ? page.GetSize() : wxSize();
    if (copyError)
        copyError->clear();
    if (error)
        error->clear();
    if (!copyPath.empty()) {
        wxString problem;
        wxString written;
        SavePrintCopy(page, copyPath, &problem, inject, &written);
        if (copyError)
            *copyError = problem;
        if (!written.empty()) {
            // Without its record the copy is still the page's home; only a
            // restart would not tell it.
            waiting.path = written;
            waiting.record = WritePageWaitRecord(PageWaitRecord::Copy, {written});
            return waiting;
        }
    }
    int fault = 0;
    const wxString held = HeldWaitFolder(&fault);
    const wxString name = fileName.empty() ? PrintCopyStamp(std::time(nullptr)) : fileName;
    wxString path = (held.empty() ? PrintWaitFolder() : held) + name;
    wxMemoryOutputStream jpeg;
    if (!page.IsOk() || !EncodePageJpeg(page, jpeg)) {
        if (error)
            *error = WriteErrorText(path, 0) + _(" (the page could not be encoded)");
        return waiting;
    }
    const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
    if (!held.empty() && WriteNewFile(path, buffer->GetBufferStart(), static_cast<size_t>(buffer->GetIntPosition()),
                                      wxString(), inject, &fault)) {
        waiting.path = path;
        waiting.pageFile = true;
        return waiting;
    }
    if (error)
        *error = WriteErrorText(path, fault);
    return waiting;
}

bool MarkPageHandedOver(const PageOnDisk& page)
{
    const wxString waitFile = WaitFileOf(page);
    if (waitFile.empty())
        return false;
    const int fd = ::open((waitFile + kHandedMark).fn_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

// A page's mark goes last, after its file and record: a kill in between
// leaves a mark without a page, which the next start sweeps, never a page
// without the mark that says it may have printed.
void PageTakenByPrintServer(const PageOnDisk& page)
{
    if (page.pageFile)
        wxRemoveFile(page.path);
    RemovePageWaitRecord(page.record);
    RemoveHandedMark(WaitFileOf(page));
}

wxString KeepWaitingPage(const PageOnDisk& page, wxString* said, bool mayHavePrinted)
{
    RemovePageWaitRecord(page.record);
    if (said)
        said->clear();
    if (!page.pageFile)
        return wxString();
    wxString kept = RescueFolder() + page.path.AfterLast('/');
    int fault = 0;
    // Where it cannot move, it stays in the wait folder, which the next
    // start tells, with its mark where the server may have printed it.
    const bool moved = CreateDir(RescueFolder(), &fault) && RenameToNewFile(page.path, kept);
    if (!moved)
        kept = page.path;
    if (moved || !mayHavePrinted)
        RemoveHandedMark(page.path);
    if (said)
        *said = wxString::Format(_("The page is kept as %s."), kept);
    return kept;
}

wxString WritePageWaitRecord(PageWaitRecord kind, const std::vector<wxString>& paths, wxString* error)
{
    std::string text = kind == PageWaitRecord::Copy ? "copy\n" : "photos\n";
    for (const wxString& path : paths)
        text += path.utf8_string() + "\n";
    int fault = 0;
    const wxString folder = HeldWaitFolder(&fault);
    wxString path = (folder.empty() ? PrintWaitFolder() : folder) + PrintCopyStamp(std::time(nullptr)).BeforeLast('.') +
                    wxS(".wait");
    if (!folder.empty() && WriteNewFile(path, text.data(), text.size(), wxString(), {}, &fault)) {
        if (error)
            error->clear();
        return path;
    }
    if (error)
        *error = WriteErrorText(path, fault);
    return wxString();
}

void RemovePageWaitRecord(const wxString& record)
{
    if (record.empty())
        return;
    wxRemoveFile(record);
    RemoveHandedMark(record);
}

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
         SaveLeftoversIn(folder, [](const wxString& name) { return name.EndsWith(wxS(".wait")); }, false))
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
        const bool handed = !marked || wxFileExists(file + kHandedMark);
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
        if (!name.EndsWith(wxS(".wait")))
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
        if (file.EndsWith(kHandedMark) && wxFileExists(file) &&
            !wxFileExists(file.Left(file.length() - kHandedMark.length()))) {
            wxLogNull quiet;
            wxRemoveFile(file);
        }
}

// Whether `name` is a run's own folder in the wait folder.
bool IsRunFolderName(const wxString& name)
{
    return name.StartsWith(kRunFolderPrefix) && name.length() == std::strlen(kRunFolderPrefix) + 6;
}

} // namespace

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

bool IsPrintCopyName(const wxString& name)
{
    // yyyymmdd_hhmmss, then _n for a second copy of the same second.
    if (!name.EndsWith(wxS(".jpg")) || name.length() < 19 || name[8] != '_')
        return false;
    const wxString stem = name.substr(0, name.length() - 4);
    if (!AllDigits(stem.substr(0, 8)) || !AllDigits(stem.substr(9, 6)))
        return false;
    const wxString rest = stem.substr(15);
    return rest.empty() || (rest[0] == '_' && AllDigits(rest.substr(1)));
}

PrintCopyLeftovers RecoverPrintCopies(const wxString& folder, bool onlyOld)
{
    PrintCopyLeftovers outcome;
    for (const wxString& leftover : SaveLeftoversIn(folder, IsPrintCopyName, onlyOld)) {
        const wxString target = SaveTargetOf(leftover);
        if (!IsWholeJpegFile(leftover)) {
            if (wxRemoveFile(leftover))
                outcome.removed.push_back(target);
            continue;
        }
        const wxString name = target.AfterLast('/');
        const wxString into = target.BeforeLast('/') + wxS("/");
        // Another program may take the free name between the look and the
        // rename, which then refuses it: the next free one is tried.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const wxString path = ReservePrintCopyPath(into, name);
            int err = 0;
            if (RenameWithoutReplacing(leftover, path, &err)) {
                outcome.finished.push_back(path);
                break;
            }
            if (err != EEXIST)
                break;
        }
    }
    return outcome;
}

LeftoversSaid RecoverPrintCopiesAtStart(const HostSnapshot& host, std::time_t now)
{
    PrintCopyLeftovers outcome;
    const auto recover = [&outcome](const wxString& folder) {
        PrintCopyLeftovers found = RecoverPrintCopies(folder, false);
        outcome.finished.insert(outcome.finished.end(), found.finished.begin(), found.finished.end());
        outcome.removed.insert(outcome.removed.end(), found.removed.begin(), found.removed.end());
    };
    const wxString today = PrintCopyFolder(host, now);
    const wxString day = today.Left(today.length() - wxString(_("prints/")).length());
    for (const wxString& folder : DayFoldersLike(day, DownloadDateLevels(host), kLeftoverDayFolders))
        recover(folder + _("prints/"));
    recover(RescueFolder());

    LeftoversSaid said = TellPagesLeftWaiting();
    for (const wxString& path : outcome.finished)
        said.kept.push_back(wxString::Format(
            _("A page copy interrupted when the program last stopped was whole and is kept as %s"), path));
    for (const wxString& path : outcome.removed)
        said.lost.push_back(wxString::Format(
            _("A page copy interrupted when the program last stopped was cut short and is lost: %s"), path));
    return SayLeftoverLines(said);
}
