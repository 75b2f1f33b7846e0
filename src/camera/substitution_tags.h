// Substitution tags: the values of one image ("%Y", "%V", "{comment}", ...)
// that download folders, file-name prefixes and photobooth captions may hold.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <ctime>

class Exif;
struct HostSnapshot;

// Tag text to replacement text; keys compare exactly, case included.
WX_DECLARE_STRING_HASH_MAP(wxString, MyStringMap);

// The names of a camera model that the model tags offer, derived from the
// model text of an image ("Canon EOS-1D Mark IV").
struct ModelNames {
    wxString cleaned;     // "%V", "%T2": doubled "_" and blanks reduced, trimmed
    wxString fromDigit;   // "%T": from the word holding the first digit
    wxString afterDash;   // "%v", "%T1": "%T" after the "-" before its first digit
    wxString firstWord;   // "%T3"
    wxString firstWordAfterDash;  // "%T4"
    wxString lastDigitWord;       // "%T5"
    wxString lastDigitWordAfterDash;  // "%T6"
};
ModelNames MakeModelNames(const wxString& model);

// Sets the 52 tags of one image in `tags` (other entries stay). `host` is the
// owning window's settings (comment and photobooth folder); without one
// those tags are empty. `now` gives "%1" to "%9" and "%n"; the capture tags
// come from the record's capture time. Values are the raw texts: a caller
// that builds paths from them makes them safe itself. Any thread.
void BuildTags(const Exif& record, MyStringMap& tags, const HostSnapshot* host, time_t now);

// The last folder of the photobooth folder, the value of "{photoboothSubdir}"
// in downloads and in the preferences example alike: white space at the end
// and one trailing "/" are dropped, then what follows the last "/" is kept
// (the whole text when there is none).
wxString PhotoboothSubdirName(const wxString& photoboothImageDir);

// One of the ASCII digits "0" to "9"; the digits of other scripts are not
// numbers in a tag or a file number.
bool IsDigit(wxUniChar c);

// Whether the tag's value is a date or time of the clock (capture or current)
// rather than text that came from the camera or the user.
bool IsClockTag(const wxString& tag);

// Replaces the map's tags in `text` in one pass from the start: at each
// position the longest tag that begins there is replaced, so that "%T1" is
// never read as "%T" followed by "1". Text that a value puts in is never
// scanned again, so a value holding tag text ("%Y", "%e") keeps it as it is.
// Empty keys are ignored.
void DoSubstitutions(const MyStringMap& tags, wxString& text);

// Position of the first tag of the map in `text` (as DoSubstitutions finds
// them), or wxString::npos when it holds none.
size_t FindFirstTag(const MyStringMap& tags, const wxString& text);
