#include "photobooth/photobooth_entry.h"

#include "imaging/safe_save.h"
#include "photobooth_settings/photobooth_choices.h"
#include "touchscreen/touch_action.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// The camera's exposure modes that live view in the photobooth works with.
constexpr unsigned kModeManual = 3;

}  // namespace

wxString PhotoboothRefusalMessage(PhotoboothRefusal refusal)
{
    switch (refusal) {
    case PhotoboothRefusal::NotConnected:
        return _("Please connect to the camera before\nselecting photobooth shooting");
    case PhotoboothRefusal::RawQuality:
        return _("Shooting in raw mode is not supported for photobooth shooting.\nPlease select a JPEG image size/quality.");
    case PhotoboothRefusal::AutoBracket:
        return _("Auto-bracketing is not supported for photobooth shooting.");
    case PhotoboothRefusal::CameraCardOnly:
        return _("Saving images to the camera's memory card only is not supported for photobooth shooting.");
    case PhotoboothRefusal::MirrorLockup:
        return _("Mirror lockup is not supported for photobooth shooting.");
    case PhotoboothRefusal::Bulb:
        return _("BULB exposure mode is not supported for photobooth shooting.");
    case PhotoboothRefusal::FlashNeedsManual:
        return _("Exposure mode must be set to M when using external flash mode");
    case PhotoboothRefusal::LiveViewNeedsCreative:
        return _("Exposure mode must be set to P, Tv, Av or M to use live view in photobooth mode");
    case PhotoboothRefusal::None:
    case PhotoboothRefusal::AlreadyOpen:
        break;
    }
    return wxString();
}

PhotoboothEntryCheck CheckPhotoboothEntry(const PhotoboothEntryInput& in)
{
    PhotoboothEntryCheck check;
    auto refuse = [&check](PhotoboothRefusal refusal) {
        check.refusal = refusal;
        return check;
    };
    if (!in.connected)
        return refuse(PhotoboothRefusal::NotConnected);
    if (in.fullScreenOpen)
        return refuse(PhotoboothRefusal::AlreadyOpen);
    if (in.sizeQualitySelected && in.sizeQualityLabel.Lower().Contains(_("raw")))
        return refuse(PhotoboothRefusal::RawQuality);
    if (in.autoBracket)
        return refuse(PhotoboothRefusal::AutoBracket);
    if (in.storeImage == 2)
        return refuse(PhotoboothRefusal::CameraCardOnly);
    if (in.mirrorLockupOn && in.mirrorLockupOn())
        return refuse(PhotoboothRefusal::MirrorLockup);

    const bool liveViewFlash = in.liveView && in.externalFlash && in.sessionOpen;
    const bool bulb = (in.tvFirstSelected && in.tvFirstLabel.Lower().StartsWith(_("bulb"))) || in.cameraBulbMode;
    if (bulb && !liveViewFlash)
        return refuse(PhotoboothRefusal::Bulb);

    check.exposureModeChecked = true;
    unsigned mode = 0;
    if (in.readExposureMode && in.readExposureMode(mode)) {
        check.manualMode = mode == kModeManual;
        if (in.liveView && in.sessionOpen) {
            if (in.externalFlash && mode != kModeManual)
                return refuse(PhotoboothRefusal::FlashNeedsManual);
            if (!in.externalFlash && mode > kModeManual)
                return refuse(PhotoboothRefusal::LiveViewNeedsCreative);
        }
    }
    return check;
}

wxString ConfirmationUnanswerableWarning(const ConfirmationAnswerInput& in)
{
    if (!in.confirmPrinting || in.trigger == TRIGGER_KEYBOARD_ONLY)
        return wxString();
    for (const TouchArea& area : in.areas) {
        const bool answers = area.m_action == TOUCH_CONFIRM_PRINTING || area.m_action == TOUCH_CANCEL_PRINTING ||
                             (area.m_action >= TOUCH_COPIES_1 && area.m_action <= TOUCH_COPIES_5);
        if (answers && area.m_rect.width > 0 && area.m_rect.height > 0)
            return wxString();
    }
    wxString warning = _("WARNING: Print confirmation is on, but no touch area prints, chooses copies or "
                         "cancels on the confirmation screen.\nGuests can answer it only with the keyboard");
    if (in.timeoutSeconds > 0)
        warning += wxString::Format(_(", or wait %d seconds for it to time out"), in.timeoutSeconds);
    return warning + _(".\n\nAdd Confirm printing and Cancel printing touch areas in the touchscreen settings.");
}

wxString TouchStartUnreachableWarning(const ConfirmationAnswerInput& in)
{
    if (in.trigger != TRIGGER_TOUCHSCREEN)
        return wxString();
    for (const TouchArea& area : in.areas) {
        const bool starts = area.m_action == TOUCH_START_PHOTOBOOTH || area.m_action == TOUCH_BW_START ||
                            area.m_action == TOUCH_COLOR_START;
        if (starts && area.m_rect.width > 0 && area.m_rect.height > 0)
            return wxString();
    }
    return _("WARNING: Guests start a session by the touch areas, but no touch area starts one.\n"
             "Guests can start it only with the keyboard.\n\nAdd a Start photobooth touch area in the "
             "touchscreen settings.");
}

wxString KioskUnanswerableWarning(const ConfirmationAnswerInput& in)
{
    wxString warning = TouchStartUnreachableWarning(in);
    const wxString confirmation = ConfirmationUnanswerableWarning(in);
    if (!warning.empty() && !confirmation.empty())
        warning += wxS("\n\n");
    return warning + confirmation;
}

wxString KioskUnanswerableLine(const ConfirmationAnswerInput& in)
{
    wxString line;
    for (const wxString& paragraph : wxSplit(KioskUnanswerableWarning(in), '\n'))
        if (paragraph.StartsWith(_("WARNING:")))
            line += (line.empty() ? wxString() : wxString(wxS(" "))) + paragraph;
    return line;
}

std::vector<BoothScreen> MissingBoothScreens(const wxString& folder, int shots,
                                             const std::function<bool(const wxString&)>& fileExists)
{
    std::vector<BoothScreen> missing;
    const wxString separator = _("/");
    auto offer = [&](const wxString& name, const wxString& description) {
        const wxString path = folder + separator + name;
        if (!fileExists(path))
            missing.push_back(BoothScreen{path, wxS("\n") + name + _(" - ") + description, description});
    };
    offer(_("ready.jpg"), _("displayed when the photobooth is ready"));
    offer(_("taking.jpg"), _("displayed just before taking each shot"));
    offer(_("processing.jpg"), _("displayed while preparing images for printing"));
    offer(_("camera_not_connected.jpg"), _("displayed when camera is not connected"));
    for (int n = 1; n <= shots; ++n)
        offer(wxString::Format(_("%d.jpg"), n),
              wxString::Format(_("displayed during countdown before taking photo %d"), n));
    return missing;
}

wxString CreateFolderQuestion(const wxString& folder)
{
    return _("ERROR: Photobooth images directory not found:\n") + folder + _("\n\nDo you wish to create it now?");
}

wxString CreateFolderFailedMessage(const wxString& folder)
{
    return _("ERROR: unable to create photobooth images directory:\n") + folder;
}

wxString GenerateScreensQuestion(const wxString& folder, const std::vector<BoothScreen>& missing)
{
    wxString list;
    for (const BoothScreen& screen : missing)
        list += screen.line;
    return _("WARNING: The following screen images are missing from the\nphotobooth images folder\n(") + folder +
           _("):") + list + _("\n\nDo you wish to create the screen images automatically?");
}

wxString ScreenWriteFailedMessage(const std::vector<wxString>& paths)
{
    wxString message;
    for (const wxString& path : paths) {
        if (!message.empty())
            message += wxS("\n");
        message += _("Error writing file: ") + path;
    }
    return message;
}

bool SaveScreenJpeg(wxImage& image, const wxString& path, wxString* error)
{
    wxMemoryOutputStream jpeg;
    bool encoded = false;
    {
        // A failure is reported once, by the caller.
        wxLogNull quiet;
        encoded = image.IsOk() && image.SaveFile(jpeg, wxBITMAP_TYPE_JPEG);
    }
    if (!encoded) {
        if (error)
            *error = wxString::Format(_("Error writing file: %s"), path);
        return false;
    }
    const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
    return SaveFileAtomically(path, buffer->GetBufferStart(), buffer->GetIntPosition(), error);
}

int PlaceholderFirstLineY(int height, int lineHeight)
{
    return height - (3 * lineHeight) / 2;
}

int PlaceholderSecondLineY(int height, int lineHeight)
{
    return PlaceholderFirstLineY(height, lineHeight) - lineHeight;
}

wxString PlaceholderFirstLine(const wxString& path, const wxString& description)
{
    return path + _(" - ") + description;
}

wxString PlaceholderSecondLine(int width, int height)
{
    return wxString::Format(
        _("Please replace this image with your own screen design (screen size: %d x %d pixels)"), width, height);
}
