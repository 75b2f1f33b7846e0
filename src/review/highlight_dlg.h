// The highlight and shadow warning settings dialog and the HQ sharpening
// settings dialog, each edited as copies of the main window's settings.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <functional>

struct CalvexaSettings;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;

#define ID_SHADOW_THRESHOLD_SPINCTRL 10000
#define ID_SHADOW_BLINK_CHECKBOX 10001
#define ID_CHIGHLIGHTSETTINGS 10067
#define ID_HIGHLIGHT_BLINK_CHECKBOX 10068
#define ID_HIGHLIGHT_METHOD_CHOICE 10069
#define ID_HIGHLIGHT_THRESHOLD_SPINCTRL 10070
#define ID_CSHARPENINGDLG 10071
#define ID_HQ_SHARPEN_CHECKBOX 10072
#define ID_SHARPEN_AMOUNT_SPINCTRL 10073

class CHighlightSettings : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CHighlightSettings);
    wxDECLARE_EVENT_TABLE();

public:
    CHighlightSettings();
    CHighlightSettings(wxWindow* parent, wxWindowID id = ID_CHIGHLIGHTSETTINGS,
                       const wxString& caption = _("Flashing Highlight Settings"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CHighlightSettings() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CHIGHLIGHTSETTINGS,
                const wxString& caption = _("Flashing Highlight Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // Takes the controls' values and enables what they make meaningful: the
    // method, threshold and shadow check box with the highlight warning, the
    // shadow threshold with both warnings.
    void EnableDisable();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnHighlightBlinkCheckboxClick(wxCommandEvent& event);
    void OnShadowBlinkCheckboxClick(wxCommandEvent& event);
    // A number field holding a text it does not take is refused before the
    // dialog takes its values (ValidateNumberFields).
    void OnOkClick(wxCommandEvent& event);

    wxChoice* m_highlightMethodChoice;
    wxSpinCtrl* m_highlightThresholdSpinctrl;
    wxCheckBox* m_shadowBlinkCheckbox;
    wxSpinCtrl* m_shadowThresholdSpinctrl;
    bool m_highlightBlink;
    int m_highlightBlinkMethod;
    int m_highlightBlinkThreshold;
    bool m_shadowBlink;
    int m_shadowBlinkThreshold;
};

class CSharpeningDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CSharpeningDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CSharpeningDlg();
    CSharpeningDlg(wxWindow* parent, wxWindowID id = ID_CSHARPENINGDLG,
                   const wxString& caption = _("HQ Sharpening Amount"), const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300),
                   long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CSharpeningDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CSHARPENINGDLG,
                const wxString& caption = _("HQ Sharpening Amount"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // As the highlight dialog's.
    void OnOkClick(wxCommandEvent& event);

    bool m_sharpen;
    int m_sharpenAmount;
};

// The lowest and highest sharpening amounts the dialog offers.
const int kSharpenAmountMin = 0;
const int kSharpenAmountMax = 95;

// Run the dialogs modally over `parent` on copies of the settings; on OK with
// any value changed they copy the values back and call `redraw`. Return the
// modal result.
int RunHighlightSettings(wxWindow* parent, CalvexaSettings& settings, const std::function<void()>& redraw);
int RunSharpeningDlg(wxWindow* parent, CalvexaSettings& settings, const std::function<void()>& redraw);
