// Grid divisions from the preferences file at the edges of the range the grid
// dialog offers (1 to 50): a hand-edited value beyond it keeps the default.
#include "settings_support.h"

namespace {

class GridDivisionsTest : public SettingsTest {};

TEST_F(GridDivisionsTest, FiftyIsReadAndFiftyOneKeepsTheDefault)
{
    struct Row {
        const char* file;
        int horizontal, vertical;
    } rows[] = {
        {"NumberOfHorizontalGridDivisions=51\nNumberOfVerticalGridDivisions=51\n", 9, 9},
        {"NumberOfHorizontalGridDivisions=50\nNumberOfVerticalGridDivisions=50\n", 50, 50},
        {"NumberOfHorizontalGridDivisions=1\nNumberOfVerticalGridDivisions=51\n", 1, 9},
        {"NumberOfHorizontalGridDivisions=51\nNumberOfVerticalGridDivisions=2\n", 9, 2},
    };
    for (const auto& row : rows) {
        ResetSharedSettings();
        const CalvexaSettings read = ReadFromText(PathOf("prefs"), row.file);
        EXPECT_EQ(read.m_numberOfHorizontalGridDivisions, row.horizontal) << row.file;
        EXPECT_EQ(read.m_numberOfVerticalGridDivisions, row.vertical) << row.file;
    }
}

}  // namespace
