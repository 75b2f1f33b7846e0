// The main window's live profile load: slot expansion, the guard, and the
// follow-ups on the shutter-speed list and the full-screen window. GUI thread.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/photobooth_mode.h"
#include "photobooth_settings/profile_apply.h"

#include <wx/choice.h>

#include <cstdio>
#include <utility>

namespace {

// The profile's follow-ups on the main window and its full-screen window.
class WindowProfileSteps : public ProfileLiveSteps {
public:
    // `lead`: what the kiosk's line already says and must go on saying
    // before the profile's notice (the preferences held at start).
    WindowProfileSteps(CalvexaWin& window, const wxString& lead) : m_window(window), m_lead(lead) {}

    int TvEntryCount() override
    {
        return m_window.m_tvChoice ? static_cast<int>(m_window.m_tvChoice->GetCount()) : 0;
    }
    wxString TvEntryLabel(int index) override { return m_window.m_tvChoice->GetString(index); }
    void SelectTv(int index) override
    {
        m_window.m_tvChoice->SetSelection(index);
        wxCommandEvent event(wxEVT_NULL, 0);
        m_window.OnTvChoiceSelected(event);
    }
    void ResetScreen(bool mirror, int evfMaxHeight) override
    {
        if (CFullScreenDlg* dlg = m_window.m_fullScreenDlg) {
            dlg->m_screenPath.clear();
            dlg->m_mirror = mirror;
            dlg->m_evfMaxHeight = evfMaxHeight;
        }
    }
    wxSize DisplaySize() override { return BoothDisplaySize(m_window); }
    bool CameraHasLiveView() override
    {
        return m_window.m_camera && m_window.m_camera->EvfSupported();
    }
    void EvfOn() override { m_window.m_photoboothHooks->FullScreenEvfOn(); }
    void EvfOff() override { m_window.m_photoboothHooks->FullScreenEvfOff(); }
    void ShowScreen(const wxString& path) override
    {
        if (m_window.m_fullScreenDlg)
            m_window.m_fullScreenDlg->PhotoboothImage(path, true);
    }
    std::vector<wxString> PrepareScreens(const wxString& folder, int shots) override
    {
        return PrepareBoothScreensLive(m_window, folder, shots);
    }
    void Notice(const std::vector<ProfileNotice>& parts) override
    {
        // Each part reaches stderr whole, once in the booth's run (a default
        // profile says the same at every return to ready); the kiosk's line
        // takes each in brief, once, or keeps the lead in front of them.
        CFullScreenDlg* kiosk = m_window.m_fullScreenDlg;
        wxString brief;
        for (const ProfileNotice& part : parts) {
            const wxString whole = KioskLineJoined(wxString(), part.whole);
            if (!kiosk || kiosk->FirstTimeOnStderr(whole))
                std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(whole.utf8_str()));
            brief = KioskLineJoined(brief, part.brief);
        }
        std::fflush(stderr);
        if (!kiosk)
            return;
        if (!m_lead.empty()) {
            kiosk->ShowStartNotice(KioskLineJoined(m_lead, brief));
            return;
        }
        for (const ProfileNotice& part : parts)
            kiosk->ShowSaidFailure(part.brief);
    }

private:
    CalvexaWin& m_window;
    const wxString m_lead;
};

void LoadProfileSaying(CalvexaWin& window, const wxString& path, const wxString& lead)
{
    if (!ProfileLoadAllowed(window.m_busy, window.m_photoboothShotsRemaining, window.PhotoboothMode()))
        return;
    // The default profile is applied at every return to ready.
    static ProfileReadCache cache;
    WindowProfileSteps steps(window, lead);
    LoadProfileLive(path, window, window.m_photoboothSavedTv, steps, cache);
}

} // namespace

void CalvexaWin::PhotoboothProfile(int n)
{
    // The booth's first ready screen, which applies the default profile,
    // takes what the preferences held at start: said with the profile's
    // notice, neither hides the other.
    const wxString startNotice = std::exchange(m_startNotice, wxString());
    if (n < 1 || n > static_cast<int>(m_photoboothProfile.size()))
        return;
    // A slot without a profile does nothing; a profile that is missing or no
    // file is told like one that cannot be read.
    const wxString path = ExpandProfileSlot(m_photoboothProfile[n - 1], PhotoboothFolder());
    if (!path.empty())
        LoadProfileSaying(*this, path, startNotice);
}

void CalvexaWin::PhotoboothLoadSettings(const wxString& path)
{
    LoadProfileSaying(*this, path, wxString());
}
