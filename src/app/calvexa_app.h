// The application object: registers the image formats and the archive file
// system, then creates and shows the main window.
#pragma once

#include <wx/app.h>

class CalvexaApp : public wxApp {
    wxDECLARE_CLASS(CalvexaApp);

public:
    // Always true; the command line is not parsed.
    bool OnInit() override;
    int OnExit() override;

    // The image formats and the archive file system that the main window
    // relies on while it is built. Once per process.
    static void RegisterHandlers();
};

wxDECLARE_APP(CalvexaApp);
