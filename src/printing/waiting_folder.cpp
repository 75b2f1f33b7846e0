#include "printing/waiting_folder.h"

#include "camera/file_naming.h"
#include "camera/shot_rescue.h"
#include "imaging/safe_save.h"
#include "photobooth/print_compose.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A waiting page's record ends so.
const wxString kRecordSuffix = wxS(".wait");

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

bool IsRunFolderName(const wxString& name)
{
    return name.StartsWith(kRunFolderPrefix) && name.length() == std::strlen(kRunFolderPrefix) + 6;
}

wxString HandedMarkOf(const wxString& waitFile)
{
    return waitFile + kHandedMark;
}

wxString WaitFileOfMark(const wxString& file)
{
    return file.EndsWith(kHandedMark) ? file.Left(file.length() - kHandedMark.length()) : wxString();
}

bool IsPageWaitRecordName(const wxString& name)
{
    return name.EndsWith(kRecordSuffix);
}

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

bool MarkPageHandedOver(const PageOnDisk& page, const JobMade& job, const SaveFaultInjector& inject)
{
    const wxString waitFile = WaitFileOf(page);
    if (waitFile.empty() || job.id <= 0)
        return false;
    const std::string text = "job " + std::to_string(job.id) + "\nprinter " + job.printer + "\nbytes " +
                             std::to_string(job.documentBytes) + "\n";
    const wxString mark = waitFile + kHandedMark;
    return WriteThroughTemporary(
        mark, text.data(), text.size(),
        [&mark](const wxString& temporary) { return RenameWithoutReplacing(temporary, mark); }, nullptr, inject);
}

HandedMark ReadHandedMark(const wxString& waitFile, JobMade* job)
{
    *job = JobMade();
    std::string text;
    if (ReadRegularFile(waitFile + kHandedMark, 4096, &text) != FileReadFault::None)
        return wxFileExists(waitFile + kHandedMark) ? HandedMark::Unnamed : HandedMark::None;
    std::istringstream lines(text);
    std::string key;
    JobMade named;
    long long bytes = -1;
    while (lines >> key) {
        if (key == "job")
            lines >> named.id;
        else if (key == "printer")
            lines >> named.printer;
        else if (key == "bytes")
            lines >> bytes;
        else
            break;
    }
    if (named.id <= 0 || named.printer.empty() || bytes <= 0)
        return HandedMark::Unnamed;
    named.documentBytes = static_cast<size_t>(bytes);
    *job = named;
    return HandedMark::Job;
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

namespace {

// A record's text: its kind's line, then each path on a line of its own.
std::string RecordText(const char* kind, const std::vector<wxString>& paths)
{
    std::string text = std::string(kind) + "\n";
    for (const wxString& path : paths)
        text += path.utf8_string() + "\n";
    return text;
}

} // namespace

wxString WritePageWaitRecord(PageWaitRecord kind, const std::vector<wxString>& paths, wxString* error)
{
    const std::string text = RecordText(kind == PageWaitRecord::Copy ? "copy" : "photos", paths);
    int fault = 0;
    const wxString folder = HeldWaitFolder(&fault);
    wxString path = (folder.empty() ? PrintWaitFolder() : folder) + PrintCopyStamp(std::time(nullptr)).BeforeLast('.') +
                    kRecordSuffix;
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

bool ReadPageWaitRecord(const wxString& record, wxString* kind, std::vector<wxString>* paths)
{
    std::string bytes;
    if (record.empty() || ReadRegularFile(record, 64 * 1024, &bytes) != FileReadFault::None)
        return false;
    const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes), '\n', '\0');
    kind->clear();
    paths->clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            *kind = lines[i];
        else if (!lines[i].empty())
            paths->push_back(lines[i]);
    }
    return true;
}

bool NamePageInRecord(const wxString& record, const wxString& file, const SaveFaultInjector& inject,
                      NamedPage page)
{
    const char* named = page == NamedPage::CopyOnly ? "copy-only" : "page";
    wxString kind;
    std::vector<wxString> paths;
    if (!ReadPageWaitRecord(record, &kind, &paths) || (kind != wxS("photos") && kind != named))
        return false;
    // The photos stay; the file named before (a copy that could not be
    // written) gives way to this one.
    if (kind == named && !paths.empty())
        paths.erase(paths.begin());
    paths.insert(paths.begin(), file);
    const std::string text = RecordText(named, paths);
    return SaveFileAtomically(record, text.data(), text.size(), nullptr, inject);
}
