// The custom event types, and the property and state callbacks that turn the
// camera's events into them.
#include "camera/camera_events.h"

#include "camera/camera.h"

// Defined in this order, so the types are numbered in this order.
wxDEFINE_EVENT(WM_STARTUP, wxCommandEvent);
wxDEFINE_EVENT(WM_UPDATE_SETTINGS, wxCommandEvent);
wxDEFINE_EVENT(WM_CAMERA_SHUTDOWN, wxCommandEvent);
wxDEFINE_EVENT(WM_HW_ERROR, wxCommandEvent);
wxDEFINE_EVENT(WM_JOB_STATUS, wxCommandEvent);
wxDEFINE_EVENT(WM_BULB_TIME, wxCommandEvent);
wxDEFINE_EVENT(WM_RELEASE_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(WM_DISPLAY_IMAGE, wxCommandEvent);

void CCamera::PostEvent(wxEventType type, int value, long extra)
{
    if (!m_window)
        return;
    wxCommandEvent* event = new wxCommandEvent(type, 0);
    event->SetInt(value);
    event->SetExtraLong(extra);
    m_window->PostCameraEvent(event);
}

EdsError CCamera::handlePropertyEvent(EdsPropertyEvent event, EdsPropertyID id, EdsUInt32 param,
                                      EdsVoid* context)
{
    if (!context)
        return EDS_ERR_OK;
    return static_cast<CCamera*>(context)->handlePropertyEvent(event, id, param);
}

EdsError CCamera::handleStateEvent(EdsStateEvent event, EdsUInt32 param, EdsVoid* context)
{
    if (!context)
        return EDS_ERR_OK;
    return static_cast<CCamera*>(context)->handleStateEvent(event, param);
}

EdsError CCamera::handleObjectEvent(EdsObjectEvent event, EdsBaseRef item, EdsVoid* context)
{
    if (!context)
        return EDS_ERR_OK;
    return static_cast<CCamera*>(context)->handleObjectEvent(event, item);
}

EdsError CCamera::handleStateEvent(EdsStateEvent event, EdsUInt32 param)
{
    switch (event) {
    case kEdsStateEvent_Shutdown:
        PostEvent(WM_CAMERA_SHUTDOWN, 0);
        break;
    case kEdsStateEvent_JobStatusChanged:
        PostEvent(WM_JOB_STATUS, static_cast<int>(param));
        break;
    case kEdsStateEvent_WillSoonShutDown:
        EdsSendCommand(m_cameraRef, kEdsCameraCommand_ExtendShutDownTimer, 0);
        break;
    case kEdsStateEvent_CaptureError:
        // The camera was busy and usually fired all the same: not an error.
        if (param != EDS_ERR_DEVICE_BUSY_RELEASE)
            PostEvent(WM_HW_ERROR, static_cast<int>(param), kCameraReportedError);
        break;
    case kEdsStateEvent_BulbExposureTime:
        PostEvent(WM_BULB_TIME, static_cast<int>(param));
        break;
    default:
        break;
    }
    return EDS_ERR_OK;
}

EdsError CCamera::handlePropertyEvent(EdsPropertyEvent event, EdsPropertyID id, EdsUInt32)
{
    // During a shot or a download the settings are refreshed when it ends.
    if (m_window && (m_window->Snapshot().busy || IsDownloading()))
        return EDS_ERR_OK;

    if (event == kEdsPropertyEvent_PropertyChanged) {
        // The state is read before the event is posted, so that the window
        // that handles it sees the new state.
        if (id == kEdsPropID_Record) {
            EdsUInt32 record = 0;
            if (GetProperty(kEdsPropID_Record, record))
                m_recording = record == 4;
        } else if (id == kEdsPropID_Evf_Mode && (m_is5DMarkII || m_is5DMarkIII || m_is1DX || m_is1DC || m_is6D)) {
            EdsUInt32 mode = 0;
            if (GetProperty(kEdsPropID_Evf_Mode, mode))
                m_movieMode = mode == 2;
        }
        PostEvent(WM_UPDATE_SETTINGS, static_cast<int>(id));
    } else if (event == kEdsPropertyEvent_PropertyDescChanged && id == kEdsPropID_Unknown) {
        if (!(m_is1DMarkII || m_is1DMarkIIN || m_is1DsMarkII))
            PostEvent(WM_UPDATE_SETTINGS, 0xFFFF);
    }
    return EDS_ERR_OK;
}
