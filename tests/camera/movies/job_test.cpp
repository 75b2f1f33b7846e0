// The download run against the simulated card: pieces, files, counts, texts,
// cancel, failures and deletion from the card.
#include "movies_fixture.h"

#include "sdk/sim/sim_failures.h"

#include <wx/dir.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

const uint32_t MB = kMoviePieceSize;

TEST_F(MoviesTest, EachSizeArrivesInWholePiecesAndTheRest)
{
    struct Row {
        uint32_t size;
        std::vector<int64_t> pieces;
    };
    const Row rows[] = {
        {0, {}},
        {1, {1}},
        {MB, {MB}},
        {MB + 1, {MB, 1}},
        {2 * MB, {MB, MB}},
        {3 * MB + 77, {MB, MB, MB, 77}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        const wxString thumbnail = Record(row.size);
        ASSERT_FALSE(thumbnail.empty());
        const wxString moviePath = MoviePath(thumbnail);
        sim::ClearCallLog();

        MovieDownloadJob& run = NewJob();
        // Until the movie is whole nothing stands under its name.
        int seenUnderItsName = 0;
        reporter.onProgress = [&](int) { seenUnderItsName += wxFileName::Exists(moviePath) ? 1 : 0; };
        run.DownloadMoviesThread(wxArrayString(1, &thumbnail));
        EXPECT_EQ(seenUnderItsName, 0);

        EXPECT_EQ(PiecesRequested(), row.pieces);
        EXPECT_EQ(run.m_downloadedCount, 1);
        EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 1);
        EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 0);
        ASSERT_TRUE(wxFileName::FileExists(moviePath));
        EXPECT_EQ(wxFileName::GetSize(moviePath), wxULongLong(row.size));
        EXPECT_TRUE(FileBytes(moviePath) == CardBytes(thumbnail)) << "content differs";
        // One movie: the text line keeps the movie's own text, no summary.
        const std::vector<wxString> expected = {"text:Downloading " + NameOf(thumbnail) + "...",
                                                "text:" + NameOf(thumbnail) + " downloaded", "finish:"};
        EXPECT_EQ(reporter.Texts(), expected);
        EXPECT_EQ(sim::LiveReferences(), 1) << "only the session's camera is held";
    }
}

TEST_F(MoviesTest, CompleteCopyOnDiskIsNotReadAgainOtherwiseReplaced)
{
    const wxString thumbnail = Record(MB + 10);
    const wxString moviePath = MoviePath(thumbnail);
    const std::vector<unsigned char> card = CardBytes(thumbnail);

    struct Row {
        const char* what;
        size_t bytesOnDisk;
        bool readsCard;
    };
    const Row rows[] = {
        {"same size", MB + 10, false},
        {"shorter", 100, true},
        {"longer", MB + 11, true},
        {"empty", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<unsigned char> stale(row.bytesOnDisk, 0xAB);
        wxFile file;
        ASSERT_TRUE(file.Create(moviePath, true));
        ASSERT_EQ(file.Write(stale.data(), stale.size()), stale.size());
        file.Close();
        sim::ClearCallLog();

        MovieDownloadJob& run = NewJob();
        EXPECT_EQ(run.DownloadMovieFile(thumbnail),
                  row.readsCard ? MovieOutcome::Downloaded : MovieOutcome::AlreadyDownloaded);
        if (row.readsCard) {
            EXPECT_EQ(run.m_downloadedCount, 1);
            EXPECT_TRUE(FileBytes(moviePath) == card);
        } else {
            EXPECT_EQ(run.m_alreadyDownloadedCount, 1);
            EXPECT_EQ(reporter.lastText, NameOf(thumbnail) + " already downloaded");
            EXPECT_TRUE(FileBytes(moviePath) == stale);
            EXPECT_EQ(sim::CountCalls("EdsGetChildCount"), 0) << "the card is not touched";
            EXPECT_EQ(sim::CountCalls("EdsDownload"), 0);
        }
    }
}

TEST_F(MoviesTest, MissingFromListOrCardCountsAsNotFound)
{
    const wxString thumbnail = Record(5000);
    // Gone from the card since it was recorded.
    {
        VideoFileInfo info;
        ASSERT_TRUE(camera->GetVideoFileInfo(info, thumbnail));
        EdsDirectoryItemRef item = FindMovieOnCard(camera->m_cameraRef, info.m_itemInfo);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(EdsDeleteDirectoryItem(item), EDS_ERR_OK);
        EdsRelease(item);
    }
    const wxString unlisted = dir + "/9999.THM";
    for (const wxString& path : {thumbnail, unlisted, thumbnail.Lower()}) {
        SCOPED_TRACE(path.utf8_string());
        MovieDownloadJob& run = NewJob();
        run.DownloadMoviesThread(wxArrayString(1, &path));
        EXPECT_EQ(run.m_notFoundCount, 1);
        EXPECT_EQ(reporter.reports.back(), "finish:");
        EXPECT_EQ(reporter.lastText, "Movie file not found on memory card");
        EXPECT_FALSE(wxFileName::FileExists(MoviePath(path)));
    }
}

TEST_F(MoviesTest, NoCameraAndNoMoviesEndWithAMessage)
{
    ListReporter report;
    std::atomic<bool> stop{false};
    MovieDownloadJob withoutCamera(nullptr, report, stop);
    withoutCamera.DownloadMoviesThread(wxArrayString(1, "/x/0001.THM"));
    EXPECT_EQ(report.reports, std::vector<wxString>{"finish:No camera!"});

    MovieDownloadJob& run = NewJob();
    run.DownloadMoviesThread(wxArrayString());
    EXPECT_EQ(reporter.reports, std::vector<wxString>{"finish:No movies to download"});
}

TEST_F(MoviesTest, CancelDuringTheSecondOfThree)
{
    const wxString first = Record(MB / 2);
    const wxString second = Record(3 * MB);
    const wxString third = Record(2 * MB);
    sim::ClearCallLog();

    MovieDownloadJob& run = NewJob();
    // The first progress report of the second movie: its first piece is
    // under way and must still run to its end.
    reporter.onProgress = [&](int) {
        if (reporter.lastText == "Downloading " + NameOf(second) + "...")
            cancel = true;
    };
    wxArrayString paths;
    paths.Add(first);
    paths.Add(second);
    paths.Add(third);
    run.DownloadMoviesThread(paths);

    // A cancelled movie leaves nothing of what was written of it; its
    // thumbnail stays, and so does the movie not yet reached: both are still
    // offered.
    EXPECT_EQ(FolderFiles(), FileNames({first, MoviePath(first), second, third}));
    EXPECT_EQ(camera->VideoThumbnailPaths(), paths);
    // The first movie's one piece, then one piece of the second; none of the third.
    EXPECT_EQ(PiecesRequested(), (std::vector<int64_t>{MB / 2, MB}));
    EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 2);

    const std::vector<wxString> texts = {
        "text:Downloading " + NameOf(first) + "...",  "text:" + NameOf(first) + " downloaded",
        "text:Downloading " + NameOf(second) + "...", "text:Download cancelled: " + NameOf(second),
        "text:Downloading " + NameOf(third) + "...",  "text:Download cancelled: " + NameOf(third),
        "text:3 movies, 1 downloaded",                "finish:"};
    EXPECT_EQ(reporter.Texts(), texts);
    // The gauge drops to 0 before each cancelled movie's text.
    for (const wxString& name : {NameOf(second), NameOf(third)}) {
        auto at = std::find(reporter.reports.begin(), reporter.reports.end(), "text:Download cancelled: " + name);
        ASSERT_NE(at, reporter.reports.begin());
        EXPECT_EQ(*(at - 1), "gauge:0") << name;
    }
    EXPECT_EQ(sim::CardFiles(body).size(), 6u) << "nothing deleted from the card";

    // The next run brings both whole, beside their thumbnails.
    MovieDownloadJob& again = NewJob();
    again.DownloadMoviesThread(paths);
    EXPECT_EQ(reporter.lastText, "3 movies, 2 downloaded, 1 already downloaded");
    EXPECT_EQ(FolderFiles(), FileNames({first, MoviePath(first), second, MoviePath(second), third, MoviePath(third)}));
    for (const wxString& thumbnail : {second, third})
        EXPECT_TRUE(FileBytes(MoviePath(thumbnail)) == CardBytes(thumbnail)) << NameOf(thumbnail);
}

// The camera goes while the second of three movies downloads: unplugged, its
// session ended by its shutdown (the dialog's flag), or left attached but
// answering as one pulled off its cable. The movie under way fails, not
// cancelled, and leaves nothing of what was written of it; its thumbnail
// stays, as the third's, which is not tried; the run's summary says why it
// ended. A user's cancel before the camera's going is still a cancel, which
// leaves the same.
TEST_F(MoviesTest, CameraGoneFailsTheMovieUnderWayAndKeepsItsThumbnail)
{
    enum class Gone { Unplugged, SessionEnded, AnswersGone, AfterTheUsersCancel };
    struct Row {
        const char* what;
        Gone gone;
    };
    const Row rows[] = {
        {"unplugged", Gone::Unplugged},
        {"its session ended by its shutdown", Gone::SessionEnded},
        {"left attached, answering as unplugged", Gone::AnswersGone},
        {"unplugged after the user's cancel", Gone::AfterTheUsersCancel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        const wxString first = Record(MB / 2);
        const wxString second = Record(3 * MB);
        const wxString third = Record(2 * MB);
        sim::ClearCallLog();

        std::atomic<bool> sessionEnded{false};
        MovieDownloadJob& run = NewJob();
        run.m_cameraGone = &sessionEnded;
        bool went = false;
        // During the second movie's first piece, which still runs to its end.
        reporter.onProgress = [&](int) {
            if (went || reporter.lastText != "Downloading " + NameOf(second) + "...")
                return;
            went = true;
            switch (row.gone) {
            case Gone::Unplugged:
                sim::DetachCamera(body);
                break;
            case Gone::SessionEnded:
                sessionEnded = true;
                break;
            case Gone::AnswersGone:
                sim::InjectFailure("EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1);
                sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
                break;
            case Gone::AfterTheUsersCancel:
                cancel = true;
                sim::DetachCamera(body);
                break;
            }
        };
        wxArrayString paths;
        paths.Add(first);
        paths.Add(second);
        paths.Add(third);
        run.DownloadMoviesThread(paths);
        sim::ClearFailures();

        const bool cancelled = row.gone == Gone::AfterTheUsersCancel;
        const wxString failed = "Download failed: " + NameOf(second) + " (The connection to the camera was lost)";
        EXPECT_EQ(FolderFiles(), FileNames({first, MoviePath(first), second, third}));
        // The session's list goes with the session, not with the download.
        EXPECT_EQ(camera->VideoThumbnailPaths(), paths);
        // The first movie's piece, the second's first; a second piece of it
        // asked only of a camera that answers as gone. None of the third.
        const bool answered = row.gone == Gone::Unplugged || row.gone == Gone::AnswersGone;
        EXPECT_EQ(PiecesRequested().size(), answered ? 3u : 2u);
        EXPECT_EQ(run.m_downloadedCount, 1);
        // After a cancel the third is looked for on a card that has gone.
        EXPECT_EQ(run.m_notFoundCount, cancelled ? 1 : 0);
        const std::vector<wxString> texts =
            cancelled ? std::vector<wxString>{"text:Downloading " + NameOf(first) + "...",
                                              "text:" + NameOf(first) + " downloaded",
                                              "text:Downloading " + NameOf(second) + "...",
                                              "text:Download cancelled: " + NameOf(second),
                                              "text:Downloading " + NameOf(third) + "...",
                                              "text:Movie file not found on memory card",
                                              "text:3 movies, 1 downloaded, 1 not found on memory card",
                                              "finish:"}
                      : std::vector<wxString>{"text:Downloading " + NameOf(first) + "...",
                                              "text:" + NameOf(first) + " downloaded",
                                              "text:Downloading " + NameOf(second) + "...",
                                              "text:" + failed,
                                              "text:3 movies, 1 downloaded\n" + failed,
                                              "finish:"};
        EXPECT_EQ(reporter.Texts(), texts);
        // The gauge drops to 0 before the second movie's last text.
        auto at = std::find(reporter.reports.begin(), reporter.reports.end(), texts[3]);
        ASSERT_NE(at, reporter.reports.begin());
        EXPECT_EQ(*(at - 1), "gauge:0");
    }
}

// One movie, Download Movie's run: its text line keeps the failure.
TEST_F(MoviesTest, OneMovieLostWithTheCameraSaysSoAndKeepsItsThumbnail)
{
    for (bool atTheStart : {false, true}) {
        SCOPED_TRACE(atTheStart ? "gone before its first piece" : "gone during its first piece");
        Restart();
        const wxString thumbnail = Record(2 * MB);
        std::atomic<bool> sessionEnded{atTheStart};
        MovieDownloadJob& run = NewJob();
        run.m_cameraGone = &sessionEnded;
        reporter.onProgress = [&](int) { sim::DetachCamera(body); };
        run.DownloadMoviesThread(wxArrayString(1, &thumbnail));
        EXPECT_EQ(reporter.lastText, "Download failed: " + NameOf(thumbnail) + " (The connection to the camera was lost)");
        EXPECT_EQ(FolderFiles(), FileNames({thumbnail}));
        EXPECT_EQ(run.m_notFoundCount, 0);
        EXPECT_EQ(reporter.reports.back(), "finish:");
    }
}

TEST_F(MoviesTest, FiveMoviesOfEveryKind)
{
    wxArrayString paths;
    for (int i = 0; i < 5; ++i)
        paths.Add(Record(1000 + i));
    // The third is on disk complete; the fourth has left the card.
    {
        std::vector<unsigned char> copy = CardBytes(paths[2]);
        wxFile file;
        ASSERT_TRUE(file.Create(MoviePath(paths[2]), true));
        ASSERT_EQ(file.Write(copy.data(), copy.size()), copy.size());
    }
    {
        VideoFileInfo info;
        ASSERT_TRUE(camera->GetVideoFileInfo(info, paths[3]));
        EdsDirectoryItemRef item = FindMovieOnCard(camera->m_cameraRef, info.m_itemInfo);
        ASSERT_EQ(EdsDeleteDirectoryItem(item), EDS_ERR_OK);
        EdsRelease(item);
    }
    MovieDownloadJob& run = NewJob();
    reporter.onText = [&](const wxString& text) {
        if (text == "Downloading " + NameOf(paths[4]) + "...")
            cancel = true;
    };
    run.DownloadMoviesThread(paths);

    const std::vector<wxString> tail = {"text:5 movies, 2 downloaded, 1 already downloaded, 1 not found on memory card",
                                        "finish:"};
    const std::vector<wxString> texts = reporter.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(std::vector<wxString>(texts.end() - 2, texts.end()), tail);
    EXPECT_EQ(*(texts.end() - 3), "text:Download cancelled: " + NameOf(paths[4]));
}

// Anything short of a complete, closed file of the item's size ends as
// failed: the file goes, the card keeps the movie even with deletion on.
class FailingFiles : public MovieFiles {
public:
    bool Create(const wxString& path, int& error) override
    {
        if (failCreate == 0)
            return MovieFiles::Create(path, error);
        error = failCreate;
        return false;
    }
    bool Write(const void* data, size_t size, int& error) override
    {
        ++writes;
        if (writes == failWrite) {
            error = ENOSPC;
            return false;
        }
        return MovieFiles::Write(data, size, error);
    }
    bool Close(int& error) override
    {
        const bool closed = MovieFiles::Close(error);
        if (failClose)
            error = EIO;
        return failClose ? false : closed;
    }
    bool FileSize(const wxString& path, uint64_t& size) override
    {
        if (!MovieFiles::FileSize(path, size))
            return false;
        if (shortOnDisk)
            --size;
        return true;
    }

    int failCreate = 0;  // the system's error number Create answers; 0 to create
    int writes = 0;
    int failWrite = 0;
    bool failClose = false;
    bool shortOnDisk = false;
};

TEST_F(MoviesTest, FailureAnywhereDeletesNothingFromTheCard)
{
    struct Row {
        const char* what;
        const char* sdkCall;  // fails from its third call on, or null
        EdsError code;        // what it answers
        int failWrite;
        bool failClose;
        bool shortOnDisk;
        // The text line: "@" stands for the movie's path, "#" for its name.
        const char* text;
    };
    const Row rows[] = {
        // A camera that still answers its name did not answer a call.
        {"third piece", "EdsDownload", EDS_ERR_COMM_DISCONNECTED, 0, false, false,
         "Download failed: # (The camera did not answer, though it is still connected)"},
        {"third piece refused by a camera still there", "EdsDownload", 0x8C, 0, false, false,
         "Download failed: # (Camera error (0x0000008c))"},
        {"seek", "EdsSeek", EDS_ERR_COMM_DISCONNECTED, 0, false, false,
         "Download failed: # (The camera did not answer, though it is still connected)"},
        {"short write", nullptr, 0, 2, false, false, "Error writing file: @ (No space left on device)"},
        {"close", nullptr, 0, 0, true, false, "Error writing file: @ (Input/output error)"},
        {"size on disk", nullptr, 0, 0, false, true,
         "Error writing file: @ (the file holds 3145728 of the movie's 3145729 bytes)"},
    };
    gs_deleteMoviesAfterDownloading = true;
    wxArrayString thumbnails;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxString thumbnail = Record(3 * MB + 1);
        thumbnails.Add(thumbnail);
        const size_t onCard = sim::CardFiles(body).size();
        sim::ClearCallLog();
        if (row.sdkCall)
            sim::InjectFailureAfter(row.sdkCall, row.code, 2);
        FailingFiles files;
        files.failWrite = row.failWrite;
        files.failClose = row.failClose;
        files.shortOnDisk = row.shortOnDisk;

        MovieDownloadJob& run = NewJob();
        run.m_deleteAfterDownloading = true;
        run.m_files = &files;
        EXPECT_EQ(run.DownloadMovieFile(thumbnail), MovieOutcome::Failed);
        sim::ClearFailures();

        EXPECT_EQ(run.m_downloadedCount, 0);
        EXPECT_EQ(sim::CountCalls("EdsDeleteDirectoryItem"), 0);
        EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 0);
        EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 1);
        EXPECT_EQ(sim::CardFiles(body).size(), onCard);
        ASSERT_GE(reporter.reports.size(), 2u);
        EXPECT_EQ(reporter.reports[reporter.reports.size() - 2], "gauge:0");
        wxString text = row.text;
        text.Replace("@", MoviePath(thumbnail));
        text.Replace("#", NameOf(thumbnail));
        EXPECT_EQ(reporter.lastText, text);

        // Nothing of what was written of the movie is left; its thumbnail
        // stays, and the movie, still on the card, is offered again and
        // comes whole.
        EXPECT_EQ(FolderFiles(), FileNames(thumbnails));
        EXPECT_EQ(camera->VideoThumbnailPaths(), thumbnails);
        MovieDownloadJob& again = NewJob();
        EXPECT_EQ(again.DownloadMovieFile(thumbnail), MovieOutcome::Downloaded);
        EXPECT_TRUE(FileBytes(MoviePath(thumbnail)) == CardBytes(thumbnail));
        wxRemoveFile(MoviePath(thumbnail));
    }
}

TEST_F(MoviesTest, DeletionAfterACompleteCopy)
{
    const wxString kept = Record(MB + 1);
    const wxString deleted = Record(MB + 2);
    const wxString refused = Record(MB + 3);

    MovieDownloadJob& run = NewJob();
    run.m_deleteAfterDownloading = true;
    EXPECT_EQ(run.DownloadMovieFile(deleted), MovieOutcome::Downloaded);
    EXPECT_EQ(reporter.lastText, NameOf(deleted) + " downloaded\nand deleted from memory card");

    sim::InjectFailure("EdsDeleteDirectoryItem", EDS_ERR_DEVICE_BUSY);
    EXPECT_EQ(run.DownloadMovieFile(refused), MovieOutcome::Downloaded);
    EXPECT_EQ(reporter.lastText, NameOf(refused) + " downloaded");
    EXPECT_EQ(run.m_downloadedCount, 2);

    run.m_deleteAfterDownloading = false;
    EXPECT_EQ(run.DownloadMovieFile(kept), MovieOutcome::Downloaded);
    EXPECT_EQ(reporter.lastText, NameOf(kept) + " downloaded");

    const std::vector<std::string> card = sim::CardFiles(body);
    EXPECT_EQ(card.size(), 5u) << "three thumbnails and two movies";
    EXPECT_EQ(std::count(card.begin(), card.end(), "MVI_0002.MOV"), 0);
    // A copy whose movie has left the card still counts as downloaded.
    MovieDownloadJob& later = NewJob();
    EXPECT_EQ(later.DownloadMovieFile(deleted), MovieOutcome::AlreadyDownloaded);
}

// A movie whose stream or file could not be made (a folder in its place, a
// full disk, a folder not writable) is not asked of the card; its thumbnail
// stays, and it comes whole once its file can be made.
TEST_F(MoviesTest, NoStreamOrNoFileSkipsTheMovie)
{
    struct Row {
        const char* what;
        const char* failingCall;
        bool blockFile;
        int failCreate;
        const char* text;
    };
    const Row rows[] = {
        {"stream", "EdsCreateMemoryStreamFromPointer", false, 0,
         "Download failed: # (There was not enough memory for the camera's data)"},
        {"progress", "EdsSetProgressCallback", false, 0,
         "Download failed: # (There was not enough memory for the camera's data)"},
        {"file", nullptr, true, 0, "Error writing file: @ (Is a directory)"},
        {"full disk", nullptr, false, ENOSPC, "Error writing file: @ (No space left on device)"},
        {"folder not writable", nullptr, false, EACCES, "Error writing file: @ (Permission denied)"},
    };
    wxArrayString thumbnails;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxString thumbnail = Record(2 * MB);
        thumbnails.Add(thumbnail);
        const wxString name = NameOf(thumbnail);
        if (row.failingCall)
            sim::InjectFailure(row.failingCall, EDS_ERR_MEM_ALLOC_FAILED);
        if (row.blockFile) {
            ASSERT_TRUE(wxFileName::Mkdir(MoviePath(thumbnail)));
        }
        FailingFiles files;
        files.failCreate = row.failCreate;
        sim::ClearCallLog();
        MovieDownloadJob& run = NewJob();
        run.m_files = &files;
        run.DownloadMoviesThread(wxArrayString(1, &thumbnail));
        EXPECT_EQ(run.m_downloadedCount + run.m_alreadyDownloadedCount + run.m_notFoundCount, 0);
        EXPECT_EQ(sim::CountCalls("EdsDownload"), 0);
        wxString text = row.text;
        text.Replace("@", MoviePath(thumbnail));
        text.Replace("#", name);
        EXPECT_EQ(reporter.lastText, text);
        // What was in the movie's place is not the program's to remove.
        EXPECT_EQ(wxFileName::DirExists(MoviePath(thumbnail)), row.blockFile);
        if (row.blockFile)
            wxFileName::Rmdir(MoviePath(thumbnail));
        sim::ClearFailures();
        // No movie came: nothing of it is left but its thumbnail, and it is
        // still offered.
        EXPECT_EQ(FolderFiles(), FileNames(thumbnails));
        EXPECT_EQ(camera->VideoThumbnailPaths(), thumbnails);
        MovieDownloadJob& again = NewJob();
        EXPECT_EQ(again.DownloadMovieFile(thumbnail), MovieOutcome::Downloaded);
        EXPECT_TRUE(FileBytes(MoviePath(thumbnail)) == CardBytes(thumbnail));
        wxRemoveFile(MoviePath(thumbnail));
    }
}

// The disk's own files give the system's reason for each step that fails: a
// disk that takes no more bytes while writing (a file size limit stands for
// a full one), a folder where the file should be, a folder that is not
// there. The movie is written under a name of its own, and has its name only
// once named: a file left unnamed goes.
TEST(MovieFilesOnDisk, EachFailedStepGivesTheSystemsReason)
{
    const wxString folder = MakeTempFolder("calvexa-movie-files");
    const wxString movie = folder + "/MVI_0001.MOV";
    const std::vector<unsigned char> piece(4096, 0x5A);
    wxArrayString left;
    {
        MovieFiles files;
        int error = 0;
        ASSERT_TRUE(files.Create(movie, error));
        EXPECT_FALSE(files.Unnamed().empty());
        EXPECT_NE(files.Unnamed(), movie);
        EXPECT_FALSE(wxFileName::Exists(movie));
        // A file may grow no further than one piece: the next write is refused.
        struct rlimit kept;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
        void (*const keptSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = kept;
        limit.rlim_cur = piece.size();
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const bool first = files.Write(piece.data(), piece.size(), error);
        const bool second = files.Write(piece.data(), piece.size(), error);
        setrlimit(RLIMIT_FSIZE, &kept);
        std::signal(SIGXFSZ, keptSignal);
        EXPECT_TRUE(first);
        EXPECT_FALSE(second);
        EXPECT_EQ(error, EFBIG);
        files.Discard();
        wxDir::GetAllFiles(folder, &left);
        EXPECT_TRUE(left.empty()) << left.size();

        // Complete, it is named in the movie's place.
        ASSERT_TRUE(files.Create(movie, error));
        ASSERT_TRUE(files.Write(piece.data(), piece.size(), error));
        ASSERT_TRUE(files.Close(error));
        ASSERT_TRUE(files.Name(movie, error));
        EXPECT_TRUE(files.Unnamed().empty());
        uint64_t size = 0;
        EXPECT_TRUE(files.FileSize(movie, size));
        EXPECT_EQ(size, piece.size());
        files.Discard();
        EXPECT_TRUE(wxFileName::FileExists(movie)) << "a named movie is no longer the files' to remove";
        wxRemoveFile(movie);

        // Unnamed when its download stops, it goes with the files.
        ASSERT_TRUE(files.Create(movie, error));
        ASSERT_TRUE(files.Write(piece.data(), piece.size(), error));
    }
    left.clear();
    wxDir::GetAllFiles(folder, &left);
    EXPECT_TRUE(left.empty()) << left.size();

    MovieFiles files;
    int error = 0;
    EXPECT_FALSE(files.Create(folder, error));
    EXPECT_EQ(error, EISDIR);
    error = 0;
    EXPECT_FALSE(files.Create(folder + "/missing/MVI_0001.MOV", error));
    EXPECT_EQ(error, ENOENT);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
