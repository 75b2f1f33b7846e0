// The settings dialog's way to the touchscreen areas dialog.
#include "photobooth_settings/photobooth_settings_dlg.h"

// The touchscreen areas dialog is not part of the program yet: the button
// opens nothing and the areas stay as they are.
bool EditTouchscreenAreas(wxWindow* /*parent*/, TouchAreas& /*areas*/)
{
    return false;
}
