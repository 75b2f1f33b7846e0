// The event that hands a downloaded image (or a movie thumbnail) to the main
// window: its bytes, their Exif record with the written file's path, and the
// error text of a failed transfer.
#pragma once

#include "camera/camera_events.h"
#include "camera/camera_host.h"
#include "imaging/exif.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

// Type WM_DISPLAY_IMAGE, id 0. The bytes are made once, at construction, and
// shared by every clone; they are freed with the last event or holder that
// refers to them, so an event that is never delivered frees them too. A
// handler keeps them by keeping a copy of m_buffer.
class CDisplayImageEvent : public wxCommandEvent {
public:
    // Copies `size` bytes from `data`; with no data or no size m_buffer stays
    // null while m_size keeps the size given.
    CDisplayImageEvent(const unsigned char* data, uint32_t size, const Exif& exif,
                       const wxString& errorText);
    // Shares bytes that are already held (a kept download buffer); null or
    // empty bytes give a null m_buffer.
    CDisplayImageEvent(std::shared_ptr<const std::vector<unsigned char>> bytes, const Exif& exif,
                       const wxString& errorText);

    // Every field, the base's included; the bytes are shared, not copied.
    wxEvent* Clone() const override;

    // The file's bytes as written (orientation and comment patched); null when
    // there were none.
    std::shared_ptr<const std::vector<unsigned char>> m_buffer;
    uint32_t m_size;
    // Parsed from the bytes; m_pathname is the written file (in the rescue
    // folder when the chosen path could not be written), empty when nothing
    // was written (a preview, or a failure).
    Exif m_exif;
    // "Error writing file: <path>" followed by where the picture went
    // instead (see SaveShot), or "Error downloading image: <camera file
    // name>"; empty when all went well.
    wxString m_errorText;
    // The transfer failed because the camera no longer answers (the error
    // text says so); the camera's shutdown follows this event.
    bool m_cameraGone = false;
    // What the owner made ready for showing these bytes (CameraHost::
    // PrepareDisplay), shared by the clones; null when nothing was.
    std::shared_ptr<PreparedDisplay> m_prepared;
};
