// The one way files are replaced and read, as users' folders meet it: the
// modes other programs rely on, links to shared files, saves killed before
// their rename, and paths that are named pipes, devices or folders.
#include "settings_support.h"

#include "common/other_user.h"
#include "imaging/safe_save.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

class FileSafetyTest : public SettingsTest {
protected:
    bool Save(const wxString& path, const std::string& bytes, wxString* error = nullptr,
              const SaveFaultInjector& inject = {})
    {
        return SaveFileAtomically(path, bytes.data(), bytes.size(), error, inject);
    }

    // Leaves the temporary file of a save killed just before its rename.
    void KilledSave(const wxString& path)
    {
        // The injector answers yes only at KillBeforeRename, so the save stops there and reports
        // failure.
        ASSERT_FALSE(Save(path, "half", nullptr,
                          [](SaveStep step) { return step == SaveStep::KillBeforeRename; }));
    }

    // Keeps only the entries whose names the save code itself takes for its temporary files.
    std::vector<std::string> TemporaryEntries() const
    {
        std::vector<std::string> found;
        for (const std::string& name : FolderEntries())
            if (IsSaveTemporaryName(wxString::FromUTF8(name)))
                found.push_back(name);
        return found;
    }

    static mode_t ModeOf(const wxString& path)
    {
        struct stat info;
        // A failed stat gives 0, which matches no expected mode; the mask keeps the permission and
        // special bits and drops the file type.
        return stat(path.utf8_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

// Runs with the given umask and puts the old one back.
class UmaskScope {
public:
    // umask hands back the mask it replaces, so the old one is kept here and set again in the
    // destructor.
    explicit UmaskScope(mode_t mask) : m_old(umask(mask)) {}
    ~UmaskScope() { umask(m_old); }

private:
    mode_t m_old;
};

TEST_F(FileSafetyTest, NewFilesGetTheUmasksModeAndReplacedFilesKeepTheirs)
{
    struct Row {
        mode_t umask;
        mode_t existing;  // 0: no file before the save
        mode_t expected;
    };
    // A new file gets 0666 without the umask's bits: 022 gives 0644, 002 gives 0664, 077 gives
    // 0600; a file already there keeps its mode, so 0640 under 022 stays 0640 rather than 0644.
    const Row rows[] = {
        {022, 0, 0644}, {002, 0, 0664}, {077, 0, 0600},
        {022, 0640, 0640}, {077, 0664, 0664}, {022, 0600, 0600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::oct << "umask " << row.umask << " existing "
                                        << row.existing);
        const wxString path = PathOf("print.jpg");
        // Removes the previous row's file, so a row with no existing file really starts without
        // one; failure when nothing is there does not matter.
        unlink(path.utf8_str());
        if (row.existing != 0) {
            WriteBytes(path, "old");
            ASSERT_EQ(chmod(path.utf8_str(), row.existing), 0);
        }
        // Lives to the end of this row only, so the save below and nothing after it runs under the
        // row's mask.
        UmaskScope mask(row.umask);
        wxString error;
        ASSERT_TRUE(Save(path, "new", &error)) << error;
        EXPECT_EQ(ModeOf(path), row.expected);
        EXPECT_EQ(ReadBytes(path), "new");
    }
}

// Every link leads to one shared file; each save writes different bytes, so reading the target
// shows that this save reached it.
TEST_F(FileSafetyTest, SavingOverALinkReplacesItsTarget)
{
    ASSERT_TRUE(wxFileName::Mkdir(PathOf("shared")));
    WriteBytes(PathOf("shared/party.xml"), "old");
    ASSERT_EQ(chmod(PathOf("shared/party.xml").utf8_str(), 0640), 0);
    struct Row {
        const char* link;
        const char* target;  // as the link holds it
    };
    const Row rows[] = {
        {"slot1.xml", "shared/party.xml"},            // relative
        {"slot2.xml", nullptr},                       // absolute
        {"slot3.xml", "slot1.xml"},                   // a link to a link
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        const wxString link = PathOf(row.link);
        const wxString target = row.target ? wxString(row.target) : PathOf("shared/party.xml");
        ASSERT_EQ(symlink(target.utf8_str(), link.utf8_str()), 0);
        const std::string bytes = "saved " + std::to_string(++n);
        wxString error;
        ASSERT_TRUE(Save(link, bytes, &error)) << error;
        struct stat info;
        // lstat looks at the link itself, not at what it points to.
        ASSERT_EQ(lstat(link.utf8_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
        EXPECT_EQ(ReadBytes(PathOf("shared/party.xml")), bytes);
        EXPECT_EQ(ModeOf(PathOf("shared/party.xml")), 0640u);
    }
    // Only the folder and the three links remain: no save put a file in a link's place or left a
    // temporary file.
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"shared", "slot1.xml", "slot2.xml", "slot3.xml"}));

    // A link to a file not there yet makes the file; a link loop is refused.
    ASSERT_EQ(symlink("shared/new.xml", PathOf("slot4.xml").utf8_str()), 0);
    // The link's relative target is taken from the link's own folder, so the new file appears in
    // shared.
    EXPECT_TRUE(Save(PathOf("slot4.xml"), "first"));
    EXPECT_EQ(ReadBytes(PathOf("shared/new.xml")), "first");
    // The link points at itself, so following it never reaches a file.
    ASSERT_EQ(symlink("loop.xml", PathOf("loop.xml").utf8_str()), 0);
    wxString error;
    EXPECT_FALSE(Save(PathOf("loop.xml"), "x", &error));
    EXPECT_TRUE(error.StartsWith("Error writing file: " + PathOf("loop.xml"))) << error;
}

// A save killed before its rename leaves its temporary file; the next start
// or the next save of that file removes it, and nothing but such files: not
// the temporary files of another target or of another program.
TEST_F(FileSafetyTest, TemporaryFilesOfKilledSavesAreRemoved)
{
    // Names that come close to a save's temporary name but must survive: other suffixes, a random
    // part of the wrong length, and such names belonging to other targets, among them prefs2 and
    // pref beside the target prefs.
    const char* const theirs[] = {"prefs.bak", "notes.backup", "prefs.Ab3xYz", "photo.jpg.000000",
                                  "x.calvexa-ab", "x.calvexa-abc-de", "notes.txt.calvexa-Ab3xYz",
                                  "prefs2.calvexa-Ab3xYz", "pref.calvexa-Ab3xYz"};
    for (const char* name : theirs)
        WriteBytes(PathOf(name), "theirs");
    WriteBytes(PathOf("prefs"), "old");
    // Sorted, as the folder listing is compared in order; prefs is the only real target that
    // exists.
    std::vector<std::string> expected(std::begin(theirs), std::end(theirs));
    expected.push_back("prefs");
    std::sort(expected.begin(), expected.end());
    // Temporary-looking names other than the planted ones: what the killed saves left.
    auto leftovers = [&] {
        std::vector<std::string> found;
        for (const std::string& name : TemporaryEntries())
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                found.push_back(name);
        return found;
    };

    for (const char* name : {"prefs", "20261213_045727.jpg", "profile.xml"}) {
        SCOPED_TRACE(name);
        KilledSave(PathOf(name));
        const std::vector<std::string> temporary = leftovers();
        ASSERT_EQ(temporary.size(), 1u);
        // A found position of 0 means the temporary name begins with its target's name.
        EXPECT_EQ(temporary[0].rfind(name, 0), 0u) << temporary[0];
        // The clean-up of another target leaves it.
        RemoveStaleSaveFiles(PathOf(std::strcmp(name, "prefs") == 0 ? "profile.xml" : "prefs"));
        EXPECT_EQ(leftovers(), temporary);
        RemoveStaleSaveFiles(PathOf(name));
        // The folder is back to exactly the planted names and prefs, so just the killed save's
        // file went.
        EXPECT_EQ(FolderEntries(), expected);
    }
    EXPECT_EQ(ReadBytes(PathOf("prefs")), "old");

    // The next save of the same file removes a leftover too, once it is
    // older than any running save (another process may be saving there
    // right now); the saves of other files leave it.
    KilledSave(PathOf("profile.xml"));
    const std::vector<std::string> leftover = leftovers();
    ASSERT_EQ(leftover.size(), 1u);
    // Too fresh to remove: it could belong to a save still running in another process.
    EXPECT_TRUE(Save(PathOf("profile.xml"), "next"));
    EXPECT_EQ(leftovers(), leftover);
    // Access and modification times both set an hour back, on the planted names too, which must
    // still survive.
    const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string& name : TemporaryEntries())
        ASSERT_EQ(utimes(PathOf(name.c_str()).utf8_str(), hourAgo), 0);
    EXPECT_TRUE(Save(PathOf("prefs"), "next"));
    EXPECT_TRUE(Save(PathOf("20261213_045900.jpg"), "next"));
    EXPECT_EQ(leftovers(), leftover);
    // Now old enough, the save of its own target removes the leftover.
    EXPECT_TRUE(Save(PathOf("profile.xml"), "again"));
    EXPECT_TRUE(leftovers().empty());
    for (const char* name : theirs)
        EXPECT_EQ(ReadBytes(PathOf(name)), "theirs") << name;
}

TEST_F(FileSafetyTest, TemporaryNameOfALongNameStaysWithinTheLimit)
{
    // 255 bytes is the usual limit for one name on Linux, so a suffix simply appended would not
    // fit; the temporary name must still stay within it.
    const std::string name(255, 'n');
    const wxString path = PathOf(name.c_str());
    KilledSave(path);
    const std::vector<std::string> temporary = TemporaryEntries();
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_LE(temporary[0].size(), 255u);
    RemoveStaleSaveFiles(path);
    // The target never existed, so clearing the leftover leaves nothing.
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(FileSafetyTest, WhatIsNotARegularFileIsNeitherReadNorReplaced)
{
    ASSERT_EQ(mkfifo(PathOf("pipe").utf8_str(), 0600), 0);
    ASSERT_EQ(symlink(PathOf("pipe").utf8_str(), PathOf("to-pipe").utf8_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", PathOf("to-zero").utf8_str()), 0);
    ASSERT_TRUE(wxFileName::Mkdir(PathOf("folder")));
    // 2000 bytes, over the 1000-byte cap given to the read below.
    WriteBytes(PathOf("big"), std::string(2000, 'b'));
    WriteBytes(PathOf("plain"), "plain");
    struct Row {
        const char* name;
        FileReadFault fault;
        const char* reason;
    };
    const Row rows[] = {
        {"pipe", FileReadFault::NotRegular, "not a regular file"},
        {"to-pipe", FileReadFault::NotRegular, "not a regular file"},
        {"to-zero", FileReadFault::NotRegular, "not a regular file"},
        {"folder", FileReadFault::NotRegular, "not a regular file"},
        {"absent", FileReadFault::NotFound, "not found"},
        {"big", FileReadFault::TooLarge, "too large"},
        {"plain", FileReadFault::None, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes;
        wxString reason;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadRegularFile(PathOf(row.name), 1000, &bytes, &reason), row.fault);
        // Opening a pipe with no writer can block, and /dev/zero never ends; the bound shows the
        // kind of file is found before any reading.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        if (row.fault != FileReadFault::None) {
            EXPECT_EQ(reason, row.reason);
            EXPECT_TRUE(bytes.empty());
        } else {
            EXPECT_EQ(bytes, "plain");
        }
    }

    for (const char* name : {"pipe", "to-pipe", "to-zero", "folder"}) {
        SCOPED_TRACE(name);
        wxString error;
        EXPECT_FALSE(Save(PathOf(name), "x", &error));
        EXPECT_TRUE(error.StartsWith("Error writing file: " + PathOf(name))) << error;
    }
    struct stat info;
    // The failed saves left the pipe a pipe and the link a link, and made no temporary file.
    ASSERT_EQ(lstat(PathOf("pipe").utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat(PathOf("to-zero").utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(TemporaryEntries().empty());
}

TEST_F(FileSafetyTest, PreferencesThatAreNoFileAreNamedAtOnceAndNeverReplaced)
{
    ASSERT_EQ(mkfifo(PathOf("pipe").utf8_str(), 0600), 0);
    ASSERT_TRUE(wxFileName::Mkdir(PathOf("folder")));
    const char* const links[][2] = {{"prefs-pipe", "pipe"}, {"prefs-zero", "/dev/zero"},
                                    {"prefs-self", "prefs-self"}};
    for (const auto& link : links)
        ASSERT_EQ(symlink(link[1], PathOf(link[0]).utf8_str()), 0);
    for (const char* name : {"pipe", "prefs-pipe", "prefs-zero", "prefs-self", "folder"}) {
        SCOPED_TRACE(name);
        const wxString path = PathOf(name);
        wxString error;
        // Read and write print to stderr here; it is captured and dropped to keep the output
        // quiet.
        testing::internal::CaptureStderr();
        const auto started = std::chrono::steady_clock::now();
        // Fails within the bound, and the message names the path and says preferences will not be
        // saved there.
        EXPECT_FALSE(ReadPreferences(m_settings, path, &error));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(error.Contains(path)) << error;
        EXPECT_TRUE(error.Contains("will not be saved there")) << error;

        testing::internal::CaptureStderr();
        // Writing is then refused too, leaving the pipe, folder and links as they were.
        EXPECT_FALSE(WritePreferences(m_settings, wxRect(), path, &error));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(error.StartsWith("Error writing file: " + path)) << error;
    }
    struct stat info;
    ASSERT_EQ(lstat(PathOf("pipe").utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    for (const auto& link : links) {
        ASSERT_EQ(lstat(PathOf(link[0]).utf8_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link[0];
    }
    EXPECT_TRUE(TemporaryEntries().empty());
}

// Root reads a file of mode 000: as root the case runs as another user.
TEST_F(FileSafetyTest, PreferencesWithoutReadPermissionAreKeptAsTheyAre)
{
    // The unknown key shows the file stays byte for byte, not rewritten with the known keys alone.
    const std::string stored = "SharpenAmount=12\nUnknownKey=mine\n";
    const wxString path = PathOf("prefs");
    WriteBytes(path, stored);
    // Mode 0 makes the file unreadable to anyone but root.
    ASSERT_EQ(chmod(path.utf8_str(), 0), 0);
    // The folder is open to the other user, so the refusal comes from the unreadable file and not
    // from the folder.
    ASSERT_EQ(chmod(m_dir.utf8_str(), 0777), 0);
    RunAsOrdinaryUser([&] {
        wxString error;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadPreferences(m_settings, path, &error));
        EXPECT_TRUE(error.Contains("could not be read (not readable: ")) << error;
        EXPECT_FALSE(WritePreferences(m_settings, wxRect(), path, &error));
        testing::internal::GetCapturedStderr();
        // Not being able to read it, writing refuses rather than replacing what it could not see.
        EXPECT_TRUE(error.Contains("it is left as it is")) << error;
    });
    // Readable again so the content can be checked by the test's own user.
    ASSERT_EQ(chmod(path.utf8_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), stored);
    EXPECT_TRUE(TemporaryEntries().empty());
}

}  // namespace
