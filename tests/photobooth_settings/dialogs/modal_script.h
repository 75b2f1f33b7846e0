// Runs modal dialogs from tests without a user: each dialog that opens takes
// the next step of a script inside its own modal loop; message boxes and
// colour choosers are answered at once; a dialog a step leaves open is ended
// with a failure instead of hanging the test.
#pragma once

#include "photobooth_settings/colour_swatch.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

const int kDialogLeftOpen = -4242;

class ModalScript : public wxModalDialogHook {
public:
    ModalScript()
    {
        Register();
        Current() = this;
        m_savedChooser = g_swatchColourChooser;
        g_swatchColourChooser = AnswerColour;
    }
    ~ModalScript() override
    {
        g_swatchColourChooser = m_savedChooser;
        Current() = nullptr;
        Unregister();
    }

    // One step per dialog, in the order the dialogs open.
    std::deque<std::function<void(wxDialog*)>> steps;
    // The colour chooser's answer: a colour picks it with OK; none cancels.
    wxColour colourAnswer;
    int colourDialogs = 0;
    // File dialogs are cancelled.
    int fileDialogs = 0;
    std::vector<wxString> messages;
    std::vector<wxString> captions;
    // The window each message box stands over.
    std::vector<wxWindow*> parents;
    // How message boxes are answered.
    int messageAnswer = wxID_OK;
    int dialogsRun = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            captions.push_back(box->GetTitle());
            parents.push_back(box->GetParent());
            return messageAnswer;
        }
        if (dynamic_cast<wxColourDialog*>(dialog))
            return wxID_CANCEL;
        if (dynamic_cast<wxFileDialogBase*>(dialog)) {
            ++fileDialogs;
            return wxID_CANCEL;
        }
        ++dialogsRun;
        std::function<void(wxDialog*)> step;
        if (!steps.empty()) {
            step = steps.front();
            steps.pop_front();
        }
        dialog->CallAfter([dialog, step] {
            if (step)
                step(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the test left " << dialog->GetClassInfo()->GetClassName()
                              << " open";
                dialog->EndModal(kDialogLeftOpen);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}

private:
    static ModalScript*& Current()
    {
        static ModalScript* current = nullptr;
        return current;
    }
    static bool AnswerColour(wxWindow* /*parent*/, wxColour& colour)
    {
        ModalScript* script = Current();
        if (!script)
            return false;
        ++script->colourDialogs;
        if (!script->colourAnswer.IsOk())
            return false;
        colour = script->colourAnswer;
        return true;
    }
    SwatchColourChooser m_savedChooser = nullptr;
};

template <class T>
T* Control(wxWindow* dialog, int id)
{
    T* control = dynamic_cast<T*>(dialog->FindWindow(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

// A click on button `id`, handled before this returns.
inline void Click(wxWindow* dialog, int id)
{
    wxButton* button = Control<wxButton>(dialog, id);
    if (!button)
        return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

inline void Tick(wxWindow* dialog, int id, bool value)
{
    wxCheckBox* box = Control<wxCheckBox>(dialog, id);
    if (!box)
        return;
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

inline void Choose(wxWindow* dialog, int id, int index)
{
    wxChoice* choice = Control<wxChoice>(dialog, id);
    if (!choice)
        return;
    choice->SetSelection(index);
    wxCommandEvent pick(wxEVT_CHOICE, id);
    pick.SetEventObject(choice);
    pick.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(pick);
}

inline void Spin(wxWindow* dialog, int id, int value)
{
    if (wxSpinCtrl* spin = Control<wxSpinCtrl>(dialog, id))
        spin->SetValue(value);
}

inline void Type(wxWindow* dialog, int id, const wxString& text)
{
    if (wxTextCtrl* field = Control<wxTextCtrl>(dialog, id))
        field->SetValue(text);
}

inline bool Enabled(wxWindow* dialog, int id)
{
    wxWindow* control = dialog->FindWindow(id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control && control->IsEnabled();
}
