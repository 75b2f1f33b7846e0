// The program's entry: sets the locale, attaches the cameras that CALVEXA_SIM
// names to the simulated camera, then hands the process to the toolkit with
// CalvexaApp.
#include "app/calvexa_app.h"
#include "app/locale_setup.h"
#include "imaging/memory_policy.h"
#include "sdk/sim/sim.h"

#include <wx/init.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CalvexaApp);

int main(int argc, char** argv)
{
    ReturnLargeBuffersToTheSystem();
    // Before the toolkit converts the arguments or any other text.
    SetLocaleFromEnvironment();
    // Scroll bars that stay on screen: the control column shows by its bar
    // that it holds more than a low window fits. A user's own choice stays.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
    sim::AttachFromEnvironment();
    return wxEntry(argc, argv);
}
