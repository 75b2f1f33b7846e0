// Shots, save targets, the card, downloads, thumbnails and RAW companions.
#include "exif_probe.h"
#include "sdk_fixture.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <unistd.h>

namespace {

// Transfer adds three helpers that all use camera_, so Open must be called before any of them.
// CardItem walks the card tree, Fetch downloads a whole item, and Shoot takes one picture and
// waits for its events.
class Transfer : public SimTest {
protected:
    // The item of that name in the card's 100CANON folder (camera, volume,
    // DCIM, 100CANON, item), or null. The caller releases it.
    EdsDirectoryItemRef CardItem(const std::string& name)
    {
        // Every reference obtained here is released before returning, except the match. Setting
        // found also ends the loop.
        EdsBaseRef volume = nullptr, dcim = nullptr, folder = nullptr, found = nullptr;
        // Without a volume, for example with no card, the result is null. At each level only child
        // 0 is followed.
        if (EdsGetChildAtIndex(camera_, 0, &volume) != EDS_ERR_OK)
            return nullptr;
        if (EdsGetChildAtIndex(volume, 0, &dcim) == EDS_ERR_OK) {
            if (EdsGetChildAtIndex(dcim, 0, &folder) == EDS_ERR_OK) {
                EdsUInt32 n = 0;
                // If the count call fails, n stays 0 and the loop is skipped, so the result is
                // null.
                EdsGetChildCount(folder, &n);
                for (EdsUInt32 i = 0; i < n && !found; ++i) {
                    EdsBaseRef item = nullptr;
                    EdsGetChildAtIndex(folder, static_cast<EdsInt32>(i), &item);
                    EdsDirectoryItemInfo info;
                    EdsGetDirectoryItemInfo(item, &info);
                    if (name == info.szFileName)
                        found = item;
                    else
                        EdsRelease(item);
                }
                // References are released from the innermost level outward: folder, then DCIM,
                // then volume.
                EdsRelease(folder);
            }
            EdsRelease(dcim);
        }
        EdsRelease(volume);
        return found;
    }

    // Downloads a whole item into memory.
    std::vector<uint8_t> Fetch(EdsDirectoryItemRef item)
    {
        // info.size sets the vector's length, so the memory stream can hold exactly the whole
        // item.
        EdsDirectoryItemInfo info;
        EXPECT_EQ(EDS_ERR_OK, EdsGetDirectoryItemInfo(item, &info));
        std::vector<uint8_t> bytes(info.size);
        EdsStreamRef stream = nullptr;
        // The stream writes straight into bytes' storage, so bytes must not be resized while the
        // stream is alive.
        EXPECT_EQ(EDS_ERR_OK, EdsCreateMemoryStreamFromPointer(bytes.data(), bytes.size(), &stream));
        EXPECT_EQ(EDS_ERR_OK, EdsDownload(item, info.size, stream));
        // Completing the transfer resets the item's read cursor.
        // PiecewiseDownloadContinuesFromTheItemsCursor shows that a further download fails without
        // this.
        EXPECT_EQ(EDS_ERR_OK, EdsDownloadComplete(item));
        EdsRelease(stream);
        return bytes;
    }

    // Takes one picture with this save target and returns the sink's events.
    void Shoot(ObjectSink& sink, uint32_t saveTo, size_t events)
    {
        // sink is the handler's context. It must outlive the registration unless the caller clears
        // the handler first, as several tests do.
        ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &sink));
        ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, saveTo));
        // The first test reads the first field back as numberOfFreeClusters, 0x7FFFFFFF, after a
        // shot.
        EdsCapacity capacity{0x7FFFFFFF, 4096, 1};
        ASSERT_EQ(EDS_ERR_OK, EdsSetCapacity(camera_, capacity));
        // TakePicture returns before any file arrives. WaitFor blocks until at least `events`
        // items are collected or the wait bound runs out.
        ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
        ASSERT_TRUE(sink.WaitFor(events));
        // WaitIdle follows WaitFor so no later event is still in flight when callers check exact
        // counts.
        ASSERT_TRUE(sim::WaitIdle());
    }
};

// With the computer as target, only a transfer request is sent. It arrives on a thread other than
// the test's, and nothing is written to the card.
TEST_F(Transfer, ShotForTheComputerArrivesOnAnotherThread)
{
    Open();
    ObjectSink sink;
    Shoot(sink, kEdsSaveTo_Host, 1);
    ASSERT_EQ(1u, sink.items.size());
    EXPECT_EQ(kEdsObjectEvent_DirItemRequestTransfer, sink.items[0].event);
    EXPECT_EQ("IMG_0001.JPG", sink.items[0].name);
    EXPECT_NE(std::this_thread::get_id(), sink.items[0].thread);
    EXPECT_TRUE(sim::CardFiles(id_).empty());
    EXPECT_EQ(1, sim::ShotsTaken(id_));
    EXPECT_EQ(0x7FFFFFFF, sim::Capacity(id_).numberOfFreeClusters);
}

// All three rows shoot in one session. Each row gets its own sink, and the card count is checked
// cumulatively.
TEST_F(Transfer, SaveTargetRoutesEachFile)
{
    struct Row {
        uint32_t saveTo;
        std::vector<EdsObjectEvent> events;
        size_t onCard;
    };
    // Camera gives one created event and one more card file. Host gives one transfer request and
    // no card file. Both gives created, then the request, in that order, and one card file.
    const Row rows[] = {
        {kEdsSaveTo_Camera, {kEdsObjectEvent_DirItemCreated}, 1},
        {kEdsSaveTo_Host, {kEdsObjectEvent_DirItemRequestTransfer}, 0},
        {kEdsSaveTo_Both, {kEdsObjectEvent_DirItemCreated, kEdsObjectEvent_DirItemRequestTransfer}, 1},
    };
    Open();
    // before holds the card count at the end of the previous row.
    size_t before = 0;
    for (const Row& row : rows) {
        ObjectSink sink;
        Shoot(sink, row.saveTo, row.events.size());
        ASSERT_EQ(row.events.size(), sink.items.size()) << "SaveTo " << row.saveTo;
        for (size_t i = 0; i < row.events.size(); ++i)
            EXPECT_EQ(row.events[i], sink.items[i].event) << "SaveTo " << row.saveTo << " event " << i;
        EXPECT_EQ(before + row.onCard, sim::CardFiles(id_).size()) << "SaveTo " << row.saveTo;
        before = sim::CardFiles(id_).size();
    }
    // Names count up across shots.
    EXPECT_EQ((std::vector<std::string>{"IMG_0001.JPG", "IMG_0003.JPG"}), sim::CardFiles(id_));
}

// The item keeps its own read cursor, so each EdsDownload continues where the previous one
// stopped.
TEST_F(Transfer, PiecewiseDownloadContinuesFromTheItemsCursor)
{
    Open();
    // 2621440 is 2.5 times 1048576, so the pieces are 1048576, 1048576 and 524288 bytes.
    const size_t total = 2621440;  // 2.5 MB
    std::vector<uint8_t> content(total);
    for (size_t i = 0; i < total; ++i)
        content[i] = static_cast<uint8_t>((i * 7 + i / 4096) & 0xFF);
    sim::AddCardFile(id_, "MVI_0042.MOV", content);
    EdsDirectoryItemRef item = CardItem("MVI_0042.MOV");
    ASSERT_NE(nullptr, item);

    const size_t piece = 1048576;
    std::vector<uint8_t> buffer(piece), got;
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStreamFromPointer(buffer.data(), piece, &stream));
    const uint64_t expected[] = {piece, piece, total - 2 * piece};
    for (uint64_t want : expected) {
        // The stream is rewound before each piece so the same 1 MiB buffer is reused. Its position
        // afterwards equals the bytes written, which is 524288 for the last piece even though a
        // full piece was requested.
        ASSERT_EQ(EDS_ERR_OK, EdsSeek(stream, 0, kEdsSeek_Begin));
        ASSERT_EQ(EDS_ERR_OK, EdsDownload(item, piece, stream));
        EdsUInt64 position = 0;
        EdsGetPosition(stream, &position);
        ASSERT_EQ(want, position);
        // Only the bytes actually written are appended.
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<long>(position));
    }
    EXPECT_TRUE(got == content);
    // Nothing is left to read until the transfer is completed.
    EXPECT_EQ(EDS_ERR_OK, EdsSeek(stream, 0, kEdsSeek_Begin));
    // The cursor now sits at the item's end, so a further download fails until the transfer is
    // completed.
    EXPECT_NE(EDS_ERR_OK, EdsDownload(item, piece, stream));
    EXPECT_EQ(EDS_ERR_OK, EdsDownloadComplete(item));
    // After completion the cursor is back at 0, so the buffer holds the first 1 MiB again.
    EXPECT_EQ(EDS_ERR_OK, EdsDownload(item, piece, stream));
    EXPECT_EQ(0, std::memcmp(buffer.data(), content.data(), piece));
    EdsRelease(stream);
    EdsRelease(item);
}

TEST_F(Transfer, DownloadNeverWritesPastTheProgramsBuffer)
{
    Open();
    sim::AddCardFile(id_, "IMG_0100.JPG", std::vector<uint8_t>(5000, 0x5A));
    EdsDirectoryItemRef item = CardItem("IMG_0100.JPG");
    ASSERT_NE(nullptr, item);
    // The stream wraps only the first 4096 bytes. The 16 bytes after them are guard bytes filled
    // with 0xEE.
    std::vector<uint8_t> buffer(4096 + 16, 0xEE);
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStreamFromPointer(buffer.data(), 4096, &stream));
    // A request for 5000 bytes into 4096 bytes of stream fails with EDS_ERR_STREAM_WRITE_ERROR,
    // and the guard bytes must stay untouched.
    EXPECT_EQ(EDS_ERR_STREAM_WRITE_ERROR, EdsDownload(item, 5000, stream));
    for (size_t i = 4096; i < buffer.size(); ++i)
        ASSERT_EQ(0xEE, buffer[i]) << "byte " << i;
    // The failed piece did not move the cursor: the item still starts at 0.
    EXPECT_EQ(EDS_ERR_OK, EdsDownload(item, 4096, stream));
    EdsRelease(stream);
    EdsRelease(item);
}

TEST_F(Transfer, ThumbnailLargerThanTheStreamFails)
{
    Open();
    sim::RecordMovie(id_, 4096);
    EdsDirectoryItemRef movie = CardItem("MVI_0001.MOV");
    ASSERT_NE(nullptr, movie);
    std::vector<uint8_t> buffer(65536);
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStreamFromPointer(buffer.data(), buffer.size(), &stream));

    // A real thumbnail fits and is a JPEG.
    ASSERT_EQ(EDS_ERR_OK, EdsDownloadThumbnail(movie, stream));
    EdsUInt64 length = 0;
    EdsGetPosition(stream, &length);
    EXPECT_GT(length, 100u);
    EXPECT_LT(length, 65536u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(0xFF, buffer[0]);
    EXPECT_EQ(0xD8, buffer[1]);

    sim::Knobs knobs = sim::GetKnobs();
    // 70 KiB is 71680 bytes, more than the 65536-byte stream. The knob takes effect for the next
    // thumbnail call without reopening the session.
    knobs.thumbnailBytes = 70 * 1024;
    sim::SetKnobs(knobs);
    // Rewinding first means the failure comes from the thumbnail's size, not from leftover stream
    // position.
    EXPECT_EQ(EDS_ERR_OK, EdsSeek(stream, 0, kEdsSeek_Begin));
    EXPECT_NE(EDS_ERR_OK, EdsDownloadThumbnail(movie, stream));
    EdsRelease(stream);
    EdsRelease(movie);
}

// ProgressProbe counts every callback. It counts as outside any call made while inside is false or
// on a thread other than the recorded one.
struct ProgressProbe {
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    std::atomic<int> outside{0};
    std::thread::id thread;
    std::vector<EdsUInt32> percents;
    // The cancel flag is ignored, and the callback always returns EDS_ERR_OK.
    static EdsError Report(EdsUInt32 percent, EdsVoid* context, EdsBool*)
    {
        auto* self = static_cast<ProgressProbe*>(context);
        ++self->calls;
        if (!self->inside || std::this_thread::get_id() != self->thread)
            ++self->outside;
        self->percents.push_back(percent);
        return EDS_ERR_OK;
    }
};

TEST_F(Transfer, ProgressIsReportedOnlyInsideTheDownload)
{
    Open();
    sim::AddCardFile(id_, "IMG_0200.JPG", std::vector<uint8_t>(300000, 1));
    EdsDirectoryItemRef item = CardItem("IMG_0200.JPG");
    ASSERT_NE(nullptr, item);
    std::vector<uint8_t> buffer(300000);
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStreamFromPointer(buffer.data(), buffer.size(), &stream));
    ProgressProbe probe;
    // The thread is recorded before the callback is registered, so the very first report already
    // has a thread to compare against.
    probe.thread = std::this_thread::get_id();
    ASSERT_EQ(EDS_ERR_OK, EdsSetProgressCallback(stream, ProgressProbe::Report,
                                                 kEdsProgressOption_Periodically, &probe));
    // inside is raised just before the download and lowered right after it, so any report outside
    // that window is counted.
    probe.inside = true;
    ASSERT_EQ(EDS_ERR_OK, EdsDownload(item, buffer.size(), stream));
    probe.inside = false;
    // The count is snapshotted right after the download. It must not grow while the simulator
    // finishes its remaining work.
    int after = probe.calls;
    ASSERT_TRUE(sim::WaitIdle());
    EXPECT_GT(after, 0);
    EXPECT_EQ(after, probe.calls.load());
    EXPECT_EQ(0, probe.outside.load());
    EXPECT_EQ(100u, probe.percents.back());
    EdsDownloadComplete(item);
    EdsRelease(stream);
    EdsRelease(item);
}

// Decodes a JPEG with libjpeg; false on any error.
bool Decode(const std::vector<uint8_t>& jpeg, int& w, int& h)
{
    // pub must be the first member. libjpeg hands back a pointer to pub, and the cast to Err
    // relies on pub sitting at offset 0.
    struct Err {
        jpeg_error_mgr pub;
        jmp_buf jump;
    } err;
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.pub);
    // libjpeg's default error_exit ends the process. This handler jumps back to the setjmp below
    // instead.
    err.pub.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<Err*>(c->err)->jump, 1); };
    // setjmp returns 0 on the direct call and nonzero after the longjmp, which then cleans up and
    // reports failure.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    // One row buffer is reused for every scanline. Decoding all rows means damage beyond the
    // header also makes Decode return false.
    std::vector<uint8_t> row(static_cast<size_t>(w) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

TEST_F(Transfer, ShotIsARealJpegWhoseExifReadsBack)
{
    Open();
    ObjectSink sink;
    // keep holds the references after the handler returns, so Fetch can still use them.
    // ReleaseKept gives them back afterwards.
    sink.keep = true;
    Shoot(sink, kEdsSaveTo_Host, 1);
    std::vector<uint8_t> jpeg = Fetch(sink.kept.at(0));
    sink.ReleaseKept();

    int w = 0, h = 0;
    ASSERT_TRUE(Decode(jpeg, w, h));
    EXPECT_EQ(1200, w);
    EXPECT_EQ(800, h);

    // The Exif block is the first APP1 segment, right after the start marker.
    ASSERT_GT(jpeg.size(), 4u);
    // Bytes 0 and 1 are the start marker, so byte 3 is the second byte of the first segment's
    // marker.
    EXPECT_EQ(0xE1, jpeg[3]);
    ExifProbe exif(jpeg);
    ASSERT_TRUE(exif.ok);
    // Ascii, Rational, Bytes and the map lookups read entries from the ifd0, exif and maker tables
    // by tag. Masking a value with 0xFFFF keeps the low 16 bits, where these single short values
    // are expected.
    EXPECT_EQ("Canon", exif.Ascii(exif.ifd0, 0x010F));
    EXPECT_EQ("Canon EOS 5D Mark III", exif.Ascii(exif.ifd0, 0x0110));
    EXPECT_EQ(1u, exif.ifd0[0x0112].value & 0xFFFF);
    EXPECT_EQ(3u, exif.ifd0[0x0112].type);
    // Nineteen characters is the length of the Exif date-time text. The same string must also
    // appear in the Exif table, as checked below.
    EXPECT_EQ(19u, exif.Ascii(exif.ifd0, 0x0132).size());
    EXPECT_NEAR(1 / 125.0, exif.Rational(exif.exif, 0x829A), 1e-9);
    EXPECT_NEAR(8.0, exif.Rational(exif.exif, 0x829D), 1e-9);
    EXPECT_EQ(100u, exif.exif[0x8827].value & 0xFFFF);
    EXPECT_EQ(exif.Ascii(exif.ifd0, 0x0132), exif.Ascii(exif.exif, 0x9003));
    ASSERT_TRUE(exif.exif.count(0x9286));
    EXPECT_EQ(7u, exif.exif[0x9286].type);
    // The entry must hold 264 bytes, and every one of them must be zero.
    EXPECT_EQ(264u, exif.exif[0x9286].count);
    std::vector<uint8_t> comment = exif.Bytes(exif.exif, 0x9286);
    EXPECT_EQ(std::vector<uint8_t>(264, 0), comment);

    // Maker note: camera information with the 61-point AF mask, big-endian
    // at bytes 37..44; the centre point is bit 33.
    ASSERT_FALSE(exif.maker.empty());
    std::vector<uint8_t> info = exif.Bytes(exif.maker, 0x000D);
    ASSERT_GT(info.size(), 1000u);
    uint64_t mask = 0;
    // Each step shifts the earlier bytes up by 8, so byte 44 ends in the low 8 bits. Bit 33
    // therefore means byte 40 equals 0x02, the same place and value the later per-body table
    // expects for one body.
    for (int i = 37; i <= 44; ++i)
        mask = mask << 8 | info[static_cast<size_t>(i)];
    EXPECT_EQ(uint64_t(1) << 33, mask);
    EXPECT_EQ("Canon EOS 5D Mark III", exif.Ascii(exif.maker, 0x0006));
    EXPECT_EQ(1u, exif.maker[0x00B4].value & 0xFFFF);

    // exiftool, when installed, reads the same file.
    if (access("/usr/bin/exiftool", X_OK) == 0) {
        // mkstemp replaces the X's and creates the file. The file is unlinked once the tool's
        // output has been read.
        char path[] = "/tmp/calvexa-sim-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(static_cast<ssize_t>(jpeg.size()), write(fd, jpeg.data(), jpeg.size()));
        close(fd);
        std::string cmd = std::string("/usr/bin/exiftool -s3 -Model -ExposureTime -ISO ") + path;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(nullptr, p);
        char out[256] = {};
        // At most 255 bytes are read. The expected text has one line per requested tag, in the
        // order the tags were asked for.
        size_t n = fread(out, 1, sizeof out - 1, p);
        pclose(p);
        unlink(path);
        EXPECT_EQ("Canon EOS 5D Mark III\n1/125\n100\n", std::string(out, n));
    }
}

TEST_F(Transfer, ThumbnailOfAShotIsASmallJpeg)
{
    Open();
    ObjectSink sink;
    // The shot goes to the card so that CardItem can find it as IMG_0001.JPG.
    Shoot(sink, kEdsSaveTo_Camera, 1);
    EdsDirectoryItemRef item = CardItem("IMG_0001.JPG");
    ASSERT_NE(nullptr, item);
    std::vector<uint8_t> buffer(65536);
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsCreateMemoryStreamFromPointer(buffer.data(), buffer.size(), &stream));
    ASSERT_EQ(EDS_ERR_OK, EdsDownloadThumbnail(item, stream));
    EdsUInt64 length = 0;
    EdsGetPosition(stream, &length);
    // Trimming to the thumbnail's length keeps the buffer's trailing zeros away from Decode.
    buffer.resize(length);
    int w = 0, h = 0;
    ASSERT_TRUE(Decode(buffer, w, h));
    EXPECT_EQ(160, w);
    EXPECT_EQ(106, h);
    EdsRelease(stream);
    EdsRelease(item);
}

// Exposure times and the lens's focus position as the file records them:
// times from 0.3 s in tenths (as the body writes them), shorter ones as
// fractions of a second; the focus position in the maker note.
TEST_F(Transfer, ShotRecordsItsExposureTimeAndLensPosition)
{
    Open();
    sim::SetPropertyValue(id_, kEdsPropID_AEMode, 3, false);
    // The live view output is set before any DriveLensEvf command is sent.
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Evf_OutputDevice, 2));
    const struct {
        uint32_t tv;
        uint32_t num, den;
        int lensSteps;  // far steps of 25 before the shot
    } rows[] = {
        {0x38, 10, 10, 0}, {0x3b, 8, 10, 1}, {0x35, 13, 10, 0}, {0x3d, 6, 10, 2}, {0x40, 5, 10, 0},
        {0x43, 4, 10, 0},  {0x45, 3, 10, 0}, {0x48, 1, 4, 1},   {0x70, 1, 125, 0}, {0x30, 20, 10, 0},
    };
    // The lens is expected to start at 500, and each 0x8003 command adds 25. The rows drive 1 + 2
    // + 1 = 4 steps, so the test ends at 600.
    int lens = 500;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tv);
        ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Tv, row.tv));
        for (int i = 0; i < row.lensSteps; ++i) {
            ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_DriveLensEvf, 0x8003));
            lens += 25;
        }
        ObjectSink sink;
        sink.keep = true;
        Shoot(sink, kEdsSaveTo_Host, 1);
        std::vector<uint8_t> jpeg = Fetch(sink.kept.at(0));
        sink.ReleaseKept();
        // The handler is cleared before sink goes out of scope at the end of the iteration.
        EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, nullptr, nullptr);
        ExifProbe exif(jpeg);
        ASSERT_TRUE(exif.ok);
        ASSERT_TRUE(exif.exif.count(0x829A));
        // A rational entry's value is an offset. U32 at that offset gives the numerator and U32 at
        // offset plus 4 gives the denominator; for example, Tv 0x48 must read 1 and 4.
        const uint32_t at = exif.exif[0x829A].value;
        EXPECT_EQ(row.num, exif.U32(at));
        EXPECT_EQ(row.den, exif.U32(at + 4));
        ASSERT_TRUE(exif.maker.count(0x7A00));
        EXPECT_EQ(3u, exif.maker[0x7A00].type);
        EXPECT_EQ(static_cast<uint32_t>(lens), exif.maker[0x7A00].value & 0xFFFF);
    }
    EXPECT_EQ(lens, sim::LensPosition(id_));
}

// The settings the body had at the shot, as the file records them.
TEST_F(Transfer, ShotRecordsTheBodysSettings)
{
    struct Row {
        const char* what;
        uint32_t aeMode, metering, whiteBalance, drive, afMode, pictureStyle, compensation;
        uint16_t program, exifMetering, exposureMode, exifWhiteBalance;  // Exif
        uint16_t makerDrive, makerExposureMode, makerCompensation;       // maker note
        double bias;
    };
    const Row rows[] = {
        {"Av, evaluative, auto", 2, 3, 0, 0, 0, 0x81, 0, 3, 5, 0, 0, 0, 3, 0, 0},
        {"Tv, spot, daylight, AI Servo", 1, 1, 1, 5, 1, 0x82, 0x08, 4, 3, 0, 1, 4, 2, 32, 1},
        {"P, partial, shade, +1/3", 0, 4, 8, 4, 2, 0x85, 0x03, 2, 6, 0, 1, 5, 1, 12, 1 / 3.0},
        {"M, centre-weighted, tungsten", 3, 5, 3, 0x11, 0, 0x21, 0, 1, 2, 1, 1, 0, 4, 0, 0},
        {"Av, -2/3", 2, 3, 0, 0, 0, 0x81, 0xFB, 3, 5, 0, 0, 0, 3, static_cast<uint16_t>(-20), -2 / 3.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Reset discards the previous row's body and restores every knob, so shotDelay has to be
        // set again on each row.
        sim::Reset();
        Open("Canon EOS 7D");
        // The body's state is set directly, without SDK writes, before the shot.
        sim::SetPropertyValue(id_, kEdsPropID_AEMode, row.aeMode, false);
        sim::SetPropertyValue(id_, kEdsPropID_MeteringMode, row.metering, false);
        sim::SetPropertyValue(id_, kEdsPropID_WhiteBalance, row.whiteBalance, false);
        sim::SetPropertyValue(id_, kEdsPropID_DriveMode, row.drive, false);
        sim::SetPropertyValue(id_, kEdsPropID_AFMode, row.afMode, false);
        sim::SetPropertyValue(id_, kEdsPropID_PictureStyle, row.pictureStyle, false);
        sim::SetPropertyValue(id_, kEdsPropID_ExposureCompensation, row.compensation, false);
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(1);
        sim::SetKnobs(knobs);
        ObjectSink sink;
        sink.keep = true;
        // A self-timer drive mode holds the shot back.
        ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &sink));
        ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, kEdsSaveTo_Host));
        EdsCapacity capacity{0x7FFFFFFF, 4096, 1};
        ASSERT_EQ(EDS_ERR_OK, EdsSetCapacity(camera_, capacity));
        ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
        ASSERT_TRUE(sink.WaitFor(1));
        ASSERT_TRUE(sim::WaitIdle());
        std::vector<uint8_t> jpeg = Fetch(sink.kept.at(0));
        sink.ReleaseKept();
        EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, nullptr, nullptr);

        ExifProbe exif(jpeg);
        ASSERT_TRUE(exif.ok);
        EXPECT_EQ(row.program, exif.exif[0x8822].value & 0xFFFF);
        EXPECT_EQ(row.exifMetering, exif.exif[0x9207].value & 0xFFFF);
        EXPECT_EQ(row.exposureMode, exif.exif[0xA402].value & 0xFFFF);
        EXPECT_EQ(row.exifWhiteBalance, exif.exif[0xA403].value & 0xFFFF);
        // The bias is stored in thirds and rounded, so +1/3 becomes 1 and -2/3 becomes -2, which
        // is 0xFFFFFFFE as an unsigned 32-bit value. The numerator is read at the entry's offset.
        EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(std::lround(row.bias * 3))),
                  exif.U32(exif.exif[0x9204].value));

        // The maker note arrays are read as little-endian 16-bit values, and an odd trailing byte
        // is dropped.
        const auto shorts = [&exif](uint16_t tag) {
            std::vector<uint8_t> bytes = exif.Bytes(exif.maker, tag);
            std::vector<uint16_t> values;
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                values.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
            return values;
        };
        const std::vector<uint16_t> settings = shorts(0x0001);
        ASSERT_GT(settings.size(), 20u);
        EXPECT_EQ(row.makerDrive, settings[5]);
        EXPECT_EQ(row.afMode, settings[7]);
        EXPECT_EQ(row.metering, settings[17]);
        EXPECT_EQ(row.makerExposureMode, settings[20]);
        // Only the row with drive 0x11 expects 20 at index 2; every other row expects 0.
        EXPECT_EQ(row.drive == 0x11 ? 20 : 0, settings[2]) << "self-timer";
        const std::vector<uint16_t> shot = shorts(0x0004);
        ASSERT_GT(shot.size(), 14u);
        EXPECT_EQ(row.makerCompensation, shot[6]);
        EXPECT_EQ(row.whiteBalance, shot[7]);
        const std::vector<uint16_t> processing = shorts(0x00A0);
        ASSERT_GT(processing.size(), 10u);
        EXPECT_EQ(row.whiteBalance, processing[8]);
        EXPECT_EQ(row.pictureStyle, processing[10]);
        // The session is closed and the SDK terminated for each row, so the next Open starts after
        // a fresh initialisation. The body is left to the next Reset.
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        camera_ = nullptr;
        EdsTerminateSDK();
    }
}

// Each body is detached after its shot, so Open always finds the new body as the last child of the
// camera list.
TEST_F(Transfer, AfPointsSitWhereEachBodyKeepsThem)
{
    struct Row {
        const char* model;
        uint16_t tag;
        size_t index;
        uint8_t value;
    };
    const Row rows[] = {
        {"Canon EOS 7D", 0x000D, 32, 0x80},        {"Canon EOS 40D", 0x000D, 32, 0x01},
        {"Canon EOS 6D", 0x000D, 37, 0x04},        {"Canon EOS 1000D", 0x000D, 32, 0x01},
        {"Canon EOS REBEL T3i", 0x000D, 33, 0x01}, {"Canon EOS-1D X", 0x000D, 40, 0x02},
        {"Canon EOS 550D", 0x000D, 33, 0x01},      {"Canon EOS 60D", 0x000D, 33, 0x01},
    };
    for (const Row& row : rows) {
        Open(row.model);
        ObjectSink sink;
        sink.keep = true;
        Shoot(sink, kEdsSaveTo_Host, 1);
        std::vector<uint8_t> jpeg = Fetch(sink.kept.at(0));
        sink.ReleaseKept();
        ExifProbe exif(jpeg);
        std::vector<uint8_t> info = exif.Bytes(exif.maker, row.tag);
        ASSERT_GT(info.size(), row.index) << row.model;
        EXPECT_EQ(row.value, info[row.index]) << row.model;
        EXPECT_EQ(row.model, exif.Ascii(exif.ifd0, 0x0110)) << row.model;
        // The handler is cleared before the session closes and before sink goes out of scope.
        EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, nullptr, nullptr);
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        camera_ = nullptr;
        sim::DetachCamera(id_);
    }
}

TEST_F(Transfer, TwentyDKeepsItsAfPointsInTheAfInfoArray)
{
    Open("Canon EOS 20D");
    ObjectSink sink;
    sink.keep = true;
    Shoot(sink, kEdsSaveTo_Host, 1);
    std::vector<uint8_t> jpeg = Fetch(sink.kept.at(0));
    sink.ReleaseKept();
    ExifProbe exif(jpeg);
    std::vector<uint8_t> af = exif.Bytes(exif.maker, 0x0012);
    ASSERT_GE(af.size(), 27u * 2);
    // Element 26 is a little-endian short at bytes 52 and 53, and it must equal 0x10.
    EXPECT_EQ(0x10, af[26 * 2] | af[26 * 2 + 1] << 8);
}

// The pair arrives with the CR2 first. The RAW's first table gives the offset (0x0111) and length
// (0x0117) of an embedded JPEG, which must match the delivered JPEG byte for byte.
TEST_F(Transfer, RawPlusJpegDeliversAPairWithTheJpegInsideTheRaw)
{
    Open();
    // RAW with a large fine JPEG, in the newer bodies' encoding.
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_ImageQuality, 0x00640013));
    ObjectSink sink;
    sink.keep = true;
    Shoot(sink, kEdsSaveTo_Host, 2);
    ASSERT_EQ(2u, sink.items.size());
    EXPECT_EQ("IMG_0001.CR2", sink.items[0].name);
    EXPECT_EQ("IMG_0001.JPG", sink.items[1].name);
    std::vector<uint8_t> raw = Fetch(sink.kept[0]);
    std::vector<uint8_t> jpeg = Fetch(sink.kept[1]);
    sink.ReleaseKept();

    ExifProbe tiff(raw);
    ASSERT_TRUE(tiff.ok);
    EXPECT_EQ("Canon EOS 5D Mark III", tiff.Ascii(tiff.ifd0, 0x0110));
    uint32_t start = tiff.ifd0[0x0111].value, length = tiff.ifd0[0x0117].value;
    // The bounds are checked before inner is built, so the copy never reads past raw.
    ASSERT_LE(static_cast<size_t>(start) + length, raw.size());
    std::vector<uint8_t> inner(raw.begin() + start, raw.begin() + start + length);
    EXPECT_TRUE(inner == jpeg);
    EXPECT_EQ(264u, tiff.exif[0x9286].count);
}

TEST_F(Transfer, JpegFirstKnobHandsOverThePairsJpegBeforeItsRaw)
{
    Open();
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_ImageQuality, 0x00640013));
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = true;
    sim::SetKnobs(knobs);
    ObjectSink sink;
    // No item is kept, so the handler releases both files as they arrive; only their names and
    // order are checked.
    Shoot(sink, kEdsSaveTo_Host, 2);
    ASSERT_EQ(2u, sink.items.size());
    EXPECT_EQ("IMG_0001.JPG", sink.items[0].name);
    EXPECT_EQ("IMG_0001.CR2", sink.items[1].name);
}

TEST_F(Transfer, RawOnlyDeliversOneRawFile)
{
    Open("Canon EOS 20D");
    // The older bodies' encoding of RAW alone.
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_ImageQuality, 0x00240000));
    ObjectSink sink;
    Shoot(sink, kEdsSaveTo_Host, 1);
    ASSERT_TRUE(sim::WaitIdle());
    ASSERT_EQ(1u, sink.items.size());
    EXPECT_EQ("IMG_0001.CR2", sink.items[0].name);
}

TEST_F(Transfer, CardCanBeFormattedAndFilesDeleted)
{
    Open();
    // The two files are added directly to the card, and deletion then goes through the SDK.
    sim::AddCardFile(id_, "IMG_0001.JPG", std::vector<uint8_t>(100, 1));
    sim::AddCardFile(id_, "IMG_0002.JPG", std::vector<uint8_t>(100, 2));
    EdsDirectoryItemRef item = CardItem("IMG_0001.JPG");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(EDS_ERR_OK, EdsDeleteDirectoryItem(item));
    EdsRelease(item);
    EXPECT_EQ(std::vector<std::string>{"IMG_0002.JPG"}, sim::CardFiles(id_));

    EdsBaseRef volume = nullptr;
    ASSERT_EQ(EDS_ERR_OK, EdsGetChildAtIndex(camera_, 0, &volume));
    EdsVolumeInfo info;
    ASSERT_EQ(EDS_ERR_OK, EdsGetVolumeInfo(volume, &info));
    // With files on the card, free space must be below the card's capacity.
    EXPECT_GT(info.maxCapacity, info.freeSpaceInBytes);
    EXPECT_EQ(EDS_ERR_OK, EdsFormatVolume(volume));
    EdsRelease(volume);
    EXPECT_TRUE(sim::CardFiles(id_).empty());
    EXPECT_EQ(1, sim::FormatCount(id_));
}

TEST_F(Transfer, NoCardRefusesShotsForTheCard)
{
    Open();
    // Without a card, writing Camera as the save target is still accepted. The shot itself is what
    // gets refused.
    sim::SetCardPresent(id_, false);
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, kEdsSaveTo_Camera));
    EXPECT_EQ(EDS_ERR_TAKE_PICTURE_NO_CARD_NG, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
    char folder[64];
    EXPECT_NE(EDS_ERR_OK, EdsGetPropertyData(camera_, kEdsPropID_CurrentFolder, 0, sizeof folder, folder));
    // volumes starts at 9, so a result of 0 proves the call wrote it.
    EdsUInt32 volumes = 9;
    EXPECT_EQ(EDS_ERR_OK, EdsGetChildCount(camera_, &volumes));
    EXPECT_EQ(0u, volumes);
}

// The shots folder supplies the files' contents in name order. Both .JPG and .jpg are taken,
// notes.txt is skipped, and the order starts over after the last file.
TEST_F(Transfer, ShotsFolderDeliversItsFilesInNameOrder)
{
    char dir[] = "/tmp/calvexa-shots-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::vector<std::vector<uint8_t>> files = {std::vector<uint8_t>(700, 0xA1), std::vector<uint8_t>(900, 0xB2)};
    const char* names[] = {"b.jpg", "a.JPG"};
    for (int i = 0; i < 2; ++i) {
        std::ofstream out(std::string(dir) + "/" + names[i], std::ios::binary);
        out.write(reinterpret_cast<const char*>(files[static_cast<size_t>(i)].data()),
                  static_cast<std::streamsize>(files[static_cast<size_t>(i)].size()));
    }
    std::ofstream(std::string(dir) + "/notes.txt") << "not a picture";
    // The knob is set before Open, so the session already uses the folder.
    sim::Knobs knobs = sim::GetKnobs();
    knobs.shotsFolder = dir;
    sim::SetKnobs(knobs);
    Open();
    ObjectSink sink;
    sink.keep = true;
    ASSERT_EQ(EDS_ERR_OK, EdsSetObjectEventHandler(camera_, kEdsObjectEvent_All, ObjectSink::Handler, &sink));
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_SaveTo, kEdsSaveTo_Host));
    // The three commands are sent without waiting in between, and WaitFor collects all three items
    // afterwards.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(EDS_ERR_OK, EdsSendCommand(camera_, kEdsCameraCommand_TakePicture, 0));
    ASSERT_TRUE(sink.WaitFor(3));
    ASSERT_TRUE(sim::WaitIdle());
    // "a.JPG" sorts before "b.jpg"; the third shot starts again.
    EXPECT_TRUE(Fetch(sink.kept[0]) == files[1]);
    EXPECT_TRUE(Fetch(sink.kept[1]) == files[0]);
    // The third shot returns a.JPG again. Had notes.txt been in the rotation, it would have been
    // served third.
    EXPECT_TRUE(Fetch(sink.kept[2]) == files[1]);
    sink.ReleaseKept();
    for (const char* n : {"a.JPG", "b.jpg", "notes.txt"})
        unlink((std::string(dir) + "/" + n).c_str());
    rmdir(dir);
}

}  // namespace

namespace {

// The shots folder's file is read once, and again when it changes on disk.
TEST_F(Transfer, ShotsFolderFileIsReadAgainWhenItChanges)
{
    char pattern[] = "/tmp/calvexa_shots_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    const std::string path = folder + "/shot.jpg";
    // Every write truncates, so the file always holds exactly the bytes of one version.
    const auto write = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    sim::Knobs knobs = sim::GetKnobs();
    knobs.shotsFolder = folder;
    sim::SetKnobs(knobs);
    Open();

    // The first two versions are identical, and the second one skips the write, so the file is
    // unchanged on disk. The third has a different size and a different fill byte.
    const std::vector<std::vector<uint8_t>> versions = {
        std::vector<uint8_t>(5000, 0x11), std::vector<uint8_t>(5000, 0x11), std::vector<uint8_t>(7000, 0x22)};
    for (size_t i = 0; i < versions.size(); ++i) {
        SCOPED_TRACE(i);
        if (i != 1)
            write(versions[i]);
        ObjectSink sink;
        sink.keep = true;
        Shoot(sink, kEdsSaveTo_Host, 1);
        ASSERT_EQ(1u, sink.kept.size());
        // Each shot must deliver the file's current contents: the same 5000 bytes twice, then the
        // new 7000 bytes.
        EXPECT_EQ(versions[i], Fetch(sink.kept[0]));
        sink.ReleaseKept();
    }
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

}  // namespace
