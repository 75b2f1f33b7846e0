// The auto-bracket settings dialog: shots in a run, the step between them,
// shutter speed or aperture in manual exposure, and a command with its check
// box, edited as copies of the main window's settings. The command is only
// kept: nothing runs it.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;
struct CalvexaSettings;

#define ID_CAUTOBRACKETDLG 10095
#define ID_NUM_SHOTS_CHOICE 10098
#define ID_STOPS_CHOICE 10099
#define ID_TV_RADIOBUTTON 10097
#define ID_AV_RADIOBUTTON 10100
#define ID_EXECUTE_CMD_CHECKBOX 10101
#define ID_CMD_TEXTCTRL 10102

class CAutoBracketDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CAutoBracketDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CAutoBracketDlg();
    CAutoBracketDlg(wxWindow* parent, wxWindowID id = ID_CAUTOBRACKETDLG,
                    const wxString& caption = _("Auto Bracket Settings"), const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxSize(400, 300),
                    long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CAutoBracketDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CAUTOBRACKETDLG,
                const wxString& caption = _("Auto Bracket Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnExecuteCmdCheckboxClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    wxChoice* m_numShotsChoice;
    wxChoice* m_stopsChoice;
    wxRadioButton* m_tvRadio;
    wxRadioButton* m_avRadio;
    wxCheckBox* m_executeCmdCheckBox;
    wxTextCtrl* m_cmdText;
    int m_numShots = 3;
    int m_interval = 3;
    bool m_usingTv = true;
    bool m_cmdEnable = false;
    wxString m_cmd;
};

// The item of the shots choice for a stored count: 5 to 15 their own, any
// other count "3".
int AutoBracketShotsItem(int numShots);
// The item of the step choice for a stored step in thirds of a stop; a step
// outside 1 to 12 shows "1" (one stop).
int AutoBracketStopsItem(int interval);

// Runs the dialog modally over `parent` on copies of the bracketing settings
// and copies them back on OK. Returns the modal result.
int RunAutoBracketDlg(wxWindow* parent, CalvexaSettings& settings);
