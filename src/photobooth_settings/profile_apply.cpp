/*
 * Loads a photobooth profile into the running booth and supplies the checks it relies on.
 * LoadProfileLive reads the file through the cache into a copy of the window's settings and checks
 * the profile's folder. It then applies the copy to the window and drives the steps object in
 * order: notices, countdown screens, shutter entry, screen reset, live view and finally the ready
 * screen. The slot expansion, load permission, shutter choice and folder check take plain values,
 * so each can be used apart from a live booth.
 */
#include "photobooth_settings/profile_apply.h"

#include "app/settings.h"
#include "camera/file_naming.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth_settings/live_view_room.h"
#include "photobooth_settings/profile_bindings.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

// Uses the last path component of the image folder as the sub-folder. For example,
// "/home/booth/party/" loses its trailing slash, its last slash is at index 11, and the sub-folder
// is "party". A path with no slash, or with only a leading one such as "/party", is used whole.
wxString ExpandProfileSlot(const wxString& slot, const wxString& photoboothImageDir)
{
    wxString sub = photoboothImageDir;
    sub.Trim(true);
    if (sub.EndsWith("/"))
        sub.RemoveLast();
    const size_t slash = sub.rfind('/');
    if (slash != wxString::npos && slash > 0)
        sub = sub.substr(slash + 1);
    wxString path = slot;
    path.Replace(_("{photoboothSubDir}"), sub);
    path.Replace(_("{photoboothDir}"), photoboothImageDir);
    return path;
}

// The shot count must be negative, so a count of zero still blocks a load.
bool ProfileLoadAllowed(bool busy, int shotsRemaining, bool photoboothMode)
{
    return !busy && shotsRemaining < 0 && photoboothMode;
}

// Gives -1 for no selection. In external flash mode only entry 0 can be chosen, and only when its
// label is "bulb" in any case. Otherwise the saved index is used if it is in range, so a saved 5
// with 4 entries gives -1.
int ProfileShutterEntry(bool externalFlashMode, int savedTv, int entryCount,
                        const wxString& firstEntryLabel)
{
    if (entryCount <= 0)
        return -1;
    if (externalFlashMode)
        return firstEntryLabel.IsSameAs(_("bulb"), false) ? 0 : -1;
    return savedTv >= 0 && savedTv < entryCount ? savedTv : -1;
}

// Answers empty only when the expanded folder is a directory holding ready.jpg; every other case
// gets a message naming what was found.
wxString ProfileFolderProblem(const wxString& folder)
{
    const wxString expanded = ExpandFolder(folder);
    struct stat info;
    if (expanded.empty() || ::stat(expanded.fn_str(), &info) != 0) {
        // errno is read straight after stat, before any other call can change it.
        if (expanded.empty() || errno == ENOENT || errno == ENOTDIR)
            return _("The profile's photobooth folder does not exist: ") + expanded;
        return wxString::Format(_("The profile's photobooth folder cannot be reached (%s): %s"),
                                wxString(std::strerror(errno)), expanded);
    }
    // Said as what is there, so that the operator looks for the right fault.
    if (S_ISREG(info.st_mode))
        return _("The profile's photobooth folder is a file, not a folder: ") + expanded;
    if (S_ISFIFO(info.st_mode))
        return _("The profile's photobooth folder is a named pipe, not a folder: ") + expanded;
    if (!S_ISDIR(info.st_mode))
        return _("The profile's photobooth folder is not a folder (a device or a socket): ") + expanded;
    const wxString ready = expanded + _("/ready.jpg");
    if (wxFileName::FileExists(ready))
        return wxString();
    // Reached only when FileExists says no, to tell the operator why the ready screen cannot be
    // used.
    const ScreenFileState state = ScreenFileStateOf(ready);
    switch (state.kind) {
    case ScreenFileKind::NamedPipe:
        return wxString::Format(_("The profile's ready screen %s is a named pipe, not a picture file"), ready);
    case ScreenFileKind::Folder:
        return wxString::Format(_("The profile's ready screen %s is a folder, not a picture file"), ready);
    case ScreenFileKind::OtherKind:
        return wxString::Format(
            _("The profile's ready screen %s is not a regular file (a device, a socket or a link to nothing)"),
            ready);
    case ScreenFileKind::Unreadable:
        return wxString::Format(_("The profile's ready screen %s cannot be read (%s)"), ready, state.why);
    // Missing and Usable both fall through to the general "no ready.jpg" message.
    case ScreenFileKind::Missing:
    case ScreenFileKind::Usable:
        break;
    }
    return _("The profile's photobooth folder has no ready.jpg: ") + expanded;
}

namespace {

// The changes one line of the kiosk can show legibly.

}  // namespace

// The timeout comes from the shared print-preview static, not from the window.
ConfirmationAnswerInput KioskAnswersOf(const CalvexaSettings& window)
{
    ConfirmationAnswerInput answers;
    answers.confirmPrinting = window.m_photoboothConfirmPrinting;
    answers.trigger = window.m_photoboothUseMouseToTrigger;
    answers.timeoutSeconds = ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout;
    answers.areas = window.m_photoboothTouchscreenButtons;
    return answers;
}

// Returns false and leaves the window's settings as they were when the file cannot be read.
// Otherwise it applies the profile and resets the screen, then returns true.
bool LoadProfileLive(const wxString& path, CalvexaSettings& window, int savedTv,
                     ProfileLiveSteps& steps, ProfileReadCache& cache)
{
    PhotoboothSettings settings = PhotoboothSettingsOf(window);
    wxString reason;
    HeldValues held;
    bool fresh = true;
    const ProfileReadResult result = cache.Read(path, settings, &reason, &held, &fresh);
    if (result != PROFILE_READ_OK) {
        // No box over the kiosk: it goes on with the settings it had, and
        // says what guests cannot answer with them as a read profile would.
        const wxString error = PhotoboothProfileErrorText(result, path, reason);
        const ConfirmationAnswerInput answers = KioskAnswersOf(window);
        // The error serves as both the full text and the kiosk line.
        std::vector<ProfileNotice> notices{{error, error}};
        if (!KioskUnanswerableLine(answers).empty())
            notices.push_back({KioskUnanswerableWarning(answers), KioskUnanswerableLine(answers)});
        steps.Notice(notices);
        return false;
    }
    // The kiosk has one line: each notice in brief there, whole on stderr.
    std::vector<ProfileNotice> notices;
    const auto add = [&](const wxString& text, const wxString& shortText) {
        if (!text.empty())
            notices.push_back({text, shortText});
    };
    // Told when the file is read, not at every return to ready.
    if (fresh)
        add(held.Text(path), held.Text(path, HeldValues::kOnTheKiosk));
    const wxString folderProblem = ProfileFolderProblem(settings.m_photoboothImageDir);
    // A folder that fails the check is replaced by the booth's current one before applying, so the
    // rest of the profile still takes effect.
    if (!folderProblem.empty())
        settings.m_photoboothImageDir = window.m_photoboothImageDir;
    // Taken before applying, so the comparison below sees the old count.
    const int shotsBefore = window.m_numberOfPhotoboothImages;
    ApplyPhotoboothSettings(settings, window);
    if (!folderProblem.empty()) {
        const wxString text = folderProblem + _(". The booth keeps its folder ") +
                              ExpandFolder(window.m_photoboothImageDir) + _(".");
        add(text, text);
    }
    // More photos need more countdown screens than the booth started with.
    if (window.m_numberOfPhotoboothImages > shotsBefore) {
        for (const wxString& said :
             steps.PrepareScreens(ExpandFolder(window.m_photoboothImageDir), window.m_numberOfPhotoboothImages))
            add(said, said);
    }
    const ConfirmationAnswerInput answers = KioskAnswersOf(window);
    add(KioskUnanswerableWarning(answers), KioskUnanswerableLine(answers));
    if (!notices.empty())
        steps.Notice(notices);

    const int entries = steps.TvEntryCount();
    const int tv = ProfileShutterEntry(window.m_photoboothExternalFlashMode, savedTv, entries,
                                       entries > 0 ? steps.TvEntryLabel(0) : wxString());
    if (tv >= 0)
        steps.SelectTv(tv);
    // The live view height is limited so the view stays clear of the touchscreen areas.
    steps.ResetScreen(window.m_photoboothMirrorLiveView,
                      LiveViewHeightClearOfAreas(steps.DisplaySize(), window.m_photoboothEvfMaxHeight,
                                                 window.m_photoboothUseMouseToTrigger,
                                                 window.m_photoboothTouchscreenButtons));
    if (window.m_photoboothEnableLiveView && steps.CameraHasLiveView())
        steps.EvfOn();
    else
        steps.EvfOff();
    // Shown last, after live view has been switched on or off.
    steps.ShowScreen(ExpandFolder(window.m_photoboothImageDir) + _("/ready.jpg"));
    return true;
}
