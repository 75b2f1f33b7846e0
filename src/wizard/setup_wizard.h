// The photobooth setup wizard and its three pages: the printer page (page
// size and the preset layout), the folder page (the new folder's name, checked
// when the user moves on) and the options page. The windows only hold the
// answers; wizard_setup.h decides what they mean.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/wizard.h>

// The caption of the wizard's message boxes.
constexpr char kWizardBoxCaption[] = "Calvexa for Mac";
// Where the wizard's Help button opens the help book: the wizard's section.
constexpr char kWizardHelpTopic[] = "photobooth.html#wizard";

class wxCheckBox;
class wxRadioButton;
class SetupWizardPrinterPage;
class PhotoboothImagesFolderPage;
class SetupWizardOptionsPage;

class PhotoboothSetupWizard : public wxWizard {
    wxDECLARE_DYNAMIC_CLASS(PhotoboothSetupWizard);
    wxDECLARE_EVENT_TABLE();

public:
    PhotoboothSetupWizard();
    PhotoboothSetupWizard(wxWindow* parent, wxWindowID id = wxID_ANY,
                          const wxPoint& pos = wxDefaultPosition);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition);
    void Init();
    // The three pages, each made once and chained printer, folder, options;
    // the page area takes the size of the largest.
    void CreateControls();
    // Runs from the printer page; true on Finish.
    bool Run();
    wxString GetLabel() const override { return m_label; }

    wxString m_label;
    // Owned by the wizard as its child windows.
    SetupWizardPrinterPage* m_printerPage;
    PhotoboothImagesFolderPage* m_folderPage;
    SetupWizardOptionsPage* m_optionsPage;
};

class SetupWizardPrinterPage : public wxWizardPage {
    wxDECLARE_DYNAMIC_CLASS(SetupWizardPrinterPage);
    wxDECLARE_EVENT_TABLE();

public:
    SetupWizardPrinterPage();
    explicit SetupWizardPrinterPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void Init();
    void CreateControls();
    wxWizardPage* GetPrev() const override { return m_prevPage; }
    wxWizardPage* GetNext() const override { return m_nextPage; }
    // PresetLayoutId of the first selected radio (0 when none is).
    int ChosenPreset() const;

    wxRadioButton* m_layout4x2Radio;
    wxRadioButton* m_layout4x1Radio;
    wxRadioButton* m_layout1Plus3Radio;
    wxRadioButton* m_layout2x2Radio;
    wxString m_pageInfo;
    wxWizardPage* m_prevPage;
    wxWizardPage* m_nextPage;
};

class PhotoboothImagesFolderPage : public wxWizardPageSimple {
    wxDECLARE_DYNAMIC_CLASS(PhotoboothImagesFolderPage);
    wxDECLARE_EVENT_TABLE();

public:
    PhotoboothImagesFolderPage();
    explicit PhotoboothImagesFolderPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void Init();
    void CreateControls();
    wxWizardPage* GetPrev() const override { return m_prevPage; }
    wxWizardPage* GetNext() const override { return m_nextPage; }
    // Moving on: refuses an unusable name, offers a free one when the name
    // is taken.
    void OnSetupWizardPage2PageChanging(wxWizardEvent& event);

    wxString m_parentFolder;
    wxString m_folderName;
    wxWizardPage* m_prevPage;
    wxWizardPage* m_nextPage;
};

class SetupWizardOptionsPage : public wxWizardPageSimple {
    wxDECLARE_DYNAMIC_CLASS(SetupWizardOptionsPage);
    wxDECLARE_EVENT_TABLE();

public:
    SetupWizardOptionsPage();
    explicit SetupWizardOptionsPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void Init();
    void CreateControls();
    wxWizardPage* GetPrev() const override { return m_prevPage; }
    wxWizardPage* GetNext() const override { return m_nextPage; }

    wxCheckBox* m_useTouchscreenCheck;
    wxCheckBox* m_bwOrColorCheck;
    wxCheckBox* m_previewPhotoCheck;
    wxCheckBox* m_confirmPrintingCheck;
    wxCheckBox* m_backgroundImageCheck;
    wxWizardPage* m_prevPage;
    wxWizardPage* m_nextPage;
};
