/*
 * Test helpers that pump the event loop, drive modal dialogs through a wxModalDialogHook, and
 * build the main window with its preferences read from a temporary folder. The hook answers each
 * message box with OK without showing it. For any other dialog it queues `act` onto the dialog's
 * own modal loop. The Press* helpers send the events that a button click, the Escape key or the
 * close box would send.
 */
#include "dialog_support.h"

#include "common/temp_folder.h"
#include "common/wait.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>

void SettleEvents(int milliseconds)
{
    // The loop yields every 5 ms, so the default 150 ms gives 30 rounds plus a final yield. Zero
    // or a negative value still yields once.
    for (int waited = 0; waited < milliseconds; waited += 5) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
}

bool SettleUntil(const std::function<bool()>& done)
{
    // `done` is tested before each round and once more for the result, so a condition met on the
    // last round still counts.
    for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return done();
}

int DialogDriver::Enter(wxDialog* dialog)
{
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) {
        ++messageBoxes;
        return wxID_OK;
    }
    // The hook returns wxID_NONE, so the dialog shows itself. The queued call then runs inside its
    // modal loop. Without `act` the dialog is cancelled, so it never waits for a user.
    ++shown;
    // The dialog fills its controls when it is shown, after this hook.
    wxTheApp->CallAfter([this, dialog] {
        if (act)
            act(dialog);
        else
            PressButton(dialog, wxID_CANCEL);
    });
    return wxID_NONE;
}

void DialogDriver::Exit(wxDialog* dialog)
{
    // Message boxes leave lastResult alone, so it keeps the code of the last real dialog.
    if (!dynamic_cast<wxMessageDialogBase*>(dialog))
        lastResult = dialog->GetReturnCode();
}

void PressButton(wxDialog* dialog, int id)
{
    wxButton* button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void PressEscape(wxDialog* dialog)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog);
    dialog->ProcessWindowEvent(key);
}

void PressCloseBox(wxDialog* dialog)
{
    dialog->Close();
}

void MainWindowFixture::SetUpTestSuite()
{
    // Start-up must not read the user's own preferences.
    static const bool ready = [] {
        const wxString configHome = MakeTempFolder("calvexa-config");
        return setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1) == 0;
    }();
    ASSERT_TRUE(ready);
}

void MainWindowFixture::SetUp()
{
    frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                           wxDEFAULT_FRAME_STYLE);
    driver.messageBoxes = 0;
}

void MainWindowFixture::TearDown()
{
    delete frame;
}

void MainWindowFixture::Command(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
}
