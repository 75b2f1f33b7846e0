/*
 * Shows a JPEG at full size in a scrolling view that the user pans by dragging. It decodes on a
 * background thread when the bytes are the main window's displayed ones, and synchronously
 * otherwise. Two pixel sets alternate: m_shownPixels names the one behind m_picture, and each
 * decode writes the other, the spare. A third set, m_prepared, is allocated ahead on a preparer
 * thread from the next picture's header and swapped into the spare when it is larger. At most one
 * decode runs at a time. A request that arrives meanwhile waits in m_nextBytes until
 * DecodeFinished, queued on the UI thread through CallAfter, starts it. A picture refused as too
 * large is replaced by text in the view.
 */
#include "review/image_preview_dlg.h"

#include "app/calvexa_win.h"
#include "imaging/jpeg_decode.h"
#include "review/bitmap_static.h"
#include "review/browsing.h"
#include "review/preview_render.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/scrolwin.h>

#include <utility>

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
    // Both threads are joined before any member they write is destroyed.
    WaitForDecode();
    if (m_preparer.joinable())
        m_preparer.join();
    // If the main window still routes its review hooks here, they are pointed back at the shared
    // None hooks, so the main window no longer reaches this dialog after it is destroyed.
    if (auto* main = dynamic_cast<CalvexaWin*>(GetParent())) {
        if (main->m_reviewHooks == this)
            main->m_reviewHooks = &ReviewHooks::None();
    }
    if (m_bitmapView) {
        if (m_bitmapView->HasCapture())
            m_bitmapView->ReleaseMouse();
        // The view's bitmap is deleted here and its pointer cleared, so it cannot be reached
        // afterwards.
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
    // One pixel per scroll unit, so the virtual size set in pixels is directly the scroll range,
    // and view start and Scroll positions are in pixels.
    m_scrolledWindow->SetScrollbars(1, 1, 0, 0, 0, 0);

    m_bitmapView = new MyBitmapStatic(m_scrolledWindow, kBitmapViewId, wxDefaultPosition,
                                      wxSize(100, 100), wxNO_BORDER);
    // The view's mouse and paint events go to this dialog's handlers, which hold the drag state
    // and the picture.
    m_bitmapView->Bind(wxEVT_LEFT_DOWN, &CImagePreviewDlg::OnLeftDown, this);
    m_bitmapView->Bind(wxEVT_LEFT_UP, &CImagePreviewDlg::OnLeftUp, this);
    m_bitmapView->Bind(wxEVT_MOTION, &CImagePreviewDlg::OnMotion, this);
    m_bitmapView->Bind(wxEVT_PAINT, &CImagePreviewDlg::OnPaintView, this);
    m_bitmapView->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CImagePreviewDlg::OnCaptureLost, this);
    // Words in the picture's place fill the area, whatever its size.
    m_scrolledWindow->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the default size handling run as well.
        event.Skip();
        FitMessageView();
    });
}

bool CImagePreviewDlg::Update(const unsigned char* jpeg, unsigned long size, int rotation)
{
    if (!jpeg || !m_bitmapView || !m_scrolledWindow)
        return false;
    // This picture is newer than any on its way.
    WaitForDecode();
    // A waiting request is dropped too, so a later DecodeFinished cannot replace this picture with
    // an older one.
    m_nextBytes.reset();
    // m_shownPixels is 0 or 1, so this names the other set: shown 0 means the decode goes into set
    // 1.
    const int spare = 1 - m_shownPixels;
    // With wait true, a preparer still allocating is joined, so its larger buffer can still be
    // used for this decode.
    TakePreparedBuffer(m_pixels[spare], true);
    wxImage picture;
    try {
        // Until the assignment below, m_picture still uses the shown set, which this decode does
        // not touch.
        picture = jpeg_full_size_into(jpeg, size, rotation, kImagePreviewMaxPixels, m_pixels[spare]);
    } catch (const JpegTooLarge& tooLarge) {
        ShowTooLarge(tooLarge);
        return false;
    } catch (...) {
        // A picture that does not decode leaves the previous one, silently.
        return false;
    }
    if (!picture.IsOk() || !ImagePreviewSizeAllowed(picture.GetWidth(), picture.GetHeight()))
        return false;
    // m_picture and m_shownPixels change together, so the index always names the set behind the
    // shown picture.
    m_picture = picture;
    m_shownPixels = spare;
    // An empty message switches painting back from text to the picture.
    m_bitmapView->SetMessage(wxString());
    // The other set is the next picture's: made ready while this one is
    // looked at.
    PrepareFor(jpeg, size);

    const wxSize full(m_picture.GetWidth(), m_picture.GetHeight());
    m_bitmapView->SetClientSize(full);
    m_bitmapView->Refresh(true);
    // The view and the virtual size both take the full picture size, so the scrollbars reach every
    // edge of it.
    m_scrolledWindow->SetVirtualSize(full);
    return true;
}

void CImagePreviewDlg::ShowTooLarge(const wxString& reason)
{
    if (!m_bitmapView || !m_scrolledWindow)
        return;
    const auto* main = dynamic_cast<CalvexaWin*>(GetParent());
    m_picture = wxImage();
    // Without a main window as parent the message gets an empty path.
    m_bitmapView->SetMessage(TooLargePaneText(main ? main->m_displayExif.m_pathname : wxString(), reason));
    FitMessageView();
}

void CImagePreviewDlg::FitMessageView()
{
    if (!m_bitmapView || !m_scrolledWindow || m_bitmapView->GetMessage().empty())
        return;
    // The words take the window's room, not the last picture's.
    const wxSize room = m_scrolledWindow->GetClientSize();
    // The view returns to the origin so the message starts at the top left.
    m_scrolledWindow->Scroll(0, 0);
    m_bitmapView->SetClientSize(room);
    m_scrolledWindow->SetVirtualSize(room);
    m_bitmapView->Refresh(true);
}

void CImagePreviewDlg::OnPaintView(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(m_bitmapView);
    if (!m_bitmapView->GetMessage().empty()) {
        m_bitmapView->Draw(dc, m_bitmapView->GetClientSize());
        return;
    }
    if (!m_picture.IsOk())
        return;
    // Only the damaged part is converted, clipped to the picture: for a 200 x 100 picture and an
    // update box at (150, 50) of 100 x 100, just the 50 x 50 part at (150, 50) is drawn.
    wxRect part = m_bitmapView->GetUpdateRegion().GetBox();
    part.Intersect(wxRect(0, 0, m_picture.GetWidth(), m_picture.GetHeight()));
    if (part.IsEmpty())
        return;
    dc.DrawBitmap(wxBitmap(m_picture.GetSubImage(part)), part.GetTopLeft());
}

void CImagePreviewDlg::UpdateImagePreview(const unsigned char* jpeg, unsigned long size,
                                          int orientation)
{
    if (!jpeg)
        return;
    auto* main = dynamic_cast<CalvexaWin*>(GetParent());
    if (!IsShown()) {
        // 72 MB for a 24 MP picture: made ready on the desktop, so that the
        // first View Image costs what later ones do, and never held by the
        // hidden window of a booth, where nobody opens it.
        if (main && main->PhotoboothMode())
            GiveBackPictureBuffers();
        else
            PrepareFor(jpeg, size);
        return;
    }
    // The bytes are held for the thread; bytes that are not the main
    // window's displayed ones are decoded here and now.
    std::shared_ptr<const std::vector<unsigned char>> bytes = main ? main->m_displayBytes : nullptr;
    // The bytes must be the very same buffer, pointer and size, for the thread to hold them;
    // anything else takes the synchronous path.
    if (!bytes || bytes->data() != jpeg || bytes->size() != size) {
        Update(jpeg, size, orientation);
        return;
    }
    if (m_decoder.joinable()) {
        // Only the latest request is kept: three requests during one decode leave just the third
        // to decode next.
        m_nextBytes = std::move(bytes);
        m_nextRotation = orientation;
        return;
    }
    StartDecode(std::move(bytes), orientation);
}

void CImagePreviewDlg::BoothEnded(const unsigned char* jpeg, unsigned long size)
{
    if (jpeg && !IsShown())
        PrepareFor(jpeg, size);
}

void CImagePreviewDlg::StartDecode(std::shared_ptr<const std::vector<unsigned char>> bytes, int rotation)
{
    // wait false: a preparer still allocating is not waited for, and the decode uses whatever
    // capacity the spare set has now.
    const int into = 1 - m_shownPixels;
    TakePreparedBuffer(m_pixels[into], false);
    // The shared pointer is passed by value, so the bytes stay alive for the whole decode even if
    // the main window drops its own reference.
    m_decoder = std::thread(&CImagePreviewDlg::DecodeInBackground, this, std::move(bytes), rotation, into);
}

void CImagePreviewDlg::DecodeInBackground(std::shared_ptr<const std::vector<unsigned char>> bytes, int rotation,
                                          int into)
{
    wxImage picture;
    wxString tooLarge;
    // Runs off the UI thread, writing m_pixels[into] and the m_decoded fields, then hands over to
    // the UI thread through CallAfter.
    try {
        picture = jpeg_full_size_into(bytes->data(), static_cast<unsigned long>(bytes->size()), rotation,
                                      kImagePreviewMaxPixels, m_pixels[into]);
    } catch (const JpegTooLarge& refused) {
        picture = wxImage();
        tooLarge = refused;
    } catch (...) {
        picture = wxImage();
    }
    m_decodedTooLarge = tooLarge;
    m_decoded = picture;
    m_decodedInto = into;
    // The local reference is dropped so that m_decoded is the only holder of the decoded picture.
    picture = wxImage();
    CallAfter(&CImagePreviewDlg::DecodeFinished);
}

void CImagePreviewDlg::DecodeFinished()
{
    if (!m_decoder.joinable())
        return;  // dropped by WaitForDecode
    // The thread has written its results before queuing this call, so the join returns promptly
    // and its results are safe to read here.
    m_decoder.join();
    wxImage picture = m_decoded;
    m_decoded = wxImage();
    const wxString tooLarge = std::exchange(m_decodedTooLarge, wxString());
    // A picture that declares too many pixels is said in its place; one that
    // does not decode otherwise leaves the previous one, silently.
    if (!tooLarge.empty()) {
        ShowTooLarge(tooLarge);
    } else if (picture.IsOk() && ImagePreviewSizeAllowed(picture.GetWidth(), picture.GetHeight()) && m_bitmapView &&
               m_scrolledWindow) {
        m_picture = picture;
        m_shownPixels = m_decodedInto;
        m_bitmapView->SetMessage(wxString());
        const wxSize full(m_picture.GetWidth(), m_picture.GetHeight());
        m_bitmapView->SetClientSize(full);
        m_bitmapView->Refresh(true);
        m_scrolledWindow->SetVirtualSize(full);
    }
    // The waiting request starts only after the finished decoder is joined, which keeps it to one
    // decoder; after a success its spare is the set just given up.
    if (m_nextBytes) {
        std::shared_ptr<const std::vector<unsigned char>> next = std::move(m_nextBytes);
        m_nextBytes.reset();
        StartDecode(std::move(next), m_nextRotation);
    }
}

void CImagePreviewDlg::PrepareFor(const unsigned char* jpeg, unsigned long size)
{
    // A decode under way writes the spare set; the next picture prepares it.
    if (m_decoder.joinable())
        return;
    if (m_preparer.joinable()) {
        if (!m_prepareDone.load())
            return;
        m_preparer.join();
    }
    // Only the header is read here; the preparer allocates from width and height alone.
    const JpegInfo info = jpeg_read_info(jpeg, size);
    if (info.width == 0 || info.height == 0 || info.width * info.height > kImagePreviewMaxPixels)
        return;
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    // Example: 6000 x 4000 x 3 = 72,000,000 bytes, the 72 MB of a 24 MP picture.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    // No thread is started when the spare set or an earlier preparation already holds enough.
    if (m_pixels[1 - m_shownPixels].decoded.capacity >= bytes || m_prepared.decoded.capacity >= bytes)
        return;
    // Cleared before the thread starts, so PrepareFor and TakePreparedBuffer, which read the flag,
    // never treat an unfinished allocation as done.
    m_prepareDone.store(false);
    m_preparer = std::thread([this, width, height] {
        jpeg_prepare_full_size(m_prepared, width, height);
        m_prepareDone.store(true);
    });
}

void CImagePreviewDlg::TakePreparedBuffer(FullSizePixels& into, bool wait)
{
    if (m_preparer.joinable()) {
        if (!wait && !m_prepareDone.load())
            return;
        m_preparer.join();
    }
    // Swapped only when the prepared buffer is larger; the smaller one ends up in m_prepared and
    // the reset below frees it.
    if (m_prepared.decoded.capacity > into.decoded.capacity)
        std::swap(into.decoded, m_prepared.decoded);
    m_prepared = FullSizePixels();
}

std::size_t CImagePreviewDlg::HeldPictureBytes()
{
    // Joined first so the capacities are read after the preparer's writes.
    if (m_preparer.joinable())
        m_preparer.join();
    std::size_t bytes = m_prepared.decoded.capacity + m_prepared.turned.capacity;
    for (const FullSizePixels& set : m_pixels)
        bytes += set.decoded.capacity + set.turned.capacity;
    return bytes;
}

void CImagePreviewDlg::GiveBackPictureBuffers()
{
    // The decoder and preparer are stopped before any buffer they write is freed.
    WaitForDecode();
    m_nextBytes.reset();
    if (m_preparer.joinable())
        m_preparer.join();
    m_prepared = FullSizePixels();
    // The picture shares the shown set's pixels.
    m_picture = wxImage();
    m_pixels[0] = FullSizePixels();
    m_pixels[1] = FullSizePixels();
}

void CImagePreviewDlg::WaitForDecode()
{
    if (m_decoder.joinable())
        m_decoder.join();
    m_decoded = wxImage();
    m_decodedTooLarge.clear();
}

void CImagePreviewDlg::OnLeftDown(wxMouseEvent& event)
{
    // The drag keeps the press point, the view start and the screen point; OnMotion uses the view
    // start and the screen point.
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
    // Only a press on the view takes the capture, so motion without it is not a drag.
    if (!m_bitmapView->HasCapture())
        return;
    const wxPoint now = m_bitmapView->ClientToScreen(event.GetPosition());
    // Screen coordinates are used because the view itself moves as it scrolls, which would shift
    // client coordinates under a still cursor.
    const wxPoint to = PanViewStart(wxPoint(m_viewStartX, m_viewStartY), m_dragStartScreen, now);
    m_scrolledWindow->Scroll(to.x, to.y);
}

void CImagePreviewDlg::OnLeftUp(wxMouseEvent& /*event*/)
{
    // Releasing the capture ends the drag; further motion is ignored.
    if (m_bitmapView->HasCapture())
        m_bitmapView->ReleaseMouse();
}

void CImagePreviewDlg::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // The capture is gone already; the drag simply ends.
}
