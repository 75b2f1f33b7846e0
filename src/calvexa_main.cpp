// The program's entry: hands the process to the toolkit with CalvexaApp.
#include "app/calvexa_app.h"

wxIMPLEMENT_APP(CalvexaApp);
