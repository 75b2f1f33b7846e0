/*
 * Builds the flashing highlight and shadow dialog, the HQ sharpening dialog and the two openers
 * that run them on copies of the main window's settings. Each dialog lays its controls out in one
 * vertical column of labelled rows with OK and Cancel at the bottom, and binds every control to a
 * plain member field through a validator or BindNumberField, so the fields are what the opener
 * fills before ShowModal and reads afterwards. OK takes the values only when every field passes
 * its checks. The highlight dialog also greys out the controls that only matter while their
 * warning is turned on.
 */
#include "review/highlight_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "app/settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

namespace {

// The same style both dialog classes default to, passed to them explicitly by the openers.
const long kSettingsDialogStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

// "&OK" (the default button) and "&Cancel" at the bottom of `column`.
void AddOkCancel(wxWindow* dialog, wxSizer* column)
{
    // wxStdDialogButtonSizer puts the buttons in the platform's usual order, which is why Realize
    // runs only after both are added; `column` owns the sizer once it is added.
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(dialog, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// What OK does before the dialog ends: a number field holding a text it does
// not take is refused, and nothing is taken; else the values are taken.
bool TakeValues(wxDialog* dialog)
{
    // The && chain runs left to right: if the number check or a validator fails,
    // TransferDataFromWindow is never reached, and since OnOkClick ends the dialog only on true,
    // the dialog stays open for the user to correct the field.
    return ValidateNumberFields(dialog) && dialog->Validate() && dialog->TransferDataFromWindow();
}

// A label and its control in one row of `column`.
void AddLabelledRow(wxWindow* dialog, wxSizer* column, const wxString& label, wxWindow* control)
{
    // The row is put into `column` first and then filled, label before control, both centred
    // vertically in the row.
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALIGN_LEFT | wxALL, 5);
    row->Add(new wxStaticText(dialog, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

}  // namespace

// ----- CHighlightSettings

wxIMPLEMENT_DYNAMIC_CLASS(CHighlightSettings, wxDialog);

wxBEGIN_EVENT_TABLE(CHighlightSettings, wxDialog)
    EVT_INIT_DIALOG(CHighlightSettings::OnInitDialog)
    EVT_CHECKBOX(ID_HIGHLIGHT_BLINK_CHECKBOX, CHighlightSettings::OnHighlightBlinkCheckboxClick)
    EVT_CHECKBOX(ID_SHADOW_BLINK_CHECKBOX, CHighlightSettings::OnShadowBlinkCheckboxClick)
    EVT_BUTTON(wxID_OK, CHighlightSettings::OnOkClick)
wxEND_EVENT_TABLE()

CHighlightSettings::CHighlightSettings()
{
    // The default constructor creates no window; it exists for two-step creation through Create,
    // as the dynamic-class declaration needs.
    Init();
}

CHighlightSettings::CHighlightSettings(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CHighlightSettings::~CHighlightSettings() = default;

void CHighlightSettings::Init()
{
    m_highlightMethodChoice = nullptr;
    m_highlightThresholdSpinctrl = nullptr;
    m_shadowBlinkCheckbox = nullptr;
    m_shadowThresholdSpinctrl = nullptr;
    m_highlightBlink = false;
    m_highlightBlinkMethod = 0;
    // 250 and 25 match the initial values the spin controls are created with, so fields and
    // controls agree before the opener fills them.
    m_highlightBlinkThreshold = 250;
    m_shadowBlink = false;
    m_shadowBlinkThreshold = 25;
}

bool CHighlightSettings::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // wxWS_EX_BLOCK_EVENTS keeps command events from this dialog's controls from travelling on to
    // the parent window; it is set before wxDialog::Create.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // SetSizeHints gives the dialog the column's minimum size, so it opens large enough for every
    // row.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void CHighlightSettings::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // Kept only as a local: its value reaches the rest of the class through m_highlightBlink,
    // filled by the validator set below.
    wxCheckBox* highlightBlink =
        new wxCheckBox(this, ID_HIGHLIGHT_BLINK_CHECKBOX, _("Display flashing highlights"));
    highlightBlink->SetValue(false);
    column->Add(highlightBlink, 0, wxALIGN_LEFT | wxALL, 5);

    wxArrayString methods;
    methods.Add(_("Luminosity"));
    methods.Add(_("RGB value"));
    // The selected index is the stored method: 0 is Luminosity, 1 is RGB value.
    m_highlightMethodChoice =
        new wxChoice(this, ID_HIGHLIGHT_METHOD_CHOICE, wxDefaultPosition, wxDefaultSize, methods);
    AddLabelledRow(this, column, _("Highlight method:"), m_highlightMethodChoice);

    m_highlightThresholdSpinctrl = new wxSpinCtrl(this, ID_HIGHLIGHT_THRESHOLD_SPINCTRL, wxT("250"),
                                                  wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 150, 255, 250);
    AddLabelledRow(this, column, _("Threshold (150 to 255):"), m_highlightThresholdSpinctrl);

    m_shadowBlinkCheckbox = new wxCheckBox(this, ID_SHADOW_BLINK_CHECKBOX, _("Display flashing shadows"));
    m_shadowBlinkCheckbox->SetValue(false);
    column->Add(m_shadowBlinkCheckbox, 0, wxALIGN_LEFT | wxALL, 5);

    m_shadowThresholdSpinctrl = new wxSpinCtrl(this, ID_SHADOW_THRESHOLD_SPINCTRL, wxT("25"), wxDefaultPosition,
                                               wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 25);
    AddLabelledRow(this, column, _("Threshold (0 to 100):"), m_shadowThresholdSpinctrl);

    AddOkCancel(this, column);

    // Validators are attached only after every control exists; TransferDataToWindow and
    // TransferDataFromWindow then copy between these controls and the member fields.
    highlightBlink->SetValidator(wxGenericValidator(&m_highlightBlink));
    m_highlightMethodChoice->SetValidator(wxGenericValidator(&m_highlightBlinkMethod));
    // The conditions listed mirror EnableDisable: the highlight threshold goes with the highlight
    // check box, the shadow threshold with both check boxes.
    BindNumberField(m_highlightThresholdSpinctrl, &m_highlightBlinkThreshold,
                    SettingLabel(wxS("HighlightBlinkThreshold")), {TurnedOn(highlightBlink)});
    m_shadowBlinkCheckbox->SetValidator(wxGenericValidator(&m_shadowBlink));
    BindNumberField(m_shadowThresholdSpinctrl, &m_shadowBlinkThreshold, SettingLabel(wxS("ShadowBlinkThreshold")),
                    {TurnedOn(highlightBlink), TurnedOn(m_shadowBlinkCheckbox)});
}

void CHighlightSettings::EnableDisable()
{
    // The check boxes are read through their fields, so every bound control is copied into its
    // field first.
    TransferDataFromWindow();
    m_highlightMethodChoice->Enable(m_highlightBlink);
    m_highlightThresholdSpinctrl->Enable(m_highlightBlink);
    m_shadowBlinkCheckbox->Enable(m_highlightBlink);
    // Example: highlight on, shadow off enables the method, the highlight threshold and the shadow
    // check box, and leaves the shadow threshold disabled.
    m_shadowThresholdSpinctrl->Enable(m_highlightBlink && m_shadowBlink);
}

void CHighlightSettings::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // This must come before EnableDisable, which copies the controls back into the fields; the
    // other way round, the controls' construction defaults would overwrite the values the opener
    // put in the fields.
    TransferDataToWindow();
    EnableDisable();
}

void CHighlightSettings::OnHighlightBlinkCheckboxClick(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void CHighlightSettings::OnShadowBlinkCheckboxClick(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void CHighlightSettings::OnOkClick(wxCommandEvent& /*event*/)
{
    // When TakeValues fails the dialog simply stays open; this handler replaces the default OK
    // handling, so nothing else ends it.
    if (TakeValues(this))
        EndDialog(wxID_OK);
}

// ----- CSharpeningDlg

wxIMPLEMENT_DYNAMIC_CLASS(CSharpeningDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CSharpeningDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CSharpeningDlg::OnOkClick)
wxEND_EVENT_TABLE()

CSharpeningDlg::CSharpeningDlg()
{
    Init();
}

CSharpeningDlg::CSharpeningDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CSharpeningDlg::~CSharpeningDlg() = default;

void CSharpeningDlg::Init()
{
    m_sharpen = false;
    // 75 matches the spin control's initial value and the default its label states.
    m_sharpenAmount = 75;
}

bool CSharpeningDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void CSharpeningDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // The range comes from kSharpenAmountMin and kSharpenAmountMax, 0 to 95.
    wxSpinCtrl* amount = new wxSpinCtrl(this, ID_SHARPEN_AMOUNT_SPINCTRL, wxT("75"), wxDefaultPosition,
                                        wxDefaultSize, wxSP_ARROW_KEYS, kSharpenAmountMin, kSharpenAmountMax, 75);
    AddLabelledRow(this, column, _("Sharpening amount (0 to 95, default=75):"), amount);

    wxCheckBox* sharpen = new wxCheckBox(this, ID_HQ_SHARPEN_CHECKBOX, _("Enable sharpening"));
    sharpen->SetValue(false);
    column->Add(sharpen, 0, wxALIGN_LEFT | wxALL, 5);

    AddOkCancel(this, column);

    BindNumberField(amount, &m_sharpenAmount, SettingLabel(wxS("SharpenAmount")));
    sharpen->SetValidator(wxGenericValidator(&m_sharpen));
}

void CSharpeningDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    if (TakeValues(this))
        EndDialog(wxID_OK);
}

// ----- openers

int RunHighlightSettings(wxWindow* parent, CalvexaSettings& settings, const std::function<void()>& redraw)
{
    CHighlightSettings dialog(parent, ID_CHIGHLIGHTSETTINGS, _("Flashing Highlight Settings"), wxDefaultPosition,
                              wxSize(400, 300), kSettingsDialogStyle);
    dialog.m_highlightBlink = settings.m_highlightBlink;
    dialog.m_highlightBlinkMethod = settings.m_highlightBlinkMethod;
    dialog.m_highlightBlinkThreshold = settings.m_highlightBlinkThreshold;
    dialog.m_shadowBlink = settings.m_shadowBlink;
    dialog.m_shadowBlinkThreshold = settings.m_shadowBlinkThreshold;

    const int result = dialog.ShowModal();
    // On Cancel the fields can still differ from the settings, because EnableDisable copies the
    // controls into them on every check box click; the result test below keeps Cancel from writing
    // them back.
    const bool changed = dialog.m_highlightBlink != settings.m_highlightBlink ||
                         dialog.m_highlightBlinkMethod != settings.m_highlightBlinkMethod ||
                         dialog.m_highlightBlinkThreshold != settings.m_highlightBlinkThreshold ||
                         dialog.m_shadowBlink != settings.m_shadowBlink ||
                         dialog.m_shadowBlinkThreshold != settings.m_shadowBlinkThreshold;
    if (result == wxID_OK && changed) {
        settings.m_highlightBlink = dialog.m_highlightBlink;
        settings.m_highlightBlinkMethod = dialog.m_highlightBlinkMethod;
        settings.m_highlightBlinkThreshold = dialog.m_highlightBlinkThreshold;
        settings.m_shadowBlink = dialog.m_shadowBlink;
        settings.m_shadowBlinkThreshold = dialog.m_shadowBlinkThreshold;
        // `redraw` may be empty and is called only when a value actually changed.
        if (redraw)
            redraw();
    }
    return result;
}

int RunSharpeningDlg(wxWindow* parent, CalvexaSettings& settings, const std::function<void()>& redraw)
{
    CSharpeningDlg dialog(parent, ID_CSHARPENINGDLG, _("HQ Sharpening Amount"), wxDefaultPosition,
                          wxSize(400, 300), kSettingsDialogStyle);
    dialog.m_sharpen = settings.m_sharpen;
    dialog.m_sharpenAmount = settings.m_sharpenAmount;

    const int result = dialog.ShowModal();
    // Writes back only on OK with a changed value, so an unchanged OK costs no redraw.
    if (result == wxID_OK &&
        (dialog.m_sharpen != settings.m_sharpen || dialog.m_sharpenAmount != settings.m_sharpenAmount)) {
        settings.m_sharpen = dialog.m_sharpen;
        settings.m_sharpenAmount = dialog.m_sharpenAmount;
        if (redraw)
            redraw();
    }
    return result;
}
