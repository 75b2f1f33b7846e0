// The touchscreen areas dialog: for each of the ten touch areas an action
// from the action list and the four edges of its rectangle. It edits a copy
// (m_areas) that its opener fills before Create and takes back only after
// OK; a button shows the areas as typed in the full-screen preview.
#pragma once

#include "touchscreen/touch_area.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxChoice;
class wxTextCtrl;

#define ID_CTOUCHSCREENSETTINGSDLG 10254
#define ID_TOUCHSCREEN_PREVIEW 10277
#define ID_SHOW_AREAS_BUTTON 10279

// The style its opener creates it with: caption, system menu, close box,
// resizable border, tab traversal.
const long kTouchscreenSettingsDlgStyle =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

class CTouchscreenSettingsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CTouchscreenSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    static const int kRows = 10;

    CTouchscreenSettingsDlg();
    CTouchscreenSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style);
    ~CTouchscreenSettingsDlg() override;

    // Lays the dialog out at the size its rows need, fills every action
    // choice, selects each row's action (by code) and sets its edges from
    // m_areas: fill m_areas first.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    void CreateControls();

    // Each row's four fields are enabled while its action is not "No action".
    void EnableDisable();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnAction1ChoiceSelected(wxCommandEvent& event);
    void OnAction2ChoiceSelected(wxCommandEvent& event);
    void OnAction3ChoiceSelected(wxCommandEvent& event);
    void OnAction4ChoiceSelected(wxCommandEvent& event);
    void OnAction5ChoiceSelected(wxCommandEvent& event);
    void OnAction6ChoiceSelected(wxCommandEvent& event);
    void OnAction7ChoiceSelected(wxCommandEvent& event);
    void OnAction8ChoiceSelected(wxCommandEvent& event);
    void OnAction9ChoiceSelected(wxCommandEvent& event);
    void OnAction10ChoiceSelected(wxCommandEvent& event);
    // Shows the areas as typed, with row positions for actions, in the
    // preview; the dialog's own values stay as they are.
    void OnShowAreasButtonClick(wxCommandEvent& event);
    // Stores every row in m_areas, actions as codes, and ends with OK.
    void OnOkClick(wxCommandEvent& event);

    // The areas being edited; index 0 is row 1.
    TouchAreas m_areas;

    // Row n (1 to 10) at index n - 1; null until CreateControls.
    wxChoice* m_actionChoice[kRows];
    wxTextCtrl* m_leftText[kRows];
    wxTextCtrl* m_topText[kRows];
    wxTextCtrl* m_rightText[kRows];
    wxTextCtrl* m_bottomText[kRows];

    // The edges as the fields hold them, bound by integer validators.
    int m_left[kRows];
    int m_top[kRows];
    int m_right[kRows];
    int m_bottom[kRows];

private:
    // The rows as typed: each area's action is the choice's code, or with
    // positions its selection index (-1 with none).
    TouchAreas AreasFromRows(bool positions) const;
};

// Runs the dialog modally over `parent` (the photobooth settings dialog) on a
// copy of `areas`; on OK the copy replaces `areas`. Returns the modal result.
int RunTouchscreenSettingsDlg(wxWindow* parent, TouchAreas& areas);
