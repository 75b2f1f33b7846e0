/*
 * Turns a camera's body flags, cached custom-function values and plain inputs into decisions a
 * window applies: which property groups a refresh reads, which value table fills each list, the
 * status-line texts, what each exposure mode enables and how each setting choice is written. Every
 * function is free of side effects on the camera and reads only constant tables in the anonymous
 * namespace or the const CCamera it is given. A refresh id is normalised first, then mapped to
 * group bits by PartsOfRefresh, which PlanRefresh splits into parts read now and parts left for
 * later. ButtonFunctionLines, MirrorLockupLine and ApplyStepsPerStop read custom functions through
 * CFn, so those must already be cached.
 */
#include "capture/settings_refresh_rules.h"

#include "app/calvexa_ids.h"
#include "camera/camera.h"

#include <wx/intl.h>

#include <iterator>

namespace {

// ----- which ids run which group

struct GroupIds {
    RefreshGroup group;
    // A slot holding 0 is empty and RefreshRunsGroup skips it; kRefreshAll, which is also 0, is
    // handled before the slots are compared, so it never matches a slot.
    EdsPropertyID ids[2];  // 0: unused
};

// Rows must stay in RefreshGroup order, because RefreshRunsGroup indexes this array by the group
// value and never reads the group field. A change of the AE mode property therefore runs six
// groups: exposure mode, Tv, Av, white balance, metering and drive.
const GroupIds kGroupIds[] = {
    {kGroupCustomFunctions, {kEdsPropID_CFn, 0}},
    {kGroupMirrorLockup, {kMirrorLockupProperty, 0}},
    {kGroupExposureMode, {kEdsPropID_AEMode, 0}},
    {kGroupTv, {kEdsPropID_Tv, kEdsPropID_AEMode}},
    {kGroupAv, {kEdsPropID_Av, kEdsPropID_AEMode}},
    {kGroupIso, {kEdsPropID_ISOSpeed, 0}},
    {kGroupExposureComp, {kEdsPropID_ExposureCompensation, 0}},
    {kGroupFlashComp, {kEdsPropID_FlashCompensation, 0}},
    {kGroupWhiteBalance, {kEdsPropID_WhiteBalance, kEdsPropID_AEMode}},
    {kGroupMovieSwitch, {kMovieSwitchProperty, 0}},
    {kGroupColorTemp, {kEdsPropID_ColorTemperature, 0}},
    {kGroupMetering, {kEdsPropID_MeteringMode, kEdsPropID_AEMode}},
    {kGroupDrive, {kEdsPropID_DriveMode, kEdsPropID_AEMode}},
    {kGroupFocus, {kEdsPropID_AFMode, kLiveViewFocusModeProperty}},
    {kGroupPictureStyle, {kEdsPropID_PictureStyle, 0}},
    {kGroupSizeQuality, {kEdsPropID_ImageQuality, 0}},
    {kGroupMovieSize, {kMovieSizeProperty, 0}},
    {kGroupMovieSizeByModel, {kMovieSizeByModelProperty, 0}},
};
// Only the row count is checked; a row moved out of order still compiles.
static_assert(std::size(kGroupIds) == kRefreshGroupCount, "one row per refresh group");

// ----- button lines

// Table A: 1D Mark III, 1D Mark IV, 1Ds Mark III, 40D, 50D, 5D Mark II.
const char* const kLinesA[][2] = {
    {"Shutter: Metering + AF start", "AF-ON button: N/A"},
    {"Shutter: Metering + AF start", "AF-ON button: AF stop"},
    {"Shutter: Metering start", "AF-ON button: Metering + AF start"},
    {"Shutter: AE lock", "AF-ON button: Metering + AF start"},
    {"Shutter: Metering + AF start", "AF-ON button: disable"},
};

// Table B: 60D.
const char* const kLinesB[][2] = {
    {"Shutter: Metering + AF start", "AF-ON button: Metering + AF start"},
    {"Shutter: Metering start", "AF-ON button: Metering + AF start"},
    {"Shutter: Metering start", "AF-ON button: AE lock"},
    {"Shutter: AE lock", "AF-ON button: Metering + AF start"},
    {"Shutter: AE lock", "AF-ON button: AE lock"},
    {"Shutter: Metering + AF start", "AF-ON button: AE lock"},
    {"Shutter: Metering + AF start", "AF-ON button: AF stop"},
    {"Shutter: Metering + AF start", "AF-ON button: AE lock"},
    {"Shutter: Metering + AF start", "AF-ON button: No function"},
    {"Shutter: Metering + AF start", "AF-ON button: AE lock"},
};

// Table C: every other body; row 3's second text depends on the body.
const char* const kLinesC[][2] = {
    {"Shutter release: AF", "AE lock button: AE lock"},
    {"Shutter release: AE lock", "AE lock button: AF"},
    {"Shutter release: AF", "AE lock button: AF lock, no AE lock"},
    {"Shutter release: AE", "AE lock button: AF, no AE lock"},
};

template <std::size_t N>
ButtonLines LinesFrom(const char* const (&table)[N][2], unsigned value)
{
    // A value past the table, such as 5 for five-row table A, gives two empty lines.
    if (value >= N)
        return {};
    // Tables hold untranslated keys; translation happens on each call.
    return {wxGetTranslation(table[value][0]), wxGetTranslation(table[value][1])};
}

bool IsOldOneD(const CCamera& c)
{
    return c.m_is1D || c.m_is1DMarkII || c.m_is1DMarkIIN || c.m_is1Ds || c.m_is1DsMarkII;
}

bool IsOneDGrouped(const CCamera& c)
{
    return c.m_is1DMarkIII || c.m_is1DMarkIV || c.m_is1DX || c.m_is1DC || c.m_is1DsMarkIII;
}

// ----- exposure modes

struct ModeRow {
    EdsUInt32 mode;
    const char* name;
    // bulbFromTv is set only for Tv and Manual, where a shutter speed of kBulbShutterSpeed means
    // the camera is really in bulb.
    bool tv, av, comp, creative, bulb, bulbFromTv;
};

// Mode values skip numbers, so lookup is a linear search rather than indexing. Every mode from 9
// up enables no list.
const ModeRow kModes[] = {
    {0, "Program", false, false, true, true, false, false},
    {1, "Tv", true, false, true, true, false, true},
    {2, "Av", false, true, true, true, false, false},
    {3, "Manual", true, true, false, true, false, true},
    {4, "Bulb", false, false, false, true, true, false},
    {5, "A-DEP", false, false, true, true, false, false},
    {6, "DEP", false, false, true, true, false, false},
    {9, "Auto", false, false, false, false, false, false},
    {10, "Night scene", false, false, false, false, false, false},
    {11, "Sports", false, false, false, false, false, false},
    {12, "Portrait", false, false, false, false, false, false},
    {13, "Landscape", false, false, false, false, false, false},
    {14, "Close up", false, false, false, false, false, false},
    {15, "Flash off", false, false, false, false, false, false},
    {19, "Creative Auto", false, false, false, false, false, false},
    {22, "Auto", false, false, false, false, false, false},
};

// ----- choices

const ChoiceWriteRule kChoiceRules[] = {
    {kExposureModeChoice, ID_EXPOSURE_MODE_CHOICE, kExposureModeSelectProperty, kExposureModeSelectProperty,
     ChoiceWriteKind::Common},
    {kTvChoice, ID_TV_CHOICE, kEdsPropID_Tv, kEdsPropID_Tv, ChoiceWriteKind::Common},
    {kAvChoice, ID_AV_CHOICE, kEdsPropID_Av, kEdsPropID_Av, ChoiceWriteKind::Common},
    {kIsoChoice, ID_ISO_CHOICE, kEdsPropID_ISOSpeed, kEdsPropID_ISOSpeed, ChoiceWriteKind::Common},
    {kExposureCompChoice, ID_EXPOSURE_COMP_CHOICE, kEdsPropID_ExposureCompensation,
     kEdsPropID_ExposureCompensation, ChoiceWriteKind::Common},
    {kFlashExpCompChoice, ID_FLASH_EXP_COMP_CHOICE, kEdsPropID_FlashCompensation, kEdsPropID_FlashCompensation,
     ChoiceWriteKind::Common},
    {kSizeQualityChoice, ID_SIZE_QUALITY_CHOICE, kEdsPropID_ImageQuality, kEdsPropID_ImageQuality,
     ChoiceWriteKind::SizeQuality},
    {kWhiteBalanceChoice, ID_WHITE_BALANCE_CHOICE, kEdsPropID_WhiteBalance, kEdsPropID_WhiteBalance,
     ChoiceWriteKind::Common},
    {kColorTempChoice, ID_COLOR_TEMP_CHOICE, kEdsPropID_ColorTemperature, kEdsPropID_ColorTemperature,
     ChoiceWriteKind::Common},
    {kMeteringModeChoice, ID_METERING_MODE_CHOICE, kEdsPropID_MeteringMode, kEdsPropID_MeteringMode,
     ChoiceWriteKind::Common},
    {kDriveModeChoice, ID_DRIVE_MODE_CHOICE, kEdsPropID_DriveMode, kEdsPropID_DriveMode, ChoiceWriteKind::Common},
    {kAfModeChoice, ID_AF_MODE_CHOICE, kEdsPropID_AFMode, kEdsPropID_AFMode, ChoiceWriteKind::Focus},
    {kPictureStyleChoice, ID_PICTURE_STYLE_CHOICE, kEdsPropID_PictureStyle, kEdsPropID_PictureStyle,
     ChoiceWriteKind::Common},
};
// Only the count is checked; ChoiceWriteRuleFor indexes this array by SettingChoice, so rows must
// also stay in enum order.
static_assert(std::size(kChoiceRules) == kSettingChoiceCount, "one row per setting choice");

}  // namespace

// ----- frame

int NormalisedRefreshId(int id)
{
    // For example 0xFFFF becomes 0, so later code only has to test kRefreshAll.
    return id == 0xFFFF ? kRefreshAll : id;
}

bool RefreshRunsGroup(int id, RefreshGroup group)
{
    // An out-of-range group answers false instead of indexing past kGroupIds.
    if (group < 0 || group >= kRefreshGroupCount)
        return false;
    if (id == kRefreshAll)
        return true;
    // The id matches a group when it equals either nonzero slot; the Tv property id runs only
    // kGroupTv.
    for (EdsPropertyID groupId : kGroupIds[group].ids)
        if (groupId != 0 && static_cast<EdsPropertyID>(id) == groupId)
            return true;
    return false;
}

RefreshParts PartsOfRefresh(int id)
{
    // The title bit starts set, so even an id that matches no group still refreshes the title.
    RefreshParts parts = kRefreshTitle;
    for (int group = 0; group < kRefreshGroupCount; ++group)
        if (RefreshRunsGroup(id, static_cast<RefreshGroup>(group)))
            parts |= RefreshPart(static_cast<RefreshGroup>(group));
    return parts;
}

RefreshPlan PlanRefresh(RefreshParts asked, bool kioskCovers)
{
    // Drops any bit above the title bit, so stray bits reach neither half of the plan.
    asked &= kAllRefreshParts;
    if (!kioskCovers)
        return {asked, 0};
    // The title is not among the booth parts, so while the kiosk covers the window it always lands
    // in later. For asked = Tv | Av | title, now holds Tv, and later holds Av and the title.
    return {asked & kBoothReadParts, asked & ~kBoothReadParts};
}

wxString ConnectedTitle(const wxString& productName, const wxString& batteryText)
{
    const size_t percent = batteryText.find(wxT('%'));
    // The "%" must follow at least one character: "80%" gives ", Battery=80%", while "%" alone or
    // a text without "%" gives ", " and the text.
    const bool level = percent != wxString::npos && percent > 0;
    return _("Connected to ") + productName + (level ? _(", Battery=") : _(", ")) + batteryText;
}

// ----- custom functions

ButtonLines ButtonFunctionLines(const CCamera& c)
{
    // These bodies name their button functions as text; the prefix is joined before translation,
    // so the whole line is the lookup key.
    if (c.m_is1DX || c.m_is1DC || c.m_is7D || c.m_is6D || c.m_is70D || c.m_is5DMarkIII)
        return {wxGetTranslation(wxT("Shutter: ") + c.m_shutterButtonFunction),
                wxGetTranslation(wxT("AF-ON button: ") + c.m_aeLockButtonFunction)};
    if (c.m_is1DMarkIII || c.m_is1DMarkIV || c.m_is1DsMarkIII || c.m_is40D || c.m_is50D || c.m_is5DMarkII)
        return LinesFrom(kLinesA, c.CFn(4, 1));
    if (c.m_is60D)
        return LinesFrom(kLinesB, c.CFn(4, 1));
    // The listed consumer bodies keep the button setting at CFn(4, 1); every other body not
    // matched above reads CFn(0, 4).
    const bool groupedConsumer = c.m_is1000D || c.m_is500D || c.m_is550D || c.m_is600D || c.m_is650D ||
                                 c.m_is1100D || c.m_is700D || c.m_is100D;
    const unsigned v = groupedConsumer ? c.CFn(4, 1) : c.CFn(0, 4);
    ButtonLines lines = LinesFrom(kLinesC, v);
    // Old bodies of the IsOldOneD group replace the second text of row 3, so the same value reads
    // differently there.
    if (v == 3 && IsOldOneD(c))
        lines.aeLock = _("AE lock button: AF lock, no AE lock");
    return lines;
}

bool MirrorLockupFromVendorProperty(const CCamera& c)
{
    return c.m_is1DX || c.m_is1DC;
}

wxString MirrorLockupLine(const CCamera& c, bool mlu, EdsUInt32 vendorValue)
{
    // Without mirror lock-up the line is empty and hidden, whatever the body or vendor value.
    if (!mlu)
        return wxString();
    const bool fromCustomFunction = c.m_is1DMarkIII || c.m_is1DMarkIV || c.m_is1DsMarkIII;
    // Bodies that keep the setting in neither a custom function nor the vendor property show the
    // plain enabled line whenever mlu is true.
    if (!fromCustomFunction && !MirrorLockupFromVendorProperty(c))
        return _("Mirror lockup: ENABLED");
    // Value 1 gives the enabled line and 2 the SET variant; any other value, including the 0
    // passed when the read failed, hides the line.
    const unsigned v = fromCustomFunction ? c.CFn(3, 15) : vendorValue;
    if (v == 1)
        return _("Mirror lockup: ENABLED");
    if (v == 2)
        return _("Mirror lockup: Enable, down w. SET");
    return wxString();
}

MirrorLockupEvent MirrorLockupEventRule(const CCamera& c)
{
    // These three bodies rebuild the line from MLU on a vendor event, the vendor-property bodies
    // from the event's value, and all others ignore the event.
    if (c.m_is5DMarkIII || c.m_is6D || c.m_is70D)
        return MirrorLockupEvent::FromMlu;
    if (MirrorLockupFromVendorProperty(c))
        return MirrorLockupEvent::FromVendorProperty;
    return MirrorLockupEvent::Leave;
}

void ApplyStepsPerStop(const CCamera& c, int& exposureSteps, int& compSteps)
{
    // The exposure-level value comes from CFn(1, 1) on the grouped 1D bodies and from CFn(0, 6) on
    // all others.
    const unsigned v = IsOneDGrouped(c) ? c.CFn(1, 1) : c.CFn(0, 6);
    if (v == 0) {
        exposureSteps = 3;
        compSteps = 3;
    } else if (v == 1) {
        // With value 1, whole-stop bodies get 1 entry per stop for Tv/Av and 3 for compensation;
        // the rest get 2 and 2.
        const bool wholeStops = IsOneDGrouped(c) || c.m_is1DMarkII || c.m_is1DMarkIIN || c.m_is1DsMarkII;
        exposureSteps = wholeStops ? 1 : 2;
        compSteps = wholeStops ? 3 : 2;
    } else if (v == 2) {
        exposureSteps = 2;
        compSteps = 2;
    }
    const bool groupedHalfStops = c.m_is450D || c.m_is500D || c.m_is550D || c.m_is1000D || c.m_is600D ||
                                  c.m_is650D || c.m_is1100D || c.m_is6D || c.m_is700D || c.m_is100D ||
                                  c.m_is40D || c.m_is50D || c.m_is60D || c.m_is70D || c.m_is7D ||
                                  c.m_is5DMarkII || c.m_is5DMarkIII;
    // This second step overrides the first: a listed body with CFn(0, 6) = 0 and CFn(1, 1) = 1
    // first gets 3 and 3, then ends with 2 and 2.
    if (groupedHalfStops && c.CFn(1, 1) != 0) {
        exposureSteps = 2;
        compSteps = 2;
    }
}

// ----- exposure mode

TableRef ExposureModeTable(const CCamera& c)
{
    // A body that cannot set the mode from the computer gets this one table whatever the body is.
    if (!c.HasExpModeDialAndSupportsRemoteSetting())
        return TableRef::Of(Eos1D2_Exp_Mode_EDSDK);
    if (c.m_is500D || c.m_is550D)
        return TableRef::Of(Eos550D_Exp_Mode_EDSDK);
    if (c.m_is650D || c.m_is700D || c.m_is100D)
        return TableRef::Of(Eos650D_Exp_Mode_EDSDK);
    if (c.m_is1000D)
        return TableRef::Of(Eos1000D_Exp_Mode_EDSDK);
    if (c.m_is40D || c.m_is50D)
        return TableRef::Of(Eos50D_Exp_Mode_EDSDK);
    if (c.m_is5DMarkII || c.m_is7D)
        return TableRef::Of(Eos7D_Exp_Mode_EDSDK);
    if (c.m_is5DMarkIII)
        return TableRef::Of(Eos5D3_Exp_Mode_EDSDK);
    if (c.m_is6D)
        return TableRef::Of(Eos6D_Exp_Mode_EDSDK);
    // Any body not matched above falls back to the table chosen by the second test.
    return TableRef::Of(Eos550D_Exp_Mode_EDSDK);
}

ExposureModeRule ExposureModeRuleFor(EdsUInt32 mode)
{
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) {
            ExposureModeRule rule;
            rule.name = wxGetTranslation(row.name);
            rule.tv = row.tv;
            rule.av = row.av;
            rule.comp = row.comp;
            rule.creative = row.creative;
            rule.bulb = row.bulb;
            rule.bulbFromTv = row.bulbFromTv;
            return rule;
        }
    }
    // An unknown mode keeps every flag false, so it enables no list and its name reads "Unknown".
    ExposureModeRule unknown;
    unknown.name = _("Unknown");
    return unknown;
}

ExposureModeEnables ExposureModeEnabling(const ExposureModeRule& rule, unsigned flashCompEntries,
                                         bool pictureStyles)
{
    ExposureModeEnables e;
    e.tv = rule.tv;
    e.av = rule.av;
    e.comp = rule.comp;
    e.iso = e.metering = e.whiteBalance = rule.creative;
    // A body without picture styles keeps that list disabled even in a creative mode.
    e.pictureStyle = rule.creative && pictureStyles;
    // A flash compensation list with 0 or 1 entries stays disabled even in a creative mode.
    e.flashComp = rule.creative && flashCompEntries > 1;
    return e;
}

WithoutOffer ListWithoutOffer(SettingChoice which, long mode, bool described)
{
    // Drive mode and colour temperature ignore the exposure mode entirely.
    if (which == kDriveModeChoice || which == kColorTempChoice)
        return described ? WithoutOffer::StandIn : WithoutOffer::ReportedValue;
    if (mode < 0)
        return WithoutOffer::StandIn;
    const ExposureModeRule rule = ExposureModeRuleFor(static_cast<EdsUInt32>(mode));
    bool runs = false;
    switch (which) {
    case kTvChoice:
        runs = rule.tv;
        break;
    case kAvChoice:
        runs = rule.av;
        break;
    case kExposureCompChoice:
        runs = rule.comp;
        break;
    case kIsoChoice:
    case kFlashExpCompChoice:
    case kMeteringModeChoice:
        runs = rule.creative;
        break;
    default:
        break;
    }
    return runs ? WithoutOffer::ReportedValue : WithoutOffer::StandIn;
}

// ----- other lists

TableRef IsoTable(const CCamera& c)
{
    if (c.m_is1DX || c.m_is1DC)
        return TableRef::Of(Eos1DX_ISO);
    if (c.m_is5DMarkIII || c.m_is6D || c.m_is70D)
        return TableRef::Of(Eos5D3_ISO);
    return TableRef::Of(Eos40D_ISO);
}

TableRef WhiteBalanceTable(const CCamera& c)
{
    if (c.m_is350D || c.m_is400D)
        return TableRef::Of(Eos300D_White_Balance);
    if (c.m_is1DMarkIII || c.m_is1DMarkIV || c.m_is1DX || c.m_is1DC || c.m_is1DsMarkIII)
        return TableRef::Of(Eos1D3_White_Balance);
    return TableRef::Of(Eos10D_White_Balance);
}

ListRule DriveList(const CCamera& c)
{
    if (c.m_is20D || c.m_is5D || c.m_is350D || c.m_is400D)
        return {TableRef::Of(Eos10D_Drive_Mode), false};
    if (c.m_is1DMarkII || c.m_is1DMarkIIN || c.m_is1DsMarkII || c.m_is40D || c.m_is50D || c.m_is60D || c.m_is7D)
        return {TableRef::Of(Eos1D2_Drive_Mode), false};
    if (c.m_is5DMarkIII || c.m_is70D)
        return {TableRef::Of(Eos5D3_Drive_Mode), false};
    if (c.m_is6D)
        return {TableRef::Of(Eos6D_Drive_Mode), false};
    if (c.m_is1DX || c.m_is1DC)
        return {TableRef::Of(Eos1DX_Drive_Mode), false};
    // This fallback is the only drive rule filled from the camera's offered values rather than the
    // whole table.
    return {TableRef::Of(Eos450D_Drive_Mode), true};
}

bool LiveViewFocusList(const CCamera& c, bool liveViewRunning)
{
    // Both conditions are needed; outside live view the focus list uses NormalFocusTable.
    return liveViewRunning && c.PressShutterSupported();
}

ListRule LiveViewFocusTable(const CCamera& c)
{
    // Only these four bodies fill the live-view focus list from the camera's offer.
    if (c.m_is650D || c.m_is700D || c.m_is100D || c.m_is70D)
        return {TableRef::Of(LiveView_AF_Mode_650D), true};
    return {TableRef::Of(LiveView_AF_Mode), false};
}

ListRule NormalFocusTable(const CCamera& c)
{
    if (c.m_is40D)
        return {TableRef::Of(Eos40D_AF_Mode), false};
    // Only the 40D table is shown whole; all other bodies list the values the camera offers.
    return {TableRef::Of(Eos10D_AF_Mode), true};
}

bool PictureStyleSupported(const CCamera& c)
{
    return c.m_is30D || c.m_is40D || c.m_is50D || c.m_is60D || c.m_is70D || c.m_is7D || c.m_is400D ||
           c.m_is450D || c.m_is1000D || c.m_is600D || c.m_is650D || c.m_is1100D || c.m_is6D || c.m_is700D ||
           c.m_is100D || c.m_is500D || c.m_is550D || c.m_is5D || c.m_is1DMarkIII || c.m_is1DMarkIV ||
           c.m_is1DX || c.m_is1DC || c.m_is1DsMarkIII || c.m_is5DMarkII || c.m_is5DMarkIII;
}

// Tests run in order and the first match wins; bodies not listed fall through to the last table.
TableRef SizeQualityTable(const CCamera& c)
{
    if (c.m_is1DMarkII || c.m_is1DMarkIIN || c.m_is1DsMarkII)
        return TableRef::Of(Eos1D2_Size_Quality);
    if (c.m_is1DMarkIII || c.m_is1DsMarkIII)
        return TableRef::Of(Eos1D3_Size_Quality);
    if (c.m_is1DMarkIV || c.m_is1DX || c.m_is1DC)
        return TableRef::Of(Eos1D4_Size_Quality);
    if (c.m_is40D)
        return TableRef::Of(Eos40D_Size_Quality);
    if (c.m_is50D || c.m_is5DMarkII)
        return TableRef::Of(Eos50D_Size_Quality);
    if (c.m_is5DMarkIII || c.m_is6D)
        return TableRef::Of(Eos5D3_Size_Quality);
    if (c.m_is60D || c.m_is70D)
        return TableRef::Of(Eos60D_Size_Quality);
    if (c.m_is7D)
        return TableRef::Of(Eos7D_Size_Quality);
    if (c.m_is450D || c.m_is1000D || c.m_is500D || c.m_is550D)
        return TableRef::Of(Eos450D_Size_Quality);
    if (c.m_is600D || c.m_is650D || c.m_is700D || c.m_is100D || c.m_is1100D)
        return TableRef::Of(Eos600D_Size_Quality);
    return TableRef::Of(Eos20D_Size_Quality);
}

bool MovieSizeByModel(const CCamera& c, EdsUInt32 index, int& movieSize)
{
    static const int k500D[] = {0x1400, 0x11E00, 0x21E00};
    static const int kFullFrame[] = {0x1900, 0x1800, 0x21900};
    const int* sizes = nullptr;
    if (c.m_is500D)
        sizes = k500D;
    else if (c.m_is5DMarkII || c.m_is5DMarkIII || c.m_is6D)
        sizes = kFullFrame;
    // Only indexes 0 to 2 on the listed bodies give a size; everything else returns false and
    // leaves movieSize untouched.
    if (!sizes || index > 2)
        return false;
    movieSize = sizes[index];
    return true;
}

// ----- reading and writing

bool PropertyIsSigned(EdsPropertyID id)
{
    // Reading a listed property with the unsigned getter, or any other property with the signed
    // one, fails, so callers pick the getter from this answer.
    switch (id) {
    case kEdsPropID_BatteryLevel:
    case kEdsPropID_WhiteBalance:
    case kEdsPropID_ColorTemperature:
    case kEdsPropID_ColorSpace:
        return true;
    default:
        return false;
    }
}

const ChoiceWriteRule& ChoiceWriteRuleFor(SettingChoice choice)
{
    // No bounds check: choice must be a valid SettingChoice below kSettingChoiceCount.
    return kChoiceRules[choice];
}

FocusWritePlan PlanFocusWrite(bool pressShutterSupported, bool liveViewRunning, int32_t value, bool pseudo)
{
    FocusWritePlan plan;
    // On press-shutter bodies, Remote Manual only sets the flag: nothing is written or read back,
    // even in live view or for a pseudo entry.
    if (pressShutterSupported && value == kRemoteManualFocus) {
        plan.remoteManual = FocusWritePlan::RemoteManual::Set;
        return plan;
    }
    // In live view on a press-shutter body, the live-view focus property is written and Remote
    // Manual cleared, with no read-back; a pseudo entry leaves the plan empty.
    if (liveViewRunning && pressShutterSupported) {
        if (!pseudo) {
            plan.write = kLiveViewFocusModeProperty;
            plan.remoteManual = FocusWritePlan::RemoteManual::Clear;
        }
        return plan;
    }
    // Manual focus is set on the lens, never from the computer.
    if (value != kManualFocus && !pseudo)
        plan.write = kEdsPropID_AFMode;
    // Outside live view the AF mode is always read back, even when nothing was written because the
    // value was Manual Focus or the entry was pseudo.
    plan.readBack = true;
    if (pressShutterSupported)
        plan.remoteManual = FocusWritePlan::RemoteManual::ClearUnlessManual;
    return plan;
}
