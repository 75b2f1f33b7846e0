// The main window's image review handlers: the mouse over the image view, the
// histogram's channel buttons, the View menu, browsing, rename and delete.
// Empty bodies are filled by the image review code.
#include "app/calvexa_win.h"
#include "review/bitmap_static.h"
#include "review/focus_points.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"
#include "review/histogram_draw.h"
#include "review/image_preview_dlg.h"
#include "review/preview_render.h"

#include <wx/bitmap.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

// ----- image view and histogram
void CalvexaWin::OnRightDown(wxMouseEvent& /*event*/) {}
void CalvexaWin::OnMotion(wxMouseEvent& event)
{
    wxString text = _("RGB:");
    if (m_previewBitmap && m_previewBitmap->IsOk() && m_imageView) {
        // The event comes from the frame or from the pane; the readout is at
        // pane coordinates, where the picture is painted one to one.
        wxPoint screen = wxGetMousePosition();
        if (wxWindow* source = wxDynamicCast(event.GetEventObject(), wxWindow))
            screen = source->ClientToScreen(event.GetPosition());
        const wxPoint at = screen - m_imageView->GetScreenPosition();
        // Converted once per picture, not at every move.
        if (!m_previewImage.IsOk())
            m_previewImage = m_previewBitmap->ConvertToImage();
        text = ColourReadout(m_previewImage, at.x, at.y);
    }
    if (m_statusBar)
        m_statusBar->SetStatusText(text, 1);
    // Moving the mouse over the frame or the pane lets go of a shutter button
    // held at half press.
    if (m_camera && m_shutterState != 0)
        Shutter(0);
}
void CalvexaWin::OnRedButtonClick(wxCommandEvent& /*event*/)
{
    m_red = !m_red;
    RedrawHistogram();
}
void CalvexaWin::OnGreenButtonClick(wxCommandEvent& /*event*/)
{
    m_green = !m_green;
    RedrawHistogram();
}
void CalvexaWin::OnBlueButtonClick(wxCommandEvent& /*event*/)
{
    m_blue = !m_blue;
    RedrawHistogram();
}
void CalvexaWin::OnIntensityButtonClick(wxCommandEvent& /*event*/)
{
    m_intensity = !m_intensity;
    RedrawHistogram();
}

// ----- browsing, rename and delete
void CalvexaWin::OnPrevImageButtonClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnNextImageButtonClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnRenameMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnRenameMenuUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnDeleteMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnDeleteMenuUpdate(wxUpdateUIEvent& /*event*/) {}

// ----- View menu
void CalvexaWin::OnMenuGridSettingsClick(wxCommandEvent& /*event*/)
{
    RunGridDlg(this, *this, [this] { SizePreview(); });
}
void CalvexaWin::OnMenuDisplayGridClick(wxCommandEvent& /*event*/)
{
    m_displayGrid = !m_displayGrid;
    SizePreview();
}
void CalvexaWin::OnMenuDisplayGridUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
    event.Check(m_displayGrid);
}
void CalvexaWin::OnMenuHighlightSettingsClick(wxCommandEvent& /*event*/)
{
    RunHighlightSettings(this, *this, [this] { SizePreview(); });
}
void CalvexaWin::OnMenuFlashingHighlightsClick(wxCommandEvent& /*event*/)
{
    // Switching off needs no redraw: the flashing step puts the plain
    // picture back.
    if (m_highlightBlink) {
        m_highlightBlink = false;
        return;
    }
    m_highlightBlink = true;
    SizePreview();
}
void CalvexaWin::OnMenuFlashingHighlightsUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
    event.Check(m_highlightBlink);
}
void CalvexaWin::OnMenuFocusPointsClick(wxCommandEvent& /*event*/)
{
    m_displayFocusPoints = !m_displayFocusPoints;
    SizePreview();
}
void CalvexaWin::OnMenuFocusPointsUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
    event.Check(m_displayFocusPoints);
}
void CalvexaWin::OnMenuFullScreenClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuFullScreenUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
}
void CalvexaWin::OnMenuBwClick(wxCommandEvent& event)
{
    m_bwMode = event.IsChecked();
    SizePreview();
}
void CalvexaWin::OnMenuBwUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_bwMode);
}
void CalvexaWin::OnMenuSharpeningSettingsClick(wxCommandEvent& /*event*/)
{
    RunSharpeningDlg(this, *this, [this] { SizePreview(); });
}
void CalvexaWin::OnMenuSharpeningClick(wxCommandEvent& event)
{
    m_sharpen = event.IsChecked();
    SizePreview();
}
void CalvexaWin::OnMenuSharpeningUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_sharpen);
}
void CalvexaWin::OnMenuViewImageClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuLandscapeClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuLandscapeUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90ccwClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90ccwUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90cwClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90cwUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuInvertedClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuInvertedUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuUseOrientationSensorClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuUseOrientationSensorUpdate(wxUpdateUIEvent& /*event*/) {}
