// The preview pane's picture made away from the GUI thread: the thread that
// receives a new image renders it with the pane's size and view options as
// last published, and the GUI thread only turns the result into bitmaps.
#include "app/calvexa_win.h"
#include "review/bitmap_static.h"
#include "review/focus_points.h"
#include "review/preview_render.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <utility>

namespace {

// The render, as the display event carries it to the window.
struct PreparedPanePicture : PreparedDisplay {
    // The render made on the thread that received the image; ShowPreparedPreview gets it back by a
    // dynamic_cast of the PreparedDisplay the event carries.
    PreparedPreview preview;
};

}  // namespace

// Greyscale holds when the caller asks for it or black-and-white mode is on. Sharpening off gives
// an amount of 0. The grid is drawn only outside photobooth mode.
PreviewOptions CalvexaWin::PaneOptions(int width, int height, bool warning, bool greyscale)
{
    PreviewOptions options;
    options.rotation = m_displayOrientation;
    options.maxWidth = width;
    options.maxHeight = height;
    options.greyscale = greyscale || m_bwMode;
    options.sharpenAmount = m_sharpen ? m_sharpenAmount : 0;
    options.makeWarning = warning;
    options.warning.method = m_highlightBlinkMethod;
    options.warning.highlightThreshold = m_highlightBlinkThreshold;
    options.warning.shadowBlink = m_shadowBlink;
    options.warning.shadowThreshold = m_shadowBlinkThreshold;
    options.drawGrid = !PhotoboothMode() && m_displayGrid;
    options.grid.horizontalDivisions = m_numberOfHorizontalGridDivisions;
    options.grid.verticalDivisions = m_numberOfVerticalGridDivisions;
    options.grid.displayCrop = m_gridDisplayCrop;
    options.grid.cropWidth = m_gridCropWidth;
    options.grid.cropHeight = m_gridCropHeight;
    options.gridColour = m_gridColour;
    return options;
}

// The same options, with no warning copy asked for.
PreviewOptions CalvexaWin::DisplayOptions(int width, int height, bool greyscale)
{
    return PaneOptions(width, height, false, greyscale);
}

// A pane with no view, or a squashed one, still gets a usable size. For example, a client size of
// (4, -3) gives (10, 1), and (800, 0) stays (800, 0).
wxSize CalvexaWin::PaneRenderSize() const
{
    if (!m_imageView)
        return wxSize(10, 1);
    const wxSize client = m_imageView->GetClientSize();
    return wxSize(std::max(client.x, 10), client.y < 0 ? 1 : client.y);
}

// The caller owns both bitmaps. `warning` is null when it is not wanted or was not rendered. Focus
// points go on both copies, so flashing keeps them.
wxBitmap* CalvexaWin::PaneBitmaps(const PreviewPictures& pictures, bool withWarning, bool focusPoints,
                                  wxBitmap*& warning)
{
    wxBitmap* preview = new wxBitmap(pictures.picture);
    warning = withWarning && pictures.warning.IsOk() ? new wxBitmap(pictures.warning) : nullptr;
    if (focusPoints) {
        DrawFocusPoints(preview, m_displayExif, m_displayOrientation);
        if (warning)
            DrawFocusPoints(warning, m_displayExif, m_displayOrientation);
    }
    return preview;
}

// bytesId changes on every SetDisplayJpeg, so a key differs even when new bytes reuse the same
// address. The options include m_highlightBlink, so switching flashing changes the key.
PreviewKey CalvexaWin::CurrentPreviewKey(const wxSize& pane)
{
    PreviewKey key;
    key.bytesId = m_displayBytesId;
    key.data = m_displayJpeg;
    key.size = m_displayJpegSize;
    key.options = PaneOptions(pane.x, pane.y, m_highlightBlink, false);
    key.focusPoints = !PhotoboothMode() && m_displayFocusPoints;
    return key;
}

void CalvexaWin::PublishPaneRequest()
{
    if (!m_imageView)
        return;
    const wxSize pane = PaneRenderSize();
    const PreviewOptions options = PaneOptions(pane.x, pane.y, m_highlightBlink, false);
    // Pairs with the read in PrepareDisplay on the receiving thread. In full screen the request is
    // off, and no pane render is made.
    std::lock_guard<std::mutex> lock(m_paneRequestMutex);
    m_paneRequest = options;
    m_paneRequestActive = !m_fullScreen;
}

std::shared_ptr<PreparedDisplay> CalvexaWin::PrepareDisplay(const unsigned char* data, size_t size,
                                                            int orientation)
{
    // Bytes that are no picture at all are named in the pane by SizePreview;
    // decoding them here would only fail.
    if (!PreviewableImageData(data, static_cast<unsigned long>(size)))
        return nullptr;
    // Any exception gives null, and the picture is left to SizePreview.
    try {
        PreviewOptions options;
        {
            std::lock_guard<std::mutex> lock(m_paneRequestMutex);
            if (!m_paneRequestActive)
                return nullptr;
            options = m_paneRequest;
        }
        // The image's own orientation replaces the rotation that was published; everything else is
        // as last published.
        options.rotation = orientation;
        auto prepared = std::make_shared<PreparedPanePicture>();
        prepared->preview = PreparePreview(data, static_cast<unsigned long>(size), options);
        return prepared;
    } catch (...) {
        return nullptr;
    }
}

// An empty vector counts as no picture. The id grows on every call, so the next SizePreview
// renders again.
void CalvexaWin::SetDisplayJpeg(std::shared_ptr<const std::vector<unsigned char>> bytes)
{
    if (bytes && bytes->empty())
        bytes.reset();
    m_displayBytes = std::move(bytes);
    m_displayJpeg = m_displayBytes ? m_displayBytes->data() : nullptr;
    m_displayJpegSize = m_displayBytes ? static_cast<unsigned long>(m_displayBytes->size()) : 0;
    ++m_displayBytesId;
}

// Returns true only when the prepared render has been put in the pane.
bool CalvexaWin::ShowPreparedPreview(const PreparedDisplay* prepared)
{
    const auto* pane = dynamic_cast<const PreparedPanePicture*>(prepared);
    // A failure is left to SizePreview, which reports it once the shot has ended.
    // So is a picture cut short, whose notice SizePreview gives.
    if (!pane || pane->preview.failed || !pane->preview.pictures.picture.IsOk() ||
        !pane->preview.pictures.cutShort.empty())
        return false;
    if (!m_imageView || !m_displayJpeg || m_fullScreen)
        return false;
    const wxSize size = PaneRenderSize();
    const PreviewKey key = CurrentPreviewKey(size);
    // The pane's size, a view choice or the orientation changed after the request was published,
    // so the render is stale.
    if (pane->preview.options != key.options)
        return false;

    wxBitmap* blink = nullptr;
    wxBitmap* preview = PaneBitmaps(pane->preview.pictures, m_highlightBlink, key.focusPoints, blink);
    Histogram histogram = pane->preview.histogram;
    // These bytes rendered, so an earlier failure on them no longer stops SizePreview from
    // decoding.
    m_previewFailure.Forget();
    DisplayBitMap(preview, blink, histogram);
    // Set after DisplayBitMap, which clears m_previewKeyValid; a SizePreview with an unchanged
    // pane then costs no decode.
    m_previewKey = key;
    m_previewKeyValid = true;
    return true;
}
