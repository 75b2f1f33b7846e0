// Camera properties, the save target, the UI lock and the custom functions.
#include "camera/camera.h"

#include <wx/intl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Largest string property read, and largest array of the shutter button
// custom function accepted from the camera.
const EdsUInt32 kMaxStringBytes = 1023;
// 1024 bytes is 256 four-byte elements.
const EdsUInt32 kMaxButtonArrayBytes = 1024;
// Custom functions of the bodies without live view, numbered 1 to 29; the
// others' are grouped, 17 under each of 0x100 to 0x800.
const int kFlatCustomFunctions = 29;
// 8 bases of 17 give 136 reads, one per ReadCustomSettingsStep call.
const int kGroupedPerBase = 17;
const int kGroupedCustomFunctions = 8 * kGroupedPerBase;

// Cache group of a grouped custom-function range base (0x100 ... 0x800).
int GroupOfBase(int base)
{
    // Maps 0x100 to group 1, 0x200 to 0x400 to group 2, 0x500 and 0x600 to group 3, and 0x700,
    // 0x800 or anything else to group 4; group 0 holds the flat numbering. Bases that share a
    // group store into the same slots, so a later base's read replaces an earlier one's.
    switch (base) {
    case 0x100:
        return 1;
    case 0x200:
    case 0x300:
    case 0x400:
        return 2;
    case 0x500:
    case 0x600:
        return 3;
    default:
        return 4;
    }
}
}  // namespace

// The declared type must be UInt32 before any data is read; on any failure `value` keeps what the
// caller put in it.
bool CCamera::GetProperty(EdsPropertyID id, EdsUInt32& value)
{
    if (!m_cameraRef)
        return false;
    EdsDataType type = kEdsDataType_Unknown;
    EdsUInt32 size = 0;
    if (EdsGetPropertySize(m_cameraRef, id, 0, &type, &size) != EDS_ERR_OK || type != kEdsDataType_UInt32)
        return false;
    EdsUInt32 read = 0;
    if (EdsGetPropertyData(m_cameraRef, id, 0, sizeof read, &read) != EDS_ERR_OK)
        return false;
    value = read;
    return true;
}

bool CCamera::GetProperty(EdsPropertyID id, EdsInt32& value)
{
    if (!m_cameraRef)
        return false;
    EdsDataType type = kEdsDataType_Unknown;
    EdsUInt32 size = 0;
    if (EdsGetPropertySize(m_cameraRef, id, 0, &type, &size) != EDS_ERR_OK || type != kEdsDataType_Int32)
        return false;
    EdsInt32 read = 0;
    if (EdsGetPropertyData(m_cameraRef, id, 0, sizeof read, &read) != EDS_ERR_OK)
        return false;
    value = read;
    return true;
}

// `size` receives the property's byte size even when the type is wrong or the buffer is too small,
// so a caller can learn what to allocate. `capacity` is compared with that byte size, so it counts
// bytes, not elements.
bool CCamera::GetProperty(EdsPropertyID id, EdsInt32* buffer, int capacity, int& size)
{
    if (!m_cameraRef)
        return false;
    EdsDataType type = kEdsDataType_Unknown;
    EdsUInt32 propertySize = 0;
    if (EdsGetPropertySize(m_cameraRef, id, 0, &type, &propertySize) != EDS_ERR_OK)
        return false;
    size = static_cast<int>(propertySize);
    if (type != kEdsDataType_Int32_Array)
        return false;
    if (!buffer || capacity < 0 || propertySize > static_cast<EdsUInt32>(capacity))
        return false;
    return EdsGetPropertyData(m_cameraRef, id, 0, propertySize, buffer) == EDS_ERR_OK;
}

// The buffer has one byte more than the largest accepted string and is zero-filled, so it is
// always terminated; strnlen stops at the first NUL, and the bytes are taken as Latin-1.
bool CCamera::GetProperty(EdsPropertyID id, wxString& text)
{
    if (!m_cameraRef)
        return false;
    EdsDataType type = kEdsDataType_Unknown;
    EdsUInt32 size = 0;
    if (EdsGetPropertySize(m_cameraRef, id, 0, &type, &size) != EDS_ERR_OK || type != kEdsDataType_String ||
        size > kMaxStringBytes)
        return false;
    char buffer[kMaxStringBytes + 1];
    std::memset(buffer, 0, sizeof buffer);
    if (EdsGetPropertyData(m_cameraRef, id, 0, size, buffer) != EDS_ERR_OK)
        return false;
    text = wxString(buffer, wxConvISO8859_1, strnlen(buffer, size));
    return true;
}

// No type or size check here: the SDK is asked for exactly sizeof the structure.
bool CCamera::GetProperty(EdsPropertyID id, EdsTime& time)
{
    if (!m_cameraRef)
        return false;
    return EdsGetPropertyData(m_cameraRef, id, 0, sizeof time, &time) == EDS_ERR_OK;
}

bool CCamera::GetProperty(EdsPropertyID id, EdsPictureStyleDesc& desc)
{
    if (!m_cameraRef)
        return false;
    return EdsGetPropertyData(m_cameraRef, id, 0, sizeof desc, &desc) == EDS_ERR_OK;
}

bool CCamera::GetPropertyDesc(EdsPropertyID id, EdsPropertyDesc& desc)
{
    if (!m_cameraRef)
        return false;
    return EdsGetPropertyDesc(m_cameraRef, id, &desc) == EDS_ERR_OK;
}

bool CCamera::SetProperty(EdsPropertyID id, EdsUInt32 value)
{
    if (!m_cameraRef)
        return false;
    return EdsSetPropertyData(m_cameraRef, id, 0, sizeof value, &value) == EDS_ERR_OK;
}

bool CCamera::SetProperty(EdsPropertyID id, const EdsInt32* data, int size)
{
    if (!m_cameraRef || !data || size < 0)
        return false;
    return EdsSetPropertyData(m_cameraRef, id, 0, static_cast<EdsUInt32>(size), data) == EDS_ERR_OK;
}

// Locks nest and are counted; newer bodies return true without counting. A negative count is
// reset, a nested lock only counts, and only the first lock sends UILock.
bool CCamera::Lock()
{
    // Newer bodies need no UI lock.
    if (m_isNewGeneration)
        return true;
    if (m_lockCount < 0)
        m_lockCount = 0;
    if (!m_cameraRef)
        return false;
    if (m_lockCount > 0) {
        ++m_lockCount;
        return true;
    }
    // A refused unlock still to be tried again is this lock's now.
    m_unlockTries = 0;
    // On a refused lock, a gone-camera answer ends things through TellIfGoneAnswer; otherwise an
    // unlock is sent, so a refused lock leaves the count at zero.
    const EdsError result = EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UILock, 0);
    if (result == EDS_ERR_OK) {
        ++m_lockCount;
        return true;
    }
    if (TellIfGoneAnswer(result))
        return false;
    // Do not leave the camera half locked.
    EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0);
    return false;
}

// Only the last matching Unlock sends UIUnLock; one with the count already at zero still sends it.
// m_unlockTries of 1 marks a pending unlock, and a refusal retries after 50 ms.
void CCamera::Unlock()
{
    if (m_isNewGeneration || !m_cameraRef)
        return;
    if (m_lockCount > 0) {
        --m_lockCount;
        if (m_lockCount > 0)
            return;
    }
    m_lockCount = 0;
    m_unlockTries = 1;
    if (EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0) == EDS_ERR_OK)
        m_unlockTries = 0;
    else
        m_startTimer(Wait::UnlockRetry, 50);
}

// Gives up once m_unlockTries reaches 3. Unlock sets 1, the first retry makes 2 and on refusal
// waits 100 ms, and the second retry makes 3 and stops whatever the answer: at most three UIUnLock
// sends in all.
void CCamera::RetryUnlock()
{
    // Locked again meanwhile: the camera is the new lock's.
    if (m_unlockTries == 0 || m_lockCount > 0 || !m_cameraRef) {
        m_unlockTries = 0;
        return;
    }
    ++m_unlockTries;
    if (EdsSendStatusCommand(m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0) == EDS_ERR_OK || m_unlockTries >= 3)
        m_unlockTries = 0;
    else
        m_startTimer(Wait::UnlockRetry, 100);
}

// Only bits 8 and 2 of the code matter. On newer bodies 8 gives 1 and 2 gives 2; older bodies use
// 3 for bit 8. For example, 14 gives 3 on both, and 13 gives 1 on newer bodies, 3 on older. The
// code is stored even without a camera, so VideoMode can reapply it.
EdsError CCamera::SetSaveTo(int code)
{
    m_saveToApplied = code;
    if (!m_cameraRef)
        return EDS_ERR_OK;
    EdsUInt32 value = 0;
    if (m_isNewGeneration)
        value = ((code & 8) ? 1u : 0u) | ((code & 2) ? 2u : 0u);
    else
        value = ((code & 8) ? 3u : 0u) | ((code & 2) ? 2u : 0u);
    // 0xFFFF is left when the read fails, so an unreadable target never matches and is always
    // written.
    EdsUInt32 current = 0xFFFF;
    GetProperty(kEdsPropID_SaveTo, current);
    if (current == value)
        return EDS_ERR_OK;
    const EdsError result = EdsSetPropertyData(m_cameraRef, kEdsPropID_SaveTo, 0, sizeof value, &value);
    // The capacity is announced after every write, whatever the write answered.
    EdsCapacity capacity = {0x7FFFFFFF, 4096, 1};
    EdsSetCapacity(m_cameraRef, capacity);
    return result;
}

// 1 gives code 2, 2 gives 13 and 3 gives 14; any other mode keeps and reapplies the previous
// m_saveTo.
void CCamera::StoreOnCF(int mode)
{
    switch (mode) {
    case 1:
        m_saveTo = 2;
        break;
    case 2:
        m_saveTo = 13;
        break;
    case 3:
        m_saveTo = 14;
        break;
    default:
        break;
    }
    SetSaveTo(m_saveTo);
}

// Runs the stepwise read to the end in one call.
void CCamera::ReadCustomSettings()
{
    StartCustomSettingsRead();
    while (!ReadCustomSettingsStep()) {
    }
}

void CCamera::StartCustomSettingsRead()
{
    // next 0 marks a read in progress; -1 means no read is running.
    m_customFunctionRead = CustomFunctionRead();
    m_customFunctionRead.next = 0;
}

// One property read per call; returns true when finished. Results collect in m_customFunctionRead
// and reach m_customFunctions in one copy, so readers never see a half-done read. Called while
// idle, it starts afresh.
bool CCamera::ReadCustomSettingsStep()
{
    CustomFunctionRead& read = m_customFunctionRead;
    if (read.next < 0)
        StartCustomSettingsRead();
    wxString shutter = _("N/A");
    wxString aeLock = _("N/A");
    // Without a camera both button texts become "N/A" and the cached functions stay as they were.
    if (!m_cameraRef) {
        m_shutterButtonFunction = shutter;
        m_aeLockButtonFunction = aeLock;
        read.next = -1;
        return true;
    }
    if (read.next == 0) {
        EdsDataType type = kEdsDataType_Unknown;
        EdsUInt32 size = 0;
        EdsGetPropertySize(m_cameraRef, kEdsPropID_CFn, 0, &type, &size);
    }

    bool done = false;
    // Reads number next+1 into group 0, and stops at the first number that cannot be read or after
    // number 29.
    if (!EvfSupported()) {
        // Numbered 1 to 29; the first that cannot be read ends the read.
        const int param = read.next + 1;
        EdsUInt32 value = 0;
        if (EdsGetPropertyData(m_cameraRef, kEdsPropID_CFn, param, sizeof value, &value) != EDS_ERR_OK) {
            done = true;
        } else {
            read.values[0][param] = static_cast<uint16_t>(value);
            done = param == kFlatCustomFunctions;
        }
        ++read.next;
    } else if (read.next < kGroupedCustomFunctions) {
        // 0x101 to 0x111, then 0x201 ... up to 0x811.
        const int base = 0x100 * (read.next / kGroupedPerBase + 1);
        const int i = read.next % kGroupedPerBase + 1;
        EdsUInt32 value = 0;
        if (EdsGetPropertyData(m_cameraRef, kEdsPropID_CFn, base + i, sizeof value, &value) == EDS_ERR_OK)
            read.values[GroupOfBase(base)][i] = static_cast<uint16_t>(value);
        else if (base + i == 0x70C)
            read.buttonReadFailed = true;
        ++read.next;
        // On these bodies a failed 0x70C read adds one more step, which reads the button array
        // instead.
        const bool buttonArray =
            read.buttonReadFailed && (m_is7D || m_is5DMarkIII || m_is1DX || m_is1DC || m_is6D || m_is70D);
        done = read.next == kGroupedCustomFunctions && !buttonArray;
    } else {
        ReadShutterButtonFunctions(shutter, aeLock);
        done = true;
    }
    if (!done)
        return false;
    // The cached table is replaced only when the read is complete.
    std::memcpy(m_customFunctions, read.values, sizeof m_customFunctions);
    m_shutterButtonFunction = shutter;
    m_aeLockButtonFunction = aeLock;
    read.next = -1;
    return true;
}

// Bodies that answer custom function 0x70C with an array of button settings.
void CCamera::ReadShutterButtonFunctions(wxString& shutter, wxString& aeLock)
{
    // The array must declare UInt32 and be 1 to 1024 bytes; elements round up, so 18 bytes give 5
    // elements, all zeroed first.
    EdsDataType type = kEdsDataType_Unknown;
    EdsUInt32 size = 0;
    if (EdsGetPropertySize(m_cameraRef, kEdsPropID_CFn, 0x70C, &type, &size) != EDS_ERR_OK ||
        type != kEdsDataType_UInt32 || size == 0 || size > kMaxButtonArrayBytes)
        return;
    std::vector<EdsUInt32> values((size + 3) / 4, 0);
    if (EdsGetPropertyData(m_cameraRef, kEdsPropID_CFn, 0x70C, size, values.data()) != EDS_ERR_OK)
        return;
    // Elements 1 and 3 are needed; a shorter array leaves both texts "N/A".
    if (size / 4 < 4)
        return;

    // Values 0 to 2 name the shutter button's function; any other value leaves "N/A".
    switch (values[1]) {
    case 0:
        shutter = _("Metering + AF start");
        break;
    case 1:
        shutter = _("Metering start");
        break;
    case 2:
        shutter = _("AE lock");
        break;
    default:
        break;
    }

    // Indexes a per-body table; an index past its end or a null entry leaves "N/A".
    const EdsUInt32 ae = values[3];
    const char* text = nullptr;
    if (m_is1DX || m_is1DC) {
        static const char* const texts[] = {"Metering + AF start", "AE lock", "AF stop", "FE lock",
                                            "Register/Recall", "AE lock (hold)", "14fps super hi speed",
                                            "OFF"};
        if (ae < sizeof texts / sizeof texts[0])
            text = texts[ae];
    } else if (m_is6D || m_is70D) {
        static const char* const texts[] = {"Metering + AF start", "AE lock/FE lock", "AF stop", "FE lock",
                                            nullptr, "AE lock (hold)", nullptr, "OFF", "AE lock"};
        if (ae < sizeof texts / sizeof texts[0])
            text = texts[ae];
    } else {
        static const char* const texts[] = {"Metering + AF start", "AE lock", "AF stop", "FE lock",
                                            "disabled"};
        if (ae < sizeof texts / sizeof texts[0])
            text = texts[ae];
    }
    if (text)
        aeLock = wxGetTranslation(text);
}

unsigned short CCamera::CFn(int group, unsigned short param) const
{
    // Out-of-range group or number reads as 0 rather than failing.
    if (group < 0 || group > 4 || param > 29)
        return 0;
    return m_customFunctions[group][param];
}

// ImageQuality packs the primary image in bits 16 to 31 (size from bit 24, type bits 20 to 23,
// compression bits 16 to 19) and the secondary in bits 0 to 15. The outputs put the primary code
// in the low byte and the secondary in the next byte; unlisted sizes become 0.
bool CCamera::GetImageFormatAttribute(EdsUInt32& quality, EdsUInt32& size)
{
    EdsUInt32 v = 0;
    if (!m_cameraRef || !GetProperty(kEdsPropID_ImageQuality, v))
        return false;
    quality = 0;
    size = 0;
    const EdsUInt32 pt = (v >> 20) & 0xF, pc = (v >> 16) & 0xF;
    const EdsUInt32 st = (v >> 4) & 0xF, sc = v & 0xF;
    if (m_isNewGeneration) {
        auto sizeCode = [](EdsUInt32 s) {
            return (s == 1 || s == 2 || s == 5 || s == 6 || s == 14 || s == 15 || s == 16) ? s : 0u;
        };
        auto qualityCode = [](EdsUInt32 type, EdsUInt32 compression) {
            EdsUInt32 q = type == 6 ? 4u : 0u;
            if (compression == 2)
                q |= 2;
            else if (compression == 3 || (compression == 0 && type == 1))
                q |= 3;
            return q;
        };
        // For example, on a newer body 0x01130000 gives size 1 and quality 3, with 0 for the
        // secondary half.
        size = sizeCode((v >> 24) & 0x1F) | (sizeCode((v >> 8) & 0x1F) << 8);
        quality = qualityCode(pt, pc) | (qualityCode(st, sc) << 8);
    } else {
        auto sizeCode = [](EdsUInt32 s) { return (s == 1 || s == 2 || s == 5 || s == 6) ? s : 0u; };
        auto compressionCode = [](EdsUInt32 compression) {
            return compression == 2 ? 2u : compression == 3 ? 3u : 0u;
        };
        // On older bodies a JPEG is quality 3 for product names containing "EOS-1D", 2 otherwise;
        // type 2 or 6 is 4.
        const EdsUInt32 jpeg = m_productName.Contains(wxGetTranslation("EOS-1D")) ? 3 : 2;
        size = sizeCode((v >> 24) & 0xF) | (sizeCode((v >> 8) & 0xF) << 8);
        EdsUInt32 low = (pt == 2 || pt == 6) ? 4u : pt == 1 ? jpeg : 0u;
        EdsUInt32 high = st == 1 ? jpeg : 0u;
        quality = (low | compressionCode(pc)) | ((high | compressionCode(sc)) << 8);
    }
    return true;
}

bool CCamera::SetImageFormatAttribute(EdsUInt32 quality, EdsUInt32 size)
{
    if (!m_cameraRef)
        return false;
    // Rebuilds the packed value from the codes: quality 3 adds type 1 compression 3, 2 adds
    // compression 2, and 4 adds a type 6 on newer bodies or type 2 on older ones.
    const EdsUInt32 q1 = quality & 0xF, q2 = (quality >> 8) & 0xF;
    EdsUInt32 v = 0;
    if (m_isNewGeneration) {
        const EdsUInt32 s1 = size & 0x1F, s2 = (size >> 8) & 0x1F;
        auto listed = [](EdsUInt32 s) {
            return s == 1 || s == 2 || s == 5 || s == 6 || s == 14 || s == 15 || s == 16;
        };
        if (listed(s1))
            v |= s1 << 24;
        if (q1 == 3)
            v += 0x130000;
        else if (q1 == 4)
            v += 0x640000;
        else if (q1 == 2)
            v += 0x120000;
        if ((m_is1DX || m_is1DC) && q1 == 3)
            v &= ~0xF0000u;
        if (listed(s2))
            v |= s2 << 8;
        if (q2 == 3)
            v += 0x13;
        else if (q2 == 4)
            v += 0x64;
        else if (q2 == 2)
            v += 0x12;
        if ((m_is1DX || m_is1DC) && q2 == 3)
            v &= ~0xFu;
        // An empty secondary half on newer bodies is filled with 0xFF0F. For example quality 3,
        // size 1 gives 0x0113FF0F, and 0x0110FF0F on a 1D X or 1D C.
        if ((v & 0xFFFF) == 0)
            v |= 0xFF0F;
    } else {
        const EdsUInt32 s1 = size & 0xF, s2 = (size >> 8) & 0xF;
        auto listed = [](EdsUInt32 s) { return s == 1 || s == 2 || s == 5 || s == 6; };
        if (listed(s1))
            v |= s1 << 24;
        if (q1 == 3)
            v += 0x130000;
        else if (q1 == 4)
            v += 0x240000;
        else if (q1 == 2)
            v += 0x120000;
        if (listed(s2))
            v |= s2 << 8;
        if (q2 == 3)
            v += 0x13;
        else if (q2 == 4)
            v += 0x24;
        else if (q2 == 2)
            v += 0x12;
    }
    return SetProperty(kEdsPropID_ImageQuality, v);
}

// For example "Müller" is stored as "M_ller": every non-ASCII character becomes an underscore.
wxString CCamera::StoredOwnerText(const wxString& text)
{
    // 31 ASCII characters and the terminating NUL fill the camera's field.
    wxString stored = text.Left(31);
    for (wxString::iterator it = stored.begin(); it != stored.end(); ++it) {
        if ((*it).GetValue() >= 0x80)
            *it = '_';
    }
    return stored;
}

// The 32-byte field is zeroed and takes at most 31 bytes. The cache takes the clipped text only
// after the camera accepts it, so it matches what the camera holds.
bool CCamera::WriteOwnerString(EdsPropertyID id, const wxString& text, wxString& cache)
{
    if (!m_cameraRef)
        return false;
    const wxString stored = StoredOwnerText(text);
    char field[32];
    std::memset(field, 0, sizeof field);
    const std::string ascii = stored.ToStdString(wxConvISO8859_1);
    std::memcpy(field, ascii.data(), std::min(ascii.size(), sizeof field - 1));
    if (EdsSetPropertyData(m_cameraRef, id, 0, sizeof field, field) != EDS_ERR_OK)
        return false;
    cache = stored;
    return true;
}

bool CCamera::Owner(wxString text)
{
    return WriteOwnerString(kEdsPropID_OwnerName, text, m_ownerName);
}

bool CCamera::Artist(wxString text)
{
    return WriteOwnerString(kEdsPropID_Artist, text, m_artist);
}

bool CCamera::Copyright(wxString text)
{
    return WriteOwnerString(kEdsPropID_Copyright, text, m_copyright);
}

bool CCamera::GetDateTime(EdsTime& time)
{
    return GetProperty(kEdsPropID_DateTime, time);
}

void CCamera::SyncDateTimeToPC()
{
    if (!m_cameraRef)
        return;
    m_clockSync.Start();
}

// The injected clock and timer starter are what Unlock and RetryUnlock schedule through; Wake is
// the matching callback.
void CCamera::SetTimers(std::function<long long()> nowMs, std::function<void(Wait wait, unsigned ms)> start)
{
    m_nowMs = std::move(nowMs);
    m_startTimer = std::move(start);
}

void CCamera::Wake(Wait wait)
{
    // ClockSecond goes to the clock sync; any other Wait is taken as an unlock retry.
    if (wait == Wait::ClockSecond)
        m_clockSync.Wake();
    else
        RetryUnlock();
}

namespace {

// A one-shot wxTimer that calls a stored function when it fires.
class WaitTimer : public wxTimer {
public:
    explicit WaitTimer(std::function<void()> fire) : m_fire(std::move(fire)) {}
    void Notify() override { m_fire(); }

private:
    std::function<void()> m_fire;
};

}  // namespace

// One timer per Wait kind, made on first use and owned by m_waitTimers. StartOnce on a running
// timer restarts it, so a second request replaces the first.
void CCamera::StartWaitTimer(Wait wait, unsigned ms)
{
    std::unique_ptr<wxTimer>& timer = m_waitTimers[static_cast<int>(wait)];
    if (!timer)
        timer = std::make_unique<WaitTimer>([this, wait] { Wake(wait); });
    timer->StartOnce(static_cast<int>(ms));
}

void CCamera::WriteDateTime(time_t second)
{
    if (!m_cameraRef)
        return;
    // localtime_r is POSIX; struct tm counts years from 1900 and months from 0, hence the offsets.
    // The write's answer is ignored.
    struct tm local;
    localtime_r(&second, &local);
    EdsTime t;
    t.year = static_cast<EdsUInt32>(local.tm_year + 1900);
    t.month = static_cast<EdsUInt32>(local.tm_mon + 1);
    t.day = static_cast<EdsUInt32>(local.tm_mday);
    t.hour = static_cast<EdsUInt32>(local.tm_hour);
    t.minute = static_cast<EdsUInt32>(local.tm_min);
    t.second = static_cast<EdsUInt32>(local.tm_sec);
    t.milliseconds = 0;
    EdsSetPropertyData(m_cameraRef, kEdsPropID_DateTime, 0, sizeof t, &t);
}

wxString CCamera::GetBatteryLevel()
{
    EdsInt32 level = 0;
    if (!m_cameraRef || !GetProperty(kEdsPropID_BatteryLevel, level))
        return _("Unknown");
    // Newer bodies report up to 80 and are scaled with rounding and capped: 60 gives 6040/80 = 75,
    // 80 gives 100.
    if (level >= 0 && level <= 100) {
        if (m_isNewGeneration)
            level = std::min((level * 100 + 40) / 80, 100);
        return wxString::Format(_("%d%%"), level);
    }
    if (level == 0xFFFF)
        return _("A/C power");
    return _("Unknown");
}

// Any readable current-folder string counts as a card.
bool CCamera::HasMemoryCard()
{
    wxString folder;
    return GetProperty(kEdsPropID_CurrentFolder, folder);
}

bool CCamera::FormatMemoryCard()
{
    if (!m_cameraRef)
        return false;
    EdsUInt32 count = 0;
    // No volumes means failure.
    if (EdsGetChildCount(m_cameraRef, &count) != EDS_ERR_OK || count == 0)
        return false;
    // Every volume is tried; a card that could not be reached or formatted
    // makes the whole format a failure, whichever slot it sits in.
    bool result = true;
    for (EdsUInt32 i = 0; i < count; ++i) {
        EdsVolumeRef volume = nullptr;
        if (EdsGetChildAtIndex(m_cameraRef, static_cast<EdsInt32>(i), &volume) != EDS_ERR_OK) {
            result = false;
            continue;
        }
        EdsUInt32 items = 0;
        if (EdsGetChildCount(volume, &items) != EDS_ERR_OK || EdsFormatVolume(volume) != EDS_ERR_OK)
            result = false;
        EdsRelease(volume);
    }
    return result;
}

void CCamera::Downloading(bool on)
{
    // The property callback thread reads this flag through IsDownloading, hence the shared
    // critical section.
    wxCriticalSectionLocker lock(m_criticalSection);
    m_downloading = on;
}

bool CCamera::IsDownloading()
{
    wxCriticalSectionLocker lock(m_criticalSection);
    return m_downloading;
}

int CCamera::GetProgress()
{
    // Read under the same lock as the downloading flag.
    wxCriticalSectionLocker lock(m_criticalSection);
    return m_progress;
}
