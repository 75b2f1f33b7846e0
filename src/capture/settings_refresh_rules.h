// What the settings refresh and the setting choices do for each camera body,
// decided without a window: which property groups a refresh runs, which
// value table fills each list, the status-line texts, what each exposure mode
// enables, how each property is read, and how each of the thirteen setting
// choices writes to the camera. The main window applies these to its
// controls; tests ask them directly.
#pragma once

#include "capture/values/capture_controls.h"
#include "capture/values/value_tables.h"
#include "sdk/camera_sdk.h"

#include <wx/string.h>

#include <cstdint>

class CCamera;

// A value table and its row count; rows null for none.
struct TableRef {
    const ValuePairs* rows = nullptr;
    int count = 0;

    template <std::size_t N>
    static TableRef Of(const ValuePairs (&table)[N])
    {
        return {table, RowCount(table)};
    }
};

// Vendor properties the refresh reads.
constexpr EdsPropertyID kMovieSwitchProperty = 0x01000422;
constexpr EdsPropertyID kMovieSizeProperty = 0x01000423;
constexpr EdsPropertyID kMovieSizeByModelProperty = 0x01000512;
constexpr EdsPropertyID kMirrorLockupProperty = 0x01000438;
constexpr EdsPropertyID kLiveViewFocusModeProperty = 0x50E;
constexpr EdsPropertyID kExposureModeSelectProperty = 0x436;

// ----- the frame of a refresh

// The refresh id that means "everything".
constexpr int kRefreshAll = 0;
// The groups of a refresh, in the order they run.
enum RefreshGroup {
    kGroupCustomFunctions,   // 0x9: button lines, mirror lock-up line, steps per stop
    kGroupMirrorLockup,      // 0x1000438
    kGroupExposureMode,      // 0x400
    kGroupTv,                // 0x406, 0x400
    kGroupAv,                // 0x405, 0x400
    kGroupIso,               // 0x402
    kGroupExposureComp,      // 0x407
    kGroupFlashComp,         // 0x408
    kGroupWhiteBalance,      // 0x106, 0x400
    kGroupMovieSwitch,       // 0x1000422
    kGroupColorTemp,         // 0x107
    kGroupMetering,          // 0x403, 0x400
    kGroupDrive,             // 0x401, 0x400
    kGroupFocus,             // 0x404, 0x50E (live-view focus mode)
    kGroupPictureStyle,      // 0x114
    kGroupSizeQuality,       // 0x100
    kGroupMovieSize,         // 0x1000423
    kGroupMovieSizeByModel,  // 0x1000512
    kRefreshGroupCount
};

// 0xFFFF (the camera's "all descriptions changed") counts as everything.
int NormalisedRefreshId(int id);
// Whether a refresh for `id` (already normalised) runs `group`.
bool RefreshRunsGroup(int id, RefreshGroup group);

// ----- when the parts of a refresh run

// Parts of a refresh: one bit per group (RefreshPart), and the title with
// the battery level.
using RefreshParts = unsigned;
constexpr RefreshParts RefreshPart(RefreshGroup group)
{
    return 1u << group;
}
constexpr RefreshParts kRefreshTitle = 1u << kRefreshGroupCount;
constexpr RefreshParts kAllRefreshParts = (kRefreshTitle << 1) - 1;
// The parts a refresh for `id` (already normalised) runs: its groups, and
// the title, which every refresh brings up to date.
RefreshParts PartsOfRefresh(int id);

// What the booth itself reads of the refreshed settings while its kiosk
// covers the window: the exposure mode and the shutter speed (bulb, the
// external flash's speed and the speed given back after the shot, the
// kiosk's live-view shutter keys, a profile's speed), the ISO and exposure
// compensation (the kiosk's lighter and darker keys), the drive mode (silent
// drive refuses a shot), the picture style (the kiosk's style keys) and size
// and quality (RAW refuses a session; RAW+JPEG decides which download is
// shown). Each costs the camera a read or two.
constexpr RefreshParts kBoothReadParts = RefreshPart(kGroupExposureMode) | RefreshPart(kGroupTv) |
                                         RefreshPart(kGroupIso) | RefreshPart(kGroupExposureComp) |
                                         RefreshPart(kGroupDrive) | RefreshPart(kGroupPictureStyle) |
                                         RefreshPart(kGroupSizeQuality);

// When the parts asked for run.
struct RefreshPlan {
    RefreshParts now = 0;    // read from the camera and shown at once
    RefreshParts later = 0;  // left for when the window is seen again
};
// `kioskCovers`: the booth's kiosk covers the main window, whose lists and
// title nobody sees until the booth ends; meanwhile only what the booth reads
// is read from the camera (a refresh of everything reads about 170
// properties, which a slow camera answers in seconds, holding the guest).
RefreshPlan PlanRefresh(RefreshParts asked, bool kioskCovers);

// The window title text after "Calvexa for Mac - ": "Connected to ", the
// product name, then ", Battery=" and the battery text when that text holds
// "%" after its first character, otherwise ", " and the text.
wxString ConnectedTitle(const wxString& productName, const wxString& batteryText);

// ----- status lines and steps per stop (custom functions)

// The two button lines: m_statusText, then m_aeLockButtonText.
struct ButtonLines {
    wxString shutter;
    wxString aeLock;
};
// From the camera's cached custom functions (ReadCustomSettings first) and,
// on the bodies that describe their buttons themselves, its button texts. A
// custom-function value outside the body's table empties both lines.
ButtonLines ButtonFunctionLines(const CCamera& camera);

// The 1D X and 1D C keep mirror lock-up in a vendor property; the line of
// the other bodies needs no property read.
bool MirrorLockupFromVendorProperty(const CCamera& camera);
// The mirror lock-up line (empty: the line is hidden). `mlu` is
// CCamera::MLU(), `vendorValue` the vendor property (0 when it could not be
// read) on the bodies that keep it there.
wxString MirrorLockupLine(const CCamera& camera, bool mlu, EdsUInt32 vendorValue);
// What an event of the vendor mirror lock-up property does to the line.
enum class MirrorLockupEvent { Leave, FromMlu, FromVendorProperty };
MirrorLockupEvent MirrorLockupEventRule(const CCamera& camera);

// Entries per stop of the Tv/Av lists and of the compensation list, from the
// exposure-level custom functions; values the body does not define leave
// both counts as they are.
void ApplyStepsPerStop(const CCamera& camera, int& exposureStepsPerStop, int& expCompStepsPerStop);

// ----- exposure mode

constexpr EdsUInt32 kBulbShutterSpeed = 0x0C;

// The table the exposure-mode list shows on this body.
TableRef ExposureModeTable(const CCamera& camera);

// What an exposure mode means for the window.
struct ExposureModeRule {
    wxString name;        // shown where the body takes no mode from the computer
    bool tv = false;      // the Tv list is enabled
    bool av = false;      // the Av list is enabled
    bool comp = false;    // the exposure compensation list is enabled
    bool creative = false;        // P, Tv, Av, M, bulb, A-DEP, DEP
    bool bulb = false;            // the mode itself is bulb
    bool bulbFromTv = false;      // bulb when the shutter speed reads 0x0C
};
ExposureModeRule ExposureModeRuleFor(EdsUInt32 mode);

// Which lists an exposure mode enables; flashCompEntries is the number of
// entries the flash compensation list holds at that moment. The picture-style
// list stays disabled on a body without picture styles, whose list is empty.
struct ExposureModeEnables {
    bool tv = false, av = false, comp = false;
    bool iso = false, pictureStyle = false, metering = false, whiteBalance = false;
    bool flashComp = false;
};
ExposureModeEnables ExposureModeEnabling(const ExposureModeRule& rule, unsigned flashCompEntries,
                                         bool pictureStyles);

// What a list shows when the body gives no offer for it: `described` when
// the body's description was read and offers no value (of the list's
// table), false when it could not be read. The value the body reports
// (alone) where the exposure mode `mode` (-1: not read) has the body run it:
// the shutter speed in Tv and M, the aperture in Av and M, exposure
// compensation where the mode enables it, ISO, flash compensation and
// metering in the creative modes; where the mode sets the value itself, the
// list's stand-in ("Auto", "N/A", "Evaluative"). The drive mode and the
// colour temperature, which no mode sets, show the value when the
// description cannot be read, and "N/A" for an offer of no values.
enum class WithoutOffer { StandIn, ReportedValue };
WithoutOffer ListWithoutOffer(SettingChoice which, long mode, bool described);

// ----- the other lists

TableRef IsoTable(const CCamera& camera);
TableRef WhiteBalanceTable(const CCamera& camera);

// A list filled with the whole table, or with the values the camera offers.
struct ListRule {
    TableRef table;
    bool offered = false;
};
ListRule DriveList(const CCamera& camera);
// The focus list while live view runs on a body of PressShutterSupported.
bool LiveViewFocusList(const CCamera& camera, bool liveViewRunning);
ListRule LiveViewFocusTable(const CCamera& camera);
ListRule NormalFocusTable(const CCamera& camera);
// The value carried by the "Remote Manual" focus entry.
constexpr int32_t kRemoteManualFocus = 512;
constexpr int32_t kManualFocus = 3;
bool PictureStyleSupported(const CCamera& camera);
TableRef SizeQualityTable(const CCamera& camera);
// The movie recording format for the body's movie-size index; false when the
// body or the index means nothing here (m_movieSize is then kept).
bool MovieSizeByModel(const CCamera& camera, EdsUInt32 index, int& movieSize);

// ----- reading and writing

// The SDK reports these properties as signed 32-bit, every other 4-byte
// property the refresh and the choices use as unsigned; a read with the
// other getter fails.
bool PropertyIsSigned(EdsPropertyID id);

// Client data of a size/quality entry from the halves the camera reports.
inline int32_t SizeQualityCode(EdsUInt32 quality, EdsUInt32 size)
{
    return static_cast<int32_t>((size << 16) | quality);
}

// How a setting choice is written.
enum class ChoiceWriteKind {
    Common,       // write the property, read it back, reselect
    SizeQuality,  // SetImageFormatAttribute(code, code >> 16), read back both halves
    Focus,        // the focus-mode rules (PlanFocusWrite)
};
struct ChoiceWriteRule {
    SettingChoice choice;
    int controlId;
    EdsPropertyID written;   // Common: the property written
    EdsPropertyID readBack;  // Common and Focus: the property read back
    ChoiceWriteKind kind;
};
// One row per setting choice, indexed by SettingChoice.
const ChoiceWriteRule& ChoiceWriteRuleFor(SettingChoice choice);

// What choosing a focus entry does.
struct FocusWritePlan {
    EdsPropertyID write = 0;  // 0: nothing is written
    bool readBack = false;    // read 0x404 back and reselect
    enum class RemoteManual {
        Keep,
        Set,
        Clear,
        ClearUnlessManual,  // clear unless the value read back (else chosen) is Manual Focus
    } remoteManual = RemoteManual::Keep;
};
// `pseudo`: the entry stands in for a list the camera left empty and is
// never written.
FocusWritePlan PlanFocusWrite(bool pressShutterSupported, bool liveViewRunning, int32_t value, bool pseudo);
