/*
 * A modal dialog that renames the displayed image's file. It is built in two steps: Init nulls the
 * control pointers, then Create builds the window and controls. When shown, OnInitDialog splits
 * m_imagePath into folder, name and extension and offers the name. On OK the typed name is checked
 * with CheckNewName against every kind of existing file, then handed as a full path to the
 * m_rename callback. The dialog closes only when both accept, leaving the new path in
 * m_newImagePath.
 */
#include "review/rename_image_dlg.h"

#include "review/browsing.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(CRenameImageDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CRenameImageDlg, wxDialog)
    EVT_INIT_DIALOG(CRenameImageDlg::OnInitDialog)
    EVT_BUTTON(wxID_OK, CRenameImageDlg::OnOkClick)
wxEND_EVENT_TABLE()

CRenameImageDlg::CRenameImageDlg()
{
    // The default constructor creates no window; Create must be called before ShowModal.
    Init();
}

CRenameImageDlg::CRenameImageDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CRenameImageDlg::~CRenameImageDlg() = default;

void CRenameImageDlg::Init()
{
    m_renameLabel = nullptr;
    m_renameTextctrl = nullptr;
}

bool CRenameImageDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style)
{
    // The extra style must be set before the window exists; it stops this dialog's command events
    // from travelling up to the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Size hints make the dialog no smaller than its controls need.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CRenameImageDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_renameLabel = new wxStaticText(this, ID_RENAME_LABEL, _("Rename to:"));
    column->Add(m_renameLabel, 0, wxALIGN_LEFT | wxALL, 5);
    m_renameTextctrl =
        new wxTextCtrl(this, ID_RENAME_TEXTCTRL, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
    column->Add(m_renameTextctrl, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void CRenameImageDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Folder and extension are kept because OK rebuilds the full path from them and the typed
    // name.
    const RenamePath file = SplitRenamePath(m_imagePath);
    m_imageFolder = file.folder;
    m_imageExtension = file.extension;
    m_newImagePath = OfferedName(file);
    if (m_renameLabel)
        m_renameLabel->SetLabel(_("Rename '") + m_newImagePath + _("' to:"));
    if (m_renameTextctrl)
        m_renameTextctrl->ChangeValue(m_newImagePath);
    // Skip lets the default init handling still run.
    event.Skip();
}

void CRenameImageDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    m_newImagePath = m_renameTextctrl ? m_renameTextctrl->GetValue() : wxString();
    RenamePath file;
    file.folder = m_imageFolder;
    file.extension = m_imageExtension;
    wxString newPath;
    // Anything at the path counts, a dangling link included.
    const auto exists = [](const wxString& path) {
        return wxFileName::Exists(path, wxFILE_EXISTS_ANY);
    };
    // CheckNewName fills newPath only for use when the refusal is None.
    const RenameRefusal refusal = CheckNewName(file, m_newImagePath, exists, newPath);
    if (refusal != RenameRefusal::None) {
        // This box has no parent window, unlike the rename error box below.
        wxMessageBox(RenameRefusalText(refusal), wxS("Calvexa for Mac"), wxOK | wxICON_ERROR, nullptr);
        return;
    }
    // A name the system refuses (too long for the file system, taken
    // meanwhile) leaves the dialog up with what was typed, to be mended.
    const wxString error = m_rename ? m_rename(newPath) : wxString();
    if (!error.empty()) {
        wxMessageBox(error, wxS("Calvexa for Mac"), wxOK | wxICON_ERROR, this);
        return;
    }
    // m_newImagePath becomes the full checked path only here, just before the dialog ends with OK.
    m_newImagePath = newPath;
    EndModal(wxID_OK);
}
