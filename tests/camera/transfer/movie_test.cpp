// New movies on the card: the thumbnail written and shown, the movie listed.
#include "transfer_fixture.h"

namespace {

using MovieTest = TransferTest;

TEST_F(MovieTest, MovieGivesAThumbnailFileAndAListEntry)
{
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    const uint64_t movieBytes = 123456;
    // RecordMovie returns the movie's card name. Draining the simulator and then delivering the
    // recorder's queue runs the object callback and the display event it posts.
    const std::string movieName = sim::RecordMovie(body, movieBytes);
    sim::DrainEvents();
    recorder.Deliver();

    // The card's own .THM item is no movie and shows nothing.
    ASSERT_EQ(recorder.displays.size(), 1u);
    // The single display is the thumbnail, written as 0001.THM in the session folder and not named
    // after the movie.
    const DisplayRecord& shown = recorder.displays[0];
    const wxString thumbnailPath = folder + "/0001.THM";
    EXPECT_EQ(shown.errorText, "");
    EXPECT_EQ(shown.exif.m_pathname, thumbnailPath);
    ASSERT_TRUE(shown.hasBuffer);
    EXPECT_EQ(ReadBytes(thumbnailPath), shown.bytes);
    // Only the thumbnail is written to the folder; the movie itself is not downloaded.
    EXPECT_EQ(AllFiles(), wxArrayString(1, "shots/0001.THM"));

    VideoFileInfo movie;
    // The movie is found by its thumbnail's path and carries the card name and size that
    // RecordMovie gave it.
    ASSERT_TRUE(cam.GetVideoFileInfo(movie, thumbnailPath));
    EXPECT_EQ(std::string(movie.m_itemInfo.szFileName), movieName);
    EXPECT_EQ(movie.m_itemInfo.size, movieBytes);
    EXPECT_EQ(movie.m_thumbnailPath, thumbnailPath);
    // MoviePath swaps the thumbnail's extension for MOV, which gives where the movie would be
    // stored.
    EXPECT_EQ(MoviePath(movie.m_thumbnailPath), folder + "/0001.MOV");
    EXPECT_EQ(cam.VideoThumbnailPaths(), wxArrayString(1, thumbnailPath));

    // Lookups are exact.
    VideoFileInfo other;
    // A different case, a trailing space and a missing extension each fail the lookup.
    EXPECT_FALSE(cam.GetVideoFileInfo(other, folder + "/0001.thm"));
    EXPECT_FALSE(cam.GetVideoFileInfo(other, folder + "/0001.THM "));
    EXPECT_FALSE(cam.GetVideoFileInfo(other, folder + "/0001"));
    // Transfers of a movie item are not requested: nothing to complete.
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 0);
    EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 0);
}

TEST_F(MovieTest, UnwritableThumbnailGoesToTheRescueFolderAndItsMovieIsListed)
{
    // A plain file named blocker stands where the session folder's parent should be, so any write
    // below it fails with Not a directory.
    wxFile blocker;
    ASSERT_TRUE(blocker.Create(dir + "/blocker"));
    blocker.Close();
    folder = dir + "/blocker/shots";
    // The host's folder is changed before connecting, so the session uses the blocked path.
    host.Change([this](HostSnapshot& s) { s.directory = folder; });
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    sim::RecordMovie(body, 1000);
    sim::DrainEvents();
    recorder.Deliver();

    // The rescue copy keeps the thumbnail's file name, under the fixture's rescue folder.
    const wxString rescued = rescue + "/0001.THM";
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_EQ(recorder.displays[0].errorText,
              "Error writing file: " + folder + "/0001.THM (Not a directory); picture saved as " + rescued);
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, rescued);
    // The display still carries the bytes, and they match the rescued file.
    EXPECT_TRUE(recorder.displays[0].hasBuffer);
    EXPECT_EQ(ReadBytes(rescued), recorder.displays[0].bytes);
    // The movie will be stored beside its thumbnail.
    EXPECT_EQ(cam.VideoThumbnailPaths(), wxArrayString(1, rescued));
}

// A thumbnail that the rescue folder cannot take either: both reasons, and
// that the movie stays on the card, where Download Movies... cannot reach it.
TEST_F(MovieTest, ThumbnailWrittenNowhereSaysTheMovieStaysOnTheCard)
{
    // Both paths are blocked here: the session folder lies below a file, and a file named Calvexa
    // sits in data. As the expected rescue error, Not a directory, shows, the rescue copy fails
    // too.
    wxFile().Create(dir + "/blocker");
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/data", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFile().Create(dir + "/data/Calvexa");
    folder = dir + "/blocker/shots";
    host.Change([this](HostSnapshot& s) { s.directory = folder; });
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    sim::RecordMovie(body, 1000);
    sim::DrainEvents();
    recorder.Deliver();

    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_EQ(recorder.displays[0].errorText,
              "Error writing file: " + folder + "/0001.THM (Not a directory); the rescue copy failed too: " + rescue +
                  "/0001.THM (Not a directory). The movie stays on the camera's memory card; Download Movies... "
                  "does not offer it.");
    // Nothing was written, so the display has no path and the movie is not listed.
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, "");
    EXPECT_TRUE(cam.VideoThumbnailPaths().empty());
}

TEST_F(MovieTest, ThumbnailThatCannotBeFetchedLeavesNoTrace)
{
    struct Row {
        const char* what;
        const char* failingCall;  // or null
        int thumbnailBytes;       // 0: the body's own
    };
    // Three rows each fail one step of the fetch with an internal error. The fourth row lets the
    // body hand over 65537 bytes, more than the buffer the thumbnail is read into.
    const Row rows[] = {
        {"stream", "EdsCreateMemoryStreamFromPointer", 0},
        {"fetch", "EdsDownloadThumbnail", 0},
        {"length", "EdsGetPosition", 0},
        {"larger than the buffer", nullptr, 65537},
    };
    // One connection serves every row. Each row clears the recorder first and the injected failure
    // last, so nothing carries into the next row.
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    for (const Row& row : rows) {
        recorder.Clear();
        sim::Knobs knobs = sim::GetKnobs();
        knobs.thumbnailBytes = row.thumbnailBytes;
        sim::SetKnobs(knobs);
        if (row.failingCall)
            sim::InjectFailure(row.failingCall, EDS_ERR_INTERNAL_ERROR);
        sim::RecordMovie(body, 1000);
        sim::DrainEvents();
        recorder.Deliver();
        sim::ClearFailures();

        // Any of these failures must leave no display, no list entry and no file.
        EXPECT_TRUE(recorder.displays.empty()) << row.what;
        EXPECT_TRUE(cam.VideoThumbnailPaths().empty()) << row.what;
        EXPECT_TRUE(AllFiles().empty()) << row.what;
    }
}

TEST_F(MovieTest, MoviesAreListedInTheOrderTheyWereRecorded)
{
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    sim::RecordMovie(body, 1000);
    sim::RecordMovie(body, 2000);
    sim::DrainEvents();
    recorder.Deliver();

    wxArrayString expected;
    // The list keeps recording order: the first movie's thumbnail is 0001.THM, the second's is
    // 0002.THM, and the second entry carries the second movie's size of 2000.
    expected.Add(folder + "/0001.THM");
    expected.Add(folder + "/0002.THM");
    EXPECT_EQ(cam.VideoThumbnailPaths(), expected);
    VideoFileInfo second;
    ASSERT_TRUE(cam.GetVideoFileInfo(second, expected[1]));
    EXPECT_EQ(second.m_itemInfo.size, 2000u);
}

}  // namespace
