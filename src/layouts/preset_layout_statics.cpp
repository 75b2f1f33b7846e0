/*
 * Defines the shared preset layout settings and gives them their start values (50 printer pixels
 * for each margin and the spacing, and the double strip of 4), both when the program loads and on
 * each SetDefaults call.
 */
#include "layouts/preset_layout_statics.h"

#include "layouts/custom_layout_slot.h"

int PresetLayoutsStatics::ms_presetLayoutTopMargin;
int PresetLayoutsStatics::ms_presetLayoutBottomMargin;
int PresetLayoutsStatics::ms_presetLayoutLeftMargin;
int PresetLayoutsStatics::ms_presetLayoutRightMargin;
int PresetLayoutsStatics::ms_presetLayoutSpacing;
int PresetLayoutsStatics::ms_presetLayout;

void PresetLayoutsStatics::SetDefaults()
{
    ms_presetLayoutTopMargin = 50;
    ms_presetLayoutBottomMargin = 50;
    ms_presetLayoutLeftMargin = 50;
    ms_presetLayoutRightMargin = 50;
    ms_presetLayoutSpacing = 50;
    ms_presetLayout = PRESET_DOUBLE_STRIP_OF_4;
}

namespace {
// The program-load values are the defaults, so they are written in one place.
[[maybe_unused]] const bool s_presetStaticsLoaded = (PresetLayoutsStatics::SetDefaults(), true);
}  // namespace
