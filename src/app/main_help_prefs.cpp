// The main window's Preferences, Help Contents, Visit Website and About
// commands.
#include "app/about_dlg.h"
#include "app/about_page.h"
#include "app/calvexa_win.h"
#include "app/preferences_dlg.h"

#include <wx/html/htmlwin.h>

void CalvexaWin::OnPreferencesClick(wxCommandEvent& /*event*/)
{
    CPreferencesDlg dialog;
    dialog.CopyFrom(*this);
    dialog.Create(this, ID_CPREFERENCESDLG, _("Calvexa Preferences"), wxDefaultPosition, wxSize(400, 300),
                  wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() == wxID_OK) {
        dialog.CopyTo(*this);
        // The downloads read the folder and naming settings from the snapshot.
        PublishSnapshot();
        // Kept at once: a kill or a power cut before exit would lose them.
        SavePreferences();
    }
}

void CalvexaWin::OnHelpContentsMenuitemClick(wxCommandEvent& /*event*/)
{
    m_helpController.DisplayContents();
}

void CalvexaWin::OnHelpWebsiteMenuitemClick(wxCommandEvent& /*event*/)
{
    OpenLink(kCalvexaWebsite);
}

void CalvexaWin::OnAboutClick(wxCommandEvent& /*event*/)
{
    AboutCalvexa dialog(this, ID_ABOUTCALVEXA, _("About Calvexa"), wxDefaultPosition, wxSize(400, 300),
                        wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.m_htmlWindow->SetPage(AboutPageText(CALVEXA_VERSION, BuildDate()));
    dialog.ShowModal();
}
