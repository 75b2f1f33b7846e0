#include "camera/camera_error_text.h"

#include <wx/intl.h>

namespace {

struct CodeWords {
    EdsError code;
    const char* words;
};

// The camera reports a missing card at the shot as 135, the release as 0x8D06.
const EdsError kCardMissingAtShot = 135;
const EdsError kCardFull = 42;

const CodeWords kCodeWords[] = {
    {EDS_ERR_OK, wxTRANSLATE("The camera could not take the picture")},
    {EDS_ERR_DEVICE_BUSY, wxTRANSLATE("The camera stayed busy and did not take the picture")},
    {EDS_ERR_DEVICE_BUSY_RELEASE, wxTRANSLATE("The camera stayed busy and did not take the picture")},
    {EDS_ERR_TAKE_PICTURE_AF_NG, wxTRANSLATE("AF unable to lock")},
    {EDS_ERR_TAKE_PICTURE_NO_CARD_NG, wxTRANSLATE("Error: no CF card")},
    {kCardMissingAtShot, wxTRANSLATE("Error: no CF card")},
    {kCardFull, wxTRANSLATE("Error: CF card full")},
    {EDS_ERR_TAKE_PICTURE_CARD_NG, wxTRANSLATE("The camera cannot write to its memory card")},
    {EDS_ERR_TAKE_PICTURE_CARD_PROTECT_NG, wxTRANSLATE("The memory card is locked")},
    {EDS_ERR_COMM_DISCONNECTED, wxTRANSLATE("The connection to the camera was lost")},
    {EDS_ERR_DEVICE_NOT_FOUND, wxTRANSLATE("The connection to the camera was lost")},
    {EDS_ERR_SESSION_NOT_OPEN, wxTRANSLATE("The connection to the camera was lost")},
};

}  // namespace

bool IsCardError(EdsError code)
{
    return code == kCardMissingAtShot || code == EDS_ERR_TAKE_PICTURE_NO_CARD_NG || code == kCardFull;
}

wxString TransferErrorText(EdsError code)
{
    if (IsGoneAnswer(code))
        return CameraErrorText(code);
    return wxString::Format(_("Camera error (0x%08x)"), static_cast<unsigned>(code));
}

wxString CameraErrorText(EdsError code)
{
    for (const CodeWords& row : kCodeWords) {
        if (row.code == code)
            return wxGetTranslation(row.words);
    }
    return wxString::Format(_("Camera error (0x%08x)"), static_cast<unsigned>(code));
}

bool IsGoneAnswer(EdsError code)
{
    return code == EDS_ERR_COMM_DISCONNECTED || code == EDS_ERR_DEVICE_NOT_FOUND || code == EDS_ERR_SESSION_NOT_OPEN;
}

bool CameraGone(EdsCameraRef camera)
{
    if (!camera)
        return true;
    EdsDataType type = kEdsDataType_Unknown;
    EdsUInt32 size = 0;
    return IsGoneAnswer(EdsGetPropertySize(camera, kEdsPropID_ProductName, 0, &type, &size));
}
