/*
 * Runs the time-lapse dialog: it builds the form, reads it into a TimeLapseStart for the
 * TimeLapseSchedule, and shows what the schedule reports. The schedule gets a TimeLapseWorld of
 * callbacks built by World(), through which it reads the clock and the bulb fields, releases the
 * shutter and writes to the main window's status bar. A one-second wxTimer drives OnTimer, which
 * ticks the schedule, rewrites the wrapped status line and shows any notice. The Start button,
 * camera errors and finished shots run that same tick at once when the series starts or stops,
 * instead of waiting for the timer. EnableDisable then greys the form to match whether a series
 * runs and which start and end options are chosen.
 */
#include "sequences/time_lapse_dlg.h"

#include "app/calvexa_win.h"
#include "app/held_values.h"
#include "app/int_field_validator.h"
#include "app/main_window_rules.h"
#include "app/status_line.h"
#include "camera/camera.h"
#include "photobooth/fullscreen_photo.h"
#include "photobooth/shot_sequence.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <vector>

namespace {

// Caption of every error box and of the cancel question.
const char* const kCaption = "Calvexa for Mac";

void ShowErrorBox(const wxString& message, wxWindow* parent)
{
    wxMessageBox(message, kCaption, wxOK | wxICON_ERROR, parent);
}

// Labels "00" up to count-1, for example "00" to "23" for 24, so an entry's index equals its
// number, which Value relies on.
wxArrayString Numbers(int count)
{
    wxArrayString items;
    for (int i = 0; i < count; ++i)
        items.Add(wxGetTranslation(wxString::Format("%02d", i)));
    return items;
}

// The selected index of an hour, minute or second choice, which is its value.
int Value(const wxChoice* choice)
{
    const int selected = choice->GetSelection();
    // No selection reads as zero.
    return selected == wxNOT_FOUND ? 0 : selected;
}

}  // namespace

int ExposureKeyStep(int selected, int count, int step)
{
    // The same steps as the full-screen window's shutter-speed commands.
    return step < 0 ? EvfLighterSelection(selected, count) : EvfDarkerSelection(selected, count);
}

// F1 to F8 reach the ID_TV_LOWER to ID_EXP_COMP_HIGHER menu handlers through the accelerator table
// built in CreateControls.
wxIMPLEMENT_DYNAMIC_CLASS(CTimeLapseDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CTimeLapseDlg, wxDialog)
    EVT_INIT_DIALOG(CTimeLapseDlg::OnInitDialog)
    EVT_CLOSE(CTimeLapseDlg::OnCloseWindow)
    EVT_RADIOBOX(ID_START_RADIOBOX, CTimeLapseDlg::OnRadioboxSelected)
    EVT_RADIOBUTTON(ID_NUM_FRAMES_RADIOBUTTON, CTimeLapseDlg::OnNumFramesRadiobuttonSelected)
    EVT_RADIOBUTTON(ID_SET_END_TIME_RADIOBUTTON, CTimeLapseDlg::OnSetEndTimeRadiobuttonSelected)
    EVT_BUTTON(ID_TIME_LAPSE_CLOSE_BUTTON, CTimeLapseDlg::OnCloseButtonClick)
    EVT_BUTTON(ID_TIME_LAPSE_START_BUTTON, CTimeLapseDlg::OnStartButtonClick)
    EVT_TIMER(ID_TIME_LAPSE_TIMER, CTimeLapseDlg::OnTimer)
    EVT_MENU(ID_TV_LOWER, CTimeLapseDlg::OnTvLower)
    EVT_MENU(ID_TV_HIGHER, CTimeLapseDlg::OnTvHigher)
    EVT_MENU(ID_AV_LOWER, CTimeLapseDlg::OnAvLower)
    EVT_MENU(ID_AV_HIGHER, CTimeLapseDlg::OnAvHigher)
    EVT_MENU(ID_ISO_LOWER, CTimeLapseDlg::OnISOLower)
    EVT_MENU(ID_ISO_HIGHER, CTimeLapseDlg::OnISOHigher)
    EVT_MENU(ID_EXP_COMP_LOWER, CTimeLapseDlg::OnExpCompLower)
    EVT_MENU(ID_EXP_COMP_HIGHER, CTimeLapseDlg::OnExpCompHigher)
wxEND_EVENT_TABLE()

CTimeLapseDlg::CTimeLapseDlg() : m_schedule(World())
{
    // Leaves every control pointer null until CreateControls. The World() callbacks capture this
    // but run only once the schedule calls them.
    Init();
}

CTimeLapseDlg::CTimeLapseDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
    : m_schedule(World())
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CTimeLapseDlg::~CTimeLapseDlg()
{
    // Stops the ticks before the controls they touch go away.
    m_timer.Stop();
}

void CTimeLapseDlg::Init()
{
    m_startRadioBox = nullptr;
    m_startDatePicker = nullptr;
    m_startHourChoice = nullptr;
    m_startMinuteChoice = nullptr;
    m_startSecondChoice = nullptr;
    m_numFramesRadio = nullptr;
    m_numFramesSpin = nullptr;
    m_endTimeRadio = nullptr;
    m_endDatePicker = nullptr;
    m_endHourChoice = nullptr;
    m_endMinuteChoice = nullptr;
    m_endSecondChoice = nullptr;
    m_bulbHourChoice = nullptr;
    m_bulbMinuteChoice = nullptr;
    m_bulbSecondChoice = nullptr;
    m_intervalSpin = nullptr;
    m_statusLine = nullptr;
    m_startButton = nullptr;
}

bool CTimeLapseDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // Set before wxDialog::Create, so the controls' command events stop at this dialog and do not
    // reach the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    // Null when the parent is not a CalvexaWin. Every World() callback and key handler then falls
    // back: no release, no camera, session 0.
    m_mainWindow = dynamic_cast<CalvexaWin*>(parent);
    return true;
}

void CTimeLapseDlg::CreateControls()
{
    const int rowFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM;
    const int lastFlags = wxALIGN_CENTER_VERTICAL | wxALL;
    // Each choice is 55 pixels wide and starts on its first entry, "00".
    const auto choice = [this](wxWindowID id, int count) {
        wxChoice* made = new wxChoice(this, id, wxDefaultPosition, wxSize(55, -1), Numbers(count));
        made->SetSelection(0);
        return made;
    };
    // A label, then hour, minute and second choices, in a row of their own.
    const auto timeRow = [&](wxSizer* box, const wxString& label, wxWindowID hourId, wxWindowID minuteId,
                             wxWindowID secondId, wxChoice*& hour, wxChoice*& minute, wxChoice*& second) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        box->Add(row, 0, wxALIGN_LEFT);
        row->Add(new wxStaticText(this, wxID_STATIC, label), 0, rowFlags, 5);
        hour = choice(hourId, 24);
        row->Add(hour, 0, rowFlags, 5);
        minute = choice(minuteId, 60);
        row->Add(minute, 0, rowFlags, 5);
        second = choice(secondId, 60);
        row->Add(second, 0, lastFlags, 5);
    };
    // The "Date:" row with its picker above the "Time:" row.
    const auto dateTimeRows = [&](wxSizer* box, wxWindowID dateId, wxWindowID hourId, wxWindowID minuteId,
                                  wxWindowID secondId, wxDatePickerCtrl*& date, wxChoice*& hour,
                                  wxChoice*& minute, wxChoice*& second) {
        wxBoxSizer* dateRow = new wxBoxSizer(wxHORIZONTAL);
        box->Add(dateRow, 0, wxALIGN_LEFT);
        dateRow->Add(new wxStaticText(this, wxID_STATIC, _("Date:")), 0, rowFlags, 5);
        date = new wxDatePickerCtrl(this, dateId);
        dateRow->Add(date, 0, lastFlags, 5);
        timeRow(box, _("Time:"), hourId, minuteId, secondId, hour, minute, second);
    };

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    // One row of two cells: the Start box on the left, the End box on the right.
    wxGridSizer* grid = new wxGridSizer(1, 2, 0, 0);
    column->Add(grid, 0, wxGROW | wxALL, 5);

    wxStaticBox* startBox = new wxStaticBox(this, wxID_ANY, _("Start"));
    wxStaticBoxSizer* start = new wxStaticBoxSizer(startBox, wxVERTICAL);
    grid->Add(start, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString startItems;
    startItems.Add(_("Start immediately"));
    startItems.Add(_("Set start date and time"));
    m_startRadioBox = new wxRadioBox(this, ID_START_RADIOBOX, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     startItems, 1, wxRA_SPECIFY_COLS);
    m_startRadioBox->SetSelection(0);
    start->Add(m_startRadioBox, 0, wxGROW | wxALL, 5);
    dateTimeRows(start, ID_START_DATEPICKERCTRL, ID_START_HOUR_CHOICE, ID_START_MINUTE_CHOICE,
                 ID_START_SECOND_CHOICE, m_startDatePicker, m_startHourChoice, m_startMinuteChoice,
                 m_startSecondChoice);

    wxStaticBox* endBox = new wxStaticBox(this, wxID_ANY, _("End"));
    wxStaticBoxSizer* end = new wxStaticBoxSizer(endBox, wxVERTICAL);
    grid->Add(end, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* framesRow = new wxBoxSizer(wxHORIZONTAL);
    end->Add(framesRow, 1, wxGROW);
    m_numFramesRadio = new wxRadioButton(this, ID_NUM_FRAMES_RADIOBUTTON, _("Number of frames:"));
    // Both end radios start cleared; OnInitDialog selects "Number of frames" each time the dialog
    // opens.
    m_numFramesRadio->SetValue(false);
    framesRow->Add(m_numFramesRadio, 0, rowFlags, 5);
    // Frames run from 1 to 100000. The interval spin below runs from 1 to 10000 seconds.
    m_numFramesSpin = new wxSpinCtrl(this, ID_NUM_FRAMES_SPINCTRL, wxT("1"), wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, 1, 100000, 1);
    framesRow->Add(m_numFramesSpin, 1, lastFlags, 5);
    m_endTimeRadio = new wxRadioButton(this, ID_SET_END_TIME_RADIOBUTTON, _("Set end date and time"));
    m_endTimeRadio->SetValue(false);
    end->Add(m_endTimeRadio, 0, wxALIGN_LEFT | wxALL, 5);
    dateTimeRows(end, ID_END_DATEPICKERCTRL, ID_END_HOUR_CHOICE, ID_END_MINUTE_CHOICE, ID_END_SECOND_CHOICE,
                 m_endDatePicker, m_endHourChoice, m_endMinuteChoice, m_endSecondChoice);

    timeRow(column, _("BULB exposure duration  (HHMSS):"), ID_BULB_HOUR_CHOICE, ID_BULB_MINUTE_CHOICE,
            ID_BULB_SECOND_CHOICE, m_bulbHourChoice, m_bulbMinuteChoice, m_bulbSecondChoice);

    wxBoxSizer* intervalRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(intervalRow, 0, wxALIGN_LEFT);
    intervalRow->Add(new wxStaticText(this, wxID_STATIC, _("Interval between frames (secs):")), 0, rowFlags, 5);
    m_intervalSpin = new wxSpinCtrl(this, ID_INTERVAL_SPINCTRL, wxT("1"), wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 1, 10000, 1);
    intervalRow->Add(m_intervalSpin, 0, lastFlags, 5);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Status:")), 0, wxALIGN_LEFT | wxALL, 5);
    m_statusPanel = new wxPanel(this, ID_STATUS_PANEL, wxDefaultPosition, wxDefaultSize,
                                wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    column->Add(m_statusPanel, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_statusLine = new wxStaticText(m_statusPanel, wxID_STATIC, wxEmptyString, wxPoint(0, 0), wxDefaultSize,
                                    wxBORDER_NONE);
    // One row high at first, as wide as the dialog makes it.
    m_statusPanel->SetMinClientSize(wxSize(-1, m_statusLine->GetCharHeight()));
    // A narrower or wider dialog breaks the line anew.
    m_statusPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip keeps the sizer's own size handling. CallAfter waits until the layout has settled,
        // so ShowStatusLine reads the panel's new width.
        event.Skip();
        CallAfter([this] { ShowStatusLine(m_statusText); });
    });

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, ID_TIME_LAPSE_CLOSE_BUTTON, _("Close")), 0, rowFlags, 5);
    m_startButton = new wxButton(this, ID_TIME_LAPSE_START_BUTTON, _("Start"));
    m_startButton->SetDefault();
    buttons->Add(m_startButton, 0, lastFlags, 5);

    // The number of frames is greyed while the series ends at a time.
    BindNumberField(m_numFramesSpin, &m_numFrames, SettingLabel(wxS("TimeLapseNumFrames")), {Chosen(m_numFramesRadio)});
    // The validators move values only when told to: TransferToWindow in OnInitDialog and
    // TransferFromWindow in OnStartButtonClick.
    BindNumberField(m_intervalSpin, &m_interval, SettingLabel(wxS("TimeLapseInterval")));

    wxAcceleratorEntry keys[8];
    for (int i = 0; i < 8; ++i)
        keys[i].Set(wxACCEL_NORMAL, WXK_F1 + i, ID_TV_LOWER + i);
    SetAcceleratorTable(wxAcceleratorTable(8, keys));
}

TimeLapseWorld CTimeLapseDlg::World()
{
    TimeLapseWorld world;
    // The fake clock in m_clock wins when set; otherwise the wall clock is used.
    world.now = [this] { return m_clock ? m_clock() : time(nullptr); };
    world.bulbShots = [this] { return BulbShots(); };
    world.bulbFieldSeconds = [this] {
        // For example 1 hour, 2 minutes and 3 seconds gives 3600 + 120 + 3 = 3723 seconds.
        return Value(m_bulbHourChoice) * 3600 + Value(m_bulbMinuteChoice) * 60 + Value(m_bulbSecondChoice);
    };
    world.setBulbExposure = [this](int seconds) {
        // Kept in both places, so the main window holds the bulb length after the dialog closes.
        m_bulbExpTime = seconds;
        if (m_mainWindow)
            m_mainWindow->m_bulbExposureSecs = seconds;
    };
    world.bracketingRunning = [this] {
        return m_mainWindow && m_mainWindow->m_autoBracket && m_mainWindow->m_autoBracketIndex > 0;
    };
    world.cameraConnected = [this] { return m_mainWindow && m_mainWindow->m_camera; };
    world.cameraSession = [this] { return m_mainWindow ? m_mainWindow->m_cameraSession.load() : 0L; };
    world.autoReconnect = [this] { return m_mainWindow && m_mainWindow->m_autoReconnect; };
    // Without a main window, every release is refused.
    world.release = [this] { return m_mainWindow ? m_mainWindow->ReleaseShutter() : ReleaseOutcome::Refused; };
    world.showError = [this](const wxString& message) {
        // A series stopped before the box shows it while the box is up.
        EnableDisable();
        ShowErrorBox(message, this);
    };
    world.status = [this](const wxString& text) {
        if (m_mainWindow && m_mainWindow->m_statusBar)
            m_mainWindow->m_statusBar->SetStatusText(text, 0);
    };
    return world;
}

bool CTimeLapseDlg::BulbShots() const
{
    const CCamera* camera = m_mainWindow ? m_mainWindow->m_camera : nullptr;
    // Bulb shots need a camera that is both in bulb mode and supports live view.
    return camera && camera->m_bulbMode && camera->EvfSupported();
}

void CTimeLapseDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    // The dialog is hidden, not destroyed, on close, so each opening starts from a fresh schedule
    // and the default options.
    m_schedule.Reset();
    m_startNow = true;
    m_endAtTime = false;

    const CCamera* camera = m_mainWindow ? m_mainWindow->m_camera : nullptr;
    const bool liveViewBody = camera && camera->EvfSupported();
    for (wxChoice* bulb : {m_bulbHourChoice, m_bulbMinuteChoice, m_bulbSecondChoice})
        bulb->Enable(liveViewBody);
    if (liveViewBody)
        SetTitle(_("Time lapse/bulb shooting"));

    // The choices offer 00:00:00 to 23:59:59 only.
    m_bulbExpTime = ClampBulbSeconds(m_bulbExpTime);
    // For example 3723 seconds gives hour 1, minute 62 % 60 = 2 and second 3.
    m_bulbHourChoice->SetSelection(m_bulbExpTime / 3600);
    m_bulbMinuteChoice->SetSelection((m_bulbExpTime / 60) % 60);
    m_bulbSecondChoice->SetSelection(m_bulbExpTime % 60);

    const time_t now = m_clock ? m_clock() : time(nullptr);
    std::tm local{};
    // localtime_r may report second 60 on a leap second, but the choices hold only 0 to 59, hence
    // the min.
    localtime_r(&now, &local);
    m_startHourChoice->SetSelection(local.tm_hour);
    m_startMinuteChoice->SetSelection(local.tm_min);
    m_startSecondChoice->SetSelection(std::min(local.tm_sec, 59));
    m_endHourChoice->SetSelection(local.tm_hour);
    m_endMinuteChoice->SetSelection(local.tm_min);
    m_endSecondChoice->SetSelection(std::min(local.tm_sec, 59));

    m_startRadioBox->SetSelection(0);
    m_numFramesRadio->SetValue(true);
    m_endTimeRadio->SetValue(false);
    // Shows m_numFrames and m_interval, which SetTimeLapseValues may have set, in the spins.
    m_numFramesSpin->GetValidator()->TransferToWindow();
    m_intervalSpin->GetValidator()->TransferToWindow();

    m_timer.SetOwner(this, ID_TIME_LAPSE_TIMER);
    // One tick a second drives the series and the status line.
    m_timer.Start(1000);
    EnableDisable();
}

void CTimeLapseDlg::EnableDisable()
{
    // While a series runs the whole form is frozen. When idle, the start fields need "Set start
    // date and time", the end fields need "Set end date and time", and the frame count needs the
    // opposite.
    const bool running = m_schedule.Running();
    for (wxWindow* field : {static_cast<wxWindow*>(m_startDatePicker), static_cast<wxWindow*>(m_startHourChoice),
                            static_cast<wxWindow*>(m_startMinuteChoice), static_cast<wxWindow*>(m_startSecondChoice)})
        field->Enable(!running && !m_startNow);
    for (wxWindow* field : {static_cast<wxWindow*>(m_endDatePicker), static_cast<wxWindow*>(m_endHourChoice),
                            static_cast<wxWindow*>(m_endMinuteChoice), static_cast<wxWindow*>(m_endSecondChoice)})
        field->Enable(!running && m_endAtTime);
    m_numFramesSpin->Enable(!running && !m_endAtTime);
    for (wxWindow* field : {static_cast<wxWindow*>(m_startRadioBox), static_cast<wxWindow*>(m_numFramesRadio),
                            static_cast<wxWindow*>(m_endTimeRadio), static_cast<wxWindow*>(m_intervalSpin)})
        field->Enable(!running);
    const wxString label = running ? _("Stop") : _("Start");
    // The label is set only when it differs, since this runs on every state change.
    if (m_startButton->GetLabel() != label)
        m_startButton->SetLabel(label);
}

void CTimeLapseDlg::OnRadioboxSelected(wxCommandEvent& /*event*/)
{
    m_startNow = m_startRadioBox->GetSelection() == 0;
    EnableDisable();
}

void CTimeLapseDlg::OnNumFramesRadiobuttonSelected(wxCommandEvent& /*event*/)
{
    // Selecting "Number of frames" turns off ending at a time.
    m_endAtTime = !m_numFramesRadio->GetValue();
    EnableDisable();
}

void CTimeLapseDlg::OnSetEndTimeRadiobuttonSelected(wxCommandEvent& /*event*/)
{
    m_endAtTime = m_endTimeRadio->GetValue();
    EnableDisable();
}

// Copies the options and numbers as they stand, then reads only the date and time fields the
// chosen options use.
bool CTimeLapseDlg::ReadStart(TimeLapseStart& start)
{
    start.startNow = m_startNow;
    start.endAtTime = m_endAtTime;
    start.numFrames = m_numFrames;
    start.interval = m_interval;
    const auto fields = [](const wxDatePickerCtrl* date, const wxChoice* hour, const wxChoice* minute,
                           const wxChoice* second) -> time_t {
        const wxDateTime day = date->GetValue();
        // An unreadable date fails the whole start.
        if (!day.IsValid())
            return -1;
        // wxDateTime counts months from 0, so March (2) becomes 3.
        return LocalTimeFromFields(day.GetYear(), static_cast<int>(day.GetMonth()) + 1, day.GetDay(), Value(hour),
                                   Value(minute), Value(second));
    };
    if (!m_startNow) {
        start.startTime = fields(m_startDatePicker, m_startHourChoice, m_startMinuteChoice, m_startSecondChoice);
        if (start.startTime == -1)
            return false;
    }
    if (m_endAtTime) {
        start.endTime = fields(m_endDatePicker, m_endHourChoice, m_endMinuteChoice, m_endSecondChoice);
        if (start.endTime == -1)
            return false;
    }
    return true;
}

void CTimeLapseDlg::OnStartButtonClick(wxCommandEvent& /*event*/)
{
    // Stopping runs a tick at once, so the status line and the button show the stop without
    // waiting up to a second.
    if (m_schedule.Running()) {
        m_schedule.Stop();
        wxTimerEvent tick(m_timer);
        OnTimer(tick);
        EnableDisable();
        return;
    }
    // The values are taken (and later kept by the main window whatever the
    // dialog ends with) only once every field takes its text.
    if (!ValidateNumberFields(this))
        return;
    // Must come before ReadStart, which reads m_numFrames and m_interval rather than the spins.
    m_numFramesSpin->GetValidator()->TransferFromWindow();
    m_intervalSpin->GetValidator()->TransferFromWindow();
    TimeLapseStart start;
    if (!ReadStart(start))
        ShowErrorBox(_("Error starting time lapse sequence"), this);
    else if (m_schedule.Start(start) && m_schedule.DueNow()) {
        wxTimerEvent tick(m_timer);
        OnTimer(tick);
    }
    EnableDisable();
}

void CTimeLapseDlg::OnTimer(wxTimerEvent& /*event*/)
{
    // A message box of the release runs an event loop in which the timer
    // goes on; those ticks wait for this one.
    if (m_inTick)
        return;
    // Cleared again at the end of the tick, so only ticks nested inside this one are dropped.
    m_inTick = true;
    // The bulb length can change only between series, and only when bulb shots are possible.
    const bool bulb = !m_schedule.Running() && BulbShots();
    for (wxChoice* choice : {m_bulbHourChoice, m_bulbMinuteChoice, m_bulbSecondChoice}) {
        if (choice->IsEnabled() != bulb)
            choice->Enable(bulb);
    }
    // Runs EnableDisable only when the tick itself started or ended the series, for example on its
    // last frame.
    const bool wasRunning = m_schedule.Running();
    ShowStatusLine(m_schedule.Tick());
    if (wasRunning != m_schedule.Running())
        EnableDisable();
    const wxString notice = m_schedule.TakeNotice();
    // The notice box comes after the status line is updated, so the line already shows the reason
    // behind the box.
    if (!notice.empty())
        ShowErrorBox(notice, this);
    m_inTick = false;
}

void CTimeLapseDlg::ShowStatusLine(const wxString& line)
{
    // Stored before the guards, so a later size event can redraw the text once the panel has a
    // width.
    m_statusText = line;
    if (!m_statusLine || !m_statusPanel)
        return;
    const int width = m_statusPanel->GetClientSize().x;
    // The panel has no width before its first layout; the panel's size handler retries then.
    if (width <= 0)
        return;
    wxClientDC dc(m_statusLine);
    dc.SetFont(m_statusLine->GetFont());
    // Wraps the line into at most kStatusRows (3) rows, measured with the label's own font.
    const StatusLineLayout laid =
        LayOutStatusLine(line, width, kStatusRows, [&dc](const wxString& part) { return PrefixWidthsIn(dc, part); },
                         ToolTipRoomOf(*m_statusLine));
    wxString label;
    // Rows are joined with newlines; the first row gets no leading break.
    for (const wxString& row : laid.rows)
        label += (label.empty() ? wxString() : wxString(wxS("\n"))) + row;
    // Shown as it stands: a reason may hold "&".
    if (m_statusLine->GetLabelText() != label)
        m_statusLine->SetLabelText(label);
    if (laid.toolTip != m_statusTip) {
        m_statusTip = laid.toolTip;
        // The tooltip goes on the text and on the panel, so hovering the panel's empty part shows
        // it too.
        for (wxWindow* window : {static_cast<wxWindow*>(m_statusLine), static_cast<wxWindow*>(m_statusPanel)}) {
            if (m_statusTip.empty())
                window->UnsetToolTip();
            else
                window->SetToolTip(m_statusTip);
        }
    }
    // Grown to the rows the line has needed, never shrunk while open: a
    // reason shown for one tick would make the dialog jump.
    const int rows = std::max<int>(1, static_cast<int>(laid.rows.size()));
    // For example, a line needing 3 rows after 1 raises the panel to three character heights. The
    // dialog's minimum height then rises to the fitting height, and the dialog grows if it is
    // shorter.
    if (rows <= m_statusRows)
        return;
    m_statusRows = rows;
    m_statusPanel->SetMinClientSize(wxSize(-1, rows * dc.GetCharHeight()));
    if (GetSizer()) {
        const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
        SetMinSize(wxSize(GetMinSize().x, fitting.y));
        if (GetSize().y < fitting.y)
            SetSize(wxSize(GetSize().x, fitting.y));
    }
    Layout();
}

bool CTimeLapseDlg::FinishedTakingPhoto(const wxString& lost, bool onCard)
{
    // A shot the series did not fire (the camera's own button) is the main
    // window's to tell.
    const bool seriesShot = m_schedule.TakingPhoto();
    const bool wasRunning = m_schedule.Running();
    m_schedule.FinishedTakingPhoto(lost, onCard);
    // The line and the button are refreshed only when this shot ended the series.
    if (wasRunning && !m_schedule.Running()) {
        // Stopped by its failures: the line and the button say so now.
        wxTimerEvent tick(m_timer);
        OnTimer(tick);
        EnableDisable();
    }
    return seriesShot;
}

void CTimeLapseDlg::OnHWErrorEvent(wxCommandEvent& event)
{
    // Refreshes at once only when the schedule reports that the error changed it.
    if (m_schedule.CameraError(event.GetInt())) {
        wxTimerEvent tick(m_timer);
        OnTimer(tick);
        EnableDisable();
    }
}

void CTimeLapseDlg::StepChoice(wxChoice* choice, int step, void (CalvexaWin::*handler)(wxCommandEvent&))
{
    // Ignored while the series is taking a photo, so the exposure does not change under a shot.
    if (m_schedule.TakingPhoto() || !m_mainWindow || !choice)
        return;
    const int index = ExposureKeyStep(choice->GetSelection(), static_cast<int>(choice->GetCount()), step);
    if (index < 0)
        return;
    // Moves the main window's own choice, then calls its handler with an empty event as if the
    // user had picked the entry.
    choice->SetSelection(index);
    wxCommandEvent empty;
    (m_mainWindow->*handler)(empty);
}

void CTimeLapseDlg::OnTvLower(wxCommandEvent& /*event*/)
{
    // F1 steps the shutter speed back; F2 below steps it on.
    StepChoice(m_mainWindow ? m_mainWindow->m_tvChoice : nullptr, -1, &CalvexaWin::OnTvChoiceSelected);
}

void CTimeLapseDlg::OnTvHigher(wxCommandEvent& /*event*/)
{
    StepChoice(m_mainWindow ? m_mainWindow->m_tvChoice : nullptr, 1, &CalvexaWin::OnTvChoiceSelected);
}

void CTimeLapseDlg::OnAvLower(wxCommandEvent& /*event*/)
{
    // F3 and F4 step the aperture.
    StepChoice(m_mainWindow ? m_mainWindow->m_avChoice : nullptr, -1, &CalvexaWin::OnAvChoiceSelected);
}

void CTimeLapseDlg::OnAvHigher(wxCommandEvent& /*event*/)
{
    StepChoice(m_mainWindow ? m_mainWindow->m_avChoice : nullptr, 1, &CalvexaWin::OnAvChoiceSelected);
}

void CTimeLapseDlg::OnISOLower(wxCommandEvent& /*event*/)
{
    // F5 and F6 step the ISO.
    StepChoice(m_mainWindow ? m_mainWindow->m_isoChoice : nullptr, -1, &CalvexaWin::OnIsoChoiceSelected);
}

void CTimeLapseDlg::OnISOHigher(wxCommandEvent& /*event*/)
{
    StepChoice(m_mainWindow ? m_mainWindow->m_isoChoice : nullptr, 1, &CalvexaWin::OnIsoChoiceSelected);
}

void CTimeLapseDlg::OnExpCompLower(wxCommandEvent& /*event*/)
{
    // F7 and F8 step exposure compensation.
    StepChoice(m_mainWindow ? m_mainWindow->m_exposureCompChoice : nullptr, -1,
               &CalvexaWin::OnExposureCompChoiceSelected);
}

void CTimeLapseDlg::OnExpCompHigher(wxCommandEvent& /*event*/)
{
    StepChoice(m_mainWindow ? m_mainWindow->m_exposureCompChoice : nullptr, 1,
               &CalvexaWin::OnExposureCompChoiceSelected);
}

void CTimeLapseDlg::Closing(bool veto, wxCloseEvent* event)
{
    // A close that cannot be refused ends the series without asking.
    const bool mayRefuse = !event || veto;
    // The question is asked only while a series runs. A No keeps the dialog open and vetoes the
    // close event when there is one.
    if (m_schedule.Running() && mayRefuse &&
        wxMessageBox(_("Do you wish to cancel the current time lapse sequence?"), kCaption,
                     wxYES_NO | wxICON_QUESTION, this) != wxYES) {
        if (event)
            event->Veto();
        return;
    }
    // Hidden rather than destroyed, so the same dialog opens again later.
    m_timer.Stop();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CTimeLapseDlg::OnCloseWindow(wxCloseEvent& event)
{
    // A close that cannot be vetoed skips the question.
    Closing(event.CanVeto(), &event);
}

void CTimeLapseDlg::OnCloseButtonClick(wxCommandEvent& /*event*/)
{
    // The Close button passes no event, so it may always refuse and asks whenever a series runs.
    Closing(false, nullptr);
}
