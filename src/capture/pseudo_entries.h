// Which entry of each setting choice is a stand-in that the settings refresh
// added for a list the camera left empty ("N/A", "Auto", "Evaluative", the
// "Continuous" that replaces entry 0, a single focus mode). Such an entry
// carries a value the camera did not offer, so the choice handlers never
// write it. GUI thread only.
#pragma once

#include <wx/string.h>

#include <array>

class PseudoEntries {
public:
    // Entry `index` of choice `choice` (a SettingChoice) is a stand-in; the
    // list then holds `count` entries.
    void Mark(int choice, int index, const wxString& label, unsigned count)
    {
        if (Valid(choice))
            m_marks[choice] = {index, label, count};
    }
    // The list of `choice` was filled again from the camera's values.
    void Clear(int choice)
    {
        if (Valid(choice))
            m_marks[choice] = {};
    }
    // True when the entry is the marked stand-in: same position, same label,
    // and the list still as long as when it was marked.
    bool IsPseudo(int choice, int index, const wxString& label, unsigned count) const
    {
        if (!Valid(choice) || index < 0)
            return false;
        const Entry& m = m_marks[choice];
        return m.index == index && m.count == count && m.label == label;
    }

private:
    struct Entry {
        int index = -1;
        wxString label;
        unsigned count = 0;
    };
    static bool Valid(int choice) { return choice >= 0 && choice < kChoices; }

    static constexpr int kChoices = 13;  // the setting choices of the main window
    std::array<Entry, kChoices> m_marks{};
};
