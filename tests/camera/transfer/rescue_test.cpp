// Where a shot that cannot be written is kept.
#include "camera/shot_rescue.h"

#include "common/other_user.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/file.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

// Puts an environment variable back when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : m_name(name)
    {
        const char* value = std::getenv(name);
        m_set = value != nullptr;
        if (value)
            m_value = value;
    }
    ~SavedVariable()
    {
        if (m_set)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_set = false;
    std::string m_value;
};

TEST(RescueFolder, FollowsTheDataHomeOrItsDefault)
{
    SavedVariable home("HOME");
    SavedVariable dataHome("XDG_DATA_HOME");
    setenv("HOME", "/home/booth", 1);
    struct Row {
        const char* dataHome;  // null: unset
        const char* expected;
    };
    const Row rows[] = {
        {"/srv/data", "/srv/data/Calvexa/rescue/"},
        {"/srv/data/", "/srv/data/Calvexa/rescue/"},
        {nullptr, "/home/booth/.local/share/Calvexa/rescue/"},
        {"", "/home/booth/.local/share/Calvexa/rescue/"},
        // Only an absolute folder counts.
        {"data", "/home/booth/.local/share/Calvexa/rescue/"},
    };
    for (const Row& row : rows) {
        if (row.dataHome)
            setenv("XDG_DATA_HOME", row.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(RescueFolder(), wxString(row.expected)) << (row.dataHome ? row.dataHome : "(unset)");
    }
}

// A shot that cannot go where its name says is told with the system's
// reason, for the rescue copy as well.
TEST(SaveShot, SaysWhyEachWriteFailed)
{
    SavedVariable dataHome("XDG_DATA_HOME");
    TempDir dir;
    // A file where a folder should be: nothing can be made below it.
    const wxString blocker = dir.File("blocker");
    ASSERT_TRUE(wxFile().Create(blocker));
    const wxString wanted = blocker + "/IMG_0001.JPG";
    struct Row {
        const char* what;
        wxString dataHome;
        wxString savedAs;  // empty: nowhere
        wxString errorText;
    };
    const wxString rescue = dir.path + "/data/Calvexa/rescue/IMG_0001.JPG";
    const wxString blockedRescue = blocker + "/Calvexa/rescue/IMG_0001.JPG";
    const Row rows[] = {
        {"rescued", dir.path + "/data", rescue,
         "Error writing file: " + wanted + " (Not a directory); picture saved as " + rescue},
        {"the rescue folder cannot be made", blocker, "",
         "Error writing file: " + wanted + " (Not a directory); the rescue copy failed too: " + blockedRescue +
             " (Not a directory)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setenv("XDG_DATA_HOME", row.dataHome.utf8_str(), 1);
        const ShotSave save = SaveShot(wanted, "jpeg", 4);
        EXPECT_EQ(save.path, row.savedAs);
        EXPECT_EQ(save.errorText, row.errorText);
    }
}

// A folder that cannot be made is told by the reason of the level that
// could not be made, for the shot's folder of the day and for the rescue
// folder alike: not as the file's missing folder.
TEST(SaveShot, AFolderThatCannotBeMadeIsToldByItsOwnReason)
{
    SavedVariable dataHome("XDG_DATA_HOME");
    TempDir dir;
    // The ordinary user reaches the test's folder, and cannot write in "ro".
    ASSERT_EQ(chmod(dir.path.fn_str(), 0755), 0);
    const wxString readOnly = dir.File("ro");
    ASSERT_EQ(mkdir(readOnly.fn_str(), 0555), 0);
    ASSERT_EQ(chmod(readOnly.fn_str(), 0555), 0);
    const wxString blocker = dir.File("blocker");
    ASSERT_TRUE(wxFile().Create(blocker));
    const wxString writable = dir.File("data");
    ASSERT_EQ(mkdir(writable.fn_str(), 0777), 0);
    ASSERT_EQ(chmod(writable.fn_str(), 0777), 0);
    struct Row {
        const char* what;
        wxString wanted;
        wxString dataHome;
        wxString errorText;
    };
    const wxString dayInReadOnly = readOnly + "/2026/05/17/IMG_0001.JPG";
    const wxString dayUnderFile = blocker + "/2026/IMG_0001.JPG";
    const wxString rescued = writable + "/Calvexa/rescue/IMG_0001.JPG";
    const wxString rescueInReadOnly = readOnly + "/Calvexa/rescue/IMG_0001.JPG";
    const Row rows[] = {
        {"the day folder in a folder the user cannot write", dayInReadOnly, writable,
         "Error writing file: " + dayInReadOnly + " (Permission denied); picture saved as " + rescued},
        {"the day folder under a file", dayUnderFile, writable,
         "Error writing file: " + dayUnderFile + " (Not a directory); picture saved as " + rescued},
        {"the rescue folder in a folder the user cannot write", dayInReadOnly, readOnly,
         "Error writing file: " + dayInReadOnly + " (Permission denied); the rescue copy failed too: " +
             rescueInReadOnly + " (Permission denied)"},
    };
    RunAsOrdinaryUser([&] {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            setenv("XDG_DATA_HOME", row.dataHome.utf8_str(), 1);
            const ShotSave save = SaveShot(row.wanted, "jpeg", 4);
            EXPECT_EQ(save.errorText, row.errorText);
            if (!save.path.empty())
                wxRemoveFile(save.path);
        }
    });
}

}  // namespace
