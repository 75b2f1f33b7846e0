/*
 * A full-screen modal dialog on which the guest confirms or cancels a print. Init starts a
 * one-second timer and records the start time. Accelerator keys, left clicks on touch areas and
 * timer ticks all lead to OnConfirmPrint or OnCancelPrint, which end through Finish. Finish sets
 * m_ended, and every handler checks it, so only the first decision counts. Painting reads
 * m_screenPath and m_pageImage and touches read m_mainWindow, so these public fields are set
 * before the screen is shown. The preview bitmap is built once at the first paint and then kept.
 */
#include "photobooth/confirm_printing_dlg.h"

#include "app/calvexa_win.h"
#include "photobooth/confirm_printing_layout.h"
#include "photobooth/kiosk_window.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth/picture_files.h"
#include "touchscreen/touch_action.h"
#include "touchscreen/touch_dispatch.h"

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include <vector>

namespace {
// One id both owns the timer and routes its ticks in the event table to OnTimer.
constexpr int kConfirmTimerId = 1002;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CConfirmPrintingDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CConfirmPrintingDlg, wxDialog)
    EVT_INIT_DIALOG(CConfirmPrintingDlg::OnInitDialog)
    EVT_PAINT(CConfirmPrintingDlg::OnPaint)
    EVT_LEFT_DOWN(CConfirmPrintingDlg::OnLeftDown)
    EVT_MENU(ID_CONFIRM_COPIES_1, CConfirmPrintingDlg::OnPhotoboothCopies1)
    EVT_MENU(ID_CONFIRM_COPIES_1 + 1, CConfirmPrintingDlg::OnPhotoboothCopies2)
    EVT_MENU(ID_CONFIRM_COPIES_1 + 2, CConfirmPrintingDlg::OnPhotoboothCopies3)
    EVT_MENU(ID_CONFIRM_COPIES_1 + 3, CConfirmPrintingDlg::OnPhotoboothCopies4)
    EVT_MENU(ID_CONFIRM_COPIES_5, CConfirmPrintingDlg::OnPhotoboothCopies5)
    EVT_MENU(ID_CONFIRM_PRINT, CConfirmPrintingDlg::OnConfirmPrint)
    EVT_MENU(ID_CANCEL_PRINT, CConfirmPrintingDlg::OnCancelPrint)
    EVT_TIMER(kConfirmTimerId, CConfirmPrintingDlg::OnTimer)
    EVT_IDLE(CConfirmPrintingDlg::OnIdle)
wxEND_EVENT_TABLE()

CConfirmPrintingDlg::CConfirmPrintingDlg()
{
    // Two-step construction: only Init runs, and Create is called later.
    Init();
}

CConfirmPrintingDlg::CConfirmPrintingDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Runs in both constructors, so the timer is already ticking and the timeout is counted from
// construction, not from showing.
void CConfirmPrintingDlg::Init()
{
    m_screenPath.clear();
    m_screenBitmap = nullptr;
    m_pageImage = nullptr;
    m_pagePreview = nullptr;
    m_copies = 1;
    m_mainWindow = nullptr;
    m_timer.SetOwner(this, kConfirmTimerId);
    // Ticks every 1000 ms; the timeout itself is compared in whole seconds from std::time.
    m_timer.Start(1000);
    m_startTime = std::time(nullptr);
}

bool CConfirmPrintingDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // Blocks command events from propagating past this dialog to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, FullScreenWindowStyle(style), wxS("dialog"));
    // Returns true whatever wxDialog::Create reported.
    CreateControls();
    return true;
}

void CConfirmPrintingDlg::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    SetSizer(new wxBoxSizer(wxVERTICAL));
    CoverDisplay(*this);
    AddKeyboardFocusHolder(*this);

    // Each key becomes an accelerator that sends its command id to the EVT_MENU entries; for
    // example, Command+3 sends ID_CONFIRM_COPIES_1 + 2, which reaches OnPhotoboothCopies3.
    std::vector<wxAcceleratorEntry> entries;
    for (const ConfirmPrintingKey& key : ConfirmPrintingKeys())
        entries.emplace_back(key.flags, key.keyCode, key.command);
    SetAcceleratorTable(wxAcceleratorTable(int(entries.size()), entries.data()));
}

CConfirmPrintingDlg::~CConfirmPrintingDlg()
{
    // The timer is stopped before the owned bitmaps are freed. m_pageImage is not owned and is not
    // deleted.
    m_timer.Stop();
    delete m_screenBitmap;
    m_screenBitmap = nullptr;
    delete m_pagePreview;
    m_pagePreview = nullptr;
}

void CConfirmPrintingDlg::OnInitDialog(wxInitDialogEvent& /*event*/) {}

void CConfirmPrintingDlg::DrawScreen(wxDC& dc, const wxSize& client)
{
    // Loaded only while no bitmap exists. A missing file or failed load leaves it null, so the
    // next paint tries again.
    if (!m_screenBitmap && !m_screenPath.empty() && wxFileName::FileExists(m_screenPath)) {
        // Shown at its own size from the top left: a larger picture is
        // decoded only as large as it must be to cover the screen.
        const wxImage screen = LoadPictureFile(m_screenPath, client);
        if (screen.IsOk())
            m_screenBitmap = new wxBitmap(screen);
    }

    // Filled without an outline: an outline is drawn half a pixel off the
    // edges and would leave them half covered.
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (m_screenBitmap && m_screenBitmap->IsOk()) {
        const int sw = m_screenBitmap->GetWidth();
        const int sh = m_screenBitmap->GetHeight();
        dc.DrawBitmap(*m_screenBitmap, 0, 0, false);
        // Black covers whatever part of the client the screen image does not reach, to its right
        // and below it.
        if (sw < client.GetWidth())
            dc.DrawRectangle(sw, 0, client.GetWidth(), client.GetHeight());
        if (sh < client.GetHeight())
            dc.DrawRectangle(0, sh, client.GetWidth(), client.GetHeight());
    } else {
        dc.DrawRectangle(0, 0, client.GetWidth(), client.GetHeight());
    }

    // Tried once only: m_previewMade is set before any work, so a failed scale or turn is not
    // repeated.
    if (m_pageImage && m_pageImage->IsOk() && !m_previewMade) {
        m_previewMade = true;
        const int turns = PreviewQuarterTurns(gs_photoboothPrintPreviewRotate);
        const wxSize page = m_pageImage->GetSize();
        // Odd turns swap the sides, so a 1200×1800 page turned once is fitted as 1800×1200.
        const wxSize turned = turns % 2 ? wxSize(page.GetHeight(), page.GetWidth()) : page;
        const wxRect box = ConfirmPreviewRect(client, turned, gs_photoboothPrintPreviewX,
                                              gs_photoboothPrintPreviewY, gs_photoboothPrintPreviewW,
                                              gs_photoboothPrintPreviewH);
        if (!box.IsEmpty()) {
            // Scaled before it is turned: the same picture, without turning
            // the whole printer-sized page.
            const wxSize scaled = turns % 2 ? wxSize(box.height, box.width) : box.GetSize();
            wxImage preview = m_pageImage->Scale(scaled.GetWidth(), scaled.GetHeight(), wxIMAGE_QUALITY_NORMAL);
            // Stops turning as soon as a rotation fails; the check below then leaves no preview.
            for (int t = 0; t < turns && preview.IsOk(); ++t)
                preview = preview.Rotate90(true);
            if (preview.IsOk()) {
                m_pagePreview = new wxBitmap(preview);
                m_previewRect = box;
            }
        }
    }
    if (m_pagePreview && m_pagePreview->IsOk())
        dc.DrawBitmap(*m_pagePreview, m_previewRect.x, m_previewRect.y, false);
}

void CConfirmPrintingDlg::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    DrawScreen(dc, GetClientSize());
}

void CConfirmPrintingDlg::OnLeftDown(wxMouseEvent& event)
{
    // Clicks do nothing without a main window, whose touch button set is needed, or after the
    // screen has ended.
    if (!m_mainWindow || m_ended)
        return;
    DispatchTouch(TouchTarget::PrintConfirmation, m_mainWindow->m_photoboothTouchscreenButtons,
                  event.GetPosition(), [this](int code) {
                      wxCommandEvent command;
                      // Copy codes are taken as consecutive; for example, TOUCH_COPIES_1 + 2 gives
                      // 3 copies. The callback returns m_ended to report whether the touch ended
                      // the screen.
                      if (code >= TOUCH_COPIES_1 && code <= TOUCH_COPIES_5)
                          SetCopiesAndConfirm(code - TOUCH_COPIES_1 + 1);
                      else if (code == TOUCH_CONFIRM_PRINTING)
                          OnConfirmPrint(command);
                      else if (code == TOUCH_CANCEL_PRINTING)
                          OnCancelPrint(command);
                      return m_ended;
                  });
}

void CConfirmPrintingDlg::OnTimer(wxTimerEvent& /*event*/)
{
    // Ticks that are still queued after the end are ignored.
    if (m_ended)
        return;
    wxCommandEvent command;
    // Each tick asks again from the fixed start time; Wait leaves everything as it is until a
    // later tick.
    switch (ConfirmTimeoutDecision(ms_photoboothPrintPreviewTimeout, ms_photoboothPrintPreviewTimeoutPrint,
                                   m_startTime, std::time(nullptr))) {
    case ConfirmTimeout::Confirm:
        OnConfirmPrint(command);
        break;
    case ConfirmTimeout::Cancel:
        OnCancelPrint(command);
        break;
    case ConfirmTimeout::Wait:
        break;
    }
}

void CConfirmPrintingDlg::OnConfirmPrint(wxCommandEvent& /*event*/)
{
    if (m_ended)
        return;
    // The confirmed-screen image is shown on the full-screen window before the dialog ends;
    // without a main window the dialog only ends.
    if (m_mainWindow && m_mainWindow->m_fullScreenDlg)
        m_mainWindow->m_fullScreenDlg->PhotoboothImage(
            m_mainWindow->PhotoboothFolder() + wxS("/printing_confirmed.jpg"), true);
    Finish(wxID_OK);
}

void CConfirmPrintingDlg::OnCancelPrint(wxCommandEvent& /*event*/)
{
    if (m_ended)
        return;
    Finish(wxID_CANCEL);
}

void CConfirmPrintingDlg::SetCopiesAndConfirm(int copies)
{
    // The copy count cannot change after the end, so a late key cannot alter a decision already
    // taken.
    if (m_ended)
        return;
    // The count is stored before confirming, so it is in place when the dialog ends.
    m_copies = copies;
    wxCommandEvent command;
    OnConfirmPrint(command);
}

void CConfirmPrintingDlg::OnPhotoboothCopies1(wxCommandEvent& /*event*/)
{
    SetCopiesAndConfirm(1);
}

void CConfirmPrintingDlg::OnPhotoboothCopies2(wxCommandEvent& /*event*/)
{
    SetCopiesAndConfirm(2);
}

void CConfirmPrintingDlg::OnPhotoboothCopies3(wxCommandEvent& /*event*/)
{
    SetCopiesAndConfirm(3);
}

void CConfirmPrintingDlg::OnPhotoboothCopies4(wxCommandEvent& /*event*/)
{
    SetCopiesAndConfirm(4);
}

void CConfirmPrintingDlg::OnPhotoboothCopies5(wxCommandEvent& /*event*/)
{
    SetCopiesAndConfirm(5);
}

void CConfirmPrintingDlg::Finish(int code)
{
    // m_ended is set first, so any event that arrives while ending is ignored by every handler.
    m_ended = true;
    m_timer.Stop();
    // The code is recorded even when not modal, so OnIdle can end a modal run that starts later
    // with this same code.
    SetReturnCode(code);
    if (IsModal())
        EndModal(code);
}

void CConfirmPrintingDlg::OnIdle(wxIdleEvent& event)
{
    // Ended while the modal run was still starting (showing the window
    // delivers events before the run counts as modal): the run ends at its
    // first idle moment.
    if (m_ended && IsModal())
        EndModal(GetReturnCode());
    // Skipped so that other idle handlers still run.
    event.Skip();
}
