// What a reader of the preferences or of a profile changed so that every value
// it took lies in the range of the control that edits it, which values it
// could not read, and which texts it cut to the longest a page or screen
// shows. The reader's caller tells it once, in one line, where the file was
// read (a box in the dialogs and at start, the kiosk's failure line in the
// booth). Every change is named by the label of the control that edits the
// value (its key where no label names it), with the text the file held, once
// per value.
#pragma once

#include "app/setting_ranges.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// The one reading of a number in the preferences and in the profiles: blanks
// around it, an optional sign and decimal digits, nothing else. A number
// beyond the range of long long reads as the nearer end of it, so that any
// number a file holds is held to the nearer bound of its control. An empty
// text, or one with any other character ("12abc", "1.5", "six"), is no
// number: false, `value` untouched.
bool ReadSettingNumber(const wxString& text, long long* value);

// How a text reads as an on/off value (ReadSettingSwitch).
enum class SwitchText {
    Meant,   // 0 or 1, or a word for on or off
    Held,    // another number: on when it is not 0
    NoneOf,  // no number and no such word: `on` untouched
};

// The one reading of an on/off value in the preferences and in the profiles:
// 0 and 1 (as ReadSettingNumber reads them), and the words true/false,
// yes/no and on/off in any case, with blanks around them, as the operator
// meant them.
SwitchText ReadSettingSwitch(const wxString& text, bool* on);

// The label under which the dialogs show the setting that the preferences
// key or profile element `name` holds (either spelling, any case), without
// the label's closing colon: "Start options" for PhotoboothUseMouseToTrigger
// and photoboothUseMouseToTrigger. "" for a name that no control edits and
// no notice names.
wxString SettingLabel(const wxString& name);

// The preferences key of every setting that SettingLabel names, in the order
// of its table.
std::vector<wxString> LabelledSettingKeys();

class HeldValues {
public:
    // The number in `text` (what the file holds, as it holds it) for the
    // setting `name`: held to `range` when it is a number, `fallback` when it
    // is none. Either change is recorded under the setting's label with the
    // file's text.
    int Read(const wxString& name, const wxString& text, int fallback, SettingRange range);
    // The on/off value in `text` (ReadSettingSwitch) for the setting `name`:
    // a number other than 0 and 1 is on, recorded as held; a text that is
    // none keeps `fallback`, recorded as not readable.
    bool ReadSwitch(const wxString& name, const wxString& text, bool fallback);
    // A value already in memory held to the range; recorded when it changed.
    int Hold(const wxString& name, long long value, SettingRange range);
    // A value that another rule changed (an angle, a font's size): the file's
    // text and what it became.
    void Note(const wxString& name, const wxString& from, const wxString& to);
    // A text that the setting cannot take (no number, no colour, no font):
    // the file's text and what the setting keeps instead.
    void Unreadable(const wxString& name, const wxString& text, const wxString& kept);
    // A font that was read but names a face this computer does not have: the
    // file's text and the font it became.
    void NotInstalled(const wxString& name, const wxString& text, const wxString& became);
    // Cuts `text` to kMaxScreenTextLength characters; recorded when cut.
    void Shorten(const wxString& name, wxString& text);

    bool Empty() const
    {
        return m_held.empty() && m_unreadable.empty() && m_notInstalled.empty() && m_shortened.empty();
    }
    // "Out of range in <path>: Rows 0 became 1, Start options 9 became 5.
    // Not readable in <path>: Columns "six" became 2. Not installed on this
    // computer, named in <path>: Caption 1: Font "Foo 12" became Sans 12.
    // Longer than 4096 characters in <path>, shortened: Angle." (each part
    // only when it has something); "" when nothing was recorded. With `most`, each part names
    // at most that many, then "and N more" (for the one line of the kiosk).
    wxString Text(const wxString& path, size_t most = size_t(-1)) const;

    // How many changes the kiosk's one failure line names.
    static constexpr size_t kOnTheKiosk = 2;

private:
    std::vector<wxString> m_held;
    std::vector<wxString> m_unreadable;
    std::vector<wxString> m_notInstalled;
    std::vector<wxString> m_shortened;
};

// Reads the toolkit's own font description ("Serif Bold 12", "Sans 30px") into
// `font`, its size held to BoothRange::kFontPointSize before the toolkit sees
// it (a huge size makes text vanish in drawing). A text that does not end in
// a size above 0, or that makes no font, leaves `font` as it was and answers
// false. `held` (when not null) records what was changed of the font once,
// under `name`: a face no installed font has with the whole text and the font
// it became (the size held too), else a size that was held.
// GUI thread.
bool FontFromDescription(const wxString& text, wxFont& font, const wxString& name = wxString(),
                         HeldValues* held = nullptr);

// The family that the toolkit's font description `text` asks for ("DejaVu
// Sans" of "DejaVu Sans Bold 12"); "" when it names none.
wxString DescribedFamily(const wxString& text);

// Records in `held` (under `name`, with the file's `text`, as not installed)
// that `font` was asked for in the face `asked`, which no installed font has: the toolkit
// draws it in its sans face, which the font then names (and the file is
// written back with). Nothing for an empty `asked`. True when the face was
// replaced: what else the reader changed of the font is in what it became,
// and is not recorded again. GUI thread.
bool HoldFontFace(wxFont& font, const wxString& asked, const wxString& name, const wxString& text,
                  HeldValues* held);

// Holds a font's point size to BoothRange::kFontPointSize; recorded in `held`
// under `name` when it changed. GUI thread.
void HoldFontSize(wxFont& font, const wxString& name, HeldValues* held);

// How a font is named when a file's text could not make one.
wxString FontDescriptionShown(const wxFont& font);

// The edges of custom layout box or touch area n (1 to 10) as a file holds
// them: left, top, right, bottom, each a text ("" for an edge the file
// lacks, read as 0).
struct EdgeTexts {
    wxString edge[4];
};

// Custom layout box n from the edges a file holds: its left and top held to
// BoothRange::kLayoutBoxPosition, its width (right - left) and height
// (bottom - top) to kLayoutBoxSize. An edge that changed is recorded with the
// file's text and the edge the box got.
wxRect HoldLayoutBox(int n, const EdgeTexts& edges, HeldValues& held);
// The same from numbers in memory.
wxRect HoldLayoutBox(int n, long long left, long long top, long long right, long long bottom,
                     HeldValues& held);

// A layout box's field ("Left", "Image", "Rotation") under its label.
wxString LayoutBoxFieldName(int n, const char* field);

// A touch area's field ("Left", "Action") under its label.
wxString TouchAreaFieldName(int n, const char* field);

// Custom layout box n's photo from the file's text: a photo the sequence of
// `photos` does not take, or no number, is 0, no photo; "" (no such field)
// is 0 without a word.
int HoldLayoutImage(int n, const wxString& text, int photos, HeldValues& held);

// Touch area n from the edges a file holds, each held to
// BoothRange::kTouchAreaEdge.
wxRect HoldTouchArea(int n, const EdgeTexts& edges, HeldValues& held);
wxRect HoldTouchArea(int n, long long left, long long top, long long right, long long bottom,
                     HeldValues& held);

// Touch area n's action code from the file's text; a code outside the action
// list, or no number, is 0, no action.
int HoldTouchAction(int n, const wxString& text, HeldValues& held);
