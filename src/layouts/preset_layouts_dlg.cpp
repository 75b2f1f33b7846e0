/*
 * Shows the preset layouts dialog and keeps its page preview in step with its fields. Five text
 * fields are bound through IntFieldValidator to the working margins and spacing inherited from
 * PresetLayoutsGeometry. OnInitDialog loads those values from the page and the stored statics,
 * fills the fields, checks the stored preset and runs LayoutImages. Each later edit or radio click
 * copies the fields back, recomputes the boxes through the geometry base and repaints, and OnPaint
 * draws the preview to the right of the controls. OK copies the margins and spacing into the
 * statics, while ms_presetLayout is written on every LayoutImages.
 */
#include "layouts/preset_layouts_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "layouts/layout_page.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Indexed by PresetLayoutId: LayoutImages stores the index of the checked button as
// ms_presetLayout and passes it to LayoutPreset, so this order must match that enum's values.
const int kRadioIds[4] = {ID_DOUBLE_STRIP_4_RADIOBUTTON, ID_SINGLE_STRIP_4_RADIOBUTTON,
                          ID_1LARGE_3SMALL_RADIOBUTTON, ID_2ROW_2_RADIOBUTTON};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPresetLayoutsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CPresetLayoutsDlg, wxDialog)
    EVT_INIT_DIALOG(CPresetLayoutsDlg::OnInitDialog)
    EVT_SIZE(CPresetLayoutsDlg::OnSize)
    EVT_PAINT(CPresetLayoutsDlg::OnPaint)
    EVT_RADIOBUTTON(ID_DOUBLE_STRIP_4_RADIOBUTTON, CPresetLayoutsDlg::OnDoubleStrip4RadiobuttonSelected)
    EVT_RADIOBUTTON(ID_SINGLE_STRIP_4_RADIOBUTTON, CPresetLayoutsDlg::OnSingleStrip4RadiobuttonSelected)
    EVT_RADIOBUTTON(ID_1LARGE_3SMALL_RADIOBUTTON, CPresetLayoutsDlg::On1large3smallRadiobuttonSelected)
    EVT_RADIOBUTTON(ID_2ROW_2_RADIOBUTTON, CPresetLayoutsDlg::On2row2RadiobuttonSelected)
    EVT_TEXT(ID_TOP_TEXTCTRL, CPresetLayoutsDlg::OnTopTextctrlTextUpdated)
    EVT_TEXT(ID_BOTTOM_TEXTCTRL, CPresetLayoutsDlg::OnBottomTextctrlTextUpdated)
    EVT_TEXT(ID_LEFT_TEXTCTRL, CPresetLayoutsDlg::OnLeftTextctrlTextUpdated)
    EVT_TEXT(ID_RIGHT_TEXTCTRL, CPresetLayoutsDlg::OnRightTextctrlTextUpdated)
    EVT_TEXT(ID_SPACING_TEXTCTRL, CPresetLayoutsDlg::OnSpacingTextctrlTextUpdated)
    EVT_BUTTON(wxID_OK, CPresetLayoutsDlg::OnOkClick)
wxEND_EVENT_TABLE()

CPresetLayoutsDlg::CPresetLayoutsDlg()
{
    // Init runs before any window exists, so m_marginsBox is null and m_controlsReady false until
    // the controls and fields are ready.
    Init();
}

CPresetLayoutsDlg::CPresetLayoutsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPresetLayoutsDlg::Init()
{
    PresetLayoutsGeometry::Init();
    m_marginsBox = nullptr;
    m_controlsReady = false;
}

bool CPresetLayoutsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style)
{
    // Keeps command events from the radio buttons and text fields from travelling past the dialog
    // to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // The sizer's minimum size becomes the dialog's minimum, so shrinking never hides the control
    // column.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

int CPresetLayoutsDlg::RadioIdFor(int presetLayout)
{
    // A value of 2 gives kRadioIds[2], the 1 large, 3 small button; -1 or 7 give the double strip
    // button.
    return presetLayout >= 0 && presetLayout < 4 ? kRadioIds[presetLayout] : kRadioIds[0];
}

void CPresetLayoutsDlg::CreateControls()
{
    // The controls keep to a column on the left; the preview is drawn on
    // the client area to the right of the margins box.
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 0, wxALIGN_TOP, 0);
    // The stretch spacer takes all leftover width, which is the area DrawWindow paints the preview
    // into.
    top->AddStretchSpacer(1);

    wxStaticBox* presetBox = new wxStaticBox(this, wxID_ANY, _("Preset Layouts"));
    wxStaticBoxSizer* presets = new wxStaticBoxSizer(presetBox, wxVERTICAL);
    main->Add(presets, 0, wxEXPAND | wxALL, 5);
    const wxString labels[4] = {_("Double strip of 4"), _("Single strip of 4"), _("1 large, 3 small"),
                                _("2 rows of 2")};
    for (int i = 0; i < 4; ++i) {
        // wxRB_GROUP on the first button makes the four buttons one group, so checking one clears
        // the others.
        wxRadioButton* radio = new wxRadioButton(this, kRadioIds[i], labels[i], wxDefaultPosition,
                                                 wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        // All four start unchecked; OnInitDialog checks the stored preset once the dialog is
        // shown.
        radio->SetValue(false);
        presets->Add(radio, 0, wxALIGN_LEFT | wxALL, 5);
    }

    m_marginsBox = new wxStaticBox(this, ID_MARGINS_BOX, _("Margins"));
    wxStaticBoxSizer* margins = new wxStaticBoxSizer(m_marginsBox, wxVERTICAL);
    main->Add(margins, 0, wxEXPAND | wxALL, 5);
    // Each row binds a text field to one working member through its validator, so
    // TransferDataToWindow and TransferDataFromWindow move values between the fields and
    // m_topMargin and the rest. Only the spacing field gets the spacing range; the four margins
    // share one range.
    auto field = [&](const wxString& label, int fieldId, int unitId, int* value, const char* key) {
        const SettingRange range = fieldId == ID_SPACING_TEXTCTRL ? BoothRange::kPresetLayoutSpacing
                                                                  : BoothRange::kPresetLayoutMargin;
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        margins->Add(row, 0, wxALIGN_RIGHT | wxTOP, 5);
        row->Add(new wxStaticText(this, wxID_STATIC, label), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
        wxTextCtrl* text = new wxTextCtrl(this, fieldId, wxEmptyString, wxDefaultPosition,
                                          wxSize(45, -1), 0,
                                          IntFieldValidator(value, range, SettingLabel(wxString::FromAscii(key))));
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL, 0);
        row->Add(new wxStaticText(this, wxID_STATIC, _("pixels")), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
        // Placeholder text only; LayoutImages replaces it with PresetUnitLabel of the field's
        // value at the printer's horizontal PPI.
        margins->Add(new wxStaticText(this, unitId, wxS("(0.08\" or 2.1mm)")), 0,
                     wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    };
    field(_("Top:"), ID_TOP_TEXTCTRL, ID_TOP_UNITS_STATIC, &m_topMargin, "PresetLayoutTopMargin");
    field(_("Bottom:"), ID_BOTTOM_TEXTCTRL, ID_BOTTOM_UNITS_STATIC, &m_bottomMargin, "PresetLayoutBottomMargin");
    field(_("Left:"), ID_LEFT_TEXTCTRL, ID_LEFT_UNITS_STATIC, &m_leftMargin, "PresetLayoutLeftMargin");
    field(_("Right:"), ID_RIGHT_TEXTCTRL, ID_RIGHT_UNITS_STATIC, &m_rightMargin, "PresetLayoutRightMargin");
    field(_("Spacing:"), ID_SPACING_TEXTCTRL, ID_SPACING_UNITS_STATIC, &m_spacing, "PresetLayoutSpacing");

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    main->Add(buttons, 0, wxALIGN_LEFT | wxLEFT | wxTOP | wxBOTTOM, 5);
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
}

wxRadioButton* CPresetLayoutsDlg::Radio(int id) const
{
    // Null when no window has this id or it is not a radio button, so every caller checks the
    // pointer.
    return wxDynamicCast(FindWindow(id), wxRadioButton);
}

void CPresetLayoutsDlg::SelectRadio(int id)
{
    if (wxRadioButton* radio = Radio(id))
        radio->SetValue(true);
}

void CPresetLayoutsDlg::LayoutImages()
{
    const struct {
        int id;
        int value;
    } units[5] = {{ID_TOP_UNITS_STATIC, m_topMargin},
                  {ID_BOTTOM_UNITS_STATIC, m_bottomMargin},
                  {ID_LEFT_UNITS_STATIC, m_leftMargin},
                  {ID_RIGHT_UNITS_STATIC, m_rightMargin},
                  {ID_SPACING_UNITS_STATIC, m_spacing}};
    for (const auto& unit : units) {
        if (wxStaticText* label = wxDynamicCast(FindWindow(unit.id), wxStaticText))
            label->SetLabel(PresetUnitLabel(unit.value, m_printerPPI.x));
    }

    // When no button is checked, the stored preset is checked first, so the loop below finds a
    // selection.
    bool any = false;
    for (int id : kRadioIds)
        any = any || (Radio(id) && Radio(id)->GetValue());
    if (!any)
        SelectRadio(RadioIdFor(ms_presetLayout));

    // Starts from fresh slots, because the preset computations leave slots 8 and 9 as they are and
    // would otherwise keep old values.
    m_layoutSlots = CustomLayoutSlots();
    for (int preset = 0; preset < 4; ++preset) {
        wxRadioButton* radio = Radio(kRadioIds[preset]);
        if (radio && radio->GetValue()) {
            // The checked button's index is recorded at once, so the stored preset follows the
            // radio buttons on every layout, not only on OK.
            ms_presetLayout = preset;
            LayoutPreset(preset);
            return;
        }
    }
    // Reached only when no checked button can be found; the double strip is then both recorded and
    // computed.
    ms_presetLayout = PRESET_DOUBLE_STRIP_OF_4;
    SelectRadio(ID_DOUBLE_STRIP_4_RADIOBUTTON);
    Layout4x2();
}

PresetFocus CPresetLayoutsDlg::FocusedBand() const
{
    // FindFocus looks at the whole application, so focus in any other window, or in a non-field
    // control here, marks no band.
    const wxWindow* focus = FindFocus();
    if (!focus)
        return PresetFocus::None;
    const struct {
        int id;
        PresetFocus band;
    } fields[5] = {{ID_TOP_TEXTCTRL, PresetFocus::Top},
                   {ID_BOTTOM_TEXTCTRL, PresetFocus::Bottom},
                   {ID_LEFT_TEXTCTRL, PresetFocus::Left},
                   {ID_RIGHT_TEXTCTRL, PresetFocus::Right},
                   {ID_SPACING_TEXTCTRL, PresetFocus::Spacing}};
    for (const auto& field : fields) {
        if (focus == FindWindow(field.id))
            return field.band;
    }
    return PresetFocus::None;
}

void CPresetLayoutsDlg::DrawWindow(wxDC& dc)
{
    // Paint events can come before CreateControls has made the margins box; nothing is drawn then.
    if (!m_marginsBox)
        return;
    // The preview is placed from the client size and the margins box's left edge and width, scaled
    // to the paper size in printer pixels.
    const PresetPreviewPlacement placement =
        PlacePresetPreview(GetClientSize(), m_marginsBox->GetPosition().x,
                           m_marginsBox->GetSize().x, m_paperWidth, m_paperHeight);
    DrawPresetPreview(dc, *this, placement, FocusedBand());
}

void CPresetLayoutsDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // The same loading as InitializeVariables, but on the page from LayoutPage; the title then
    // shows that paper size and PPI.
    const PageGeometry page = LayoutPage();
    m_paperWidth = page.widthPx;
    m_paperHeight = page.heightPx;
    m_printerPPI = page.ppi;
    m_topMargin = ms_presetLayoutTopMargin;
    m_bottomMargin = ms_presetLayoutBottomMargin;
    m_leftMargin = ms_presetLayoutLeftMargin;
    m_rightMargin = ms_presetLayoutRightMargin;
    m_spacing = ms_presetLayoutSpacing;
    SetTitle(PresetLayoutsTitle(m_paperWidth, m_paperHeight, m_printerPPI));

    // Filling the fields raises a text event for each one; with the flag cleared, FieldChanged
    // ignores them instead of reading back half-filled fields.
    m_controlsReady = false;
    TransferDataToWindow();
    m_controlsReady = true;
    // Maximising gives the preview the most room beside the control column.
    Maximize();
    // GTK selects the first radio button of a group by itself; the dialog
    // opens on the stored preset all the same.
    SelectRadio(RadioIdFor(ms_presetLayout));
    // Sets the unit labels from the loaded values and computes the boxes of the checked preset.
    LayoutImages();
}

void CPresetLayoutsDlg::OnSize(wxSizeEvent& /*event*/)
{
    // The preview scales with the client size, so the whole window is repainted rather than only
    // the newly exposed part.
    Layout();
    Refresh();
}

void CPresetLayoutsDlg::OnPaint(wxPaintEvent& /*event*/)
{
    // A wxPaintDC is created even when DrawWindow returns early, as a paint handler must.
    wxPaintDC dc(this);
    DrawWindow(dc);
}

void CPresetLayoutsDlg::FieldChanged()
{
    if (!m_controlsReady)
        return;
    // Each keystroke copies all fields into the working members, recomputes and repaints, so the
    // preview follows the typing.
    TransferDataFromWindow();
    LayoutImages();
    Refresh();
}

void CPresetLayoutsDlg::PresetChosen(int id)
{
    // The button is checked before LayoutImages reads the buttons, which then records and computes
    // this preset.
    SelectRadio(id);
    LayoutImages();
    Refresh();
}

void CPresetLayoutsDlg::OnDoubleStrip4RadiobuttonSelected(wxCommandEvent& /*event*/)
{
    PresetChosen(ID_DOUBLE_STRIP_4_RADIOBUTTON);
}

void CPresetLayoutsDlg::OnSingleStrip4RadiobuttonSelected(wxCommandEvent& /*event*/)
{
    PresetChosen(ID_SINGLE_STRIP_4_RADIOBUTTON);
}

void CPresetLayoutsDlg::On1large3smallRadiobuttonSelected(wxCommandEvent& /*event*/)
{
    PresetChosen(ID_1LARGE_3SMALL_RADIOBUTTON);
}

void CPresetLayoutsDlg::On2row2RadiobuttonSelected(wxCommandEvent& /*event*/)
{
    PresetChosen(ID_2ROW_2_RADIOBUTTON);
}

void CPresetLayoutsDlg::OnTopTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    FieldChanged();
}

void CPresetLayoutsDlg::OnBottomTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    FieldChanged();
}

void CPresetLayoutsDlg::OnLeftTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    FieldChanged();
}

void CPresetLayoutsDlg::OnRightTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    FieldChanged();
}

void CPresetLayoutsDlg::OnSpacingTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    FieldChanged();
}

void CPresetLayoutsDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    // A failed check keeps the dialog open with nothing stored.
    if (!ValidateNumberFields(this))
        return;
    TransferDataFromWindow();
    // Only the margins and spacing are copied here; the preset was recorded by LayoutImages, and
    // the computed boxes stay in m_layoutSlots for the caller.
    ms_presetLayoutTopMargin = m_topMargin;
    ms_presetLayoutBottomMargin = m_bottomMargin;
    ms_presetLayoutLeftMargin = m_leftMargin;
    ms_presetLayoutRightMargin = m_rightMargin;
    ms_presetLayoutSpacing = m_spacing;
    // The handler does not skip the event, so the dialog ends here with wxID_OK rather than
    // through the default OK handling.
    EndModal(wxID_OK);
}
