#include "capture/shot_completion.h"

#include "camera/camera_error_text.h"
#include "sdk/camera_sdk.h"

#include <wx/intl.h>

ShotCaption DecideShotCaption(bool hasBytes, bool takingPreview, const wxString& errorText,
                              const wxString& pathname, int storeImage)
{
    ShotCaption caption;
    if (!hasBytes) {
        caption.text = errorText.empty() ? wxString(_("Error taking picture")) : errorText;
        // The other file of its pair reached the folder (the text says
        // where): the shot is kept.
        caption.failed = errorText.empty() || pathname.empty();
    } else if (takingPreview) {
        caption.text = _("Preview");
    } else if (!errorText.empty()) {
        caption.text = errorText;
        if (!pathname.empty()) {
            // Written, only not where it was meant to go: the shot is kept.
            caption.addToList = true;
            caption.text = _("Picture saved as ") + pathname;
            caption.paneText = errorText;
        } else {
            caption.failed = true;
            caption.boxText = _("The picture could not be saved.") + "\n\n" + errorText;
            // Saved to the card as well, it is there (the error text says so).
            if (storeImage != 3)
                caption.boxText += "\n\n" + _("It is kept on screen only, until the next picture arrives.");
        }
    } else if (!pathname.empty()) {
        caption.text = pathname;
        caption.addToList = true;
    } else if (storeImage == 2) {
        caption.text = _("Image saved on camera's memory card");
    } else {
        caption.text = _("Preview");
    }
    // The card took the picture before the transfer or the write failed; a
    // failure without its words is no shot the camera made.
    caption.onCard = caption.failed && !takingPreview && !errorText.empty() && storeImage == 3;
    if (caption.onCard && !caption.boxText.empty())
        caption.boxText = _("The picture could not be saved.") + "\n\n" + errorText + "\n\n" +
                          _("It is still on the camera's memory card.");
    return caption;
}

void AddShotFile(ShotOutcome& shot, const ShotCaption& caption, bool hasBytes, bool cameraGone)
{
    shot.caption = caption.text;
    shot.added = shot.added || caption.addToList;
    // A file kept earlier keeps the shot, whatever becomes of a later one.
    shot.kept = shot.kept || !caption.failed;
    if (shot.kept) {
        shot.lost.clear();
        shot.onCard = false;
        shot.end = ShotEnd::Saved;
        shot.withCamera = false;
    } else {
        shot.lost = caption.text;
        shot.onCard = caption.onCard;
        shot.end = hasBytes ? ShotEnd::NotWritten : ShotEnd::NotDownloaded;
        shot.withCamera = cameraGone;
    }
}

int ShotFilesToCome(bool rawPlusJpeg, int storeImage, bool onlyJpegToComputer)
{
    // Saved on both with the filter on, the RAW is completed without a
    // download and reaches the window as nothing.
    const bool rawSkipped = storeImage == 3 && onlyJpegToComputer;
    return rawPlusJpeg && !rawSkipped ? 2 : 1;
}

CaptureErrorReport DescribeCaptureError(int code, bool afCodeOneBody)
{
    CaptureErrorReport report;
    const EdsError camera = static_cast<EdsError>(code);
    if (camera == EDS_ERR_TAKE_PICTURE_AF_NG || (code == 1 && afCodeOneBody)) {
        report.statusText = CameraErrorText(EDS_ERR_TAKE_PICTURE_AF_NG);
        return report;
    }
    switch (code) {
    case 141:
    case 2:
        break;
    default:
        report.boxText = CameraErrorText(camera);
        break;
    }
    // The status line keeps the reason after the box has gone, and gives it
    // where there is no box.
    report.statusText = _("Error taking picture: ") + CameraErrorText(camera);
    return report;
}

wxString BulbNotEndedText(int code)
{
    return _("The bulb exposure did not end: ") + CallErrorText(static_cast<EdsError>(code)) +
           _(". It is still open; Release ends it.");
}

wxString ShutterButtonFailedText(int code)
{
    return _("The shutter button failed: ") + CallErrorText(static_cast<EdsError>(code));
}

wxString SessionStoppedText(const wxString& reason)
{
    return _("The photobooth session was stopped and no page was made: ") + reason;
}

wxString ShotLostWithCameraText(const ShotAtCameraGoing& shot)
{
    if (!shot.underWay || shot.fileCame || shot.downloading)
        return wxString();
    if (shot.preview)
        return _("The preview being taken was lost: the camera was disconnected");
    if (shot.bulb)
        return _("The bulb exposure under way was lost: the camera was disconnected");
    return _("The picture being taken was lost: the camera was disconnected");
}

bool IsBusyAnswer(int code)
{
    return code == EDS_ERR_DEVICE_BUSY || code == EDS_ERR_DEVICE_BUSY_RELEASE;
}

bool IsRawPlusJpegLabel(const wxString& label)
{
    const wxString lower = label.Lower();
    return lower.Contains(_("raw")) && lower.Contains(_("+"));
}

wxString ShotStatusText(const wxString& caption, const wxString& exposureSummary)
{
    if (exposureSummary.empty())
        return caption;
    return caption + _(" - ") + exposureSummary;
}
