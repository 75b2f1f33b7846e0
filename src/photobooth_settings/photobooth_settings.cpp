/*
 * Builds the default settings and moves one caption's eight values between the paired members of
 * PhotoboothSettings and a PhotoboothCaption record. Both helpers tie their members into tuples of
 * references, so a single tuple assignment copies all eight fields at once.
 */
#include "photobooth_settings/photobooth_settings.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <tuple>

PhotoboothSettings::PhotoboothSettings()
    : m_photoboothImageDir(wxFileName::GetHomeDir() + _("/PhotoboothImages")),
      m_photoboothMsg(_("Taking photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@ secs"))
{
}

namespace {

// The members of one caption, so that reading and writing the record name
// each pair once.
template <class Settings>
auto CaptionMembers(Settings& s, int caption)
{
    // Any caption number but 1 picks the second caption; each conditional yields a reference, so
    // the tuple refers into the settings object itself, const when the settings are const.
    const bool first = caption == 1;
    return std::tie(first ? s.m_photoboothCaption1Text : s.m_photoboothCaption2Text,
                    first ? s.m_photoboothCaption1Colour : s.m_photoboothCaption2Colour,
                    first ? s.m_photoboothCaption1Font : s.m_photoboothCaption2Font,
                    first ? s.m_photoboothCaption1Enable : s.m_photoboothCaption2Enable,
                    first ? s.m_photoboothCaption1LeftOffset : s.m_photoboothCaption2LeftOffset,
                    first ? s.m_photoboothCaption1TopOffset : s.m_photoboothCaption2TopOffset,
                    first ? s.m_photoboothCaption1Center : s.m_photoboothCaption2Center,
                    first ? s.m_photoboothCaption1Angle : s.m_photoboothCaption2Angle);
}

auto RecordMembers(PhotoboothCaption& c)
{
    // Must list the fields in the same order as CaptionMembers, because tuple assignment pairs
    // them by position.
    return std::tie(c.m_text, c.m_colour, c.m_font, c.m_enable, c.m_leftOffset, c.m_topOffset,
                    c.m_center, c.m_angle);
}

}  // namespace

PhotoboothCaption GetPhotoboothCaption(const PhotoboothSettings& settings, int caption)
{
    PhotoboothCaption record;
    RecordMembers(record) = CaptionMembers(settings, caption);
    return record;
}

void SetPhotoboothCaption(PhotoboothSettings& settings, int caption, const PhotoboothCaption& value)
{
    // A copy, since RecordMembers takes a non-const reference; its eight fields are then assigned
    // through the tuple into the chosen caption's members.
    PhotoboothCaption record = value;
    CaptionMembers(settings, caption) = RecordMembers(record);
}
