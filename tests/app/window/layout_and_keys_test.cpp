// The window on screen: where the control column, the image view, the
// histogram and the status bar sit, before and after the window is widened;
// and the two accelerator keys.
#include "main_window_fixture.h"

#include "review/bitmap_static.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statusbr.h>
#include <wx/accel.h>

namespace {

struct Geometry {
    wxSize client;
    wxRect column;     // the scrolling column, in the frame
    int columnInside;  // the width the column's controls are laid out in
    wxRect histogram;  // in the column
    wxRect imageView;
    wxRect statusBar;
};

Geometry Measure(CalvexaWin* frame)
{
    Geometry g;
    g.client = frame->GetClientSize();
    g.column = frame->m_controlColumn->GetRect();
    g.columnInside = frame->m_controlColumn->GetSizer()->GetSize().x;
    g.histogram = frame->m_histogramBitmap->GetRect();
    g.imageView = frame->m_imageView->GetRect();
    g.statusBar = frame->m_statusBar->GetRect();
    return g;
}

void ExpectSensibleLayout(const Geometry& g)
{
    // Control column at the left, 5 pixels in.
    EXPECT_EQ(g.column.x, 5);
    EXPECT_EQ(g.column.y, 5);
    // Histogram at its size, centred in the column.
    EXPECT_EQ(g.histogram.GetSize(), wxSize(256, 128));
    EXPECT_NEAR(g.histogram.x, g.columnInside - g.histogram.GetRight() - 1, 1);
    // The image view fills everything right of the column down to the
    // status bar.
    EXPECT_EQ(g.imageView.x, g.column.GetRight() + 1);
    EXPECT_EQ(g.imageView.y, 0);
    EXPECT_EQ(g.imageView.GetRight(), g.client.x - 1);
    EXPECT_EQ(g.imageView.GetBottom() + 1, g.statusBar.y);
    // The column ends where the status bar starts.
    EXPECT_EQ(g.column.GetBottom() + 1, g.statusBar.y);
    // The status bar spans the bottom edge.
    EXPECT_EQ(g.statusBar.x, 0);
    EXPECT_EQ(g.statusBar.width, g.client.x);
    EXPECT_EQ(g.statusBar.GetBottom(), g.client.y - 1);
}

}  // namespace

TEST_F(MainWindowTest, LayoutBeforeAndAfterWidening)
{
    ShowFrame();
    const wxSize opened = frame->GetSize();
    const Geometry before = Measure(frame);
    {
        SCOPED_TRACE("as opened");
        ExpectSensibleLayout(before);
    }

    const wxSize widened(opened.x + 400, opened.y);
    frame->SetSize(widened);
    ASSERT_TRUE(RunEventsUntil([&] { return frame->GetSize() == widened; }));
    ASSERT_TRUE(RunEventsUntil([&] { return Measure(frame).imageView != before.imageView; }));
    const Geometry after = Measure(frame);
    {
        SCOPED_TRACE("widened by 400");
        ExpectSensibleLayout(after);
    }
    EXPECT_EQ(after.column, before.column);
    EXPECT_EQ(after.histogram, before.histogram);
    EXPECT_EQ(after.imageView.width - before.imageView.width, 400);
    EXPECT_EQ(after.statusBar.width - before.statusBar.width, 400);
}

// The keys of the accelerator table and the commands they send. (Typing
// them on a shared test display is not reliable: another program's window
// may have the keyboard.)
TEST_F(MainWindowTest, AcceleratorKeysSendTheirCommands)
{
    struct Case {
        int key;
        bool control;
        int command;  // wxNOT_FOUND: no accelerator
    };
    const Case cases[] = {
        {WXK_F11, false, ID_MENU_FULL_SCREEN},
        {'D', true, ID_TOGGLE_LCD_DISPLAY},
        {'D', false, wxNOT_FOUND},
        {WXK_F11, true, wxNOT_FOUND},
        {WXK_F10, false, wxNOT_FOUND},
    };
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_TRUE(table && table->IsOk());
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("key %d, control %d", c.key, c.control));
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetControlDown(c.control);
        EXPECT_EQ(table->GetCommand(key), c.command);
    }
}

// The window opens at the size it was created with, whatever the control
// column needs; the column keeps every control at its natural height and
// scrolls, also when the mirror lock-up line and the press-and-hold button
// appear, and nothing lies off the display.
TEST_F(MainWindowTest, OpensAtItsSizeWithEveryControlWholeAndReachable)
{
    ShowFrame();
    EXPECT_EQ(frame->GetSize(), wxSize(800, 650));
    const wxRect area = wxDisplay(wxDisplay::GetFromWindow(frame)).GetClientArea();
    EXPECT_TRUE(area.Contains(frame->GetRect())) << "window off the display";

    frame->m_mirrorLockupStatusText->SetLabel("Mirror lockup status: Enable");
    frame->m_mirrorLockupStatusText->Show(true);
    // As the capture controls show them for a connected body (the window's
    // own refresh would hide the button again without a camera, so no events
    // run in between).
    frame->m_shutterReleaseButton->Show(true);
    frame->Layout();
    EXPECT_EQ(frame->GetSize(), wxSize(800, 650)) << "the window grew";

    wxScrolledWindow* column = frame->m_controlColumn;
    const wxSize client = frame->GetClientSize();
    const wxRect statusBar = frame->m_statusBar->GetRect();
    EXPECT_GE(statusBar.height, frame->m_statusBar->GetBestSize().y);
    EXPECT_EQ(statusBar.GetBottom(), client.y - 1);
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_TRUE(frame->GetMenuBar()->IsShownOnScreen());
    const wxRect columnRect = column->GetRect();
    EXPECT_GE(columnRect.y, 0);
    EXPECT_LE(columnRect.GetBottom(), statusBar.y - 1);

    // The column's scrolled area holds every shown control at its natural
    // height, one below the other, and the column scrolls down to the last.
    const wxSize virtualSize = column->GetVirtualSize();
    EXPECT_GT(virtualSize.y, column->GetClientSize().y) << "expected a column that scrolls at 650";
    int bottom = 0;
    int shown = 0;
    wxString hidden;
    for (wxWindow* control : column->GetChildren()) {
        if (!control->IsShown()) {
            hidden += wxString::Format(" %d \"%s\"", control->GetId(), control->GetLabel());
            continue;
        }
        ++shown;
        const wxRect rect(column->CalcUnscrolledPosition(control->GetPosition()), control->GetSize());
        SCOPED_TRACE(wxString::Format("control %d \"%s\"", control->GetId(), control->GetLabel()));
        EXPECT_GE(rect.height, control->GetBestSize().y) << "squeezed";
        EXPECT_GE(rect.x, 0);
        EXPECT_LE(rect.GetRight(), column->GetClientSize().x - 1) << "cut at the right";
        EXPECT_LE(rect.GetBottom(), virtualSize.y - 1) << "out of reach";
        bottom = std::max(bottom, rect.GetBottom());
    }
    EXPECT_EQ(shown, 40) << "hidden:" << hidden;
    EXPECT_GE(frame->m_shutterReleaseButton->GetSize().y, frame->m_shutterReleaseButton->GetBestSize().y);

    // Scrolled to the end, the press-and-hold button is in view.
    column->Scroll(0, virtualSize.y);
    const wxRect button = frame->m_shutterReleaseButton->GetRect();
    EXPECT_GE(button.y, 0);
    EXPECT_LE(button.GetBottom(), column->GetClientSize().y - 1);

    // The image view still takes the rest of the width.
    EXPECT_GT(frame->m_imageView->GetSize().x, 300);
}

// A wheel turned over a choice of the column scrolls the column and leaves the
// choice's selection (a camera setting) alone.
TEST_F(MainWindowTest, WheelOverAChoiceScrollsTheColumn)
{
    ShowFrame();
    wxChoice* choice = frame->m_whiteBalanceChoice;
    choice->Append("Auto");
    choice->Append("Daylight");
    choice->Append("Shade");
    choice->SetSelection(1);
    int x = 0;
    int y = 0;
    frame->m_controlColumn->GetViewStart(&x, &y);
    ASSERT_EQ(y, 0);

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(choice);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    choice->GetEventHandler()->ProcessEvent(wheel);
    frame->m_controlColumn->GetViewStart(&x, &y);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(choice->GetSelection(), 1);

    wheel.m_wheelRotation = 240;
    choice->GetEventHandler()->ProcessEvent(wheel);
    frame->m_controlColumn->GetViewStart(&x, &y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(choice->GetSelection(), 1);
}

// However the column is scrolled (by the program, by its scroll bar's line
// and page steps, back to the top), its controls sit at their place less the
// scrolled distance: nothing drifts.
TEST_F(MainWindowTest, ScrollingTheColumnMovesItsControlsByTheScrolledDistance)
{
    ShowFrame();
    wxScrolledWindow* column = frame->m_controlColumn;
    wxWindow* release = frame->FindWindow(ID_RELEASE_BUTTON);
    ASSERT_NE(release, nullptr);
    const int top = release->GetPosition().y;
    int unitX = 0;
    int unit = 0;
    column->GetScrollPixelsPerUnit(&unitX, &unit);
    ASSERT_GT(unit, 0);
    auto expectInPlace = [&](const char* step) {
        int x = 0;
        int y = 0;
        column->GetViewStart(&x, &y);
        EXPECT_EQ(release->GetPosition().y, top - y * unit) << step << " at " << y;
    };
    auto scrollEvent = [&](wxEventType type) {
        wxScrollWinEvent event(type, 0, wxVERTICAL);
        event.SetEventObject(column);
        column->GetEventHandler()->ProcessEvent(event);
    };
    column->Scroll(0, 4);
    expectInPlace("scrolled to 4");
    scrollEvent(wxEVT_SCROLLWIN_LINEDOWN);
    expectInPlace("line down");
    scrollEvent(wxEVT_SCROLLWIN_PAGEDOWN);
    expectInPlace("page down");
    scrollEvent(wxEVT_SCROLLWIN_BOTTOM);
    expectInPlace("bottom");
    scrollEvent(wxEVT_SCROLLWIN_LINEUP);
    expectInPlace("line up");
    frame->Layout();
    expectInPlace("laid out again");
    scrollEvent(wxEVT_SCROLLWIN_TOP);
    expectInPlace("top");
    EXPECT_EQ(release->GetPosition().y, top);
}
