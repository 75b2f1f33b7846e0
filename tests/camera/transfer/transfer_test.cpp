// Images requested by the camera: download, patching, naming, writing and the
// display event, and every way a transfer can fail.
#include "transfer_fixture.h"

#include "camera/file_naming.h"
#include "common/wait.h"
#include "sdk/sim/sim_failures.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

const wxString kDownloadError = "Error downloading image: ";
const wxString kWriteError = "Error writing file: ";

TEST_F(TransferTest, ShotIsPatchedWrittenAndShown)
{
    host.Change([](HostSnapshot& s) {
        s.orientationSetting = 1;
        s.comment = "Beach party";
    });
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    Shoot();

    ASSERT_EQ(recorder.displays.size(), 1u);
    const DisplayRecord& shown = recorder.displays[0];
    EXPECT_EQ(shown.errorText, "");
    EXPECT_EQ(shown.exif.m_pathname, folder + "/0001.JPG");
    ASSERT_TRUE(shown.hasBuffer);
    EXPECT_EQ(shown.size, shown.bytes.size());
    // The event carries exactly what was written.
    const std::vector<unsigned char> written = ReadBytes(folder + "/0001.JPG");
    EXPECT_EQ(written, shown.bytes);
    const Exif fromFile(written.data(), written.size());
    EXPECT_EQ(fromFile.m_orientation, 270);
    EXPECT_EQ(fromFile.m_comment, "Beach party");
    EXPECT_EQ(shown.exif.m_orientation, 270);

    EXPECT_EQ(recorder.progress, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(cam.GetProgress(), 100);
    EXPECT_EQ(cam.m_previousFilename, "IMG_0001.JPG");
    EXPECT_FALSE(cam.IsDownloading());
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 1);
    EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 0);
    EXPECT_EQ(AllFiles(), wxArrayString(1, "shots/0001.JPG"));
}

TEST_F(TransferTest, OrientationSettingDecidesTheWrittenOrientation)
{
    struct Row {
        int setting;
        int degrees;  // as read back from the file
    };
    // The simulated body records 0 degrees (value 1).
    const Row rows[] = {{0, 0}, {1, 270}, {2, 90}, {3, 180}, {4, 0}};
    ConnectTo("Canon EOS 7D");
    int number = 0;
    for (const Row& row : rows) {
        host.Change([&](HostSnapshot& s) { s.orientationSetting = row.setting; });
        recorder.Clear();
        Shoot();
        ++number;
        ASSERT_EQ(recorder.displays.size(), 1u) << "setting " << row.setting;
        const wxString path = folder + wxString::Format("/%04d.JPG", number);
        EXPECT_EQ(recorder.displays[0].exif.m_pathname, path) << "setting " << row.setting;
        const std::vector<unsigned char> bytes = ReadBytes(path);
        EXPECT_EQ(Exif(bytes.data(), bytes.size()).m_orientation, row.degrees) << "setting " << row.setting;
    }
}

TEST_F(TransferTest, FromTheSimulatorThreadTheEventReachesTheMainThread)
{
    ConnectTo("Canon EOS 5D Mark III");
    sim::SetDeterministic(false);
    camera->Release();
    ASSERT_TRUE(sim::WaitIdle());
    recorder.Deliver();
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_TRUE(recorder.displays[0].onMainThread);
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, folder + "/0001.JPG");
    EXPECT_TRUE(wxFileExists(folder + "/0001.JPG"));
}

TEST_F(TransferTest, PreviewIsShownButNeverWritten)
{
    ConnectTo("Canon EOS 5D Mark III");
    Shoot(true);
    ASSERT_EQ(recorder.displays.size(), 1u);
    const DisplayRecord& shown = recorder.displays[0];
    EXPECT_TRUE(shown.hasBuffer);
    EXPECT_GT(shown.size, 0u);
    EXPECT_EQ(shown.exif.m_pathname, "");
    EXPECT_EQ(shown.errorText, "");
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 1);
}

TEST_F(TransferTest, UnwritableFolderSendsEveryShotToTheRescueFolder)
{
    // A file where a folder level should be: nothing can be made below it.
    wxFile blocker;
    ASSERT_TRUE(blocker.Create(dir + "/blocker"));
    blocker.Close();
    folder = dir + "/blocker/shots";
    host.Change([this](HostSnapshot& s) { s.directory = folder; });
    ConnectTo("Canon EOS 5D Mark III");
    // An earlier rescued file of the same name stays as it is.
    ASSERT_TRUE(wxFileName::Mkdir(rescue, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    {
        wxFile earlier;
        ASSERT_TRUE(earlier.Create(rescue + "/0001.JPG"));
        earlier.Write("earlier");
    }

    const wxString rescued[] = {rescue + "/0001_1.JPG", rescue + "/0002.JPG"};
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        recorder.Clear();
        testing::internal::CaptureStderr();
        Shoot();
        const std::string stderrText = testing::internal::GetCapturedStderr();

        ASSERT_EQ(recorder.displays.size(), 1u);
        const DisplayRecord& shown = recorder.displays[0];
        const wxString wanted = folder + wxString::Format("/%04d.JPG", shot + 1);
        const wxString text = kWriteError + wanted + " (Not a directory); picture saved as " + rescued[shot];
        EXPECT_EQ(shown.errorText, text);
        // The window says it, once; the session only hands it over.
        EXPECT_EQ(stderrText.find(text.utf8_string()), std::string::npos) << stderrText;
        EXPECT_EQ(shown.exif.m_pathname, rescued[shot]);
        EXPECT_TRUE(shown.hasBuffer);
        EXPECT_EQ(ReadBytes(rescued[shot]), shown.bytes);
    }
    const std::vector<unsigned char> earlier = ReadBytes(rescue + "/0001.JPG");
    EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "earlier");
    // The image itself came over: the camera is told so.
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 2);
    EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 0);
}

TEST_F(TransferTest, ShortWriteLeavesNoPartialFile)
{
    ConnectTo("Canon EOS 5D Mark III");
    // A full disk, as the process sees it: writes stop after 4 KB.
    const size_t limit = 4096;
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Shoot();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);

    // The rescue copy cannot be written either: the window keeps the bytes
    // and is told that they are nowhere else.
    ASSERT_EQ(recorder.displays.size(), 1u);
    const DisplayRecord& shown = recorder.displays[0];
    ASSERT_GT(shown.size, limit);
    // Each with the system's reason.
    EXPECT_EQ(shown.errorText, kWriteError + folder + "/0001.JPG (File too large); the rescue copy failed too: " +
                                   rescue + "/0001.JPG (File too large). The picture is lost.");
    EXPECT_EQ(shown.exif.m_pathname, "");
    EXPECT_TRUE(shown.hasBuffer);
    EXPECT_TRUE(AllFiles().empty());
}

TEST_F(TransferTest, ExistingFileIsNeverReplaced)
{
    // With letters during a bracketing run the chosen name is not tested
    // first, so it can name a file of an earlier run.
    host.Change([](HostSnapshot& s) {
        s.autoBracket = true;
        s.autoBracketIndex = 1;
        s.appendLetterDuringAEB = true;
    });
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    {
        wxFile earlier;
        ASSERT_TRUE(earlier.Create(folder + "/0001a.JPG"));
        earlier.Write("earlier run");
    }
    ConnectTo("Canon EOS 5D Mark III");
    Shoot();

    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_EQ(recorder.displays[0].errorText, "");
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, folder + "/0001a_1.JPG");
    EXPECT_EQ(ReadBytes(folder + "/0001a_1.JPG"), recorder.displays[0].bytes);
    const std::vector<unsigned char> old = ReadBytes(folder + "/0001a.JPG");
    EXPECT_EQ(std::string(old.begin(), old.end()), "earlier run");
}

TEST_F(TransferTest, RawPlusJpegArriveAsOnePair)
{
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    SelectRawPlusJpeg();
    Shoot();

    ASSERT_EQ(recorder.displays.size(), 2u);
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, folder + "/0001.CR2");
    EXPECT_EQ(recorder.displays[1].exif.m_pathname, folder + "/0001.JPG");
    EXPECT_EQ(ReadBytes(folder + "/0001.CR2"), recorder.displays[0].bytes);
    EXPECT_EQ(ReadBytes(folder + "/0001.JPG"), recorder.displays[1].bytes);
    EXPECT_EQ(cam.m_previousFilename, "IMG_0001.JPG");
    // The JPEG of a pair restarts the progress after its download.
    EXPECT_EQ(cam.GetProgress(), 0);
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 2);
}

// The JPEG of a RAW+JPEG pair does not come over (the camera unplugged while
// it downloads), its RAW already in the folder: the picture is not lost, and
// the window is told where it is. A pair of which nothing came over is lost.
TEST_F(TransferTest, PairWhoseSecondFileFailsIsNotSaidLost)
{
    ConnectTo("Canon EOS 5D Mark III");
    SelectRawPlusJpeg();
    // The RAW's one download goes; every try at the JPEG fails.
    sim::InjectFailureAfter("EdsDownload", EDS_ERR_COMM_DISCONNECTED, 1, -1);
    Shoot();
    sim::ClearFailures();
    const wxString raw = folder + "/0001.CR2";
    ASSERT_EQ(recorder.displays.size(), 2u);
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, raw);
    EXPECT_FALSE(recorder.displays[1].hasBuffer);
    EXPECT_EQ(recorder.displays[1].exif.m_pathname, raw);
    EXPECT_EQ(recorder.displays[1].errorText,
              kDownloadError + "IMG_0001.JPG. The picture is kept in its other file: " + raw);
    EXPECT_EQ(AllFiles(), wxArrayString(1, "shots/0001.CR2"));

    recorder.Clear();
    sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
    Shoot();
    sim::ClearFailures();
    ASSERT_EQ(recorder.displays.size(), 2u);
    for (const char* name : {"IMG_0002.CR2", "IMG_0002.JPG"}) {
        const DisplayRecord& shown = recorder.displays[name[9] == 'C' ? 0 : 1];
        EXPECT_EQ(shown.exif.m_pathname, "") << name;
        EXPECT_EQ(shown.errorText, kDownloadError + name + ". The picture could not be transferred and is lost.")
            << name;
    }
}

// A file of a RAW+JPEG pair whose download keeps failing says where the
// picture is, in whichever order the body sends the pair: only this file is
// lost while the other is still to come; kept in the other file when that one
// came first; still on the card when the camera keeps it too; lost when the
// other file failed as well. The file after a lost first file is the last of
// its pair also when it cannot be written.
TEST_F(TransferTest, PairFileThatDoesNotComeOverSaysWhereThePictureIs)
{
    const wxString raw = "IMG_0001.CR2";
    const wxString jpeg = "IMG_0001.JPG";
    const wxString firstLost = ". This file of its RAW+JPEG pair is lost.";
    const wxString lost = ". The picture could not be transferred and is lost.";
    const wxString onCard = ". The picture is still on the camera's memory card.";
    struct Row {
        const char* what;
        bool jpegFirst;
        int storeImage;
        // Which files' downloads keep failing, in the order they come.
        bool firstFails, secondFails;
        // Neither folder takes a file.
        bool unwritable;
        // Per file in the order they come: what is said ("" for a file
        // written in the folder); "@" stands for the folder.
        std::vector<wxString> said;
    };
    const Row rows[] = {
        {"RAW lost, JPEG comes", false, 1, true, false, false, {kDownloadError + raw + firstLost, ""}},
        {"JPEG first lost, RAW comes", true, 1, true, false, false, {kDownloadError + jpeg + firstLost, ""}},
        {"RAW comes, JPEG lost", false, 1, false, true, false,
         {"", kDownloadError + jpeg + ". The picture is kept in its other file: @/0001.CR2"}},
        {"both lost", false, 1, true, true, false, {kDownloadError + raw + firstLost, kDownloadError + jpeg + lost}},
        {"both lost, JPEG first", true, 1, true, true, false,
         {kDownloadError + jpeg + firstLost, kDownloadError + raw + lost}},
        {"both lost, camera and computer", false, 3, true, true, false,
         {kDownloadError + raw + onCard, kDownloadError + jpeg + onCard}},
        {"RAW lost, JPEG written nowhere", false, 1, true, false, true,
         {kDownloadError + raw + firstLost,
          kWriteError + "@/0001.JPG (Not a directory); the rescue copy failed too: " + "#/0001.JPG (Not a directory)" +
              ". The picture is lost."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        gs_seqNumber = 0;
        gs_lastSaveDir.clear();
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(dir + "/data", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        folder = dir + "/shots";
        if (row.unwritable) {
            // A file where a level of each folder should be.
            wxFile().Create(dir + "/blocker");
            wxFile().Create(dir + "/data/Calvexa");
            folder = dir + "/blocker/shots";
        }
        host.Change([&](HostSnapshot& s) {
            s.directory = folder;
            s.storeImage = row.storeImage;
            s.rawPlusJpeg = true;
        });
        sim::Knobs knobs = sim::GetKnobs();
        knobs.jpegFirst = row.jpegFirst;
        sim::SetKnobs(knobs);
        ConnectTo("Canon EOS 5D Mark III");
        SelectRawPlusJpeg();
        // Every try of a file: the first try and its retries.
        const int tries = 4;
        if (row.firstFails)
            sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, row.secondFails ? -1 : tries);
        else if (row.secondFails)
            sim::InjectFailureAfter("EdsDownload", EDS_ERR_INTERNAL_ERROR, 1, -1);
        Shoot();
        sim::ClearFailures();

        ASSERT_EQ(recorder.displays.size(), row.said.size());
        for (size_t n = 0; n < row.said.size(); ++n) {
            SCOPED_TRACE(n);
            const DisplayRecord& shown = recorder.displays[n];
            wxString said = row.said[n];
            said.Replace("@", folder);
            said.Replace("#", rescue);
            EXPECT_EQ(shown.errorText, said);
            if (said.empty()) {
                const bool isRaw = (n == 0) != row.jpegFirst;
                EXPECT_EQ(shown.exif.m_pathname, folder + (isRaw ? "/0001.CR2" : "/0001.JPG"));
            }
        }
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

// A file that can be written neither in the download folder nor in the rescue
// folder: both reasons, then where the picture is now, for each file of a
// shot: lost; still on the card when the camera keeps it too; the first file
// of a RAW+JPEG pair lost alone; kept in the pair's other file, which the
// window goes on showing (no bytes come for this one).
TEST_F(TransferTest, FileWrittenNowhereSaysWhereThePictureIs)
{
    struct Row {
        const char* what;
        int storeImage;
        bool rawPlusJpeg;
        // The shot's first file is written; then the disk takes no more
        // (the process may write no file of more than 16 bytes).
        bool firstFileWritten;
        // Per file of the shot, in the order they come: what follows both
        // reasons ("" for a file written); "@" stands for the folder.
        std::vector<std::string> said;
    };
    const Row rows[] = {
        {"one JPEG", 1, false, false, {". The picture is lost."}},
        {"one JPEG, camera and computer", 3, false, false, {". The picture is still on the camera's memory card."}},
        {"a pair written nowhere", 1, true, false,
         {". This file of its RAW+JPEG pair is lost.", ". The picture is lost."}},
        {"a pair written nowhere, camera and computer", 3, true, false,
         {". The picture is still on the camera's memory card.",
          ". The picture is still on the camera's memory card."}},
        {"a pair whose RAW is written", 1, true, true,
         {"", ". The picture is kept in its other file: @/0001.CR2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        // Each row's shot is the first of its folder.
        gs_seqNumber = 0;
        gs_lastSaveDir.clear();
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        // A file where a level of each folder should be: nothing can be made
        // below it.
        wxFile().Create(dir + "/blocker");
        ASSERT_TRUE(wxFileName::Mkdir(dir + "/data", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        wxFile().Create(dir + "/data/Calvexa");
        const wxString blocked = dir + "/blocker/shots";
        folder = row.firstFileWritten ? dir + "/shots" : blocked;
        host.Change([&](HostSnapshot& s) {
            s.directory = folder;
            s.storeImage = row.storeImage;
            s.rawPlusJpeg = row.rawPlusJpeg;
        });
        ConnectTo("Canon EOS 5D Mark III");
        if (row.rawPlusJpeg)
            SelectRawPlusJpeg();
        rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        if (row.firstFileWritten)
            host.afterPost = [saved](wxEventType type) {
                rlimit small = saved;
                small.rlim_cur = 16;
                if (type == WM_DISPLAY_IMAGE)
                    setrlimit(RLIMIT_FSIZE, &small);
            };
        Shoot();
        host.afterPost = nullptr;
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);

        ASSERT_EQ(recorder.displays.size(), row.said.size());
        for (size_t n = 0; n < row.said.size(); ++n) {
            SCOPED_TRACE(n);
            const DisplayRecord& shown = recorder.displays[n];
            const wxString name = wxString::Format("0001.%s", row.rawPlusJpeg && n == 0 ? "CR2" : "JPG");
            if (row.said[n].empty()) {
                EXPECT_EQ(shown.errorText, "");
                EXPECT_EQ(shown.exif.m_pathname, folder + "/" + name);
                continue;
            }
            wxString where = wxString::FromUTF8(row.said[n]);
            where.Replace("@", folder);
            const wxString written = row.firstFileWritten ? folder + "/" + name + " (File too large)"
                                                          : blocked + "/" + name + " (Not a directory)";
            EXPECT_EQ(shown.errorText, kWriteError + written + "; the rescue copy failed too: " + rescue + "/" + name +
                                           " (Not a directory)" + where);
            if (row.firstFileWritten) {
                // As for a download that fails: the window keeps the RAW.
                EXPECT_FALSE(shown.hasBuffer);
                EXPECT_EQ(shown.exif.m_pathname, folder + "/0001.CR2");
            } else {
                EXPECT_TRUE(shown.hasBuffer);
                EXPECT_EQ(shown.exif.m_pathname, "");
            }
        }
        // The camera is told that every file came over.
        EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), static_cast<int>(row.said.size()));
    }
}

TEST_F(TransferTest, IgnoredRawIsCompletedWithoutDownloadOrEvent)
{
    host.Change([](HostSnapshot& s) {
        s.storeImage = 3;
        s.enableOnlyDownloadJpegToPC = true;
        s.rawPlusJpeg = true;
    });
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    SelectRawPlusJpeg();
    Shoot();

    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, folder + "/0001.JPG");
    EXPECT_TRUE(recorder.jobStatus.empty());
    EXPECT_EQ(sim::CountCalls("EdsDownload"), 1);
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 2);
    EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 0);
    EXPECT_EQ(cam.m_previousFilename, "IMG_0001.JPG");
    EXPECT_EQ(AllFiles(), wxArrayString(1, "shots/0001.JPG"));
}

TEST_F(TransferTest, CardOnlySavePostsJobStatusOnEveryBodyThatKeepsTheShotOnTheCard)
{
    struct Row {
        const char* model;
        bool recordRawPlusJpeg;
        bool windowShowsRawPlusJpeg;
        size_t jobStatus;
    };
    const Row rows[] = {
        {"Canon EOS 5D Mark III", true, true, 1},    // once per shot, for the JPEG
        {"Canon EOS 5D Mark III", false, false, 1},
        {"Canon EOS 5D Mark III", true, false, 2},   // every new item
        // Older live-view bodies and one without live view end the shot
        // the same way.
        {"Canon EOS 40D", false, false, 1},
        {"Canon EOS 450D", false, false, 1},
        {"Canon EOS 1000D", false, false, 1},
        {"Canon EOS 30D", false, false, 1},
    };
    for (const Row& row : rows) {
        const std::string what = std::string(row.model) + (row.recordRawPlusJpeg ? " RAW+JPEG" : " JPEG") +
                                 (row.windowShowsRawPlusJpeg ? ", window RAW+JPEG" : "");
        Restart();
        host.Change([&](HostSnapshot& s) {
            s.storeImage = 2;
            s.rawPlusJpeg = row.windowShowsRawPlusJpeg;
        });
        CCamera& cam = ConnectTo(row.model);
        if (row.recordRawPlusJpeg)
            SelectRawPlusJpeg();
        Shoot();

        ASSERT_EQ(recorder.jobStatus.size(), row.jobStatus) << what;
        for (const JobStatusRecord& status : recorder.jobStatus) {
            EXPECT_EQ(status.value, 0) << what;
            EXPECT_EQ(status.clientData, cam.m_saveToApplied.load()) << what;
            EXPECT_EQ(status.clientData, 13) << what;
        }
        EXPECT_TRUE(recorder.displays.empty()) << what;
        EXPECT_EQ(sim::CountCalls("EdsDownload"), 0) << what;
        EXPECT_TRUE(AllFiles().empty()) << what;
    }
}

TEST_F(TransferTest, StepThatFailsForAWhileIsTriedAgainAndTheShotIsSaved)
{
    const char* const steps[] = {"EdsGetDirectoryItemInfo", "EdsCreateMemoryStreamFromPointer",
                                 "EdsSetProgressCallback", "EdsDownload"};
    // A lost connection too, while the camera still answers: a moment's
    // trouble on the cable.
    const EdsError errors[] = {EDS_ERR_INTERNAL_ERROR, 0x8C, 0x2, EDS_ERR_COMM_DISCONNECTED};
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    host.Change([](HostSnapshot& s) { s.storeImage = 1; });
    int shot = 0;
    for (const char* step : steps) {
        for (EdsError error : errors) {
            const std::string what = std::string(step) + " " + std::to_string(error);
            recorder.Clear();
            sim::ClearCallLog();
            // As many failures as the transfer tries again.
            sim::InjectFailure(step, error, 3);
            Shoot();
            ++shot;

            ASSERT_EQ(recorder.displays.size(), 1u) << what;
            const DisplayRecord& shown = recorder.displays[0];
            EXPECT_TRUE(shown.hasBuffer) << what;
            EXPECT_EQ(shown.errorText, "") << what;
            const wxString path = folder + wxString::Format("/%04d.JPG", shot);
            EXPECT_EQ(shown.exif.m_pathname, path) << what;
            EXPECT_EQ(ReadBytes(path), shown.bytes) << what;
            EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 0) << what;
            EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 1) << what;
            EXPECT_EQ(sim::CountCalls(step), 4) << what;
            EXPECT_FALSE(cam.IsDownloading()) << what;
        }
    }
}

TEST_F(TransferTest, DownloadThatKeepsFailingIsCancelledAndSaysWhereThePictureIs)
{
    struct Row {
        const char* call;
        bool nameKnown;
    };
    const Row rows[] = {
        {"EdsGetDirectoryItemInfo", false},
        {"EdsCreateMemoryStreamFromPointer", true},
        {"EdsSetProgressCallback", true},
        {"EdsDownload", true},
    };
    CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
    int shot = 0;
    // 1: the computer only, where a picture that does not come over is lost;
    // 3: the card as well, where it stays.
    for (int storeImage : {1, 3}) {
        host.Change([storeImage](HostSnapshot& s) { s.storeImage = storeImage; });
        cam.StoreOnCF(storeImage);
        sim::DrainEvents();
        for (const Row& row : rows) {
            const std::string what = std::string(row.call) + " store " + std::to_string(storeImage);
            recorder.Clear();
            sim::ClearCallLog();
            const wxString previous = cam.m_previousFilename;
            sim::InjectFailure(row.call, EDS_ERR_INTERNAL_ERROR, -1);
            Shoot();
            sim::ClearFailures();
            ++shot;

            const wxString name = wxString::Format("IMG_%04d.JPG", shot);
            ASSERT_EQ(recorder.displays.size(), 1u) << what;
            const DisplayRecord& shown = recorder.displays[0];
            EXPECT_FALSE(shown.hasBuffer) << what;
            EXPECT_EQ(shown.size, 0u) << what;
            EXPECT_EQ(shown.exif.m_pathname, "") << what;
            const wxString where = storeImage == 3 ? ". The picture is still on the camera's memory card."
                                                   : ". The picture could not be transferred and is lost.";
            const wxString error = row.nameKnown ? kDownloadError + name : wxString("Error downloading image");
            EXPECT_EQ(shown.errorText, error + where) << what;
            // The file's arrival on the card reads its information once more.
            const bool readForTheCard = storeImage == 3 && !row.nameKnown;
            EXPECT_EQ(sim::CountCalls(row.call), readForTheCard ? 5 : 4) << what;
            EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 1) << what;
            EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 0) << what;
            EXPECT_FALSE(cam.IsDownloading()) << what;
            EXPECT_EQ(cam.m_previousFilename, previous) << what;
            EXPECT_FALSE(wxDirExists(folder)) << what;
        }
    }

    // A camera that has gone (it answers nothing any more) is not asked again.
    recorder.Clear();
    sim::ClearCallLog();
    sim::InjectFailure("EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1);
    sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
    Shoot();
    sim::ClearFailures();
    EXPECT_EQ(sim::CountCalls("EdsDownload"), 1);
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_FALSE(recorder.displays[0].hasBuffer);

    // The session goes on.
    recorder.Clear();
    host.Change([](HostSnapshot& s) { s.storeImage = 1; });
    cam.StoreOnCF(1);
    sim::DrainEvents();
    Shoot();
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_EQ(recorder.displays[0].errorText, "");
    EXPECT_EQ(recorder.displays[0].exif.m_pathname, folder + "/0001.JPG");
}

// A download that fails because the camera no longer answers (unplugged
// between two tries, or a body that answers every call as one pulled off its
// cable) says so with the picture, is not tried again, and the camera's
// shutdown follows the picture, once per session. A failure that only looks
// like it, with the camera still answering its name, is tried again and says
// nothing of the camera.
TEST_F(TransferTest, ACameraGoneDuringTheDownloadIsSaidWithThePictureAndItsShutdownFollows)
{
    enum class Gone { Unplugged, AnswersGone, NameUnread, StillThere };
    struct Row {
        const char* what;
        Gone gone;
        int storeImage;
        int downloads;  // EdsDownload calls
    };
    const Row rows[] = {
        {"unplugged between two tries", Gone::Unplugged, 1, 2},
        {"unplugged between two tries, kept on the card", Gone::Unplugged, 3, 2},
        {"answers as unplugged, left attached", Gone::AnswersGone, 1, 1},
        {"its name unread", Gone::NameUnread, 1, 0},
        {"its name unread, kept on the card", Gone::NameUnread, 3, 0},
        {"a lost connection while the camera still answers", Gone::StillThere, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        host.Change([&row](HostSnapshot& s) { s.storeImage = row.storeImage; });
        CCamera& cam = ConnectTo("Canon EOS 5D Mark III");
        switch (row.gone) {
        case Gone::Unplugged:
            sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, 1);
            // The pause before the download's second try.
            cam.SetSleepFunction([this](unsigned) {
                if (sim::CountCalls("EdsDownload") > 0)
                    sim::DetachCamera(body);
            });
            break;
        case Gone::AnswersGone:
            sim::InjectFailure("EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1);
            sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
            break;
        case Gone::NameUnread:
            sim::InjectFailure("EdsGetDirectoryItemInfo", EDS_ERR_COMM_DISCONNECTED, -1);
            sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
            break;
        case Gone::StillThere:
            sim::InjectFailure("EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1);
            break;
        }
        Shoot();
        ASSERT_EQ(recorder.displays.size(), 1u);
        const DisplayRecord& shown = recorder.displays[0];
        const bool gone = row.gone != Gone::StillThere;
        const wxString said = (row.gone == Gone::NameUnread ? wxString("Error downloading image")
                                                             : kDownloadError + "IMG_0001.JPG") +
                              (gone ? " (The connection to the camera was lost)" : "") +
                              (row.storeImage == 3 ? ". The picture is still on the camera's memory card."
                                                   : ". The picture could not be transferred and is lost.");
        EXPECT_EQ(shown.errorText, said);
        EXPECT_FALSE(shown.hasBuffer);
        EXPECT_EQ(shown.cameraGone, gone);
        EXPECT_EQ(sim::CountCalls("EdsDownload"), row.downloads);
        EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 1);
        // The picture first, then the camera's going (the body's own
        // shutdown follows when it was unplugged).
        if (gone)
            EXPECT_EQ(recorder.order.substr(0, 2), "DS");
        else
            EXPECT_EQ(recorder.order, "D");

        if (row.gone == Gone::AnswersGone) {
            // The next picture lost the same way: its shutdown was posted
            // already.
            recorder.Clear();
            Shoot();
            ASSERT_EQ(recorder.displays.size(), 1u);
            EXPECT_TRUE(recorder.displays[0].cameraGone);
            EXPECT_EQ(recorder.order, "D");
        }
        sim::ClearFailures();
    }
}

// The camera goes once the first file of a RAW+JPEG pair has come over, in
// either order: the other file, whose name can no longer be read, is named,
// and the picture is kept in the first. The same when the name read fails on
// every try while the camera is still there.
TEST_F(TransferTest, PairFileWhoseNameCannotBeReadIsNamedAsThePairsOtherFile)
{
    struct Row {
        const char* what;
        bool jpegFirst;
        bool unplugged;  // else the name read keeps failing
        const char* first;
        const char* second;
    };
    const Row rows[] = {
        {"unplugged after the RAW", false, true, ".CR2", "IMG_0001.JPG"},
        {"unplugged after the JPEG", true, true, ".JPG", "IMG_0001.CR2"},
        {"the JPEG's name unread", false, false, ".CR2", "IMG_0001.JPG"},
    };
    host.Change([](HostSnapshot& s) { s.rawPlusJpeg = true; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        sim::Knobs knobs = sim::GetKnobs();
        knobs.jpegFirst = row.jpegFirst;
        sim::SetKnobs(knobs);
        ConnectTo("Canon EOS 5D Mark III");
        SelectRawPlusJpeg();
        sim::DrainEvents();
        recorder.Clear();
        bool firstShown = false;
        host.afterPost = [&](wxEventType type) {
            if (type != WM_DISPLAY_IMAGE || firstShown)
                return;
            firstShown = true;
            if (row.unplugged)
                sim::DetachCamera(body);
            else
                sim::InjectFailure("EdsGetDirectoryItemInfo", EDS_ERR_INTERNAL_ERROR, -1);
        };
        Shoot();
        host.afterPost = nullptr;
        sim::ClearFailures();
        ASSERT_EQ(recorder.displays.size(), 2u);
        const wxString kept = recorder.displays[0].exif.m_pathname;
        EXPECT_TRUE(kept.EndsWith(row.first)) << kept;
        const DisplayRecord& second = recorder.displays[1];
        EXPECT_FALSE(second.hasBuffer);
        EXPECT_EQ(second.exif.m_pathname, kept);
        EXPECT_EQ(second.errorText, kDownloadError + row.second +
                                        (row.unplugged ? " (The connection to the camera was lost)" : "") +
                                        ". The picture is kept in its other file: " + kept);
        EXPECT_EQ(second.cameraGone, row.unplugged);
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

TEST_F(TransferTest, StreamThatCannotTellItsPointerStillGivesThePicture)
{
    ConnectTo("Canon EOS 5D Mark III");
    sim::InjectFailure("EdsGetPointer", EDS_ERR_INTERNAL_ERROR);
    Shoot();
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_TRUE(recorder.displays[0].hasBuffer);
    EXPECT_EQ(recorder.displays[0].errorText, "");
    EXPECT_EQ(ReadBytes(folder + "/0001.JPG"), recorder.displays[0].bytes);
    EXPECT_EQ(sim::CountCalls("EdsDownloadComplete"), 1);
}


// The camera is unplugged while its shot's transfer pauses before trying a
// step again. Ending the session (as the window does when the camera has gone,
// or at exit) waits for that transfer, which says why the picture did not
// come over, before the camera's object goes.
TEST_F(TransferTest, SessionOfAnUnpluggedCameraEndsAfterItsTransfer)
{
    ConnectTo("Canon EOS 5D Mark III");
    std::mutex mutex;
    std::condition_variable changed;
    bool paused = false;
    bool goOn = false;
    // The transfer's pause holds until the test lets it go; the release's own
    // pause, on this thread, does not.
    const std::thread::id testThread = std::this_thread::get_id();
    camera->SetSleepFunction([&](unsigned) {
        if (std::this_thread::get_id() == testThread)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        paused = true;
        changed.notify_all();
        changed.wait(lock, [&] { return goOn; });
    });
    sim::SetDeterministic(false);
    sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR);
    camera->Release();
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, kStateWaitBound, [&] { return paused; }));
    }
    sim::DetachCamera(body);

    std::atomic<bool> ended{false};
    std::thread ending([&] {
        camera.reset();
        ended = true;
    });
    // Give the session every chance to end early if it did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool endedDuringTheTransfer = ended;
    {
        std::lock_guard<std::mutex> lock(mutex);
        goOn = true;
    }
    changed.notify_all();
    ending.join();
    EXPECT_FALSE(endedDuringTheTransfer);
    EXPECT_EQ(sim::CountCalls("EdsDownloadCancel"), 1);
    recorder.Deliver();
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_FALSE(recorder.displays[0].hasBuffer);
    EXPECT_EQ(recorder.displays[0].errorText,
              kDownloadError +
                  "IMG_0001.JPG (The connection to the camera was lost). The picture could not be transferred and is "
                  "lost.");
    EXPECT_FALSE(wxDirExists(folder));
}

}  // namespace
