/*
 * Builds the about dialog. Init clears the page pointer; Create makes the dialog and its controls,
 * sizes it to their minimum and centres it. CreateControls stacks the HTML page above a Close
 * button in a single column. The event table sends link clicks in the page to OnLinkClicked, which
 * passes the address to OpenLink.
 */
#include "app/about_dlg.h"

#include "app/about_page.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(AboutCalvexa, wxDialog);

wxBEGIN_EVENT_TABLE(AboutCalvexa, wxDialog)
    EVT_HTML_LINK_CLICKED(ID_ABOUT_HTMLWINDOW, AboutCalvexa::OnLinkClicked)
wxEND_EVENT_TABLE()

AboutCalvexa::AboutCalvexa()
{
    Init();
}

AboutCalvexa::AboutCalvexa(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

AboutCalvexa::~AboutCalvexa() = default;

void AboutCalvexa::Init()
{
    m_htmlWindow = nullptr;
}

bool AboutCalvexa::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // wxWS_EX_BLOCK_EVENTS keeps command events from the dialog from propagating to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    // SetSizeHints makes the sizer's minimum the dialog's minimum size and resizes the dialog to
    // it.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void AboutCalvexa::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    m_htmlWindow = new wxHtmlWindow(this, ID_ABOUT_HTMLWINDOW, wxDefaultPosition, wxSize(400, 170),
                                    wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL,
                                    "htmlWindow");
    // Proportion 1 gives the page all the height the dialog gains when it is resized; the button,
    // at 0, keeps its own height.
    column->Add(m_htmlWindow, 1, wxGROW | wxALL, 5);

    // Its id makes the toolkit's Cancel handling (button, Escape, close box)
    // end the dialog.
    wxButton* close = new wxButton(this, wxID_CANCEL, _("Close"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    column->Add(close, 0, wxALIGN_RIGHT | wxALL, 5);

    SetTitle("About Calvexa for Mac");
}

void AboutCalvexa::OnLinkClicked(wxHtmlLinkEvent& event)
{
    // Not skipped: the HTML window must not follow the link itself.
    OpenLink(event.GetLinkInfo().GetHref());
}
