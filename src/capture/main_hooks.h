// What a shot asks of the areas that plug into the main window later: image
// review, the photobooth, live view, and time lapse with bracketing. The main
// window holds one pointer per interface, first pointing at a shared instance
// whose operations do nothing (answering false); an area replaces the pointer
// with its own implementation, and tests install recording fakes. Every call
// is made on the GUI thread.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

// One entry of the main window's bracketing table: positions in the
// shutter-speed, aperture and exposure-compensation lists; negative leaves
// that list alone.
struct AutoBracketEntry {
    int tv = -1;
    int av = -1;
    int expComp = -1;
};

// Entries of m_autoBracketTable: entry 0 holds the selections at the start
// of a run, entries 1 and up the shots.
constexpr int kAutoBracketTableSize = 50;

class ReviewHooks {
public:
    virtual ~ReviewHooks() = default;
    // The displayed picture was replaced: the image preview window, when it
    // is shown, follows it. The bytes stay the main window's; null (size 0)
    // when no picture is displayed any more.
    virtual void UpdateImagePreview(const unsigned char* /*jpeg*/, unsigned long /*size*/,
                                    int /*orientation*/)
    {
    }
    // The booth has ended and the main window is the user's again: the image
    // preview window makes ready again, for the displayed picture (null, size
    // 0, when none is displayed), what it gave back in the booth, so that the
    // first View Image after a booth costs what later ones do.
    virtual void BoothEnded(const unsigned char* /*jpeg*/, unsigned long /*size*/) {}

    static ReviewHooks& None();
};

class PhotoboothHooks {
public:
    virtual ~PhotoboothHooks() = default;
    // The full-screen window exists in its photobooth role.
    virtual bool PhotoboothMode() { return false; }
    // The full-screen window exists and its live view is on.
    virtual bool FullScreenLiveViewOn() { return false; }
    // Clears the full-screen window's screen image (no sound) and shows the
    // photo just taken there.
    virtual void ShowPhotoJustTaken() {}
    // Shows the newest shot in the full-screen window.
    virtual void DisplayJpeg() {}
    // Composes and prints the page of the last shots.
    virtual void PrintPhotoBoothImages() {}
    // Shows a screen image of the photobooth folder in the full-screen
    // window, with its sound when `sound` is set (the connection's ready and
    // camera-not-connected screens).
    virtual void PhotoboothImage(const wxString& /*path*/, bool /*sound*/) {}
    // Starts the full-screen window's live view (after a reconnection).
    virtual void FullScreenEvfOn() {}
    // Stops the full-screen window's live view and releases its buffers; with
    // no camera connected it touches none.
    virtual void FullScreenEvfOff() {}
    // A failed shot has abandoned the running photobooth sequence: the
    // full-screen window leaves the sequence's screen and countdown line for
    // its ready screen, where the next guest can start again. `reason` says
    // in the user's words why the session was given up (it has been written
    // to stderr already).
    virtual void SequenceAbandoned(const wxString& /*reason*/) {}
    // Why the kiosk cannot serve its guests (a failed shot or download, a
    // refused session): kept on the kiosk's display until the next session
    // starts. Outside the photobooth it shows nothing.
    virtual void ShowFailure(const wxString& /*reason*/) {}
    // Takes `reason`, as ShowFailure put it there, off the kiosk's display
    // (what an earlier going of the camera said, which a new going
    // replaces); the rest of the line stays.
    virtual void ForgetFailure(const wxString& /*reason*/) {}

    static PhotoboothHooks& None();
};

// How a shot fired by the release ended.
enum class ShotEnd {
    Saved,          // its picture was saved, on the computer or the card
    NotTaken,       // the camera reported a capture error
    NotDownloaded,  // the picture never came over from the camera
    NotWritten,     // the picture came over but could not be written anywhere
};

class LiveViewHooks {
public:
    virtual ~LiveViewHooks() = default;
    // Live view runs in the live-view window.
    virtual bool LiveViewRunning() { return false; }
    // Closes the live-view window as its close box does (not forced); live
    // view has ended when this returns.
    virtual void CloseLiveViewWindow() {}
    // The camera's exposure mode, after each refresh of it.
    virtual void ExpMode(unsigned long /*mode*/) {}
    // The camera's movie switch (0 when it cannot be read), after each refresh of it.
    virtual void MovieSwitch(unsigned long /*value*/) {}
    // A shot fired by the release has ended; `why` says in words why a
    // shot that was not saved failed (the capture error's words, the
    // download's or the write's error text). Called after the main window's
    // status line is set.
    virtual void ShotEnded(ShotEnd /*end*/, const wxString& /*why*/) {}
    // The camera went away; called before the live-view window is closed.
    virtual void CameraDisconnected() {}
    // The camera started or stopped recording a movie.
    virtual void RecordingChanged() {}

    static LiveViewHooks& None();
};

class CTimeLapseDlg;
class wxDialog;
class wxWindow;

// The three values that travel into the time-lapse dialog before it runs
// and back out of it afterwards.
struct TimeLapseValues {
    int numFrames = 0;
    int interval = 0;  // seconds between frames
    int bulbExpTime = 0;
};

class SequenceHooks {
public:
    virtual ~SequenceHooks() = default;
    // Fills the main window's bracketing table for a new run.
    virtual void CalculateAutoBracketValues() {}
    // After every completed shot (all its files come), with the caption of
    // its last file: continues or ends a bracketing run; nothing outside one.
    virtual void TakeNextAutoBracketShot(const wxString& /*caption*/) {}
    // The release fired the shot of a bracketing run that m_autoBracketIndex
    // names: nothing of the run waits to fire it any more.
    virtual void AutoBracketShotFired() {}
    // The camera went (unplugged, switched off, or disconnected from the
    // menu): a bracketing run in progress ends, and the next release starts a
    // new one. Returns the words that tell it; empty when none ran.
    virtual wxString CameraDisconnected() { return wxString(); }
    // After every completed shot: an open time-lapse dialog may fire its next.
    // `lost` is empty when the picture was kept (on the computer, or on the
    // card when it is saved there only), else why it did not reach the
    // computer: such a frame is not counted as taken unless `onCard`, the
    // camera keeping it on its card (saved to the camera and the computer).
    // A kept picture with `onCard` is saved on the card only.
    // True when the shot was the series' own, whose end the open time-lapse
    // dialog took over: it tells a lost picture on its own line (and stops a
    // series whose shots keep failing), and the main window opens no box for
    // it, which an unattended series would pile up shot after shot.
    virtual bool TimeLapseFinishedTakingPhoto(const wxString& /*lost*/, bool /*onCard*/) { return false; }
    // The shot under way is an open time-lapse dialog's own, which that
    // dialog tells of when it ends: the main window opens no box for any
    // file of it (the first of a RAW+JPEG pair comes before that end).
    virtual bool TimeLapseShotUnderWay() { return false; }
    // A capture error: true when an open time-lapse dialog took it over, in
    // which case the main window shows nothing of its own.
    virtual bool TimeLapseHWError(wxCommandEvent& /*event*/) { return false; }

    // ----- the time-lapse dialog, run by the main window's menu command
    // Makes the dialog over `parent` (id 10096, title "Time Lapse", default
    // position, 400 x 300, caption, system menu, close box, resizable border,
    // tab traversal); null where the program has none, and then the command
    // opens nothing.
    virtual CTimeLapseDlg* CreateTimeLapseDlg(wxWindow* /*parent*/) { return nullptr; }
    // The dialog made above as a window: run modally, parent of the main
    // window's message boxes while it runs, deleted by the main window.
    virtual wxDialog* TimeLapseDlgWindow(CTimeLapseDlg* /*dialog*/) { return nullptr; }
    // The dialog's number of frames, interval and bulb time.
    virtual void SetTimeLapseValues(CTimeLapseDlg* /*dialog*/, const TimeLapseValues& /*values*/) {}
    virtual TimeLapseValues GetTimeLapseValues(CTimeLapseDlg* /*dialog*/) { return TimeLapseValues(); }

    static SequenceHooks& None();
};
