// The bulb timer of the main window without the window: the elapsed-time
// texts and when a computer-timed bulb exposure is ended.
#pragma once

#include <wx/string.h>

#include <ctime>

// Seconds as minutes and seconds with two digits each ("01:15"), from one
// hour on with the hours in front, without a leading zero ("1:02:05").
wxString FormatSecs2HHMMSS(int secs);

// The status text for `secs` elapsed of an exposure timed to `exposureSecs`
// (0: ended by the user only).
wxString BulbStatusText(int secs, int exposureSecs);

// Follows the camera's elapsed-seconds events across the whole run. Only a
// count one above the previous one is shown; any other value only sets the
// count, so the first second of an exposure that does not follow on from the
// last count seen is not shown.
class BulbTimer {
public:
    struct Input {
        int secs = 0;              // the event's elapsed seconds
        int exposureSecs = 0;      // the timed length now, 0 = ended by the user
        bool bulbActive = false;   // a camera is connected and its computer-timed bulb is open
        time_t now = 0;            // the computer's clock
        time_t releaseTime = 0;    // when the release started, same clock
    };
    struct Step {
        bool show = false;         // the event is in sequence: show `text`
        wxString text;
        bool endExposure = false;  // end the bulb exposure now
    };

    // One elapsed-seconds event. A timed exposure ends once both the camera's
    // count and the computer's clock have reached its length; an exposure
    // whose timed length was cleared while it ran ends at once.
    Step Tick(const Input& in);

private:
    int m_prevBulbTime = 0;
    // The timed length as it was at the previous shown event.
    int m_prevTime = 0;
};
