/*
 * Builds the image event either by copying raw bytes into a new shared vector or by adopting an
 * already shared download buffer; Clone copies the event, so every clone shares one m_buffer.
 */
#include "camera/display_image_event.h"

#include <utility>

CDisplayImageEvent::CDisplayImageEvent(const unsigned char* data, uint32_t size, const Exif& exif,
                                       const wxString& errorText)
    : wxCommandEvent(WM_DISPLAY_IMAGE, 0), m_size(size), m_exif(exif), m_errorText(errorText)
{
    if (data && size > 0)
        m_buffer = std::make_shared<const std::vector<unsigned char>>(data, data + size);
}

wxEvent* CDisplayImageEvent::Clone() const
{
    return new CDisplayImageEvent(*this);
}

CDisplayImageEvent::CDisplayImageEvent(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                       const Exif& exif, const wxString& errorText)
    : wxCommandEvent(WM_DISPLAY_IMAGE, 0),
      m_size(bytes ? static_cast<uint32_t>(bytes->size()) : 0),
      m_exif(exif),
      m_errorText(errorText)
{
    // m_size is already 0 for null bytes; empty bytes leave m_buffer null.
    if (bytes && !bytes->empty())
        m_buffer = std::move(bytes);
}
