// Properties: types and sizes per body, reads with the wrong size, writes
// checked against the allowed values, the events that answer a write.
#include "sdk_fixture.h"

namespace {

// Properties adds nothing to SimTest. Each test gets a freshly reset simulator, and TearDown
// closes any open session, releases camera_ and expects the simulator to report zero live
// references.
class Properties : public SimTest {};

// PropertyEvents records every (event, property) pair the SDK hands to Handler. The mutex guards
// seen so the handler and Saw may run on different threads without racing.
struct PropertyEvents {
    std::mutex mu;
    std::vector<std::pair<EdsPropertyEvent, EdsPropertyID>> seen;
    // The context pointer must be the PropertyEvents given at registration. The third argument
    // (the parameter) is ignored, so two events that differ only in parameter are recorded as the
    // same pair. The handler always returns EDS_ERR_OK.
    static EdsError Handler(EdsPropertyEvent event, EdsPropertyID id, EdsUInt32, EdsVoid* context)
    {
        auto* self = static_cast<PropertyEvents*>(context);
        std::lock_guard<std::mutex> lk(self->mu);
        self->seen.push_back({event, id});
        return EDS_ERR_OK;
    }
    // Saw does a linear search under the lock. It is true if at least one recorded pair matches,
    // so duplicate events make no difference.
    bool Saw(EdsPropertyEvent event, EdsPropertyID id)
    {
        std::lock_guard<std::mutex> lk(mu);
        for (auto& s : seen)
            if (s.first == event && s.second == id)
                return true;
        return false;
    }
};

// One session serves each run of consecutive rows with the same model. Rows must stay grouped by
// model, because every change of model closes the session and attaches a new body.
TEST_F(Properties, EachBodyReportsItsPropertiesWithTypeAndSize)
{
    // kAbsent marks rows whose property the body must refuse. For those rows only the error code
    // is checked, and the size field is ignored.
    const EdsDataType kAbsent = 0xFFFF;
    struct Row {
        const char* model;
        EdsPropertyID id;
        EdsInt32 param;
        EdsDataType type;  // kAbsent: the body has no such property
        EdsUInt32 size;    // 0: any
    };
    const Row rows[] = {
        {"Canon EOS 5D Mark III", kEdsPropID_ProductName, 0, kEdsDataType_String, 22},
        {"Canon EOS 5D Mark III", kEdsPropID_DateTime, 0, kEdsDataType_Time, 28},
        {"Canon EOS 5D Mark III", kEdsPropID_BatteryLevel, 0, kEdsDataType_Int32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_SaveTo, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_BodyIDEx, 0, kEdsDataType_String, 0},
        {"Canon EOS 20D", kEdsPropID_BodyIDEx, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_ImageQuality, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_WhiteBalance, 0, kEdsDataType_Int32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_ColorTemperature, 0, kEdsDataType_Int32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_WhiteBalanceShift, 0, kEdsDataType_Int32_Array, 8},
        {"Canon EOS 5D Mark III", kEdsPropID_ColorSpace, 0, kEdsDataType_Int32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_PictureStyle, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_PictureStyleDesc, 0, kEdsDataType_PictureStyleDesc, 24},
        {"Canon EOS 20D", kEdsPropID_PictureStyle, 0, kAbsent, 0},
        {"Canon EOS 5D Mark III", kEdsPropID_AEMode, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Tv, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Artist, 0, kEdsDataType_String, 1},
        {"Canon EOS 20D", kEdsPropID_Artist, 0, kAbsent, 0},
        {"Canon EOS 5D Mark III", kEdsPropID_CFn, 0x101, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_CFn, 0x70C, kEdsDataType_UInt32, 16},
        {"Canon EOS 40D", kEdsPropID_CFn, 0x70C, kEdsDataType_UInt32, 4},
        {"Canon EOS 20D", kEdsPropID_CFn, 18, kEdsDataType_UInt32, 4},
        {"Canon EOS 20D", kEdsPropID_CFn, 19, kAbsent, 0},
        {"Canon EOS 5D Mark III", kEdsPropID_Evf_OutputDevice, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Evf_ZoomPosition, 0, kEdsDataType_Int32_Array, 8},
        {"Canon EOS 20D", kEdsPropID_Evf_OutputDevice, 0, kAbsent, 0},
        {"Canon EOS 40D", kEdsPropID_Evf_AFMode, 0, kAbsent, 0},
        {"Canon EOS REBEL T3i", kEdsPropID_Evf_AFMode, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Record, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 40D", kEdsPropID_Record, 0, kAbsent, 0},
        {"Canon EOS 5D Mark III", kEdsPropID_Vendor_MirrorLockup, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 7D", kEdsPropID_Vendor_MirrorLockup, 0, kAbsent, 0},
        {"Canon EOS 7D", kEdsPropID_Vendor_MovieSwitch, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Vendor_MovieSize, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Vendor_MovieSizeOld, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 650D", kEdsPropID_Vendor_MovieServo, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 5D Mark III", kEdsPropID_Vendor_MovieServo, 0, kAbsent, 0},
        {"Canon EOS 5D Mark III", kEdsPropID_AEModeSelect, 0, kEdsDataType_UInt32, 4},
        {"Canon EOS 60D", kEdsPropID_AEModeSelect, 0, kAbsent, 0},
    };
    // open holds the model of the current session. It starts empty, so the first row always opens
    // a body.
    std::string open;
    for (const Row& row : rows) {
        // Switching body: close and release the old session, then null camera_ so TearDown does
        // not release it a second time. Detaching keeps one body attached, and Open picks the last
        // child of the camera list.
        if (open != row.model) {
            if (camera_) {
                EdsCloseSession(camera_);
                EdsRelease(camera_);
                camera_ = nullptr;
                sim::DetachCamera(id_);
            }
            Open(row.model);
            open = row.model;
        }
        // Both outputs start at 0, so a failing call leaves known values behind.
        EdsDataType type = 0;
        EdsUInt32 size = 0;
        EdsError e = EdsGetPropertySize(camera_, row.id, row.param, &type, &size);
        std::string what = std::string(row.model) + " property 0x" + std::to_string(row.id) +
                           " param " + std::to_string(row.param);
        // An absent property must fail with EDS_ERR_PROPERTIES_UNAVAILABLE specifically, not just
        // with any error.
        if (row.type == kAbsent) {
            EXPECT_EQ(EDS_ERR_PROPERTIES_UNAVAILABLE, e) << what;
            continue;
        }
        // ASSERT ends the whole test on an unexpected failure, so the rows after it are not
        // checked.
        ASSERT_EQ(EDS_ERR_OK, e) << what;
        EXPECT_EQ(row.type, type) << what;
        if (row.size) {
            EXPECT_EQ(row.size, size) << what;
        }
    }
}

// Each size is wrong for its property when measured against the first test. Tv is 4 bytes, so 2
// and 8 both fail. DateTime is 28, so 24 fails. WhiteBalanceShift is 8, so 4 fails.
// PictureStyleDesc is 24, so 28 fails. The product name needs 22, so 4 is too short.
TEST_F(Properties, ReadWithTheWrongSizeFailsWithoutWriting)
{
    Open();
    struct Row {
        EdsPropertyID id;
        EdsUInt32 size;
    };
    const Row rows[] = {
        {kEdsPropID_Tv, 2},   {kEdsPropID_Tv, 8},   {kEdsPropID_DateTime, 24},
        {kEdsPropID_WhiteBalanceShift, 4}, {kEdsPropID_PictureStyleDesc, 28}, {kEdsPropID_ProductName, 4},
    };
    for (const Row& row : rows) {
        // At 64 bytes the buffer is larger than every size in the table, so even an overlong write
        // stays inside it and is caught by the 0xCD check.
        uint8_t buffer[64];
        std::memset(buffer, 0xCD, sizeof buffer);
        EXPECT_NE(EDS_ERR_OK, EdsGetPropertyData(camera_, row.id, 0, row.size, buffer))
            << "property 0x" << std::hex << row.id << " size " << std::dec << row.size;
        // All 64 bytes are checked, not just the first row.size bytes, so short writes and
        // overlong writes are both detected.
        for (uint8_t b : buffer)
            ASSERT_EQ(0xCD, b) << "property 0x" << std::hex << row.id;
    }
    // The custom function that holds button settings as an array is refused
    // as a 4-byte read and answers with its own size.
    uint32_t one = 0xCDCDCDCD;
    // Per the first test, this body reports 16 bytes for parameter 0x70C, so a 4-byte read must
    // fail and leave the marker untouched.
    EXPECT_NE(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_CFn, 0x70C, 4, &one));
    EXPECT_EQ(0xCDCDCDCDu, one);
    uint32_t four[4];
    // A read of exactly 16 bytes is accepted.
    EXPECT_EQ(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_CFn, 0x70C, 16, four));
}

// For each row: read the value first, then write. An accepted write must change the value and
// queue exactly one event. A refused write must leave the value as it was and queue none.
TEST_F(Properties, WritesAreCheckedAgainstTheAllowedValues)
{
    Open();
    PropertyEvents events;
    sim::SetDeterministic(true);
    // The handler takes every property event, with events as its context. The Saw check at the end
    // depends on this registration.
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, PropertyEvents::Handler, &events));
    struct Row {
        EdsPropertyID id;
        uint32_t value;
        bool accepted;
    };
    // The 5D Mark III starts in manual exposure.
    const Row rows[] = {
        {kEdsPropID_Tv, 0x70, true},          {kEdsPropID_Tv, 0x71, false},
        {kEdsPropID_Av, 0x30, true},          {kEdsPropID_Av, 0x07, false},
        {kEdsPropID_ISOSpeed, 0x58, true},    {kEdsPropID_ISOSpeed, 0x42, false},
        {kEdsPropID_SaveTo, 2, true},         {kEdsPropID_SaveTo, 4, false},
        {kEdsPropID_WhiteBalance, 9, true},   {kEdsPropID_WhiteBalance, 77, false},
        {kEdsPropID_ColorTemperature, 5500, true}, {kEdsPropID_ColorTemperature, 5550, false},
        {kEdsPropID_ImageQuality, 0x0013FF0F, true}, {kEdsPropID_ImageQuality, 0x00130000, false},
        {kEdsPropID_ImageQuality, 0x0113FF0F, true},
        {kEdsPropID_ExposureCompensation, 0x08, false},  // no compensation in manual
        {kEdsPropID_AEMode, 2, false},        // the dial, not the computer
        {kEdsPropID_DriveMode, 0x13, true},   {kEdsPropID_DriveMode, 0x12, false},
        {kEdsPropID_ColorSpace, 2, true},     {kEdsPropID_ColorSpace, 3, false},
    };
    for (const Row& row : rows) {
        // The value before the write lets a refused write be shown to have changed nothing.
        uint32_t before = GetU32(row.id);
        EdsError e = SetU32(row.id, row.value);
        std::string what = "property 0x" + std::to_string(row.id) + " value " + std::to_string(row.value);
        if (row.accepted) {
            EXPECT_EQ(EDS_ERR_OK, e) << what;
            EXPECT_EQ(row.value, GetU32(row.id)) << what;
            // DrainEvents must report 1 after an accepted write and 0 after a refused one, so a
            // refused write may not queue anything.
            EXPECT_EQ(1, sim::DrainEvents()) << what;
        } else {
            EXPECT_NE(EDS_ERR_OK, e) << what;
            EXPECT_EQ(before, GetU32(row.id)) << what;
            EXPECT_EQ(0, sim::DrainEvents()) << what;
        }
    }
    // The first row writes Tv 0x70 and is accepted. Its PropertyChanged event must have reached
    // the registered handler, not just the simulator's queue.
    EXPECT_TRUE(events.Saw(kEdsPropertyEvent_PropertyChanged, kEdsPropID_Tv));
}

// Each row attaches a fresh body of that model. The same word can go either way: 0x0013FF0F is
// accepted on the default body in the previous test but refused on this table's first body, and
// 0x00130000 goes the opposite way.
TEST_F(Properties, OlderBodiesTakeTheOlderQualityEncoding)
{
    struct Row {
        const char* model;
        uint32_t value;
        bool accepted;
    };
    const Row rows[] = {
        {"Canon EOS 20D", 0x00130000, true},   // large fine JPEG
        {"Canon EOS 20D", 0x00240013, true},   // RAW + large fine
        {"Canon EOS 20D", 0x0013FF0F, false},
        {"Canon EOS 7D", 0x00640013, true},
        {"Canon EOS-1D X", 0x00100000 | 0xFF0F, true},  // fine JPEG without compression bits
        {"Canon EOS REBEL T3i", 0x10130000 | 0xFF0F, true},  // small 3
        {"Canon EOS 40D", 0x0E13FF0F, false},  // no small 1 on a 40D
    };
    for (const Row& row : rows) {
        // The previous row's body was detached at the end of its iteration, so this Open takes the
        // new body as the last child of the camera list.
        Open(row.model);
        EXPECT_EQ(row.accepted, SetU32(kEdsPropID_ImageQuality, row.value) == EDS_ERR_OK)
            << row.model << " 0x" << std::hex << row.value;
        // camera_ is nulled after release so TearDown does not close or release it again. The body
        // is then detached before the next row.
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        camera_ = nullptr;
        sim::DetachCamera(id_);
    }
}

// Changing the exposure mode alters which Tv values are offered and whether exposure compensation
// may be written.
TEST_F(Properties, ExposureModeDecidesWhatMayBeSet)
{
    Open();
    sim::SetDeterministic(true);
    PropertyEvents events;
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyEventHandler(camera_, kEdsPropertyEvent_All, PropertyEvents::Handler, &events));
    EdsPropertyDesc desc;
    // In the starting manual mode, Tv offers more than 50 values.
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyDesc(camera_, kEdsPropID_Tv, &desc));
    EXPECT_GT(desc.numElements, 50);

    // Av priority through the mode-select property: Tv is no longer offered.
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_AEModeSelect, 2));
    // Draining delivers the queued events to the handler before Saw inspects them.
    sim::DrainEvents();
    EXPECT_TRUE(events.Saw(kEdsPropertyEvent_PropertyChanged, kEdsPropID_AEMode));
    EXPECT_TRUE(events.Saw(kEdsPropertyEvent_PropertyDescChanged, kEdsPropID_Tv));
    EXPECT_EQ(2u, GetU32(kEdsPropID_AEMode));
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyDesc(camera_, kEdsPropID_Tv, &desc));
    // With an empty Tv description no shutter value can be chosen. So 0x70, which was accepted in
    // manual mode in the previous test, is now refused.
    EXPECT_EQ(0, desc.numElements);
    EXPECT_NE(EDS_ERR_OK, SetU32(kEdsPropID_Tv, 0x70));
    // Compensation 0x08 was refused in manual mode by the previous test, and is accepted once Av
    // priority is set.
    EXPECT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_ExposureCompensation, 0x08));

    // The user turns the dial to bulb.
    sim::SetPropertyValue(id_, kEdsPropID_AEMode, 4);
    // After the body-side change, Tv reads back as 0x0C, a value the test never wrote.
    EXPECT_EQ(0x0Cu, GetU32(kEdsPropID_Tv));
}

TEST_F(Properties, StringsAndTheClockRoundTrip)
{
    Open();
    char owner[32] = "Jane Doe";
    // The 32-byte write carries the terminator and trailing zeros, and the stored string ends at
    // the first terminator.
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_OwnerName, 0, 32, owner));
    EXPECT_EQ("Jane Doe", sim::PropertyString(id_, kEdsPropID_OwnerName));
    char big[64];
    std::memset(big, 'x', sizeof big);
    // Sixty-four bytes of 'x' with no terminator are refused, and the following read shows the
    // earlier name survives.
    EXPECT_NE(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_OwnerName, 0, sizeof big, big));
    char read[1024];
    // Unlike the fixed-size reads in ReadWithTheWrongSizeFailsWithoutWriting, a string read
    // accepts a buffer much larger than the string.
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_OwnerName, 0, sizeof read, read));
    EXPECT_STREQ("Jane Doe", read);
    // The product name is read-only, so the same write that succeeded for the owner name is
    // refused here.
    EXPECT_NE(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_ProductName, 0, 32, owner));

    EdsTime t{2031, 7, 14, 9, 30, 15, 0};
    ASSERT_EQ(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_DateTime, 0, sizeof t, &t));
    EdsTime back{};
    // Only year, month and day are compared after the round trip.
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_DateTime, 0, sizeof back, &back));
    EXPECT_EQ(2031u, back.year);
    EXPECT_EQ(7u, back.month);
    EXPECT_EQ(14u, back.day);
    // A month of 13 is out of range, so the whole write is refused.
    EdsTime bad{2031, 13, 1, 0, 0, 0, 0};
    EXPECT_NE(EDS_ERR_OK, EdsSetPropertyData(camera_, kEdsPropID_DateTime, 0, sizeof bad, &bad));
}

TEST_F(Properties, AnyProductNameIsAccepted)
{
    // The simulator accepts an unlisted model name and reports it back as the product name.
    Open("Canon PowerShot G99");
    char name[64];
    ASSERT_EQ(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_ProductName, 0, sizeof name, name));
    EXPECT_STREQ("Canon PowerShot G99", name);
    // An unknown body behaves like an older one: the older quality encoding
    // and no live view.
    EXPECT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_ImageQuality, 0x00130000));
    EdsDataType type;
    EdsUInt32 size;
    // Live view properties are missing on the unknown body, so a size query fails.
    EXPECT_NE(EDS_ERR_OK, EdsGetPropertySize(camera_, kEdsPropID_Evf_OutputDevice, 0, &type, &size));
}

}  // namespace
