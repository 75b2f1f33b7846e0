#include "photobooth_settings/photobooth_settings.h"

#include <wx/filename.h>
#include <wx/intl.h>

PhotoboothSettings::PhotoboothSettings()
    : m_photoboothImageDir(wxFileName::GetHomeDir() + _("/PhotoboothImages")),
      m_photoboothMsg(_("Taking photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@ secs"))
{
}
