// What a start makes of the files that writes killed before their rename
// (a power cut, a kill) left under their temporary names in the folders the
// program writes into: whole ones get their names, cut ones go. Window-free.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <ctime>
#include <vector>

struct HostSnapshot;

// Whether the file at `path` is a regular file that holds a whole JPEG, read
// through to the end of its picture (JpegEndReader) whatever its size: one
// cut short by a killed write is not.
bool IsWholeJpegFile(const wxString& path);

// How many date levels DownloadDirectory puts after the chosen folder for
// these settings (one for the dashed form, else one per level chosen).
int DownloadDateLevels(const HostSnapshot& host);

// `today`'s folder and the existing folders of other days beside it: `today`
// ends in "/" and its last `levels` levels are the date as DownloadDirectory
// writes them; every folder whose date levels have the same shape ("2026",
// "12", "2026-12-13": digits where digits are, the rest alike) counts. Newest
// (the highest names) first, at most `limit`, each ending in "/". With no
// levels, `today` alone when it exists.
std::vector<wxString> DayFoldersLike(const wxString& today, int levels, std::size_t limit);

// How many folders of days a start looks into for leftovers: a booth run
// every evening has its last three months, the newest first.
constexpr std::size_t kLeftoverDayFolders = 100;

// What became of the downloads killed before their rename.
struct DownloadLeftovers {
    std::vector<wxString> finished;  // whole, now under these names
    // RAW files kept under these names with the bytes they had: their end
    // cannot be told, so they may be cut short.
    std::vector<wxString> unchecked;
    std::vector<wxString> removed;   // cut short: the names they were meant for
    // Movies cut short: the names they were meant for. Only what was written
    // of them is removed: each is still on the camera's card, and its
    // thumbnail stays.
    std::vector<wxString> moviesRemoved;
};

// Finishes the downloads that a killed write left in `folder` under their
// temporary names: a JPEG or movie thumbnail that is whole (IsWholeJpegFile),
// and a RAW file that has any bytes at all (its end cannot be told from its
// bytes, and a file kept is better than a picture lost), get their own name
// or the next free one, never replacing a file (RenameToNewFile); an empty or
// cut one is removed. A movie's is always cut (it is named once whole): it is
// removed, and its thumbnail, written when the movie was recorded, stays.
// Only the temporary names of the program's own downloads (".JPG", ".CR2",
// ".THM", ".MOV") are touched, none of a write this process is running.
void FinishDownloadLeftovers(const wxString& folder, DownloadLeftovers& outcome);

// A page a run left on its way to the printer, as a start tells it.
struct PageLeft {
    // What became of it before the run ended.
    enum class Fate {
        NotMade,         // not laid out yet: its photos are what is left
        NotSent,         // on disk, never handed to the print server (no job was made for it)
        MayHavePrinted,  // handed to the print server (or not known): it may have printed
        Printed,         // the print server's record says it printed it
        NotPrinted,      // the print server's job for it holds less than all of it, or ended without printing it
        Asking,          // the print server is being asked what became of it
    };
    Fate fate = Fate::NotSent;
    // The line as stderr has it.
    wxString line;
    // The file that keeps it now: the page, its copy, or its first photo.
    wxString where;
};

// What a start said of the files that killed writes left (downloads, page
// copies) and of the pages a run left on their way to the printer, each line
// as stderr has it, by what became of the file.
struct LeftoversSaid {
    std::vector<wxString> kept;       // whole, kept under their names
    std::vector<wxString> uncertain;  // kept with the bytes they had: they may be cut short
    std::vector<wxString> lost;       // cut short and removed
    // Movies whose download was cut short: what was written of them is
    // removed, and they are still on the camera's card.
    std::vector<wxString> notDownloaded;
    // Pages left waiting for the print server or still to be made, run by
    // run, each run's in the order they were made.
    std::vector<PageLeft> pages;

    bool Empty() const
    {
        return kept.empty() && uncertain.empty() && lost.empty() && notDownloaded.empty() && pages.empty();
    }
    // Another start's finding after these.
    void Add(const LeftoversSaid& other);
};

// FinishDownloadLeftovers for the download folders of today and of the
// earlier days these settings name (see DayFoldersLike, at most
// kLeftoverDayFolders; none when tags in the folder setting make it depend on
// each picture), and for the rescue folder. Each leftover is said once
// on stderr ("Calvexa: ..."); the lines are returned as well.
LeftoversSaid FinishDownloadLeftoversAtStart(const HostSnapshot& host, std::time_t now);

// Says each line of `said` once on stderr ("Calvexa: ..."), kept, then
// uncertain, then the pages left, then the movies not downloaded, then lost;
// returns `said`.
LeftoversSaid SayLeftoverLines(const LeftoversSaid& said);

// The one line where the operator looks (the status line, the kiosk's line)
// for what a start found: a loss leads, so that the first row shows it
// however many files were kept, and a movie still to be fetched from the card
// follows it, then the pages left. One file: its line. More: how many were
// lost, not downloaded, pages left, kept with the bytes they had and kept
// whole ("Files interrupted when the program last stopped: 2 cut short and
// lost, 14 kept whole"), then the lost ones' lines, the movies', the pages',
// the uncertain ones' and the kept ones', each after " - ". The pages are
// told by how many there are, what became of them and where they are
// (PagesLeftText), so that the first row never ends inside a list of paths.
// With `most`, at most that many lines follow the counts (the pages count as
// one), then " - and N more" (the kiosk's one line, which stderr backs with
// every line). "" when there was nothing.
wxString LeftoversLine(const LeftoversSaid& said, size_t most = size_t(-1));

// The pages a start found, in one part of a line that leads with how many
// there are and what to do: "3 pages left when the program last stopped: 1
// may have printed, check the printer's queue before printing it again; 2
// were not sent; kept in <their folders>", each fate with how many met it
// ("it" for a page alone), those that may have printed first. Each page's
// own line is stderr's. "" for none.
wxString PagesLeftText(const std::vector<PageLeft>& pages);
