// The print confirmation screen: the composed page shown full screen over the
// confirmation screen image, where the guest confirms or cancels the print by
// key, mouse on a touch area, or by waiting, and may choose the copies.
#pragma once

#include "photobooth/confirm_printing_statics.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <ctime>

class CalvexaWin;
class wxDC;

class CConfirmPrintingDlg : public wxDialog, public ConfirmPrintingStatics {
    wxDECLARE_DYNAMIC_CLASS(CConfirmPrintingDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CConfirmPrintingDlg();
    CConfirmPrintingDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style);
    ~CConfirmPrintingDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    // Black, full screen without decorations, the display's size, centred,
    // with the screen's keys.
    void CreateControls();

    // Paints the screen into `dc`, a device of the client size: the screen
    // image (loaded at the first paint) on black, and the page preview (made
    // at the first paint and kept).
    void DrawScreen(wxDC& dc, const wxSize& client);

    // The screen has been confirmed or cancelled; keys, touches and timer
    // ticks after that change nothing.
    bool HasEnded() const { return m_ended; }

    void OnInitDialog(wxInitDialogEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnConfirmPrint(wxCommandEvent& event);
    void OnCancelPrint(wxCommandEvent& event);
    void OnPhotoboothCopies1(wxCommandEvent& event);
    void OnPhotoboothCopies2(wxCommandEvent& event);
    void OnPhotoboothCopies3(wxCommandEvent& event);
    void OnPhotoboothCopies4(wxCommandEvent& event);
    void OnPhotoboothCopies5(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);

    // Path of the confirmation screen image; empty: none.
    wxString m_screenPath;
    // Owned; null until a paint loaded it.
    wxBitmap* m_screenBitmap;
    // The page to preview, not owned. Pages travel as images (the composition
    // makes them off the GUI thread), so the screen previews the image.
    const wxImage* m_pageImage;
    // Owned: the page turned and scaled into the preview box; null until the
    // first paint made it.
    wxBitmap* m_pagePreview;
    int m_copies;
    // Set: the full-screen window shows the confirmed screen on confirmation
    // and touch areas act.
    CalvexaWin* m_mainWindow;
    wxTimer m_timer;
    std::time_t m_startTime;

private:
    void SetCopiesAndConfirm(int copies);
    // Ends the modal run with `code`, also one that has not started its loop
    // yet; outside a modal run it only records the code.
    void Finish(int code);

    bool m_ended = false;
    // The preview was attempted: a page that cannot be turned or scaled
    // leaves none, and is not tried again at every paint.
    bool m_previewMade = false;
    wxRect m_previewRect;
};
