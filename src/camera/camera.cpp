// Connection and model recognition of the camera session.
#include "camera/camera.h"

#include "camera/camera_error_text.h"
#include "camera/camera_selection_dlg.h"
#include "sdk/scoped_ref.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <cstring>

namespace {

// Reads the wall clock, not a steady clock, because ClockSync aims the camera clock at the
// computer's next second. It is only the default of m_nowMs, which SetTimers can replace.
long long SystemClockMs()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

}  // namespace

// Both this definition and the extern in camera.h fix the size at 34. A new m_is flag needs an
// entry here, in the header's declaration order, and both sizes changed.
const CameraModelFlag kCameraModelFlags[34] = {
    {"m_is5D", &CCamera::m_is5D},
    {"m_is5DMarkII", &CCamera::m_is5DMarkII},
    {"m_is5DMarkIII", &CCamera::m_is5DMarkIII},
    {"m_is6D", &CCamera::m_is6D},
    {"m_is7D", &CCamera::m_is7D},
    {"m_is70D", &CCamera::m_is70D},
    {"m_is60D", &CCamera::m_is60D},
    {"m_is50D", &CCamera::m_is50D},
    {"m_is40D", &CCamera::m_is40D},
    {"m_is30D", &CCamera::m_is30D},
    {"m_is20D", &CCamera::m_is20D},
    {"m_is10D", &CCamera::m_is10D},
    {"m_is300D", &CCamera::m_is300D},
    {"m_is350D", &CCamera::m_is350D},
    {"m_is400D", &CCamera::m_is400D},
    {"m_is450D", &CCamera::m_is450D},
    {"m_is500D", &CCamera::m_is500D},
    {"m_is550D", &CCamera::m_is550D},
    {"m_is600D", &CCamera::m_is600D},
    {"m_is650D", &CCamera::m_is650D},
    {"m_is700D", &CCamera::m_is700D},
    {"m_is100D", &CCamera::m_is100D},
    {"m_is1000D", &CCamera::m_is1000D},
    {"m_is1100D", &CCamera::m_is1100D},
    {"m_is1D", &CCamera::m_is1D},
    {"m_is1DMarkII", &CCamera::m_is1DMarkII},
    {"m_is1DMarkIIN", &CCamera::m_is1DMarkIIN},
    {"m_is1DMarkIII", &CCamera::m_is1DMarkIII},
    {"m_is1DMarkIV", &CCamera::m_is1DMarkIV},
    {"m_is1DX", &CCamera::m_is1DX},
    {"m_is1DC", &CCamera::m_is1DC},
    {"m_is1Ds", &CCamera::m_is1Ds},
    {"m_is1DsMarkII", &CCamera::m_is1DsMarkII},
    {"m_is1DsMarkIII", &CCamera::m_is1DsMarkIII},
};

// Returns the entry's listIndex, not the selection itself, because Connect leaves out cameras
// whose device info failed. With cameras 0, 1 and 2 where 1 failed, entries hold indices 0 and 2,
// so selection 1 gives 2.
int ChosenCameraIndex(const std::vector<CameraChoiceEntry>& entries, int modalResult, int selection)
{
    if (modalResult != wxID_OK)
        return -1;
    // Also covers an empty list: OK with selection 0 and no entries gives -1.
    if (selection < 0 || selection >= static_cast<int>(entries.size()))
        return -1;
    return entries[selection].listIndex;
}

// The ClockSync lambdas capture this and call m_nowMs and m_startTimer only when run. A later
// SetTimers therefore reaches ClockSync without rebuilding it.
CCamera::CCamera(CameraHost* window)
    : m_window(window),
      m_sleep([](unsigned ms) { wxMilliSleep(ms); }),
      m_nowMs(SystemClockMs),
      m_startTimer([this](Wait wait, unsigned ms) { StartWaitTimer(wait, ms); }),
      m_clockSync(ClockSync::Env{[this] { return m_nowMs(); },
                                 [this](unsigned ms) { m_startTimer(Wait::ClockSecond, ms); },
                                 [this](time_t second) { WriteDateTime(second); }})
{
}

CCamera::~CCamera()
{
    // A release worker uses this object and the session until it returns.
    JoinReleaseThreads(true);
    if (m_cameraRef) {
        // Removing a handler waits for a callback that is running, so none
        // can reach this object once these return.
        EdsSetPropertyEventHandler(m_cameraRef, kEdsPropertyEvent_All, nullptr, nullptr);
        EdsSetObjectEventHandler(m_cameraRef, kEdsObjectEvent_All, nullptr, nullptr);
        EdsSetCameraStateEventHandler(m_cameraRef, kEdsStateEvent_All, nullptr, nullptr);
        // The session is closed and the reference released only after all three handlers are off.
        // m_cameraRef is cleared so that nothing closes it twice.
        EdsCloseSession(m_cameraRef);
        EdsRelease(m_cameraRef);
        m_cameraRef = nullptr;
    }
}

void CCamera::Sleep(unsigned ms)
{
    // An empty function from SetSleepFunction makes every pause a no-op.
    if (m_sleep)
        m_sleep(ms);
}

wxString CCamera::MatchingName(const wxString& productName)
{
    // For example, "Canon EOS 450D" becomes "CANON EOS 450D", then " EOS 450D" with every "CANON"
    // removed, then "EOS 450D" once the left is trimmed.
    wxString name = productName.Upper();
    name.Replace(wxGetTranslation("CANON"), wxEmptyString);
    name.Trim(false);
    return name;
}

// The maker note (imaging/exif.cpp) and the focus points (review/focus_points.cpp)
// recognise models again on purpose: they read an image's Model tag ("Canon EOS
// 450D"), not the SDK's product name, and settle borderline names their own way.
void CCamera::SetModelFlags(const wxString& productName)
{
    const wxString m = MatchingName(productName);

    // The 1-series uses case-insensitive equality, not Contains. Otherwise "EOS-1D MARK II N"
    // would also set m_is1D and m_is1DMarkII.
    m_is1Ds = m.IsSameAs(wxGetTranslation("EOS-1Ds"), false);
    m_is1DsMarkII = m.IsSameAs(wxGetTranslation("EOS-1Ds MARK II"), false);
    m_is1DsMarkIII = m.IsSameAs(wxGetTranslation("EOS-1Ds MARK III"), false);
    m_is1D = m.IsSameAs(wxGetTranslation("EOS-1D"), false);
    m_is1DMarkII = m.IsSameAs(wxGetTranslation("EOS-1D MARK II"), false);
    m_is1DMarkIIN = m.IsSameAs(wxGetTranslation("EOS-1D MARK II N"), false);
    m_is1DMarkIII = m.IsSameAs(wxGetTranslation("EOS-1D MARK III"), false);
    m_is1DMarkIV = m.IsSameAs(wxGetTranslation("EOS-1D MARK IV"), false);
    m_is1DX = m.IsSameAs(wxGetTranslation("EOS-1D X"), false);
    m_is1DC = m.IsSameAs(wxGetTranslation("EOS-1D C"), false);

    // Contains is enough here because no pattern is a substring of another. "EOS 60D" does not
    // contain "EOS 6D".
    m_is10D = m.Contains(wxGetTranslation("EOS 10D"));
    m_is20D = m.Contains(wxGetTranslation("EOS 20D"));
    m_is30D = m.Contains(wxGetTranslation("EOS 30D"));
    m_is40D = m.Contains(wxGetTranslation("EOS 40D"));
    m_is50D = m.Contains(wxGetTranslation("EOS 50D"));
    m_is60D = m.Contains(wxGetTranslation("EOS 60D"));
    m_is70D = m.Contains(wxGetTranslation("EOS 70D"));
    m_is6D = m.Contains(wxGetTranslation("EOS 6D"));
    m_is7D = m.Contains(wxGetTranslation("EOS 7D"));
    const bool is5DFamily = m.Contains(wxGetTranslation("EOS 5D"));
    // For example, "EOS 5D MARK II" contains "MARK", so it sets m_is5D false.
    m_is5D = is5DFamily && !m.Contains(wxGetTranslation("MARK"));
    // "EOS 5D MARK III" also contains "EOS 5D MARK II", so this sets true for it. The block below
    // corrects that by clearing Mark II and setting Mark III.
    m_is5DMarkII = m.Contains(wxGetTranslation("EOS 5D MARK II"));
    m_is5DMarkIII = false;
    if (is5DFamily && m.Contains(wxGetTranslation("MARK III"))) {
        m_is5DMarkII = false;
        m_is5DMarkIII = true;
    }

    // Consumer bodies by number or by their other names; every pattern comes
    // before the shorter patterns it contains, and the first match wins.
    struct Link {
        bool CCamera::*flag;
        const char* patterns[3];
    };
    // Matches takes wildcards, so "X", "N" and "KISS" without asterisks match only a whole name.
    // For example, "EOS REBEL T3I" hits "*T3I*" in the 600D link before the later "*T3*" link.
    // "EOS KISS X7I" hits 700D before the "*X7*" of 100D.
    static const Link chain[] = {
        {&CCamera::m_is450D, {"*450D*", "*XSI*", "*X2*"}},
        {&CCamera::m_is500D, {"*500D*", "*T1I*", "*X3*"}},
        {&CCamera::m_is550D, {"*550D*", "*T2I*", "*X4*"}},
        {&CCamera::m_is1100D, {"*1100D*", "*X50*", nullptr}},
        {&CCamera::m_is600D, {"*600D*", "*T3I*", "*X5*"}},
        {&CCamera::m_is650D, {"*650D*", "*T4I*", "*X6*"}},
        {&CCamera::m_is700D, {"*700D*", "*T5I*", "*X7I*"}},
        {&CCamera::m_is100D, {"*100D*", "*SL1*", "*X7*"}},
        {&CCamera::m_is1000D, {"*1000D*", "*XS*", "*F*"}},
        {&CCamera::m_is1100D, {"*T3*", nullptr, nullptr}},
        {&CCamera::m_is400D, {"*400D*", "*XTI*", "X"}},
        {&CCamera::m_is350D, {"*350D*", "*XT*", "N"}},
        {&CCamera::m_is300D, {"*300D*", "*REBEL*", "KISS"}},
    };
    // Clears every flag of the chain first, so a flag set by an earlier name does not survive.
    // After this, at most one chain flag is true. m_is1100D appears in two links, and clearing it
    // twice is harmless.
    for (const Link& link : chain)
        this->*link.flag = false;
    bool matched = false;
    // Stops at the first link with any matching pattern, which keeps the order of the chain
    // meaningful.
    for (const Link& link : chain) {
        for (const char* pattern : link.patterns) {
            if (pattern && m.Matches(wxGetTranslation(pattern))) {
                this->*link.flag = true;
                matched = true;
                break;
            }
        }
        if (matched)
            break;
    }

    // Derived only from the flags just set. m_is5D, m_is10D, m_is20D, m_is300D, m_is350D and the
    // older 1-series bodies leave it false.
    m_isNewGeneration = m_is30D || m_is40D || m_is50D || m_is60D || m_is70D || m_is7D || m_is6D ||
                        m_is400D || m_is5DMarkII || m_is5DMarkIII || m_is1DX || m_is1DC ||
                        m_is1DMarkIV || m_is1DMarkIII || m_is1DsMarkIII || m_is450D || m_is500D ||
                        m_is550D || m_is1000D || m_is600D || m_is650D || m_is1100D || m_is700D ||
                        m_is100D;
}

// Reads only the model flags, so it answers false for every body until SetModelFlags has run.
bool CCamera::EvfSupported() const
{
    return m_is1DX || m_is1DC || m_is1DMarkIV || m_is1DMarkIII || m_is1DsMarkIII || m_is5DMarkII ||
           m_is5DMarkIII || m_is40D || m_is50D || m_is60D || m_is70D || m_is6D || m_is7D ||
           m_is450D || m_is500D || m_is550D || m_is1000D || m_is600D || m_is650D || m_is1100D ||
           m_is700D || m_is100D;
}

bool CCamera::PressShutterSupported() const
{
    return m_is1DX || m_is1DC || m_is1DMarkIV || m_is550D || m_is500D || m_is50D || m_is60D ||
           m_is70D || m_is6D || m_is7D || m_is5DMarkII || m_is5DMarkIII || m_is600D || m_is650D ||
           m_is1100D || m_is700D || m_is100D;
}

// EvfSupported minus 450D, 500D and 1100D.
bool CCamera::MLUSettable() const
{
    return EvfSupported() && !m_is450D && !m_is500D && !m_is1100D;
}

namespace {
// 8-bit text from the camera, each byte one character.
wxString FromCameraText(const char* text, size_t capacity)
{
    // strnlen stops at capacity, so a description filling the whole array without a terminating
    // zero is not read past its end.
    size_t length = strnlen(text, capacity);
    return wxString(text, wxConvISO8859_1, length);
}
}  // namespace

void CCamera::Connect()
{
    // Any exception inside, not only the integer throws, leaves Connect as the integer 1.
    try {
        EdsCameraListRef list = nullptr;
        if (EdsGetCameraList(&list) != EDS_ERR_OK)
            throw 1;
        {
            // The inner block ends listGuard's life once a camera reference has been taken from
            // the list.
            ScopedRef listGuard(list);
            EdsUInt32 count = 0;
            if (EdsGetChildCount(list, &count) == EDS_ERR_OK) {
                // A count of 0 also takes this branch. Asking for index 0 of an empty list then
                // fails and throws.
                if (count <= 1) {
                    if (EdsGetChildAtIndex(list, 0, &m_cameraRef) != EDS_ERR_OK) {
                        // Cleared so that a failed call leaves no reference for the destructor to
                        // close.
                        m_cameraRef = nullptr;
                        throw 1;
                    }
                } else {
                    std::vector<CameraChoiceEntry> entries;
                    for (EdsUInt32 i = 0; i < count; ++i) {
                        EdsCameraRef camera = nullptr;
                        if (EdsGetChildAtIndex(list, static_cast<EdsInt32>(i), &camera) != EDS_ERR_OK)
                            continue;
                        EdsDeviceInfo info;
                        // Zeroed so that the fields start empty before EdsGetDeviceInfo fills
                        // them.
                        std::memset(&info, 0, sizeof info);
                        if (EdsGetDeviceInfo(camera, &info) == EDS_ERR_OK) {
                            CameraChoiceEntry entry;
                            entry.description = FromCameraText(info.szDeviceDescription,
                                                               sizeof info.szDeviceDescription);
                            entry.listIndex = static_cast<int>(i);
                            entries.push_back(entry);
                        }
                        // Each listed camera is released whatever its info read gave. Only the
                        // index is kept, and the chosen camera is fetched again below.
                        EdsRelease(camera);
                    }
                    // The chooser receives this as the starting entry and writes its answer back
                    // into it.
                    int selection = 0;
                    int result;
                    if (m_chooser) {
                        result = m_chooser(entries, selection);
                    } else {
                        result = RunCameraSelectionDlg(m_window ? m_window->DialogParent() : nullptr,
                                                       entries, selection);
                    }
                    // Cancel, the close box and OK on an empty choice open no camera.
                    const int index = ChosenCameraIndex(entries, result, selection);
                    if (index < 0)
                        throw 1;
                    if (EdsGetChildAtIndex(list, index, &m_cameraRef) != EDS_ERR_OK) {
                        m_cameraRef = nullptr;
                        throw 1;
                    }
                }
            }
        }
        // This is also reached when EdsGetChildCount failed, since no camera was then taken.
        if (!m_cameraRef)
            throw 1;
        if (EdsOpenSession(m_cameraRef) != EDS_ERR_OK)
            throw 1;

        // A body whose name does not answer is no connection (the window
        // would show it connected to nobody): one that answers as a camera
        // pulled off its cable is gone, and Auto Reconnect tries again as
        // for any camera gone; a moment's trouble gets one more read.
        wxString productName;
        // Short-circuit order: a failed first read throws at once if CameraGone says the camera
        // left. Otherwise the name is read once more, and a second failure throws.
        if (!GetProperty(kEdsPropID_ProductName, productName) &&
            (CameraGone(m_cameraRef) || !GetProperty(kEdsPropID_ProductName, productName)))
            throw 1;
        m_productName = productName;
        // The flags are complete before the first callback can read them.
        SetModelFlags(m_productName);

        // Each handler gets this object as its context. The destructor removes the same three.
        if (EdsSetPropertyEventHandler(m_cameraRef, kEdsPropertyEvent_All, &CCamera::handlePropertyEvent,
                                       this) != EDS_ERR_OK)
            throw 1;
        if (EdsSetObjectEventHandler(m_cameraRef, kEdsObjectEvent_All, &CCamera::handleObjectEvent, this) !=
            EDS_ERR_OK)
            throw 1;
        if (EdsSetCameraStateEventHandler(m_cameraRef, kEdsStateEvent_All, &CCamera::handleStateEvent,
                                          this) != EDS_ERR_OK)
            throw 1;

        // The custom functions are not read here: the settings refresh that
        // follows a connection reads them a few at a time, so that a camera
        // slow to answer does not hold the window (ReadCustomSettingsStep).
        Lock();
        SetSaveTo(m_saveTo);
        EdsCapacity capacity = {0x7FFFFFFF, 4096, 1};
        EdsSetCapacity(m_cameraRef, capacity);
        Unlock();

        // Failed reads are ignored, and each field keeps what it held before.
        GetProperty(kEdsPropID_OwnerName, m_ownerName);
        GetProperty(kEdsPropID_Artist, m_artist);
        GetProperty(kEdsPropID_Copyright, m_copyright);
        GetProperty(kEdsPropID_FirmwareVersion, m_firmwareVersion);

        EdsUInt32 bodyId = 0;
        // A numeric body ID is written as ten zero-padded digits, so 12345 becomes "0000012345". A
        // zero leaves m_serialNumber as it was.
        if (GetProperty(kEdsPropID_BodyIDEx, bodyId)) {
            if (bodyId != 0)
                m_serialNumber = wxString::Format(wxGetTranslation("%010u"), bodyId);
        } else {
            // When the numeric read fails, the same property is read as text. A text of four
            // characters or fewer is dropped.
            GetProperty(kEdsPropID_BodyIDEx, m_serialNumber);
            if (m_serialNumber.length() <= 4)
                m_serialNumber.clear();
        }

        EdsUInt32 handshake = 0xC53;
        // The result is not checked, so a camera that refuses this write still counts as
        // connected.
        EdsSetPropertyData(m_cameraRef, kEdsPropID_Vendor_Handshake, 0x22E1, sizeof handshake, &handshake);
    } catch (...) {
        throw 1;
    }
}

bool AnyCameraAttached()
{
    EdsCameraListRef list = nullptr;
    // A successful call that gives no list also counts as no camera.
    if (EdsGetCameraList(&list) != EDS_ERR_OK || !list)
        return false;
    ScopedRef listGuard(list);
    EdsUInt32 count = 0;
    return EdsGetChildCount(list, &count) == EDS_ERR_OK && count > 0;
}
