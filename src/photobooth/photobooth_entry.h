// The decisions of entering photobooth mode that need no window: the camera
// states refused, in the order they are checked, with their messages; the
// screens of the photobooth folder that are missing, with the question that
// offers to generate them.
#pragma once

#include <wx/image.h>
#include "touchscreen/touch_area.h"

#include <wx/string.h>

#include <functional>
#include <vector>

// Why photobooth mode is not entered, in the order the checks run.
enum class PhotoboothRefusal {
    None,
    NotConnected,
    AlreadyOpen,            // silently: the command does nothing at all
    RawQuality,
    AutoBracket,
    CameraCardOnly,
    MirrorLockup,
    Bulb,
    FlashNeedsManual,       // external flash with live view outside M
    LiveViewNeedsCreative,  // live view outside P, Tv, Av and M
};

// The translated message of a refusal; "" for None and AlreadyOpen.
wxString PhotoboothRefusalMessage(PhotoboothRefusal refusal);

struct PhotoboothEntryInput {
    bool connected = false;
    bool fullScreenOpen = false;
    // The size/quality choice has a selection, and its label.
    bool sizeQualitySelected = false;
    wxString sizeQualityLabel;
    bool autoBracket = false;
    int storeImage = 1;  // 1 computer, 2 camera only, 3 both
    // Read from the camera only when every earlier check has passed.
    std::function<bool()> mirrorLockupOn;
    // The shutter-speed choice's first label, and whether that entry is selected.
    wxString tvFirstLabel;
    bool tvFirstSelected = false;
    bool cameraBulbMode = false;  // the camera session's bulb flag
    bool liveView = false;        // photobooth live view
    bool externalFlash = false;   // external flash mode
    bool sessionOpen = false;     // the camera's SDK session is open
    // Reads the camera's exposure mode (0 P, 1 Tv, 2 Av, 3 M, higher the
    // other modes); false when the read fails. Asked only when reached.
    std::function<bool(unsigned& mode)> readExposureMode;
};

struct PhotoboothEntryCheck {
    PhotoboothRefusal refusal = PhotoboothRefusal::None;
    // The exposure mode check was reached: the shutter speed kept for the
    // profiles starts again from none ...
    bool exposureModeChecked = false;
    // ... and the camera read M: the current selection is kept.
    bool manualMode = false;
};

// Runs the checks in order; the first that fails is the answer.
PhotoboothEntryCheck CheckPhotoboothEntry(const PhotoboothEntryInput& in);

// ----- the print confirmation

// What the guest has to answer the print confirmation with.
struct ConfirmationAnswerInput {
    bool confirmPrinting = false;  // the page waits for the guest's answer
    int trigger = 0;               // PhotoboothTrigger: 0 keyboard only
    int timeoutSeconds = 0;        // the confirmation's time limit; 0 = none
    TouchAreas areas;
};

// The warning for the operator when a guest who starts sessions by mouse or
// touch finds no touch area on the confirmation that prints, picks copies or
// cancels, so only keys (or the time limit) answer it; "" when the guest can
// answer.
wxString ConfirmationUnanswerableWarning(const ConfirmationAnswerInput& in);

// The warning for the operator when guests start sessions only by touch areas
// and no touch area (with a size) starts one; "" when a tap can start one.
wxString TouchStartUnreachableWarning(const ConfirmationAnswerInput& in);

// Every way in which guests could find the kiosk unanswerable (the two
// warnings above, the start first, blank lines between); "" for none.
wxString KioskUnanswerableWarning(const ConfirmationAnswerInput& in);

// The same for the kiosk's one line: each warning's first sentence, what
// guests cannot do, without the advice; "" for none.
wxString KioskUnanswerableLine(const ConfirmationAnswerInput& in);

// ----- the photobooth folder

// A screen of the photobooth folder that is offered for generation.
struct BoothScreen {
    wxString path;         // folder + "/" + name
    wxString line;         // its line in the question: "\nname - what it is for"
    wxString description;  // what the generated placeholder says it is for
};

// The screens that entering the mode needs and that are missing, in the
// order they are listed: ready, taking, processing, camera not connected,
// then the countdown screens 1 to `shots`.
std::vector<BoothScreen> MissingBoothScreens(const wxString& folder, int shots,
                                             const std::function<bool(const wxString&)>& fileExists);

// How the file of a screen the mode needs stands in the photobooth folder.
enum class ScreenFileKind {
    Missing,     // nothing of that name: offered for generation
    Usable,      // a regular file that can be read
    NamedPipe,   // never opened (opening waits for a writer), never replaced
    Folder,      // never replaced
    OtherKind,   // a device, a socket or a link to nothing: never replaced
    Unreadable,  // a regular file that cannot be read (`why`), never replaced
};

struct ScreenFileState {
    ScreenFileKind kind = ScreenFileKind::Missing;
    wxString why;  // the system's reason, for Unreadable
};

// What is at `path`, from its file system entry and access rights; nothing is
// opened.
ScreenFileState ScreenFileStateOf(const wxString& path);

// A screen that is there but is not a file that can be shown.
struct UnusableScreen {
    wxString path;
    ScreenFileState state;
};

// The screens of the photobooth folder, each in one of two lists: missing
// (offered for generation), or there but unusable (said as what they are and
// left alone). Same order as MissingBoothScreens.
struct BoothScreenCheck {
    std::vector<BoothScreen> missing;
    std::vector<UnusableScreen> unusable;
};
BoothScreenCheck CheckBoothScreens(const wxString& folder, int shots,
                                   const std::function<ScreenFileState(const wxString&)>& stateOf);

// "The screen image <path> is a named pipe, not a picture file: it is left as
// it is." and the like, one sentence per screen, separated by `separator`.
wxString UnusableScreensMessage(const std::vector<UnusableScreen>& screens, const wxString& separator = wxS("\n"));

// ----- who answers the entry's questions

// The operator's own entry (the menu, Ctrl+F4) asks and shows boxes; the
// booth that starts by itself on connection may have nobody at the computer,
// so it never waits for an answer.
enum class EntryStart { Operator, ByItself };

// What preparing the photobooth folder may do; the window gives the real
// ones, tests fakes.
struct BoothFolderActions {
    std::function<bool(const wxString& folder)> folderExists;
    // Makes the folder with its missing parents; 0, or the system's error
    // number of the level that could not be made (see CreateDir).
    std::function<int(const wxString& folder)> makeFolder;
    std::function<ScreenFileState(const wxString& path)> screenState;
    // Generates one placeholder screen; false when it could not be written,
    // with `error` saying which file and why ("Error writing file: <path>
    // (<reason>)").
    std::function<bool(const BoothScreen& screen, wxString* error)> writeScreen;
    // Asks the operator a Yes/No question; true for Yes. Never called when
    // the booth started by itself.
    std::function<bool(const wxString& question)> ask;
};

// What preparing the folder came to.
struct BoothFolderOutcome {
    // The mode may be entered.
    bool run = false;
    // What is to be said, in order: for the operator each in a box; for a
    // booth started by itself on the kiosk line and on stderr when it runs,
    // on the main window's status line and on stderr when it cannot.
    std::vector<wxString> said;
    // The screens that are there but unusable, among what is said above.
    std::vector<wxString> unusableScreens;
};

// Makes sure the folder and its screens are there: when the operator entered,
// as the operator answers; when the booth started by itself, as a Yes would
// (the missing folder made, only the missing screens generated, nothing that
// exists touched), saying what was made. Screens that are there but unusable
// are said and left alone either way.
BoothFolderOutcome PrepareBoothFolder(const wxString& folder, int shots, EntryStart start,
                                      const BoothFolderActions& actions);

// Why the booth started by itself did not come up, for the main window's
// status line and stderr: one line.
wxString BoothNotStartedLine(const wxString& reason);

// `line` and `more` as the one line of the kiosk: each on one line, `line`
// ended with a full stop where it lacks one, a space between them. Either may
// be empty.
wxString KioskLineJoined(const wxString& line, const wxString& more);

// The kiosk's failure line: what went wrong since the last session began,
// each reason once, the newest last, so that a second problem (no printer
// after a damaged photo) does not hide the first from the operator. It keeps
// the last kKept reasons.
class KioskFailureParts
{
public:
    static constexpr std::size_t kKept = 3;
    // Adds `reason` (made one line); false when it is empty or already on
    // the line (a part of its own, or within one, as in a joined start
    // notice), which then stays as it is and is not said again.
    bool Add(const wxString& reason);
    // The line becomes `notice` alone (a start notice is one whole line).
    void Replace(const wxString& notice);
    // Takes `reason` (made one line, as Add keeps it) off the line; false
    // when it is not a part of it.
    bool Remove(const wxString& reason);
    void Clear() { m_parts.clear(); }
    // The reasons joined as one kiosk line ("" when none).
    wxString Line() const;

private:
    std::vector<wxString> m_parts;
};

// The questions and messages of the folder checks.
wxString CreateFolderQuestion(const wxString& folder);
// "ERROR: unable to create photobooth images directory:\n<folder>", then the
// system's words for `error` in brackets as every "Error writing file" gives
// them (" (Not a directory)"); nothing after the folder when `error` is 0.
wxString CreateFolderFailedMessage(const wxString& folder, int error = 0);
wxString GenerateScreensQuestion(const wxString& folder, const std::vector<BoothScreen>& missing);
// One message for every generated screen that could not be written: each
// screen's own error ("Error writing file: <path> (<reason>)") on a line.
wxString ScreenWriteFailedMessage(const std::vector<wxString>& errors);

// Writes a generated screen as JPEG at `path`: as a new file, or in place of
// a regular file (atomically, see SaveFileAtomically). Anything else of that
// name (a named pipe, a device, a folder) is left alone and refused at once.
// False on failure, with "Error writing file: <path>" and why in `error`.
bool SaveScreenJpeg(wxImage& image, const wxString& path, wxString* error = nullptr);

// Where the two lines of a placeholder screen go on a bitmap of height
// `height`, for text lines `lineHeight` high: the first line (path and
// description) and, directly above it, the second (the screen size).
int PlaceholderFirstLineY(int height, int lineHeight);
int PlaceholderSecondLineY(int height, int lineHeight);
wxString PlaceholderFirstLine(const wxString& path, const wxString& description);
wxString PlaceholderSecondLine(int width, int height);
