/*
 * A modal dialog that edits where and under what names downloaded images are saved, plus a few
 * download switches, through a working copy of those values. The caller fills the copy with
 * CopyFrom. The init-dialog event pushes it into the controls. Each change event reads every
 * control back and redraws the example file name. OK reads them once more and ends the modal loop.
 * CopyTo then writes the copy into CalvexaSettings and into the camera session's atomics
 * gs_sequentialFileNumbering and gs_deleteMoviesAfterDownloading. The copy follows every edit, so
 * after Cancel it holds those edits too; only ShowModal's answer tells the two outcomes apart.
 */
#include "app/preferences_dlg.h"

#include "app/calvexa_win.h"
#include "app/preferences_example.h"
#include "app/settings.h"
#include "camera/movie_globals.h"
#include "camera/naming_globals.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// The default example clock: the current wall time in seconds since the epoch.
time_t SystemClock()
{
    return std::time(nullptr);
}
}  // namespace

// The example name takes its date from this pointer rather than from the clock directly. It is
// shared by every instance, so replacing it fixes the date in all open dialogs' examples.
time_t (*CPreferencesDlg::s_exampleClock)() = SystemClock;

wxIMPLEMENT_DYNAMIC_CLASS(CPreferencesDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CPreferencesDlg, wxDialog)
    EVT_INIT_DIALOG(CPreferencesDlg::OnInitDialog)
    EVT_CHECKBOX(ID_PREFS_PREFIX_WITH_COMMENT_CHECKBOX, CPreferencesDlg::OnPrefixWithCommentCheckboxClick)
    EVT_CHECKBOX(ID_PREFS_SEQUENTIAL_NUMBERING_CHECKBOX, CPreferencesDlg::OnSequentialNumberingCheckboxClick)
    EVT_TEXT(ID_PREFS_FILENAME_PREFIX_TEXTCTRL, CPreferencesDlg::OnFilenamePrefixTextctrlTextUpdated)
    EVT_DIRPICKER_CHANGED(ID_PREFS_OUTPUT_DIR_DIRPICKERCTRL, CPreferencesDlg::OnOutputDirDirpickerctrlDirPickerChanged)
    EVT_CHECKBOX(ID_PREFS_YEAR_CHECKBOX, CPreferencesDlg::OnYearCheckboxClick)
    EVT_CHECKBOX(ID_PREFS_MONTH_CHECKBOX, CPreferencesDlg::OnMonthCheckboxClick)
    EVT_CHECKBOX(ID_PREFS_DAY_CHECKBOX, CPreferencesDlg::OnDayCheckboxClick)
    EVT_CHECKBOX(ID_PREFS_FLATTEN_DATE_CHECKBOX, CPreferencesDlg::OnFlattenDateCheckboxClick)
    EVT_BUTTON(wxID_OK, CPreferencesDlg::OnOkClick)
wxEND_EVENT_TABLE()

CPreferencesDlg::CPreferencesDlg()
{
    // Two-step construction for the dynamic class. Init nulls the control pointers, and Create
    // must follow before the dialog is used.
    Init();
}

CPreferencesDlg::CPreferencesDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // Init runs before Create so every member holds a defined value while the controls are being
    // built.
    Init();
    Create(parent, id, caption, pos, size, style);
}

CPreferencesDlg::~CPreferencesDlg() = default;

void CPreferencesDlg::Init()
{
    m_useSmallJpegCheckbox = nullptr;
    m_prefixWithCommentCheckbox = nullptr;
    m_sequentialNumberingCheckbox = nullptr;
    m_appendLetterCheckbox = nullptr;
    m_onlyDownloadJpegCheckbox = nullptr;
    m_deleteMoviesCheckbox = nullptr;
    m_filenamePrefixTextctrl = nullptr;
    m_outputDirPicker = nullptr;
    m_yearCheckbox = nullptr;
    m_monthCheckbox = nullptr;
    m_dayCheckbox = nullptr;
    m_flattenDateCheckbox = nullptr;
    m_exampleText = nullptr;
    m_mainWindow = nullptr;
}

bool CPreferencesDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style)
{
    // Keeps command events from the controls from travelling past this dialog to its parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    // Sizes the dialog to fit the column of controls and makes that size its minimum.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // wxDynamicCast yields null when the parent is missing or is not a CalvexaWin. UpdateExample
    // then passes an empty photobooth folder.
    m_mainWindow = wxDynamicCast(parent, CalvexaWin);
    // Replaces whatever caption the caller passed.
    SetTitle("Calvexa for Mac Preferences");
    return true;
}

void CPreferencesDlg::CreateControls()
{
    // One vertical column holds everything, and horizontal sizers nest inside it for rows that
    // share a line.
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    m_useSmallJpegCheckbox =
        new wxCheckBox(this, ID_PREFS_SMALL_JPEG_CHECKBOX, _("Use small JPEGs for preview shots"));
    column->Add(m_useSmallJpegCheckbox, 0, wxALL, 5);

    wxBoxSizer* namingRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(namingRow, 0, wxGROW, 5);
    m_prefixWithCommentCheckbox = new wxCheckBox(this, ID_PREFS_PREFIX_WITH_COMMENT_CHECKBOX,
                                                 _("Prefix filename with comment string"));
    namingRow->Add(m_prefixWithCommentCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_sequentialNumberingCheckbox =
        new wxCheckBox(this, ID_PREFS_SEQUENTIAL_NUMBERING_CHECKBOX, _("Sequential file numbering"));
    namingRow->Add(m_sequentialNumberingCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_appendLetterCheckbox =
        new wxCheckBox(this, ID_PREFS_APPEND_LETTER_CHECKBOX,
                       _("Append sequence letter to end of filenames when auto-bracketing"));
    column->Add(m_appendLetterCheckbox, 0, wxALL, 5);

    m_onlyDownloadJpegCheckbox =
        new wxCheckBox(this, ID_PREFS_ONLY_JPEG_TO_PC_CHECKBOX,
                       _("Only download JPEGs to computer when shooting raw+JPEG"));
    column->Add(m_onlyDownloadJpegCheckbox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_deleteMoviesCheckbox =
        new wxCheckBox(this, ID_PREFS_DELETE_MOVIES_CHECKBOX,
                       _("Delete movies from memory card after downloading to computer"));
    column->Add(m_deleteMoviesCheckbox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    wxBoxSizer* prefixRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(prefixRow, 0, wxGROW, 5);
    prefixRow->Add(new wxStaticText(this, wxID_STATIC, _("Filename prefix:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_filenamePrefixTextctrl = new wxTextCtrl(this, ID_PREFS_FILENAME_PREFIX_TEXTCTRL, wxEmptyString);
    prefixRow->Add(m_filenamePrefixTextctrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Directory in which to save images:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
    // wxDIRP_USE_TEXTCTRL lets the path be typed as well as browsed. Typed and browsed changes
    // both reach OnOutputDirDirpickerctrlDirPickerChanged.
    m_outputDirPicker = new wxDirPickerCtrl(this, ID_PREFS_OUTPUT_DIR_DIRPICKERCTRL, wxEmptyString,
                                            wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                            wxDIRP_USE_TEXTCTRL);
    column->Add(m_outputDirPicker, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    wxBoxSizer* dateRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(dateRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    dateRow->Add(new wxStaticText(this, wxID_STATIC, _("Separate directory for:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_yearCheckbox = new wxCheckBox(this, ID_PREFS_YEAR_CHECKBOX, _("Year"));
    dateRow->Add(m_yearCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_monthCheckbox = new wxCheckBox(this, ID_PREFS_MONTH_CHECKBOX, _("Month"));
    dateRow->Add(m_monthCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_dayCheckbox = new wxCheckBox(this, ID_PREFS_DAY_CHECKBOX, _("Day"));
    dateRow->Add(m_dayCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_flattenDateCheckbox =
        new wxCheckBox(this, ID_PREFS_FLATTEN_DATE_CHECKBOX, _("Flatten date (e.g. 2010-05-15)"));
    column->Add(m_flattenDateCheckbox, 0, wxALL, 5);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Example image name:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
    wxPanel* examplePanel = new wxPanel(this, ID_PREFS_EXAMPLE_PANEL, wxDefaultPosition, wxDefaultSize,
                                        wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    column->Add(examplePanel, 0, wxGROW | wxALL, 5);
    // The placeholder label is overwritten by the first UpdateExample at the end of OnInitDialog.
    m_exampleText = new wxStaticText(examplePanel, ID_PREFS_EXAMPLE_TEXT, _("Static text"));

    // Realize arranges OK and Cancel in the platform's order. Cancel has no entry in the event
    // table, so wxDialog's own handling closes the dialog with wxID_CANCEL.
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// Must run before the dialog is shown, because OnInitDialog puts exactly these members into the
// controls. The two atomics are read at this moment, so a later change to them is not seen by an
// open dialog.
void CPreferencesDlg::CopyFrom(const CalvexaSettings& settings)
{
    m_year = settings.m_year;
    m_month = settings.m_month;
    m_day = settings.m_day;
    m_flattenDate = settings.m_flattenDate;
    m_filenamePrefix = settings.m_filenamePrefix;
    m_prefixWithComment = settings.m_prefixWithComment;
    m_sequentialFileNumbering = gs_sequentialFileNumbering.load();
    m_deleteMoviesAfterDownloading = gs_deleteMoviesAfterDownloading.load();
    m_appendLetterDuringAEB = settings.m_appendLetterDuringAEB;
    m_directory = settings.m_directory;
    m_useSmallJpegForPreviews = settings.m_useSmallJpegForPreviews;
    m_enableOnlyDownloadJpegToPC = settings.m_enableOnlyDownloadJpegToPC;
}

// Besides filling `settings`, this stores into the two atomics at once. Sequential numbering and
// movie deletion therefore change for the camera session as soon as this runs, not when the
// preferences file is written.
void CPreferencesDlg::CopyTo(CalvexaSettings& settings) const
{
    settings.m_year = m_year;
    settings.m_month = m_month;
    settings.m_day = m_day;
    settings.m_flattenDate = m_flattenDate;
    settings.m_filenamePrefix = m_filenamePrefix;
    settings.m_prefixWithComment = m_prefixWithComment;
    gs_sequentialFileNumbering.store(m_sequentialFileNumbering);
    gs_deleteMoviesAfterDownloading.store(m_deleteMoviesAfterDownloading);
    settings.m_appendLetterDuringAEB = m_appendLetterDuringAEB;
    settings.m_directory = m_directory;
    settings.m_useSmallJpegForPreviews = m_useSmallJpegForPreviews;
    settings.m_enableOnlyDownloadJpegToPC = m_enableOnlyDownloadJpegToPC;
}

void CPreferencesDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // Setting a control may raise its change event (the prefix field always
    // does); until every control holds its working copy, such an event must
    // not read the controls back.
    m_filling = true;
    m_onlyDownloadJpegCheckbox->SetValue(m_enableOnlyDownloadJpegToPC);
    m_deleteMoviesCheckbox->SetValue(m_deleteMoviesAfterDownloading);
    m_useSmallJpegCheckbox->SetValue(m_useSmallJpegForPreviews);
    m_prefixWithCommentCheckbox->SetValue(m_prefixWithComment);
    m_sequentialNumberingCheckbox->SetValue(m_sequentialFileNumbering);
    m_appendLetterCheckbox->SetValue(m_appendLetterDuringAEB);
    m_outputDirPicker->SetPath(m_directory);
    m_yearCheckbox->SetValue(m_year);
    m_monthCheckbox->SetValue(m_month);
    m_dayCheckbox->SetValue(m_day);
    m_flattenDateCheckbox->SetValue(m_flattenDate);
    m_filenamePrefixTextctrl->SetValue(m_filenamePrefix);
    m_filling = false;
    // The first read-back, made only once every control holds its value. It also gives the example
    // label its first real text.
    UpdateExample();
}

// Reads every control into the working copy; it mirrors the list in OnInitDialog. A member missing
// here would keep its CopyFrom value whatever the user chose, and one missing there would be read
// back as the control's default.
void CPreferencesDlg::TransferData()
{
    m_useSmallJpegForPreviews = m_useSmallJpegCheckbox->GetValue();
    m_prefixWithComment = m_prefixWithCommentCheckbox->GetValue();
    m_sequentialFileNumbering = m_sequentialNumberingCheckbox->GetValue();
    m_appendLetterDuringAEB = m_appendLetterCheckbox->GetValue();
    m_directory = m_outputDirPicker->GetPath();
    m_year = m_yearCheckbox->GetValue();
    m_month = m_monthCheckbox->GetValue();
    m_day = m_dayCheckbox->GetValue();
    m_flattenDate = m_flattenDateCheckbox->GetValue();
    m_filenamePrefix = m_filenamePrefixTextctrl->GetValue();
    m_deleteMoviesAfterDownloading = m_deleteMoviesCheckbox->GetValue();
    m_enableOnlyDownloadJpegToPC = m_onlyDownloadJpegCheckbox->GetValue();
}

void CPreferencesDlg::UpdateExample()
{
    // Skips both the read-back and the redraw while OnInitDialog is still setting controls.
    if (m_filling)
        return;
    TransferData();
    const wxString photoboothDir = m_mainWindow ? m_mainWindow->m_photoboothImageDir : wxString();
    // The comment-prefix and sequential-numbering values are not among the arguments. Their
    // handlers therefore refresh only the working copy and the clock's time. The time is taken
    // anew on each call, so the example's date follows the clock while the dialog is open.
    m_exampleText->SetLabel(PreferencesExampleName(m_directory, m_year, m_month, m_day, m_flattenDate,
                                                   m_filenamePrefix, photoboothDir, s_exampleClock()));
}

void CPreferencesDlg::OnPrefixWithCommentCheckboxClick(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnSequentialNumberingCheckboxClick(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnFilenamePrefixTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnOutputDirDirpickerctrlDirPickerChanged(wxFileDirPickerEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnYearCheckboxClick(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnMonthCheckboxClick(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnDayCheckboxClick(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

void CPreferencesDlg::OnFlattenDateCheckboxClick(wxCommandEvent& /*event*/)
{
    UpdateExample();
}

// Reads the controls once more, so the copy holds their final state even if the last edit raised
// no change event. Because the event is handled here without Skip, wxDialog's own OK processing
// does not run. EndModal makes ShowModal return wxID_OK.
void CPreferencesDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    TransferData();
    EndModal(wxID_OK);
}
