// The focus-stacking dialog: runs modally over the live-view window, whose
// drawn frames pace its series (DrawEvf once per frame).
#pragma once

#include "liveview/focus_stacking.h"

#include <wx/dialog.h>

#include <memory>

class CEvfDialog;
class wxButton;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;

enum {
    ID_FOCUS_STACKING_DIALOG = 10208,
    ID_FOCUS_STACKING_START = 10209,
    ID_FOCUS_STACKING_SHOTS = 10210,
    ID_FOCUS_STACKING_CLOSE = 10211,
    ID_FOCUS_STACKING_STATUS = 10212,
    ID_FOCUS_STACKING_STEP = 10213,
};

class FocusStackingDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(FocusStackingDialog);
    wxDECLARE_EVENT_TABLE();

public:
    FocusStackingDialog();
    FocusStackingDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style);
    ~FocusStackingDialog() override;

    // Always true. Needs m_numShots, m_steps and m_liveViewWindow set first.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    void CreateControls();

    // The per-frame step of a running series.
    void DrawEvf();
    // The shot under way has ended (see FocusStackingSequence::ShotEnded).
    void ShotEnded(ShotEnd end, const wxString& why);
    // The camera went away: the series ends, saying how far it came.
    void CameraDisconnected();

    void OnEvfNear3ButtonClick(wxCommandEvent& event);
    void OnEvfNear2ButtonClick(wxCommandEvent& event);
    void OnEvfNear1ButtonClick(wxCommandEvent& event);
    void OnEvfFar1ButtonClick(wxCommandEvent& event);
    void OnEvfFar2ButtonClick(wxCommandEvent& event);
    void OnEvfFar3ButtonClick(wxCommandEvent& event);
    void OnStartButtonClick(wxCommandEvent& event);
    void OnCloseButtonClick(wxCommandEvent& event);

    wxSpinCtrl* m_shotsSpinCtrl;
    wxChoice* m_stepChoice;
    wxStaticText* m_statusText;
    wxButton* m_startButton;
    int m_numShots;
    int m_steps;
    CEvfDialog* m_liveViewWindow;
    std::unique_ptr<FocusStackingSequence> m_sequence;

private:
    // Live view runs in the live-view window, started again when it has
    // ended with the camera and a camera that shows it is back.
    bool LiveView();
    // Fires a shot as the live-view window's Release button does; true when
    // it started.
    bool Release();
    void ShowSequence();
};
