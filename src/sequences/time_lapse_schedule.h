// The time-lapse series without its window: start and end by time or frame
// count, one shot per interval on a fixed-rate grid, bulb lengths, the status
// text, and what camera errors do to a running series. The dialog reads its
// fields into a TimeLapseStart, calls Tick once a second and shows the text;
// tests drive the same object with a fake clock.
#pragma once

#include "photobooth/shot_sequence.h"

#include <wx/string.h>

#include <ctime>
#include <functional>

// A series whose shots keep failing (the picture lost, a capture error, a
// refused release) stops after this many in a row, instead of firing every
// interval for as long as it was meant to run.
constexpr int kTimeLapseFailuresInRow = 3;

// What the series uses of the world. Every member must be set.
struct TimeLapseWorld {
    // The computer's clock in whole seconds.
    std::function<time_t()> now;
    // A camera is connected, its shutter speed is bulb and it is a body with
    // live view: every shot is then a bulb exposure timed by the computer.
    std::function<bool()> bulbShots;
    // The bulb length the form shows, in seconds.
    std::function<int()> bulbFieldSeconds;
    // Hands the bulb length of the next shot to the main window.
    std::function<void(int seconds)> setBulbExposure;
    // A bracketing run is in progress; the series holds its next shot.
    std::function<bool()> bracketingRunning;
    // A camera is connected to the main window.
    std::function<bool()> cameraConnected;
    // The number of the main window's camera session, which changes whenever
    // a connection ends or another is tried: a camera that went and came
    // back between two ticks has still gone.
    std::function<long()> cameraSession;
    // Auto Reconnect is on: the main window then shows no box of its own
    // when the camera goes.
    std::function<bool()> autoReconnect;
    // Fires the shutter through the main window's release. Started: the
    // shot's image or error comes back later; Downloading: nothing fired and
    // nothing failed, the shot is due again at the next tick; any other
    // answer: the release was refused (and said why), the shot failed.
    std::function<ReleaseOutcome()> release;
    // An error message box.
    std::function<void(const wxString& message)> showError;
    // Writes the main window's status line.
    std::function<void(const wxString& text)> status;
};

// The form's values at the moment Start is pressed.
struct TimeLapseStart {
    bool startNow = true;
    time_t startTime = 0;  // when not startNow
    bool endAtTime = false;
    time_t endTime = 0;    // when endAtTime
    int numFrames = 1;
    int interval = 1;      // seconds
};

// The local time of a date and time of day as the user typed them: right also
// on days when the clocks change, unlike the day's midnight plus seconds. A
// time that the change skips is taken as the same wall-clock time after the
// change. -1 when the C library cannot represent it.
time_t LocalTimeFromFields(int year, int month, int day, int hour, int minute, int second);

// Bulb length choices: a time given from outside (preferences) beyond what
// the three choices offer, 00:00:00 to 23:59:59, is brought into that range.
int ClampBulbSeconds(int seconds);

class TimeLapseSchedule {
public:
    explicit TimeLapseSchedule(TimeLapseWorld world) : m_world(std::move(world)) {}

    // Starts a series; false (with the message shown) when the end time has
    // already passed. An end time equal to now is accepted. When the first
    // shot is due at once, the caller runs a tick right away.
    bool Start(const TimeLapseStart& start);
    // True after a Start whose first shot is due at the press.
    bool DueNow() const { return m_running && m_nextShotTime <= m_world.now(); }
    // Ends the series; a shot under way is not cancelled and still comes back.
    void Stop() { m_running = false; }

    // One tick: fires a due shot, ends a finished series, and returns the
    // status line (time of day in front, " - running" at the end while a
    // series runs). A series whose camera has gone stops here, once; a shot
    // under way then is given up, and the line says when the series stopped
    // and why, the same at every tick until the next start.
    wxString Tick();
    // What the user is to be told once in a box, after the tick's line is
    // shown; empty when nothing. A series whose camera went is told here
    // when no box of the main window told of the camera's going.
    wxString TakeNotice()
    {
        wxString notice;
        notice.swap(m_notice);
        return notice;
    }

    // The shot under way has ended. `lost` empty: its picture was kept (in a
    // folder, or, with `onCard`, on the card only, where it is saved);
    // otherwise why it did not reach the computer. With `onCard` the camera
    // keeps it on its card: the frame counts as taken and ends a run of
    // failures, and every line of the series from then on says how many of
    // its frames are on the card only (naming the frame when it is one), and
    // why the last did not come over until the next shot starts. Without, it
    // was lost: the frame is not counted, the line says why until the next
    // shot starts, and a failure that makes kTimeLapseFailuresInRow in a row
    // stops the series (see ShotFailed).
    void FinishedTakingPhoto(const wxString& lost = wxString(), bool onCard = false);
    // A camera error with its code. A shot under way is given up and not
    // counted; no card (135, or 0x8D06 from the release) and card full (42)
    // also stop a running series and then show their message, one box at a
    // time. Returns true when the series was stopped, by a card error or as
    // the last of the failed shots in a row.
    bool CameraError(int code);

    // The dialog opens: nothing runs, nothing is under way.
    void Reset();

    bool Running() const { return m_running; }
    bool TakingPhoto() const { return m_takingPhoto; }
    int ShotsTaken() const { return m_shotsTaken; }
    int FramesRemaining() const { return m_framesRemaining; }
    time_t NextShotTime() const { return m_nextShotTime; }
    int Interval() const { return m_interval; }
    int NumFrames() const { return m_numFrames; }
    // The last bulb length used by a shot (seconds).
    int BulbExpTime() const { return m_bulbExpTime; }
    void SetBulbExpTime(int seconds) { m_bulbExpTime = seconds; }

private:
    void TakePhoto();
    // The shot under way came to nothing: it is not counted.
    void GiveUpShot();
    // A shot of the series failed for `reason` (in words): it is given up,
    // the line says why, and the last of kTimeLapseFailuresInRow failures in
    // a row stops the series, said once on the series' line and the main
    // window's status line with the frames kept.
    void ShotFailed(const wxString& reason);
    // How many of the series' frames are on the camera's card only, in
    // words ("" for none): the frame by its number when it is one, "all"
    // when every frame taken is.
    wxString CardOnlyCount() const;
    // That count as a part of the running or ended line, with why the last
    // of them did not come over until the next shot starts.
    wxString CardOnlyPart() const;
    // That count in brackets, for a stop line whose reason follows.
    wxString CardOnlyAside() const;

    TimeLapseWorld m_world;
    time_t m_startTime = 0;
    time_t m_endTime = 0;
    time_t m_nextShotTime = 0;
    int m_framesRemaining = 0;
    int m_shotsTaken = 0;
    bool m_takingPhoto = false;
    bool m_running = false;
    bool m_endAtTime = false;
    int m_numFrames = 0;
    int m_interval = 0;
    int m_bulbExpTime = 0;
    // The shot under way was counted by the current series.
    bool m_shotCounted = false;
    // Why the last shot was not taken; shown until a shot starts.
    wxString m_failure;
    // Shots of the series that failed since the last one kept.
    int m_failuresInRow = 0;
    // Frames of the series kept on the camera's card only, the number of the
    // last of them, and why it did not come over (until a shot starts).
    int m_cardOnlyFrames = 0;
    int m_lastCardOnlyShot = 0;
    wxString m_cardOnlyReason;
    // A card error's box is up; no shot fires and no second box opens.
    bool m_showingError = false;
    // The camera session the series started in, and whether it had a camera.
    long m_session = 0;
    bool m_startedConnected = false;
    // The line of a series that stopped because its camera went or its
    // shots kept failing.
    wxString m_stoppedLine;
    wxString m_notice;
};
