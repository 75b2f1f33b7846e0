// Filling camera setting choices from value tables and finding entries by value.
//
// Every entry of such a choice carries the camera's property value as untyped
// client data (the 32-bit value stored in the pointer-sized slot) and is
// compared as a 32-bit integer; the label is never parsed. Filling or selecting
// from code raises no selection event. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/values/value_tables.h"
#include "sdk/camera_sdk.h"

class wxChoice;

// The first row whose value equals `value`, or null when none has it or when
// `count` is below 1.
const ValuePairs* FindValue(int value, const ValuePairs* table, int count);

// The three fills below end as if the list were cleared and filled anew, but a
// list that holds the asked-for entries already (labels and values, in order)
// is not rebuilt: only its selection is dropped.

// Fills `choice` with the labels of the values the camera offers, in the
// camera's order; values the table lacks get no entry. When the list already
// holds exactly the offered values in that order (and at least one), it is
// left untouched, selection included. The description's element count is
// taken as 0 to 128 whatever the camera reported.
void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count,
                      const tagEdsPropertyDesc& desc);

// The entries the fills above and below would make, for lists that add
// entries of their own before they are filled.
std::vector<ValuePairs> OfferedEntries(const ValuePairs* table, int count, const tagEdsPropertyDesc& desc);
std::vector<ValuePairs> TableEntries(const ValuePairs* table, int count);
// The table's rows, in the table's order, that the description holds: what
// the body takes of a list the program orders itself. The whole table when
// the description holds no value (a body that does not describe the list).
std::vector<ValuePairs> TakenEntries(const ValuePairs* table, int count, const tagEdsPropertyDesc& desc);

// Puts exactly `entries` into the choice, in order; a choice that holds them
// already is left untouched, selection included.
void FillChoice(wxChoice* choice, const std::vector<ValuePairs>& entries);

// Fills `choice` with the one entry for `value`, or leaves it empty when the
// table has no row for it.
void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count,
                      unsigned long value);

// Fills `choice` with every row of the table in order, duplicates included.
void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count);

// Selects the first entry whose client data equals `value` and returns true;
// returns false and leaves the selection as it was when no entry carries it.
bool SetCurSelUsingItemData(wxChoice* choice, int value);

// The value carried by entry `index` (which must exist).
int32_t ChoiceItemValue(const wxChoice* choice, unsigned int index);

// The value carried by the selected entry; false when nothing is selected.
bool SelectedItemValue(const wxChoice* choice, int32_t& value);

// Appends an entry with `label` that carries `value`, as the fill functions do.
void AppendChoiceItem(wxChoice* choice, const wxString& label, int32_t value);
