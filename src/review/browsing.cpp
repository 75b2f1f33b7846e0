/*
 * Functions behind browsing, renaming, deleting and the preview window that touch no window. They
 * give the order a browse step tries entries, the status and caption texts, the checks of a typed
 * file name, and the preview's size and pan limits. The file system is reached only through the
 * `exists` callback of CheckNewName, so each function can run alone in a test.
 */
#include "review/browsing.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

std::vector<int> BrowseOrder(int position, int count, int step)
{
    std::vector<int> order;
    if (count <= 0)
        return order;
    // With position 7, count 5 and step 1, start is 4 and the result is 4, 3, 2, 1, 0. With
    // position 2 and step -1, the result is 2, 1, 0, 3, 4.
    const int start = std::min(std::max(position, 0), count - 1);
    const int forward = step < 0 ? -1 : 1;
    for (int i = start; i >= 0 && i < count; i += forward)
        order.push_back(i);
    // This loop starts one place past `start` in the other direction, so the clamped position is
    // not listed twice.
    for (int i = start - forward; i >= 0 && i < count; i -= forward)
        order.push_back(i);
    return order;
}

wxString BrowseStatusText(int position, int count, const wxString& path, const wxString& summary)
{
    // The path is appended after the numbers are filled in: it is no format.
    wxString text = wxString::Format(_("Image %d of %d: "), position + 1, count) + path;
    if (!summary.empty())
        text += _(" - ") + summary;
    return text;
}

wxString CannotReadText(const wxString& path)
{
    return _("Cannot read ") + path;
}

wxString SkippedStatusText(const wxString& unreadablePath, const wxString& shownStatus)
{
    return CannotReadText(unreadablePath) + _("; ") + shownStatus;
}

wxString CaptionText(bool pictureHeld, int currentImage, int count, const wxString& path)
{
    // This caption is not put through the translation lookup.
    if (!pictureHeld)
        return wxS("Calvexa for Mac");
    // A picture whose index lies outside the list gets the "Preview" caption.
    if (currentImage >= 0 && currentImage < count)
        return wxString::Format(_("[%d of %d]: "), currentImage + 1, count) +
               wxFileName(path).GetFullName();
    return _("Preview");
}

wxString DeleteQuestionText(const wxString& path)
{
    return _("Are you sure you wish to delete:\n") + path;
}

wxString DeleteErrorText(const wxString& path)
{
    return _("Error deleting") + path;
}

wxString RenameRefusalText(RenameRefusal refusal)
{
    switch (refusal) {
    // None, like any value outside the enum, falls through to the empty text after the switch.
    case RenameRefusal::None:
        break;
    case RenameRefusal::InvalidName:
        return _("Please enter a valid file name");
    case RenameRefusal::Slash:
        return _("Filename must not contain / characters");
    case RenameRefusal::ExtensionChanged:
        return _("The file extension must not be changed");
    case RenameRefusal::TargetExists:
        return _("Cannot rename file. A file of the same name already exists");
    }
    return wxString();
}

RenamePath SplitRenamePath(const wxString& path)
{
    RenamePath parts;
    wxFileName::SplitPath(path, &parts.folder, &parts.name, &parts.extension, wxPATH_NATIVE);
    return parts;
}

wxString OfferedName(const RenamePath& file)
{
    return file.name + _(".") + file.extension;
}

namespace {

bool HoldsControlCharacter(const wxString& text)
{
    // Characters below 0x20 and DEL (0x7F) count as control characters.
    for (wxUniChar c : text)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F)
            return true;
    return false;
}

}  // namespace

RenameRefusal CheckNewName(const RenamePath& file, const wxString& typed,
                           const std::function<bool(const wxString& path)>& exists,
                           wxString& newPath)
{
    // Such names would leave the folder, hide the file or make a name the
    // file system cannot show.
    if (typed.empty() || typed == wxS(".") || typed == wxS("..") || HoldsControlCharacter(typed))
        return RenameRefusal::InvalidName;

    const wxString slash = _("/");
    wxString typedExtension;
    // The extension is taken from the would-be full path: "Party.jpg" gives "jpg", while "Party"
    // and "Party." give none.
    wxFileName::SplitPath(file.folder + slash + typed, nullptr, nullptr, &typedExtension,
                          wxPATH_NATIVE);
    if (typed.Contains(slash))
        return RenameRefusal::Slash;
    // ".jpg" would become the hidden file ".jpg.jpg".
    if (typed.StartsWith(wxS(".")))
        return RenameRefusal::InvalidName;
    // Case is ignored, so "a.jpg" is accepted for a ".JPG" file and keeps the typed case.
    if (!typedExtension.empty() && !typedExtension.IsSameAs(file.extension, false))
        return RenameRefusal::ExtensionChanged;

    wxString name = typed;
    // A name typed without an extension keeps the file's own.
    if (typedExtension.empty() && !file.extension.empty()) {
        // "Party." gains only the extension, so it becomes "Party.JPG" and not "Party..JPG".
        if (!name.EndsWith(wxS(".")))
            name += wxS(".");
        name += file.extension;
    }
    const wxString target = file.folder + slash + name;
    // `exists` is asked only after every other check has passed; `newPath` is left untouched on
    // any refusal.
    if (exists(target))
        return RenameRefusal::TargetExists;
    newPath = target;
    return RenameRefusal::None;
}

bool ImagePreviewSizeAllowed(int width, int height)
{
    // The 64-bit product cannot overflow for sides up to 32767. A 20000×10000 picture, 200000000
    // pixels, is refused even though each side fits.
    return width > 0 && height > 0 && width <= kImagePreviewMaxSide &&
           height <= kImagePreviewMaxSide &&
           std::uint64_t(width) * std::uint64_t(height) <= kImagePreviewMaxPixels;
}

wxPoint PanViewStart(const wxPoint& viewStartAtPress, const wxPoint& pressScreen,
                     const wxPoint& nowScreen)
{
    // With the view start at (100,50), the press at (400,300) and the pointer now at (420,280),
    // the result is (80,70). A drag to the right moves the view start left, and each coordinate
    // stops at 0.
    const wxPoint to = viewStartAtPress + pressScreen - nowScreen;
    return wxPoint(std::max(to.x, 0), std::max(to.y, 0));
}
