// The main window's timer: every 100 ms, in this order, the camera's
// keep-alive, the flashing preview, the automatic reconnection, the print
// hand-off and the photobooth sequence.
#include "app/calvexa_win.h"
#include "camera/camera.h"

#include <ctime>

void CalvexaWin::OnTimer(wxTimerEvent& /*event*/)
{
    // A tick can run an event loop (a box, the camera selection, the print
    // confirmation), and this toolkit's timer fires again inside it: such a
    // tick is skipped.
    if (m_inTimerTick)
        return;
    struct TickGuard {
        bool& running;
        explicit TickGuard(bool& flag) : running(flag) { running = true; }
        ~TickGuard() { running = false; }
    } guard(m_inTimerTick);

    if (m_timerSchedule.KeepAliveDue() && m_camera)
        EdsSendCommand(m_camera->m_cameraRef, kEdsCameraCommand_ExtendShutDownTimer, 0);

    if (m_timerSchedule.BlinkDue())
        BlinkPreview();

    if (m_timerSchedule.ReconnectDue(m_camera != nullptr, m_autoReconnect, m_connecting,
                                     std::time(nullptr)))
        Connect();

    TimerPrintHandOff();
    TimerShotSequence();
}
