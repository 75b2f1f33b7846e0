/*
 * Runs the custom layout editor as a wxDialog. Create normalises the opener's photo count and
 * slots, and ShowSlots turns the slots into the five per-row int arrays. Each text field carries
 * an IntFieldValidator bound to one array cell, so wxWidgets' transfers move values between the
 * arrays and the fields. On OK or a test button, StoreRows validates, pulls the fields back into
 * the arrays and packs every row into m_photoboothCustomLayoutSlots; choice changes and presets
 * re-run EnableDisable.
 */
#include "layouts/custom_layout_dlg.h"

#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "layouts/custom_layout_rows.h"
#include "layouts/layout_page.h"
#include "layouts/preset_layouts_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Row k's image choice id. The event table below must name the same ids in the same order, since
// Choice and EnableDisable find the controls by these ids.
const int kChoiceIds[CPhotoboothCustomLayout::kRows] = {10237, 10243, 10000, 10001, 10007,
                                                        10006, 10005, 10004, 10003, 10002};
// Left, top, width, height, rotation of each row.
const int kFieldIds[CPhotoboothCustomLayout::kRows][5] = {
    {10238, 10239, 10240, 10241, 10242}, {10244, 10245, 10246, 10247, 10248},
    {10014, 10013, 10011, 10010, 10009}, {10017, 10018, 10016, 10015, 10012},
    {10022, 10021, 10020, 10019, 10008}, {10027, 10026, 10025, 10024, 10023},
    {10032, 10031, 10030, 10029, 10028}, {10036, 10037, 10035, 10034, 10033},
    {10039, 10040, 10041, 10042, 10038}, {10044, 10045, 10046, 10047, 10043},
};

// The settings dialog offers at most this many photos per sequence.
const int kMostPhotos = 20;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPhotoboothCustomLayout, wxDialog);

// wxID_CANCEL has no entry, so wxDialog's own handling closes the dialog on Cancel. wxID_OK is
// taken here, so OnOkClick decides whether the dialog closes.
wxBEGIN_EVENT_TABLE(CPhotoboothCustomLayout, wxDialog)
    EVT_INIT_DIALOG(CPhotoboothCustomLayout::OnInitDialog)
    EVT_CHOICE(10237, CPhotoboothCustomLayout::OnImg1ChoiceSelected)
    EVT_CHOICE(10243, CPhotoboothCustomLayout::OnImg2ChoiceSelected)
    EVT_CHOICE(10000, CPhotoboothCustomLayout::OnImg3ChoiceSelected)
    EVT_CHOICE(10001, CPhotoboothCustomLayout::OnImg4ChoiceSelected)
    EVT_CHOICE(10007, CPhotoboothCustomLayout::OnImg5ChoiceSelected)
    EVT_CHOICE(10006, CPhotoboothCustomLayout::OnImg6ChoiceSelected)
    EVT_CHOICE(10005, CPhotoboothCustomLayout::OnImg7ChoiceSelected)
    EVT_CHOICE(10004, CPhotoboothCustomLayout::OnImg8ChoiceSelected)
    EVT_CHOICE(10003, CPhotoboothCustomLayout::OnImg9ChoiceSelected)
    EVT_CHOICE(10002, CPhotoboothCustomLayout::OnImg10ChoiceSelected)
    EVT_BUTTON(ID_PRESET_BUTTON, CPhotoboothCustomLayout::OnPresetButtonClick)
    EVT_BUTTON(ID_PRINTER_INFO_BUTTON, CPhotoboothCustomLayout::OnPrinterInfoButtonClick)
    EVT_BUTTON(ID_PRINT_TEST_BUTTON, CPhotoboothCustomLayout::OnPrintTestButtonClick)
    EVT_BUTTON(ID_PRINT_PREVIEW_BUTTON, CPhotoboothCustomLayout::OnPrintPreviewButtonClick)
    EVT_BUTTON(wxID_OK, CPhotoboothCustomLayout::OnOkClick)
wxEND_EVENT_TABLE()

CPhotoboothCustomLayout::CPhotoboothCustomLayout()
{
    Init();
}

CPhotoboothCustomLayout::CPhotoboothCustomLayout(wxWindow* parent, wxWindowID id,
                                                 const wxString& caption, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    // Init runs first, so the Create call below sees a photo count of zero and the slots'
    // defaults, and the choices then offer only "None".
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPhotoboothCustomLayout::Init()
{
    std::fill(std::begin(m_imageLeft), std::end(m_imageLeft), 0);
    std::fill(std::begin(m_imageTop), std::end(m_imageTop), 0);
    std::fill(std::begin(m_imageWidth), std::end(m_imageWidth), 0);
    std::fill(std::begin(m_imageHeight), std::end(m_imageHeight), 0);
    std::fill(std::begin(m_imageRotation), std::end(m_imageRotation), 0);
    m_numberOfPhotoboothImages = 0;
}

// The row must lie in 0..kRows-1 and is not checked; FieldId likewise needs a field in 0..4.
int CPhotoboothCustomLayout::ChoiceId(int row)
{
    return kChoiceIds[row];
}

int CPhotoboothCustomLayout::FieldId(int row, int field)
{
    return kFieldIds[row][field];
}

int CPhotoboothCustomLayout::Photos() const
{
    // Keeps each choice to at most 21 entries: a count of 25 offers photos 1..20, and a negative
    // count offers only "None".
    return std::clamp(m_numberOfPhotoboothImages, 0, kMostPhotos);
}

wxChoice* CPhotoboothCustomLayout::Choice(int row) const
{
    // Searches the dialog's child windows by id and gives null when no wxChoice has that id.
    // Callers do not check for null, so they must run after CreateControls.
    return wxDynamicCast(FindWindow(kChoiceIds[row]), wxChoice);
}

bool CPhotoboothCustomLayout::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size, long style)
{
    // Command events from the controls stop at this dialog instead of travelling on to the parent.
    // As an extra style, it has to be set before the window is created.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    // Entry 0 is "None" and entry i is photo i, so a choice's selection index is the photo number
    // itself. With 4 photos, each choice holds None, 1, 2, 3, 4.
    const int photos = Photos();
    for (int row = 0; row < kRows; ++row) {
        wxChoice* choice = Choice(row);
        choice->Clear();
        choice->Append(_("None"));
        for (int i = 1; i <= photos; ++i)
            choice->Append(wxString::Format(_("%d"), i));
    }
    // Sets photo numbers outside 0..N to 0, using the unclamped count. ShowSlots checks them again
    // against Photos(), so with N = 25 a slot naming photo 22 keeps 22 here but shows as "None".
    for (CustomLayoutSlot& slot : m_photoboothCustomLayoutSlots)
        slot.m_image = ImageChoiceIndex(slot.m_image, m_numberOfPhotoboothImages);
    // Only fills the arrays; the fields receive the values when the dialog's init transfer runs.
    ShowSlots(m_photoboothCustomLayoutSlots);
    return true;
}

void CPhotoboothCustomLayout::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxStaticText* intro = new wxStaticText(
        this, wxID_STATIC,
        _("Please enter the position where each image should appear on the page and its size "
          "below (values are in pixels):"));
    intro->Wrap(480);
    column->Add(intro, 0, wxALIGN_LEFT | wxALL, 5);

    // Zero rows lets the grid grow. Each row below adds exactly six cells, the choice and five
    // fields, under the six headings, so the columns stay aligned.
    wxFlexGridSizer* grid = new wxFlexGridSizer(0, 6, 0, 0);
    column->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    for (const wxString& head :
         {_("Image"), _("Left"), _("Top"), _("Width"), _("Height"), _("Rotation")})
        grid->Add(new wxStaticText(this, wxID_STATIC, head), 0,
                  wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Indexed [field][row], so &values[field][row] points into the member arrays and each
    // validator reads and writes its own cell there directly.
    int* const values[5] = {m_imageLeft, m_imageTop, m_imageWidth, m_imageHeight, m_imageRotation};
    // How a refused field is named: its row and its column's heading.
    static const char* const kFieldNames[5] = {"Left", "Top", "Width", "Height", "Rotation"};
    // The ranges that the preferences and profile readers hold a box to; the
    // rotation field shows whole degrees.
    const SettingRange ranges[5] = {
        BoothRange::kLayoutBoxPosition, BoothRange::kLayoutBoxPosition, BoothRange::kLayoutBoxSize,
        BoothRange::kLayoutBoxSize,
        SettingRange{BoothRange::kLayoutBoxRotation.min / 10, BoothRange::kLayoutBoxRotation.max / 10}};
    for (int row = 0; row < kRows; ++row) {
        // The first row gets no top border so it sits right under the headings; later rows are
        // spaced 5 pixels apart.
        const int top = row == 0 ? 0 : wxTOP;
        wxChoice* image = new wxChoice(this, kChoiceIds[row], wxDefaultPosition, wxSize(75, -1));
        grid->Add(image, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | top, 5);
        // A row's fields are greyed while its image is "None", the first entry.
        const FieldEnabler enabler = OtherEntryThan(image, 0, LayoutBoxFieldName(row + 1, "Image"));
        // One validator per field, bound to its own array cell, clamping to that column's range.
        for (int field = 0; field < 5; ++field)
            grid->Add(new wxTextCtrl(this, kFieldIds[row][field], wxEmptyString, wxDefaultPosition,
                                     wxSize(75, -1), 0,
                                     IntFieldValidator(&values[field][row], ranges[field],
                                                       LayoutBoxFieldName(row + 1, kFieldNames[field]), {enabler})),
                      0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | top, 5);
    }

    wxStaticText* crop = new wxStaticText(
        this, wxID_STATIC,
        _("Please note: images will be cropped if the width and height don't match the image "
          "aspect ratio (3:2) e.g. a value of 300x100 will result in 50 pixels being cropped off "
          "the top and bottom of the image."));
    crop->Wrap(480);
    column->Add(crop, 0, wxALIGN_LEFT | wxALL, 5);
    wxStaticText* zero = new wxStaticText(
        this, wxID_STATIC,
        _("Use 0 for the width or height to let the program calculate the size without cropping."));
    zero->Wrap(480);
    column->Add(zero, 0, wxALIGN_LEFT | wxALL, 5);

    wxBoxSizer* presetRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(presetRow, 0, wxEXPAND | wxALL, 5);
    wxStaticText* presetNote = new wxStaticText(
        this, wxID_STATIC,
        _("Alternatively press the \"Preset Layouts...\" button to select a preset layout (4 "
          "photos only):"));
    presetNote->Wrap(340);
    presetRow->Add(presetNote, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    presetRow->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    presetRow->Add(new wxButton(this, ID_PRESET_BUTTON, _("Preset Layouts...")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttonRow, 0, wxEXPAND | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_PRINTER_INFO_BUTTON, _("Printer Info...")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_PRINT_TEST_BUTTON, _("Print test Page")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_PRINT_PREVIEW_BUTTON, _("Preview")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The stretching spacer pushes Cancel and OK to the right end of the row.
    buttonRow->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CPhotoboothCustomLayout::ShowSlots(const CustomLayoutSlots& slots)
{
    for (int row = 0; row < kRows; ++row) {
        // ImageChoiceIndex keeps the selection within the choice's entries by turning an
        // out-of-range photo number into 0.
        Choice(row)->SetSelection(ImageChoiceIndex(slots[row].m_image, Photos()));
        // Rotation is truncated to whole degrees here: a slot of 905 tenths shows as 90 and goes
        // back as 900 when the rows are stored.
        const CustomLayoutRow values = RowFromSlot(slots[row]);
        m_imageLeft[row] = values.left;
        m_imageTop[row] = values.top;
        m_imageWidth[row] = values.width;
        m_imageHeight[row] = values.height;
        m_imageRotation[row] = values.rotation;
    }
}

bool CPhotoboothCustomLayout::StoreRows()
{
    // Runs before any transfer, so a refused field leaves both the arrays and the slots unchanged.
    if (!ValidateNumberFields(this))
        return false;
    // Each validator clamps its parsed number to its range and writes it into the arrays.
    TransferDataFromWindow();
    for (int row = 0; row < kRows; ++row) {
        CustomLayoutRow values;
        values.left = m_imageLeft[row];
        values.top = m_imageTop[row];
        values.width = m_imageWidth[row];
        values.height = m_imageHeight[row];
        values.rotation = m_imageRotation[row];
        m_photoboothCustomLayoutSlots[row] =
            SlotFromRow(std::max(Choice(row)->GetSelection(), 0), values);
    }
    return true;
}

void CPhotoboothCustomLayout::EnableDisable()
{
    for (int row = 0; row < kRows; ++row) {
        // Only a photo entry (index 1 or more) enables the row; "None" and no selection both grey
        // it.
        const bool on = Choice(row)->GetSelection() > 0;
        for (int field = 0; field < 5; ++field) {
            if (wxWindow* control = FindWindow(kFieldIds[row][field]))
                control->Enable(on);
        }
    }
}

void CPhotoboothCustomLayout::OnInitDialog(wxInitDialogEvent& event)
{
    EnableDisable();
    // Skip lets wxWidgets' default init handling run, which transfers the arrays into the fields.
    event.Skip();
}

// Every one of the ten image handlers re-runs EnableDisable over all rows, not just its own.
void CPhotoboothCustomLayout::OnImg1ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg2ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg3ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg4ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg5ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg6ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg7ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg8ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg9ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}
void CPhotoboothCustomLayout::OnImg10ChoiceSelected(wxCommandEvent& /*event*/)
{
    EnableDisable();
}

void CPhotoboothCustomLayout::OnPresetButtonClick(wxCommandEvent& /*event*/)
{
    CPresetLayoutsDlg presets(this, ID_CPRESETLAYOUTSDLG, _("Preset Layouts"), wxDefaultPosition,
                              wxSize(400, 300),
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX
                                  | wxTAB_TRAVERSAL);
    if (presets.ShowModal() != wxID_OK)
        return;
    // Only the arrays and selections change here. m_photoboothCustomLayoutSlots is written only by
    // StoreRows, so cancelling the editor afterwards drops the preset.
    ShowSlots(presets.m_layoutSlots);
    // Needed because ShowSlots touched only the arrays. SetSelection raises no choice event, hence
    // the explicit EnableDisable.
    TransferDataToWindow();
    EnableDisable();
}

void CPhotoboothCustomLayout::OnPrinterInfoButtonClick(wxCommandEvent& /*event*/)
{
    // The default warning lead puts any resolution mismatch warning on a line of its own.
    wxMessageBox(PrinterInfoText(LayoutPage()), _("Printer + Page Info"), wxOK, this);
}

void CPhotoboothCustomLayout::OnPrintTestButtonClick(wxCommandEvent& /*event*/)
{
    // Like the preview, this stores the rows into the slots first, so the slots keep the edits
    // even if the dialog is then cancelled.
    TestImage(true);
}

void CPhotoboothCustomLayout::OnPrintPreviewButtonClick(wxCommandEvent& /*event*/)
{
    TestImage(false);
}

void CPhotoboothCustomLayout::OnOkClick(wxCommandEvent& /*event*/)
{
    // A refused field keeps the dialog open.
    if (StoreRows())
        EndModal(wxID_OK);
}
