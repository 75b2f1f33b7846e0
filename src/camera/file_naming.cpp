#include "camera/file_naming.h"

#include "camera/camera_host.h"
#include "camera/name_length.h"
#include "camera/substitution_tags.h"
#include "imaging/exif.h"
#include "imaging/safe_save.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Numbers above this are not continued from: the next number must still fit.
const int64_t kMaxCountedNumber = 999999999;

// Room a numbered name keeps after its prefix: the number's ten digits, a
// bracketing letter and the extension, so that the name never passes the
// file system's limit.
const size_t kMaxPrefixBytes = kMaxFileNameBytes - 10 - 1 - 4;

// Anything at the path, a dangling link included, takes the name.
bool Exists(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

void RemoveTrailingSlashes(wxString& s)
{
    while (s.EndsWith("/"))
        s.RemoveLast();
}

wxString AsAbsolute(const wxString& path)
{
    return path.StartsWith("/") ? path : "/" + path;
}

// The path without the extension of its file name (the dot included).
wxString Stem(const wxString& path, wxString* ext = nullptr)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != wxString::npos && (slash == wxString::npos || dot > slash)) {
        if (ext)
            *ext = path.Mid(dot);
        return path.Left(dot);
    }
    if (ext)
        ext->clear();
    return path;
}

// A candidate name is free when nothing is there and, for a movie
// thumbnail, no movie of the same stem is there either: the movie is later
// stored beside its thumbnail under the same stem.
bool Taken(const wxString& path, CCamera::ImageType kind)
{
    if (Exists(path))
        return true;
    return kind == CCamera::THM_NUMBERED && Exists(Stem(path) + ".MOV");
}

const char* Extension(CCamera::ImageType kind)
{
    switch (kind) {
    case CCamera::CR2_NUMBERED:
    case CCamera::CR2_PAIRED:
        return ".CR2";
    case CCamera::THM_NUMBERED:
        return ".THM";
    default:
        return ".JPG";
    }
}

// Highest numbers of the files of the folder whose names begin with the
// prefix, per extension. A folder that cannot be listed counts as empty.
struct FolderNumbers {
    int32_t jpg = 0, cr2 = 0, thm = 0;
};

FolderNumbers ScanFolder(const wxString& folder, const wxString& prefix)
{
    FolderNumbers found;
    const wxString path = folder.empty() ? wxString("/") : folder;
    wxLogNull quiet;
    if (!wxDir::Exists(path))
        return found;
    wxDir dir(path);
    if (!dir.IsOpened())
        return found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name)) {
        int32_t* highest = nullptr;
        if (name.EndsWith(".JPG"))
            highest = &found.jpg;
        else if (name.EndsWith(".CR2"))
            highest = &found.cr2;
        else if (name.EndsWith(".THM"))
            highest = &found.thm;
        if (!highest)
            continue;
        wxString remainder = name.Left(name.length() - 4);
        if (!prefix.empty()) {
            if (!remainder.StartsWith(prefix, &remainder))
                continue;
        }
        if (remainder.empty())
            continue;
        *highest = std::max(*highest, RemainderNumber(remainder));
    }
    return found;
}

} // namespace

wxString DownloadDirectory(const wxString& base, bool year, bool month, bool day, bool dash,
                           time_t now)
{
    wxString r = base;
    if (!r.EndsWith("/"))
        r += "/";

    struct tm today {};
    localtime_r(&now, &today);
    wxString d;
    if (year)
        d += wxString::Format("%04d/", today.tm_year + 1900);
    if (month)
        d += wxString::Format("%02d/", today.tm_mon + 1);
    if (day)
        d += wxString::Format("%02d/", today.tm_mday);
    RemoveTrailingSlashes(d);
    if (dash)
        d.Replace("/", "-");

    r += d;
    RemoveTrailingSlashes(r);
    return r + "/";
}

wxString DownloadDirectory(const HostSnapshot& host, time_t now)
{
    return DownloadDirectory(host.directory, host.year, host.month, host.day, host.flattenDate,
                             now);
}

wxString FilenamePrefix(const wxString& prefix, bool prefixWithComment, const wxString& comment)
{
    if (!prefixWithComment)
        return SafeNamePart(prefix);
    wxString text = comment;
    text.Trim(true);
    for (const char* c : {"\\", "/", ":", "*", "?"})
        text.Replace(c, "_");
    text.Replace("\"", "'");
    for (const char* c : {"<", ">", "|"})
        text.Replace(c, "_");
    // A pasted tab or line break would end up in the file name as well.
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
        if (*it < 0x20 || *it == 0x7f)
            *it = '_';
    while (text.Replace("__", "_") > 0) {
    }
    // Within 200 characters, and short enough in bytes that the prefix
    // behind it keeps its room in the file name.
    const wxString safePrefix = SafeNamePart(prefix);
    const size_t prefixBytes = Utf8Length(safePrefix);
    const size_t room = prefixBytes < kMaxPrefixBytes ? kMaxPrefixBytes - prefixBytes : 0;
    return CutToBytes(text.Left(200), room) + safePrefix;
}

wxString FilenamePrefix(const HostSnapshot& host)
{
    return FilenamePrefix(host.filenamePrefix, host.prefixWithComment, host.comment);
}

bool CreateDir(wxString path, int* error)
{
    int unused = 0;
    int& why = error ? *error : unused;
    why = 0;
    path = AsAbsolute(path);
    struct stat entry;
    // Each level from the root: the first that is no folder, or that cannot
    // be looked at or made, gives the system's reason.
    wxString running;
    for (const wxString& part : wxSplit(path, '/', '\0')) {
        if (part.empty())
            continue;
        running += "/" + part;
        const wxCharBuffer name = running.fn_str();
        if (::stat(name, &entry) == 0) {
            if (S_ISDIR(entry.st_mode))
                continue;
            why = ENOTDIR;
            return false;
        }
        if (errno != ENOENT) {
            why = errno;
            return false;
        }
        // Another program may make it meanwhile; the next look tells.
        if (::mkdir(name, 0777) != 0 && errno != EEXIST) {
            why = errno;
            return false;
        }
    }
    if (::stat(path.fn_str(), &entry) == 0 && S_ISDIR(entry.st_mode))
        return true;
    why = errno != 0 && errno != EEXIST ? errno : ENOTDIR;
    return false;
}

int FolderFault(wxString folder)
{
    folder = AsAbsolute(folder);
    struct stat entry;
    wxString running;
    for (const wxString& part : wxSplit(folder, '/', '\0')) {
        if (part.empty())
            continue;
        const wxString parent = running.empty() ? wxString(wxS("/")) : running;
        running += "/" + part;
        if (::stat(running.fn_str(), &entry) == 0) {
            if (S_ISDIR(entry.st_mode))
                continue;
            return ENOTDIR;
        }
        if (errno != ENOENT)
            return errno;
        // Asked as a making of the level would be: with the effective ids.
        if (::faccessat(AT_FDCWD, parent.fn_str(), W_OK | X_OK, AT_EACCESS) != 0)
            return errno;
        return ENOENT;
    }
    return 0;
}

wxString SafeNamePart(const wxString& text)
{
    wxString safe = text;
    bool dotsOnly = !safe.empty();
    for (wxString::iterator it = safe.begin(); it != safe.end(); ++it) {
        const wxUniChar c = *it;
        if (c != '.')
            dotsOnly = false;
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            *it = '_';
    }
    if (dotsOnly)
        safe.Replace(".", "_");
    return safe;
}

wxString HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0])
        return wxString::FromUTF8(home);
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return wxString::FromUTF8(found->pw_dir);
    return wxS("/");
}

wxString ExpandFolderVariables(const wxString& folder)
{
    wxString text = folder;
    if (text == "~" || text.StartsWith("~/"))
        text = HomeFolder() + text.Mid(1);

    wxString out;
    const size_t n = text.length();
    for (size_t i = 0; i < n;) {
        if (text[i] != '$' || i + 1 >= n) {
            out += text[i++];
            continue;
        }
        const bool braced = text[i + 1] == '{';
        size_t j = i + (braced ? 2 : 1);
        const size_t nameStart = j;
        while (j < n && (text[j] == '_' || (text[j] >= 'A' && text[j] <= 'Z')
                         || (text[j] >= 'a' && text[j] <= 'z')
                         || (j > nameStart && IsDigit(text[j]))))
            ++j;
        const wxString name = text.Mid(nameStart, j - nameStart);
        const bool closed = !braced || (j < n && text[j] == '}');
        wxString value;
        if (name.empty() || !closed || !wxGetEnv(name, &value)) {
            out += text[i++];
            continue;
        }
        out += value;
        i = braced ? j + 1 : j;
    }
    return out;
}

wxString FolderFromHome(const wxString& folder)
{
    if (folder.StartsWith("/"))
        return folder;
    wxString home = HomeFolder();
    RemoveTrailingSlashes(home);
    return folder.empty() ? home : home + "/" + folder;
}

wxString ExpandFolder(const wxString& folder)
{
    if (folder.empty())
        return folder;
    return FolderFromHome(ExpandFolderVariables(folder));
}

wxString NormalisedPath(const wxString& absolutePath)
{
    std::vector<wxString> levels;
    for (const wxString& part : wxSplit(absolutePath, '/', '\0')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!levels.empty())
                levels.pop_back();
            continue;
        }
        levels.push_back(part);
    }
    wxString path;
    for (const wxString& level : levels)
        path += "/" + level;
    return path.empty() ? wxString("/") : path;
}

int32_t RemainderNumber(const wxString& remainder)
{
    if (remainder.empty())
        return 0;
    // Scan left over the trailing digits; the first character is never
    // examined, and the character where the scan stops is read as well.
    size_t p = remainder.length() - 1;
    while (p > 0 && IsDigit(remainder[p]))
        --p;

    // Read it the way the C library's atoi does, but without overflow.
    size_t i = p;
    const size_t n = remainder.length();
    while (i < n && (remainder[i] == ' ' || (remainder[i] >= '\t' && remainder[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (remainder[i] == '+' || remainder[i] == '-')) {
        negative = remainder[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < n && IsDigit(remainder[i]); ++i) {
        value = value * 10 + (remainder[i].GetValue() - '0');
        if (value > kMaxCountedNumber)
            return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

namespace {

// Whether `path` is `root` or lies below it; both absolute.
bool IsWithin(const wxString& path, const wxString& root)
{
    const wxString p = NormalisedPath(path);
    const wxString r = NormalisedPath(root);
    return r == "/" || p == r || p.StartsWith(r + "/");
}

} // namespace

namespace {

const wxString kCameraFilenameTag = "{cameraFilename}";

// The prefix template with the camera's name at each "{cameraFilename}" and
// the other tags substituted in the text around it. When the whole would not
// fit a file name with `ext`, the user's text gives way from its end, between
// characters; the camera's name stays whole, so that every file keeps it.
wxString NameAroundCameraName(const wxString& prefixTemplate, const MyStringMap& tags,
                              const wxString& cameraName, const wxString& ext)
{
    std::vector<wxString> pieces;
    for (size_t from = 0;;) {
        const size_t at = prefixTemplate.find(kCameraFilenameTag, from);
        pieces.push_back(prefixTemplate.substr(from, at == wxString::npos ? wxString::npos : at - from));
        if (at == wxString::npos)
            break;
        from = at + kCameraFilenameTag.length();
    }
    size_t userBytes = 0;
    for (wxString& piece : pieces) {
        DoSubstitutions(tags, piece);
        userBytes += Utf8Length(piece);
    }
    const size_t fixedBytes = (pieces.size() - 1) * Utf8Length(cameraName) + Utf8Length(ext);
    const size_t room = fixedBytes < kMaxFileNameBytes ? kMaxFileNameBytes - fixedBytes : 0;
    for (size_t i = pieces.size(); i-- > 0 && userBytes > room;) {
        const size_t before = Utf8Length(pieces[i]);
        const size_t excess = userBytes - room;
        pieces[i] = CutToBytes(pieces[i], before > excess ? before - excess : 0);
        userBytes -= before - Utf8Length(pieces[i]);
    }
    wxString name = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i)
        name += cameraName + pieces[i];
    return name;
}

}  // namespace

wxString ChooseFilename(CCamera::ImageType kind, const Exif* record, const wxString& cameraName,
                        const HostSnapshot& host, bool sequentialNumbering, NamingMemory& memory,
                        time_t now)
{
    wxString chosenBase = ExpandFolderVariables(host.directory);
    if (chosenBase.empty())
        chosenBase = FolderFromHome(chosenBase);
    wxString folder =
        DownloadDirectory(chosenBase, host.year, host.month, host.day, host.flattenDate, now);
    const wxString prefixTemplate = FilenamePrefix(host);
    wxString prefix = prefixTemplate;
    const wxString safeCameraName = SafeNamePart(cameraName);
    MyStringMap prefixTags;

    if (record) {
        MyStringMap tags;
        BuildTags(*record, tags, &host, now);
        tags["{cameraFilename}"] = cameraName;
        // Every value becomes one harmless piece of a name, so that no text
        // from the camera or the user leads out of the download folder. In the
        // folder, the photobooth folder stays the path it is, and the clock
        // tags may form levels the way the user's date format writes them.
        MyStringMap folderTags;
        for (const auto& tag : tags) {
            const wxString safe = SafeNamePart(tag.second);
            prefixTags[tag.first] = safe;
            const bool path = tag.first == "{photoboothDir}" || IsClockTag(tag.first);
            folderTags[tag.first] = path ? tag.second : safe;
        }
        // The folder the user chose: the template up to the last "/" before
        // its first tag. A template that starts with a tag ("{photoboothDir}")
        // chose its folder through that tag.
        const size_t firstTag = FindFirstTag(folderTags, folder);
        wxString chosen;
        if (firstTag == wxString::npos)
            chosen = folder;
        else if (firstTag > 0 && folder.Left(firstTag).Contains("/"))
            chosen = folder.Left(firstTag).BeforeLast('/') + "/";
        else if (firstTag > 0)
            chosen = "./";
        DoSubstitutions(folderTags, folder);
        DoSubstitutions(prefixTags, prefix);
        folder = FolderFromHome(folder);
        if (!chosen.empty()) {
            chosen = FolderFromHome(chosen);
            if (!IsWithin(folder, chosen)) {
                std::fprintf(stderr,
                             "Calvexa: the download folder %s leads out of %s; the file goes to "
                             "%s\n",
                             static_cast<const char*>(folder.utf8_str()),
                             static_cast<const char*>(chosen.utf8_str()),
                             static_cast<const char*>(chosen.utf8_str()));
                folder = chosen;
            }
        }
    } else {
        folder = FolderFromHome(folder);
    }
    // Tag values have no length limit; names made from them must still fit.
    folder = FitNameLevels(folder);
    prefix = CutToBytes(prefix, kMaxPrefixBytes);
    // Created and written from the same absolute path.
    folder = AsAbsolute(folder);

    CreateDir(folder);

    if (folder != memory.lastSaveDir || !sequentialNumbering)
        memory.seqNumber = 0;
    memory.lastSaveDir = folder;
    const int32_t start = memory.seqNumber;
    RemoveTrailingSlashes(folder);
    const wxString ext = Extension(kind);

    if (prefixTemplate.Contains(kCameraFilenameTag)) {
        const wxString name = NameAroundCameraName(prefixTemplate, prefixTags, safeCameraName, ext);
        wxString candidate = folder + "/" + FitFileName(name + ext);
        for (int n = 1; Taken(candidate, kind); ++n)
            candidate = folder + "/" + safeCameraName + wxString::Format("_%d", n) + ext;
        return candidate;
    }

    const bool paired = kind == CCamera::JPG_PAIRED || kind == CCamera::CR2_PAIRED;
    if (paired && !memory.pairStem.empty() && memory.pairFolder == folder) {
        // The other half of the shot just named: same stem, letter included,
        // whether or not its file could be written.
        const wxString result = memory.pairStem + ext;
        memory.pairStem.clear();
        memory.pairFolder.clear();
        return result;
    }

    const FolderNumbers found = ScanFolder(folder, prefix);
    const wxString base = folder + "/" + prefix;
    wxString result;
    if (kind == CCamera::JPG_PAIRED) {
        result = base + wxString::Format("%04d", found.cr2) + ext;
    } else if (kind == CCamera::CR2_PAIRED) {
        result = base + wxString::Format("%04d", found.jpg) + ext;
    } else {
        int64_t n = std::max({start, found.jpg, found.cr2, found.thm});
        ++n;
        while (Taken(base + wxString::Format("%04lld", static_cast<long long>(n)) + ext, kind))
            ++n;
        result = base + wxString::Format("%04lld", static_cast<long long>(n)) + ext;
        memory.seqNumber = static_cast<int32_t>(n);
    }

    if (host.autoBracket && host.autoBracketIndex > 0 && host.appendLetterDuringAEB) {
        const size_t slash = result.rfind('/');
        const wxString dir = result.Left(slash + 1);
        wxString extension;
        const wxString name = Stem(result.Mid(slash + 1), &extension);
        if (host.autoBracketIndex == 1) {
            memory.autobracketFilename = name;
            result = dir + name;
        } else {
            result = dir + memory.autobracketFilename;
            // Later shots reuse the first shot's name: the number counted
            // above is not used up.
            if (!paired)
                memory.seqNumber = start;
        }
        result += wxUniChar(96 + host.autoBracketIndex);
        result += extension;
    }

    if (!paired) {
        memory.pairFolder = folder;
        memory.pairStem = Stem(result);
    }
    return result;
}

namespace {

// The names a new file at `path` tries in turn: the path itself, then
// "<stem>_1.<ext>", "<stem>_2.<ext>", ...; the name gives way (between
// characters) to its number and extension when the whole would pass the file
// system's limit. `take` tries one candidate and answers 1 when it got it, 0
// when the name was taken and -1 when it failed otherwise.
bool TakeFreeName(wxString& path, const wxString& reservedExt,
                  const std::function<int(const wxString& candidate)>& take)
{
    wxString ext;
    const wxString stem = Stem(path, &ext);
    const size_t slash = stem.rfind('/');
    const wxString folder = slash == wxString::npos ? wxString() : stem.Left(slash + 1);
    const wxString name = stem.Mid(folder.length());
    for (long n = 0;; ++n) {
        const wxString suffix = n == 0 ? wxString() : wxString::Format("_%ld", n);
        const size_t tailBytes = Utf8Length(suffix + ext);
        const wxString fitted =
            tailBytes < kMaxFileNameBytes ? CutToBytes(name, kMaxFileNameBytes - tailBytes) : name;
        const wxString candidateStem = folder + fitted + suffix;
        if (!reservedExt.empty() && Exists(candidateStem + reservedExt))
            continue;
        const wxString candidate = candidateStem + ext;
        const int got = take(candidate);
        if (got > 0) {
            path = candidate;
            return true;
        }
        if (got < 0)
            return false;
    }
}

}  // namespace

bool CreateNewFile(wxString& path, wxFile& file, const wxString& reservedExt)
{
    wxLogNull quiet;
    return TakeFreeName(path, reservedExt, [&file](const wxString& candidate) {
        if (file.Create(candidate, false, wxS_DEFAULT))
            return 1;
        return file.GetLastError() == EEXIST ? 0 : -1;
    });
}

bool RenameToNewFile(const wxString& from, wxString& path, const wxString& reservedExt)
{
    return TakeFreeName(path, reservedExt, [&from](const wxString& candidate) {
        int error = 0;
        if (RenameWithoutReplacing(from, candidate, &error))
            return 1;
        errno = error;
        return error == EEXIST ? 0 : -1;
    });
}

bool WriteNewFile(wxString& path, const void* data, size_t size, const wxString& reservedExt,
                  const SaveFaultInjector& inject, int* error)
{
    // Written under a temporary name and named only once every byte is on
    // the disk: a process killed on the way leaves no picture-like file
    // under the photo's name, only a leftover that the next start judges.
    wxString named = path;
    const bool written = WriteThroughTemporary(
        path, data, size,
        [&named, &reservedExt](const wxString& temporary) {
            return RenameToNewFile(temporary, named, reservedExt);
        },
        error, inject);
    if (written)
        path = named;
    return written;
}
