// Control interface of the simulated camera, for tests and for the program's
// start-up (CALVEXA_SIM / CALVEXA_SIM_SHOTS). Only code that sets up the
// simulation includes this header; the program talks to cameras through
// camera_sdk.h alone.
#pragma once

#include "sdk/camera_sdk.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// One SDK call as the simulator saw it: its name ("EdsSendCommand"), its
// numeric arguments in order (references as 0/1 for null/non-null, ids,
// parameters, sizes) and the result it returned.
struct CallRecord {
    std::string call;
    std::vector<int64_t> args;
    EdsError result = 0;
};

// Identifies one attached camera body.
typedef int CameraId;

// Everything back to the start state: SDK not initialised, no cameras, no
// failures, no delays, empty call log, asynchronous event delivery, default
// knobs. Waits for a running callback to return first.
void Reset();

// Attaches the cameras named by CALVEXA_SIM (unset: one "Canon EOS 5D Mark
// III"; "none": none; otherwise a comma-separated list of product names) and
// reads CALVEXA_SIM_SHOTS. Called by the program at start-up.
void AttachFromEnvironment();

// Attaches a body with this product name (any name is accepted; the model
// tables pick the nearest family) and returns its id. The port name is
// "usb:<id>", the device description the product name.
CameraId AttachCamera(const std::string& productName);
void DetachCamera(CameraId camera);
std::vector<CameraId> AttachedCameras();

// ----- the camera's state, as if the user handled the body
// Sets a property's value; with notify, a PropertyChanged event follows.
void SetPropertyValue(CameraId camera, EdsPropertyID id, uint32_t value, bool notify = true);
void SetPropertyString(CameraId camera, EdsPropertyID id, const std::string& text, bool notify = true);
void SetPropertyArray(CameraId camera, EdsPropertyID id, const std::vector<int32_t>& values,
                      bool notify = true);
// Replaces a property's allowed values; with notify, PropertyDescChanged for
// the property follows.
void SetPropertyDesc(CameraId camera, EdsPropertyID id, const std::vector<int32_t>& allowed,
                     bool notify = true);
// Removes a property from the body (reads then fail as on a body without it).
void RemoveProperty(CameraId camera, EdsPropertyID id);
// Current value of a numeric property (0 when the body has none).
uint32_t PropertyValue(CameraId camera, EdsPropertyID id);
std::string PropertyString(CameraId camera, EdsPropertyID id);
// A custom function (property 0x9 with a parameter).
void SetCustomFunction(CameraId camera, int32_t param, uint32_t value);

// Memory card: present or not; files already on it.
void SetCardPresent(CameraId camera, bool present);
// Adds a file to the card's current folder and returns its name.
std::string AddCardFile(CameraId camera, const std::string& name, std::vector<uint8_t> bytes);
std::vector<std::string> CardFiles(CameraId camera);  // names, in folder order
int FormatCount(CameraId camera);

// ----- events on demand (delivered like the camera's own)
void PostStateEvent(CameraId camera, EdsStateEvent event, uint32_t param);
void PostPropertyEvent(CameraId camera, EdsPropertyEvent event, EdsPropertyID id, uint32_t param = 0);
// Records a movie of the given size (bytes) on the card and announces the
// movie and its thumbnail with DirItemCreated. Returns the movie's name.
std::string RecordMovie(CameraId camera, uint64_t bytes);

// ----- knobs
struct Knobs {
    int shotWidth = 1200;           // generated shot size in pixels
    int shotHeight = 800;
    int thumbnailBytes = 0;         // 0: a real small JPEG; otherwise padded to this size
    int evfWidth = 1024;            // live-view frame size
    int evfHeight = 680;
    std::chrono::milliseconds shotDelay{20};   // from release to the file event
    std::chrono::milliseconds bulbTick{1000};  // BulbExposureTime period
    std::string shotsFolder;        // CALVEXA_SIM_SHOTS: JPEGs delivered in name order
    uint64_t movieBytes = 3u << 20; // size of a movie recorded with Record 4 then 0
    std::chrono::milliseconds burstInterval{250};  // continuous drive, shutter held
    bool jpegFirst = false;         // a RAW+JPEG shot hands over its JPEG before its RAW
};
void SetKnobs(const Knobs& knobs);
Knobs GetKnobs();

// ----- failures and delays
// The named call ("EdsSendCommand") fails with `error` the next `times` calls
// (times < 0: always). With `arg` >= 0 only calls whose first numeric argument
// after the reference (property id, command, event...) equals it are hit.
void InjectFailure(const std::string& call, EdsError error, int times = 1, int64_t arg = -1);
void ClearFailures();
// The named call takes this long before it answers.
void SetDelay(const std::string& call, std::chrono::milliseconds delay);

// ----- call log
// Off after Reset: a running program makes calls without end and nobody reads
// them. A test that reads the log switches it on (after Reset); switching it
// off empties it.
void RecordCalls(bool on);
std::vector<CallRecord> CallLog();
void ClearCallLog();
// Calls in the log with this name (and, when arg >= 0, this first argument).
int CountCalls(const std::string& call, int64_t arg = -1);

// ----- event delivery
// Deterministic mode: events queue up until the test calls DrainEvents,
// which delivers them on the calling thread in order and returns how many.
// Otherwise a simulator thread delivers them as they come.
void SetDeterministic(bool on);
int DrainEvents();
// Waits until no event is pending or running (asynchronous mode); false on
// timeout.
bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// ----- bookkeeping
int LiveReferences();   // SDK objects not yet released (cameras held by the SDK excluded)
int ShotsTaken(CameraId camera);
bool SessionOpen(CameraId camera);
bool UiLocked(CameraId camera);
// Last capacity declared with EdsSetCapacity (all zero before the first).
EdsCapacity Capacity(CameraId camera);
bool BulbActive(CameraId camera);
bool MovieMode(CameraId camera);
bool Recording(CameraId camera);
// Press-shutter state last sent: 0 off, 1 halfway, 3 completely.
uint32_t ShutterState(CameraId camera);
// Lens position driven by DriveLensEvf, 0 (near) to 1000 (far).
int LensPosition(CameraId camera);

}  // namespace sim
