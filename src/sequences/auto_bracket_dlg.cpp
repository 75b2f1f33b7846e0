/*
 * Builds and runs the auto-bracket settings dialog. RunAutoBracketDlg copies the stored settings
 * into the dialog's value members before Create. OnInitDialog puts those values on the controls,
 * and OnOkClick reads the controls back into the members. The members are copied to the settings
 * only when the modal result is wxID_OK. A shot choice item i means 3 + 2 × i shots and a step
 * item i means i + 1 thirds of a stop, and two helpers map stored values back to items.
 */
#include "sequences/auto_bracket_dlg.h"

#include "app/settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Gives the class wx run-time type info; it relies on the default constructor, which leaves the
// window uncreated until Create runs.
wxIMPLEMENT_DYNAMIC_CLASS(CAutoBracketDlg, wxDialog);

// OnOkClick takes over wxID_OK, so the control values are read into the members before the dialog
// closes.
wxBEGIN_EVENT_TABLE(CAutoBracketDlg, wxDialog)
    EVT_INIT_DIALOG(CAutoBracketDlg::OnInitDialog)
    EVT_CHECKBOX(ID_EXECUTE_CMD_CHECKBOX, CAutoBracketDlg::OnExecuteCmdCheckboxClick)
    EVT_BUTTON(wxID_OK, CAutoBracketDlg::OnOkClick)
wxEND_EVENT_TABLE()

int AutoBracketShotsItem(int numShots)
{
    // Inverse of OnOkClick's 3 + 2 × item: 9 shots gives item 3, while even or unlisted counts
    // fall to item 0, the "3" entry.
    switch (numShots) {
    case 5: return 1;
    case 7: return 2;
    case 9: return 3;
    case 11: return 4;
    case 13: return 5;
    case 15: return 6;
    default: return 0;
    }
}

int AutoBracketStopsItem(int interval)
{
    // Out-of-range steps show item 2, one stop; otherwise 4 thirds gives item 3, "1 1/3".
    if (interval < 1 || interval > 12)
        return 2;
    return interval - 1;
}

CAutoBracketDlg::CAutoBracketDlg()
{
    Init();
}

CAutoBracketDlg::CAutoBracketDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CAutoBracketDlg::~CAutoBracketDlg() = default;

void CAutoBracketDlg::Init()
{
    // Nulls the control pointers so they are defined before CreateControls sets them.
    m_numShotsChoice = nullptr;
    m_stopsChoice = nullptr;
    m_tvRadio = nullptr;
    m_avRadio = nullptr;
    m_executeCmdCheckBox = nullptr;
    m_cmdText = nullptr;
}

bool CAutoBracketDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    // Set before wxDialog::Create so command events from the controls stop at this dialog instead
    // of reaching the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Sizes the dialog to the controls' minimum and keeps it from shrinking below that.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void CAutoBracketDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // Two columns, label and control; column 1 grows so the choices widen with the dialog.
    wxFlexGridSizer* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxGROW | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Number of shots in sequence:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString shots;
    // Item i stands for 3 + 2 × i shots; OnOkClick and AutoBracketShotsItem both depend on this
    // order.
    for (const char* item : {"3", "5", "7", "9", "11", "13", "15"})
        shots.Add(wxGetTranslation(item));
    m_numShotsChoice = new wxChoice(this, ID_NUM_SHOTS_CHOICE, wxDefaultPosition, wxDefaultSize, shots);
    // A default only; OnInitDialog replaces it with the stored value.
    m_numShotsChoice->SetSelection(0);
    grid->Add(m_numShotsChoice, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Stops separating each shot:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString stops;
    // Item i is i + 1 thirds of a stop, matching OnOkClick and AutoBracketStopsItem; the 12 items
    // cover 1 to 12 thirds.
    for (const char* item : {"1/3", "2/3", "1", "1 1/3", "1 2/3", "2", "2 1/3", "2 2/3", "3", "3 1/3", "3 2/3", "4"})
        stops.Add(wxGetTranslation(item));
    m_stopsChoice = new wxChoice(this, ID_STOPS_CHOICE, wxDefaultPosition, wxDefaultSize, stops);
    m_stopsChoice->SetSelection(2);
    grid->Add(m_stopsChoice, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticText* note = new wxStaticText(
        this, wxID_STATIC,
        _("(1/2 stop will be used when the camera is set to 1/2 stop exposure increments and 1/3 or 2/3 is "
          "selected above)\n\nThe exposure will be adjusted by changing the exposure compensation value unless "
          "the camera is set to manual exposure in which case either the aperture or the shutter speed will be "
          "adjusted.\nPlease note: The settings above may be adjusted if they exceed the range of settable "
          "exposure compensation values.\n"),
        wxDefaultPosition, wxSize(420, -1), 0);
    // Wraps at the same width as the control's initial size, so the sizer measures the wrapped
    // height.
    note->Wrap(420);
    column->Add(note, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Setting to modify when the camera is set to manual exposure:")),
                0, wxALIGN_LEFT | wxALL, 5);
    wxBoxSizer* radios = new wxBoxSizer(wxVERTICAL);
    column->Add(radios, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // wxRB_GROUP starts the group, so the two buttons exclude each other.
    m_tvRadio = new wxRadioButton(this, ID_TV_RADIOBUTTON, _("Shutter speed"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    m_tvRadio->SetValue(true);
    radios->Add(m_tvRadio, 0, wxALIGN_LEFT | wxALL, 5);
    m_avRadio = new wxRadioButton(this, ID_AV_RADIOBUTTON, _("Aperture"));
    m_avRadio->SetValue(false);
    radios->Add(m_avRadio, 0, wxALIGN_LEFT | wxALL, 5);

    m_executeCmdCheckBox =
        new wxCheckBox(this, ID_EXECUTE_CMD_CHECKBOX, _("Execute command at end of auto bracket sequence"));
    m_executeCmdCheckBox->SetValue(false);
    column->Add(m_executeCmdCheckBox, 0, wxALIGN_LEFT | wxALL, 5);

    wxBoxSizer* cmdRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(cmdRow, 0, wxGROW | wxALL, 5);
    cmdRow->Add(new wxStaticText(this, wxID_STATIC, _("Cmd:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cmdText = new wxTextCtrl(this, ID_CMD_TEXTCTRL, wxEmptyString);
    cmdRow->Add(m_cmdText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The standard sizer orders OK and Cancel for the platform. Cancel keeps wx's default
    // handling, which ends the dialog without touching the members.
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void CAutoBracketDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // Runs when the dialog is shown, so members set between construction and ShowModal take effect
    // here.
    m_numShotsChoice->SetSelection(AutoBracketShotsItem(m_numShots));
    m_stopsChoice->SetSelection(AutoBracketStopsItem(m_interval));
    m_tvRadio->SetValue(m_usingTv);
    m_avRadio->SetValue(!m_usingTv);
    m_executeCmdCheckBox->SetValue(m_cmdEnable);
    m_cmdText->ChangeValue(m_cmd);
    // The command field is enabled only while the box is ticked; the click handler keeps that rule
    // afterwards.
    m_cmdText->Enable(m_executeCmdCheckBox->GetValue());
}

void CAutoBracketDlg::OnExecuteCmdCheckboxClick(wxCommandEvent& /*event*/)
{
    m_cmdText->Enable(m_executeCmdCheckBox->GetValue());
}

void CAutoBracketDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    const int shots = m_numShotsChoice->GetSelection();
    // No selection gives 3; item 2 gives 3 + 4 = 7 shots.
    m_numShots = shots == wxNOT_FOUND ? 3 : 3 + 2 * shots;
    // No selection (-1) gives interval 0, which AutoBracketStopsItem and AutoBracketStride treat
    // as out of range.
    m_interval = m_stopsChoice->GetSelection() + 1;
    m_usingTv = m_tvRadio->GetValue();
    m_cmdEnable = m_executeCmdCheckBox->GetValue();
    m_cmd = m_cmdText->GetValue();
    // Closes the dialog whether it is modal or modeless; the return code is wxID_OK either way.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

int RunAutoBracketDlg(wxWindow* parent, CalvexaSettings& settings)
{
    // Values are set before Create so that OnInitDialog, fired when ShowModal shows the dialog,
    // puts them on the controls.
    CAutoBracketDlg dialog;
    dialog.m_numShots = settings.m_autoBracketNumShots;
    dialog.m_interval = settings.m_autoBracketInterval;
    dialog.m_usingTv = settings.m_autoBracketUsingTv;
    dialog.m_cmdEnable = settings.m_autoBracketCmdEnable;
    dialog.m_cmd = settings.m_autoBracketCmd;
    dialog.Create(parent, ID_CAUTOBRACKETDLG, _("Auto Bracket Settings"), wxDefaultPosition, wxSize(400, 300),
                  wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    const int result = dialog.ShowModal();
    // Any result other than wxID_OK leaves the settings untouched.
    if (result == wxID_OK) {
        settings.m_autoBracketNumShots = dialog.m_numShots;
        settings.m_autoBracketInterval = dialog.m_interval;
        settings.m_autoBracketUsingTv = dialog.m_usingTv;
        settings.m_autoBracketCmdEnable = dialog.m_cmdEnable;
        settings.m_autoBracketCmd = dialog.m_cmd;
    }
    return result;
}
