// What a reader of the preferences or of a profile changed so that every value
// it took lies in the range of the control that edits it, and which texts it
// cut to the longest a page or screen shows. The reader's caller tells it once,
// in one line, where the file was read (a box in the dialogs and at start, the
// kiosk's failure line in the booth).
#pragma once

#include "app/setting_ranges.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class HeldValues {
public:
    // The value held to the range; a value that changed is recorded under
    // `name` with what it became.
    int Hold(const wxString& name, long long value, SettingRange range);
    // A value that another rule changed (an unknown code, a font's size).
    void Note(const wxString& name, const wxString& from, const wxString& to);
    // Cuts `text` to kMaxScreenTextLength characters; recorded when cut.
    void Shorten(const wxString& name, wxString& text);

    bool Empty() const { return m_held.empty() && m_shortened.empty(); }
    // "Out of range in <path>: a 0 became 1, b 9 became 5. Longer than 4096
    // characters in <path>, shortened: c." (either part alone when the other
    // has nothing); "" when nothing was held. With `most`, at most that many
    // changes are named, then "and N more" (for the one line of the kiosk).
    wxString Text(const wxString& path, size_t most = size_t(-1)) const;

    // How many changes the kiosk's one failure line names.
    static constexpr size_t kOnTheKiosk = 2;

private:
    std::vector<wxString> m_held;
    std::vector<wxString> m_shortened;
};

// Reads the toolkit's own font description ("Serif Bold 12", "Sans 30px") into
// `font`, its size held to BoothRange::kFontPointSize before the toolkit sees
// it (a huge size makes text vanish in drawing). A text that does not end in
// a size above 0, or that makes no font, leaves `font` as it was and answers
// false. `held` (when not null) records a size that was changed, under `name`.
// GUI thread.
bool FontFromDescription(const wxString& text, wxFont& font, const wxString& name = wxString(),
                         HeldValues* held = nullptr);

// Holds a font's point size to BoothRange::kFontPointSize; recorded in `held`
// under `name` when it changed. GUI thread.
void HoldFontSize(wxFont& font, const wxString& name, HeldValues* held);

// A custom layout box from the edges a file holds: its left and top held to
// BoothRange::kLayoutBoxPosition, its width (right - left) and height
// (bottom - top) to kLayoutBoxSize. Changes are recorded under `name`.
wxRect HoldLayoutBox(const wxString& name, long long left, long long top, long long right,
                     long long bottom, HeldValues& held);

// A touch area from the edges a file holds, each held to
// BoothRange::kTouchAreaEdge.
wxRect HoldTouchArea(const wxString& name, long long left, long long top, long long right,
                     long long bottom, HeldValues& held);

// A touch action code; a code outside the action list is 0, no action.
int HoldTouchAction(const wxString& name, long long code, HeldValues& held);
