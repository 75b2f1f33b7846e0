// The movie commands of the main window with the download dialog and its
// worker running against the simulated camera.
#include "movies_window_fixture.h"

#include "camera/movie_download.h"

#include <wx/file.h>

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
    sim::SetDelay("EdsDownload", std::chrono::milliseconds(100));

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
// user's Cancel, the dialog's close box (which is the same), or a transfer
// step the camera refuses (0x8C). The dialog says which, nothing of the
// movie is left in the folder, its thumbnail neither, its entry leaves the
// image list, and the camera stays. A movie the run did not reach keeps its
// thumbnail; one that came later in it lies beside its own.
TEST_F(MoviesWindowTest, AMovieThatDidNotComeLeavesNothingOfItWithTheCameraThere)
{
    enum class End { Cancel, CloseBox, Refused };
    struct Row {
        const char* what;
        int command;
        End end;
        // The dialog's last line; %s is the first movie's name.
        const char* text;
        // What became of the second movie: downloaded, or left as it was
        // (thumbnail kept) or ended without it (nothing left).
        bool secondDownloaded;
        bool secondKept;
    };
    const Row rows[] = {
        {"Download Movie, Cancel", ID_MENU_DOWNLOAD_MOVIE, End::Cancel, "Download cancelled: %s", false, true},
        {"Download Movie, the close box", ID_MENU_DOWNLOAD_MOVIE, End::CloseBox, "Download cancelled: %s", false,
         true},
        {"Download Movie, a piece refused", ID_MENU_DOWNLOAD_MOVIE, End::Refused,
         "Download failed: %s (Camera error (0x0000008c))", false, true},
        {"Download Movies, Cancel", ID_MENU_DOWNLOAD_MOVIES, End::Cancel, "2 movies, 0 downloaded", false, false},
        {"Download Movies, a piece refused", ID_MENU_DOWNLOAD_MOVIES, End::Refused, "2 movies, 1 downloaded", true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        frame->Show();
        const wxString first = Record(3 * MB);
        const wxString second = Record(MB);
        frame->DisplayImage(0);
        ASSERT_EQ(frame->m_currentImage, 0);
        CCamera* const connected = frame->m_camera;
        sim::SetDelay("EdsDownload", std::chrono::milliseconds(100));

        wxString last;
        driver.act = [&](CDownloadMovieDlg& dialog) {
            EXPECT_TRUE(RunEventsUntil(
                [&] { return dialog.m_messageText->GetLabel() == "Downloading " + NameOf(first) + "..."; }));
            switch (row.end) {
            case End::Cancel:
                Click(dialog);
                break;
            case End::CloseBox:
                dialog.Close();
                break;
            case End::Refused:
                sim::InjectFailure("EdsDownload", 0x8C, 1);
                break;
            }
            EXPECT_TRUE(RunEventsUntil([&dialog] { return dialog.m_finished; }));
            last = dialog.m_messageText->GetLabel();
            Screenshot(wxString("movie-not-come-") + row.what);
            Click(dialog);
        };
        Command(row.command);
        sim::SetDelay("EdsDownload", std::chrono::milliseconds(0));
        sim::ClearFailures();
        Settle();

        wxString text(row.text);
        text.Replace("%s", NameOf(first));
        EXPECT_EQ(last, text);
        EXPECT_EQ(driver.lastResult, row.end == End::Refused ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(frame->m_camera, connected);
        EXPECT_FALSE(wxFileName::FileExists(MoviePath(first)));
        EXPECT_FALSE(wxFileName::FileExists(first));
        EXPECT_EQ(wxFileName::FileExists(MoviePath(second)), row.secondDownloaded);
        EXPECT_EQ(wxFileName::FileExists(second), row.secondKept);
        wxArrayString listed;
        for (size_t i = 0; i < frame->m_images.Count(); ++i)
            listed.Add(frame->m_images[i].m_pathname);
        EXPECT_EQ(listed, row.secondKept ? wxArrayString(1, &second) : wxArrayString());
        EXPECT_EQ(frame->m_camera->VideoThumbnailPaths(), listed) << "only what is listed is offered";
        EXPECT_NE(frame->m_displayExif.m_pathname, first);
        EXPECT_EQ(Status().Find(first), wxNOT_FOUND) << "the status line names no file that has gone: " << Status();
        EXPECT_TRUE(driver.boxes.empty());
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
// no part of the movie is left: neither its partial file nor its thumbnail,
// whose entry leaves the image list. A movie of the run not yet tried keeps
// its thumbnail. The camera's going is said once, as its shutdown.
TEST_F(MoviesWindowTest, AMovieDownloadWithTheCameraPulledFailsAndLeavesNoPartOfTheMovie)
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
        const size_t listed = frame->m_images.Count();
        sim::SetDelay("EdsDownload", std::chrono::milliseconds(100));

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
        EXPECT_FALSE(wxFileName::FileExists(MoviePath(first)));
        EXPECT_FALSE(wxFileName::FileExists(first));
        EXPECT_EQ(frame->m_images.Count(), listed - 1);
        for (size_t i = 0; i < frame->m_images.Count(); ++i)
            EXPECT_NE(frame->m_images[i].m_pathname, first);
        if (!second.empty()) {
            EXPECT_TRUE(wxFileName::FileExists(second)) << "not tried";
            EXPECT_EQ(frame->m_images[0].m_pathname, second);
        }
        EXPECT_NE(frame->m_displayExif.m_pathname, first);
        EXPECT_TRUE(Status().StartsWith("Not connected")) << Status();
        EXPECT_EQ(driver.boxes, row.autoReconnect ? std::vector<wxString>{}
                                                  : std::vector<wxString>{"Camera shutdown: connection lost"});
        driver.boxes.clear();
    }
}

TEST_F(MoviesWindowTest, CameraGoneDuringTheDialogIsDeletedAfterIt)
{
    const wxString thumbnail = Record(3 * MB);
    sim::SetDelay("EdsDownload", std::chrono::milliseconds(100));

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
    EXPECT_FALSE(wxFileName::FileExists(MoviePath(thumbnail)));
    EXPECT_FALSE(wxFileName::FileExists(thumbnail));

    // Without a dialog the camera goes at once.
    frame->m_camera = new CCamera(frame);
    frame->m_camera->Connect();
    EXPECT_TRUE(sim::SessionOpen(body));
    frame->DisposeCamera();
    EXPECT_EQ(frame->m_camera, nullptr);
    EXPECT_FALSE(sim::SessionOpen(body));
}

}  // namespace
