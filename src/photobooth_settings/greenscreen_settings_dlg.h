// The green-screen settings dialog, opened from the full-screen window: the
// keying threshold and levels on sliders, keying and blue-screen mode on
// check boxes. Every change goes to the full-screen window at once as a
// WM_GS_SETTINGS event, so the keyed live view behind the dialog follows it.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

struct GreenscreenParams;
class wxCheckBox;
class wxScrollEvent;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

#define ID_CGREENSCREENSETTINGSDLG 10264
#define ID_GREEN_THRESHOLD_SLIDER 10265
#define ID_RED_LEVEL_SLIDER 10266
#define ID_BLUE_LEVEL_SLIDER 10267
#define ID_ENABLE_GREENSCREEN_CHECKBOX 10269
#define ID_SAVE_COPY_CHECKBOX 10270
#define ID_BLUE_SCREEN_CHECKBOX 10276

class CGreenscreenSettingsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CGreenscreenSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CGreenscreenSettingsDlg();
    CGreenscreenSettingsDlg(wxWindow* parent, wxWindowID id = ID_CGREENSCREENSETTINGSDLG,
                            const wxString& caption = _("Greenscreen Settings"),
                            const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxSize(550, 300),
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX
                                         | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~CGreenscreenSettingsDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CGREENSCREENSETTINGSDLG,
                const wxString& caption = _("Greenscreen Settings"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(550, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // Shows the three levels (capped at 255) beside their sliders and, when
    // the dialog has a parent, queues one WM_GS_SETTINGS event on it with the
    // five live values.
    void SendSettings();

    void OnInitDialog(wxInitDialogEvent& event);
    // Every move of a slider, by dragging, keys, clicks in the track or the
    // mouse wheel, is shown and sent.
    void OnGreenThresholdSliderScrollThumbtrack(wxScrollEvent& event);
    void OnRedLevelSliderScrollThumbtrack(wxScrollEvent& event);
    void OnBlueLevelSliderScrollThumbtrack(wxScrollEvent& event);
    void OnEnableGreenscreenCheckboxClick(wxCommandEvent& event);
    void OnBlueScreenCheckboxClick(wxCommandEvent& event);
    void OnSaveCopyCheckboxClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    wxStaticText* m_greenThresholdLabel;
    wxStaticText* m_greenThresholdText;
    wxSlider* m_greenThresholdSlider;
    wxStaticText* m_redLevelLabel;
    wxStaticText* m_redLevelText;
    wxSlider* m_redLevelSlider;
    wxStaticText* m_blueLevelLabel;
    wxStaticText* m_blueLevelText;
    wxSlider* m_blueLevelSlider;
    wxTextCtrl* m_backgroundImageCtrl;
    wxCheckBox* m_enableGreenscreenCheckbox;
    wxCheckBox* m_blueScreenCheckbox;
    wxCheckBox* m_saveCopyCheckbox;

    // Filled by the opener; only m_saveCopy is written back (on OK).
    int m_redLevel;
    // The third channel: blue, or green in blue-screen mode.
    int m_blueLevel;
    int m_greenThreshold;
    wxString m_backgroundImage;
    bool m_enableGreenscreen;
    bool m_blueScreen;
    bool m_saveCopy;

private:
    void ShowMode(bool blueScreen);
};

// Opens the dialog over `parent` (the full-screen window, whose
// WM_GS_SETTINGS handler writes each event into `params`) on the values of
// `params` and the live view's background path, and runs it. On OK the
// values sent stay and the save-copy flag is taken; on any other ending the
// five live values are put back, after every event the dialog queued has
// been handled, so that no late event undoes the restore. Returns the
// dialog's result. GUI thread.
int ShowGreenscreenSettings(wxWindow* parent, GreenscreenParams& params,
                            const wxString& backgroundPath);
