/*
 * Shows a possibly long message as a modal warning box: a read-only, word-wrapped, scrolling text
 * beside a warning icon, above an OK button. HeldValuesTextSize turns a line count, a line height
 * and a preferred width into the text's minimum size, capped by the display's free area. The
 * constructor measures the font, counts the wrapped lines in two passes and lays the box out.
 * ShowHeldValues runs the box modally.
 */
#include "app/held_values_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>

wxSize HeldValuesTextSize(int lines, int lineHeight, int longestLine, const wxRect& area)
{
    const int minLines = 4;
    // Example: area 1920×1080, lineHeight 20, 10 lines, longestLine 900: height 200, height cap
    // max(720−80, 80) = 640, width cap 1416, so 900×200; a text of two lines still gets four, 80
    // high.
    const int height = std::max(lines, minLines) * std::max(lineHeight, 1);
    // Room for the box's frame, icon, button and margins is left around it.
    const int maxHeight = std::max(area.height * 2 / 3 - 4 * lineHeight, minLines * lineHeight);
    const int maxWidth = std::max(area.width * 4 / 5 - 120, 200);
    return wxSize(std::min(std::max(longestLine, 200), maxWidth), std::min(height, maxHeight));
}

HeldValuesBox::HeldValuesBox(wxWindow* parent, const wxString& message, const wxString& caption)
    : wxMessageDialogBase(parent, message, caption, wxOK | wxICON_WARNING)
{
    // The base constructor makes no window, so Create must come before any child is added to it.
    wxDialog::Create(GetParent(), wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE);
    auto* text = new wxTextCtrl(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);

    // The text's own size, as far as the display's free area allows; longer
    // text wraps and scrolls.
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    int lineHeight = 0;
    text->GetTextExtent(wxS("Xg"), nullptr, &lineHeight);
    const int longest = text->GetTextExtent(wxString(wxS('x'), 90)).x;
    wxSize size = HeldValuesTextSize(1, lineHeight, longest, area);
    int lines = 0;
    for (const wxString& line : wxSplit(message, '\n', '\0'))
        lines += 1 + text->GetTextExtent(line).x / std::max(size.x, 1);
    size = HeldValuesTextSize(lines + 1, lineHeight, longest, area);
    text->SetMinSize(size);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY,
                                wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    row->Add(text, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(column);
    SetEscapeId(wxID_OK);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
    CentreOnParent();
}

void ShowHeldValues(wxWindow* parent, const wxString& message, const wxString& caption)
{
    HeldValuesBox box(parent, message, caption);
    box.ShowModal();
}
