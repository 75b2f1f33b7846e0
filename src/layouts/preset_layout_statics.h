// Settings of the preset print layouts: one set for the whole program, kept
// in the preferences file. The preset layouts dialog class derives from this
// holder, so they read as CPresetLayoutsDlg::ms_... everywhere.
#pragma once

struct PresetLayoutsStatics {
    // Margins and spacing in printer pixels.
    static int ms_presetLayoutTopMargin;
    static int ms_presetLayoutBottomMargin;
    static int ms_presetLayoutLeftMargin;
    static int ms_presetLayoutRightMargin;
    static int ms_presetLayoutSpacing;
    // The chosen PresetLayoutId.
    static int ms_presetLayout;

    // Puts back the values the program starts with; start-up does this
    // before the preferences are read. GUI thread.
    static void SetDefaults();
};
