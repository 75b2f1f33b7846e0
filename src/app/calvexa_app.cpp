#include "app/calvexa_app.h"

#include "app/calvexa_win.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

wxIMPLEMENT_CLASS(CalvexaApp, wxApp);

void CalvexaApp::RegisterHandlers()
{
    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    // The help book is a zip archive.
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

bool CalvexaApp::OnInit()
{
    // Before the main window exists: it loads images while it is built.
    RegisterHandlers();

    CalvexaWin* window = new CalvexaWin(nullptr, ID_CALVEXAWIN, _("Calvexa"), wxDefaultPosition,
                                        wxSize(800, 650),
                                        wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
    window->Show(true);
    window->Raise();
    return true;
}

int CalvexaApp::OnExit()
{
    return wxApp::OnExit();
}
