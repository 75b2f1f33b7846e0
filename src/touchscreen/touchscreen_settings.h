// The table of touch actions offered in every action choice list, and the
// function that fills a choice from it.
#pragma once

#include <wx/string.h>

#include <cstdint>

class wxChoice;

// One row of an action table.
struct ValueTriples {
    // The TouchAction code.
    std::int32_t m_value;
    // Shown in choice lists and in the preview.
    wxString m_label;
    // Carried with the row; nothing reads it.
    std::int32_t m_extra;
};

// The 24 rows in the order of every action choice list (not code order: the
// colour start comes before the black-and-white start, and reprint, confirm
// and cancel come before the eight profiles). Row 0, "No action", is the only
// row with code 0. The rows are made, their labels translated, on first use
// and never change; any thread may read them once made.
struct TouchscreenSettingsTable {
    static const int kCount = 24;
    operator const ValueTriples*() const;
    const ValueTriples& operator[](int row) const;
};
extern const TouchscreenSettingsTable TouchscreenSettings;

// Empties the choice, then appends the labels of rows 0 to count - 1 in order,
// each carrying its row's code as client data. Selects nothing.
void PopulateComboBox(wxChoice* choice, const ValueTriples* table, int count);

// The code of the selected entry of a choice filled as above; 0 when nothing
// is selected.
int SelectedTouchAction(const wxChoice* choice);
