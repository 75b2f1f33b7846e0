#include "printing/page_names.h"

#include "camera/file_naming.h"
#include "photobooth/page_output.h"
#include "printing/waiting_folder.h"

#include <cerrno>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a name taken stays taken.
constexpr std::time_t kNameKeptSeconds = 2 * 24 * 3600;
// How often a run looks for names no longer kept.
constexpr std::time_t kSweepSeconds = 3600;

std::mutex g_mutex;
// The names this run took where the names folder could not hold them.
std::set<wxString> g_takenHere;
std::time_t g_lastSweep = 0;

// Removes the names taken more than kNameKeptSeconds ago (or as long ahead
// of a clock set back since).
void SweepNames(const std::string& folder, std::time_t now)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string path = folder + entry->d_name;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const std::time_t age = now - info.st_mtime;
        if (age > kNameKeptSeconds || age < -kNameKeptSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

wxString PageNamesFolder()
{
    return PrintWaitFolder() + wxS("names/");
}

wxString TakePageName(const wxString& name, const wxString& copyFolder)
{
    wxString stem = name;
    wxString ext;
    const size_t dot = name.rfind('.');
    if (dot != wxString::npos) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    long first = 0;
    // "20261213_045727_2.jpg" goes on as "20261213_045727_3.jpg", not
    // "20261213_045727_2_1.jpg", which is no copy's name.
    const size_t stampLength = 15;
    if (IsPrintCopyName(name) && stem.length() > stampLength && stem.substr(stampLength + 1).ToLong(&first))
        stem = stem.Left(stampLength);

    const wxString folder = PageNamesFolder();
    const bool shared = CreateDir(folder);
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::time_t now = std::time(nullptr);
    if (shared && (now - g_lastSweep >= kSweepSeconds || now < g_lastSweep)) {
        g_lastSweep = now;
        const wxCharBuffer native = folder.fn_str();
        if (native.data())
            SweepNames(native.data(), now);
    }
    for (long n = first;; ++n) {
        const wxString candidate = n == 0 ? stem + ext : stem + wxString::Format("_%ld", n) + ext;
        if (g_takenHere.count(candidate))
            continue;
        struct stat info;
        if (!copyFolder.empty() && ::lstat((copyFolder + candidate).fn_str(), &info) == 0)
            continue;
        if (shared) {
            const int fd = ::open((folder + candidate).fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                return candidate;
            }
            if (errno == EEXIST)
                continue;
        }
        // Not held in the names folder: this run's own names keep it.
        g_takenHere.insert(candidate);
        return candidate;
    }
}
