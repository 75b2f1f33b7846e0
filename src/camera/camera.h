// The session with one tethered camera: connection, model recognition,
// properties, UI lock, release, events, live view, movie mode and mirror
// lock-up.
#pragma once

#include "camera/camera_host.h"
#include "camera/clock_sync.h"
#include "camera/download_buffers.h"
#include "camera/substitution_tags.h"
#include "camera/video_file_info.h"
#include "sdk/camera_sdk.h"

#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDownloadMovieDlg;
class Exif;
class ReleaseThread;
class wxTimer;

// One entry of the camera selection: a camera whose description could be
// read, with its index in the SDK's camera list.
struct CameraChoiceEntry {
    wxString description;
    int listIndex = 0;
};

// Asks the user which of several cameras to open. Returns the modal result
// (wxID_OK when confirmed) and, on OK, the chosen entry's position in
// `selection`. Runs on the GUI thread.
typedef std::function<int(const std::vector<CameraChoiceEntry>& entries, int& selection)>
    CameraChooser;

// The list index of the camera to open after the selection: the chosen
// entry's camera on OK; -1 (open none) when the dialog was cancelled or
// closed, or when OK chose no entry (nothing was listed).
int ChosenCameraIndex(const std::vector<CameraChoiceEntry>& entries, int modalResult, int selection);

// True when the camera SDK lists at least one attached camera. Asks the SDK
// afresh; any failure to ask counts as none.
bool AnyCameraAttached();

class CCamera {
public:
    // Kind of file to name for a downloaded item.
    enum ImageType { CR2_NUMBERED = 0, JPG_NUMBERED = 1, JPG_PAIRED = 2, CR2_PAIRED = 3, THM_NUMBERED = 4 };

    // The owner receives every event the camera posts and is not owned.
    explicit CCamera(CameraHost* window);
    // Waits for running release workers, removes the SDK handlers (waiting
    // for a running callback), then closes the session.
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Opens a camera; throws the integer 1 on any failure. GUI thread. The
    // custom functions are left for ReadCustomSettings or its steps.
    void Connect();

    // Replaces the camera selection dialog (tests answer it without a display).
    void SetCameraChooser(CameraChooser chooser) { m_chooser = std::move(chooser); }
    // Replaces the pauses of the shutter press and of a download's retries.
    void SetSleepFunction(std::function<void(unsigned ms)> sleep) { m_sleep = std::move(sleep); }
    // What the session waits for on a one-shot timer of the event loop
    // instead of on the GUI thread.
    enum class Wait {
        ClockSecond,  // the computer clock's next second (SyncDateTimeToPC)
        UnlockRetry,  // the next try of a UI unlock the camera refused
    };
    // Replaces the computer's clock and the one-shot timers (a start replaces
    // the last one of its wait); the test calls Wake once the timer it was
    // asked for is due.
    void SetTimers(std::function<long long()> nowMs, std::function<void(Wait wait, unsigned ms)> start);
    void Wake(Wait wait);

    // Upper-cased, "CANON" removed, white space trimmed from the left.
    static wxString MatchingName(const wxString& productName);
    // Sets the model flags and m_isNewGeneration from a product name, and
    // nothing else.
    void SetModelFlags(const wxString& productName);

    // Capability sets over the model flags.
    bool EvfSupported() const;
    bool PressShutterSupported() const;
    bool MLUSettable() const;

    // ----- properties, commands and UI lock
    bool GetProperty(EdsPropertyID id, EdsUInt32& value);
    bool GetProperty(EdsPropertyID id, EdsInt32& value);
    // Reads an int32 array into `buffer`, which holds `capacity` bytes; `size`
    // returns the property's byte size once known. A property larger than the
    // buffer returns false and writes nothing.
    bool GetProperty(EdsPropertyID id, EdsInt32* buffer, int capacity, int& size);
    bool GetProperty(EdsPropertyID id, wxString& text);
    bool GetProperty(EdsPropertyID id, EdsTime& time);
    bool GetProperty(EdsPropertyID id, EdsPictureStyleDesc& desc);
    bool GetPropertyDesc(EdsPropertyID id, EdsPropertyDesc& desc);
    bool SetProperty(EdsPropertyID id, EdsUInt32 value);
    bool SetProperty(EdsPropertyID id, const EdsInt32* data, int size);

    // Lock and Unlock are counted: the first Lock sends the UI lock, the
    // Unlock that brings the count back to 0 sends the unlock. An unlock the
    // camera refuses is tried again 50 ms and then 100 ms later from the
    // event loop (the caller does not wait); a Lock before then takes the
    // camera over as it is. GUI thread.
    bool Lock();
    void Unlock();
    // A call of this camera was answered as by a camera pulled off its cable,
    // and the camera no longer answers: its shutdown has been posted, and
    // tells the camera's going (a refusal of that call would tell it twice).
    bool GoneTold() const { return m_goneTold; }
    // A call of this camera failed in a way that gives no answer to read:
    // when the camera no longer answers its name (CameraGone), it is gone:
    // its shutdown is posted (once, see
    // GoneTold) and true comes back. Any thread (the GUI thread, a release
    // worker, the transfer callback, the movie download's worker).
    bool TellIfGone();
    // Applies a save target code (2, 13, 14); the SDK's result, 0 when nothing
    // had to be written.
    EdsError SetSaveTo(int code);
    // Save-to mode of the main window (1 computer, 2 camera, 3 both).
    void StoreOnCF(int mode);
    // Reads every custom function into the cache (CFn) and the two button
    // texts, all at once.
    void ReadCustomSettings();
    // The same read one custom function a call, for a camera slow to answer:
    // StartCustomSettingsRead begins it, each ReadCustomSettingsStep reads the
    // next and answers true once the read has ended. The cache and the texts
    // keep the previous read's values until then. GUI thread.
    void StartCustomSettingsRead();
    bool ReadCustomSettingsStep();
    unsigned short CFn(int group, unsigned short param) const;
    bool GetImageFormatAttribute(EdsUInt32& quality, EdsUInt32& size);
    bool SetImageFormatAttribute(EdsUInt32 quality, EdsUInt32 size);
    // Each writes StoredOwnerText(text) and keeps that, what the camera now
    // holds, as its text; false when the camera refused it.
    bool Owner(wxString text);
    bool Artist(wxString text);
    bool Copyright(wxString text);
    // A text as the camera stores it in its owner, artist and copyright
    // fields: its first 31 characters, each one outside ASCII as "_".
    static wxString StoredOwnerText(const wxString& text);
    bool GetDateTime(EdsTime& time);
    // Sets the camera clock to the computer's local time at the beginning of
    // the computer clock's next second. Returns at once: the write follows
    // from the event loop on a one-shot timer (ClockSync), never after this
    // object has gone; a call while one waits changes nothing. GUI thread.
    void SyncDateTimeToPC();
    // A clock write asked for by SyncDateTimeToPC is still to come.
    bool ClockSyncPending() const { return m_clockSync.Pending(); }
    wxString GetBatteryLevel();
    bool HasMemoryCard();
    // Formats every volume; true only when each one was formatted (false
    // without a session or without volumes).
    bool FormatMemoryCard();
    void Downloading(bool on);
    bool IsDownloading();
    int GetProgress();

    // ----- shutter release and bulb
    // One shot, on a release worker unless the body takes the shutter-button
    // commands; a preview shot is saved on the computer whatever the save target.
    void Release(bool preview = false);
    void Preview() { Release(true); }
    // Waits until the shots handed to release workers have been sent. GUI
    // thread.
    void WaitForReleaseWorkers() { JoinReleaseThreads(true); }
    // A shot handed to a release worker has not been sent yet. GUI thread.
    bool ReleaseWorkersRunning();
    // The shot itself; on the caller's thread or on a ReleaseThread.
    void TriggerReleaseThread(bool preview);
    // Ends an open bulb exposure. EDS_ERR_OK once it has ended (or none was
    // open, or the camera has gone, which its shutdown tells); else the
    // camera's answer, and the exposure stays open (m_bulbActive), so that the
    // next click or timer tick tries again instead of the window waiting for
    // a file that never comes.
    EdsError EndBulbExposure();
    // The press-and-hold button's state; false when the camera did not take
    // it, with its answer in `answer` when given.
    bool Shutter(EdsUInt32 state, EdsError* answer = nullptr);

    // ----- live view, movie mode and mirror lock-up
    bool EvfOn();
    bool EvfOn(bool on);
    bool EvfAllowHistogram();
    bool VideoMode() const { return m_movieMode; }
    bool VideoMode(bool on);
    bool VideoSupported();
    bool VideoAudioLevelsSupported() const;
    bool VideoStartCapture();
    bool VideoEndCapture();
    bool MLU();
    void MLU(bool on);
    bool HasExpModeDialAndSupportsRemoteSetting() const;
    bool SupportsExpModeSetting() const;

    // ----- download naming
    // The full path for a new file of the given kind, from the window's
    // folder and prefix settings; creates the folder. `cameraName` is the
    // base of the camera's file name. SDK callback thread.
    wxString GetFilename(ImageType kind, const Exif* record, const wxString& cameraName);
    // Sets the substitution tags of one image in `tags`. Any thread.
    void GetTags(const Exif& record, MyStringMap& tags);

    // ----- SDK callbacks (SDK thread); each returns 0
    static EdsError handlePropertyEvent(EdsPropertyEvent event, EdsPropertyID id, EdsUInt32 param,
                                        EdsVoid* context);
    static EdsError handleObjectEvent(EdsObjectEvent event, EdsBaseRef item, EdsVoid* context);
    static EdsError handleStateEvent(EdsStateEvent event, EdsUInt32 param, EdsVoid* context);
    EdsError handlePropertyEvent(EdsPropertyEvent event, EdsPropertyID id, EdsUInt32 param);
    EdsError handleObjectEvent(EdsObjectEvent event, EdsBaseRef item);
    EdsError handleStateEvent(EdsStateEvent event, EdsUInt32 param);
    // Download progress of an image; runs inside EdsDownload. Never cancels.
    static EdsError ProgressFunc(EdsUInt32 percent, EdsVoid* context, EdsBool* cancel);
    EdsError ReleaseProgressCB(EdsUInt32 percent);

    // ----- movie list (any thread; each takes m_videoFilesLock)
    // Copies the first movie listed with exactly this thumbnail path (case
    // matters) into `info`; false when none is.
    bool GetVideoFileInfo(VideoFileInfo& info, wxString thumbnailPath);
    // The thumbnail paths of the listed movies, in list order.
    wxArrayString VideoThumbnailPaths();

    // ----- movie download (movie_download_dlg.cpp; GUI thread)
    // Show the download dialog modally for every listed movie, or for the
    // movie of one thumbnail, and return once it has ended: true when it
    // ended with OK.
    bool DownloadMovies();
    bool DownloadMovie(const wxString& thumbnailPath);
    // The download dialog of this session is up; its worker uses the session.
    bool MovieDownloadRunning() const { return m_movieDownloadDlg != nullptr; }
    // The session ends under a running download (the camera went): the
    // movie under way fails after its current piece, leaving no part of it,
    // and the run ends; no user's cancel.
    void StopMovieDownloadWithoutCamera();
    CDownloadMovieDlg* m_movieDownloadDlg = nullptr;
    // The owner let go of the session while its download dialog was up: the
    // caller of DownloadMovies / DownloadMovie deletes it once they return.
    bool m_deleteAfterMovieDownload = false;

    EdsCameraRef m_cameraRef = nullptr;
    CameraHost* m_window = nullptr;
    wxString m_productName;
    wxString m_serialNumber;
    wxString m_ownerName;
    wxString m_artist;
    wxString m_copyright;
    wxString m_firmwareVersion;
    bool m_isNewGeneration = false;
    uint16_t m_customFunctions[5][30] = {};
    wxString m_shutterButtonFunction;
    wxString m_aeLockButtonFunction;
    int32_t m_progress = 0;
    wxString m_previousFilename;
    // The camera's name of the last file the transfer was asked for, whether
    // it came over or not: the next file with its stem is the second of a
    // RAW+JPEG pair. Transfer callback only.
    wxString m_lastItemName;
    // The camera's name of the other file of the RAW+JPEG pair whose first
    // file was the last asked for; empty when none is to come. A file whose
    // name cannot be read is taken for it. Transfer callback only.
    wxString m_pairFileToCome;
    // The first eight characters of the camera's name of the last file
    // written to the computer, and its path: a pair's other file that then
    // fails to come over leaves the picture in the folder. Transfer callback
    // only.
    wxString m_savedStem;
    wxString m_savedPath;

    bool m_is5D = false;
    bool m_is5DMarkII = false;
    bool m_is5DMarkIII = false;
    bool m_is6D = false;
    bool m_is7D = false;
    bool m_is70D = false;
    bool m_is60D = false;
    bool m_is50D = false;
    bool m_is40D = false;
    bool m_is30D = false;
    bool m_is20D = false;
    bool m_is10D = false;
    bool m_is300D = false;
    bool m_is350D = false;
    bool m_is400D = false;
    bool m_is450D = false;
    bool m_is500D = false;
    bool m_is550D = false;
    bool m_is600D = false;
    bool m_is650D = false;
    bool m_is700D = false;
    bool m_is100D = false;
    bool m_is1000D = false;
    bool m_is1100D = false;
    bool m_is1D = false;
    bool m_is1DMarkII = false;
    bool m_is1DMarkIIN = false;
    bool m_is1DMarkIII = false;
    bool m_is1DMarkIV = false;
    bool m_is1DX = false;
    bool m_is1DC = false;
    bool m_is1Ds = false;
    bool m_is1DsMarkII = false;
    bool m_is1DsMarkIII = false;

    bool m_downloading = false;
    // Flags shared between the GUI thread, the release worker and the SDK's
    // callback thread.
    std::atomic<bool> m_bulbMode{false};
    std::atomic<bool> m_bulbActive{false};
    int32_t m_lockCount = 0;
    std::atomic<int32_t> m_saveTo{2};
    std::atomic<bool> m_previewShot{false};
    wxCriticalSection m_criticalSection;
    std::atomic<bool> m_movieMode{false};
    std::atomic<int32_t> m_saveToApplied{0};
    std::atomic<bool> m_recording{false};
    VideoFileInfoArray m_videoFiles;
    // Guards m_videoFiles; held only to append, copy or search, never across
    // an SDK transfer or a window operation.
    wxCriticalSection m_videoFilesLock;

private:
    void PostEvent(wxEventType type, int value, long extra = 0);
    // TellIfGone for a call that answered `result`: the camera is asked only
    // when the answer is one of a camera that may have gone (IsGoneAnswer).
    bool TellIfGoneAnswer(EdsError result);
    std::atomic<bool> m_goneTold{false};
    void Sleep(unsigned ms);
    // A 4-byte read without a type check.
    bool ReadUInt32(EdsPropertyID id, EdsUInt32& value);
    // PressShutterButton halfway then completely; the second command's result.
    EdsError PressShutter();
    bool WriteOwnerString(EdsPropertyID id, const wxString& text, wxString& cache);
    // Writes the computer's `second` in local time to the camera clock.
    void WriteDateTime(time_t second);
    // The event loop's one-shot timer of `wait`, made at its first use.
    void StartWaitTimer(Wait wait, unsigned ms);
    void RetryUnlock();
    // The button texts from the shutter button custom function's array;
    // texts the array does not give are left as they are.
    void ReadShutterButtonFunctions(wxString& shutter, wxString& aeLock);
    void JoinReleaseThreads(bool all);
    // The two object events that move files (camera_transfer.cpp); each owns
    // and releases the item.
    void TransferRequestedItem(EdsDirectoryItemRef item);
    void HandleItemCreated(EdsDirectoryItemRef item);
    void PostDisplayImage(const unsigned char* data, uint32_t size, const Exif& record,
                          const wxString& errorText);

    // A custom-function read under way (StartCustomSettingsRead): the next
    // parameter to read (-1: none under way) and what was read so far.
    struct CustomFunctionRead {
        int next = -1;
        uint16_t values[5][30] = {};
        bool buttonReadFailed = false;
    } m_customFunctionRead;

    CameraChooser m_chooser;
    std::function<void(unsigned ms)> m_sleep;
    // The clock and the timers of the waits (SetTimers replaces them).
    std::function<long long()> m_nowMs;
    std::function<void(Wait wait, unsigned ms)> m_startTimer;
    std::unique_ptr<wxTimer> m_waitTimers[2];
    ClockSync m_clockSync;
    // Tries of a refused UI unlock so far; 0 when none is to come.
    int m_unlockTries = 0;
    // Release workers started on the GUI thread; joined before the camera goes.
    std::vector<ReleaseThread*> m_releaseThreads;
    // Shared with the bytes of the shots it lent, which come back to it when
    // the window lets go of them.
    std::shared_ptr<DownloadBuffers> m_downloadBuffers = std::make_shared<DownloadBuffers>();
};

// One entry per model flag of CCamera, in declaration order.
struct CameraModelFlag {
    const char* name;
    bool CCamera::*flag;
};
extern const CameraModelFlag kCameraModelFlags[34];
