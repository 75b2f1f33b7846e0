// The main window's image review handlers: the image view and histogram, the
// View menu, browsing, rename and delete. Empty bodies are filled by the
// image review code.
#include "app/calvexa_win.h"
#include "review/bitmap_static.h"
#include "review/histogram_draw.h"

#include <wx/bitmap.h>

void CalvexaWin::RedrawHistogram()
{
    if (!m_histogramBitmap)
        return;
    HistogramLayers layers;
    layers.intensity = m_intensity;
    layers.red = m_red;
    layers.green = m_green;
    layers.blue = m_blue;
    const wxImage picture = RenderHistogram(m_histogram, layers, kHistogramWidth, kHistogramHeight);

    MyBitmapStatic* view = m_histogramBitmap;
    if (!view->m_bitmap) {
        // Made once and kept as long as the view: it goes with the view.
        view->m_bitmap = new wxBitmap(picture);
        view->Bind(wxEVT_DESTROY, [view](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == view) {
                delete view->m_bitmap;
                view->m_bitmap = nullptr;
            }
            event.Skip();
        });
    } else {
        *view->m_bitmap = wxBitmap(picture);
    }
    view->Refresh(true);
}

void CalvexaWin::SizePreview() {}
void CalvexaWin::CreateImagePreviewWindow() {}

// ----- image view and histogram
void CalvexaWin::OnRightDown(wxMouseEvent& /*event*/) {}
void CalvexaWin::OnMotion(wxMouseEvent& /*event*/) {}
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
void CalvexaWin::OnMenuGridSettingsClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuDisplayGridClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuDisplayGridUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuHighlightSettingsClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuFlashingHighlightsClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuFlashingHighlightsUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuFocusPointsClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuFocusPointsUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuFullScreenClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuFullScreenUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuBwClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuBwUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuSharpeningSettingsClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuSharpeningClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuSharpeningUpdate(wxUpdateUIEvent& /*event*/) {}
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
