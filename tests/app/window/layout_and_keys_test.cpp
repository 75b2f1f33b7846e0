// The window on screen: where the control column, the image view, the
// histogram and the status bar sit, before and after the window is widened;
// and the two accelerator keys.
#include "main_window_fixture.h"

#include "review/bitmap_static.h"

#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/accel.h>

namespace {

struct Geometry {
    wxSize client;
    wxRect column;
    wxRect histogram;
    wxRect imageView;
    wxRect statusBar;
};

Geometry Measure(CalvexaWin* frame)
{
    Geometry g;
    g.client = frame->GetClientSize();
    wxSizer* column = frame->m_histogramBitmap->GetContainingSizer();
    g.column = wxRect(column->GetPosition(), column->GetSize());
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
    EXPECT_NEAR(g.histogram.x - g.column.x, g.column.GetRight() - g.histogram.GetRight(), 1);
    // The image view fills everything right of the column down to the
    // status bar.
    EXPECT_EQ(g.imageView.x, g.column.GetRight() + 1);
    EXPECT_EQ(g.imageView.y, 0);
    EXPECT_EQ(g.imageView.GetRight(), g.client.x - 1);
    EXPECT_EQ(g.imageView.GetBottom() + 1, g.statusBar.y);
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
