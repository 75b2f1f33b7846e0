// The main window's image review handlers: the mouse over the image view, the
// histogram's channel buttons, the View menu, browsing, rename and delete.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "photobooth/fullscreen_dlg.h"
#include "review/bitmap_static.h"
#include "review/browsing.h"
#include "review/context_menus.h"
#include "review/focus_points.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"
#include "review/histogram_draw.h"
#include "review/image_preview_dlg.h"
#include "review/preview_render.h"
#include "review/rename_image_dlg.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wxWindowID kFullScreenDlgId = 10056;
const long kRenameDlgStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

void SetStatusField0(CalvexaWin& window, const wxString& text)
{
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(text, 0);
}

// A message of browsing: through ReportError, except in the full-screen
// viewer, where it goes up over that window (ReportError shows nothing while
// the full-screen window is open, and the booth keeps it that way).
int AskOrReport(CalvexaWin& window, const wxString& message, int style)
{
    if (window.m_fullScreen && window.m_fullScreenDlg && !window.PhotoboothMode())
        return wxMessageBox(message, wxS("Calvexa for Mac"), style, window.m_fullScreenDlg);
    return window.ReportError(message, style, 0);
}

}  // namespace

// ----- image view and histogram
void CalvexaWin::OnRightDown(wxMouseEvent& event)
{
    wxObject* source = event.GetEventObject();
    std::vector<PopupMenuRow> rows;
    if (m_imageView && source == m_imageView && m_previewBitmap) {
        ImageViewMenuState state;
        state.focusPoints = m_displayFocusPoints;
        state.bwMode = m_bwMode;
        state.displayGrid = m_displayGrid;
        state.highlightBlink = m_highlightBlink;
        state.sharpen = m_sharpen;
        state.listEntry = IsListPosition(m_currentImage, m_images.Count());
        if (state.listEntry) {
            const CEosImage& entry = m_images[static_cast<size_t>(m_currentImage)];
            state.movieThumbnail = entry.IsVideoThumbnail();
            if (state.movieThumbnail)
                state.movieFileExists = wxFileExists(entry.MoviePathname());
        }
        state.cameraConnected = m_camera != nullptr;
        state.cameraRecording = m_camera && m_camera->m_recording;
        rows = ImageViewMenuRows(state);
    } else if (m_histogramBitmap && source == m_histogramBitmap) {
        rows = HistogramMenuRows(m_red, m_green, m_blue, m_intensity);
    } else {
        return;
    }
    // At most one menu exists: the last one lives until the next click.
    delete m_popupMenu;
    m_popupMenu = BuildPopupMenu(rows);
    ShowPopupMenu(*this, *m_popupMenu);
}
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
void CalvexaWin::DisplayImage(int position, int step, bool pictureGone)
{
    const int count = static_cast<int>(m_images.Count());
    wxString unreadable;
    int shown = -1;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    for (int index : BrowseOrder(position, count, step)) {
        bytes = m_images[static_cast<size_t>(index)].ReadBytes();
        // A file of no bytes holds no picture either.
        if (bytes && !bytes->empty()) {
            shown = index;
            break;
        }
        if (unreadable.empty())
            unreadable = m_images[static_cast<size_t>(index)].m_pathname;
    }

    if (shown < 0 && count > 0 && !pictureGone) {
        // Nothing readable: the picture on display and its entry stay.
        SetStatusField0(*this, CannotReadText(unreadable));
        return;
    }

    if (shown < 0) {
        SetDisplayJpeg(nullptr);
        m_currentImage = -1;
        m_displayExif = Exif();
        m_displayOrientation = 0;
        SetStatusField0(*this, unreadable.empty() ? wxString() : CannotReadText(unreadable));
        Histogram none;
        DisplayBitMap(nullptr, nullptr, none);
        if (m_fullScreen && m_fullScreenDlg)
            m_photoboothHooks->DisplayJpeg();
    } else {
        const CEosImage& entry = m_images[static_cast<size_t>(shown)];
        m_currentImage = shown;
        SetDisplayJpeg(bytes);
        m_displayExif = entry;
        const wxString status =
            BrowseStatusText(shown, count, m_displayExif.m_pathname, m_displayExif.GetExposureSummary());
        SetStatusField0(*this, unreadable.empty() ? status : SkippedStatusText(unreadable, status));
        m_displayOrientation = m_displayExif.m_orientation;
        if (m_fullScreen && m_fullScreenDlg)
            m_photoboothHooks->DisplayJpeg();
        SizePreview();
        m_reviewHooks->UpdateImagePreview(m_displayJpeg, m_displayJpegSize, m_displayOrientation);
    }
    EnableDisable();
}

wxString CalvexaWin::GetCaption()
{
    const int count = static_cast<int>(m_images.Count());
    const wxString path = IsListPosition(m_currentImage, m_images.Count())
                              ? m_images[static_cast<size_t>(m_currentImage)].m_pathname
                              : wxString();
    return CaptionText(m_displayJpeg != nullptr, m_currentImage, count, path);
}

void CalvexaWin::OnPrevImageButtonClick(wxCommandEvent& /*event*/)
{
    DisplayImage(m_currentImage - 1, -1);
}

void CalvexaWin::OnNextImageButtonClick(wxCommandEvent& /*event*/)
{
    DisplayImage(m_currentImage + 1, 1);
}

void CalvexaWin::OnRenameMenuClick(wxCommandEvent& /*event*/)
{
    if (!IsListPosition(m_currentImage, m_images.Count()))
        return;
    // Events keep coming while the dialog is up (a shot may arrive): the
    // entry is found again by its identity when it is renamed.
    const CEosImage* renamed = &m_images[static_cast<size_t>(m_currentImage)];
    const auto indexOf = [this, renamed] {
        for (size_t i = 0; i < m_images.Count(); ++i)
            if (&m_images[i] == renamed)
                return static_cast<int>(i);
        return -1;
    };
    CRenameImageDlg dialog;
    dialog.m_imagePath = renamed->m_pathname;
    dialog.m_rename = [this, indexOf](const wxString& newPath) {
        const int index = indexOf();
        return index < 0 ? wxString() : m_images[static_cast<size_t>(index)].Rename(newPath);
    };
    dialog.Create(this, ID_CRENAMEIMAGEDLG, _("Rename Image"), wxDefaultPosition, wxSize(400, 300),
                  kRenameDlgStyle);
    if (dialog.ShowModal() != wxID_OK)
        return;

    const int index = indexOf();
    if (index < 0)
        return;
    if (index != m_currentImage)
        return;
    m_displayExif = m_images[static_cast<size_t>(index)];
    const int count = static_cast<int>(m_images.Count());
    SetStatusField0(*this, BrowseStatusText(index, count, m_displayExif.m_pathname,
                                            m_displayExif.GetExposureSummary()));
}

void CalvexaWin::OnRenameMenuUpdate(wxUpdateUIEvent& event)
{
    event.Enable(IsListPosition(m_currentImage, m_images.Count()));
}

void CalvexaWin::OnDeleteMenuClick(wxCommandEvent& /*event*/)
{
    if (!IsListPosition(m_currentImage, m_images.Count()))
        return;
    const CEosImage* doomed = &m_images[static_cast<size_t>(m_currentImage)];
    const wxString path = doomed->m_pathname;
    if (!wxFileExists(path))
        return;
    if (AskOrReport(*this, DeleteQuestionText(path), wxYES_NO | wxICON_QUESTION) != wxYES)
        return;
    // The question ran an event loop: the entry is looked up again.
    int index = -1;
    for (size_t i = 0; i < m_images.Count(); ++i)
        if (&m_images[i] == doomed)
            index = static_cast<int>(i);
    if (index < 0)
        return;
    bool removed = false;
    {
        wxLogNull quiet;  // the failure is reported below, once
        removed = wxRemoveFile(path);
    }
    if (!removed) {
        AskOrReport(*this, DeleteErrorText(path), wxOK | wxICON_ERROR);
        return;
    }
    ForgetImage(static_cast<size_t>(index));
}

void CalvexaWin::ForgetImage(size_t index)
{
    if (index >= m_images.Count())
        return;
    m_images.RemoveAt(index);
    const int position = static_cast<int>(index);
    if (position == m_currentImage) {
        // The entry before the removed one, else the new first one.
        DisplayImage(position - 1, -1, true);
        return;
    }
    // A shot that arrived while a question was up is on display now.
    if (m_currentImage > position)
        --m_currentImage;
    EnableDisable();
}

void CalvexaWin::OnDeleteMenuUpdate(wxUpdateUIEvent& event)
{
    event.Enable(IsListPosition(m_currentImage, m_images.Count()));
}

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
void CalvexaWin::OnMenuFullScreenClick(wxCommandEvent& /*event*/)
{
    if (m_fullScreenDlg)
        return;
    m_fullScreen = true;
    CFullScreenDlg* window = new CFullScreenDlg(this, kFullScreenDlgId, _("CFullScreenDlg"), wxDefaultPosition,
                                                wxSize(400, 300), wxTAB_TRAVERSAL);
    m_fullScreenDlg = window;
    m_messageParent = window;
    window->m_caption = m_fullscreenCaption;
    m_photoboothHooks->DisplayJpeg();
    window->ShowModal();

    window->ShowFullScreen(false, wxFULLSCREEN_ALL);
    m_fullscreenCaption = window->m_caption;
    delete window;
    m_fullScreenDlg = nullptr;
    m_fullScreen = false;
    m_messageParent = this;
    SizePreview();
}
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
void CalvexaWin::OnMenuViewImageClick(wxCommandEvent& /*event*/)
{
    if (!m_imagePreviewDlg)
        return;
    m_imagePreviewDlg->Update(m_displayJpeg, m_displayJpegSize, m_displayOrientation);
    m_imagePreviewDlg->Show();
    m_imagePreviewDlg->Raise();
}

// The orientation items store the setting for the next downloads (which
// read it from the snapshot); the picture on display is not redrawn.
namespace {

void SetOrientationSetting(CalvexaWin& window, int value)
{
    window.m_orientationSetting = value;
    window.PublishSnapshot();
}

}  // namespace

void CalvexaWin::OnMenuLandscapeClick(wxCommandEvent& /*event*/)
{
    SetOrientationSetting(*this, 0);
}
void CalvexaWin::OnMenuLandscapeUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_orientationSetting == 0);
}
void CalvexaWin::OnMenuPortrait90ccwClick(wxCommandEvent& /*event*/)
{
    SetOrientationSetting(*this, 1);
}
void CalvexaWin::OnMenuPortrait90ccwUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_orientationSetting == 1);
}
void CalvexaWin::OnMenuPortrait90cwClick(wxCommandEvent& /*event*/)
{
    SetOrientationSetting(*this, 2);
}
void CalvexaWin::OnMenuPortrait90cwUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_orientationSetting == 2);
}
void CalvexaWin::OnMenuInvertedClick(wxCommandEvent& /*event*/)
{
    SetOrientationSetting(*this, 3);
}
void CalvexaWin::OnMenuInvertedUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_orientationSetting == 3);
}
void CalvexaWin::OnMenuUseOrientationSensorClick(wxCommandEvent& /*event*/)
{
    SetOrientationSetting(*this, 4);
}
void CalvexaWin::OnMenuUseOrientationSensorUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_orientationSetting == 4);
}
