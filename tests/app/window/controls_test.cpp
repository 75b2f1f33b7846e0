// The controls of the main window as created: ids, classes, labels and
// initial states, in creation order.
#include "main_window_fixture.h"

#include "app/status_line.h"
#include "common/joined_glyphs.h"
#include "common/leftover_lines.h"
#include "common/tooltip_rows.h"
#include "imaging/text_rows.h"
#include "review/bitmap_static.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace {

struct ControlRow {
    int id;
    const char* className;
    const char* label;
    bool shown;
    bool enabled;
};

const ControlRow kControls[] = {
    {10001, "wxButton", "Release", true, true},
    {10002, "wxButton", "Preview", true, true},
    {10003, "wxCheckBox", "Auto-bracket", true, true},
    {10004, "wxButton", "Settings...", true, true},
    {10006, "wxStaticText", "Shutter release:", true, true},
    {10005, "wxGauge", "", false, true},
    {5105, "wxStaticText", " ", true, true},
    {10007, "wxStaticText", "AE lock button:", true, true},
    {10008, "wxStaticText", "Mirror lockup status:", false, true},
    {5105, "wxStaticText", "Tv:", true, true},
    {10009, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Av:", true, true},
    {10010, "wxChoice", "", true, true},
    {10029, "wxStaticText", "Mode:", true, true},
    {10011, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Static text", false, true},
    {5105, "wxStaticText", "ISO:", true, true},
    {10012, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Exposure compensation:", true, true},
    {10013, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Flash compensation:", true, true},
    {10014, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Size/Quality:", true, true},
    {10015, "wxChoice", "", true, true},
    {5105, "wxStaticText", "White balance:", true, true},
    {10016, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Color temperature:", true, true},
    {10093, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Metering mode:", true, true},
    {10018, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Drive mode:", true, true},
    {10019, "wxChoice", "", true, true},
    {5105, "wxStaticText", "AF mode:", true, true},
    {10020, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Picture style:", true, true},
    {10021, "wxChoice", "", true, true},
    {5105, "wxStaticText", "Comment:", true, true},
    {10022, "wxTextCtrl", "", true, false},
    {10023, "wxButton", "<- Prev Image", true, true},
    {10024, "wxButton", "Next Image ->", true, true},
    {10027, "MyBitmapStatic", "", true, true},
    {10129, "wxButton", "Shutter Release: OFF", false, true},
    {10025, "MyBitmapStatic", "", true, true},
    {10090, "wxStatusBar", "", true, true},
};

// The frame's controls in creation order, without the menu bar and the
// hidden live-view and image preview windows; the scrolling control column
// stands for the controls it holds.
std::vector<wxWindow*> Controls(CalvexaWin* frame)
{
    std::vector<wxWindow*> controls;
    for (wxWindow* child : frame->GetChildren()) {
        if (child == frame->m_controlColumn) {
            for (wxWindow* control : child->GetChildren())
                controls.push_back(control);
        } else if (!dynamic_cast<wxMenuBar*>(child) && !child->IsTopLevel()) {
            controls.push_back(child);
        }
    }
    return controls;
}

}  // namespace

TEST_F(MainWindowTest, ControlsInCreationOrderWithTheirInitialStates)
{
    const std::vector<wxWindow*> controls = Controls(frame);
    ASSERT_EQ(controls.size(), std::size(kControls));
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlRow& row = kControls[i];
        const wxWindow* control = controls[i];
        SCOPED_TRACE(wxString::Format("control %zu: %d \"%s\"", i + 1, row.id, row.label));
        EXPECT_EQ(control->GetId(), row.id);
        EXPECT_EQ(wxString(control->GetClassInfo()->GetClassName()), row.className);
        if (*row.label) {
            EXPECT_EQ(control->GetLabel(), wxString::FromUTF8(row.label));
        }
        EXPECT_EQ(control->IsShown(), row.shown);
        EXPECT_EQ(control->IsEnabled(), row.enabled);
    }
}

TEST_F(MainWindowTest, ControlMembersPointAtTheirControls)
{
    const std::pair<wxWindow*, int> members[] = {
        {frame->m_autoBracketSettingsButton, 10004}, {frame->m_statusText, 10006},
        {frame->m_progressGauge, 10005},             {frame->m_aeLockButtonText, 10007},
        {frame->m_mirrorLockupStatusText, 10008},    {frame->m_tvChoice, 10009},
        {frame->m_avChoice, 10010},                  {frame->m_exposureModeLabel, 10029},
        {frame->m_exposureModeChoice, 10011},        {frame->m_isoChoice, 10012},
        {frame->m_exposureCompChoice, 10013},        {frame->m_flashExpCompChoice, 10014},
        {frame->m_sizeQualityChoice, 10015},         {frame->m_whiteBalanceChoice, 10016},
        {frame->m_colorTempChoice, 10093},           {frame->m_meteringModeChoice, 10018},
        {frame->m_driveModeChoice, 10019},           {frame->m_afModeChoice, 10020},
        {frame->m_pictureStyleChoice, 10021},        {frame->m_commentTextctrl, 10022},
        {frame->m_prevImageButton, 10023},           {frame->m_nextImageButton, 10024},
        {frame->m_histogramBitmap, 10027},           {frame->m_shutterReleaseButton, 10129},
        {frame->m_imageView, 10025},                 {frame->m_statusBar, 10090},
    };
    for (const auto& member : members) {
        ASSERT_NE(member.first, nullptr) << member.second;
        EXPECT_EQ(member.first->GetId(), member.second);
    }
    ASSERT_NE(frame->m_exposureModeText, nullptr);
    EXPECT_EQ(frame->m_exposureModeText->GetLabel(), "Static text");
}

TEST_F(MainWindowTest, EveryChoiceStartsEmpty)
{
    for (wxWindow* control : Controls(frame))
        if (auto* choice = dynamic_cast<wxChoice*>(control)) {
            EXPECT_EQ(choice->GetCount(), 0u) << control->GetId();
            EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND) << control->GetId();
        }
}

TEST_F(MainWindowTest, InitialStatesOfButtonsGaugeAndComment)
{
    EXPECT_EQ(frame->GetDefaultItem(), frame->FindWindow(10001));
    auto* autoBracket = dynamic_cast<wxCheckBox*>(frame->FindWindow(10003));
    ASSERT_NE(autoBracket, nullptr);
    EXPECT_FALSE(autoBracket->GetValue());
    EXPECT_EQ(frame->m_progressGauge->GetRange(), 100);
    EXPECT_EQ(frame->m_progressGauge->GetValue(), 1);
    EXPECT_TRUE(frame->m_commentTextctrl->GetValue().empty());
}

TEST_F(MainWindowTest, ViewsAreBorderlessBitmapViews)
{
    EXPECT_EQ(frame->m_histogramBitmap->GetSize(), wxSize(256, 128));
    EXPECT_EQ(frame->m_imageView->m_bitmap, nullptr);
    for (MyBitmapStatic* view : {frame->m_histogramBitmap, frame->m_imageView}) {
        EXPECT_EQ(view->GetBorder(), wxBORDER_NONE);
        EXPECT_EQ(view->GetName(), "panel");
    }
}

TEST_F(MainWindowTest, StatusBarIsAChildWithTwoFieldsOnGrey)
{
    wxStatusBar* statusBar = frame->m_statusBar;
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(statusBar->GetFieldsCount(), 2);
    EXPECT_EQ(statusBar->GetStatusText(0), "Not connected");
    EXPECT_EQ(statusBar->GetStatusText(1), "RGB:");
    EXPECT_EQ(statusBar->GetStatusWidth(0), -1);
    EXPECT_GE(statusBar->GetStatusWidth(1), 120);
    EXPECT_EQ(statusBar->GetBackgroundColour(), wxColour(221, 221, 221));
    EXPECT_TRUE(statusBar->HasFlag(wxSTB_SIZEGRIP));
}

// The colour readout's field shows its longest text whole: its width less the
// text margins (two pixels each side) and the size grip beside it (as wide as
// the bar is high, less two) holds "RGB: 255,255,255" in any digits.
TEST_F(MainWindowTest, ColourReadoutFieldHoldsItsLongestText)
{
    ShowFrame();
    wxStatusBar* statusBar = frame->m_statusBar;
    wxRect field;
    ASSERT_TRUE(statusBar->GetFieldRect(1, field));
    const int grip = statusBar->GetClientSize().y - 2;
    const int room = field.width - 4 - grip;
    for (const char* text : {"RGB: 255,255,255", "RGB: 888,888,888", "RGB: 000,000,000"})
        EXPECT_LE(statusBar->GetTextExtent(text).x, room) << text;
}

// A text wider than the first field (a reason with the details after it, a
// page that cannot be printed) is not cut at the default window size: the
// line grows by the few rows it needs, and the colour readout keeps its room.
// A short text takes the line back to one row.
TEST_F(MainWindowTest, ALongStatusTextShowsWholeOnMoreRows)
{
    ShowFrame();
    wxStatusBar* statusBar = frame->m_statusBar;
    const int oneRow = statusBar->GetClientSize().y;
    const wxString texts[] = {
        "The print page of 100000 x 100000 pixels cannot be made: nothing was printed. Choose a smaller paper "
        "with Page Setup.",
        "Error reading JPEG: Premature end of JPEG file - Image 1 of 1: "
        "/home/guest/Pictures/Calvexa/2026-12-13/IMG_0001.JPG  1/125 f/8.0 ISO 400",
    };
    for (const wxString& text : texts) {
        SCOPED_TRACE(text.utf8_string());
        statusBar->SetStatusText(text, 0);
        wxRect field;
        ASSERT_TRUE(statusBar->GetFieldRect(0, field));
        const int width = statusBar->GetTextExtent(text).x;
        ASSERT_GT(width, field.width) << "the text fits one row: no test";
        // At least the rows that the text's width fills.
        const int rows = (width + field.width - 1) / field.width;
        const int needed = rows * statusBar->GetCharHeight();
        EXPECT_TRUE(RunEventsUntil([&] { return statusBar->GetClientSize().y >= needed; }))
            << "the line is " << statusBar->GetClientSize().y << " pixels high, its text needs " << needed;
        // The readout keeps its room beside a grip of its own size.
        ASSERT_TRUE(statusBar->GetFieldRect(1, field));
        const int grip = oneRow - 2;
        EXPECT_LE(statusBar->GetTextExtent("RGB: 888,888,888").x, field.width - 4 - grip);
        // The picture's pane gave the line its room.
        EXPECT_LE(frame->m_imageView->GetRect().GetBottom(), statusBar->GetRect().GetTop());
    }
    statusBar->SetStatusText("Image saved", 0);
    EXPECT_TRUE(RunEventsUntil([&] { return statusBar->GetClientSize().y == oneRow; }));
}

// Words whose letters the font joins ("fi", "fl"), of every length up to
// three rows: each row, as it is drawn, fits its field, the last row too.
TEST_F(MainWindowTest, EveryRowOfWordsWithJoinedLettersFitsTheField)
{
    ShowFrame();
    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    const int oneRow = line->GetClientSize().y;
    wxRect field;
    ASSERT_TRUE(line->GetFieldRect(0, field));
    int tried = 0;
    for (size_t length = 10; line->GetTextExtent(WordsWithJoinedGlyphs(length)).x < 3 * field.width; length += 5) {
        const wxString text = WordsWithJoinedGlyphs(length);
        line->SetStatusText(text, 0);
        ASSERT_TRUE(line->GetFieldRect(0, field));
        for (const wxString& row : line->ShownRows())
            EXPECT_LE(line->GetTextExtent(row).x, field.width - 4) << length << " characters: " << row;
        ++tried;
    }
    EXPECT_GT(tried, 20);
    line->SetStatusText("Image saved", 0);
    EXPECT_TRUE(RunEventsUntil([&] { return line->GetClientSize().y == oneRow; }));
}

// And its tooltip's rows, for texts whose end falls within the tooltip, on
// the display of a small laptop: each row as drawn keeps to the tooltip's
// room, so the toolkit wraps none of them again.
TEST_F(MainWindowTest, EveryTooltipRowOfWordsWithJoinedLettersKeepsToTheDisplay)
{
    ShowFrame();
    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    g_toolTipDisplayArea = [](const wxWindow&) { return wxRect(0, 0, 640, 480); };
    const ToolTipRoom room = ToolTipRoomOf(*line);
    int tried = 0;
    for (size_t length = 100; line->GetTextExtent(WordsWithJoinedGlyphs(length)).x < int(room.rows) * room.width;
         length += 23) {
        SCOPED_TRACE(testing::Message() << length << " characters");
        const wxString text = WordsWithJoinedGlyphs(length);
        line->SetStatusText(text, 0);
        if (line->GetToolTipText().empty())
            continue;
        ExpectToolTipKeepsToTheDisplay(*line, text);
        ++tried;
    }
    EXPECT_GT(tried, 10);
    g_toolTipDisplayArea = nullptr;
    line->SetStatusText("Image saved", 0);
}

// The longest status texts: what a start says of sixteen leftovers of killed
// downloads, a word of 4,096 characters, and both. The line takes a few rows
// and a small part of the default window, which keeps its controls; the
// colour readout and the size grip keep their size; what does not fit ends
// with "…", and the tooltip holds it on rows that keep to the display. A
// short text takes the line back to one row, without a tooltip.
TEST_F(MainWindowTest, TheLongestStatusTextsKeepTheLineSmall)
{
    ShowFrame();
    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    const int oneRow = line->GetClientSize().y;
    const int readoutWidth = line->GetStatusWidth(1);
    wxRect readout;
    ASSERT_TRUE(line->GetFieldRect(1, readout));
    const wxSize client = frame->GetClientSize();
    const wxString word(wxS('W'), 4096);
    for (const wxString& text : {SixteenLeftoversSaid(), word, SixteenLeftoversSaid() + " " + word}) {
        SCOPED_TRACE(testing::Message() << text.length() << " characters");
        line->SetStatusText(text, 0);
        EXPECT_TRUE(RunEventsUntil([&] { return line->GetClientSize().y > oneRow; })) << "the line did not grow";
        const wxRect bar = line->GetRect();
        EXPECT_LE(bar.height, client.y / 10) << "the status line takes " << bar.height << " of " << client.y;
        EXPECT_EQ(bar.GetBottom(), client.y - 1);
        // The controls and the picture keep the rest.
        EXPECT_EQ(frame->m_controlColumn->GetRect().GetBottom() + 1, bar.y);
        EXPECT_EQ(frame->m_imageView->GetRect().GetBottom() + 1, bar.y);
        // The readout's field keeps its width and place.
        EXPECT_EQ(line->GetStatusWidth(1), readoutWidth);
        wxRect field;
        ASSERT_TRUE(line->GetFieldRect(1, field));
        EXPECT_EQ(field.x, readout.x);
        EXPECT_EQ(field.width, readout.width);
        // A few rows, each inside its field, the last ending with "…"; the
        // whole text in the tooltip.
        ASSERT_TRUE(line->GetFieldRect(0, field));
        const std::vector<wxString> rows = line->ShownRows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_LE(rows.size(), 3u);
        EXPECT_LE(static_cast<int>(rows.size()) * line->GetCharHeight(), bar.height);
        for (const wxString& row : rows)
            EXPECT_LE(line->GetTextExtent(row).x, field.width - 4) << row;
        EXPECT_TRUE(rows.back().EndsWith(RowEllipsis())) << rows.back();
        ExpectToolTipKeepsToTheDisplay(*line, text);
    }
    line->SetStatusText("Image saved", 0);
    EXPECT_TRUE(RunEventsUntil([&] { return line->GetClientSize().y == oneRow; }));
    EXPECT_EQ(line->ShownRows(), std::vector<wxString>{"Image saved"});
    EXPECT_TRUE(line->GetToolTipText().empty()) << line->GetToolTipText();
}

// The tooltip's room is asked of the display when the text, the size or the
// window's place changes, not at every paint: a paint of a line of a few
// rows asks nothing of the display server. Moved onto a smaller display, the
// tooltip keeps to that one.
TEST_F(MainWindowTest, TheStatusLineAsksTheDisplayWhenTheWindowMovesNotAtAPaint)
{
    ShowFrame();
    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    // A television, and a small laptop to its right.
    int asked = 0;
    g_toolTipDisplayArea = [&asked](const wxWindow& window) {
        ++asked;
        return wxGetTopLevelParent(const_cast<wxWindow*>(&window))->GetScreenPosition().x < 600
                   ? wxRect(0, 0, 1920, 1080)
                   : wxRect(600, 0, 640, 480);
    };
    frame->Move(0, 0);
    // What the window's start has queued said first.
    ASSERT_TRUE(RunEventsUntil([&] { return !wxTheApp->HasPendingEvents(); }));
    const wxString text = SixteenLeftoversSaid() + " " + SixteenLeftoversSaid();
    line->SetStatusText(text, 0);
    ASSERT_TRUE(RunEventsUntil([&] { return !wxTheApp->HasPendingEvents(); }));
    const size_t onTheTelevision = wxSplit(line->GetToolTipText(), '\n', '\0').size();
    EXPECT_GT(onTheTelevision, ToolTipRoomOn(wxSize(640, 480), line->GetCharWidth(), line->GetCharHeight()).rows);

    int paints = 0;
    line->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    asked = 0;
    for (int i = 1; i <= 5; ++i) {
        line->Refresh();
        ASSERT_TRUE(RunEventsUntil([&] { return paints >= i; }));
    }
    EXPECT_LT(asked, paints) << "asked at every paint";

    frame->Move(700, 0);
    ASSERT_TRUE(RunEventsUntil([&] { return wxSplit(line->GetToolTipText(), '\n', '\0').size() < onTheTelevision; }));
    ExpectToolTipKeepsToTheDisplay(*line, text);
    g_toolTipDisplayArea = nullptr;
    line->SetStatusText("Image saved", 0);
}

// A start after a power cut that left thirty or a thousand files, on the
// displays of a small laptop, an old projector and a television: the
// tooltip keeps to each display, however long the text, and its last row
// says how many rows it leaves out (each is on stderr).
TEST_F(MainWindowTest, TheStatusLinesTooltipKeepsToEveryDisplay)
{
    ShowFrame();
    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    const auto leftovers = [](int count) {
        wxString text = wxString::Format("Files interrupted when the program last stopped: %d kept whole", count);
        for (int i = 1; i <= count; ++i)
            text += wxString::Format(" - A download interrupted when the program last stopped was whole and is "
                                     "kept as /home/operator/Pictures/Calvexa/2026-12-13/IMG_%04d.JPG",
                                     i);
        return text;
    };
    for (const wxSize display : {wxSize(640, 480), wxSize(1024, 768), wxSize(1920, 1080)}) {
        g_toolTipDisplayArea = [display](const wxWindow&) { return wxRect(wxPoint(0, 0), display); };
        for (int count : {30, 1000}) {
            SCOPED_TRACE(testing::Message() << count << " leftovers on " << display.x << " x " << display.y);
            const wxString text = leftovers(count);
            line->SetStatusText(text, 0);
            ASSERT_TRUE(RunEventsUntil([&] { return !line->GetToolTipText().empty(); }));
            // Laid out again for this display.
            line->SetStatusText("", 0);
            line->SetStatusText(text, 0);
            ASSERT_TRUE(RunEventsUntil([&] { return !line->GetToolTipText().empty(); }));
            ExpectToolTipKeepsToTheDisplay(*line, text);
            const wxString tip = line->GetToolTipText();
            EXPECT_TRUE(tip.AfterLast('\n').StartsWith(RowEllipsis() + " and ")) << tip.AfterLast('\n');
            EXPECT_TRUE(tip.EndsWith(" more lines")) << tip.AfterLast('\n');
        }
    }
    g_toolTipDisplayArea = nullptr;
    line->SetStatusText("Image saved", 0);
}
