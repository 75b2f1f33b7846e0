#include "photobooth/page_output.h"

#include "camera/download_leftovers.h"
#include "camera/file_naming.h"
#include "camera/shot_rescue.h"
#include "imaging/safe_save.h"
#include "layouts/page_geometry.h"
#include "photobooth/print_compose.h"
#include "printing/page_names.h"
#include "printing/pages_left_waiting.h"
#include "printing/waiting_folder.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/mstream.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>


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

// Gives the copy written under `temporary` the name `path`, never replacing
// a file. No running copy of the program gives a page another page's name; a
// file that stands there all the same (an earlier run's, or one of a clock
// set back) keeps it, and the copy takes the next name TakePageName gives in
// that folder, `path` changed to it. False with errno set when the rename
// fails otherwise.
bool NameCopy(const wxString& temporary, wxString& path)
{
    const wxString folder = path.BeforeLast('/') + wxS("/");
    for (int attempt = 0; attempt < 100; ++attempt) {
        int error = 0;
        if (RenameWithoutReplacing(temporary, path, &error))
            return true;
        if (error != EEXIST) {
            errno = error;
            return false;
        }
        path = folder + TakePageName(path.AfterLast('/'), folder);
    }
    errno = EEXIST;
    return false;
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
                   wxString* written, const std::function<void(const wxString& file)>& writing)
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
                if (writing)
                    writing(path);
                wxString named = path;
                int writeError = 0;
                if (WriteThroughTemporary(
                        path, bytes, size,
                        [&named](const wxString& temporary) { return NameCopy(temporary, named); }, &writeError,
                        inject)) {
                    if (written)
                        *written = named;
                } else {
                    message = WriteErrorText(path, writeError);
                }
            }
            if (!message.empty()) {
                // Kept like a shot: a new file of the same name in the
                // rescue folder, each failure with the system's reason.
                wxString rescue;
                int rescueError = 0;
                if (writing)
                    writing(RescueFolder() + path.AfterLast('/'));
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

PageOnDisk WritePageToWait(wxImage& page, const wxString& copyPath, const wxString& fileName, wxString* copyError,
                            wxString* error, const SaveFaultInjector& inject, const wxString& photosRecord)
{
    PageOnDisk waiting;
    waiting.size = page.IsOk() ? page.GetSize() : wxSize();
    if (copyError)
        copyError->clear();
    if (error)
        error->clear();
    // The file the record of the page's photos names now; empty while it
    // names none, or could not be written.
    wxString named;
    const auto naming = [&named, &photosRecord, &inject](const wxString& file) {
        named = !photosRecord.empty() && NamePageInRecord(photosRecord, file, inject) ? file : wxString();
    };
    if (!copyPath.empty()) {
        wxString problem;
        wxString written;
        SavePrintCopy(page, copyPath, &problem, inject, &written, naming);
        if (copyError)
            *copyError = problem;
        if (!written.empty()) {
            waiting.path = written;
            // A rescue copy under the next free name.
            if (!named.empty() && named != written)
                naming(written);
            if (!named.empty()) {
                waiting.record = photosRecord;
                return waiting;
            }
            // Without its record the copy is still the page's home; only a
            // restart would not tell it.
            waiting.record = WritePageWaitRecord(PageWaitRecord::Copy, {written});
            RemovePageWaitRecord(photosRecord);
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
    if (!held.empty())
        naming(path);
    if (!held.empty() && WriteNewFile(path, buffer->GetBufferStart(), static_cast<size_t>(buffer->GetIntPosition()),
                                      wxString(), inject, &fault)) {
        waiting.path = path;
        waiting.pageFile = true;
        // The page file is its own record.
        RemovePageWaitRecord(photosRecord);
        return waiting;
    }
    if (error)
        *error = WriteErrorText(path, fault);
    return waiting;
}

bool SavePageCopyOnly(wxImage& page, const wxString& copyPath, wxString* copyError, const SaveFaultInjector& inject,
                      const wxString& photosRecord)
{
    const auto naming = [&photosRecord, &inject](const wxString& file) {
        if (!photosRecord.empty())
            NamePageInRecord(photosRecord, file, inject, NamedPage::CopyOnly);
    };
    const bool saved = SavePrintCopy(page, copyPath, copyError, inject, nullptr, naming);
    RemovePageWaitRecord(photosRecord);
    return saved;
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

namespace {

// A copy's or a page file's temporary file that a killed write left: a whole
// JPEG is renamed to its own name, or the next free one, never over an
// existing file (the name it took returned); anything else is removed
// (`removed` set).
wxString FinishLeftover(const wxString& leftover, bool* removed)
{
    *removed = false;
    if (!IsWholeJpegFile(leftover)) {
        *removed = wxRemoveFile(leftover);
        return wxString();
    }
    // Its own name, or the next free one, never over a file another
    // program took meanwhile.
    wxString path = SaveTargetOf(leftover);
    if (RenameToNewFile(leftover, path))
        return path;
    return wxString();
}

}  // namespace

PrintCopyLeftovers RecoverPrintCopies(const wxString& folder, bool onlyOld)
{
    PrintCopyLeftovers outcome;
    for (const wxString& leftover : SaveLeftoversIn(folder, IsPrintCopyName, onlyOld)) {
        bool removed = false;
        const wxString finished = FinishLeftover(leftover, &removed);
        if (removed)
            outcome.removed.push_back(SaveTargetOf(leftover));
        else if (!finished.empty())
            outcome.finished.push_back(finished);
    }
    return outcome;
}

wxString FinishPageWrite(const wxString& file)
{
    const wxString name = file.AfterLast('/');
    const std::vector<wxString> leftovers =
        SaveLeftoversIn(file.BeforeLast('/') + wxS("/"), [&name](const wxString& target) { return target == name; },
                        false);
    // A write under way decides; only without one is the file itself the
    // page's, written whole.
    if (leftovers.empty())
        return IsWholeJpegFile(file) ? file : wxString();
    wxString whole;
    for (const wxString& leftover : leftovers) {
        bool removed = false;
        const wxString finished = FinishLeftover(leftover, &removed);
        if (!finished.empty())
            whole = finished;
    }
    return whole;
}

LeftoversSaid RecoverPrintCopiesAtStart(const HostSnapshot& host, std::time_t now, std::vector<PageSentLeft>* sent)
{
    // First: a page's record names the copy its page was being written as,
    // and that page is told once, by its record, not as a copy found here.
    std::vector<PageSentLeft> asked;
    LeftoversSaid said = TellPagesLeftWaiting(sent ? *sent : asked);
    if (!asked.empty()) {
        const std::atomic<bool> never{false};
        PutPagesAsked(said.pages, AskPagesLeft(asked, never));
    }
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

    for (const wxString& path : outcome.finished)
        said.kept.push_back(wxString::Format(
            _("A page copy interrupted when the program last stopped was whole and is kept as %s"), path));
    for (const wxString& path : outcome.removed)
        said.lost.push_back(wxString::Format(
            _("A page copy interrupted when the program last stopped was cut short and is lost: %s"), path));
    return SayLeftoverLines(said);
}
