// The two photobooth choices held as int settings.
#pragma once

// What becomes of a composed page (m_photoboothOutput).
enum PhotoboothOutput {
    OUTPUT_PRINT_ONLY = 0,
    OUTPUT_PRINT_AND_SAVE_JPEG = 1,
    OUTPUT_JPEG_ONLY = 2,
    OUTPUT_NONE = 3
};

// How mouse or touch starts a sequence (m_photoboothUseMouseToTrigger).
enum PhotoboothTrigger {
    TRIGGER_KEYBOARD_ONLY = 0,
    TRIGGER_CLICK_ANYWHERE = 1,
    TRIGGER_CLICK_RIGHT_BW = 2,
    TRIGGER_CLICK_TOP_LEFT = 3,
    TRIGGER_TOP_LEFT_COLOR_BOTTOM_BW = 4,
    TRIGGER_TOUCHSCREEN = 5
};
