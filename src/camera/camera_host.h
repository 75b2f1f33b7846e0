// What the camera session needs of its owner (the main window), so that the
// session can be tested without a window.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>

class wxWindow;

// Main-window settings that the SDK's callback thread and the release worker
// read. The GUI thread publishes a fresh copy whenever one of them changes;
// other threads only ever see whole copies.
struct HostSnapshot {
    bool busy = false;                       // m_busy
    int orientationSetting = 0;              // m_orientationSetting
    wxString comment;                        // m_commentText (the comment field)
    // Download folder and naming
    wxString directory;                      // m_directory
    bool year = false, month = false, day = false, flattenDate = false;
    wxString filenamePrefix;                 // m_filenamePrefix
    bool prefixWithComment = false;          // m_prefixWithComment
    bool appendLetterDuringAEB = false;      // m_appendLetterDuringAEB
    bool autoBracket = false;                // m_autoBracket
    int autoBracketIndex = 0;                // m_autoBracketIndex
    // Save-to and RAW+JPEG
    int storeImage = 1;                      // m_storeImage: 1 computer, 2 camera, 3 both
    bool rawPlusJpeg = false;                // the size/quality choice shows RAW+JPEG
    bool enableOnlyDownloadJpegToPC = false; // m_enableOnlyDownloadJpegToPC
    bool cameraConnected = false;            // m_camera is not null
    bool previewInProgress = false;          // the window's preview flag
    wxString photoboothImageDir;             // m_photoboothImageDir
    bool remoteManualFocus = false;          // m_remoteManualFocus
};

// What the owner makes ready, off its GUI thread, for showing a new image.
// Opaque to the session, which only carries it to the owner with the image.
struct PreparedDisplay {
    virtual ~PreparedDisplay() = default;
};

class CameraHost {
public:
    virtual ~CameraHost() = default;

    // Queues an event to the owner's GUI thread (wxQueueEvent); takes
    // ownership of the event. Safe from any thread; an event for an owner
    // that has gone is dropped.
    virtual void PostCameraEvent(wxEvent* event) = 0;

    // A consistent copy of the settings above; safe from any thread.
    virtual HostSnapshot Snapshot() const = 0;

    // Makes ready what the owner shows for a new image (its bytes, turned
    // by `orientation` degrees clockwise), on the calling thread, which is
    // not the GUI thread. The bytes stay valid and unchanged during the
    // call. Null when the owner makes nothing ready in advance. Never throws.
    virtual std::shared_ptr<PreparedDisplay> PrepareDisplay(const unsigned char* /*data*/, size_t /*size*/,
                                                            int /*orientation*/)
    {
        return nullptr;
    }

    // Parent of the dialogs the session shows (the camera selection); null
    // for none. GUI thread.
    virtual wxWindow* DialogParent() const { return nullptr; }
};
