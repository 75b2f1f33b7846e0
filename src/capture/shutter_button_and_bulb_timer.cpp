// The main window's press-and-hold shutter button and the bulb timer.
#include "app/calvexa_win.h"

#include "camera/camera.h"
#include "capture/bulb_timer.h"
#include "capture/shot_completion.h"
#include "capture/shutter_button.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <ctime>

namespace {

ShutterMouse MouseKind(const wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
        return ShutterMouse::LeftDown;
    if (type == wxEVT_LEFT_UP)
        return ShutterMouse::LeftUp;
    if (type == wxEVT_MOTION)
        return ShutterMouse::Motion;
    return ShutterMouse::Other;
}

// Ends the open bulb exposure; one the camera did not end stays open and
// the status line says so, until a later click or tick ends it.
void EndBulbOrSayWhy(CalvexaWin& w)
{
    const EdsError answer = w.m_camera->EndBulbExposure();
    if (answer != EDS_ERR_OK && w.m_statusBar)
        w.m_statusBar->SetStatusText(BulbNotEndedText(static_cast<int>(answer)), 0);
}

}  // namespace

// ----- press-and-hold shutter button

bool CalvexaWin::Shutter(unsigned long state)
{
    switch (CheckShutter(state, m_camera != nullptr, m_camera && m_camera->m_bulbActive, m_busy)) {
    case ShutterGate::Refuse:
        return false;
    case ShutterGate::EndBulb:
        EndBulbOrSayWhy(*this);
        return true;
    case ShutterGate::Send:
        break;
    }
    EdsError answer = EDS_ERR_OK;
    if (!m_camera->Shutter(static_cast<EdsUInt32>(state), &answer)) {
        // A camera that has gone is told by its shutdown; one that still
        // answers its name says what failed.
        if (!m_camera->GoneTold() && m_statusBar)
            m_statusBar->SetStatusText(ShutterButtonFailedText(static_cast<int>(answer)), 0);
        return false;
    }
    wxString label;
    if (m_shutterReleaseButton && ShutterButtonLabel(state, label))
        m_shutterReleaseButton->SetLabel(label);
    m_shutterState = static_cast<int>(state);
    return true;
}

void CalvexaWin::OnMouse(wxMouseEvent& event)
{
    // Not passed on: the button has no click of its own. The toolkit keeps
    // the pointer with the button from a press to its release, so the
    // matching left-button-up comes here even when the pointer has left the
    // button; an explicit capture would send that release to the frame.
    const ShutterMouseAction action =
        ShutterMouseActionFor(MouseKind(event), event.ButtonIsDown(wxMOUSE_BTN_ANY), m_remoteManualFocus);
    if (action.send)
        Shutter(action.state);
}

// ----- bulb timer

void CalvexaWin::OnBulbTimeEvent(wxCommandEvent& event)
{
    // One count for the whole run: an exposure that does not continue the
    // last count seen is shown from its second event on.
    static BulbTimer timer;
    BulbTimer::Input in;
    in.secs = event.GetInt();
    in.exposureSecs = m_bulbExposureSecs;
    in.bulbActive = m_camera && m_camera->m_bulbActive;
    in.now = time(nullptr);
    in.releaseTime = m_releaseTime;
    const BulbTimer::Step step = timer.Tick(in);
    if (!step.show)
        return;
    if (m_statusText)
        m_statusText->SetLabel(step.text);
    if (step.endExposure)
        EndBulbOrSayWhy(*this);
}
