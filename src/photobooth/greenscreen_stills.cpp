// The main window's green-screen steps, for the GUI thread's own pictures.
#include "app/calvexa_win.h"
#include "photobooth/greenscreen.h"

void CalvexaWin::GreenscreenImage(wxImage& image, const wxString& backgroundPath)
{
    const GreenscreenParams snapshot = *this;
    ::GreenscreenImage(image, backgroundPath, snapshot);
}

void CalvexaWin::AddOverlay(wxImage& image, const wxImage& overlay)
{
    ::AddOverlay(image, overlay);
}
