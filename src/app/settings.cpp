/*
 * Gives the settings their defaults: the constructor fills the fonts, texts and folders, which
 * need the toolkit or the home directory, and SetDefaults resets every member and the
 * preset-layout statics.
 */
#include "app/settings.h"

#include "layouts/preset_layout_statics.h"

#include <wx/filename.h>
#include <wx/intl.h>

wxFont DefaultSettingsFont()
{
    return wxFont(wxFontInfo(24));
}

CalvexaSettings::CalvexaSettings()
    : m_photoboothImageDir(wxFileName::GetHomeDir() + _("/PhotoboothImages")),
      m_photoboothMsg(_("Taking photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@ secs")),
      m_photoboothMsgFont(DefaultSettingsFont()),
      m_photoboothCaption1Font(DefaultSettingsFont()),
      m_photoboothCaption2Font(DefaultSettingsFont()),
      m_directory(wxFileName::GetHomeDir() + _("/Calvexa"))
{
}

void CalvexaSettings::SetDefaults()
{
    *this = CalvexaSettings();
    PresetLayoutsStatics::SetDefaults();
}
