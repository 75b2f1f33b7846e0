#include "camera/download_leftovers.h"

#include "camera/camera_host.h"
#include "camera/file_naming.h"
#include "camera/shot_rescue.h"
#include "imaging/jpeg_decode.h"
#include "imaging/safe_save.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace {

// Far above any picture or page the program writes.
constexpr std::size_t kMaxLeftoverBytes = std::size_t(512) << 20;

// A folder level has the shape of a date level: as long, digits where the
// date has digits, the other characters alike.
bool SameDateShape(const wxString& name, const wxString& shape)
{
    if (name.length() != shape.length())
        return false;
    for (size_t i = 0; i < name.length(); ++i) {
        const bool digit = shape[i] >= '0' && shape[i] <= '9';
        if (digit ? !(name[i] >= '0' && name[i] <= '9') : name[i] != shape[i])
            return false;
    }
    return true;
}

// The sub-folders of `folder` (ending in "/") shaped like `shape`, highest
// first.
std::vector<wxString> DateLevelsIn(const wxString& folder, const wxString& shape)
{
    std::vector<wxString> names;
    wxLogNull quiet;
    wxDir dir;
    if (!wxDir::Exists(folder) || !dir.Open(folder))
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (SameDateShape(name, shape))
            names.push_back(name);
    std::sort(names.begin(), names.end(), std::greater<wxString>());
    return names;
}

void CollectDays(const wxString& folder, const std::vector<wxString>& shapes, size_t level,
                 size_t limit, std::vector<wxString>& found)
{
    if (level == shapes.size()) {
        found.push_back(folder);
        return;
    }
    for (const wxString& name : DateLevelsIn(folder, shapes[level])) {
        if (found.size() >= limit)
            return;
        CollectDays(folder + name + "/", shapes, level + 1, limit, found);
    }
}

// The names the program gives a download: a JPEG, a RAW file, a movie's
// thumbnail, a movie.
bool IsDownloadName(const wxString& name)
{
    return name.EndsWith(wxS(".JPG")) || name.EndsWith(wxS(".CR2")) || name.EndsWith(wxS(".THM")) ||
           name.EndsWith(wxS(".MOV"));
}

bool IsMovieName(const wxString& name)
{
    return name.EndsWith(wxS(".MOV"));
}

// What the bytes of a leftover are worth.
enum class LeftoverBytes { Whole, Unchecked, Cut };

LeftoverBytes JudgeLeftover(const wxString& leftover, const wxString& target)
{
    // A movie is named once its last piece is written: one that was not is
    // cut short.
    if (IsMovieName(target))
        return LeftoverBytes::Cut;
    if (target.EndsWith(wxS(".CR2"))) {
        // Nothing in a RAW file tells where it should end: any bytes are kept.
        wxStructStat info;
        return wxStat(leftover, &info) == 0 && info.st_size > 0 ? LeftoverBytes::Unchecked : LeftoverBytes::Cut;
    }
    return IsWholeJpegFile(leftover) ? LeftoverBytes::Whole : LeftoverBytes::Cut;
}

// Where downloads go today with these settings, when no tag makes it depend
// on the picture: the folder as ChooseFilename builds it before its tags.
wxString TodaysDownloadFolder(const HostSnapshot& host, std::time_t now)
{
    wxString base = ExpandFolderVariables(host.directory);
    if (base.empty())
        base = FolderFromHome(base);
    const wxString folder = FolderFromHome(
        DownloadDirectory(base, host.year, host.month, host.day, host.flattenDate, now));
    // Tags (a "{name}" or a clock's "%Y") are filled in from each picture.
    if (folder.Contains(wxS("{")) || folder.Contains(wxS("%")))
        return wxString();
    return folder.StartsWith(wxS("/")) ? folder : wxS("/") + folder;
}

}  // namespace

bool IsWholeJpegFile(const wxString& path)
{
    // Read through to the end of the picture, a piece at a time: a page as
    // large as the booth composes is judged without a decode's pixel limit
    // and without a buffer of its size.
    JpegEndReader reader;
    const FileReadFault fault = ReadRegularFileInPieces(path, kMaxLeftoverBytes,
                                                        [&reader](const char* data, std::size_t size) {
                                                            return reader.Take(
                                                                reinterpret_cast<const unsigned char*>(data), size);
                                                        });
    return fault == FileReadFault::None && reader.Whole();
}

int DownloadDateLevels(const HostSnapshot& host)
{
    const int levels = int(host.year) + int(host.month) + int(host.day);
    return host.flattenDate ? std::min(levels, 1) : levels;
}

std::vector<wxString> DayFoldersLike(const wxString& today, int levels, std::size_t limit)
{
    std::vector<wxString> found;
    wxString base = today;
    while (base.EndsWith(wxS("/")) && base.length() > 1)
        base.RemoveLast();
    std::vector<wxString> shapes;
    for (int i = 0; i < levels; ++i) {
        const size_t slash = base.rfind('/');
        if (slash == wxString::npos || slash + 1 >= base.length())
            return found;
        shapes.insert(shapes.begin(), base.substr(slash + 1));
        base = base.Left(slash);
    }
    if (limit == 0)
        return found;
    if (levels <= 0) {
        if (wxDir::Exists(today))
            found.push_back(base + wxS("/"));
        return found;
    }
    CollectDays(base + wxS("/"), shapes, 0, limit, found);
    return found;
}

void FinishDownloadLeftovers(const wxString& folder, DownloadLeftovers& outcome)
{
    for (const wxString& leftover : SaveLeftoversIn(folder, IsDownloadName, false)) {
        const wxString target = SaveTargetOf(leftover);
        const LeftoverBytes bytes = JudgeLeftover(leftover, target);
        if (bytes == LeftoverBytes::Cut) {
            wxLogNull quiet;
            if (!wxRemoveFile(leftover))
                continue;
            // A movie's thumbnail was written when it was recorded and is no
            // part of its download: it stays, as the movie on the card.
            (IsMovieName(target) ? outcome.moviesRemoved : outcome.removed).push_back(target);
            continue;
        }
        // A thumbnail keeps its stem free for the movie stored beside it.
        wxString path = target;
        if (RenameToNewFile(leftover, path, target.EndsWith(wxS(".THM")) ? wxS(".MOV") : wxString()))
            (bytes == LeftoverBytes::Whole ? outcome.finished : outcome.unchecked).push_back(path);
    }
}

LeftoversSaid FinishDownloadLeftoversAtStart(const HostSnapshot& host, std::time_t now)
{
    DownloadLeftovers outcome;
    const wxString today = TodaysDownloadFolder(host, now);
    if (!today.empty())
        for (const wxString& folder : DayFoldersLike(today, DownloadDateLevels(host), kLeftoverDayFolders))
            FinishDownloadLeftovers(folder, outcome);
    FinishDownloadLeftovers(RescueFolder(), outcome);

    LeftoversSaid said;
    for (const wxString& path : outcome.finished)
        said.kept.push_back(wxString::Format(
            _("A download interrupted when the program last stopped was whole and is kept as %s"), path));
    for (const wxString& path : outcome.unchecked)
        said.uncertain.push_back(wxString::Format(_("A RAW download interrupted when the program last stopped is "
                                                    "kept as %s with the bytes it had: it may be cut short"),
                                                  path));
    for (const wxString& path : outcome.removed)
        said.lost.push_back(wxString::Format(
            _("A download interrupted when the program last stopped was cut short and is lost: %s"), path));
    for (const wxString& path : outcome.moviesRemoved)
        said.notDownloaded.push_back(
            wxString::Format(_("A movie download interrupted when the program last stopped was cut short: the movie "
                               "%s was not downloaded and is still on the camera's memory card"),
                             path));
    return SayLeftoverLines(said);
}

void LeftoversSaid::Add(const LeftoversSaid& other)
{
    kept.insert(kept.end(), other.kept.begin(), other.kept.end());
    uncertain.insert(uncertain.end(), other.uncertain.begin(), other.uncertain.end());
    lost.insert(lost.end(), other.lost.begin(), other.lost.end());
    notDownloaded.insert(notDownloaded.end(), other.notDownloaded.begin(), other.notDownloaded.end());
    pages.insert(pages.end(), other.pages.begin(), other.pages.end());
}

LeftoversSaid SayLeftoverLines(const LeftoversSaid& said)
{
    const auto say = [](const wxString& line) {
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(line.utf8_str()));
    };
    for (const std::vector<wxString>* lines : {&said.kept, &said.uncertain})
        for (const wxString& line : *lines)
            say(line);
    for (const PageLeft& page : said.pages)
        say(page.line);
    for (const std::vector<wxString>* lines : {&said.notDownloaded, &said.lost})
        for (const wxString& line : *lines)
            say(line);
    if (!said.Empty())
        std::fflush(stderr);
    return said;
}

wxString PagesLeftText(const std::vector<PageLeft>& pages)
{
    if (pages.empty())
        return wxString();
    using Fate = PageLeft::Fate;
    std::vector<wxString> folders;
    std::vector<size_t> count(static_cast<size_t>(Fate::Asking) + 1, 0);
    for (const PageLeft& page : pages) {
        const wxString folder = page.where.BeforeLast('/') + wxS("/");
        if (!page.where.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
        ++count[static_cast<size_t>(page.fate)];
    }
    // Each fate with how many met it ("it" for a page alone), what may have
    // printed first, with what to do about it.
    const bool alone = pages.size() == 1;
    wxString text = wxString::Format(wxPLURAL("%zu page left when the program last stopped",
                                              "%zu pages left when the program last stopped", pages.size()),
                                     pages.size()) +
                    wxS(": ");
    bool first = true;
    const auto part = [&](Fate fate, const wxString& it, const wxString& some) {
        const size_t n = count[static_cast<size_t>(fate)];
        if (n == 0)
            return;
        text += (first ? wxString() : wxString(wxS("; "))) + (alone ? it : wxString::Format(some, n));
        first = false;
    };
    part(Fate::MayHavePrinted, _("it may have printed, check the printer's queue before printing it again"),
         wxPLURAL("%zu may have printed, check the printer's queue before printing it again",
                  "%zu may have printed, check the printer's queue before printing them again",
                  count[static_cast<size_t>(Fate::MayHavePrinted)]));
    part(Fate::Asking, _("the print server is being asked what became of it"),
         _("the print server is being asked what became of %zu"));
    part(Fate::NotPrinted, _("it was not printed"),
         wxPLURAL("%zu was not printed", "%zu were not printed", count[static_cast<size_t>(Fate::NotPrinted)]));
    part(Fate::NotSent, _("it was not sent"),
         wxPLURAL("%zu was not sent", "%zu were not sent", count[static_cast<size_t>(Fate::NotSent)]));
    part(Fate::NotMade, _("it was not made"),
         wxPLURAL("%zu was not made", "%zu were not made", count[static_cast<size_t>(Fate::NotMade)]));
    part(Fate::Printed, _("it was printed"),
         wxPLURAL("%zu was printed", "%zu were printed", count[static_cast<size_t>(Fate::Printed)]));
    wxString where;
    for (const wxString& folder : folders)
        where += (where.empty() ? wxString() : wxString(wxS(", "))) + folder;
    if (!where.empty())
        text += wxS("; ") + wxString::Format(_("kept in %s"), where);
    return text;
}

wxString LeftoversLine(const LeftoversSaid& said, size_t most)
{
    const size_t others = said.kept.size() + said.uncertain.size() + said.lost.size() + said.notDownloaded.size();
    const size_t count = others + said.pages.size();
    if (count == 0)
        return wxString();
    wxString line;
    // The pages tell their own count; the counts lead only where they are
    // not all there is.
    if (count > 1 && others > 0) {
        wxString counts;
        const auto part = [&counts](size_t n, const wxString& format) {
            if (n > 0)
                counts += (counts.empty() ? wxString() : wxString(wxS(", "))) + wxString::Format(format, n);
        };
        part(said.lost.size(), _("%zu cut short and lost"));
        if (!said.notDownloaded.empty())
            part(said.notDownloaded.size(),
                 wxPLURAL("%zu movie not downloaded (still on the camera's memory card)",
                          "%zu movies not downloaded (still on the camera's memory card)", said.notDownloaded.size()));
        if (!said.pages.empty())
            part(said.pages.size(), wxPLURAL("%zu page left on its way to the printer",
                                             "%zu pages left on their way to the printer", said.pages.size()));
        part(said.uncertain.size(), _("%zu RAW kept that may be cut short"));
        part(said.kept.size(), _("%zu kept whole"));
        line = _("Files interrupted when the program last stopped: ") + counts;
    }
    // Each part after the counts, with how many files it tells.
    std::vector<std::pair<wxString, size_t>> parts;
    for (const std::vector<wxString>* lines : {&said.lost, &said.notDownloaded})
        for (const wxString& text : *lines)
            parts.emplace_back(text, 1);
    if (!said.pages.empty())
        parts.emplace_back(PagesLeftText(said.pages), said.pages.size());
    for (const std::vector<wxString>* lines : {&said.uncertain, &said.kept})
        for (const wxString& text : *lines)
            parts.emplace_back(text, 1);
    size_t named = 0;
    size_t more = 0;
    for (const auto& part : parts) {
        if (named++ < most)
            line += (line.empty() ? wxString() : wxString(wxS(" - "))) + part.first;
        else
            more += part.second;
    }
    if (more > 0)
        line += (line.empty() ? wxString() : wxString(wxS(" - "))) + wxString::Format(_("and %zu more"), more);
    return line;
}
