#include "photobooth_settings/profile_apply.h"

#include "app/settings.h"
#include "camera/file_naming.h"
#include "photobooth_settings/profile_bindings.h"

#include <wx/intl.h>

wxString ExpandProfileSlot(const wxString& slot, const wxString& photoboothImageDir)
{
    wxString sub = photoboothImageDir;
    sub.Trim(true);
    if (sub.EndsWith("/"))
        sub.RemoveLast();
    const size_t slash = sub.rfind('/');
    if (slash != wxString::npos && slash > 0)
        sub = sub.substr(slash + 1);
    wxString path = slot;
    path.Replace(_("{photoboothSubDir}"), sub);
    path.Replace(_("{photoboothDir}"), photoboothImageDir);
    return path;
}

bool ProfileLoadAllowed(bool busy, int shotsRemaining, bool photoboothMode)
{
    return !busy && shotsRemaining < 0 && photoboothMode;
}

int ProfileShutterEntry(bool externalFlashMode, int savedTv, int entryCount,
                        const wxString& firstEntryLabel)
{
    if (entryCount <= 0)
        return -1;
    if (externalFlashMode)
        return firstEntryLabel.IsSameAs(_("bulb"), false) ? 0 : -1;
    return savedTv >= 0 && savedTv < entryCount ? savedTv : -1;
}

bool LoadProfileLive(const wxString& path, CalvexaSettings& window, int savedTv,
                     ProfileLiveSteps& steps)
{
    PhotoboothSettings settings = PhotoboothSettingsOf(window);
    wxString reason;
    const ProfileReadResult result = ReadPhotoboothProfile(path, settings, &reason);
    if (result != PROFILE_READ_OK) {
        steps.Report(PhotoboothProfileErrorText(result, path, reason));
        return false;
    }
    ApplyPhotoboothSettings(settings, window);

    const int entries = steps.TvEntryCount();
    const int tv = ProfileShutterEntry(window.m_photoboothExternalFlashMode, savedTv, entries,
                                       entries > 0 ? steps.TvEntryLabel(0) : wxString());
    if (tv >= 0)
        steps.SelectTv(tv);
    steps.ResetScreen(window.m_photoboothMirrorLiveView, window.m_photoboothEvfMaxHeight);
    if (window.m_photoboothEnableLiveView && steps.CameraHasLiveView())
        steps.EvfOn();
    else
        steps.EvfOff();
    steps.ShowScreen(ExpandFolder(window.m_photoboothImageDir) + _("/ready.jpg"));
    return true;
}
