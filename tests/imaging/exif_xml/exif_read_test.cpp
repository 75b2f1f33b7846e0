// Reading: the fields of IFD0, the Exif IFD and the Canon maker note, in both
// byte orders, from JPEG and bare TIFF buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "imaging/exif.h"
#include "tiff_builder.h"

using namespace fixture;

namespace
{

// Builds a TIFF whose IFD0 is CanonIfd0 for the model, carrying the given maker-note fields, wraps
// it in a JPEG and parses it. The byte order is little-endian unless le is false.
Exif ParseCanon(const std::string& model, std::vector<Field> makerNote, bool le = true)
{
    return Parse(WrapInJpeg(BuildTiff(CanonIfd0(model, std::move(makerNote)), le)));
}

// The month and year are moved to tm's counts, which start at 0 and at 1900. tm_isdst = -1 lets
// mktime decide daylight saving for that date.
time_t LocalTime(int y, int mo, int d, int h, int mi, int s)
{
    struct tm when = {};
    when.tm_year = y - 1900;
    when.tm_mon = mo - 1;
    when.tm_mday = d;
    when.tm_hour = h;
    when.tm_min = mi;
    when.tm_sec = s;
    when.tm_isdst = -1;
    return mktime(&when);
}

// Byte i holds i mod 256, so a byte read at offset k of a camera-information block has the value k
// for any k below 256. The per-model tables rely on this.
std::string Pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

} // namespace

TEST(ExifRead, CanonImageInEitherByteOrderAndContainer)
{
    const struct
    {
        bool littleEndian;
        bool jpeg;
    } rows[] = { { true, true }, { false, true }, { true, false }, { false, false } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "little endian " << row.littleEndian << ", jpeg "
                                        << row.jpeg);
        Layout layout;
        const Bytes tiff = BuildTiff(CanonIfd0("Canon EOS 40D"), row.littleEndian, &layout);
        // A bare TIFF starts at offset 0. WrapInJpeg reports where the TIFF header begins inside
        // the JPEG, and Exif must report the same offset.
        uint32_t tiffOffset = 0;
        const Bytes file = row.jpeg ? WrapInJpeg(tiff, &tiffOffset) : tiff;
        const Exif exif = Parse(file);

        EXPECT_EQ(row.littleEndian, exif.m_littleEndian);
        EXPECT_EQ(tiffOffset, exif.m_tiffOffset);
        EXPECT_EQ("Canon EOS 40D", exif.m_model);
        EXPECT_EQ("2014:03:21 14:05:09", exif.m_dateTime);
        EXPECT_EQ(LocalTime(2014, 3, 21, 14, 5, 9), exif.m_captureTime);
        EXPECT_EQ("1/125", exif.m_exposure);
        EXPECT_EQ("5.6", exif.m_fNumber);
        EXPECT_EQ(100, exif.m_iso);
        EXPECT_EQ(0, exif.m_orientation);
        // The offsets Exif keeps must equal the entry positions that the builder recorded in
        // layout, in both byte orders and both containers.
        EXPECT_EQ(layout.EntryOf(0x0112), exif.m_orientationOffset);
        EXPECT_EQ(layout.EntryOf(0x9286), exif.m_commentOffset);
        EXPECT_EQ("", exif.m_comment);
        // The summary joins the exposure, the f-number and the ISO read above into one line.
        EXPECT_EQ("1/125sec @ F5.6, ISO 100", exif.GetExposureSummary());
    }
}

TEST(ExifRead, EmptyRecords)
{
    // A default-built Exif has capture time 0. Parsing a record without a date instead gives the
    // time of parsing, which the bounds below check.
    const Exif empty;
    EXPECT_EQ(0, empty.m_captureTime);
    EXPECT_TRUE(empty.m_model.empty());
    EXPECT_FALSE(empty.m_littleEndian);

    // A record without AF, ISO or file-information tags reports 0 for each.
    const time_t before = time(nullptr);
    const Exif bare = Parse(WrapInJpeg(BuildTiff(Ifd{ Field::Ascii(0x0110, "Canon EOS 7D") }, true)));
    EXPECT_EQ("Canon EOS 7D", bare.m_model);
    EXPECT_EQ(0, bare.m_iso);
    EXPECT_EQ(0, bare.m_fileNumber);
    EXPECT_EQ(0, bare.m_afPointsInFocus);
    EXPECT_EQ(0, bare.m_afPointsInFocus7);
    EXPECT_EQ(0u, bare.m_afPointsInFocus61);
    EXPECT_EQ(0u, bare.m_orientationOffset);
    EXPECT_EQ(0u, bare.m_commentOffset);
    // With no date tag, the capture time falls back to the moment of parsing, so it lies between
    // before and a time read afterwards.
    EXPECT_GE(bare.m_captureTime, before);
    EXPECT_LE(bare.m_captureTime, time(nullptr));
}

TEST(ExifRead, JpegSegmentWalk)
{
    const Bytes tiff = BuildTiff(CanonIfd0("Canon EOS 40D"), true);
    const Bytes good = WrapInJpeg(tiff);

    // JFIF APP0 before the Exif APP1 is stepped over.
    Bytes withApp0 = { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 };
    // The APP0 length 0x0010 counts its own two bytes and 14 bytes of JFIF data, so the APP0 ends
    // at byte 20. The good file follows without its SOI, which puts its APP1 marker at byte 20.
    withApp0.insert(withApp0.end(), good.begin() + 2, good.end());

    // An XMP APP1 first decides: no Exif.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x/>";
    // The length byte is the identifier and payload plus 2 for the length field itself.
    Bytes xmpFirst = { 0xFF, 0xD8, 0xFF, 0xE1, 0x00, static_cast<unsigned char>(xmp.size() + 2) };
    for (char c : xmp)
        xmpFirst.push_back(static_cast<unsigned char>(c));
    // The Exif APP1 follows the XMP one, yet it must not be found: the first APP1 decides.
    xmpFirst.insert(xmpFirst.end(), good.begin() + 2, good.end());

    // Fewer than 103 bytes after the APP1 segment.
    Bytes shortTail(good.begin(), good.end() - 30);  // 126 bytes follow in the full file

    // A segment that does not end at a marker stops the walk.
    Bytes broken = withApp0;
    // Byte 20 is the 0xFF that begins the APP1 marker after the APP0. Clearing it leaves no marker
    // where the APP0's length ends.
    broken[20] = 0x00;

    // APP1 whose length is smaller than its own header.
    Bytes tinyApp1 = good;
    // An APP1 length of 4 is shorter than the segment's own Exif header.
    tinyApp1[4] = 0;
    tinyApp1[5] = 4;

    const struct
    {
        const char* name;
        const Bytes& bytes;
        bool parsed;
    } rows[] = {
        { "plain", good, true },          { "APP0 first", withApp0, true },
        { "XMP first", xmpFirst, false }, { "short tail", shortTail, false },
        { "broken chain", broken, false }, { "APP1 length 4", tinyApp1, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const time_t before = time(nullptr);
        const Exif exif = Parse(row.bytes);
        // Whether a file was parsed is judged by its model alone. A rejected file must also leave
        // the date empty and the capture time at the time of parsing.
        EXPECT_EQ(row.parsed, exif.m_model == "Canon EOS 40D");
        if (!row.parsed)
        {
            EXPECT_TRUE(exif.m_dateTime.empty());
            EXPECT_GE(exif.m_captureTime, before);
        }
    }
}

// Values 1, 3, 6 and 8 give 0, 180, 90 and 270 degrees. The mirrored values 2, 4, 5 and 7 give 0,
// yet the entry's offset is still recorded for each of them.
TEST(ExifRead, OrientationValues)
{
    const struct
    {
        uint16_t value;
        int degrees;
    } rows[] = { { 1, 0 }, { 3, 180 }, { 6, 90 }, { 8, 270 }, { 2, 0 }, { 4, 0 }, { 5, 0 }, { 7, 0 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "value " << row.value);
        Layout layout;
        const Bytes tiff = BuildTiff(Ifd{ Field::Short(0x0112, row.value) }, false, &layout);
        const Exif exif = Parse(tiff);
        EXPECT_EQ(row.degrees, exif.m_orientation);
        EXPECT_EQ(layout.EntryOf(0x0112), exif.m_orientationOffset);
    }
}

// Exposures of 1/4 and below are shown as 1 over n (10/3000 gives 1/300). From 0.3 they are shown
// with one decimal, and whole numbers with none. The f-number always has one decimal. Type 10 is a
// signed rational: -1/125 gives no exposure text, while -1 over 0x80000000, read as -2147483648,
// is positive and gives 1/2147483648.
TEST(ExifRead, ExposureAndAperture)
{
    const struct
    {
        uint16_t type;
        uint32_t numerator, denominator;
        const char* exposure;
        const char* fNumber;
    } rows[] = {
        { 5, 1, 125, "1/125", "0.0" },
        { 5, 1, 4, "1/4", "0.2" },
        { 5, 10, 3000, "1/300", "0.0" },
        { 5, 3, 10, "0.3", "0.3" },
        { 5, 1, 2, "0.5", "0.5" },
        { 5, 2, 1, "2", "2.0" },
        { 5, 8, 1, "8", "8.0" },
        { 5, 56, 10, "5.6", "5.6" },
        { 5, 0, 1, "", "0.0" },                 // exposure 0: no text, no division
        { 5, 1, 0, "", "0.0" },                 // invalid rational
        { 10, static_cast<uint32_t>(-1), 125, "", "-0.0" },  // negative time
        { 10, static_cast<uint32_t>(-1), 0x80000000u, "1/2147483648", "0.0" },
        { 3, 1, 125, "", "0.0" },               // wrong type
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.numerator << "/" << row.denominator);
        Field exposure = Field::Rational(0x829A, row.numerator, row.denominator);
        Field fNumber = Field::Rational(0x829D, row.numerator, row.denominator);
        // Both entries get the row's type. With type 3 (SHORT) the same tags must be ignored.
        exposure.type = fNumber.type = row.type;
        if (row.type == 3)
        {
            exposure.WithCount(1);
            fNumber.WithCount(1);
        }
        // Both tags live in the Exif IFD, which is reached from IFD0 through pointer tag 0x8769.
        const Ifd ifd0{ Field::Pointer(0x8769, MakeIfd({ exposure, fNumber })) };
        const Exif exif = Parse(BuildTiff(ifd0, true));
        EXPECT_EQ(row.exposure, exif.m_exposure);
        EXPECT_EQ(row.fNumber, exif.m_fNumber);
    }
}

// Colons or dots both work as separators. An hour of 25 on the 21st is carried to 01:00 on the
// 22nd. Years outside 1970 to 2037, months or days out of range, a missing time, or blanks all
// fall back to the time of parsing.
TEST(ExifRead, DatesAndCaptureTime)
{
    const struct
    {
        const char* text;
        time_t expected;  // -1: the construction time
    } rows[] = {
        { "2014:03:21 14:05:09", LocalTime(2014, 3, 21, 14, 5, 9) },
        { "2014.03.21 14.05.09", LocalTime(2014, 3, 21, 14, 5, 9) },
        { "1970:01:02 00:00:00", LocalTime(1970, 1, 2, 0, 0, 0) },
        { "2037:12:31 23:59:59", LocalTime(2037, 12, 31, 23, 59, 59) },
        { "2014:03:21 25:00:00", LocalTime(2014, 3, 22, 1, 0, 0) },  // normalised
        { "1969:12:31 23:59:59", -1 },
        { "2038:01:01 00:00:00", -1 },
        { "2014:13:01 00:00:00", -1 },
        { "2014:00:01 00:00:00", -1 },
        { "2014:03:32 00:00:00", -1 },
        { "2014:03:00 00:00:00", -1 },
        { "2014:03:21", -1 },
        { "    :  :     :  :  ", -1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const time_t before = time(nullptr);
        const Exif exif = Parse(BuildTiff(Ifd{ Field::Ascii(0x0132, row.text) }, true));
        // The date text is kept exactly as written, even when it cannot give a capture time.
        EXPECT_EQ(row.text, exif.m_dateTime);
        if (row.expected == -1)
        {
            EXPECT_GE(exif.m_captureTime, before);
            EXPECT_LE(exif.m_captureTime, time(nullptr));
        }
        else
        {
            EXPECT_EQ(row.expected, exif.m_captureTime);
        }
    }
}

// Firmware text ends at the last digit of its version, so a trailing blank or word is dropped, and
// text without digits gives nothing. For firmware the first entry wins, for the owner the last.
// Colour space 1 is sRGB, 2 is AdobeRGB, and anything else is empty.
TEST(ExifRead, FirmwareOwnerAndColourSpace)
{
    const struct
    {
        const char* name;
        std::vector<Field> makerNote;
        const char* firmware;
        const char* owner;
        const char* colourSpace;
    } rows[] = {
        { "whole", { Field::Ascii(0x0007, "Firmware Version 1.0.2") }, "Firmware Version 1.0.2", "", "" },
        { "trailing blank", { Field::Ascii(0x0007, "Firmware Version 1.0.2 ") }, "Firmware Version 1.0.2", "", "" },
        { "trailing text", { Field::Ascii(0x0007, "Firmware 2.1.0 rev") }, "Firmware 2.1.0", "", "" },
        { "no digits", { Field::Ascii(0x0007, "unknown") }, "", "", "" },
        { "first wins",
          { Field::Ascii(0x0007, "Version 1.1.0"), Field::Ascii(0x0007, "Version 2.0.0") },
          "Version 1.1.0", "", "" },
        { "owner", { Field::Ascii(0x0009, "Jane Doe Studio") }, "", "Jane Doe Studio", "" },
        { "owner, later wins",
          { Field::Ascii(0x0009, "First Owner"), Field::Ascii(0x0009, "Second Owner") },
          "", "Second Owner", "" },
        { "sRGB", { Field::Short(0x00B4, 1) }, "", "", "sRGB" },
        { "AdobeRGB", { Field::Short(0x00B4, 2) }, "", "", "AdobeRGB" },
        { "other colour space", { Field::Short(0x00B4, 3) }, "", "", "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row is read in both byte orders, since the maker-note values must come out the same
        // either way.
        for (bool le : { true, false })
        {
            const Exif exif = ParseCanon("Canon EOS 40D", row.makerNote, le);
            EXPECT_EQ(row.firmware, exif.m_firmwareVersion);
            EXPECT_EQ(row.owner, exif.m_ownerName);
            EXPECT_EQ(row.colourSpace, exif.m_colourSpace);
        }
    }
}

// For the D30, the upper 16 bits are written as four hex digits and the lower 16 as five decimal
// digits: 0x12345678 gives 1234 and 22136. The upper-case model name is read the same way. The
// EOS-1D pads to 6 digits, and the later models shown pad to 10. 3000000000 shows the value is
// read unsigned.
TEST(ExifRead, SerialNumberPerModel)
{
    const struct
    {
        const char* model;
        uint32_t value;
        const char* serial;
    } rows[] = {
        { "Canon EOS D30", 0x12345678, "123422136" },
        { "CANON EOS D30", 0x00010001, "000100001" },
        { "Canon EOS-1D", 1234, "001234" },
        { "Canon EOS-1Ds", 1234567, "1234567" },
        { "Canon EOS-1D Mark III", 1234, "0000001234" },
        { "Canon EOS 7D", 1234, "0000001234" },
        { "Canon EOS 5D Mark III", 3000000000u, "3000000000" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.model);
        const Exif exif = ParseCanon(row.model, { Field::Long(0x000C, row.value) }, false);
        EXPECT_EQ(row.serial, exif.m_serialNumber);
    }
}

TEST(ExifRead, AfInformationShorts)
{
    const struct
    {
        const char* model;
        uint16_t count;
        int af7, af, af5D;
    } rows[] = {
        { "Canon EOS 40D", 27, 0, 1026, 0 },
        { "Canon EOS 40D", 26, 1022, 0, 0 },
        { "Canon EOS 20D", 48, 0, 1026, 0 },
        { "Canon EOS 50D", 48, 0, 1026, 0 },
        { "Canon EOS 400D DIGITAL", 48, 0, 1026, 0 },
        { "Canon EOS Kiss Digital X", 48, 0, 1026, 0 },
        { "Canon EOS DIGITAL REBEL XTi", 48, 0, 1026, 0 },
        { "Canon EOS 5D", 39, 0, 0, 1038 },
        { "Canon EOS 5D", 38, 1022, 0, 0 },
        { "Canon EOS 350D DIGITAL", 24, 1022, 0, 0 },
        { "Canon PowerShot G12", 48, 1022, 0, 0 },
        { "Canon PowerShot G12", 23, 0, 0, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.model << ", " << row.count << " values");
        // Value i is 1000 + i, so each expected number names the index that was read: 1022 is
        // index 22, 1026 index 26, 1038 index 38. A model that reads index 26 or 38 falls back to
        // index 22 for the seven-point field when it has too few values, and fewer than 24 values
        // leave all three fields at 0.
        std::vector<uint16_t> values(row.count);
        for (uint16_t i = 0; i < row.count; ++i)
            values[i] = static_cast<uint16_t>(1000 + i);
        for (bool le : { true, false })
        {
            const Exif exif = ParseCanon(row.model, { Field::Shorts(0x0012, values) }, le);
            EXPECT_EQ(row.af7, exif.m_afPointsInFocus7);
            EXPECT_EQ(row.af, exif.m_afPointsInFocus);
            EXPECT_EQ(row.af5D, exif.m_afPointsInFocus5D);
        }
    }
}

TEST(ExifRead, FileNumberAndShotInformation)
{
    const struct
    {
        const char* model;
        std::vector<Field> makerNote;
        int fileNumber, shotInfo14;
    } rows[] = {
        { "Canon EOS-1D Mark III", { Field::Shorts(0x0093, { 9, 0x12, 0x3456, 0 }) }, 0x123456, 0 },
        { "Canon EOS-1D Mark III", { Field::Shorts(0x0093, { 9, 0xFFFF, 0xFFFF, 0 }) }, -1, 0 },
        { "Canon EOS-1D Mark III", { Field::Shorts(0x0093, { 9, 1, 2 }) }, 0, 0 },
        { "Canon EOS 7D", { Field::Shorts(0x0093, { 9, 1, 2, 3 }) }, 0, 0 },
        { "Canon EOS 7D", { Field::Shorts(0x0004, std::vector<uint16_t>(15, 7)) }, 0, 7 },
        { "Canon EOS 7D", { Field::Shorts(0x0004, std::vector<uint16_t>(14, 7)) }, 0, 0 },
        // A two-value array is ignored, whatever its tag.
        { "Canon EOS-1D", { Field::Shorts(0x0093, { 1, 2 }) }, 0, 0 },
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        SCOPED_TRACE(testing::Message() << "row " << i);
        // The byte order alternates with the row index, so each row runs in one order only.
        const Exif exif = ParseCanon(rows[i].model, rows[i].makerNote, i % 2 == 0);
        EXPECT_EQ(rows[i].fileNumber, exif.m_fileNumber);
        EXPECT_EQ(rows[i].shotInfo14, exif.m_shotInfo14);
    }
}

TEST(ExifRead, CameraInformationPerModel)
{
    // Camera-information bytes B[i] = i (mod 256). For these bytes the nine-point
    // masks are: main 32, extra 31 -> 0x060; main 33, extra 32 -> 0x050; main
    // 38, extra 37 -> 0x161.
    enum Field_ { kNothing, kAf7, kAf, kAf61, kAf45 };
    const struct
    {
        const char* model;
        size_t count;
        Field_ field;
        uint64_t value;  // for kAf45 the first byte taken
    } rows[] = {
        { "Canon EOS 450D", 1536, kAf, 0x060 },
        { "Canon EOS Kiss Digital X2", 1536, kAf, 0x060 },
        { "Canon EOS DIGITAL REBEL XSi", 1536, kAf, 0x060 },
        { "Canon EOS 40D", 1536, kAf, 0x060 },
        { "Canon EOS 40D", 1000, kNothing, 0 },
        { "Canon EOS 500D", 1536, kAf, 0x050 },
        { "Canon EOS Kiss X4", 1536, kAf, 0x050 },
        { "Canon EOS REBEL T3i", 1536, kAf, 0x050 },
        { "Canon EOS 650D", 1536, kAf, 0x161 },
        { "Canon EOS Kiss X7i", 1536, kAf, 0x161 },
        { "Canon EOS 100D", 1536, kAf, 0x161 },
        { "Canon EOS Kiss X7", 1536, kAf, 0x161 },
        { "Canon EOS 1100D", 1536, kAf, 0x050 },
        { "Canon EOS Kiss X50", 1536, kAf, 0x050 },
        { "Canon EOS REBEL T3", 1536, kAf, 0x050 },
        { "Canon EOS 1000D", 1536, kAf7, 32 },
        { "Canon EOS DIGITAL REBEL XS", 1536, kAf7, 32 },
        { "Canon EOS 1000D", 1001, kAf7, 32 },
        { "Canon EOS 1000D", 900, kNothing, 0 },
        { "Canon EOS 6D", 1536, kAf, 37 + 256 * 38 },
        { "Canon EOS 7D", 1536, kAf, 32 + 256 * 33 + 65536 * 34 },
        { "Canon EOS 70D", 1536, kAf, 37 + 256 * 38 + 65536 * 39 },
        { "Canon EOS 50D", 1536, kAf, 0x050 },
        { "Canon EOS 60D", 1536, kAf, 0x050 },
        { "Canon EOS 5D Mark III", 1536, kAf61, 0x25262728292A2B2Cull },
        { "Canon EOS-1D X", 1536, kAf61, 0x25262728292A2B2Cull },
        { "Canon EOS-1D C", 1536, kAf61, 0x25262728292A2B2Cull },
        { "Canon EOS 5D Mark II", 1536, kAf, 0x050 },
        { "Canon EOS-1D Mark III", 600, kAf45, 31 },
        { "Canon EOS-1D Mark III", 500, kNothing, 0 },
        { "Canon EOS-1D Mark IV", 600, kAf45, 32 },
        { "Canon EOS-1Ds Mark III", 600, kAf45, 31 },
        { "Canon EOS 450D", 600, kNothing, 0 },
        { "Canon EOS 5D Mark IV", 1536, kNothing, 0 },
    };
    // Every field the row does not name must stay 0, so each model sets exactly one of them. Block
    // sizes set the limits: the 40D needs more than 1000 bytes, the 1000D more than 900, and the
    // 1D Mark III more than 500.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.model << ", " << row.count << " bytes");
        const Exif exif = ParseCanon(row.model, { Field::Undefined(0x000D, Pattern(row.count)) });
        EXPECT_EQ(row.field == kAf7 ? static_cast<int>(row.value) : 0, exif.m_afPointsInFocus7);
        EXPECT_EQ(row.field == kAf ? static_cast<int>(row.value) : 0, exif.m_afPointsInFocus);
        // The eight bytes at 37 to 44, read with the first as the highest byte, give
        // 0x25262728292A2B2C.
        EXPECT_EQ(row.field == kAf61 ? row.value : 0, exif.m_afPointsInFocus61);
        // The 45-point field is eight consecutive pattern bytes, starting at the row's value: 31
        // gives 31 to 38.
        unsigned char af45[8] = {};
        if (row.field == kAf45)
        {
            for (int i = 0; i < 8; ++i)
                af45[i] = static_cast<unsigned char>(row.value + i);
        }
        EXPECT_EQ(0, memcmp(af45, exif.m_afPointsInFocus45, 8));
    }
}

TEST(ExifRead, NinePointMaskBits)
{
    // 40D: main byte 32, extra byte 31.
    const struct
    {
        // Each main-byte bit moves to one point's bit. Only the lowest bit of the extra byte
        // counts, as point 0x020, so 0xFE there gives 0.
        unsigned char main, extra;
        int mask;
    } rows[] = {
        { 0x02, 0, 0x001 }, { 0x08, 0, 0x002 }, { 0x10, 0, 0x004 }, { 0x80, 0, 0x008 },
        { 0x01, 0, 0x010 }, { 0x00, 1, 0x020 }, { 0x20, 0, 0x040 }, { 0x40, 0, 0x080 },
        { 0x04, 0, 0x100 }, { 0xFF, 0xFF, 0x1FF }, { 0x00, 0xFE, 0x000 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "main " << int(row.main) << " extra " << int(row.extra));
        // 1200 bytes is long enough for the 40D's reading, which needs more than 1000. Only bytes
        // 31 and 32 are non-zero.
        std::string bytes(1200, '\0');
        bytes[32] = static_cast<char>(row.main);
        bytes[31] = static_cast<char>(row.extra);
        const Exif exif = ParseCanon("Canon EOS 40D", { Field::Undefined(0x000D, bytes) });
        EXPECT_EQ(row.mask, exif.m_afPointsInFocus);
    }
}

TEST(ExifRead, FortyFivePointTagAndFileOrder)
{
    // The 1D Mark II keeps the eight bytes of tag 0x0094. The 1536-byte camera-information block
    // that follows does not change them for this model.
    const Exif exif = ParseCanon("Canon EOS-1D Mark II",
                                 { Field::Undefined(0x0094, "\x01\x02\x03\x04\x05\x06\x07\x08"),
                                   Field::Undefined(0x000D, Pattern(1536)) });
    const unsigned char expected[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    EXPECT_EQ(0, memcmp(expected, exif.m_afPointsInFocus45, 8));

    // A later tag overwrites what an earlier one set.
    const Exif later = ParseCanon("Canon EOS-1D Mark III",
                                  { Field::Undefined(0x0094, "\x01\x02\x03\x04\x05\x06\x07\x08"),
                                    Field::Undefined(0x000D, Pattern(600)) });
    // For the 1D Mark III the camera-information block comes after tag 0x0094 and replaces its
    // bytes with those starting at offset 31.
    EXPECT_EQ(31, later.m_afPointsInFocus45[0]);
}

TEST(ExifRead, UserCommentText)
{
    const struct
    {
        const char* name;
        std::string value;
        const char* comment;
    } rows[] = {
        { "264 bytes", std::string(8, '\0') + "Happy birthday" + std::string(242, '\0'), "Happy birthday" },
        { "short", std::string("ASCII\0\0\0", 8) + "Hi there", "Hi there" },
        { "Latin-1 bytes", std::string(8, '\0') + "Caf\xE9!", "Caf\xC3\xA9!" },
        { "header only", std::string(8, '\0'), "" },
        { "shorter than header", "ASCII", "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Ifd ifd0{ Field::Pointer(0x8769, MakeIfd({ Field::Undefined(0x9286, row.value) })) };
        const Exif exif = Parse(BuildTiff(ifd0, true));
        // m_comment is a wxString and the expectation is built from UTF-8, so the Latin-1 byte
        // 0xE9 must be read as é.
        EXPECT_EQ(wxString::FromUTF8(row.comment), exif.m_comment);
        EXPECT_NE(0u, exif.m_commentOffset);
    }
}

TEST(ExifRead, EntriesWithAnotherTypeOrCountAreIgnored)
{
    const uint32_t kHuge = 0xFFFFFFFFu;
    const auto exifIfd = [](std::initializer_list<Field> fields)
    { return Ifd{ Field::Ascii(0x0110, "Canon EOS 40D"), Field::Pointer(0x8769, MakeIfd(fields)) }; };
    const auto withMakerNote = [&](Field makerNote)
    { return exifIfd({ makerNote }); };
    const auto maker = MakeIfd({ Field::Ascii(0x0009, "Owner name") });
    // Changes only an entry's type, keeping its tag, count and data, so that type alone decides
    // whether the entry is read.
    const auto retyped = [](Field f, uint16_t type)
    {
        f.type = type;
        return f;
    };

    const struct
    {
        const char* name;
        Ifd ifd0;
    } rows[] = {
        { "orientation, count 0xFFFFFFFF", Ifd{ Field::Raw(0x0112, 3, kHuge, 6) } },
        { "orientation, count 0", Ifd{ Field::Raw(0x0112, 3, 0, 6) } },
        { "orientation, count 2", Ifd{ Field::Raw(0x0112, 3, 2, 6) } },
        { "orientation as LONG", Ifd{ Field::Raw(0x0112, 4, 1, 6) } },
        { "orientation as ASCII", Ifd{ Field::Raw(0x0112, 2, 1, 6) } },
        { "ISO, count 0xFFFFFFFF", Ifd{ Field::Raw(0x8827, 3, kHuge, 100) } },
        { "ISO as RATIONAL", Ifd{ Field::Raw(0x8827, 5, 1, 100) } },
        { "Exif ISO, count 0", exifIfd({ Field::Raw(0x8827, 4, 0, 100) }) },
        { "Exif pointer as SHORT", Ifd{ retyped(Field::Pointer(0x8769, MakeIfd({ Field::Short(0x8827, 100) })), 3) } },
        { "Exif pointer, count 0xFFFFFFFF",
          Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Short(0x8827, 100) })).WithCount(kHuge) } },
        { "model, count 0xFFFFFFFF", Ifd{ Field::Ascii(0x0110, "Canon EOS 7D").WithCount(kHuge) } },
        { "exposure, count 0xFFFFFFFF", exifIfd({ Field::Rational(0x829A, 1, 125).WithCount(kHuge) }) },
        { "comment as ASCII", exifIfd({ Field::Ascii(0x9286, std::string(8, 'A') + "text") }) },
        { "maker note as LONG", withMakerNote(retyped(Field::Pointer(0x927C, maker), 4)) },
        { "maker note, count 0xFFFFFFFF", withMakerNote(Field::Pointer(0x927C, maker).WithCount(kHuge)) },
        { "maker note shorter than its directory", withMakerNote(Field::Pointer(0x927C, maker).WithCount(8)) },
        { "serial, count 0xFFFFFFFF", withMakerNote(Field::Pointer(0x927C, MakeIfd({ Field::Long(0x000C, 1234).WithCount(kHuge) }))) },
        { "colour space, count 0xFFFFFFFF", withMakerNote(Field::Pointer(0x927C, MakeIfd({ Field::Short(0x00B4, 1).WithCount(kHuge) }))) },
        { "AF info, count 0xFFFFFFFF", withMakerNote(Field::Pointer(0x927C, MakeIfd({ Field::Shorts(0x0012, std::vector<uint16_t>(27, 5)).WithCount(kHuge) }))) },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (bool le : { true, false })
        {
            // Every broken row must leave every checked field at its default, in both byte orders.
            const Exif exif = Parse(BuildTiff(row.ifd0, le));
            EXPECT_EQ(0, exif.m_orientation);
            EXPECT_EQ(0u, exif.m_orientationOffset);
            EXPECT_EQ(0, exif.m_iso);
            // Only the model row carries the 7D name, so this checks that a model entry with a
            // count of 0xFFFFFFFF is dropped.
            EXPECT_NE("Canon EOS 7D", exif.m_model);
            EXPECT_EQ("", exif.m_exposure);
            EXPECT_EQ("", exif.m_comment);
            EXPECT_EQ(0u, exif.m_commentOffset);
            EXPECT_EQ("", exif.m_ownerName);
            EXPECT_EQ("", exif.m_serialNumber);
            EXPECT_EQ("", exif.m_colourSpace);
            EXPECT_EQ(0, exif.m_afPointsInFocus);
        }
    }

    // A comment entry of any length is kept for the writer, which refuses it
    // unless it is the patchable 264-byte field; its text is not read.
    {
        const Ifd ifd0 = exifIfd({ Field::Undefined(0x9286, std::string(8, '\0') + "text").WithCount(kHuge) });
        Bytes jpeg = WrapInJpeg(BuildTiff(ifd0, true));
        const Bytes before = jpeg;
        Exif exif = Parse(jpeg);
        EXPECT_EQ("", exif.m_comment);
        exif.SetComment("Smile!", jpeg.data(), jpeg.size());
        EXPECT_EQ(before, jpeg);
    }

    // The same fields with their proper type and count are read.
    const Exif good = Parse(BuildTiff(
        Ifd{ Field::Raw(0x0112, 3, 1, 6), Field::Raw(0x8827, 4, 1, 200),
             Field::Pointer(0x8769, MakeIfd({ Field::Pointer(0x927C, maker) })) },
        true));
    // Orientation 6 gives 90 degrees, ISO is read as a LONG with count 1 (while orientation as a
    // LONG was ignored above), and the maker note reached through the Exif IFD gives the owner
    // name.
    EXPECT_EQ(90, good.m_orientation);
    EXPECT_EQ(200, good.m_iso);
    EXPECT_EQ("Owner name", good.m_ownerName);
}
