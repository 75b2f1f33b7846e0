// Binds a text field to an int as the layout dialogs edit their numbers: the
// value is shown as a decimal integer, and any text reads back as the number
// at its start, held to the field's range.
#pragma once

#include "app/setting_ranges.h"

#include <wx/string.h>
#include <wx/validate.h>

// The decimal integer at the start of the text: white space, a sign, digits,
// up to the first other character; no digits gives 0, and a number beyond
// the int range the nearer bound.
int LeadingInt(const wxString& text);

// For wxTextCtrl fields. Transfers never fail and never report; Validate
// accepts any text.
class IntFieldValidator : public wxValidator {
public:
    // `range`: what the field takes; a number beyond becomes its nearer
    // bound, as the files' readers hold what they read.
    IntFieldValidator(int* value, SettingRange range) : m_value(value), m_range(range) {}
    IntFieldValidator(const IntFieldValidator& other) = default;

    wxObject* Clone() const override { return new IntFieldValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow* /*parent*/) override { return true; }

private:
    int* m_value;
    SettingRange m_range;
};
