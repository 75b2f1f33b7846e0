// The decisions of browsing, rename, delete and the image preview window
// that need no window: which entries a step tries and in what order, the
// texts of the status line and of the full-screen caption, the checks of a
// typed new file name, and what the preview window shows and how it pans.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The positions a step to `position` tries, in order, in a list of `count`
// entries: the position clamped to the list first, then on in the step's
// direction (`step` below 0 goes towards the first entry, otherwise towards
// the last) to the end of the list, then back from the clamped position the
// other way. Every position appears once; empty for an empty list.
std::vector<int> BrowseOrder(int position, int count, int step);

// Whether `index` is a position of a list of `count` entries.
inline bool IsListPosition(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Status field 0 for entry `position` (0-based) of `count`: "Image 2 of 3: ",
// the path as it is (a "%" in it stays a "%"), then " - " and the exposure
// summary when the file has one.
wxString BrowseStatusText(int position, int count, const wxString& path, const wxString& summary);

// Status field 0 when the file of an entry cannot be read.
wxString CannotReadText(const wxString& path);

// Status field 0 when a step passed over an unreadable entry and shows
// another: the notice, then the shown entry's own BrowseStatusText.
wxString SkippedStatusText(const wxString& unreadablePath, const wxString& shownStatus);

// The line the full-screen viewer paints: "Calvexa for Mac" with no picture,
// "[3 of 5]: IMG_0003.JPG" for a list entry (the file's name without its
// folder), "Preview" for a picture that is no entry.
wxString CaptionText(bool pictureHeld, int currentImage, int count, const wxString& path);

// The delete question and the report of a failed delete.
wxString DeleteQuestionText(const wxString& path);
wxString DeleteErrorText(const wxString& path);

// ----- rename

// Why a typed new name is refused, in the order the checks run.
enum class RenameRefusal {
    None,
    InvalidName,        // empty, starting with ".", or holding a control character
    Slash,              // holds a "/"
    ExtensionChanged,   // another extension than the file's, case ignored
    TargetExists,       // something already exists at the new path
};

// The translated message of a refusal; empty for None.
wxString RenameRefusalText(RenameRefusal refusal);

// The parts of the path of the file being renamed.
struct RenamePath {
    wxString folder;
    wxString name;
    // Without the point; empty when the file has none.
    wxString extension;
};
RenamePath SplitRenamePath(const wxString& path);

// The name offered in the dialog: the file's name with its extension.
wxString OfferedName(const RenamePath& file);

// The checks of a typed name against the file being renamed. On None,
// `newPath` is the full new path: the folder, "/" and the typed name, with
// the file's own extension added when the typed name has none ("Party"
// becomes "Party.JPG"). `exists` answers whether anything is at a path.
RenameRefusal CheckNewName(const RenamePath& file, const wxString& typed,
                           const std::function<bool(const wxString& path)>& exists,
                           wxString& newPath);

// ----- image preview window

// Largest picture side the window shows: the window system cannot make a
// window or a drawable surface any larger.
constexpr int kImagePreviewMaxSide = 32767;
// Largest picture, in pixels, the window decodes for showing.
constexpr std::uint64_t kImagePreviewMaxPixels = 120000000;

// Whether a decoded picture of that size may be shown.
bool ImagePreviewSizeAllowed(int width, int height);

// Where a drag scrolls to: the view start at the press moved against the
// pointer's travel since the press (screen pixels), so the picture follows
// the pointer; never below 0 (the toolkit keeps it below the far end).
wxPoint PanViewStart(const wxPoint& viewStartAtPress, const wxPoint& pressScreen,
                     const wxPoint& nowScreen);
