// The live-view window: created hidden by the main window at start-up and
// kept until exit. So far it shows itself, switches the camera's live view to
// the computer and back, and keeps its place on screen; the frames, zoom,
// focus drive and overlays are not drawn yet.
#pragma once

#include "capture/main_hooks.h"
#include "liveview/evf_statics.h"

#include <wx/dialog.h>

class CalvexaWin;

class CEvfDialog : public wxDialog, public EvfDialogStatics, public LiveViewHooks {
    wxDECLARE_DYNAMIC_CLASS(CEvfDialog);
    wxDECLARE_EVENT_TABLE();

public:
    // Builds the object only; no native window until Create.
    CEvfDialog();
    ~CEvfDialog() override;

    // Always true. Creates the hidden window with the given rectangle and
    // centres it on the screen.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    void CreateControls() {}

    // Shows and raises the window (not modal) and marks live view as shown;
    // with a connected camera, switches the camera's live view to the
    // computer and has the main window re-read the focus mode.
    void ShowEvf();
    // Reached by a non-forced Close: live view off on the camera (and movie
    // mode left), flags cleared, the main window's focus mode re-read, the
    // window's rectangle kept in ms_windowPos unless it is maximised or
    // iconised; then the window is hidden, not destroyed. Needs the main
    // window's camera to exist while one is connected.
    void OnCloseWindow(wxCloseEvent& event);

    static bool ShowToolTips() { return true; }
    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);

    // ----- LiveViewHooks, for the main window's capture and movie code
    bool LiveViewRunning() override { return m_evfRunning; }
    void CloseLiveViewWindow() override { Close(false); }

    // The main window; set by it right after Create.
    CalvexaWin* m_mainWindow;
    // Live view is shown in this window. The two names are one state: the
    // frame's code reads m_evfShown, the capture code m_evfRunning.
    bool m_evfShown;
    bool m_evfRunning;
};
