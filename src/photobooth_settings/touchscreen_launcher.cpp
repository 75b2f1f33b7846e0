// The settings dialog's way to the touchscreen areas dialog.
#include "photobooth_settings/photobooth_settings_dlg.h"

#include "touchscreen/touchscreen_settings_dlg.h"

bool EditTouchscreenAreas(wxWindow* parent, TouchAreas& areas)
{
    return RunTouchscreenSettingsDlg(parent, areas) == wxID_OK;
}
