// The print captions dialog: the two captions that print composition writes
// onto each photobooth page, each with its text, font, colour, justification,
// offsets and angle. The opener fills the sixteen values, runs the dialog and
// takes them back on OK.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/icon.h>

// Only pointers to these controls appear below, so declaring the types is enough here; code that
// calls the controls includes the matching wx headers itself.
class wxCheckBox;
class wxFontPickerCtrl;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// Window identifiers of the dialog and its controls; ID_CCAPTIONSDLG is the default id of both the
// constructor and Create, and each control's number must differ from the others so its events
// reach the right handler.
#define ID_CCAPTIONSDLG 10181
#define ID_CAPTION1_ENABLE_CHECKBOX 10182
#define ID_CAPTION2_ENABLE_CHECKBOX 10183
#define ID_CAPTION1_TEXTCTRL 10184
#define ID_CAPTION1_FONTCTRL 10185
#define ID_CAPTION1_COLOR_BUTTON 10186
#define ID_CAPTION1_CENTER_CHECKBOX 10187
#define ID_CAPTION2_LEFT_OFFSET_SPIN 10188
#define ID_CAPTION2_TOP_OFFSET_SPIN 10189
#define ID_CAPTION2_TEXTCTRL 10190
#define ID_CAPTION2_FONTCTRL 10191
#define ID_CAPTION2_COLOR_BUTTON 10192
#define ID_CAPTION2_CENTER_CHECKBOX 10193
#define ID_CAPTION1_COLOR_SWATCH 10196
#define ID_CAPTION2_COLOR_SWATCH 10197
#define ID_CAPTION1_LEFT_OFFSET_SPIN 10198
#define ID_CAPTION1_TOP_OFFSET_SPIN 10199
#define ID_CAPTION1_ANGLE_SPIN 10250
#define ID_CAPTION2_ANGLE_SPIN 10251

class CCaptionsDlg : public wxDialog {
    // The dynamic-class macro needs the default constructor below, so the dialog can also be built
    // empty and given its window later by Create.
    wxDECLARE_DYNAMIC_CLASS(CCaptionsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CCaptionsDlg();
    CCaptionsDlg(wxWindow* parent, wxWindowID id = ID_CCAPTIONSDLG,
                 const wxString& caption = _("Photobooth Print Captions"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                              | wxTAB_TRAVERSAL);
    ~CCaptionsDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CCAPTIONSDLG,
                const wxString& caption = _("Photobooth Print Captions"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnFont1ColorButtonClick(wxCommandEvent& event);
    void OnOnt2ColorButtonClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    // Caption 1's controls, one for each of a caption's eight values; the caption 2 set below
    // mirrors it field for field.
    wxCheckBox* m_caption1EnableCheckbox;
    wxTextCtrl* m_caption1TextCtrl;
    wxFontPickerCtrl* m_caption1FontPicker;
    // A static text used as a colour patch rather than for its words, the kind PaintSwatch paints.
    wxStaticText* m_caption1ColourSwatch;
    wxCheckBox* m_caption1CenterCheckbox;
    wxSpinCtrl* m_caption1LeftOffsetSpin;
    wxSpinCtrl* m_caption1TopOffsetSpin;
    wxSpinCtrl* m_caption1AngleSpin;
    wxCheckBox* m_caption2EnableCheckbox;
    wxTextCtrl* m_caption2TextCtrl;
    wxFontPickerCtrl* m_caption2FontPicker;
    wxStaticText* m_caption2ColourSwatch;
    wxCheckBox* m_caption2CenterCheckbox;
    wxSpinCtrl* m_caption2LeftOffsetSpin;
    wxSpinCtrl* m_caption2TopOffsetSpin;
    wxSpinCtrl* m_caption2AngleSpin;

    // Caption values paired by kind: each caption 1 member has a caption 2 twin of the same type,
    // unit and range.
    wxString m_photoboothCaption1Text;
    wxString m_photoboothCaption2Text;
    wxColour m_photoboothCaption1Colour;
    wxColour m_photoboothCaption2Colour;
    // A font that is not set shows, and comes back on OK, as the default
    // 24-point font.
    wxFont m_photoboothCaption1Font;
    wxFont m_photoboothCaption2Font;
    bool m_photoboothCaption1Enable;
    bool m_photoboothCaption2Enable;
    // Millimetres, 0..200.
    int m_photoboothCaption1LeftOffset;
    int m_photoboothCaption2LeftOffset;
    int m_photoboothCaption1TopOffset;
    int m_photoboothCaption2TopOffset;
    bool m_photoboothCaption1Center;
    bool m_photoboothCaption2Center;
    // Degrees, -180..359.
    int m_photoboothCaption1Angle;
    int m_photoboothCaption2Angle;

private:
    // One caption's controls and members, so both captions go through the
    // same steps.
    struct Group;
    // Group is only declared here, so Caption and any code that uses a Group's members needs its
    // full definition, which this header does not give.
    Group Caption(int caption);
    void CreateGroup(wxSizer* column, int caption);
    void ShowGroup(int caption);
    void StoreGroup(int caption);
    void ChooseColour(int caption);
};
