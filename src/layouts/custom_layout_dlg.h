// The custom layout editor: up to ten boxes on the print page, each with the
// photo of the sequence it shows, its position and size in printer pixels and
// its rotation in whole degrees. The opener sets the number of photos and the
// ten layout slots before Create and takes the slots back on OK.
#pragma once

#include "layouts/custom_layout_slot.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxChoice;
class wxTextCtrl;

#define ID_CPHOTOBOOTHCUSTOMLAYOUT 10232
#define ID_PRINTER_INFO_BUTTON 10233
#define ID_PRINT_TEST_BUTTON 10234
#define ID_PRINT_PREVIEW_BUTTON 10235
#define ID_PRESET_BUTTON 10278

class CPhotoboothCustomLayout : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CPhotoboothCustomLayout);
    wxDECLARE_EVENT_TABLE();

public:
    static const int kRows = 10;

    CPhotoboothCustomLayout();
    CPhotoboothCustomLayout(wxWindow* parent, wxWindowID id = ID_CPHOTOBOOTHCUSTOMLAYOUT,
                            const wxString& caption = _("Photobooth Custom Layout"),
                            const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxSize(400, 300),
                            long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Builds the window, fills the image choices with "None" and the photos
    // 1..N, shows a photo number outside 0..N as "None" and derives the row
    // values from the slots.
    bool Create(wxWindow* parent, wxWindowID id = ID_CPHOTOBOOTHCUSTOMLAYOUT,
                const wxString& caption = _("Photobooth Custom Layout"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // A row's five fields are live exactly while its choice names a photo; a
    // greyed field keeps its text, and its value still goes back on OK.
    void EnableDisable();
    // Takes the rows into the slots as OK does, then draws the layout test
    // page and prints it (print) or shows it in the print layout preview;
    // nothing when a field was refused.
    void TestImage(bool print);

    // The ids of row k's (0..9) image choice and of its fields (0 left, 1 top,
    // 2 width, 3 height, 4 rotation); from row 3 on they do not run in order.
    static int ChoiceId(int row);
    static int FieldId(int row, int field);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnImg1ChoiceSelected(wxCommandEvent& event);
    void OnImg2ChoiceSelected(wxCommandEvent& event);
    void OnImg3ChoiceSelected(wxCommandEvent& event);
    void OnImg4ChoiceSelected(wxCommandEvent& event);
    void OnImg5ChoiceSelected(wxCommandEvent& event);
    void OnImg6ChoiceSelected(wxCommandEvent& event);
    void OnImg7ChoiceSelected(wxCommandEvent& event);
    void OnImg8ChoiceSelected(wxCommandEvent& event);
    void OnImg9ChoiceSelected(wxCommandEvent& event);
    void OnImg10ChoiceSelected(wxCommandEvent& event);
    void OnPresetButtonClick(wxCommandEvent& event);
    void OnPrinterInfoButtonClick(wxCommandEvent& event);
    void OnPrintTestButtonClick(wxCommandEvent& event);
    void OnPrintPreviewButtonClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    // Bound to the rows' fields; between the transfers the fields hold what
    // the user sees. Printer pixels; rotation in whole degrees.
    int m_imageLeft[kRows];
    int m_imageTop[kRows];
    int m_imageWidth[kRows];
    int m_imageHeight[kRows];
    int m_imageRotation[kRows];
    // Photos per sequence, N; set by the opener, never changed here.
    int m_numberOfPhotoboothImages;
    // Rotation in tenths of a degree.
    CustomLayoutSlots m_photoboothCustomLayoutSlots;

private:
    // The number of photos the choices offer: N, kept to 0..20.
    int Photos() const;
    wxChoice* Choice(int row) const;
    // Selects each row's photo (outside 0..N: "None") and derives its values.
    void ShowSlots(const CustomLayoutSlots& slots);
    // Reads every field, then packs the rows into m_photoboothCustomLayoutSlots;
    // a field that holds no number it takes is refused (ValidateNumberFields)
    // and nothing is stored: false.
    bool StoreRows();
};
