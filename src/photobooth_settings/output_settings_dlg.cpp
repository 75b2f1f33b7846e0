/*
 * Builds the output settings dialog: the output mode, the print-confirmation box and a
 * print-preview group of place, size, rotation and timeout fields. CreateControls binds each
 * number field to its int member through a validator, so OnInitDialog and EnableDisable move those
 * values with TransferToWindow and TransferFromWindow instead of reading the spins. EnableDisable
 * is the one place that copies the controls back into the value members and applies
 * OutputEnableRules; it runs at start, on each output or confirm change, and once more on OK after
 * the number fields pass validation.
 */
#include "photobooth_settings/output_settings_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "app/setting_ranges.h"
#include "photobooth_settings/photobooth_choices.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(COutputSettingsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(COutputSettingsDlg, wxDialog)
    EVT_INIT_DIALOG(COutputSettingsDlg::OnInitDialog)
    EVT_CHOICE(ID_OUTPUT_CHOICE, COutputSettingsDlg::OnOutputChoiceSelected)
    EVT_CHECKBOX(ID_CONFIRM_PRINTING_CHECKBOX, COutputSettingsDlg::OnConfirmPrintingCheckboxClick)
    EVT_BUTTON(wxID_OK, COutputSettingsDlg::OnOkClick)
wxEND_EVENT_TABLE()

COutputSettingsDlg::COutputSettingsDlg()
{
    Init();
}

COutputSettingsDlg::COutputSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void COutputSettingsDlg::Init()
{
    m_outputChoice = nullptr;
    m_confirmPrintingCheckbox = nullptr;
    m_printPreviewRotateChoice = nullptr;
    m_printPreviewXSpin = nullptr;
    m_printPreviewYSpin = nullptr;
    m_printPreviewWSpin = nullptr;
    m_printPreviewHSpin = nullptr;
    m_printPreviewTimeoutSpin = nullptr;
    m_printPreviewTimeoutActionChoice = nullptr;
    // The opener sets every value; these only keep a forgotten one defined.
    m_photoboothOutput = 0;
    m_photoboothConfirmPrinting = false;
    m_photoboothPrintPreviewX = m_photoboothPrintPreviewY = 0;
    m_photoboothPrintPreviewW = m_photoboothPrintPreviewH = 0;
    m_photoboothPrintPreviewRotate = 0;
    m_photoboothPrintPreviewTimeout = 0;
    m_photoboothPrintPreviewTimeoutPrint = false;
}

bool COutputSettingsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                const wxPoint& pos, const wxSize& size, long style)
{
    // Stops the controls' command events from climbing past the dialog to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void COutputSettingsDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxBoxSizer* outputRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(outputRow, 0, wxALIGN_LEFT | wxALL, 5);
    outputRow->Add(new wxStaticText(this, wxID_STATIC, _("Output:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The stored output is turned into an entry index through ChoiceIndexFor and read back the
    // same way, so the order of these strings gives each stored value its meaning.
    wxArrayString outputs;
    outputs.Add(_("Print only"));
    outputs.Add(_("Print and save JPEG copy"));
    outputs.Add(_("JPEG copy only"));
    outputs.Add(_("None"));
    m_outputChoice = new wxChoice(this, ID_OUTPUT_CHOICE, wxDefaultPosition, wxDefaultSize, outputs);
    outputRow->Add(m_outputChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_confirmPrintingCheckbox = new wxCheckBox(
        this, ID_CONFIRM_PRINTING_CHECKBOX,
        _("Display print preview and wait for confirmation before printing"));
    m_confirmPrintingCheckbox->SetValue(false);
    column->Add(m_confirmPrintingCheckbox, 0, wxALIGN_LEFT | wxALL, 5);

    wxStaticBox* box = new wxStaticBox(this, wxID_ANY, _("Print Preview"));
    wxStaticBoxSizer* group = new wxStaticBoxSizer(box, wxVERTICAL);
    column->Add(group, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* rotateRow = new wxBoxSizer(wxHORIZONTAL);
    group->Add(rotateRow, 0, wxEXPAND | wxALL, 0);
    rotateRow->Add(new wxStaticText(this, wxID_STATIC, _("Print preview rotation:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Entries are only ever looked up by index, through PrintPreviewRotationIndex and
    // PrintPreviewRotationDegrees, never by their text.
    wxArrayString rotations;
    rotations.Add(_("None"));
    rotations.Add(_("90 degrees clockwise"));
    rotations.Add(_("90 degrees counterclockwise"));
    rotations.Add(_("180 degrees (inverted)"));
    m_printPreviewRotateChoice = new wxChoice(this, ID_PRINT_PREVIEW_ROTATE_CHOICE, wxDefaultPosition,
                                              wxDefaultSize, rotations);
    rotateRow->Add(m_printPreviewRotateChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Two columns, label then control; the timeout row puts its label, spin and action label in
    // one cell so the action choice fills the second column.
    wxFlexGridSizer* grid = new wxFlexGridSizer(0, 2, 0, 0);
    group->Add(grid, 0, wxALIGN_LEFT | wxALL, 0);
    // GTK puts two buttons beside a spin control's text, which 100 pixels
    // cannot hold: the controls take the width they need.
    auto spin = [&](wxWindowID id, SettingRange range) {
        return new wxSpinCtrl(this, id, wxS("0"), wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, range.min, range.max, 0);
    };
    auto row = [&](const wxString& label, wxWindowID id) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0,
                  wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // All four place and size fields share one range, BoothRange::kPrintPreviewPlace.
        wxSpinCtrl* control = spin(id, BoothRange::kPrintPreviewPlace);
        grid->Add(control, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return control;
    };
    m_printPreviewXSpin = row(_("Print preview left offset in pixels (0=auto):"), ID_PRINT_PREVIEW_X_SPIN);
    m_printPreviewYSpin = row(_("Print preview top offset in pixels (0=auto):"), ID_PRINT_PREVIEW_Y_SPIN);
    m_printPreviewWSpin = row(_("Print preview width in pixels (0=fit to window):"), ID_PRINT_PREVIEW_W_SPIN);
    m_printPreviewHSpin = row(_("Print preview height in pixels (0=fit to window):"), ID_PRINT_PREVIEW_H_SPIN);

    wxBoxSizer* timeoutCell = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(timeoutCell, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 0);
    timeoutCell->Add(new wxStaticText(this, wxID_STATIC, _("Timeout (secs):")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_printPreviewTimeoutSpin = spin(ID_PRINT_PREVIEW_TIMEOUT_SPIN, BoothRange::kPrintPreviewTimeout);
    timeoutCell->Add(m_printPreviewTimeoutSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    timeoutCell->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    timeoutCell->Add(new wxStaticText(this, wxID_STATIC, _("Timeout action:")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString actions;
    actions.Add(_("Print"));
    actions.Add(_("Cancel"));
    m_printPreviewTimeoutActionChoice = new wxChoice(this, ID_PRINT_PREVIEW_TIMEOUT_ACTION_CHOICE,
                                                     wxDefaultPosition, wxDefaultSize, actions);
    grid->Add(m_printPreviewTimeoutActionChoice, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Each row ties a spin to the member it edits and to the setting name its label comes from; a
    // new number field needs a row here and an entry in NumberSpins, whose loops do the transfers.
    const struct {
        wxSpinCtrl* spin;
        int* value;
        const char* element;
    } numbers[] = {
        {m_printPreviewXSpin, &m_photoboothPrintPreviewX, "photoboothPrintPreviewX"},
        {m_printPreviewYSpin, &m_photoboothPrintPreviewY, "photoboothPrintPreviewY"},
        {m_printPreviewWSpin, &m_photoboothPrintPreviewW, "photoboothPrintPreviewW"},
        {m_printPreviewHSpin, &m_photoboothPrintPreviewH, "photoboothPrintPreviewH"},
        {m_printPreviewTimeoutSpin, &m_photoboothPrintPreviewTimeout, "photoboothPrintPreviewTimeout"},
    };
    // The preview's fields are greyed unless a page is composed and the
    // preview is asked for.
    for (const auto& number : numbers)
        BindNumberField(number.spin, number.value, SettingLabel(wxString::FromAscii(number.element)),
                        {OtherEntryThan(m_outputChoice, OUTPUT_NONE, SettingLabel(wxS("photoboothOutput"))),
                         TurnedOn(m_confirmPrintingCheckbox)});

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
}

void COutputSettingsDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    m_outputChoice->SetSelection(ChoiceIndexFor(m_photoboothOutput, m_outputChoice->GetCount()));
    m_confirmPrintingCheckbox->SetValue(m_photoboothConfirmPrinting);
    // Loads each spin from its bound member through its validator; the base init handling is not
    // relied on for this, since this handler does not call Skip.
    for (wxSpinCtrl* spin : NumberSpins())
        spin->GetValidator()->TransferToWindow();
    m_printPreviewRotateChoice->SetSelection(PrintPreviewRotationIndex(m_photoboothPrintPreviewRotate));
    // Entry 0 is Print and 1 Cancel, in the order CreateControls added them; EnableDisable reads
    // the choice back the same way.
    m_printPreviewTimeoutActionChoice->SetSelection(m_photoboothPrintPreviewTimeoutPrint ? 0 : 1);
    // Runs last so the greying matches the values just loaded.
    EnableDisable();
}

// The five spins bound in CreateControls, in the binding table's order; both validator loops
// depend on it listing every one.
std::array<wxSpinCtrl*, 5> COutputSettingsDlg::NumberSpins() const
{
    return {m_printPreviewXSpin, m_printPreviewYSpin, m_printPreviewWSpin, m_printPreviewHSpin,
            m_printPreviewTimeoutSpin};
}

void COutputSettingsDlg::EnableDisable()
{
    // Also the store step: each call refreshes the members from the controls, so after OK they
    // hold what was shown.
    m_photoboothConfirmPrinting = m_confirmPrintingCheckbox->GetValue();
    m_photoboothOutput = ChoiceIndexFor(m_outputChoice->GetSelection(), m_outputChoice->GetCount());
    // A number field's text that it does not take leaves its value.
    for (wxSpinCtrl* spin : NumberSpins())
        spin->GetValidator()->TransferFromWindow();
    // Selection 0 is Print; anything else, including no selection (-1), counts as Cancel.
    m_photoboothPrintPreviewTimeoutPrint = m_printPreviewTimeoutActionChoice->GetSelection() == 0;
    m_photoboothPrintPreviewRotate =
        PrintPreviewRotationDegrees(m_printPreviewRotateChoice->GetSelection());

    // The rules see only the output and confirm values just stored, so the greying follows the
    // current controls, not the opener's values.
    const OutputEnableState state =
        OutputEnableRules(m_photoboothOutput, m_photoboothConfirmPrinting);
    m_confirmPrintingCheckbox->Enable(state.confirm);
    // All seven preview controls, the two choices included, follow the one preview flag.
    for (wxWindow* control :
         {static_cast<wxWindow*>(m_printPreviewXSpin), static_cast<wxWindow*>(m_printPreviewYSpin),
          static_cast<wxWindow*>(m_printPreviewWSpin), static_cast<wxWindow*>(m_printPreviewHSpin),
          static_cast<wxWindow*>(m_printPreviewRotateChoice),
          static_cast<wxWindow*>(m_printPreviewTimeoutActionChoice),
          static_cast<wxWindow*>(m_printPreviewTimeoutSpin)})
        control->Enable(state.preview);
}

void COutputSettingsDlg::OnOutputChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void COutputSettingsDlg::OnConfirmPrintingCheckboxClick(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void COutputSettingsDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    // If any number field fails validation the dialog stays open.
    if (!ValidateNumberFields(this))
        return;
    // Runs once more so the members hold the final state: spin edits raise no handler here, so
    // their values would otherwise not reach the members; then ends without the base OK handling.
    EnableDisable();
    EndModal(wxID_OK);
}
