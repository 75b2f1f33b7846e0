#include "imaging/safe_save.h"

#include <wx/intl.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

wxString SystemReason(int error)
{
    if (error == 0)
        return wxString();
    return wxString::Format(wxS(" (%s)"), wxString(std::strerror(error)));
}

wxString WriteErrorText(const wxString& path, int error)
{
    return wxString::Format(_("Error writing file: %s"), path) + SystemReason(error);
}

namespace {

// Every temporary name ends in this marker and six letters or digits, so a
// clean-up can tell them from the user's own files (a plain ".XXXXXX" would
// also match "notes.backup").
const char kTempMarker[] = ".calvexa-";
constexpr std::size_t kTempMarkerLength = sizeof kTempMarker - 1;
constexpr std::size_t kTempRandomLength = 6;
constexpr std::size_t kNameMaxBytes = 255;
// A temporary file is made under this marker instead, locked, and only then
// given its temporary name: a clean-up never meets a running save's file
// before the save holds its lock. As long as kTempMarker.
const char kMakingMarker[] = ".calvexa~";
static_assert(sizeof kMakingMarker == sizeof kTempMarker, "the markers take the same room in a name");

// The temporary files of saves running in this process, each with the
// descriptor that holds its lock (-1 while it is being made). A clean-up in
// this process (another thread's save in the same folder) leaves them alone
// by this list; one in another process, by the lock, which the system lets
// go however this process ends.
std::mutex g_liveMutex;
std::map<std::string, int> g_liveTemps;

bool IsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasMarker(const std::string& name, const char* marker)
{
    const std::size_t tail = kTempMarkerLength + kTempRandomLength;
    if (name.size() <= tail)
        return false;
    const std::size_t at = name.size() - tail;
    if (name.compare(at, kTempMarkerLength, marker) != 0)
        return false;
    for (std::size_t i = at + kTempMarkerLength; i < name.size(); ++i)
        if (!IsAlnum(name[i]))
            return false;
    return true;
}

bool IsTempName(const std::string& name)
{
    return HasMarker(name, kTempMarker);
}

// A temporary file still being made (see kMakingMarker).
bool IsMakingName(const std::string& name)
{
    return HasMarker(name, kMakingMarker);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save at `path` replaces: symbolic links followed to the end of
// their chain (a dangling link names the file it would create). A loop is
// left as it is, for the save to fail on.
std::string FollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(std::size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) >= target.size())
            return path;
        const std::string link(target.data(), std::size_t(length));
        path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

// `name` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string CutName(const std::string& name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

std::string RandomLetters()
{
    static const char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    std::string letters;
    for (std::size_t i = 0; i < kTempRandomLength; ++i)
        letters += kLetters[pick(random)];
    return letters;
}

// The stem of a temporary name: the target's name, cut so that the marker
// and the random letters still fit a name.
std::string TargetStem(const std::string& targetName)
{
    return CutName(targetName, kNameMaxBytes - kTempMarkerLength - kTempRandomLength);
}

// This process no longer holds `tempPath`: named, removed or left as a
// killed save would leave it. Its lock goes with it.
void ForgetTemp(const std::string& tempPath)
{
    int held = -1;
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        const auto found = g_liveTemps.find(tempPath);
        if (found == g_liveTemps.end())
            return;
        held = found->second;
        g_liveTemps.erase(found);
    }
    if (held >= 0)
        close(held);
}

// Renames without replacing a file at `to`, as RenameWithoutReplacing does,
// and, on a file system that can do neither that nor a hard link, by a plain
// rename once nothing is at `to`. False with errno set.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0)
            return true;
        const int err = errno;
        unlink(to.c_str());
        errno = err;
        return false;
    }
    if (errno == EEXIST)
        return false;
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Creates the temporary file beside `target` with the mode a plain create
// gives, locked (flock) by this process until ForgetTemp: it is made under a
// name no clean-up takes, locked, and then renamed to its temporary name, so
// that no other process's start ever finds it unlocked while this save runs.
// -1 with errno set when it cannot.
int CreateTemp(const std::string& target, std::string* tempPath)
{
    const std::string folder = FolderOf(target);
    const std::string stem = TargetStem(NameOf(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string letters = RandomLetters();
        const std::string candidate = folder + "/" + stem + kTempMarker + letters;
        const std::string making = folder + "/" + stem + kMakingMarker + letters;
        {
            std::lock_guard<std::mutex> lock(g_liveMutex);
            if (!g_liveTemps.emplace(candidate, -1).second)
                continue;
        }
        const auto give_up = [&candidate](int err) {
            ForgetTemp(candidate);
            errno = err;
            return -1;
        };
        const int fd = open(making.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return give_up(errno);
            ForgetTemp(candidate);
            continue;
        }
        // A second descriptor of the same open file keeps the lock once the
        // writer has closed its own (before the rename that names the file).
        // On a file system without locks the file goes unlocked, as a save
        // there always went.
        int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (held >= 0 && flock(held, LOCK_EX | LOCK_NB) != 0) {
            close(held);
            held = -1;
        }
        if (!RenameNoReplace(making, candidate)) {
            const int err = errno;
            if (held >= 0)
                close(held);
            close(fd);
            unlink(making.c_str());
            if (err != EEXIST)
                return give_up(err);
            ForgetTemp(candidate);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(g_liveMutex);
            g_liveTemps[candidate] = held;
        }
        *tempPath = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool Injected(const SaveFaultInjector& inject, SaveStep step)
{
    return inject && inject(step);
}

// `why` is the reason as it follows the path, " (<words>)", or "".
bool Fail(const wxString& path, const wxString& why, wxString* error, wxString* reason)
{
    if (error)
        *error = WriteErrorText(path, 0) + why;
    if (reason)
        *reason = why;
    return false;
}

bool Fail(const wxString& path, int err, wxString* error, wxString* reason)
{
    return Fail(path, SystemReason(err), error, reason);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = write(fd, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = EIO;
            return false;
        }
        data += wrote;
        size -= std::size_t(wrote);
    }
    return true;
}

// The file names of a folder, read in one go.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// A save takes seconds; a temporary file older than this was left by one that
// was killed, not by one another process is running in the same folder.
constexpr time_t kRunningSaveSeconds = 10 * 60;

// The temporary name's stem: the target's name, cut as CreateTemp cuts it.
std::string TempStem(const std::string& name)
{
    return name.substr(0, name.size() - kTempMarkerLength - kTempRandomLength);
}

// A save of another running process holds the file at `path` (CreateTemp's
// lock). A file that cannot be opened to ask is held by none.
bool HeldElsewhere(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared lock meets a save's exclusive one, and a read-only descriptor
    // may ask for it on every file system that has locks.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// The leftovers in `folder` whose stem `ours` accepts: not those of saves this
// or another running process holds, and with `onlyOld`, only those old
// enough that no running save can own them. A file a killed process left
// while it was making a temporary file (empty, under kMakingMarker) is
// removed once it is that old.
std::vector<std::string> LeftoversIn(std::string folder,
                                     const std::function<bool(const std::string&)>& ours,
                                     bool onlyOld)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::vector<std::string> found;
    const time_t now = time(nullptr);
    for (const std::string& name : FolderNames(folder)) {
        const bool making = IsMakingName(name);
        if ((!making && !IsTempName(name)) || !ours(TempStem(name)))
            continue;
        const std::string path = folder + "/" + name;
        {
            std::lock_guard<std::mutex> lock(g_liveMutex);
            if (g_liveTemps.count(path) != 0)
                continue;
        }
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if ((onlyOld || making) && now - info.st_mtime < kRunningSaveSeconds)
            continue;
        if (HeldElsewhere(path))
            continue;
        if (making)
            unlink(path.c_str());
        else
            found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Removes the leftovers of saves of `target` (its own temporary names only:
// other files of the folder, a temporary file of another program's included,
// are not this save's to judge).
void RemoveStaleOf(const std::string& target, bool onlyOld)
{
    const std::string stem = TargetStem(NameOf(target));
    for (const std::string& path :
         LeftoversIn(FolderOf(target), [&stem](const std::string& s) { return s == stem; }, onlyOld))
        unlink(path.c_str());
}

std::string Native(const wxString& path)
{
    return std::string(static_cast<const char*>(path.fn_str()));
}

// Writes `size` bytes into the open temporary `fd`, flushes them to the disk
// and closes it (`fd` is then -1). False, with the error number of the step
// that failed in `err` (0 where the step set none), and `fd` still open where
// the close was not reached.
bool FillTemp(int& fd, const void* data, std::size_t size, const SaveFaultInjector& inject, int* err)
{
    const char* bytes = static_cast<const char*>(data);
    if (Injected(inject, SaveStep::Write)) {
        WriteAll(fd, bytes, size / 2);
        *err = ENOSPC;
        return false;
    }
    errno = 0;
    if (!WriteAll(fd, bytes, size)) {
        *err = errno;
        return false;
    }
    errno = 0;
    if (Injected(inject, SaveStep::Flush) || fsync(fd) != 0) {
        *err = errno;
        return false;
    }
    errno = 0;
    const int closed = Injected(inject, SaveStep::Close) ? -1 : close(fd);
    if (closed != 0) {
        *err = errno;
        return false;
    }
    fd = -1;
    return true;
}

void SyncFolderOf(const std::string& path)
{
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

enum class TempWrite { Done, Failed, Killed };

// The one write rule of every save: the bytes go into a new temporary file
// beside `target` (created, given `mode`'s permissions when it is not null,
// filled, flushed to the disk and closed), `finish` then gives it its final
// name and answers whether it did, and the folder is flushed so that the new
// name reaches the disk too. Failed: the temporary file is gone and `err`
// holds the error number of the step that failed (0 where it set none).
// Killed: an injected kill before the rename left the temporary file.
TempWrite WriteTemp(const std::string& target, const void* data, std::size_t size, const mode_t* mode,
                    const std::function<bool(const std::string& temporary)>& finish,
                    const SaveFaultInjector& inject, int* err)
{
    std::string tempPath;
    int fd = -1;
    errno = 0;
    if (Injected(inject, SaveStep::CreateTemp))
        errno = EACCES;
    else
        fd = CreateTemp(target, &tempPath);
    if (fd < 0) {
        *err = errno;
        return TempWrite::Failed;
    }

    auto discard = [&](int number) {
        if (fd >= 0)
            close(fd);
        unlink(tempPath.c_str());
        ForgetTemp(tempPath);
        *err = number;
        return TempWrite::Failed;
    };

    if (mode && fchmod(fd, *mode) != 0)
        return discard(errno);

    int filled = 0;
    if (!FillTemp(fd, data, size, inject, &filled))
        return discard(filled);

    if (Injected(inject, SaveStep::KillBeforeRename)) {
        ForgetTemp(tempPath);
        return TempWrite::Killed;
    }
    errno = 0;
    if (Injected(inject, SaveStep::Rename) || !finish(tempPath))
        return discard(errno);
    ForgetTemp(tempPath);
    Injected(inject, SaveStep::Named);

    SyncFolderOf(target);
    return TempWrite::Done;
}

}  // namespace

wxString SaveTarget(const wxString& path)
{
    const std::string native = Native(path);
    const std::string target = FollowLinks(native);
    return target == native ? path : wxString(target.c_str(), *wxConvFileName);
}

bool SaveFileAtomically(const wxString& path, const void* data, std::size_t size,
                        wxString* error, const SaveFaultInjector& inject, wxString* reason)
{
    const std::string target = FollowLinks(Native(path));
    struct stat existing;
    if (lstat(target.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
        return Fail(path, ELOOP, error, reason);
    const bool replacing = stat(target.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode)
                   ? Fail(path, EISDIR, error, reason)
                   : Fail(path, wxString::Format(wxS(" (%s)"), _("not a regular file")), error, reason);
    RemoveStaleOf(target, true);

    // A replaced file keeps what its owner allowed; a new one has what the
    // create gave it under the umask.
    const mode_t kept = replacing ? existing.st_mode & 07777 : 0;
    int err = 0;
    const TempWrite wrote = WriteTemp(
        target, data, size, replacing ? &kept : nullptr,
        [&target](const std::string& temporary) { return std::rename(temporary.c_str(), target.c_str()) == 0; },
        inject, &err);
    if (wrote == TempWrite::Killed)
        return Fail(path, wxString::Format(wxS(" (%s)"), _("interrupted")), error, reason);
    return wrote == TempWrite::Done || Fail(path, err, error, reason);
}

void RemoveStaleSaveFiles(const wxString& path)
{
    if (path.empty())
        return;
    RemoveStaleOf(FollowLinks(Native(path)), false);
}

std::vector<wxString> SaveLeftoversIn(const wxString& folder,
                                      const std::function<bool(const wxString&)>& ours,
                                      bool onlyOld)
{
    std::vector<wxString> paths;
    if (folder.empty())
        return paths;
    for (const std::string& path : LeftoversIn(
             Native(folder),
             [&ours](const std::string& stem) { return ours(wxString(stem.c_str(), *wxConvFileName)); },
             onlyOld))
        paths.push_back(wxString(path.c_str(), *wxConvFileName));
    return paths;
}

wxString SaveTargetOf(const wxString& leftover)
{
    const std::string path = Native(leftover);
    if (!IsTempName(NameOf(path)))
        return wxString();
    return wxString(TempStem(path).c_str(), *wxConvFileName);
}

int CreateSaveTemporary(const wxString& target, wxString* temporary, int* error)
{
    std::string path;
    const int fd = CreateTemp(Native(target), &path);
    if (fd < 0) {
        if (error)
            *error = errno;
        return -1;
    }
    *temporary = wxString(path.c_str(), *wxConvFileName);
    return fd;
}

void ReleaseSaveTemporary(const wxString& temporary)
{
    ForgetTemp(Native(temporary));
}

bool IsSaveTemporaryName(const wxString& name)
{
    return IsTempName(Native(name));
}

bool RenameWithoutReplacing(const wxString& from, const wxString& to, int* error)
{
    const auto fail = [error](int number) {
        if (error)
            *error = number;
        return false;
    };
    if (from.empty() || to.empty())
        return fail(ENOENT);
    const wxCharBuffer source = from.fn_str();
    const wxCharBuffer target = to.fn_str();
    if (!source.data() || !target.data())
        return fail(EILSEQ);
    if (renameat2(AT_FDCWD, source.data(), AT_FDCWD, target.data(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return fail(errno);
    // A file system that cannot rename without replacing: a second name
    // made by a hard link fails just as well when the target exists.
    if (link(source.data(), target.data()) != 0)
        return fail(errno);
    if (unlink(source.data()) != 0) {
        const int number = errno;
        unlink(target.data());
        return fail(number);
    }
    return true;
}

bool WriteThroughTemporary(const wxString& target, const void* data, std::size_t size,
                           const std::function<bool(const wxString& temporary)>& name, int* error,
                           const SaveFaultInjector& inject)
{
    const auto fail = [error](int number) {
        if (error)
            *error = number != 0 ? number : EIO;
        return false;
    };
    if (target.empty())
        return fail(ENOENT);
    int err = 0;
    const TempWrite wrote = WriteTemp(
        Native(target), data, size, nullptr,
        [&name](const std::string& temporary) { return name(wxString(temporary.c_str(), *wxConvFileName)); },
        inject, &err);
    if (wrote == TempWrite::Killed)
        return fail(EINTR);
    return wrote == TempWrite::Done || fail(err);
}

namespace {

FileReadFault ReadFault(wxString* reason, FileReadFault kind, int err)
{
    if (reason) {
        switch (kind) {
        case FileReadFault::NotFound: *reason = _("not found"); break;
        case FileReadFault::NotReadable:
            *reason = wxString::Format(_("not readable: %s"), wxString(std::strerror(err)));
            break;
        case FileReadFault::NotRegular: *reason = _("not a regular file"); break;
        case FileReadFault::TooLarge: *reason = _("too large"); break;
        case FileReadFault::ReadFailed:
            *reason = wxString(std::strerror(err != 0 ? err : EIO));
            break;
        case FileReadFault::None: reason->clear(); break;
        }
    }
    return kind;
}

// Opens `path` for reading when it is a regular file of at most `maxBytes`;
// -1 with `fault` set otherwise. `size` gets its size.
int OpenRegularFile(const wxString& path, std::size_t maxBytes, std::size_t* size, FileReadFault* fault,
                    int* err)
{
    // Non-blocking, so that a named pipe without a writer cannot hold the
    // open; what the descriptor is decides whether it is read at all.
    const int fd = open(Native(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        *fault = *err == ENOENT || *err == ENOTDIR ? FileReadFault::NotFound
                 : *err == ENXIO || *err == ENODEV ? FileReadFault::NotRegular
                                                   : FileReadFault::NotReadable;
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *err = errno;
        close(fd);
        *fault = FileReadFault::ReadFailed;
        return -1;
    }
    *err = 0;
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        *fault = FileReadFault::NotRegular;
        return -1;
    }
    if (info.st_size < 0 || std::uint64_t(info.st_size) > maxBytes) {
        close(fd);
        *fault = FileReadFault::TooLarge;
        return -1;
    }
    *size = std::size_t(info.st_size);
    *fault = FileReadFault::None;
    return fd;
}

// Reads `fd` to its end or until `piece` answers false, at most `maxBytes`;
// closes it.
FileReadFault ReadPieces(int fd, std::size_t maxBytes,
                         const std::function<bool(const char* data, std::size_t size)>& piece,
                         wxString* reason)
{
    std::size_t total = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int err = errno;
            close(fd);
            return ReadFault(reason, err == EISDIR ? FileReadFault::NotRegular : FileReadFault::ReadFailed,
                             err);
        }
        if (got == 0)
            break;
        // A file that grows while it is read stops at the limit.
        if (total + std::size_t(got) > maxBytes) {
            close(fd);
            return ReadFault(reason, FileReadFault::TooLarge, 0);
        }
        total += std::size_t(got);
        if (!piece(buffer, std::size_t(got)))
            break;
    }
    close(fd);
    return ReadFault(reason, FileReadFault::None, 0);
}

}  // namespace

FileReadFault ReadRegularFile(const wxString& path, std::size_t maxBytes, std::string* bytes,
                              wxString* reason)
{
    bytes->clear();
    std::size_t size = 0;
    FileReadFault fault = FileReadFault::None;
    int err = 0;
    const int fd = OpenRegularFile(path, maxBytes, &size, &fault, &err);
    if (fd < 0)
        return ReadFault(reason, fault, err);
    bool outOfMemory = false;
    try {
        bytes->reserve(size);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (!outOfMemory)
        fault = ReadPieces(fd, maxBytes,
                           [bytes, &outOfMemory](const char* data, std::size_t got) {
                               try {
                                   bytes->append(data, got);
                                   return true;
                               } catch (const std::bad_alloc&) {
                                   outOfMemory = true;
                                   return false;
                               }
                           },
                           reason);
    else
        close(fd);
    if (outOfMemory) {
        bytes->clear();
        return ReadFault(reason, FileReadFault::ReadFailed, ENOMEM);
    }
    if (fault != FileReadFault::None)
        bytes->clear();
    return fault;
}

FileReadFault ReadRegularFileInPieces(const wxString& path, std::size_t maxBytes,
                                      const std::function<bool(const char* data, std::size_t size)>& piece,
                                      wxString* reason)
{
    std::size_t size = 0;
    FileReadFault fault = FileReadFault::None;
    int err = 0;
    const int fd = OpenRegularFile(path, maxBytes, &size, &fault, &err);
    if (fd < 0)
        return ReadFault(reason, fault, err);
    return ReadPieces(fd, maxBytes, piece, reason);
}
