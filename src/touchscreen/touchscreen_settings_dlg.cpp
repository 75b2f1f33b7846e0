/*
 * Builds and runs the touchscreen areas dialog: ten rows, each with an action choice and four edge
 * fields, laid out in a ten-column grid. Create fills every choice from the action table. It then
 * loads each row from m_areas into the choice's selection and into the integer members that the
 * edge fields' validators are bound to, and the dialog's init transfer shows them. Each action
 * change re-runs EnableDisable. OK and the preview button both validate, transfer the fields into
 * the members and build areas with AreasFromRows: as codes for m_areas, and as row positions for
 * the preview.
 */
#include "touchscreen/touchscreen_settings_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "capture/values/choice_lists.h"
#include "touchscreen/touch_preview_draw.h"
#include "touchscreen/touchscreen_preview.h"
#include "touchscreen/touchscreen_settings.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// The preview is a borderless window: tab traversal is its only style.
const long kPreviewStyle = wxTAB_TRAVERSAL;
// Width in pixels of each edge field; the height is left to the default.
const int kFieldWidth = 75;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CTouchscreenSettingsDlg, wxDialog);

// These choice ids must match the action ids that TouchRowControlIds gives: 10255 for row 1, then
// 10000 to 10008 for rows 2 to 10.
wxBEGIN_EVENT_TABLE(CTouchscreenSettingsDlg, wxDialog)
    EVT_INIT_DIALOG(CTouchscreenSettingsDlg::OnInitDialog)
    EVT_CHOICE(10255, CTouchscreenSettingsDlg::OnAction1ChoiceSelected)
    EVT_CHOICE(10000, CTouchscreenSettingsDlg::OnAction2ChoiceSelected)
    EVT_CHOICE(10001, CTouchscreenSettingsDlg::OnAction3ChoiceSelected)
    EVT_CHOICE(10002, CTouchscreenSettingsDlg::OnAction4ChoiceSelected)
    EVT_CHOICE(10003, CTouchscreenSettingsDlg::OnAction5ChoiceSelected)
    EVT_CHOICE(10004, CTouchscreenSettingsDlg::OnAction6ChoiceSelected)
    EVT_CHOICE(10005, CTouchscreenSettingsDlg::OnAction7ChoiceSelected)
    EVT_CHOICE(10006, CTouchscreenSettingsDlg::OnAction8ChoiceSelected)
    EVT_CHOICE(10007, CTouchscreenSettingsDlg::OnAction9ChoiceSelected)
    EVT_CHOICE(10008, CTouchscreenSettingsDlg::OnAction10ChoiceSelected)
    EVT_BUTTON(ID_SHOW_AREAS_BUTTON, CTouchscreenSettingsDlg::OnShowAreasButtonClick)
    EVT_BUTTON(wxID_OK, CTouchscreenSettingsDlg::OnOkClick)
wxEND_EVENT_TABLE()

CTouchscreenSettingsDlg::CTouchscreenSettingsDlg()
{
    Init();
}

CTouchscreenSettingsDlg::CTouchscreenSettingsDlg(wxWindow* parent, wxWindowID id,
                                                 const wxString& caption, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CTouchscreenSettingsDlg::~CTouchscreenSettingsDlg() = default;

// The null pointers let EnableDisable skip rows whose controls do not exist yet. The rects are
// reset here, so an opener must fill m_areas after construction and before Create.
void CTouchscreenSettingsDlg::Init()
{
    for (int i = 0; i < kRows; ++i) {
        m_actionChoice[i] = nullptr;
        m_leftText[i] = nullptr;
        m_topText[i] = nullptr;
        m_rightText[i] = nullptr;
        m_bottomText[i] = nullptr;
        m_left[i] = m_top[i] = m_right[i] = m_bottom[i] = 0;
        m_areas[static_cast<size_t>(i)].m_rect = wxRect();
    }
}

bool CTouchscreenSettingsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size, long style)
{
    // Stops command events from travelling past this dialog to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Sets the dialog's minimum size to what the sizer needs and fits the dialog to it, so the
    // size passed in does not hold.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    for (int i = 0; i < kRows; ++i) {
        const TouchArea& area = m_areas[static_cast<size_t>(i)];
        // This clears the labels the choice was made with and appends them again, now each with
        // its code as client data. Both selecting by code and SelectedTouchAction need that data.
        PopulateComboBox(m_actionChoice[i], TouchscreenSettings, TouchscreenSettingsTable::kCount);
        // A code no entry carries (an edited file) shows as "No action".
        if (!SetCurSelUsingItemData(m_actionChoice[i], area.m_action))
            m_actionChoice[i]->SetSelection(0);
        // The edges go to the members, not the fields: the fields get them when the dialog's init
        // transfer runs their validators.
        const RectEdges edges = ToEdges(area.m_rect);
        m_left[i] = edges.left;
        m_top[i] = edges.top;
        m_right[i] = edges.right;
        m_bottom[i] = edges.bottom;
    }
    return true;
}

void CTouchscreenSettingsDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    column->Add(new wxStaticText(this, wxID_STATIC,
                                 _("Select the action and coordinates of up to 10 areas on the "
                                   "touchscreen:")),
                0, wxALIGN_LEFT | wxALL, 5);

    // Ten columns: a label and a control for the action and for each of the four edges, with one
    // grid row per area.
    wxFlexGridSizer* grid = new wxFlexGridSizer(kRows, 10, 0, 0);
    column->Add(grid, 0, wxEXPAND | wxALL, 5);

    // Made holding every label, so that the layout gives the widest room.
    wxArrayString labels;
    for (int row = 0; row < TouchscreenSettingsTable::kCount; ++row)
        labels.Add(TouchscreenSettings[row].m_label);

    const int labelFlags = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM;
    const int controlFlags = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL;
    for (int i = 0; i < kRows; ++i) {
        const TouchRowIds ids = TouchRowControlIds(i + 1);
        grid->Add(new wxStaticText(this, wxID_STATIC, _("Action:")), 0, labelFlags, 5);
        // Create refills this choice afterwards, so the entries made here carry no client data.
        m_actionChoice[i] = new wxChoice(this, ids.action, wxDefaultPosition, wxDefaultSize, labels);
        // A row's edges are greyed while its action is the first entry, "No action".
        const FieldEnabler enabler = OtherEntryThan(m_actionChoice[i], 0, TouchAreaFieldName(i + 1, "Action"));
        // The lambda captures i and enabler by reference and runs within the same pass, so each
        // field binds to its own row's member and its own row's enabler.
        const auto field = [&](int id, int* value, const char* edge) {
            wxTextCtrl* text = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition,
                                              wxSize(kFieldWidth, -1), 0,
                                              IntFieldValidator(value, BoothRange::kTouchAreaEdge,
                                                                TouchAreaFieldName(i + 1, edge), {enabler}));
            return text;
        };
        grid->Add(m_actionChoice[i], 0, controlFlags, 5);
        grid->Add(new wxStaticText(this, wxID_STATIC, _("Left:")), 0, labelFlags, 5);
        m_leftText[i] = field(ids.left, &m_left[i], "Left");
        grid->Add(m_leftText[i], 0, controlFlags, 5);
        grid->Add(new wxStaticText(this, wxID_STATIC, _("Top:")), 0, labelFlags, 5);
        m_topText[i] = field(ids.top, &m_top[i], "Top");
        grid->Add(m_topText[i], 0, controlFlags, 5);
        grid->Add(new wxStaticText(this, wxID_STATIC, _("Right:")), 0, labelFlags, 5);
        m_rightText[i] = field(ids.right, &m_right[i], "Right");
        grid->Add(m_rightText[i], 0, controlFlags, 5);
        grid->Add(new wxStaticText(this, wxID_STATIC, _("Bottom:")), 0, labelFlags, 5);
        m_bottomText[i] = field(ids.bottom, &m_bottom[i], "Bottom");
        grid->Add(m_bottomText[i], 0, controlFlags, 5);
    }

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttonRow, 0, wxEXPAND | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_SHOW_AREAS_BUTTON, _("Show touchscreen areas")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The stretching spacer pushes OK and Cancel to the right end, away from the preview button.
    buttonRow->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    // Enter in the dialog presses OK.
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    buttonRow->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CTouchscreenSettingsDlg::EnableDisable()
{
    for (int i = 0; i < kRows; ++i) {
        if (!m_actionChoice[i])
            continue;
        // A selection of -1, meaning none, also disables the row's fields, just as "No action" at
        // 0 does.
        const bool enable = m_actionChoice[i]->GetSelection() > 0;
        for (wxTextCtrl* text : {m_leftText[i], m_topText[i], m_rightText[i], m_bottomText[i]})
            if (text)
                text->Enable(enable);
    }
}

void CTouchscreenSettingsDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // The fields' enabled state follows the choices that Create selected.
    EnableDisable();
    // The default handling puts every edge into its field.
    event.Skip();
}

void CTouchscreenSettingsDlg::OnAction1ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction2ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction3ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction4ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction5ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction6ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction7ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction8ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction9ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CTouchscreenSettingsDlg::OnAction10ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

// Example: a row showing "B&W photobooth start", entry 3, gives m_action 3 with positions, for the
// preview's caption lookup, and TOUCH_BW_START without them. It reads the choices, so
// CreateControls must have run.
TouchAreas CTouchscreenSettingsDlg::AreasFromRows(bool positions) const
{
    TouchAreas areas;
    for (int i = 0; i < kRows; ++i) {
        TouchArea& area = areas[static_cast<size_t>(i)];
        area.m_action = positions ? m_actionChoice[i]->GetSelection()
                                  : SelectedTouchAction(m_actionChoice[i]);
        // Each edge is as typed, within the display's range (the fields
        // refuse any other), and nothing is reordered: a row set to "No
        // action" keeps the numbers typed in its disabled fields.
        area.m_rect = FromEdges(RectEdges{m_left[i], m_top[i], m_right[i], m_bottom[i]});
    }
    return areas;
}

void CTouchscreenSettingsDlg::OnShowAreasButtonClick(wxCommandEvent& /*event*/)
{
    // The preview shows the areas as typed, or none.
    if (!ValidateNumberFields(this))
        return;
    // Copies every field into m_left, m_top, m_right and m_bottom. m_areas itself changes only on
    // OK, so Cancel after a preview still discards the edits.
    TransferDataFromWindow();
    CTouchscreenPreview* preview =
        new CTouchscreenPreview(this, ID_TOUCHSCREEN_PREVIEW, _("TouchscreenPreview"),
                                wxDefaultPosition, wxSize(400, 300), kPreviewStyle);
    // Every choice holds the same labels in the same order, so row 1's choice serves for all ten
    // captions.
    preview->m_labelSource = m_actionChoice[0];
    preview->m_areas = AreasFromRows(true);
    preview->ShowModal();
    // ShowModal returns once the preview's click handler ends the run; a wx top-level window is
    // then removed with Destroy, not delete.
    preview->Destroy();
}

void CTouchscreenSettingsDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    // A field that fails validation keeps the dialog open with nothing stored.
    if (!ValidateNumberFields(this))
        return;
    TransferDataFromWindow();
    m_areas = AreasFromRows(false);
    EndModal(wxID_OK);
}

int RunTouchscreenSettingsDlg(wxWindow* parent, TouchAreas& areas)
{
    // The dialog lives on the stack. The default constructor runs Init, then the copy fills
    // m_areas, and only after that does Create read it.
    CTouchscreenSettingsDlg dialog;
    dialog.m_areas = areas;
    dialog.Create(parent, ID_CTOUCHSCREENSETTINGSDLG, _("Touchscreen Settings"), wxDefaultPosition,
                  wxSize(400, 300), kTouchscreenSettingsDlgStyle);
    const int result = dialog.ShowModal();
    // On Cancel or close, `areas` is left as it was.
    if (result == wxID_OK)
        areas = dialog.m_areas;
    return result;
}
