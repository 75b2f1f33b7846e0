// The main window's photobooth handlers: the timer that drives the shot
// sequence and the print hand-off, the start of a sequence and the print
// setup. Empty bodies are filled by the photobooth code.
#include "app/calvexa_win.h"

#include "photobooth/booth_sequence.h"

#include <wx/msgdlg.h>

// The main timer (app/main_timer.cpp) calls these two on every tick.
void CalvexaWin::TimerPrintHandOff() {}

void CalvexaWin::TimerShotSequence()
{
    BoothSequenceOf(*this).Tick();
}

void CalvexaWin::OnPhotoboothShotClick(wxCommandEvent& /*event*/)
{
    const SequenceStart answer = BoothSequenceOf(*this).Start();
    const wxString message = SequenceStartMessage(answer);
    if (!message.empty())
        wxMessageBox(message, wxS("Calvexa for Mac"), wxOK | wxICON_ERROR, nullptr);
}

void CalvexaWin::PhotoboothPhotoArrived(const std::function<void(int shotsRemaining)>& resumeLiveView)
{
    if (BoothSequenceOf(*this).PhotoArrived(resumeLiveView).startPrint)
        m_photoboothHooks->PrintPhotoBoothImages();
}

void CalvexaWin::OnPrintSetupMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnPageSetupMenuClick(wxCommandEvent& /*event*/) {}
// The photobooth code answers through its hooks.
bool CalvexaWin::PhotoboothMode()
{
    return m_photoboothHooks->PhotoboothMode();
}
