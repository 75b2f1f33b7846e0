// The window-free decisions of the object callback, the movie list's lookup
// and the display event's ownership of its bytes.
#include "camera/camera_transfer.h"
#include "camera/display_image_event.h"
#include "camera/video_file_info.h"
#include "transfer_fixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstring>
#include <ostream>

namespace {

TEST(TransferRules, KindFollowsTheNameAndThePreviousOne)
{
    struct Row {
        const char* name;
        const char* previous;
        CCamera::ImageType kind;
    };
    // CR2 in any case gives a raw kind, and any other extension, TIF included, gives a JPG kind. A
    // kind is PAIRED when the previous name matches, compared with case: img_0007.cr2 after
    // IMG_0007.JPG stays NUMBERED, and so does IMG_0008 after IMG_0007.
    const Row rows[] = {
        {"IMG_0007.CR2", "", CCamera::CR2_NUMBERED},
        {"IMG_0007.JPG", "IMG_0007.CR2", CCamera::JPG_PAIRED},
        {"IMG_0007.JPG", "", CCamera::JPG_NUMBERED},
        {"IMG_0007.CR2", "IMG_0007.JPG", CCamera::CR2_PAIRED},
        {"IMG_0008.JPG", "IMG_0007.CR2", CCamera::JPG_NUMBERED},
        // Raw ignores case; pairing does not.
        {"img_0007.cr2", "IMG_0007.JPG", CCamera::CR2_NUMBERED},
        {"IMG_0007.Cr2", "", CCamera::CR2_NUMBERED},
        {"IMG_0007.TIF", "", CCamera::JPG_NUMBERED},
        // Shorter names compare whole.
        {"A.JPG", "A.JPG", CCamera::JPG_PAIRED},
        {"A.JPG", "A.JPGX", CCamera::JPG_NUMBERED},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TransferImageKind(row.name, row.previous), row.kind)
            << row.name << " after " << row.previous;
}

// The file a RAW+JPEG pair still owes, named from the one that came.
TEST(TransferRules, OtherFileOfAPairHasTheStemAndTheOtherKind)
{
    // The stem is kept as given, and the other kind's extension is upper case in each row: a
    // lower-case cr2 gives JPG, and a non-raw name such as TIF gives CR2.
    const char* const rows[][2] = {
        {"IMG_0007.CR2", "IMG_0007.JPG"},
        {"IMG_0007.JPG", "IMG_0007.CR2"},
        {"_MG_0042.cr2", "_MG_0042.JPG"},
        {"IMG_0007.TIF", "IMG_0007.CR2"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(OtherFileOfPair(row[0]), row[1]) << row[0];
}

TEST(TransferRules, OnlyTheRawHalfTheUserKeepsOnTheCardIsIgnored)
{
    struct Row {
        const char* name;
        int storeImage;
        bool onlyJpeg;
        bool rawPlusJpeg;
        bool ignored;
    };
    // Only the first row is ignored: an upper-case .CR2 with a stem, storeImage 3 and both flags
    // set. A lower-case cr2, a bare .CR2, storeImage 1 or either flag turned off keeps the file.
    const Row rows[] = {
        {"IMG_0001.CR2", 3, true, true, true},
        {"IMG_0001.JPG", 3, true, true, false},
        {"IMG_0001.cr2", 3, true, true, false},
        {".CR2", 3, true, true, false},
        {"IMG_0001.CR2", 1, true, true, false},
        {"IMG_0001.CR2", 3, false, true, false},
        {"IMG_0001.CR2", 3, true, false, false},
    };
    for (const Row& row : rows) {
        // A fresh snapshot for each row, with just these three fields changed.
        HostSnapshot host;
        host.storeImage = row.storeImage;
        host.enableOnlyDownloadJpegToPC = row.onlyJpeg;
        host.rawPlusJpeg = row.rawPlusJpeg;
        EXPECT_EQ(IgnoreImage(host, row.name), row.ignored)
            << row.name << " store " << row.storeImage << " onlyJpeg " << row.onlyJpeg << " raw+jpeg "
            << row.rawPlusJpeg;
    }
}

TEST(TransferRules, MovieNamesAndCardOnlySaving)
{
    // A movie name needs a stem and an upper-case .MOV; .mov and .THM do not count.
    EXPECT_TRUE(IsMovieFileName("MVI_0001.MOV"));
    EXPECT_FALSE(IsMovieFileName(".MOV"));
    EXPECT_FALSE(IsMovieFileName("MVI_0001.mov"));
    EXPECT_FALSE(IsMovieFileName("MVI_0001.THM"));

    HostSnapshot host;
    host.storeImage = 2;
    // storeImage 2 counts as card-only saving only while a camera is connected; storeImage 3 does
    // not count.
    EXPECT_FALSE(SaveToCameraOnly(host));  // no camera
    host.cameraConnected = true;
    EXPECT_TRUE(SaveToCameraOnly(host));
    host.storeImage = 3;
    EXPECT_FALSE(SaveToCameraOnly(host));
}

TEST(TransferRules, BodiesThatAnnounceCardItems)
{
    struct Row {
        const char* product;
        bool announces;
    };
    // Every body listed announces card items except the 5D and the 20D.
    const Row rows[] = {
        {"Canon EOS 5D Mark III", true}, {"Canon EOS 7D", true},    {"Canon EOS 1100D", true},
        {"Canon EOS-1D X", true},        {"Canon EOS 40D", true},   {"Canon EOS 450D", true},
        {"Canon EOS 1000D", true},       {"Canon EOS 30D", true},   {"Canon EOS 400D", true},
        // Saving to the card only, these hand the computer the file as well.
        {"Canon EOS 5D", false},         {"Canon EOS 20D", false},
    };
    for (const Row& row : rows) {
        // The camera is built without a host and never connected; SetModelFlags, from the product
        // name alone, decides the answer.
        CCamera camera(nullptr);
        camera.SetModelFlags(row.product);
        EXPECT_EQ(AnnouncesCardItems(camera), row.announces) << row.product;
    }
}

// Builds one list entry; strncpy copies at most one byte less than the name field holds.
VideoFileInfo Movie(const char* name, const wxString& thumbnail, uint32_t size)
{
    VideoFileInfo info;
    std::strncpy(info.m_itemInfo.szFileName, name, sizeof info.m_itemInfo.szFileName - 1);
    info.m_itemInfo.size = size;
    info.m_thumbnailPath = thumbnail;
    return info;
}

TEST(MovieList, LookupIsExactAndAnswersTheFirstMatch)
{
    // The first and third entries share a thumbnail path, so the lookup must return the first one,
    // with size 10 and not 30.
    VideoFileInfoArray list;
    list.Add(Movie("MVI_0001.MOV", "/p/0001.THM", 10));
    list.Add(Movie("MVI_0002.MOV", "/p/0002.THM", 20));
    list.Add(Movie("MVI_0003.MOV", "/p/0001.THM", 30));

    VideoFileInfo found;
    ASSERT_TRUE(FindVideoFileInfo(list, "/p/0001.THM", found));
    EXPECT_EQ(found.m_itemInfo.size, 10u);
    EXPECT_STREQ(found.m_itemInfo.szFileName, "MVI_0001.MOV");
    EXPECT_EQ(found.m_thumbnailPath, "/p/0001.THM");
    // A different case, a shortened path and an empty list each fail.
    EXPECT_FALSE(FindVideoFileInfo(list, "/p/0001.thm", found));
    EXPECT_FALSE(FindVideoFileInfo(list, "/p/0001.TH", found));
    EXPECT_FALSE(FindVideoFileInfo(VideoFileInfoArray(), "/p/0001.THM", found));
}

TEST(MovieList, MoviePathReplacesTheLastThreeCharacters)
{
    struct Row {
        const char* thumbnail;
        const char* movie;
    };
    // The last three characters become MOV whatever their case. A path shorter than three
    // characters, such as ab, becomes just MOV.
    const Row rows[] = {
        {"/p/MVI_0042.THM", "/p/MVI_0042.MOV"},
        {"/p/mvi_0042.thm", "/p/mvi_0042.MOV"},
        {"/p/my movies/0001.THM", "/p/my movies/0001.MOV"},
        {"ab", "MOV"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoviePath(row.thumbnail), row.movie) << row.thumbnail;
}

TEST(DisplayImageEvent, CopiesTheBytesOnceAndSharesThemWithClones)
{
    unsigned char bytes[] = {1, 2, 3, 4};
    Exif record;
    record.m_pathname = "/p/0001.JPG";
    CDisplayImageEvent event(bytes, sizeof bytes, record, "text");
    // Changing the caller's array after construction leaves the event's buffer as it was, which
    // shows the constructor copied the bytes.
    bytes[0] = 9;
    ASSERT_NE(event.m_buffer, nullptr);
    EXPECT_EQ(*event.m_buffer, (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(event.GetEventType(), WM_DISPLAY_IMAGE);
    EXPECT_EQ(event.GetId(), 0);
    event.SetInt(7);
    event.m_cameraGone = true;

    // Clone shares the same buffer pointer instead of copying the bytes again. It also carries the
    // size, record, text, int and m_cameraGone.
    std::unique_ptr<wxEvent> clone(event.Clone());
    const CDisplayImageEvent* copy = dynamic_cast<CDisplayImageEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_buffer, event.m_buffer);
    EXPECT_EQ(copy->m_size, 4u);
    EXPECT_EQ(copy->m_exif.m_pathname, "/p/0001.JPG");
    EXPECT_EQ(copy->m_errorText, "text");
    EXPECT_EQ(copy->GetInt(), 7);
    EXPECT_TRUE(copy->m_cameraGone);
    EXPECT_EQ(copy->GetEventType(), WM_DISPLAY_IMAGE);
}

TEST(DisplayImageEvent, NoBytesMeansNoBuffer)
{
    const unsigned char byte = 1;
    // A null pointer gives no buffer but keeps the stated size of 12. A zero size gives no buffer
    // even with a valid pointer.
    EXPECT_EQ(CDisplayImageEvent(nullptr, 12, Exif(), "").m_buffer, nullptr);
    EXPECT_EQ(CDisplayImageEvent(nullptr, 12, Exif(), "").m_size, 12u);
    EXPECT_EQ(CDisplayImageEvent(&byte, 0, Exif(), "").m_buffer, nullptr);
}

TEST(DisplayImageEvent, BytesLiveWithTheLastHolder)
{
    const unsigned char bytes[] = {1, 2, 3};
    std::weak_ptr<const std::vector<unsigned char>> watch;

    // Never delivered: the queue's owner goes first.
    {
        // An event that is queued but never processed is freed with its receiver, and its bytes
        // with it.
        wxEvtHandler receiver;
        CDisplayImageEvent* event = new CDisplayImageEvent(bytes, sizeof bytes, Exif(), "");
        watch = event->m_buffer;
        wxQueueEvent(&receiver, event);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());

    // Delivered: a handler that keeps the buffer keeps the bytes, after the
    // event and its clones are gone.
    std::shared_ptr<const std::vector<unsigned char>> kept;
    {
        wxEvtHandler receiver;
        // AddPendingEvent queues a clone, so the handler sees the clone. The buffer the handler
        // keeps outlives the event, the clone and the receiver until kept is reset.
        receiver.Bind(WM_DISPLAY_IMAGE, [&](wxCommandEvent& e) {
            kept = static_cast<CDisplayImageEvent&>(e).m_buffer;
        });
        CDisplayImageEvent event(bytes, sizeof bytes, Exif(), "");
        watch = event.m_buffer;
        receiver.AddPendingEvent(event);
        receiver.ProcessPendingEvents();
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, (std::vector<unsigned char>{1, 2, 3}));
    kept.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
