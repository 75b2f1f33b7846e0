// The control interface of the simulated camera (sim.h).
#include "sdk/sim/calls.h"
#include "sdk/sim/models.h"
#include "sdk/sim/sim_control.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

using namespace simimpl;

namespace {

typedef std::unique_lock<std::mutex> Lock;

std::string Trim(const std::string& s)
{
    // Strips spaces, tabs, CR and LF from both ends; an all-whitespace string becomes empty.
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(a, e - a + 1);
}

int PendingOneShot()
{
    Sim& s = S();
    // Counts tasks running now plus scheduled one-shot tasks of the current generation, so tasks
    // left from before a Reset are not counted. Callers hold the lock.
    int n = s.tasksRunning;
    for (auto& t : s.tasks)
        if (t.second.oneShot && t.second.generation == s.generation)
            ++n;
    return n;
}

}  // namespace

namespace sim {

void Reset()
{
    // The control reader is stopped before the lock is taken.
    StopControlReader();
    Sim& s = S();
    Lock lk(s.mu);
    // Waits for any callback in progress to finish before tearing down.
    WaitForCallback(lk, nullptr);
    // Bumping the generation makes already-scheduled shot tasks drop their work.
    ++s.generation;
    s.tasks.clear();
    DropQueue();
    for (__EdsObject* o : s.objects)
        delete o;
    s.objects.clear();
    s.bodies.clear();
    s.failures.clear();
    s.delays.clear();
    s.log.clear();
    s.recordCalls = false;
    s.knobs = Knobs();
    s.deterministic = false;
    s.initialised = false;
    s.shotsIndex = 0;
    // Camera ids start again from 1 after a reset.
    s.nextId = 1;
    // Wakes WaitIdle callers so they re-check against the emptied state.
    s.cv.notify_all();
}

void AttachFromEnvironment()
{
    // Unset means one default camera. The value "none", in any case and with surrounding space,
    // attaches no camera. Otherwise the value is a comma-separated list: " A , ,B" attaches A then
    // B and skips the blank entry, and an empty value attaches nothing.
    const char* cams = std::getenv("CALVEXA_SIM");
    const char* shots = std::getenv("CALVEXA_SIM_SHOTS");
    // The shots folder is set only when the variable is non-empty.
    if (shots && *shots) {
        Lock lk(S().mu);
        S().knobs.shotsFolder = shots;
    }
    std::string list = cams ? cams : "Canon EOS 5D Mark III";
    std::string lower;
    for (char c : Trim(list))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "none")
        return;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string name = Trim(list.substr(start, comma == std::string::npos ? std::string::npos
                                                                              : comma - start));
        if (!name.empty())
            AttachCamera(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

CameraId AttachCamera(const std::string& productName)
{
    Sim& s = S();
    Lock lk(s.mu);
    auto b = std::make_shared<Body>();
    // Ids grow from nextId and are not reused until Reset.
    b->id = s.nextId++;
    b->name = productName;
    b->fam = FamilyFor(productName);
    // Properties are built before the mode descriptions, which read them; the card tree exists
    // from attach onwards.
    BuildProperties(*b);
    UpdateModeDescs(b, false);
    EnsureCard(*b);
    s.bodies.push_back(b);
    return b->id;
}

void DetachCamera(CameraId camera)
{
    Sim& s = S();
    Lock lk(s.mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    // The shutdown event is posted only when a session is open.
    if (b->session)
        PostState(b, kEdsStateEvent_Shutdown, 0);
    // Marking the body detached stops pending shots from adding files and ends bursts, and
    // clearing bulbActive stops the bulb ticks.
    b->attached = false;
    b->bulbActive = false;
    b->burstToken = 0;
    // Scheduled tasks may still hold the body through their shared_ptr after it leaves the list.
    s.bodies.erase(std::remove(s.bodies.begin(), s.bodies.end(), b), s.bodies.end());
}

std::vector<CameraId> AttachedCameras()
{
    Lock lk(S().mu);
    std::vector<CameraId> ids;
    for (auto& b : S().bodies)
        ids.push_back(b->id);
    return ids;
}

void SetPropertyValue(CameraId camera, EdsPropertyID id, uint32_t value, bool notify)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    // operator[] creates the entry if absent. The write bypasses the writable and allowed checks,
    // and side effects run even when notify is off.
    Prop& p = b->props[PropKey(id, 0)];
    if (p.data.size() != 4)
        p.data.assign(4, 0);
    uint32_t old = p.U32();
    p.SetU32(value);
    if (notify)
        PostProperty(b, kEdsPropertyEvent_PropertyChanged, id);
    AfterPropertyWrite(b, id, 0, old);
}

void SetPropertyString(CameraId camera, EdsPropertyID id, const std::string& text, bool notify)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    Prop& p = b->props[PropKey(id, 0)];
    // A non-string entry is turned into a string with maxSize 256.
    if (p.type != kEdsDataType_String) {
        p.type = kEdsDataType_String;
        p.maxSize = 256;
    }
    p.SetStr(text);
    // The product name also renames the body, which later shots report as their model.
    if (id == kEdsPropID_ProductName)
        b->name = text;
    if (notify)
        PostProperty(b, kEdsPropertyEvent_PropertyChanged, id);
}

void SetPropertyArray(CameraId camera, EdsPropertyID id, const std::vector<int32_t>& values, bool notify)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    Prop& p = b->props[PropKey(id, 0)];
    // An empty entry still typed UInt32 becomes an Int32 array. Values are copied as four native
    // bytes each, and an empty list leaves no data.
    if (p.data.empty() && p.type == kEdsDataType_UInt32)
        p.type = kEdsDataType_Int32_Array;
    p.data.resize(values.size() * 4);
    if (!values.empty())
        std::memcpy(p.data.data(), values.data(), p.data.size());
    if (notify)
        PostProperty(b, kEdsPropertyEvent_PropertyChanged, id);
}

void SetPropertyDesc(CameraId camera, EdsPropertyID id, const std::vector<int32_t>& allowed, bool notify)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    Prop* p = b->Find(id);
    if (!p)
        return;
    // Turns on checking: SetProperty then rejects 4-byte integer writes outside allowed, and an
    // empty list rejects all of them.
    p->hasDesc = true;
    p->checked = true;
    p->allowed = allowed;
    if (notify)
        PostProperty(b, kEdsPropertyEvent_PropertyDescChanged, id);
}

void RemoveProperty(CameraId camera, EdsPropertyID id)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    // Removes every entry with this id, whatever its param.
    for (auto it = b->props.begin(); it != b->props.end();)
        it = it->first.first == id ? b->props.erase(it) : std::next(it);
}

uint32_t PropertyValue(CameraId camera, EdsPropertyID id)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    return b ? b->Value(id) : 0;
}

std::string PropertyString(CameraId camera, EdsPropertyID id)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    Prop* p = b ? b->Find(id) : nullptr;
    return p && p->type == kEdsDataType_String ? p->Str() : std::string();
}

void SetCustomFunction(CameraId camera, int32_t param, uint32_t value)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    // Each param is its own CFn entry, and its type is forced to UInt32.
    Prop& p = b->props[PropKey(kEdsPropID_CFn, param)];
    p.type = kEdsDataType_UInt32;
    if (p.data.size() < 4)
        p.data.assign(4, 0);
    std::memcpy(p.data.data(), &value, 4);
    // Exposure-spacing functions affect the mode descriptions, so these are rebuilt.
    if (IsExposureSpacingFunction(*b, param))
        UpdateModeDescs(b, true);
}

void SetCardPresent(CameraId camera, bool present)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return;
    // Removing the card keeps its tree, so the same files are there on reinsert; shots check
    // cardPresent both when they fire and when they deliver.
    b->cardPresent = present;
    if (present)
        EnsureCard(*b);
}

std::string AddCardFile(CameraId camera, const std::string& name, std::vector<uint8_t> bytes)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    if (!b)
        return std::string();
    // The file goes into the current folder with no event posted and no check for an existing
    // name.
    NodePtr folder = CurrentFolder(*b);
    auto n = std::make_shared<Node>();
    n->name = name;
    n->size = bytes.size();
    n->bytes = std::make_shared<const Bytes>(std::move(bytes));
    n->onCard = true;
    n->parent = folder;
    n->dateTime = NowDosTime(b->clockOffset);
    n->format = 0x3801;
    folder->children.push_back(n);
    return name;
}

std::vector<std::string> CardFiles(CameraId camera)
{
    Lock lk(S().mu);
    std::vector<std::string> names;
    BodyPtr b = FindBody(camera);
    if (!b || !b->volume)
        return names;
    // Walks depth-first in insertion order; folders are walked but not listed.
    std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
        for (auto& c : n->children) {
            if (c->isFolder)
                walk(c);
            else
                names.push_back(c->name);
        }
    };
    walk(b->volume);
    return names;
}

// One field of a body, or the fallback when no such camera is attached.
template <typename R, typename F>
R BodyValue(CameraId camera, F Body::*field, R fallback)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    // The field is read under the lock and converted to R.
    return b ? R((*b).*field) : fallback;
}

int FormatCount(CameraId camera)
{
    return BodyValue(camera, &Body::formatCount, 0);
}

void PostStateEvent(CameraId camera, EdsStateEvent event, uint32_t param)
{
    Lock lk(S().mu);
    if (BodyPtr b = FindBody(camera))
        PostState(b, event, param);
}

void PostPropertyEvent(CameraId camera, EdsPropertyEvent event, EdsPropertyID id, uint32_t param)
{
    Lock lk(S().mu);
    if (BodyPtr b = FindBody(camera))
        PostProperty(b, event, id, param);
}

std::string RecordMovie(CameraId camera, uint64_t bytes)
{
    Lock lk(S().mu);
    BodyPtr b = FindBody(camera);
    return b ? RecordMovieNow(b, bytes) : std::string();
}

void SetKnobs(const Knobs& knobs)
{
    Lock lk(S().mu);
    S().knobs = knobs;
}

Knobs GetKnobs()
{
    Lock lk(S().mu);
    return S().knobs;
}

void InjectFailure(const std::string& call, EdsError error, int times, int64_t arg)
{
    // A count of 0 adds nothing; any negative count is stored as -1.
    if (times == 0)
        return;
    Lock lk(S().mu);
    Failure f;
    f.call = call;
    f.error = error;
    f.times = times < 0 ? -1 : times;
    f.arg = arg;
    S().failures.push_back(f);
}

void ClearFailures()
{
    Lock lk(S().mu);
    S().failures.clear();
}

void SetDelay(const std::string& call, std::chrono::milliseconds delay)
{
    Lock lk(S().mu);
    // A zero or negative delay removes the entry.
    if (delay.count() <= 0)
        S().delays.erase(call);
    else
        S().delays[call] = delay;
}

void RecordCalls(bool on)
{
    Lock lk(S().mu);
    S().recordCalls = on;
    // Switching recording off also empties the log.
    if (!on)
        S().log.clear();
}

std::vector<CallRecord> CallLog()
{
    Lock lk(S().mu);
    return S().log;
}

void ClearCallLog()
{
    Lock lk(S().mu);
    S().log.clear();
}

int CountCalls(const std::string& call, int64_t arg)
{
    Lock lk(S().mu);
    // Counts log records of this call whose first argument matches arg, as FirstArgMatches
    // decides.
    bool hasRef = CallHasRef(call);
    int n = 0;
    for (auto& r : S().log)
        if (r.call == call && FirstArgMatches(r.args, hasRef, arg))
            ++n;
    return n;
}

void SetDeterministic(bool on)
{
    Lock lk(S().mu);
    S().deterministic = on;
    // Starts the threads and wakes waiters so they re-check under the new mode.
    S().StartThreads();
    S().cv.notify_all();
}

int DrainEvents()
{
    Lock lk(S().mu);
    int n = 0;
    // Delivers queued events one at a time on the calling thread until DeliverOne reports none
    // left, and returns how many were delivered.
    while (DeliverOne(lk))
        ++n;
    return n;
}

bool WaitIdle(std::chrono::milliseconds timeout)
{
    Sim& s = S();
    Lock lk(s.mu);
    return s.cv.wait_for(lk, timeout, [&] {
        // A callback running on this same thread does not count, so WaitIdle called from inside a
        // callback does not wait on itself. Idle also needs an empty queue (unless deterministic)
        // and no pending one-shot task; the result is false on timeout.
        bool self = s.callbackRunning && s.callbackThread == std::this_thread::get_id();
        return (s.deterministic || s.queue.empty()) && (!s.callbackRunning || self) &&
               PendingOneShot() == 0;
    });
}

int LiveReferences()
{
    Lock lk(S().mu);
    return LiveRefs();
}

int ShotsTaken(CameraId camera)
{
    return BodyValue(camera, &Body::shots, 0);
}

bool SessionOpen(CameraId camera)
{
    return BodyValue(camera, &Body::session, false);
}

bool UiLocked(CameraId camera)
{
    return BodyValue(camera, &Body::uiLocked, false);
}

EdsCapacity Capacity(CameraId camera)
{
    return BodyValue(camera, &Body::capacity, EdsCapacity{0, 0, 0});
}

bool BulbActive(CameraId camera)
{
    return BodyValue(camera, &Body::bulbActive, false);
}

bool MovieMode(CameraId camera)
{
    return BodyValue(camera, &Body::movieMode, false);
}

bool Recording(CameraId camera)
{
    return BodyValue(camera, &Body::recording, false);
}

uint32_t ShutterState(CameraId camera)
{
    return BodyValue(camera, &Body::shutter, 0u);
}

int LensPosition(CameraId camera)
{
    return BodyValue(camera, &Body::lensPosition, 0);
}

}  // namespace sim
