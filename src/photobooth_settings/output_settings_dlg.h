// The print output settings dialog: what the photobooth does with each
// composed page, and how the print confirmation screen places, turns and
// times out its preview. The opener fills the nine values before it shows the
// dialog and takes them back on OK.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <array>

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;

#define ID_COUTPUTSETTINGSDLG 10311
#define ID_OUTPUT_CHOICE 10166
#define ID_CONFIRM_PRINTING_CHECKBOX 10308
#define ID_PRINT_PREVIEW_ROTATE_CHOICE 10312
#define ID_PRINT_PREVIEW_X_SPIN 10314
#define ID_PRINT_PREVIEW_Y_SPIN 10000
#define ID_PRINT_PREVIEW_W_SPIN 10001
#define ID_PRINT_PREVIEW_H_SPIN 10002
#define ID_PRINT_PREVIEW_TIMEOUT_SPIN 10313
#define ID_PRINT_PREVIEW_TIMEOUT_ACTION_CHOICE 10315

class COutputSettingsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(COutputSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    COutputSettingsDlg();
    COutputSettingsDlg(wxWindow* parent, wxWindowID id = ID_COUTPUTSETTINGSDLG,
                       const wxString& caption = _("Output Settings"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                    | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_COUTPUTSETTINGSDLG,
                const wxString& caption = _("Output Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // Reads every control into the members, whatever its state (a number
    // field's text that it does not take leaves its value), then enables
    // the confirm box while a page is composed and the preview controls while
    // it is also ticked.
    void EnableDisable();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnOutputChoiceSelected(wxCommandEvent& event);
    void OnConfirmPrintingCheckboxClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    wxChoice* m_outputChoice;
    wxCheckBox* m_confirmPrintingCheckbox;
    wxChoice* m_printPreviewRotateChoice;
    wxSpinCtrl* m_printPreviewXSpin;
    wxSpinCtrl* m_printPreviewYSpin;
    wxSpinCtrl* m_printPreviewWSpin;
    wxSpinCtrl* m_printPreviewHSpin;
    wxSpinCtrl* m_printPreviewTimeoutSpin;
    wxChoice* m_printPreviewTimeoutActionChoice;

    // The five number fields: the preview's place and size, the timeout.
    std::array<wxSpinCtrl*, 5> NumberSpins() const;

    // PhotoboothOutput; a value outside 0..3 shows, and comes back, as 0.
    int m_photoboothOutput;
    bool m_photoboothConfirmPrinting;
    // Pixels on the confirmation screen; 0 places and sizes automatically.
    int m_photoboothPrintPreviewX;
    int m_photoboothPrintPreviewY;
    int m_photoboothPrintPreviewW;
    int m_photoboothPrintPreviewH;
    // Degrees: 0, 90 (clockwise), 270 (counterclockwise) or 180.
    int m_photoboothPrintPreviewRotate;
    // Seconds; 0 never times out.
    int m_photoboothPrintPreviewTimeout;
    // On timeout: print (true) or cancel (false).
    bool m_photoboothPrintPreviewTimeoutPrint;
};
