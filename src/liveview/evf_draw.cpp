// Drawing of one live-view frame.
#include "liveview/evf_dialog.h"

#include "app/calvexa_win.h"
#include "imaging/jpeg_decode.h"
#include "review/bitmap_static.h"

void CEvfDialog::DrawEvf(bool unavailable)
{
    EdsVoid* data = nullptr;
    EdsUInt64 length = 0;
    if (!m_evfStream || EdsGetPointer(m_evfStream, &data) != EDS_ERR_OK ||
        EdsGetLength(m_evfStream, &length) != EDS_ERR_OK || !data)
        return;
    if (unavailable)
        return;
    const wxSize client = m_evfBitmap->GetClientSize();
    wxImage image;
    try {
        image = jpeg_to_bitmap(static_cast<const unsigned char*>(data), static_cast<unsigned long>(length),
                               nullptr, 0, client.x, client.y, false, 0, ms_evfMirror, 0, 0);
    } catch (const wxString&) {
        return;
    }
    if (!image.IsOk())
        return;
    wxBitmap* previous = m_evfBitmap->m_bitmap;
    m_evfBitmap->m_bitmap = new wxBitmap(image);
    m_evfBitmap->Refresh();
    delete previous;
}
