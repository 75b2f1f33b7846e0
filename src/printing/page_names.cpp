#include "printing/page_names.h"

#include "camera/file_naming.h"
#include "photobooth/page_output.h"
#include "printing/waiting_folder.h"

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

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
// The names this run took where no names folder could hold them.
std::set<wxString> g_takenHere;
// When each names folder was last swept.
std::map<wxString, std::time_t> g_lastSweep;
wxString g_downloadFolder;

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

void SharePageNamesIn(const wxString& downloadFolder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_downloadFolder = downloadFolder;
}

wxString SharedPageNamesFolder()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_downloadFolder.empty())
        return wxString();
    return g_downloadFolder + (g_downloadFolder.EndsWith(wxS("/")) ? wxS("") : wxS("/")) +
           wxS(".calvexa-page-names/");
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

    // The folders that can hold names: this home's, and the download
    // folder's.
    std::vector<wxString> folders;
    for (const wxString& folder : {PageNamesFolder(), SharedPageNamesFolder()})
        if (!folder.empty() && CreateDir(folder))
            folders.push_back(folder);
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::time_t now = std::time(nullptr);
    for (const wxString& folder : folders) {
        std::time_t& last = g_lastSweep[folder];
        if (now - last >= kSweepSeconds || now < last) {
            last = now;
            const wxCharBuffer native = folder.fn_str();
            if (native.data())
                SweepNames(native.data(), now);
        }
    }
    for (long n = first;; ++n) {
        const wxString candidate = n == 0 ? stem + ext : stem + wxString::Format("_%ld", n) + ext;
        if (g_takenHere.count(candidate))
            continue;
        struct stat info;
        if (!copyFolder.empty() && ::lstat((copyFolder + candidate).fn_str(), &info) == 0)
            continue;
        // Taken in every folder that holds names, or given back in those
        // that took it and passed over.
        std::vector<wxString> held;
        bool takenElsewhere = false;
        for (const wxString& folder : folders) {
            const wxString path = folder + candidate;
            const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                held.push_back(path);
            } else if (errno == EEXIST) {
                takenElsewhere = true;
                break;
            }
        }
        if (takenElsewhere) {
            for (const wxString& path : held)
                ::unlink(path.fn_str());
            continue;
        }
        // Held in no names folder: this run's own names keep it.
        if (held.empty())
            g_takenHere.insert(candidate);
        return candidate;
    }
}
