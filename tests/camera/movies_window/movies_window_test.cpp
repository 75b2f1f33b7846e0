// The movie commands of the main window with the download dialog and its
// worker running against the simulated camera.
#include "movies_window_fixture.h"

#include "app/preferences.h"
#include "camera/movie_download.h"
#include "common/movie_card.h"
#include "imaging/safe_save.h"
#include "sdk/sim/sim_failures.h"

#include <wx/file.h>

#include <sys/resource.h>

#include <csignal>

namespace {

const uint32_t MB = kMoviePieceSize;

wxString NameOf(const wxString& thumbnailPath)
{
    return wxFileName(MoviePath(thumbnailPath)).GetFullName();
}

// The movie is written exactly where the image list looks for it.
TEST(MovieNameTest, SameAsTheImageListExpects)
{
    for (const char* thumbnail : {"/d/0001.THM", "/d/mvi_0042.thm", "/d/a b/Shot.Thm", "/d/x.THM.THM"}) {
        const CEosImage image(thumbnail, Exif());
        ASSERT_TRUE(image.IsVideoThumbnail()) << thumbnail;
        EXPECT_EQ(MoviePath(thumbnail), image.MoviePathname()) << thumbnail;
    }
}

TEST_F(MoviesWindowTest, DownloadMoviesShowsProgressAndLeavesTheFiles)
{
    frame->Show();
    const wxString first = Record(4 * MB);
    const wxString second = Record(MB + 1);
    // Slow pieces, so that the dialog is seen at work: the first movie is
    // under way for most of a second, which a busy machine's event loop still
    // catches (slower still when the screen is being photographed).
    sim::SetDelay("EdsDownload", std::chrono::milliseconds(getenv("CALVEXA_SCREENSHOTS") ? 800 : 250));

    std::vector<int> gaugeSeen;
    driver.act = [&](CDownloadMovieDlg& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Download Movies");
        EXPECT_EQ(dialog.m_cancelButton->GetLabel(), "Cancel");
        EXPECT_TRUE(RunEventsUntil([&] {
            return dialog.m_progressGauge->GetValue() > 1 &&
                   dialog.m_messageText->GetLabel() == "Downloading " + NameOf(first) + "...";
        }));
        gaugeSeen.push_back(dialog.m_progressGauge->GetValue());
        Screenshot("movies-progress");
        EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
        EXPECT_EQ(dialog.m_messageText->GetLabel(), "2 movies, 2 downloaded");
        EXPECT_EQ(dialog.m_cancelButton->GetLabel(), "Close");
        Screenshot("movies-finished");
        Click(dialog);
    };
    Command(ID_MENU_DOWNLOAD_MOVIES);

    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_EQ(driver.lastResult, wxID_OK);
    ASSERT_EQ(gaugeSeen.size(), 1u);
    EXPECT_GT(gaugeSeen[0], 1);
    EXPECT_EQ(wxFileName::GetSize(MoviePath(first)), wxULongLong(4 * MB));
    EXPECT_EQ(wxFileName::GetSize(MoviePath(second)), wxULongLong(MB + 1));
    // Where the image list looks for them.
    EXPECT_EQ(frame->m_images[0].MoviePathname(), MoviePath(first));
    EXPECT_TRUE(driver.boxes.empty());
}

TEST_F(MoviesWindowTest, CancelDuringTheSecondOfThreeEndsWithCancel)
{
    const wxString first = Record(MB / 2);
    const wxString second = Record(3 * MB);
    const wxString third = Record(2 * MB);
    sim::SetDelay("EdsDownload", kSlowPiece);

    driver.act = [&](CDownloadMovieDlg& dialog) {
        EXPECT_TRUE(RunEventsUntil(
            [&] { return dialog.m_messageText->GetLabel() == "Downloading " + NameOf(second) + "..."; }));
        Click(dialog);
        // A second click and the close box change nothing more. No events
        // run before the checks: the worker's end reaches the dialog only
        // through its queue, and on a busy machine it could come in between.
        Click(dialog);
        dialog.Close();
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_TRUE(dialog.m_cancelRequested);
        EXPECT_FALSE(dialog.m_finished);
        EXPECT_EQ(dialog.m_cancelButton->GetLabel(), "Cancel");

        EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
        EXPECT_EQ(dialog.m_messageText->GetLabel(), "3 movies, 1 downloaded");
        EXPECT_EQ(dialog.m_progressGauge->GetValue(), 0);
        EXPECT_EQ(dialog.m_cancelButton->GetLabel(), "Close");
        Click(dialog);
    };
    Command(ID_MENU_DOWNLOAD_MOVIES);

    EXPECT_EQ(driver.lastResult, wxID_CANCEL);
    EXPECT_TRUE(wxFileName::FileExists(MoviePath(first)));
    EXPECT_FALSE(wxFileName::FileExists(MoviePath(second)));
    EXPECT_FALSE(wxFileName::FileExists(MoviePath(third)));
}

// A movie download that ends without its movie while the camera stays: the
// user's Cancel, the dialog's close box (which is the same), a transfer step
// the camera refuses (0x8C), a movie file that could not be made (a folder in
// its place) or written whole (a disk that takes no more: a file size limit
// stands for a full one). The dialog says which; nothing of what was written
// of the movie is left, its thumbnail stays in the folder, in the image list
// and on display, and the movie stays on offer: Download Movie on its
// thumbnail then brings it whole. Download Movies meets the end at its first
// movie (a Cancel there reaches the second too) or at its second.
TEST_F(MoviesWindowTest, AMovieThatDidNotComeStaysOnOfferWithTheCameraThere)
{
    enum class End { Cancel, CloseBox, Refused, NoFile, DiskFull };
    struct Row {
        const char* what;
        int command;
        End end;
        int target;  // the movie the end meets: 0 the first recorded, 1 the second
        // The dialog's last line; %s is the target's name, %p its path.
        const char* text;
        bool otherDownloaded;  // the other movie came in the same run
    };
    const Row rows[] = {
        {"Download Movie, Cancel", ID_MENU_DOWNLOAD_MOVIE, End::Cancel, 0, "Download cancelled: %s", false},
        {"Download Movie, the close box", ID_MENU_DOWNLOAD_MOVIE, End::CloseBox, 0, "Download cancelled: %s", false},
        {"Download Movie, a piece refused", ID_MENU_DOWNLOAD_MOVIE, End::Refused, 1,
         "Download failed: %s (Camera error (0x0000008c))", false},
        {"Download Movie, no file", ID_MENU_DOWNLOAD_MOVIE, End::NoFile, 0, "Error writing file: %p (Is a directory)",
         false},
        {"Download Movie, disk full", ID_MENU_DOWNLOAD_MOVIE, End::DiskFull, 1,
         "Error writing file: %p (File too large)", false},
        {"Download Movies, Cancel at the first", ID_MENU_DOWNLOAD_MOVIES, End::Cancel, 0, "2 movies, 0 downloaded",
         false},
        {"Download Movies, Cancel at the second", ID_MENU_DOWNLOAD_MOVIES, End::Cancel, 1, "2 movies, 1 downloaded",
         true},
        {"Download Movies, the first refused", ID_MENU_DOWNLOAD_MOVIES, End::Refused, 0, "2 movies, 1 downloaded",
         true},
        {"Download Movies, the second refused", ID_MENU_DOWNLOAD_MOVIES, End::Refused, 1, "2 movies, 1 downloaded",
         true},
        {"Download Movies, no file for the first", ID_MENU_DOWNLOAD_MOVIES, End::NoFile, 0, "2 movies, 1 downloaded",
         true},
        {"Download Movies, disk full at the second", ID_MENU_DOWNLOAD_MOVIES, End::DiskFull, 1,
         "2 movies, 1 downloaded", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        frame->Show();
        // The target has four pieces: a Cancel seen at its first is in time
        // even where the window's events run late (kSlowPiece). The other has
        // one.
        wxString recorded[2];
        for (int i = 0; i < 2; ++i)
            recorded[i] = Record(i == row.target ? 4 * MB : MB);
        const wxString target = recorded[row.target];
        const wxString other = recorded[1 - row.target];
        const wxArrayString listed(2, recorded);
        frame->DisplayImage(row.target);
        ASSERT_EQ(frame->m_currentImage, row.target);
        CCamera* const connected = frame->m_camera;

        // Pieces asked before the target's second: the other movie's one
        // comes first only in Download Movies.
        const int before = row.command == ID_MENU_DOWNLOAD_MOVIES && row.target == 1 ? 2 : 1;
        struct rlimit keptLimit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &keptLimit), 0);
        void (*keptSignal)(int) = SIG_DFL;
        switch (row.end) {
        case End::Cancel:
        case End::CloseBox:
            sim::SetDelay("EdsDownload", kSlowPiece);
            break;
        case End::Refused:
            sim::InjectFailureAfter("EdsDownload", 0x8C, before);
            break;
        case End::NoFile:
            ASSERT_TRUE(wxFileName::Mkdir(MoviePath(target)));
            break;
        case End::DiskFull: {
            // Room for the other movie, not for the target; a write beyond
            // it is refused instead of ending the process.
            keptSignal = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = keptLimit;
            limit.rlim_cur = 2 * MB;
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            break;
        }
        }

        wxString last;
        driver.act = [&](CDownloadMovieDlg& dialog) {
            if (row.end == End::Cancel || row.end == End::CloseBox) {
                EXPECT_TRUE(RunEventsUntil(
                    [&] { return dialog.m_messageText->GetLabel() == "Downloading " + NameOf(target) + "..."; }));
                if (row.end == End::Cancel)
                    Click(dialog);
                else
                    dialog.Close();
            }
            EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
            last = dialog.m_messageText->GetLabel();
            Screenshot(wxString("movie-not-come-") + row.what);
            Click(dialog);
        };
        Command(row.command);
        if (row.end == End::DiskFull) {
            setrlimit(RLIMIT_FSIZE, &keptLimit);
            std::signal(SIGXFSZ, keptSignal);
        }
        sim::SetDelay("EdsDownload", std::chrono::milliseconds(0));
        sim::ClearFailures();
        if (row.end == End::NoFile)
            wxFileName::Rmdir(MoviePath(target));
        Settle();

        wxString text(row.text);
        text.Replace("%s", NameOf(target));
        text.Replace("%p", MoviePath(target));
        EXPECT_EQ(last, text);
        const bool cancelled = row.end == End::Cancel || row.end == End::CloseBox;
        EXPECT_EQ(driver.lastResult, cancelled ? wxID_CANCEL : wxID_OK);
        EXPECT_EQ(frame->m_camera, connected);
        // Of the target only its thumbnail is in the folder.
        std::vector<wxString> inFolder = {target, other};
        if (row.otherDownloaded)
            inFolder.push_back(MoviePath(other));
        EXPECT_EQ(FolderFileNames(wxPathOnly(target)), FileNames(inFolder));
        // Both thumbnails stay listed and on offer, the target's on display.
        EXPECT_EQ(ImagePaths(), listed);
        EXPECT_EQ(frame->m_currentImage, row.target);
        EXPECT_EQ(frame->m_displayExif.m_pathname, target);
        EXPECT_EQ(frame->m_camera->VideoThumbnailPaths(), listed);
        EXPECT_TRUE(DownloadMoviesEnabled());
        EXPECT_TRUE(driver.boxes.empty());

        // Download Movie on the thumbnail brings the whole movie beside it.
        driver.act = [&](CDownloadMovieDlg& dialog) {
            EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
            last = dialog.m_messageText->GetLabel();
            Click(dialog);
        };
        Command(ID_MENU_DOWNLOAD_MOVIE);
        EXPECT_EQ(last, NameOf(target) + " downloaded");
        EXPECT_TRUE(MovieFileBytes(MoviePath(target)) == MovieCardBytes(*frame->m_camera, target))
            << "the movie is not whole";
        EXPECT_EQ(Status(), "Movie downloaded: " + MoviePath(target) + " (4096KB)");
    }
}

// A movie download cancelled, then failed once with the camera there, then
// tried a third time, by Download Movie on its thumbnail or by Download
// Movies: each end is said, no piece of the movie is left, its thumbnail
// stays in the folder and on offer, and the third brings the whole movie
// beside it.
TEST_F(MoviesWindowTest, ACancelledThenFailedMovieComesWholeTheThirdTime)
{
    for (const int command : {ID_MENU_DOWNLOAD_MOVIE, ID_MENU_DOWNLOAD_MOVIES}) {
        SCOPED_TRACE(command == ID_MENU_DOWNLOAD_MOVIE ? "Download Movie" : "Download Movies");
        Restart();
        frame->Show();
        const wxString thumbnail = Record(4 * MB);
        frame->DisplayImage(0);
        const wxString name = NameOf(thumbnail);
        const int dialogsBefore = driver.dialogsRun;

        enum class Attempt { Cancelled, Failed, Whole };
        for (const Attempt attempt : {Attempt::Cancelled, Attempt::Failed, Attempt::Whole}) {
            SCOPED_TRACE(int(attempt));
            if (attempt == Attempt::Cancelled)
                sim::SetDelay("EdsDownload", kSlowPiece);
            if (attempt == Attempt::Failed)
                sim::InjectFailureAfter("EdsDownload", 0x8C, 2);
            wxString last;
            driver.act = [&](CDownloadMovieDlg& dialog) {
                if (attempt == Attempt::Cancelled) {
                    EXPECT_TRUE(RunEventsUntil(
                        [&] { return dialog.m_messageText->GetLabel() == "Downloading " + name + "..."; }));
                    Click(dialog);
                }
                EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
                last = dialog.m_messageText->GetLabel();
                Click(dialog);
            };
            EXPECT_TRUE(DownloadMoviesEnabled());
            Command(command);
            sim::SetDelay("EdsDownload", std::chrono::milliseconds(0));
            sim::ClearFailures();
            Settle();

            EXPECT_EQ(driver.dialogsRun, dialogsBefore + int(attempt) + 1);
            EXPECT_TRUE(driver.boxes.empty());
            EXPECT_EQ(ImagePaths(), wxArrayString(1, &thumbnail));
            EXPECT_EQ(frame->m_camera->VideoThumbnailPaths(), wxArrayString(1, &thumbnail));
            switch (attempt) {
            case Attempt::Cancelled:
                EXPECT_EQ(last, "Download cancelled: " + name);
                EXPECT_EQ(FolderFileNames(wxPathOnly(thumbnail)), FileNames({thumbnail}));
                break;
            case Attempt::Failed:
                EXPECT_EQ(last, "Download failed: " + name + " (Camera error (0x0000008c))");
                EXPECT_EQ(FolderFileNames(wxPathOnly(thumbnail)), FileNames({thumbnail}));
                break;
            case Attempt::Whole:
                EXPECT_EQ(last, name + " downloaded");
                EXPECT_EQ(FolderFileNames(wxPathOnly(thumbnail)), FileNames({thumbnail, MoviePath(thumbnail)}));
                EXPECT_TRUE(MovieFileBytes(MoviePath(thumbnail)) == MovieCardBytes(*frame->m_camera, thumbnail))
                    << "the movie is not whole";
                break;
            }
        }
    }
}

TEST_F(MoviesWindowTest, DownloadMovieAnnouncesTheFileOnTheStatusBar)
{
    frame->Show();
    const wxString thumbnail = Record(MB + 1);
    frame->m_currentImage = static_cast<int>(frame->m_images.Count()) - 1;
    const wxString moviePath = MoviePath(thumbnail);
    const wxString announced = "Movie downloaded: " + moviePath + " (1024KB)";

    struct Row {
        const char* what;
        const char* text;  // the dialog's last line; %s is the movie's name
        bool onDisk;
    };
    const Row rows[] = {
        {"copied", "%s downloaded", true},
        {"already on disk", "%s already downloaded", true},
        {"missing", "Movie file not found on memory card", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.onDisk) {
            // Neither on disk nor on the card any more.
            wxRemoveFile(moviePath);
            gs_deleteMoviesAfterDownloading = true;
            driver.act = FinishAndClose;
            Command(ID_MENU_DOWNLOAD_MOVIE);
            gs_deleteMoviesAfterDownloading = false;
            wxRemoveFile(moviePath);
        }
        frame->m_statusBar->SetStatusText("", 0);
        wxString last;
        driver.act = [&](CDownloadMovieDlg& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Download Movie");
            EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
            last = dialog.m_messageText->GetLabel();
            Click(dialog);
        };
        Command(ID_MENU_DOWNLOAD_MOVIE);
        wxString expected(row.text);
        expected.Replace("%s", NameOf(thumbnail));
        EXPECT_EQ(last, expected);
        EXPECT_EQ(driver.lastResult, wxID_OK);
        EXPECT_EQ(Status(), row.onDisk ? announced : wxString());
        Screenshot(wxString("movie-") + row.what);
    }
    EXPECT_TRUE(driver.boxes.empty());
}

TEST_F(MoviesWindowTest, UpdateRuleOfDownloadMovies)
{
    EXPECT_FALSE(DownloadMoviesEnabled()) << "no images";
    frame->m_images.Add(CEosImage(downloads + "/0001.JPG", Exif()));
    EXPECT_FALSE(DownloadMoviesEnabled()) << "photos only";
    Record(1000);
    EXPECT_TRUE(DownloadMoviesEnabled());
    frame->m_camera->m_recording = true;
    EXPECT_FALSE(DownloadMoviesEnabled()) << "recording";
    frame->m_camera->m_recording = false;
    EXPECT_TRUE(DownloadMoviesEnabled());
    CCamera* camera = frame->m_camera;
    frame->m_camera = nullptr;
    EXPECT_FALSE(DownloadMoviesEnabled()) << "no camera";
    frame->m_camera = camera;
}

TEST_F(MoviesWindowTest, RecordingAndLiveViewGuardTheDownload)
{
    const wxString thumbnail = Record(2000);
    frame->m_currentImage = 0;
    driver.act = FinishAndClose;

    for (int id : {ID_MENU_DOWNLOAD_MOVIES, ID_MENU_DOWNLOAD_MOVIE}) {
        SCOPED_TRACE(id);
        driver.boxes.clear();
        driver.boxStyles.clear();
        driver.dialogsRun = 0;

        frame->m_camera->m_recording = true;
        Command(id);
        frame->m_camera->m_recording = false;
        ASSERT_EQ(driver.boxes.size(), 1u);
        EXPECT_EQ(driver.boxes[0], "Sorry, movies cannot be downloaded during video capture");
        EXPECT_TRUE(driver.boxStyles[0] & wxICON_WARNING);
        EXPECT_EQ(driver.dialogsRun, 0);

        liveView.running = true;
        driver.answer = wxID_NO;
        Command(id);
        ASSERT_EQ(driver.boxes.size(), 2u);
        EXPECT_EQ(driver.boxes[1],
                  "Movies cannot be downloaded while live view is active.\nClose live view window and download movie?");
        EXPECT_TRUE(driver.boxStyles[1] & wxYES_NO);
        EXPECT_EQ(driver.dialogsRun, 0);
        EXPECT_EQ(liveView.closes, 0);
        EXPECT_TRUE(liveView.running);

        driver.answer = wxID_YES;
        Command(id);
        EXPECT_EQ(liveView.closes, 1);
        EXPECT_EQ(driver.dialogsRun, 1);
        liveView.closes = 0;
        driver.answer = wxID_OK;
    }
    EXPECT_TRUE(wxFileName::FileExists(MoviePath(thumbnail)));
}

TEST_F(MoviesWindowTest, NothingToDownloadOrNoCamera)
{
    // Without movies the dialog says so in a box and can then be closed.
    driver.act = FinishAndClose;
    Command(ID_MENU_DOWNLOAD_MOVIES);
    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_EQ(driver.lastResult, wxID_OK);
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0], "No movies to download");
    EXPECT_TRUE(driver.boxStyles[0] & wxICON_ERROR);

    // Download Movie without a movie thumbnail, or without a camera: nothing.
    frame->m_images.Add(CEosImage(downloads + "/0001.JPG", Exif()));
    Record(100);
    CCamera* camera = frame->m_camera;
    for (int current : {-1, 0, 5}) {
        frame->m_currentImage = current;
        Command(ID_MENU_DOWNLOAD_MOVIE);
    }
    frame->m_currentImage = 1;
    frame->m_camera = nullptr;
    Command(ID_MENU_DOWNLOAD_MOVIE);
    Command(ID_MENU_DOWNLOAD_MOVIES);
    frame->m_camera = camera;
    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_EQ(driver.boxes.size(), 1u);
}

TEST_F(MoviesWindowTest, PlayMovieOpensTheOneFile)
{
    const wxString thumbnail = Record(100);
    frame->m_images.Add(CEosImage(downloads + "/0002.JPG", Exif()));
    const wxString moviePath = MoviePath(thumbnail);
    ASSERT_NE(moviePath.Find(' '), wxNOT_FOUND) << "the folder has a blank";

    // Not yet on disk, or no movie thumbnail shown: nothing.
    frame->m_currentImage = 0;
    Command(ID_MENU_PLAY_MOVIE);
    frame->m_currentImage = 1;
    { wxFile stray(MoviePath(downloads + "/0002.JPG"), wxFile::write); }
    Command(ID_MENU_PLAY_MOVIE);
    frame->m_currentImage = -1;
    Command(ID_MENU_PLAY_MOVIE);
    EXPECT_TRUE(launched.empty());

    // On disk: opened as one path, with or without a camera.
    { wxFile movie(moviePath, wxFile::write); }
    frame->m_currentImage = 0;
    Command(ID_MENU_PLAY_MOVIE);
    CCamera* camera = frame->m_camera;
    frame->m_camera = nullptr;
    Command(ID_MENU_PLAY_MOVIE);
    frame->m_camera = camera;
    EXPECT_EQ(launched, (std::vector<wxString>{moviePath, moviePath}));
    EXPECT_TRUE(driver.boxes.empty());
    EXPECT_EQ(driver.dialogsRun, 0);
}

// The camera pulled off its cable while a movie downloads, on both paths of
// a download, with Auto Reconnect on and off: the dialog says that the
// download failed because the camera went (not that it was cancelled), and
// nothing of what was written of the movie is left. Its thumbnail stays in
// the folder, in the image list and on display, as the thumbnail of a movie
// of the run not yet tried; the session's movie list went with the session.
// The camera's going is said once, as its shutdown.
TEST_F(MoviesWindowTest, AMovieDownloadWithTheCameraPulledFailsAndKeepsItsThumbnail)
{
    struct Row {
        const char* what;
        int command;
        int movies;
        bool autoReconnect;
    };
    const Row rows[] = {
        {"Download Movie", ID_MENU_DOWNLOAD_MOVIE, 1, false},
        {"Download Movie, Auto Reconnect on", ID_MENU_DOWNLOAD_MOVIE, 1, true},
        {"Download Movies", ID_MENU_DOWNLOAD_MOVIES, 2, false},
        {"Download Movies, Auto Reconnect on", ID_MENU_DOWNLOAD_MOVIES, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        frame->Show();
        frame->m_autoReconnect = row.autoReconnect;
        const wxString first = Record(3 * MB);
        const wxString second = row.movies > 1 ? Record(MB) : wxString();
        // The first movie's thumbnail on display.
        frame->DisplayImage(0);
        ASSERT_EQ(frame->m_currentImage, 0);
        const wxArrayString listed = ImagePaths();
        sim::SetDelay("EdsDownload", kSlowPiece);

        const wxString failed = "Download failed: " + NameOf(first) + " (The connection to the camera was lost)";
        driver.act = [&](CDownloadMovieDlg& dialog) {
            EXPECT_TRUE(RunEventsUntil(
                [&] { return dialog.m_messageText->GetLabel() == "Downloading " + NameOf(first) + "..."; }));
            sim::DetachCamera(body);
            EXPECT_TRUE(RunEventsUntil([&dialog] {
                sim::DrainEvents();
                return dialog.m_finished;
            }));
            EXPECT_FALSE(dialog.m_cancelRequested);
            EXPECT_EQ(dialog.m_messageText->GetLabel(),
                      row.movies == 1 ? failed : "2 movies, 0 downloaded\n" + failed);
            Screenshot(wxString("movie-camera-gone-") + row.what);
            Click(dialog);
        };
        Command(row.command);
        sim::SetDelay("EdsDownload", std::chrono::milliseconds(0));
        Settle();

        EXPECT_EQ(driver.lastResult, wxID_OK);
        EXPECT_EQ(frame->m_camera, nullptr);
        EXPECT_EQ(FolderFileNames(wxPathOnly(first)), FileNames(listed));
        EXPECT_EQ(ImagePaths(), listed);
        EXPECT_EQ(frame->m_currentImage, 0);
        EXPECT_EQ(frame->m_displayExif.m_pathname, first);
        EXPECT_TRUE(Status().StartsWith("Not connected")) << Status();
        EXPECT_EQ(driver.boxes, row.autoReconnect ? std::vector<wxString>{}
                                                  : std::vector<wxString>{"Camera shutdown: connection lost"});
        driver.boxes.clear();
    }
}

// A movie download the program did not live to finish leaves the movie's
// file under its temporary name beside the thumbnail. The next start removes
// that file, keeps the thumbnail, and its status line says that the movie
// was not downloaded and is still on the card; no "lost".
TEST_F(MoviesWindowTest, AStartRemovesACutMovieAndKeepsItsThumbnail)
{
    TearDown();
    const wxString folder = MakeTempFolder("calvexa-cut-movie");
    const wxString thumbnail = folder + "/0001.THM";
    {
        wxFile file(thumbnail, wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        file.Write("thumbnail");
    }
    const std::string pieces(2 * 4096, 'm');
    ASSERT_FALSE(SaveFileAtomically(folder + "/0001.MOV", pieces.data(), pieces.size(), nullptr,
                                    [](SaveStep step) { return step == SaveStep::KillBeforeRename; }));
    ASSERT_EQ(FolderFileNames(folder).size(), 2u);
    {
        wxFile preferences(PreferencesPath(), wxFile::write);
        ASSERT_TRUE(preferences.IsOpened());
        preferences.Write("Directory=" + folder + "\nYear=0\nMonth=0\nDay=0\n");
    }
    testing::internal::CaptureStderr();
    SetUp();
    const std::string printed = testing::internal::GetCapturedStderr();
    wxRemoveFile(PreferencesPath());

    const wxString line = "A movie download interrupted when the program last stopped was cut short: the movie " +
                          folder + "/0001.MOV was not downloaded and is still on the camera's memory card";
    EXPECT_EQ(FolderFileNames(folder), std::vector<wxString>{"0001.THM"});
    EXPECT_TRUE(printed.find("Calvexa: " + line.utf8_string() + "\n") != std::string::npos) << printed;
    // The line leads with it (what the start says of the print server may
    // follow).
    EXPECT_TRUE(Status().StartsWith(line)) << Status();
    EXPECT_EQ(Status().Find("lost"), wxNOT_FOUND) << Status();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(MoviesWindowTest, CameraGoneDuringTheDialogIsDeletedAfterIt)
{
    const wxString thumbnail = Record(3 * MB);
    sim::SetDelay("EdsDownload", kSlowPiece);

    driver.act = [&](CDownloadMovieDlg& dialog) {
        EXPECT_TRUE(RunEventsUntil(
            [&] { return dialog.m_messageText->GetLabel() == "Downloading " + NameOf(thumbnail) + "..."; }));
        // What a camera shutdown does with the session: no user's cancel.
        frame->DisposeCamera();
        EXPECT_EQ(frame->m_camera, nullptr);
        EXPECT_FALSE(dialog.m_cancelRequested);
        EXPECT_TRUE(dialog.m_cameraGone);
        EXPECT_TRUE(sim::SessionOpen(body)) << "the worker still uses the session";
        EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
        EXPECT_EQ(dialog.m_messageText->GetLabel(),
                  "Download failed: " + NameOf(thumbnail) + " (The connection to the camera was lost)");
        EXPECT_TRUE(sim::SessionOpen(body));
        Click(dialog);
    };
    Command(ID_MENU_DOWNLOAD_MOVIES);

    EXPECT_EQ(driver.lastResult, wxID_OK);
    EXPECT_FALSE(sim::SessionOpen(body)) << "deleted once the dialog had ended";
    EXPECT_EQ(sim::LiveReferences(), 0);
    EXPECT_EQ(FolderFileNames(wxPathOnly(thumbnail)), FileNames({thumbnail}));
    EXPECT_EQ(ImagePaths(), wxArrayString(1, &thumbnail));

    // Without a dialog the camera goes at once.
    frame->m_camera = new CCamera(frame);
    frame->m_camera->Connect();
    EXPECT_TRUE(sim::SessionOpen(body));
    frame->DisposeCamera();
    EXPECT_EQ(frame->m_camera, nullptr);
    EXPECT_FALSE(sim::SessionOpen(body));
}

}  // namespace
