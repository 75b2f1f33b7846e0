/*
 * Defines the table of photobooth profile values and walks it in three ways. Each row pairs a
 * PhotoboothSettings member with its element name, the place where the main window keeps the live
 * value (a member of CalvexaSettings or a run-time global or static), and a rule with bounds.
 * PhotoboothSettingsOf copies the live values into a holder, ApplyPhotoboothSettings writes them
 * back, and ClampPhotoboothSettings holds each value to its row's rule and records every change in
 * HeldValues. Every walk unpacks a row through VisitRow or std::visit and reaches the live side
 * through the Live overloads. The layout slots and touch areas have no rows, so each walk handles
 * them after the table.
 */
#include "photobooth_settings/profile_bindings.h"

#include "app/held_values.h"
#include "app/setting_ranges.h"
#include "app/settings.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"

#include <wx/intl.h>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

using P = PhotoboothSettings;
using S = CalvexaSettings;

// Same<T>::type puts the live parameter in a non-deduced context. T is therefore deduced only from
// the PhotoboothSettings member, and the live pointer must convert to T S::* or T*. A row pairing
// an int field with a bool live place fails to compile instead of being silently skipped.
template <class T>
struct Same {
    using type = T;
};

// The live side must have the holder's type, so a row cannot pair an int
// member with a bool setting.
template <class T>
PhotoboothBinding Bind(const char* element, T P::*field, typename Same<T S::*>::type live)
{
    // Only element, field and live are set here. The rule stays None and min and max stay INT_MIN
    // and INT_MAX, so a plain Bind row has no bounds to hold.
    return PhotoboothBinding{element, field, live};
}

// This overload is for live values that are not members of the window: a pointer to a photobooth
// global such as gs_photoboothPrintPreviewX, or to a ConfirmPrintingStatics static.
template <class T>
PhotoboothBinding Bind(const char* element, T P::*field, typename Same<T*>::type live)
{
    return PhotoboothBinding{element, field, live};
}

// Bind<int> is named explicitly, so the field must be an int member. The rule defaults to Range.
// The photoboothFirstInterval row passes FirstInterval here, so it keeps its bounds while the
// reader treats its order and its fallback specially.
template <class Live>
PhotoboothBinding Ranged(const char* element, int P::*field, Live live, SettingRange range,
                         ProfileRule rule = ProfileRule::Range)
{
    PhotoboothBinding row = Bind<int>(element, field, live);
    row.rule = rule;
    row.min = range.min;
    row.max = range.max;
    return row;
}

// Ruled sets a rule but leaves the bounds at the full int range. The photoboothPrintPreviewRotate
// row uses it because ClampPhotoboothSettings checks a RightAngle value only against 0, 90, 180
// and 270, not against min and max.
template <class Live>
PhotoboothBinding Ruled(const char* element, int P::*field, Live live, ProfileRule rule)
{
    PhotoboothBinding row = Bind<int>(element, field, live);
    row.rule = rule;
    return row;
}

// Element names are never translated: a file must read the same in every
// language. The ranges are those of the controls that edit the values.
const PhotoboothBinding kBindings[kPhotoboothBindingCount] = {
    Ranged("numberOfPhotoboothImages", &P::m_numberOfPhotoboothImages,
           &S::m_numberOfPhotoboothImages, BoothRange::kNumberOfImages),
    Ranged("photoboothNumberOfColumns", &P::m_photoboothNumberOfColumns,
           &S::m_photoboothNumberOfColumns, BoothRange::kColumns),
    Ranged("photoboothNumberOfRows", &P::m_photoboothNumberOfRows, &S::m_photoboothNumberOfRows,
           BoothRange::kRows),
    Bind<wxString>("photoboothImageDir", &P::m_photoboothImageDir, &S::m_photoboothImageDir),
    Bind<bool>("photoboothRotateToFitPaper", &P::m_photoboothRotateToFitPaper,
               &S::m_photoboothRotateToFitPaper),
    Bind<bool>("photoboothRepeatToFillEmptyCols", &P::m_photoboothRepeatToFillEmptyCols,
               &S::m_photoboothRepeatToFillEmptyCols),
    Bind<bool>("photoboothCropToFit", &P::m_photoboothCropToFit, &S::m_photoboothCropToFit),
    Ranged("photoboothBorderInMM", &P::m_photoboothBorderInMM, &S::m_photoboothBorderInMM,
           BoothRange::kBorderInMM),
    Ranged("photoboothFirstInterval", &P::m_photoboothFirstInterval, &S::m_photoboothFirstInterval,
           BoothRange::kFirstInterval, ProfileRule::FirstInterval),
    Ranged("photoboothInterval", &P::m_photoboothInterval, &S::m_photoboothInterval,
           BoothRange::kInterval),
    Bind<wxColour>("photoboothMsgColour", &P::m_photoboothMsgColour, &S::m_photoboothMsgColour),
    Bind<wxFont>("photoboothMsgFont", &P::m_photoboothMsgFont, &S::m_photoboothMsgFont),
    Bind<wxString>("photoboothMsg", &P::m_photoboothMsg, &S::m_photoboothMsg),
    Ranged("photoboothOutput", &P::m_photoboothOutput, &S::m_photoboothOutput, BoothRange::kOutput),
    Bind<bool>("photoboothConfirmPrinting", &P::m_photoboothConfirmPrinting,
               &S::m_photoboothConfirmPrinting),
    Ranged("photoboothPrintPreviewX", &P::m_photoboothPrintPreviewX, &gs_photoboothPrintPreviewX,
           BoothRange::kPrintPreviewPlace),
    Ranged("photoboothPrintPreviewY", &P::m_photoboothPrintPreviewY, &gs_photoboothPrintPreviewY,
           BoothRange::kPrintPreviewPlace),
    Ranged("photoboothPrintPreviewW", &P::m_photoboothPrintPreviewW, &gs_photoboothPrintPreviewW,
           BoothRange::kPrintPreviewPlace),
    Ranged("photoboothPrintPreviewH", &P::m_photoboothPrintPreviewH, &gs_photoboothPrintPreviewH,
           BoothRange::kPrintPreviewPlace),
    Ruled("photoboothPrintPreviewRotate", &P::m_photoboothPrintPreviewRotate,
          &gs_photoboothPrintPreviewRotate, ProfileRule::RightAngle),
    Ranged("photoboothPrintPreviewTimeout", &P::m_photoboothPrintPreviewTimeout,
           &ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout,
           BoothRange::kPrintPreviewTimeout),
    Bind<bool>("photoboothPrintPreviewTimeoutPrint", &P::m_photoboothPrintPreviewTimeoutPrint,
               &ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeoutPrint),
    Bind<bool>("photoboothEnableLiveView", &P::m_photoboothEnableLiveView,
               &S::m_photoboothEnableLiveView),
    Bind<bool>("photoboothSuppressEvfDuringPrinting", &P::m_photoboothSuppressEvfDuringPrinting,
               &S::m_photoboothSuppressEvfDuringPrinting),
    Bind<bool>("photoboothExternalFlashMode", &P::m_photoboothExternalFlashMode,
               &S::m_photoboothExternalFlashMode),
    Bind<bool>("photoboothMirrorLiveView", &P::m_photoboothMirrorLiveView,
               &S::m_photoboothMirrorLiveView),
    Ranged("photoboothEvfMaxHeight", &P::m_photoboothEvfMaxHeight, &S::m_photoboothEvfMaxHeight,
           BoothRange::kEvfMaxHeight),
    Ranged("photoboothEvfCrop", &P::m_photoboothEvfCrop, &S::m_photoboothEvfCrop,
           BoothRange::kEvfCrop),
    Bind<bool>("startPhotoboothOnConnect", &P::m_startPhotoboothOnConnect,
               &S::m_startPhotoboothOnConnect),
    Bind<bool>("photoboothEnableSharpening", &P::m_photoboothEnableSharpening,
               &S::m_photoboothEnableSharpening),
    Ranged("photoboothSharpeningAmount", &P::m_photoboothSharpeningAmount,
           &S::m_photoboothSharpeningAmount, BoothRange::kSharpeningAmount),
    Bind<bool>("photoboothBW", &P::m_photoboothBW, &S::m_photoboothBW),
    Bind<bool>("photoboothAddCaptions", &P::m_photoboothAddCaptions, &S::m_photoboothAddCaptions),
    Bind<wxColour>("photoboothCaption1Colour", &P::m_photoboothCaption1Colour,
                   &S::m_photoboothCaption1Colour),
    Bind<wxFont>("photoboothCaption1Font", &P::m_photoboothCaption1Font,
                 &S::m_photoboothCaption1Font),
    Bind<wxColour>("photoboothCaption2Colour", &P::m_photoboothCaption2Colour,
                   &S::m_photoboothCaption2Colour),
    Bind<wxFont>("photoboothCaption2Font", &P::m_photoboothCaption2Font,
                 &S::m_photoboothCaption2Font),
    Bind<bool>("photoboothCaption1Enable", &P::m_photoboothCaption1Enable,
               &S::m_photoboothCaption1Enable),
    Bind<bool>("photoboothCaption2Enable", &P::m_photoboothCaption2Enable,
               &S::m_photoboothCaption2Enable),
    Bind<wxString>("photoboothCaption1Text", &P::m_photoboothCaption1Text,
                   &S::m_photoboothCaption1Text),
    Bind<wxString>("photoboothCaption2Text", &P::m_photoboothCaption2Text,
                   &S::m_photoboothCaption2Text),
    Ranged("photoboothCaption1LeftOffset", &P::m_photoboothCaption1LeftOffset,
           &S::m_photoboothCaption1LeftOffset, BoothRange::kCaptionOffset),
    Ranged("photoboothCaption2LeftOffset", &P::m_photoboothCaption2LeftOffset,
           &S::m_photoboothCaption2LeftOffset, BoothRange::kCaptionOffset),
    Ranged("photoboothCaption1TopOffset", &P::m_photoboothCaption1TopOffset,
           &S::m_photoboothCaption1TopOffset, BoothRange::kCaptionOffset),
    Ranged("photoboothCaption2TopOffset", &P::m_photoboothCaption2TopOffset,
           &S::m_photoboothCaption2TopOffset, BoothRange::kCaptionOffset),
    Ranged("photoboothCaption1Angle", &P::m_photoboothCaption1Angle, &S::m_photoboothCaption1Angle,
           BoothRange::kCaptionAngle),
    Ranged("photoboothCaption2Angle", &P::m_photoboothCaption2Angle, &S::m_photoboothCaption2Angle,
           BoothRange::kCaptionAngle),
    Bind<bool>("photoboothCaption1Center", &P::m_photoboothCaption1Center,
               &S::m_photoboothCaption1Center),
    Bind<bool>("photoboothCaption2Center", &P::m_photoboothCaption2Center,
               &S::m_photoboothCaption2Center),
    Ranged("photoboothPreviewTime", &P::m_photoboothPreviewTime, &S::m_photoboothPreviewTime,
           BoothRange::kPreviewTime),
    Ranged("photoboothMinProcessingDuration", &P::m_photoboothMinProcessingDuration,
           &S::m_photoboothMinProcessingDuration, BoothRange::kMinProcessingDuration),
    Bind<bool>("photoboothShowProgress", &P::m_photoboothShowProgress, &S::m_photoboothShowProgress),
    Ranged("photoboothUseMouseToTrigger", &P::m_photoboothUseMouseToTrigger,
           &S::m_photoboothUseMouseToTrigger, BoothRange::kUseMouseToTrigger),
    Ranged("photoboothPrintCopies", &P::m_photoboothPrintCopies, &S::m_photoboothPrintCopies,
           BoothRange::kPrintCopies),
    Bind<bool>("greenScreenEnable", &P::m_greenScreenEnable, &S::m_greenScreenEnable),
    Bind<bool>("photoboothSaveGreenscreenedImage", &P::m_photoboothSaveGreenscreenedImage,
               &S::m_photoboothSaveGreenscreenedImage),
    Bind<bool>("photoboothCustomLayout", &P::m_photoboothCustomLayout, &S::m_photoboothCustomLayout),
};

// Overload resolution on the visited live alternative picks the form. A member pointer is applied
// to the window, while a global pointer ignores the window and is dereferenced directly.
template <class T>
T& Live(S& window, T S::*member)
{
    return window.*member;
}

template <class T>
T& Live(S&, T* global)
{
    return *global;
}

// These const forms serve PhotoboothSettingsOf, which only has a const window. The globals are
// returned as const references too, so the same lambda reads both kinds of live place.
template <class T>
const T& Live(const S& window, T S::*member)
{
    return window.*member;
}

template <class T>
const T& Live(const S&, T* global)
{
    return *global;
}

// Calls f(field, live) with the row's two places; Bind has made sure that they
// hold the same type.
template <class F>
void VisitRow(const PhotoboothBinding& row, F&& f)
{
    // The outer visit chooses the field's alternative, and T is the type of that
    // PhotoboothSettings member. The inner visit then goes through the live variant's seven
    // alternatives.
    std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(std::declval<P&>().*field)>;
            std::visit(
                [&](auto live) {
                    using L = decltype(live);
                    // This check is made at compile time. Without it, f would be instantiated for
                    // every pairing of field and live types, such as assigning a wxFont to an int,
                    // and would not compile. A row whose types differed would reach no call at
                    // all, but Bind rules such rows out.
                    if constexpr (std::is_same_v<L, T S::*> || std::is_same_v<L, T*>)
                        f(field, live);
                },
                row.live);
        },
        row.field);
}

}  // namespace

// The returned pointer addresses the first row. Callers index it from 0 up to
// kPhotoboothBindingCount, in the order in which a profile file lists the values.
const PhotoboothBinding* PhotoboothBindings()
{
    return kBindings;
}

PhotoboothSettings PhotoboothSettingsOf(const CalvexaSettings& window)
{
    // The holder starts default-constructed. Every member that has a row is overwritten from the
    // live place, and the two vectors are copied below.
    PhotoboothSettings settings;
    for (const PhotoboothBinding& row : kBindings)
        VisitRow(row, [&](auto field, auto live) { settings.*field = Live(window, live); });
    settings.m_photoboothCustomLayoutSlots = window.m_photoboothCustomLayoutSlots;
    settings.m_photoboothTouchscreenButtons = window.m_photoboothTouchscreenButtons;
    return settings;
}

// Values are written back exactly as given, with no range check. Callers that took them from a
// file have already passed them through ClampPhotoboothSettings, which the profile reader calls
// last.
void ApplyPhotoboothSettings(const PhotoboothSettings& settings, CalvexaSettings& window)
{
    for (const PhotoboothBinding& row : kBindings)
        VisitRow(row, [&](auto field, auto live) { Live(window, live) = settings.*field; });
    window.m_photoboothCustomLayoutSlots = settings.m_photoboothCustomLayoutSlots;
    window.m_photoboothTouchscreenButtons = settings.m_photoboothTouchscreenButtons;
}

void ClampPhotoboothSettings(PhotoboothSettings& settings, HeldValues* held)
{
    // When held is null, the changes go to this local HeldValues and are dropped on return, so the
    // code below needs no null checks.
    HeldValues ignored;
    HeldValues& changes = held ? *held : ignored;
    for (const PhotoboothBinding& row : kBindings) {
        // The element name doubles as the label under which HeldValues records a change.
        const wxString name = wxString::FromAscii(row.element);
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(settings.*field)>;
                T& value = settings.*field;
                if constexpr (std::is_same_v<T, int>) {
                    // Both Range and FirstInterval rows are held to their row's bounds. A
                    // RightAngle value outside the four angles is recorded and reset; for example,
                    // 45 is noted as "45" becoming "0".
                    if (row.rule != ProfileRule::RightAngle) {
                        value = changes.Hold(name, value, SettingRange{row.min, row.max});
                    } else if (value != 0 && value != 90 && value != 180 && value != 270) {
                        changes.Note(name, wxString::Format(wxS("%d"), value), wxS("0"));
                        value = 0;
                    }
                } else if constexpr (std::is_same_v<T, wxFont>) {
                    // Fonts have their sizes held and texts are cut by Shorten. bool and wxColour
                    // fields match no branch and are left unchanged.
                    HoldFontSize(value, name, &changes);
                } else if constexpr (std::is_same_v<T, wxString>) {
                    changes.Shorten(name, value);
                }
            },
            row.field);
    }
    // The slot number n is 1-based, matching the PhotoboothCustomLayoutN element names, so
    // HeldValues labels name the same slot a user sees in the file.
    for (size_t i = 0; i < settings.m_photoboothCustomLayoutSlots.size(); ++i) {
        CustomLayoutSlot& slot = settings.m_photoboothCustomLayoutSlots[i];
        const int n = static_cast<int>(i + 1);
        const wxRect& r = slot.m_rect;
        // The right and bottom edges are summed in long long, so a huge box is not wrapped around.
        // For example, x = 2147483000 with width 1000 gives a right edge of 2147484000, which
        // HoldLayoutBox receives intact rather than as a negative int.
        slot.m_rect = HoldLayoutBox(n, r.x, r.y, (long long)(r.x) + r.width,
                                    (long long)(r.y) + r.height, changes);
        slot.m_rotation = changes.Hold(LayoutBoxFieldName(n, "Rotation"), slot.m_rotation,
                                       BoothRange::kLayoutBoxRotation);
        // This runs after the table loop has already held m_numberOfPhotoboothImages, so the bound
        // is in range. With 4 photos, image 4 is kept, image 5 or -1 becomes 0, and 0 means the
        // slot shows no photo.
        if (slot.m_image < 0 || slot.m_image > settings.m_numberOfPhotoboothImages)
            slot.m_image = 0;
    }
    for (size_t i = 0; i < settings.m_photoboothTouchscreenButtons.size(); ++i) {
        TouchArea& area = settings.m_photoboothTouchscreenButtons[i];
        const int n = static_cast<int>(i + 1);
        // The action is turned into text and passed through HoldTouchAction, the same routine that
        // reads a file's action text. A stored action outside the action list is therefore handled
        // exactly as one read from a profile.
        area.m_action = HoldTouchAction(n, wxString::Format(wxS("%d"), area.m_action), changes);
        const wxRect& r = area.m_rect;
        area.m_rect = HoldTouchArea(n, r.x, r.y, (long long)(r.x) + r.width,
                                    (long long)(r.y) + r.height, changes);
    }
}
