// What the dialog tests share: a fixed day for the example, a main window
// built as the program builds it, and a hook that lets a modal dialog run
// while the test acts on it.
#pragma once

#include "app/calvexa_win.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <ctime>
#include <functional>
#include <ostream>

// Failure messages show the text, not its bytes.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

// Local noon on 15 May 2010.
inline time_t May15th2010()
{
    std::tm day{};
    day.tm_year = 2010 - 1900;
    day.tm_mon = 4;
    day.tm_mday = 15;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    return std::mktime(&day);
}

// Runs the event loop for a while (nested inside a modal loop as well), so
// that what the toolkit does later on its own has happened.
void SettleEvents(int milliseconds = 150);

// Runs the event loop until `done` holds; false only when the bound of every
// wait passed (common/wait.h).
bool SettleUntil(const std::function<bool()>& done);

// Message boxes are answered with OK at once. Any other modal dialog runs:
// `act` gets it once its loop has started and its controls are filled, and
// must end it (see the Press* helpers).
class DialogDriver : public wxModalDialogHook {
public:
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }

    std::function<void(wxDialog*)> act;
    int shown = 0;        // dialogs other than message boxes that ran
    int lastResult = -1;  // the return code of the last of them
    int messageBoxes = 0;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
};

// Ways a user ends a dialog.
void PressButton(wxDialog* dialog, int id);
void PressEscape(wxDialog* dialog);
void PressCloseBox(wxDialog* dialog);

// A main window as the program builds it, with the preferences read from an
// empty folder.
class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs a menu command of the main window as the menu bar would.
    void Command(int id);

    DialogDriver driver;
    CalvexaWin* frame = nullptr;
};
