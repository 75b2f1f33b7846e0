// The main window's settings refresh (title, status lines and every setting
// choice, following the camera's property events) and the thirteen setting
// choices that write the user's pick to the camera. The per-body decisions
// live in settings_refresh_rules.h; this file applies them to the controls.
#include "app/calvexa_win.h"
#include "app/calvexa_ids.h"
#include "camera/camera.h"
#include "capture/settings_refresh_rules.h"
#include "capture/values/choice_lists.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The choice member behind each SettingChoice.
wxChoice* CalvexaWin::* const kChoiceMembers[kSettingChoiceCount] = {
    &CalvexaWin::m_exposureModeChoice, &CalvexaWin::m_tvChoice,           &CalvexaWin::m_avChoice,
    &CalvexaWin::m_isoChoice,          &CalvexaWin::m_exposureCompChoice, &CalvexaWin::m_flashExpCompChoice,
    &CalvexaWin::m_sizeQualityChoice,  &CalvexaWin::m_whiteBalanceChoice, &CalvexaWin::m_colorTempChoice,
    &CalvexaWin::m_meteringModeChoice, &CalvexaWin::m_driveModeChoice,    &CalvexaWin::m_afModeChoice,
    &CalvexaWin::m_pictureStyleChoice,
};

// Reads a 4-byte property with the getter of the type the camera reports for it.
bool ReadValue(CCamera* camera, EdsPropertyID id, int32_t& value)
{
    if (PropertyIsSigned(id)) {
        EdsInt32 v = 0;
        if (!camera->GetProperty(id, v))
            return false;
        value = v;
        return true;
    }
    EdsUInt32 v = 0;
    if (!camera->GetProperty(id, v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

void Fill(wxChoice* choice, const TableRef& table)
{
    PopulateComboBox(choice, table.rows, table.count);
}

void Fill(wxChoice* choice, const TableRef& table, const EdsPropertyDesc& desc)
{
    PopulateComboBox(choice, table.rows, table.count, desc);
}

// Changes a line's text only when it differs: a new label makes the toolkit
// measure the line again.
void SetLineText(wxStaticText* line, const wxString& text)
{
    if (line && line->GetLabel() != text)
        line->SetLabel(text);
}

// Shows the mirror lock-up line while it has text; true when it was shown or
// hidden by this.
bool SetMirrorLockupLine(wxStaticText* line, const wxString& text)
{
    if (!line)
        return false;
    SetLineText(line, text);
    return line->Show(!text.empty());
}

// The selection a refill leaves: the entry of the value read, or none when
// the value could not be read or has no entry. A list that was left as it
// was thus ends like one filled anew.
void SelectReadValue(wxChoice* choice, bool read, int32_t value)
{
    if (read && SetCurSelUsingItemData(choice, value))
        return;
    if (choice->GetSelection() != wxNOT_FOUND)
        choice->SetSelection(wxNOT_FOUND);
}

// The best sizes of the controls a refresh may change, to tell whether the
// window must be laid out again. Sizes the toolkit holds already cost nothing
// to read; only a changed control is measured again.
std::vector<wxSize> SettingControlSizes(CalvexaWin& w)
{
    std::vector<wxSize> sizes;
    for (wxChoice* CalvexaWin::* member : kChoiceMembers) {
        if (wxChoice* choice = w.*member)
            sizes.push_back(choice->GetBestSize());
    }
    for (wxStaticText* line : {w.m_statusText, w.m_aeLockButtonText, w.m_mirrorLockupStatusText, w.m_exposureModeText}) {
        if (line)
            sizes.push_back(line->GetBestSize());
    }
    return sizes;
}

// Applies the settings refresh to the main window's controls.
class SettingsRefresh {
public:
    // Runs the parts of a refresh for `id` that `parts` names.
    SettingsRefresh(CalvexaWin& w, int id, RefreshParts parts)
        : m_w(w), m_camera(w.m_camera), m_id(id), m_parts(parts)
    {
        std::memset(&m_desc, 0, sizeof m_desc);
    }

    bool Runs(RefreshGroup group) const { return (m_parts & RefreshPart(group)) && RefreshRunsGroup(m_id, group); }

    // After the camera's custom functions have been read (ReadCustomSettingsStep).
    void CustomFunctions();
    void MirrorLockup();
    void ExposureMode();
    void ShutterSpeedOrAperture(SettingChoice which);
    void Iso();
    void Compensation(SettingChoice which);
    void WhiteBalance();
    void MovieSwitch();
    void ColorTemperature();
    void Metering();
    void Drive();
    void Focus();
    void PictureStyle();
    void SizeQuality();
    void MovieSize();
    void MovieSizeByModel();

    // A control was shown or hidden.
    bool ShownOrHidden() const { return m_shownOrHidden; }

private:
    void Show(wxWindow* control, bool show)
    {
        if (control && control->Show(show))
            m_shownOrHidden = true;
    }
    wxChoice* Choice(SettingChoice which) const { return m_w.*kChoiceMembers[which]; }
    bool Read(EdsPropertyID id, int32_t& value) const { return ReadValue(m_camera, id, value); }
    bool Desc(EdsPropertyID id) { return m_camera->GetPropertyDesc(id, m_desc); }
    // Whether the list of `which` is filled from m_desc: when the
    // description was read (`described`), and otherwise as for a description
    // of no values when the list shows nothing of the body's offer (nothing
    // at all, or only an entry of the refresh's own: a stand-in, or a value
    // the body reported alone). A list that holds an earlier offer keeps it
    // (false): a description that failed once costs no entries.
    bool DescribedOrNone(bool described, SettingChoice which)
    {
        if (described)
            return true;
        const wxChoice* choice = Choice(which);
        if (!choice->IsEmpty() &&
            !(choice->GetCount() == 1 && m_w.m_pseudoEntries.IsPseudo(which, 0, choice->GetString(0), 1)))
            return false;
        m_desc.numElements = 0;
        return true;
    }
    // The description just read (`described`) offers none of `table`'s values.
    bool NoOffer(bool described, const TableRef& table) const
    {
        return !described || OfferedEntries(table.rows, table.count, m_desc).empty();
    }
    // A list the body gives no offer for shows the value the body reports
    // where ListWithoutOffer says so:
    // the list holds that value alone, as what runs and not as an offer (an
    // entry the choice handlers never write, as a stand-in); after a
    // description that could not be read, a list that holds the value as an
    // entry of an earlier offer keeps its entries (a read that failed once
    // costs none). True when shown, with the value in `shown`; false, with
    // nothing changed, where the mode sets the value, the value cannot be
    // read or has no entry (`entryFor` answers false): the group's stand-in
    // follows.
    bool ShowReportedValue(SettingChoice which, EdsPropertyID id, bool described,
                           const std::function<bool(int32_t, ValuePairs&)>& entryFor, int32_t& shown);
    bool ShowReportedValue(SettingChoice which, EdsPropertyID id, bool described, const TableRef& table,
                           int32_t& shown)
    {
        return ShowReportedValue(which, id, described, [&table](int32_t value, ValuePairs& entry) {
            const ValuePairs* row = FindValue(value, table.rows, table.count);
            if (row)
                entry = *row;
            return row != nullptr;
        }, shown);
    }
    // Fills `which` from the description just read. An empty offer leaves
    // the stand-in `pseudo` (value 0) alone in the list, selected; false
    // then. A list that already holds what it is given is not rebuilt: the
    // toolkit would measure it again at every shot.
    bool FillOffer(SettingChoice which, const TableRef& table, const wxString& pseudo)
    {
        wxChoice* choice = Choice(which);
        m_w.m_pseudoEntries.Clear(which);
        if (!OfferedEntries(table.rows, table.count, m_desc).empty()) {
            Fill(choice, table, m_desc);
            return true;
        }
        FillChoice(choice, {{0, pseudo}});
        m_w.m_pseudoEntries.Mark(which, 0, pseudo, 1);
        if (choice->GetSelection() != 0)
            choice->SetSelection(0);
        return false;
    }
    // Fills `choice` with the rows of `table` that the body takes of
    // property `id`, in the table's order: an entry the body does not take
    // would be refused and snap back without a word.
    void FillTaken(wxChoice* choice, const TableRef& table, EdsPropertyID id)
    {
        if (!Desc(id))
            m_desc.numElements = 0;
        FillChoice(choice, TakenEntries(table.rows, table.count, m_desc));
    }
    // Appends a stand-in entry, which the choice handlers never write.
    void AppendPseudo(SettingChoice which, const wxString& label, int32_t value)
    {
        wxChoice* choice = Choice(which);
        AppendChoiceItem(choice, label, value);
        const unsigned count = choice->GetCount();
        m_w.m_pseudoEntries.Mark(which, static_cast<int>(count - 1), label, count);
    }
    EdsUInt32 VendorMirrorLockup() const
    {
        EdsUInt32 v = 0;
        if (!m_camera->GetProperty(kMirrorLockupProperty, v))
            v = 0;
        return v;
    }
    void FocusInLiveView(bool& enable);
    void FocusNormal(bool& enable);

    CalvexaWin& m_w;
    CCamera* m_camera;
    int m_id;
    RefreshParts m_parts;
    bool m_shownOrHidden = false;
    // One description record, cleared once per refresh and reused by every group.
    EdsPropertyDesc m_desc;
};

bool SettingsRefresh::ShowReportedValue(SettingChoice which, EdsPropertyID id, bool described,
                                        const std::function<bool(int32_t, ValuePairs&)>& entryFor,
                                        int32_t& shown)
{
    if (ListWithoutOffer(which, m_w.m_exposureMode, described) != WithoutOffer::ReportedValue)
        return false;
    int32_t value = 0;
    ValuePairs entry;
    if (!Read(id, value) || !entryFor(value, entry))
        return false;
    shown = value;
    wxChoice* choice = Choice(which);
    if (!described) {
        const unsigned count = choice->GetCount();
        for (unsigned i = 0; i < count; ++i) {
            if (ChoiceItemValue(choice, i) == value &&
                !m_w.m_pseudoEntries.IsPseudo(which, static_cast<int>(i), choice->GetString(i), count)) {
                if (choice->GetSelection() != static_cast<int>(i))
                    choice->SetSelection(static_cast<int>(i));
                return true;
            }
        }
    }
    FillChoice(choice, {entry});
    m_w.m_pseudoEntries.Mark(which, 0, entry.label, 1);
    if (choice->GetSelection() != 0)
        choice->SetSelection(0);
    return true;
}

void SettingsRefresh::CustomFunctions()
{
    const ButtonLines lines = ButtonFunctionLines(*m_camera);
    SetLineText(m_w.m_statusText, lines.shutter);
    SetLineText(m_w.m_aeLockButtonText, lines.aeLock);
    const EdsUInt32 vendor = MirrorLockupFromVendorProperty(*m_camera) ? VendorMirrorLockup() : 0;
    if (SetMirrorLockupLine(m_w.m_mirrorLockupStatusText, MirrorLockupLine(*m_camera, m_camera->MLU(), vendor)))
        m_shownOrHidden = true;
    ApplyStepsPerStop(*m_camera, m_w.m_exposureStepsPerStop, m_w.m_expCompStepsPerStop);
}

void SettingsRefresh::MirrorLockup()
{
    const MirrorLockupEvent rule = MirrorLockupEventRule(*m_camera);
    if (rule == MirrorLockupEvent::Leave)
        return;
    const EdsUInt32 vendor = rule == MirrorLockupEvent::FromVendorProperty ? VendorMirrorLockup() : 0;
    if (SetMirrorLockupLine(m_w.m_mirrorLockupStatusText, MirrorLockupLine(*m_camera, m_camera->MLU(), vendor)))
        m_shownOrHidden = true;
}

void SettingsRefresh::ExposureMode()
{
    EdsUInt32 mode = 0;
    if (!m_camera->GetProperty(kEdsPropID_AEMode, mode))
        return;
    wxChoice* choice = m_w.m_exposureModeChoice;
    m_w.m_pseudoEntries.Clear(kExposureModeChoice);
    Fill(choice, ExposureModeTable(*m_camera));
    SelectReadValue(choice, true, static_cast<int32_t>(mode));
    m_camera->m_bulbMode = false;
    m_w.m_liveViewHooks->ExpMode(mode);

    const ExposureModeRule rule = ExposureModeRuleFor(mode);
    if (rule.bulb)
        m_camera->m_bulbMode = true;
    if (rule.bulbFromTv) {
        EdsUInt32 tv = 0;
        if (m_camera->GetProperty(kEdsPropID_Tv, tv))
            m_camera->m_bulbMode = tv == kBulbShutterSpeed;
    }
    m_w.m_creativeMode = rule.creative;
    m_w.m_exposureMode = static_cast<long>(mode);

    const bool fromComputer = m_camera->SupportsExpModeSetting();
    Show(choice, fromComputer);
    if (m_w.m_exposureModeText) {
        Show(m_w.m_exposureModeText, !fromComputer);
        if (!fromComputer)
            SetLineText(m_w.m_exposureModeText, rule.name);
    }

    const ExposureModeEnables e =
        ExposureModeEnabling(rule, m_w.m_flashExpCompChoice->GetCount(), PictureStyleSupported(*m_camera));
    m_w.m_tvChoice->Enable(e.tv);
    m_w.m_avChoice->Enable(e.av);
    m_w.m_exposureCompChoice->Enable(e.comp);
    m_w.m_isoChoice->Enable(e.iso);
    m_w.m_pictureStyleChoice->Enable(e.pictureStyle);
    m_w.m_meteringModeChoice->Enable(e.metering);
    m_w.m_whiteBalanceChoice->Enable(e.whiteBalance);
    m_w.m_flashExpCompChoice->Enable(e.flashComp);
}

void SettingsRefresh::ShutterSpeedOrAperture(SettingChoice which)
{
    const bool tv = which == kTvChoice;
    const EdsPropertyID id = tv ? kEdsPropID_Tv : kEdsPropID_Av;
    const TableRef table = tv ? TableRef::Of(Eos30D_Tv) : TableRef::Of(Eos30D_Av);
    wxChoice* choice = Choice(which);
    const bool described = Desc(id);
    int32_t shown = 0;
    if (NoOffer(described, table) && ShowReportedValue(which, id, described, table, shown)) {
        if (tv)
            m_camera->m_bulbMode = shown == static_cast<int32_t>(kBulbShutterSpeed);
        return;
    }
    if (DescribedOrNone(described, which)) {
        m_w.m_pseudoEntries.Clear(which);
        Fill(choice, table, m_desc);
    }
    EdsUInt32 value = 0;
    if (choice->IsEmpty()) {
        // The camera offers nothing (the mode sets it): show what it reports.
        if (m_id == static_cast<int>(id) && m_camera->GetProperty(id, value) && value != 0) {
            m_w.m_pseudoEntries.Clear(which);
            PopulateComboBox(choice, table.rows, table.count, static_cast<unsigned long>(value));
            SetCurSelUsingItemData(choice, static_cast<int>(value));
            if (tv)
                m_camera->m_bulbMode = value == kBulbShutterSpeed;
        }
        if (choice->IsEmpty()) {
            AppendPseudo(which, _("Auto"), 0);
            choice->SetSelection(0);
        }
    } else if (m_camera->GetProperty(id, value)) {
        if (value == 0) {
            choice->Clear();
            AppendPseudo(which, _("Auto"), 0);
        }
        if (tv)
            m_camera->m_bulbMode = value == kBulbShutterSpeed;
        SetCurSelUsingItemData(choice, static_cast<int>(value));
    }
}

void SettingsRefresh::Iso()
{
    wxChoice* choice = m_w.m_isoChoice;
    const TableRef table = IsoTable(*m_camera);
    const bool described = Desc(kEdsPropID_ISOSpeed);
    int32_t shown = 0;
    if (NoOffer(described, table) && ShowReportedValue(kIsoChoice, kEdsPropID_ISOSpeed, described, table, shown))
        return;
    if (DescribedOrNone(described, kIsoChoice) && !FillOffer(kIsoChoice, table, _("Auto")))
        return;
    int32_t value = 0;
    if (choice->IsEmpty()) {
        AppendPseudo(kIsoChoice, _("Auto"), 0);
        choice->SetSelection(0);
    } else if (Read(kEdsPropID_ISOSpeed, value)) {
        SetCurSelUsingItemData(choice, value);
    }
}

void SettingsRefresh::Compensation(SettingChoice which)
{
    const bool flash = which == kFlashExpCompChoice;
    const EdsPropertyID id = flash ? kEdsPropID_FlashCompensation : kEdsPropID_ExposureCompensation;
    wxChoice* choice = Choice(which);
    const TableRef table = TableRef::Of(Eos30D_compensation);
    const bool described = Desc(id);
    int32_t shown = 0;
    if (NoOffer(described, table) && ShowReportedValue(which, id, described, table, shown)) {
        if (flash)
            choice->Enable(m_w.m_creativeMode && choice->GetCount() > 1);
        return;
    }
    if (!DescribedOrNone(described, which))
        return;
    if (!FillOffer(which, table, _("N/A"))) {
        if (flash)
            choice->Disable();
        return;
    }
    int32_t value = 0;
    // The exposure-mode group enables the flash list only when it already had
    // values; after leaving a scene mode it gets them only here.
    if (flash)
        choice->Enable(m_w.m_creativeMode && choice->GetCount() > 1);
    if (Read(id, value))
        SetCurSelUsingItemData(choice, value);
}

void SettingsRefresh::WhiteBalance()
{
    m_w.m_pseudoEntries.Clear(kWhiteBalanceChoice);
    FillTaken(m_w.m_whiteBalanceChoice, WhiteBalanceTable(*m_camera), kEdsPropID_WhiteBalance);
    int32_t value = 0;
    const bool read = Read(kEdsPropID_WhiteBalance, value);
    SelectReadValue(m_w.m_whiteBalanceChoice, read, value);
    if (read)
        m_w.m_colorTempChoice->Enable(value == kKelvinWhiteBalance);
}

void SettingsRefresh::MovieSwitch()
{
    EdsUInt32 value = 0;
    if (!m_camera->GetProperty(kMovieSwitchProperty, value))
        value = 0;
    m_w.m_liveViewHooks->MovieSwitch(value);
}

void SettingsRefresh::ColorTemperature()
{
    wxChoice* choice = m_w.m_colorTempChoice;
    const bool described = Desc(kEdsPropID_ColorTemperature);
    int32_t shown = 0;
    auto kelvin = [](int32_t value, ValuePairs& entry) {
        entry = {value, wxString::Format(_("%d"), value)};
        return true;
    };
    if ((!described || m_desc.numElements == 0) &&
        ShowReportedValue(kColorTempChoice, kEdsPropID_ColorTemperature, described, kelvin, shown))
        return;
    if (described) {
        m_w.m_pseudoEntries.Clear(kColorTempChoice);
        // Built aside and put in only when it differs: a list refilled with
        // the same values would be measured again at every shot.
        std::vector<ValuePairs> entries;
        const int n = std::clamp(static_cast<int>(m_desc.numElements), 0, 128);
        for (int i = 0; i < n; ++i)
            entries.push_back({m_desc.propDesc[i], wxString::Format(_("%d"), m_desc.propDesc[i])});
        if (entries.empty())
            entries.push_back({0, _("N/A")});
        FillChoice(choice, entries);
        if (n == 0) {
            m_w.m_pseudoEntries.Mark(kColorTempChoice, 0, entries.front().label, 1);
            if (choice->GetSelection() != 0)
                choice->SetSelection(0);
            return;
        }
        int32_t value = 0;
        const bool read = Read(kEdsPropID_ColorTemperature, value);
        SelectReadValue(choice, read, value);
    }
    if (choice->IsEmpty()) {
        AppendPseudo(kColorTempChoice, _("N/A"), 0);
        choice->SetSelection(0);
    }
}

void SettingsRefresh::Metering()
{
    wxChoice* choice = m_w.m_meteringModeChoice;
    const TableRef table = TableRef::Of(Eos30D_Metering_Mode);
    const bool described = Desc(kEdsPropID_MeteringMode);
    int32_t shown = 0;
    if (NoOffer(described, table) &&
        ShowReportedValue(kMeteringModeChoice, kEdsPropID_MeteringMode, described, table, shown))
        return;
    if (!DescribedOrNone(described, kMeteringModeChoice))
        return;
    if (!FillOffer(kMeteringModeChoice, table, _("Evaluative")))
        return;
    int32_t value = 0;
    if (Read(kEdsPropID_MeteringMode, value))
        SetCurSelUsingItemData(choice, value);
}

void SettingsRefresh::Drive()
{
    wxChoice* choice = m_w.m_driveModeChoice;
    const ListRule rule = DriveList(*m_camera);
    int32_t value = 0;
    if (!rule.offered) {
        m_w.m_pseudoEntries.Clear(kDriveModeChoice);
        Fill(choice, rule.table);
        const bool read = Read(kEdsPropID_DriveMode, value);
        SelectReadValue(choice, read, value);
        return;
    }
    const bool described = Desc(kEdsPropID_DriveMode);
    int32_t shown = 0;
    if (NoOffer(described, rule.table) &&
        ShowReportedValue(kDriveModeChoice, kEdsPropID_DriveMode, described, rule.table, shown))
        return;
    if (!DescribedOrNone(described, kDriveModeChoice))
        return;
    m_w.m_pseudoEntries.Clear(kDriveModeChoice);
    Fill(choice, rule.table, m_desc);
    if (choice->IsEmpty()) {
        AppendPseudo(kDriveModeChoice, _("N/A"), 0);
        choice->SetSelection(0);
    } else if (Read(kEdsPropID_DriveMode, value) && !SetCurSelUsingItemData(choice, value) && value == 1) {
        // The camera shoots continuously but does not offer it: show that in
        // place of the first entry.
        const wxString label = _("Continuous");
        choice->Delete(0);
        choice->Insert(label, 0, reinterpret_cast<void*>(static_cast<intptr_t>(1)));
        m_w.m_pseudoEntries.Mark(kDriveModeChoice, 0, label, choice->GetCount());
        choice->SetSelection(0);
    }
}

void SettingsRefresh::FocusInLiveView(bool& enable)
{
    wxChoice* choice = m_w.m_afModeChoice;
    EdsUInt32 value = 0;
    m_camera->GetProperty(kEdsPropID_AFMode, value);
    m_w.m_pseudoEntries.Clear(kAfModeChoice);
    if (value == static_cast<EdsUInt32>(kManualFocus)) {
        const wxString label = _("Manual Focus");
        FillChoice(choice, {ValuePairs{kManualFocus, label}});
        m_w.m_pseudoEntries.Mark(kAfModeChoice, 0, label, choice->GetCount());
        choice->SetSelection(0);
        enable = false;
        return;
    }
    if (!Desc(kLiveViewFocusModeProperty))
        m_desc.numElements = 0;
    const ListRule rule = LiveViewFocusTable(*m_camera);
    std::vector<ValuePairs> entries = rule.offered ? OfferedEntries(rule.table.rows, rule.table.count, m_desc)
                                                   : TableEntries(rule.table.rows, rule.table.count);
    entries.push_back(ValuePairs{kRemoteManualFocus, _("Remote Manual")});
    FillChoice(choice, entries);
    if (m_w.m_remoteManualFocus) {
        SetCurSelUsingItemData(choice, kRemoteManualFocus);
    } else {
        // A failed read leaves the focus mode read above.
        m_camera->GetProperty(kLiveViewFocusModeProperty, value);
        SelectReadValue(choice, true, static_cast<int32_t>(value));
    }
    enable = true;
}

void SettingsRefresh::FocusNormal(bool& enable)
{
    wxChoice* choice = m_w.m_afModeChoice;
    int32_t value = 0;
    enable = false;
    m_w.m_pseudoEntries.Clear(kAfModeChoice);
    if (!Desc(kEdsPropID_AFMode)) {
        Fill(choice, TableRef::Of(Eos10D_AF_Mode));
        const bool read = Read(kEdsPropID_AFMode, value);
        SelectReadValue(choice, read, value);
        return;
    }
    const ListRule rule = NormalFocusTable(*m_camera);
    std::vector<ValuePairs> entries = rule.offered ? OfferedEntries(rule.table.rows, rule.table.count, m_desc)
                                                   : TableEntries(rule.table.rows, rule.table.count);

    if (entries.empty()) {
        FillChoice(choice, entries);
        if (Read(kEdsPropID_AFMode, value)) {
            if (const ValuePairs* row = FindValue(value, Eos10D_AF_Mode, RowCount(Eos10D_AF_Mode)))
                AppendPseudo(kAfModeChoice, row->label, value);
        }
        if (choice->IsEmpty())
            AppendPseudo(kAfModeChoice, _("N/A"), 0);
        choice->SetSelection(0);
        return;
    }
    if (!Read(kEdsPropID_AFMode, value)) {
        FillChoice(choice, entries);
        if (choice->GetSelection() != wxNOT_FOUND)
            choice->SetSelection(wxNOT_FOUND);
        return;
    }
    const bool offered = std::any_of(entries.begin(), entries.end(),
                                     [value](const ValuePairs& entry) { return entry.value == value; });
    // The list is made whole, with the entries added below, before it is
    // compared with what the choice shows.
    if (!offered && value == kManualFocus) {
        const wxString label = _("Manual Focus");
        entries.push_back(ValuePairs{kManualFocus, label});
        FillChoice(choice, entries);
        const int last = static_cast<int>(choice->GetCount()) - 1;
        m_w.m_pseudoEntries.Mark(kAfModeChoice, last, label, choice->GetCount());
        choice->SetSelection(last);
    } else {
        if (m_camera->PressShutterSupported())
            entries.push_back(ValuePairs{kRemoteManualFocus, _("Remote Manual")});
        FillChoice(choice, entries);
        SelectReadValue(choice, offered, value);
        if (m_camera->PressShutterSupported() && m_w.m_remoteManualFocus)
            SetCurSelUsingItemData(choice, kRemoteManualFocus);
    }
    enable = m_w.m_creativeMode && value != kManualFocus;
}

void SettingsRefresh::Focus()
{
    bool enable = false;
    if (LiveViewFocusList(*m_camera, m_w.m_liveViewHooks->LiveViewRunning()))
        FocusInLiveView(enable);
    else
        FocusNormal(enable);
    m_w.m_afModeChoice->Enable(enable);
}

void SettingsRefresh::PictureStyle()
{
    wxChoice* choice = m_w.m_pictureStyleChoice;
    if (!PictureStyleSupported(*m_camera)) {
        choice->Disable();
        return;
    }
    m_w.m_pseudoEntries.Clear(kPictureStyleChoice);
    FillTaken(choice, TableRef::Of(Eos30D_Picture_Style), kEdsPropID_PictureStyle);
    int32_t value = 0;
    const bool read = Read(kEdsPropID_PictureStyle, value);
    SelectReadValue(choice, read, value);
}

void SettingsRefresh::SizeQuality()
{
    m_w.m_pseudoEntries.Clear(kSizeQualityChoice);
    Fill(m_w.m_sizeQualityChoice, SizeQualityTable(*m_camera));
    EdsUInt32 quality = 0, size = 0;
    const bool read = m_camera->GetImageFormatAttribute(quality, size);
    SelectReadValue(m_w.m_sizeQualityChoice, read, read ? static_cast<int32_t>(SizeQualityCode(quality, size)) : 0);
    // The download filters read the RAW+JPEG choice on the SDK's thread.
    m_w.PublishSnapshot();
}

void SettingsRefresh::MovieSize()
{
    EdsUInt32 value = 0;
    if (m_camera->m_cameraRef &&
        EdsGetPropertyData(m_camera->m_cameraRef, kMovieSizeProperty, 0, sizeof value, &value) == EDS_ERR_OK)
        m_w.m_movieSize = static_cast<int>(value);
}

void SettingsRefresh::MovieSizeByModel()
{
    EdsUInt32 index = 0;
    if (!m_camera->m_cameraRef ||
        EdsGetPropertyData(m_camera->m_cameraRef, kMovieSizeByModelProperty, 0, sizeof index, &index) != EDS_ERR_OK)
        return;
    int size = 0;
    if (::MovieSizeByModel(*m_camera, index, size))
        m_w.m_movieSize = size;
}

// ----- writing

// The selected entry of a setting choice: its position and value, and whether
// it is a stand-in.
struct Selected {
    int index = wxNOT_FOUND;
    int32_t value = 0;
    bool pseudo = false;
};

bool SelectedEntry(const CalvexaWin& w, SettingChoice which, wxChoice* choice, Selected& out)
{
    if (!choice)
        return false;
    out.index = choice->GetSelection();
    if (out.index == wxNOT_FOUND)
        return false;
    out.value = ChoiceItemValue(choice, static_cast<unsigned int>(out.index));
    out.pseudo = w.m_pseudoEntries.IsPseudo(which, out.index, choice->GetString(out.index), choice->GetCount());
    return true;
}

void WriteCommon(CalvexaWin& w, wxChoice* choice, const ChoiceWriteRule& rule, const Selected& entry)
{
    // A refused write shows as the camera's value after the read-back.
    if (!entry.pseudo)
        w.m_camera->SetProperty(rule.written, static_cast<EdsUInt32>(entry.value));
    int32_t value = 0;
    if (ReadValue(w.m_camera, rule.readBack, value))
        SetCurSelUsingItemData(choice, value);
}

void WriteSizeQuality(CalvexaWin& w, wxChoice* choice, const Selected& entry)
{
    const EdsUInt32 code = static_cast<EdsUInt32>(entry.value);
    if (!entry.pseudo)
        w.m_camera->SetImageFormatAttribute(code, code >> 16);
    EdsUInt32 quality = 0, size = 0;
    if (w.m_camera->GetImageFormatAttribute(quality, size))
        SetCurSelUsingItemData(choice, SizeQualityCode(quality, size));
    w.PublishSnapshot();
}

void WriteFocus(CalvexaWin& w, wxChoice* choice, const Selected& entry)
{
    CCamera* camera = w.m_camera;
    const FocusWritePlan plan =
        PlanFocusWrite(camera->PressShutterSupported(), w.m_liveViewHooks->LiveViewRunning(), entry.value, entry.pseudo);
    if (plan.write)
        camera->SetProperty(plan.write, static_cast<EdsUInt32>(entry.value));
    int32_t shown = entry.value;
    if (plan.readBack) {
        int32_t value = 0;
        if (ReadValue(camera, kEdsPropID_AFMode, value)) {
            SetCurSelUsingItemData(choice, value);
            shown = value;
        }
    }
    const bool before = w.m_remoteManualFocus;
    switch (plan.remoteManual) {
    case FocusWritePlan::RemoteManual::Set:
        w.m_remoteManualFocus = true;
        break;
    case FocusWritePlan::RemoteManual::Clear:
        w.m_remoteManualFocus = false;
        break;
    case FocusWritePlan::RemoteManual::ClearUnlessManual:
        if (shown != kManualFocus)
            w.m_remoteManualFocus = false;
        break;
    case FocusWritePlan::RemoteManual::Keep:
        break;
    }
    if (w.m_remoteManualFocus != before)
        w.PublishSnapshot();
    camera->Unlock();
}

// The one handler behind the thirteen setting choices.
void WriteSettingChoice(CalvexaWin& w, SettingChoice which)
{
    if (!w.m_camera)
        return;
    wxChoice* choice = w.*kChoiceMembers[which];
    Selected entry;
    if (!SelectedEntry(w, which, choice, entry))
        return;
    const ChoiceWriteRule& rule = ChoiceWriteRuleFor(which);
    switch (rule.kind) {
    case ChoiceWriteKind::Common:
        WriteCommon(w, choice, rule, entry);
        break;
    case ChoiceWriteKind::SizeQuality:
        WriteSizeQuality(w, choice, entry);
        break;
    case ChoiceWriteKind::Focus:
        WriteFocus(w, choice, entry);
        break;
    }
}

// Reads one step of a refresh into the controls; true when its part has
// been read to its end (the custom functions take a step each).
bool RunRefreshStep(CalvexaWin& w, const RefreshStep& step, bool& shownOrHidden)
{
    if (step.part == kRefreshTitle) {
        w.SetTitleAndStatus(ConnectedTitle(w.m_camera->m_productName, w.m_camera->GetBatteryLevel()), false);
        return true;
    }
    SettingsRefresh refresh(w, step.id, step.part);
    RefreshGroup group = kGroupCustomFunctions;
    while (group < kRefreshGroupCount && !(step.part & RefreshPart(group)))
        group = static_cast<RefreshGroup>(group + 1);
    if (!refresh.Runs(group))
        return true;
    switch (group) {
    case kGroupCustomFunctions:
        if (!step.resumed)
            w.m_camera->StartCustomSettingsRead();
        if (!w.m_camera->ReadCustomSettingsStep())
            return false;
        refresh.CustomFunctions();
        break;
    case kGroupMirrorLockup:
        refresh.MirrorLockup();
        break;
    case kGroupExposureMode:
        refresh.ExposureMode();
        break;
    case kGroupTv:
        refresh.ShutterSpeedOrAperture(kTvChoice);
        break;
    case kGroupAv:
        refresh.ShutterSpeedOrAperture(kAvChoice);
        break;
    case kGroupIso:
        refresh.Iso();
        break;
    case kGroupExposureComp:
        refresh.Compensation(kExposureCompChoice);
        break;
    case kGroupFlashComp:
        refresh.Compensation(kFlashExpCompChoice);
        break;
    case kGroupWhiteBalance:
        refresh.WhiteBalance();
        break;
    case kGroupMovieSwitch:
        refresh.MovieSwitch();
        break;
    case kGroupColorTemp:
        refresh.ColorTemperature();
        break;
    case kGroupMetering:
        refresh.Metering();
        break;
    case kGroupDrive:
        refresh.Drive();
        break;
    case kGroupFocus:
        refresh.Focus();
        break;
    case kGroupPictureStyle:
        refresh.PictureStyle();
        break;
    case kGroupSizeQuality:
        refresh.SizeQuality();
        break;
    case kGroupMovieSize:
        refresh.MovieSize();
        break;
    case kGroupMovieSizeByModel:
        refresh.MovieSizeByModel();
        break;
    case kRefreshGroupCount:
        break;
    }
    if (refresh.ShownOrHidden())
        shownOrHidden = true;
    return true;
}

// The wait between two slices of a refresh, in which the window's events
// have their turn.
constexpr int kRefreshSliceGapMs = 1;

class RefreshSliceTimer : public wxTimer {
public:
    explicit RefreshSliceTimer(CalvexaWin& window) : m_window(window) {}
    void Notify() override { m_window.RunRefreshSlice(); }

private:
    CalvexaWin& m_window;
};

// What waited for the end of a refresh: the connection's Print/PTP check, a
// photobooth start and a shot clicked for. A camera that went before the end
// has said so itself; what waited for it is dropped.
void RefreshEnded(CalvexaWin& w)
{
    w.m_settingsUnread = false;
    const bool ptpCheck = std::exchange(w.m_ptpCheckDue, false);
    const int boothStart = std::exchange(w.m_boothStartAfterRefresh, -1);
    const int button = std::exchange(w.m_shotAfterRefresh, 0);
    if (!w.m_camera)
        return;
    if (ptpCheck)
        w.SayPtpModeIfDue();
    if (boothStart >= 0) {
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(boothStart);
        w.GetEventHandler()->AddPendingEvent(command);
    }
    if (button) {
        wxCommandEvent click(wxEVT_BUTTON, button);
        w.GetEventHandler()->AddPendingEvent(click);
    }
}

}  // namespace

void CalvexaWin::UpdateSettings(int id)
{
    // A refresh met during a shot or a download is dropped: the end of the
    // shot refreshes everything.
    if (!m_camera || m_busy || m_camera->IsDownloading())
        return;
    // Under the booth's kiosk what the booth does not read waits until the
    // window is seen again (RefreshDeferredSettings).
    m_refreshQueue.Ask(NormalisedRefreshId(id), PhotoboothMode());
    RunRefreshSlice();
}

void CalvexaWin::RefreshDeferredSettings()
{
    // The lists of a camera that went are empty, and a camera that comes
    // refreshes everything as it connects.
    if (!m_camera) {
        m_refreshQueue.Clear();
        return;
    }
    // A shot or a download under way refreshes everything when it ends.
    if (m_busy || m_camera->IsDownloading())
        return;
    m_refreshQueue.AskLater();
    RunRefreshSlice();
}

void CalvexaWin::RunRefreshSlice()
{
    // A box opened by a slice runs an event loop, in which the timer fires.
    if (m_refreshSliceRunning)
        return;
    if (m_refreshSliceTimer)
        m_refreshSliceTimer->Stop();
    if (!m_camera) {
        m_refreshQueue.Clear();
        RefreshEnded(*this);
        return;
    }
    // A shot or a download under way holds the refresh where it is; the
    // refresh its end asks for goes on from there.
    if (m_busy || m_camera->IsDownloading())
        return;

    m_refreshSliceRunning = true;
    {
        // The changes are drawn once, when the slice is done.
        wxWindowUpdateLocker batch(this);
        const std::vector<wxSize> sizesBefore = SettingControlSizes(*this);
        bool shownOrHidden = false;
        const auto start = std::chrono::steady_clock::now();
        RefreshStep step;
        // At least one step, and more while the slice's time lasts.
        while (m_refreshQueue.Next(PhotoboothMode(), step)) {
            if (RunRefreshStep(*this, step, shownOrHidden))
                m_refreshQueue.Done(step);
            if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(m_refreshSliceMs))
                break;
        }
        // Laying the window out measures every control; only a control
        // shown, hidden or grown or shrunk by the refresh needs it.
        if (shownOrHidden || SettingControlSizes(*this) != sizesBefore)
            Layout();
    }
    m_refreshSliceRunning = false;

    if (m_refreshQueue.Pending()) {
        if (!m_refreshSliceTimer)
            m_refreshSliceTimer = std::make_unique<RefreshSliceTimer>(*this);
        m_refreshSliceTimer->StartOnce(kRefreshSliceGapMs);
        return;
    }
    RefreshEnded(*this);
}

void CalvexaWin::OnTvChoiceSelected(wxCommandEvent& /*event*/) { WriteSettingChoice(*this, kTvChoice); }
void CalvexaWin::OnAvChoiceSelected(wxCommandEvent& /*event*/) { WriteSettingChoice(*this, kAvChoice); }
void CalvexaWin::OnExposureModeChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kExposureModeChoice);
}
void CalvexaWin::OnIsoChoiceSelected(wxCommandEvent& /*event*/) { WriteSettingChoice(*this, kIsoChoice); }
void CalvexaWin::OnExposureCompChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kExposureCompChoice);
}
void CalvexaWin::OnFlashExpCompChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kFlashExpCompChoice);
}
void CalvexaWin::OnSizeQualityChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kSizeQualityChoice);
}
void CalvexaWin::OnWhiteBalanceChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kWhiteBalanceChoice);
}
void CalvexaWin::OnColorTempChoiceSelected(wxCommandEvent& /*event*/) { WriteSettingChoice(*this, kColorTempChoice); }
void CalvexaWin::OnMeteringModeChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kMeteringModeChoice);
}
void CalvexaWin::OnDriveModeChoiceSelected(wxCommandEvent& /*event*/) { WriteSettingChoice(*this, kDriveModeChoice); }
void CalvexaWin::OnAfModeChoiceSelected(wxCommandEvent& /*event*/) { WriteSettingChoice(*this, kAfModeChoice); }
void CalvexaWin::OnPictureStyleChoiceSelected(wxCommandEvent& /*event*/)
{
    WriteSettingChoice(*this, kPictureStyleChoice);
}
