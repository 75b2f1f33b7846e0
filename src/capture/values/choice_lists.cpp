/*
 * Shows camera property values in wxChoice lists and reads them back. Each entry stores its value
 * in the client-data pointer, widened through intptr_t; ChoiceItemValue narrows it back to 32
 * bits. The PopulateComboBox overloads build a vector of table rows (those a description offers,
 * one value's row, or the whole table) and pass it to Refill. Refill calls FillChoice, which
 * rebuilds only when labels or values differ, and then clears the selection. Callers then pick the
 * current value with SetCurSelUsingItemData.
 */
#include "capture/values/choice_lists.h"

#include <algorithm>
#include <vector>

#include <wx/choice.h>

namespace {

// Holds the most values the SDK's description record can carry.
constexpr int kMaxDescElements =
    static_cast<int>(sizeof(tagEdsPropertyDesc::propDesc) / sizeof(tagEdsPropertyDesc::propDesc[0]));

void* ToClientData(int32_t value)
{
    // Widening through intptr_t sign-extends, and ChoiceItemValue truncates it back to 32 bits, so
    // a negative value such as -1 comes back as -1.
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

} // namespace

const ValuePairs* FindValue(int value, const ValuePairs* table, int count)
{
    for (int i = 0; i < count; ++i) {
        if (table[i].value == value)
            return &table[i];
    }
    return nullptr;
}

int32_t ChoiceItemValue(const wxChoice* choice, unsigned int index)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(choice->GetClientData(index)));
}

bool SelectedItemValue(const wxChoice* choice, int32_t& value)
{
    const int sel = choice->GetSelection();
    if (sel == wxNOT_FOUND)
        return false;
    value = ChoiceItemValue(choice, static_cast<unsigned int>(sel));
    return true;
}

void AppendChoiceItem(wxChoice* choice, const wxString& label, int32_t value)
{
    choice->Append(label, ToClientData(value));
}

std::vector<ValuePairs> OfferedEntries(const ValuePairs* table, int count, const tagEdsPropertyDesc& desc)
{
    // The count comes from the camera: never read past the record.
    const int n = std::clamp(static_cast<int>(desc.numElements), 0, kMaxDescElements);
    std::vector<ValuePairs> entries;
    for (int i = 0; i < n; ++i) {
        // Looping over the description keeps the camera's order. A described value that the table
        // lacks is skipped. A value the description lists twice gives two entries.
        if (const ValuePairs* row = FindValue(desc.propDesc[i], table, count))
            entries.push_back(*row);
    }
    return entries;
}

std::vector<ValuePairs> TableEntries(const ValuePairs* table, int count)
{
    std::vector<ValuePairs> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(table[i]);
    return entries;
}

std::vector<ValuePairs> TakenEntries(const ValuePairs* table, int count, const tagEdsPropertyDesc& desc)
{
    const int n = std::clamp(static_cast<int>(desc.numElements), 0, kMaxDescElements);
    // A count reported as zero, or as negative and clamped to zero, gives the whole table rather
    // than an empty list.
    if (n == 0)
        return TableEntries(table, count);
    std::vector<ValuePairs> entries;
    for (int i = 0; i < count; ++i) {
        // Looping over the table keeps the table's order, and a value held in several rows gives
        // one entry per row. Example: a description of {0x2, 0x0} with the 650D mode table yields
        // Av, then P.
        if (std::find(desc.propDesc, desc.propDesc + n, table[i].value) != desc.propDesc + n)
            entries.push_back(table[i]);
    }
    return entries;
}

namespace {

bool HoldsEntries(const wxChoice* choice, const std::vector<ValuePairs>& entries)
{
    if (choice->GetCount() != entries.size())
        return false;
    for (unsigned int i = 0; i < entries.size(); ++i) {
        // Labels must match as well as values, so the same values with other labels force a
        // rebuild.
        if (ChoiceItemValue(choice, i) != entries[i].value || choice->GetString(i) != entries[i].label)
            return false;
    }
    return true;
}

// A list filled anew: a choice that holds the entries already is not rebuilt
// (that makes the toolkit measure it again); only its selection goes, as a
// rebuild would drop it.
void Refill(wxChoice* choice, const std::vector<ValuePairs>& entries)
{
    FillChoice(choice, entries);
    // FillChoice may have kept the old list and its selection, so every Refill ends with nothing
    // selected. The selection is cleared only when something is selected.
    if (choice->GetSelection() != wxNOT_FOUND)
        choice->SetSelection(wxNOT_FOUND);
}

} // namespace

void FillChoice(wxChoice* choice, const std::vector<ValuePairs>& entries)
{
    if (HoldsEntries(choice, entries))
        return;
    choice->Clear();
    for (const ValuePairs& entry : entries)
        choice->Append(entry.label, ToClientData(entry.value));
}

void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count,
                      const tagEdsPropertyDesc& desc)
{
    // The count comes from the camera: never read past the record.
    const int n = std::clamp(static_cast<int>(desc.numElements), 0, kMaxDescElements);
    // Only values are compared, and against the raw description rather than the offered entries.
    // Example: if the table lacks one of five described values, the list holds 4 items against n =
    // 5, so it is rebuilt on every call. Labels are not checked here.
    if (n > 0 && static_cast<int>(choice->GetCount()) == n) {
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = ChoiceItemValue(choice, static_cast<unsigned int>(i)) == desc.propDesc[i];
        if (same)
            return;
    }
    Refill(choice, OfferedEntries(table, count, desc));
}

void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count,
                      unsigned long value)
{
    std::vector<ValuePairs> entries;
    // Property values are 32 bits wide; the upper half of a long carries nothing.
    if (const ValuePairs* row = FindValue(static_cast<int32_t>(value), table, count))
        entries.push_back(*row);
    Refill(choice, entries);
}

void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count)
{
    Refill(choice, TableEntries(table, count));
}

bool SetCurSelUsingItemData(wxChoice* choice, int value)
{
    const unsigned int n = choice->GetCount();
    for (unsigned int i = 0; i < n; ++i) {
        // Both sides are 32-bit, so this matches what AppendChoiceItem and FillChoice stored. When
        // a value appears twice, the first entry wins.
        if (ChoiceItemValue(choice, i) == value) {
            // The selection is only set when it would change.
            if (choice->GetSelection() != static_cast<int>(i))
                choice->SetSelection(static_cast<int>(i));
            return true;
        }
    }
    return false;
}
