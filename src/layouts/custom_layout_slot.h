// One box of the custom print layout, and the ids of the preset layouts.
#pragma once

#include <wx/gdicmn.h>

#include <array>

struct CustomLayoutSlot {
    // Photo of the sequence placed in the box, 1..N; 0 = box not used.
    int m_image = 0;
    // The box in printer pixels before turning.
    wxRect m_rect;
    // Turn of the photo in tenths of a degree.
    int m_rotation = 0;
};

// The ten boxes every holder of a custom layout keeps.
using CustomLayoutSlots = std::array<CustomLayoutSlot, 10>;

// Value of CPresetLayoutsDlg::ms_presetLayout.
enum PresetLayoutId {
    PRESET_DOUBLE_STRIP_OF_4 = 0,
    PRESET_SINGLE_STRIP_OF_4 = 1,
    PRESET_1_LARGE_3_SMALL = 2,
    PRESET_2_ROWS_OF_2 = 3
};
