// The main window's controls: the camera column on the left, the image view
// filling the rest, the status bar below; the run-time connections and the
// accelerators.
#include "app/calvexa_win.h"

#include "app/status_line.h"
#include "review/bitmap_static.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {
const int kBorder = 5;
// Requested width of the narrow choices (their height stays the default).
const wxSize kNarrowChoice(50, -1);
// Least width of status field 1 (the colour readout under the pointer).
const int kRgbFieldWidth = 120;
// What the status bar keeps free around a field's text: a margin of two
// pixels each side, and in the last field the size grip, as wide as the bar is
// high.
const int kFieldTextMargins = 2 * 2;
const int kGripSlack = 8;
// Pixels the control column moves per scroll step.
const int kColumnScrollStep = 10;

// The window of the control column. Scrolling moves the controls by laying
// them out again at the new offset instead of shifting the toolkit's child
// area: GTK's shift also reaches the column's hidden labels and complains
// about each of them.
class ControlColumnWindow : public wxScrolledWindow {
public:
    explicit ControlColumnWindow(wxWindow* parent)
        : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxVSCROLL | wxTAB_TRAVERSAL)
    {
    }

    // A wheel turned over one of the column's choices scrolls the column: it
    // never steps the camera setting under the pointer by accident.
    void ScrollOnWheel(wxWindow* child)
    {
        child->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0)
                return;
            const int steps = event.GetWheelRotation() / event.GetWheelDelta();
            int x = 0;
            int y = 0;
            GetViewStart(&x, &y);
            Scroll(-1, std::max(0, y - steps * event.GetLinesPerAction()));
        });
    }

    void ScrollWindow(int /*dx*/, int /*dy*/, const wxRect* /*rect*/) override
    {
        wxSizer* sizer = GetSizer();
        if (!sizer)
            return;
        // The scroll bar already holds the new position (the helper's own
        // record of it may not yet, depending on the way the scroll came).
        int xUnit = 0;
        int yUnit = 0;
        GetScrollPixelsPerUnit(&xUnit, &yUnit);
        const wxSize size = GetVirtualSize();
        sizer->SetDimension(-GetScrollPos(wxHORIZONTAL) * xUnit, -GetScrollPos(wxVERTICAL) * yUnit,
                            size.x, size.y);
        Refresh();
    }
};

// Status field 1 is wide enough for the longest readout, "RGB: 255,255,255"
// in the widest digits of the bar's font, beside the size grip.
int ColourFieldWidth(wxStatusBar* bar)
{
    int text = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const wxString d3(digit, 3);
        text = std::max(text, bar->GetTextExtent(_("RGB: ") + d3 + "," + d3 + "," + d3).x);
    }
    // The bar's height is known only once it is laid out; its best height and
    // a little more stand for it.
    const int grip = bar->GetBestSize().y + kGripSlack;
    return std::max(kRgbFieldWidth, text + kFieldTextMargins + grip);
}
}  // namespace

void CalvexaWin::CreateControls()
{
    CreateMenuBar();

    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);
    wxBoxSizer* mainRow = new wxBoxSizer(wxHORIZONTAL);
    frameSizer->Add(mainRow, 1, wxEXPAND, 0);
    // The column scrolls when the window is too low for it, so every control
    // keeps its natural height and stays reachable at any window size.
    ControlColumnWindow* columnWindow = new ControlColumnWindow(this);
    m_controlColumn = columnWindow;
    m_controlColumn->SetScrollRate(0, kColumnScrollStep);
    mainRow->Add(m_controlColumn, 0, wxEXPAND | wxLEFT | wxTOP, kBorder);
    wxWindow* const host = m_controlColumn;
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    m_controlColumn->SetSizer(column);

    // Release and Preview
    wxBoxSizer* releaseRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(releaseRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    wxButton* releaseButton = new wxButton(host, ID_RELEASE_BUTTON, _("Release"));
    releaseButton->SetDefault();
    releaseRow->Add(releaseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    wxButton* previewButton = new wxButton(host, ID_PREVIEW_BUTTON, _("Preview"));
    releaseRow->Add(previewButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    // Auto-bracket
    wxBoxSizer* bracketRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(bracketRow, 0, 0, 0);
    wxCheckBox* autoBracket = new wxCheckBox(host, ID_AUTO_BRACKET_CHECKBOX, _("Auto-bracket"));
    autoBracket->SetValue(false);
    bracketRow->Add(autoBracket, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_autoBracketSettingsButton =
        new wxButton(host, ID_AUTO_BRACKET_SETTINGS_BUTTON, _("Settings..."));
    bracketRow->Add(m_autoBracketSettingsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    // Shutter-button function and bulb time
    wxBoxSizer* statusRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(statusRow, 0, wxEXPAND, 0);
    m_statusText = new wxStaticText(host, ID_STATUS_TEXT, _("Shutter release:"));
    statusRow->Add(m_statusText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);
    m_progressGauge = new wxGauge(host, ID_PROGRESS_GAUGE, 100, wxDefaultPosition, wxDefaultSize,
                                  wxGA_HORIZONTAL);
    m_progressGauge->SetValue(1);
    m_progressGauge->Show(false);
    statusRow->Add(m_progressGauge, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);
    wxStaticText* spacer = new wxStaticText(host, wxID_STATIC, wxT(" "));
    statusRow->Add(spacer, 0, wxALIGN_CENTER_VERTICAL, 0);

    m_aeLockButtonText = new wxStaticText(host, ID_AE_LOCK_BUTTON_TEXT, _("AE lock button:"));
    column->Add(m_aeLockButtonText, 0, wxEXPAND | wxLEFT | wxRIGHT, kBorder);
    m_mirrorLockupStatusText =
        new wxStaticText(host, ID_MIRROR_LOCKUP_STATUS_TEXT, _("Mirror lockup status:"));
    m_mirrorLockupStatusText->Show(false);
    column->Add(m_mirrorLockupStatusText, 0, wxEXPAND | wxLEFT | wxRIGHT, kBorder);

    // Tv, Av, mode, ISO
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP;
    const int choiceFlags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP;
    wxFlexGridSizer* exposureGrid = new wxFlexGridSizer(2, 4, 0, 0);
    exposureGrid->AddGrowableCol(1);
    exposureGrid->AddGrowableCol(3);
    column->Add(exposureGrid, 0, wxEXPAND, 0);
    exposureGrid->Add(new wxStaticText(host, wxID_STATIC, _("Tv:")), 0, labelFlags, kBorder);
    // Before the lists' handlers in the event table: a shot in progress
    // refuses their picks.
    Bind(wxEVT_CHOICE, &CalvexaWin::OnSettingChoiceDuringShot, this);
    m_tvChoice = new wxChoice(host, ID_TV_CHOICE, wxDefaultPosition, kNarrowChoice);
    exposureGrid->Add(m_tvChoice, 1, choiceFlags, kBorder);
    exposureGrid->Add(new wxStaticText(host, wxID_STATIC, _("Av:")), 0, labelFlags, kBorder);
    m_avChoice = new wxChoice(host, ID_AV_CHOICE, wxDefaultPosition, kNarrowChoice);
    exposureGrid->Add(m_avChoice, 1, choiceFlags, kBorder);
    m_exposureModeLabel = new wxStaticText(host, ID_EXPOSURE_MODE_LABEL, _("Mode:"));
    exposureGrid->Add(m_exposureModeLabel, 0, labelFlags, kBorder);
    wxBoxSizer* modeBox = new wxBoxSizer(wxHORIZONTAL);
    exposureGrid->Add(modeBox, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
    m_exposureModeChoice =
        new wxChoice(host, ID_EXPOSURE_MODE_CHOICE, wxDefaultPosition, kNarrowChoice);
    modeBox->Add(m_exposureModeChoice, 1, wxRIGHT | wxTOP, kBorder);
    m_exposureModeText = new wxStaticText(host, wxID_STATIC, _("Static text"));
    m_exposureModeText->Show(false);
    modeBox->Add(m_exposureModeText, 1, wxLEFT | wxRIGHT | wxTOP, kBorder);
    exposureGrid->Add(new wxStaticText(host, wxID_STATIC, _("ISO:")), 0, labelFlags, kBorder);
    m_isoChoice = new wxChoice(host, ID_ISO_CHOICE, wxDefaultPosition, kNarrowChoice);
    exposureGrid->Add(m_isoChoice, 1, choiceFlags, kBorder);

    // Exposure and flash compensation
    const int pairLabelFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP;
    const int pairChoiceFlags = wxEXPAND | wxRIGHT | wxTOP;
    wxFlexGridSizer* compGrid = new wxFlexGridSizer(2, 2, 0, 0);
    compGrid->AddGrowableCol(1);
    column->Add(compGrid, 0, wxEXPAND, 0);
    compGrid->Add(new wxStaticText(host, wxID_STATIC, _("Exposure compensation:")), 0,
                  pairLabelFlags, kBorder);
    m_exposureCompChoice =
        new wxChoice(host, ID_EXPOSURE_COMP_CHOICE, wxDefaultPosition, kNarrowChoice);
    compGrid->Add(m_exposureCompChoice, 0, pairChoiceFlags, kBorder);
    compGrid->Add(new wxStaticText(host, wxID_STATIC, _("Flash compensation:")), 0,
                  pairLabelFlags, kBorder);
    m_flashExpCompChoice =
        new wxChoice(host, ID_FLASH_EXP_COMP_CHOICE, wxDefaultPosition, kNarrowChoice);
    compGrid->Add(m_flashExpCompChoice, 0, pairChoiceFlags, kBorder);

    // Size/quality and white balance
    wxFlexGridSizer* qualityGrid = new wxFlexGridSizer(2, 2, 0, 0);
    qualityGrid->AddGrowableCol(1);
    column->Add(qualityGrid, 0, wxEXPAND, 0);
    qualityGrid->Add(new wxStaticText(host, wxID_STATIC, _("Size/Quality:")), 0,
                     wxALIGN_CENTER_HORIZONTAL | pairLabelFlags, kBorder);
    m_sizeQualityChoice = new wxChoice(host, ID_SIZE_QUALITY_CHOICE);
    qualityGrid->Add(m_sizeQualityChoice, 1, pairChoiceFlags, kBorder);
    qualityGrid->Add(new wxStaticText(host, wxID_STATIC, _("White balance:")), 0,
                     wxALIGN_CENTER_HORIZONTAL | pairLabelFlags, kBorder);
    m_whiteBalanceChoice = new wxChoice(host, ID_WHITE_BALANCE_CHOICE);
    qualityGrid->Add(m_whiteBalanceChoice, 1, pairChoiceFlags, kBorder);

    // Colour temperature
    wxBoxSizer* colorTempRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(colorTempRow, 0, wxEXPAND, 0);
    colorTempRow->Add(new wxStaticText(host, wxID_STATIC, _("Color temperature:")), 0,
                      pairLabelFlags, kBorder);
    m_colorTempChoice = new wxChoice(host, ID_COLOR_TEMP_CHOICE);
    colorTempRow->Add(m_colorTempChoice, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, kBorder);

    // Metering and drive mode
    wxFlexGridSizer* modeGrid = new wxFlexGridSizer(2, 2, 0, 0);
    modeGrid->AddGrowableCol(1);
    column->Add(modeGrid, 0, wxEXPAND, 0);
    modeGrid->Add(new wxStaticText(host, wxID_STATIC, _("Metering mode:")), 0, pairLabelFlags,
                  kBorder);
    m_meteringModeChoice =
        new wxChoice(host, ID_METERING_MODE_CHOICE, wxDefaultPosition, kNarrowChoice);
    modeGrid->Add(m_meteringModeChoice, 1, pairChoiceFlags, kBorder);
    modeGrid->Add(new wxStaticText(host, wxID_STATIC, _("Drive mode:")), 0, pairLabelFlags,
                  kBorder);
    m_driveModeChoice = new wxChoice(host, ID_DRIVE_MODE_CHOICE, wxDefaultPosition, kNarrowChoice);
    modeGrid->Add(m_driveModeChoice, 1, pairChoiceFlags, kBorder);

    // AF mode
    wxBoxSizer* afRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(afRow, 0, wxEXPAND, 0);
    afRow->Add(new wxStaticText(host, wxID_STATIC, _("AF mode:")), 0, pairLabelFlags, kBorder);
    m_afModeChoice = new wxChoice(host, ID_AF_MODE_CHOICE);
    afRow->Add(m_afModeChoice, 1, wxEXPAND | wxRIGHT | wxTOP, kBorder);

    // Picture style
    wxBoxSizer* styleRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(styleRow, 0, wxEXPAND, 0);
    styleRow->Add(new wxStaticText(host, wxID_STATIC, _("Picture style:")), 0, pairLabelFlags,
                  kBorder);
    m_pictureStyleChoice = new wxChoice(host, ID_PICTURE_STYLE_CHOICE);
    styleRow->Add(m_pictureStyleChoice, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, kBorder);

    // Comment written into downloaded images; typing is enabled with a camera.
    wxBoxSizer* commentRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(commentRow, 0, wxEXPAND | wxBOTTOM, kBorder);
    commentRow->Add(new wxStaticText(host, wxID_STATIC, _("Comment:")), 0, pairLabelFlags,
                    kBorder);
    m_commentTextctrl = new wxTextCtrl(host, ID_COMMENT_TEXTCTRL, wxEmptyString);
    m_commentTextctrl->Enable(false);
    commentRow->Add(m_commentTextctrl, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, kBorder);

    // Browsing the session's images
    wxBoxSizer* browseRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(browseRow, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, kBorder);
    m_prevImageButton = new wxButton(host, ID_PREV_IMAGE_BUTTON, _("<- Prev Image"));
    browseRow->Add(m_prevImageButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, kBorder);
    m_nextImageButton = new wxButton(host, ID_NEXT_IMAGE_BUTTON, _("Next Image ->"));
    browseRow->Add(m_nextImageButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, kBorder);

    m_histogramBitmap = new MyBitmapStatic(host, ID_HISTOGRAM, wxDefaultPosition, wxSize(256, 128),
                                           wxNO_BORDER);
    column->Add(m_histogramBitmap, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);

    m_shutterReleaseButton =
        new wxButton(host, ID_SHUTTER_RELEASE_BUTTON, _("Shutter Release: OFF"));
    column->Add(m_shutterReleaseButton, 0, wxEXPAND | wxALL, kBorder);

    for (wxWindow* child : m_controlColumn->GetChildren())
        if (dynamic_cast<wxChoice*>(child))
            columnWindow->ScrollOnWheel(child);

    m_imageView =
        new MyBitmapStatic(this, ID_IMAGE_VIEW, wxDefaultPosition, wxSize(20, 20), wxNO_BORDER);
    mainRow->Add(m_imageView, 1, wxEXPAND, 0);
    // Four hidden, disabled buttons of the pane whose commands are the
    // histogram channels.
    for (int id : {int(ID_MENU_HISTOGRAM_RED), int(ID_MENU_HISTOGRAM_GREEN),
                   int(ID_MENU_HISTOGRAM_BLUE), int(ID_MENU_HISTOGRAM_INTENSITY)}) {
        wxButton* button = new wxButton(m_imageView, id, _("Button"));
        button->Show(false);
        button->Enable(false);
    }

    // A child window at the bottom of the frame, not the frame's own status
    // bar. It spans the frame's width: its best width is taken once, so a
    // status bar that did not expand would keep its first width when the
    // window is widened.
    m_statusBar = new StatusLine(this, ID_STATUS_BAR, wxSTB_SIZEGRIP | wxNO_BORDER);
    m_statusBar->SetBackgroundColour(wxColour(221, 221, 221, 255));
    const int widths[2] = {-1, ColourFieldWidth(m_statusBar)};
    m_statusBar->SetFieldsCount(2, widths);
    m_statusBar->SetStatusText(_("Not connected"), 0);
    m_statusBar->SetStatusText(_("RGB:"), 1);
    frameSizer->Add(m_statusBar, 0, wxEXPAND, 0);

    // The press-and-hold shutter button has no click action: every mouse
    // event of it goes to OnMouse.
    const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
        wxEVT_LEFT_DOWN,    wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,
        wxEVT_RIGHT_DOWN,   wxEVT_RIGHT_UP,     wxEVT_RIGHT_DCLICK,
        wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,    wxEVT_MIDDLE_DCLICK,
        wxEVT_MOTION,       wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
        wxEVT_MOUSEWHEEL};
    for (const auto& type : mouseEvents)
        m_shutterReleaseButton->Bind(type, &CalvexaWin::OnMouse, this);
    m_imageView->Bind(wxEVT_SIZE, &CalvexaWin::OnSize, this);
    m_imageView->Bind(wxEVT_RIGHT_DOWN, &CalvexaWin::OnRightDown, this);
    m_imageView->Bind(wxEVT_MOTION, &CalvexaWin::OnMotion, this);
    m_histogramBitmap->Bind(wxEVT_RIGHT_DOWN, &CalvexaWin::OnRightDown, this);
    // The column's background is the frame's to the user: the pointer moving
    // over it lets go of a half-pressed shutter button as over the frame.
    m_controlColumn->Bind(wxEVT_MOTION, &CalvexaWin::OnMotion, this);
    m_controlColumn->Bind(wxEVT_RIGHT_DOWN, &CalvexaWin::OnRightDown, this);

    wxAcceleratorEntry accelerators[2];
    accelerators[0].Set(wxACCEL_NORMAL, WXK_F11, ID_MENU_FULL_SCREEN);
    accelerators[1].Set(wxACCEL_CTRL, int('D'), ID_TOGGLE_LCD_DISPLAY);
    SetAcceleratorTable(wxAcceleratorTable(2, accelerators));

    // Shown by the capture controls for bodies with a remote shutter button.
    m_shutterReleaseButton->Show(false);
}
