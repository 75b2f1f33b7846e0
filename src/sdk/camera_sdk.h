// Camera SDK surface used by Calvexa: types, ids, result codes and calls.
//
// This is our own declaration of the camera maker's C interface as the program
// uses it. Every call returns an EdsError, 0 (EDS_ERR_OK) for success. Every
// reference handed out (list, camera, volume, folder, item, stream, live-view
// image) is reference counted and released with EdsRelease.
//
// All integer types are fixed width: a Linux `long` is 64 bits, the SDK's
// records are not.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Every call's result is one unsigned 32-bit code, and code such as `if (EdsError e = ...)` treats
// any nonzero value as a failure, so the codes below need no separate range test.
typedef uint32_t EdsError;
typedef uint32_t EdsUInt32;
typedef int32_t EdsInt32;
typedef uint64_t EdsUInt64;
typedef int64_t EdsInt64;
typedef uint8_t EdsUInt8;
typedef char EdsChar;
typedef void EdsVoid;
// A 32-bit integer rather than C++ bool, so it takes four bytes wherever it sits in a record;
// isFolder relies on that to keep EdsDirectoryItemInfo at 280 bytes.
typedef int32_t EdsBool;
typedef uint32_t EdsPropertyID;
typedef uint32_t EdsCameraCommand;
typedef uint32_t EdsCameraStatusCommand;
typedef uint32_t EdsPropertyEvent;
typedef uint32_t EdsObjectEvent;
typedef uint32_t EdsStateEvent;
typedef uint32_t EdsDataType;

// Opaque object behind every reference.
struct __EdsObject;
// Each reference kind below is this same pointer type, so the compiler accepts a volume where a
// camera is expected; ScopedRef holds any of them and treats null as holding none.
typedef struct __EdsObject* EdsBaseRef;
typedef EdsBaseRef EdsCameraListRef;
typedef EdsBaseRef EdsCameraRef;
typedef EdsBaseRef EdsVolumeRef;
typedef EdsBaseRef EdsDirectoryItemRef;
typedef EdsBaseRef EdsStreamRef;
typedef EdsBaseRef EdsEvfImageRef;

// ---------------------------------------------------------------- results
enum : EdsError {
    // An unscoped enum with EdsError as its underlying type, so each code converts implicitly and
    // compares directly with a call's result. Values are explicit and not in numeric order, so a
    // new code needs a value not already used here.
    EDS_ERR_OK = 0x00000000,
    EDS_ERR_UNIMPLEMENTED = 0x00000001,
    EDS_ERR_INTERNAL_ERROR = 0x00000002,
    EDS_ERR_MEM_ALLOC_FAILED = 0x00000003,
    EDS_ERR_OPERATION_CANCELLED = 0x00000005,
    EDS_ERR_NOT_SUPPORTED = 0x00000007,
    EDS_ERR_FILE_IO_ERROR = 0x00000020,
    EDS_ERR_DEVICE_NOT_FOUND = 0x00000080,
    EDS_ERR_DEVICE_BUSY = 0x00000081,
    EDS_ERR_INVALID_PARAMETER = 0x00000060,
    EDS_ERR_INVALID_HANDLE = 0x00000061,
    EDS_ERR_INVALID_POINTER = 0x00000062,
    EDS_ERR_INVALID_INDEX = 0x00000063,
    EDS_ERR_INVALID_LENGTH = 0x00000064,
    EDS_ERR_INVALID_FN_POINTER = 0x00000065,
    EDS_ERR_INVALID_SORT_FN = 0x00000066,
    EDS_ERR_STREAM_END_OF_STREAM = 0x000000A4,
    EDS_ERR_STREAM_WRITE_ERROR = 0x000000A1,
    EDS_ERR_SESSION_NOT_OPEN = 0x00002003,
    EDS_ERR_COMM_DISCONNECTED = 0x000000C1,
    EDS_ERR_PROPERTIES_UNAVAILABLE = 0x00000050,
    EDS_ERR_PROPERTIES_MISMATCH = 0x00000051,
    EDS_ERR_OBJECT_NOTREADY = 0x0000A102,
    EDS_ERR_DEVICE_INVALID_PARAMETER = 0x0000A104,
    EDS_ERR_TAKE_PICTURE_AF_NG = 0x00008D01,
    EDS_ERR_TAKE_PICTURE_NO_CARD_NG = 0x00008D06,
    EDS_ERR_TAKE_PICTURE_CARD_NG = 0x00008D07,
    EDS_ERR_TAKE_PICTURE_CARD_PROTECT_NG = 0x00008D08,
    // The camera is busy with the previous operation; a release that answers
    // this has usually fired all the same.
    EDS_ERR_DEVICE_BUSY_RELEASE = 0x0000AD19,
};

// ---------------------------------------------------------------- data types
enum : EdsDataType {
    // What EdsGetPropertySize reports through outDataType about a property's bytes. The numbers
    // are explicit and have gaps, so a lookup keyed on them has to handle values with no entry.
    kEdsDataType_Unknown = 0,
    kEdsDataType_Bool = 1,
    kEdsDataType_String = 2,
    kEdsDataType_Int8 = 3,
    kEdsDataType_UInt8 = 6,
    kEdsDataType_Int16 = 4,
    kEdsDataType_UInt16 = 7,
    kEdsDataType_Int32 = 8,
    kEdsDataType_UInt32 = 9,
    kEdsDataType_Time = 20,
    kEdsDataType_ByteBlock = 25,
    kEdsDataType_PictureStyleDesc = 29,
    kEdsDataType_Int32_Array = 33,
    kEdsDataType_UInt32_Array = 39,
};

// ---------------------------------------------------------------- properties
enum : EdsPropertyID {
    // Ids passed as inPropertyID to the property calls below; Unknown's 0xFFFF lies above every
    // standard id here and below every vendor id, so it collides with none of them.
    kEdsPropID_Unknown = 0x0000FFFF,
    kEdsPropID_ProductName = 0x00000002,
    kEdsPropID_OwnerName = 0x00000004,
    kEdsPropID_MakerName = 0x00000005,
    kEdsPropID_DateTime = 0x00000006,
    kEdsPropID_FirmwareVersion = 0x00000007,
    kEdsPropID_BatteryLevel = 0x00000008,
    kEdsPropID_CFn = 0x00000009,
    kEdsPropID_SaveTo = 0x0000000B,
    kEdsPropID_CurrentStorage = 0x0000000C,
    kEdsPropID_CurrentFolder = 0x0000000D,
    kEdsPropID_BodyIDEx = 0x00000015,
    kEdsPropID_ImageQuality = 0x00000100,
    kEdsPropID_Orientation = 0x00000102,
    kEdsPropID_WhiteBalance = 0x00000106,
    kEdsPropID_ColorTemperature = 0x00000107,
    kEdsPropID_WhiteBalanceShift = 0x00000108,
    kEdsPropID_ColorSpace = 0x0000010D,
    kEdsPropID_PictureStyle = 0x00000114,
    kEdsPropID_PictureStyleDesc = 0x00000115,
    kEdsPropID_AEMode = 0x00000400,
    kEdsPropID_DriveMode = 0x00000401,
    kEdsPropID_ISOSpeed = 0x00000402,
    kEdsPropID_MeteringMode = 0x00000403,
    kEdsPropID_AFMode = 0x00000404,
    kEdsPropID_Av = 0x00000405,
    kEdsPropID_Tv = 0x00000406,
    kEdsPropID_ExposureCompensation = 0x00000407,
    kEdsPropID_FlashCompensation = 0x00000408,
    kEdsPropID_AvailableShots = 0x0000040A,
    kEdsPropID_Artist = 0x00000418,
    kEdsPropID_Copyright = 0x00000419,
    kEdsPropID_AEModeSelect = 0x00000436,
    kEdsPropID_Evf_OutputDevice = 0x00000500,
    kEdsPropID_Evf_Mode = 0x00000501,
    kEdsPropID_Evf_WhiteBalance = 0x00000502,
    kEdsPropID_Evf_ColorTemperature = 0x00000503,
    kEdsPropID_Evf_DepthOfFieldPreview = 0x00000504,
    kEdsPropID_Evf_Zoom = 0x00000507,
    kEdsPropID_Evf_ZoomPosition = 0x00000508,
    kEdsPropID_Evf_FocusAid = 0x00000509,
    kEdsPropID_Evf_ImagePosition = 0x0000050B,
    kEdsPropID_Evf_HistogramStatus = 0x0000050C,
    kEdsPropID_Evf_AFMode = 0x0000050E,
    kEdsPropID_Record = 0x00000510,
    kEdsPropID_Evf_HistogramY = 0x00000515,
    kEdsPropID_Evf_HistogramR = 0x00000516,
    kEdsPropID_Evf_HistogramG = 0x00000517,
    kEdsPropID_Evf_HistogramB = 0x00000518,
    kEdsPropID_Evf_CoordinateSystem = 0x00000540,
    kEdsPropID_Evf_ZoomRect = 0x00000541,
    // Vendor properties the program uses by number.
    kEdsPropID_Vendor_Handshake = 0x01000000,
    // Each vendor id is 0x01000000 plus a low part, e.g. MovieSwitch is 0x01000000 + 0x422, so
    // none collides with the standard ids above, which all stay below 0x01000000.
    kEdsPropID_Vendor_MovieSwitch = 0x01000422,
    kEdsPropID_Vendor_MovieSize = 0x01000423,
    kEdsPropID_Vendor_MirrorLockup = 0x01000438,
    kEdsPropID_Vendor_MovieServo = 0x0100043E,
    kEdsPropID_Vendor_MovieSizeOld = 0x01000512,
    kEdsPropID_Vendor_ElectronicLevel = 0x01000544,
};

// ---------------------------------------------------------------- commands
enum : EdsCameraCommand {
    // Values for EdsSendCommand's inCommand; the command's own argument goes in inParam, such as
    // one of the shutter button values below for PressShutterButton.
    kEdsCameraCommand_TakePicture = 0x00000000,
    kEdsCameraCommand_ExtendShutDownTimer = 0x00000001,
    kEdsCameraCommand_BulbStart = 0x00000002,
    kEdsCameraCommand_BulbEnd = 0x00000003,
    kEdsCameraCommand_PressShutterButton = 0x00000004,
    kEdsCameraCommand_DoEvfAf = 0x00000102,
    kEdsCameraCommand_DriveLensEvf = 0x00000103,
    kEdsCameraCommand_DoClickWBEvf = 0x00000104,
    kEdsCameraCommand_MovieSelectSwON = 0x00000107,
    kEdsCameraCommand_MovieSelectSwOFF = 0x00000108,
    kEdsCameraCommand_EvfStart = 0x00000109,
};

// PressShutterButton parameters.
enum : EdsUInt32 {
    kEdsCameraCommand_ShutterButton_OFF = 0x00000000,
    kEdsCameraCommand_ShutterButton_Halfway = 0x00000001,
    kEdsCameraCommand_ShutterButton_Completely = 0x00000003,
    // Each NonAF value is its plain counterpart with bit 16 set: Halfway 0x1 plus 0x10000 gives
    // 0x00010001, and Completely 0x3 gives 0x00010003.
    kEdsCameraCommand_ShutterButton_Halfway_NonAF = 0x00010001,
    kEdsCameraCommand_ShutterButton_Completely_NonAF = 0x00010003,
};

// Values for EdsSendStatusCommand's inStatusCommand; they reuse 0 and 1, which are also camera
// command numbers, so a value alone does not say which call it belongs to.
enum : EdsCameraStatusCommand {
    kEdsCameraStatusCommand_UILock = 0x00000000,
    kEdsCameraStatusCommand_UIUnLock = 0x00000001,
};

// ---------------------------------------------------------------- events
enum : EdsUInt32 {
    // Event codes fall into three blocks: 0x100-0x1FF property, 0x200-0x2FF object and 0x300-0x3FF
    // state, one per handler setter below, and each block's lowest member is the one named All.
    // All three event typedefs are plain uint32_t, so the compiler does not stop an object event
    // from reaching the property setter.
    kEdsPropertyEvent_All = 0x00000100,
    kEdsPropertyEvent_PropertyChanged = 0x00000101,
    kEdsPropertyEvent_PropertyDescChanged = 0x00000102,

    kEdsObjectEvent_All = 0x00000200,
    kEdsObjectEvent_VolumeInfoChanged = 0x00000201,
    kEdsObjectEvent_VolumeUpdateItems = 0x00000202,
    kEdsObjectEvent_FolderUpdateItems = 0x00000203,
    kEdsObjectEvent_DirItemCreated = 0x00000204,
    kEdsObjectEvent_DirItemRemoved = 0x00000205,
    kEdsObjectEvent_DirItemInfoChanged = 0x00000206,
    kEdsObjectEvent_DirItemContentChanged = 0x00000207,
    kEdsObjectEvent_DirItemRequestTransfer = 0x00000208,

    kEdsStateEvent_All = 0x00000300,
    kEdsStateEvent_Shutdown = 0x00000301,
    kEdsStateEvent_JobStatusChanged = 0x00000302,
    kEdsStateEvent_WillSoonShutDown = 0x00000303,
    kEdsStateEvent_ShutDownTimerUpdate = 0x00000304,
    kEdsStateEvent_CaptureError = 0x00000305,
    kEdsStateEvent_InternalError = 0x00000306,
    kEdsStateEvent_AfResult = 0x00000309,
    // 0x309 and 0x310 are hex, so BulbExposureTime is seven above AfResult, not one, with nothing
    // defined between them here.
    kEdsStateEvent_BulbExposureTime = 0x00000310,
};

// SaveTo values.
enum : EdsUInt32 {
    // Written as an EdsUInt32 through kEdsPropID_SaveTo; Both equals Camera | Host (1 | 2 = 3), so
    // a test of bit value 2 is true for Host and Both alike.
    kEdsSaveTo_Camera = 1,
    kEdsSaveTo_Host = 2,
    kEdsSaveTo_Both = 3,
};

// Progress reporting option for EdsSetProgressCallback.
enum : EdsUInt32 {
    // Passed as EdsSetProgressCallback's inProgressOption; NoReport is 0, so a zeroed option
    // selects it.
    kEdsProgressOption_NoReport = 0,
    kEdsProgressOption_Done = 1,
    kEdsProgressOption_Periodically = 2,
};

enum : EdsUInt32 {
    // Origins for EdsSeek's inSeekOrigin. Cur is 0 and Begin is 1, so a zero origin is relative to
    // the current position, not the start; the offset itself is a signed 64-bit value.
    kEdsSeek_Cur = 0,
    kEdsSeek_Begin = 1,
    kEdsSeek_End = 2,
};

// Length of every name array in the records below. The records embed these arrays, so changing
// this value changes their sizes and trips the 280-byte static_assert on EdsDirectoryItemInfo.
enum { EDS_MAX_NAME = 256 };

// ---------------------------------------------------------------- records
// 28 bytes: seven 32-bit fields.
typedef struct tagEdsTime {
    EdsUInt32 year;
    EdsUInt32 month;  // 1-12
    EdsUInt32 day;
    EdsUInt32 hour;
    EdsUInt32 minute;
    EdsUInt32 second;
    EdsUInt32 milliseconds;
} EdsTime;
// Fails the build if a field type or the compiler's padding moves the layout away from the 28
// bytes the SDK reads and writes.
static_assert(sizeof(tagEdsTime) == 28, "EdsTime is 28 bytes");

// 524 bytes: the values a property currently allows, in the camera's order.
typedef struct tagEdsPropertyDesc {
    // Only the first numElements entries of propDesc hold values. The array has 128 slots, so any
    // index past 127 is outside it, whatever count arrives.
    EdsInt32 form;
    EdsInt32 access;
    EdsInt32 numElements;
    EdsInt32 propDesc[128];
} EdsPropertyDesc;
// Three 4-byte counts plus 128 4-byte entries: 12 + 512 = 524.
static_assert(sizeof(tagEdsPropertyDesc) == 524, "EdsPropertyDesc is 524 bytes");

// 24 bytes: one picture style's parameters.
typedef struct tagEdsPictureStyleDesc {
    // Six 4-byte fields, 6 × 4 = 24. Contrast, saturation and colorTone are signed and the rest
    // unsigned, so a negative setting only fits the signed three.
    EdsInt32 contrast;
    EdsUInt32 sharpness;
    EdsInt32 saturation;
    EdsInt32 colorTone;
    EdsUInt32 filterEffect;
    EdsUInt32 toningEffect;
} EdsPictureStyleDesc;
static_assert(sizeof(tagEdsPictureStyleDesc) == 24, "EdsPictureStyleDesc is 24 bytes");

// Filled by EdsGetDeviceInfo: two 256-byte name arrays and two 32-bit fields, 256 + 256 + 4 + 4 =
// 520 bytes; unlike its neighbours, it has no static_assert.
typedef struct tagEdsDeviceInfo {
    EdsChar szPortName[EDS_MAX_NAME];
    EdsChar szDeviceDescription[EDS_MAX_NAME];
    EdsUInt32 deviceSubType;
    EdsUInt32 reserved;
} EdsDeviceInfo;

// 280 bytes.
typedef struct tagEdsDirectoryItemInfo {
    // A 32-bit byte count, so the largest size it can state is 4294967295 bytes.
    EdsUInt32 size;
    EdsBool isFolder;
    EdsUInt32 groupID;
    EdsUInt32 option;
    EdsChar szFileName[EDS_MAX_NAME];
    EdsUInt32 format;
    EdsUInt32 dateTime;
} EdsDirectoryItemInfo;
// Four 4-byte fields, the 256-byte name, then two more 4-byte fields: 16 + 256 + 8 = 280.
static_assert(sizeof(tagEdsDirectoryItemInfo) == 280, "EdsDirectoryItemInfo is 280 bytes");

// The two 32-bit fields fill offsets 0 to 7, so the 64-bit fields start on 8-byte boundaries at 8
// and 16, and the label runs from 24 to 280 with no padding.
typedef struct tagEdsVolumeInfo {
    EdsUInt32 storageType;
    EdsUInt32 access;
    EdsUInt64 maxCapacity;
    EdsUInt64 freeSpaceInBytes;
    EdsChar szVolumeLabel[EDS_MAX_NAME];
} EdsVolumeInfo;

// Twelve bytes in three 32-bit fields, handed to EdsSetCapacity by value rather than through a
// pointer.
typedef struct tagEdsCapacity {
    EdsInt32 numberOfFreeClusters;
    EdsInt32 bytesPerSector;
    EdsBool reset;
} EdsCapacity;

// ---------------------------------------------------------------- callbacks
// All event callbacks run on an SDK thread, never on the caller's thread and
// never from inside another SDK call.
typedef EdsError (*EdsPropertyEventHandler)(EdsPropertyEvent inEvent, EdsPropertyID inPropertyID,
                                            EdsUInt32 inParam, EdsVoid* inContext);
// The handler owns inRef and releases it.
typedef EdsError (*EdsObjectEventHandler)(EdsObjectEvent inEvent, EdsBaseRef inRef,
                                          EdsVoid* inContext);
// Anything a handler reaches through inContext is touched from an SDK thread, so it needs its own
// locking against the program's threads.
typedef EdsError (*EdsStateEventHandler)(EdsStateEvent inEvent, EdsUInt32 inEventData,
                                         EdsVoid* inContext);
// Runs only inside EdsDownload / EdsDownloadThumbnail, on the caller's thread.
typedef EdsError (*EdsProgressCallback)(EdsUInt32 inPercent, EdsVoid* inContext, EdsBool* outCancel);

// ---------------------------------------------------------------- calls
EdsError EdsInitializeSDK();
EdsError EdsTerminateSDK();

// These two return a 32-bit count type, not an EdsError, so comparing their result with EDS_ERR_OK
// means nothing; ScopedRef ignores the result.
EdsUInt32 EdsRetain(EdsBaseRef inRef);
EdsUInt32 EdsRelease(EdsBaseRef inRef);

// outCount is unsigned while EdsGetChildAtIndex takes a signed index, so a loop runs i from 0
// while i < count; writing count - 1 with a count of 0 wraps to 4294967295.
EdsError EdsGetChildCount(EdsBaseRef inRef, EdsUInt32* outCount);
EdsError EdsGetChildAtIndex(EdsBaseRef inRef, EdsInt32 inIndex, EdsBaseRef* outRef);
EdsError EdsGetParent(EdsBaseRef inRef, EdsBaseRef* outParentRef);

EdsError EdsGetCameraList(EdsCameraListRef* outCameraListRef);
EdsError EdsGetDeviceInfo(EdsCameraRef inCameraRef, EdsDeviceInfo* outDeviceInfo);
EdsError EdsOpenSession(EdsCameraRef inCameraRef);
EdsError EdsCloseSession(EdsCameraRef inCameraRef);

// outSize gives the byte count to pass as inPropertySize to the two data calls below, and
// outDataType names the kEdsDataType layout of those bytes.
EdsError EdsGetPropertySize(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsDataType* outDataType, EdsUInt32* outSize);
EdsError EdsGetPropertyData(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsUInt32 inPropertySize, EdsVoid* outPropertyData);
EdsError EdsSetPropertyData(EdsBaseRef inRef, EdsPropertyID inPropertyID, EdsInt32 inParam,
                            EdsUInt32 inPropertySize, const EdsVoid* inPropertyData);
// Fills a caller-owned 524-byte EdsPropertyDesc, of which only the first numElements entries carry
// values.
EdsError EdsGetPropertyDesc(EdsBaseRef inRef, EdsPropertyID inPropertyID,
                            EdsPropertyDesc* outPropertyDesc);

// inParam is a signed 32-bit value; the unsigned shutter button constants convert unchanged
// because the largest, 0x00010003 (65539), is far below 2^31.
EdsError EdsSendCommand(EdsCameraRef inCameraRef, EdsCameraCommand inCommand, EdsInt32 inParam);
EdsError EdsSendStatusCommand(EdsCameraRef inCameraRef, EdsCameraStatusCommand inStatusCommand,
                              EdsInt32 inParam);
EdsError EdsSetCapacity(EdsCameraRef inCameraRef, EdsCapacity inCapacity);

EdsError EdsGetVolumeInfo(EdsVolumeRef inVolumeRef, EdsVolumeInfo* outVolumeInfo);
EdsError EdsFormatVolume(EdsVolumeRef inVolumeRef);

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef inDirItemRef,
                                 EdsDirectoryItemInfo* outDirItemInfo);
EdsError EdsDeleteDirectoryItem(EdsDirectoryItemRef inDirItemRef);
// inReadSize is 64-bit while EdsDirectoryItemInfo.size is 32-bit, so passing an item's size widens
// it without loss.
EdsError EdsDownload(EdsDirectoryItemRef inDirItemRef, EdsUInt64 inReadSize, EdsStreamRef outStream);
EdsError EdsDownloadCancel(EdsDirectoryItemRef inDirItemRef);
EdsError EdsDownloadComplete(EdsDirectoryItemRef inDirItemRef);
EdsError EdsDownloadThumbnail(EdsDirectoryItemRef inDirItemRef, EdsStreamRef outStream);

// Streams. A stream made from a pointer writes into the caller's buffer and
// never grows past inBufferSize; a memory stream owns a buffer that grows.
EdsError EdsCreateMemoryStream(EdsUInt64 inBufferSize, EdsStreamRef* outStream);
// The stream writes into inUserBuffer, so that buffer has to stay alive and in place for as long
// as the stream is used.
EdsError EdsCreateMemoryStreamFromPointer(EdsVoid* inUserBuffer, EdsUInt64 inBufferSize,
                                          EdsStreamRef* outStream);
EdsError EdsGetPointer(EdsStreamRef inStream, EdsVoid** outPointer);
EdsError EdsGetLength(EdsStreamRef inStream, EdsUInt64* outLength);
EdsError EdsGetPosition(EdsStreamRef inStream, EdsUInt64* outPosition);
EdsError EdsSeek(EdsStreamRef inStream, EdsInt64 inSeekOffset, EdsUInt32 inSeekOrigin);
EdsError EdsRead(EdsStreamRef inStream, EdsUInt64 inReadSize, EdsVoid* outBuffer, EdsUInt64* outReadSize);
EdsError EdsWrite(EdsStreamRef inStream, EdsUInt64 inWriteSize, const EdsVoid* inBuffer,
                  EdsUInt64* outWrittenSize);
// inProgressOption takes one of the kEdsProgressOption values, and inContext comes back to the
// callback as its second argument.
EdsError EdsSetProgressCallback(EdsBaseRef inRef, EdsProgressCallback inProgressFunc,
                                EdsUInt32 inProgressOption, EdsVoid* inContext);

EdsError EdsCreateEvfImageRef(EdsStreamRef inStreamRef, EdsEvfImageRef* outEvfImageRef);
EdsError EdsDownloadEvfImage(EdsCameraRef inCameraRef, EdsEvfImageRef inEvfImageRef);

// Handlers registered here run on an SDK thread, so whatever inContext points to has to stay valid
// while a handler can still be called, and must be guarded against the program's own threads.
EdsError EdsSetPropertyEventHandler(EdsCameraRef inCameraRef, EdsPropertyEvent inEvent,
                                    EdsPropertyEventHandler inPropertyEventHandler, EdsVoid* inContext);
EdsError EdsSetObjectEventHandler(EdsCameraRef inCameraRef, EdsObjectEvent inEvent,
                                  EdsObjectEventHandler inObjectEventHandler, EdsVoid* inContext);
EdsError EdsSetCameraStateEventHandler(EdsCameraRef inCameraRef, EdsStateEvent inEvent,
                                       EdsStateEventHandler inStateEventHandler, EdsVoid* inContext);

}  // extern "C"
