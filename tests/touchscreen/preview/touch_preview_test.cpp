// The touch-area preview: the grid and the areas painted into a memory
// bitmap, the captions, and the window that a left click ends.
#include "touchscreen/touch_preview_draw.h"
#include "touchscreen/touchscreen_preview.h"
#include "touchscreen/touchscreen_settings.h"
#include "common/wait.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>

namespace {

// Runs the event loop until `done` holds or the wait's bound has passed.
bool RunEventsUntil(const std::function<bool()>& done)
{
    for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return done();
}

const wxColour kBackground(0, 0, 0);
const wxColour kGrid(40, 40, 40);
const wxColour kBox(128, 128, 128);
const wxColour kOutline(255, 255, 255);
const wxColour kCaption(80, 255, 80);

wxArrayString Labels()
{
    wxArrayString labels;
    for (int row = 0; row < TouchscreenSettingsTable::kCount; ++row)
        labels.Add(TouchscreenSettings[row].m_label);
    return labels;
}

wxImage Render(const wxSize& size, const TouchAreas& areas)
{
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kBackground));
        dc.Clear();
        DrawTouchPreview(dc, size, areas, Labels());
    }
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::string Describe(const wxColour& c)
{
    return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

// The smallest rectangle holding every pixel of the colour inside `within`.
wxRect ColourBounds(const wxImage& image, const wxRect& within, const wxColour& colour)
{
    wxRect bounds;
    for (int y = within.y; y < within.GetBottom() + 1; ++y)
        for (int x = within.x; x < within.GetRight() + 1; ++x)
            if (At(image, x, y) == colour)
                bounds = bounds.IsEmpty() ? wxRect(x, y, 1, 1) : bounds.Union(wxRect(x, y, 1, 1));
    return bounds;
}

}  // namespace

TEST(TouchPreview, RowIdsCaptionsAndWhatIsDrawn)
{
    struct Ids {
        int row, action, left, top, right, bottom;
    };
    const Ids rows[] = {
        {1, 10255, 10256, 10257, 10258, 10259},
        {2, 10000, 10009, 10018, 10027, 10036},
        {5, 10003, 10012, 10021, 10030, 10039},
        {10, 10008, 10017, 10026, 10035, 10044},
    };
    for (const Ids& r : rows) {
        const TouchRowIds ids = TouchRowControlIds(r.row);
        EXPECT_EQ(ids.action, r.action) << "row " << r.row;
        EXPECT_EQ(ids.left, r.left) << "row " << r.row;
        EXPECT_EQ(ids.top, r.top) << "row " << r.row;
        EXPECT_EQ(ids.right, r.right) << "row " << r.row;
        EXPECT_EQ(ids.bottom, r.bottom) << "row " << r.row;
    }

    EXPECT_EQ(TouchPreviewGridLines(1280).size(), 13u);
    EXPECT_EQ(TouchPreviewGridLines(1280).back(), 1200);
    EXPECT_EQ(TouchPreviewGridLines(800).back(), 800) << "the last line lies on the edge";
    EXPECT_EQ(TouchPreviewGridLines(0), std::vector<int>{0});
    EXPECT_TRUE(TouchPreviewGridLines(-1).empty());

    const wxArrayString labels = Labels();
    EXPECT_EQ(TouchPreviewCaption(4, 14, labels), "4:Confirm printing");
    EXPECT_EQ(TouchPreviewCaption(3, 3, labels), "3:B&W photobooth start");
    EXPECT_EQ(TouchPreviewCaption(10, 24, labels), "10:<undefined>");
    EXPECT_EQ(TouchPreviewCaption(1, 30, labels), "1:<undefined>");

    struct Drawn {
        int action, width, height;
        bool drawn;
    };
    const Drawn cases[] = {
        {1, 10, 10, true}, {0, 10, 10, false}, {-1, 10, 10, false},
        {5, 0, 10, false}, {5, 10, 0, false},  {5, -200, 10, false},
    };
    for (const Drawn& c : cases) {
        TouchArea area;
        area.m_action = c.action;
        area.m_rect = wxRect(0, 0, c.width, c.height);
        EXPECT_EQ(TouchPreviewDraws(area), c.drawn) << c.action << " " << c.width << "x" << c.height;
    }
}

TEST(TouchPreview, PaintsTheGridToTheEdges)
{
    const wxImage image = Render(wxSize(1250, 800), TouchAreas());
    // Vertical lines every 100 pixels, away from the labels.
    for (int x : {0, 100, 1200})
        EXPECT_EQ(Describe(At(image, x, 30)), Describe(kGrid)) << "x = " << x;
    EXPECT_EQ(Describe(At(image, 150, 30)), Describe(kBackground));
    // Horizontal lines reach the right edge.
    for (int y : {0, 100, 700})
        EXPECT_EQ(Describe(At(image, 1249, y)), Describe(kGrid)) << "y = " << y;
    EXPECT_EQ(Describe(At(image, 1249, 150)), Describe(kBackground));
}

TEST(TouchPreview, PaintsAreasWithTheirCaptions)
{
    TouchAreas areas;
    areas[0].m_action = 30;  // beyond the action list
    areas[0].m_rect = wxRect(150, 150, 300, 120);
    areas[3].m_action = 14;  // "Confirm printing"
    areas[3].m_rect = wxRect(650, 150, 300, 120);
    areas[5].m_action = 0;  // "No action": nothing at all
    areas[5].m_rect = wxRect(150, 450, 300, 120);
    areas[6].m_action = 4;  // no width: nothing at all
    areas[6].m_rect = wxRect(650, 450, 0, 120);
    const wxImage image = Render(wxSize(1280, 800), areas);

    // Grey boxes with a white outline and both diagonals.
    EXPECT_EQ(Describe(At(image, 150 + 20, 150 + 100)), Describe(kBox));
    EXPECT_EQ(Describe(At(image, 150, 200)), Describe(kOutline));
    // The diagonals are smoothed: near white.
    for (wxPoint on : {wxPoint(150 + 50, 150 + 20), wxPoint(450 - 50, 150 + 20)}) {
        const wxColour c = At(image, on.x, on.y);
        EXPECT_TRUE(c.Red() > 200 && c.Green() > 200 && c.Blue() > 200)
            << "diagonal at " << on.x << "," << on.y << ": " << Describe(c);
    }
    EXPECT_EQ(Describe(At(image, 650 + 20, 150 + 100)), Describe(kBox));

    // The caption is centred in its box and as wide as its text.
    wxMemoryDC measure;
    wxBitmap scratch(10, 10, 24);
    measure.SelectObject(scratch);
    const struct {
        wxRect box;
        const char* caption;
    } captions[] = {{areas[0].m_rect, "1:<undefined>"}, {areas[3].m_rect, "4:Confirm printing"}};
    for (const auto& c : captions) {
        const wxSize text = measure.GetTextExtent(c.caption);
        const wxRect bounds = ColourBounds(image, c.box, kCaption);
        ASSERT_FALSE(bounds.IsEmpty()) << c.caption;
        const wxRect expected(c.box.x + (c.box.width - text.x) / 2 - 1,
                              c.box.y + (c.box.height - text.y) / 2 - 1, text.x + 2, text.y + 2);
        EXPECT_TRUE(expected.Contains(bounds)) << c.caption;
        EXPECT_GE(bounds.width, text.x * 8 / 10) << c.caption;
    }

    // Nothing where the two empty areas lie but the grid.
    for (const wxRect& r : {areas[5].m_rect, wxRect(650, 450, 300, 120)}) {
        EXPECT_EQ(Describe(At(image, r.x + 20, r.y + 30)), Describe(kBackground));
        EXPECT_TRUE(ColourBounds(image, r, kOutline).IsEmpty());
        EXPECT_TRUE(ColourBounds(image, r, kBox).IsEmpty());
    }
}

namespace {

// Runs `act` inside the next modal loop.
class ModalActor : public wxModalDialogHook {
public:
    ModalActor() { Register(); }
    ~ModalActor() override { Unregister(); }
    std::function<void(wxDialog*)> act;

protected:
    int Enter(wxDialog* dialog) override
    {
        dialog->CallAfter([this, dialog] {
            if (act)
                act(dialog);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

}  // namespace

// Without a window manager the toolkit's own full-screen placement puts the
// window relative to where its parent is, partly off the screen; once shown
// it lies over the whole display all the same.
TEST(TouchPreview, ShownItLiesOverTheDisplayWhereverItsParentIs)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(150, 120), wxSize(400, 300));
    parent->Show();
    EXPECT_TRUE(RunEventsUntil([parent] { return parent->GetScreenPosition() == wxPoint(150, 120); }))
        << "the parent away from the display's corner";
    CTouchscreenPreview* preview = new CTouchscreenPreview(parent, 10277, "TouchscreenPreview",
                                                           wxDefaultPosition, wxSize(400, 300),
                                                           wxTAB_TRAVERSAL);
    preview->Show();
    // However long the toolkit takes to place it on a busy machine, it ends
    // over the display.
    const wxRect display = wxDisplay(0u).GetGeometry();
    EXPECT_TRUE(RunEventsUntil([&] { return preview->IsShownOnScreen() && preview->GetScreenRect() == display; }))
        << "shown at " << preview->GetScreenRect().x << "," << preview->GetScreenRect().y << " "
        << preview->GetScreenRect().width << "x" << preview->GetScreenRect().height;
    preview->Destroy();
    parent->Destroy();
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
}

TEST(TouchPreview, CoversTheDisplayAndAClickEndsIt)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    wxChoice* labels = new wxChoice(parent, wxID_ANY);
    PopulateComboBox(labels, TouchscreenSettings, TouchscreenSettingsTable::kCount);
    CTouchscreenPreview* preview = new CTouchscreenPreview(parent, 10277, "TouchscreenPreview",
                                                           wxDefaultPosition, wxSize(400, 300),
                                                           wxTAB_TRAVERSAL);
    preview->m_labelSource = labels;
    EXPECT_EQ(preview->GetId(), 10277);
    EXPECT_EQ(preview->GetBackgroundColour(), kBackground);
    EXPECT_EQ(preview->GetSize(), wxDisplay(0u).GetGeometry().GetSize());
    EXPECT_FALSE(preview->HasFlag(wxCAPTION));
    // A window that may not be resized is pinned to its creation size, and a
    // window manager could not make it cover the display.
    EXPECT_TRUE(preview->HasFlag(wxRESIZE_BORDER));

    ModalActor actor;
    bool onTop = false;
    actor.act = [&](wxDialog* dialog) {
        onTop = dialog->HasFlag(wxSTAY_ON_TOP);
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetPosition(wxPoint(640, 400));
        click.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(click);
    };
    EXPECT_EQ(preview->ShowModal(), wxID_OK);
    EXPECT_TRUE(onTop);
    preview->Destroy();
    parent->Destroy();
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
}
