// Entry point of the window-free test programs: wx base initialised, no display.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/intl.h>

#include "common/temp_folder.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    // Static: a program that ends through exit() (a death test's child) removes it too.
    static OwnHome home;
    // The toolkit's per-thread data is set up here, before any test starts a
    // simulator thread: then the data those threads make is still freed when
    // they end at exit (set up later, the toolkit drops its key first).
    wxGetTranslation(wxString());
    return RUN_ALL_TESTS();
}
