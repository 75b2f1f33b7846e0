// The layout test page: which boxes it draws and at what size, their colours,
// the rulers, the drawn page itself (in a memory bitmap), the preview's fit,
// and printing or previewing it from the editor.
#include "common/recording_print_backend.h"

#include "printing/page_printing.h"
#include "printing/print_server.h"
#include "common/scoped_print_server.h"
#include "printing/printer_destinations.h"
#include "printing/print_globals.h"
#include "layouts/custom_layout_dlg.h"
#include "layouts/print_layout_preview.h"
#include "layouts/test_page.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Builds a slot for photo image at (x, y) with size w x h, turned by rotation in tenths of a
// degree.
CustomLayoutSlot Slot(int image, int x, int y, int w, int h, int rotation = 0)
{
    CustomLayoutSlot slot;
    slot.m_image = image;
    slot.m_rect = wxRect(x, y, w, h);
    slot.m_rotation = rotation;
    return slot;
}

// The page is w x h pixels at 300 pixels per inch.
PageGeometry Page(int w, int h)
{
    PageGeometry page;
    page.widthPx = w;
    page.heightPx = h;
    page.ppi = wxSize(300, 300);
    return page;
}

// A missing side is derived at 3:2 from the other and rounded up. A height of 201 gives 301.5,
// which becomes 302, and a width of 1 gives a height of 1. A slot with photo 0, or with no usable
// side, gives no box. A box larger than the page is cut to the page.
TEST(TestPageBoxesTest, SizesDeriveAsThePrintedPageDoesAndStayOnThePage)
{
    struct Row {
        const char* name;
        CustomLayoutSlot slot;
        bool drawn;
        wxSize size;
    };
    const Row rows[] = {
        {"no photo", Slot(0, 0, 0, 300, 200), false, {}},
        {"no size", Slot(1, 0, 0, 0, 0), false, {}},
        {"negative sizes", Slot(1, 0, 0, -4, -7), false, {}},
        {"width 300, height 200", Slot(1, 10, 20, 300, 200), true, {300, 200}},
        {"width 0, height 200", Slot(1, 0, 0, 0, 200), true, {300, 200}},
        {"width 300, height 0", Slot(1, 0, 0, 300, 0), true, {300, 200}},
        {"width 301, height 0 rounds up", Slot(1, 0, 0, 301, 0), true, {301, 201}},
        {"width 0, height 201 rounds up", Slot(1, 0, 0, 0, 201), true, {302, 201}},
        {"negative width counts as none", Slot(2, 0, 0, -50, 200), true, {300, 200}},
        {"width 1, height 0", Slot(3, 0, 0, 1, 0), true, {1, 1}},
        {"larger than the page", Slot(4, 0, 0, 100000, 90000), true, {2400, 3600}},
        {"photo 20", Slot(20, 5, 6, 30, 20), true, {30, 20}},
    };
    for (const Row& row : rows) {
        CustomLayoutSlots slots;
        slots[3] = row.slot;
        // The page here is 2400 x 3600, which caps the largest row at that size.
        const std::vector<TestPageBox> boxes = TestPageBoxes(slots, wxSize(2400, 3600));
        ASSERT_EQ(boxes.size(), row.drawn ? 1u : 0u) << row.name;
        if (row.drawn) {
            EXPECT_EQ(boxes[0].rect.GetSize(), row.size) << row.name;
            // Only the size is derived; the position stays the slot's own.
            EXPECT_EQ(boxes[0].rect.GetPosition(), row.slot.m_rect.GetPosition()) << row.name;
            EXPECT_EQ(boxes[0].image, row.slot.m_image) << row.name;
        }
    }
}

TEST(TestPageBoxesTest, TwelveColoursServeTwentyPhotos)
{
    const struct {
        int image;
        wxColour colour;
    } rows[] = {
        {1, {255, 150, 150}}, {2, {150, 255, 150}}, {3, {150, 150, 255}}, {4, {255, 255, 150}},
        {5, {255, 150, 255}}, {6, {150, 255, 255}}, {7, {255, 150, 150}}, {12, {150, 255, 255}},
        {13, {255, 150, 150}}, {20, {150, 255, 150}},
    };
    // In these rows the colours repeat every six photos: 7 and 13 take photo 1's colour, 12 takes
    // photo 6's and 20 takes photo 2's.
    for (const auto& row : rows)
        EXPECT_EQ(TestPageColour(row.image), row.colour) << row.image;
}

TEST(TestPageRulerTest, TicksAndLabelsOnA2400By3600Page)
{
    // The third argument sets the label spacing. Down the page, ticks are labelled every 100;
    // across it, every 500.
    const std::vector<RulerTick> down = TestPageRuler(3600, 300, 100);
    const std::vector<RulerTick> across = TestPageRuler(2400, 300, 500);
    ASSERT_FALSE(down.empty());
    ASSERT_FALSE(across.empty());
    // In both directions the last tick lies 90 pixels past the page's length.
    EXPECT_EQ(down.back().position, 3690);
    EXPECT_EQ(across.back().position, 2490);
    for (const RulerTick& tick : down) {
        EXPECT_EQ(tick.labelled, tick.position % 100 == 0) << tick.position;
        // At 300 pixels per inch, ticks at multiples of 100 are 33 long, those at 50 are 22 long,
        // and all others are 11 long.
        const int expected = tick.position % 100 == 0 ? 33 : tick.position % 50 == 0 ? 22 : 11;
        EXPECT_EQ(tick.length, expected) << tick.position;
    }
    std::vector<int> labels;
    for (const RulerTick& tick : across) {
        if (tick.labelled)
            labels.push_back(tick.position);
        const int expected = tick.position % 100 == 0 ? 33 : tick.position % 50 == 0 ? 22 : 11;
        EXPECT_EQ(tick.length, expected) << tick.position;
    }
    EXPECT_EQ(labels, (std::vector<int>{0, 500, 1000, 1500, 2000}));
    // Other resolutions: a millimetre at 600 and at 72 pixels per inch.
    EXPECT_EQ(TestPageRuler(100, 600, 100)[1].length, 23);
    EXPECT_EQ(TestPageRuler(100, 72, 100)[1].length, 2);
}

TEST(PreviewFitTest, ThePageFitsTheWindowWithItsShapeKept)
{
    struct Row {
        wxSize client;
        wxSize page;
        wxRect expected;
    };
    // A 3000 x 2000 page in 800 x 600 scales by 800 / 3000, which gives a height of 533 centred at
    // y (600 - 533) / 2 = 33. A 2000 x 3000 page scales by 0.2, which gives a width of 400 at x
    // 200. A 1 x 100000 page rounds to a width of 0 and so to an empty rect, as do a zero page and
    // a zero window.
    const Row rows[] = {
        {{800, 600}, {3000, 2000}, {0, 33, 800, 533}},
        {{800, 600}, {2000, 3000}, {200, 0, 400, 600}},
        {{800, 600}, {1 << 20, 1 << 20}, {100, 0, 600, 600}},
        {{800, 600}, {1, 100000}, {0, 0, 0, 0}},
        {{800, 600}, {0, 3000}, {0, 0, 0, 0}},
        {{0, 600}, {3000, 2000}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        const wxRect fit = FitPageInPreview(row.client, row.page);
        if (row.expected.IsEmpty())
            EXPECT_TRUE(fit.IsEmpty()) << row.page.x << "x" << row.page.y;
        else
            EXPECT_EQ(fit, row.expected) << row.page.x << "x" << row.page.y;
    }
}

// The tolerance absorbs small changes made by the bitmap's colour depth and by drawing.
bool Is(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 8)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

// Dark means all three channels are below half, so frame lines, centre lines and ticks pass
// whatever their exact shade.
bool Dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

TEST(TestPageDrawTest, BoxesRulersAndTurnedBoxesOnAFakePage)
{
    CustomLayoutSlots slots;
    slots[0] = Slot(1, 100, 100, 600, 400);
    // The slot is 300 wide and its height is derived as 200, so the box spans x 100 to 400 and y
    // 700 to 900. That makes (420, 880) white.
    slots[1] = Slot(7, 100, 700, 300, 0);         // photo 7: photo 1's colour, 300 x 200
    slots[2] = Slot(2, 1400, 2000, 300, 200, 900);  // turned a quarter: 200 x 300 from (1400, 2000)
    slots[3] = Slot(14, 1400, 2600, 0, 200);      // photo 14 wraps to photo 2's colour
    slots[4] = Slot(0, 300, 3000, 400, 400);      // no photo: not drawn
    // The bitmap is the full page at pixel size. It is turned into an image so its pixels can be
    // read.
    const wxBitmap bitmap = DrawTestPage(slots, Page(2400, 3600));
    ASSERT_TRUE(bitmap.IsOk());
    ASSERT_EQ(bitmap.GetSize(), wxSize(2400, 3600));
    const wxImage page = bitmap.ConvertToImage();

    EXPECT_TRUE(Is(page, 150, 150, TestPageColour(1)));
    EXPECT_TRUE(Is(page, 650, 480, TestPageColour(1)));
    EXPECT_TRUE(Is(page, 120, 720, TestPageColour(7)));
    EXPECT_TRUE(Is(page, 380, 880, TestPageColour(7)));
    EXPECT_TRUE(Is(page, 420, 880, *wxWHITE));
    EXPECT_TRUE(Is(page, 1420, 2620, TestPageColour(2)));
    // Slot 4 has no photo, so its area stays white.
    EXPECT_TRUE(Is(page, 500, 3200, *wxWHITE));
    // The turned box covers 200 x 300 from its slot's corner, not 300 x 200.
    EXPECT_TRUE(Is(page, 1420, 2020, TestPageColour(2), 20));
    EXPECT_TRUE(Is(page, 1580, 2280, TestPageColour(2), 20));
    // (1650, 2100) would fall inside a 300 x 200 box but not inside the 200 x 300 one.
    EXPECT_TRUE(Is(page, 1650, 2100, *wxWHITE));
    EXPECT_TRUE(Is(page, 1500, 2340, *wxWHITE));
    // The frame and the centre lines.
    EXPECT_TRUE(Dark(page, 0, 1000));
    EXPECT_TRUE(Dark(page, 1200, 300));
    EXPECT_TRUE(Dark(page, 300, 1800));
    // Down the middle: ticks of 11, 22 and 33 pixels to the right of the line.
    EXPECT_TRUE(Dark(page, 1209, 10));
    EXPECT_FALSE(Dark(page, 1214, 10));
    EXPECT_TRUE(Dark(page, 1220, 50));
    EXPECT_FALSE(Dark(page, 1225, 50));
    EXPECT_TRUE(Dark(page, 1231, 300));
    // Across the middle: ticks upwards from the line.
    EXPECT_TRUE(Dark(page, 310, 1791));
    EXPECT_FALSE(Dark(page, 310, 1786));
}

TEST(TestPageDrawTest, APageThatCannotBeMadeIsNoBitmap)
{
    // Neither a width of 0 nor a height of 1 << 20 yields a bitmap, so IsOk reports false.
    EXPECT_FALSE(DrawTestPage(CustomLayoutSlots(), Page(0, 3600)).IsOk());
    EXPECT_FALSE(DrawTestPage(CustomLayoutSlots(), Page(2400, 1 << 20)).IsOk());
}

// The fixture gives each preview a parent frame, which TearDown destroys.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "editor"); }
    void TearDown() override { frame->Destroy(); }

    wxImage Draw(CPrintLayoutPreview& preview, const wxSize& client)
    {
        // The bitmap is cleared to magenta, so any area the preview does not paint keeps that
        // colour. The inner scope releases the memory DC before the bitmap is read.
        wxBitmap bitmap(client);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            preview.DrawPreview(dc, client);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame = nullptr;
};

TEST_F(PreviewTest, ThePageIsScaledIntoTheWindowAndNothingBesideIt)
{
    wxImage pageImage(3000, 2000);
    pageImage.SetRGB(wxRect(0, 0, 3000, 2000), 30, 120, 200);
    const wxBitmap page(pageImage);
    CPrintLayoutPreview preview(frame, 10249, "Print Layout Preview", wxDefaultPosition, wxSize(801, 700),
                                wxCAPTION | wxRESIZE_BORDER);
    // The preview holds only a pointer, so the page bitmap must outlive the drawing.
    preview.m_pageBitmap = &page;
    const wxImage drawn = Draw(preview, wxSize(800, 600));
    // As in the fit test, the page fills y 33 to 565 of the 800 x 600 window. Above and below that
    // it stays exactly magenta, with a tolerance of 0.
    EXPECT_TRUE(Is(drawn, 400, 300, wxColour(30, 120, 200)));
    EXPECT_TRUE(Is(drawn, 0, 33, wxColour(30, 120, 200)));
    EXPECT_TRUE(Is(drawn, 799, 565, wxColour(30, 120, 200)));
    EXPECT_TRUE(Is(drawn, 400, 20, wxColour(255, 0, 255), 0));
    EXPECT_TRUE(Is(drawn, 400, 580, wxColour(255, 0, 255), 0));
}

TEST_F(PreviewTest, WithoutAPageOneRectangleCoversTheWindow)
{
    CPrintLayoutPreview preview(frame, 10249, "Print Layout Preview", wxDefaultPosition, wxSize(801, 700),
                                wxCAPTION | wxRESIZE_BORDER);
    const wxImage drawn = Draw(preview, wxSize(200, 100));
    // Without a page the window is white inside with a dark edge at x 0.
    EXPECT_TRUE(Is(drawn, 100, 50, *wxWHITE));
    EXPECT_TRUE(Dark(drawn, 0, 50));
}

// Every modal dialog goes through hook. With no answer set it is cancelled at once, so no test
// waits on a dialog. g_printData points at this fixture's A6 data during each test.
class TestImageTest : public PreviewTest {
protected:
    class Hook : public wxModalDialogHook {
    public:
        std::function<int(wxDialog*)> answer;

    protected:
        int Enter(wxDialog* dialog) override { return answer ? answer(dialog) : wxID_CANCEL; }
        void Exit(wxDialog* /*dialog*/) override {}
    };

    void SetUp() override
    {
        PreviewTest::SetUp();
        hook.Register();
        data.SetPaperId(wxPAPER_A6);
        g_printData = &data;
    }

    void TearDown() override
    {
        // The global is cleared before data is destroyed, and the hook is unregistered before the
        // frame goes.
        g_printData = nullptr;
        hook.Unregister();
        PreviewTest::TearDown();
    }

    // Prints the test page from `editor` as its button does, then lets the
    // print end and its end reach the GUI thread.
    static void PrintAndWait(wxWindow* editor, const CustomLayoutSlots& slots)
    {
        // true prints the page; false shows the preview instead. The wait is bounded at 60000 ms.
        ShowOrPrintTestPage(editor, slots, true);
        ASSERT_TRUE(g_pagePrintQueue.WaitIdle(60000));
        // The end is queued before the worker goes idle.
        wxTheApp->ProcessPendingEvents();
    }

    Hook hook;
    // Records each job sent to it. The tests read printer.jobs to see what was printed.
    RecordingPrintBackend printer;
    wxPrintData data;
};

// Answers every job as the script says, and notes the thread it ran on.
class ScriptedPrinter : public PagePrintBackend {
public:
    // Installs itself as the backend as soon as it is built. Jobs made after that reach it.
    explicit ScriptedPrinter(bool taken, const wxString& say) : m_taken(taken), m_say(say)
    {
        SetPagePrintBackend(this);
    }
    ~ScriptedPrinter() override
    {
        // Waiting until the queue is idle before uninstalling keeps the worker from calling into
        // this object after it is gone.
        g_pagePrintQueue.WaitIdle(60000);
        SetPagePrintBackend(nullptr);
    }
    PagePrintResult PrintPages(wxImage& page, const PagePrintJob& /*job*/, const JobPrinter& /*printer*/,
                               const std::atomic<bool>& /*cancelled*/, wxString& error) override
    {
        // PrintPages runs on the worker, so these counters are atomic. size is read only after
        // WaitIdle.
        onGuiThread = wxIsMainThread();
        size = page.GetSize();
        ++jobs;
        error = m_say;
        // A job not taken fails. A taken job with a message is Waiting, and one with no message is
        // Printed.
        if (!m_taken)
            return PagePrintResult::Failed;
        return m_say.empty() ? PagePrintResult::Printed : PagePrintResult::Waiting;
    }
    wxString PaperProblem(const PagePrintJob& /*job*/, const JobPrinter& /*printer*/) override { return lacks; }
    std::atomic<int> jobs{0};
    std::atomic<bool> onGuiThread{false};
    wxSize size;
    // What the printer is said to lack (set before the page is sent).
    wxString lacks;

private:
    bool m_taken;
    wxString m_say;
};

TEST_F(TestImageTest, PrintSendsOnePageOfThePapersSize)
{
    CustomLayoutSlots slots;
    slots[0] = Slot(1, 100, 100, 600, 400);
    PrintAndWait(frame, slots);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].copies, 1);
    // A6 is 105 x 148 mm. At 300 pixels per inch that gives 1240 x 1748.
    EXPECT_EQ(printer.jobs[0].page.GetSize(), wxSize(1240, 1748));  // A6 at 300 pixels per inch
    EXPECT_TRUE(Is(printer.jobs[0].page, 300, 300, TestPageColour(1)));
}

// The page is made and sent on the print worker, as the booth's pages are,
// so the editor keeps answering however large the paper.
TEST_F(TestImageTest, ThePageIsMadeAndSentOnThePrintWorker)
{
    // Built after the fixture's recorder, so it is the backend that gets this job.
    ScriptedPrinter scripted(true, wxString());
    PrintAndWait(frame, CustomLayoutSlots());
    EXPECT_EQ(scripted.jobs, 1);
    EXPECT_FALSE(scripted.onGuiThread);
    EXPECT_EQ(scripted.size, wxSize(1240, 1748));
}

// A print that fails, or that the print system keeps in a stopped queue, is
// said in a box over the editor, as the booth says it; over the main window
// when the editor has closed before the print's end came back. A print that
// went says nothing.
TEST_F(TestImageTest, AFailedOrWaitingPrintIsSaidOverTheEditor)
{
    struct Row {
        const char* name;
        bool taken;
        const char* say;
        bool editorClosed;
        int icon;  // 0: no box
    };
    const Row rows[] = {
        {"failed", false, "Printing to \"Desk\" failed.", false, wxICON_ERROR},
        {"stopped queue", true, "The printer \"Desk\" is stopped: the page waits in its queue.", false,
         wxICON_INFORMATION},
        {"stopped queue, editor closed", true, "The printer \"Desk\" is stopped: the page waits in its queue.",
         true, wxICON_INFORMATION},
        {"printed", true, "", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedPrinter scripted(row.taken, row.say);
        int boxes = 0;
        wxString shown;
        wxWindow* over = nullptr;
        long style = 0;
        // This records every message box the print's end shows and answers OK.
        hook.answer = [&](wxDialog* dialog) {
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
                ++boxes;
                shown = box->GetMessage();
                style = box->GetMessageDialogStyle();
                over = dialog->GetParent();
            }
            return int(wxID_OK);
        };
        // A box takes only a shown window as its parent.
        frame->Show();
        // The editor is a shown child of frame, which stands in here as the main window.
        auto* editor = new wxFrame(frame, wxID_ANY, "Photobooth Custom Layout");
        editor->Show();
        ShowOrPrintTestPage(editor, CustomLayoutSlots(), true);
        ASSERT_TRUE(g_pagePrintQueue.WaitIdle(60000));
        // The editor is closed after the worker is idle but before pending events run. The print's
        // end then arrives with no editor.
        if (row.editorClosed) {
            delete editor;
            editor = nullptr;
        }
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(scripted.jobs, 1);
        if (row.icon == 0) {
            EXPECT_EQ(boxes, 0);
        } else {
            EXPECT_EQ(boxes, 1);
            EXPECT_EQ(shown, row.say);
            EXPECT_EQ(style & (wxICON_ERROR | wxICON_INFORMATION), row.icon);
            if (editor)
                EXPECT_EQ(over, editor);
            else
                EXPECT_EQ(over, wxTheApp->GetTopWindow());
        }
        delete editor;
    }
    hook.answer = nullptr;
}

// A paper the printer lacks is said in a box over the editor and on stderr
// as the test page goes out on another one, once per printer and paper.
TEST_F(TestImageTest, APaperThePrinterLacksIsSaidOverTheEditorOnce)
{
    const wxString lacks = "The printer \"Desk\" has no A5 paper: pages print on its default paper instead. "
                           "Choose one of its papers in Page Setup.";
    // Clears the notices already given, so the once-per-printer-and-paper rule starts fresh in
    // this test.
    ForgetPaperNotices();
    std::vector<wxString> shown;
    long style = 0;
    wxWindow* over = nullptr;
    hook.answer = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            shown.push_back(box->GetMessage());
            style = box->GetMessageDialogStyle();
            over = dialog->GetParent();
        }
        return int(wxID_OK);
    };
    frame->Show();
    auto* editor = new wxFrame(frame, wxID_ANY, "Photobooth Custom Layout");
    editor->Show();
    testing::internal::CaptureStderr();
    // Two prints go to fresh printers that report the same missing paper. Only the first should
    // speak.
    for (int page = 0; page < 2; ++page) {
        ScriptedPrinter scripted(true, wxString());
        scripted.lacks = lacks;
        ShowOrPrintTestPage(editor, CustomLayoutSlots(), true);
        ASSERT_TRUE(g_pagePrintQueue.WaitIdle(60000));
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(scripted.jobs, 1);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string line = ("Calvexa: " + lacks).utf8_string();
    ASSERT_NE(std::string::npos, printed.find(line)) << printed;
    // Searching again past the first match proves the line went to stderr once. The line is the
    // lack's text after the program's prefix.
    EXPECT_EQ(std::string::npos, printed.find(line, printed.find(line) + 1)) << printed;
    EXPECT_EQ(shown, std::vector<wxString>({lacks}));
    // The icon is a warning, not an error or information.
    EXPECT_EQ(style & (wxICON_WARNING | wxICON_ERROR | wxICON_INFORMATION), wxICON_WARNING);
    EXPECT_EQ(over, editor);
    delete editor;
    hook.answer = nullptr;
}

TEST_F(TestImageTest, PreviewShowsThePageInItsWindow)
{
    wxSize shownPage;
    wxString title;
    hook.answer = [&](wxDialog* dialog) {
        if (auto* preview = dynamic_cast<CPrintLayoutPreview*>(dialog)) {
            title = preview->GetTitle();
            if (preview->m_pageBitmap)
                shownPage = preview->m_pageBitmap->GetSize();
        }
        return int(wxID_CANCEL);
    };
    // false opens the preview as a modal dialog. The hook cancels it after reading what it shows.
    ShowOrPrintTestPage(frame, CustomLayoutSlots(), false);
    EXPECT_EQ(title, "Print Layout Preview");
    EXPECT_EQ(shownPage, wxSize(1240, 1748));
    // A preview sends nothing to the printer.
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(TestImageTest, TheEditorsButtonPrintsTheValuesInItsFields)
{
    CPhotoboothCustomLayout editor;
    editor.m_numberOfPhotoboothImages = 4;
    editor.m_photoboothCustomLayoutSlots[0] = Slot(2, 200, 200, 600, 400);
    editor.Create(frame, ID_CPHOTOBOOTHCUSTOMLAYOUT, "Photobooth Custom Layout", wxDefaultPosition,
                  wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // InitDialog fills the fields from the slots. The button then reads its slots back from those
    // fields.
    editor.InitDialog();  // the fields show the slots, as when the editor opens
    wxCommandEvent click(wxEVT_BUTTON);
    editor.OnPrintTestButtonClick(click);
    ASSERT_TRUE(g_pagePrintQueue.WaitIdle(60000));
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(Is(printer.jobs[0].page, 300, 300, TestPageColour(2)));
    // The box spans x 200 to 800, so (900, 300) lies beyond it.
    EXPECT_TRUE(Is(printer.jobs[0].page, 900, 300, *wxWHITE));
}

// A print server that takes the connection and never answers holds neither
// the editor nor the print worker: the test page is said not printed, in a
// box over the editor, once the worker's bound has passed, whether the
// server fell silent before the paper's check or only at the job.
TEST_F(TestImageTest, APrintServerThatDoesNotAnswerIsSaidOverTheEditor)
{
    // Answers as long as it is not silent; silent, until the asker gives up.
    class SilentServer : public PagePrintBackend {
    public:
        explicit SilentServer(bool fromTheStart) : m_fromTheStart(fromTheStart) { SetPagePrintBackend(this); }
        ~SilentServer() override
        {
            g_pagePrintQueue.WaitIdle(60000);
            SetPagePrintBackend(nullptr);
        }
        JobPrinter LookUp(const PagePrintJob& /*job*/) override
        {
            // When silent from the start, the lookup's answer comes from an exchange that never
            // replies. No job then reaches PrintPages.
            JobPrinter printer;
            if (m_fromTheStart)
                printer.answered = Silence();
            return printer;
        }
        PagePrintResult PrintPages(wxImage& /*page*/, const PagePrintJob& /*job*/, const JobPrinter& /*printer*/,
                                   const std::atomic<bool>& /*cancelled*/, wxString& error) override
        {
            ++jobs;
            // Stays silent until the asker gives up, then reports the page as not printed.
            Silence();
            error = PageNotPrintedText();
            return PagePrintResult::Unanswered;
        }
        std::atomic<int> jobs{0};

    private:
        static bool Silence()
        {
            // Runs the exchange with the default wait. The exchange sleeps in 10 ms steps until
            // the asker gives up.
            return AskPrintServer(DefaultPrintServerWait(), [](PrintServerExchange& exchange) {
                while (!exchange.GivenUp())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            });
        }
        bool m_fromTheStart;
    };

    // The first wait keeps its current value and the second is set to 500 ms, which shortens each
    // silent exchange.
    const ScopedPrintServerWaits waits({CurrentPrintServerWaits().windowMs, 500});
    for (const bool fromTheStart : {true, false}) {
        SCOPED_TRACE(fromTheStart ? "silent from the start" : "silent at the job");
        SilentServer server(fromTheStart);
        std::vector<wxString> shown;
        long style = 0;
        wxWindow* over = nullptr;
        hook.answer = [&](wxDialog* dialog) {
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
                shown.push_back(box->GetMessage());
                style = box->GetMessageDialogStyle();
                over = dialog->GetParent();
            }
            return int(wxID_OK);
        };
        frame->Show();
        auto* editor = new wxFrame(frame, wxID_ANY, "Photobooth Custom Layout");
        editor->Show();
        ShowOrPrintTestPage(editor, CustomLayoutSlots(), true);
        ASSERT_TRUE(g_pagePrintQueue.WaitIdle(60000));
        wxTheApp->ProcessPendingEvents();
        // Silent from the start, the job never reaches PrintPages. Silent only at the job, it
        // reaches PrintPages once.
        EXPECT_EQ(server.jobs, fromTheStart ? 0 : 1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "The print server did not answer within 1 s: the page was not printed.");
        EXPECT_EQ(style & (wxICON_ERROR | wxICON_INFORMATION), wxICON_ERROR);
        EXPECT_EQ(over, editor);
        delete editor;
    }
    hook.answer = nullptr;
    // Waits for every abandoned exchange to end, so none outlives the test.
    EXPECT_TRUE(WaitForPrintServerExchanges(60000));
}

}  // namespace
