// The ranges of the controls that edit the photobooth's numbers. The dialogs
// build their controls from these, and the preferences and profile readers hold
// every value they read to them, so no file gives the booth a value that the
// operator could not have set.
#pragma once

struct SettingRange {
    int min;
    int max;

    constexpr bool Holds(int value) const { return value >= min && value <= max; }
    constexpr int Clamp(int value) const
    {
        return value < min ? min : (value > max ? max : value);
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

}  // namespace BoothRange
