// The image settings dialog: the camera's colour space and its white-balance
// shift, picked on a grid. Every change goes to the camera at once and the
// dialog shows what the camera reports back.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class CCamera;
class CalvexaWin;
class MyBitmapStatic;
class wxChoice;
class wxStaticText;

#define ID_CIMAGESETTINGSDLG 10057
#define ID_WB_SHIFT_VIEW 10017
#define ID_COLORSPACE_CHOICE 10091
#define ID_IMG_SETTINGS_PREVIEW_BUTTON 10092
#define ID_WB_SHIFT_TEXT 10094

class CImageSettingsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CImageSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CImageSettingsDlg();
    CImageSettingsDlg(wxWindow* parent, wxWindowID id = ID_CIMAGESETTINGSDLG,
                      const wxString& caption = _("Image Settings"), const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(400, 300),
                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CImageSettingsDlg() override;

    // The parent must be the main window (or null): the dialog reaches the
    // camera through it.
    bool Create(wxWindow* parent, wxWindowID id = ID_CIMAGESETTINGSDLG,
                const wxString& caption = _("Image Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnColorspaceChoiceSelected(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnImgSettingsPreviewButtonClick(wxCommandEvent& event);

    // Redraws the grid with the cross-hair at the pointer's position.
    void DrawWhiteBalanceShift();
    // The same for a pointer at `pointer` in view coordinates; outside the
    // view no cross-hair is drawn.
    void DrawWhiteBalanceShiftAt(const wxPoint& pointer);
    // Reads the shift from the camera, redraws on a change and sets the text.
    void UpdateWhiteBalanceShift();
    // A click on the grid at `pointer` in view coordinates: sends the grid
    // point there to the camera and shows what the camera reports back.
    void SendWhiteBalanceShiftAt(const wxPoint& pointer);

    wxChoice* m_colorSpaceChoice;
    wxStaticText* m_wbShiftText;
    MyBitmapStatic* m_wbShiftView;
    CalvexaWin* m_mainWindow;
    // Both owned by the dialog; the view shows m_wbShiftBitmap.
    wxBitmap* m_wbShiftBitmap;
    wxBitmap* m_wbGridBitmap;
    // The shift last read from the camera: amber (+) or blue (-), green (+)
    // or magenta (-).
    EdsInt32 m_wbShiftAmber;
    EdsInt32 m_wbShiftGreen;

private:
    // The camera while the main window has one, else null.
    CCamera* Camera() const;
    // Pointer position in view coordinates.
    wxPoint PointerInView() const;
};
