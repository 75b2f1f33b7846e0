/*
 * Runs the grid settings dialog: division counts, an optional print-ratio crop area, the line
 * colour and grid on or off. RunGridDlg copies the settings into the dialog's members, and the
 * toolkit's init step moves them into the controls through the validators that CreateControls
 * sets. On OK the number fields are checked and the values moved back, and RunGridDlg copies them
 * to the settings and calls redraw. The line colour has no validator: it lives in m_lineColour and
 * is changed through SetGridColour and the colour button. The button uses ms_colourChooser when
 * one is set, otherwise the system colour dialog.
 */
#include "review/grid_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "app/settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

namespace {

// Shows the system chooser on data. data takes the chosen colour only when the user confirms, so a
// cancel leaves it as given.
int RunColourDialog(wxWindow* parent, wxColourData& data)
{
    wxColourDialog chooser(parent, &data);
    const int result = chooser.ShowModal();
    if (result == wxID_OK)
        data = chooser.GetColourData();
    return result;
}

}  // namespace

// Empty unless set. When set, OnSelectColorButtonClick calls it in place of RunColourDialog, with
// the same contract: return the modal result and update the data on wxID_OK.
CGridDlg::ColourChooser CGridDlg::ms_colourChooser;

wxIMPLEMENT_DYNAMIC_CLASS(CGridDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CGridDlg, wxDialog)
    EVT_INIT_DIALOG(CGridDlg::OnInitDialog)
    EVT_BUTTON(ID_SELECT_COLOR_BUTTON, CGridDlg::OnSelectColorButtonClick)
    EVT_BUTTON(wxID_OK, CGridDlg::OnOkClick)
wxEND_EVENT_TABLE()

CGridDlg::CGridDlg()
{
    Init();
}

CGridDlg::CGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                   const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CGridDlg::~CGridDlg() = default;

// Defaults for both constructors. The swatch pointer stays null until CreateControls, so
// SetGridColour before then only stores the colour.
void CGridDlg::Init()
{
    m_colourSwatch = nullptr;
    m_enableGrid = false;
    m_horizontalDivisions = 1;
    m_verticalDivisions = 1;
    m_displayCrop = false;
    m_cropWidth = 1;
    m_cropHeight = 1;
}

bool CGridDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style)
{
    // Must come before wxDialog::Create; it keeps the dialog's command events from travelling on
    // to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void CGridDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // Every spin control starts at 1 with 1 as its least value; divisions go up to 50 and the
    // ratio sides up to 1000.
    const auto spin = [this](wxWindowID id, int max) {
        return new wxSpinCtrl(this, id, wxT("1"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, max, 1);
    };

    wxFlexGridSizer* divisions = new wxFlexGridSizer(0, 2, 0, 0);
    column->Add(divisions, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    divisions->Add(new wxStaticText(this, wxID_STATIC, _("Number of horizontal divisions:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxSpinCtrl* horizontal = spin(ID_HORIZONTAL_DIVISIONS_SPINCTRL, 50);
    divisions->Add(horizontal, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    divisions->Add(new wxStaticText(this, wxID_STATIC, _("Number of vertical divisions:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxSpinCtrl* vertical = spin(ID_VERTICAL_DIVISIONS_SPINCTRL, 50);
    divisions->Add(vertical, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxCheckBox* displayCrop = new wxCheckBox(this, ID_DISPLAY_CROP_CHECKBOX, _("Display area for print size"));
    displayCrop->SetValue(false);
    column->Add(displayCrop, 0, wxALIGN_LEFT | wxALL, 5);

    wxBoxSizer* ratioRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(ratioRow, 0, wxALIGN_LEFT | wxALL, 5);
    ratioRow->Add(new wxStaticText(this, wxID_STATIC, _("Print aspect ratio (e.g. 10x8):")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxSpinCtrl* cropWidth = spin(ID_CROP_WIDTH_SPINCTRL, 1000);
    ratioRow->Add(cropWidth, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ratioRow->Add(new wxStaticText(this, wxID_STATIC, _("x")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxSpinCtrl* cropHeight = spin(ID_CROP_HEIGHT_SPINCTRL, 1000);
    ratioRow->Add(cropHeight, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* colourRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(colourRow, 0, wxALIGN_LEFT | wxALL, 5);
    colourRow->Add(new wxStaticText(this, wxID_STATIC, _("Line color:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_colourSwatch = new wxStaticText(this, ID_COLOR_SWATCH, _("Color"));
    colourRow->Add(m_colourSwatch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    colourRow->Add(new wxButton(this, ID_SELECT_COLOR_BUTTON, _("..."), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT),
                   0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxCheckBox* enableGrid = new wxCheckBox(this, ID_ENABLE_GRID_CHECKBOX, _("Enable grid display"));
    enableGrid->SetValue(false);
    column->Add(enableGrid, 0, wxALIGN_LEFT | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    // Validators bind each control to its member: BindNumberField for the spin controls, the
    // toolkit's generic validator for the check boxes.
    BindNumberField(horizontal, &m_horizontalDivisions, SettingLabel(wxS("NumberOfHorizontalGridDivisions")));
    BindNumberField(vertical, &m_verticalDivisions, SettingLabel(wxS("NumberOfVerticalGridDivisions")));
    displayCrop->SetValidator(wxGenericValidator(&m_displayCrop));
    BindNumberField(cropWidth, &m_cropWidth, SettingLabel(wxS("GridCropWidth")));
    BindNumberField(cropHeight, &m_cropHeight, SettingLabel(wxS("GridCropHeight")));
    enableGrid->SetValidator(wxGenericValidator(&m_enableGrid));
}

void CGridDlg::SetGridColour(const wxColour& colour)
{
    m_lineColour = colour;
    if (!m_colourSwatch)
        return;
    // Text and background alike: the swatch reads as a solid patch.
    m_colourSwatch->SetForegroundColour(colour);
    m_colourSwatch->SetBackgroundColour(colour);
    m_colourSwatch->Refresh();
}

// Skipping lets the default handler run TransferDataToWindow, so the members must be filled before
// ShowModal, as RunGridDlg does.
void CGridDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // The toolkit's default moves the members into the controls.
    event.Skip();
}

// Handles OK itself so the number fields are checked first; when a check or the transfer fails,
// the dialog stays open.
void CGridDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    if (!ValidateNumberFields(this) || !Validate() || !TransferDataFromWindow())
        return;
    EndDialog(wxID_OK);
}

void CGridDlg::OnSelectColorButtonClick(wxCommandEvent& /*event*/)
{
    // The full chooser, preset to the current colour, on each opening. It works on a copy, so a
    // cancel leaves m_colourData as it was.
    m_colourData.SetChooseFull(true);
    m_colourData.SetColour(m_lineColour);
    wxColourData chosen = m_colourData;
    const int result = ms_colourChooser ? ms_colourChooser(this, chosen) : RunColourDialog(this, chosen);
    if (result == wxID_OK) {
        m_colourData = chosen;
        SetGridColour(m_colourData.GetColour());
    }
}

// Returns ShowModal's result. The settings change, and redraw runs when one is given, only on
// wxID_OK.
int RunGridDlg(wxWindow* parent, CalvexaSettings& settings, const std::function<void()>& redraw)
{
    CGridDlg dialog(parent, ID_CGRIDDLG, _("Grid Settings"), wxDefaultPosition, wxSize(400, 300),
                    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.m_enableGrid = settings.m_displayGrid;
    dialog.m_horizontalDivisions = settings.m_numberOfHorizontalGridDivisions;
    dialog.m_verticalDivisions = settings.m_numberOfVerticalGridDivisions;
    // Set through SetGridColour so the swatch shows the colour; m_lineColour has no validator and
    // is copied back directly on OK.
    dialog.SetGridColour(settings.m_gridColour);
    dialog.m_displayCrop = settings.m_gridDisplayCrop;
    dialog.m_cropWidth = settings.m_gridCropWidth;
    dialog.m_cropHeight = settings.m_gridCropHeight;

    const int result = dialog.ShowModal();
    if (result == wxID_OK) {
        settings.m_displayGrid = dialog.m_enableGrid;
        settings.m_numberOfHorizontalGridDivisions = dialog.m_horizontalDivisions;
        settings.m_numberOfVerticalGridDivisions = dialog.m_verticalDivisions;
        settings.m_gridColour = dialog.m_lineColour;
        settings.m_gridDisplayCrop = dialog.m_displayCrop;
        settings.m_gridCropWidth = dialog.m_cropWidth;
        settings.m_gridCropHeight = dialog.m_cropHeight;
        if (redraw)
            redraw();
    }
    return result;
}
