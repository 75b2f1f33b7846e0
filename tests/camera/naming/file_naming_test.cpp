/*
 * Exercises how downloaded camera files get their folder and name, and checks that nothing already
 * on disk is replaced. DownloadDirectory, FilenamePrefix, SafeNamePart and RemainderNumber are
 * checked in isolation against tables of rows. CreateDir and FolderFault are checked against real
 * folders, including permission errors seen by a non-root user. ChooseFilename is driven with a
 * HostSnapshot of settings, an Exif record and a NamingMemory. WriteNewFile then writes to the
 * chosen path and may move it to a free name, so most tests compare the path after the write.
 * NamingScenarioTest replays whole sequences of camera files against a prepared folder, keeping
 * one NamingMemory across the steps.
 */
#include "camera/camera_host.h"
#include "camera/file_naming.h"
#include "imaging/exif.h"
#include "naming_fixture.h"
#include "common/other_user.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// An empty subclass, so these tests use NamingTest's temporary folder and helpers under their own
// suite name.
class FileNamingTest : public NamingTest {};

TEST_F(FileNamingTest, DownloadDirectory)
{
    // The rows pin the layout. Each set flag adds one level, and dash joins the set parts into a
    // single level ("2024-05-17"). The result always ends in "/". A doubled trailing slash
    // collapses only when no level is added ("/a//" gives "/a/", but "/a//2024/" with the year).
    // An empty base gives "/", and "%Y" in the base is kept as typed.
    struct Row {
        const char* base;
        bool year, month, day, dash;
        const char* expected;
    } rows[] = {
        {"/Users/x/Pictures", true, true, true, false, "/Users/x/Pictures/2024/05/17/"},
        {"/Users/x/Pictures", true, true, true, true, "/Users/x/Pictures/2024-05-17/"},
        {"/Users/x/Pictures/", false, false, false, false, "/Users/x/Pictures/"},
        {"/Users/x/Pictures", false, true, true, true, "/Users/x/Pictures/05-17/"},
        {"/a//", false, false, false, false, "/a/"},
        {"/a//", true, false, false, false, "/a//2024/"},
        {"", false, false, false, false, "/"},
        {"", true, false, false, false, "/2024/"},
        {"/Pics/%Y", false, false, false, false, "/Pics/%Y/"},
    };
    // On failure the four flags print as a run of 0/1 digits after the base.
    for (const Row& row : rows)
        EXPECT_EQ(DownloadDirectory(row.base, row.year, row.month, row.day, row.dash, kNow),
                  wxString(row.expected))
            << "base \"" << row.base << "\" " << row.year << row.month << row.day << row.dash;
}

TEST_F(FileNamingTest, FilenamePrefix)
{
    // A comment this long is cut to 200 characters before the prefix is appended.
    const std::string longComment(300, 'c');
    // The comment goes in front of the prefix. Path and shell characters become "_", a double
    // quote becomes "'", a run such as "//" becomes one "_", a newline becomes "_", and trailing
    // blanks and tabs are dropped. An empty comment, or withComment false, leaves the prefix
    // alone.
    struct Row {
        std::string comment;
        bool withComment;
        std::string expected;
    } rows[] = {
        {"Beach: party?", true, "Beach_ party_IMG_"},
        {"Beach: party?", false, "IMG_"},
        {"a/b\\c*d\"e<f>g|h  \t", true, "a_b_c_d'e_f_g_hIMG_"},
        {"a//b", true, "a_bIMG_"},
        {"line\none", true, "line_oneIMG_"},
        {longComment, true, std::string(200, 'c') + "IMG_"},
        {"", true, "IMG_"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FilenamePrefix("IMG_", row.withComment, row.comment), wxString(row.expected))
            << "comment \"" << row.comment << "\"";
}

TEST_F(FileNamingTest, CreateDir)
{
    // A plain file that later rows use as a blocking path element.
    Touch("file");
    EXPECT_TRUE(CreateDir(m_dir + "/a/b/c"));
    EXPECT_TRUE(wxDirExists(m_dir + "/a/b/c"));
    // A folder that already exists, even with a trailing slash, counts as success.
    EXPECT_TRUE(CreateDir(m_dir + "/a/b/c/"));
    EXPECT_FALSE(CreateDir(m_dir + "/file"));
    // A file on the way makes the call fail, and the check after it shows no part of the path was
    // made.
    EXPECT_FALSE(CreateDir(m_dir + "/file/y"));
    EXPECT_FALSE(wxDirExists(m_dir + "/file/y"));
    // Without the leading "/" the path is still taken from the root, and the
    // answer is about that same folder.
    EXPECT_TRUE(CreateDir(m_dir.Mid(1) + "//rel/d/"));
    // Proves the relative form landed under m_dir, with the doubled slash tolerated.
    EXPECT_TRUE(wxDirExists(m_dir + "/rel/d"));
}

// A folder that cannot be made names the level that failed and the
// system's reason for it; FolderFault finds the same without making anything.
TEST_F(FileNamingTest, AFolderThatCannotBeMadeSaysWhy)
{
    Touch("file");
    // The ordinary user must reach the test's folder; "ro" it cannot write.
    ASSERT_EQ(chmod(m_dir.fn_str(), 0755), 0);
    // wxMkdir's mode is subject to the umask, so chmod then sets the exact bits.
    ASSERT_TRUE(wxMkdir(m_dir + "/ro", 0555));
    ASSERT_EQ(chmod((m_dir + "/ro").fn_str(), 0555), 0);
    ASSERT_TRUE(wxMkdir(m_dir + "/open", 0777));
    ASSERT_EQ(chmod((m_dir + "/open").fn_str(), 0777), 0);
    // Each row is checked in order, so "/open/a/b" depends on "/open" and later rows see folders
    // made by earlier ones.
    struct Row {
        const char* folder;
        bool made;
        int error;  // CreateDir's
        int fault;  // FolderFault's before the making
    };
    // "/open/a/b" is missing before the call (ENOENT) yet can be made. "/ro" already exists, so it
    // succeeds although it is not writable, while a level below it fails with EACCES.
    const Row rows[] = {
        {"/open", true, 0, 0},
        {"/open/a/b", true, 0, ENOENT},
        {"/file", false, ENOTDIR, ENOTDIR},
        {"/file/day/prints/", false, ENOTDIR, ENOTDIR},
        {"/ro/day/prints/", false, EACCES, EACCES},
        {"/ro", true, 0, 0},
    };
    // Root ignores permission bits, so the EACCES row only holds when run as an ordinary user.
    RunAsOrdinaryUser([&] {
        for (const Row& row : rows) {
            const wxString folder = m_dir + row.folder;
            EXPECT_EQ(FolderFault(folder), row.fault) << row.folder;
            // Starting at -1 proves CreateDir writes 0 on success rather than leaving the value
            // untouched.
            int error = -1;
            EXPECT_EQ(CreateDir(folder, &error), row.made) << row.folder;
            EXPECT_EQ(error, row.error) << row.folder << ": " << std::strerror(error);
            // After the attempt a made folder reports no fault, and a failed one reports the same
            // fault as before, so the failure left nothing half made.
            EXPECT_EQ(FolderFault(folder), row.made ? 0 : row.fault) << row.folder;
        }
    });
}

TEST_F(FileNamingTest, RemainderNumber)
{
    // The whole remainder must read as a number, and 0 means none. A leading "_", trailing letters
    // or a text prefix give 0. So does any value past 2147483647, the int32 maximum, as in
    // "2147483648". A leading minus is kept.
    struct Row {
        const char* remainder;
        int32_t expected;
    } rows[] = {
        {"0007", 7},          {"_0007", 0},   {"0007a", 0},         {"42", 42},
        {"IMG_0099", 0},      {"x", 0},       {"99999999999", 0},   {"2147483648", 0},
        {"999999999", 999999999}, {"-5", -5}, {"a 5", 5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RemainderNumber(row.remainder), row.expected) << "\"" << row.remainder << "\"";
}

TEST_F(FileNamingTest, SafeNamePart)
{
    // "/", "\\" and tabs become "_". A part made only of dots has each dot replaced (".." gives
    // "__"), while dots beside other text stay (".._.._x"). Spaces are kept and empty stays empty.
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"../../x", ".._.._x"}, {"a/b.JPG", "a_b.JPG"}, {"..", "__"}, {".", "_"},
        {"a\\b\tc", "a_b_c"},   {"Canon EOS 5D", "Canon EOS 5D"}, {"", ""}, {"../", ".._"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SafeNamePart(row.text), wxString(row.expected)) << "\"" << row.text << "\"";
}

// One file handed over by the camera: what it is, and the name it must end
// up under (relative to the download folder) once written.
struct Step {
    CCamera::ImageType kind;
    const char* expected;
    int bracketIndex = 0;  // shot of a bracketing run, 0 for none
    bool write = true;     // false: the file could not be written
    // Removes every file in the scenario's folder before this step, to show whether numbering
    // comes from memory or from the folder.
    bool deleteAllFirst = false;
    // The camera's own file name, which the {cameraFilename} prefix puts into the result.
    const char* cameraName = "IMG_0123";
};

struct Scenario {
    const char* name;
    std::vector<const char*> files;  // present in the download folder at the start
    const char* prefix = "";
    // Passed to ChooseFilename. The rows show that true carries the number on through memory, and
    // false lets the files present decide.
    bool sequential = true;
    // A non-empty comment also turns on prefixWithComment in Run.
    const char* comment = "";
    std::vector<Step> steps;
};

class NamingScenarioTest : public NamingTest {
protected:
    // Each scenario works in its own subfolder named after it, so scenarios within one test never
    // see each other's files.
    void Run(const Scenario& s)
    {
        SCOPED_TRACE(s.name);
        const wxString dl = m_dir + "/" + s.name;
        for (const char* f : s.files)
            Touch(wxString(s.name) + "/" + f, "old");
        HostSnapshot host;
        host.directory = dl;
        host.filenamePrefix = s.prefix;
        host.comment = s.comment;
        host.prefixWithComment = *s.comment != '\0';
        // With this on, bracket shots 1, 2, 3 get the letters a, b, c after the number.
        host.appendLetterDuringAEB = true;
        // One memory for all steps is what lets a paired half reuse its partner's number and
        // sequential numbering survive deletes.
        NamingMemory memory;
        Exif record;
        record.m_captureTime = kNow;
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            if (step.deleteAllFirst) {
                for (const wxString& f : AllFiles())
                    if (f.StartsWith(wxString(s.name) + "/"))
                        wxRemoveFile(m_dir + "/" + f);
            }
            // Index 0 switches bracketing off for the step.
            host.autoBracket = step.bracketIndex > 0;
            host.autoBracketIndex = step.bracketIndex;
            wxString path = ChooseFilename(step.kind, &record, step.cameraName, host,
                                           s.sequential, memory, kNow);
            // A thumbnail is written with ".MOV" reserved, so a name whose movie already exists
            // counts as taken, as WriteNewFileNeverReplaces shows. The 3 excludes the string
            // terminator.
            if (step.write) {
                const char bytes[] = "new";
                ASSERT_TRUE(WriteNewFile(path, bytes, 3,
                                         step.kind == CCamera::THM_NUMBERED ? ".MOV" : ""))
                    << "step " << i << ": " << path;
            }
            // WriteNewFile may have moved path to a free name, so this compares the name actually
            // written.
            EXPECT_EQ(path, dl + "/" + step.expected) << "step " << i;
        }
        // Nothing that was there before was replaced.
        for (const char* f : s.files)
            EXPECT_EQ(Read(wxString(s.name) + "/" + f), "old") << f;
    }
};

TEST_F(NamingScenarioTest, Numbering)
{
    using C = CCamera;
    // In the first two scenarios the highest number is 3, taken from 0001.JPG, 0002.JPG and
    // 0003.CR2, so the next is 0004. IMG_0099 is left out because its remainder after the empty
    // prefix reads as 0. In the lettered scenario, 0008a gives no number, so the highest is still
    // 7. The next name, 0008a, exists, and the write moves to 0008a_1. The too-large name reads as
    // 0, which leaves 0002 as the highest.
    const Scenario scenarios[] = {
        {"three patterns feed one number", {"0001.JPG", "0002.JPG", "0003.CR2", "IMG_0099.JPG"},
         "", true, "", {{C::JPG_NUMBERED, "0004.JPG"}}},
        {"a raw file in its place", {"0001.JPG", "0002.JPG", "0003.CR2", "IMG_0099.JPG"},
         "", true, "", {{C::CR2_NUMBERED, "0004.CR2"}}},
        {"prefix", {"Party_0009.JPG", "Other_0050.JPG"}, "Party_", true, "",
         {{C::JPG_NUMBERED, "Party_0010.JPG"}}},
        {"sequential numbering goes on after deletes", {}, "", true, "",
         {{C::JPG_NUMBERED, "0001.JPG"},
          {C::JPG_NUMBERED, "0002.JPG"},
          {C::JPG_NUMBERED, "0003.JPG", 0, true, true}}},
        {"without it the folder decides", {}, "", false, "",
         {{C::JPG_NUMBERED, "0001.JPG"},
          {C::JPG_NUMBERED, "0002.JPG"},
          {C::JPG_NUMBERED, "0001.JPG", 0, true, true}}},
        {"a pair shares its number, raw first", {"0041.JPG"}, "", true, "",
         {{C::CR2_NUMBERED, "0042.CR2"}, {C::JPG_PAIRED, "0042.JPG"}}},
        {"a pair shares its number, JPEG first", {"0041.CR2"}, "", true, "",
         {{C::JPG_NUMBERED, "0042.JPG"}, {C::CR2_PAIRED, "0042.CR2"}}},
        {"a failed raw write leaves the JPEG its number", {"0041.JPG", "0041.CR2"}, "", true, "",
         {{C::CR2_NUMBERED, "0042.CR2", 0, false}, {C::JPG_PAIRED, "0042.JPG"}}},
        {"bracketing letters", {"0007.JPG"}, "", true, "",
         {{C::JPG_NUMBERED, "0008a.JPG", 1},
          {C::JPG_NUMBERED, "0008b.JPG", 2},
          {C::JPG_NUMBERED, "0008c.JPG", 3},
          {C::JPG_NUMBERED, "0009.JPG"}}},
        {"bracketing with RAW+JPEG", {"0007.JPG", "0007.CR2"}, "", true, "",
         {{C::CR2_NUMBERED, "0008a.CR2", 1},
          {C::JPG_PAIRED, "0008a.JPG", 1},
          {C::CR2_NUMBERED, "0008b.CR2", 2},
          {C::JPG_PAIRED, "0008b.JPG", 2},
          {C::CR2_NUMBERED, "0009.CR2"},
          {C::JPG_PAIRED, "0009.JPG"}}},
        {"lettered names of an earlier run are kept", {"0007.JPG", "0008a.JPG", "0008b.JPG"}, "",
         false, "",
         {{C::JPG_NUMBERED, "0008a_1.JPG", 1}, {C::JPG_NUMBERED, "0008b_1.JPG", 2}}},
        {"comment in front of the prefix", {}, "IMG_", true, "Beach: party?",
         {{C::JPG_NUMBERED, "Beach_ party_IMG_0001.JPG"}}},
        {"camera file name", {"IMG_0123.JPG"}, "{cameraFilename}", true, "",
         {{C::JPG_NUMBERED, "IMG_0123_1.JPG"}, {C::JPG_NUMBERED, "IMG_0123_2.JPG"}}},
        {"camera file name after a prefix", {}, "Trip_{cameraFilename}", true, "",
         {{C::JPG_NUMBERED, "Trip_IMG_0123.JPG"}, {C::JPG_NUMBERED, "IMG_0123_1.JPG"}}},
        {"a thumbnail leaves the number of a movie", {"0004.JPG", "0005.MOV"}, "", true, "",
         {{C::THM_NUMBERED, "0006.THM"}}},
        {"a thumbnail by camera name beside its movie", {"MVI_0001.MOV"}, "{cameraFilename}",
         true, "", {{C::THM_NUMBERED, "MVI_0001_1.THM", 0, true, false, "MVI_0001"}}},
        {"numbers too large to continue from", {"99999999999.JPG", "0002.CR2"}, "", true, "",
         {{C::JPG_NUMBERED, "0003.JPG"}}},
        {"numbers above 9999 get more digits", {"9999.JPG"}, "", true, "",
         {{C::JPG_NUMBERED, "10000.JPG"}}},
        // A folder is not listed by the scan, but its name is taken all the same.
        {"a name the scan does not count", {"0001.JPG/inner"}, "", true, "",
         {{C::JPG_NUMBERED, "0002.JPG"}}},
    };
    // Scenarios share this test's temporary folder but not each other's subfolders.
    for (const Scenario& s : scenarios)
        Run(s);
}

TEST_F(NamingScenarioTest, PairedNameTakenMeanwhile)
{
    // The JPEG's name is taken by another file between the two halves of the
    // shot: the JPEG goes next to it instead of replacing it.
    const wxString dl = m_dir + "/dl";
    // Only the directory is set, so the prefix and the other settings keep HostSnapshot's
    // defaults, and a null record is accepted.
    HostSnapshot host;
    host.directory = dl;
    NamingMemory memory;
    wxString raw = ChooseFilename(CCamera::CR2_NUMBERED, nullptr, "IMG_0001", host, true, memory,
                                  kNow);
    ASSERT_TRUE(WriteNewFile(raw, "r", 1));
    // The file appears after the raw half is written but before the JPEG's name is chosen.
    Touch("dl/0001.JPG", "old");
    wxString jpeg = ChooseFilename(CCamera::JPG_PAIRED, nullptr, "IMG_0001", host, true, memory,
                                   kNow);
    // The paired half still gets the shared number: the name is chosen without looking at the
    // folder.
    EXPECT_EQ(jpeg, dl + "/0001.JPG");
    ASSERT_TRUE(WriteNewFile(jpeg, "j", 1));
    // The write itself finds the name taken and moves to the first free "_1" form.
    EXPECT_EQ(jpeg, dl + "/0001_1.JPG");
    EXPECT_EQ(Read("dl/0001.JPG"), "old");
}

TEST_F(FileNamingTest, CameraTextStaysInsideTheDownloadFolder)
{
    struct Row {
        const char* folder;  // relative to the temporary folder
        const char* prefix;
        const char* cameraName;
        const char* expected;  // the file written, relative to the temporary folder
    } rows[] = {
        {"dl/%O", "{cameraFilename}", "a/b.JPG", "dl/.._.._x/a_b.JPG.JPG"},
        {"dl/%O/%V", "%O_", "IMG_0001", "dl/.._.._x/Canon _ EOS/.._.._x_0001.JPG"},
        {"dl/%c%c", "{comment}%x_", "IMG_0001", "dl/__/.._05_17_24_0001.JPG"},
        {"dl", "%T_", "..", "dl/Canon _ EOS_0001.JPG"},
        {"dl", "{photoboothDir}", "IMG_0001", "dl/_booth0001.JPG"},
    };
    for (const Row& row : rows) {
        HostSnapshot host;
        host.directory = m_dir + "/" + row.folder;
        host.filenamePrefix = row.prefix;
        host.comment = "../";
        host.photoboothImageDir = "/booth";
        Exif record;
        record.m_captureTime = kNow;
        record.m_ownerName = "../../x";
        record.m_model = "Canon / EOS";
        record.m_serialNumber = ".";
        NamingMemory memory;
        wxString path = ChooseFilename(CCamera::JPG_NUMBERED, &record, row.cameraName, host, true,
                                       memory, kNow);
        ASSERT_TRUE(WriteNewFile(path, "x", 1)) << row.folder << " " << row.prefix;
        EXPECT_EQ(path, m_dir + "/" + row.expected) << row.folder << " " << row.prefix;
    }
    // Every file written across the rows must lie under dl/.
    for (const wxString& f : AllFiles())
        EXPECT_TRUE(f.StartsWith("dl/")) << f;
}

// Text that climbs out only once tags are put together: a value holding tag
// text is never scanned again, and a folder that still leads out of the
// chosen one falls back to it.
TEST_F(FileNamingTest, AssembledTagsStayInsideTheChosenFolder)
{
    struct Row {
        const char* folder;  // relative to the temporary folder
        const char* prefix;
        const char* expectedFolder;  // relative to the temporary folder
        const char* expectedName;
        bool fallsBack;
    } rows[] = {
        {"dl/%V", "", "dl/.%e.", "0001.JPG", false},
        {"dl/%O", "", "dl/.%e.", "0002.JPG", false},
        {"dl/{comment}", "", "dl/.%e.", "0003.JPG", false},
        {"dl/%V/%O", "%V", "dl/.%e./.%e.", ".%e.0001.JPG", false},
        // Typed text and an always empty tag.
        {"dl/sub/.%e.", "", "dl/sub", "0001.JPG", true},
        {"dl/sub/%O/../..", "", "dl/sub", "0002.JPG", true},
        {"dl/sub/%O/..", "", "dl/sub", "0003.JPG", false},
    };
    for (const Row& row : rows) {
        HostSnapshot host;
        host.directory = m_dir + "/" + row.folder;
        host.filenamePrefix = row.prefix;
        host.comment = ".%e.";
        Exif record;
        record.m_captureTime = kNow;
        record.m_model = ".%e.";
        record.m_ownerName = ".%e.";
        NamingMemory memory;
        // The fallback is reported on stderr, and the captured text decides whether a row fell
        // back.
        testing::internal::CaptureStderr();
        wxString path = ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0001", host, true,
                                       memory, kNow);
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(WriteNewFile(path, "x", 1)) << row.folder;
        // The folder may contain "..", so the path is normalised before comparing.
        EXPECT_EQ(NormalisedPath(path),
                  m_dir + "/" + row.expectedFolder + "/" + row.expectedName)
            << row.folder;
        // Only rows whose assembled folder climbs above the chosen one print the message.
        // "dl/sub/%O/.." stays inside dl/sub and does not.
        EXPECT_EQ(printed.find("leads out of") != std::string::npos, row.fallsBack)
            << row.folder << ": " << printed;
    }
    for (const wxString& f : AllFiles())
        EXPECT_TRUE(f.StartsWith("dl/")) << f;
}

TEST_F(FileNamingTest, TypedPrefixNeverNamesAFolder)
{
    struct Row {
        const char* prefix;
        bool withComment;
        const char* expected;  // the file written, relative to the download folder
    } rows[] = {
        {"../../x_", false, ".._.._x_0001.JPG"},
        {"sub/dir_", false, "sub_dir_0001.JPG"},
        {"a\tb\nc\\_", false, "a_b_c__0001.JPG"},
        {"..", false, "__0001.JPG"},
        {"../", true, "note.._0001.JPG"},
        {"/{cameraFilename}", false, "_IMG_0001.JPG"},
    };
    for (const Row& row : rows) {
        HostSnapshot host;
        host.directory = m_dir + "/dl";
        host.filenamePrefix = row.prefix;
        host.prefixWithComment = row.withComment;
        host.comment = "note";
        Exif record;
        record.m_captureTime = kNow;
        NamingMemory memory;
        wxString path = ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0001", host, true,
                                       memory, kNow);
        ASSERT_TRUE(WriteNewFile(path, "x", 1)) << row.prefix;
        EXPECT_EQ(path, m_dir + "/dl/" + row.expected) << row.prefix;
    }
    for (const wxString& f : AllFiles())
        EXPECT_FALSE(f.Mid(3).Contains("/")) << f;
}

// The home folder of these tests is the temporary folder.
class HomeFolderTest : public FileNamingTest {
protected:
    void SetUp() override
    {
        FileNamingTest::SetUp();
        // Remembers whether HOME was set and its value, for TearDown.
        m_hadHome = wxGetEnv("HOME", &m_home);
        wxSetEnv("HOME", m_dir);
        wxSetEnv("CALVEXA_TEST_PICTURES", "Pictures");
        // A variable known to be unset, so a row can show a reference to it left as typed.
        wxUnsetEnv("CALVEXA_TEST_UNSET");
    }
    void TearDown() override
    {
        if (m_hadHome)
            wxSetEnv("HOME", m_home);
        wxUnsetEnv("CALVEXA_TEST_PICTURES");
        FileNamingTest::TearDown();
    }
    bool m_hadHome = false;
    wxString m_home;
};

TEST_F(HomeFolderTest, FolderSettingsAreExpanded)
{
    struct Row {
        const char* directory;
        const char* booth;
        const char* expected;  // relative to the home folder
    } rows[] = {
        {"~/Pictures", "", "Pictures/0001.JPG"},
        {"~", "", "0001.JPG"},
        {"$HOME/Pictures", "", "Pictures/0001.JPG"},
        {"${HOME}/${CALVEXA_TEST_PICTURES}/x", "", "Pictures/x/0001.JPG"},
        {"Pictures/%Y", "", "Pictures/2024/0001.JPG"},
        {"", "", "0001.JPG"},
        {"$CALVEXA_TEST_UNSET/a", "", "$CALVEXA_TEST_UNSET/a/0001.JPG"},
        {"~user/a", "", "~user/a/0001.JPG"},
        {"{photoboothDir}/shots", "~/booth", "booth/shots/0001.JPG"},
        {"{photoboothDir}/shots", "booth", "booth/shots/0001.JPG"},
        {"/{photoboothSubdir}", "$HOME/party", "party/0001.JPG"},
    };
    for (const Row& row : rows) {
        HostSnapshot host;
        host.directory = row.directory;
        host.photoboothImageDir = row.booth;
        // Absolute rows are moved under m_dir so nothing is made outside the temporary folder.
        if (wxString(row.directory).StartsWith("/"))
            host.directory = m_dir + row.directory;
        Exif record;
        record.m_captureTime = kNow;
        NamingMemory memory;
        const wxString path = ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0001", host,
                                             true, memory, kNow);
        EXPECT_EQ(path, m_dir + "/" + row.expected) << row.directory;
        // Choosing the name also makes its folder.
        EXPECT_TRUE(wxDirExists(wxFileName(path).GetPath())) << row.directory;
    }
}

// Free texts are never expanded: only the folder settings are.
TEST_F(HomeFolderTest, FreeTextsStayAsTyped)
{
    HostSnapshot host;
    host.directory = m_dir + "/dl";
    // Only the "/" of the comment changes ("~/$HOME" gives "~_$HOME"), and neither "~" nor "$HOME"
    // is expanded in the prefix or the comment.
    host.filenamePrefix = "$HOME~{comment}";
    host.comment = "~/$HOME";
    Exif record;
    record.m_captureTime = kNow;
    NamingMemory memory;
    const wxString path =
        ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0001", host, true, memory, kNow);
    EXPECT_EQ(path, m_dir + "/dl/$HOME~~_$HOME0001.JPG");
}

TEST_F(FileNamingTest, FoldersFromTags)
{
    HostSnapshot host;
    // An absolute booth folder, so {photoboothDir} expands without using HOME.
    host.photoboothImageDir = m_dir + "/booth";
    Exif record;
    record.m_captureTime = 1704024000;  // 31 December 2023, noon
    NamingMemory memory;
    struct Row {
        const char* directory;
        bool year;
        const char* expected;
    } rows[] = {
        // The tag gives the capture year, the level the year of the download.
        {"{photoboothDir}/shots/%Y", true, "booth/shots/2023/2024/0001.JPG"},
    };
    for (const Row& row : rows) {
        host.directory = row.directory;
        // The year level is set here, giving the download year (2024) on top of the capture year
        // that %Y gave.
        host.year = row.year;
        const wxString path = ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0001", host,
                                             true, memory, kNow);
        EXPECT_EQ(path, m_dir + "/" + row.expected) << row.directory;
        EXPECT_TRUE(wxDirExists(wxFileName(path).GetPath())) << row.directory;
    }
}

TEST_F(FileNamingTest, WriteNewFileNeverReplaces)
{
    // Both 0001.JPG and 0001_1.JPG are taken, so the first row must go to 0001_2.JPG. The movie
    // makes 0002.THM count as taken when ".MOV" is reserved.
    Touch("0001.JPG", "old");
    Touch("0001_1.JPG", "old");
    Touch("0002.MOV", "movie");
    struct Row {
        const char* path;
        const char* reserved;
        const char* expected;
    } rows[] = {
        {"0001.JPG", "", "0001_2.JPG"},
        {"0002.THM", ".MOV", "0002_1.THM"},
        {"0003.THM", ".MOV", "0003.THM"},
        {"noext", "", "noext"},
        {"noext", "", "noext_1"},
    };
    for (const Row& row : rows) {
        wxString path = m_dir + "/" + row.path;
        ASSERT_TRUE(WriteNewFile(path, "new", 3, row.reserved)) << row.path;
        EXPECT_EQ(path, m_dir + "/" + row.expected) << row.path;
        EXPECT_EQ(Read(row.expected), "new") << row.path;
    }
    // The files the rows moved away from still hold their old contents.
    EXPECT_EQ(Read("0001.JPG"), "old");
    EXPECT_EQ(Read("0001_1.JPG"), "old");
    wxString missing = m_dir + "/no/such/folder/0001.JPG";
    // A missing folder is not made here, so the write fails.
    EXPECT_FALSE(WriteNewFile(missing, "x", 1));
}

} // namespace
