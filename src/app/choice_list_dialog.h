// The toolkit's single choice dialog with a list that shows its items whole
// (FitChoiceList): the toolkit's own sizes it for rows of its own guess,
// shorter than GTK draws them, and shorter than GTK lays a list with scroll
// bars out in before it is first on screen.
#pragma once

#include <wx/arrstr.h>
#include <wx/choicdlg.h>

class ChoiceListDialog : public wxSingleChoiceDialog {
public:
    // As wxSingleChoiceDialog's; the list has its items' height. GUI thread.
    ChoiceListDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                     const wxArrayString& choices);

protected:
    wxListBoxBase* CreateList(int n, const wxString* choices, long styleLbox) override;
};
