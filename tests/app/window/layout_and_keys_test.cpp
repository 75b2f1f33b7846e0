// The window on screen: where the control column, the image view, the
// histogram and the status bar sit, before and after the window is widened;
// and the two accelerator keys.
#include "main_window_fixture.h"

#include "review/bitmap_static.h"

#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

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

// F11 and Ctrl+D typed on the keyboard arrive at the window as the commands
// of the accelerator table.
TEST_F(MainWindowTest, AcceleratorKeysSendTheirCommands)
{
    ShowFrame();
    std::vector<int> commands;
    // Recorded here and not passed on: what the handlers do is not this test's
    // business.
    auto record = [&](wxCommandEvent& event) { commands.push_back(event.GetId()); };
    frame->Bind(wxEVT_MENU, record, ID_MENU_FULL_SCREEN);
    frame->Bind(wxEVT_MENU, record, ID_TOGGLE_LCD_DISPLAY);
    frame->FindWindow(ID_RELEASE_BUTTON)->SetFocus();
    ASSERT_TRUE(RunEventsUntil([this] { return wxWindow::FindFocus() != nullptr; }));

    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_F11);
    ASSERT_TRUE(RunEventsUntil([&] { return commands.size() == 1; }));
    keyboard.Char('d', wxMOD_CONTROL);
    ASSERT_TRUE(RunEventsUntil([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands, (std::vector<int>{ID_MENU_FULL_SCREEN, ID_TOGGLE_LCD_DISPLAY}));
}
