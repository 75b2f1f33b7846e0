// Entry point of the window-free test programs: wx base initialised, no display.
#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    return RUN_ALL_TESTS();
}
