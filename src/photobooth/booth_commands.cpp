// The main window's photobooth handlers: the timer that drives the shot
// sequence and the start of a sequence.
#include "app/calvexa_win.h"

#include "camera/file_naming.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/fullscreen_dlg.h"

#include <wx/msgdlg.h>

// The main timer (app/main_timer.cpp) calls this and TimerPrintHandOff
// (print_handoff.cpp) on every tick.
void CalvexaWin::TimerShotSequence()
{
    BoothSequenceOf(*this).Tick();
}

void CalvexaWin::OnPhotoboothShotClick(wxCommandEvent& /*event*/)
{
    BoothSequence& sequence = BoothSequenceOf(*this);
    const SequenceStart answer = sequence.Start();
    // A guest's start while the camera or the last print is still busy is
    // refused, but not silently: the kiosk says why nothing happens.
    const wxString refused = RefusedStartLine(answer, sequence.Window(), m_photoboothShotsRemaining);
    if (!refused.empty() && m_fullScreenDlg)
        m_fullScreenDlg->ShowStatus(refused);
    if (answer == SequenceStart::Started && m_fullScreenDlg) {
        m_fullScreenDlg->ClearFailure();
        m_fullScreenDlg->WithdrawStatus(StillPrintingLine());
        m_fullScreenDlg->WithdrawStatus(CameraBusyLine());
    }
    const wxString message = SequenceStartMessage(answer);
    if (message.empty())
        return;
    // The kiosk's guest gets no box to answer: the display says why.
    if (answer == SequenceStart::NoCard && PhotoboothMode())
        m_photoboothHooks->ShowFailure(message);
    else
        wxMessageBox(message, wxS("Calvexa for Mac"), wxOK | wxICON_ERROR, nullptr);
}

void CalvexaWin::PhotoboothPhotoArrived(const std::function<unsigned(int shotsRemaining)>& resumeLiveView)
{
    if (!BoothSequenceOf(*this).PhotoArrived(resumeLiveView).startPrint)
        return;
    // The full-screen window's hooks print the page; a sequence started from
    // the menu, without that window, prints it all the same.
    if (m_fullScreenDlg)
        m_photoboothHooks->PrintPhotoBoothImages();
    else
        PrintPhotoBoothImages();
}

// The photobooth code answers through its hooks.
bool CalvexaWin::PhotoboothMode()
{
    return m_photoboothHooks->PhotoboothMode();
}

wxString CalvexaWin::PhotoboothFolder() const
{
    return ExpandFolder(m_photoboothImageDir);
}
