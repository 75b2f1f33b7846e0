#include "camera/display_image_event.h"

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
