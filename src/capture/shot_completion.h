// The decisions at the end of a shot that need no window: the caption of an
// arriving image and whether it joins the session image list, how many files
// end a shot, what a capture error tells the user, what a shot under way
// lost with its camera says, and the RAW+JPEG reading of a size/quality
// label.
#pragma once

#include "capture/main_hooks.h"

#include <wx/string.h>

struct ShotCaption {
    // The status-line caption; the image's path when it joins the list.
    wxString text;
    // The image was written on the computer: it joins the session list.
    bool addToList = false;
    // The transfer or the write failed: the caption is its error text.
    bool failed = false;
    // Failed, but the camera keeps the picture on its card (saved to the
    // camera and the computer): the shot is not lost, only its copy here.
    bool onCard = false;
    // A box to show after the shot ended; empty for none.
    wxString boxText;
    // Shown in the pane in the picture's place once the shot has ended: the
    // whole story of a file written elsewhere, which the status line, cut at
    // its width, could not tell. Empty for none.
    wxString paneText;
};

// An arriving image, in this order of precedence: no bytes (a failed
// download) gives its error text, a failure unless that text comes with the
// path where the other file of its RAW+JPEG pair was written; a preview shot
// "Preview"; a failed write whose file was written elsewhere (it has a path)
// "Picture saved as " and that path, leading so that no width cuts it, with
// the error text in the pane, and the image joins the list; a failed write
// without a path its error text, and the box says that it is kept on screen
// only (unless the camera stores it too, store mode 3: the error text says it
// is on the card); a written file its path (added to the list); otherwise "Image saved
// on camera's memory card" when saving to the camera only (store mode 2),
// else "Preview". A failure that comes with its error text, of a shot (not a
// preview) saved to the camera and the computer (store mode 3), is on the
// card.
ShotCaption DecideShotCaption(bool hasBytes, bool takingPreview, const wxString& errorText,
                              const wxString& pathname, int storeImage);

// How many files of a shot reach the window: both files of a RAW+JPEG pair,
// in whichever order the body sends them, unless only the JPEG goes to the
// computer (saved on the camera and the computer, `onlyJpegToComputer` on);
// one otherwise. The shot ends with the last of them. A preview taken as a
// small JPEG passes `rawPlusJpeg` false whatever the list shows.
int ShotFilesToCome(bool rawPlusJpeg, int storeImage, bool onlyJpegToComputer);

// What a shot came to, for the series that wait for its end (time lapse,
// bracketing, focus stacking, the booth): gathered file by file as they
// arrive (AddShotFile), or made whole for a card-only save.
struct ShotOutcome {
    // The caption of its last file (or the card-only notice's words): a
    // bracketing run reads in it where the pictures went.
    wxString caption;
    // Some file of the shot was kept: written on the computer (also in the
    // rescue folder or as the other file of its pair), or saved on the card
    // only. A RAW+JPEG pair of which one file failed is kept.
    bool kept = false;
    // Not kept: why its last file was lost (never empty then), and whether
    // the camera keeps it on its card (saved to the camera and the computer).
    // Kept with `onCard`: saved on the card only, as the save target asks.
    wxString lost;
    bool onCard = false;
    // How it ended for a series that asks: Saved when kept, else how its last
    // file failed.
    ShotEnd end = ShotEnd::Saved;
    // Some file of it joined the session image list.
    bool added = false;
    // Not kept, and its last file lost because the camera no longer
    // answers: the camera's shutdown, which follows, ends the series that
    // wait for their next shot and says where they stopped.
    bool withCamera = false;
};

// Folds one arriving file, with its caption, whether its bytes came over and
// whether its transfer failed because the camera no longer answers
// (`cameraGone`), into what its shot has come to so far (`shot` starts
// default-made).
void AddShotFile(ShotOutcome& shot, const ShotCaption& caption, bool hasBytes, bool cameraGone = false);

// How long a shot waits for the other file of its pair once the camera has
// stopped downloading. A body that recorded one file while the size/quality
// list still showed RAW+JPEG would otherwise hold the shot for ever; the
// other file of a real pair begins within moments of the first.
constexpr long long kPairFileIdleMs = 2000;

// The wait for the other file of a pair: started when the first file has
// come, asked on each tick whether the camera downloads.
class PairFileWait {
public:
    void Start(long long nowMs) { m_idleSince = nowMs; }
    // True once the camera has not been downloading for kPairFileIdleMs.
    bool Over(bool downloading, long long nowMs)
    {
        if (downloading || nowMs < m_idleSince)
            m_idleSince = nowMs;
        return nowMs - m_idleSince >= kPairFileIdleMs;
    }

private:
    long long m_idleSince = 0;
};

// The status line of an arriving image: the caption, then " - " and the
// exposure summary when the picture has one.
wxString ShotStatusText(const wxString& caption, const wxString& exposureSummary);

// What a capture error shows: an error box (empty for none) and then the
// status-line text, "Error taking picture: " and the code in words (see
// CameraErrorText), or "AF unable to lock" alone.
struct CaptureErrorReport {
    wxString boxText;
    wxString statusText;
};

// `afCodeOneBody`: the EOS 5D or 20D, which report a failed autofocus as 1.
CaptureErrorReport DescribeCaptureError(int code, bool afCodeOneBody);

// The status line's words for a bulb exposure the camera did not end
// (`code`, its answer): it is still open, and the next click ends it.
wxString BulbNotEndedText(int code);
// The status line's words for a press-and-hold button's state the camera did
// not take (`code`, its answer).
wxString ShutterButtonFailedText(int code);

// What a photobooth session that ends before its page says, on the kiosk and
// on stderr: that no page was made, then why (`reason`, the failure that
// ended it).
wxString SessionStoppedText(const wxString& reason);

// The shot under way when its camera went, as the main window saw it.
struct ShotAtCameraGoing {
    // A release or a preview was under way (the window was busy with it).
    bool underWay = false;
    bool preview = false;
    // It was a bulb exposure timed by the computer, open or being ended.
    bool bulb = false;
    // Some file of it had come, kept or not: its own words told of it.
    bool fileCame = false;
    // A file of it was coming over: the download's failure tells of it.
    bool downloading = false;
};

// What the main window says of the shot under way when the camera goes:
// that the picture, the preview or the bulb exposure was lost with it
// ("...: the camera was disconnected"); empty when no shot was under way or
// when its files tell (one came, or one was coming over).
wxString ShotLostWithCameraText(const ShotAtCameraGoing& shot);

// A capture error that passes by itself: the camera was busy for a moment
// and a later press of the shutter may succeed.
bool IsBusyAnswer(int code);

// A size/quality label that records a RAW and a JPEG: lower-cased, it holds
// both "raw" and "+".
bool IsRawPlusJpegLabel(const wxString& label);
