// The grid settings dialog: divisions, the print-crop frame, the line colour
// and whether the grid is shown, edited as copies of the main window's
// settings.
#pragma once

#include <wx/bitmap.h>
#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <functional>

struct CalvexaSettings;
class wxStaticText;

#define ID_CGRIDDLG 10058
#define ID_HORIZONTAL_DIVISIONS_SPINCTRL 10059
#define ID_VERTICAL_DIVISIONS_SPINCTRL 10060
#define ID_DISPLAY_CROP_CHECKBOX 10061
#define ID_CROP_WIDTH_SPINCTRL 10062
#define ID_CROP_HEIGHT_SPINCTRL 10063
#define ID_SELECT_COLOR_BUTTON 10064
#define ID_ENABLE_GRID_CHECKBOX 10065
#define ID_COLOR_SWATCH 10066

class CGridDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CGridDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CGridDlg();
    CGridDlg(wxWindow* parent, wxWindowID id = ID_CGRIDDLG, const wxString& caption = _("Grid Settings"),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
             long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CGridDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CGRIDDLG, const wxString& caption = _("Grid Settings"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // The line colour, shown as a solid patch in the swatch.
    void SetGridColour(const wxColour& colour);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnSelectColorButtonClick(wxCommandEvent& event);
    // A number field holding a text it does not take is refused before the
    // dialog takes its values (ValidateNumberFields).
    void OnOkClick(wxCommandEvent& event);

    wxStaticText* m_colourSwatch;
    bool m_enableGrid;
    int m_horizontalDivisions;
    int m_verticalDivisions;
    bool m_displayCrop;
    int m_cropWidth;
    int m_cropHeight;
    wxColour m_lineColour;
    // The colour chooser's state (custom colours too) while the dialog lives.
    wxColourData m_colourData;

    // Runs a colour chooser modally over `parent` on `data`, leaving the
    // choice in `data` on OK, and returns the modal result. Null (the
    // default) runs the toolkit's colour dialog; tests put their own here.
    typedef std::function<int(wxWindow* parent, wxColourData& data)> ColourChooser;
    static ColourChooser ms_colourChooser;
};

// Runs the grid dialog modally over `parent` on copies of the grid settings;
// on OK copies all of them back and calls `redraw`, also when nothing
// changed. Returns the modal result.
int RunGridDlg(wxWindow* parent, CalvexaSettings& settings, const std::function<void()>& redraw);
