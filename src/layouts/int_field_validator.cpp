/*
 * Parses a text field's leading integer and moves it, clamped to the field's range, between the
 * field and its bound int.
 */
#include "layouts/int_field_validator.h"

#include <wx/textctrl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

int LeadingInt(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    errno = 0;
    // Reads an optional sign and leading digits: "12px" gives 12 and "abc" gives 0. The checks
    // below saturate values beyond int.
    const long long value = std::strtoll(bytes.data(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool IntFieldValidator::TransferToWindow()
{
    if (wxTextCtrl* field = wxDynamicCast(GetWindow(), wxTextCtrl))
        field->ChangeValue(wxString::Format(wxS("%d"), *m_value));
    return true;
}

bool IntFieldValidator::TransferFromWindow()
{
    if (wxTextCtrl* field = wxDynamicCast(GetWindow(), wxTextCtrl))
        *m_value = m_range.Clamp(LeadingInt(field->GetValue()));
    return true;
}
