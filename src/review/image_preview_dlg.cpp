#include "review/image_preview_dlg.h"

#include "app/calvexa_win.h"
#include "imaging/jpeg_decode.h"
#include "review/bitmap_static.h"
#include "review/browsing.h"

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

namespace {
const wxWindowID kBitmapViewId = 10142;
const wxWindowID kScrolledWindowId = 10143;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CImagePreviewDlg, wxDialog);

CImagePreviewDlg::CImagePreviewDlg()
    : m_dragStartX(0), m_dragStartY(0), m_viewStartX(0), m_viewStartY(0)
{
    Init();
}

CImagePreviewDlg::CImagePreviewDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style)
    : m_dragStartX(0), m_dragStartY(0), m_viewStartX(0), m_viewStartY(0)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CImagePreviewDlg::~CImagePreviewDlg()
{
    if (auto* main = dynamic_cast<CalvexaWin*>(GetParent())) {
        if (main->m_reviewHooks == this)
            main->m_reviewHooks = &ReviewHooks::None();
    }
    if (m_bitmapView) {
        if (m_bitmapView->HasCapture())
            m_bitmapView->ReleaseMouse();
        delete m_bitmapView->m_bitmap;
        m_bitmapView->m_bitmap = nullptr;
    }
}

void CImagePreviewDlg::Init()
{
    m_scrolledWindow = nullptr;
    m_bitmapView = nullptr;
}

bool CImagePreviewDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr);
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void CImagePreviewDlg::CreateControls()
{
    // The dialog's only child: the toolkit keeps it filling the client area.
    m_scrolledWindow = new wxScrolledWindow(this, kScrolledWindowId, wxDefaultPosition,
                                            wxSize(100, 100), wxHSCROLL | wxVSCROLL | wxNO_BORDER,
                                            wxPanelNameStr);
    m_scrolledWindow->SetScrollbars(1, 1, 0, 0, 0, 0);

    m_bitmapView = new MyBitmapStatic(m_scrolledWindow, kBitmapViewId, wxDefaultPosition,
                                      wxSize(100, 100), wxNO_BORDER);
    m_bitmapView->Bind(wxEVT_LEFT_DOWN, &CImagePreviewDlg::OnLeftDown, this);
    m_bitmapView->Bind(wxEVT_LEFT_UP, &CImagePreviewDlg::OnLeftUp, this);
    m_bitmapView->Bind(wxEVT_MOTION, &CImagePreviewDlg::OnMotion, this);
    m_bitmapView->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CImagePreviewDlg::OnCaptureLost, this);
}

bool CImagePreviewDlg::Update(const unsigned char* jpeg, unsigned long size, int rotation)
{
    if (!jpeg || !m_bitmapView || !m_scrolledWindow)
        return false;
    wxImage picture;
    try {
        picture = jpeg_full_size_into(jpeg, size, rotation, kImagePreviewMaxPixels, m_pixels);
    } catch (...) {
        // A picture that does not decode leaves the previous one, silently.
        return false;
    }
    if (!picture.IsOk() || !ImagePreviewSizeAllowed(picture.GetWidth(), picture.GetHeight()))
        return false;
    wxBitmap* bitmap = new wxBitmap(picture);
    if (!bitmap->IsOk()) {
        delete bitmap;
        return false;
    }
    picture = wxImage();

    wxBitmap* old = m_bitmapView->m_bitmap;
    m_bitmapView->m_bitmap = bitmap;
    delete old;
    const wxSize full(bitmap->GetWidth(), bitmap->GetHeight());
    m_bitmapView->SetClientSize(full);
    m_bitmapView->Refresh(true);
    m_scrolledWindow->SetVirtualSize(full);
    return true;
}

void CImagePreviewDlg::UpdateImagePreview(const unsigned char* jpeg, unsigned long size,
                                          int orientation)
{
    if (jpeg && IsShown())
        Update(jpeg, size, orientation);
}

void CImagePreviewDlg::OnLeftDown(wxMouseEvent& event)
{
    m_dragStartX = event.GetX();
    m_dragStartY = event.GetY();
    m_scrolledWindow->GetViewStart(&m_viewStartX, &m_viewStartY);
    m_dragStartScreen = m_bitmapView->ClientToScreen(event.GetPosition());
    // Not every toolkit gives the pressed window the capture by itself.
    if (!m_bitmapView->HasCapture())
        m_bitmapView->CaptureMouse();
}

void CImagePreviewDlg::OnMotion(wxMouseEvent& event)
{
    if (!m_bitmapView->HasCapture())
        return;
    const wxPoint now = m_bitmapView->ClientToScreen(event.GetPosition());
    const wxPoint to = PanViewStart(wxPoint(m_viewStartX, m_viewStartY), m_dragStartScreen, now);
    m_scrolledWindow->Scroll(to.x, to.y);
}

void CImagePreviewDlg::OnLeftUp(wxMouseEvent& /*event*/)
{
    if (m_bitmapView->HasCapture())
        m_bitmapView->ReleaseMouse();
}

void CImagePreviewDlg::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // The capture is gone already; the drag simply ends.
}

wxBitmap CImagePreviewDlg::GetBitmapResource(const wxString& /*name*/)
{
    return wxNullBitmap;
}

wxIcon CImagePreviewDlg::GetIconResource(const wxString& /*name*/)
{
    return wxNullIcon;
}
