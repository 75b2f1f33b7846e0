// The event with which the green-screen settings dialog hands every change
// of its sliders and check boxes to the full-screen window.
#pragma once

#include <wx/event.h>

// A wxCommandEvent, id 0, whose integer packs the five live values: the
// third level in bits 0-7, the threshold in 8-15, the red level in 16-23,
// keying on in bit 24 and blue-screen mode in bit 25.
wxDECLARE_EVENT(WM_GS_SETTINGS, wxCommandEvent);
