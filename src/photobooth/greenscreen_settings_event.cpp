/*
 * Defines the event type that carries the packed green-screen settings.
 */
#include "photobooth/greenscreen_settings_event.h"

wxDEFINE_EVENT(WM_GS_SETTINGS, wxCommandEvent);
