/*
 * Decides whether photobooth mode may start and gets its screen images folder ready.
 * CheckPhotoboothEntry tests the camera settings in a fixed order and names the first refusal, and
 * PhotoboothRefusalMessage turns that refusal into text. The warning functions spot kiosks where
 * guests cannot start a session or answer print confirmation by touch. ScreenFileStateOf and
 * CheckBoothScreens sort the expected screen images into missing, usable and unusable.
 * PrepareBoothFolder then makes the folder and placeholder screens through the callbacks in
 * BoothFolderActions, asking first unless the start runs by itself. KioskFailureParts keeps a
 * short list of one-line reasons, and KioskLineJoined joins them into sentences.
 */
#include "photobooth/photobooth_entry.h"

#include "imaging/safe_save.h"
#include "photobooth_settings/photobooth_choices.h"
#include "touchscreen/touch_action.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The camera's exposure modes that live view in the photobooth works with.
constexpr unsigned kModeManual = 3;

}  // namespace

// None and AlreadyOpen both give an empty string, so there is no text to show for them.
wxString PhotoboothRefusalMessage(PhotoboothRefusal refusal)
{
    switch (refusal) {
    case PhotoboothRefusal::NotConnected:
        return _("Please connect to the camera before\nselecting photobooth shooting");
    case PhotoboothRefusal::RawQuality:
        return _("Shooting in raw mode is not supported for photobooth shooting.\nPlease select a JPEG image size/quality.");
    case PhotoboothRefusal::AutoBracket:
        return _("Auto-bracketing is not supported for photobooth shooting.");
    case PhotoboothRefusal::CameraCardOnly:
        return _("Saving images to the camera's memory card only is not supported for photobooth shooting.");
    case PhotoboothRefusal::MirrorLockup:
        return _("Mirror lockup is not supported for photobooth shooting.");
    case PhotoboothRefusal::Bulb:
        return _("BULB exposure mode is not supported for photobooth shooting.");
    case PhotoboothRefusal::FlashNeedsManual:
        return _("Exposure mode must be set to M when using external flash mode");
    case PhotoboothRefusal::LiveViewNeedsCreative:
        return _("Exposure mode must be set to P, Tv, Av or M to use live view in photobooth mode");
    case PhotoboothRefusal::None:
    case PhotoboothRefusal::AlreadyOpen:
        break;
    }
    return wxString();
}

// Only the first failing test counts: a disconnected camera set to raw quality is refused as
// NotConnected and never as RawQuality.
PhotoboothEntryCheck CheckPhotoboothEntry(const PhotoboothEntryInput& in)
{
    PhotoboothEntryCheck check;
    // Returns a copy of `check` with the refusal set. exposureModeChecked is set only later, so it
    // stays false for every refusal made before the exposure mode step.
    auto refuse = [&check](PhotoboothRefusal refusal) {
        check.refusal = refusal;
        return check;
    };
    if (!in.connected)
        return refuse(PhotoboothRefusal::NotConnected);
    if (in.fullScreenOpen)
        return refuse(PhotoboothRefusal::AlreadyOpen);
    // This is a substring test on the lowercased label against the translated "raw", and it runs
    // only while a size/quality entry is selected.
    if (in.sizeQualitySelected && in.sizeQualityLabel.Lower().Contains(_("raw")))
        return refuse(PhotoboothRefusal::RawQuality);
    if (in.autoBracket)
        return refuse(PhotoboothRefusal::AutoBracket);
    // A storeImage value of 2 is refused as CameraCardOnly. Every other value passes this test.
    if (in.storeImage == 2)
        return refuse(PhotoboothRefusal::CameraCardOnly);
    // mirrorLockupOn is a callback. When it is empty, this test is skipped.
    if (in.mirrorLockupOn && in.mirrorLockupOn())
        return refuse(PhotoboothRefusal::MirrorLockup);

    // Bulb may run only when live view, external flash and an open session are all present
    // together.
    const bool liveViewFlash = in.liveView && in.externalFlash && in.sessionOpen;
    // Bulb is detected either from the selected Tv label beginning with the translated "bulb", or
    // from the camera's own bulb flag.
    const bool bulb = (in.tvFirstSelected && in.tvFirstLabel.Lower().StartsWith(_("bulb"))) || in.cameraBulbMode;
    if (bulb && !liveViewFlash)
        return refuse(PhotoboothRefusal::Bulb);

    // This is set before the mode is read, so it shows the step was reached even when the read
    // fails. In that case manualMode stays false.
    check.exposureModeChecked = true;
    unsigned mode = 0;
    // When the reader is empty or fails, no mode rule applies and the entry passes.
    if (in.readExposureMode && in.readExposureMode(mode)) {
        check.manualMode = mode == kModeManual;
        // Worked cases: mode 3 with flash passes; mode 1 with flash is refused as
        // FlashNeedsManual; mode 5 without flash is refused as LiveViewNeedsCreative; modes 0 to 3
        // without flash pass.
        if (in.liveView && in.sessionOpen) {
            if (in.externalFlash && mode != kModeManual)
                return refuse(PhotoboothRefusal::FlashNeedsManual);
            if (!in.externalFlash && mode > kModeManual)
                return refuse(PhotoboothRefusal::LiveViewNeedsCreative);
        }
    }
    return check;
}

// No warning is given when confirmation is off or the trigger is keyboard-only. Otherwise one
// answering area is enough. An area of zero or negative width or height counts as absent.
wxString ConfirmationUnanswerableWarning(const ConfirmationAnswerInput& in)
{
    if (!in.confirmPrinting || in.trigger == TRIGGER_KEYBOARD_ONLY)
        return wxString();
    for (const TouchArea& area : in.areas) {
        // The range test accepts every action value from TOUCH_COPIES_1 to TOUCH_COPIES_5.
        const bool answers = area.m_action == TOUCH_CONFIRM_PRINTING || area.m_action == TOUCH_CANCEL_PRINTING ||
                             (area.m_action >= TOUCH_COPIES_1 && area.m_action <= TOUCH_COPIES_5);
        if (answers && area.m_rect.width > 0 && area.m_rect.height > 0)
            return wxString();
    }
    wxString warning = _("WARNING: Print confirmation is on, but no touch area prints, chooses copies or "
                         "cancels on the confirmation screen.\nGuests can answer it only with the keyboard");
    // The clause is added only for a positive timeout. For example, 30 adds ", or wait 30 seconds
    // for it to time out".
    if (in.timeoutSeconds > 0)
        warning += wxString::Format(_(", or wait %d seconds for it to time out"), in.timeoutSeconds);
    return warning + _(".\n\nAdd Confirm printing and Cancel printing touch areas in the touchscreen settings.");
}

wxString TouchStartUnreachableWarning(const ConfirmationAnswerInput& in)
{
    // Only the touchscreen trigger is checked. Any other trigger gives an empty string.
    if (in.trigger != TRIGGER_TOUCHSCREEN)
        return wxString();
    for (const TouchArea& area : in.areas) {
        const bool starts = area.m_action == TOUCH_START_PHOTOBOOTH || area.m_action == TOUCH_BW_START ||
                            area.m_action == TOUCH_COLOR_START;
        if (starts && area.m_rect.width > 0 && area.m_rect.height > 0)
            return wxString();
    }
    return _("WARNING: Guests start a session by the touch areas, but no touch area starts one.\n"
             "Guests can start it only with the keyboard.\n\nAdd a Start photobooth touch area in the "
             "touchscreen settings.");
}

wxString KioskUnanswerableWarning(const ConfirmationAnswerInput& in)
{
    // The start warning comes first. A blank line is put between the two warnings only when both
    // are present.
    wxString warning = TouchStartUnreachableWarning(in);
    const wxString confirmation = ConfirmationUnanswerableWarning(in);
    if (!warning.empty() && !confirmation.empty())
        warning += wxS("\n\n");
    return warning + confirmation;
}

// Only the first line of each warning is kept, meaning the paragraphs starting with the translated
// "WARNING:". They are joined by single spaces, and the advice lines are dropped.
wxString KioskUnanswerableLine(const ConfirmationAnswerInput& in)
{
    wxString line;
    for (const wxString& paragraph : wxSplit(KioskUnanswerableWarning(in), '\n'))
        if (paragraph.StartsWith(_("WARNING:")))
            line += (line.empty() ? wxString() : wxString(wxS(" "))) + paragraph;
    return line;
}

// Four fixed screens are offered, then one per shot named 1.jpg to N.jpg. A shots value of zero or
// less gives only the four. Each missing screen's line starts with a newline, so the question
// lists one per line.
std::vector<BoothScreen> MissingBoothScreens(const wxString& folder, int shots,
                                             const std::function<bool(const wxString&)>& fileExists)
{
    std::vector<BoothScreen> missing;
    const wxString separator = _("/");
    auto offer = [&](const wxString& name, const wxString& description) {
        const wxString path = folder + separator + name;
        if (!fileExists(path))
            missing.push_back(BoothScreen{path, wxS("\n") + name + _(" - ") + description, description});
    };
    offer(_("ready.jpg"), _("displayed when the photobooth is ready"));
    offer(_("taking.jpg"), _("displayed just before taking each shot"));
    offer(_("processing.jpg"), _("displayed while preparing images for printing"));
    offer(_("camera_not_connected.jpg"), _("displayed when camera is not connected"));
    for (int n = 1; n <= shots; ++n)
        offer(wxString::Format(_("%d.jpg"), n),
              wxString::Format(_("displayed during countdown before taking photo %d"), n));
    return missing;
}

// lstat is used so that a link is seen as a link. A missing path, or a path whose parent is not a
// folder, leaves the state as default-constructed. Any other failure gives Unreadable with the
// system's text.
ScreenFileState ScreenFileStateOf(const wxString& path)
{
    ScreenFileState state;
    const wxCharBuffer name = path.fn_str();
    struct stat entry;
    if (lstat(name, &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return state;
        state.kind = ScreenFileKind::Unreadable;
        state.why = wxString(std::strerror(errno));
        return state;
    }
    // The target starts as the entry itself, so anything that is not a link is judged by its own
    // mode.
    struct stat target = entry;
    // A link is what it leads to; a link that leads nowhere is there all the
    // same, and is not written over.
    if (S_ISLNK(entry.st_mode) && stat(name, &target) != 0) {
        state.kind = ScreenFileKind::OtherKind;
        return state;
    }
    if (S_ISFIFO(target.st_mode))
        state.kind = ScreenFileKind::NamedPipe;
    else if (S_ISDIR(target.st_mode))
        state.kind = ScreenFileKind::Folder;
    else if (!S_ISREG(target.st_mode))
        state.kind = ScreenFileKind::OtherKind;
    else if (access(name, R_OK) != 0) {
        state.kind = ScreenFileKind::Unreadable;
        state.why = wxString(std::strerror(errno));
    } else
        state.kind = ScreenFileKind::Usable;
    return state;
}

// Because `listed` always answers false, MissingBoothScreens returns every expected screen. Each
// one is then sorted by stateOf: missing ones and unusable ones are kept, and usable ones are
// dropped.
BoothScreenCheck CheckBoothScreens(const wxString& folder, int shots,
                                   const std::function<ScreenFileState(const wxString&)>& stateOf)
{
    BoothScreenCheck check;
    auto listed = [](const wxString&) { return false; };
    for (BoothScreen& screen : MissingBoothScreens(folder, shots, listed)) {
        const ScreenFileState state = stateOf(screen.path);
        if (state.kind == ScreenFileKind::Missing)
            check.missing.push_back(std::move(screen));
        else if (state.kind != ScreenFileKind::Usable)
            check.unusable.push_back(UnusableScreen{screen.path, state});
    }
    return check;
}

// Missing and Usable skip to the next screen, so no separator is added for them. An empty or
// all-usable list gives an empty message.
wxString UnusableScreensMessage(const std::vector<UnusableScreen>& screens, const wxString& separator)
{
    wxString message;
    for (const UnusableScreen& screen : screens) {
        const wxString& path = screen.path;
        wxString sentence;
        switch (screen.state.kind) {
        case ScreenFileKind::NamedPipe:
            sentence = wxString::Format(_("The screen image %s is a named pipe, not a picture file: it is left "
                                          "as it is."),
                                        path);
            break;
        case ScreenFileKind::Folder:
            sentence = wxString::Format(_("The screen image %s is a folder, not a picture file: it is left as "
                                          "it is."),
                                        path);
            break;
        case ScreenFileKind::OtherKind:
            sentence = wxString::Format(_("The screen image %s is not a regular file (a device, a socket or a "
                                          "link to nothing): it is left as it is."),
                                        path);
            break;
        case ScreenFileKind::Unreadable:
            sentence = wxString::Format(_("The screen image %s cannot be read (%s): it is left as it is."), path,
                                        screen.state.why);
            break;
        case ScreenFileKind::Missing:
        case ScreenFileKind::Usable:
            continue;
        }
        if (!message.empty())
            message += separator;
        message += sentence;
    }
    return message;
}

// A start that runs by itself asks nothing and reports what it made in `said`. Otherwise a "no" to
// either question returns with run false and nothing said. After makeFolder, the folder's presence
// is tested again, and `error` only words the failure message.
BoothFolderOutcome PrepareBoothFolder(const wxString& folder, int shots, EntryStart start,
                                      const BoothFolderActions& actions)
{
    BoothFolderOutcome outcome;
    const bool byItself = start == EntryStart::ByItself;
    if (!actions.folderExists(folder)) {
        if (!byItself && !actions.ask(CreateFolderQuestion(folder)))
            return outcome;
        const int error = actions.makeFolder(folder);
        if (!actions.folderExists(folder)) {
            outcome.said.push_back(CreateFolderFailedMessage(folder, error));
            return outcome;
        }
        if (byItself)
            outcome.said.push_back(_("The photobooth images folder was not there and has been made: ") + folder);
    }

    // The screens are checked only once the folder exists.
    const BoothScreenCheck check = CheckBoothScreens(folder, shots, actions.screenState);
    if (!check.missing.empty()) {
        if (!byItself && !actions.ask(GenerateScreensQuestion(folder, check.missing)))
            return outcome;
        std::vector<wxString> failed;
        wxString made;
        const wxString separator = _("/");
        for (const BoothScreen& screen : check.missing) {
            // Something may have come meanwhile: only a screen still missing
            // is written.
            if (actions.screenState(screen.path).kind != ScreenFileKind::Missing)
                continue;
            wxString error;
            if (!actions.writeScreen(screen, &error)) {
                // When writeScreen gives no text, a generic write error for that path is used
                // instead.
                failed.push_back(error.empty() ? WriteErrorText(screen.path, 0) : error);
                continue;
            }
            // Only file names are collected here, such as "ready.jpg, 1.jpg". The separator used
            // is the first character of the translated "/".
            made += (made.empty() ? wxString() : wxString(wxS(", "))) + screen.path.AfterLast(separator[0]);
        }
        // The placeholder notice is given only when the start runs by itself. On an asked start,
        // the user has already agreed to the writes.
        if (byItself && !made.empty())
            outcome.said.push_back(wxString::Format(_("Screen images were missing in %s; placeholders have been "
                                                      "made: %s."),
                                                    folder, made));
        // The mode runs without the screens that could not be written.
        if (!failed.empty())
            outcome.said.push_back(ScreenWriteFailedMessage(failed));
    }
    // Unusable screens are reported but do not stop the mode. Every path that reaches this point
    // sets run to true, even when writes failed.
    if (!check.unusable.empty())
        outcome.said.push_back(UnusableScreensMessage(check.unusable));
    for (const UnusableScreen& screen : check.unusable)
        outcome.unusableScreens.push_back(screen.path);
    outcome.run = true;
    return outcome;
}

// Newlines become spaces and both ends are trimmed, so a reason spread over several lines fits on
// one line after the prefix.
wxString BoothNotStartedLine(const wxString& reason)
{
    wxString line = reason;
    line.Replace(wxS("\n"), wxS(" "));
    line.Trim().Trim(false);
    return _("Photobooth mode did not start: ") + line;
}

// A period is added only when the first text does not end in ".", "!" or "?". For example, "Camera
// lost" and "Printer off" give "Camera lost. Printer off". When either text is empty, the other is
// returned alone.
wxString KioskLineJoined(const wxString& line, const wxString& more)
{
    const auto flat = [](const wxString& text) {
        wxString one = text;
        one.Replace(wxS("\n"), wxS(" "));
        return one.Trim().Trim(false);
    };
    wxString joined = flat(line);
    const wxString next = flat(more);
    if (joined.empty() || next.empty())
        return joined + next;
    const wxUniChar last = joined.Last();
    if (last != '.' && last != '!' && last != '?')
        joined += wxS(".");
    return joined + wxS(" ") + next;
}

namespace {

wxString OneKioskLine(const wxString& text)
{
    wxString one = text;
    one.Replace(wxS("\n"), wxS(" "));
    return one.Trim().Trim(false);
}

} // namespace

// The reason is refused when it is empty or already a substring of a held part. A new part that
// contains an older one is still added. At most kKept parts are held, and the oldest is dropped
// first.
bool KioskFailureParts::Add(const wxString& reason)
{
    const wxString part = OneKioskLine(reason);
    // A part that another holds (a start notice joins several) is on the
    // line already.
    if (part.empty()
        || std::any_of(m_parts.begin(), m_parts.end(), [&part](const wxString& p) { return p.Contains(part); }))
        return false;
    m_parts.push_back(part);
    if (m_parts.size() > kKept)
        m_parts.erase(m_parts.begin());
    return true;
}

// An empty or blank notice leaves the list empty.
void KioskFailureParts::Replace(const wxString& notice)
{
    m_parts.clear();
    Add(notice);
}

// Unlike Add, this needs an exact match after flattening. A reason held only inside a joined
// notice is not removed.
bool KioskFailureParts::Remove(const wxString& reason)
{
    const wxString part = OneKioskLine(reason);
    const auto at = std::find(m_parts.begin(), m_parts.end(), part);
    if (part.empty() || at == m_parts.end())
        return false;
    m_parts.erase(at);
    return true;
}

// Each part is joined through KioskLineJoined, so every part but the last ends as a sentence.
wxString KioskFailureParts::Line() const
{
    wxString line;
    for (const wxString& part : m_parts)
        line = KioskLineJoined(line, part);
    return line;
}

wxString CreateFolderQuestion(const wxString& folder)
{
    return _("ERROR: Photobooth images directory not found:\n") + folder + _("\n\nDo you wish to create it now?");
}

wxString CreateFolderFailedMessage(const wxString& folder, int error)
{
    return _("ERROR: unable to create photobooth images directory:\n") + folder + SystemReason(error);
}

wxString GenerateScreensQuestion(const wxString& folder, const std::vector<BoothScreen>& missing)
{
    wxString list;
    for (const BoothScreen& screen : missing)
        list += screen.line;
    return _("WARNING: The following screen images are missing from the\nphotobooth images folder\n(") + folder +
           _("):") + list + _("\n\nDo you wish to create the screen images automatically?");
}

wxString ScreenWriteFailedMessage(const std::vector<wxString>& errors)
{
    wxString message;
    for (const wxString& error : errors) {
        if (!message.empty())
            message += wxS("\n");
        message += error;
    }
    return message;
}

bool SaveScreenJpeg(wxImage& image, const wxString& path, wxString* error)
{
    wxMemoryOutputStream jpeg;
    bool encoded = false;
    {
        // A failure is reported once, by the caller.
        wxLogNull quiet;
        encoded = image.IsOk() && image.SaveFile(jpeg, wxBITMAP_TYPE_JPEG);
    }
    // An encoding failure has no system error number, so the text uses 0. Only encoded bytes ever
    // reach SaveFileAtomically.
    if (!encoded) {
        if (error)
            *error = WriteErrorText(path, 0);
        return false;
    }
    const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
    return SaveFileAtomically(path, buffer->GetBufferStart(), buffer->GetIntPosition(), error);
}

// With integer division, height 1080 and lineHeight 40 give 1080 - 60 = 1020. The second line then
// sits at 980.
int PlaceholderFirstLineY(int height, int lineHeight)
{
    return height - (3 * lineHeight) / 2;
}

int PlaceholderSecondLineY(int height, int lineHeight)
{
    return PlaceholderFirstLineY(height, lineHeight) - lineHeight;
}

wxString PlaceholderFirstLine(const wxString& path, const wxString& description)
{
    return path + _(" - ") + description;
}

// The width and height given are put into the text as they are, as the screen size the replacement
// should have.
wxString PlaceholderSecondLine(int width, int height)
{
    return wxString::Format(
        _("Please replace this image with your own screen design (screen size: %d x %d pixels)"), width, height);
}
