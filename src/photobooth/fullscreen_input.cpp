// The full-screen window's input in both roles: the accelerator table, the
// key-down handler that sees every key before it, the mouse with the start
// triggers and touch areas, the viewer's menu and the command handlers.
#include "photobooth/fullscreen_dlg.h"

#include "app/calvexa_win.h"
#include "photobooth/fullscreen_input_rules.h"
#include "photobooth/kiosk_window.h"
#include "touchscreen/touch_dispatch.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <vector>

namespace {

// A fresh command event for a main-window handler.
wxCommandEvent NullCommand()
{
    return wxCommandEvent(wxEVT_NULL, 0);
}

}  // namespace

void CFullScreenDlg::InstallAccelerators()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const FullScreenAccelerator& accelerator : FullScreenAccelerators())
        entries.emplace_back(accelerator.flags, accelerator.keyCode, accelerator.command);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

bool CFullScreenDlg::ViewerRole() const
{
    return m_mainWindow && !m_photobooth;
}

bool CFullScreenDlg::Idle() const
{
    return m_photobooth && m_mainWindow && !m_mainWindow->m_busy && m_mainWindow->m_photoboothShotsRemaining < 0;
}

void CFullScreenDlg::RaiseCommand(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

// ----- keys

void CFullScreenDlg::OnKeyDown(wxKeyEvent& event)
{
    // Bound to the key before the accelerator table sees it: a key passed on
    // (Skip) goes on to the table, and then to the window's key-down.
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        SetCursor(wxNullCursor);
        StopReading();
        Close(false);
        return;
    case WXK_SPACE:
        if (ViewerRole()) {
            wxCommandEvent command = NullCommand();
            m_mainWindow->OnReleaseButtonClick(command);
        }
        return;
    case 'B':
    case 'b':
        if (ViewerRole())
            RaiseCommand(FS_BW);
        event.Skip();
        return;
    case 'F':
    case 'f':
        if (ViewerRole())
            RaiseCommand(FS_FOCUS_POINTS);
        return;
    case 'G':
    case 'g':
        if (m_mainWindow)
            RaiseCommand(FS_DISPLAY_GRID);
        return;
    default:
        event.Skip();
        return;
    }
}

// ----- mouse

void CFullScreenDlg::OnLeftDown(wxMouseEvent& event)
{
    // Between sessions, while the camera is still busy with the last shot, a
    // tap that would start one goes on to the start, which says why it is
    // refused; nothing else acts then.
    const bool busy = m_photobooth && m_mainWindow && m_mainWindow->m_busy &&
                      m_mainWindow->m_photoboothShotsRemaining < 0;
    if (!Idle() && !busy)
        return;
    if (!TapTaken(IsShown(), PlacedClientArea(*this), DisplayAreaOf(*this)))
        return;
    if (event.ShiftDown()) {
        if (busy)
            return;
        // Leaves photobooth mode; the opener restores the main window.
        if (IsModal()) {
            StopReading();
            EndModal(wxID_OK);
        }
        return;
    }
    const wxSize size = GetClientSize();
    const wxPoint at = event.GetPosition();
    switch (LeftClickAction(m_mainWindow->m_photoboothUseMouseToTrigger, at.x, at.y, size.x, size.y)) {
    case LeftClick::Nothing:
        break;
    case LeftClick::Start:
        StartSequence();
        break;
    case LeftClick::ColourStart:
        if (!busy)
            m_mainWindow->m_photoboothBW = false;
        StartSequence();
        break;
    case LeftClick::BwStart:
        if (!busy)
            m_mainWindow->m_photoboothBW = true;
        StartSequence();
        break;
    case LeftClick::TouchAreas:
        // Every area under the point acts, in index order, each through its
        // command with that command's own conditions.
        DispatchTouch(TouchTarget::FullScreen, m_mainWindow->m_photoboothTouchscreenButtons, at, [this](int code) {
            const int command = TouchCommand(code);
            if (command > 0)
                RaiseCommand(command);
            return false;
        });
        break;
    }
}

void CFullScreenDlg::OnRightDown(wxMouseEvent& event)
{
    if (!m_mainWindow)
        return;
    if (m_photobooth) {
        if (Idle() && RightClickTogglesBw(m_mainWindow->m_photoboothUseMouseToTrigger))
            m_mainWindow->m_photoboothBW = !m_mainWindow->m_photoboothBW;
        return;
    }
    delete m_contextMenu;
    m_contextMenu = new wxMenu;
    const int count = static_cast<int>(m_mainWindow->m_images.Count());
    for (const ViewerMenuItem& item : ViewerMenuItems(m_mainWindow->m_displayFocusPoints, m_mainWindow->m_bwMode,
                                                      m_mainWindow->m_displayGrid, m_mainWindow->m_currentImage,
                                                      count)) {
        if (item.id == 0) {
            m_contextMenu->AppendSeparator();
            continue;
        }
        wxMenuItem* added = item.checkable ? m_contextMenu->AppendCheckItem(item.id, item.label)
                                           : m_contextMenu->Append(item.id, item.label);
        if (item.checkable)
            added->Check(item.checked);
        added->Enable(item.enabled);
    }
    PopupMenu(m_contextMenu, event.GetPosition());
}

// ----- commands

void CFullScreenDlg::StartSequence()
{
    if (!m_photobooth || !m_mainWindow)
        return;
    wxCommandEvent command = NullCommand();
    m_mainWindow->OnPhotoboothShotClick(command);
}

void CFullScreenDlg::OnPhotoboothShotClick(wxCommandEvent& /*event*/)
{
    StartSequence();
}

// Not idle, the start is still asked for: it says why it is refused.
void CFullScreenDlg::OnPhotoboothBWStart(wxCommandEvent& /*event*/)
{
    if (Idle())
        m_mainWindow->m_photoboothBW = true;
    StartSequence();
}

void CFullScreenDlg::OnPhotoboothColourStart(wxCommandEvent& /*event*/)
{
    if (Idle())
        m_mainWindow->m_photoboothBW = false;
    StartSequence();
}

void CFullScreenDlg::OnPhotoboothColour(wxCommandEvent& /*event*/)
{
    if (Idle())
        m_mainWindow->m_photoboothBW = false;
}

void CFullScreenDlg::ChangeCopies(int copies)
{
    if (!Idle())
        return;
    m_mainWindow->m_photoboothPrintCopies = SetCopies(copies);
    ShowStatus(wxString());
}

void CFullScreenDlg::OnPhotoboothCopies1(wxCommandEvent& /*event*/) { ChangeCopies(1); }
void CFullScreenDlg::OnPhotoboothCopies2(wxCommandEvent& /*event*/) { ChangeCopies(2); }
void CFullScreenDlg::OnPhotoboothCopies3(wxCommandEvent& /*event*/) { ChangeCopies(3); }
void CFullScreenDlg::OnPhotoboothCopies4(wxCommandEvent& /*event*/) { ChangeCopies(4); }
void CFullScreenDlg::OnPhotoboothCopies5(wxCommandEvent& /*event*/) { ChangeCopies(5); }
void CFullScreenDlg::OnPhotoboothCopies6(wxCommandEvent& /*event*/) { ChangeCopies(6); }
void CFullScreenDlg::OnPhotoboothCopies7(wxCommandEvent& /*event*/) { ChangeCopies(7); }
void CFullScreenDlg::OnPhotoboothCopies8(wxCommandEvent& /*event*/) { ChangeCopies(8); }
void CFullScreenDlg::OnPhotoboothCopies9(wxCommandEvent& /*event*/) { ChangeCopies(9); }

void CFullScreenDlg::OnPhotoboothMoreCopies(wxCommandEvent& /*event*/)
{
    if (m_mainWindow)
        ChangeCopies(StepCopies(m_mainWindow->m_photoboothPrintCopies, CopiesStep::More));
}

void CFullScreenDlg::OnPhotoboothFewerCopies(wxCommandEvent& /*event*/)
{
    if (m_mainWindow)
        ChangeCopies(StepCopies(m_mainWindow->m_photoboothPrintCopies, CopiesStep::Fewer));
}

void CFullScreenDlg::OnPhotoboothCycleCopies(wxCommandEvent& /*event*/)
{
    if (m_mainWindow)
        ChangeCopies(StepCopies(m_mainWindow->m_photoboothPrintCopies, CopiesStep::Cycle));
}

void CFullScreenDlg::ApplyProfile(int n)
{
    if (Idle())
        m_mainWindow->PhotoboothProfile(n);
}

void CFullScreenDlg::OnPhotoboothProfile1(wxCommandEvent& /*event*/) { ApplyProfile(1); }
void CFullScreenDlg::OnPhotoboothProfile2(wxCommandEvent& /*event*/) { ApplyProfile(2); }
void CFullScreenDlg::OnPhotoboothProfile3(wxCommandEvent& /*event*/) { ApplyProfile(3); }
void CFullScreenDlg::OnPhotoboothProfile4(wxCommandEvent& /*event*/) { ApplyProfile(4); }
void CFullScreenDlg::OnPhotoboothProfile5(wxCommandEvent& /*event*/) { ApplyProfile(5); }
void CFullScreenDlg::OnPhotoboothProfile6(wxCommandEvent& /*event*/) { ApplyProfile(6); }
void CFullScreenDlg::OnPhotoboothProfile7(wxCommandEvent& /*event*/) { ApplyProfile(7); }
void CFullScreenDlg::OnPhotoboothProfile8(wxCommandEvent& /*event*/) { ApplyProfile(8); }

void CFullScreenDlg::OnPhotoboothReprint(wxCommandEvent& /*event*/)
{
    if (Idle())
        m_mainWindow->ReprintPhotoboothPhotos();
}

void CFullScreenDlg::OnPhotoboothCropMore(wxCommandEvent& /*event*/)
{
    if (m_mainWindow)
        SetPhotoboothCrop(m_mainWindow->m_photoboothEvfCrop + 1);
}

void CFullScreenDlg::OnPhotoboothCropLess(wxCommandEvent& /*event*/)
{
    if (m_mainWindow)
        SetPhotoboothCrop(m_mainWindow->m_photoboothEvfCrop - 1);
}

void CFullScreenDlg::OnReleaseButtonClick(wxCommandEvent& /*event*/)
{
    if (!ViewerRole())
        return;
    wxCommandEvent command = NullCommand();
    m_mainWindow->OnReleaseButtonClick(command);
}

void CFullScreenDlg::OnPreviewButtonClick(wxCommandEvent& /*event*/)
{
    if (!ViewerRole())
        return;
    wxCommandEvent command = NullCommand();
    m_mainWindow->OnPreviewButtonClick(command);
}

void CFullScreenDlg::OnPrevImageButtonClick(wxCommandEvent& /*event*/)
{
    if (!ViewerRole())
        return;
    wxCommandEvent command = NullCommand();
    m_mainWindow->OnPrevImageButtonClick(command);
}

void CFullScreenDlg::OnNextImageButtonClick(wxCommandEvent& /*event*/)
{
    if (!ViewerRole())
        return;
    wxCommandEvent command = NullCommand();
    m_mainWindow->OnNextImageButtonClick(command);
}

void CFullScreenDlg::OnDeleteMenuClick(wxCommandEvent& /*event*/)
{
    if (!ViewerRole())
        return;
    wxCommandEvent command = NullCommand();
    m_mainWindow->OnDeleteMenuClick(command);
}
