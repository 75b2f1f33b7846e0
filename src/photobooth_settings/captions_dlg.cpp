/*
 * Dialog that edits the booth's two captions: for each, whether it shows, its text, font, colour,
 * centring, its offsets in mm from the page's left and top, and its angle. The opener fills the
 * m_photobooth value fields before showing the dialog. Create builds both groups of controls,
 * OnInitDialog copies the values into them, the colour buttons write a chosen colour straight into
 * its value, and OK checks the number fields before copying the controls back and closing. Group
 * binds references to one caption's controls and values, so a single code path, picked by
 * Caption(1) or Caption(2), serves both captions.
 */
#include "photobooth_settings/captions_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "app/setting_ranges.h"
#include "photobooth_settings/colour_swatch.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontpicker.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The dynamic class needs the default constructor, which goes with two-step creation through
// Create.
wxIMPLEMENT_DYNAMIC_CLASS(CCaptionsDlg, wxDialog);

// The two colour buttons reach their handlers only because CreateGroup gives them these ids.
wxBEGIN_EVENT_TABLE(CCaptionsDlg, wxDialog)
    EVT_INIT_DIALOG(CCaptionsDlg::OnInitDialog)
    EVT_BUTTON(ID_CAPTION1_COLOR_BUTTON, CCaptionsDlg::OnFont1ColorButtonClick)
    EVT_BUTTON(ID_CAPTION2_COLOR_BUTTON, CCaptionsDlg::OnOnt2ColorButtonClick)
    EVT_BUTTON(wxID_OK, CCaptionsDlg::OnOkClick)
wxEND_EVENT_TABLE()

struct CCaptionsDlg::Group {
    // These are references to the dialog's own pointer members, not copies, so assigning through
    // them in CreateGroup sets the members themselves; a Group is valid only while its dialog
    // lives.
    wxCheckBox*& enableBox;
    wxTextCtrl*& text;
    wxFontPickerCtrl*& font;
    wxStaticText*& swatch;
    wxCheckBox*& centerBox;
    wxSpinCtrl*& left;
    wxSpinCtrl*& top;
    wxSpinCtrl*& angle;
    // References to the value fields the opener sets and reads; ShowGroup and StoreGroup move
    // values through them.
    wxString& textValue;
    wxColour& colourValue;
    wxFont& fontValue;
    bool& enableValue;
    int& leftValue;
    int& topValue;
    bool& centerValue;
    int& angleValue;
};

// The window is not created here; Create must run before the dialog is used.
CCaptionsDlg::CCaptionsDlg()
{
    Init();
}

CCaptionsDlg::CCaptionsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CCaptionsDlg::~CCaptionsDlg() = default;

// Pointers stay null until CreateControls fills them; the text, colour and font values keep their
// default-constructed state.
void CCaptionsDlg::Init()
{
    m_caption1EnableCheckbox = nullptr;
    m_caption1TextCtrl = nullptr;
    m_caption1FontPicker = nullptr;
    m_caption1ColourSwatch = nullptr;
    m_caption1CenterCheckbox = nullptr;
    m_caption1LeftOffsetSpin = nullptr;
    m_caption1TopOffsetSpin = nullptr;
    m_caption1AngleSpin = nullptr;
    m_caption2EnableCheckbox = nullptr;
    m_caption2TextCtrl = nullptr;
    m_caption2FontPicker = nullptr;
    m_caption2ColourSwatch = nullptr;
    m_caption2CenterCheckbox = nullptr;
    m_caption2LeftOffsetSpin = nullptr;
    m_caption2TopOffsetSpin = nullptr;
    m_caption2AngleSpin = nullptr;
    // The opener sets every value; these only keep a forgotten one defined.
    m_photoboothCaption1Enable = m_photoboothCaption2Enable = false;
    m_photoboothCaption1Center = m_photoboothCaption2Center = false;
    m_photoboothCaption1LeftOffset = m_photoboothCaption2LeftOffset = 0;
    m_photoboothCaption1TopOffset = m_photoboothCaption2TopOffset = 0;
    m_photoboothCaption1Angle = m_photoboothCaption2Angle = 0;
}

bool CCaptionsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos, const wxSize& size, long style)
{
    // Set before wxDialog::Create so it applies from the start; command events from the controls
    // then stop at the dialog instead of reaching the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to the sizer's minimum size and makes that its smallest size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

CCaptionsDlg::Group CCaptionsDlg::Caption(int caption)
{
    // Any number other than 1 selects caption 2.
    if (caption == 1)
        return Group{m_caption1EnableCheckbox, m_caption1TextCtrl, m_caption1FontPicker,
                     m_caption1ColourSwatch, m_caption1CenterCheckbox, m_caption1LeftOffsetSpin,
                     m_caption1TopOffsetSpin, m_caption1AngleSpin, m_photoboothCaption1Text,
                     m_photoboothCaption1Colour, m_photoboothCaption1Font,
                     m_photoboothCaption1Enable, m_photoboothCaption1LeftOffset,
                     m_photoboothCaption1TopOffset, m_photoboothCaption1Center,
                     m_photoboothCaption1Angle};
    return Group{m_caption2EnableCheckbox, m_caption2TextCtrl, m_caption2FontPicker,
                 m_caption2ColourSwatch, m_caption2CenterCheckbox, m_caption2LeftOffsetSpin,
                 m_caption2TopOffsetSpin, m_caption2AngleSpin, m_photoboothCaption2Text,
                 m_photoboothCaption2Colour, m_photoboothCaption2Font, m_photoboothCaption2Enable,
                 m_photoboothCaption2LeftOffset, m_photoboothCaption2TopOffset,
                 m_photoboothCaption2Center, m_photoboothCaption2Angle};
}

void CCaptionsDlg::CreateControls()
{
    // The column holds, top to bottom, caption 1's group, caption 2's group and the buttons.
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    CreateGroup(column, 1);
    CreateGroup(column, 2);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    // As the default button, OK is the one Enter activates.
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    // Realize arranges the OK and Cancel buttons in the platform's usual order.
    buttons->Realize();
}

void CCaptionsDlg::CreateGroup(wxSizer* column, int caption)
{
    const bool first = caption == 1;
    // Because g refers into this dialog, the controls assigned below become the dialog's members.
    Group g = Caption(caption);
    wxStaticBox* box = new wxStaticBox(this, wxID_ANY, first ? _("Caption 1") : _("Caption 2"));
    wxStaticBoxSizer* group = new wxStaticBoxSizer(box, wxVERTICAL);
    column->Add(group, 0, wxEXPAND | wxALL, 5);

    g.enableBox = new wxCheckBox(this, first ? ID_CAPTION1_ENABLE_CHECKBOX : ID_CAPTION2_ENABLE_CHECKBOX,
                                 first ? _("Enable caption 1") : _("Enable caption 2"));
    g.enableBox->SetValue(false);
    group->Add(g.enableBox, 0, wxALIGN_LEFT | wxALL, 5);

    g.text = new wxTextCtrl(this, first ? ID_CAPTION1_TEXTCTRL : ID_CAPTION2_TEXTCTRL,
                            wxEmptyString, wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
    group->Add(g.text, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* fontRow = new wxBoxSizer(wxHORIZONTAL);
    group->Add(fontRow, 0, wxEXPAND | wxALL, 0);
    g.font = new wxFontPickerCtrl(this, first ? ID_CAPTION1_FONTCTRL : ID_CAPTION2_FONTCTRL,
                                  wxNullFont, wxDefaultPosition, wxDefaultSize,
                                  wxFNTP_USE_TEXTCTRL);
    HoldPickerRange(g.font);
    fontRow->Add(g.font, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fontRow->Add(new wxStaticText(this, wxID_STATIC, _("Font color:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g.swatch = new wxStaticText(this, first ? ID_CAPTION1_COLOR_SWATCH : ID_CAPTION2_COLOR_SWATCH,
                                _("Color"));
    fontRow->Add(g.swatch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fontRow->Add(NewColourButton(this, first ? ID_CAPTION1_COLOR_BUTTON : ID_CAPTION2_COLOR_BUTTON), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g.centerBox = new wxCheckBox(this, first ? ID_CAPTION1_CENTER_CHECKBOX : ID_CAPTION2_CENTER_CHECKBOX,
                                 _("Center justify"));
    g.centerBox->SetValue(false);
    fontRow->Add(g.centerBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* offsetRow = new wxBoxSizer(wxHORIZONTAL);
    group->Add(offsetRow, 0, wxALIGN_LEFT | wxALL, 0);
    // Each call adds a label and then a spin control to offsetRow, with the given range and a
    // start value of 0, so the row reads label, control, label, control.
    auto spin = [&](const wxString& label, int id, SettingRange range) {
        offsetRow->Add(new wxStaticText(this, wxID_STATIC, label), 0,
                       wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxSpinCtrl* control = new wxSpinCtrl(this, id, wxS("0"), wxDefaultPosition, wxDefaultSize,
                                             wxSP_ARROW_KEYS, range.min, range.max, 0);
        offsetRow->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return control;
    };
    g.left = spin(_("Offset from left of page (mm):"),
                  first ? ID_CAPTION1_LEFT_OFFSET_SPIN : ID_CAPTION2_LEFT_OFFSET_SPIN,
                  BoothRange::kCaptionOffset);
    g.top = spin(_("Offset from top of page (mm):"),
                 first ? ID_CAPTION1_TOP_OFFSET_SPIN : ID_CAPTION2_TOP_OFFSET_SPIN,
                 BoothRange::kCaptionOffset);
    g.angle = spin(_("Angle:"), first ? ID_CAPTION1_ANGLE_SPIN : ID_CAPTION2_ANGLE_SPIN,
                   BoothRange::kCaptionAngle);
    // ShowGroup and StoreGroup move the spins' numbers only through their validators, so these
    // bindings must exist before either runs.
    BindNumberField(g.left, &g.leftValue,
                    SettingLabel(first ? wxS("photoboothCaption1LeftOffset") : wxS("photoboothCaption2LeftOffset")));
    BindNumberField(g.top, &g.topValue,
                    SettingLabel(first ? wxS("photoboothCaption1TopOffset") : wxS("photoboothCaption2TopOffset")));
    BindNumberField(g.angle, &g.angleValue,
                    SettingLabel(first ? wxS("photoboothCaption1Angle") : wxS("photoboothCaption2Angle")));
}

void CCaptionsDlg::ShowGroup(int caption)
{
    Group g = Caption(caption);
    // Runs once per caption from OnInitDialog, after CreateControls has made the controls.
    g.enableBox->SetValue(g.enableValue);
    g.text->SetValue(g.textValue);
    g.font->SetSelectedFont(PickerFontFor(g.fontValue));
    // The colour has no control of its own; only the swatch shows it.
    PaintSwatch(g.swatch, g.colourValue);
    g.centerBox->SetValue(g.centerValue);
    // The spin values pass through the validators bound in CreateGroup to leftValue, topValue and
    // angleValue.
    for (wxSpinCtrl* spin : {g.left, g.top, g.angle})
        spin->GetValidator()->TransferToWindow();
}

void CCaptionsDlg::StoreGroup(int caption)
{
    Group g = Caption(caption);
    // The colour is not copied here: ChooseColour writes it into colourValue as soon as it is
    // chosen.
    g.enableValue = g.enableBox->GetValue();
    g.textValue = g.text->GetValue();
    g.fontValue = g.font->GetSelectedFont();
    g.centerValue = g.centerBox->GetValue();
    for (wxSpinCtrl* spin : {g.left, g.top, g.angle})
        spin->GetValidator()->TransferFromWindow();
}

void CCaptionsDlg::ChooseColour(int caption)
{
    Group g = Caption(caption);
    // The swatch is repainted only when ChooseSwatchColour returns true.
    if (ChooseSwatchColour(this, g.colourValue))
        PaintSwatch(g.swatch, g.colourValue);
}

void CCaptionsDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // Handling EVT_INIT_DIALOG here without Skip replaces the default transfer to the window, so
    // values reach the controls only through ShowGroup.
    ShowGroup(1);
    ShowGroup(2);
}

void CCaptionsDlg::OnFont1ColorButtonClick(wxCommandEvent& /*event*/)
{
    ChooseColour(1);
}

void CCaptionsDlg::OnOnt2ColorButtonClick(wxCommandEvent& /*event*/)
{
    ChooseColour(2);
}

void CCaptionsDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    // If any number field fails, the dialog stays open and no value is stored.
    if (!ValidateNumberFields(this))
        return;
    // Handling wxID_OK without Skip replaces the dialog's default OK handling, so the values are
    // stored only by these two calls, after every number field has passed.
    StoreGroup(1);
    StoreGroup(2);
    EndModal(wxID_OK);
}
