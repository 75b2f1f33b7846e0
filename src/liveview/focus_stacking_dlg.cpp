/*
 * The focus-stacking dialog: six focus buttons, a shot count, a step choice, a status line, and
 * Start and Close. It owns a FocusStackingSequence and gives it the world through lambdas that
 * reach the live-view window. DrawEvf, ShotEnded and CameraDisconnected pass each drawn frame and
 * shot event on to the sequence. Each of these, and a Start press, ends with ShowSequence, which
 * copies the sequence's status and button label into the controls. m_liveViewWindow starts null,
 * and each use of it is checked, so without that window nothing is fired or moved.
 */
#include "liveview/focus_stacking_dlg.h"

#include "app/calvexa_win.h"
#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "camera/camera.h"
#include "liveview/evf_dialog.h"
#include "photobooth/shot_sequence.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

wxIMPLEMENT_DYNAMIC_CLASS(FocusStackingDialog, wxDialog);

wxBEGIN_EVENT_TABLE(FocusStackingDialog, wxDialog)
    EVT_BUTTON(ID_EVF_NEAR3, FocusStackingDialog::OnEvfNear3ButtonClick)
    EVT_BUTTON(ID_EVF_NEAR2, FocusStackingDialog::OnEvfNear2ButtonClick)
    EVT_BUTTON(ID_EVF_NEAR1, FocusStackingDialog::OnEvfNear1ButtonClick)
    EVT_BUTTON(ID_EVF_FAR1, FocusStackingDialog::OnEvfFar1ButtonClick)
    EVT_BUTTON(ID_EVF_FAR2, FocusStackingDialog::OnEvfFar2ButtonClick)
    EVT_BUTTON(ID_EVF_FAR3, FocusStackingDialog::OnEvfFar3ButtonClick)
    EVT_BUTTON(ID_FOCUS_STACKING_START, FocusStackingDialog::OnStartButtonClick)
    EVT_BUTTON(ID_FOCUS_STACKING_CLOSE, FocusStackingDialog::OnCloseButtonClick)
wxEND_EVENT_TABLE()

FocusStackingDialog::FocusStackingDialog()
{
    Init();
}

FocusStackingDialog::FocusStackingDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

FocusStackingDialog::~FocusStackingDialog() = default;

void FocusStackingDialog::Init()
{
    m_shotsSpinCtrl = nullptr;
    m_stepChoice = nullptr;
    m_statusText = nullptr;
    m_startButton = nullptr;
    m_numShots = 10;
    m_steps = 3;
    m_liveViewWindow = nullptr;
    FocusStackingEnv env;
    // The lambdas capture `this`. The sequence is owned by m_sequence and is destroyed with the
    // dialog, so the lambdas never outlive it.
    env.cameraConnected = [this] { return m_liveViewWindow && m_liveViewWindow->Camera(); };
    env.lensStep = [this](EvfLensStep step) {
        if (m_liveViewWindow)
            m_liveViewWindow->DriveLens(step);
    };
    env.liveView = [this] { return LiveView(); };
    env.release = [this] { return Release(); };
    m_sequence = std::make_unique<FocusStackingSequence>(std::move(env));
}

bool FocusStackingDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // The focus buttons share their ids with the live-view window's own:
    // their clicks must end here.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr);
    CreateControls();
    if (GetSizer()) {
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    // m_steps is selected only when it is a valid entry index. Otherwise the choice has no
    // selection, and GetSelection gives -1, for which FocusStackingStep takes no lens step.
    if (m_steps >= 0 && m_steps < static_cast<int>(m_stepChoice->GetCount()))
        m_stepChoice->SetSelection(m_steps);
    // Puts m_numShots into the spin control through the control's validator.
    m_shotsSpinCtrl->GetValidator()->TransferToWindow();
    return true;
}

void FocusStackingDialog::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Adjust initial focus using the buttons below:")), 0,
                wxALL, 5);
    auto* focus = new wxBoxSizer(wxHORIZONTAL);
    column->Add(focus, 0, wxALL, 5);
    const struct {
        int id;
        const char* label;
    } focusButtons[] = {{ID_EVF_NEAR3, "<<<"}, {ID_EVF_NEAR2, "<<"}, {ID_EVF_NEAR1, "<"},
                        {ID_EVF_FAR1, ">"},    {ID_EVF_FAR2, ">>"},  {ID_EVF_FAR3, ">>>"}};
    for (const auto& b : focusButtons)
        focus->Add(new wxButton(this, b.id, wxGetTranslation(b.label), wxDefaultPosition, wxSize(50, -1)), 0,
                   wxALL, 5);

    auto* shots = new wxBoxSizer(wxHORIZONTAL);
    column->Add(shots, 0, wxALL, 5);
    shots->Add(new wxStaticText(this, wxID_STATIC, _("Number of shots in the sequence:")), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_shotsSpinCtrl = new wxSpinCtrl(this, ID_FOCUS_STACKING_SHOTS, "15", wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, 2, 1000, 15);
    shots->Add(m_shotsSpinCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    BindNumberField(m_shotsSpinCtrl, &m_numShots, SettingLabel(wxS("FocusStackingNumShots")));

    auto* step = new wxBoxSizer(wxHORIZONTAL);
    column->Add(step, 0, wxALL, 5);
    step->Add(new wxStaticText(this, wxID_STATIC, _("Focus adjustment:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              5);
    wxArrayString entries;
    // Entry order matches FocusStackingStep's table: index 0 is the large step further away, and 5
    // is the large step closer.
    for (const char* label : {"large step further away", "medium step further away", "small step further away",
                              "small step closer", "medium step closer", "large step closer"})
        entries.Add(wxGetTranslation(label));
    m_stepChoice = new wxChoice(this, ID_FOCUS_STACKING_STEP, wxDefaultPosition, wxDefaultSize, entries);
    step->Add(m_stepChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_statusText = new wxStaticText(this, ID_FOCUS_STACKING_STATUS, wxEmptyString);
    column->Add(m_statusText, 0, wxGROW | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_startButton = new wxButton(this, ID_FOCUS_STACKING_START, _("Start"));
    buttons->Add(m_startButton, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_FOCUS_STACKING_CLOSE, _("Close")), 0, wxALL, 5);
}

bool FocusStackingDialog::LiveView()
{
    // With no live-view window, the series cannot run.
    if (!m_liveViewWindow)
        return false;
    if (m_liveViewWindow->LiveViewRunning())
        return true;
    // It ended with the camera's going; a camera back since shows it again.
    const CCamera* camera = m_liveViewWindow->Camera();
    if (!camera || !camera->EvfSupported())
        return false;
    m_liveViewWindow->ShowEvf();
    // ShowEvf may not get live view going, so the state is read again rather than assumed.
    return m_liveViewWindow->LiveViewRunning();
}

bool FocusStackingDialog::Release()
{
    // A missing live-view or main window counts as a refused release, so the sequence fails that
    // shot.
    if (!m_liveViewWindow || !m_liveViewWindow->m_mainWindow)
        return false;
    // As the live-view window's Release button, refusals and their messages
    // included; a shot that did not start ends the series.
    return m_liveViewWindow->m_mainWindow->ReleaseShutter() == ReleaseOutcome::Started;
}

void FocusStackingDialog::ShowSequence()
{
    // Labels are set only when they differ, so most frames change nothing.
    if (m_statusText->GetLabel() != m_sequence->Status()) {
        m_statusText->SetLabel(m_sequence->Status());
        // A stack with a hole is also named where the main window reports
        // its shots.
        CalvexaWin* main = m_liveViewWindow ? m_liveViewWindow->m_mainWindow : nullptr;
        // The main status bar gets the text only for a failure, and only on the call where the
        // status text changes to it.
        if (m_sequence->Failed() && main && main->m_statusBar)
            main->m_statusBar->SetStatusText(m_sequence->Status(), 0);
    }
    if (m_startButton->GetLabel() != m_sequence->ButtonLabel())
        m_startButton->SetLabel(m_sequence->ButtonLabel());
}

void FocusStackingDialog::DrawEvf()
{
    // The spin value and step choice are read on every frame. A change during a series alters the
    // numbers shown and the next lens step. The step index is -1 when nothing is selected.
    m_sequence->Frame(m_shotsSpinCtrl->GetValue(), m_stepChoice->GetSelection());
    ShowSequence();
}

void FocusStackingDialog::ShotEnded(ShotEnd end, const wxString& why)
{
    m_sequence->ShotEnded(end, why);
    ShowSequence();
}

void FocusStackingDialog::CameraDisconnected()
{
    m_sequence->CameraDisconnected();
    ShowSequence();
}

void FocusStackingDialog::OnStartButtonClick(wxCommandEvent& /*event*/)
{
    // A series starts only on a number of shots the field takes; Stop needs none.
    if (m_sequence->ShotsRemaining() < 0 && !ValidateNumberFields(this))
        return;
    // With a series running, this stops it and the spin value is ignored.
    m_sequence->StartOrStop(m_shotsSpinCtrl->GetValue());
    ShowSequence();
}

void FocusStackingDialog::OnCloseButtonClick(wxCommandEvent& /*event*/)
{
    // Close keeps the dialog's values, as OK would.
    if (!ValidateNumberFields(this))
        return;
    // Asks only while shots remain after the last one fired. No keeps the dialog open.
    if (m_sequence->ShotsRemaining() > 0 &&
        wxMessageBox(_("Do you wish to cancel the focus stacking sequence?"), "Calvexa for Mac",
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // Copies the step and the shot count back into m_steps and m_numShots before the dialog ends
    // with wxID_OK.
    m_steps = m_stepChoice->GetSelection();
    m_shotsSpinCtrl->GetValidator()->TransferFromWindow();
    EndDialog(wxID_OK);
}

void FocusStackingDialog::OnEvfNear3ButtonClick(wxCommandEvent& event)
{
    // Forwards to the live-view window's handler for the same button, because wxWS_EX_BLOCK_EVENTS
    // keeps the click from propagating there.
    if (m_liveViewWindow)
        m_liveViewWindow->OnEvfNear3ButtonClick(event);
}

void FocusStackingDialog::OnEvfNear2ButtonClick(wxCommandEvent& event)
{
    if (m_liveViewWindow)
        m_liveViewWindow->OnEvfNear2ButtonClick(event);
}

void FocusStackingDialog::OnEvfNear1ButtonClick(wxCommandEvent& event)
{
    if (m_liveViewWindow)
        m_liveViewWindow->OnEvfNear1ButtonClick(event);
}

void FocusStackingDialog::OnEvfFar1ButtonClick(wxCommandEvent& event)
{
    if (m_liveViewWindow)
        m_liveViewWindow->OnEvfFar1ButtonClick(event);
}

void FocusStackingDialog::OnEvfFar2ButtonClick(wxCommandEvent& event)
{
    if (m_liveViewWindow)
        m_liveViewWindow->OnEvfFar2ButtonClick(event);
}

void FocusStackingDialog::OnEvfFar3ButtonClick(wxCommandEvent& event)
{
    // The same forwarding as the other five focus buttons. Without a live-view window, the click
    // is dropped.
    if (m_liveViewWindow)
        m_liveViewWindow->OnEvfFar3ButtonClick(event);
}
