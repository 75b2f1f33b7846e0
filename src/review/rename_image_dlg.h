// The dialog that asks for a new name for the displayed image's file. Its
// opener sets m_imagePath (and m_rename) between Create and ShowModal and,
// on OK, reads the full new path from m_newImagePath.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <functional>

class wxStaticText;
class wxTextCtrl;

#define ID_CRENAMEIMAGEDLG 10146
#define ID_RENAME_TEXTCTRL 10147
#define ID_RENAME_LABEL 10148

class CRenameImageDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CRenameImageDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CRenameImageDlg();
    CRenameImageDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                    const wxSize& size, long style);
    ~CRenameImageDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    // The prompt, the name field and OK and Cancel.
    void CreateControls();

    // Offers the file's current name, extension included.
    void OnInitDialog(wxInitDialogEvent& event);
    // Ends the dialog with OK only for a name that passes every check and
    // that m_rename took; otherwise says why in a message box and stays open
    // with the name as typed.
    void OnOkClick(wxCommandEvent& event);

    wxStaticText* m_renameLabel;
    wxTextCtrl* m_renameTextctrl;
    // In: the full path of the file to rename.
    wxString m_imagePath;
    // While shown the name offered, then typed; out after OK the full new path.
    wxString m_newImagePath;
    wxString m_imageFolder;
    // Renames the file to the checked full path: "" when done, else why not
    // in the user's words. None set: OK ends the dialog after the checks.
    std::function<wxString(const wxString& newPath)> m_rename;
    // Without the point.
    wxString m_imageExtension;
};
