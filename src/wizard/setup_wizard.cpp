/*
 * Builds the three-page photobooth setup wizard: printer and layout first, then the images folder,
 * then the options. The wizard creates one of each page, links them through their m_prevPage and
 * m_nextPage members and starts at the printer page. Each page lays out its own controls and fits
 * its sizer. The printer and folder pages keep their text in members bound by generic validators.
 * When moving forward, the folder page checks the typed name and offers a free name in place of
 * one that already exists, while ChosenPreset turns the selected layout radio into a preset.
 */
#include "wizard/setup_wizard.h"

#include "layouts/custom_layout_slot.h"
#include "wizard/wizard_setup.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

// One id shared by every plain label made through Text.
const int kStaticTextId = 5105;

// Wraps at `wrap` pixels when that is positive; the default of -1 leaves the label on its own
// lines.
wxStaticText* Text(wxWindow* parent, const wxString& label, int wrap = -1)
{
    auto* text = new wxStaticText(parent, kStaticTextId, label);
    if (wrap > 0)
        text->Wrap(wrap);
    return text;
}

} // namespace

// ---- the wizard

wxIMPLEMENT_DYNAMIC_CLASS(PhotoboothSetupWizard, wxWizard);
wxBEGIN_EVENT_TABLE(PhotoboothSetupWizard, wxWizard)
wxEND_EVENT_TABLE()

PhotoboothSetupWizard::PhotoboothSetupWizard()
{
    Init();
}

PhotoboothSetupWizard::PhotoboothSetupWizard(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    Init();
    Create(parent, id, pos);
}

bool PhotoboothSetupWizard::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // Adds a Help button to the wizard and stops command events from reaching the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWIZARD_EX_HELPBUTTON);
    wxWizard::Create(parent, id, _("Photobooth Setup Wizard"), wxNullBitmap, pos,
                     wxDEFAULT_DIALOG_STYLE | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    CreateControls();
    return true;
}

void PhotoboothSetupWizard::Init()
{
    m_printerPage = nullptr;
    m_folderPage = nullptr;
    m_optionsPage = nullptr;
}

void PhotoboothSetupWizard::CreateControls()
{
    // One page of each: a second, hidden copy would still be in the
    // accessibility tree with its own fields, where a screen reader or a
    // test tool would type into it.
    m_printerPage = new SetupWizardPrinterPage(this);
    m_folderPage = new PhotoboothImagesFolderPage(this);
    m_optionsPage = new SetupWizardOptionsPage(this);
    // The links are set only once all three pages exist, since the printer and folder pages name
    // pages made after them.
    m_printerPage->m_nextPage = m_folderPage;
    m_folderPage->m_prevPage = m_printerPage;
    m_folderPage->m_nextPage = m_optionsPage;
    m_optionsPage->m_prevPage = m_folderPage;
    // Adding every page to the page area sizer makes the wizard size that area for the largest
    // page, not just the first.
    for (wxWizardPage* page : {static_cast<wxWizardPage*>(m_printerPage), static_cast<wxWizardPage*>(m_folderPage),
                               static_cast<wxWizardPage*>(m_optionsPage)})
        GetPageAreaSizer()->Add(page);
}

bool PhotoboothSetupWizard::Run()
{
    // False without a printer page or when the user cancels the run; true when the user finishes
    // it.
    return m_printerPage && RunWizard(m_printerPage);
}

// ---- printer page

wxIMPLEMENT_DYNAMIC_CLASS(SetupWizardPrinterPage, wxWizardPage);
wxBEGIN_EVENT_TABLE(SetupWizardPrinterPage, wxWizardPage)
wxEND_EVENT_TABLE()

SetupWizardPrinterPage::SetupWizardPrinterPage()
{
    Init();
}

SetupWizardPrinterPage::SetupWizardPrinterPage(wxWizard* parent)
{
    Init();
    Create(parent);
}

bool SetupWizardPrinterPage::Create(wxWizard* parent)
{
    wxWizardPage::Create(parent, wxNullBitmap);
    CreateControls();
    // Sizes the page to what its sizer needs.
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void SetupWizardPrinterPage::Init()
{
    m_layout4x2Radio = nullptr;
    m_layout4x1Radio = nullptr;
    m_layout1Plus3Radio = nullptr;
    m_layout2x2Radio = nullptr;
    m_prevPage = nullptr;
    m_nextPage = nullptr;
}

void SetupWizardPrinterPage::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(Text(this, _("Please check the printer and page settings:")), 0, wxALL, 5);
    // These placeholder lines are replaced with m_pageInfo by the validator bound below when the
    // page's data is transferred to the window.
    auto* info = new wxStaticText(this, 10307, _("Static text\nline 2\nline 3"));
    sizer->Add(info, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    sizer->Add(Text(this,
                    _("If the printer settings above are not correct press the 'Cancel' button to "
                      "exit this wizard and change them with Printer Setup... and Page Setup... in "
                      "the File menu, or add the printer in the desktop's printer settings."),
                    400),
               0, wxALL, 5);
    sizer->Add(Text(this, _("Select the print layout you wish to use:")), 0, wxALL, 5);
    m_layout4x2Radio = new wxRadioButton(this, 10296, _("Classic double strip of 4 photos"));
    // The double strip starts selected, which matches ChosenPreset's fallback.
    m_layout4x2Radio->SetValue(true);
    sizer->Add(m_layout4x2Radio, 0, wxALL, 5);
    m_layout4x1Radio = new wxRadioButton(this, 10297, _("Single strip of 4 photos"));
    m_layout4x1Radio->SetValue(false);
    sizer->Add(m_layout4x1Radio, 0, wxALL, 5);
    m_layout1Plus3Radio = new wxRadioButton(this, 10298, _("1 large photo with 3 smaller ones below"));
    m_layout1Plus3Radio->SetValue(false);
    sizer->Add(m_layout1Plus3Radio, 0, wxALL, 5);
    m_layout2x2Radio = new wxRadioButton(this, 10300, _("2 rows of 2 photos"));
    m_layout2x2Radio->SetValue(false);
    sizer->Add(m_layout2x2Radio, 0, wxALL, 5);
    // Bound last, once the label exists; the page's TransferDataToWindow shows m_pageInfo here.
    info->SetValidator(wxGenericValidator(&m_pageInfo));
}

int SetupWizardPrinterPage::ChosenPreset() const
{
    // Checks the radios in order, and the first one ticked wins; a null pointer, as before
    // CreateControls, is skipped.
    if (m_layout4x2Radio && m_layout4x2Radio->GetValue())
        return PRESET_DOUBLE_STRIP_OF_4;
    if (m_layout4x1Radio && m_layout4x1Radio->GetValue())
        return PRESET_SINGLE_STRIP_OF_4;
    if (m_layout1Plus3Radio && m_layout1Plus3Radio->GetValue())
        return PRESET_1_LARGE_3_SMALL;
    if (m_layout2x2Radio && m_layout2x2Radio->GetValue())
        return PRESET_2_ROWS_OF_2;
    // With nothing ticked, or no controls yet, the result falls back to the double strip.
    return PRESET_DOUBLE_STRIP_OF_4;
}

// ---- folder page

wxIMPLEMENT_DYNAMIC_CLASS(PhotoboothImagesFolderPage, wxWizardPageSimple);
wxBEGIN_EVENT_TABLE(PhotoboothImagesFolderPage, wxWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, PhotoboothImagesFolderPage::OnSetupWizardPage2PageChanging)
wxEND_EVENT_TABLE()

PhotoboothImagesFolderPage::PhotoboothImagesFolderPage()
{
    Init();
}

PhotoboothImagesFolderPage::PhotoboothImagesFolderPage(wxWizard* parent)
{
    Init();
    Create(parent);
}

bool PhotoboothImagesFolderPage::Create(wxWizard* parent)
{
    // No links are passed here; the wizard sets m_prevPage and m_nextPage after it has made every
    // page.
    wxWizardPageSimple::Create(parent, nullptr, nullptr, wxNullBitmap);
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void PhotoboothImagesFolderPage::Init()
{
    m_prevPage = nullptr;
    m_nextPage = nullptr;
}

void PhotoboothImagesFolderPage::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(Text(this, _("Please enter the name of the folder where the photo booth images will be stored:")),
               0, wxALL, 5);
    auto* name = new wxTextCtrl(this, 10299, wxEmptyString);
    sizer->Add(name, 0, wxEXPAND | wxALL, 5);
    sizer->Add(Text(this, _("The photo booth images folder will be created as a subfolder of:")), 0,
               wxLEFT | wxRIGHT | wxTOP, 5);
    // Shows m_parentFolder once the validator bound below transfers data to the window; the text
    // here is a placeholder.
    auto* parent = new wxStaticText(this, 10305, _("Static text"));
    sizer->Add(parent, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    sizer->Add(Text(this,
                    _("The photo booth images folder is where screen designs and layout images are "
                      "stored. A folder containing simple screen and background images will be "
                      "created in this folder."),
                    500),
               0, wxALL, 5);
    sizer->Add(Text(this,
                    _("Screens are simply JPEG images which can be edited in any image editor e.g. "
                      "the ready screen is defined by a JPEG named ready.jpg."),
                    500),
               0, wxALL, 5);
    sizer->Add(Text(this,
                    _("Logos can be added by editing the background.jpg layout image. This is the "
                      "same size in pixels as the printed output and is placed on the page before "
                      "the photos, captions and overlays."),
                    500),
               0, wxALL, 5);
    sizer->Add(Text(this, _("Please edit these images to customize the look of your booth."), 500), 0,
               wxALL, 5);
    // Both validators move text both ways: into the members on TransferDataFromWindow, and back to
    // the controls on TransferDataToWindow.
    name->SetValidator(wxGenericValidator(&m_folderName));
    parent->SetValidator(wxGenericValidator(&m_parentFolder));
}

void PhotoboothImagesFolderPage::OnSetupWizardPage2PageChanging(wxWizardEvent& event)
{
    // Only forward moves are checked, so Back works even with a bad or empty name.
    if (!event.GetDirection())
        return;
    // Reads the typed name into m_folderName before it is judged.
    TransferDataFromWindow();
    const wxString problem = FolderNameProblem(m_folderName);
    // A non-empty message means the name is refused: the message is shown and the veto keeps the
    // page.
    if (!problem.empty()) {
        wxMessageBox(problem, kWizardBoxCaption, wxOK | wxICON_ERROR, nullptr);
        event.Veto();
        return;
    }
    // Example: parent P and name Booth give P/Booth; if that path is not taken, the move goes
    // ahead with the name unchanged.
    const wxString path = m_parentFolder + "/" + m_folderName;
    if (!PathTaken(path))
        return;
    // The question shows the suggested name joined to the parent, so the user sees the full path
    // that would be used.
    const wxString free = FreeFolderName(m_parentFolder, m_folderName);
    const wxString question = _("Folder: ") + path
                              + _("\nalready exists.\n\nDo you want to use this folder instead?\n")
                              + m_parentFolder + "/" + free;
    // Yes takes the free name, writes it back into the field and lets the page change. Any other
    // answer vetoes the move and leaves the name as typed.
    if (wxMessageBox(question, kWizardBoxCaption, wxYES_NO | wxICON_QUESTION, nullptr) == wxYES) {
        m_folderName = free;
        TransferDataToWindow();
        return;
    }
    event.Veto();
}

// ---- options page

wxIMPLEMENT_DYNAMIC_CLASS(SetupWizardOptionsPage, wxWizardPageSimple);
wxBEGIN_EVENT_TABLE(SetupWizardOptionsPage, wxWizardPageSimple)
wxEND_EVENT_TABLE()

SetupWizardOptionsPage::SetupWizardOptionsPage()
{
    Init();
}

SetupWizardOptionsPage::SetupWizardOptionsPage(wxWizard* parent)
{
    Init();
    Create(parent);
}

bool SetupWizardOptionsPage::Create(wxWizard* parent)
{
    wxWizardPageSimple::Create(parent, nullptr, nullptr, wxNullBitmap);
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void SetupWizardOptionsPage::Init()
{
    m_useTouchscreenCheck = nullptr;
    m_bwOrColorCheck = nullptr;
    m_previewPhotoCheck = nullptr;
    m_confirmPrintingCheck = nullptr;
    m_backgroundImageCheck = nullptr;
    m_prevPage = nullptr;
    m_nextPage = nullptr;
}

void SetupWizardOptionsPage::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(Text(this, _("Please select the required photobooth options from the following list:")),
               0, wxALL, 5);
    // Each call makes a box, sets its tick and adds it to the sizer, so the order of the calls
    // below is the order on the page.
    auto check = [&](int id, const wxString& label, bool ticked) {
        auto* box = new wxCheckBox(this, id, label);
        box->SetValue(ticked);
        sizer->Add(box, 0, wxALL, 5);
        return box;
    };
    m_useTouchscreenCheck = check(10306, _("Use touchscreen"), true);
    // The doubled ampersand shows as one; a single ampersand would mark a mnemonic.
    m_bwOrColorCheck = check(10301, _("Allow users to select B&&W or color prints"), true);
    m_previewPhotoCheck = check(10302, _("Preview each photo after it is taken"), true);
    m_confirmPrintingCheck =
        check(10303, _("Display print preview and ask for confirmation before printing"), true);
    // The only option that starts unticked.
    m_backgroundImageCheck =
        check(10304, _("Add a background.jpg image which can be edited to add logos etc."), false);
}
