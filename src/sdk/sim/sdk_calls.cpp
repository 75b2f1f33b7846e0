// The SDK calls, answered by the simulated bodies.
#include "sdk/sim/calls.h"
#include "sdk/sim/models.h"
#include "sdk/sim/sim_control.h"

#include <algorithm>
#include <cstring>

using namespace simimpl;

namespace {

typedef std::unique_lock<std::mutex> Lock;

EdsError NeedInit()
{
    return S().initialised ? EDS_ERR_OK : EDS_ERR_INTERNAL_ERROR;
}

// The body behind a camera reference; with `session`, the session must be open.
EdsError BodyOf(EdsBaseRef ref, BodyPtr& out, bool session = true)
{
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
            std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
                used += n->size;
                for (auto& c : n->children)
                    walk(c);
            };
            if (b.volume)
                walk(b.volume);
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
    RefreshDynamic(*b, id);
    Prop* p = b->Find(id, param);
    bool cardProp = id == kEdsPropID_CurrentFolder || id == kEdsPropID_CurrentStorage;
    if (!p || !p->readable || (cardProp && !b->cardPresent))
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    out = p;
    return EDS_ERR_OK;
}

uint32_t PropSize(const Prop& p)
{
    if (p.type == kEdsDataType_String)
        return static_cast<uint32_t>(p.Str().size() + 1);
    return static_cast<uint32_t>(p.data.size());
}

// Copies the item's bytes [from, from + n) into the stream at its position.
void CopyOut(const Node& node, uint64_t from, uint64_t n, StreamObj& st)
{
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
    CallScope c("EdsInitializeSDK", {});
    if (EdsError e = c.Begin())
        return c.End(e);
    {
        Lock lk(S().mu);
        S().initialised = true;
        S().StartThreads();
    }
    sim::StartControlReader();
    return c.End(EDS_ERR_OK);
}

EdsError EdsTerminateSDK()
{
    CallScope c("EdsTerminateSDK", {});
    if (EdsError e = c.Begin())
        return c.End(e);
    // Its commands take the simulator's mutex, so it stops before that is held.
    sim::StopControlReader();
    {
        Sim& s = S();
        Lock lk(s.mu);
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
        WaitForCallback(lk, nullptr);
    }
    return c.End(EDS_ERR_OK);
}

EdsUInt32 EdsRetain(EdsBaseRef inRef)
{
    CallScope c("EdsRetain", {R(inRef)});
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
    CallScope c("EdsGetChildCount", {R(inRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (EdsError e = NeedInit())
        return lk.unlock(), c.End(e);
    if (!outCount)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    if (auto* list = As<ListObj>(inRef, Kind::CameraList)) {
        *outCount = static_cast<EdsUInt32>(list->cameras.size());
        return lk.unlock(), c.End(EDS_ERR_OK);
    }
    if (inRef && Valid(inRef) && inRef->kind == Kind::Camera) {
        BodyPtr b;
        if (EdsError e = BodyOf(inRef, b))
            return lk.unlock(), c.End(e);
        *outCount = b->cardPresent ? (b->volume2 ? 2 : 1) : 0;
        return lk.unlock(), c.End(EDS_ERR_OK);
    }
    NodeObj* n = NodeOf(inRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    if (!n->node->isFolder)
        return lk.unlock(), c.End(EDS_ERR_NOT_SUPPORTED);
    *outCount = static_cast<EdsUInt32>(n->node->children.size());
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetChildAtIndex(EdsBaseRef inRef, EdsInt32 inIndex, EdsBaseRef* outRef)
{
    CallScope c("EdsGetChildAtIndex", {R(inRef), inIndex});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (EdsError e = NeedInit())
        return lk.unlock(), c.End(e);
    if (!outRef)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    if (auto* list = As<ListObj>(inRef, Kind::CameraList)) {
        if (inIndex < 0 || static_cast<size_t>(inIndex) >= list->cameras.size())
            return lk.unlock(), c.End(EDS_ERR_INVALID_INDEX);
        CameraObj* cam = NewObject<CameraObj>();
        cam->body = list->cameras[static_cast<size_t>(inIndex)];
        *outRef = cam;
        return lk.unlock(), c.End(EDS_ERR_OK);
    }
    if (inRef && Valid(inRef) && inRef->kind == Kind::Camera) {
        BodyPtr b;
        if (EdsError e = BodyOf(inRef, b))
            return lk.unlock(), c.End(e);
        if (!b->cardPresent || inIndex < 0 || inIndex > (b->volume2 ? 1 : 0))
            return lk.unlock(), c.End(EDS_ERR_INVALID_INDEX);
        EnsureCard(*b);
        *outRef = NewNodeObj(inIndex == 1 ? b->volume2 : b->volume, b);
        return lk.unlock(), c.End(EDS_ERR_OK);
    }
    NodeObj* n = NodeOf(inRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    if (!n->node->isFolder)
        return lk.unlock(), c.End(EDS_ERR_NOT_SUPPORTED);
    if (inIndex < 0 || static_cast<size_t>(inIndex) >= n->node->children.size())
        return lk.unlock(), c.End(EDS_ERR_INVALID_INDEX);
    *outRef = NewNodeObj(n->node->children[static_cast<size_t>(inIndex)], b);
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetParent(EdsBaseRef inRef, EdsBaseRef* outParentRef)
{
    CallScope c("EdsGetParent", {R(inRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (!outParentRef)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    NodeObj* n = NodeOf(inRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    if (n->node->isVolume) {
        CameraObj* cam = NewObject<CameraObj>();
        cam->body = b;
        *outParentRef = cam;
        return lk.unlock(), c.End(EDS_ERR_OK);
    }
    NodePtr parent = n->node->parent.lock();
    if (!parent || n->node->removed)
        return lk.unlock(), c.End(EDS_ERR_NOT_SUPPORTED);
    *outParentRef = NewNodeObj(parent, b);
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetCameraList(EdsCameraListRef* outCameraListRef)
{
    CallScope c("EdsGetCameraList", {});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (EdsError e = NeedInit())
        return lk.unlock(), c.End(e);
    if (!outCameraListRef)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    ListObj* list = NewObject<ListObj>();
    for (auto& b : S().bodies)
        if (b->attached)
            list->cameras.push_back(b);
    *outCameraListRef = list;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetDeviceInfo(EdsCameraRef inCameraRef, EdsDeviceInfo* outDeviceInfo)
{
    CallScope c("EdsGetDeviceInfo", {R(inCameraRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b, false))
        return lk.unlock(), c.End(e);
    if (!outDeviceInfo)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    std::memset(outDeviceInfo, 0, sizeof *outDeviceInfo);
    std::snprintf(outDeviceInfo->szPortName, EDS_MAX_NAME, "usb:%d", b->id);
    std::snprintf(outDeviceInfo->szDeviceDescription, EDS_MAX_NAME, "%s", b->name.c_str());
    outDeviceInfo->deviceSubType = 1;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsOpenSession(EdsCameraRef inCameraRef)
{
    CallScope c("EdsOpenSession", {R(inCameraRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b, false))
        return lk.unlock(), c.End(e);
    b->session = true;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsCloseSession(EdsCameraRef inCameraRef)
{
    CallScope c("EdsCloseSession", {R(inCameraRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b, false))
        return lk.unlock(), c.End(e);
    if (b->session) {
        if (b->recording)
            StopRecording(b, S().knobs.movieBytes);
        if (b->bulbActive)
            EndBulb(b);
        b->burstToken = 0;
        b->shutter = 0;
        if (Prop* p = b->Find(kEdsPropID_Evf_OutputDevice))
            p->SetU32(p->U32() & ~2u);
        b->uiLocked = false;
        b->session = false;
    }
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetPropertySize(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsDataType* outDataType, EdsUInt32* outSize)
{
    CallScope c("EdsGetPropertySize", {R(inRef), inPropertyID, inParam});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    Prop* p = nullptr;
    if (EdsError e = FindProp(inRef, inPropertyID, inParam, p))
        return lk.unlock(), c.End(e);
    if (!outDataType || !outSize)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    *outDataType = p->type;
    *outSize = PropSize(*p);
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetPropertyData(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsUInt32 inPropertySize, EdsVoid* outPropertyData)
{
    CallScope c("EdsGetPropertyData", {R(inRef), inPropertyID, inParam, inPropertySize});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    Prop* p = nullptr;
    if (EdsError e = FindProp(inRef, inPropertyID, inParam, p))
        return lk.unlock(), c.End(e);
    if (!outPropertyData)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    uint32_t size = PropSize(*p);
    // A string may be read into a larger buffer; everything else must be
    // read with exactly its own size.
    bool ok = p->type == kEdsDataType_String ? inPropertySize >= size : inPropertySize == size;
    if (!ok)
        return lk.unlock(), c.End(EDS_ERR_INVALID_LENGTH);
    if (p->type == kEdsDataType_String) {
        std::string s = p->Str();
        std::memcpy(outPropertyData, s.c_str(), s.size() + 1);
    } else if (size) {
        std::memcpy(outPropertyData, p->data.data(), size);
    }
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsSetPropertyData(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsUInt32 inPropertySize, const EdsVoid* inPropertyData)
{
    CallScope c("EdsSetPropertyData", {R(inRef), inPropertyID, inParam, inPropertySize});
    if (inPropertyData && inPropertySize == 4) {
        uint32_t v;
        std::memcpy(&v, inPropertyData, 4);
        c.AddArg(v);
    }
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (inRef && Valid(inRef) && inRef->kind == Kind::EvfImage)
        return lk.unlock(), c.End(EDS_ERR_NOT_SUPPORTED);
    BodyPtr b;
    if (EdsError e = BodyOf(inRef, b))
        return lk.unlock(), c.End(e);
    if (!inPropertyData)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    EdsError e = SetProperty(b, inPropertyID, inParam, inPropertySize, inPropertyData);
    return lk.unlock(), c.End(e);
}

EdsError EdsGetPropertyDesc(EdsBaseRef inRef, EdsPropertyID inPropertyID,
                            EdsPropertyDesc* outPropertyDesc)
{
    CallScope c("EdsGetPropertyDesc", {R(inRef), inPropertyID});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    Prop* p = nullptr;
    if (EdsError e = FindProp(inRef, inPropertyID, 0, p))
        return lk.unlock(), c.End(e);
    if (!outPropertyDesc)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    std::memset(outPropertyDesc, 0, sizeof *outPropertyDesc);
    outPropertyDesc->access = p->writable ? 1 : 0;
    if (p->hasDesc) {
        size_t n = std::min<size_t>(p->allowed.size(), 128);
        outPropertyDesc->numElements = static_cast<EdsInt32>(n);
        std::copy(p->allowed.begin(), p->allowed.begin() + static_cast<long>(n),
                  outPropertyDesc->propDesc);
    }
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsSendCommand(EdsCameraRef inCameraRef, EdsCameraCommand inCommand, EdsInt32 inParam)
{
    CallScope c("EdsSendCommand", {R(inCameraRef), inCommand, inParam});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b))
        return lk.unlock(), c.End(e);
    EdsError e = SendCommand(b, inCommand, inParam);
    return lk.unlock(), c.End(e);
}

EdsError EdsSendStatusCommand(EdsCameraRef inCameraRef, EdsCameraStatusCommand inStatusCommand,
                              EdsInt32 inParam)
{
    CallScope c("EdsSendStatusCommand", {R(inCameraRef), inStatusCommand, inParam});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b))
        return lk.unlock(), c.End(e);
    EdsError e = EDS_ERR_OK;
    if (inStatusCommand == kEdsCameraStatusCommand_UILock)
        b->uiLocked = true;
    else if (inStatusCommand == kEdsCameraStatusCommand_UIUnLock)
        b->uiLocked = false;
    else
        e = EDS_ERR_NOT_SUPPORTED;
    return lk.unlock(), c.End(e);
}

EdsError EdsSetCapacity(EdsCameraRef inCameraRef, EdsCapacity inCapacity)
{
    CallScope c("EdsSetCapacity", {R(inCameraRef), inCapacity.numberOfFreeClusters,
                                   inCapacity.bytesPerSector, inCapacity.reset});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b))
        return lk.unlock(), c.End(e);
    if (inCapacity.numberOfFreeClusters < 0 || inCapacity.bytesPerSector <= 0)
        return lk.unlock(), c.End(EDS_ERR_INVALID_PARAMETER);
    b->capacity = inCapacity;
    b->capacitySet = true;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetVolumeInfo(EdsVolumeRef inVolumeRef, EdsVolumeInfo* outVolumeInfo)
{
    CallScope c("EdsGetVolumeInfo", {R(inVolumeRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(inVolumeRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    if (!n->node->isVolume)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (!outVolumeInfo)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    uint64_t used = 0;
    std::function<void(const NodePtr&)> walk = [&](const NodePtr& x) {
        used += x->size;
        for (auto& ch : x->children)
            walk(ch);
    };
    walk(n->node);
    std::memset(outVolumeInfo, 0, sizeof *outVolumeInfo);
    outVolumeInfo->storageType = 1;
    outVolumeInfo->access = 2;
    outVolumeInfo->maxCapacity = 32ull << 30;
    outVolumeInfo->freeSpaceInBytes = outVolumeInfo->maxCapacity - std::min(used, outVolumeInfo->maxCapacity);
    std::snprintf(outVolumeInfo->szVolumeLabel, EDS_MAX_NAME, "%s", n->node->name.c_str());
    return lk.unlock(), c.End(EDS_ERR_OK);
}

namespace {
// The slot of a volume reference: 1 for the second card, else 0. Logged
// after the reference so that a failure can be aimed at one card.
int64_t VolumeSlot(EdsBaseRef ref)
{
    Lock lk(S().mu);
    NodeObj* n = NodeOf(ref);
    if (!n)
        return 0;
    BodyPtr b = n->body.lock();
    return b && b->volume2 && n->node == b->volume2 ? 1 : 0;
}
}  // namespace

EdsError EdsFormatVolume(EdsVolumeRef inVolumeRef)
{
    CallScope c("EdsFormatVolume", {R(inVolumeRef), VolumeSlot(inVolumeRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(inVolumeRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    if (!n->node->isVolume)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (b->recording)
        return lk.unlock(), c.End(EDS_ERR_DEVICE_BUSY);
    std::function<void(const NodePtr&)> mark = [&](const NodePtr& x) {
        x->removed = true;
        for (auto& ch : x->children)
            mark(ch);
    };
    for (auto& ch : n->node->children)
        mark(ch);
    n->node->children.clear();
    ++b->formatCount;
    EnsureCard(*b);
    PostObject(b, kEdsObjectEvent_VolumeInfoChanged, n->node);
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef inDirItemRef,
                                 EdsDirectoryItemInfo* outDirItemInfo)
{
    CallScope c("EdsGetDirectoryItemInfo", {R(inDirItemRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(inDirItemRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    if (n->node->isVolume)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (!outDirItemInfo)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    const Node& node = *n->node;
    std::memset(outDirItemInfo, 0, sizeof *outDirItemInfo);
    outDirItemInfo->size = static_cast<EdsUInt32>(std::min<uint64_t>(node.size, 0xFFFFFFFFu));
    outDirItemInfo->isFolder = node.isFolder ? 1 : 0;
    outDirItemInfo->groupID = node.groupID;
    outDirItemInfo->format = node.format;
    outDirItemInfo->dateTime = node.dateTime;
    std::snprintf(outDirItemInfo->szFileName, EDS_MAX_NAME, "%s", node.name.c_str());
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsDeleteDirectoryItem(EdsDirectoryItemRef inDirItemRef)
{
    CallScope c("EdsDeleteDirectoryItem", {R(inDirItemRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(inDirItemRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    NodePtr node = n->node;
    if (node->isFolder || node->removed)
        return lk.unlock(), c.End(EDS_ERR_NOT_SUPPORTED);
    if (NodePtr parent = node->parent.lock()) {
        auto& kids = parent->children;
        kids.erase(std::remove(kids.begin(), kids.end(), node), kids.end());
    }
    node->removed = true;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsDownload(EdsDirectoryItemRef inDirItemRef, EdsUInt64 inReadSize, EdsStreamRef outStream)
{
    CallScope c("EdsDownload", {R(inDirItemRef), static_cast<int64_t>(inReadSize), R(outStream)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(inDirItemRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    StreamObj* st = As<StreamObj>(outStream, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    NodePtr node = n->node;
    if (node->isFolder)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (node->removed)
        return lk.unlock(), c.End(EDS_ERR_FILE_IO_ERROR);
    uint64_t left = node->size - std::min(node->cursor, node->size);
    uint64_t count = std::min<uint64_t>(inReadSize, left);
    if (inReadSize > 0 && count == 0)
        return lk.unlock(), c.End(EDS_ERR_STREAM_END_OF_STREAM);
    if (st->fixed && st->position + count > st->capacity)
        return lk.unlock(), c.End(EDS_ERR_STREAM_WRITE_ERROR);
    // Both stay alive while the progress callback runs without the mutex.
    ++st->holds;
    ++n->holds;
    EdsProgressCallback progress = st->progress;
    EdsUInt32 option = st->progressOption;
    void* context = st->progressContext;
    uint64_t from = node->cursor;
    EdsError result = EDS_ERR_OK;
    const int pieces = 4;
    uint64_t done = 0;
    for (int i = 1; i <= pieces && count > 0; ++i) {
        uint64_t upto = count * static_cast<uint64_t>(i) / pieces;
        if (Valid(st))
            CopyOut(*node, from + done, upto - done, *st);
        done = upto;
        if (progress && option == kEdsProgressOption_Periodically) {
            EdsBool cancel = 0;
            lk.unlock();
            progress(static_cast<EdsUInt32>(100 * i / pieces), context, &cancel);
            lk.lock();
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
            lk.unlock();
            progress(100, context, &cancel);
            lk.lock();
        }
    } else {
        node->cursor = 0;
    }
    DropHold(st);
    DropHold(n);
    return lk.unlock(), c.End(result);
}

extern "C++" {
namespace {
// Ends a transfer, whether it finished or was abandoned: the next download of
// the item starts from its first byte.
EdsError EndTransfer(const char* call, EdsDirectoryItemRef item)
{
    CallScope c(call, {R(item)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(item);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    n->node->cursor = 0;
    return lk.unlock(), c.End(EDS_ERR_OK);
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
    CallScope c("EdsDownloadThumbnail", {R(inDirItemRef), R(outStream)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    NodeObj* n = NodeOf(inDirItemRef);
    BodyPtr b;
    if (EdsError e = NodeBody(n, b))
        return lk.unlock(), c.End(e);
    StreamObj* st = As<StreamObj>(outStream, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    NodePtr node = n->node;
    if (node->isFolder)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    int pad = S().knobs.thumbnailBytes;
    SharedBytes content = node->bytes;
    SharedBytes thumb = node->thumbnail;
    ++st->holds;
    lk.unlock();
    Bytes made;
    if (thumb)
        made = *thumb;
    else if (content)
        made = MakeThumbnail(*content, 0);
    if (pad > 0 && made.size() < static_cast<size_t>(pad))
        made.resize(static_cast<size_t>(pad), 0);
    lk.lock();
    EdsError result = EDS_ERR_OK;
    if (made.empty())
        result = EDS_ERR_NOT_SUPPORTED;
    else if (!Valid(st) || !st->Write(made.data(), made.size()))
        result = EDS_ERR_STREAM_WRITE_ERROR;
    EdsProgressCallback progress = st->progress;
    void* context = st->progressContext;
    bool report = result == EDS_ERR_OK && progress && st->progressOption != kEdsProgressOption_NoReport;
    DropHold(st);
    lk.unlock();
    if (report) {
        EdsBool cancel = 0;
        progress(100, context, &cancel);
    }
    return c.End(result);
}

EdsError EdsCreateMemoryStream(EdsUInt64 inBufferSize, EdsStreamRef* outStream)
{
    CallScope c("EdsCreateMemoryStream", {static_cast<int64_t>(inBufferSize)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (EdsError e = NeedInit())
        return lk.unlock(), c.End(e);
    if (!outStream)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    if (inBufferSize > (1ull << 30))
        return lk.unlock(), c.End(EDS_ERR_MEM_ALLOC_FAILED);
    StreamObj* st = NewObject<StreamObj>();
    st->own.resize(std::max<size_t>(static_cast<size_t>(inBufferSize), 1));
    *outStream = st;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsCreateMemoryStreamFromPointer(EdsVoid* inUserBuffer, EdsUInt64 inBufferSize,
                                          EdsStreamRef* outStream)
{
    CallScope c("EdsCreateMemoryStreamFromPointer", {R(inUserBuffer), static_cast<int64_t>(inBufferSize)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (EdsError e = NeedInit())
        return lk.unlock(), c.End(e);
    if (!inUserBuffer || !outStream)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    StreamObj* st = NewObject<StreamObj>();
    st->fixed = true;
    st->ext = static_cast<uint8_t*>(inUserBuffer);
    st->capacity = inBufferSize;
    *outStream = st;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

extern "C++" {
namespace {
// Answers one value of a stream into the caller's variable.
template <typename T, typename Get>
EdsError ReadStreamValue(const char* call, EdsStreamRef stream, T* out, Get get)
{
    CallScope c(call, {R(stream)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    StreamObj* st = As<StreamObj>(stream, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (!out)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    *out = get(*st);
    return lk.unlock(), c.End(EDS_ERR_OK);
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
    CallScope c("EdsSeek", {R(inStream), inSeekOffset, inSeekOrigin});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    StreamObj* st = As<StreamObj>(inStream, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    int64_t base;
    if (inSeekOrigin == kEdsSeek_Cur)
        base = static_cast<int64_t>(st->position);
    else if (inSeekOrigin == kEdsSeek_Begin)
        base = 0;
    else if (inSeekOrigin == kEdsSeek_End)
        base = static_cast<int64_t>(st->length);
    else
        return lk.unlock(), c.End(EDS_ERR_INVALID_PARAMETER);
    int64_t to = base + inSeekOffset;
    int64_t limit = static_cast<int64_t>(st->fixed ? st->capacity : st->length);
    if (to < 0 || to > limit)
        return lk.unlock(), c.End(EDS_ERR_INVALID_PARAMETER);
    st->position = static_cast<uint64_t>(to);
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsRead(EdsStreamRef inStream, EdsUInt64 inReadSize, EdsVoid* outBuffer, EdsUInt64* outReadSize)
{
    CallScope c("EdsRead", {R(inStream), static_cast<int64_t>(inReadSize)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    StreamObj* st = As<StreamObj>(inStream, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (!outBuffer || !outReadSize)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    uint64_t n = std::min<uint64_t>(inReadSize, st->length - std::min(st->position, st->length));
    if (n)
        std::memcpy(outBuffer, st->Data() + st->position, static_cast<size_t>(n));
    st->position += n;
    *outReadSize = n;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsWrite(EdsStreamRef inStream, EdsUInt64 inWriteSize, const EdsVoid* inBuffer,
                  EdsUInt64* outWrittenSize)
{
    CallScope c("EdsWrite", {R(inStream), static_cast<int64_t>(inWriteSize)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    StreamObj* st = As<StreamObj>(inStream, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if ((!inBuffer && inWriteSize) || !outWrittenSize)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    if (!st->Write(static_cast<const uint8_t*>(inBuffer), inWriteSize)) {
        *outWrittenSize = 0;
        return lk.unlock(), c.End(EDS_ERR_STREAM_WRITE_ERROR);
    }
    *outWrittenSize = inWriteSize;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsSetProgressCallback(EdsBaseRef inRef, EdsProgressCallback inProgressFunc,
                                EdsUInt32 inProgressOption, EdsVoid* inContext)
{
    CallScope c("EdsSetProgressCallback", {R(inRef), inProgressOption, R(reinterpret_cast<void*>(inProgressFunc)), R(inContext)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    StreamObj* st = As<StreamObj>(inRef, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (inProgressOption > kEdsProgressOption_Periodically)
        return lk.unlock(), c.End(EDS_ERR_INVALID_PARAMETER);
    st->progress = inProgressFunc;
    st->progressOption = inProgressOption;
    st->progressContext = inContext;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsCreateEvfImageRef(EdsStreamRef inStreamRef, EdsEvfImageRef* outEvfImageRef)
{
    CallScope c("EdsCreateEvfImageRef", {R(inStreamRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    if (EdsError e = NeedInit())
        return lk.unlock(), c.End(e);
    StreamObj* st = As<StreamObj>(inStreamRef, Kind::Stream);
    if (!st)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (!outEvfImageRef)
        return lk.unlock(), c.End(EDS_ERR_INVALID_POINTER);
    EvfObj* evf = NewObject<EvfObj>();
    evf->stream = st;
    ++st->holds;
    *outEvfImageRef = evf;
    return lk.unlock(), c.End(EDS_ERR_OK);
}

EdsError EdsDownloadEvfImage(EdsCameraRef inCameraRef, EdsEvfImageRef inEvfImageRef)
{
    CallScope c("EdsDownloadEvfImage", {R(inCameraRef), R(inEvfImageRef)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(inCameraRef, b))
        return lk.unlock(), c.End(e);
    EvfObj* evf = As<EvfObj>(inEvfImageRef, Kind::EvfImage);
    if (!evf)
        return lk.unlock(), c.End(EDS_ERR_INVALID_HANDLE);
    if (!b->fam->evf)
        return lk.unlock(), c.End(EDS_ERR_NOT_SUPPORTED);
    if (!(b->Value(kEdsPropID_Evf_OutputDevice) & 2u) || b->Value(kEdsPropID_Evf_Mode) == 0)
        return lk.unlock(), c.End(EDS_ERR_OBJECT_NOTREADY);
    uint32_t movieFormat = b->Value(kEdsPropID_Vendor_MovieSize);
    if (b->movieMode && (movieFormat >> 16) == 0x0C20)
        return lk.unlock(), c.End(EDS_ERR_DEVICE_INVALID_PARAMETER);

    EvfParams p;
    p.width = S().knobs.evfWidth;
    p.height = S().knobs.evfHeight;
    p.frame = b->evfFrame++;
    p.zoom = static_cast<int>(b->Value(kEdsPropID_Evf_Zoom, 1));
    FamilySensor(b->fam, p.sensorW, p.sensorH);
    int32_t pos[2] = {0, 0};
    if (Prop* zp = b->Find(kEdsPropID_Evf_ZoomPosition); zp && zp->data.size() == 8)
        std::memcpy(pos, zp->data.data(), 8);
    p.zoomX = pos[0];
    p.zoomY = pos[1];
    p.lens = b->lensPosition;
    p.histScale = FamilyHistogramScale(b->fam);
    p.recording = b->recording;
    bool level = FamilyLevel(b->fam);
    ++evf->holds;
    lk.unlock();

    auto frame = std::make_unique<EvfFrame>();
    MakeEvfFrame(p, *frame);

    lk.lock();
    EdsError result = EDS_ERR_OK;
    StreamObj* st = Valid(evf) ? evf->stream : nullptr;
    if (!st || !Valid(st)) {
        result = EDS_ERR_INVALID_HANDLE;
    } else {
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
        evf->props[PropKey(kEdsPropID_Evf_Zoom, 0)] = u32(static_cast<uint32_t>(p.zoom));
        evf->props[PropKey(kEdsPropID_Evf_ZoomPosition, 0)] = arr(pos, 8, kEdsDataType_Int32_Array);
        int32_t imagePos[2] = {p.zoom > 1 ? pos[0] : 0, p.zoom > 1 ? pos[1] : 0};
        evf->props[PropKey(kEdsPropID_Evf_ImagePosition, 0)] = arr(imagePos, 8, kEdsDataType_Int32_Array);
        evf->props[PropKey(kEdsPropID_Evf_HistogramStatus, 0)] = u32(p.zoom > 1 ? 2 : 1);
        const uint32_t ids[4] = {kEdsPropID_Evf_HistogramY, kEdsPropID_Evf_HistogramR,
                                 kEdsPropID_Evf_HistogramG, kEdsPropID_Evf_HistogramB};
        for (int i = 0; i < 4; ++i)
            evf->props[PropKey(ids[i], 0)] =
                arr(frame->histogram[i], sizeof frame->histogram[i], kEdsDataType_UInt32_Array);
        if (level) {
            // A slow sway of the horizon, in hundredths of a degree.
            int32_t words[4] = {0, 0, static_cast<int32_t>((p.frame % 40) * 10) - 200,
                                static_cast<int32_t>((p.frame % 60) * 5) - 150};
            evf->props[PropKey(kEdsPropID_Vendor_ElectronicLevel, 0)] =
                arr(words, sizeof words, kEdsDataType_Int32_Array);
        }
    }
    DropHold(evf);
    return lk.unlock(), c.End(result);
}

extern "C++" {
namespace {
// Installs or removes one kind of event handler. Removing waits for a
// callback of that body that is still running (unless called from inside it).
template <typename Fn>
EdsError SetEventHandler(const char* call, EdsCameraRef camera, uint32_t event, uint32_t allEvents,
                         Fn handler, EdsVoid* context,
                         std::map<uint32_t, HandlerSlot<Fn>> Body::*handlers)
{
    CallScope c(call, {R(camera), event, R(reinterpret_cast<void*>(handler)), R(context)});
    if (EdsError e = c.Begin())
        return c.End(e);
    Lock lk(S().mu);
    BodyPtr b;
    if (EdsError e = BodyOf(camera, b, false))
        return lk.unlock(), c.End(e);
    auto& slots = (*b).*handlers;
    if (handler) {
        slots[event] = {handler, context};
    } else {
        if (event == allEvents)
            slots.clear();
        else
            slots.erase(event);
        WaitForCallback(lk, b.get());
    }
    return lk.unlock(), c.End(EDS_ERR_OK);
}
}  // namespace
}  // extern "C++"

EdsError EdsSetPropertyEventHandler(EdsCameraRef inCameraRef, EdsPropertyEvent inEvent,
                                    EdsPropertyEventHandler inPropertyEventHandler, EdsVoid* inContext)
{
    return SetEventHandler("EdsSetPropertyEventHandler", inCameraRef, inEvent, kEdsPropertyEvent_All,
                           inPropertyEventHandler, inContext, &Body::propHandlers);
}

EdsError EdsSetObjectEventHandler(EdsCameraRef inCameraRef, EdsObjectEvent inEvent,
                                  EdsObjectEventHandler inObjectEventHandler, EdsVoid* inContext)
{
    return SetEventHandler("EdsSetObjectEventHandler", inCameraRef, inEvent, kEdsObjectEvent_All,
                           inObjectEventHandler, inContext, &Body::objHandlers);
}

EdsError EdsSetCameraStateEventHandler(EdsCameraRef inCameraRef, EdsStateEvent inEvent,
                                       EdsStateEventHandler inStateEventHandler, EdsVoid* inContext)
{
    return SetEventHandler("EdsSetCameraStateEventHandler", inCameraRef, inEvent, kEdsStateEvent_All,
                           inStateEventHandler, inContext, &Body::stateHandlers);
}

}  // extern "C"
