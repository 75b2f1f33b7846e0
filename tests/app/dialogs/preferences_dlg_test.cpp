// The preferences dialog as the Preferences command opens it: controls,
// the live example, and which endings hand the twelve values back.
#include "app/preferences_dlg.h"
#include "camera/movie_globals.h"
#include "camera/naming_globals.h"
#include "dialog_support.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sstream>
#include <string>

namespace {

// The twelve values the dialog edits, wherever they live.
struct Twelve {
    // These fields are filled by position from kSetA, kSetB, Stored() and seenInDialog, so their
    // order must stay as it is.
    bool year, month, day, flattenDate;
    wxString filenamePrefix;
    bool prefixWithComment, sequentialFileNumbering, deleteMoviesAfterDownloading;
    bool appendLetterDuringAEB;
    wxString directory;
    bool useSmallJpegForPreviews, enableOnlyDownloadJpegToPC;

    // All twelve fields are compared, so a single value that a cancelled dialog let through makes
    // the test fail.
    bool operator==(const Twelve& o) const
    {
        return year == o.year && month == o.month && day == o.day && flattenDate == o.flattenDate &&
               filenamePrefix == o.filenamePrefix && prefixWithComment == o.prefixWithComment &&
               sequentialFileNumbering == o.sequentialFileNumbering &&
               deleteMoviesAfterDownloading == o.deleteMoviesAfterDownloading &&
               appendLetterDuringAEB == o.appendLetterDuringAEB && directory == o.directory &&
               useSmallJpegForPreviews == o.useSmallJpegForPreviews &&
               enableOnlyDownloadJpegToPC == o.enableOnlyDownloadJpegToPC;
    }
};

// gtest prints both sides with this operator when an EXPECT_EQ on two Twelve values fails.
std::ostream& operator<<(std::ostream& out, const Twelve& t)
{
    return out << "{y" << t.year << " m" << t.month << " d" << t.day << " flat" << t.flattenDate
               << " prefix \"" << t.filenamePrefix << "\" comment" << t.prefixWithComment << " seq"
               << t.sequentialFileNumbering << " delMov" << t.deleteMoviesAfterDownloading << " aeb"
               << t.appendLetterDuringAEB << " dir \"" << t.directory << "\" small"
               << t.useSmallJpegForPreviews << " onlyJpeg" << t.enableOnlyDownloadJpegToPC << "}";
}

// Two sets that differ in every value.
const Twelve kSetA = {true, false, true, false, "IMG_", false, true, false, true, "/Photos/a", false, true};
// Each value differs from kSetA, so any field that stays at its old value shows up in the
// comparison. The prefix includes a "%".
const Twelve kSetB = {false, true, false, true, "Trip_%Y_", true, false, true, false, "/Pictures/b", true, false};

class PreferencesDialog : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The example line takes its day from this clock. Pinning it to 15 May 2010 fixes every
        // expected name, and the saved clock is put back in TearDown.
        savedClock = CPreferencesDlg::s_exampleClock;
        CPreferencesDlg::s_exampleClock = May15th2010;
    }
    void TearDown() override
    {
        CPreferencesDlg::s_exampleClock = savedClock;
        // Sequential numbering and movie deletion live in globals, not in the window. They are
        // reset here, or one test's values would carry into the next.
        SetNamingDefaults();
        SetMovieDownloadDefaults();
        MainWindowFixture::TearDown();
    }

    // Writes each value where the dialog reads it: ten members of the main window and two atomic
    // globals.
    void Store(const Twelve& t)
    {
        frame->m_year = t.year;
        frame->m_month = t.month;
        frame->m_day = t.day;
        frame->m_flattenDate = t.flattenDate;
        frame->m_filenamePrefix = t.filenamePrefix;
        frame->m_prefixWithComment = t.prefixWithComment;
        gs_sequentialFileNumbering = t.sequentialFileNumbering;
        gs_deleteMoviesAfterDownloading = t.deleteMoviesAfterDownloading;
        frame->m_appendLetterDuringAEB = t.appendLetterDuringAEB;
        frame->m_directory = t.directory;
        frame->m_useSmallJpegForPreviews = t.useSmallJpegForPreviews;
        frame->m_enableOnlyDownloadJpegToPC = t.enableOnlyDownloadJpegToPC;
    }

    // Reads back from the same places Store writes to, in the field order of Twelve.
    Twelve Stored() const
    {
        return {frame->m_year,
                frame->m_month,
                frame->m_day,
                frame->m_flattenDate,
                frame->m_filenamePrefix,
                frame->m_prefixWithComment,
                gs_sequentialFileNumbering.load(),
                gs_deleteMoviesAfterDownloading.load(),
                frame->m_appendLetterDuringAEB,
                frame->m_directory,
                frame->m_useSmallJpegForPreviews,
                frame->m_enableOnlyDownloadJpegToPC};
    }

    // Opens the dialog from the menu; `act` gets it once it is filled.
    void OpenPreferences(std::function<void(CPreferencesDlg*)> act)
    {
        driver.act = [act](wxDialog* dialog) {
            CPreferencesDlg* prefs = wxDynamicCast(dialog, CPreferencesDlg);
            // When the wrong dialog appears, the failure names its class and title.
            ASSERT_NE(prefs, nullptr) << dialog->GetClassInfo()->GetClassName() << " " << dialog->GetTitle();
            act(prefs);
        };
        // Command returns once the dialog's modal loop has ended, so the count tells whether
        // exactly one dialog ran.
        const int before = driver.shown;
        Command(wxID_PREFERENCES);
        ASSERT_EQ(driver.shown, before + 1);
    }

    time_t (*savedClock)() = nullptr;
};

// What a user does with the mouse and keyboard, event included.
void Tick(wxCheckBox* box, bool value)
{
    // A checkbox's SetValue raises no event. The click event is therefore sent by hand, so the
    // dialog's handlers run as they would for a real click.
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetInt(value);
    click.SetEventObject(box);
    box->ProcessWindowEvent(click);
}

// The path goes into the picker's text field, where a user would type it.
void TypeFolder(wxDirPickerCtrl* picker, const wxString& path)
{
    picker->GetTextCtrl()->SetValue(path);  // raises the text event the picker follows
}

// Puts `t` into the dialog's controls as a user would.
void Edit(CPreferencesDlg* d, const Twelve& t)
{
    Tick(d->m_yearCheckbox, t.year);
    Tick(d->m_monthCheckbox, t.month);
    Tick(d->m_dayCheckbox, t.day);
    Tick(d->m_flattenDateCheckbox, t.flattenDate);
    // A text control's SetValue raises a text event, so the prefix needs no event made by hand.
    d->m_filenamePrefixTextctrl->SetValue(t.filenamePrefix);
    Tick(d->m_prefixWithCommentCheckbox, t.prefixWithComment);
    Tick(d->m_sequentialNumberingCheckbox, t.sequentialFileNumbering);
    Tick(d->m_deleteMoviesCheckbox, t.deleteMoviesAfterDownloading);
    Tick(d->m_appendLetterCheckbox, t.appendLetterDuringAEB);
    TypeFolder(d->m_outputDirPicker, t.directory);
    Tick(d->m_useSmallJpegCheckbox, t.useSmallJpegForPreviews);
    Tick(d->m_onlyDownloadJpegCheckbox, t.enableOnlyDownloadJpegToPC);
}

// Checks the dialog's id, title, parent, style and fitted size, and that each listed control
// exists and is enabled, with its label where one is given.
TEST_F(PreferencesDialog, ControlsTitleAndSize)
{
    struct ControlRow {
        int id;
        const char* label;  // null: no label to check
    };
    const ControlRow rows[] = {
        {10115, "Use small JPEGs for preview shots"},
        {10124, "Prefix filename with comment string"},
        {10125, "Sequential file numbering"},
        {10126, "Append sequence letter to end of filenames when auto-bracketing"},
        {10290, "Only download JPEGs to computer when shooting raw+JPEG"},
        {10226, "Delete movies from memory card after downloading to computer"},
        {10130, "Year"},
        {10131, "Month"},
        {10132, "Day"},
        {10133, "Flatten date (e.g. 2010-05-15)"},
        {wxID_OK, "&OK"},
        {wxID_CANCEL, "&Cancel"},
        {10127, nullptr},
        {10128, nullptr},
        {10135, nullptr},
    };
    OpenPreferences([&](CPreferencesDlg* d) {
        EXPECT_EQ(d->GetId(), 10106);
        EXPECT_EQ(d->GetTitle(), "Calvexa for Mac Preferences");
        EXPECT_EQ(d->GetParent(), frame);
        EXPECT_EQ(d->m_mainWindow, frame);
        EXPECT_TRUE(d->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
        EXPECT_TRUE(d->HasFlag(wxRESIZE_BORDER));
        // Fitted to the controls, not the 400 x 300 asked for, and no smaller.
        EXPECT_EQ(d->GetMinSize(), d->GetSize());
        for (const ControlRow& row : rows) {
            wxWindow* control = d->FindWindow(row.id);
            ASSERT_NE(control, nullptr) << "control " << row.id;
            EXPECT_TRUE(control->IsEnabled()) << "control " << row.id;
            if (row.label) {
                EXPECT_EQ(control->GetLabel(), row.label) << "control " << row.id;
            }
        }
        // The example text sits on its own panel, with id 10135.
        EXPECT_EQ(d->FindWindow(10134), d->m_exampleText);
        EXPECT_EQ(d->m_exampleText->GetParent(), d->FindWindow(10135));
        // OK is the default button, so Enter confirms the dialog.
        EXPECT_EQ(d->GetDefaultItem(), d->FindWindow(wxID_OK));
        EXPECT_TRUE(d->m_outputDirPicker->HasTextCtrl());
        PressButton(d, wxID_CANCEL);
    });
    EXPECT_TRUE(wxClassInfo::FindClass("CPreferencesDlg") != nullptr);
}

struct EndingRow {
    const char* how;
    std::function<void(wxDialog*)> end;
    int result;
};

const EndingRow kEndings[] = {
    {"OK", [](wxDialog* d) { PressButton(d, wxID_OK); }, wxID_OK},
    {"Cancel", [](wxDialog* d) { PressButton(d, wxID_CANCEL); }, wxID_CANCEL},
    {"Escape", PressEscape, wxID_CANCEL},
    {"close box", PressCloseBox, wxID_CANCEL},
};

// For every ending, the dialog's working copies take the edits. Only OK writes them back to the
// window and the snapshot.
TEST_F(PreferencesDialog, OnlyOkHandsBackTheEdits)
{
    for (const EndingRow& ending : kEndings) {
        Store(kSetA);
        // Publishing first makes the snapshot show kSetA. A snapshot that still shows it after a
        // cancel then proves the dialog left it alone.
        frame->PublishSnapshot();
        Twelve seenInDialog{};
        OpenPreferences([&](CPreferencesDlg* d) {
            Edit(d, kSetB);
            // Settling lets the picker's text event reach the dialog before the values are read.
            SettleEvents();
            // The controls are copied into the dialog's members here, before the ending, so the
            // working copies can be checked for cancelled endings too.
            d->TransferData();
            seenInDialog = {d->m_year, d->m_month, d->m_day, d->m_flattenDate, d->m_filenamePrefix,
                            d->m_prefixWithComment, d->m_sequentialFileNumbering,
                            d->m_deleteMoviesAfterDownloading, d->m_appendLetterDuringAEB,
                            d->m_directory, d->m_useSmallJpegForPreviews,
                            d->m_enableOnlyDownloadJpegToPC};
            ending.end(d);
        });
        // Escape and the close box must end with the same code as Cancel.
        EXPECT_EQ(driver.lastResult, ending.result) << ending.how;
        EXPECT_EQ(seenInDialog, kSetB) << ending.how << ": the working copies follow the controls";
        const HostSnapshot snapshot = frame->Snapshot();
        // Only OK changes the stored values, and with them the snapshot fields that downloads use.
        if (ending.result == wxID_OK) {
            EXPECT_EQ(Stored(), kSetB) << ending.how;
            // The downloads read these through the snapshot.
            EXPECT_EQ(snapshot.directory, kSetB.directory) << ending.how;
            EXPECT_EQ(snapshot.filenamePrefix, kSetB.filenamePrefix) << ending.how;
            EXPECT_EQ(snapshot.flattenDate, kSetB.flattenDate) << ending.how;
        } else {
            EXPECT_EQ(Stored(), kSetA) << ending.how;
            EXPECT_EQ(snapshot.directory, kSetA.directory) << ending.how;
        }
    }
}

// Opening the dialog and pressing OK with no edits must give back each value unchanged. This
// covers empty values, untouched tags, a folder that does not exist and spaces around the prefix.
TEST_F(PreferencesDialog, OpenThenOkChangesNothing)
{
    const Twelve rows[] = {
        kSetA,
        kSetB,
        {false, false, false, false, "", false, false, false, false, "", false, false},
        {true, true, true, true, "{cameraFilename}", true, true, true, true, "{photoboothDir}/shots", true, true},
        {true, true, true, true, "IMG_", false, true, false, false, "/no/such/folder/here", false, false},
        {false, true, false, true, " spaced ", false, false, true, false, "/tmp", true, false},
    };
    for (const Twelve& row : rows) {
        Store(row);
        OpenPreferences([](CPreferencesDlg* d) {
            // Whatever the toolkit raises on its own after filling has run.
            SettleEvents();
            PressButton(d, wxID_OK);
        });
        EXPECT_EQ(driver.lastResult, wxID_OK);
        EXPECT_EQ(Stored(), row);
    }
}

// The example line is read after each change to see that it follows the controls as they are set.
TEST_F(PreferencesDialog, ExampleFollowsTheControls)
{
    // With this folder, "{photoboothDir}" keeps its trailing slash, giving "/Booth/Images//shots",
    // and "{photoboothSubdir}" becomes "Images".
    frame->m_photoboothImageDir = "/Booth/Images/";
    Store({true, true, true, true, "IMG_", false, true, false, false, "/Photos", false, false});
    std::vector<std::pair<std::string, wxString>> seen;
    OpenPreferences([&](CPreferencesDlg* d) {
        auto look = [&](const char* step) { seen.emplace_back(step, d->m_exampleText->GetLabel()); };
        look("opened");
        Tick(d->m_flattenDateCheckbox, false);
        look("flatten off");
        // Neither the comment nor the numbering switch changes the example, as the third expected
        // line shows.
        Tick(d->m_prefixWithCommentCheckbox, true);
        Tick(d->m_sequentialNumberingCheckbox, false);
        look("comment on, numbering off");
        d->m_filenamePrefixTextctrl->SetValue("{photoboothSubdir}_");
        look("prefix typed");
        TypeFolder(d->m_outputDirPicker, "{photoboothDir}/shots");
        // A folder typed into the picker reaches the example only after events settle.
        SettleEvents();
        look("folder typed");
        // With all three date levels off, the date folders drop out of the example altogether.
        Tick(d->m_yearCheckbox, false);
        Tick(d->m_monthCheckbox, false);
        Tick(d->m_dayCheckbox, false);
        look("no date levels");
        PressButton(d, wxID_CANCEL);
    });
    const std::vector<std::pair<std::string, wxString>> expected = {
        {"opened", "/Photos/2010-05-15/IMG_0123.JPG"},
        {"flatten off", "/Photos/2010/05/15/IMG_0123.JPG"},
        {"comment on, numbering off", "/Photos/2010/05/15/IMG_0123.JPG"},
        {"prefix typed", "/Photos/2010/05/15/Images_0123.JPG"},
        {"folder typed", "/Booth/Images//shots/2010/05/15/Images_0123.JPG"},
        {"no date levels", "/Booth/Images//shots/Images_0123.JPG"},
    };
    // The sizes are compared first, so the loop below cannot index past what was recorded.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first);
        EXPECT_EQ(seen[i].second, expected[i].second) << "after: " << expected[i].first;
    }
}

}  // namespace
