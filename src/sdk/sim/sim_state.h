// Internal state of the simulated camera: SDK objects, bodies, card, event
// queue and the simulator's threads. Everything here is guarded by the one
// mutex Sim::mu; no user callback is ever called while it is held.
#pragma once

#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

// Every reference the SDK hands out points at one of these.
struct __EdsObject {
    enum class Kind { CameraList, Camera, Volume, Folder, Item, Stream, EvfImage };
    explicit __EdsObject(Kind k) : kind(k) {}
    virtual ~__EdsObject() = default;
    Kind kind;
    int refs = 1;   // references held by the program
    int holds = 0;  // references held inside the simulator (queued events, live-view images)
};

namespace simimpl {

using Kind = __EdsObject::Kind;
using Clock = std::chrono::steady_clock;
typedef std::vector<uint8_t> Bytes;
typedef std::shared_ptr<const Bytes> SharedBytes;

struct Family;
struct Body;

// One property value with its data type and allowed values.
struct Prop {
    EdsDataType type = kEdsDataType_UInt32;
    Bytes data;
    bool writable = true;
    bool readable = true;
    bool hasDesc = false;           // EdsGetPropertyDesc answers `allowed`
    bool checked = false;           // writes must be one of `allowed`
    std::vector<int32_t> allowed;
    uint32_t maxSize = 0;           // strings and byte blocks: largest write accepted

    uint32_t U32() const;
    void SetU32(uint32_t v);
    std::string Str() const;
    void SetStr(const std::string& s);
};

typedef std::pair<uint32_t, int32_t> PropKey;  // id, parameter

// A file or folder on the card, or a file that only travels to the computer.
struct Node {
    std::string name;
    bool isFolder = false;
    bool isVolume = false;
    std::weak_ptr<Node> parent;
    std::vector<std::shared_ptr<Node>> children;
    // File content: stored bytes, or generated from `seed` for large movies.
    SharedBytes bytes;
    uint64_t size = 0;
    bool generated = false;
    uint64_t seed = 0;
    SharedBytes thumbnail;  // set for movies; otherwise made from the content
    uint64_t cursor = 0;    // where the next EdsDownload continues
    uint32_t dateTime = 0;
    uint32_t format = 0;
    uint32_t groupID = 0;
    bool onCard = false;
    bool removed = false;

    uint8_t ByteAt(uint64_t offset) const;
};

typedef std::shared_ptr<Node> NodePtr;

struct ListObj : __EdsObject {
    ListObj() : __EdsObject(Kind::CameraList) {}
    std::vector<std::shared_ptr<Body>> cameras;
};

struct CameraObj : __EdsObject {
    CameraObj() : __EdsObject(Kind::Camera) {}
    std::shared_ptr<Body> body;
};

struct NodeObj : __EdsObject {
    NodeObj() : __EdsObject(Kind::Item) {}
    NodePtr node;
    std::weak_ptr<Body> body;
};

struct StreamObj : __EdsObject {
    StreamObj() : __EdsObject(Kind::Stream) {}
    bool fixed = false;          // made over the program's buffer
    uint8_t* ext = nullptr;
    uint64_t capacity = 0;       // fixed streams only
    Bytes own;                   // growing streams
    uint64_t length = 0;
    uint64_t position = 0;
    EdsProgressCallback progress = nullptr;
    EdsUInt32 progressOption = 0;
    void* progressContext = nullptr;

    uint8_t* Data() { return fixed ? ext : own.data(); }
    // Writes at the position; a fixed stream refuses what does not fit.
    bool Write(const uint8_t* p, uint64_t n);
    void Truncate() { length = 0; position = 0; }
};

struct EvfObj : __EdsObject {
    EvfObj() : __EdsObject(Kind::EvfImage) {}
    StreamObj* stream = nullptr;  // held while this image lives
    std::map<PropKey, Prop> props;
};

template <typename H>
struct HandlerSlot {
    H fn = nullptr;
    void* ctx = nullptr;
};

// One attached camera body with its whole state.
struct Body {
    sim::CameraId id = 0;
    std::string name;
    const Family* fam = nullptr;
    bool attached = true;
    bool session = false;
    std::map<PropKey, Prop> props;
    std::map<uint32_t, HandlerSlot<EdsPropertyEventHandler>> propHandlers;
    std::map<uint32_t, HandlerSlot<EdsObjectEventHandler>> objHandlers;
    std::map<uint32_t, HandlerSlot<EdsStateEventHandler>> stateHandlers;

    bool uiLocked = false;
    int shots = 0;
    // Bumped by a capture error: the files of a shot fired before it never come.
    uint64_t shotsFailed = 0;
    int fileNumber = 0;      // last number used in a file name
    int folderNumber = 100;
    bool cardPresent = true;
    NodePtr volume;
    // A second card slot with a card in it (sim::SetSecondVolume); shots never go there.
    NodePtr volume2;
    int formatCount = 0;
    EdsCapacity capacity{0, 0, 0};
    bool capacitySet = false;

    uint32_t shutter = 0;      // last PressShutterButton state
    bool bulbActive = false;
    bool bulbByPress = false;
    Clock::time_point bulbStart;
    uint64_t bulbToken = 0;
    uint64_t burstToken = 0;
    bool movieMode = false;
    bool recording = false;
    Clock::time_point recordStart;
    uint32_t evfFrame = 0;
    int lensPosition = 500;
    // The lens position at each exposure fired, in order (sim::LensAtShots).
    std::vector<int> lensAtShots;
    int64_t clockOffset = 0;   // camera clock minus system clock, seconds
    // Property id -> lowest and highest value a write is taken as (sim::ClampWrites).
    std::map<uint32_t, std::pair<int32_t, int32_t>> writeClamps;
    // Properties whose description answers no values (sim::LeaveUndescribed),
    // or every property but those described again.
    std::set<uint32_t> undescribed;
    bool describesNothing = false;
    std::set<uint32_t> describedAgain;

    Prop* Find(uint32_t id, int32_t param = 0);
    uint32_t Value(uint32_t id, uint32_t fallback = 0);
};

typedef std::shared_ptr<Body> BodyPtr;

struct Event {
    enum Type { Property, Object, State } type = Property;
    BodyPtr body;
    uint32_t event = 0;
    uint32_t a = 0;          // property id or state parameter
    uint32_t b = 0;          // property parameter
    NodeObj* item = nullptr; // object events: held until delivered
};

struct Failure {
    std::string call;
    EdsError error = 0;
    int times = 1;
    int64_t arg = -1;
    int skip = 0;  // matching calls that still pass before the failure starts
};

struct Task {
    std::function<void()> fn;
    bool oneShot = true;
    uint64_t generation = 0;
};

struct Sim {
    std::mutex mu;
    std::condition_variable cv;
    bool initialised = false;
    int nextId = 1;
    std::vector<BodyPtr> bodies;
    std::unordered_set<__EdsObject*> objects;
    sim::Knobs knobs;
    std::vector<Failure> failures;
    std::map<std::string, std::chrono::milliseconds> delays;
    std::vector<sim::CallRecord> log;
    bool recordCalls = false;  // the log is kept only while a test asks for it
    std::deque<Event> queue;
    bool deterministic = false;
    bool callbackRunning = false;
    std::thread::id callbackThread;
    const Body* callbackBody = nullptr;
    std::multimap<Clock::time_point, Task> tasks;
    int tasksRunning = 0;    // one-shot tasks taken off the list and running
    uint64_t generation = 0;
    uint64_t tokens = 0;
    size_t shotsIndex = 0;
    std::thread dispatcher;
    std::thread scheduler;
    bool stopping = false;

    ~Sim();
    void StartThreads();  // with mu held
};

Sim& S();

// The attached body with this id, or null (mu held).
BodyPtr FindBody(sim::CameraId id);

// ----- objects (mu held)
template <typename T>
T* NewObject()
{
    T* o = new T();
    S().objects.insert(o);
    return o;
}
void DestroyObject(__EdsObject* o);
void DropRef(__EdsObject* o);       // program reference
void DropHold(__EdsObject* o);      // simulator reference
bool Valid(const void* ref);
template <typename T>
T* As(EdsBaseRef ref, Kind k)
{
    if (!ref || !Valid(ref) || ref->kind != k)
        return nullptr;
    return static_cast<T*>(ref);
}
int LiveRefs();

// ----- events (mu held)
void PostProperty(const BodyPtr& b, uint32_t event, uint32_t id, uint32_t param = 0);
void PostState(const BodyPtr& b, uint32_t event, uint32_t param);
void PostObject(const BodyPtr& b, uint32_t event, const NodePtr& node);
// Runs `fn` on the scheduler thread after `delay`, without the mutex held.
void Schedule(std::chrono::milliseconds delay, std::function<void()> fn, bool oneShot = true);
void WaitForCallback(std::unique_lock<std::mutex>& lk, const Body* body);
// Delivers one queued event on this thread; false when the queue is empty.
bool DeliverOne(std::unique_lock<std::mutex>& lk);
void DropQueue();

// ----- models
const Family* FamilyFor(const std::string& productName);
void BuildProperties(Body& b);
// Recomputes the allowed values that depend on the exposure mode; posts
// PropertyDescChanged for those that changed when `notify`.
void UpdateModeDescs(const BodyPtr& b, bool notify);
// True for the custom function that sets the exposure-level increments.
bool IsExposureSpacingFunction(const Body& b, int32_t param);
// The value a body takes for a 4-byte write of `v` to property `id`.
uint32_t ClampedWrite(const Body& b, uint32_t id, uint32_t v);
// Whether the body's description of property `id` gives its values.
bool Describes(const Body& b, uint32_t id);
int FamilyHistogramScale(const Family* f);
void FamilySensor(const Family* f, int& w, int& h);
bool FamilyLevel(const Family* f);

// Live-view and shot parameters copied out of a body so that pictures can
// be made without the mutex.
struct ShotInfo {
    std::string model;
    std::string owner;
    std::string artist;
    std::string copyright;
    std::string firmware;
    uint32_t serial = 0;
    const Family* fam = nullptr;
    int number = 0;           // shot counter, from 1
    int fileNumber = 0;
    double exposure = 1.0 / 125;  // seconds
    double fNumber = 8.0;
    int iso = 100;
    double bias = 0;          // exposure compensation in stops
    double brightness = 1.0;  // scene brightness factor from the exposure
    std::string exposureText;
    int colorSpace = 1;
    int width = 1200;
    int height = 800;
    bool raw = false;
    bool jpeg = true;
    std::string dateTime;     // "YYYY:MM:DD HH:MM:SS"
    // The body's settings at the shot, as its properties hold them; the file
    // records them in Exif and in the maker note.
    uint32_t aeMode = 3;
    uint32_t metering = 3;
    int32_t whiteBalance = 0;
    int32_t colorTemperature = 5200;
    uint32_t drive = 0;
    uint32_t afMode = 0;
    uint32_t pictureStyle = 0;
    std::string shotsFile;    // CALVEXA_SIM_SHOTS file to deliver, if any
    int lensPosition = 500;   // the focus position at the exposure
};
ShotInfo MakeShotInfo(Body& b, double bulbSeconds);
// The maker-note entry (SHORT) that holds ShotInfo::lensPosition.
constexpr uint16_t kLensPositionTag = 0x7A00;

// ----- pictures (no lock needed)
Bytes EncodeJpeg(const uint8_t* rgb, int w, int h, int quality, const Bytes* app1);
// Decodes to RGB at the smallest scale whose longer side is still at least
// `maxSide`; false for anything that is not a readable JPEG.
bool DecodeJpeg(const uint8_t* data, size_t len, int maxSide, Bytes& rgb, int& w, int& h);
Bytes MakeShotJpeg(const ShotInfo& info);
Bytes MakeCr2(const ShotInfo& info, const Bytes& jpeg);
Bytes MakeThumbnail(const Bytes& jpegOrTiff, int thumbnailBytes);
Bytes MakeMovieThumbnail(const ShotInfo& info);
struct EvfFrame {
    Bytes jpeg;
    uint32_t histogram[4][256];
};
struct EvfParams {
    int width = 1024, height = 680;
    uint32_t frame = 0;
    int zoom = 1;
    int zoomX = 0, zoomY = 0;
    int sensorW = 5760, sensorH = 3840;
    int lens = 500;
    int histScale = 8192;
    bool recording = false;
};
void MakeEvfFrame(const EvfParams& p, EvfFrame& out);
const uint8_t* MovieHeader(size_t& len);

// ----- body behaviour (mu held unless noted)
EdsError SendCommand(const BodyPtr& b, uint32_t cmd, int32_t param);
EdsError SetProperty(const BodyPtr& b, uint32_t id, int32_t param, uint32_t size, const void* data);
void AfterPropertyWrite(const BodyPtr& b, uint32_t id, int32_t param, uint32_t oldValue);
void EnsureCard(Body& b);
NodePtr CurrentFolder(Body& b);
std::string StopRecording(const BodyPtr& b, uint64_t bytes);
std::string RecordMovieNow(const BodyPtr& b, uint64_t bytes);
void ReleaseShutterHold(const BodyPtr& b);
void EndBulb(const BodyPtr& b);
std::vector<std::string> ShotsFolderFiles(const std::string& folder);

// ----- helpers
uint32_t NowDosTime(int64_t offset);
void CameraClock(int64_t offset, EdsTime& t);

}  // namespace simimpl
