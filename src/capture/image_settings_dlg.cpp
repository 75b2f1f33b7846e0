/*
 * Lets the user set the camera's colour space and white-balance shift, with the main window's
 * camera as the only store of both values. Create takes the parent as the main window, and
 * OnInitDialog reads the colour space and builds two owned bitmaps: a grid rendered once and a
 * canvas that the view shows. Each draw copies the grid onto the canvas and adds a cross-hair at
 * the pointer and a marker at the last shift read. A click or a choice change writes to the camera
 * and then reads the value back, so the dialog shows what the camera reports. With no camera,
 * nothing is sent to it.
 */
#include "capture/image_settings_dlg.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "capture/wb_shift.h"
#include "review/bitmap_static.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// The camera's colour space codes.
const EdsUInt32 kColorSpaceSRGB = 1;
// The codes match the choice's positions 0 and 1; any other value read from the camera shows as
// sRGB.
const EdsUInt32 kColorSpaceAdobeRGB = 2;
// The shift property holds exactly two 32-bit values.
const int kWbShiftBytes = 8;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CImageSettingsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CImageSettingsDlg, wxDialog)
    EVT_INIT_DIALOG(CImageSettingsDlg::OnInitDialog)
    EVT_LEFT_DOWN(CImageSettingsDlg::OnLeftDown)
    EVT_MOTION(CImageSettingsDlg::OnMotion)
    EVT_CHOICE(ID_COLORSPACE_CHOICE, CImageSettingsDlg::OnColorspaceChoiceSelected)
    EVT_BUTTON(wxID_CANCEL, CImageSettingsDlg::OnCancelClick)
    EVT_BUTTON(ID_IMG_SETTINGS_PREVIEW_BUTTON, CImageSettingsDlg::OnImgSettingsPreviewButtonClick)
wxEND_EVENT_TABLE()

CImageSettingsDlg::CImageSettingsDlg()
{
    // This is the default constructor for two-step creation: Init only, with Create called later.
    Init();
}

CImageSettingsDlg::CImageSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CImageSettingsDlg::~CImageSettingsDlg()
{
    // The view may still paint before it goes; it must not see a freed bitmap.
    if (m_wbShiftView)
        m_wbShiftView->m_bitmap = nullptr;
    delete m_wbShiftBitmap;
    delete m_wbGridBitmap;
}

// All pointers start null, so the destructor's deletes and the drawing guards stay harmless before
// Create and OnInitDialog have run.
void CImageSettingsDlg::Init()
{
    m_colorSpaceChoice = nullptr;
    m_wbShiftText = nullptr;
    m_wbShiftView = nullptr;
    m_mainWindow = nullptr;
    m_wbShiftBitmap = nullptr;
    m_wbGridBitmap = nullptr;
    m_wbShiftAmber = 0;
    m_wbShiftGreen = 0;
}

bool CImageSettingsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    // This keeps the dialog's command events from travelling on to the parent main window; it is
    // set before the window is created.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Sizes the dialog to fit its sizer's minimum.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    // A parent that is not a CalvexaWin gives null here, so Camera() returns null and every
    // handler skips the camera.
    m_mainWindow = dynamic_cast<CalvexaWin*>(parent);
    return true;
}

void CImageSettingsDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxBoxSizer* colourSpaceRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(colourSpaceRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    colourSpaceRow->Add(new wxStaticText(this, wxID_STATIC, _("Colorspace:")), 0,
                        wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString colourSpaces;
    colourSpaces.Add(_("sRGB"));
    colourSpaces.Add(_("Adobe RGB"));
    // Positions 0 and 1 here are the ones that the colour-space reads and writes map to the codes.
    m_colorSpaceChoice = new wxChoice(this, ID_COLORSPACE_CHOICE, wxDefaultPosition, wxDefaultSize, colourSpaces);
    colourSpaceRow->Add(m_colorSpaceChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_wbShiftText = new wxStaticText(this, ID_WB_SHIFT_TEXT, _("WB Shift: none"));
    column->Add(m_wbShiftText, 0, wxEXPAND | wxALL, 5);

    m_wbShiftView = new MyBitmapStatic(this, ID_WB_SHIFT_VIEW, wxDefaultPosition,
                                       wxSize(kWbShiftViewSize, kWbShiftViewSize), wxNO_BORDER);
    column->Add(m_wbShiftView, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxRIGHT | wxBOTTOM, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* preview = new wxButton(this, ID_IMG_SETTINGS_PREVIEW_BUTTON, _("Preview"));
    preview->SetDefault();
    buttonRow->Add(preview, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Clicks and motion over the grid reach the same handlers as over the
    // dialog's own surface.
    m_wbShiftView->Bind(wxEVT_LEFT_DOWN, &CImageSettingsDlg::OnLeftDown, this);
    m_wbShiftView->Bind(wxEVT_MOTION, &CImageSettingsDlg::OnMotion, this);
}

CCamera* CImageSettingsDlg::Camera() const
{
    return m_mainWindow ? m_mainWindow->m_camera : nullptr;
}

wxPoint CImageSettingsDlg::PointerInView() const
{
    // A view that is not on screen has no pointer over it.
    if (!m_wbShiftView->IsShownOnScreen())
        return wxPoint(-1, -1);
    // Screen mouse position minus the view's screen origin; it can be negative or past the view's
    // size, so callers check bounds.
    return wxGetMousePosition() - m_wbShiftView->GetScreenPosition();
}

void CImageSettingsDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // With the shift reset, the marker starts at the centre until the camera has been read.
    m_wbShiftAmber = 0;
    m_wbShiftGreen = 0;

    if (CCamera* camera = Camera()) {
        EdsInt32 colourSpace = 0;
        // When the read fails, the selection is left unchanged.
        if (camera->GetProperty(kEdsPropID_ColorSpace, colourSpace))
            m_colorSpaceChoice->SetSelection(static_cast<EdsUInt32>(colourSpace) == kColorSpaceAdobeRGB ? 1 : 0);
    }

    const wxSize client = m_wbShiftView->GetClientSize();
    // Clamping to 1 keeps both bitmaps valid while the view has no size yet.
    const int w = std::max(client.x, 1);
    const int h = std::max(client.y, 1);
    // The view's pointer is cleared before the delete, because OnInitDialog may run again and old
    // bitmaps are freed here.
    m_wbShiftView->m_bitmap = nullptr;
    delete m_wbShiftBitmap;
    delete m_wbGridBitmap;
    // The grid is rendered once and copied under every draw, which also wipes the previous
    // cross-hair.
    m_wbGridBitmap = new wxBitmap(RenderWbShiftGrid(w, h));
    m_wbShiftBitmap = new wxBitmap(w, h);
    m_wbShiftView->m_bitmap = m_wbShiftBitmap;

    // UpdateWhiteBalanceShift redraws only on a change, so a camera still at 0,0 would leave the
    // new canvas blank; the explicit draw covers that.
    UpdateWhiteBalanceShift();
    DrawWhiteBalanceShift();
}

void CImageSettingsDlg::DrawWhiteBalanceShift()
{
    DrawWhiteBalanceShiftAt(PointerInView());
}

void CImageSettingsDlg::DrawWhiteBalanceShiftAt(const wxPoint& pointer)
{
    if (!m_wbShiftBitmap || !m_wbGridBitmap)
        return;
    const int w = m_wbShiftBitmap->GetWidth();
    const int h = m_wbShiftBitmap->GetHeight();
    // The same centre feeds snapping, the marker and the sent values, so what is drawn and what is
    // sent agree.
    const int cx = WbShiftCentre(w);
    const int cy = WbShiftCentre(h);
    {
        // The inner scope ends the memory DC before Refresh, and selecting wxNullBitmap detaches
        // the canvas from it.
        wxMemoryDC dc(*m_wbShiftBitmap);
        dc.DrawBitmap(*m_wbGridBitmap, 0, 0, false);
        // PointerInView's (-1,-1) for a hidden view fails the first test, so no cross-hair is
        // drawn.
        if (pointer.x >= 0 && pointer.x < w && pointer.y >= 0 && pointer.y < h) {
            const int lx = WbShiftSnap(cx, pointer.x);
            const int ly = WbShiftSnap(cy, pointer.y);
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawLine(0, ly, w, ly);
            dc.DrawLine(lx, 0, lx, h);
        }
        const wxPoint marker = WbShiftMarkerCentre(cx, cy, m_wbShiftAmber, m_wbShiftGreen);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // An 8 by 8 circle centred on the marker: its top-left corner is the marker minus 4.
        dc.DrawEllipse(marker.x - 4, marker.y - 4, 8, 8);
        dc.SelectObject(wxNullBitmap);
    }
    m_wbShiftView->Refresh(true);
}

void CImageSettingsDlg::UpdateWhiteBalanceShift()
{
    if (CCamera* camera = Camera()) {
        // The buffer holds exactly the property's two values; a camera that
        // reports a larger property is not read at all.
        EdsInt32 shift[2] = {0, 0};
        int size = 0;
        // A value is taken only when the call succeeds and reports exactly 8 bytes; a 4-byte
        // answer keeps the stored shift.
        if (camera->GetProperty(kEdsPropID_WhiteBalanceShift, shift, kWbShiftBytes, size) &&
            size == kWbShiftBytes && (shift[0] != m_wbShiftAmber || shift[1] != m_wbShiftGreen)) {
            m_wbShiftAmber = shift[0];
            m_wbShiftGreen = shift[1];
            DrawWhiteBalanceShift();
        }
    }
    // The text is set even without a camera or after a failed read, from the stored values.
    m_wbShiftText->SetLabel(WbShiftText(m_wbShiftAmber, m_wbShiftGreen));
}

void CImageSettingsDlg::OnLeftDown(wxMouseEvent& /*event*/)
{
    SendWhiteBalanceShiftAt(PointerInView());
}

void CImageSettingsDlg::SendWhiteBalanceShiftAt(const wxPoint& pointer)
{
    // Before OnInitDialog there is no canvas, so clicks do nothing; the canvas size serves as the
    // view's bounds.
    if (!m_wbShiftBitmap)
        return;
    const int w = m_wbShiftBitmap->GetWidth();
    const int h = m_wbShiftBitmap->GetHeight();
    if (pointer.x < 0 || pointer.x >= w || pointer.y < 0 || pointer.y >= h)
        return;
    CCamera* camera = Camera();
    if (!camera)
        return;
    // Amber comes from the x offset and green from the y offset, each measured from its own
    // centre.
    const EdsInt32 shift[2] = {WbShiftAmberAt(WbShiftCentre(w), pointer.x),
                               WbShiftGreenAt(WbShiftCentre(h), pointer.y)};
    // A refused write shows as the camera's unchanged value below.
    camera->SetProperty(kEdsPropID_WhiteBalanceShift, shift, kWbShiftBytes);
    // The marker moves only if the camera accepted the value.
    UpdateWhiteBalanceShift();
}

void CImageSettingsDlg::OnMotion(wxMouseEvent& /*event*/)
{
    // Motion only moves the cross-hair; nothing is sent to the camera.
    DrawWhiteBalanceShift();
}

void CImageSettingsDlg::OnColorspaceChoiceSelected(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    if (!camera)
        return;
    camera->SetProperty(kEdsPropID_ColorSpace,
                        m_colorSpaceChoice->GetSelection() == 0 ? kColorSpaceSRGB : kColorSpaceAdobeRGB);
    EdsInt32 colourSpace = 0;
    // Reading back returns the choice to the camera's own value when the write did not take.
    if (camera->GetProperty(kEdsPropID_ColorSpace, colourSpace))
        m_colorSpaceChoice->SetSelection(static_cast<EdsUInt32>(colourSpace) == kColorSpaceAdobeRGB ? 1 : 0);
}

void CImageSettingsDlg::OnCancelClick(wxCommandEvent& event)
{
    // The toolkit's cancel handling ends the modal run.
    event.Skip();
}

void CImageSettingsDlg::OnImgSettingsPreviewButtonClick(wxCommandEvent& event)
{
    // The preview runs only while the main window has a camera; the click event is passed on
    // unchanged.
    if (m_mainWindow && m_mainWindow->m_camera)
        m_mainWindow->OnPreviewButtonClick(event);
}
