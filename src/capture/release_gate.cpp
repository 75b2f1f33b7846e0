/*
 * Window-free rules for taking a shot or preview. They pick the first refusal from the connection
 * and camera state, then turn a refusal into message text and a box style. The small-JPEG preview
 * helpers pick a size/quality entry from the list's composite codes and retry a call. The flash
 * helpers keep a shutter-speed code in caller-owned variables between a release and its restore.
 * The bracketing helper maps a table row to list positions.
 */
#include "capture/release_gate.h"

#include "camera/camera.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

// Any value not handled in the switch gives an empty string.
wxString ShotMessageText(ShotMessage message)
{
    switch (message) {
    case ShotMessage::Reconnect:
        return _("Camera is not connected.\nDo you wish to reconnect?");
    case ShotMessage::ConnectFailed:
        return _("No camera found");
    case ShotMessage::SilentDrive:
        return _("Pictures cannot be taken from the PC when silent drive mode is selected.\nPlease take "
                 "pictures using the camera's shutter release or change the drive mode");
    case ShotMessage::Bulb:
        return _("Bulb mode is only available when using the camera's shutter release");
    case ShotMessage::MirrorLockupPressShutter:
        return _("Mirror lock up can only be used by pressing the 'Shutter Release' button at the\nbottom "
                 "of the main window or by releasing the shutter from the camera");
    case ShotMessage::MirrorLockupFromCamera:
        return _("Mirror lock up can only be used if the\nshutter is released from the camera");
    case ShotMessage::LockFailed:
        return _("Unable to release the shutter.\nPlease check that the camera's LCD display is off and try "
                 "again");
    case ShotMessage::SmallJpegFailed:
        return _("Error selecting small, normal quality JPEG for preview");
    }
    return wxString();
}

long ShotMessageStyle(ShotMessage message)
{
    switch (message) {
    // Reconnect is the only Yes/No box, so its callers compare the result with wxYES.
    case ShotMessage::Reconnect:
        return wxYES_NO | wxICON_ERROR;
    case ShotMessage::ConnectFailed:
    case ShotMessage::SilentDrive:
        return wxOK | wxICON_ERROR;
    default:
        return wxOK;
    }
}

bool RefusalMessage(ShotRefusal refusal, ShotMessage& message)
{
    switch (refusal) {
    case ShotRefusal::SilentDrive:
        message = ShotMessage::SilentDrive;
        return true;
    case ShotRefusal::Bulb:
        message = ShotMessage::Bulb;
        return true;
    case ShotRefusal::MirrorLockupPressShutter:
        message = ShotMessage::MirrorLockupPressShutter;
        return true;
    case ShotRefusal::MirrorLockupFromCamera:
        message = ShotMessage::MirrorLockupFromCamera;
        return true;
    default:
        return false;
    }
}

// The checks run in a fixed order and the first failure wins. For example, a busy window with no
// camera yields Busy, not NotConnected.
ShotRefusal CheckShotStart(const ShotStartInput& in)
{
    if (in.busy)
        return ShotRefusal::Busy;
    if (!in.connected)
        return ShotRefusal::NotConnected;
    if (in.recording)
        return ShotRefusal::Recording;
    if (in.downloading)
        return ShotRefusal::Downloading;
    if (in.settingsUnread)
        return ShotRefusal::SettingsUnread;
    // Silent drive is refused only on bodies that cannot shoot in it from the computer.
    if (in.silentDriveSelected && !in.silentDriveShoots)
        return ShotRefusal::SilentDrive;
    return ShotRefusal::None;
}

ShotRefusal CheckShotSettings(const ShotSettingsInput& in)
{
    if (in.bulbSelected && !in.liveViewBody)
        return ShotRefusal::Bulb;
    // mirrorLockupOn is called last, and only when it is set and the body refuses, so the camera
    // is read only in that case.
    if (in.mirrorLockupRefuses && in.mirrorLockupOn && in.mirrorLockupOn())
        return in.pressShutterBody ? ShotRefusal::MirrorLockupPressShutter : ShotRefusal::MirrorLockupFromCamera;
    return ShotRefusal::None;
}

bool IsBulbShutterSpeed(int code)
{
    return code == 0x04 || code == 0x0C;
}

bool IsSilentDriveLabel(const wxString& label)
{
    // The pattern is translated too, so a localised label still matches the wildcard.
    return label.Matches(_("*Silent*"));
}

bool SilentDriveShoots(const CCamera& camera)
{
    return camera.m_is5DMarkIII || camera.m_is1DX || camera.m_is6D || camera.m_is1DC;
}

bool MirrorLockupRefuses(const CCamera& camera)
{
    // These four bodies are answered before the table. Otherwise any flag set in kCameraModelFlags
    // gives true, and a body with no flag set gives false.
    if (camera.m_is10D || camera.m_is300D || camera.m_is1D || camera.m_is1Ds)
        return false;
    for (const CameraModelFlag& model : kCameraModelFlags) {
        if (camera.*model.flag)
            return true;
    }
    return false;
}

int SmallJpegEntry(const std::vector<uint32_t>& codes)
{
    if (codes.empty())
        return -1;
    int entry = static_cast<int>(codes.size()) - 1;
    // The loop walks back from the last entry while its size half is 16, and never steps below
    // entry 1. For example, size halves {1, 2, 16, 16} go 3, 2, 1 and return 1.
    while ((codes[entry] >> 16) == 16 && entry - 1 >= 1)
        --entry;
    return entry;
}

ImageFormat SmallJpegFormat(const std::vector<uint32_t>& codes)
{
    ImageFormat format;
    const int entry = SmallJpegEntry(codes);
    if (entry >= 0) {
        // The low 16 bits hold the quality and the high bits hold the size.
        format.quality = codes[entry] & 0xFFFF;
        format.size = codes[entry] >> 16;
    }
    return format;
}

bool PreviewAsSmallJpeg(bool preference, const CCamera& camera)
{
    return preference || camera.m_is1D || camera.m_is1Ds;
}

bool SmallJpegNeedsFineLarge(const CCamera& camera)
{
    return camera.m_is1D || camera.m_is1Ds || camera.m_is1DMarkII || camera.m_is1DMarkIIN ||
           camera.m_is1DsMarkII;
}

bool TryWithRetries(const std::function<bool()>& attempt, const std::function<void(unsigned ms)>& sleep)
{
    if (attempt())
        return true;
    // This makes three attempts in all, with pauses of 250 and then 500 ms. The pause goes through
    // the caller's sleep.
    for (unsigned pause : {250u, 500u}) {
        sleep(pause);
        if (attempt())
            return true;
    }
    return false;
}

int FlashShutterSpeedEntry(const wxArrayString& labels)
{
    // "1/200" is searched for across the whole list before "1/180" is tried.
    for (const wxString& wanted : {wxString(_("1/200")), wxString(_("1/180"))}) {
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].IsSameAs(wanted, false))
                return static_cast<int>(i);
        }
    }
    return -1;
}

void RememberFlashShutterSpeed(int& savedTv, bool& applied, bool hasSelection, int selectedTv)
{
    if (applied)
        return;
    // With no selection this keeps -1 but still sets applied. The later take then returns false
    // and resets both variables.
    savedTv = hasSelection ? selectedTv : -1;
    applied = true;
}

bool TakeFlashShutterSpeed(int& savedTv, bool& applied, int& tv)
{
    // tv always receives the kept value, which is -1 when none was kept.
    const bool waiting = applied && savedTv >= 0;
    tv = savedTv;
    savedTv = -1;
    applied = false;
    return waiting;
}

bool BracketShotSelections(const AutoBracketEntry* table, int tableSize, int index, int tvCount,
                           int avCount, int expCompCount, BracketSelections& out)
{
    // The output is reset first, so it reads all -1 whenever false is returned.
    out = BracketSelections();
    // Entry 0 is not a shot, so the shots are entries 1 to tableSize - 1.
    if (!table || index < 1 || index >= tableSize)
        return false;
    const AutoBracketEntry& entry = table[index];
    // A negative position, or one at or past its count, becomes -1. For example, tv 5 with tvCount
    // 5 gives -1.
    auto inList = [](int position, int count) { return position >= 0 && position < count ? position : -1; };
    out.tv = inList(entry.tv, tvCount);
    out.av = inList(entry.av, avCount);
    out.expComp = inList(entry.expComp, expCompCount);
    return true;
}
