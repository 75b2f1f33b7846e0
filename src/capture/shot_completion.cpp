#include "capture/shot_completion.h"

#include "sdk/camera_sdk.h"

#include <wx/intl.h>

ShotCaption DecideShotCaption(bool hasBytes, bool takingPreview, const wxString& errorText,
                              const wxString& pathname, int storeImage)
{
    ShotCaption caption;
    if (!hasBytes) {
        caption.failed = true;
        caption.text = errorText.empty() ? wxString(_("Error taking picture")) : errorText;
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
            caption.boxText = _("The picture could not be saved.") + "\n\n" + errorText + "\n\n" +
                              _("It is kept on screen only, until the next picture arrives.");
        }
    } else if (!pathname.empty()) {
        caption.text = pathname;
        caption.addToList = true;
    } else if (storeImage == 2) {
        caption.text = _("Image saved on camera's memory card");
    } else {
        caption.text = _("Preview");
    }
    return caption;
}

CaptureErrorReport DescribeCaptureError(int code, bool afCodeOneBody)
{
    CaptureErrorReport report;
    if (code == 0x8D01 || (code == 1 && afCodeOneBody)) {
        report.statusText = _("AF unable to lock");
        return report;
    }
    switch (code) {
    case 0x8D06:
        report.boxText = _("Error: no CF card");
        break;
    case 42:
        report.boxText = _("Error: CF card full");
        break;
    case 141:
    case 2:
        break;
    default:
        report.boxText = wxString::Format(_("H/W Error: 0x%08x"), static_cast<unsigned>(code));
        break;
    }
    report.statusText = _("Error taking picture");
    return report;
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
