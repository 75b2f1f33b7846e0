// "Printer Setup..." and "Page Setup..." on the shared print data, with the
// print system's printers and the toolkit's dialogs answered by tests.
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "common/scoped_print_server.h"
#include "printing/printer_destinations.h"
#include "common/page_setup_paper.h"
#include "common/print_questions.h"
#include "common/recording_print_backend.h"
#include "common/temp_folder.h"
#include "common/list_rows.h"
#include "common/toolkit_criticals.h"
#include "layouts/page_geometry.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace {

class DialogHook : public wxModalDialogHook {
public:
    std::function<int(wxDialog*)> answer;
    std::vector<wxString> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        seen.push_back(dialog->GetClassInfo()->GetClassName());
        return answer ? answer(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class PrintSetupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Once per program: derived fixtures run this again.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        hook.Register();
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        // These tests are about the dialogs, not the waits: beside a second
        // full test run on two cores a window's question missed its 2 s. The
        // tests of the waits set their own.
        waitsBefore = CurrentPrintServerWaits();
        SetPrintServerWaits({15000, 30000});
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        simwindow::Settle(200);
        ASSERT_NE(g_printData, nullptr);
        SetPrinterDestinationLister([this] { return printers; });
    }

    void TearDown() override
    {
        SetPrinterDestinationLister(PrinterDestinationLister());
        simwindow::Close(frame);
        hook.Unregister();
        SetPrintServerWaits(waitsBefore);
    }

    PrintServerWaits waitsBefore;

    void PrinterSetup()
    {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PRINT_SETUP);
        frame->OnPrintSetupMenuClick(event);
        printquestions::Settle();
    }

    void PageSetup()
    {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PAGE_SETUP);
        frame->OnPageSetupMenuClick(event);
        printquestions::Settle();
    }

    DialogHook hook;
    CalvexaWin* frame = nullptr;
    std::vector<PrinterDestination> printers;
};

TEST_F(PrintSetupTest, ThePrinterChoiceStartsAtTheChosenOrDefaultPrinter)
{
    const std::vector<PrinterDestination> list = {{"Desk", false}, {"Photo", true}, {"Office", false}};
    struct Row {
        const char* current;
        int expected;
    };
    const Row rows[] = {{"", 1}, {"Office", 2}, {"Gone", 1}, {"Desk", 0}};
    for (const Row& row : rows)
        EXPECT_EQ(InitialPrinterChoice(list, row.current), row.expected) << row.current;
    EXPECT_EQ(InitialPrinterChoice({}, "Desk"), -1);
    EXPECT_EQ(InitialPrinterChoice({{"A", false}, {"B", false}}, ""), 0);
}

TEST_F(PrintSetupTest, JobsGoOnlyToTheChosenPrinter)
{
    const std::vector<PrinterDestination> list = {{"Desk", false}, {"Photo", true}};
    EXPECT_EQ(ResolvePrinter(list, "Desk"), "Desk");
    EXPECT_EQ(ResolvePrinter(list, ""), "Photo");
    EXPECT_EQ(ResolvePrinter(list, "Gone"), "");
    EXPECT_EQ(ResolvePrinter({{"Only", false}}, ""), "Only");
    EXPECT_EQ(ResolvePrinter({{"A", false}, {"B", false}}, ""), "");
    EXPECT_EQ(ResolvePrinter({}, ""), "");
}

// A list that marks no default (a user's lpoptions "Dest" line) takes the
// server's default, so that jobs without a printer go where lp's go.
TEST_F(PrintSetupTest, AListWithoutADefaultTakesTheServersDefault)
{
    struct Row {
        std::vector<PrinterDestination> list;
        const char* serverDefault;
        const char* resolved;  // a job without a printer
    };
    const Row rows[] = {
        {{{"Desk", false}, {"Photo", false}}, "Photo", "Photo"},
        {{{"Desk", true}, {"Photo", false}}, "Photo", "Desk"},
        {{{"Desk", false}, {"Photo", false}}, "Gone", ""},
        {{{"Desk", false}, {"Photo", false}}, "", ""},
    };
    for (const Row& row : rows) {
        std::vector<PrinterDestination> list = row.list;
        MarkServerDefault(list, row.serverDefault);
        EXPECT_EQ(ResolvePrinter(list, ""), row.resolved) << row.serverDefault;
    }
}

// Page Setup opens on the printer the booth prints on, so that the toolkit
// offers that printer's papers rather than a list of its own for any
// printer, and on the booth's paper and orientation (the paper also in whole
// millimetres, the page-setup data's unit). Apply with nothing changed hands
// the same paper back in the toolkit's own form, under a name of its own or
// as a custom size cut down to whole tenths of a millimetre, and the booth
// keeps its paper. Print data that follows the print system's default goes
// on following it.
TEST_F(PrintSetupTest, PageSetupOpensOnTheBoothsPrinter)
{
    printers = {{"Desk", false}, {"Photo", true}};
    const wxSize k5x7(1270, 1778);
    struct Row {
        const char* what;
        const char* chosen;     // in Printer Setup; "" for the default
        const char* formatFor;  // what the dialog leaves; null: as it opened
        const char* opensOn;
        const char* stored;
        wxPaperSize id;  // the booth's paper
        wxSize tenthsMM;
        wxPrintOrientation orientation;
        wxSize givenMM;            // the paper the dialog is given, in millimetres
        // The paper Apply hands back: the print system's name for it, else
        // the custom size the toolkit makes of a printer's own paper.
        const char* handedBack;
        wxSize handedBackTenthsMM;
        wxPrintOrientation turnTo; // the orientation Apply hands back
        int widthPx, heightPx;     // the next page
    };
    const Row rows[] = {
        {"5 x 7 in on the default printer", "", nullptr, "Photo", "", wxPAPER_NONE, k5x7, wxPORTRAIT, {127, 178},
         "na_5x7", {}, wxPORTRAIT, 1500, 2100},
        {"A5 on a chosen printer", "Desk", nullptr, "Desk", "Desk", wxPAPER_A5, {0, 0}, wxPORTRAIT, {148, 210},
         "iso_a5", {}, wxPORTRAIT, 1748, 2480},
        {"5 x 7 in landscape, formatted for another printer", "", "Desk", "Photo", "Desk", wxPAPER_NONE, k5x7,
         wxLANDSCAPE, {127, 178}, "na_5x7", {}, wxLANDSCAPE, 2100, 1500},
        {"5 x 7 in turned to landscape", "", nullptr, "Photo", "", wxPAPER_NONE, k5x7, wxPORTRAIT, {127, 178},
         "na_5x7", {}, wxLANDSCAPE, 2100, 1500},
        {"4 x 6 in", "", nullptr, "Photo", "", wxPAPER_NONE, {1016, 1524}, wxPORTRAIT, {102, 152},
         "na_index-4x6", {}, wxPORTRAIT, 1200, 1800},
        {"A5 handed back as a printer's custom size in points", "", nullptr, "Photo", "", wxPAPER_A5, {0, 0},
         wxPORTRAIT, {148, 210}, nullptr, {1481, 2099}, wxPORTRAIT, 1748, 2480},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName(row.chosen);
        g_printData->SetPaperId(row.id);
        g_printData->SetPaperSize(row.tenthsMM);
        g_printData->SetOrientation(row.orientation);
        wxString opened;
        wxPrintData given;
        wxSize givenMM;
        hook.answer = [&](wxDialog* dialog) {
            auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return int(wxID_CANCEL);
            wxPageSetupDialogData& data = setup->GetPageSetupDialogData();
            given = data.GetPrintData();
            givenMM = data.GetPaperSize();
            opened = given.GetPrinterName();
            EXPECT_TRUE(pagesetup::ChoosePaper(data, row.handedBack ? row.handedBack : "iso_a5", row.turnTo));
            if (!row.handedBack) {
                data.GetPrintData().SetPaperId(wxPAPER_NONE);
                data.GetPrintData().SetPaperSize(row.handedBackTenthsMM);
            }
            if (row.formatFor)
                data.GetPrintData().SetPrinterName(row.formatFor);
            return int(wxID_OK);
        };
        PageSetup();
        EXPECT_EQ(opened, row.opensOn);
        EXPECT_EQ(given.GetPaperId(), row.id);
        EXPECT_EQ(given.GetPaperSize(), row.tenthsMM);
        EXPECT_EQ(given.GetOrientation(), row.orientation);
        EXPECT_EQ(givenMM, row.givenMM);
        EXPECT_EQ(g_printData->GetPrinterName(), row.stored);
        EXPECT_EQ(g_printData->GetPaperId(), row.id);
        if (row.id == wxPAPER_NONE) {
            EXPECT_EQ(g_printData->GetPaperSize(), row.tenthsMM);
        }
        EXPECT_EQ(g_printData->GetOrientation(), row.turnTo);
        const PageGeometry page = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(page.widthPx, row.widthPx);
        EXPECT_EQ(page.heightPx, row.heightPx);
        // The next Page Setup is given the paper kept, whatever the dialog
        // left in its own data.
        EXPECT_EQ(g_pageSetupData->GetPaperSize(), row.givenMM);
    }
}

// A printer the print system no longer has is said before Page Setup opens
// on "Any Printer" (what the toolkit's dialog shows for a printer it cannot
// find); the booth's printer stays unless another is chosen in the dialog,
// and only what was changed there changes.
TEST_F(PrintSetupTest, PageSetupOnAPrinterThatIsGoneSaysSoAndKeepsIt)
{
    printers = {{"Desk", false}, {"Photo", true}};
    const wxString said = "The printer \"Gone\" is not available: Page Setup shows the papers of any printer. "
                          "Choose a printer with Printer Setup.";
    struct Row {
        const char* what;
        int button;
        const char* formatFor;  // the printer the dialog leaves
        wxPrintOrientation turnTo;
        const char* stored;
        wxPrintOrientation orientation;
    };
    const Row rows[] = {
        {"applied with nothing changed", wxID_OK, "", wxPORTRAIT, "Gone", wxPORTRAIT},
        {"turned and cancelled", wxID_CANCEL, "", wxLANDSCAPE, "Gone", wxPORTRAIT},
        {"turned", wxID_OK, "", wxLANDSCAPE, "Gone", wxLANDSCAPE},
        {"another printer chosen", wxID_OK, "Desk", wxPORTRAIT, "Desk", wxPORTRAIT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName("Gone");
        g_printData->SetPaperId(wxPAPER_A5);
        g_printData->SetOrientation(wxPORTRAIT);
        std::vector<wxString> boxes;
        wxString opened = "not opened";
        hook.answer = [&](wxDialog* dialog) {
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
                boxes.push_back(box->GetMessage());
                return int(wxID_OK);
            }
            auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return int(wxID_CANCEL);
            wxPrintData& data = setup->GetPageSetupDialogData().GetPrintData();
            opened = data.GetPrinterName();
            data.SetPrinterName(row.formatFor);
            data.SetOrientation(row.turnTo);
            return row.button;
        };
        PageSetup();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], said);
        // "Any Printer".
        EXPECT_TRUE(opened.empty()) << opened;
        EXPECT_EQ(g_printData->GetPrinterName(), row.stored);
        EXPECT_EQ(g_printData->GetOrientation(), row.orientation);
        EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_A5);
    }
}

// A paper the chosen printer lacks is said as soon as Page Setup or Printer
// Setup chooses it, on the status line and stderr, once per printer and
// paper; a cancelled dialog says nothing.
TEST_F(PrintSetupTest, APaperThePrinterLacksIsSaidWhenItIsChosen)
{
    printers = {{"Desk", false}, {"Photo", true}};
    RecordingPrintBackend backend;
    backend.paperProblem = "The printer \"Photo\" has no A5 paper: pages print on its default paper instead. "
                           "Choose one of its papers in Page Setup.";
    ForgetPaperNotices();
    struct Row {
        const char* what;
        bool pageSetup;  // else Printer Setup
        int answer;
        bool said;
    };
    const Row rows[] = {
        {"Page Setup cancelled", true, wxID_CANCEL, false},
        {"Page Setup", true, wxID_OK, true},
        {"Page Setup again", true, wxID_OK, false},
        {"Printer Setup, said already", false, wxID_OK, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame->m_statusBar->SetStatusText(wxString(), 0);
        hook.answer = [&row](wxDialog*) { return row.answer; };
        testing::internal::CaptureStderr();
        if (row.pageSetup)
            PageSetup();
        else
            PrinterSetup();
        const std::string err = testing::internal::GetCapturedStderr();
        const wxString status = frame->m_statusBar->GetStatusText(0);
        EXPECT_EQ(status, row.said ? backend.paperProblem : wxString());
        EXPECT_EQ(err.find("has no A5 paper") != std::string::npos, row.said) << err;
    }
    ForgetPaperNotices();
    hook.answer = [](wxDialog*) { return int(wxID_OK); };
    testing::internal::CaptureStderr();
    PrinterSetup();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), backend.paperProblem);
}

TEST_F(PrintSetupTest, TheChosenPrinterIsStoredAndCancelKeepsTheOldOne)
{
    printers = {{"Desk", false}, {"Photo", true}};
    g_printData->SetPrinterName("Desk");
    int offered = -1;
    hook.answer = [&](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        EXPECT_NE(choice, nullptr);
        if (!choice)
            return int(wxID_CANCEL);
        offered = choice->GetSelection();
        choice->SetSelection(1);
        return int(wxID_OK);
    };
    PrinterSetup();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(g_printData->GetPrinterName(), "Photo");

    hook.answer = [](wxDialog* dialog) {
        if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog))
            choice->SetSelection(0);
        return int(wxID_CANCEL);
    };
    PrinterSetup();
    EXPECT_EQ(g_printData->GetPrinterName(), "Photo");
}

TEST_F(PrintSetupTest, WithoutPrintersTheOperatorIsToldAndNothingChanges)
{
    printers.clear();
    g_printData->SetPrinterName("Desk");
    bool told = false;
    hook.answer = [&](wxDialog* dialog) {
        told = dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr;
        return int(wxID_OK);
    };
    PrinterSetup();
    EXPECT_TRUE(told);
    EXPECT_EQ(g_printData->GetPrinterName(), "Desk");
}

TEST_F(PrintSetupTest, LandscapePaperMakesTheNextPageWiderThanTall)
{
    g_printData->SetPaperId(wxPAPER_A4);
    g_printData->SetOrientation(wxPORTRAIT);
    hook.answer = [](wxDialog* dialog) {
        auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return int(wxID_CANCEL);
        setup->GetPageSetupDialogData().GetPrintData().SetOrientation(wxLANDSCAPE);
        return int(wxID_OK);
    };
    PageSetup();
    EXPECT_EQ(g_printData->GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(g_pageSetupData->GetPrintData().GetOrientation(), wxLANDSCAPE);
    const PageGeometry page = PageGeometryForPrintData(g_printData);
    EXPECT_GT(page.widthPx, page.heightPx);
    EXPECT_EQ(page.widthPx, 3508);
}

TEST_F(PrintSetupTest, ACancelledPageSetupLeavesThePrintDataAsItWas)
{
    g_printData->SetPaperId(wxPAPER_LETTER);
    g_printData->SetOrientation(wxPORTRAIT);
    g_printData->SetPrinterName("Desk");
    hook.answer = [](wxDialog*) { return int(wxID_CANCEL); };
    PageSetup();
    EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(g_printData->GetOrientation(), wxPORTRAIT);
    EXPECT_EQ(g_printData->GetPrinterName(), "Desk");
}

// Photo papers the toolkit's own paper table lacks: the page is the paper's
// at 300 pixels per inch, never ten times larger on each side.
TEST_F(PrintSetupTest, APhotoPaperFromPageSetupGivesThePapersOwnPage)
{
    struct Case {
        const char* paper;
        wxPrintOrientation orientation;
        int widthPx, heightPx, widthMM, heightMM;
    };
    const Case cases[] = {
        {"na_index-4x6", wxPORTRAIT, 1200, 1800, 102, 152},
        {"na_5x7", wxPORTRAIT, 1500, 2100, 127, 178},
        {"na_govt-letter", wxPORTRAIT, 2400, 3000, 203, 254},
        {"na_index-4x6", wxLANDSCAPE, 1800, 1200, 152, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        hook.answer = [&c](wxDialog* dialog) {
            auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return int(wxID_CANCEL);
            EXPECT_TRUE(pagesetup::ChoosePaper(setup->GetPageSetupDialogData(), c.paper, c.orientation));
            return int(wxID_OK);
        };
        PageSetup();
        EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_NONE);
        const PageGeometry page = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(page.widthPx, c.widthPx);
        EXPECT_EQ(page.heightPx, c.heightPx);
        EXPECT_EQ(page.widthMM, c.widthMM);
        EXPECT_EQ(page.heightMM, c.heightMM);
        // The job asks the print system for the same paper in its own unit.
        const wxPrintData job = PrintDataForToolkitJob(*g_printData);
        EXPECT_NEAR(job.GetPaperSize().x, c.orientation == wxPORTRAIT ? c.widthMM : c.heightMM, 1);
        EXPECT_NEAR(job.GetPaperSize().y, c.orientation == wxPORTRAIT ? c.heightMM : c.widthMM, 1);
    }
}

// Printer Setup's list shows every printer whole, up to ten, and scrolls to
// the others, in a dialog that keeps to the display; it opens without a
// critical message of the toolkit's on stderr (a list lower than GTK lays
// its scroll bars out in before it is first on screen had one).
TEST_F(PrintSetupTest, PrinterSetupShowsItsPrintersWholeWithoutAToolkitCritical)
{
    ASSERT_TRUE(listrows::CanTell());
    struct Row {
        const char* what;
        int printers;
        int displayHeight;  // 0 for the display's own
        int whole;          // rows shown whole; 0 for fewer than ten, as the display holds
    };
    const Row rows[] = {
        {"one printer", 1, 0, 1},
        {"three printers", 3, 0, 3},
        {"ten printers", 10, 0, 10},
        {"eleven printers", 11, 0, 10},
        {"thirty printers", 30, 0, 10},
        {"thirty printers on a low display", 30, 300, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        printers.clear();
        for (int i = 0; i < row.printers; ++i)
            printers.push_back({wxString::Format("calvexa_tests_own_pdf_%02d", i), i == 0});
        struct DisplayArea {
            explicit DisplayArea(int height)
            {
                if (height)
                    g_dialogDisplayArea = [height](const wxWindow*) { return wxRect(0, 0, 1280, height); };
            }
            ~DisplayArea() { g_dialogDisplayArea = nullptr; }
        } display(row.displayHeight);
        listrows::Shown opened;
        listrows::Shown scrolled;
        wxRect dialogRect;
        wxRect area;
        bool found = false;
        hook.answer = [&](wxDialog* dialog) {
            wxListBox* list = nullptr;
            for (wxWindow* child : dialog->GetChildren())
                list = list ? list : dynamic_cast<wxListBox*>(child);
            found = list != nullptr;
            if (!list)
                return int(wxID_CANCEL);
            // The rows are read once the dialog has been painted: its list
            // has been laid out on screen then.
            auto painted = std::make_shared<bool>(false);
            dialog->Bind(wxEVT_PAINT, [painted](wxPaintEvent& paint) {
                *painted = true;
                paint.Skip();
            });
            const auto runUntil = [](const std::function<bool()>& done) {
                for (const auto deadline = StateWaitDeadline(); !done() && !StateWaitOver(deadline);) {
                    wxTheApp->Yield(true);
                    wxMilliSleep(5);
                }
            };
            dialog->CallAfter([&, dialog, list, painted, runUntil] {
                runUntil([&] { return *painted && listrows::ShownWhole(*list).onScreen; });
                opened = listrows::ShownWhole(*list);
                dialogRect = dialog->GetScreenRect();
                area = DialogDisplayArea(dialog);
                const int last = int(list->GetCount()) - 1;
                list->SetFirstItem(last);
                runUntil([&] { return listrows::ShownWhole(*list).last == last; });
                scrolled = listrows::ShownWhole(*list);
                dialog->EndModal(wxID_CANCEL);
            });
            return int(wxID_NONE);
        };
        const ToolkitCriticals gtk("Gtk");
        const ToolkitCriticals gdk("Gdk");
        ASSERT_TRUE(gtk.Watching() && gdk.Watching());
        PrinterSetup();
        ASSERT_TRUE(found);
        EXPECT_TRUE(gtk.Messages().empty()) << gtk.Messages().front();
        EXPECT_TRUE(gdk.Messages().empty()) << gdk.Messages().front();
        ASSERT_TRUE(opened.onScreen);
        EXPECT_EQ(opened.first, 0);
        if (row.whole) {
            EXPECT_EQ(opened.Count(), row.whole);
        } else {
            EXPECT_GE(opened.Count(), 1);
            EXPECT_LT(opened.Count(), 10);
        }
        EXPECT_EQ(scrolled.last, row.printers - 1);
        EXPECT_EQ(scrolled.Count(), opened.Count());
        EXPECT_LE(dialogRect.height, area.height);
        if (!row.displayHeight)
            EXPECT_TRUE(area.Contains(dialogRect)) << dialogRect.x << "," << dialogRect.y << " " << dialogRect.width
                                                   << "x" << dialogRect.height;
    }
}

}  // namespace

// A print server that does not answer holds neither Printer Setup nor Page
// Setup: each asks for the printers on a worker and returns at once, the
// window goes on answering, and once the bound has passed the operator is
// told that the server did not answer (nothing opens, nothing changes).
// Page Setup on a chosen printer asks too (is the printer still there, and
// which papers does it have?): unanswered, it does not call the printer gone,
// and says that it cannot read its papers instead of opening on a paper
// they may not have. When the server answers again, the command goes on as
// before.
TEST_F(PrintSetupTest, PrinterAndPageSetupLeaveTheWindowAnsweringWhileTheServerIsSilent)
{
    struct Lister {
        std::mutex mutex;
        std::condition_variable changed;
        bool silent = true;
        int waiting = 0;
    };
    auto server = std::make_shared<Lister>();
    const std::vector<PrinterDestination> list = {{"Desk", false}, {"Photo", true}};
    // Stands in for the print system's list: while silent it answers nothing
    // (as long as a test could take), then the printers.
    SetPrinterDestinationLister([server, list] {
        std::unique_lock<std::mutex> lock(server->mutex);
        ++server->waiting;
        server->changed.notify_all();
        server->changed.wait_for(lock, std::chrono::seconds(60), [&server] { return !server->silent; });
        --server->waiting;
        return list;
    });
    const ScopedPrintServerWaits waits({500, CurrentPrintServerWaits().workerMs});
    g_printData->SetPrinterName(wxString());
    const wxPrintData before = *g_printData;

    std::vector<wxString> boxes;
    std::vector<wxString> dialogs;
    wxString opened;  // the printer Page Setup last opened on
    hook.answer = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            boxes.push_back(box->GetMessage());
        else
            dialogs.push_back(dialog->GetClassInfo()->GetClassName());
        if (auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog))
            opened = setup->GetPageSetupDialogData().GetPrintData().GetPrinterName();
        return int(wxID_CANCEL);
    };
    struct Row {
        const char* what;
        int id;
        const char* told;
    };
    const Row rows[] = {
        {"Printer Setup", ID_MENU_PRINT_SETUP,
         "The print server did not answer within 1 s: its printers cannot be listed. Try again once it answers."},
        {"Page Setup", ID_MENU_PAGE_SETUP,
         "The print server did not answer within 1 s: Page Setup cannot find the default printer. Try again once "
         "it answers, or choose a printer with Printer Setup."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        boxes.clear();
        dialogs.clear();
        wxCommandEvent event(wxEVT_MENU, row.id);
        frame->ProcessWindowEvent(event);
        // The command has returned while the print server is still asked.
        {
            std::unique_lock<std::mutex> lock(server->mutex);
            EXPECT_TRUE(server->changed.wait_for(lock, std::chrono::seconds(60),
                                                 [&server] { return server->waiting > 0; }));
        }
        EXPECT_TRUE(boxes.empty());
        printquestions::Settle();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], row.told);
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(g_printData->GetPrinterName(), before.GetPrinterName());
        EXPECT_EQ(g_printData->GetPaperId(), before.GetPaperId());
    }

    {
        SCOPED_TRACE("Page Setup on a chosen printer");
        g_printData->SetPrinterName("Desk");
        boxes.clear();
        dialogs.clear();
        opened = "not opened";
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PAGE_SETUP);
        frame->ProcessWindowEvent(event);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(dialogs.empty());
        printquestions::Settle();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "The print server did not answer within 1 s: Page Setup cannot read the papers of the "
                            "printer \"Desk\". Try again once it answers.");
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(opened, "not opened");
        EXPECT_EQ(g_printData->GetPrinterName(), "Desk");
        g_printData->SetPrinterName(before.GetPrinterName());
    }

    // The server answers again: the lists come, and the dialogs open on them.
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        server->silent = false;
        server->changed.notify_all();
    }
    ASSERT_TRUE(WaitForPrintServerExchanges(60000));
    // A window's own time again: the half second above is about the silence.
    const ScopedPrintServerWaits answering({15000, CurrentPrintServerWaits().workerMs});
    boxes.clear();
    dialogs.clear();
    PrinterSetup();
    PageSetup();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialogs.size(), 2u);
}
