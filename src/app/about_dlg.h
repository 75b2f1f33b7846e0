// The about box: the program's name, version and build date on an HTML page
// whose links open in the web browser, and a Close button.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxHtmlLinkEvent;
class wxHtmlWindow;

enum {
    ID_ABOUTCALVEXA = 10202,
    ID_ABOUT_HTMLWINDOW = 10203,
};

class AboutCalvexa : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(AboutCalvexa);
    wxDECLARE_EVENT_TABLE();

public:
    AboutCalvexa();
    AboutCalvexa(wxWindow* parent, wxWindowID id = ID_ABOUTCALVEXA,
                 const wxString& caption = _("About Calvexa"), const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~AboutCalvexa() override;

    // The dialog fits its contents, whatever `size` says, and cannot be made
    // smaller than that; the title is always "About Calvexa for Mac".
    bool Create(wxWindow* parent, wxWindowID id = ID_ABOUTCALVEXA,
                const wxString& caption = _("About Calvexa"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // Hands the link to the browser (OpenLink); the page stays as it is.
    void OnLinkClicked(wxHtmlLinkEvent& event);

    // The page; the dialog owns it as its child.
    wxHtmlWindow* m_htmlWindow;
};
