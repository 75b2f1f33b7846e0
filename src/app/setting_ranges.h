// The ranges of the controls that edit the photobooth's numbers. The dialogs
// build their controls from these, and the preferences and profile readers hold
// every value they read to them, so no file gives the booth a value that the
// operator could not have set.
//
// A value outside its range becomes the nearer bound (Clamp), in both readers,
// and a text that is no number (ReadSettingNumber) keeps the value the setting
// had; either is told (HeldValues).
#pragma once

struct SettingRange {
    int min;
    int max;

    constexpr bool Holds(long long value) const { return value >= min && value <= max; }
    constexpr int Clamp(long long value) const
    {
        return value < min ? min : (value > max ? max : static_cast<int>(value));
    }
};

namespace BoothRange {

// Settings dialog.
inline constexpr SettingRange kNumberOfImages{1, 20};
inline constexpr SettingRange kFirstInterval{1, 100};  // seconds
inline constexpr SettingRange kInterval{1, 100};       // seconds
inline constexpr SettingRange kPreviewTime{0, 100};    // seconds, 0 = no preview
inline constexpr SettingRange kMinProcessingDuration{0, 100};  // seconds
inline constexpr SettingRange kEvfMaxHeight{50, 1000};         // pixels
inline constexpr SettingRange kRows{1, 20};
inline constexpr SettingRange kColumns{1, 20};
inline constexpr SettingRange kBorderInMM{0, 100};
inline constexpr SettingRange kPrintCopies{1, 9};
inline constexpr SettingRange kSharpeningAmount{1, 100};
// The start and output choices' indexes.
inline constexpr SettingRange kUseMouseToTrigger{0, 5};
inline constexpr SettingRange kOutput{0, 3};

// Output settings dialog: the preview's place in pixels (0 = automatic) and
// the confirmation's timeout in seconds.
inline constexpr SettingRange kPrintPreviewPlace{0, 2000};
inline constexpr SettingRange kPrintPreviewTimeout{0, 600};

// Captions dialog.
inline constexpr SettingRange kCaptionOffset{0, 200};  // mm
inline constexpr SettingRange kCaptionAngle{-180, 359};

// The full-screen window's crop keys: pixels cut from each side of live view.
inline constexpr SettingRange kEvfCrop{0, 250};

// The live view's frame interval in milliseconds, for the live-view window
// and the booth's alike: faster than 50 starves the windows, slower than a
// frame a second is no live picture.
inline constexpr SettingRange kEvfInterval{50, 1000};

// The font pickers of the countdown text and the captions: point sizes.
inline constexpr SettingRange kFontPointSize{1, 100};

// Green-screen dialog: the threshold and the two levels as they travel.
inline constexpr SettingRange kGreenscreenLevel{0, 255};

// Preset layouts dialog: the margins and the spacing in printer pixels.
inline constexpr SettingRange kPresetLayoutMargin{0, 10000};
inline constexpr SettingRange kPresetLayoutSpacing{0, 10000};
// The preset chosen: PresetLayoutId 0 to 3.
inline constexpr SettingRange kPresetLayout{0, 3};

// Profiles dialog: the default profile, 0 none or a slot 1 to 8.
inline constexpr SettingRange kDefaultProfile{0, 8};

// Custom layout editor: a box's left and top edges and its width and height
// in printer pixels (a 1200 dpi A3 page is 19843 pixels long), and its turn
// in tenths of a degree (the editor shows whole degrees, -360 to 360).
inline constexpr SettingRange kLayoutBoxPosition{-20000, 20000};
inline constexpr SettingRange kLayoutBoxSize{0, 20000};
inline constexpr SettingRange kLayoutBoxRotation{-3600, 3600};

// Touchscreen dialog: an area's edges in display pixels, and the codes of its
// action list (touchscreen/touch_action.h); any other code is "No action".
inline constexpr SettingRange kTouchAreaEdge{0, 20000};
inline constexpr SettingRange kTouchAction{0, 23};

// The captions and the screen texts: no page or screen shows more characters
// than this, and a longer text only costs time at every page and countdown.
inline constexpr int kMaxScreenTextLength = 4096;

}  // namespace BoothRange
