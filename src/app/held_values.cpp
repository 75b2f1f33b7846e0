/*
 * Turns the texts that preferences and profiles hold into numbers, on/off values, fonts and
 * rectangles, each held to the range of the control that edits it. Every change or failure is
 * handed to a HeldValues, which keeps four lists: held, unreadable, not installed and shortened.
 * Each entry is named through SettingLabel and the kLabels table, or through the row-and-field
 * names built for layout boxes and touch areas. A caller reads all its values through one
 * HeldValues and then calls Text once with the file's path, which gives one line in a fixed order.
 */
#include "app/held_values.h"

#include <wx/fontenum.h>
#include <wx/intl.h>

#include <climits>
#include <cmath>

namespace {

// Joins the first `most` items with ", " and then counts the rest, so items a, b, c, d with most 2
// give "a, b and 2 more"; with the default most every item is joined.
wxString Joined(const std::vector<wxString>& items, size_t most)
{
    wxString text;
    for (size_t i = 0; i < items.size() && i < most; ++i) {
        if (!text.empty())
            text += wxS(", ");
        text += items[i];
    }
    if (items.size() > most)
        text += wxString::Format(_(" and %zu more"), items.size() - most);
    return text;
}

// Space plus the ASCII controls from tab to carriage return (9 to 13) count as blanks.
bool IsBlank(wxUniChar c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A setting the booth's dialogs edit: its profile element, its preferences
// key where that is not the element with a capital first letter (nullptr
// where it is, "" where the preferences do not hold it or the profiles do
// not), and the label the dialog shows it under.
struct Labelled {
    // Matched against a name without regard to case; an empty element matches nothing, so a row
    // with "" is found only by its key.
    const char* element;
    // With nullptr the element also serves as the key: SettingLabel compares it without case, and
    // LabelledSettingKeys capitalises its first letter.
    const char* key;
    // Kept untranslated here; SettingLabel passes it through wxGetTranslation when it is looked
    // up.
    const char* label;
};

// The labels as the dialogs show them, without their closing colon; a
// control inside a group (a caption, the preset layout's margins) is named
// with its group. A value no dialog edits is named by what it does.
const Labelled kLabels[] = {
    {"numberOfPhotoboothImages", nullptr, "Number of images (1 to 20)"},
    {"photoboothFirstInterval", nullptr, "Delay before taking first photo"},
    {"photoboothInterval", nullptr, "Delay before taking remaining photos"},
    {"photoboothPreviewTime", nullptr, "Image preview time (0=disabled)"},
    {"photoboothMinProcessingDuration", nullptr, "Minimum time to display processing screen"},
    {"photoboothMsg", nullptr, "Text displayed when counting down to taking photo"},
    {"photoboothMsgFont", nullptr, "Text displayed when counting down to taking photo (font)"},
    {"photoboothMsgColour", nullptr, "Text displayed when counting down to taking photo (Color)"},
    {"photoboothEnableLiveView", nullptr, "Enable Live View for fullscreen photobooth shooting"},
    {"photoboothEvfMaxHeight", nullptr, "Live View height (pixels)"},
    {"", "PhotoboothSuppressEvfAfterFirstShot", "Only display Live View images for the first shot"},
    {"photoboothMirrorLiveView", nullptr, "Mirror Live View image"},
    {"photoboothSuppressEvfDuringPrinting", nullptr, "Disable live view when printing"},
    {"photoboothExternalFlashMode", nullptr, "External flash mode"},
    {"photoboothEvfCrop", nullptr, "Live View crop (pixels)"},
    {"startPhotoboothOnConnect", nullptr,
     "Start fullscreen photobooth mode automatically when camera connects"},
    {"photoboothUseMouseToTrigger", nullptr, "Start options"},
    {"photoboothShowProgress", nullptr, "Show progress"},
    {"photoboothOutput", "PhotoboothSaveJpegCopyOfPrints", "Output"},
    {"photoboothConfirmPrinting", nullptr, "Confirm before printing"},
    {"photoboothCustomLayout", nullptr, "Custom layout"},
    {"photoboothNumberOfRows", nullptr, "Rows"},
    {"photoboothNumberOfColumns", nullptr, "Columns"},
    {"photoboothBorderInMM", nullptr, "Image border (mm)"},
    {"photoboothPrintCopies", nullptr, "Number of copies to print [1 to 9]"},
    {"photoboothImageDir", nullptr, "Folder containing images screen and layout images"},
    {"photoboothRepeatToFillEmptyCols", nullptr, "Repeat images to fill empty columns"},
    {"photoboothEnableSharpening", nullptr, "Sharpen images, amount"},
    {"photoboothSharpeningAmount", nullptr, "Sharpen images, amount"},
    {"photoboothRotateToFitPaper", nullptr, "Rotate images to maximize size"},
    {"photoboothBW", nullptr, "Print photos in black and white"},
    {"photoboothCropToFit", nullptr, "Crop image if required to fit printable area"},
    {"photoboothAddCaptions", nullptr, "Captions"},
    {"photoboothPrintPreviewRotate", nullptr, "Print preview rotation"},
    {"photoboothPrintPreviewX", nullptr, "Print preview left offset in pixels (0=auto)"},
    {"photoboothPrintPreviewY", nullptr, "Print preview top offset in pixels (0=auto)"},
    {"photoboothPrintPreviewW", nullptr, "Print preview width in pixels (0=fit to window)"},
    {"photoboothPrintPreviewH", nullptr, "Print preview height in pixels (0=fit to window)"},
    {"photoboothPrintPreviewTimeout", nullptr, "Timeout (secs)"},
    {"photoboothPrintPreviewTimeoutPrint", nullptr, "Timeout action"},
    {"photoboothCaption1Enable", nullptr, "Enable caption 1"},
    {"photoboothCaption2Enable", nullptr, "Enable caption 2"},
    {"photoboothCaption1Text", nullptr, "Caption 1"},
    {"photoboothCaption2Text", nullptr, "Caption 2"},
    {"photoboothCaption1Font", nullptr, "Caption 1: Font"},
    {"photoboothCaption2Font", nullptr, "Caption 2: Font"},
    {"photoboothCaption1Colour", nullptr, "Caption 1: Font color"},
    {"photoboothCaption2Colour", nullptr, "Caption 2: Font color"},
    {"photoboothCaption1Center", nullptr, "Caption 1: Center justify"},
    {"photoboothCaption2Center", nullptr, "Caption 2: Center justify"},
    {"photoboothCaption1LeftOffset", nullptr, "Caption 1: Offset from left of page (mm)"},
    {"photoboothCaption2LeftOffset", nullptr, "Caption 2: Offset from left of page (mm)"},
    {"photoboothCaption1TopOffset", nullptr, "Caption 1: Offset from top of page (mm)"},
    {"photoboothCaption2TopOffset", nullptr, "Caption 2: Offset from top of page (mm)"},
    {"photoboothCaption1Angle", nullptr, "Caption 1: Angle"},
    {"photoboothCaption2Angle", nullptr, "Caption 2: Angle"},
    {"greenScreenEnable", nullptr, "Enable greenscreen display"},
    {"", "BlueScreen", "Blue screen mode"},
    {"", "GreenScreenGreenThreshold", "Green threshold"},
    {"", "GreenScreenRedPercentage", "Red level"},
    {"", "GreenScreenBluePercentage", "Blue level"},
    {"photoboothSaveGreenscreenedImage", nullptr, "Save copy of greenscreened photos"},
    {"", "PresetLayout", "Preset Layouts"},
    {"", "PresetLayoutTopMargin", "Margins: Top"},
    {"", "PresetLayoutBottomMargin", "Margins: Bottom"},
    {"", "PresetLayoutLeftMargin", "Margins: Left"},
    {"", "PresetLayoutRightMargin", "Margins: Right"},
    {"", "PresetLayoutSpacing", "Margins: Spacing"},
    {"", "PhotoboothDefaultProfile",
     "Default profile loaded at startup and after each shooting sequence"},
    {"", "FullscreenCaption", "Caption of the full-screen window"},
    // The main window's own settings.
    {"", "GridColour", "Line color"},
    {"", "NumberOfHorizontalGridDivisions", "Number of horizontal divisions"},
    {"", "NumberOfVerticalGridDivisions", "Number of vertical divisions"},
    {"", "GridCropWidth", "Print aspect ratio (e.g. 10x8)"},
    {"", "GridCropHeight", "Print aspect ratio (e.g. 10x8)"},
    {"", "HighlightBlinkThreshold", "Threshold (150 to 255)"},
    {"", "HighlightBlinkMethod", "Highlight method"},
    {"", "ShadowBlinkThreshold", "Threshold (0 to 100)"},
    {"", "SharpenAmount", "Sharpening amount (0 to 95, default=75)"},
    {"", "TimeLapseNumFrames", "Number of frames"},
    {"", "TimeLapseInterval", "Interval between frames (secs)"},
    {"", "TimeLapseBulbExpTime", "BULB exposure duration  (HHMSS)"},
    {"", "AutoBracketNumShots", "Number of shots in sequence"},
    {"", "AutoBracketInterval", "Stops separating each shot"},
    {"", "FocusStackingNumShots", "Number of shots in the sequence"},
    {"", "FocusStackingSteps", "Focus adjustment"},
    {"", "StoreImage", "Where shots are saved"},
    {"", "OrientationSetting", "Orientation of the pictures shown"},
    {"", "EvfIntervalInMS", "Live view frame interval (ms)"},
    // The main window's check items of its menus.
    {"", "AutoReconnect", "Auto Reconnect"},
    {"", "DisplayGrid", "Display Grid"},
    {"", "HighlightBlink", "Flashing Highlights"},
    {"", "DisplayFocusPoints", "Focus Points"},
    {"", "Sharpen", "HQ Sharpening"},
    // The Preferences window's check boxes.
    {"", "UseSmallJpegForPreviews", "Use small JPEGs for preview shots"},
    {"", "PrefixWithComment", "Prefix filename with comment string"},
    {"", "SequentialFileNumbering", "Sequential file numbering"},
    {"", "AppendLetterDuringAEB", "Append sequence letter to end of filenames when auto-bracketing"},
    {"", "EnableOnlyDownloadJpegToPC", "Only download JPEGs to computer when shooting raw+JPEG"},
    {"", "DeleteMoviesAfterDownloading", "Delete movies from memory card after downloading to computer"},
    {"", "FlattenDate", "Flatten date (e.g. 2010-05-15)"},
};

// A recorded name: the control's label, or the name itself where there is
// none (the callers pass labels of their own for the layout boxes and the
// touch areas).
wxString Shown(const wxString& name)
{
    // Names that no table row holds, such as "Photobooth Custom Layout row 3 Left", are shown as
    // they are.
    const wxString label = SettingLabel(name);
    return label.empty() ? name : label;
}

}  // namespace

bool ReadSettingNumber(const wxString& text, long long* value)
{
    // The blanks at both ends are skipped by moving two indices, so the text is never copied.
    size_t i = 0;
    size_t end = text.length();
    while (i < end && IsBlank(text[i]))
        ++i;
    while (end > i && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    // Only one sign is taken, so "--5" fails on its second '-' in the digit loop.
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A text that is empty, all blanks, or a lone sign ends here as no number.
    if (i == end)
        return false;
    // Accumulated as a negative number, whose range holds LLONG_MIN; past the
    // range the nearer end is kept, and the digits are still checked.
    long long sum = 0;
    bool beyond = false;
    for (; i < end; ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return false;
        const int digit = static_cast<int>(c.GetValue() - '0');
        // The check keeps sum*10 - digit at or above LLONG_MIN, using division that truncates
        // toward zero. With digit 9 the bound is -922337203685477579, so a sum of
        // -922337203685477580 goes beyond. Once beyond, later digits are still checked, so
        // "99999999999999999999x" still answers false.
        if (beyond || sum < (LLONG_MIN + digit) / 10) {
            beyond = true;
            continue;
        }
        sum = sum * 10 - digit;
    }
    // "9223372036854775808" fills sum to exactly LLONG_MIN without going beyond; negating it would
    // overflow, so it reads as LLONG_MAX. "-9223372036854775808" stays LLONG_MIN.
    if (beyond)
        *value = negative ? LLONG_MIN : LLONG_MAX;
    else if (negative)
        *value = sum;
    else
        *value = sum == LLONG_MIN ? LLONG_MAX : -sum;
    return true;
}

// The number reading comes first, so "+1" is Meant and on, while " 7 " is Held and on. Only a text
// that is no number is tried as a word.
SwitchText ReadSettingSwitch(const wxString& text, bool* on)
{
    long long number = 0;
    if (ReadSettingNumber(text, &number)) {
        *on = number != 0;
        return number == 0 || number == 1 ? SwitchText::Meant : SwitchText::Held;
    }
    // Trimming and lower-casing let " YES " and "Off" match the word tables.
    const wxString word = wxString(text).Trim(true).Trim(false).Lower();
    static const char* const kOn[] = {"true", "yes", "on"};
    static const char* const kOff[] = {"false", "no", "off"};
    // kOn and kOff are paired by index, which is why one loop over three tests both words of each
    // pair.
    for (int i = 0; i < 3; ++i) {
        if (word == wxString::FromAscii(kOn[i]) || word == wxString::FromAscii(kOff[i])) {
            *on = word == wxString::FromAscii(kOn[i]);
            return SwitchText::Meant;
        }
    }
    return SwitchText::NoneOf;
}

// A linear scan in which the first matching row wins. Rows that share a label, such as the two
// sharpening rows, give the same text. Because the comparison ignores case, "PhotoboothBW" and
// "photoboothbw" both find the photoboothBW row through its element.
wxString SettingLabel(const wxString& name)
{
    for (const Labelled& row : kLabels) {
        const wxString element = wxString::FromAscii(row.element);
        const wxString key = row.key ? wxString::FromAscii(row.key) : element;
        // Empty strings are skipped on both sides, so an empty name never matches and gets "".
        if ((!element.empty() && name.IsSameAs(element, false))
            || (!key.empty() && name.IsSameAs(key, false)))
            return wxGetTranslation(wxString::FromAscii(row.label));
    }
    return wxString();
}

// Gives one key per table row, in table order, so the count equals the number of kLabels rows.
std::vector<wxString> LabelledSettingKeys()
{
    std::vector<wxString> keys;
    for (const Labelled& row : kLabels) {
        if (row.key) {
            keys.push_back(wxString::FromAscii(row.key));
        } else {
            wxString key = wxString::FromAscii(row.element);
            // For example, "photoboothBW" becomes the preferences key "PhotoboothBW".
            key[0] = wxToupper(key[0]);
            keys.push_back(key);
        }
    }
    return keys;
}

// A text that is no number gives `fallback`, recorded as unreadable. A number is clamped, and a
// change is recorded with the file's own text, so " 0 " for Rows reads "Rows 0 became 1" after
// Note trims it.
int HeldValues::Read(const wxString& name, const wxString& text, int fallback, SettingRange range)
{
    long long value = 0;
    if (!ReadSettingNumber(text, &value)) {
        Unreadable(name, text, wxString::Format(wxS("%d"), fallback));
        return fallback;
    }
    // The clamped int is compared with the long long that was read, so any difference, including
    // one from LLONG_MAX being cut to the range, is noted.
    const int held = range.Clamp(value);
    if (held != value)
        Note(name, text, wxString::Format(wxS("%d"), held));
    return held;
}

// `on` starts as `fallback`, which ReadSettingSwitch leaves untouched for NoneOf, so the fallback
// is both returned and recorded in that case.
bool HeldValues::ReadSwitch(const wxString& name, const wxString& text, bool fallback)
{
    bool on = fallback;
    switch (ReadSettingSwitch(text, &on)) {
    case SwitchText::Meant:
        break;
    case SwitchText::Held:
        // A number other than 0 or 1 is noted as becoming "1", e.g. "Show progress 5 became 1".
        Note(name, text, on ? wxS("1") : wxS("0"));
        break;
    case SwitchText::NoneOf:
        Unreadable(name, text, fallback ? wxS("1") : wxS("0"));
        break;
    }
    return on;
}

// The same clamp as Read, but the "from" side is the number formatted with %lld, because no file
// text exists.
int HeldValues::Hold(const wxString& name, long long value, SettingRange range)
{
    const int held = range.Clamp(value);
    if (held != value)
        Note(name, wxString::Format(wxS("%lld"), value), wxString::Format(wxS("%d"), held));
    return held;
}

void HeldValues::Note(const wxString& name, const wxString& from, const wxString& to)
{
    // Note trims the text it shows. Unreadable and NotInstalled instead show their text inside
    // quotes.
    wxString shown = from;
    shown.Trim(true).Trim(false);
    m_held.push_back(wxString::Format(_("%s %s became %s"), Shown(name), shown, to));
}

void HeldValues::Unreadable(const wxString& name, const wxString& text, const wxString& kept)
{
    m_unreadable.push_back(wxString::Format(_("%s \"%s\" became %s"), Shown(name), text, kept));
}

void HeldValues::NotInstalled(const wxString& name, const wxString& text, const wxString& became)
{
    m_notInstalled.push_back(wxString::Format(_("%s \"%s\" became %s"), Shown(name), text, became));
}

// Only the setting's name is recorded, not the cut text. The length counts wxString characters,
// and the text is cut in place for the caller.
void HeldValues::Shorten(const wxString& name, wxString& text)
{
    if (text.length() <= static_cast<size_t>(BoothRange::kMaxScreenTextLength))
        return;
    text.Truncate(static_cast<size_t>(BoothRange::kMaxScreenTextLength));
    m_shortened.push_back(Shown(name));
}

// Each non-empty list adds one sentence, always in the order held, unreadable, not installed,
// shortened, separated by single spaces. With most = kOnTheKiosk and three held entries, the first
// part reads "Out of range in p: A, B and 1 more."
wxString HeldValues::Text(const wxString& path, size_t most) const
{
    wxString text;
    const auto add = [&text](const wxString& part) {
        if (!text.empty())
            text += wxS(" ");
        text += part;
    };
    if (!m_held.empty())
        add(wxString::Format(_("Out of range in %s: %s."), path, Joined(m_held, most)));
    if (!m_unreadable.empty())
        add(wxString::Format(_("Not readable in %s: %s."), path, Joined(m_unreadable, most)));
    if (!m_notInstalled.empty())
        add(wxString::Format(_("Not installed on this computer, named in %s: %s."), path,
                             Joined(m_notInstalled, most)));
    if (!m_shortened.empty())
        add(wxString::Format(_("Longer than %d characters in %s, shortened: %s."),
                             BoothRange::kMaxScreenTextLength, path, Joined(m_shortened, most)));
    return text;
}

bool FontFromDescription(const wxString& text, wxFont& font, const wxString& name, HeldValues* held)
{
    wxString body = text;
    body.Trim(true);
    // The size is the last space-separated word after trailing blanks are removed. A text with no
    // space is taken whole as the size, with an empty head.
    const size_t blank = body.find_last_of(' ');
    wxString size = blank == wxString::npos ? body : body.substr(blank + 1);
    const wxString head = blank == wxString::npos ? wxString() : body.substr(0, blank + 1);
    wxString unit;
    if (size.EndsWith(wxS("px"))) {
        size.RemoveLast(2);
        unit = wxS("px");
    }
    // The toolkit makes some font of any text; a description of its own ends
    // in the size, which tells it from a damaged text.
    double value = 0;
    // ToCDouble reads in the C locale, so "12.5" is accepted whatever the user's locale. NaN,
    // infinities, zero and negative sizes all answer false.
    if (!size.ToCDouble(&value) || !std::isfinite(value) || value <= 0)
        return false;
    const SettingRange range = BoothRange::kFontPointSize;
    // The size is clamped as a double. The description is rebuilt only when clamping changed it,
    // e.g. "Serif Bold 500px" above the range's max becomes "Serif Bold " + max + "px"; otherwise
    // the trimmed text is parsed as it stands.
    const double kept = value < range.min ? range.min : (value > range.max ? range.max : value);
    wxFont read;
    const wxString described = kept == value ? body : head + wxString::FromCDouble(kept) + unit;
    // A text the toolkit cannot parse, or a font whose point size reads as 0 or less, fails here.
    // After this, HoldFontFace records a replaced face, and the size note is written only when no
    // face was recorded, so each font is named once.
    if (!read.SetNativeFontInfo(described) || !read.IsOk() || read.GetPointSize() <= 0)
        return false;
    // A face replaced is told with the whole font, its held size in it.
    if (!HoldFontFace(read, DescribedFamily(body), name, text, held) && held && kept != value)
        held->Note(name, size + unit, wxString::FromCDouble(kept) + unit);
    // `font` is assigned only on this path, so every false answer above leaves the caller's font
    // as it was.
    font = read;
    return true;
}

wxString DescribedFamily(const wxString& text)
{
    // The words a description may hold after its family (style, weight,
    // stretch, variant, gravity), as the toolkit reads them.
    static const char* const kStyleWords[] = {
        "normal", "roman", "oblique", "italic", "small-caps", "thin", "ultra-light", "extra-light",
        "light", "semi-light", "demi-light", "book", "regular", "medium", "semi-bold", "demi-bold",
        "bold", "ultra-bold", "extra-bold", "heavy", "black", "ultra-heavy", "extra-heavy",
        "ultra-condensed", "extra-condensed", "condensed", "semi-condensed", "semi-expanded",
        "expanded", "extra-expanded", "ultra-expanded", "not-rotated", "south", "upside-down",
        "north", "rotated-left", "east", "rotated-right", "west"};
    // wxSplit with '\0' as its escape treats backslashes as plain text. Doubled spaces give empty
    // words, which the loop below drops together with the style words.
    wxArrayString words = wxSplit(wxString(text).Trim(true).Trim(false), ' ', '\0');
    // The last word is the size.
    if (!words.empty())
        words.pop_back();
    // Style words are stripped from the end only, so "DejaVu Sans Bold Italic 12" loses "12",
    // "Italic" and "Bold" and leaves "DejaVu Sans".
    while (!words.empty()) {
        const wxString last = words.back().Lower();
        bool style = last.empty();
        for (const char* word : kStyleWords)
            style = style || last == wxString::FromAscii(word);
        if (!style)
            break;
        words.pop_back();
    }
    // A description may list several families separated by commas, and only the first is kept:
    // "Sans,Serif 12" gives "Sans".
    wxString family = wxJoin(words, ' ', '\0');
    family = family.BeforeFirst(',');
    return family.Trim(true).Trim(false);
}

// There are three outcomes. If the face the toolkit chose equals `asked` (ignoring case) and is
// installed, nothing is recorded and the answer is false. If it equals `asked` but is not
// installed, the face is set to "Sans". If it differs, the toolkit has already substituted a face.
// Both of the last two are recorded as not installed and answer true, even when `held` is null.
bool HoldFontFace(wxFont& font, const wxString& asked, const wxString& name, const wxString& text,
                  HeldValues* held)
{
    if (!font.IsOk() || asked.empty())
        return false;
    if (font.GetFaceName().IsSameAs(asked, false)) {
        // wxFontEnumerator::IsValidFacename checks the name against the faces installed on this
        // system.
        if (wxFontEnumerator::IsValidFacename(asked))
            return false;
        // Kept by name, drawn in the toolkit's sans face.
        font.SetFaceName(wxS("Sans"));
    }
    if (held) {
        wxString shown = text;
        shown.Trim(true).Trim(false);
        // The text was read; it is the face that this computer lacks.
        held->NotInstalled(name, shown, FontDescriptionShown(font));
    }
    return true;
}

// Unlike FontFromDescription, this clamps a font that is already built; the record holds the old
// and new point sizes as plain numbers.
void HoldFontSize(wxFont& font, const wxString& name, HeldValues* held)
{
    if (!font.IsOk())
        return;
    const int size = font.GetPointSize();
    const int kept = BoothRange::kFontPointSize.Clamp(size);
    if (kept == size)
        return;
    font.SetPointSize(kept);
    if (held)
        held->Note(name, wxString::Format(wxS("%d"), size), wxString::Format(wxS("%d"), kept));
}

wxString FontDescriptionShown(const wxFont& font)
{
    // An invalid font is shown as "", so a note about it names no font.
    return font.IsOk() ? font.GetNativeFontInfoUserDesc() : wxString();
}

namespace {

// The order left, top, right, bottom matches EdgeTexts::edge and the arrays in EdgeNumbers,
// TellEdges and TextsOf.
const char* const kEdgeNames[4] = {"Left", "Top", "Right", "Bottom"};

// The custom layout dialog and the touchscreen dialog list their boxes and
// areas in rows, one to ten.
wxString BoxName(int n)
{
    return wxString::Format(_("Photobooth Custom Layout row %d"), n);
}

wxString AreaName(int n)
{
    return wxString::Format(_("Touchscreen Settings row %d"), n);
}

// The field is translated on its own and appended after the owner, e.g. "Photobooth Custom Layout
// row 3" + " " + "Left".
wxString Field(const wxString& owner, const char* field)
{
    return owner + wxS(" ") + wxGetTranslation(wxString::FromAscii(field));
}

// Each edge as a number: the file's number, 0 for a missing edge, and 0
// (told) for a text that is none.
void EdgeNumbers(const wxString& owner, const EdgeTexts& edges, long long numbers[4],
                 HeldValues& held)
{
    for (int i = 0; i < 4; ++i) {
        // Set to 0 before reading because ReadSettingNumber leaves its output untouched on
        // failure; an unreadable edge therefore stays 0, and a missing edge is 0 with no record.
        numbers[i] = 0;
        if (!edges.edge[i].empty() && !ReadSettingNumber(edges.edge[i], &numbers[i]))
            held.Unreadable(Field(owner, kEdgeNames[i]), edges.edge[i], wxS("0"));
    }
}

// Tells each edge that the held rectangle moved, with the file's text.
void TellEdges(const wxString& owner, const EdgeTexts& edges, const long long numbers[4],
               const wxRect& rect, HeldValues& held)
{
    // The right and bottom edges are summed in long long so that x + width cannot overflow int
    // before the comparison.
    const long long got[4] = {rect.x, rect.y, (long long)(rect.x) + rect.width,
                              (long long)(rect.y) + rect.height};
    for (int i = 0; i < 4; ++i) {
        // Only edges that differ from what was read are noted. A missing edge read as 0 that stays
        // 0 is not noted.
        if (got[i] == numbers[i])
            continue;
        held.Note(Field(owner, kEdgeNames[i]), edges.edge[i], wxString::Format(wxS("%lld"), got[i]));
    }
}

// Formats numbers already in memory as decimal texts, so the overloads taking numbers share the
// text path; ReadSettingNumber reads each one back exactly.
EdgeTexts TextsOf(long long left, long long top, long long right, long long bottom)
{
    EdgeTexts edges;
    const long long numbers[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        edges.edge[i] = wxString::Format(wxS("%lld"), numbers[i]);
    return edges;
}

}  // namespace

wxString LayoutBoxFieldName(int n, const char* field)
{
    return Field(BoxName(n), field);
}

wxString TouchAreaFieldName(int n, const char* field)
{
    return Field(AreaName(n), field);
}

int HoldLayoutImage(int n, const wxString& text, int photos, HeldValues& held)
{
    // A missing field means no photo and is not recorded.
    if (text.empty())
        return 0;
    long long image = 0;
    if (!ReadSettingNumber(text, &image)) {
        held.Unreadable(LayoutBoxFieldName(n, "Image"), text, wxS("0"));
        return 0;
    }
    // 0 is allowed as "no photo", and 1 through `photos` are allowed as photos. With photos 4, "5"
    // is noted as "Image 5 became 0" rather than clamped to 4.
    if (image >= 0 && image <= photos)
        return static_cast<int>(image);
    held.Note(LayoutBoxFieldName(n, "Image"), text, wxS("0"));
    return 0;
}

wxRect HoldLayoutBox(int n, const EdgeTexts& edges, HeldValues& held)
{
    long long e[4];
    EdgeNumbers(BoxName(n), edges, e, held);
    // Position and size are clamped separately, and the width comes from the raw edges. A box
    // whose left is raised keeps its width, so its right edge shifts with it, and TellEdges
    // records both Left and Right.
    const int x = BoothRange::kLayoutBoxPosition.Clamp(e[0]);
    const int y = BoothRange::kLayoutBoxPosition.Clamp(e[1]);
    const int width = BoothRange::kLayoutBoxSize.Clamp(e[2] - e[0]);
    const int height = BoothRange::kLayoutBoxSize.Clamp(e[3] - e[1]);
    const wxRect rect(x, y, width, height);
    TellEdges(BoxName(n), edges, e, rect, held);
    return rect;
}

wxRect HoldLayoutBox(int n, long long left, long long top, long long right, long long bottom,
                     HeldValues& held)
{
    return HoldLayoutBox(n, TextsOf(left, top, right, bottom), held);
}

// Unlike a layout box, each edge is clamped on its own and the size is taken from the clamped
// edges, so the right and bottom edges stay within kTouchAreaEdge.
wxRect HoldTouchArea(int n, const EdgeTexts& edges, HeldValues& held)
{
    long long e[4];
    EdgeNumbers(AreaName(n), edges, e, held);
    const SettingRange edge = BoothRange::kTouchAreaEdge;
    const int x = edge.Clamp(e[0]);
    const int y = edge.Clamp(e[1]);
    const wxRect rect(x, y, edge.Clamp(e[2]) - x, edge.Clamp(e[3]) - y);
    TellEdges(AreaName(n), edges, e, rect, held);
    return rect;
}

wxRect HoldTouchArea(int n, long long left, long long top, long long right, long long bottom,
                     HeldValues& held)
{
    return HoldTouchArea(n, TextsOf(left, top, right, bottom), held);
}

int HoldTouchAction(int n, const wxString& text, HeldValues& held)
{
    const wxString name = Field(AreaName(n), "Action");
    long long code = 0;
    // A file without the action gives an area that does nothing.
    if (text.empty())
        return 0;
    if (!ReadSettingNumber(text, &code)) {
        held.Unreadable(name, text, wxS("0"));
        return 0;
    }
    // Holds only tests membership and does not clamp, so an unknown action code becomes 0 (no
    // action) rather than the nearest valid code.
    if (BoothRange::kTouchAction.Holds(code))
        return static_cast<int>(code);
    held.Note(name, text, wxS("0"));
    return 0;
}
