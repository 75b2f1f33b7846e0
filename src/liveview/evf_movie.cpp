// Movie mode and recording in the live-view window, and its context menu.
#include "liveview/evf_dialog.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "liveview/evf_movie_rules.h"
#include "review/bitmap_static.h"

#include <wx/menu.h>

#include <cstring>

void CEvfDialog::ApplyMovieAction(int action)
{
    // The int comes from casting the result of EvfMovieSwitchAction or EvfExpModeAction, so it
    // maps back to one of the three actions.
    switch (static_cast<EvfMovieAction>(action)) {
    case EvfMovieAction::Close:
        Close(false);
        break;
    case EvfMovieAction::EnterMovie:
        if (CCamera* camera = Camera())
            camera->VideoMode(true);
        break;
    case EvfMovieAction::None:
        break;
    }
}

void CEvfDialog::MovieSwitch(unsigned long value)
{
    // The rule compares the new value with the previous reading, so m_movieSwitch must be updated
    // only after the decision is made.
    ApplyMovieAction(static_cast<int>(EvfMovieSwitchAction(Camera() != nullptr, value, m_movieSwitch)));
    m_movieSwitch = value;
    UpdateGuiState();
}

void CEvfDialog::ExpMode(unsigned long mode)
{
    CCamera* camera = Camera();
    // With no camera connected, a CCamera built from nullptr supplies the model flags, and the
    // false camera flag makes the rule return None.
    static const CCamera kNoModel(nullptr);
    ApplyMovieAction(static_cast<int>(
        EvfExpModeAction(camera ? *camera : kNoModel, camera != nullptr, mode, m_lastExposureMode)));
    m_lastExposureMode = mode;
    UpdateGuiState();
}

void CEvfDialog::OnVideoModeButtonClick(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    if (camera && camera->VideoSupported()) {
        if (camera->VideoMode()) {
            camera->VideoMode(false);
            // The other bodies show no live view after leaving movie mode
            // until it is switched off and on again.
            if (!camera->m_is1DX && !camera->m_is1DC) {
                // The half-second pauses go through Sleep, so a hook set in m_sleep can replace
                // the real waits.
                Sleep(500);
                camera->EvfOn(false);
                Sleep(500);
                camera->EvfOn(true);
            }
        } else {
            camera->VideoMode(true);
        }
    }
    UpdateGuiState();
}

void CEvfDialog::OnRecordButtonClick(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    if (camera && camera->VideoSupported() && camera->VideoMode()) {
        // m_recording decides the direction, so the same button both starts and stops capture.
        if (camera->m_recording)
            camera->VideoEndCapture();
        else
            camera->VideoStartCapture();
    }
    UpdateGuiState();
}

void CEvfDialog::SetVideoMode(int index)
{
    CCamera* camera = Camera();
    // Changing the movie size is refused outside movie mode, while recording, or for a negative
    // index from an unexpected menu id.
    if (!camera || !camera->VideoMode() || camera->m_recording || index < 0)
        return;
    EdsPropertyDesc desc;
    std::memset(&desc, 0, sizeof desc);
    if (EdsGetPropertyDesc(camera->m_cameraRef, kEdsPropID_Vendor_MovieSize, &desc) != EDS_ERR_OK)
        return;
    // No more than 128 propDesc entries are considered, and an index at or past the count is
    // ignored.
    const int count = std::min<int>(desc.numElements, 128);
    if (count <= 0 || count <= index)
        return;
    EdsUInt32 value = static_cast<EdsUInt32>(desc.propDesc[index]);
    EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Vendor_MovieSize, 0, sizeof value, &value);
}

void CEvfDialog::OnVideoMode(wxCommandEvent& event)
{
    // Menu ids start at kEvfMovieFormatFirstId, so id 1009 selects the third format listed.
    SetVideoMode(event.GetId() - kEvfMovieFormatFirstId);
}

void CEvfDialog::Sleep(unsigned ms)
{
    if (m_sleep)
        m_sleep(ms);
    else
        wxMilliSleep(ms);
}

void CEvfDialog::OnRightDown(wxMouseEvent& event)
{
    if (event.GetEventObject() != m_evfBitmap)
        return;
    // The previous menu is deleted and the menu rebuilt on every right click, so its items reflect
    // the camera's current answers.
    delete m_contextMenu;
    m_contextMenu = new wxMenu;

    CCamera* camera = Camera();
    static const CCamera kNoModel(nullptr);
    const CCamera& models = camera ? *camera : kNoModel;
    EvfMenuInput in;
    in.camera = camera != nullptr;
    in.mirror = ms_evfMirror;
    in.showLevel = m_showLevel;
    if (camera) {
        EdsCameraRef ref = camera->m_cameraRef;
        // The movie or stills property is read depending on the mode, and the item appears only if
        // the read succeeded.
        if (EvfHasContinuousAf(models)) {
            const EdsPropertyID id = camera->VideoMode() ? kContinuousAfMovie : kContinuousAfStills;
            EdsUInt32 value = 0;
            in.continuousAfRead = EdsGetPropertyData(ref, id, 0, sizeof value, &value) == EDS_ERR_OK;
            in.continuousAf = value;
        }
        // The live-view AF command is sent on every right click, and its success decides whether
        // the Live View AF item is offered.
        in.afAccepted = EdsSendCommand(ref, kEdsCameraCommand_DoEvfAf, 0) == EDS_ERR_OK;
        // Format choices are gathered only in movie mode and not while recording, the same
        // conditions that SetVideoMode checks.
        if (camera->VideoMode() && !camera->m_recording) {
            EdsPropertyDesc desc;
            std::memset(&desc, 0, sizeof desc);
            if (EdsGetPropertyDesc(ref, kEdsPropID_Vendor_MovieSize, &desc) == EDS_ERR_OK && desc.numElements > 0) {
                EdsUInt32 current = 0;
                if (EdsGetPropertyData(ref, kEdsPropID_Vendor_MovieSize, 0, sizeof current, &current) != EDS_ERR_OK)
                    current = 0;
                in.currentMovieFormat = current;
                const int count = std::min<int>(desc.numElements, 128);
                in.movieFormats.assign(desc.propDesc, desc.propDesc + count);
            }
        }
        if (camera->PressShutterSupported()) {
            EdsUInt32 device = 0;
            in.lcdRead =
                EdsGetPropertyData(ref, kEdsPropID_Evf_OutputDevice, 0, sizeof device, &device) == EDS_ERR_OK;
            in.outputDevice = device;
        }
    }
    for (const EvfMenuItem& item : EvfContextMenuItems(in, models)) {
        if (item.id == 0) {
            m_contextMenu->AppendSeparator();
            continue;
        }
        m_contextMenu->AppendCheckItem(item.id, item.label);
        if (item.checked)
            m_contextMenu->Check(item.id, true);
    }
    // When m_showMenu is set, it receives the built menu instead of the menu being popped up.
    if (m_showMenu)
        m_showMenu(*m_contextMenu);
    else
        PopupMenu(m_contextMenu);
}
