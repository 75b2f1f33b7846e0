// The time-lapse dialog: start now or at a date and time, end after a number
// of frames or at a date and time, the bulb length and the interval, a status
// line rewritten every second, and F1 to F8 stepping the main window's
// shutter speed, aperture, ISO and exposure compensation. The series itself
// is a TimeLapseSchedule; this window reads the form into it and shows what
// it reports.
#pragma once

#include "sequences/time_lapse_schedule.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/timer.h>

#include <ctime>
#include <functional>

class CalvexaWin;
class wxButton;
class wxChoice;
class wxDatePickerCtrl;
class wxPanel;
class wxRadioBox;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;

#define ID_CTIMELAPSEDLG 10096
#define ID_TIME_LAPSE_TIMER 1005
#define ID_BULB_HOUR_CHOICE 10103
#define ID_BULB_MINUTE_CHOICE 10104
#define ID_BULB_SECOND_CHOICE 10105
#define ID_NUM_FRAMES_SPINCTRL 10107
#define ID_INTERVAL_SPINCTRL 10108
#define ID_START_DATEPICKERCTRL 10109
#define ID_NUM_FRAMES_RADIOBUTTON 10110
#define ID_SET_END_TIME_RADIOBUTTON 10111
#define ID_END_DATEPICKERCTRL 10112
#define ID_TIME_LAPSE_CLOSE_BUTTON 10113
#define ID_TIME_LAPSE_START_BUTTON 10114
#define ID_START_MINUTE_CHOICE 10116
#define ID_START_SECOND_CHOICE 10117
#define ID_END_HOUR_CHOICE 10118
#define ID_START_HOUR_CHOICE 10119
#define ID_END_MINUTE_CHOICE 10120
#define ID_END_SECOND_CHOICE 10121
#define ID_STATUS_PANEL 10122
#define ID_START_RADIOBOX 10123
#define ID_TV_LOWER 10200
#define ID_TV_HIGHER 10201
#define ID_AV_LOWER 10202
#define ID_AV_HIGHER 10203
#define ID_ISO_LOWER 10204
#define ID_ISO_HIGHER 10205
#define ID_EXP_COMP_LOWER 10206
#define ID_EXP_COMP_HIGHER 10207

// The entry an exposure key selects in a list of `count` entries whose
// selected entry is `selected` (-1 none): one back (step < 0) or one on;
// -1 when the key does nothing there (at either end, or nothing selected).
int ExposureKeyStep(int selected, int count, int step);

class CTimeLapseDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CTimeLapseDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CTimeLapseDlg();
    CTimeLapseDlg(wxWindow* parent, wxWindowID id = ID_CTIMELAPSEDLG, const wxString& caption = _("Time Lapse"),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CTimeLapseDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CTIMELAPSEDLG, const wxString& caption = _("Time Lapse"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnRadioboxSelected(wxCommandEvent& event);
    void OnNumFramesRadiobuttonSelected(wxCommandEvent& event);
    void OnSetEndTimeRadiobuttonSelected(wxCommandEvent& event);
    void OnCloseButtonClick(wxCommandEvent& event);
    void OnStartButtonClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnTvLower(wxCommandEvent& event);
    void OnTvHigher(wxCommandEvent& event);
    void OnAvLower(wxCommandEvent& event);
    void OnAvHigher(wxCommandEvent& event);
    void OnISOLower(wxCommandEvent& event);
    void OnISOHigher(wxCommandEvent& event);
    void OnExpCompLower(wxCommandEvent& event);
    void OnExpCompHigher(wxCommandEvent& event);

    // The shot has ended: `lost` is empty when its picture was kept, else why
    // it did not reach the computer, and the frame is then not counted unless
    // the camera keeps it on its card (`onCard`, which with `lost` empty is a
    // picture saved on the card only). True when it was the
    // series' shot, whose loss the dialog tells on its own line.
    bool FinishedTakingPhoto(const wxString& lost = wxString(), bool onCard = false);
    // A camera error handed over by the main window; the code is the event's
    // integer.
    void OnHWErrorEvent(wxCommandEvent& event);
    void EnableDisable();

    wxRadioBox* m_startRadioBox;
    wxDatePickerCtrl* m_startDatePicker;
    wxChoice* m_startHourChoice;
    wxChoice* m_startMinuteChoice;
    wxChoice* m_startSecondChoice;
    wxRadioButton* m_numFramesRadio;
    wxSpinCtrl* m_numFramesSpin;
    wxRadioButton* m_endTimeRadio;
    wxDatePickerCtrl* m_endDatePicker;
    wxChoice* m_endHourChoice;
    wxChoice* m_endMinuteChoice;
    wxChoice* m_endSecondChoice;
    wxChoice* m_bulbHourChoice;
    wxChoice* m_bulbMinuteChoice;
    wxChoice* m_bulbSecondChoice;
    wxSpinCtrl* m_intervalSpin;
    // The series' line, on as many rows of the status panel as it needs (up
    // to kStatusRows; what even those cannot hold ends with "…" and shows in
    // its tooltip), as the main window's status line shows a text.
    wxStaticText* m_statusLine;
    wxButton* m_startButton;

    bool m_startNow = true;
    bool m_endAtTime = false;
    CalvexaWin* m_mainWindow = nullptr;
    wxTimer m_timer;
    int m_numFrames = 0;
    int m_interval = 0;
    int m_bulbExpTime = 0;
    // The clock of the series; tests put a fake one here.
    std::function<time_t()> m_clock;
    TimeLapseSchedule m_schedule;

    // The whole line the series last reported, whatever its rows show.
    const wxString& StatusText() const { return m_statusText; }

private:
    static const int kStatusRows = 3;
    TimeLapseWorld World();
    // Shows `line` on the status panel's rows, with its tooltip where they
    // cannot hold it; the panel grows to the rows it has needed while the
    // dialog is open.
    void ShowStatusLine(const wxString& line);
    bool BulbShots() const;
    // Reads the form into a start; false when a date cannot be read.
    bool ReadStart(TimeLapseStart& start);
    void StepChoice(wxChoice* choice, int step, void (CalvexaWin::*handler)(wxCommandEvent&));
    void Closing(bool veto, wxCloseEvent* event);

    // A tick runs (a message box inside it runs an event loop).
    bool m_inTick = false;
    wxPanel* m_statusPanel = nullptr;
    wxString m_statusText;
    wxString m_statusTip;
    int m_statusRows = 1;
};
