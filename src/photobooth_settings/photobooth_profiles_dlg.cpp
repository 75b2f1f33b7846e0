/*
 * Edits the eight profile file paths and the choice of default profile in a dialog built in code.
 * The opener sets m_photoboothProfile and m_photoboothDefaultProfile before ShowModal. The init
 * event copies them into the eight text fields and the list, and each browse button fills its own
 * slot's field through BrowseSlot. OK copies the fields and the list back into the members before
 * closing. Fields are found again by id, so the two id tables are the only link between a slot
 * number and its controls.
 */
#include "photobooth_settings/photobooth_profiles_dlg.h"

#include "photobooth/fullscreen_input_rules.h"
#include "photobooth_settings/profile_file_chooser.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Entry n-1 holds slot n's id; each browse id is its path id plus one, and both tables must keep
// the slot order that the event table below also uses.
const int kPathFieldIds[8] = {10261, 10008, 10006, 10004, 10002, 10000, 10010, 10012};
const int kBrowseButtonIds[8] = {10262, 10009, 10007, 10005, 10003, 10001, 10011, 10013};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPhotoboothProfilesDlg, wxDialog);

// Each browse button's id goes to its own handler, which only passes its slot number to
// BrowseSlot, so these ids must equal kBrowseButtonIds.
wxBEGIN_EVENT_TABLE(CPhotoboothProfilesDlg, wxDialog)
    EVT_INIT_DIALOG(CPhotoboothProfilesDlg::OnInitDialog)
    EVT_BUTTON(10262, CPhotoboothProfilesDlg::OnProfile1ButtonClick)
    EVT_BUTTON(10009, CPhotoboothProfilesDlg::OnProfile2ButtonClick)
    EVT_BUTTON(10007, CPhotoboothProfilesDlg::OnProfile3ButtonClick)
    EVT_BUTTON(10005, CPhotoboothProfilesDlg::OnProfile4ButtonClick)
    EVT_BUTTON(10003, CPhotoboothProfilesDlg::OnProfile5ButtonClick)
    EVT_BUTTON(10001, CPhotoboothProfilesDlg::OnProfile6ButtonClick)
    EVT_BUTTON(10011, CPhotoboothProfilesDlg::OnProfile7ButtonClick)
    EVT_BUTTON(10013, CPhotoboothProfilesDlg::OnProfile8ButtonClick)
    EVT_BUTTON(wxID_OK, CPhotoboothProfilesDlg::OnOkClick)
wxEND_EVENT_TABLE()

CPhotoboothProfilesDlg::CPhotoboothProfilesDlg()
{
    // Default construction sets only the members; Create must follow before the dialog is shown,
    // as the settings dialog does after filling the members.
    Init();
}

CPhotoboothProfilesDlg::CPhotoboothProfilesDlg(wxWindow* parent, wxWindowID id,
                                               const wxString& caption, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPhotoboothProfilesDlg::Init()
{
    m_defaultProfileChoice = nullptr;
    m_photoboothDefaultProfile = 0;
}

int CPhotoboothProfilesDlg::PathFieldId(int slot)
{
    // slot must be 1..8; every caller here loops over that range or passes a literal from it.
    return kPathFieldIds[slot - 1];
}

int CPhotoboothProfilesDlg::BrowseButtonId(int slot)
{
    return kBrowseButtonIds[slot - 1];
}

bool CPhotoboothProfilesDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                    const wxPoint& pos, const wxSize& size, long style)
{
    // wxWS_EX_BLOCK_EVENTS keeps the controls' command events from travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // The dialog's minimum and first size become what the column sizer needs for all eight rows.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CPhotoboothProfilesDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxStaticText* intro = new wxStaticText(
        this, wxID_STATIC,
        wxString::Format(_("Select up to 8 photobooth settings files (or profiles) which can be "
                           "accessed in full screen photobooth mode using the keyboard shortcuts "
                           "%s through %s."),
                         FullScreenProfileShortcut(1), FullScreenProfileShortcut(8)));
    // Wrapping at 500 pixels keeps the intro from widening the dialog to the length of a single
    // line.
    intro->Wrap(500);
    column->Add(intro, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    // Rows are built in slot order with ids from the tables, so slot 3 gets field 10006 and button
    // 10007.
    for (int slot = 1; slot <= 8; ++slot) {
        column->Add(new wxStaticText(this, wxID_STATIC, wxString::Format(_("Profile %d:"), slot)), 0,
                    wxLEFT | wxRIGHT | wxTOP, 5);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
        row->Add(new wxTextCtrl(this, PathFieldId(slot), wxEmptyString), 1,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
        row->Add(new wxButton(this, BrowseButtonId(slot), _("..."), wxDefaultPosition,
                              wxSize(45, -1)),
                 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, 5);
    }

    wxBoxSizer* defaultRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(defaultRow, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    defaultRow->Add(new wxStaticText(this, wxID_STATIC,
                                     _("Default profile loaded at startup and after each shooting "
                                       "sequence:")),
                    0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    // Entry 0 is None and entry n is slot n, so a list index and m_photoboothDefaultProfile are
    // the same number.
    wxArrayString entries;
    entries.Add(_("None"));
    for (int slot = 1; slot <= 8; ++slot)
        entries.Add(wxString::Format(_("Profile %d"), slot));
    m_defaultProfileChoice = new wxChoice(this, ID_DEFAULT_PROFILE_CHOICE, wxDefaultPosition,
                                          wxDefaultSize, entries);
    defaultRow->Add(m_defaultProfileChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
}

// Runs when ShowModal starts, so the members must be set before then; the cast gives null when no
// text field has the id, and that slot's field then stays empty.
void CPhotoboothProfilesDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    for (int slot = 1; slot <= 8; ++slot) {
        if (wxTextCtrl* field = wxDynamicCast(FindWindow(PathFieldId(slot)), wxTextCtrl))
            field->SetValue(m_photoboothProfile[slot - 1]);
    }
    m_defaultProfileChoice->SetSelection(
        ChoiceIndexFor(m_photoboothDefaultProfile, m_defaultProfileChoice->GetCount()));
}

void CPhotoboothProfilesDlg::BrowseSlot(int slot)
{
    wxString path;
    // The title carries the slot number (slot 3 gives "Select Photobooth Profile 3"), and the
    // flags ask for an existing file to open.
    if (!ChooseProfileFile(this, wxString::Format(wxS("Select Photobooth Profile %d"), slot),
                           wxFD_OPEN | wxFD_FILE_MUST_EXIST, path))
        return;
    if (wxTextCtrl* field = wxDynamicCast(FindWindow(PathFieldId(slot)), wxTextCtrl))
        field->SetValue(path);
}

void CPhotoboothProfilesDlg::OnProfile1ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(1);
}
void CPhotoboothProfilesDlg::OnProfile2ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(2);
}
void CPhotoboothProfilesDlg::OnProfile3ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(3);
}
void CPhotoboothProfilesDlg::OnProfile4ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(4);
}
void CPhotoboothProfilesDlg::OnProfile5ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(5);
}
void CPhotoboothProfilesDlg::OnProfile6ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(6);
}
void CPhotoboothProfilesDlg::OnProfile7ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(7);
}
void CPhotoboothProfilesDlg::OnProfile8ButtonClick(wxCommandEvent& /*event*/)
{
    BrowseSlot(8);
}

void CPhotoboothProfilesDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    // Handling wxID_OK here takes the place of the dialog's default OK processing, so the fields
    // are read by hand; Cancel skips this and leaves the members as the opener set them.
    for (int slot = 1; slot <= 8; ++slot) {
        if (wxTextCtrl* field = wxDynamicCast(FindWindow(PathFieldId(slot)), wxTextCtrl))
            m_photoboothProfile[slot - 1] = field->GetValue();
    }
    m_photoboothDefaultProfile =
        ChoiceIndexFor(m_defaultProfileChoice->GetSelection(), m_defaultProfileChoice->GetCount());
    // ShowModal then returns wxID_OK, the only result after which the settings dialog copies the
    // two members back.
    EndModal(wxID_OK);
}
