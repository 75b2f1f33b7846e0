// Objects, the event queue and the simulator's two threads: the dispatcher,
// which delivers events to the program's handlers, and the scheduler, which
// runs timed work (shot files, bulb ticks, bursts).
#include "sdk/sim/sim_state.h"

#include <cstring>

namespace simimpl {

// Reads the first four bytes in the machine's byte order. A value shorter than four bytes reads as
// 0, and any bytes past the fourth are ignored.
uint32_t Prop::U32() const
{
    uint32_t v = 0;
    if (data.size() >= 4)
        std::memcpy(&v, data.data(), 4);
    return v;
}

// Always leaves exactly four bytes, so a longer value is cut down to its first four.
void Prop::SetU32(uint32_t v)
{
    data.resize(4);
    std::memcpy(data.data(), &v, 4);
}

// Stops at the first NUL, so the terminator written by SetStr is not part of the result. Data with
// no NUL comes back whole.
std::string Prop::Str() const
{
    std::string s(data.begin(), data.end());
    size_t nul = s.find('\0');
    if (nul != std::string::npos)
        s.resize(nul);
    return s;
}

void Prop::SetStr(const std::string& s)
{
    // The stored size is the text length plus one, so "CF" is kept as three bytes.
    data.assign(s.begin(), s.end());
    data.push_back(0);
}

uint8_t Node::ByteAt(uint64_t offset) const
{
    // A stored file reads 0 past its end or when it has no byte vector, so a read beyond the size
    // returns 0 and does not fault.
    if (!generated)
        return bytes && offset < bytes->size() ? (*bytes)[offset] : 0;
    size_t hlen = 0;
    // Generated content starts with the movie header, which covers the first hlen offsets. The
    // mixed bytes use the absolute offset, not one counted from the header's end.
    const uint8_t* header = MovieHeader(hlen);
    if (offset < hlen)
        return header[offset];
    // A cheap mix of the offset and the seed: every byte differs from its
    // neighbours, so a download that skips or repeats a piece is caught.
    uint64_t x = (offset >> 3) * 0x9E3779B97F4A7C15ull + seed;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    // Each group of eight offsets shares one mixed 64-bit word, and offset&7 picks one of its
    // bytes, lowest first. Offset 13 uses word 1, byte 5.
    return static_cast<uint8_t>(x >> ((offset & 7) * 8));
}

bool StreamObj::Write(const uint8_t* p, uint64_t n)
{
    // The sum wraps only when position + n exceeds 64 bits, and that case is refused before
    // anything is copied.
    uint64_t end = position + n;
    if (end < position)
        return false;
    if (fixed) {
        // A caller-provided buffer never grows. A write past capacity fails and leaves position
        // and length untouched.
        if (end > capacity)
            return false;
        // The n check keeps memcpy from being called on an empty write, whose source pointer may
        // be null.
        if (n)
            std::memcpy(ext + position, p, n);
    } else {
        // Growth at least doubles the owned buffer, so a run of small appends stays cheap. A
        // buffer of size 100 with a write ending at 120 grows to 200.
        if (end > own.size())
            own.resize(std::max<uint64_t>(end, own.size() * 2));
        if (n)
            std::memcpy(own.data() + position, p, n);
    }
    position = end;
    // length is the furthest byte ever written, so seeking back and rewriting never shrinks it.
    if (position > length)
        length = position;
    return true;
}

Prop* Body::Find(uint32_t id, int32_t param)
{
    // Properties are keyed by both id and parameter, so each custom-function number is its own
    // entry under one id.
    auto it = props.find(PropKey(id, param));
    return it == props.end() ? nullptr : &it->second;
}

uint32_t Body::Value(uint32_t id, uint32_t fallback)
{
    // A missing property and one shorter than four bytes both yield fallback.
    Prop* p = Find(id);
    return p && p->data.size() >= 4 ? p->U32() : fallback;
}

Sim& S()
{
    // This function-local static is built on first use and destroyed at program exit, which is
    // when the destructor below stops the threads.
    static Sim sim;
    return sim;
}

BodyPtr FindBody(sim::CameraId id)
{
    // Linear scan that returns the first body with that id, or null if there is none.
    for (const BodyPtr& b : S().bodies)
        if (b->id == id)
            return b;
    return nullptr;
}

Sim::~Sim()
{
    {
        std::lock_guard<std::mutex> lk(mu);
        // stopping is set under the mutex so neither loop can test it and then miss the wakeup
        // that follows.
        stopping = true;
    }
    cv.notify_all();
    // Both threads are joined before the queue, tasks and objects are torn down, since both loops
    // use them.
    if (dispatcher.joinable())
        dispatcher.join();
    if (scheduler.joinable())
        scheduler.join();
    // Queued events still hold objects, so dropping them first sends those objects through
    // DestroyObject. Whatever remains after that is deleted whatever its counts.
    DropQueue();
    tasks.clear();
    for (__EdsObject* o : objects)
        delete o;
    objects.clear();
}

// ----------------------------------------------------------------- objects

void DestroyObject(__EdsObject* o)
{
    Sim& s = S();
    // Only objects still in the registry are deleted, so a second call for the same pointer does
    // nothing.
    if (!s.objects.erase(o))
        return;
    if (o->kind == Kind::EvfImage) {
        EvfObj* e = static_cast<EvfObj*>(o);
        // Releasing the image's hold also destroys its stream if the program keeps no reference to
        // it.
        if (e->stream)
            DropHold(e->stream);
        e->stream = nullptr;
    }
    delete o;
}

void DropRef(__EdsObject* o)
{
    // The reference count never goes below zero. The object lives while either a reference or a
    // hold remains.
    if (o->refs > 0)
        --o->refs;
    if (o->refs == 0 && o->holds == 0)
        DestroyObject(o);
}

void DropHold(__EdsObject* o)
{
    // An object no longer in the registry is ignored, so a late release does nothing.
    if (!S().objects.count(o))
        return;
    if (o->holds > 0)
        --o->holds;
    if (o->refs == 0 && o->holds == 0)
        DestroyObject(o);
}

bool Valid(const void* ref)
{
    // A pointer counts as valid only while it is in the registry.
    return S().objects.count(static_cast<__EdsObject*>(const_cast<void*>(ref))) != 0;
}

int LiveRefs()
{
    // Counts references only; holds kept by queued events or images are not included.
    int n = 0;
    for (__EdsObject* o : S().objects)
        n += o->refs;
    return n;
}

// ----------------------------------------------------------------- events

static void Enqueue(Event&& e)
{
    Sim& s = S();
    // Events for an uninitialised simulator or a body without a session are dropped. Their item's
    // hold is released so the object does not linger.
    if (!s.initialised || !e.body->session) {
        // A camera without an open session tells nobody anything.
        if (e.item)
            DropHold(e.item);
        return;
    }
    // Appended at the back, so events are delivered in order. Every waiter is woken because all of
    // them share one condition variable.
    s.queue.push_back(std::move(e));
    s.cv.notify_all();
}

void PostProperty(const BodyPtr& b, uint32_t event, uint32_t id, uint32_t param)
{
    Event e;
    e.type = Event::Property;
    e.body = b;
    e.event = event;
    e.a = id;
    e.b = param;
    Enqueue(std::move(e));
}

void PostState(const BodyPtr& b, uint32_t event, uint32_t param)
{
    // A camera reports a capture error in place of the picture: a shot whose
    // files are still to come delivers none.
    if (event == kEdsStateEvent_CaptureError)
        ++b->shotsFailed;
    Event e;
    e.type = Event::State;
    e.body = b;
    e.event = event;
    e.a = param;
    Enqueue(std::move(e));
}

void PostObject(const BodyPtr& b, uint32_t event, const NodePtr& node)
{
    // The volume test comes first, so a node marked as both volume and folder becomes a volume.
    Kind k = node->isVolume ? Kind::Volume : node->isFolder ? Kind::Folder : Kind::Item;
    NodeObj* o = NewObject<NodeObj>();
    o->kind = k;
    o->node = node;
    o->body = b;
    o->refs = 0;
    // The single hold belongs to the queue. DeliverOne either turns it into the handler's
    // reference or drops it.
    o->holds = 1;
    Event e;
    e.type = Event::Object;
    e.body = b;
    e.event = event;
    e.item = o;
    Enqueue(std::move(e));
}

template <typename H>
static const HandlerSlot<H>* FindHandler(const std::map<uint32_t, HandlerSlot<H>>& slots,
                                         uint32_t event, uint32_t all)
{
    // The handler for the exact event wins. The catch-all slot is used only when that slot is
    // missing or has no function.
    auto it = slots.find(event);
    if (it != slots.end() && it->second.fn)
        return &it->second;
    it = slots.find(all);
    if (it != slots.end() && it->second.fn)
        return &it->second;
    return nullptr;
}

bool DeliverOne(std::unique_lock<std::mutex>& lk)
{
    Sim& s = S();
    if (s.queue.empty())
        return false;
    Event e = std::move(s.queue.front());
    s.queue.pop_front();
    Body& b = *e.body;
    std::function<void()> call;
    // The session is checked again at delivery because it may have closed after the event was
    // queued. In that case the event is consumed without a call.
    if (b.session) {
        if (e.type == Event::Property) {
            if (auto h = FindHandler(b.propHandlers, e.event, kEdsPropertyEvent_All)) {
                // Function and context are copied while the lock is held, so changes to the
                // handler maps during the call do not affect it.
                auto fn = h->fn;
                void* ctx = h->ctx;
                uint32_t ev = e.event, id = e.a, param = e.b;
                call = [fn, ctx, ev, id, param] { fn(ev, id, param, ctx); };
            }
        } else if (e.type == Event::State) {
            if (auto h = FindHandler(b.stateHandlers, e.event, kEdsStateEvent_All)) {
                auto fn = h->fn;
                void* ctx = h->ctx;
                uint32_t ev = e.event, param = e.a;
                call = [fn, ctx, ev, param] { fn(ev, param, ctx); };
            }
        } else if (auto h = FindHandler(b.objHandlers, e.event, kEdsObjectEvent_All)) {
            auto fn = h->fn;
            void* ctx = h->ctx;
            uint32_t ev = e.event;
            NodeObj* item = e.item;
            // The handler owns the reference from here on.
            item->holds = 0;
            item->refs = 1;
            e.item = nullptr;
            call = [fn, ctx, ev, item] { fn(ev, item, ctx); };
        }
    }
    // An object event with no handler, or for a closed session, still holds its item, and
    // releasing it here destroys the object.
    if (e.item)
        DropHold(e.item);
    // Returns true even when no handler ran; false only means the queue was empty.
    if (!call)
        return true;
    // The callback markers are set before unlocking so that WaitForCallback on another thread sees
    // the call in progress.
    s.callbackRunning = true;
    s.callbackThread = std::this_thread::get_id();
    s.callbackBody = e.body.get();
    // The handler runs without the lock so it can call back into the simulator. lk is locked again
    // before the markers are cleared.
    lk.unlock();
    call();
    lk.lock();
    s.callbackRunning = false;
    s.callbackBody = nullptr;
    s.cv.notify_all();
    return true;
}

void DropQueue()
{
    Sim& s = S();
    // Every held item is released before clearing, so discarded object events do not keep their
    // objects alive.
    for (Event& e : s.queue)
        if (e.item)
            DropHold(e.item);
    s.queue.clear();
    s.cv.notify_all();
}

void WaitForCallback(std::unique_lock<std::mutex>& lk, const Body* body)
{
    Sim& s = S();
    // lk must hold the simulator mutex. The wait ends when no handler is running. It returns at
    // once when called from inside the handler, which would otherwise wait on itself. When a body
    // is given, it also returns while a handler for a different body runs.
    s.cv.wait(lk, [&] {
        return !s.callbackRunning || s.callbackThread == std::this_thread::get_id() ||
               (body && s.callbackBody != body);
    });
}

void Schedule(std::chrono::milliseconds delay, std::function<void()> fn, bool oneShot)
{
    Sim& s = S();
    Task t;
    t.fn = std::move(fn);
    t.oneShot = oneShot;
    // Each task is stamped with the current generation, and the scheduler discards tasks from
    // another generation. Changing the generation therefore cancels everything pending.
    t.generation = s.generation;
    // Tasks are ordered by due time, so the earliest one is always at begin().
    s.tasks.emplace(Clock::now() + delay, std::move(t));
    // The threads start on the first scheduled task; later calls find them already running.
    s.StartThreads();
    s.cv.notify_all();
}

static void DispatcherLoop()
{
    Sim& s = S();
    std::unique_lock<std::mutex> lk(s.mu);
    for (;;) {
        // Stopping takes priority over pending events. In deterministic mode this thread never
        // delivers, leaving the queue to whoever calls DeliverOne.
        s.cv.wait(lk, [&] { return s.stopping || (!s.deterministic && !s.queue.empty()); });
        if (s.stopping)
            return;
        DeliverOne(lk);
    }
}

static void SchedulerLoop()
{
    Sim& s = S();
    std::unique_lock<std::mutex> lk(s.mu);
    for (;;) {
        if (s.stopping)
            return;
        if (s.tasks.empty()) {
            // With nothing scheduled, the thread sleeps until Schedule or shutdown notifies it.
            s.cv.wait(lk);
            continue;
        }
        auto first = s.tasks.begin();
        if (first->first > Clock::now()) {
            // A copy: Reset() may clear the task list while we wait.
            const auto due = first->first;
            s.cv.wait_until(lk, due);
            // Whether woken early or at the due time, the loop rechecks from the top, since an
            // earlier task or shutdown may have arrived.
            continue;
        }
        Task t = std::move(first->second);
        s.tasks.erase(first);
        // A task from another generation is dropped without running.
        if (t.generation != s.generation)
            continue;
        // tasksRunning counts only one-shot tasks while they execute, so waiters can tell when
        // such work is finished.
        if (t.oneShot)
            ++s.tasksRunning;
        // The task runs unlocked so it can post events and schedule further work.
        lk.unlock();
        t.fn();
        lk.lock();
        if (t.oneShot)
            --s.tasksRunning;
        s.cv.notify_all();
    }
}

void Sim::StartThreads()
{
    // The joinable checks mean each thread is created at most once while it is alive.
    if (!dispatcher.joinable())
        dispatcher = std::thread(DispatcherLoop);
    if (!scheduler.joinable())
        scheduler = std::thread(SchedulerLoop);
}

}  // namespace simimpl
