// The SDK calls, answered by the simulated bodies.
#include "sdk/sim/calls.h"
#include "sdk/sim/models.h"
#include "sdk/sim/sim_control.h"

#include <algorithm>
#include <cstring>

using namespace simimpl;

namespace {

// Implements the exported SDK entry points against the simulated camera bodies held by S(). Most
// entry points build an SdkCall from their name and logged arguments and open it with checks made
// by the factories below (init, camera, card node, stream, live-view image, property, pointers).
// Those checks leave what they looked up (body, node, stream, evf, prop) in the call, and the call
// body then reads or changes the Body, its card Node tree, a StreamObj or an EvfObj before
// returning through End. Work that runs caller callbacks or builds bytes (download progress,
// thumbnails, live-view frames) first raises a holds count, then unlocks the call, then re-checks
// Valid after locking again. Card items keep a read cursor across EdsDownload calls, and
// EdsDownloadCancel and EdsDownloadComplete reset it.
typedef std::unique_lock<std::mutex> Lock;

// Every SDK call except retain and release goes through this first, so any call made before
// EdsInitializeSDK or after EdsTerminateSDK fails with an internal error.
EdsError NeedInit()
{
    return S().initialised ? EDS_ERR_OK : EDS_ERR_INTERNAL_ERROR;
}

// The body behind a camera reference; with `session`, the session must be open.
EdsError BodyOf(EdsBaseRef ref, BodyPtr& out, bool session = true)
{
    // The checks run in a fixed order, so one reference can fail in several ways and only the
    // first failure is reported: not initialised, then not a camera, then unplugged, then no
    // session.
    if (EdsError e = NeedInit())
        return e;
    CameraObj* c = As<CameraObj>(ref, Kind::Camera);
    if (!c)
        return EDS_ERR_INVALID_HANDLE;
    if (!c->body->attached)
        return EDS_ERR_COMM_DISCONNECTED;
    if (session && !c->body->session)
        return EDS_ERR_SESSION_NOT_OPEN;
    out = c->body;
    return EDS_ERR_OK;
}

// Accepts only the three card kinds. A null, stale, camera or stream reference gives nullptr,
// which NodeBody then turns into an invalid-handle error.
NodeObj* NodeOf(EdsBaseRef ref)
{
    if (!ref || !Valid(ref))
        return nullptr;
    if (ref->kind != Kind::Volume && ref->kind != Kind::Folder && ref->kind != Kind::Item)
        return nullptr;
    return static_cast<NodeObj*>(ref);
}

// The body of a card node; fails when the camera is gone or not in session.
EdsError NodeBody(NodeObj* n, BodyPtr& out)
{
    // Unlike a camera object, a node holds its body weakly, so the lock() below can find the body
    // gone. That case is reported as a disconnect, the same as an unplugged camera.
    if (EdsError e = NeedInit())
        return e;
    if (!n)
        return EDS_ERR_INVALID_HANDLE;
    BodyPtr b = n->body.lock();
    if (!b || !b->attached)
        return EDS_ERR_COMM_DISCONNECTED;
    if (!b->session)
        return EDS_ERR_SESSION_NOT_OPEN;
    out = b;
    return EDS_ERR_OK;
}

// Each call makes a new object, even for the same node, so one node can be reached through several
// references. The kind is taken from the node: volume first, then folder, else item.
NodeObj* NewNodeObj(const NodePtr& node, const BodyPtr& body)
{
    NodeObj* o = NewObject<NodeObj>();
    o->kind = node->isVolume ? Kind::Volume : node->isFolder ? Kind::Folder : Kind::Item;
    o->node = node;
    o->body = body;
    return o;
}

// Values that the body works out when they are read.
void RefreshDynamic(Body& b, uint32_t id)
{
    // FindProp calls this before each camera property read, so the clock and the shot count are
    // always worked out at the moment of reading. Ids other than these two are left as stored.
    if (id == kEdsPropID_DateTime) {
        if (Prop* p = b.Find(id)) {
            EdsTime t;
            CameraClock(b.clockOffset, t);
            p->data.resize(sizeof t);
            std::memcpy(p->data.data(), &t, sizeof t);
        }
    } else if (id == kEdsPropID_AvailableShots) {
        if (Prop* p = b.Find(id)) {
            uint64_t used = 0;
            // Sums the size of the volume and every node under it. The size of the second card,
            // volume2, is not counted.
            std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
                used += n->size;
                for (auto& c : n->children)
                    walk(c);
            };
            if (b.volume)
                walk(b.volume);
            // The card is taken as 32 GiB and each shot as 9 MiB. An empty card gives 32768/9 =
            // 3640 shots, and 1 GiB used gives 31744/9 = 3527. The min() stops the count wrapping
            // when more than 32 GiB is used, and with no card the count is 0.
            const uint64_t card = 32ull << 30;
            p->SetU32(b.cardPresent ? static_cast<uint32_t>((card - std::min(card, used)) / (9u << 20)) : 0);
        }
    }
}

// A property of a camera or of a live-view image.
EdsError FindProp(EdsBaseRef ref, uint32_t id, int32_t param, Prop*& out)
{
    if (EdsError e = NeedInit())
        return e;
    // A live-view image keeps its own snapshot of values, keyed by id and param, and these are
    // filled in by EdsDownloadEvfImage. An image that has not been downloaded yet therefore has
    // none of them.
    if (ref && Valid(ref) && ref->kind == Kind::EvfImage) {
        EvfObj* evf = static_cast<EvfObj*>(ref);
        auto it = evf->props.find(PropKey(id, param));
        if (it == evf->props.end())
            return EDS_ERR_PROPERTIES_UNAVAILABLE;
        out = &it->second;
        return EDS_ERR_OK;
    }
    BodyPtr b;
    if (EdsError e = BodyOf(ref, b))
        return e;
    // The refresh happens before the lookup, so a property that is not readable still gets its
    // value worked out, and is then refused.
    RefreshDynamic(*b, id);
    Prop* p = b->Find(id, param);
    bool cardProp = id == kEdsPropID_CurrentFolder || id == kEdsPropID_CurrentStorage;
    // The current folder and current storage are hidden while no card is in, even though the
    // property exists.
    if (!p || !p->readable || (cardProp && !b->cardPresent))
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    out = p;
    return EDS_ERR_OK;
}

uint32_t PropSize(const Prop& p)
{
    // A string's size counts its terminating NUL, so "abc" reports 4. Every other type reports its
    // raw byte count.
    if (p.type == kEdsDataType_String)
        return static_cast<uint32_t>(p.Str().size() + 1);
    return static_cast<uint32_t>(p.data.size());
}

// The checks an SDK call opens with (see SdkCall::Open), each answering the
// error the call fails with and keeping what it looked up in the call.
auto InitCheck()
{
    return [](SdkCall&) { return NeedInit(); };
}

auto CameraCheck(EdsBaseRef ref, bool session = true)
{
    return [ref, session](SdkCall& c) { return BodyOf(ref, c.body, session); };
}

// Which card nodes a call takes; another one is an invalid handle.
enum class Takes { AnyNode, Volume, DirItem };

auto NodeCheck(EdsBaseRef ref, Takes takes = Takes::AnyNode)
{
    // The node pointer is stored even when it is null. NodeBody rejects null before node->isVolume
    // is read, so the dereference below only happens for a live node.
    return [ref, takes](SdkCall& c) -> EdsError {
        c.node = NodeOf(ref);
        if (EdsError e = NodeBody(c.node, c.body))
            return e;
        bool volume = c.node->node->isVolume;
        // Volume accepts only a volume node, DirItem accepts folders and items but no volume, and
        // AnyNode accepts all three.
        if ((takes == Takes::Volume && !volume) || (takes == Takes::DirItem && volume))
            return EDS_ERR_INVALID_HANDLE;
        return EDS_ERR_OK;
    };
}

template <typename T>
auto ObjectCheck(EdsBaseRef ref, Kind kind, T* SdkCall::*slot)
{
    // The looked-up object is written through the member pointer into the call's slot, for example
    // SdkCall::stream, and a wrong kind or a stale reference leaves that slot null.
    return [ref, kind, slot](SdkCall& c) {
        c.*slot = As<T>(ref, kind);
        return c.*slot ? EDS_ERR_OK : EDS_ERR_INVALID_HANDLE;
    };
}

auto StreamCheck(EdsBaseRef ref)
{
    return ObjectCheck(ref, Kind::Stream, &SdkCall::stream);
}

auto EvfCheck(EdsBaseRef ref)
{
    return ObjectCheck(ref, Kind::EvfImage, &SdkCall::evf);
}

auto PropCheck(EdsBaseRef ref, uint32_t id, int32_t param)
{
    return [ref, id, param](SdkCall& c) { return FindProp(ref, id, param, c.prop); };
}

// The caller's pointers, all of which must be given.
template <typename... P>
auto PointerCheck(const P*... p)
{
    // The fold gives OK only when every pointer passed in is non-null. For example,
    // PointerCheck(outDataType, outSize) fails if either of the two is missing.
    return [=](SdkCall&) {
        return ((p != nullptr) && ...) ? EDS_ERR_OK : EDS_ERR_INVALID_POINTER;
    };
}

// Copies the item's bytes [from, from + n) into the stream at its position.
void CopyOut(const Node& node, uint64_t from, uint64_t n, StreamObj& st)
{
    // A node whose bytes are stored is copied in one write. A generated node, or one with no
    // bytes, is built byte by byte through ByteAt into a buffer of n bytes and then written.
    if (!node.generated && node.bytes) {
        st.Write(node.bytes->data() + from, n);
        return;
    }
    Bytes chunk(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n; ++i)
        chunk[static_cast<size_t>(i)] = node.ByteAt(from + i);
    st.Write(chunk.data(), n);
}

}  // namespace

extern "C" {

EdsError EdsInitializeSDK()
{
    // The SdkCall is opened with no checks, so a second initialisation also succeeds and starts
    // the threads again.
    SdkCall c("EdsInitializeSDK", {});
    if (EdsError e = c.Open())
        return c.End(e);
    S().initialised = true;
    S().StartThreads();
    // The lock is released before the control reader starts. The reader's commands take the
    // simulator's mutex, as the note in EdsTerminateSDK says.
    c.Lock().unlock();
    sim::StartControlReader();
    return c.End(EDS_ERR_OK);
}

EdsError EdsTerminateSDK()
{
    // Here the mutex is taken only inside the block below, once the control reader has stopped.
    CallScope c("EdsTerminateSDK", {});
    if (EdsError e = c.Begin())
        return c.End(e);
    // Its commands take the simulator's mutex, so it stops before that is held.
    sim::StopControlReader();
    {
        Sim& s = S();
        Lock lk(s.mu);
        // Closing each session, unlocking its UI and dropping every handler means that no event
        // can reach the caller after termination. Bodies and their cards are kept.
        for (auto& b : s.bodies) {
            if (b->session) {
                b->session = false;
                b->uiLocked = false;
            }
            b->propHandlers.clear();
            b->objHandlers.clear();
            b->stateHandlers.clear();
        }
        DropQueue();
        s.initialised = false;
        // This comes last, after the handlers are cleared and the queue is dropped, with the lock
        // still held in lk.
        WaitForCallback(lk, nullptr);
    }
    return c.End(EDS_ERR_OK);
}

EdsUInt32 EdsRetain(EdsBaseRef inRef)
{
    CallScope c("EdsRetain", {R(inRef)});
    // 0xFFFFFFFF is returned for a null or stale reference, and the count is changed only under
    // the simulator's mutex.
    EdsUInt32 n = 0xFFFFFFFFu;
    {
        Lock lk(S().mu);
        if (inRef && Valid(inRef))
            n = static_cast<EdsUInt32>(++inRef->refs);
    }
    c.End(n);
    return n;
}

EdsUInt32 EdsRelease(EdsBaseRef inRef)
{
    CallScope c("EdsRelease", {R(inRef)});
    EdsUInt32 n = 0xFFFFFFFFu;
    {
        Lock lk(S().mu);
        // The count that will remain is read before DropRef, because the object may be freed there
        // when it reaches zero. A reference whose count is already 0 is left alone and gets
        // 0xFFFFFFFF.
        if (inRef && Valid(inRef) && inRef->refs > 0) {
            n = static_cast<EdsUInt32>(inRef->refs - 1);
            DropRef(inRef);
        }
    }
    c.End(n);
    return n;
}

EdsError EdsGetChildCount(EdsBaseRef inRef, EdsUInt32* outCount)
{
    SdkCall c("EdsGetChildCount", {R(inRef)});
    if (EdsError e = c.Open(InitCheck(), PointerCheck(outCount)))
        return c.End(e);
    // One call serves three kinds of parent: a camera list counts its cameras, a camera counts its
    // cards, and a folder counts its children. An item is refused as not supported.
    if (auto* list = As<ListObj>(inRef, Kind::CameraList)) {
        *outCount = static_cast<EdsUInt32>(list->cameras.size());
        return c.End(EDS_ERR_OK);
    }
    if (inRef && Valid(inRef) && inRef->kind == Kind::Camera) {
        if (EdsError e = c.Check(CameraCheck(inRef)))
            return c.End(e);
        *outCount = c.body->cardPresent ? (c.body->volume2 ? 2 : 1) : 0;
        return c.End(EDS_ERR_OK);
    }
    if (EdsError e = c.Check(NodeCheck(inRef)))
        return c.End(e);
    if (!c.node->node->isFolder)
        return c.End(EDS_ERR_NOT_SUPPORTED);
    *outCount = static_cast<EdsUInt32>(c.node->node->children.size());
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetChildAtIndex(EdsBaseRef inRef, EdsInt32 inIndex, EdsBaseRef* outRef)
{
    SdkCall c("EdsGetChildAtIndex", {R(inRef), inIndex});
    if (EdsError e = c.Open(InitCheck(), PointerCheck(outRef)))
        return c.End(e);
    if (auto* list = As<ListObj>(inRef, Kind::CameraList)) {
        // The camera object is new on each call and holds the body strongly, so it stays usable
        // even after the list is released.
        if (inIndex < 0 || static_cast<size_t>(inIndex) >= list->cameras.size())
            return c.End(EDS_ERR_INVALID_INDEX);
        CameraObj* cam = NewObject<CameraObj>();
        cam->body = list->cameras[static_cast<size_t>(inIndex)];
        *outRef = cam;
        return c.End(EDS_ERR_OK);
    }
    if (inRef && Valid(inRef) && inRef->kind == Kind::Camera) {
        if (EdsError e = c.Check(CameraCheck(inRef)))
            return c.End(e);
        // Index 0 is the first card and 1 is the second. With one card only index 0 is valid, and
        // with no card every index is invalid.
        if (!c.body->cardPresent || inIndex < 0 || inIndex > (c.body->volume2 ? 1 : 0))
            return c.End(EDS_ERR_INVALID_INDEX);
        EnsureCard(*c.body);
        *outRef = NewNodeObj(inIndex == 1 ? c.body->volume2 : c.body->volume, c.body);
        return c.End(EDS_ERR_OK);
    }
    if (EdsError e = c.Check(NodeCheck(inRef)))
        return c.End(e);
    if (!c.node->node->isFolder)
        return c.End(EDS_ERR_NOT_SUPPORTED);
    if (inIndex < 0 || static_cast<size_t>(inIndex) >= c.node->node->children.size())
        return c.End(EDS_ERR_INVALID_INDEX);
    *outRef = NewNodeObj(c.node->node->children[static_cast<size_t>(inIndex)], c.body);
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetParent(EdsBaseRef inRef, EdsBaseRef* outParentRef)
{
    SdkCall c("EdsGetParent", {R(inRef)});
    if (EdsError e = c.Open(PointerCheck(outParentRef), NodeCheck(inRef)))
        return c.End(e);
    // A volume's parent is its camera, returned as a new camera object for the same body.
    if (c.node->node->isVolume) {
        CameraObj* cam = NewObject<CameraObj>();
        cam->body = c.body;
        *outParentRef = cam;
        return c.End(EDS_ERR_OK);
    }
    NodePtr parent = c.node->node->parent.lock();
    // An item whose folder has been freed, or that was deleted or formatted away, has no parent to
    // give.
    if (!parent || c.node->node->removed)
        return c.End(EDS_ERR_NOT_SUPPORTED);
    *outParentRef = NewNodeObj(parent, c.body);
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetCameraList(EdsCameraListRef* outCameraListRef)
{
    SdkCall c("EdsGetCameraList", {});
    if (EdsError e = c.Open(InitCheck(), PointerCheck(outCameraListRef)))
        return c.End(e);
    ListObj* list = NewObject<ListObj>();
    // The list is a snapshot of the bodies attached when it was made. Cameras plugged in later
    // need a new list.
    for (auto& b : S().bodies)
        if (b->attached)
            list->cameras.push_back(b);
    *outCameraListRef = list;
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetDeviceInfo(EdsCameraRef inCameraRef, EdsDeviceInfo* outDeviceInfo)
{
    SdkCall c("EdsGetDeviceInfo", {R(inCameraRef)});
    // Device info needs no session, only an attached camera. For example, body id 3 gives the port
    // "usb:3", and snprintf cuts both strings to EDS_MAX_NAME.
    if (EdsError e = c.Open(CameraCheck(inCameraRef, false), PointerCheck(outDeviceInfo)))
        return c.End(e);
    std::memset(outDeviceInfo, 0, sizeof *outDeviceInfo);
    std::snprintf(outDeviceInfo->szPortName, EDS_MAX_NAME, "usb:%d", c.body->id);
    std::snprintf(outDeviceInfo->szDeviceDescription, EDS_MAX_NAME, "%s", c.body->name.c_str());
    outDeviceInfo->deviceSubType = 1;
    return c.End(EDS_ERR_OK);
}

EdsError EdsOpenSession(EdsCameraRef inCameraRef)
{
    SdkCall c("EdsOpenSession", {R(inCameraRef)});
    if (EdsError e = c.Open(CameraCheck(inCameraRef, false)))
        return c.End(e);
    // Opening a session that is already open succeeds again with no other change.
    c.body->session = true;
    return c.End(EDS_ERR_OK);
}

EdsError EdsCloseSession(EdsCameraRef inCameraRef)
{
    SdkCall c("EdsCloseSession", {R(inCameraRef)});
    if (EdsError e = c.Open(CameraCheck(inCameraRef, false)))
        return c.End(e);
    // Closing a session that is not open returns OK and changes nothing.
    if (c.body->session) {
        // A movie in progress is stopped and a bulb exposure is ended before the session closes,
        // and any burst or pressed shutter is cleared.
        if (c.body->recording)
            StopRecording(c.body, S().knobs.movieBytes);
        if (c.body->bulbActive)
            EndBulb(c.body);
        c.body->burstToken = 0;
        c.body->shutter = 0;
        // Clearing bit 2 of the output device turns off the live view sent to the computer, so
        // EdsDownloadEvfImage fails as not ready until it is set again.
        if (Prop* p = c.body->Find(kEdsPropID_Evf_OutputDevice))
            p->SetU32(p->U32() & ~2u);
        c.body->uiLocked = false;
        c.body->session = false;
    }
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetPropertySize(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsDataType* outDataType, EdsUInt32* outSize)
{
    SdkCall c("EdsGetPropertySize", {R(inRef), inPropertyID, inParam});
    if (EdsError e = c.Open(PropCheck(inRef, inPropertyID, inParam),
                            PointerCheck(outDataType, outSize)))
        return c.End(e);
    *outDataType = c.prop->type;
    *outSize = PropSize(*c.prop);
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetPropertyData(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsUInt32 inPropertySize, EdsVoid* outPropertyData)
{
    SdkCall c("EdsGetPropertyData", {R(inRef), inPropertyID, inParam, inPropertySize});
    if (EdsError e = c.Open(PropCheck(inRef, inPropertyID, inParam),
                            PointerCheck(outPropertyData)))
        return c.End(e);
    // For a string, the size includes the NUL. "abc" needs at least 4 bytes, so a 16-byte buffer
    // is accepted. A UInt32 needs exactly 4, so an 8-byte buffer is refused.
    uint32_t size = PropSize(*c.prop);
    // A string may be read into a larger buffer; everything else must be
    // read with exactly its own size.
    bool ok = c.prop->type == kEdsDataType_String ? inPropertySize >= size : inPropertySize == size;
    if (!ok)
        return c.End(EDS_ERR_INVALID_LENGTH);
    if (c.prop->type == kEdsDataType_String) {
        std::string s = c.prop->Str();
        std::memcpy(outPropertyData, s.c_str(), s.size() + 1);
    } else if (size) {
        std::memcpy(outPropertyData, c.prop->data.data(), size);
    }
    return c.End(EDS_ERR_OK);
}

EdsError EdsSetPropertyData(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsUInt32 inPropertySize, const EdsVoid* inPropertyData)
{
    SdkCall c("EdsSetPropertyData", {R(inRef), inPropertyID, inParam, inPropertySize});
    // A 4-byte value is also logged as a number, so scalar settings can be seen in the call log.
    if (inPropertyData && inPropertySize == 4) {
        uint32_t v;
        std::memcpy(&v, inPropertyData, 4);
        c.AddArg(v);
    }
    // A live-view image's properties are read-only.
    auto notEvf = [inRef](SdkCall&) -> EdsError {
        bool evf = inRef && Valid(inRef) && inRef->kind == Kind::EvfImage;
        return evf ? EDS_ERR_NOT_SUPPORTED : EDS_ERR_OK;
    };
    if (EdsError e = c.Open(notEvf, CameraCheck(inRef), PointerCheck(inPropertyData)))
        return c.End(e);
    // SetProperty decides whether the id, param and size are accepted and what the body does with
    // the value.
    EdsError e = SetProperty(c.body, inPropertyID, inParam, inPropertySize, inPropertyData);
    return c.End(e);
}

EdsError EdsGetPropertyDesc(EdsBaseRef inRef, EdsPropertyID inPropertyID,
                            EdsPropertyDesc* outPropertyDesc)
{
    SdkCall c("EdsGetPropertyDesc", {R(inRef), inPropertyID});
    if (EdsError e = c.Open(PropCheck(inRef, inPropertyID, 0), PointerCheck(outPropertyDesc)))
        return c.End(e);
    // access is 1 for a writable property and 0 otherwise. numElements stays 0 unless the list
    // below is copied.
    std::memset(outPropertyDesc, 0, sizeof *outPropertyDesc);
    outPropertyDesc->access = c.prop->writable ? 1 : 0;
    // A body may leave a list undescribed (sim::LeaveUndescribed).
    BodyPtr owner;
    // A live-view image's property is always taken as described. A camera property is described
    // only when Describes agrees for that body.
    const bool described = inRef->kind != Kind::Camera || BodyOf(inRef, owner) != EDS_ERR_OK ||
                           Describes(*owner, inPropertyID);
    if (c.prop->hasDesc && described) {
        // At most 128 allowed values are copied. A list of 200 reports numElements 128 and only
        // its first 128 values.
        size_t n = std::min<size_t>(c.prop->allowed.size(), 128);
        outPropertyDesc->numElements = static_cast<EdsInt32>(n);
        std::copy(c.prop->allowed.begin(), c.prop->allowed.begin() + static_cast<long>(n),
                  outPropertyDesc->propDesc);
    }
    return c.End(EDS_ERR_OK);
}

EdsError EdsSendCommand(EdsCameraRef inCameraRef, EdsCameraCommand inCommand, EdsInt32 inParam)
{
    SdkCall c("EdsSendCommand", {R(inCameraRef), inCommand, inParam});
    if (EdsError e = c.Open(CameraCheck(inCameraRef)))
        return c.End(e);
    EdsError e = SendCommand(c.body, inCommand, inParam);
    return c.End(e);
}

EdsError EdsSendStatusCommand(EdsCameraRef inCameraRef, EdsCameraStatusCommand inStatusCommand,
                              EdsInt32 inParam)
{
    SdkCall c("EdsSendStatusCommand", {R(inCameraRef), inStatusCommand, inParam});
    if (EdsError e = c.Open(CameraCheck(inCameraRef)))
        return c.End(e);
    EdsError e = EDS_ERR_OK;
    // Only UILock and UIUnLock are supported. Any other status command fails without changing the
    // body.
    if (inStatusCommand == kEdsCameraStatusCommand_UILock)
        c.body->uiLocked = true;
    else if (inStatusCommand == kEdsCameraStatusCommand_UIUnLock)
        c.body->uiLocked = false;
    else
        e = EDS_ERR_NOT_SUPPORTED;
    return c.End(e);
}

EdsError EdsSetCapacity(EdsCameraRef inCameraRef, EdsCapacity inCapacity)
{
    SdkCall c("EdsSetCapacity", {R(inCameraRef), inCapacity.numberOfFreeClusters,
                                   inCapacity.bytesPerSector, inCapacity.reset});
    if (EdsError e = c.Open(CameraCheck(inCameraRef)))
        return c.End(e);
    // A negative free cluster count or a bytes-per-sector of 0 or less is rejected before anything
    // is stored. Otherwise the capacity is kept exactly as given.
    if (inCapacity.numberOfFreeClusters < 0 || inCapacity.bytesPerSector <= 0)
        return c.End(EDS_ERR_INVALID_PARAMETER);
    c.body->capacity = inCapacity;
    c.body->capacitySet = true;
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetVolumeInfo(EdsVolumeRef inVolumeRef, EdsVolumeInfo* outVolumeInfo)
{
    SdkCall c("EdsGetVolumeInfo", {R(inVolumeRef)});
    if (EdsError e = c.Open(NodeCheck(inVolumeRef, Takes::Volume), PointerCheck(outVolumeInfo)))
        return c.End(e);
    uint64_t used = 0;
    // Used space is the total size of every node on this volume only.
    std::function<void(const NodePtr&)> walk = [&](const NodePtr& x) {
        used += x->size;
        for (auto& ch : x->children)
            walk(ch);
    };
    walk(c.node->node);
    std::memset(outVolumeInfo, 0, sizeof *outVolumeInfo);
    outVolumeInfo->storageType = 1;
    outVolumeInfo->access = 2;
    // Every volume is reported as 32 GiB. The min() keeps free space from wrapping, so 40 GiB used
    // reports 0 free.
    outVolumeInfo->maxCapacity = 32ull << 30;
    outVolumeInfo->freeSpaceInBytes = outVolumeInfo->maxCapacity - std::min(used, outVolumeInfo->maxCapacity);
    std::snprintf(outVolumeInfo->szVolumeLabel, EDS_MAX_NAME, "%s", c.node->node->name.c_str());
    return c.End(EDS_ERR_OK);
}

namespace {
// The slot of a volume reference: 1 for the second card, else 0. Logged
// after the reference so that a failure can be aimed at one card.
int64_t VolumeSlot(EdsBaseRef ref)
{
    // The mutex is taken here because this runs while the call's argument list is being built,
    // before the SdkCall exists.
    Lock lk(S().mu);
    NodeObj* n = NodeOf(ref);
    if (!n)
        return 0;
    BodyPtr b = n->body.lock();
    // A reference to the first card, a stale reference and a body without a second card all give
    // 0.
    return b && b->volume2 && n->node == b->volume2 ? 1 : 0;
}
}  // namespace

EdsError EdsFormatVolume(EdsVolumeRef inVolumeRef)
{
    SdkCall c("EdsFormatVolume", {R(inVolumeRef), VolumeSlot(inVolumeRef)});
    if (EdsError e = c.Open(NodeCheck(inVolumeRef, Takes::Volume)))
        return c.End(e);
    // A card cannot be formatted while a movie is being recorded.
    if (c.body->recording)
        return c.End(EDS_ERR_DEVICE_BUSY);
    // Every node under the volume is flagged as removed before the tree is dropped. References the
    // caller still holds then see removed: EdsDownload fails with a file error, and EdsGetParent
    // refuses. The volume node itself is not flagged.
    std::function<void(const NodePtr&)> mark = [&](const NodePtr& x) {
        x->removed = true;
        for (auto& ch : x->children)
            mark(ch);
    };
    for (auto& ch : c.node->node->children)
        mark(ch);
    c.node->node->children.clear();
    ++c.body->formatCount;
    EnsureCard(*c.body);
    PostObject(c.body, kEdsObjectEvent_VolumeInfoChanged, c.node->node);
    return c.End(EDS_ERR_OK);
}

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef inDirItemRef,
                                 EdsDirectoryItemInfo* outDirItemInfo)
{
    SdkCall c("EdsGetDirectoryItemInfo", {R(inDirItemRef)});
    if (EdsError e = c.Open(NodeCheck(inDirItemRef, Takes::DirItem), PointerCheck(outDirItemInfo)))
        return c.End(e);
    const Node& node = *c.node->node;
    std::memset(outDirItemInfo, 0, sizeof *outDirItemInfo);
    // The 32-bit size field is capped, so a 5 GiB file reports 4294967295.
    outDirItemInfo->size = static_cast<EdsUInt32>(std::min<uint64_t>(node.size, 0xFFFFFFFFu));
    outDirItemInfo->isFolder = node.isFolder ? 1 : 0;
    outDirItemInfo->groupID = node.groupID;
    outDirItemInfo->format = node.format;
    outDirItemInfo->dateTime = node.dateTime;
    std::snprintf(outDirItemInfo->szFileName, EDS_MAX_NAME, "%s", node.name.c_str());
    return c.End(EDS_ERR_OK);
}

EdsError EdsDeleteDirectoryItem(EdsDirectoryItemRef inDirItemRef)
{
    SdkCall c("EdsDeleteDirectoryItem", {R(inDirItemRef)});
    if (EdsError e = c.Open(NodeCheck(inDirItemRef)))
        return c.End(e);
    NodePtr node = c.node->node;
    // Folders cannot be deleted, and deleting an item twice is refused.
    if (node->isFolder || node->removed)
        return c.End(EDS_ERR_NOT_SUPPORTED);
    // The node is taken out of its folder, but references still holding it keep it alive, and the
    // removed flag below is what they see.
    if (NodePtr parent = node->parent.lock()) {
        auto& kids = parent->children;
        kids.erase(std::remove(kids.begin(), kids.end(), node), kids.end());
    }
    node->removed = true;
    return c.End(EDS_ERR_OK);
}

EdsError EdsDownload(EdsDirectoryItemRef inDirItemRef, EdsUInt64 inReadSize, EdsStreamRef outStream)
{
    SdkCall c("EdsDownload", {R(inDirItemRef), static_cast<int64_t>(inReadSize), R(outStream)});
    if (EdsError e = c.Open(NodeCheck(inDirItemRef), StreamCheck(outStream)))
        return c.End(e);
    NodePtr node = c.node->node;
    if (node->isFolder)
        return c.End(EDS_ERR_INVALID_HANDLE);
    if (node->removed)
        return c.End(EDS_ERR_FILE_IO_ERROR);
    // Reads continue from the item's cursor. With size 100, cursor 60 and a read of 50, left is 40
    // and count is 40, and the cursor ends at 100. The next read of more than 0 bytes then ends
    // the stream, while a read of 0 copies nothing and succeeds.
    uint64_t left = node->size - std::min(node->cursor, node->size);
    uint64_t count = std::min<uint64_t>(inReadSize, left);
    if (inReadSize > 0 && count == 0)
        return c.End(EDS_ERR_STREAM_END_OF_STREAM);
    // A stream over the caller's buffer cannot grow, so a read that would go past its capacity
    // fails before any byte is written.
    if (c.stream->fixed && c.stream->position + count > c.stream->capacity)
        return c.End(EDS_ERR_STREAM_WRITE_ERROR);
    // Both stay alive while the progress callback runs without the mutex.
    ++c.stream->holds;
    ++c.node->holds;
    EdsProgressCallback progress = c.stream->progress;
    EdsUInt32 option = c.stream->progressOption;
    void* context = c.stream->progressContext;
    uint64_t from = node->cursor;
    EdsError result = EDS_ERR_OK;
    // The copy is made in four pieces, cut at count*i/4. A count of 10 gives pieces of 2, 3, 2 and
    // 3 bytes, and the progress reports are 25, 50, 75 and 100.
    const int pieces = 4;
    uint64_t done = 0;
    for (int i = 1; i <= pieces && count > 0; ++i) {
        uint64_t upto = count * static_cast<uint64_t>(i) / pieces;
        // The stream is checked again before each piece, because the caller may release it while
        // the progress callback runs unlocked.
        if (Valid(c.stream))
            CopyOut(*node, from + done, upto - done, *c.stream);
        done = upto;
        if (progress && option == kEdsProgressOption_Periodically) {
            EdsBool cancel = 0;
            c.Lock().unlock();
            progress(static_cast<EdsUInt32>(100 * i / pieces), context, &cancel);
            c.Lock().lock();
            // A cancel stops after the current piece, and the bytes already written stay in the
            // stream.
            if (cancel) {
                result = EDS_ERR_OPERATION_CANCELLED;
                break;
            }
        }
    }
    if (result == EDS_ERR_OK) {
        node->cursor = from + count;
        if (progress && option == kEdsProgressOption_Done) {
            EdsBool cancel = 0;
            c.Lock().unlock();
            progress(100, context, &cancel);
            c.Lock().lock();
        }
    } else {
        // After a cancel the cursor goes back to 0, so the next download starts from the item's
        // first byte.
        node->cursor = 0;
    }
    DropHold(c.stream);
    DropHold(c.node);
    return c.End(result);
}

extern "C++" {
namespace {
// Ends a transfer, whether it finished or was abandoned: the next download of
// the item starts from its first byte.
EdsError EndTransfer(const char* call, EdsDirectoryItemRef item)
{
    SdkCall c(call, {R(item)});
    if (EdsError e = c.Open(NodeCheck(item)))
        return c.End(e);
    // Only the cursor is reset, and the item and its bytes stay on the card.
    c.node->node->cursor = 0;
    return c.End(EDS_ERR_OK);
}
}  // namespace
}  // extern "C++"

EdsError EdsDownloadCancel(EdsDirectoryItemRef inDirItemRef)
{
    return EndTransfer("EdsDownloadCancel", inDirItemRef);
}

EdsError EdsDownloadComplete(EdsDirectoryItemRef inDirItemRef)
{
    return EndTransfer("EdsDownloadComplete", inDirItemRef);
}

EdsError EdsDownloadThumbnail(EdsDirectoryItemRef inDirItemRef, EdsStreamRef outStream)
{
    SdkCall c("EdsDownloadThumbnail", {R(inDirItemRef), R(outStream)});
    if (EdsError e = c.Open(NodeCheck(inDirItemRef), StreamCheck(outStream)))
        return c.End(e);
    NodePtr node = c.node->node;
    if (node->isFolder)
        return c.End(EDS_ERR_INVALID_HANDLE);
    // The node's shared byte buffers are taken under the lock, so the thumbnail can be built after
    // unlocking even if the node changes meanwhile.
    int pad = S().knobs.thumbnailBytes;
    SharedBytes content = node->bytes;
    SharedBytes thumb = node->thumbnail;
    ++c.stream->holds;
    c.Lock().unlock();
    Bytes made;
    if (thumb)
        made = *thumb;
    else if (content)
        made = MakeThumbnail(*content, 0);
    // A thumbnail shorter than the knob thumbnailBytes is padded with zero bytes up to that size.
    // For example, a 3000-byte thumbnail with the knob at 8192 becomes 8192 bytes.
    if (pad > 0 && made.size() < static_cast<size_t>(pad))
        made.resize(static_cast<size_t>(pad), 0);
    c.Lock().lock();
    EdsError result = EDS_ERR_OK;
    // An item with neither a thumbnail nor content, and with no padding set, gives nothing and is
    // reported as not supported.
    if (made.empty())
        result = EDS_ERR_NOT_SUPPORTED;
    else if (!Valid(c.stream) || !c.stream->Write(made.data(), made.size()))
        result = EDS_ERR_STREAM_WRITE_ERROR;
    EdsProgressCallback progress = c.stream->progress;
    void* context = c.stream->progressContext;
    // Thumbnails report progress once, at 100, unless the option is NoReport. The callback runs
    // after the lock is released.
    bool report = result == EDS_ERR_OK && progress && c.stream->progressOption != kEdsProgressOption_NoReport;
    DropHold(c.stream);
    c.Lock().unlock();
    if (report) {
        EdsBool cancel = 0;
        progress(100, context, &cancel);
    }
    return c.End(result);
}

EdsError EdsCreateMemoryStream(EdsUInt64 inBufferSize, EdsStreamRef* outStream)
{
    SdkCall c("EdsCreateMemoryStream", {static_cast<int64_t>(inBufferSize)});
    if (EdsError e = c.Open(InitCheck(), PointerCheck(outStream)))
        return c.End(e);
    // A request above 1 GiB fails. A request for 0 bytes still gets a 1-byte buffer.
    if (inBufferSize > (1ull << 30))
        return c.End(EDS_ERR_MEM_ALLOC_FAILED);
    StreamObj* st = NewObject<StreamObj>();
    st->own.resize(std::max<size_t>(static_cast<size_t>(inBufferSize), 1));
    *outStream = st;
    return c.End(EDS_ERR_OK);
}

EdsError EdsCreateMemoryStreamFromPointer(EdsVoid* inUserBuffer, EdsUInt64 inBufferSize,
                                          EdsStreamRef* outStream)
{
    SdkCall c("EdsCreateMemoryStreamFromPointer", {R(inUserBuffer), static_cast<int64_t>(inBufferSize)});
    if (EdsError e = c.Open(InitCheck(), PointerCheck(inUserBuffer, outStream)))
        return c.End(e);
    StreamObj* st = NewObject<StreamObj>();
    // The stream writes into the caller's buffer, which must outlive it. The fixed flag limits
    // writes and seeks to the given capacity.
    st->fixed = true;
    st->ext = static_cast<uint8_t*>(inUserBuffer);
    st->capacity = inBufferSize;
    *outStream = st;
    return c.End(EDS_ERR_OK);
}

extern "C++" {
namespace {
// Answers one value of a stream into the caller's variable.
template <typename T, typename Get>
EdsError ReadStreamValue(const char* call, EdsStreamRef stream, T* out, Get get)
{
    SdkCall c(call, {R(stream)});
    // The value is read by the get functor from the stream found by the check, so each wrapper
    // below adds only what it reads.
    if (EdsError e = c.Open(StreamCheck(stream), PointerCheck(out)))
        return c.End(e);
    *out = get(*c.stream);
    return c.End(EDS_ERR_OK);
}
}  // namespace
}  // extern "C++"

EdsError EdsGetPointer(EdsStreamRef inStream, EdsVoid** outPointer)
{
    return ReadStreamValue("EdsGetPointer", inStream, outPointer,
                           [](StreamObj& st) -> EdsVoid* { return st.Data(); });
}

EdsError EdsGetLength(EdsStreamRef inStream, EdsUInt64* outLength)
{
    return ReadStreamValue("EdsGetLength", inStream, outLength,
                           [](StreamObj& st) -> EdsUInt64 { return st.length; });
}

EdsError EdsGetPosition(EdsStreamRef inStream, EdsUInt64* outPosition)
{
    return ReadStreamValue("EdsGetPosition", inStream, outPosition,
                           [](StreamObj& st) -> EdsUInt64 { return st.position; });
}

EdsError EdsSeek(EdsStreamRef inStream, EdsInt64 inSeekOffset, EdsUInt32 inSeekOrigin)
{
    SdkCall c("EdsSeek", {R(inStream), inSeekOffset, inSeekOrigin});
    if (EdsError e = c.Open(StreamCheck(inStream)))
        return c.End(e);
    int64_t base;
    if (inSeekOrigin == kEdsSeek_Cur)
        base = static_cast<int64_t>(c.stream->position);
    else if (inSeekOrigin == kEdsSeek_Begin)
        base = 0;
    else if (inSeekOrigin == kEdsSeek_End)
        base = static_cast<int64_t>(c.stream->length);
    else
        return c.End(EDS_ERR_INVALID_PARAMETER);
    int64_t to = base + inSeekOffset;
    // A fixed stream can seek anywhere within its capacity, and a growing stream only within its
    // current length. For example, with position 40 a seek of -50 from the current position gives
    // -10, which is refused.
    int64_t limit = static_cast<int64_t>(c.stream->fixed ? c.stream->capacity : c.stream->length);
    if (to < 0 || to > limit)
        return c.End(EDS_ERR_INVALID_PARAMETER);
    c.stream->position = static_cast<uint64_t>(to);
    return c.End(EDS_ERR_OK);
}

EdsError EdsRead(EdsStreamRef inStream, EdsUInt64 inReadSize, EdsVoid* outBuffer, EdsUInt64* outReadSize)
{
    SdkCall c("EdsRead", {R(inStream), static_cast<int64_t>(inReadSize)});
    if (EdsError e = c.Open(StreamCheck(inStream), PointerCheck(outBuffer, outReadSize)))
        return c.End(e);
    // Reading at or past the end gives 0 bytes and OK. With length 10 and position 12, min() gives
    // 0 rather than wrapping.
    uint64_t n = std::min<uint64_t>(inReadSize, c.stream->length - std::min(c.stream->position, c.stream->length));
    if (n)
        std::memcpy(outBuffer, c.stream->Data() + c.stream->position, static_cast<size_t>(n));
    c.stream->position += n;
    *outReadSize = n;
    return c.End(EDS_ERR_OK);
}

EdsError EdsWrite(EdsStreamRef inStream, EdsUInt64 inWriteSize, const EdsVoid* inBuffer,
                  EdsUInt64* outWrittenSize)
{
    SdkCall c("EdsWrite", {R(inStream), static_cast<int64_t>(inWriteSize)});
    // No bytes to write may come without a buffer.
    auto given = [inBuffer, inWriteSize, outWrittenSize](SdkCall&) -> EdsError {
        return (!inBuffer && inWriteSize) || !outWrittenSize ? EDS_ERR_INVALID_POINTER : EDS_ERR_OK;
    };
    if (EdsError e = c.Open(StreamCheck(inStream), given))
        return c.End(e);
    if (!c.stream->Write(static_cast<const uint8_t*>(inBuffer), inWriteSize)) {
        *outWrittenSize = 0;
        return c.End(EDS_ERR_STREAM_WRITE_ERROR);
    }
    *outWrittenSize = inWriteSize;
    return c.End(EDS_ERR_OK);
}

EdsError EdsSetProgressCallback(EdsBaseRef inRef, EdsProgressCallback inProgressFunc,
                                EdsUInt32 inProgressOption, EdsVoid* inContext)
{
    SdkCall c("EdsSetProgressCallback", {R(inRef), inProgressOption, R(reinterpret_cast<void*>(inProgressFunc)), R(inContext)});
    if (EdsError e = c.Open(StreamCheck(inRef)))
        return c.End(e);
    // Any option above Periodically is rejected, and only a stream can take a progress callback.
    if (inProgressOption > kEdsProgressOption_Periodically)
        return c.End(EDS_ERR_INVALID_PARAMETER);
    c.stream->progress = inProgressFunc;
    c.stream->progressOption = inProgressOption;
    c.stream->progressContext = inContext;
    return c.End(EDS_ERR_OK);
}

EdsError EdsCreateEvfImageRef(EdsStreamRef inStreamRef, EdsEvfImageRef* outEvfImageRef)
{
    SdkCall c("EdsCreateEvfImageRef", {R(inStreamRef)});
    if (EdsError e = c.Open(InitCheck(), StreamCheck(inStreamRef), PointerCheck(outEvfImageRef)))
        return c.End(e);
    EvfObj* evf = NewObject<EvfObj>();
    evf->stream = c.stream;
    // The image holds its stream, so each live-view download writes its JPEG into that same
    // stream.
    ++c.stream->holds;
    *outEvfImageRef = evf;
    return c.End(EDS_ERR_OK);
}

EdsError EdsDownloadEvfImage(EdsCameraRef inCameraRef, EdsEvfImageRef inEvfImageRef)
{
    SdkCall c("EdsDownloadEvfImage", {R(inCameraRef), R(inEvfImageRef)});
    if (EdsError e = c.Open(CameraCheck(inCameraRef), EvfCheck(inEvfImageRef)))
        return c.End(e);
    if (!c.body->fam->evf)
        return c.End(EDS_ERR_NOT_SUPPORTED);
    // Live view must be sent to the computer (bit 2 of the output device) and its mode must be
    // non-zero.
    if (!(c.body->Value(kEdsPropID_Evf_OutputDevice) & 2u) || c.body->Value(kEdsPropID_Evf_Mode) == 0)
        return c.End(EDS_ERR_OBJECT_NOTREADY);
    uint32_t movieFormat = c.body->Value(kEdsPropID_Vendor_MovieSize);
    // In movie mode, a movie-size value whose upper 16 bits are 0x0C20 makes the download fail
    // with a device parameter error.
    if (c.body->movieMode && (movieFormat >> 16) == 0x0C20)
        return c.End(EDS_ERR_DEVICE_INVALID_PARAMETER);

    // Every input to the frame is copied from the body while locked, so MakeEvfFrame can run
    // unlocked on this copy alone. The frame counter moves on each call, even when a later step
    // fails.
    EvfParams p;
    p.width = S().knobs.evfWidth;
    p.height = S().knobs.evfHeight;
    p.frame = c.body->evfFrame++;
    p.zoom = static_cast<int>(c.body->Value(kEdsPropID_Evf_Zoom, 1));
    FamilySensor(c.body->fam, p.sensorW, p.sensorH);
    int32_t pos[2] = {0, 0};
    // The zoom position is used only when it holds exactly two 32-bit values, and otherwise it
    // stays (0, 0).
    if (Prop* zp = c.body->Find(kEdsPropID_Evf_ZoomPosition); zp && zp->data.size() == 8)
        std::memcpy(pos, zp->data.data(), 8);
    p.zoomX = pos[0];
    p.zoomY = pos[1];
    p.lens = c.body->lensPosition;
    p.histScale = FamilyHistogramScale(c.body->fam);
    p.recording = c.body->recording;
    bool level = FamilyLevel(c.body->fam);
    ++c.evf->holds;
    c.Lock().unlock();

    auto frame = std::make_unique<EvfFrame>();
    MakeEvfFrame(p, *frame);

    c.Lock().lock();
    EdsError result = EDS_ERR_OK;
    // The image and its stream may have been released while the frame was being made, so both are
    // checked again before writing.
    StreamObj* st = Valid(c.evf) ? c.evf->stream : nullptr;
    if (!st || !Valid(st)) {
        result = EDS_ERR_INVALID_HANDLE;
    } else {
        // Each frame replaces the stream's earlier contents instead of adding to them.
        st->Truncate();
        if (!st->Write(frame->jpeg.data(), frame->jpeg.size()))
            result = EDS_ERR_STREAM_WRITE_ERROR;
        auto u32 = [](uint32_t v) {
            Prop q;
            q.type = kEdsDataType_UInt32;
            q.SetU32(v);
            q.writable = false;
            return q;
        };
        auto arr = [](const void* data, size_t n, EdsDataType type) {
            Prop q;
            q.type = type;
            q.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
            q.writable = false;
            return q;
        };
        c.evf->props[PropKey(kEdsPropID_Evf_Zoom, 0)] = u32(static_cast<uint32_t>(p.zoom));
        c.evf->props[PropKey(kEdsPropID_Evf_ZoomPosition, 0)] = arr(pos, 8, kEdsDataType_Int32_Array);
        // The image position follows the zoom position only when zoomed in (zoom above 1), and is
        // (0, 0) otherwise.
        int32_t imagePos[2] = {p.zoom > 1 ? pos[0] : 0, p.zoom > 1 ? pos[1] : 0};
        c.evf->props[PropKey(kEdsPropID_Evf_ImagePosition, 0)] = arr(imagePos, 8, kEdsDataType_Int32_Array);
        c.evf->props[PropKey(kEdsPropID_Evf_HistogramStatus, 0)] = u32(p.zoom > 1 ? 2 : 1);
        const uint32_t ids[4] = {kEdsPropID_Evf_HistogramY, kEdsPropID_Evf_HistogramR,
                                 kEdsPropID_Evf_HistogramG, kEdsPropID_Evf_HistogramB};
        for (int i = 0; i < 4; ++i)
            c.evf->props[PropKey(ids[i], 0)] =
                arr(frame->histogram[i], sizeof frame->histogram[i], kEdsDataType_UInt32_Array);
        if (level) {
            // A slow sway of the horizon, in hundredths of a degree.
            int32_t words[4] = {0, 0, static_cast<int32_t>((p.frame % 40) * 10) - 200,
                                static_cast<int32_t>((p.frame % 60) * 5) - 150};
            c.evf->props[PropKey(kEdsPropID_Vendor_ElectronicLevel, 0)] =
                arr(words, sizeof words, kEdsDataType_Int32_Array);
        }
    }
    DropHold(c.evf);
    return c.End(result);
}

extern "C++" {
namespace {
// Installs or removes one kind of event handler. Removing waits for a
// callback of that body that is still running (unless called from inside it),
// also once the camera has been unplugged: neither that callback nor the
// events still queued (its Shutdown) may reach an owner that is going away.
template <typename Fn>
EdsError SetEventHandler(const char* call, EdsCameraRef camera, uint32_t event, uint32_t allEvents,
                         Fn handler, EdsVoid* context,
                         std::map<uint32_t, HandlerSlot<Fn>> Body::*handlers)
{
    SdkCall c(call, {R(camera), event, R(reinterpret_cast<void*>(handler)), R(context)});
    // Taking a handler away needs no camera: it is done for an unplugged one
    // too, whose owner is about to go.
    auto cameraCheck = [camera, handler](SdkCall& opened) -> EdsError {
        CameraObj* object = As<CameraObj>(camera, Kind::Camera);
        if (!handler && object) {
            opened.body = object->body;
            return EDS_ERR_OK;
        }
        return BodyOf(camera, opened.body, false);
    };
    if (EdsError e = c.Open(InitCheck(), cameraCheck))
        return c.End(e);
    auto& slots = (*c.body).*handlers;
    // A non-null handler replaces any earlier one for the same event.
    if (handler) {
        slots[event] = {handler, context};
    } else {
        // Passing the all-events id with a null handler removes every handler of this kind, and
        // any other id removes just that one.
        if (event == allEvents)
            slots.clear();
        else
            slots.erase(event);
        WaitForCallback(c.Lock(), c.body.get());
    }
    return c.End(EDS_ERR_OK);
}
}  // namespace
}  // extern "C++"

EdsError EdsSetPropertyEventHandler(EdsCameraRef inCameraRef, EdsPropertyEvent inEvent,
                                    EdsPropertyEventHandler inPropertyEventHandler, EdsVoid* inContext)
{
    // This uses the shared helper with the body's property handlers.
    return SetEventHandler("EdsSetPropertyEventHandler", inCameraRef, inEvent, kEdsPropertyEvent_All,
                           inPropertyEventHandler, inContext, &Body::propHandlers);
}

EdsError EdsSetObjectEventHandler(EdsCameraRef inCameraRef, EdsObjectEvent inEvent,
                                  EdsObjectEventHandler inObjectEventHandler, EdsVoid* inContext)
{
    // This uses the shared helper with the body's object handlers.
    return SetEventHandler("EdsSetObjectEventHandler", inCameraRef, inEvent, kEdsObjectEvent_All,
                           inObjectEventHandler, inContext, &Body::objHandlers);
}

EdsError EdsSetCameraStateEventHandler(EdsCameraRef inCameraRef, EdsStateEvent inEvent,
                                       EdsStateEventHandler inStateEventHandler, EdsVoid* inContext)
{
    // This uses the shared helper with the body's state handlers.
    return SetEventHandler("EdsSetCameraStateEventHandler", inCameraRef, inEvent, kEdsStateEvent_All,
                           inStateEventHandler, inContext, &Body::stateHandlers);
}

}  // extern "C"
