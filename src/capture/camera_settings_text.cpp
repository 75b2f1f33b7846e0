/*
 * Pure helpers for the camera settings dialog: cutting texts to the camera's limit, composing the
 * two OK message boxes from labels and stored forms, and converting the camera's clock record to
 * the C library's calendar time for display.
 */
#include "capture/camera_settings_text.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

const size_t kClockTextChars = 1024;

// A field of the camera's clock record as a C library field; the record
// comes from the camera, so any 32-bit value may arrive.
int ClockField(EdsUInt32 value, int offset)
{
    // Subtracted as long long so the unsigned value cannot wrap: a year of 0 gives -1900, and
    // 4294967295 is clamped to INT_MAX.
    const long long field = static_cast<long long>(value) - offset;
    return static_cast<int>(std::min<long long>(field, INT_MAX));
}

}  // namespace

wxString CameraTextField(const wxString& text)
{
    return text.Left(kCameraTextMaxChars);
}

wxString StoredFormMessage(const std::vector<CameraTextEntry>& entries)
{
    wxString changed;
    for (const CameraTextEntry& entry : entries) {
        // Only the entries whose stored form differs from the typed text are listed, each on its
        // own line.
        if (entry.stored != entry.typed)
            changed += "\n" + entry.label + _(": ") + entry.stored;
    }
    if (changed.empty())
        return wxString();
    return _("The camera stores only plain letters, digits and signs (ASCII) in these texts, at most 31 of "
             "them. It will keep:") +
           "\n" + changed + "\n\n" + _("Press OK again to store the texts as shown, or change them.");
}

wxString RefusedTextsMessage(const std::vector<wxString>& labels)
{
    if (labels.empty())
        return wxString();
    wxString names;
    for (const wxString& label : labels)
        names += (names.empty() ? wxString() : wxString(_(", "))) + label;
    return _("The camera did not store these texts: ") + names + _(". This camera may not have them.");
}

wxString FormatClockTime(const std::tm& when)
{
    wchar_t buffer[kClockTextChars];
    const wxString format = _("%c");
    // wcsftime returns 0 when the text would not fit, which gives an empty string.
    const size_t length = std::wcsftime(buffer, kClockTextChars, format.wc_str(), &when);
    return wxString(buffer, length);
}

bool CameraClockToLocalTime(const EdsTime& time, std::tm& local)
{
    std::tm t{};
    t.tm_year = ClockField(time.year, 1900);
    t.tm_mon = ClockField(time.month, 1);
    t.tm_mday = ClockField(time.day, 0);
    t.tm_hour = ClockField(time.hour, 0);
    t.tm_min = ClockField(time.minute, 0);
    t.tm_sec = ClockField(time.second, 0);
    // -1 lets mktime decide daylight saving. mktime also normalises out-of-range fields: e.g. a
    // camera month of 13 (tm_mon 12) becomes January of the next year.
    t.tm_isdst = -1;
    if (std::mktime(&t) == static_cast<time_t>(-1))
        return false;
    local = t;
    return true;
}
