/*
 * Builds the green-screen dialog, loads it from the opener's values and streams each slider move
 * and mode change to the parent window. ShowGreenscreenSettings copies GreenscreenParams into the
 * public value members, calls Create and runs ShowModal; OnInitDialog then loads the controls,
 * labels them for the current mode and sends a first event. Later changes call SendSettings, which
 * reads the controls directly, so the value members are not kept in step; only m_saveCopy is read
 * back, in OnOkClick, and Cancel restores the five live params from a snapshot.
 */
#include "photobooth_settings/greenscreen_settings_dlg.h"

#include "photobooth/greenscreen_params.h"
#include "photobooth/greenscreen_settings_event.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Pairs with wxDECLARE_DYNAMIC_CLASS in the header and relies on the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CGreenscreenSettingsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CGreenscreenSettingsDlg, wxDialog)
    EVT_INIT_DIALOG(CGreenscreenSettingsDlg::OnInitDialog)
    EVT_COMMAND_SCROLL(ID_GREEN_THRESHOLD_SLIDER,
                       CGreenscreenSettingsDlg::OnGreenThresholdSliderScrollThumbtrack)
    EVT_COMMAND_SCROLL(ID_RED_LEVEL_SLIDER, CGreenscreenSettingsDlg::OnRedLevelSliderScrollThumbtrack)
    EVT_COMMAND_SCROLL(ID_BLUE_LEVEL_SLIDER,
                       CGreenscreenSettingsDlg::OnBlueLevelSliderScrollThumbtrack)
    EVT_CHECKBOX(ID_ENABLE_GREENSCREEN_CHECKBOX,
                 CGreenscreenSettingsDlg::OnEnableGreenscreenCheckboxClick)
    EVT_CHECKBOX(ID_BLUE_SCREEN_CHECKBOX, CGreenscreenSettingsDlg::OnBlueScreenCheckboxClick)
    EVT_CHECKBOX(ID_SAVE_COPY_CHECKBOX, CGreenscreenSettingsDlg::OnSaveCopyCheckboxClick)
    EVT_BUTTON(wxID_OK, CGreenscreenSettingsDlg::OnOkClick)
wxEND_EVENT_TABLE()

CGreenscreenSettingsDlg::CGreenscreenSettingsDlg()
{
    // Init runs first so every pointer is null and every value defined even if Create is never
    // called.
    Init();
}

CGreenscreenSettingsDlg::CGreenscreenSettingsDlg(wxWindow* parent, wxWindowID id,
                                                 const wxString& caption, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CGreenscreenSettingsDlg::~CGreenscreenSettingsDlg() = default;

void CGreenscreenSettingsDlg::Init()
{
    m_greenThresholdLabel = nullptr;
    m_greenThresholdText = nullptr;
    m_greenThresholdSlider = nullptr;
    m_redLevelLabel = nullptr;
    m_redLevelText = nullptr;
    m_redLevelSlider = nullptr;
    m_blueLevelLabel = nullptr;
    m_blueLevelText = nullptr;
    m_blueLevelSlider = nullptr;
    m_backgroundImageCtrl = nullptr;
    m_enableGreenscreenCheckbox = nullptr;
    m_blueScreenCheckbox = nullptr;
    m_saveCopyCheckbox = nullptr;
    // The opener sets every value; these only keep a forgotten one defined.
    m_redLevel = m_blueLevel = m_greenThreshold = 0;
    m_enableGreenscreen = m_blueScreen = m_saveCopy = false;
}

bool CGreenscreenSettingsDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size, long style)
{
    // Command events from the controls stop at the dialog instead of climbing to the parent;
    // WM_GS_SETTINGS still arrives, since SendSettings queues it on the parent's handler itself.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to the sizer's minimum and makes that the smallest size the user can shrink
    // it to, so the size passed to Create does not hold.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CGreenscreenSettingsDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // Three columns per row: name, current number, slider; the slider column takes any extra
    // width.
    wxFlexGridSizer* grid = new wxFlexGridSizer(0, 3, 0, 0);
    grid->AddGrowableRow(0);
    grid->AddGrowableCol(2);
    column->Add(grid, 0, wxGROW | wxALL, 5);
    auto row = [&](const wxString& name, wxWindowID id, wxStaticText*& label, wxStaticText*& value,
                   wxSlider*& slider) {
        label = new wxStaticText(this, wxID_STATIC, name);
        grid->Add(label, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        value = new wxStaticText(this, wxID_STATIC, wxS("0"), wxDefaultPosition, wxSize(28, -1));
        grid->Add(value, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        slider = new wxSlider(this, id, 0, 0, 262, wxDefaultPosition, wxSize(260, -1),
                              wxSL_HORIZONTAL);
        grid->Add(slider, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // The lambda writes the new controls back through its reference parameters, so these calls
    // fill the member pointers that ShowMode and SendSettings use.
    row(_("Green threshold:"), ID_GREEN_THRESHOLD_SLIDER, m_greenThresholdLabel,
        m_greenThresholdText, m_greenThresholdSlider);
    row(_("Red level:"), ID_RED_LEVEL_SLIDER, m_redLevelLabel, m_redLevelText, m_redLevelSlider);
    row(_("Blue level:"), ID_BLUE_LEVEL_SLIDER, m_blueLevelLabel, m_blueLevelText,
        m_blueLevelSlider);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Background image:")), 0,
                wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
    m_backgroundImageCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                           wxSize(375, -1), wxTE_READONLY);
    column->Add(m_backgroundImageCtrl, 0, wxGROW | wxALL, 5);

    wxBoxSizer* boxes = new wxBoxSizer(wxHORIZONTAL);
    column->Add(boxes, 0, wxGROW | wxALL, 0);
    m_enableGreenscreenCheckbox = new wxCheckBox(this, ID_ENABLE_GREENSCREEN_CHECKBOX,
                                                 _("Enable greenscreen display"));
    m_enableGreenscreenCheckbox->SetValue(false);
    boxes->Add(m_enableGreenscreenCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_blueScreenCheckbox = new wxCheckBox(this, ID_BLUE_SCREEN_CHECKBOX, _("Blue screen mode"));
    m_blueScreenCheckbox->SetValue(false);
    boxes->Add(m_blueScreenCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_saveCopyCheckbox = new wxCheckBox(this, ID_SAVE_COPY_CHECKBOX,
                                        _("Save copy of greenscreened photos"));
    m_saveCopyCheckbox->SetValue(false);
    column->Add(m_saveCopyCheckbox, 0, wxALIGN_LEFT | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
}

void CGreenscreenSettingsDlg::ShowMode(bool blueScreen)
{
    // Only the title and labels change with the mode; the third slider keeps its ID and member
    // names in either mode.
    const GreenscreenLabels labels = GreenscreenModeLabels(blueScreen);
    SetTitle(labels.title);
    m_greenThresholdLabel->SetLabel(labels.threshold);
    m_redLevelLabel->SetLabel(labels.red);
    m_blueLevelLabel->SetLabel(labels.third);
}

void CGreenscreenSettingsDlg::SendSettings()
{
    // Reads the sliders, not the value members, so the event carries what is on screen while the
    // members stay at the opener's values.
    const int red = GreenscreenLevel(m_redLevelSlider->GetValue());
    const int threshold = GreenscreenLevel(m_greenThresholdSlider->GetValue());
    const int third = GreenscreenLevel(m_blueLevelSlider->GetValue());
    m_greenThresholdText->SetLabel(wxString::Format(_("%d"), threshold));
    m_blueLevelText->SetLabel(wxString::Format(_("%d"), third));
    m_redLevelText->SetLabel(wxString::Format(_("%d"), red));

    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(WM_GS_SETTINGS, 0);
    event.SetInt(PackGreenscreenSettings(threshold, red, third,
                                         m_enableGreenscreenCheckbox->GetValue(),
                                         m_blueScreenCheckbox->GetValue()));
    // AddPendingEvent queues a copy instead of handling it now, so the handler returns at once;
    // this queue is why ShowGreenscreenSettings flushes pending events before restoring on Cancel.
    parent->GetEventHandler()->AddPendingEvent(event);
}

void CGreenscreenSettingsDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // The empty path is replaced in the member too, so after the dialog starts the member no
    // longer holds the opener's empty value.
    if (m_backgroundImage.empty())
        m_backgroundImage = _("Not found");
    m_greenThresholdSlider->SetValue(m_greenThreshold);
    m_redLevelSlider->SetValue(m_redLevel);
    m_blueLevelSlider->SetValue(m_blueLevel);
    m_backgroundImageCtrl->SetValue(m_backgroundImage);
    m_enableGreenscreenCheckbox->SetValue(m_enableGreenscreen);
    m_saveCopyCheckbox->SetValue(m_saveCopy);
    m_blueScreenCheckbox->SetValue(m_blueScreen);
    // Labels are set and one event sent before the user touches anything, so the live view matches
    // the dialog from the start.
    ShowMode(m_blueScreen);
    SendSettings();
    event.Skip();
}

void CGreenscreenSettingsDlg::OnGreenThresholdSliderScrollThumbtrack(wxScrollEvent& event)
{
    event.Skip();
    SendSettings();
}

void CGreenscreenSettingsDlg::OnRedLevelSliderScrollThumbtrack(wxScrollEvent& event)
{
    event.Skip();
    SendSettings();
}

void CGreenscreenSettingsDlg::OnBlueLevelSliderScrollThumbtrack(wxScrollEvent& event)
{
    event.Skip();
    SendSettings();
}

void CGreenscreenSettingsDlg::OnEnableGreenscreenCheckboxClick(wxCommandEvent& event)
{
    event.Skip();
    SendSettings();
}

void CGreenscreenSettingsDlg::OnBlueScreenCheckboxClick(wxCommandEvent& /*event*/)
{
    // Relabels before sending, and without Skip the event stops here, unlike in the enable box's
    // handler.
    ShowMode(m_blueScreenCheckbox->GetValue());
    SendSettings();
}

void CGreenscreenSettingsDlg::OnSaveCopyCheckboxClick(wxCommandEvent& event)
{
    // Only skips: the save-copy box changes nothing live, and its state is read once, in
    // OnOkClick.
    event.Skip();
}

void CGreenscreenSettingsDlg::OnOkClick(wxCommandEvent& /*event*/)
{
    m_saveCopy = m_saveCopyCheckbox->GetValue();
    // EndModal is called directly and the event is not skipped, so the base OK handling, with its
    // validation and data transfer, never runs.
    EndModal(wxID_OK);
}

int ShowGreenscreenSettings(wxWindow* parent, GreenscreenParams& params,
                            const wxString& backgroundPath)
{
    // The snapshot comes before Create and ShowModal, since OnInitDialog already sends the first
    // event into params.
    const GreenscreenParams kept = params;
    CGreenscreenSettingsDlg dialog;
    dialog.m_redLevel = params.m_greenScreenRedPercentage;
    dialog.m_blueLevel = params.m_greenScreenBluePercentage;
    dialog.m_greenThreshold = params.m_greenScreenGreenThreshold;
    dialog.m_backgroundImage = backgroundPath;
    dialog.m_enableGreenscreen = params.m_greenScreenEnable;
    dialog.m_blueScreen = params.m_blueScreen;
    dialog.m_saveCopy = params.m_photoboothSaveGreenscreenedImage;
    // The values are set on the empty dialog first, so they are in place when ShowModal raises the
    // init event that loads them into the controls.
    dialog.Create(parent, ID_CGREENSCREENSETTINGSDLG, _("Greenscreen Settings"), wxDefaultPosition,
                  wxSize(550, 300),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    const int result = dialog.ShowModal();
    if (result == wxID_OK) {
        params.m_photoboothSaveGreenscreenedImage = dialog.m_saveCopy;
        return result;
    }
    // The last moves before Cancel may still wait in the parent's queue;
    // handled after the restore they would undo it.
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    // Only the five fields the events can change are restored; the save-copy flag is untouched on
    // this path and keeps its value.
    params.m_greenScreenRedPercentage = kept.m_greenScreenRedPercentage;
    params.m_greenScreenBluePercentage = kept.m_greenScreenBluePercentage;
    params.m_greenScreenGreenThreshold = kept.m_greenScreenGreenThreshold;
    params.m_greenScreenEnable = kept.m_greenScreenEnable;
    params.m_blueScreen = kept.m_blueScreen;
    return result;
}
