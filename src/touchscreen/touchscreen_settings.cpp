/*
 * Holds the 24 touch actions in a table built once, on first use, and reached through the
 * TouchscreenSettings object. That object serves both as a pointer to the first row and as a
 * bounds-checked array. PopulateComboBox copies the labels into a choice and stores each row's
 * code in that entry's client data. SelectedTouchAction reads that code back for the current
 * selection.
 */
#include "touchscreen/touchscreen_settings.h"

#include "touchscreen/touch_action.h"

#include <wx/choice.h>
#include <wx/intl.h>

#include <array>
#include <cstdint>

namespace {

using Rows = std::array<ValueTriples, TouchscreenSettingsTable::kCount>;

// A row's index here is its entry's position in every choice, and the preview finds captions by
// that position, so reordering rows changes both.
Rows MakeRows()
{
    return Rows{{
        {TOUCH_NO_ACTION, _("No action"), 0},
        {TOUCH_START_PHOTOBOOTH, _("Start photobooth"), 3},
        {TOUCH_COLOR_START, _("Color photobooth start"), 3},
        {TOUCH_BW_START, _("B&W photobooth start"), 3},
        {TOUCH_SELECT_BW, _("Select B&W mode"), 1},
        {TOUCH_SELECT_COLOR, _("Select color mode"), 1},
        {TOUCH_COPIES_1, _("1 copy of prints"), 9},
        {TOUCH_COPIES_2, _("2 copies of prints"), 9},
        {TOUCH_COPIES_3, _("3 copies of prints"), 9},
        {TOUCH_COPIES_4, _("4 copies of prints"), 9},
        {TOUCH_COPIES_5, _("5 copies of prints"), 9},
        {TOUCH_INCREASE_PRINTS, _("Increase num prints"), 1},
        {TOUCH_DECREASE_PRINTS, _("Decrease num prints"), 1},
        {TOUCH_REPRINT, _("Reprint photos"), 1},
        {TOUCH_CONFIRM_PRINTING, _("Confirm printing"), 8},
        {TOUCH_CANCEL_PRINTING, _("Cancel printing"), 8},
        {TOUCH_SELECT_PROFILE_1, _("Select profile 1"), 7},
        {TOUCH_SELECT_PROFILE_2, _("Select profile 2"), 7},
        {TOUCH_SELECT_PROFILE_3, _("Select profile 3"), 7},
        {TOUCH_SELECT_PROFILE_4, _("Select profile 4"), 7},
        {TOUCH_SELECT_PROFILE_5, _("Select profile 5"), 7},
        {TOUCH_SELECT_PROFILE_6, _("Select profile 6"), 7},
        {TOUCH_SELECT_PROFILE_7, _("Select profile 7"), 7},
        {TOUCH_SELECT_PROFILE_8, _("Select profile 8"), 7},
    }};
}

// Made on first use rather than during static initialisation, when the
// toolkit's translation lookup is not ready yet.
const Rows& TheRows()
{
    static const Rows rows = MakeRows();
    return rows;
}

}  // namespace

const TouchscreenSettingsTable TouchscreenSettings{};

TouchscreenSettingsTable::operator const ValueTriples*() const
{
    return TheRows().data();
}

const ValueTriples& TouchscreenSettingsTable::operator[](int row) const
{
    // at throws std::out_of_range for any row outside 0 to 23; a negative row converts to a huge
    // size_t and throws too.
    return TheRows().at(static_cast<size_t>(row));
}

void PopulateComboBox(wxChoice* choice, const ValueTriples* table, int count)
{
    choice->Clear();
    for (int i = 0; i < count; ++i)
        choice->Append(table[i].m_label,
                       reinterpret_cast<void*>(static_cast<std::intptr_t>(table[i].m_value)));
}

int SelectedTouchAction(const wxChoice* choice)
{
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return 0;
    // For example, selecting entry 4 returns TOUCH_SELECT_BW, the code stored with that entry.
    return static_cast<int>(
        reinterpret_cast<std::intptr_t>(choice->GetClientData(static_cast<unsigned>(selection))));
}
