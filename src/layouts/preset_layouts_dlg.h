// The preset layouts dialog: one of the four preset layouts, the page
// margins and the spacing between photos, with a scaled drawing of the page
// that shows the boxes as the fields change. The custom layout editor opens
// it and takes the eight boxes on OK; the setup wizard uses the same class
// without a window for the arithmetic alone.
#pragma once

#include "layouts/preset_layouts_geometry.h"
#include "layouts/preset_layouts_view.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxRadioButton;
class wxStaticBox;

#define ID_CPRESETLAYOUTSDLG 10280
#define ID_DOUBLE_STRIP_4_RADIOBUTTON 10281
#define ID_SINGLE_STRIP_4_RADIOBUTTON 10282
#define ID_1LARGE_3SMALL_RADIOBUTTON 10283
#define ID_2ROW_2_RADIOBUTTON 10284
#define ID_TOP_TEXTCTRL 10285
#define ID_TOP_UNITS_STATIC 10286
#define ID_MARGINS_BOX 10287
#define ID_BOTTOM_TEXTCTRL 10000
#define ID_LEFT_TEXTCTRL 10001
#define ID_RIGHT_TEXTCTRL 10002
#define ID_SPACING_TEXTCTRL 10003
#define ID_BOTTOM_UNITS_STATIC 10004
#define ID_LEFT_UNITS_STATIC 10005
#define ID_RIGHT_UNITS_STATIC 10006
#define ID_SPACING_UNITS_STATIC 10007

class CPresetLayoutsDlg : public wxDialog, public PresetLayoutsGeometry {
    wxDECLARE_DYNAMIC_CLASS(CPresetLayoutsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    // No window: usable for InitializeVariables and the four computations.
    CPresetLayoutsDlg();
    CPresetLayoutsDlg(wxWindow* parent, wxWindowID id = ID_CPRESETLAYOUTSDLG,
                      const wxString& caption = _("Preset Layouts"),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX
                                   | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_CPRESETLAYOUTSDLG,
                const wxString& caption = _("Preset Layouts"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX
                             | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The geometry's Init, and no margins box yet.
    void Init();
    void CreateControls();

    // Unit labels from the working values, then the preset of the selected
    // radio button (recorded in ms_presetLayout) computed into the slots.
    void LayoutImages();
    // The preview as the dialog's client area shows it.
    void DrawWindow(wxDC& dc);
    // Which field's band the preview marks: the one with the keyboard focus.
    PresetFocus FocusedBand() const;

    void OnInitDialog(wxInitDialogEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnDoubleStrip4RadiobuttonSelected(wxCommandEvent& event);
    void OnSingleStrip4RadiobuttonSelected(wxCommandEvent& event);
    void On1large3smallRadiobuttonSelected(wxCommandEvent& event);
    void On2row2RadiobuttonSelected(wxCommandEvent& event);
    void OnTopTextctrlTextUpdated(wxCommandEvent& event);
    void OnBottomTextctrlTextUpdated(wxCommandEvent& event);
    void OnLeftTextctrlTextUpdated(wxCommandEvent& event);
    void OnRightTextctrlTextUpdated(wxCommandEvent& event);
    void OnSpacingTextctrlTextUpdated(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    // The radio button of a PresetLayoutId (the double strip for any other value).
    static int RadioIdFor(int presetLayout);

    wxStaticBox* m_marginsBox;
    // The text handlers act only while this is set.
    bool m_controlsReady;

private:
    wxRadioButton* Radio(int id) const;
    void SelectRadio(int id);
    void FieldChanged();
    void PresetChosen(int id);
};
