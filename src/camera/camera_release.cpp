// Shutter release, preview shots and bulb exposures.
#include "camera/camera.h"

#include "camera/camera_error_text.h"
#include "camera/camera_events.h"

// Fires one shot off the GUI thread, so that the caller does not wait for
// the camera. The camera joins it before it goes.
class ReleaseThread : public wxThread {
public:
    ReleaseThread(CCamera* camera, bool preview)
        : wxThread(wxTHREAD_JOINABLE), m_camera(camera), m_preview(preview)
    {
    }

protected:
    ExitCode Entry() override
    {
        if (m_camera)
            m_camera->TriggerReleaseThread(m_preview);
        return 0;
    }

private:
    CCamera* m_camera;
    bool m_preview;
};

void CCamera::JoinReleaseThreads(bool all)
{
    for (auto it = m_releaseThreads.begin(); it != m_releaseThreads.end();) {
        ReleaseThread* thread = *it;
        if (all || !thread->IsAlive()) {
            thread->Wait();
            delete thread;
            it = m_releaseThreads.erase(it);
        } else {
            ++it;
        }
    }
}

bool CCamera::ReleaseWorkersRunning()
{
    JoinReleaseThreads(false);
    return !m_releaseThreads.empty();
}

void CCamera::Release(bool preview)
{
    if (!m_cameraRef)
        return;
    if (PressShutterSupported()) {
        TriggerReleaseThread(preview);
        return;
    }
    JoinReleaseThreads(false);
    ReleaseThread* thread = new ReleaseThread(this, preview);
    if (thread->Create() == wxTHREAD_NO_ERROR && thread->Run() == wxTHREAD_NO_ERROR)
        m_releaseThreads.push_back(thread);
    else
        delete thread;
}

EdsError CCamera::PressShutter()
{
    const bool manualFocus = m_window && m_window->Snapshot().remoteManualFocus;
    EdsSendCommand(m_cameraRef, kEdsCameraCommand_PressShutterButton,
                   manualFocus ? kEdsCameraCommand_ShutterButton_Halfway_NonAF
                               : kEdsCameraCommand_ShutterButton_Halfway);
    Sleep(5);
    return EdsSendCommand(m_cameraRef, kEdsCameraCommand_PressShutterButton,
                          manualFocus ? kEdsCameraCommand_ShutterButton_Completely_NonAF
                                      : kEdsCameraCommand_ShutterButton_Completely);
}

void CCamera::TriggerReleaseThread(bool preview)
{
    if (!m_cameraRef)
        return;
    // The image can arrive as soon as the command is accepted, so the object
    // callback must already know which kind of shot it belongs to.
    m_previewShot = preview;
    EdsError result = SetSaveTo(preview ? 2 : m_saveTo.load());
    if (result == EDS_ERR_OK) {
        if (m_bulbMode && EvfSupported()) {
            if (PressShutterSupported()) {
                result = PressShutter();
            } else {
                result = EdsSendCommand(m_cameraRef, kEdsCameraCommand_BulbStart, 0);
                // A busy answer to BulbStart still opens the exposure.
                if (result == EDS_ERR_DEVICE_BUSY_RELEASE)
                    result = EDS_ERR_OK;
            }
            if (result == EDS_ERR_OK) {
                m_bulbActive = true;
                return;
            }
        } else {
            if (PressShutterSupported()) {
                result = PressShutter();
                EdsSendCommand(m_cameraRef, kEdsCameraCommand_PressShutterButton,
                               kEdsCameraCommand_ShutterButton_OFF);
            } else {
                result = EdsSendCommand(m_cameraRef, kEdsCameraCommand_TakePicture, 0);
            }
            if (result == EDS_ERR_OK)
                return;
        }
    }
    if (preview)
        SetSaveTo(m_saveTo);
    m_previewShot = false;
    // A camera pulled off its cable can answer the release before its
    // shutdown reaches the window: its going is told once, as its shutdown,
    // whichever comes first (the later one belongs to an ended session).
    if (TellIfGoneAnswer(result))
        return;
    // Without this the window would wait for an image that never comes.
    PostEvent(WM_HW_ERROR, static_cast<int>(result));
}

bool CCamera::TellIfGoneAnswer(EdsError result)
{
    return IsGoneAnswer(result) && TellIfGone();
}

bool CCamera::TellIfGone()
{
    // Told already: the camera is not asked again, nor its going posted twice.
    if (m_goneTold)
        return true;
    if (!CameraGone(m_cameraRef))
        return false;
    // Two threads may find it gone at once (a release worker and the
    // transfer callback): one of them posts the shutdown.
    if (!m_goneTold.exchange(true))
        PostEvent(WM_CAMERA_SHUTDOWN, 0);
    return true;
}

EdsError CCamera::EndBulbExposure()
{
    if (!m_cameraRef || !EvfSupported() || !m_bulbActive)
        return EDS_ERR_OK;
    const EdsError ended = EdsSendCommand(m_cameraRef, kEdsCameraCommand_BulbEnd, 0);
    const EdsError released =
        EdsSendCommand(m_cameraRef, kEdsCameraCommand_PressShutterButton, kEdsCameraCommand_ShutterButton_OFF);
    // Either closes the shutter: the bulb command, or a press-shutter body
    // letting go of its button (which the other bodies refuse).
    if (ended == EDS_ERR_OK || released == EDS_ERR_OK) {
        m_bulbActive = false;
        return EDS_ERR_OK;
    }
    const EdsError answer = IsGoneAnswer(ended) || !IsGoneAnswer(released) ? ended : released;
    // A camera pulled off its cable sends no file of the exposure, which the
    // window would wait for: its going is told instead.
    if (TellIfGoneAnswer(answer)) {
        m_bulbActive = false;
        return EDS_ERR_OK;
    }
    return answer;
}

bool CCamera::Shutter(EdsUInt32 state, EdsError* answer)
{
    if (!m_cameraRef)
        return false;
    const EdsError result =
        EdsSendCommand(m_cameraRef, kEdsCameraCommand_PressShutterButton, static_cast<EdsInt32>(state));
    if (state == kEdsCameraCommand_ShutterButton_OFF)
        EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0);
    // As for a release: a press that finds the camera gone tells its going.
    TellIfGoneAnswer(result);
    if (answer)
        *answer = result;
    return result == EDS_ERR_OK;
}
