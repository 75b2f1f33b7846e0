// The preferences dialog: the download folder and file naming, and three
// download options, with a live example of the resulting image path. It
// edits working copies; the caller takes them back only after OK.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

#include <ctime>

class CalvexaWin;
struct CalvexaSettings;
class wxCheckBox;
class wxDirPickerCtrl;
class wxFileDirPickerEvent;
class wxStaticText;
class wxTextCtrl;

enum {
    ID_CPREFERENCESDLG = 10106,
    ID_PREFS_SMALL_JPEG_CHECKBOX = 10115,
    ID_PREFS_PREFIX_WITH_COMMENT_CHECKBOX = 10124,
    ID_PREFS_SEQUENTIAL_NUMBERING_CHECKBOX = 10125,
    ID_PREFS_APPEND_LETTER_CHECKBOX = 10126,
    ID_PREFS_FILENAME_PREFIX_TEXTCTRL = 10127,
    ID_PREFS_OUTPUT_DIR_DIRPICKERCTRL = 10128,
    ID_PREFS_YEAR_CHECKBOX = 10130,
    ID_PREFS_MONTH_CHECKBOX = 10131,
    ID_PREFS_DAY_CHECKBOX = 10132,
    ID_PREFS_FLATTEN_DATE_CHECKBOX = 10133,
    ID_PREFS_EXAMPLE_TEXT = 10134,
    ID_PREFS_EXAMPLE_PANEL = 10135,
    ID_PREFS_DELETE_MOVIES_CHECKBOX = 10226,
    ID_PREFS_ONLY_JPEG_TO_PC_CHECKBOX = 10290,
};

class CPreferencesDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CPreferencesDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CPreferencesDlg();
    CPreferencesDlg(wxWindow* parent, wxWindowID id = ID_CPREFERENCESDLG,
                    const wxString& caption = _("Calvexa Preferences"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                    long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                 wxTAB_TRAVERSAL);
    ~CPreferencesDlg() override;

    // The dialog fits its contents, whatever `size` says; the title is
    // always "Calvexa for Mac Preferences". The example reads the photobooth
    // folder of `parent` when it is the main window.
    bool Create(wxWindow* parent, wxWindowID id = ID_CPREFERENCESDLG,
                const wxString& caption = _("Calvexa Preferences"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    // The twelve working copies from the settings and the two globals, and
    // back. The dialog itself never writes the settings.
    void CopyFrom(const CalvexaSettings& settings);
    void CopyTo(CalvexaSettings& settings) const;

    // Reads every control into its working copy.
    void TransferData();
    // Reads the controls and shows the example path for them.
    void UpdateExample();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnPrefixWithCommentCheckboxClick(wxCommandEvent& event);
    void OnSequentialNumberingCheckboxClick(wxCommandEvent& event);
    void OnFilenamePrefixTextctrlTextUpdated(wxCommandEvent& event);
    void OnOutputDirDirpickerctrlDirPickerChanged(wxFileDirPickerEvent& event);
    void OnYearCheckboxClick(wxCommandEvent& event);
    void OnMonthCheckboxClick(wxCommandEvent& event);
    void OnDayCheckboxClick(wxCommandEvent& event);
    void OnFlattenDateCheckboxClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    // The day the example is drawn for; tests fix it.
    static time_t (*s_exampleClock)();

    // Controls; the dialog owns them as its children.
    wxCheckBox* m_useSmallJpegCheckbox;
    wxCheckBox* m_prefixWithCommentCheckbox;
    wxCheckBox* m_sequentialNumberingCheckbox;
    wxCheckBox* m_appendLetterCheckbox;
    wxCheckBox* m_onlyDownloadJpegCheckbox;
    wxCheckBox* m_deleteMoviesCheckbox;
    wxTextCtrl* m_filenamePrefixTextctrl;
    wxDirPickerCtrl* m_outputDirPicker;
    wxCheckBox* m_yearCheckbox;
    wxCheckBox* m_monthCheckbox;
    wxCheckBox* m_dayCheckbox;
    wxCheckBox* m_flattenDateCheckbox;
    wxStaticText* m_exampleText;

    // Working copies, named after the settings they mirror.
    bool m_year = false;
    bool m_month = false;
    bool m_day = false;
    bool m_flattenDate = false;
    wxString m_filenamePrefix;
    bool m_prefixWithComment = false;
    bool m_sequentialFileNumbering = false;
    bool m_appendLetterDuringAEB = false;
    wxString m_directory;
    bool m_useSmallJpegForPreviews = false;
    bool m_deleteMoviesAfterDownloading = false;
    bool m_enableOnlyDownloadJpegToPC = false;

    // The parent when it is the main window, else null.
    CalvexaWin* m_mainWindow;

private:
    // The controls are being set from the working copies: a change event
    // raised meanwhile must not read the half-set controls back.
    bool m_filling = false;
};
