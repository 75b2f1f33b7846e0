// One touchscreen area of the full-screen window.
#pragma once

#include <wx/gdicmn.h>

#include <array>

struct TouchArea {
    // TouchAction code; 0 = the area does nothing.
    int m_action = 0;
    // Screen pixels of the full-screen window.
    wxRect m_rect;
};

// The ten areas every holder keeps.
using TouchAreas = std::array<TouchArea, 10>;
