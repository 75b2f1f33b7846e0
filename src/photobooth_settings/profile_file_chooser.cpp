#include "photobooth_settings/profile_file_chooser.h"

#include <wx/filedlg.h>

const wxString kProfileFileWildcard = wxS("XML file (*.xml)|*.xml||");

FileChooser g_profileFileChooser = ShowFileDialog;

bool ShowFileDialog(const FileChoice& choice, wxString& path)
{
    // The toolkit reads a wildcard as description|pattern pairs and stops,
    // with an assertion, at the empty pair that a closing "||" makes.
    wxString wildcard = choice.wildcard;
    while (wildcard.EndsWith(wxS("|")))
        wildcard.RemoveLast();
    wxFileDialog dialog(choice.parent, choice.title, wxEmptyString, wxEmptyString, wildcard,
                        choice.style, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}

bool ChooseProfileFile(wxWindow* parent, const wxString& title, long style, wxString& path)
{
    FileChoice choice;
    choice.parent = parent;
    choice.title = title;
    choice.wildcard = kProfileFileWildcard;
    choice.style = style;
    return g_profileFileChooser ? g_profileFileChooser(choice, path) : false;
}
