// Drives modal dialogs from tests without a user: the dialog under test gets
// the test's actions run inside its own modal loop, message boxes are
// answered at once, a native colour chooser is cancelled, and a dialog the
// actions leave open is closed with a failure instead of hanging the test.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <vector>

// The result of a dialog that the test's actions did not end.
const int kDialogLeftOpen = -4242;

class ModalDriver : public wxModalDialogHook {
public:
    ModalDriver() { Register(); }
    ~ModalDriver() override { Unregister(); }

    // Runs inside the modal loop of every dialog but message boxes and
    // colour choosers; it should end the dialog.
    std::function<void(wxDialog*)> act;

    int dialogsRun = 0;
    std::vector<wxString> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (dynamic_cast<wxColourDialog*>(dialog))
            return wxID_CANCEL;
        ++dialogsRun;
        dialog->CallAfter([this, dialog] {
            if (act)
                act(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the test left " << dialog->GetClassInfo()->GetClassName() << " open";
                dialog->EndModal(kDialogLeftOpen);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Answers message boxes with OK for as long as it lives (the main window's
// start-up reports a missing help book in one) and leaves other dialogs alone.
class MessageBoxAnswer : public wxModalDialogHook {
public:
    MessageBoxAnswer() { Register(); }
    ~MessageBoxAnswer() override { Unregister(); }

    std::vector<wxString> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// A click on the dialog's button `id`, handled before this returns.
inline void ClickButton(wxWindow* dialog, int id)
{
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr) << "button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Ticks or unticks a check box as a click would, with its event.
inline void ClickCheckBox(wxWindow* dialog, int id, bool value)
{
    wxCheckBox* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    ASSERT_NE(box, nullptr) << "check box " << id;
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}
