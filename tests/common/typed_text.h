// Text typed into a field as the keyboard types it under GTK: each character
// goes through the field's own insertion, where a spin control may drop what
// it does not take, and leaving the field makes a spin control read its text
// (what the toolkit does when the focus moves on, or OK is clicked). GTK is
// called through functions looked up in the running process.
#pragma once

#include <gtest/gtest.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <dlfcn.h>

namespace typedtext {

// Replaces the text of `field` (a one-line text field or a spin control)
// with `text`, one character after the other.
inline void Type(wxWindow* field, const wxString& text)
{
    using Delete = void (*)(void*, int, int);
    using Insert = void (*)(void*, const char*, int, int*);
    static const auto erase = reinterpret_cast<Delete>(dlsym(RTLD_DEFAULT, "gtk_editable_delete_text"));
    static const auto insert = reinterpret_cast<Insert>(dlsym(RTLD_DEFAULT, "gtk_editable_insert_text"));
    ASSERT_TRUE(field && erase && insert);
    void* widget = field->GetHandle();
    erase(widget, 0, -1);
    int position = 0;
    for (wxUniChar c : text) {
        const wxString one(c);
        const wxScopedCharBuffer bytes = one.utf8_str();
        insert(widget, bytes.data(), static_cast<int>(bytes.length()), &position);
    }
}

// What leaving `field` does: a spin control reads its text into its value.
inline void Leave(wxWindow* field)
{
    using Update = void (*)(void*);
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_DEFAULT, "gtk_spin_button_update"));
    ASSERT_TRUE(update);
    if (dynamic_cast<wxSpinCtrl*>(field))
        update(field->GetHandle());
}

// Types `text` into `field` and leaves it.
inline void Enter(wxWindow* field, const wxString& text)
{
    Type(field, text);
    Leave(field);
}

// The text the field shows.
inline wxString Shown(wxWindow* field)
{
    if (wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(field))
        return spin->GetTextValue();
    if (auto* entry = dynamic_cast<wxTextEntry*>(field))
        return entry->GetValue();
    return wxString();
}

}  // namespace typedtext
