// The image preview window: the displayed picture at full size in its own
// modeless window, panned by dragging it with the left mouse button. Created
// hidden by the main window at start-up and kept until exit; while shown it
// follows every picture the main window displays (as its ReviewHooks).
#pragma once

#include "capture/main_hooks.h"

#include "imaging/jpeg_decode.h"

#include <wx/dialog.h>
#include <wx/image.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class MyBitmapStatic;
class wxScrolledWindow;

class CImagePreviewDlg : public wxDialog, public ReviewHooks {
    wxDECLARE_DYNAMIC_CLASS(CImagePreviewDlg);

public:
    CImagePreviewDlg();
    // Creates the hidden window, centred on the screen.
    CImagePreviewDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style);
    // Deletes the picture the view shows; stops being its main window's hooks.
    ~CImagePreviewDlg() override;

    // Always true.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    // The scrolled area (id 10143) holding the picture view (id 10142).
    void CreateControls();

    // Loads the JPEG bytes at full size, turned by rotation degrees
    // clockwise. A picture whose header declares more pixels than the window
    // decodes is said in the picture's place (TooLargePaneText); one that
    // does not decode otherwise, or is larger than the window can show,
    // leaves the previous one in place, without a message; false then.
    bool Update(const unsigned char* jpeg, unsigned long size, int rotation);
    using wxDialog::Update;

    // ReviewHooks: while shown, the window follows the displayed picture;
    // no picture (null) leaves it as it is. The picture is decoded on a
    // thread of the window's own and shown when it is ready, so that a shot
    // does not hold the GUI thread for a full-size decode; a picture that
    // comes meanwhile is decoded next (only the latest). While hidden, the
    // window makes the picture's full-size buffer ready on a worker, so that
    // View Image does not pay for memory new to the process; in a booth it
    // gives every picture buffer back instead.
    void UpdateImagePreview(const unsigned char* jpeg, unsigned long size, int orientation) override;
    // ReviewHooks: a hidden window makes the picture's full-size buffer ready
    // on a worker again, as it does on the desktop.
    void BoothEnded(const unsigned char* jpeg, unsigned long size) override;

    // Panning: the press takes the mouse capture, which the button-up or
    // its loss gives back; motion with the capture scrolls.
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // Paints the part of the picture the view shows: only that part is made
    // a bitmap, never the whole picture.
    void OnPaintView(wxPaintEvent& event);

    // The picture shown, sharing the window's kept pixels; no image before
    // the first.
    const wxImage& ShownPicture() const { return m_picture; }

    // The bytes of picture buffers the window holds, shown, spare and
    // prepared; waits for a buffer being prepared.
    std::size_t HeldPictureBytes();

    wxScrolledWindow* m_scrolledWindow;
    MyBitmapStatic* m_bitmapView;
    // Where the last press was, in the picture view's coordinates, and the
    // scrolled area's view start then, in scroll units (1 unit = 1 pixel).
    int m_dragStartX;
    int m_dragStartY;
    int m_viewStartX;
    int m_viewStartY;

private:
    // Runs on the decoding thread.
    void DecodeInBackground(std::shared_ptr<const std::vector<unsigned char>> bytes, int rotation, int into);
    void StartDecode(std::shared_ptr<const std::vector<unsigned char>> bytes, int rotation);
    // On the GUI thread once the decoding thread has finished.
    void DecodeFinished();
    // Waits for a running decode; its picture is dropped.
    void WaitForDecode();
    // Drops the picture shown and says in its place that the displayed one
    // declares too many pixels (`reason`: JpegTooLargeReason's words).
    void ShowTooLarge(const wxString& reason);
    // While words stand in the picture's place, the view fills the scrolled
    // area.
    void FitMessageView();
    // A buffer for `jpeg` at full size made ready on a worker for the set
    // of buffers not shown, so that the next decode into it does not pay for
    // memory new to the process.
    void PrepareFor(const unsigned char* jpeg, unsigned long size);
    // Gives `into` the prepared buffer when it is the larger; waits for the
    // worker only when `wait` says so.
    void TakePreparedBuffer(FullSizePixels& into, bool wait);
    // Gives every picture buffer back to the system (the hidden window in a
    // booth, where nobody opens it): the next opening decodes anew.
    void GiveBackPictureBuffers();

    // The press in screen coordinates: the picture view moves with the
    // scrolled content, so only these stay fixed during a drag.
    wxPoint m_dragStartScreen;
    // Two sets of picture buffers, kept from picture to picture: the next
    // picture is decoded into the set not shown, so that one that fails to
    // decode leaves the shown one whole.
    FullSizePixels m_pixels[2];
    int m_shownPixels = 0;
    wxImage m_picture;
    // The decoding thread and what it hands back: written by it, read on the
    // GUI thread after it has been joined.
    std::thread m_decoder;
    wxImage m_decoded;
    int m_decodedInto = 0;
    // The decode was refused for too many pixels: the reason's words.
    wxString m_decodedTooLarge;
    // The picture that came while a decode ran; decoded after it.
    std::shared_ptr<const std::vector<unsigned char>> m_nextBytes;
    int m_nextRotation = 0;
    // The worker that prepares a buffer and what it made: m_prepared is
    // written by it and read on the GUI thread after it has been joined.
    std::thread m_preparer;
    std::atomic<bool> m_prepareDone{false};
    FullSizePixels m_prepared;
};
