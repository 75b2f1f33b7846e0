// The one way the dialogs, the booth's and the main window's, edit a number:
// a text field or a spin control bound to an int. The value is shown as a
// decimal integer; what is typed is taken as typed when it is a whole number
// within the field's range, and any other text stays in the field as typed
// and is refused, with a word naming the field, before the dialog takes its
// values.
#pragma once

#include "app/setting_ranges.h"

#include <wx/string.h>
#include <wx/validate.h>

#include <utility>
#include <vector>

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinCtrl;

// The one reading of a number field: a whole number as ReadSettingNumber
// reads it (blanks around it, a sign, decimal digits) within `range`. False
// for any other text ("3.7", "1e3", "abc", "", a number beyond the range),
// `value` untouched.
bool ReadFieldNumber(const wxString& text, SettingRange range, int* value);

// A control that greys a number field until it is set as `need` says: the
// way the operator reaches that field. The control outlives the field's
// validator (both belong to one dialog).
struct FieldEnabler {
    enum class Need {
        TurnedOn,    // a check box, ticked
        TurnedOff,   // a check box, not ticked
        Chosen,      // a radio button, chosen
        OtherEntry,  // a choice, on any entry but `entry`
    };
    const wxWindow* control = nullptr;
    Need need = Need::TurnedOn;
    // A choice as the user knows it; a check box or a radio button is named
    // by its own label, without a closing colon.
    wxString name;
    int entry = 0;
};
FieldEnabler TurnedOn(const wxCheckBox* box);
FieldEnabler TurnedOff(const wxCheckBox* box);
FieldEnabler Chosen(const wxRadioButton* button);
FieldEnabler OtherEntryThan(const wxChoice* choice, int entry, const wxString& name);

// How a greyed field is reached: what is still to be done of `enablers`, in
// their order ("turn on \"Display flashing highlights\" and \"Display
// flashing shadows\"", "choose an entry other than \"None\" in \"Output\""); ""
// when every one is set as it needs. GUI thread.
wxString FieldReach(const std::vector<FieldEnabler>& enablers);

// What the user is told of a text that the field `label` does not take;
// `reach` (FieldReach), when the field is greyed, says how to get to it.
wxString FieldNumberRefusal(const wxString& label, const wxString& text, SettingRange range,
                            const wxString& reach = wxString());

// For wxTextCtrl fields and wxSpinCtrl controls. Transfers never fail: a text
// the field does not take leaves the value as it was (Validate is what
// refuses it).
class IntFieldValidator : public wxValidator {
public:
    // `label`: the field as the user knows it, without a closing colon.
    // `enabledBy`: the controls that grey the field, if any.
    IntFieldValidator(int* value, SettingRange range, const wxString& label,
                      std::vector<FieldEnabler> enabledBy = {})
        : m_value(value), m_range(range), m_label(label), m_enabledBy(std::move(enabledBy))
    {
    }
    IntFieldValidator(const IntFieldValidator& other) = default;

    wxObject* Clone() const override { return new IntFieldValidator(*this); }
    // A spin control is made to keep what is typed into it as typed (the
    // toolkit would drop every character that is no digit, and bring a
    // number beyond the range to its nearer end, without a word).
    void SetWindow(wxWindow* window) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    // A text the field does not take is said in a box over the field's
    // dialog, with the way to a greyed field, the field gets the focus with
    // its text selected, and the answer is false. GUI thread.
    bool Validate(wxWindow* parent) override;

    // The field's text as it stands.
    wxString FieldText() const;

private:
    int* m_value;
    SettingRange m_range;
    wxString m_label;
    std::vector<FieldEnabler> m_enabledBy;
};

// Binds `spin` to `value` under `label`, within the spin control's own range;
// `enabledBy` as for IntFieldValidator.
void BindNumberField(wxSpinCtrl* spin, int* value, const wxString& label,
                     std::vector<FieldEnabler> enabledBy = {});

// Validates every number field among the windows within `window` (other
// dialogs excepted), enabled or not, in their order: the first that holds a
// text it does not take is refused with its word, and the answer is false.
// GUI thread.
bool ValidateNumberFields(wxWindow* window);
