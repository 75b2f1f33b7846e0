// The touch action codes shared by the touch-area editor, the full-screen
// window and the print confirmation screen. Codes are stored in preferences
// and profile files: never renumber them.
#pragma once

enum TouchAction {
    TOUCH_NO_ACTION = 0,
    TOUCH_START_PHOTOBOOTH = 1,
    TOUCH_BW_START = 2,
    TOUCH_COLOR_START = 3,
    TOUCH_SELECT_BW = 4,
    TOUCH_SELECT_COLOR = 5,
    TOUCH_COPIES_1 = 6,
    TOUCH_COPIES_2 = 7,
    TOUCH_COPIES_3 = 8,
    TOUCH_COPIES_4 = 9,
    TOUCH_COPIES_5 = 10,
    TOUCH_INCREASE_PRINTS = 11,
    TOUCH_DECREASE_PRINTS = 12,
    TOUCH_SELECT_PROFILE_1 = 13,
    TOUCH_SELECT_PROFILE_2 = 14,
    TOUCH_SELECT_PROFILE_3 = 15,
    TOUCH_SELECT_PROFILE_4 = 16,
    TOUCH_SELECT_PROFILE_5 = 17,
    TOUCH_SELECT_PROFILE_6 = 18,
    TOUCH_SELECT_PROFILE_7 = 19,
    TOUCH_SELECT_PROFILE_8 = 20,
    TOUCH_REPRINT = 21,
    TOUCH_CONFIRM_PRINTING = 22,
    TOUCH_CANCEL_PRINTING = 23
};
