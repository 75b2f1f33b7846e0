// A download is named only once its bytes are on the disk, and a start
// finishes what a killed download left: whole ones get their names, cut ones
// go, other files stay.
#include "camera/camera_host.h"
#include "camera/download_leftovers.h"
#include "camera/file_naming.h"
#include "camera/movie_download.h"
#include "imaging/safe_save.h"
#include "naming_fixture.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/mstream.h>

#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DownloadLeftoversTest : public NamingTest {
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        wxGetEnv("XDG_DATA_HOME", &m_oldDataHome);
        wxSetEnv("XDG_DATA_HOME", m_dir + "/data");
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
    }

    void TearDown() override
    {
        wxSetEnv("XDG_DATA_HOME", m_oldDataHome);
        NamingTest::TearDown();
    }

    static std::string Jpeg()
    {
        wxImage picture(64, 48);
        picture.SetRGB(wxRect(0, 0, 64, 48), 40, 120, 200);
        wxMemoryOutputStream out;
        EXPECT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_JPEG));
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(&bytes[0], bytes.size());
        return bytes;
    }

    // What a write killed just before its rename leaves: the bytes under the
    // temporary name of `relative`.
    void Killed(const wxString& relative, const std::string& bytes) const
    {
        const wxString path = m_dir + "/" + relative;
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        ASSERT_FALSE(SaveFileAtomically(path, bytes.data(), bytes.size(), nullptr,
                                        [](SaveStep s) { return s == SaveStep::KillBeforeRename; }))
            << relative;
    }

    // AllFiles with a temporary name shown as "<target>.calvexa-*".
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const wxString& file : AllFiles()) {
            const wxString target = SaveTargetOf(file);
            names.push_back(std::string((target.empty() ? file : target + ".calvexa-*").utf8_str()));
        }
        return names;
    }

    wxString m_oldDataHome;
};

// A download killed between creating its file and writing it (here by the
// file-size limit's signal, which ends the process at its first write) leaves
// nothing under the photo's name; the next start removes the empty leftover
// and says so.
TEST_F(DownloadLeftoversTest, ADownloadKilledBeforeItsBytesLeavesNoFileUnderThePhotosName)
{
    const std::string jpeg = Jpeg();
    ASSERT_TRUE(wxFileName::Mkdir(m_dir + "/shots"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        wxString path = m_dir + "/shots/0001.JPG";
        WriteNewFile(path, jpeg.data(), jpeg.size());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"shots/0001.JPG.calvexa-*"}));

    HostSnapshot host;
    host.directory = m_dir + "/shots";
    testing::internal::CaptureStderr();
    const LeftoversSaid found = FinishDownloadLeftoversAtStart(host, kNow);
    const std::string printed = testing::internal::GetCapturedStderr();
    const wxString line = "A download interrupted when the program last stopped was cut short and is lost: " +
                          m_dir + "/shots/0001.JPG";
    EXPECT_TRUE(found.kept.empty() && found.uncertain.empty());
    EXPECT_EQ(found.lost, std::vector<wxString>{line});
    EXPECT_EQ(printed, "Calvexa: " + line.utf8_string() + "\n");
    EXPECT_TRUE(Entries().empty());
}

// A failure at any step of a download's write leaves no file at all; a kill
// just before the name is given leaves only the temporary file, never one
// under the photo's name. While the bytes are written, the name is not there.
TEST_F(DownloadLeftoversTest, AWriteThatFailsAtAnyStepLeavesNothingUnderThePhotosName)
{
    const std::string jpeg = Jpeg();
    const SaveStep steps[] = {SaveStep::CreateTemp, SaveStep::Write, SaveStep::Flush,
                              SaveStep::Close, SaveStep::Rename, SaveStep::KillBeforeRename};
    for (const SaveStep failing : steps) {
        SCOPED_TRACE(int(failing));
        const wxString photo = m_dir + "/0001.JPG";
        wxString path = photo;
        bool nameSeenDuringWrite = false;
        EXPECT_FALSE(WriteNewFile(path, jpeg.data(), jpeg.size(), wxString(), [&](SaveStep step) {
            if (step == SaveStep::Write)
                nameSeenDuringWrite = wxFileName::Exists(photo, wxFILE_EXISTS_ANY);
            return step == failing;
        }));
        EXPECT_FALSE(nameSeenDuringWrite);
        EXPECT_EQ(path, photo);
        const std::vector<std::string> left =
            failing == SaveStep::KillBeforeRename ? std::vector<std::string>{"0001.JPG.calvexa-*"}
                                                  : std::vector<std::string>{};
        EXPECT_EQ(Entries(), left);
        for (const wxString& file : AllFiles())
            wxRemoveFile(m_dir + "/" + file);
    }
}

// At start, the leftovers of today's download folder, of earlier days' and of
// the rescue folder are judged: a whole JPEG or thumbnail takes its name or
// the next free one (a thumbnail also keeps clear of a movie's stem), a RAW
// file with bytes is kept and said as possibly cut short, a cut or empty one
// is removed, each said once. A movie's is removed and its thumbnail kept:
// the movie was not downloaded and is still on the card.
// Other programs' temporary files, other names and folders that are no
// day's stay as they are.
TEST_F(DownloadLeftoversTest, AStartFinishesWholeDownloadsAndRemovesCutOnesInEveryDaysFolder)
{
    const std::string jpeg = Jpeg();
    // kNow is 17 May 2024; the booth also ran on 3 May and in April.
    Killed("shots/2024/05/17/0001.JPG", jpeg);
    Killed("shots/2024/05/17/0002.JPG", jpeg.substr(0, jpeg.size() / 2));
    Killed("shots/2024/05/03/IMG_0007.JPG", jpeg);
    Touch("shots/2024/05/03/IMG_0007.JPG", "taken since");
    Killed("shots/2024/05/03/0008.CR2", "raw bytes");
    Killed("shots/2024/05/03/0009.CR2", "");
    Killed("shots/2024/04/30/0003.THM", jpeg);
    Touch("shots/2024/04/30/0003.MOV", "movie");
    // A movie's download stopped: what was written of it goes, its
    // thumbnail stays, whether a movie stands under its name or not.
    Killed("shots/2024/05/03/0010.MOV", "the first pieces");
    Touch("shots/2024/05/03/0010.THM", "thumbnail");
    Killed("shots/2024/04/30/0006.MOV", "the first pieces");
    Touch("shots/2024/04/30/0006.MOV", "a whole movie");
    Touch("shots/2024/04/30/0006.THM", "thumbnail");
    Killed("shots/2024/04/30/settings.xml", "<theirs/>");
    Killed("shots/2024/04/30/notes.jpg", jpeg);
    Killed("shots/2024/05/party/0005.JPG", jpeg);
    Killed("data/Calvexa/rescue/0004.JPG", "cut");

    HostSnapshot host;
    host.directory = m_dir + "/shots";
    host.year = host.month = host.day = true;
    testing::internal::CaptureStderr();
    const LeftoversSaid found = FinishDownloadLeftoversAtStart(host, kNow);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(Entries(), (std::vector<std::string>{
                             "shots/2024/04/30/0003.MOV", "shots/2024/04/30/0003_1.THM",
                             "shots/2024/04/30/0006.MOV", "shots/2024/04/30/0006.THM",
                             "shots/2024/04/30/notes.jpg.calvexa-*",
                             "shots/2024/04/30/settings.xml.calvexa-*", "shots/2024/05/03/0008.CR2",
                             "shots/2024/05/03/0010.THM", "shots/2024/05/03/IMG_0007.JPG", "shots/2024/05/03/IMG_0007_1.JPG",
                             "shots/2024/05/17/0001.JPG", "shots/2024/05/party/0005.JPG.calvexa-*"}));
    EXPECT_EQ(Read("shots/2024/05/03/IMG_0007.JPG"), "taken since");
    EXPECT_EQ(Read("shots/2024/05/03/0008.CR2"), "raw bytes");
    EXPECT_EQ(Read("shots/2024/05/03/0010.THM"), "thumbnail");
    EXPECT_EQ(Read("shots/2024/04/30/0006.THM"), "thumbnail");
    wxImage finished;
    EXPECT_TRUE(finished.LoadFile(m_dir + "/shots/2024/05/17/0001.JPG", wxBITMAP_TYPE_JPEG));

    const wxString whole = "A download interrupted when the program last stopped was whole and is kept as ";
    const wxString cut = "A download interrupted when the program last stopped was cut short and is lost: ";
    const wxString movie = "A movie download interrupted when the program last stopped was cut short: the movie ";
    const wxString onCard = " was not downloaded and is still on the camera's memory card";
    const wxString lines[] = {
        whole + m_dir + "/shots/2024/05/17/0001.JPG",
        whole + m_dir + "/shots/2024/05/03/IMG_0007_1.JPG",
        whole + m_dir + "/shots/2024/04/30/0003_1.THM",
        // Nothing tells whether a RAW file is whole: it is not said to be.
        "A RAW download interrupted when the program last stopped is kept as " + m_dir +
            "/shots/2024/05/03/0008.CR2 with the bytes it had: it may be cut short",
        cut + m_dir + "/shots/2024/05/17/0002.JPG",
        cut + m_dir + "/shots/2024/05/03/0009.CR2",
        movie + m_dir + "/shots/2024/05/03/0010.MOV" + onCard,
        movie + m_dir + "/shots/2024/04/30/0006.MOV" + onCard,
        cut + m_dir + "/data/Calvexa/rescue/0004.JPG",
    };
    std::string expectedPrinted;
    for (const int i : {0, 1, 2, 3, 6, 7, 4, 5, 8})
        expectedPrinted += "Calvexa: " + lines[i].utf8_string() + "\n";
    EXPECT_EQ(found.kept, (std::vector<wxString>{lines[0], lines[1], lines[2]}));
    EXPECT_EQ(found.uncertain, std::vector<wxString>{lines[3]});
    EXPECT_EQ(found.notDownloaded, (std::vector<wxString>{lines[6], lines[7]}));
    EXPECT_EQ(found.lost, (std::vector<wxString>{lines[4], lines[5], lines[8]}));
    EXPECT_EQ(printed, expectedPrinted);

    // Said once: a second start finds nothing.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FinishDownloadLeftoversAtStart(host, kNow).Empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A movie download killed while its pieces were being written (the process
// ends with the movie's file under its temporary name) leaves its thumbnail,
// whether that was named or still under a temporary name of its own (a kill
// while it was written, judged in the other order). The next start removes
// what was written of the movie, keeps the thumbnail and says, on stderr and
// on the line where the operator looks (the status line's, the kiosk's
// shorter one), that the movie was not downloaded and is still on the card.
TEST_F(DownloadLeftoversTest, AMovieDownloadKilledMidwayLeavesItsThumbnailAndSaysTheMovieIsOnTheCard)
{
    const std::string jpeg = Jpeg();
    for (const bool thumbnailNamed : {true, false}) {
        SCOPED_TRACE(thumbnailNamed ? "thumbnail named" : "thumbnail under its temporary name");
        const wxString folder = m_dir + "/shots";
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        if (thumbnailNamed)
            Touch("shots/0001.THM", "thumbnail");
        else
            Killed("shots/0001.THM", jpeg);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Two pieces written, then the process is gone: nothing of it
            // removes the file.
            MovieFiles files;
            int error = 0;
            const std::string piece(4096, 'm');
            if (!files.Create(folder + "/0001.MOV", error) || !files.Write(piece.data(), piece.size(), error) ||
                !files.Write(piece.data(), piece.size(), error))
                _exit(1);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(Entries(), thumbnailNamed ? (std::vector<std::string>{"shots/0001.MOV.calvexa-*",
                                                                        "shots/0001.THM"})
                                            : (std::vector<std::string>{"shots/0001.MOV.calvexa-*",
                                                                        "shots/0001.THM.calvexa-*"}));

        HostSnapshot host;
        host.directory = folder;
        testing::internal::CaptureStderr();
        const LeftoversSaid found = FinishDownloadLeftoversAtStart(host, kNow);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ(Entries(), std::vector<std::string>{"shots/0001.THM"});
        if (thumbnailNamed)
            EXPECT_EQ(Read("shots/0001.THM"), "thumbnail");
        const wxString line = "A movie download interrupted when the program last stopped was cut short: the movie " +
                              folder + "/0001.MOV was not downloaded and is still on the camera's memory card";
        EXPECT_EQ(found.notDownloaded, std::vector<wxString>{line});
        EXPECT_TRUE(found.lost.empty()) << "the movie is not lost";
        EXPECT_TRUE(found.uncertain.empty());
        const std::vector<wxString> kept =
            thumbnailNamed ? std::vector<wxString>{}
                           : std::vector<wxString>{"A download interrupted when the program last stopped was whole "
                                                   "and is kept as " + folder + "/0001.THM"};
        EXPECT_EQ(found.kept, kept);
        EXPECT_TRUE(printed.find("Calvexa: " + line.utf8_string() + "\n") != std::string::npos) << printed;
        if (thumbnailNamed) {
            EXPECT_EQ(LeftoversLine(found), line);
            EXPECT_EQ(LeftoversLine(found, 2), line);
        } else {
            const wxString counts = "Files interrupted when the program last stopped: 1 movie not downloaded "
                                    "(still on the camera's memory card), 1 kept whole";
            EXPECT_EQ(LeftoversLine(found), counts + " - " + line + " - " + kept[0]);
            EXPECT_EQ(LeftoversLine(found, 1), counts + " - " + line + " - and 1 more");
        }
    }
}

// Another copy of the program, started while this one downloads a movie, or
// has written a photo and is about to name it, leaves that file alone: its
// start neither removes nor names it, and says nothing of a run that
// stopped. Once the copy that writes it has been killed, the next start
// judges it as any leftover.
TEST_F(DownloadLeftoversTest, AFileARunningCopyWritesIsLeftToIt)
{
    const std::string jpeg = Jpeg();
    const wxString folder = m_dir + "/shots";
    struct Row {
        const char* what;
        std::function<void()> write;  // in the running copy; returns once the file is under way
        std::string left;
        // What a start says of it once that copy is gone.
        std::vector<wxString> kept;
        std::vector<wxString> notDownloaded;
    };
    const Row rows[] = {
        {"a movie being downloaded",
         [&folder] {
             static MovieFiles files;
             int error = 0;
             const std::string piece(4096, 'm');
             if (!files.Create(folder + "/0001.MOV", error) || !files.Write(piece.data(), piece.size(), error))
                 _exit(1);
         },
         "shots/0001.MOV.calvexa-*",
         {},
         {"A movie download interrupted when the program last stopped was cut short: the movie " + folder +
          "/0001.MOV was not downloaded and is still on the camera's memory card"}},
        {"a photo written and closed, not named yet",
         [&folder, &jpeg] {
             int ready[2];
             if (::pipe(ready) != 0)
                 _exit(1);
             // The name is given on a thread of its own, which stops there.
             std::thread([&folder, &jpeg, ready] {
                 WriteThroughTemporary(folder + "/0002.JPG", jpeg.data(), jpeg.size(), [ready](const wxString&) {
                     const char done = 1;
                     if (::write(ready[1], &done, 1) != 1)
                         _exit(1);
                     for (;;)
                         ::pause();
                     return false;
                 });
             }).detach();
             char done = 0;
             if (::read(ready[0], &done, 1) != 1)
                 _exit(1);
         },
         "shots/0002.JPG.calvexa-*",
         {"A download interrupted when the program last stopped was whole and is kept as " + folder + "/0002.JPG"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            row.write();
            const char done = 1;
            if (::write(ready[1], &done, 1) != 1)
                _exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(Entries(), std::vector<std::string>{row.left});

        HostSnapshot host;
        host.directory = folder;
        for (int start = 0; start < 2; ++start) {
            testing::internal::CaptureStderr();
            EXPECT_TRUE(FinishDownloadLeftoversAtStart(host, kNow).Empty()) << "start " << start;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(Entries(), std::vector<std::string>{row.left});
        }

        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        testing::internal::CaptureStderr();
        const LeftoversSaid found = FinishDownloadLeftoversAtStart(host, kNow);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(found.kept, row.kept);
        EXPECT_EQ(found.notDownloaded, row.notDownloaded);
        EXPECT_TRUE(found.lost.empty() && found.uncertain.empty());
    }
}

// The line the operator sees of what a start found: a loss leads, before any
// file kept, with the counts in front when there is more than one file.
TEST(LeftoversLineTest, ALossLeadsWithTheCounts)
{
    const wxString kept = "A download interrupted when the program last stopped was whole and is kept as /s/0001.JPG";
    const wxString kept2 = "A page copy interrupted when the program last stopped was whole and is kept as /s/p.jpg";
    const wxString raw = "A RAW download interrupted when the program last stopped is kept as /s/0002.CR2 with "
                         "the bytes it had: it may be cut short";
    const wxString lost = "A download interrupted when the program last stopped was cut short and is lost: /s/0003.JPG";
    const wxString lost2 = "A page copy interrupted when the program last stopped was cut short and is lost: /s/q.jpg";
    const wxString movie = "A movie download interrupted when the program last stopped was cut short: the movie "
                           "/s/0004.MOV was not downloaded and is still on the camera's memory card";
    const wxString movie2 = "A movie download interrupted when the program last stopped was cut short: the movie "
                            "/s/0005.MOV was not downloaded and is still on the camera's memory card";
    const wxString lead = "Files interrupted when the program last stopped: ";
    const struct {
        const char* what;
        LeftoversSaid said;
        wxString line;
    } cases[] = {
        {"nothing", {}, ""},
        {"one kept", {{kept}, {}, {}, {}, {}}, kept},
        {"one lost", {{}, {}, {lost}, {}, {}}, lost},
        {"kept before lost as found", {{kept, kept2}, {}, {lost}, {}, {}},
         lead + "1 cut short and lost, 2 kept whole - " + lost + " - " + kept + " - " + kept2},
        {"every kind", {{kept}, {raw}, {lost, lost2}, {}, {}},
         lead + "2 cut short and lost, 1 RAW kept that may be cut short, 1 kept whole - " + lost + " - " + lost2 +
             " - " + raw + " - " + kept},
        {"nothing lost", {{kept}, {raw}, {}, {}, {}}, lead + "1 RAW kept that may be cut short, 1 kept whole - " + raw +
                                                  " - " + kept},
        // A movie not downloaded is no loss: it is still on the card.
        {"one movie", {{}, {}, {}, {movie}, {}}, movie},
        {"a movie after the loss", {{kept}, {raw}, {lost}, {movie, movie2}, {}},
         lead + "1 cut short and lost, 2 movies not downloaded (still on the camera's memory card), 1 RAW kept "
                "that may be cut short, 1 kept whole - " + lost + " - " + movie + " - " + movie2 + " - " + raw + " - " + kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LeftoversLine(c.said), c.line);
    }

    // The kiosk's one line names a few after the counts, the loss first,
    // then the movie not downloaded.
    const LeftoversSaid many{{kept, kept2}, {raw}, {lost, lost2}, {movie}, {}};
    const wxString manyCounts = lead + "2 cut short and lost, 1 movie not downloaded (still on the camera's memory "
                                       "card), 1 RAW kept that may be cut short, 2 kept whole";
    EXPECT_EQ(LeftoversLine(many, 2), manyCounts + " - " + lost + " - " + lost2 + " - and 4 more");
    EXPECT_EQ(LeftoversLine(many, 3), manyCounts + " - " + lost + " - " + lost2 + " - " + movie + " - and 3 more");
    EXPECT_EQ(LeftoversLine(many, 6), LeftoversLine(many));
    EXPECT_EQ(LeftoversLine(many, 0), manyCounts + " - and 6 more");

    // Page copies and downloads together, as the start joins them.
    LeftoversSaid pages{{kept2}, {}, {lost2}, {}, {}};
    pages.Add(LeftoversSaid{{kept}, {raw}, {lost}, {movie}, {}});
    EXPECT_EQ(LeftoversLine(pages), lead + "2 cut short and lost, 1 movie not downloaded (still on the camera's "
                                           "memory card), 1 RAW kept that may be cut short, 2 kept whole - " +
                                        lost2 + " - " + lost + " - " + movie + " - " + raw + " - " + kept2 + " - " +
                                        kept);
}

TEST(DayFoldersTest, TheFoldersOfEveryDayShapedLikeTodaysNewestFirstAndBounded)
{
    const wxString dir = MakeTempFolder("calvexa-days-");
    ASSERT_FALSE(dir.empty());
    for (const char* level : {"2024/05/17", "2024/05/03", "2023/12/31", "2024/05/x1", "2024/5/01",
                              "2024-05-17", "2024-05-02", "2024-5-02"})
        ASSERT_TRUE(wxFileName::Mkdir(dir + "/" + level, 0777, wxPATH_MKDIR_FULL)) << level;
    struct Row {
        const char* today;
        int levels;
        size_t limit;
        std::vector<const char*> expected;
    };
    const Row rows[] = {
        {"/2024/05/17/", 3, 10, {"/2024/05/17/", "/2024/05/03/", "/2023/12/31/"}},
        {"/2024/05/17/", 3, 2, {"/2024/05/17/", "/2024/05/03/"}},
        {"/2024/06/01/", 3, 10, {"/2024/05/17/", "/2024/05/03/", "/2023/12/31/"}},
        {"/2024-05-17/", 1, 10, {"/2024-05-17/", "/2024-05-02/"}},
        {"/2024/", 1, 10, {"/2024/", "/2023/"}},
        {"/", 0, 10, {"/"}},
    };
    for (const Row& row : rows) {
        std::vector<wxString> expected;
        for (const char* folder : row.expected)
            expected.push_back(dir + folder);
        EXPECT_EQ(DayFoldersLike(dir + row.today, row.levels, row.limit), expected) << row.today;
    }
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

// The pages a start found are told on the operator's line by how many there
// are and what to do, so that the line's first row, wherever it is cut,
// tells it: those that may have printed first, with the printer's queue to
// check, then what became of the others, then the folders they are kept in;
// stderr has every page's line.
TEST(LeftoversLineTest, PagesLeftLeadWithHowManyAndWhatToDo)
{
    using Fate = PageLeft::Fate;
    const PageLeft sent{Fate::MayHavePrinted,
                        "A page being sent to the print server when the program last stopped is kept as "
                        "/d/rescue/20261212_101010.jpg; it is not sent again (the server may have printed it)",
                        "/d/rescue/20261212_101010.jpg"};
    const PageLeft notSent{Fate::NotSent,
                           "A page that waited for the print server when the program last stopped was not sent to "
                           "it and is kept as /d/rescue/20261212_101011.jpg",
                           "/d/rescue/20261212_101011.jpg"};
    const PageLeft notSent2{Fate::NotSent,
                            "A page that waited for the print server when the program last stopped was not sent to "
                            "it and is kept as /d/rescue/20261212_101012.jpg",
                            "/d/rescue/20261212_101012.jpg"};
    const PageLeft copy{Fate::NotSent,
                        "A page that waited for the print server when the program last stopped was not sent to it; "
                        "its copy is /s/prints/20261212_101013.jpg",
                        "/s/prints/20261212_101013.jpg"};
    const PageLeft photos{Fate::NotMade,
                          "A page the program was making when it last stopped was not made; its photos are "
                          "/s/IMG_0001.JPG, /s/IMG_0002.JPG",
                          "/s/IMG_0001.JPG"};
    const PageLeft printed{Fate::Printed,
                           "A page being sent to the print server when the program last stopped was printed (job 4 "
                           "on \"Photo\"); it is kept as /d/rescue/20261212_101014.jpg",
                           "/d/rescue/20261212_101014.jpg"};
    const PageLeft notPrinted{Fate::NotPrinted,
                              "A page being sent to the print server when the program last stopped was not printed: "
                              "its job 5 on \"Photo\" held part of it and is cancelled; it is kept as "
                              "/d/rescue/20261212_101015.jpg",
                              "/d/rescue/20261212_101015.jpg"};
    const PageLeft asking{Fate::Asking,
                          "A page being sent to the print server when the program last stopped is kept as "
                          "/d/rescue/20261212_101016.jpg; the print server is being asked what became of it",
                          "/d/rescue/20261212_101016.jpg"};
    const wxString lost = "A download interrupted when the program last stopped was cut short and is lost: /s/0003.JPG";
    const wxString check = "check the printer's queue before printing";
    const struct {
        const char* what;
        std::vector<PageLeft> pages;
        wxString text;
    } cases[] = {
        {"none", {}, ""},
        {"one", {sent}, "1 page left when the program last stopped: it may have printed, " + check +
                            " it again; kept in /d/rescue/"},
        {"one not sent", {notSent}, "1 page left when the program last stopped: it was not sent; kept in /d/rescue/"},
        {"three in one folder", {notSent, sent, notSent2},
         "3 pages left when the program last stopped: 1 may have printed, " + check +
             " it again; 2 were not sent; kept in /d/rescue/"},
        {"two that may have printed", {sent, sent, notSent},
         "3 pages left when the program last stopped: 2 may have printed, " + check +
             " them again; 1 was not sent; kept in /d/rescue/"},
        {"each fate in three folders", {notSent, sent, copy, photos},
         "4 pages left when the program last stopped: 1 may have printed, " + check +
             " it again; 2 were not sent; 1 was not made; kept in /d/rescue/, /s/prints/, /s/"},
        {"the print server's word on each", {printed, notPrinted, asking, notSent},
         "4 pages left when the program last stopped: the print server is being asked what became of 1; 1 was not "
         "printed; 1 was not sent; 1 was printed; kept in /d/rescue/"},
        {"one being asked about", {asking},
         "1 page left when the program last stopped: the print server is being asked what became of it; kept in "
         "/d/rescue/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PagesLeftText(c.pages), c.text);
        LeftoversSaid said;
        said.pages = c.pages;
        EXPECT_EQ(LeftoversLine(said), c.text);
        EXPECT_EQ(LeftoversLine(said, 1), c.text);
    }

    // Beside other findings: counted with them, told after the loss; the
    // kiosk's shorter line counts each page it leaves out.
    LeftoversSaid both;
    both.lost = {lost};
    both.pages = {sent, notSent, notSent2};
    const wxString counts = "Files interrupted when the program last stopped: 1 cut short and lost, 3 pages left on "
                            "their way to the printer";
    EXPECT_EQ(LeftoversLine(both), counts + " - " + lost + " - " + PagesLeftText(both.pages));
    EXPECT_EQ(LeftoversLine(both, 1), counts + " - " + lost + " - and 3 more");
    testing::internal::CaptureStderr();
    SayLeftoverLines(both);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Calvexa: " + sent.line.utf8_string() + "\nCalvexa: " +
                                                          notSent.line.utf8_string() + "\nCalvexa: " +
                                                          notSent2.line.utf8_string() + "\nCalvexa: " +
                                                          lost.utf8_string() + "\n");
}

}  // namespace
