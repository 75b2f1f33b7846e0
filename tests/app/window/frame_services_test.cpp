// The services the frame offers the rest of the program: title and status
// line, the error box, the help book at start-up and the settings snapshot.
#include "main_window_fixture.h"

#include <wx/scrolwin.h>

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

// Only declared: the tests below store pointers of this type in the frame and never reach its
// members, so the definition is not needed here.
class CFullScreenDlg;

TEST_F(MainWindowTest, TitleAndStatusAfterCreation)
{
    // The expected title is the full program name, not the shorter string the other tests in this
    // file pass to Create, so the frame sets its title itself.
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac");
    EXPECT_EQ(frame->GetId(), ID_CALVEXAWIN);
    // Field 0 reports that no camera is connected, since none is attached during the tests.
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Not connected");
}

TEST_F(MainWindowTest, SetTitleAndStatus)
{
    // Each case gives the text and status flag passed in, then the title and the status field 0
    // expected afterwards.
    struct Case {
        const char* text;
        bool status;
        const char* title;
        const char* field0;  // status field 0 afterwards
    };
    // The cases run in order on one frame and build on each other. The first writes its text to
    // field 0. The second and third pass status false, so field 0 still shows that first text.
    // Only the fourth, with status true and empty text, clears it. The title is the name plus " -
    // " and the text, or the bare name when the text is empty.
    const Case cases[] = {
        {"Connected to Canon EOS 7D", true, "Calvexa for Mac - Connected to Canon EOS 7D",
         "Connected to Canon EOS 7D"},
        {"Not connected", false, "Calvexa for Mac - Not connected", "Connected to Canon EOS 7D"},
        {"", false, "Calvexa for Mac", "Connected to Canon EOS 7D"},
        {"", true, "Calvexa for Mac", ""},
    };
    for (const Case& c : cases) {
        // Names the case in any failure output, since all cases share one test.
        SCOPED_TRACE(wxString::Format("\"%s\", status %d", c.text, c.status));
        frame->SetTitleAndStatus(c.text, c.status);
        EXPECT_EQ(frame->GetTitle(), c.title);
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0), c.field0);
    }
}

TEST_F(MainWindowTest, ReportErrorAsksOverTheMessageParentUnlessFullScreenIsShown)
{
    // A box is parented to a window only while that window is on screen.
    ShowFrame();
    // ReportError never looks into the full-screen window; any non-null
    // pointer stands for one that exists.
    CFullScreenDlg* const someFullScreenWindow = reinterpret_cast<CFullScreenDlg*>(frame);
    // Each case gives the full-screen flag, the full-screen window pointer and whether a box
    // should appear.
    struct Case {
        bool fullScreen;
        CFullScreenDlg* fullScreenDlg;
        bool boxShown;
    };
    // Only the last case, with the flag set and a window present, suppresses the box. Either one
    // alone still shows the box over the frame.
    const Case cases[] = {
        {false, nullptr, true},
        {true, nullptr, true},
        {false, someFullScreenWindow, true},
        {true, someFullScreenWindow, false},
    };
    // The recorder answers every box with Yes. Getting wxYES back therefore shows that ReportError
    // returns the box's answer rather than the wxNO it is given.
    recorder.answer = wxID_YES;
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("full screen %d, window %d", c.fullScreen,
                                      c.fullScreenDlg != nullptr));
        // Cleared for each case so the count below sees only this call's box.
        recorder.boxes.clear();
        frame->m_fullScreen = c.fullScreen;
        frame->m_fullScreenDlg = c.fullScreenDlg;
        const int answer =
            frame->ReportError("Camera is not connected.\nDo you wish to reconnect?",
                               wxYES_NO | wxICON_QUESTION, wxNO);
        if (!c.boxShown) {
            // With no box shown, ReportError returns 0, which is neither of the box's answers.
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(recorder.boxes.empty());
            continue;
        }
        EXPECT_EQ(answer, wxYES);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].message, "Camera is not connected.\nDo you wish to reconnect?");
        EXPECT_EQ(recorder.boxes[0].caption, "Calvexa for Mac");
        EXPECT_TRUE(recorder.boxes[0].style & wxYES_NO);
        // The parent is the frame itself, which ShowFrame put on screen.
        EXPECT_EQ(recorder.boxes[0].parent, frame);
    }
    // Reset so the frame does not keep the cast pointer as its full-screen window after the test.
    frame->m_fullScreen = false;
    frame->m_fullScreenDlg = nullptr;
}

// The test program has no help book beside it: one warning, then start-up
// goes on.
TEST_F(MainWindowTest, MissingHelpBookIsReportedOnce)
{
    // startupBoxes holds the boxes recorded while the fixture built the frame. The book's path is
    // the program's path with ".htb" added.
    ASSERT_EQ(startupBoxes.size(), 1u);
    EXPECT_EQ(startupBoxes[0].message, "Warning: help file not found:\n" + ProgramPath() + ".htb");
    EXPECT_EQ(startupBoxes[0].caption, "Calvexa for Mac");
    EXPECT_TRUE(startupBoxes[0].style & wxICON_EXCLAMATION);
    // The warning leaves the title as the bare program name.
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac");
}

TEST_F(MainWindowTest, UnreadableHelpBookIsReportedOnce)
{
    // Written beside the program, so the next frame's start-up finds a book that exists but cannot
    // be read.
    const wxString book = ProgramPath() + ".htb";
    {
        // Scoped so the file is written and closed before the new frame reads it.
        wxFFile file(book, "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write("not a zipped help book");
    }
    // Cleared before the new frame is built, so the fixture never points at the deleted frame.
    delete frame;
    frame = nullptr;
    // Only the rebuilt frame's start-up boxes are counted.
    recorder.boxes.clear();
    frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                           wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
    // Messages the help controller logged would surface as boxes of their
    // own when the log is flushed.
    wxLog::FlushActive();
    // Removed before the assertions, so a failing ASSERT cannot leave the file behind, where it
    // would change the warning MissingHelpBookIsReportedOnce expects.
    wxRemoveFile(book);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // Exactly one box: the unreadable book gets this warning and not the one for a missing file.
    EXPECT_EQ(recorder.boxes[0].message, "Warning: unable to initialize help system:\n" + book);
    EXPECT_EQ(recorder.boxes[0].caption, "Calvexa for Mac");
}

// What the camera's threads read follows the comment field as the user types.
TEST_F(MainWindowTest, SnapshotFollowsTheCommentField)
{
    // Empty before anything is typed.
    EXPECT_EQ(frame->Snapshot().comment, "");
    frame->m_commentTextctrl->Enable(true);
    frame->m_commentTextctrl->SetValue("Wedding");
    // The getter and the snapshot both reflect the value just set, with no other call made in
    // between.
    EXPECT_EQ(frame->GetComment(), "Wedding");
    EXPECT_EQ(frame->Snapshot().comment, "Wedding");
}

TEST_F(MainWindowTest, SnapshotCarriesTheSettingsAfterStartup)
{
    // One snapshot is taken and compared field by field with the frame's own members.
    const HostSnapshot snapshot = frame->Snapshot();
    EXPECT_EQ(snapshot.directory, frame->m_directory);
    EXPECT_EQ(snapshot.photoboothImageDir, frame->m_photoboothImageDir);
    EXPECT_EQ(snapshot.storeImage, frame->m_storeImage);
    // With no camera, auto bracketing has no selected index (-1), nothing is busy and the RAW plus
    // JPEG flag is off.
    EXPECT_EQ(snapshot.autoBracketIndex, -1);
    EXPECT_FALSE(snapshot.busy);
    EXPECT_FALSE(snapshot.cameraConnected);
    EXPECT_FALSE(snapshot.rawPlusJpeg);
}

TEST_F(MainWindowTest, AutoBracketBoxFollowsTheSettingAtCreation)
{
    delete frame;
    // Two-step construction lets the setting be placed between the default constructor and Create,
    // so Create already sees it when it builds the check box.
    frame = new CalvexaWin();
    frame->m_autoBracket = true;
    frame->Create(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                  wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
    // dynamic_cast yields null if the id names some other kind of window, which the ASSERT then
    // reports.
    auto* box = dynamic_cast<wxCheckBox*>(frame->FindWindow(ID_AUTO_BRACKET_CHECKBOX));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetValue());
}

TEST_F(MainWindowTest, SavedWindowPositionIsAppliedOnlyWhenLeftAndTopWereSaved)
{
    // Without a saved position the window keeps its created size (grown to
    // hold the control column) and is centred.
    const wxRect unsaved = frame->GetRect();
    EXPECT_EQ(unsaved.width, 800);
    EXPECT_GE(unsaved.height, 650);
    struct Case {
        int x, y, w, h;
        bool applied;
    };
    // The saved rectangle is used only when both x and y differ from -1. One saved coordinate
    // alone is ignored, and 0,0 counts as saved.
    const Case cases[] = {
        {-1, -1, 900, 950, false},
        {-1, 30, 900, 950, false},
        {40, -1, 900, 950, false},
        {0, 0, 900, 950, true},
        {40, 30, 900, 950, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%d,%d %dx%d", c.x, c.y, c.w, c.h));
        // Each case builds a fresh frame and sets its saved values before Create reads them.
        delete frame;
        frame = new CalvexaWin();
        frame->m_mainWindowXpos = c.x;
        frame->m_mainWindowYpos = c.y;
        frame->m_mainWindowWidth = c.w;
        frame->m_mainWindowHeight = c.h;
        frame->Create(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                      wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
        // An ignored saved rectangle leaves the same centred rectangle of the created size as the
        // fixture's frame, so it is compared with unsaved.
        EXPECT_EQ(frame->GetRect(), c.applied ? wxRect(c.x, c.y, c.w, c.h) : unsaved);
    }
}

// A saved rectangle lower than the control column is kept: the column
// scrolls, and its controls keep their natural heights.
TEST_F(MainWindowTest, SavedWindowSizeNeverCrushesTheControls)
{
    delete frame;
    frame = new CalvexaWin();
    // 500 by 300 is smaller than the column's controls need, so the column has to scroll.
    frame->m_mainWindowXpos = 10;
    frame->m_mainWindowYpos = 10;
    frame->m_mainWindowWidth = 500;
    frame->m_mainWindowHeight = 300;
    frame->Create(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                  wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN);
    // The saved size is applied as it is, not enlarged to fit the controls.
    EXPECT_EQ(frame->GetRect(), wxRect(10, 10, 500, 300));
    wxScrolledWindow* column = frame->m_controlColumn;
    // A virtual height above the client height means the column scrolls vertically instead of
    // shrinking its controls.
    EXPECT_GT(column->GetVirtualSize().y, column->GetClientSize().y);
    for (wxWindow* control : column->GetChildren()) {
        if (control->IsShown()) {
            // Hidden controls are skipped. Each shown one must be at least its best height, so
            // none was squeezed; the id names the control in a failure.
            EXPECT_GE(control->GetSize().y, control->GetBestSize().y) << control->GetId();
        }
    }
    // The sizer's minimum width is what its controls need side by side, and the column's client
    // area must be at least that wide.
    const wxSize needed = column->GetSizer()->GetMinSize();
    EXPECT_GE(column->GetClientSize().x, needed.x) << "controls cut at the right";
}
