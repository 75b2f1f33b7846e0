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

// A shot's words: what the code did to the picture. They come first, before
// the words every call shares.
const CodeWords kShotWords[] = {
    {EDS_ERR_OK, wxTRANSLATE("The camera could not take the picture")},
    {EDS_ERR_DEVICE_BUSY, wxTRANSLATE("The camera stayed busy and did not take the picture")},
    {EDS_ERR_DEVICE_BUSY_RELEASE, wxTRANSLATE("The camera stayed busy and did not take the picture")},
    {kCardMissingAtShot, wxTRANSLATE("Error: no CF card")},
    {kCardFull, wxTRANSLATE("Error: CF card full")},
    // A camera that no longer answers its name is told by its shutdown and
    // the call says nothing; so these words reach a person only when it
    // still answers.
    {EDS_ERR_COMM_DISCONNECTED, wxTRANSLATE("The camera did not answer the shutter release, though it is still connected")},
    {EDS_ERR_DEVICE_NOT_FOUND, wxTRANSLATE("The camera did not answer the shutter release, though it is still connected")},
    {EDS_ERR_SESSION_NOT_OPEN, wxTRANSLATE("The camera did not answer the shutter release, though it is still connected")},
};

// Every result code the SDK declares, in words that hold for any call.
const CodeWords kCallWords[] = {
    {EDS_ERR_OK, wxTRANSLATE("The camera gave no reason")},
    {EDS_ERR_UNIMPLEMENTED, wxTRANSLATE("The camera does not offer this function")},
    {EDS_ERR_INTERNAL_ERROR, wxTRANSLATE("The camera reported an internal error")},
    {EDS_ERR_MEM_ALLOC_FAILED, wxTRANSLATE("There was not enough memory for the camera's data")},
    {EDS_ERR_OPERATION_CANCELLED, wxTRANSLATE("The camera cancelled the operation")},
    {EDS_ERR_NOT_SUPPORTED, wxTRANSLATE("The camera does not support this")},
    {EDS_ERR_FILE_IO_ERROR, wxTRANSLATE("The camera could not read or write a file")},
    {EDS_ERR_DEVICE_BUSY, wxTRANSLATE("The camera was busy")},
    {EDS_ERR_DEVICE_BUSY_RELEASE, wxTRANSLATE("The camera was busy")},
    {EDS_ERR_INVALID_PARAMETER, wxTRANSLATE("The camera refused a value it was sent")},
    {EDS_ERR_INVALID_HANDLE, wxTRANSLATE("The camera no longer knows the item it was asked about")},
    {EDS_ERR_INVALID_POINTER, wxTRANSLATE("The camera was asked without a place for its answer")},
    {EDS_ERR_INVALID_INDEX, wxTRANSLATE("The camera has no item at the place asked for")},
    {EDS_ERR_INVALID_LENGTH, wxTRANSLATE("The camera's data was not of the size expected")},
    {EDS_ERR_INVALID_FN_POINTER, wxTRANSLATE("The camera was given no function to call back")},
    {EDS_ERR_INVALID_SORT_FN, wxTRANSLATE("The camera was given no order to sort by")},
    {EDS_ERR_STREAM_END_OF_STREAM, wxTRANSLATE("The camera's data ended before all of it was read")},
    {EDS_ERR_STREAM_WRITE_ERROR, wxTRANSLATE("The camera's data did not fit where it was to go")},
    {EDS_ERR_PROPERTIES_UNAVAILABLE, wxTRANSLATE("The camera does not have this setting")},
    {EDS_ERR_PROPERTIES_MISMATCH, wxTRANSLATE("The camera's setting is not of the kind expected")},
    {EDS_ERR_OBJECT_NOTREADY, wxTRANSLATE("The camera was not ready")},
    {EDS_ERR_DEVICE_INVALID_PARAMETER, wxTRANSLATE("The camera refused a value it was sent")},
    {EDS_ERR_TAKE_PICTURE_AF_NG, wxTRANSLATE("AF unable to lock")},
    {EDS_ERR_TAKE_PICTURE_NO_CARD_NG, wxTRANSLATE("Error: no CF card")},
    {EDS_ERR_TAKE_PICTURE_CARD_NG, wxTRANSLATE("The camera cannot write to its memory card")},
    {EDS_ERR_TAKE_PICTURE_CARD_PROTECT_NG, wxTRANSLATE("The memory card is locked")},
    // As for a shot: a camera that has gone is told by its shutdown.
    {EDS_ERR_COMM_DISCONNECTED, wxTRANSLATE("The camera did not answer, though it is still connected")},
    {EDS_ERR_DEVICE_NOT_FOUND, wxTRANSLATE("The camera did not answer, though it is still connected")},
    {EDS_ERR_SESSION_NOT_OPEN, wxTRANSLATE("The camera did not answer, though it is still connected")},
};

// The first row of `rows` for `code`, or null.
template <size_t N>
const char* WordsFor(const CodeWords (&rows)[N], EdsError code)
{
    for (const CodeWords& row : rows) {
        if (row.code == code)
            return row.words;
    }
    return nullptr;
}

wxString NumberText(EdsError code)
{
    return wxString::Format(_("Camera error (0x%08x)"), static_cast<unsigned>(code));
}

}  // namespace

bool IsCardError(EdsError code)
{
    return code == kCardMissingAtShot || code == EDS_ERR_TAKE_PICTURE_NO_CARD_NG || code == kCardFull;
}

wxString TransferErrorText(EdsError code)
{
    return CallErrorText(code);
}

wxString CallErrorText(EdsError code)
{
    const char* words = WordsFor(kCallWords, code);
    return words ? wxGetTranslation(words) : NumberText(code);
}

wxString CameraErrorText(EdsError code)
{
    const char* words = WordsFor(kShotWords, code);
    if (!words)
        words = WordsFor(kCallWords, code);
    return words ? wxGetTranslation(words) : NumberText(code);
}

wxString CameraLostText()
{
    return _("The connection to the camera was lost");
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
