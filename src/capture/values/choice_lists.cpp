#include "capture/values/choice_lists.h"

#include <algorithm>

#include <wx/choice.h>

namespace {

// Holds the most values the SDK's description record can carry.
constexpr int kMaxDescElements =
    static_cast<int>(sizeof(tagEdsPropertyDesc::propDesc) / sizeof(tagEdsPropertyDesc::propDesc[0]));

void* ToClientData(int32_t value)
{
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

void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count,
                      const tagEdsPropertyDesc& desc)
{
    // The count comes from the camera: never read past the record.
    const int n = std::clamp(static_cast<int>(desc.numElements), 0, kMaxDescElements);

    if (n > 0 && static_cast<int>(choice->GetCount()) == n) {
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = ChoiceItemValue(choice, static_cast<unsigned int>(i)) == desc.propDesc[i];
        if (same)
            return;
    }

    choice->Clear();
    for (int i = 0; i < n; ++i) {
        if (const ValuePairs* row = FindValue(desc.propDesc[i], table, count))
            AppendChoiceItem(choice, row->label, row->value);
    }
}

void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count,
                      unsigned long value)
{
    choice->Clear();
    // Property values are 32 bits wide; the upper half of a long carries nothing.
    if (const ValuePairs* row = FindValue(static_cast<int32_t>(value), table, count))
        AppendChoiceItem(choice, row->label, row->value);
}

void PopulateComboBox(wxChoice* choice, const ValuePairs* table, int count)
{
    choice->Clear();
    for (int i = 0; i < count; ++i)
        AppendChoiceItem(choice, table[i].label, table[i].value);
}

bool SetCurSelUsingItemData(wxChoice* choice, int value)
{
    const unsigned int n = choice->GetCount();
    for (unsigned int i = 0; i < n; ++i) {
        if (ChoiceItemValue(choice, i) == value) {
            choice->SetSelection(static_cast<int>(i));
            return true;
        }
    }
    return false;
}
