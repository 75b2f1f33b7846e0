// Where a shot that cannot be written is kept.
#include "camera/shot_rescue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
