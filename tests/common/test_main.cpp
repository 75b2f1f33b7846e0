// Entry point of the window-free test programs: wx base initialised, no display.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/intl.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    // The toolkit's per-thread data is set up here, before any test starts a
    // simulator thread: then the data those threads make is still freed when
    // they end at exit (set up later, the toolkit drops its key first).
    wxGetTranslation(wxString());
    return RUN_ALL_TESTS();
}
