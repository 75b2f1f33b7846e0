#include "photobooth/greenscreen.h"

#include "camera/file_naming.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/picture_files.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

KeyRule KeyRuleFromParams(const GreenscreenParams& params)
{
    return MakeKeyRule(params.m_blueScreen, params.m_greenScreenGreenThreshold,
                       params.m_greenScreenRedPercentage, params.m_greenScreenBluePercentage);
}

namespace {

// The picture at exactly w x h: itself when it has that size already.
wxImage Stretched(const wxImage& picture, int w, int h)
{
    if (picture.GetWidth() == w && picture.GetHeight() == h)
        return picture;
    return picture.Scale(w, h, wxIMAGE_QUALITY_HIGH);
}

} // namespace

void KeyImage(wxImage& image, const wxImage& background, const KeyRule& rule)
{
    if (!image.IsOk() || !background.IsOk())
        return;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // A background of the image's size is only read, never copied: the print
    // composition keys on several threads against one kept background, and
    // copying a wxImage touches its unguarded reference count.
    const bool sameSize = background.GetWidth() == w && background.GetHeight() == h;
    const wxImage scaled = sameSize ? wxImage() : Stretched(background, w, h);
    const wxImage& fitted = sameSize ? background : scaled;
    if (!fitted.IsOk())
        return;
    // Keyed in place: give the image pixels of its own first.
    image.UnShare();
    KeyRgb(image.GetData(), fitted.GetData(),
           static_cast<std::size_t>(w) * static_cast<std::size_t>(h), rule);
}

bool GreenscreenImage(wxImage& image, const wxString& backgroundPath,
                      const GreenscreenParams& params, const StopCheck* stop, PictureRefusal* why)
{
    if (!params.m_greenScreenEnable || backgroundPath.empty() || !image.IsOk())
        return true;
    // Stretched to the picture: decoded no larger than needed for that.
    const KeptPicture background = KeptPictureStretched(backgroundPath, image.GetSize(), stop);
    if (background.image)
        KeyImage(image, *background.image, KeyRuleFromParams(params));
    if (why)
        *why = background.why;
    return !background.refusedNow;
}

void AddOverlay(wxImage& image, const wxImage& overlay)
{
    if (!overlay.IsOk() || overlay.GetWidth() == 0 || overlay.GetHeight() == 0 || !image.IsOk())
        return;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // An overlay of the picture's size is only read, never copied: the print
    // composition calls this from several threads with one shared overlay,
    // and copying a wxImage touches its unguarded reference count.
    const bool sameSize = overlay.GetWidth() == w && overlay.GetHeight() == h;
    const wxImage scaled = sameSize ? wxImage() : Stretched(overlay, w, h);
    const wxImage& fitted = sameSize ? overlay : scaled;
    if (!fitted.IsOk())
        return;
    image.UnShare();
    CompositeOverlay(image.GetData(), fitted.GetData(), fitted.HasAlpha() ? fitted.GetAlpha() : nullptr,
                     static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
}

wxString GreenscreenImagePath(const wxString& path, int n)
{
    const wxFileName name(path);
    wxFileName numbered(name);
    numbered.SetName(wxString::Format("%s_%d", name.GetName(), n));
    if (wxFileExists(numbered.GetFullPath()))
        return numbered.GetFullPath();
    if (wxFileExists(path))
        return path;
    return wxString();
}

wxString KeyedCopyPath(const wxString& downloadDirectory, const wxString& photoPath)
{
    wxString folder, name, extension;
    wxFileName::SplitPath(photoPath, &folder, &name, &extension);
    return downloadDirectory + _("greenscreen/") + name + "." + extension;
}

bool SaveKeyedCopy(const wxImage& image, const wxString& downloadDirectory,
                   const wxString& photoPath, wxString* error)
{
    const wxString path = KeyedCopyPath(downloadDirectory, photoPath);
    auto fail = [&path, error](int why) {
        if (error)
            *error = WriteErrorText(path, why);
        return false;
    };
    if (!image.IsOk())
        return fail(0);
    // A folder that cannot be made is told by its own reason ("Not a
    // directory"), as a day folder of the downloads is.
    int folderError = 0;
    if (!CreateDir(downloadDirectory + _("greenscreen/"), &folderError))
        return fail(folderError);
    wxImage copy = image;
    copy.SetOption(wxIMAGE_OPTION_QUALITY, 97);
    return SaveScreenJpeg(copy, path, error);
}

void ApplyPhotoEffects(wxImage& photo, const wxString& photoPath, int n,
                       const PhotoEffectsInput& input)
{
    if (!photo.IsOk())
        return;
    auto refused = [&input](const wxString& path, PictureRefusal why) {
        if (input.refused)
            input.refused(path, why);
    };
    if (input.greenscreen.m_greenScreenEnable) {
        const wxString background =
            GreenscreenImagePath(input.imageDir + _("/greenscreen_background.jpg"), n);
        PictureRefusal why = PictureRefusal::None;
        if (!background.empty() && !GreenscreenImage(photo, background, input.greenscreen, input.stop, &why))
            refused(background, why);
        const wxString overlayPath =
            GreenscreenImagePath(input.imageDir + _("/greenscreen_overlay.png"), n);
        if (!overlayPath.empty()) {
            const KeptPicture overlay = KeptPictureStretched(overlayPath, photo.GetSize(), input.stop);
            if (overlay.image)
                AddOverlay(photo, *overlay.image);
            else if (overlay.refusedNow)
                refused(overlayPath, overlay.why);
        }
        wxString error;
        if (input.greenscreen.m_photoboothSaveGreenscreenedImage
            && !SaveKeyedCopy(photo, input.downloadDirectory, photoPath, &error) && input.copyFailed)
            input.copyFailed(error);
        return;
    }
    if (input.photoOverlay.IsOk()) {
        AddOverlay(photo, input.photoOverlay);
    } else if (!input.photoOverlayPath.empty()) {
        const KeptPicture overlay = KeptPictureStretched(input.photoOverlayPath, photo.GetSize(), input.stop);
        if (overlay.image)
            AddOverlay(photo, *overlay.image);
        else if (overlay.refusedNow)
            refused(input.photoOverlayPath, overlay.why);
    }
}
