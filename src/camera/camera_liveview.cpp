// Live view to the computer, movie mode and recording, mirror lock-up, and
// the model tests of the user interface.
#include "camera/camera.h"

#include <wx/intl.h>

// Reads a four-byte property without asking its declared type first, unlike GetProperty, so any
// property whose data fits an EdsUInt32 can be read; `value` is left untouched on any failure.
bool CCamera::ReadUInt32(EdsPropertyID id, EdsUInt32& value)
{
    if (!m_cameraRef)
        return false;
    EdsUInt32 read = 0;
    if (EdsGetPropertyData(m_cameraRef, id, 0, sizeof read, &read) != EDS_ERR_OK)
        return false;
    value = read;
    return true;
}

// Live view to the computer counts as on only when live view is supported and the output-device
// property can be read with its bit of value 2 set; other bits in that property are ignored.
bool CCamera::EvfOn()
{
    EdsUInt32 device = 0;
    return EvfSupported() && ReadUInt32(kEdsPropID_Evf_OutputDevice, device) && (device & 2) != 0;
}

// Returns true at once when the state already matches. Turning off keeps every other output-device
// bit, sends DoEvfAf, writes the device, then always unlocks the UI; the answer is the write's,
// and an unreadable or zero device gives false.
bool CCamera::EvfOn(bool on)
{
    if (!m_cameraRef || !EvfSupported())
        return false;
    if (EvfOn() == on)
        return true;

    EdsUInt32 device = 0;
    if (!on) {
        if (!ReadUInt32(kEdsPropID_Evf_OutputDevice, device) || device == 0)
            return false;
        device &= ~2u;
        EdsSendCommand(m_cameraRef, kEdsCameraCommand_DoEvfAf, 0);
        const bool written = SetProperty(kEdsPropID_Evf_OutputDevice, device);
        EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0);
        return written;
    }

    // Turning on: an Evf mode of 0 is first raised to 1; a mode of 2 on these three bodies is
    // taken as movie mode. The device write's answer is ignored, and the EvfStart command's answer
    // decides the result.
    EdsUInt32 mode = 1;
    if (!ReadUInt32(kEdsPropID_Evf_Mode, mode))
        return false;
    if (mode == 0) {
        if (!SetProperty(kEdsPropID_Evf_Mode, 1))
            return false;
    } else if (mode == 2 && (m_is5DMarkII || m_is1DX || m_is1DC)) {
        m_movieMode = true;
    }
    if (!ReadUInt32(kEdsPropID_Evf_OutputDevice, device))
        return false;
    SetProperty(kEdsPropID_Evf_OutputDevice, device | 2);
    return EdsSendCommand(m_cameraRef, kEdsCameraCommand_EvfStart, 0) == EDS_ERR_OK;
}

bool CCamera::EvfAllowHistogram()
{
    if (!m_cameraRef || !EvfSupported())
        return false;
    // On these bodies the histogram follows custom function group 4, number 16, which must be
    // exactly 1.
    if (m_is1DMarkIV || m_is1DsMarkIII || m_is40D)
        return CFn(4, 16) == 1;
    if (m_is1DMarkIII)
        return false;
    return true;
}

bool CCamera::VideoSupported()
{
    if (m_is1DMarkIV || m_is1DX || m_is1DC || m_is5DMarkII || m_is5DMarkIII || m_is7D || m_is6D ||
        m_is550D || m_is60D || m_is70D || m_is650D || m_is600D || m_is1100D || m_is700D || m_is100D)
        return true;
    // This body offers video only while its AE mode reads 20.
    if (m_is500D) {
        // Its mode dial selects movie mode.
        EdsUInt32 mode = 0;
        return m_cameraRef && ReadUInt32(kEdsPropID_AEMode, mode) && mode == 20;
    }
    return false;
}

bool CCamera::VideoAudioLevelsSupported() const
{
    return m_is650D || m_is5DMarkIII || m_is1DX || m_is1DC || m_is6D || m_is700D || m_is100D;
}

// Compares with the cached m_movieMode, not the camera. Leaving ends any recording first, uses a
// body-specific way out, unlocks the UI and reapplies m_saveToApplied, since entering forced the
// save target to the card.
bool CCamera::VideoMode(bool on)
{
    if (!m_cameraRef || !VideoSupported())
        return false;
    if (m_movieMode == on)
        return true;

    if (!on) {
        if (m_recording)
            VideoEndCapture();
        if (m_is1DX || m_is1DC)
            SetProperty(kEdsPropID_Evf_Mode, 1);
        else if (!m_is5DMarkII)
            EdsSendCommand(m_cameraRef, kEdsCameraCommand_MovieSelectSwOFF, 0);
        EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0);
        m_movieMode = false;
        SetSaveTo(m_saveToApplied);
        return true;
    }

    // Stays true for the 500D, which needs nothing sent. For the listed bodies the switch command
    // decides. The three models that read their movie servo setting write the same value straight
    // back.
    bool entered = true;
    if (m_is500D) {
        // Nothing to send: the mode dial is on movie.
    } else if (m_is550D || m_is60D || m_is70D || m_is650D || m_is600D || m_is1100D || m_is700D ||
               m_is100D) {
        EdsUInt32 aeMode = 0;
        if (ReadUInt32(kEdsPropID_AEMode, aeMode)) {
            entered = EdsSendCommand(m_cameraRef, kEdsCameraCommand_MovieSelectSwON, 0) == EDS_ERR_OK;
            if (m_is650D || m_is700D || m_is100D) {
                EdsUInt32 servo = 0;
                if (ReadUInt32(kEdsPropID_Vendor_MovieServo, servo))
                    SetProperty(kEdsPropID_Vendor_MovieServo, servo);
            }
        }
    } else if (m_is5DMarkII || m_is1DX || m_is1DC) {
        entered = SetProperty(kEdsPropID_Evf_Mode, 2);
    } else {
        entered = EdsSendCommand(m_cameraRef, kEdsCameraCommand_MovieSelectSwON, 0) == EDS_ERR_OK;
    }
    if (!entered)
        return false;
    // Movies are recorded to the card.
    m_movieMode = SetProperty(kEdsPropID_SaveTo, kEdsSaveTo_Camera);
    return m_movieMode;
}

bool CCamera::VideoStartCapture()
{
    if (!m_movieMode)
        return false;
    // The save target is written again before each recording, its answer ignored; only the Record
    // write decides the result.
    SetProperty(kEdsPropID_SaveTo, kEdsSaveTo_Camera);
    // m_recording follows the camera's Record property event.
    return SetProperty(kEdsPropID_Record, 4);
}

bool CCamera::VideoEndCapture()
{
    if (!m_movieMode)
        return false;
    if (!SetProperty(kEdsPropID_Record, 0))
        return false;
    // Cleared here at once rather than waiting for the Record property event, so a caller sees the
    // end immediately.
    m_recording = false;
    return true;
}

bool CCamera::MLU()
{
    if (!m_cameraRef)
        return false;
    // Mirror lock-up sits in a different custom function per body: group 0 number 7, group 3
    // number 15, or group 0 number 12 for the rest.
    if (m_is350D || m_is400D)
        return CFn(0, 7) != 0;
    if (m_is1000D || m_is500D || m_is550D || m_is600D || m_is650D || m_is1100D || m_is700D || m_is100D ||
        m_is1DMarkIV || m_is1DMarkIII || m_is1DsMarkIII || m_is450D || m_is40D || m_is50D || m_is60D ||
        m_is7D || m_is5DMarkII)
        return CFn(3, 15) != 0;
    if (m_is300D)
        return false;
    // These bodies keep it in a vendor property; if that read fails they fall through to group 0,
    // number 12.
    if (m_is5DMarkIII || m_is1DX || m_is1DC || m_is6D || m_is70D) {
        EdsUInt32 value = 0;
        if (GetProperty(kEdsPropID_Vendor_MirrorLockup, value))
            return value == 1;
    }
    return CFn(0, 12) != 0;
}

// Does nothing unless MLUSettable allows it. Writes either the vendor property or custom function
// 0x60F directly; neither answer is checked, and the cached custom functions are not refreshed.
void CCamera::MLU(bool on)
{
    if (!m_cameraRef || !MLUSettable())
        return;
    EdsUInt32 value = on ? 1 : 0;
    if (m_is5DMarkIII || m_is1DX || m_is1DC || m_is6D || m_is70D)
        SetProperty(kEdsPropID_Vendor_MirrorLockup, value);
    else
        EdsSetPropertyData(m_cameraRef, kEdsPropID_CFn, 0x60F, sizeof value, &value);
}

bool CCamera::HasExpModeDialAndSupportsRemoteSetting() const
{
    return m_is500D || m_is550D || m_is650D || m_is1000D || m_is40D || m_is50D || m_is7D || m_is5DMarkII ||
           m_is5DMarkIII || m_is6D || m_is70D || m_is700D || m_is100D;
}

bool CCamera::SupportsExpModeSetting() const
{
    // The pattern passes through wxGetTranslation, so a translation entry for it changes which
    // product names match.
    return HasExpModeDialAndSupportsRemoteSetting() || m_productName.Matches(wxGetTranslation("*1D*"));
}
