#include "app/int_field_validator.h"

#include "app/held_values.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <dlfcn.h>

#include <type_traits>

namespace {

// The toolkit's calls that a spin control needs to keep its text as typed,
// looked up in the running process (the build has no toolkit headers).
struct SpinCalls {
    void (*setNumeric)(void* spin, int numeric) = nullptr;
    const char* (*entryText)(void* entry) = nullptr;
    double (*value)(void* spin) = nullptr;
    void (*range)(void* spin, double* low, double* high) = nullptr;
    unsigned long (*connect)(void* instance, const char* signal, void (*handler)(), void* data,
                             void (*destroy)(void*, void*), int flags) = nullptr;

    bool Complete() const { return setNumeric && entryText && value && range && connect; }
};

const SpinCalls& Calls()
{
    static const SpinCalls calls = [] {
        SpinCalls found;
        const auto look = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(RTLD_DEFAULT, name));
        };
        look(found.setNumeric, "gtk_spin_button_set_numeric");
        look(found.entryText, "gtk_entry_get_text");
        look(found.value, "gtk_spin_button_get_value");
        look(found.range, "gtk_spin_button_get_range");
        look(found.connect, "g_signal_connect_data");
        return found;
    }();
    return calls;
}

// The spin control whose next output keeps the text that its update just
// refused. The toolkit's update reads the text (input), then shows the value
// (output) at once, on the GUI thread, so one pointer is enough. wx reads a
// value through the input alone, with no output after it: the mark goes with
// the next turn of the event loop, and with a value shown (TransferToWindow),
// so that it is never left for a later output, or for another spin control
// made where a closed one was.
void* g_keepTextOf = nullptr;

// The toolkit's update of a spin control reads its text here: a whole number
// within the range becomes the value; anything else leaves the value as it
// was, and the text as it was typed.
int OnSpinInput(void* spin, double* newValue, void* /*data*/)
{
    const SpinCalls& gtk = Calls();
    g_keepTextOf = nullptr;
    double low = 0;
    double high = 0;
    gtk.range(spin, &low, &high);
    int value = 0;
    if (ReadFieldNumber(wxString::FromUTF8(gtk.entryText(spin)),
                        SettingRange{static_cast<int>(low), static_cast<int>(high)}, &value)) {
        *newValue = value;
        return 1;
    }
    *newValue = gtk.value(spin);
    if (!g_keepTextOf && wxTheApp)
        wxTheApp->CallAfter([] { g_keepTextOf = nullptr; });
    g_keepTextOf = spin;
    return 1;
}

int OnSpinOutput(void* spin, void* /*data*/)
{
    if (g_keepTextOf != spin)
        return 0;
    g_keepTextOf = nullptr;
    return 1;
}

void KeepTypedText(wxSpinCtrl* spin)
{
    const SpinCalls& gtk = Calls();
    void* widget = spin->GetHandle();
    if (!gtk.Complete() || !widget)
        return;
    gtk.setNumeric(widget, 0);
    // Connected after the toolkit's own handlers, whose answer these replace.
    gtk.connect(widget, "input", reinterpret_cast<void (*)()>(&OnSpinInput), nullptr, nullptr, 0);
    gtk.connect(widget, "output", reinterpret_cast<void (*)()>(&OnSpinOutput), nullptr, nullptr, 0);
}

// A check box's or radio button's label as the user reads it: without its
// mnemonic and without a closing colon.
wxString ShownLabel(const wxWindow* control)
{
    const auto* labelled = dynamic_cast<const wxControl*>(control);
    wxString label = labelled ? labelled->GetLabelText() : wxString();
    label.Trim(true);
    if (label.EndsWith(wxS(":")))
        label.RemoveLast().Trim(true);
    return label;
}

bool Met(const FieldEnabler& enabler)
{
    switch (enabler.need) {
    case FieldEnabler::Need::TurnedOn:
    case FieldEnabler::Need::TurnedOff:
        if (const auto* box = dynamic_cast<const wxCheckBox*>(enabler.control))
            return box->GetValue() == (enabler.need == FieldEnabler::Need::TurnedOn);
        return true;
    case FieldEnabler::Need::Chosen:
        if (const auto* button = dynamic_cast<const wxRadioButton*>(enabler.control))
            return button->GetValue();
        return true;
    case FieldEnabler::Need::OtherEntry:
        if (const auto* choice = dynamic_cast<const wxChoice*>(enabler.control)) {
            const int selected = choice->GetSelection();
            return selected != wxNOT_FOUND && selected != enabler.entry;
        }
        return true;
    }
    return true;
}

}  // namespace

FieldEnabler TurnedOn(const wxCheckBox* box)
{
    FieldEnabler enabler;
    enabler.control = box;
    enabler.need = FieldEnabler::Need::TurnedOn;
    return enabler;
}

FieldEnabler TurnedOff(const wxCheckBox* box)
{
    FieldEnabler enabler;
    enabler.control = box;
    enabler.need = FieldEnabler::Need::TurnedOff;
    return enabler;
}

FieldEnabler Chosen(const wxRadioButton* button)
{
    FieldEnabler enabler;
    enabler.control = button;
    enabler.need = FieldEnabler::Need::Chosen;
    return enabler;
}

FieldEnabler OtherEntryThan(const wxChoice* choice, int entry, const wxString& name)
{
    FieldEnabler enabler;
    enabler.control = choice;
    enabler.need = FieldEnabler::Need::OtherEntry;
    enabler.name = name;
    enabler.entry = entry;
    return enabler;
}

wxString FieldReach(const std::vector<FieldEnabler>& enablers)
{
    wxString reach;
    const FieldEnabler* previous = nullptr;
    for (const FieldEnabler& enabler : enablers) {
        if (!enabler.control || Met(enabler))
            continue;
        // Check boxes to be set alike, one after the other, share their verb.
        const bool sameVerb = previous && previous->need == enabler.need &&
                              (enabler.need == FieldEnabler::Need::TurnedOn ||
                               enabler.need == FieldEnabler::Need::TurnedOff);
        if (!reach.empty())
            reach += _(" and ");
        const wxString label = ShownLabel(enabler.control);
        switch (enabler.need) {
        case FieldEnabler::Need::TurnedOn:
            reach += sameVerb ? wxString::Format(wxS("\"%s\""), label)
                              : wxString::Format(_("turn on \"%s\""), label);
            break;
        case FieldEnabler::Need::TurnedOff:
            reach += sameVerb ? wxString::Format(wxS("\"%s\""), label)
                              : wxString::Format(_("turn off \"%s\""), label);
            break;
        case FieldEnabler::Need::Chosen:
            reach += wxString::Format(_("choose \"%s\""), label);
            break;
        case FieldEnabler::Need::OtherEntry: {
            const auto* choice = dynamic_cast<const wxChoice*>(enabler.control);
            const wxString entry = choice && enabler.entry >= 0 &&
                                           enabler.entry < static_cast<int>(choice->GetCount())
                                       ? choice->GetString(static_cast<unsigned>(enabler.entry))
                                       : wxString();
            reach += wxString::Format(_("choose an entry other than \"%s\" in \"%s\""), entry, enabler.name);
            break;
        }
        }
        previous = &enabler;
    }
    return reach;
}

bool ReadFieldNumber(const wxString& text, SettingRange range, int* value)
{
    long long number = 0;
    if (!ReadSettingNumber(text, &number) || !range.Holds(number))
        return false;
    *value = static_cast<int>(number);
    return true;
}

wxString FieldNumberRefusal(const wxString& label, const wxString& text, SettingRange range, const wxString& reach)
{
    const wxString way = reach.empty() ? wxString() : wxString::Format(_(" (%s to change it)"), reach);
    if (wxString(text).Trim(true).Trim(false).empty())
        return wxString::Format(_("%s is empty: it takes a whole number from %d to %d%s."), label, range.min,
                                range.max, way);
    return wxString::Format(_("%s: \"%s\" is not a whole number from %d to %d%s."), label, text, range.min,
                            range.max, way);
}

void IntFieldValidator::SetWindow(wxWindow* window)
{
    wxValidator::SetWindow(window);
    if (wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(window))
        KeepTypedText(spin);
}

wxString IntFieldValidator::FieldText() const
{
    if (const wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(GetWindow()))
        return spin->GetTextValue();
    if (const wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(GetWindow()))
        return field->GetValue();
    return wxString();
}

bool IntFieldValidator::TransferToWindow()
{
    if (wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(GetWindow())) {
        if (g_keepTextOf == spin->GetHandle())
            g_keepTextOf = nullptr;
        spin->SetValue(*m_value);
    } else if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(GetWindow()))
        field->ChangeValue(wxString::Format(wxS("%d"), *m_value));
    return true;
}

bool IntFieldValidator::TransferFromWindow()
{
    ReadFieldNumber(FieldText(), m_range, m_value);
    return true;
}

bool IntFieldValidator::Validate(wxWindow* parent)
{
    const wxString text = FieldText();
    int value = 0;
    if (ReadFieldNumber(text, m_range, &value))
        return true;
    wxWindow* field = GetWindow();
    wxWindow* over = field ? wxGetTopLevelParent(field) : parent;
    // The focus cannot go to a greyed field: the words say how to reach it.
    const wxString reach = field && !field->IsEnabled() ? FieldReach(m_enabledBy) : wxString();
    wxMessageBox(FieldNumberRefusal(m_label, text, m_range, reach), wxS("Calvexa for Mac"), wxOK | wxICON_ERROR,
                 over ? over : parent);
    if (field) {
        field->SetFocus();
        if (wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(field))
            spin->SetSelection(-1, -1);
        else if (wxTextCtrl* entry = dynamic_cast<wxTextCtrl*>(field))
            entry->SelectAll();
    }
    return false;
}

void BindNumberField(wxSpinCtrl* spin, int* value, const wxString& label, std::vector<FieldEnabler> enabledBy)
{
    spin->SetValidator(
        IntFieldValidator(value, SettingRange{spin->GetMin(), spin->GetMax()}, label, std::move(enabledBy)));
}

bool ValidateNumberFields(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto* field = dynamic_cast<IntFieldValidator*>(child->GetValidator())) {
            if (!field->Validate(window))
                return false;
        }
        if (!ValidateNumberFields(child))
            return false;
    }
    return true;
}
