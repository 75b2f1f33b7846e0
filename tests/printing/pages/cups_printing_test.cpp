// Real printing: photobooth pages go through the print worker to the CUPS
// PDF printer of the tests' own CUPS server, and the PDF it writes is read
// back. Skipped where that server does not run
// (tools/cups_pdf.sh, started by ctest).
#include "common/cups_pdf.h"
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "printing/page_pdf.h"
#include "printing/page_printing.h"
#include "printing/page_setup_dialog.h"
#include "printing/page_setup_rules.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/printer_destinations.h"
#include "common/page_setup_paper.h"
#include "common/print_questions.h"
#include "common/print_server_proxy.h"
#include "common/rescued_pages.h"
#include "common/scoped_print_server.h"
#include "common/temp_folder.h"
#include "common/toolkit_criticals.h"
#include "common/toolkit_page_setup.h"
#include "layouts/page_geometry.h"
#include "layouts/test_page.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/confirm_printing_dlg.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/page_output.h"
#include "photobooth/print_problem.h"
#include "photobooth/print_slot.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/cmndata.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every dialog the toolkit runs; the confirmation screen answers
// Command+3 or X as `cancel` says.
class Dialogs : public wxModalDialogHook {
public:
    bool cancel = false;
    // Set while a page is handed over; boxes of the window's start-up are
    // not counted.
    bool watching = false;
    int printDialogsShown = 0;
    // The texts of the message boxes shown.
    std::vector<wxString> messages;
    // What each printer choice offered (it is cancelled).
    std::vector<wxArrayString> choices;

    // Runs first for each dialog, as it opens.
    std::function<void(wxDialog&)> opening;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (opening)
            opening(*dialog);
        if (dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
            wxArrayString offered;
            for (wxWindow* child : dialog->GetChildren())
                if (auto* list = dynamic_cast<wxListBox*>(child))
                    offered = list->GetStrings();
            choices.push_back(offered);
            return wxID_CANCEL;
        }
        if (auto* screen = dynamic_cast<CConfirmPrintingDlg*>(dialog)) {
            wxCommandEvent key(wxEVT_MENU, cancel ? 10251 : 10203);
            screen->ProcessWindowEvent(key);
            return screen->GetReturnCode();
        }
        if (auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog)) {
            // The toolkit passes its print dialog through here even when it
            // prints without showing it.
            if (print->GetShowDialog())
                ++printDialogsShown;
            return wxID_NONE;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            messages.push_back(box->GetMessage());
        if (watching)
            ADD_FAILURE() << "dialog shown: " << dialog->GetClassInfo()->GetClassName() << " "
                          << dialog->GetTitle();
        return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class CupsPrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Once per program: derived fixtures run this again.
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        const wxString missing = cupspdf::Missing(&out);
        if (!missing.empty())
            GTEST_SKIP() << missing.ToStdString();
        dialogs.Register();
        scratch = MakeTempFolder("calvexa-cups");
        booth = scratch + "/booth";
        wxFileName::Mkdir(booth);

        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        // These tests are about what is printed, not about the waits: on a
        // busy machine the server (its filters, Ghostscript beside other
        // tests) may take seconds to answer a window's question. The tests
        // of the waits set their own.
        waitsBefore = CurrentPrintServerWaits();
        SetPrintServerWaits({15000, 30000});
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_photoboothImageDir = booth;
        simwindow::Settle(200);
        // 4 x 6 inches, portrait, on the PDF printer.
        g_printData->SetPrinterName(cupspdf::PrinterName());
        ChoosePaper("na_index-4x6");
    }

    // The paper as Page Setup leaves it in the shared print data.
    static void ChoosePaper(const char* paper, wxPrintOrientation orientation = wxPORTRAIT)
    {
        wxPageSetupDialogData setup(*g_printData);
        ASSERT_TRUE(pagesetup::ChoosePaper(setup, paper, orientation));
        *g_printData = setup.GetPrintData();
    }

    void TearDown() override
    {
        SetPageSetupTester(PageSetupTester());
        SetPageSetupWithoutGtkCalls(false);
        if (frame) {
            g_photoboothPrintSlot.Take();
            if (window) {
                delete window;
                frame->m_fullScreenDlg = nullptr;
                frame->m_fullScreen = false;
                simwindow::Settle(200);
            }
            simwindow::Close(frame);
            dialogs.Unregister();
        }
        if (!scratch.empty())
            wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
        SetPrintServerWaits(waitsBefore);
    }

    void OpenBooth()
    {
        window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                    wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
        window->Hide();
        frame->m_fullScreen = true;
        frame->m_fullScreenDlg = window;
        window->m_photobooth = true;
        frame->m_photoboothConfirmPrinting = true;
    }

    // A 4 x 6 inch page at 300 pixels per inch in four colours.
    static wxImage Page()
    {
        wxImage page(1200, 1800);
        page.SetRGB(wxRect(0, 0, 1200, 1800), 255, 255, 255);
        page.SetRGB(wxRect(0, 0, 600, 900), 200, 30, 30);
        page.SetRGB(wxRect(600, 900, 600, 900), 30, 60, 200);
        page.SetRGB(wxRect(100, 1300, 300, 300), 40, 160, 60);
        return page;
    }

    // One tick's hand-off of the page, then the wait until the print system
    // has it and its end has reached the window. The page's file name, and
    // so its job's title and PDF, is new each time.
    void HandOver(const wxString& copyPath, const wxImage& image = Page())
    {
        StartHandOver(copyPath, image);
        ASSERT_TRUE(g_pagePrintQueue.WaitIdle(120000));
        simwindow::Settle(50);
        dialogs.watching = false;
    }

    // The tick's hand-off alone: the page is then on its way.
    void StartHandOver(const wxString& copyPath, const wxImage& image)
    {
        // A booth's page takes a name no file has, and its copy replaces
        // none: these pages use one path again and again.
        if (!copyPath.empty() && wxFileExists(copyPath))
            wxRemoveFile(copyPath);
        static int pages = 0;
        auto page = std::make_unique<PrintedPage>();
        page->page = image;
        page->copyPath = copyPath;
        page->fileName = wxString::Format("20261213_1200%02d.jpg", ++pages);
        fileName = page->fileName;
        g_photoboothPrintSlot.Publish(std::move(page));
        dialogs.watching = true;
        frame->TimerPrintHandOff();
    }

    // The PDF of the printer's newest job, once that job has ended.
    wxString NewestPdf(const std::map<wxString, std::pair<wxULongLong, time_t>>& before,
                       const char* printer = cupspdf::PrinterName())
    {
        std::string why;
        const wxString pdf = cupspdf::WaitForPdf(out, before, cupspdf::NewestJobId(printer), &why);
        EXPECT_FALSE(pdf.empty()) << why << " (PDFs in " << out << ")";
        return pdf;
    }

    // What the program sent as job `job`, before the queue's filters made
    // anything of it: the paper by the PPD's name ("" for none) and as
    // "media", portrait orientation (the page already lies on the paper as
    // it is to come out), and one page of the paper's own size, portrait,
    // whose top-left corner, red on the pages these tests make, lies at the
    // paper's bottom-left when the page is landscape.
    void ExpectSent(int job, const char* pageSize, const char* media, double widthPt, double heightPt,
                    bool turned, bool redCorner = true)
    {
        SCOPED_TRACE(testing::Message() << "job " << job);
        EXPECT_EQ(cupspdf::JobText(job, "PageSize"), pageSize);
        EXPECT_EQ(cupspdf::JobText(job, "media"), media);
        EXPECT_EQ(cupspdf::JobText(job, "orientation-requested"), "portrait");
        const wxString sent = cupspdf::SentDocument(out, job);
        ASSERT_FALSE(sent.empty()) << "the server kept no document of job " << job;
        const cupspdf::PdfInfo info = cupspdf::Info(sent);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.widthPt, widthPt, 0.5);
        EXPECT_NEAR(info.heightPt, heightPt, 0.5);
        if (!redCorner)
            return;
        const wxImage page = cupspdf::RenderFirstPage(sent, scratch);
        ASSERT_TRUE(page.IsOk());
        const wxPoint corner = turned ? wxPoint(150, page.GetHeight() - 150) : wxPoint(150, 150);
        EXPECT_GT(page.GetRed(corner.x, corner.y), 180);
        EXPECT_LT(page.GetGreen(corner.x, corner.y), 80);
    }

    // The custom layout editor's "Print test Page" with one picture box at
    // `box` (page pixels), until its print has ended and its words are on
    // display; false when the print did not end.
    [[nodiscard]] bool PrintTestPage(const wxRect& box)
    {
        CustomLayoutSlots slots;
        slots[0].m_image = 1;
        slots[0].m_rect = box;
        ShowOrPrintTestPage(frame, slots, true);
        if (!g_pagePrintQueue.WaitIdle(120000))
            return false;
        simwindow::Settle(50);
        return true;
    }

    // Page Setup from the File menu, until the print server's answer has
    // opened the dialog and the dialog has closed.
    void PageSetup()
    {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PAGE_SETUP);
        frame->OnPageSetupMenuClick(event);
        // The toolkit's watches of a dialog that has closed end here too.
        printquestions::Settle();
    }

    // A page of the print data's paper with a red top-left corner.
    static wxImage RedCornerPage()
    {
        const PageGeometry geometry = PageGeometryForPrintData(g_printData);
        wxImage page(geometry.widthPx, geometry.heightPx);
        page.SetRGB(wxRect(0, 0, geometry.widthPx, geometry.heightPx), 255, 255, 255);
        page.SetRGB(wxRect(0, 0, 300, 300), 220, 20, 20);
        return page;
    }

    Dialogs dialogs;
    CalvexaWin* frame = nullptr;
    CFullScreenDlg* window = nullptr;
    wxString out;
    PrintServerWaits waitsBefore;
    wxString fileName;
    wxString scratch;
    wxString booth;
};

TEST_F(CupsPrintingTest, AConfirmedPagePrintsOneJobOfThreeCopies)
{
    OpenBooth();
    frame->m_photoboothOutput = 1;  // "Print and save JPEG copy"
    frame->m_photoboothPrintCopies = 1;
    const auto before = cupspdf::PdfFiles(out);
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    const wxString copyPath = scratch + "/copy.jpg";

    HandOver(copyPath);  // confirmed with Command+3

    EXPECT_EQ(frame->m_photoboothPrintCopies, 3);
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs + 1);
    // The page is rendered once; the print system makes the copies.
    EXPECT_EQ(cupspdf::JobAttribute(cupspdf::NewestJobId(), "copies"), 3);
    // The operator finds the job in the queue by the page's file name.
    EXPECT_EQ(cupspdf::JobTitle(cupspdf::NewestJobId()), fileName.ToStdString());
    ExpectSent(cupspdf::NewestJobId(), "4x6", "na_index-4x6_4x6in", 288, 432, false);
    const wxString pdf = NewestPdf(before);
    ASSERT_FALSE(pdf.empty());
    const cupspdf::PdfInfo info = cupspdf::Info(pdf);
    EXPECT_GE(info.pages, 1);
    EXPECT_NEAR(info.widthPt, 288, 1.5);
    EXPECT_NEAR(info.heightPt, 432, 1.5);
    EXPECT_EQ(dialogs.printDialogsShown, 0);

    wxImage copy;
    ASSERT_TRUE(copy.LoadFile(copyPath, wxBITMAP_TYPE_JPEG));
    const wxImage printed = cupspdf::RenderFirstPage(pdf, scratch);
    ASSERT_TRUE(printed.IsOk());
    ASSERT_NEAR(printed.GetWidth(), 1200, 2);
    ASSERT_NEAR(printed.GetHeight(), 1800, 2);
    const wxPoint probes[] = {{300, 450}, {900, 1350}, {250, 1450}, {900, 300}, {20, 20}, {1180, 1780}};
    for (const wxPoint& p : probes) {
        EXPECT_NEAR(printed.GetRed(p.x, p.y), copy.GetRed(p.x, p.y), 16) << p.x << "," << p.y;
        EXPECT_NEAR(printed.GetGreen(p.x, p.y), copy.GetGreen(p.x, p.y), 16) << p.x << "," << p.y;
        EXPECT_NEAR(printed.GetBlue(p.x, p.y), copy.GetBlue(p.x, p.y), 16) << p.x << "," << p.y;
    }
}

TEST_F(CupsPrintingTest, ACancelledPageStartsNoJobAndWritesNoFile)
{
    OpenBooth();
    dialogs.cancel = true;
    frame->m_photoboothOutput = 1;
    frame->m_photoboothPrintCopies = 3;
    // The folder as the jobs before this test leave it once written.
    ASSERT_TRUE(cupspdf::WaitForJobsToEnd());
    const auto before = cupspdf::PdfFiles(out);
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    const wxString copyPath = scratch + "/copy.jpg";

    HandOver(copyPath);

    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs);
    EXPECT_FALSE(wxFileName::FileExists(copyPath));
    EXPECT_EQ(cupspdf::PdfFiles(out), before);
}

TEST_F(CupsPrintingTest, APrinterThatIsGoneIsReportedAndNothingPrints)
{
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = 1;
    g_printData->SetPrinterName("CalvexaNoSuchPrinter");
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    testing::internal::CaptureStderr();
    HandOver(wxString());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs);
    EXPECT_NE(err.find("CalvexaNoSuchPrinter"), std::string::npos) << err;
    EXPECT_NE(frame->m_statusBar->GetStatusText(0).Find("CalvexaNoSuchPrinter"), wxNOT_FOUND);
}

// Photo papers chosen in Page Setup print on a page of their own size that
// holds the whole composed page at 300 pixels per inch, whatever paper the
// queue's server gives jobs that name none (PageSize-default), and a
// landscape page lies turned a quarter anticlockwise on portrait paper.
TEST_F(CupsPrintingTest, APhotoPaperFromPageSetupPrintsOnItsOwnPageSize)
{
    struct Case {
        const char* paper;
        wxPrintOrientation orientation;
        const char* serverDefault;  // the queue's PageSize-default; "" for none
        double widthPt, heightPt;   // the PDF's paper
        int widthPx, heightPx;      // the page and its copy
        const char* pageSize;       // sent: the PPD's name of the paper
        const char* media;          // sent: the print system's
    };
    const Case cases[] = {
        {"na_index-4x6", wxPORTRAIT, "", 288, 432, 1200, 1800, "4x6", "na_index-4x6_4x6in"},
        {"na_5x7", wxPORTRAIT, "", 360, 504, 1500, 2100, "5x7", "na_5x7_5x7in"},
        {"na_5x7", wxPORTRAIT, "4x6", 360, 504, 1500, 2100, "5x7", "na_5x7_5x7in"},
        {"na_5x7", wxLANDSCAPE, "4x6", 360, 504, 2100, 1500, "5x7", "na_5x7_5x7in"},
        {"na_index-4x6", wxLANDSCAPE, "5x7", 288, 432, 1800, 1200, "4x6", "na_index-4x6_4x6in"},
        // A paper the printer's PPD does not name, in a size of its own.
        {"na_index-3x5", wxPORTRAIT, "4x6", 216, 360, 900, 1500, "Custom.216.00x360.00", "na_index-3x5_3x5in"},
    };
    const std::string admin = std::string("/usr/sbin/lpadmin -p ") + cupspdf::PrinterName();
    frame->m_photoboothOutput = 1;  // "Print and save JPEG copy"
    frame->m_photoboothPrintCopies = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << (c.orientation == wxLANDSCAPE ? " landscape" : " portrait")
                                        << ", server default '" << c.serverDefault << "'");
        if (*c.serverDefault)
            cupspdf::Run(admin + " -o PageSize-default=" + c.serverDefault + " 2>&1");
        ChoosePaper(c.paper, c.orientation);
        const PageGeometry geometry = PageGeometryForPrintData(g_printData);
        ASSERT_EQ(geometry.widthPx, c.widthPx);
        ASSERT_EQ(geometry.heightPx, c.heightPx);
        wxImage page(geometry.widthPx, geometry.heightPx);
        page.SetRGB(wxRect(0, 0, geometry.widthPx, geometry.heightPx), 255, 255, 255);
        // A red top-left corner, and a black first column: a page drawn a
        // pixel off loses it.
        page.SetRGB(wxRect(0, 0, 300, 300), 220, 20, 20);
        page.SetRGB(wxRect(0, 0, 1, geometry.heightPx), 0, 0, 0);
        const auto before = cupspdf::PdfFiles(out);
        const wxString copyPath = scratch + "/copy.jpg";

        HandOver(copyPath, page);
        if (*c.serverDefault)
            cupspdf::Run(admin + " -R PageSize-default 2>&1");
        ExpectSent(cupspdf::NewestJobId(), c.pageSize, c.media, c.widthPt, c.heightPt, c.orientation == wxLANDSCAPE);

        wxImage copy;
        EXPECT_TRUE(copy.LoadFile(copyPath, wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(copy.GetSize(), wxSize(c.widthPx, c.heightPx));
        wxRemoveFile(copyPath);
        const wxString pdf = NewestPdf(before);
        ASSERT_FALSE(pdf.empty());
        const cupspdf::PdfInfo info = cupspdf::Info(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.widthPt, c.widthPt, 1.5);
        EXPECT_NEAR(info.heightPt, c.heightPt, 1.5);
        EXPECT_EQ(cupspdf::FirstImageSize(pdf), wxSize(c.widthPx, c.heightPx));
        const wxImage printed = cupspdf::RenderFirstPage(pdf, scratch);
        ASSERT_TRUE(printed.IsOk());
        // Turned, the page's top-left corner lies at the paper's bottom-left
        // and its first column along the paper's bottom edge.
        const bool turned = c.orientation == wxLANDSCAPE;
        const int bottom = printed.GetHeight() - 1;
        const wxPoint corner = turned ? wxPoint(150, bottom - 150) : wxPoint(150, 150);
        const wxPoint firstColumn = turned ? wxPoint(printed.GetWidth() / 2, bottom) : wxPoint(0, bottom / 2);
        EXPECT_GT(printed.GetRed(corner.x, corner.y), 180);
        EXPECT_LT(printed.GetGreen(corner.x, corner.y), 80);
        EXPECT_LT(printed.GetRed(firstColumn.x, firstColumn.y), 100);
        wxRemoveFile(pdf);
    }
}

// A page on a paper that the printer's PPD neither lists nor takes as a size
// of its own comes out on the queue's default paper: that is said, naming
// the paper and the printer, before the page goes out, once per printer and
// paper.
TEST_F(CupsPrintingTest, APaperThePrinterLacksIsSaidOnceBeforeItPrints)
{
    frame->m_photoboothOutput = 0;  // "Print only"
    frame->m_photoboothPrintCopies = 1;
    ForgetPaperNotices();
    const wxString lacksA5 = wxString::Format("The printer \"%s\" has no A5 paper: pages print on its default "
                                              "paper instead. Choose one of its papers in Page Setup.",
                                              cupspdf::NoA5PrinterName());
    struct Case {
        const char* printer;
        const char* paper;
        bool said;
        double widthPt, heightPt;  // the paper it comes out on
    };
    const Case cases[] = {
        {cupspdf::NoA5PrinterName(), "iso_a5", true, 595, 842},
        // Said already.
        {cupspdf::NoA5PrinterName(), "iso_a5", false, 595, 842},
        {cupspdf::NoA5PrinterName(), "iso_a4", false, 595, 842},
        {cupspdf::PrinterName(), "iso_a5", false, 421, 595},
        // Not listed, but the PPD takes sizes of its own.
        {cupspdf::PrinterName(), "na_index-3x5", false, 216, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printer << " " << c.paper);
        g_printData->SetPrinterName(c.printer);
        ChoosePaper(c.paper);
        const PageGeometry geometry = PageGeometryForPrintData(g_printData);
        wxImage page(geometry.widthPx, geometry.heightPx);
        page.SetRGB(wxRect(0, 0, geometry.widthPx, geometry.heightPx), 255, 255, 255);
        const auto before = cupspdf::PdfFiles(out);
        const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL, c.printer);
        frame->m_statusBar->SetStatusText(wxString(), 0);
        testing::internal::CaptureStderr();
        HandOver(wxString(), page);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.said) {
            EXPECT_NE(err.find(("Calvexa: " + lacksA5).utf8_string()), std::string::npos) << err;
            EXPECT_EQ(frame->m_statusBar->GetStatusText(0), lacksA5);
        } else {
            EXPECT_EQ(err.find("paper"), std::string::npos) << err;
            EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "") << frame->m_statusBar->GetStatusText(0).utf8_string();
        }
        // The page still goes out, on the paper the queue has, from its file,
        // which goes once the server has the job.
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL, c.printer), jobs + 1);
        EXPECT_FALSE(wxFileName::FileExists(HeldWaitFolder() + fileName));
        std::string why;
        const wxString pdf = cupspdf::WaitForPdf(out, before, cupspdf::NewestJobId(c.printer), &why);
        ASSERT_FALSE(pdf.empty()) << why;
        const cupspdf::PdfInfo info = cupspdf::Info(pdf);
        EXPECT_NEAR(info.widthPt, c.widthPt, 1.5);
        EXPECT_NEAR(info.heightPt, c.heightPt, 1.5);
        wxRemoveFile(pdf);
    }
}

// Page Setup opens the toolkit's own dialog on the booth's printer, which
// lists that printer's papers once the print system has answered and would
// then show the printer's default paper (A4): it shows the booth's paper and
// orientation, Apply with nothing changed or after only turning the page
// keeps the booth's paper, and Cancel leaves everything.
TEST_F(CupsPrintingTest, PageSetupShowsTheBoothsPaperAndApplyKeepsIt)
{
    struct Row {
        const char* what;
        const char* paper;  // the booth's
        wxPrintOrientation orientation;
        PageSetupAnswer answer;
        const char* shown;  // the paper's name in the dialog, UTF-8
        double widthMM, heightMM;
        int widthPx, heightPx;  // the next page
    };
    const Row rows[] = {
        {"5 x 7 in, applied", "na_5x7", wxPORTRAIT, {wxID_OK}, "5\u00d77", 127, 177.8, 1500, 2100},
        {"5 x 7 in landscape, applied", "na_5x7", wxLANDSCAPE, {wxID_OK}, "5\u00d77", 127, 177.8, 2100, 1500},
        {"5 x 7 in turned to landscape, applied", "na_5x7", wxPORTRAIT, {wxID_OK, true, wxLANDSCAPE}, "5\u00d77", 127,
         177.8, 2100, 1500},
        {"A5, applied", "iso_a5", wxPORTRAIT, {wxID_OK}, "A5", 148, 210, 1748, 2480},
        {"4 x 6 in turned to landscape, cancelled", "na_index-4x6", wxPORTRAIT, {wxID_CANCEL, true, wxLANDSCAPE},
         "Index 4\u00d76 (postcard)", 101.6, 152.4, 1200, 1800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ChoosePaper(row.paper, row.orientation);
        const wxPrintData before = *g_printData;
        int answered = 0;
        PageSetupShown shown;
        SetPageSetupTester([&](const PageSetupShown& dialog) {
            ++answered;
            shown = dialog;
            return row.answer;
        });
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PAGE_SETUP);
        frame->OnPageSetupMenuClick(event);
        printquestions::Settle();
        SetPageSetupTester(PageSetupTester());
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(shown.printer, cupspdf::PrinterName());
        EXPECT_EQ(shown.paper, wxString::FromUTF8(row.shown));
        EXPECT_NEAR(shown.widthMM, row.widthMM, 0.1);
        EXPECT_NEAR(shown.heightMM, row.heightMM, 0.1);
        EXPECT_EQ(shown.orientation, row.orientation);
        EXPECT_EQ(g_printData->GetPrinterName(), cupspdf::PrinterName());
        EXPECT_EQ(g_printData->GetPaperId(), before.GetPaperId());
        EXPECT_EQ(g_printData->GetPaperSize(), before.GetPaperSize());
        const PageGeometry page = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(page.widthPx, row.widthPx);
        EXPECT_EQ(page.heightPx, row.heightPx);
    }
}

// A queue that refuses jobs loses no print silently; a paused one keeps the
// page and says that it waits.
TEST_F(CupsPrintingTest, ARejectingOrStoppedQueueIsReported)
{
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = 1;
    cupspdf::Admin("cupsreject");
    int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    testing::internal::CaptureStderr();
    HandOver(wxString());
    std::string err = testing::internal::GetCapturedStderr();
    cupspdf::Admin("cupsaccept");
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs);
    EXPECT_NE(err.find("does not accept jobs"), std::string::npos) << err;
    EXPECT_NE(frame->m_statusBar->GetStatusText(0).Find("does not accept jobs"), wxNOT_FOUND);

    cupspdf::Admin("cupsdisable");
    jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    testing::internal::CaptureStderr();
    HandOver(wxString());
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs + 1);
    cupspdf::Admin("cancel -a");
    cupspdf::Admin("cupsenable");
    EXPECT_NE(err.find("is stopped"), std::string::npos) << err;
    EXPECT_NE(frame->m_statusBar->GetStatusText(0).Find("is stopped"), wxNOT_FOUND);
}

// The booth starts on the paper and orientation the printer's queue keeps,
// wherever CUPS keeps them, not on A4, and its first page comes out on it:
// the PPD's default, a default set on the server, a user's lpoptions line
// for the printer.
TEST_F(CupsPrintingTest, TheBoothStartsOnThePaperItsPrinterKeeps)
{
    const std::string admin = std::string("/usr/sbin/lpadmin -p ") + cupspdf::PrinterName();
    // The user's lpoptions, in the home folder the tests' CUPS server gives
    // them (never the machine user's own).
    wxString home;
    wxGetEnv("HOME", &home);
    const bool ownHome = home == wxFileName(out).GetPath() + "/home";
    const wxString lpoptions = home + "/.cups/lpoptions";
    struct Case {
        const char* name;
        std::string setUp;       // lpadmin options
        std::string userOptions; // the user's lpoptions line
        int widthPx, heightPx;   // the page
        wxPrintOrientation orientation;
        double widthPt, heightPt; // the PDF's paper
        const char* pageSize;     // sent: the PPD's name of the paper
        const char* media;        // sent: the print system's
    };
    // A user's "Dest" line names the server's default printer, which the
    // server has a second printer beside.
    const Case cases[] = {
        {"the PPD's default", " -o PageSize=4x6 -o orientation-requested-default=4", "", 1800, 1200, wxLANDSCAPE,
         288, 432, "4x6", "na_index-4x6_4x6in"},
        {"set on the server", " -o PageSize-default=5x7", "", 1500, 2100, wxPORTRAIT, 360, 504, "5x7",
         "na_5x7_5x7in"},
        {"a user's Dest line", "", std::string("Dest ") + cupspdf::PrinterName() + " PageSize=4x6", 1200, 1800,
         wxPORTRAIT, 288, 432, "4x6", "na_index-4x6_4x6in"},
        {"a user's Dest line with media", "", std::string("Dest ") + cupspdf::PrinterName() + " media=iso_a5_148x210mm",
         1748, 2480, wxPORTRAIT, 420, 595, "A5", "iso_a5_148x210mm"},
        {"a user's Dest line with media over a default set on the server", " -o PageSize-default=4x6",
         std::string("Dest ") + cupspdf::PrinterName() + " media=na_5x7_5x7in", 1500, 2100, wxPORTRAIT, 360, 504,
         "5x7", "na_5x7_5x7in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.userOptions.empty() && !ownHome) {
            ADD_FAILURE() << "HOME " << home << " is not the tests' CUPS home; the lpoptions case is left out";
            continue;
        }
        if (!c.setUp.empty())
            cupspdf::Run(admin + c.setUp + " 2>&1");
        if (!c.userOptions.empty()) {
            wxFileName::Mkdir(home + "/.cups", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            wxFile file(lpoptions, wxFile::write);
            file.Write(c.userOptions + "\n");
        }
        simwindow::Close(frame);
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        simwindow::Settle(100);
        const PageGeometry geometry = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(g_printData->GetOrientation(), c.orientation);
        EXPECT_EQ(geometry.widthPx, c.widthPx);
        EXPECT_EQ(geometry.heightPx, c.heightPx);

        // The first page: its copy and its print on that paper. The page's
        // top-left corner is red.
        frame->m_photoboothOutput = 1;
        frame->m_photoboothPrintCopies = 1;
        wxImage page(geometry.widthPx, geometry.heightPx);
        page.SetRGB(wxRect(0, 0, geometry.widthPx, geometry.heightPx), 255, 255, 255);
        page.SetRGB(wxRect(0, 0, 300, 300), 220, 20, 20);
        const auto before = cupspdf::PdfFiles(out);
        const wxString copyPath = scratch + "/first.jpg";
        HandOver(copyPath, page);
        ExpectSent(cupspdf::NewestJobId(), c.pageSize, c.media, c.widthPt, c.heightPt,
                   c.orientation == wxLANDSCAPE);

        wxImage copy;
        EXPECT_TRUE(copy.LoadFile(copyPath, wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(copy.GetSize(), wxSize(c.widthPx, c.heightPx));
        const wxString pdf = NewestPdf(before);
        if (!pdf.empty()) {
            const cupspdf::PdfInfo info = cupspdf::Info(pdf);
            EXPECT_NEAR(info.widthPt, c.widthPt, 1.5);
            EXPECT_NEAR(info.heightPt, c.heightPt, 1.5);
            // A landscape page lies turned a quarter anticlockwise on the
            // paper: its top-left corner at the paper's bottom-left.
            const wxImage printed = cupspdf::RenderFirstPage(pdf, scratch);
            ASSERT_TRUE(printed.IsOk());
            const wxPoint corner = c.orientation == wxLANDSCAPE ? wxPoint(150, printed.GetHeight() - 150)
                                                                : wxPoint(150, 150);
            EXPECT_GT(printed.GetRed(corner.x, corner.y), 180);
            EXPECT_LT(printed.GetGreen(corner.x, corner.y), 80);
            wxRemoveFile(pdf);
        }

        if (!c.userOptions.empty())
            wxRemoveFile(lpoptions);
        cupspdf::Run(admin + " -R PageSize-default 2>&1");
        cupspdf::Run(admin + " -o PageSize=A4 -o orientation-requested-default=3 2>&1");
    }
    wxPrintData data;
    ApplyPaperDefaults(DestinationPaperDefaults(cupspdf::PrinterName()), data);
    EXPECT_EQ(data.GetPaperId(), wxPAPER_A4);
}

// The PDF a page is sent as: the paper of the page's size (portrait paper
// for a landscape page) holding the page's JPEG, a file PDF readers take
// without a complaint.
TEST(PagePdfTest, ThePageLiesOnPaperOfItsSize)
{
    const wxString folder = MakeTempFolder("calvexa-pdf");
    struct Case {
        const char* name;
        int widthPx, heightPx;
        bool turned;
        double widthPt, heightPt;
    };
    const Case cases[] = {
        {"4 x 6 in portrait", 1200, 1800, false, 288, 432},
        {"4 x 6 in landscape", 1800, 1200, true, 288, 432},
        {"A4", 2480, 3508, false, 595.2, 841.92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage page(c.widthPx, c.heightPx);
        page.SetRGB(wxRect(0, 0, c.widthPx, c.heightPx), 250, 250, 250);
        wxMemoryOutputStream jpeg;
        ASSERT_TRUE(EncodePageJpeg(page, jpeg));
        const wxStreamBuffer& bytes = *jpeg.GetOutputStreamBuffer();
        const size_t size = static_cast<size_t>(bytes.GetIntPosition());
        const PagePdf pdf = OnePagePdf(size, c.widthPx, c.heightPx, c.turned);
        const wxString path = folder + "/page.pdf";
        {
            wxFile file(path, wxFile::write);
            file.Write(pdf.head.data(), pdf.head.size());
            file.Write(bytes.GetBufferStart(), size);
            file.Write(pdf.tail.data(), pdf.tail.size());
        }
        const std::string complaints = cupspdf::Run("pdfinfo '" + path.ToStdString() + "' 2>&1 >/dev/null");
        EXPECT_EQ(complaints, "");
        const cupspdf::PdfInfo info = cupspdf::Info(path);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.widthPt, c.widthPt, 0.01);
        EXPECT_NEAR(info.heightPt, c.heightPt, 0.01);
        EXPECT_EQ(cupspdf::FirstImageSize(path), wxSize(c.widthPx, c.heightPx));
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(CupsPrintingTest, TheLayoutTestPagePrintsOnePageOfThePapersSize)
{
    g_printData->SetPaperId(wxPAPER_LETTER);
    const auto before = cupspdf::PdfFiles(out);

    dialogs.watching = true;
    ASSERT_TRUE(PrintTestPage(wxRect(300, 300, 1200, 800)));
    dialogs.watching = false;

    ExpectSent(cupspdf::NewestJobId(), "Letter", "na_letter_8.5x11in", 612, 792, false, false);
    const wxString pdf = NewestPdf(before);
    ASSERT_FALSE(pdf.empty());
    const cupspdf::PdfInfo info = cupspdf::Info(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.widthPt, 612, 1.5);
    EXPECT_NEAR(info.heightPt, 792, 1.5);
    EXPECT_EQ(cupspdf::FirstImageSize(pdf), wxSize(2550, 3300));
    EXPECT_EQ(dialogs.printDialogsShown, 0);
    // The box at its place in printer pixels from the paper's corner.
    const wxImage printed = cupspdf::RenderFirstPage(pdf, scratch);
    ASSERT_TRUE(printed.IsOk());
    EXPECT_NEAR(printed.GetRed(400, 400), 255, 12);
    EXPECT_NEAR(printed.GetGreen(400, 400), 150, 12);
    EXPECT_NEAR(printed.GetRed(1400, 1050), 255, 12);
    EXPECT_GT(printed.GetGreen(1600, 1150), 240);
}

// Each layout test page is a job of a title of its own, so that the PDF
// printer, which names its file after the title, writes each: three pages
// asked for in the same second are three jobs and three PDFs.
TEST_F(CupsPrintingTest, EachLayoutTestPageIsAPdfOfItsOwn)
{
    const auto before = cupspdf::PdfFiles(out);
    const int last = cupspdf::NewestJobId();
    CustomLayoutSlots slots;
    slots[0].m_image = 1;
    slots[0].m_rect = wxRect(300, 300, 600, 400);
    dialogs.watching = true;
    for (int page = 0; page < 3; ++page)
        ShowOrPrintTestPage(frame, slots, true);
    ASSERT_TRUE(g_pagePrintQueue.WaitIdle(120000));
    simwindow::Settle(50);
    dialogs.watching = false;

    const int newest = cupspdf::NewestJobId();
    ASSERT_EQ(newest - last, 3);
    std::set<std::string> titles;
    for (int job = last + 1; job <= newest; ++job) {
        std::string why;
        EXPECT_FALSE(cupspdf::WaitForPdf(out, before, job, &why).empty()) << why;
        titles.insert(cupspdf::JobTitle(job));
    }
    EXPECT_EQ(titles.size(), 3u);
    std::vector<wxString> written;
    for (const auto& pdf : cupspdf::PdfFiles(out))
        if (before.count(pdf.first) == 0)
            written.push_back(pdf.first);
    EXPECT_EQ(written.size(), 3u) << "one PDF for each page";
}

// The layout test page on a paused queue stays in it, and the operator is
// told so, in the booth's words.
TEST_F(CupsPrintingTest, TheLayoutTestPageOnAStoppedQueueSaysItWaits)
{
    cupspdf::Admin("cupsdisable");
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    dialogs.messages.clear();

    ASSERT_TRUE(PrintTestPage(wxRect(300, 300, 600, 400)));

    const int queued = cupspdf::JobCount(CUPS_WHICHJOBS_ALL) - jobs;
    cupspdf::Admin("cancel -a");
    cupspdf::Admin("cupsenable");
    EXPECT_EQ(queued, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              wxString::Format("The printer \"%s\" is stopped: the page waits in its queue.", cupspdf::PrinterName()));
}

// A photo printer's queue lists 4 x 6 in three times: with a border,
// borderless and as a sheet cut into two strips. The booth starts on the one
// the queue keeps, wherever CUPS keeps it, and its pages and the layout
// test page ask for that paper by its own name, not for the first of its
// size: the PPD's default (which the server's media-default names under a
// name of its own, or "unknown"), a default set on the server, a user's
// lpoptions line.
TEST_F(CupsPrintingTest, TheBoothStartsOnThePaperThePhotoQueueKeepsByItsName)
{
    const std::string admin = std::string("/usr/sbin/lpadmin -p ") + cupspdf::PhotoPrinterName();
    wxString home;
    wxGetEnv("HOME", &home);
    if (home != wxFileName(out).GetPath() + "/home")
        GTEST_SKIP() << "HOME " << home << " is not the tests' CUPS home, where the user's lpoptions are written";
    const wxString lpoptions = home + "/.cups/lpoptions";
    // The user's own default printer is the photo printer.
    const std::string user = std::string("Default ") + cupspdf::PhotoPrinterName();
    struct Case {
        const char* name;
        std::string setUp;        // lpadmin options
        std::string userOptions;  // the user's lpoptions line
        const char* pageSize;     // sent: the PPD's name of the paper
        const char* media;        // sent: the print system's
        int widthPx, heightPx;    // the page
        double widthPt, heightPt; // the PDF's paper
    };
    const Case cases[] = {
        {"the PPD's borderless default", "", user, "4x6.Borderless", "na_index-4x6_4x6in", 1200, 1800, 288, 432},
        {"the PPD's default of two strips", " -o PageSize=w288h432-div2", user, "w288h432-div2",
         "na_index-4x6_4x6in", 1200, 1800, 288, 432},
        {"two strips set on the server", " -o PageSize-default=w288h432-div2", user, "w288h432-div2",
         "na_index-4x6_4x6in", 1200, 1800, 288, 432},
        {"a user's bordered paper", "", user + " PageSize=4x6", "4x6", "na_index-4x6_4x6in", 1200, 1800, 288, 432},
        {"a user's media of another size", "", user + " media=na_5x7_5x7in", "5x7", "na_5x7_5x7in", 1500, 2100, 360,
         504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.setUp.empty())
            cupspdf::Run(admin + c.setUp + " 2>&1");
        wxFileName::Mkdir(home + "/.cups", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        {
            wxFile file(lpoptions, wxFile::write);
            file.Write(c.userOptions + "\n");
        }
        simwindow::Close(frame);
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        simwindow::Settle(100);
        // What the wizard and the layouts read of the paper.
        const PageGeometry geometry = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(geometry.widthPx, c.widthPx);
        EXPECT_EQ(geometry.heightPx, c.heightPx);

        frame->m_photoboothOutput = 0;  // "Print only"
        frame->m_photoboothPrintCopies = 1;
        const auto before = cupspdf::PdfFiles(out);
        HandOver(wxString(), RedCornerPage());
        ExpectSent(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()), c.pageSize, c.media, c.widthPt, c.heightPt,
                   false);
        const wxString pdf = NewestPdf(before, cupspdf::PhotoPrinterName());
        if (!pdf.empty()) {
            const cupspdf::PdfInfo info = cupspdf::Info(pdf);
            EXPECT_NEAR(info.widthPt, c.widthPt, 1.5);
            EXPECT_NEAR(info.heightPt, c.heightPt, 1.5);
            wxRemoveFile(pdf);
        }
        // The layout test page goes the same way.
        ASSERT_TRUE(PrintTestPage(wxRect(100, 100, 600, 400)));
        ExpectSent(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()), c.pageSize, c.media, c.widthPt, c.heightPt,
                   false, false);

        wxRemoveFile(lpoptions);
        cupspdf::Run(admin + " -R PageSize-default 2>&1");
        cupspdf::Run(admin + " -o PageSize=4x6.Borderless 2>&1");
    }
}

// Of a printer's papers of one size, Page Setup shows the booth's, picking
// another is a change that the next page asks for by its name, and Apply
// with nothing changed keeps it.
TEST_F(CupsPrintingTest, PageSetupTellsPapersOfOneSizeApart)
{
    g_printData->SetPrinterName(cupspdf::PhotoPrinterName());
    ChoosePaper("na_index-4x6");
    frame->m_photoboothOutput = 0;  // "Print only"
    frame->m_photoboothPrintCopies = 1;
    struct Step {
        const char* what;
        PageSetupAnswer answer;
        const char* shown;  // the PPD name of the paper the dialog shows
        const char* sent;   // the PageSize of the next page
        wxPrintOrientation orientation;
    };
    const Step steps[] = {
        {"the bordered paper shown, the borderless picked", {wxID_OK, false, wxPORTRAIT, "4x6.Borderless"}, "4x6",
         "4x6.Borderless", wxPORTRAIT},
        {"the borderless shown, applied with nothing changed", {wxID_OK}, "4x6.Borderless", "4x6.Borderless",
         wxPORTRAIT},
        {"the bordered picked, cancelled", {wxID_CANCEL, false, wxPORTRAIT, "4x6"}, "4x6.Borderless",
         "4x6.Borderless", wxPORTRAIT},
        {"two strips picked, turned to landscape", {wxID_OK, true, wxLANDSCAPE, "w288h432-div2"}, "4x6.Borderless",
         "w288h432-div2", wxLANDSCAPE},
        {"two strips shown, the bordered picked", {wxID_OK, false, wxPORTRAIT, "4x6"}, "w288h432-div2", "4x6",
         wxLANDSCAPE},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        int answered = 0;
        PageSetupShown shown;
        SetPageSetupTester([&](const PageSetupShown& dialog) {
            ++answered;
            shown = dialog;
            return step.answer;
        });
        PageSetup();
        SetPageSetupTester(PageSetupTester());
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(shown.printer, cupspdf::PhotoPrinterName());
        EXPECT_EQ(shown.ppdName, step.shown) << shown.paper;
        EXPECT_EQ(g_printData->GetPrinterName(), cupspdf::PhotoPrinterName());
        EXPECT_EQ(g_printData->GetOrientation(), step.orientation);
        const PageGeometry page = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(page.widthPx, step.orientation == wxLANDSCAPE ? 1800 : 1200);
        EXPECT_EQ(page.heightPx, step.orientation == wxLANDSCAPE ? 1200 : 1800);
        HandOver(wxString(), RedCornerPage());
        ExpectSent(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()), step.sent, "na_index-4x6_4x6in", 288, 432,
                   step.orientation == wxLANDSCAPE);
    }
}

// Where the program finds no GTK calls of its own, Page Setup is the
// toolkit's own dialog, which would show the printer's default paper once it
// has listed that printer's papers: it shows the booth's paper and
// orientation, Apply with nothing changed keeps them, Cancel leaves
// everything, and a paper picked or a page turned is taken.
TEST_F(CupsPrintingTest, TheToolkitsOwnPageSetupOpensOnTheBoothsPaper)
{
    SetPageSetupWithoutGtkCalls(true);
    using toolkitpagesetup::Answer;
    struct Row {
        const char* what;
        const char* paper;  // the booth's
        wxPrintOrientation orientation;
        Answer answer;
        double shownWidthMM, shownHeightMM;
        int widthPx, heightPx;  // the next page
    };
    const Row rows[] = {
        {"5 x 7 in, applied", "na_5x7", wxPORTRAIT, {wxID_OK}, 127, 178, 1500, 2100},
        {"5 x 7 in landscape, applied", "na_5x7", wxLANDSCAPE, {wxID_OK}, 127, 178, 2100, 1500},
        {"A5, applied", "iso_a5", wxPORTRAIT, {wxID_OK}, 148, 210, 1748, 2480},
        {"5 x 7 in, A4 picked and cancelled", "na_5x7", wxPORTRAIT, {wxID_CANCEL, "iso_a4"}, 127, 178, 1500, 2100},
        {"5 x 7 in, A5 picked", "na_5x7", wxPORTRAIT, {wxID_OK, "iso_a5"}, 127, 178, 1748, 2480},
        {"5 x 7 in turned to landscape", "na_5x7", wxPORTRAIT, {wxID_OK, "", true, wxLANDSCAPE}, 127, 178, 2100,
         1500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName(cupspdf::PrinterName());
        ChoosePaper(row.paper, row.orientation);
        toolkitpagesetup::Shown shown;
        const auto watch = toolkitpagesetup::AnswerNextDialog(cupspdf::PrinterName(),
                                                              [&](const toolkitpagesetup::Shown& dialog) {
                                                                  shown = dialog;
                                                                  return row.answer;
                                                              });
        ASSERT_TRUE(watch);
        PageSetup();
        EXPECT_TRUE(watch->answered);
        EXPECT_NEAR(shown.widthMM, row.shownWidthMM, 0.5) << shown.display;
        EXPECT_NEAR(shown.heightMM, row.shownHeightMM, 0.5) << shown.display;
        EXPECT_EQ(shown.orientation, row.orientation);
        EXPECT_EQ(g_printData->GetPrinterName(), cupspdf::PrinterName());
        const PageGeometry page = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(page.widthPx, row.widthPx);
        EXPECT_EQ(page.heightPx, row.heightPx);
    }
}

// Page Setup with the booth's printer gone from the print system says so,
// and opens on "Any Printer" with the booth's paper; the booth's printer stays
// unless another is chosen (its pages go on saying it is not available), and
// Apply changes only what the operator changed: on GTK's dialog and on the
// toolkit's own.
TEST_F(CupsPrintingTest, PageSetupSaysTheBoothsPrinterIsGone)
{
    const char* gone = "calvexa_tests_own_pdf_removed";
    struct Row {
        const char* what;
        int button;
        const char* paper;  // picked, by its PPD name
        bool turn;
        int widthPx, heightPx;  // the next page
        wxPrintOrientation orientation;
    };
    const Row rows[] = {
        {"applied with nothing changed", wxID_OK, "", false, 1500, 2100, wxPORTRAIT},
        {"turned to landscape and cancelled", wxID_CANCEL, "", true, 1500, 2100, wxPORTRAIT},
        {"turned to landscape", wxID_OK, "", true, 2100, 1500, wxLANDSCAPE},
        {"A5 picked", wxID_OK, "A5", false, 1748, 2480, wxPORTRAIT},
    };
    for (const bool toolkits : {false, true}) {
        SetPageSetupWithoutGtkCalls(toolkits);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.what << (toolkits ? ", the toolkit's own dialog" : ""));
            g_printData->SetPrinterName(gone);
            ChoosePaper("na_5x7");
            dialogs.messages.clear();
            std::string shownPrinter = "not shown";
            double shownWidthMM = 0;
            std::shared_ptr<toolkitpagesetup::detail::State> watch;
            if (toolkits) {
                watch = toolkitpagesetup::AnswerNextDialog(
                    cupspdf::PrinterName(), [&](const toolkitpagesetup::Shown& dialog) {
                        shownPrinter = dialog.printer;
                        shownWidthMM = dialog.widthMM;
                        return toolkitpagesetup::Answer(row.button, row.paper, row.turn, wxLANDSCAPE);
                    });
            } else {
                SetPageSetupTester([&](const PageSetupShown& dialog) {
                    shownPrinter = dialog.printer.utf8_string();
                    shownWidthMM = dialog.widthMM;
                    return PageSetupAnswer(row.button, row.turn, wxLANDSCAPE, row.paper);
                });
                // A bound for a dialog that nothing answers.
                watch = toolkitpagesetup::AnswerNextDialog("calvexa_tests_no_such_printer",
                                                           [](const toolkitpagesetup::Shown&) {
                                                               return toolkitpagesetup::Answer();
                                                           },
                                                           60);
            }
            ASSERT_TRUE(watch);
            PageSetup();
            SetPageSetupTester(PageSetupTester());
            EXPECT_FALSE(watch->gaveUp) << "the dialog was not answered";
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0], PageSetupPrinterGoneMessage(gone));
            EXPECT_EQ(shownPrinter, "");
            EXPECT_NEAR(shownWidthMM, 127, 0.5);
            EXPECT_EQ(g_printData->GetPrinterName(), gone);
            EXPECT_EQ(g_printData->GetOrientation(), row.orientation);
            const PageGeometry page = PageGeometryForPrintData(g_printData);
            EXPECT_EQ(page.widthPx, row.widthPx);
            EXPECT_EQ(page.heightPx, row.heightPx);
        }
    }
    SetPageSetupWithoutGtkCalls(false);
}

// Page Setup opens and closes without a critical message of the toolkit's
// drawing layer or of its widgets on stderr, where the operator's own lines
// go: on the booth's printer and on "Any Printer", applied or cancelled, in
// GTK's dialog and the toolkit's own.
TEST_F(CupsPrintingTest, PageSetupOpensWithoutAGdkCritical)
{
    struct Row {
        const char* what;
        const char* printer;
        int button;
        bool toolkits;
    };
    const Row rows[] = {
        {"the booth's printer, applied", cupspdf::PhotoPrinterName(), wxID_OK, false},
        {"the booth's printer, cancelled", cupspdf::PhotoPrinterName(), wxID_CANCEL, false},
        {"a printer gone: Any Printer", "calvexa_tests_own_pdf_removed", wxID_OK, false},
        {"the toolkit's own dialog", cupspdf::PrinterName(), wxID_OK, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName(row.printer);
        ChoosePaper("na_index-4x6");
        SetPageSetupWithoutGtkCalls(row.toolkits);
        bool answered = false;
        std::shared_ptr<toolkitpagesetup::detail::State> watch;
        if (row.toolkits) {
            watch = toolkitpagesetup::AnswerNextDialog(row.printer, [&](const toolkitpagesetup::Shown&) {
                answered = true;
                return toolkitpagesetup::Answer(row.button);
            });
        } else {
            SetPageSetupTester([&](const PageSetupShown&) {
                answered = true;
                return PageSetupAnswer(row.button);
            });
        }
        const ToolkitCriticals criticals("Gdk");
        const ToolkitCriticals widgets("Gtk");
        ASSERT_TRUE(criticals.Watching() && widgets.Watching());
        PageSetup();
        SetPageSetupTester(PageSetupTester());
        EXPECT_TRUE(answered);
        EXPECT_TRUE(criticals.Messages().empty()) << criticals.Messages().front();
        EXPECT_TRUE(widgets.Messages().empty()) << widgets.Messages().front();
    }
    SetPageSetupWithoutGtkCalls(false);
}

// On "Any Printer" GTK's dialog lists papers of its own, whose names are no
// printer's: Page Setup there leaves the booth's paper its own name where the
// size stays, so that its printer, once back, is asked for the same paper.
TEST_F(CupsPrintingTest, PageSetupOnAnyPrinterKeepsThePapersOwnName)
{
    const char* gone = "calvexa_tests_own_pdf_removed";
    struct Row {
        const char* what;
        PageSetupAnswer answer;
        const char* name;  // the paper's name after it, where it is kept
        int widthPx, heightPx;  // the next page
    };
    const Row rows[] = {
        {"applied with nothing changed", {wxID_OK}, "4x6.Borderless", 1200, 1800},
        {"turned to landscape", {wxID_OK, true, wxLANDSCAPE}, "4x6.Borderless", 1800, 1200},
        {"A5 picked", {wxID_OK, false, wxPORTRAIT, "A5"}, nullptr, 1748, 2480},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName(gone);
        ChoosePaper("na_index-4x6");
        SetPaperPpdName(*g_printData, "4x6.Borderless");
        std::string shownPrinter = "not shown";
        SetPageSetupTester([&](const PageSetupShown& dialog) {
            shownPrinter = dialog.printer.utf8_string();
            return row.answer;
        });
        // A bound for a dialog that nothing answers.
        const auto watch = toolkitpagesetup::AnswerNextDialog(
            "calvexa_tests_no_such_printer", [](const toolkitpagesetup::Shown&) { return toolkitpagesetup::Answer(); },
            60);
        ASSERT_TRUE(watch);
        PageSetup();
        SetPageSetupTester(PageSetupTester());
        EXPECT_FALSE(watch->gaveUp) << "the dialog was not answered";
        EXPECT_EQ(shownPrinter, "");
        EXPECT_EQ(g_printData->GetPrinterName(), gone);
        if (row.name) {
            EXPECT_EQ(PaperPpdName(*g_printData), row.name);
        }
        const PageGeometry page = PageGeometryForPrintData(g_printData);
        EXPECT_EQ(page.widthPx, row.widthPx);
        EXPECT_EQ(page.heightPx, row.heightPx);
    }
}

// The tests' CUPS server behind a socket that passes on what goes through it
// as a test says (common/print_server_proxy.h): at once, late, or not at all,
// as a hung or unreachable server does, taking every connection and never
// answering. The program's questions go through it; the test's own look at
// the server (its jobs and their documents) goes straight there.
// What the print server's own record holds of the jobs of one page.
struct PageAtServer {
    // Its jobs, each titled with the page's name.
    int jobs = 0;
    // One completed with the page's whole document.
    bool printedWhole = false;
    // One holds the page's whole document and did not end without printing
    // it (it is pending, printing or completed).
    bool holdsWhole = false;
    // One holds less than the whole document and may still go on (the
    // program did not end it).
    bool partLeftPending = false;
};

// How the program told a page's end: printed (nothing said), "may still
// print" (the server may have it), or kept and said not printed.
enum class SaidEnd { Printed, MayStillPrint, NotPrinted, HeldByThePrinter };

const char* SaidEndName(SaidEnd end)
{
    switch (end) {
    case SaidEnd::Printed:
        return "printed";
    case SaidEnd::MayStillPrint:
        return "may still print";
    case SaidEnd::NotPrinted:
        return "not printed";
    case SaidEnd::HeldByThePrinter:
        return "held by the printer";
    }
    return "?";
}

class PrintServerAnswersTest : public CupsPrintingTest {
protected:
    void SetUp() override
    {
        CupsPrintingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        wxGetEnv("CUPS_SERVER", &direct);
        cupsSetServer(direct.utf8_str());
        proxy = std::make_unique<PrintServerProxy>((scratch + "/proxy.sock").ToStdString(), direct.ToStdString());
        ASSERT_TRUE(proxy->Ok());
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        setenv("CUPS_SERVER", proxy->Path().c_str(), 1);
        saved = CurrentPrintServerWaits();
        SetPrintServerWaits({1500, 3000});
    }

    void TearDown() override
    {
        if (proxy) {
            proxy->SetPieces(0, std::chrono::milliseconds(0));
            proxy->CloseAt(0);
            proxy->CloseMidReply(0);
            proxy->Refuse(false);
            proxy->Reset(false);
            proxy->DropUpload(0, 0);
            proxy->DropReplyTo(0, 0);
            proxy->StallUpload(0, 0);
            proxy->CutRequest(0, 0);
            proxy->CutPpdAfter(0);
            proxy->AcceptLate(std::chrono::milliseconds(0));
            proxy->Resume();
            EXPECT_TRUE(g_pagePrintQueue.WaitIdle(120000));
            EXPECT_TRUE(WaitForPrintServerExchanges(120000));
            setenv("CUPS_SERVER", direct.utf8_str(), 1);
            SetPrintServerWaits(saved);
            cupspdf::Admin("cancel -a");
        }
        CupsPrintingTest::TearDown();
        proxy.reset();
    }

    // A booth that prints and keeps a copy of each page, without asking the
    // guest.
    void PrintingBooth()
    {
        OpenBooth();
        frame->m_photoboothConfirmPrinting = false;
        frame->m_photoboothOutput = 1;  // "Print and save JPEG copy"
        frame->m_photoboothPrintCopies = 1;
    }

    // The jobs after job `since` the server has of the page named `title`,
    // and how many of them completed.
    static std::pair<int, int> JobsTitled(const wxString& title, int since)
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, cupspdf::PrinterName(), 0, CUPS_WHICHJOBS_ALL);
        int titled = 0, completed = 0;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id > since && jobs[i].title && title == wxString::FromUTF8(jobs[i].title)) {
                ++titled;
                completed += jobs[i].state == IPP_JSTATE_COMPLETED ? 1 : 0;
            }
        }
        cupsFreeJobs(count, jobs);
        return {titled, completed};
    }

    // One page handed over; what it said on stderr.
    std::string PageSaying(const wxString& copyPath, const wxImage& image = Page())
    {
        testing::internal::CaptureStderr();
        HandOver(copyPath, image);
        return testing::internal::GetCapturedStderr();
    }

    // One page handed over, and the program's end (the page writer, then
    // the print worker, as the window closes) once the server has read the
    // whole request that carries the page's document, its reply still to
    // come; what it said on stderr, where a page's end goes then.
    std::string PageSayingAsTheProgramEnds(const wxImage& image, int since)
    {
        testing::internal::CaptureStderr();
        StartHandOver(wxString(), image);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!JobReleased(fileName, since) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(JobReleased(fileName, since)) << "the server never had the page's whole document";
        EXPECT_TRUE(g_pageWriter.FinishOrCancel(60000, 10000));
        EXPECT_TRUE(g_pagePrintQueue.FinishOrCancel(0, 10000));
        simwindow::Settle(50);
        dialogs.watching = false;
        return testing::internal::GetCapturedStderr();
    }

    // The server's job of the page titled `title` after job `since` no longer
    // waits for its document: the server released it as it read the whole
    // request that carried the document (a job made without one is held
    // until then).
    static bool JobReleased(const wxString& title, int since)
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, cupspdf::PrinterName(), 0, CUPS_WHICHJOBS_ALL);
        bool released = false;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id > since && jobs[i].title && title == wxString::FromUTF8(jobs[i].title))
                released = jobs[i].state != IPP_JSTATE_HELD;
        }
        cupsFreeJobs(count, jobs);
        return released;
    }

    // Page() with a square of noise, so that its document (some 70 KB) is
    // larger than what a connection's buffers hold at a time.
    static wxImage NoisyPage()
    {
        wxImage page = Page();
        std::uint32_t seed = 2024;
        for (int y = 600; y < 750; ++y) {
            for (int x = 600; x < 750; ++x) {
                seed = seed * 1664525u + 1013904223u;
                page.SetRGB(x, y, seed >> 24, (seed >> 16) & 0xff, (seed >> 8) & 0xff);
            }
        }
        return page;
    }

    static constexpr const char* kNotPrinted = "The print server did not answer within 3 s: the page was not printed.";

    // The printer a job without one goes to is the photo printer, by the
    // user's own lpoptions; false (and a skip) where HOME is not the tests'
    // CUPS home.
    bool PhotoPrinterTheUsersDefault()
    {
        wxString home;
        wxGetEnv("HOME", &home);
        if (home != wxFileName(out).GetPath() + "/home")
            return false;
        lpoptions = home + "/.cups/lpoptions";
        wxFileName::Mkdir(home + "/.cups", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFile file(lpoptions, wxFile::write);
        file.Write(wxString("Default ") + cupspdf::PhotoPrinterName() + "\n");
        return true;
    }

    // Printer Setup from the File menu, until its question has been answered.
    void PrinterSetup()
    {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PRINT_SETUP);
        frame->OnPrintSetupMenuClick(event);
        printquestions::Settle();
    }

    // Page Setup from the File menu on the print system's default printer,
    // its dialog answered with Apply; the printer it showed ("not shown" when
    // it did not open).
    std::string PageSetupOnTheDefaultPrinter()
    {
        g_printData->SetPrinterName(wxString());
        std::string shown = "not shown";
        SetPageSetupTester([&shown](const PageSetupShown& dialog) {
            shown = dialog.printer.utf8_string();
            return PageSetupAnswer(wxID_OK);
        });
        // A bound for a dialog that nothing answers.
        const auto watch = toolkitpagesetup::AnswerNextDialog(
            "calvexa_tests_no_such_printer", [](const toolkitpagesetup::Shown&) { return toolkitpagesetup::Answer(); },
            120);
        PageSetup();
        SetPageSetupTester(PageSetupTester());
        return shown;
    }

    // The link passes everything on again at once, and the program has
    // nothing more to ask of it.
    void ResetLink()
    {
        proxy->SetPieces(0, std::chrono::milliseconds(0));
        proxy->SetUploadPace(0, std::chrono::milliseconds(0));
        proxy->CloseAt(0);
        proxy->CloseMidReply(0);
        proxy->TrickleAt(0);
        proxy->PadReplies(0);
        proxy->SendGarbage(false);
        proxy->Reset(false);
        proxy->Refuse(false);
        proxy->DropUpload(0, 0);
        proxy->DropReplyTo(0, 0);
        proxy->StallUpload(0, 0);
        proxy->CutRequest(0, 0);
        proxy->CutPpdAfter(0);
        proxy->AcceptLate(std::chrono::milliseconds(0));
        proxy->Resume();
        EXPECT_TRUE(WaitForPrintServerExchanges(120000));
    }

    // Runs the window's events until no page that may still print is
    // followed any more (its end was said, or its cap passed); false where
    // that did not come within `seconds`.
    bool FollowedToTheEnd(int seconds)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (BoothSequenceOf(*frame).LeftToServer().Following() > 0) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
        simwindow::Settle(50);
        return true;
    }

    // How often `line` is in `text`.
    static int Times(const std::string& text, const std::string& line)
    {
        int times = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++times;
        return times;
    }

    // The server's record of the jobs titled `title` after job `since`, once
    // each that holds a document has ended (as long as it is queued or
    // printing: a busy machine only takes longer); a document is whole
    // where it is `wholeBytes` long.
    PageAtServer ServerRecordOf(const wxString& title, int since, size_t wholeBytes)
    {
        PageAtServer record;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        for (;;) {
            record = PageAtServer();
            bool going = false;
            cups_job_t* jobs = nullptr;
            const int count =
                cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, cupspdf::PrinterName(), 0, CUPS_WHICHJOBS_ALL);
            for (int i = 0; i < count; ++i) {
                if (jobs[i].id <= since || !jobs[i].title || title != wxString::FromUTF8(jobs[i].title))
                    continue;
                ++record.jobs;
                const wxString document = cupspdf::SentDocument(out, jobs[i].id);
                const size_t bytes =
                    document.empty() ? 0 : static_cast<size_t>(wxFileName::GetSize(document).GetValue());
                const bool ended = jobs[i].state >= IPP_JSTATE_CANCELED;
                const bool whole = bytes == wholeBytes;
                if (whole && jobs[i].state == IPP_JSTATE_COMPLETED)
                    record.printedWhole = true;
                if (whole && jobs[i].state != IPP_JSTATE_CANCELED && jobs[i].state != IPP_JSTATE_ABORTED)
                    record.holdsWhole = true;
                if (!ended && bytes > 0 && !whole)
                    record.partLeftPending = true;
                // A job without a document waits for one, for good.
                going = going || (!ended && bytes > 0);
            }
            cupsFreeJobs(count, jobs);
            if (!going || std::chrono::steady_clock::now() > giveUp)
                return record;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    wxString lpoptions;
    wxString direct;
    std::unique_ptr<PrintServerProxy> proxy;
    PrintServerWaits saved;
};

// The server stops answering after the first page, then goes on sending
// without ever finishing its answers, then is silent again, all through one
// link: each later page keeps its copy and the booth is ready again once the
// worker's bound (or the cap) has passed, nothing reaches the queue, and
// each page's end is said with what the server did to it and where its copy
// is, on stderr, the kiosk's line and the status line, however many pages
// before it met the same server; once the server answers again the next
// page prints, once.
TEST_F(PrintServerAnswersTest, EachPageAServerDoesNotAnswerIsSaidWithWhyAndItsCopy)
{
    SetPrintServerWaits({1500, 3000, 6000});
    PrintingBooth();
    const int before = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    const auto firstPdfs = cupspdf::PdfFiles(out);
    std::string err = PageSaying(scratch + "/1.jpg");
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), before + 1);
    EXPECT_FALSE(NewestPdf(firstPdfs).empty());
    EXPECT_EQ(err.find("did not answer"), std::string::npos) << err;

    const std::string silent = kNotPrinted;
    const std::string unfinished = "The print server's answer did not finish within 6 s: the page was not printed.";
    struct Row {
        const char* what;
        std::function<void(PrintServerProxy&)> set;
        std::string said;
    };
    const Row rows[] = {
        {"silent", [](PrintServerProxy& l) { l.SetMode(PrintServerProxy::Mode::Silent); }, silent},
        {"silent again", [](PrintServerProxy& l) { l.SetMode(PrintServerProxy::Mode::Silent); }, silent},
        {"an answer that never finishes", [](PrintServerProxy& l) { l.PadReplies(size_t(1) << 50); }, unfinished},
        {"silent after that", [](PrintServerProxy& l) { l.SetMode(PrintServerProxy::Mode::Silent); }, silent},
    };
    int page = 1;
    for (const Row& row : rows) {
        ++page;
        SCOPED_TRACE(row.what);
        ResetLink();
        row.set(*proxy);
        const wxString copy = scratch + wxString::Format("/%d.jpg", page);
        err = PageSaying(copy);
        EXPECT_TRUE(wxFileName::FileExists(copy));
        EXPECT_EQ(frame->m_photoboothPrinting, 0);
        // With why and where the page is: its copy.
        const wxString line = row.said + " Its copy is kept as " + copy + ".";
        EXPECT_EQ(err, "Calvexa: " + line.ToStdString() + "\n");
        EXPECT_NE(window->FailureText().Find(line), wxNOT_FOUND) << window->FailureText();
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0), line);
        // As the next guest's session starts.
        window->ClearFailure();
    }
    ResetLink();
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), before + 1);

    const auto pdfs = cupspdf::PdfFiles(out);
    err = PageSaying(scratch + "/6.jpg");
    EXPECT_EQ(err.find("did not answer"), std::string::npos) << err;
    EXPECT_EQ(window->FailureText(), "");
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), before + 2);
    EXPECT_EQ(cupspdf::JobTitle(cupspdf::NewestJobId()), fileName.ToStdString());
    EXPECT_FALSE(NewestPdf(pdfs).empty());
}

// A page asks the print server about its printer once: the printers are
// listed and the printer's PPD read in one exchange for both the check of
// its paper and its job, which goes in one more; for a booth's page and for
// the layout test page alike, and whether this machine's server root holds
// the printer's PPD or it comes from the server, on the exchange's own
// connection (one libcups would open of its own is one the wait does not
// watch).
TEST_F(PrintServerAnswersTest, APageAsksForItsPrinterOnce)
{
    PrintingBooth();
    struct ServerRoot {
        wxString own;
        ~ServerRoot()
        {
            EXPECT_TRUE(WaitForPrintServerExchanges(60000));
            setenv("CUPS_SERVERROOT", own.utf8_str(), 1);
        }
    } serverRoot;
    ASSERT_TRUE(wxGetEnv("CUPS_SERVERROOT", &serverRoot.own));
    // A server root without the server's PPDs, as on another machine.
    const wxString clientRoot = scratch + "/client-root";
    ASSERT_TRUE(wxFileName::Mkdir(clientRoot));
    struct Row {
        bool testPage;
        bool localPpd;
    };
    for (const Row& row : {Row{false, true}, Row{true, true}, Row{false, false}, Row{true, false}}) {
        const bool testPage = row.testPage;
        SCOPED_TRACE(testing::Message() << (testPage ? "the layout test page" : "a booth's page")
                                        << (row.localPpd ? ", its PPD in this machine's server root"
                                                         : ", its PPD from the server"));
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        setenv("CUPS_SERVERROOT", (row.localPpd ? serverRoot.own : clientRoot).utf8_str(), 1);
        const int lists = proxy->Operations(PrintServerProxy::kGetPrinters);
        const int connections = proxy->Accepted();
        const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
        const auto pdfs = cupspdf::PdfFiles(out);
        if (testPage) {
            ASSERT_TRUE(PrintTestPage(wxRect(300, 300, 600, 400)));
        } else {
            HandOver(scratch + "/1.jpg");
        }
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs + 1);
        const wxString pdf = NewestPdf(pdfs);
        EXPECT_FALSE(pdf.empty());
        // The next test page's PDF has the same name, and may have the same
        // size and second.
        if (testPage && !pdf.empty())
            wxRemoveFile(pdf);
        EXPECT_EQ(proxy->Operations(PrintServerProxy::kGetPrinters) - lists, 1);
        EXPECT_EQ(proxy->Accepted() - connections, 2);
    }
}

// A server that answers slowly: within the bound the page prints and nothing
// is said; beyond it the page is not printed and that is said; answering in
// time again, it prints again.
TEST_F(PrintServerAnswersTest, ASlowServerPrintsWithinTheBoundAndIsSaidBeyondIt)
{
    PrintingBooth();
    struct Row {
        const char* what;
        int delayMs;  // each answer's
        bool printed;
    };
    const Row rows[] = {
        {"well within the bound", 300, true},
        {"beyond the bound", 4500, false},
        {"answering again", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        proxy->SetDelay(std::chrono::milliseconds(row.delayMs));
        const int before = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
        const auto pdfs = cupspdf::PdfFiles(out);
        const std::string err = PageSaying(scratch + "/copy.jpg");
        // Answers left alone reach no one; the next row starts afresh.
        EXPECT_TRUE(WaitForPrintServerExchanges(120000));
        EXPECT_TRUE(wxFileName::FileExists(scratch + "/copy.jpg"));
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), before + (row.printed ? 1 : 0));
        if (row.printed) {
            EXPECT_FALSE(NewestPdf(pdfs).empty());
        }
        EXPECT_EQ(err.find(kNotPrinted) != std::string::npos, !row.printed) << err;
        window->ClearFailure();
    }
}

// A server that stops answering as the job is created: the page is said not
// printed, and when the server answers again what it still takes of that
// page prints nothing; the next page prints once.
TEST_F(PrintServerAnswersTest, ASilenceAtTheJobDoesNotPrintThePageTwice)
{
    PrintingBooth();
    const int since = cupspdf::NewestJobId();
    proxy->SetMode(PrintServerProxy::Mode::SilentFromJob);
    std::string err = PageSaying(scratch + "/1.jpg");
    const wxString first = fileName;
    ASSERT_TRUE(proxy->Silenced()) << "no job was created: " << err;
    EXPECT_NE(err.find(kNotPrinted), std::string::npos) << err;

    proxy->Resume();
    const auto pdfs = cupspdf::PdfFiles(out);
    err = PageSaying(scratch + "/2.jpg");
    EXPECT_EQ(err.find("did not answer"), std::string::npos) << err;
    const wxString pdf = NewestPdf(pdfs);
    EXPECT_FALSE(pdf.empty());
    EXPECT_EQ(JobsTitled(fileName, since), std::make_pair(1, 1));
    // Whatever the server made of the first page's job once it answered
    // again, it has no document and prints nothing.
    EXPECT_EQ(JobsTitled(first, since).second, 0);
    EXPECT_LE(JobsTitled(first, since).first, 1);
    // The PDF printer names its files after the job's title.
    for (const auto& file : cupspdf::PdfFiles(out))
        EXPECT_EQ(wxFileName(file.first).GetFullName().Find(first), wxNOT_FOUND) << file.first;
}

// "Print only" while the server says nothing, from the first question or
// only once the job is created: each page it did not take is kept as a JPEG
// in the rescue folder and its path said; once the server answers again the
// next page prints, once, and nothing of a kept page ever prints.
TEST_F(PrintServerAnswersTest, PrintOnlyKeepsThePagesASilentServerDidNotPrint)
{
    PrintingBooth();
    frame->m_photoboothOutput = 0;  // "Print only"
    const wxString rescue = RescueFolder();
    RemoveRescuedJpegs();
    struct Row {
        const char* what;
        PrintServerProxy::Mode mode;
    };
    const Row rows[] = {
        {"silent from the start", PrintServerProxy::Mode::Silent},
        {"silent once the job is created", PrintServerProxy::Mode::SilentFromJob},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int since = cupspdf::NewestJobId();
        proxy->SetMode(row.mode);
        std::vector<wxString> silent;
        for (int page = 0; page < 2; ++page) {
            const std::string err = PageSaying(wxString());
            silent.push_back(fileName);
            const std::vector<wxString> kept = RescuedJpegs();
            ASSERT_EQ(kept.size(), size_t(page + 1)) << err;
            const wxString path = rescue + fileName;
            EXPECT_EQ(kept[page], path);
            // Said with why the page was not printed, in one line.
            const wxString said = ": the page was not printed. The page is kept as " + path + ".";
            const wxString sent = " after the page was sent: it may still print once the server answers; it is not "
                                  "sent again. The page is kept as " + path + ".";
            EXPECT_TRUE(err.find(said.ToStdString()) != std::string::npos ||
                        err.find(sent.ToStdString()) != std::string::npos)
                << err;
            EXPECT_EQ(err.find("Calvexa: The page is kept as"), std::string::npos) << err;
            EXPECT_TRUE(window->FailureText().Contains(said) || window->FailureText().Contains(sent))
                << window->FailureText();
            window->ClearFailure();
            // The next page meets a silence of its own.
            if (row.mode == PrintServerProxy::Mode::SilentFromJob) {
                proxy->Resume();
                EXPECT_TRUE(WaitForPrintServerExchanges(120000));
                proxy->SetMode(row.mode);
            }
        }
        proxy->Resume();
        EXPECT_TRUE(WaitForPrintServerExchanges(120000));
        const auto pdfs = cupspdf::PdfFiles(out);
        const std::string err = PageSaying(wxString());
        EXPECT_EQ(err.find("kept as"), std::string::npos) << err;
        EXPECT_FALSE(NewestPdf(pdfs).empty());
        EXPECT_EQ(JobsTitled(fileName, since), std::make_pair(1, 1));
        EXPECT_EQ(RescuedJpegs().size(), 2u);
        for (const wxString& title : silent)
            EXPECT_EQ(JobsTitled(title, since).second, 0) << title;
        RemoveRescuedJpegs();
    }
}

// A program that starts while the print server says nothing starts within a
// window's bound, on the toolkit's paper, and says so once: on stderr and
// on the status line once the connection has written its own.
TEST_F(PrintServerAnswersTest, AStartOnASilentServerSaysItOnce)
{
    proxy->SetMode(PrintServerProxy::Mode::Silent);
    simwindow::Close(frame);
    testing::internal::CaptureStderr();
    frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                           wxDEFAULT_FRAME_STYLE);
    simwindow::Settle(200);
    const std::string err = testing::internal::GetCapturedStderr();
    const wxString said = wxString::Format("The print server did not answer within 2 s at start: pages are laid "
                                           "out on %s paper until the server answers or Page Setup chooses "
                                           "another.",
                                           PaperDisplayName(PaperSizeForPrintData(g_printData)));
    EXPECT_EQ(err, ("Calvexa: " + said + "\n").ToStdString());
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), said);
    EXPECT_EQ(PaperSizeForPrintData(g_printData), DefaultPaperSizeTenthsMM());
}

// A booth that prints through a slow link, one that holds each piece of the
// print server's replies 0.3 s (Wi-Fi, a VPN, a busy server), starts on its
// queue's paper and prints every page on it, and says no failure anywhere.
TEST_F(PrintServerAnswersTest, ABoothPrintsEveryPageThroughASlowLink)
{
    if (!PhotoPrinterTheUsersDefault())
        GTEST_SKIP() << "HOME is not the tests' CUPS home, where the user's lpoptions are written";
    proxy->SetPieces(0, std::chrono::milliseconds(300));
    // The start's question ends within a window's bound in all: one that
    // holds the whole of it through this link.
    SetPrintServerWaits({15000, 3000});
    simwindow::Close(frame);
    testing::internal::CaptureStderr();
    frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                           wxDEFAULT_FRAME_STYLE);
    simwindow::Settle(200);
    std::string err = testing::internal::GetCapturedStderr();
    const PageGeometry geometry = PageGeometryForPrintData(g_printData);
    EXPECT_EQ(geometry.widthPx, 1200);
    EXPECT_EQ(geometry.heightPx, 1800);
    EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");

    PrintingBooth();
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PhotoPrinterName());
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const auto pdfs = cupspdf::PdfFiles(out);
        err += PageSaying(scratch + wxString::Format("/%d.jpg", page));
        ASSERT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PhotoPrinterName()), jobs + page)
            << window->FailureText();
        ExpectSent(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()), "4x6.Borderless", "na_index-4x6_4x6in", 288,
                   432, false);
        EXPECT_FALSE(NewestPdf(pdfs, cupspdf::PhotoPrinterName()).empty());
        EXPECT_EQ(window->FailureText(), "");
    }
    EXPECT_EQ(err, "");
    // The camera's words only.
    EXPECT_FALSE(frame->m_statusBar->GetStatusText(0).Lower().Contains("print"))
        << frame->m_statusBar->GetStatusText(0);
    // A busy machine's link reads more of the server's bytes at once, and
    // so sends fewer pieces (29 beside a second test run on two cores).
    EXPECT_GT(proxy->PiecesSent(), 15) << "the link did not cut the replies into pieces";
    wxRemoveFile(lpoptions);
}

// Every question the program asks the print server goes through a link that
// holds each piece of a reply 0.3 s: the printers, a job's printer and its
// papers, Printer Setup's and Page Setup's questions (on their worker, with
// a window's bound), the paper's check after Page Setup, and the layout test
// page. (A printer's paper, at the program's start, goes through it in
// ABoothPrintsEveryPageThroughASlowLink.)
TEST_F(PrintServerAnswersTest, EveryQuestionIsAnsweredThroughASlowLink)
{
    proxy->SetPieces(0, std::chrono::milliseconds(300));
    // A window's question ends within its bound in all: one that holds the
    // whole of each through this link.
    SetPrintServerWaits({15000, 3000});
    bool answered = false;
    PrintServerFailure failure;
    const std::vector<PrinterDestination> printers = ListPrinterDestinations(&answered, &failure);
    EXPECT_TRUE(answered);
    EXPECT_EQ(failure.fault, PrintServerFault::None);
    EXPECT_EQ(printers.size(), 3u);

    const JobPrinter photo = ReadJobPrinter(cupspdf::PhotoPrinterName());
    EXPECT_TRUE(photo.answered);
    EXPECT_EQ(photo.listFailure.fault, PrintServerFault::None);
    EXPECT_EQ(photo.name, cupspdf::PhotoPrinterName());
    EXPECT_TRUE(photo.papers.hasPpd);
    EXPECT_EQ(photo.papers.defaultName, "4x6.Borderless");

    dialogs.messages.clear();
    PrinterSetup();
    ASSERT_EQ(dialogs.choices.size(), 1u) << (dialogs.messages.empty() ? wxString() : dialogs.messages[0]);
    EXPECT_EQ(dialogs.choices[0].size(), 3u);
    EXPECT_NE(dialogs.choices[0].Index(cupspdf::PhotoPrinterName()), wxNOT_FOUND);

    frame->m_statusBar->SetStatusText(wxString(), 0);
    EXPECT_EQ(PageSetupOnTheDefaultPrinter(), cupspdf::PrinterName());
    printquestions::Settle();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "");

    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    const auto pdfs = cupspdf::PdfFiles(out);
    ASSERT_TRUE(PrintTestPage(wxRect(300, 300, 600, 400)));
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs + 1);
    EXPECT_FALSE(NewestPdf(pdfs).empty());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
}

// Printer Setup and Page Setup while the server goes on sending its reply
// without finishing it, or sends each piece a second apart: from the click
// the program shows that it asks (a busy cursor), and the whole wait (Page
// Setup's list, the printer's paper and papers together) ends within the
// window's bound, when the box that says so opens without it. The box says
// the time the question was given; that the bound in all ended the wait, not
// a step's end (five bounds at the least), shows in its opening before that,
// the bounds between left to a busy machine's delays in waking the threads
// and opening it.
TEST_F(PrintServerAnswersTest, PrinterAndPageSetupWaitWithinTheBoundInAllUnderABusyCursor)
{
    using Clock = std::chrono::steady_clock;
    struct Row {
        const char* what;
        int id;
        // The printer chosen before (empty: the print system's default).
        const char* printer;
        // The link's pieces: so many bytes (0: as the server wrote them),
        // so far apart.
        size_t bytes;
        int gapMs;
        // The box that opens.
        std::string box;
        // Clicked while the check of a paper, asked just before, still waits.
        bool behindACheck = false;
        // The link takes so many bytes of each request at a time (0: as they
        // come), so far apart.
        size_t requestBytes = 0;
        int requestGapMs = 0;
    };
    const Row rows[] = {
        {"Printer Setup, a byte every 150 ms", ID_MENU_PRINT_SETUP, "", 1, 150,
         "The print server's answer did not finish within 2 s: it answers too slowly for its printers to be listed. "
         "Try again once the connection to it is faster."},
        {"Page Setup on the default printer, a byte every 150 ms", ID_MENU_PAGE_SETUP, "", 1, 150,
         "The print server's answer did not finish within 2 s: it answers too slowly for Page Setup to find the "
         "default printer and its papers. Try again once the connection to it is faster."},
        // Its papers, which come with its paper, do not come in time: it
        // does not open on a paper they may not have.
        {"Page Setup on a chosen printer whose paper is to be read, a piece a second", ID_MENU_PAGE_SETUP,
         cupspdf::PhotoPrinterName(), 0, 1000,
         std::string("The print server's answer did not finish within 2 s: it answers too slowly for Page Setup to "
                     "read the papers of the printer \"") +
             cupspdf::PhotoPrinterName() + "\". Try again once the connection to it is faster."},
        // The server sent nothing for the click's question: its time went to
        // the check's.
        {"Printer Setup behind a paper's check, a byte every 150 ms", ID_MENU_PRINT_SETUP, "", 1, 150,
         "The print server did not answer within 2 s: its printers cannot be listed. Try again once it answers.",
         true},
        // The server still takes the question when the time is up: no answer
        // was due yet.
        {"Printer Setup, its question taken 512 bytes a second", ID_MENU_PRINT_SETUP, "", 0, 0,
         "The print server was still taking the request after 2 s: it answers too slowly for its printers to be "
         "listed. Try again once the connection to it is faster.",
         false, 512, 1000},
        {"Page Setup on the default printer, its question taken 512 bytes a second", ID_MENU_PAGE_SETUP, "", 0, 0,
         "The print server was still taking the request after 2 s: it answers too slowly for Page Setup to find the "
         "default printer and its papers. Try again once the connection to it is faster.",
         false, 512, 1000},
    };
    const auto bound = std::chrono::milliseconds(CurrentPrintServerWaits().windowMs);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName(row.printer);
        g_printerPaper = PrinterPaperReading();
        if (row.id == ID_MENU_PAGE_SETUP && *row.printer)
            g_printerPaper.NotAnswered();
        dialogs.messages.clear();
        Clock::time_point opened{};
        bool busyAtOpening = true;
        dialogs.opening = [&](wxDialog&) {
            opened = Clock::now();
            busyAtOpening = wxIsBusy();
        };
        std::string shown = "not shown";
        SetPageSetupTester([&](const PageSetupShown& dialog) {
            opened = Clock::now();
            busyAtOpening = wxIsBusy();
            shown = dialog.printer.utf8_string();
            return PageSetupAnswer(wxID_CANCEL);
        });
        proxy->SetPieces(row.bytes, std::chrono::milliseconds(row.gapMs));
        proxy->SetUploadPace(row.requestBytes, std::chrono::milliseconds(row.requestGapMs));
        if (row.behindACheck)
            CheckPrinterPaper(*frame);
        const Clock::time_point clicked = Clock::now();
        wxCommandEvent event(wxEVT_MENU, row.id);
        frame->ProcessWindowEvent(event);
        EXPECT_TRUE(wxIsBusy()) << "no sign that the program asks";
        printquestions::Settle();
        SetPageSetupTester(PageSetupTester());
        dialogs.opening = nullptr;

        ASSERT_NE(opened, Clock::time_point()) << "nothing opened";
        EXPECT_LT(opened - clicked, 5 * bound)
            << std::chrono::duration_cast<std::chrono::milliseconds>(opened - clicked).count() << " ms";
        EXPECT_FALSE(busyAtOpening);
        EXPECT_FALSE(wxIsBusy());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], row.box);
        EXPECT_EQ(shown, "not shown");
        proxy->SetPieces(0, std::chrono::milliseconds(0));
        proxy->SetUploadPace(0, std::chrono::milliseconds(0));
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
    }
    g_printerPaper = PrinterPaperReading();
}

// Page Setup opened on one printer, another picked in "Format for": the
// dialog lists that printer's papers only once the print system has sent
// them, and shows the first printer's meanwhile, or for good where they do
// not come (the link slowed while the dialog is open, or closing when the
// printer's description is asked for). A paper picked then is none of that
// printer's (the first printer's "4x6" where the photo queue keeps
// "4x6.Borderless"), so Apply changes nothing and a box says that its papers
// were not read; the next page goes out as before. Picked among its own
// papers, the printer and its paper are taken. GTK's dialog asks through the
// link too.
TEST_F(PrintServerAnswersTest, AnotherPrinterPickedInPageSetupTakesOnlyAPaperOfItsOwn)
{
    frame->m_photoboothOutput = 0;  // "Print only"
    frame->m_photoboothPrintCopies = 1;
    struct Row {
        const char* what;
        // The link once the dialog is open: so many bytes, so far apart.
        size_t pieceBytes;
        int gapMs;
        bool closesAtPpd;
        // Apply once the printer's papers have come, else at once.
        bool afterItsPapers;
        const char* paper;  // picked, by its PPD name
        bool taken;
    };
    const Row rows[] = {
        {"16 KB every 0.3 s, applied before its papers came", 16384, 300, false, false, "4x6", false},
        // GTK asks for the description again each time, never saying it
        // failed: the first printer's papers stay.
        {"closing at its description", 0, 0, true, false, "4x6", false},
        {"at once, applied once its papers came", 0, 0, false, true, "4x6.Borderless", true},
    };
    const wxString notRead = wxString::Format("Page Setup had not got the papers of the printer \"%s\" from the "
                                              "print server when Apply was pressed, and showed another printer's "
                                              "instead: nothing was changed. Choose that printer again once the "
                                              "print server answers, and wait until its papers are shown.",
                                              cupspdf::PhotoPrinterName());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_printData->SetPrinterName(cupspdf::PrinterName());
        ChoosePaper("iso_a5");
        dialogs.messages.clear();
        const int photoJobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PhotoPrinterName());
        const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PrinterName());
        std::string opened = "not opened";
        SetPageSetupTester([&](const PageSetupShown& dialog) {
            opened = dialog.printer.utf8_string();
            proxy->SetPieces(row.pieceBytes, std::chrono::milliseconds(row.gapMs));
            proxy->CloseAtPpd(row.closesAtPpd);
            PageSetupAnswer answer(wxID_OK, false, wxPORTRAIT, row.paper);
            answer.formatFor = cupspdf::PhotoPrinterName();
            answer.afterItsPapers = row.afterItsPapers;
            return answer;
        });
        // GTK's dialog asks the print server on this thread.
        cupsSetServer(proxy->Path().c_str());
        PageSetup();
        cupsSetServer(direct.utf8_str());
        SetPageSetupTester(PageSetupTester());
        proxy->SetPieces(0, std::chrono::milliseconds(0));
        proxy->CloseAtPpd(false);
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));

        EXPECT_EQ(opened, cupspdf::PrinterName());
        HandOver(wxString(), RedCornerPage());
        std::vector<std::string> boxes;
        for (const wxString& message : dialogs.messages)
            boxes.push_back(message.utf8_string());
        const char* printer = row.taken ? cupspdf::PhotoPrinterName() : cupspdf::PrinterName();
        EXPECT_EQ(g_printData->GetPrinterName().utf8_string(), printer);
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PhotoPrinterName()), photoJobs + (row.taken ? 1 : 0))
            << "the photo queue's newest job on "
            << cupspdf::JobText(cupspdf::NewestJobId(cupspdf::PhotoPrinterName()), "PageSize");
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL, cupspdf::PrinterName()), jobs + (row.taken ? 0 : 1));
        if (row.taken) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(PaperPpdName(*g_printData), "4x6.Borderless");
            EXPECT_EQ(cupspdf::JobText(cupspdf::NewestJobId(printer), "PageSize"), "4x6.Borderless");
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{notRead.utf8_string()});
            EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_A5);
            EXPECT_EQ(cupspdf::JobText(cupspdf::NewestJobId(printer), "PageSize"), "A5");
        }
    }
}

// A page through a link that holds each piece of the server's replies: it
// prints while each piece comes within the bound, however many pieces a
// reply has and however long they take in all; a piece held beyond the
// bound costs the page its print (its copy is kept) and the booth goes on;
// answering at once again, it prints.
//
// What the program hears as the server's silence also holds its own time
// between a reply's end and its next request (reading the answer, writing
// the printer's PPD to a file), which the link cannot see and a busy
// machine stretches. So a piece comes a sixth of the bound after the one
// before it, and the one held beyond the bound twice the bound.
// Through pieces of 2 KB the list of printers alone still takes longer than
// the bound, and a page's two exchanges longer still.
TEST_F(PrintServerAnswersTest, APageThroughASlowLinkPrintsWhileEachPieceComesWithinTheBound)
{
    PrintingBooth();
    const unsigned bound = CurrentPrintServerWaits().workerMs;
    ASSERT_EQ(bound, 3000u);
    struct Row {
        const char* what;
        size_t pieceBytes;
        unsigned gapMs;  // before each piece of a reply
        bool printed;
    };
    const Row rows[] = {
        {"each piece held within the bound", 2048, bound / 6, true},
        {"a piece held beyond the bound", 2048, 2 * bound, false},
        {"answering at once again", 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        proxy->SetPieces(row.pieceBytes, std::chrono::milliseconds(row.gapMs));
        // A page that should print, whose link (or server) was held back for
        // a whole bound on a busy machine, met a silence the row does not
        // test: it is sent again, a few times at the most.
        for (int attempt = 1;; ++attempt) {
            proxy->ResetLongestSilence();
            const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
            const auto handedOver = std::chrono::steady_clock::now();
            const std::string err = PageSaying(scratch + "/copy.jpg");
            // Answers left alone reach no one; the next row starts afresh.
            EXPECT_TRUE(WaitForPrintServerExchanges(120000));
            const auto took = std::chrono::steady_clock::now() - handedOver;
            const bool heldBack = proxy->LongestSilence() >= std::chrono::milliseconds(bound);
            if (row.printed && heldBack && attempt < 5) {
                window->ClearFailure();
                continue;
            }
            if (row.printed)
                EXPECT_FALSE(heldBack) << "the link was held back for a bound in every attempt";
            EXPECT_TRUE(wxFileName::FileExists(scratch + "/copy.jpg"));
            EXPECT_EQ(frame->m_photoboothPrinting, 0);
            EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs + (row.printed ? 1 : 0));
            EXPECT_EQ(window->FailureText().Contains(kNotPrinted), !row.printed) << window->FailureText();
            if (row.printed) {
                EXPECT_EQ(window->FailureText(), "");
            }
            // The row tests a page whose exchanges are longer in all than the
            // bound: its replies' pieces, however few, must make them so.
            if (row.printed && row.gapMs > 0)
                EXPECT_GT(took, 2 * std::chrono::milliseconds(bound))
                    << "the page's exchanges took no longer than two bounds";
            EXPECT_EQ(err.find("failed"), std::string::npos) << err;
            window->ClearFailure();
            break;
        }
    }
}

// A print server that closes the connection (it went down, a link dropped
// it): the page, Printer Setup and Page Setup say so, and not that no
// printer is set up, whether it closed at the list of printers, at the job,
// or in the middle of its reply, through a link of small pieces or not. A
// page for the default printer on a server that closes every connection
// names the queue the server's last list of its printers resolved it to.
TEST_F(PrintServerAnswersTest, AClosedConnectionIsSaidAsSuch)
{
    PrintingBooth();
    const wxString closed =
        wxString::Format("Printing to \"%s\" failed: the print server closed the connection.", cupspdf::PrinterName());
    struct Row {
        const char* what;
        int closeAt;           // the request it closes at, or 0
        size_t midReplyBytes;  // the reply's bytes it closes after, or 0
        size_t pieceBytes;     // the link's pieces, 0 for whole
        // Every connection closed at once, for a page on the default
        // printer, after a list of printers (Printer Setup's) that named it.
        bool everyOneForTheDefault = false;
    };
    const Row rows[] = {
        {"closed at the list", PrintServerProxy::kGetPrinters, 0, 0},
        {"closed at the job", PrintServerProxy::kCreateJob, 0, 0},
        {"closed mid-reply", 0, 600, 0},
        {"closed mid-reply through a link of small pieces", 0, 3000, 1400},
        {"every connection closed at once, the default printer", 0, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        proxy->CloseAt(row.closeAt);
        proxy->CloseMidReply(row.midReplyBytes);
        proxy->SetPieces(row.pieceBytes, std::chrono::milliseconds(row.pieceBytes == 0 ? 0 : 300));
        if (row.everyOneForTheDefault) {
            ForgetDefaultQueue();
            EXPECT_EQ(ListPrinterDestinations().size(), 3u);
            g_printData->SetPrinterName(wxString());
            proxy->Refuse(true);
        }
        const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
        PageSaying(scratch + "/copy.jpg");
        EXPECT_TRUE(wxFileName::FileExists(scratch + "/copy.jpg"));
        EXPECT_EQ(frame->m_photoboothPrinting, 0);
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs);
        // With where the page is: its copy.
        const wxString said = closed + " Its copy is kept as " + scratch + "/copy.jpg.";
        EXPECT_EQ(window->FailureText().Strip(wxString::both), said);
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0), said);
        window->ClearFailure();

        if (row.closeAt == PrintServerProxy::kCreateJob)
            continue;
        // Printer Setup's list takes longer through small pieces than a
        // window waits in all: it is given time to meet the close.
        const ScopedPrintServerWaits waits(row.pieceBytes ? PrintServerWaits{15000, 1500}
                                                          : CurrentPrintServerWaits());
        dialogs.messages.clear();
        PrinterSetup();
        EXPECT_TRUE(dialogs.choices.empty());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0],
                  "The print server closed the connection: its printers cannot be listed. Try again once it answers.");
    }
    proxy->Refuse(false);
    g_printData->SetPrinterName(cupspdf::PrinterName());
    proxy->CloseMidReply(0);
    proxy->SetPieces(0, std::chrono::milliseconds(0));

    proxy->CloseAt(PrintServerProxy::kGetPrinters);

    dialogs.messages.clear();
    EXPECT_EQ(PageSetupOnTheDefaultPrinter(), "not shown");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "The print server closed the connection: Page Setup cannot find the default "
                                   "printer. Try again once it answers, or choose a printer with Printer Setup.");
}

// A server that answers with bytes that are not HTTP and then closes the
// connection gave an answer that could not be read, not a closed
// connection: a booth's page says so on its queue's name, for a chosen
// printer and for the default one alike, and so does Printer Setup. A reply
// of 100 MB that the server sends whole is an answer like any other: the
// page prints, and no silence is said; where the printer's PPD comes from
// the server, what came of it is no PPD, and the page says that the paper
// could not be checked (it goes out on its "media" alone).
TEST_F(PrintServerAnswersTest, GarbageAndAHugeReplyAreSaidAsWhatTheyWere)
{
    // Not about the waits: a busy machine's link may hold back pieces of
    // 100 MB for seconds, and a page's exchange of several requests, each
    // reply padded to 100 MB, outgrew the cap of a minute before its job
    // was made on two cores under ASan with forty busy loops beside it.
    SetPrintServerWaits({15000, 15000, 600000});
    PrintingBooth();
    // The default printer's queue, as a page for it finds it.
    PagePrintJob job;
    job.title = "page.jpg";
    job.paperTenthsMM = wxSize(1016, 1524);
    std::thread([&job] { EXPECT_EQ(LookUpJobPrinter(job).name, cupspdf::PrinterName()); }).join();
    const wxString unread = wxString::Format("Printing to \"%s\" failed: the print server's answer could not be read.",
                                             cupspdf::PrinterName());
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    proxy->SendGarbage(true);
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "the chosen printer" : "the default printer");
        g_printData->SetPrinterName(chosen ? cupspdf::PrinterName() : "");
        const std::string err = PageSaying(scratch + "/copy.jpg");
        EXPECT_EQ(frame->m_photoboothPrinting, 0);
        EXPECT_EQ(window->FailureText().Strip(wxString::both), unread + " Its copy is kept as " + scratch + "/copy.jpg.");
        EXPECT_EQ(err.find("closed the connection"), std::string::npos) << err;
        window->ClearFailure();
    }
    g_printData->SetPrinterName(cupspdf::PrinterName());
    dialogs.messages.clear();
    PrinterSetup();
    EXPECT_TRUE(dialogs.choices.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "The print server's answer could not be read: its printers cannot be listed. Try again once it answers.");
    proxy->SendGarbage(false);
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs);

    for (const bool localPpd : {true, false}) {
        SCOPED_TRACE(localPpd ? "its PPD in this machine's server root" : "its PPD from the server");
        ASSERT_TRUE(WaitForPrintServerExchanges(60000));
        std::optional<PpdOverTheLink> fromTheServer;
        if (!localPpd)
            fromTheServer.emplace(scratch);
        const int before = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
        proxy->PadReplies(100 * 1024 * 1024);
        const std::string err = PageSaying(scratch + "/copy.jpg");
        proxy->PadReplies(0);
        EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), before + 1);
        EXPECT_EQ(window->FailureText().Strip(wxString::both),
                  localPpd ? wxString()
                           : wxString("The print server's answer could not be read: whether the printer has the "
                                      "paper could not be checked."));
        EXPECT_EQ(err.find("did not"), std::string::npos) << err;
        window->ClearFailure();
    }
}

// What a read of the printer's paper learnt of the printer serves the pages
// that waited for it, unless its PPD did not come whole (the connection
// closed at its request, or inside its body): such a page asks for the
// printer again, and its PPD comes this time.
TEST_F(PrintServerAnswersTest, APrinterWhosePpdWasCutIsAskedAgainForThePage)
{
    PrintingBooth();
    const PpdOverTheLink fromTheServer(scratch);
    PagePrintJob job;
    job.title = "page.jpg";
    job.printerName = cupspdf::PrinterName();
    job.paperTenthsMM = wxSize(1016, 1524);
    for (const size_t cutAfter : {size_t(0), size_t(4000)}) {
        SCOPED_TRACE(cutAfter == 0 ? "closed at its request" : "cut inside its body");
        if (cutAfter == 0)
            proxy->CloseAtPpd(true);
        else
            proxy->CutPpdAfter(cutAfter);
        JobPrinter cut;
        std::thread([&] { cut = LookUpJobPrinter(job); }).join();
        proxy->CloseAtPpd(false);
        proxy->CutPpdAfter(0);
        ASSERT_TRUE(cut.answered);
        ASSERT_NE(cut.papers.failure.fault, PrintServerFault::None);

        const int fetches = proxy->PpdFetches();
        JobPrinter again;
        std::thread([&] { again = LookUpJobPrinter(job, std::make_shared<const JobPrinter>(cut)); }).join();
        EXPECT_EQ(proxy->PpdFetches(), fetches + 1);
        EXPECT_TRUE(again.papers.hasPpd);
        EXPECT_EQ(again.papers.failure.fault, PrintServerFault::None);
        // One that came whole is not asked for again.
        std::thread([&] { LookUpJobPrinter(job, std::make_shared<const JobPrinter>(again)); }).join();
        EXPECT_EQ(proxy->PpdFetches(), fetches + 1);
    }
}

// A print server that goes on sending, a byte at a time, without ever
// finishing its answer: Printer Setup gives it up once a window's bound has
// passed in all, a booth's page once the cap on its exchange's whole length
// has passed, and each says that its answer did not finish in that time, not
// that it was silent; the booth's copy is kept and the booth goes on.
TEST_F(PrintServerAnswersTest, AnAnswerThatNeverFinishesIsSaidAsSuch)
{
    SetPrintServerWaits({500, 1000, 5000});
    PrintingBooth();
    proxy->SetPieces(1, std::chrono::milliseconds(100));

    dialogs.messages.clear();
    PrinterSetup();
    EXPECT_TRUE(dialogs.choices.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "The print server's answer did not finish within 1 s: it answers too slowly for "
                                   "its printers to be listed. Try again once the connection to it is faster.");
    // Nothing of the question goes on once it was given up: libcups, whose
    // list of printers is several requests, connects again on its own for
    // the next one, and that connection's answer never finishes either.
    EXPECT_TRUE(WaitForPrintServerExchanges(10000)) << "an exchange went on after its asker gave up";

    const wxString notPrinted = "The print server's answer did not finish within 5 s: the page was not printed.";
    const int jobs = cupspdf::JobCount(CUPS_WHICHJOBS_ALL);
    const std::string err = PageSaying(scratch + "/copy.jpg");
    EXPECT_TRUE(wxFileName::FileExists(scratch + "/copy.jpg"));
    EXPECT_EQ(frame->m_photoboothPrinting, 0);
    EXPECT_EQ(cupspdf::JobCount(CUPS_WHICHJOBS_ALL), jobs);
    EXPECT_TRUE(window->FailureText().Contains(notPrinted)) << window->FailureText();
    EXPECT_EQ(err.find("did not answer"), std::string::npos) << err;
    EXPECT_TRUE(WaitForPrintServerExchanges(10000)) << "an exchange went on after its asker gave up";
}

// A page whose upload the server takes too slowly to end within the cap is
// given up half-sent, and its job is cancelled in an exchange of its own: a
// server that never finishes its answer to the cancel holds no connection
// and no thread of the program's past that exchange's cap.
TEST_F(PrintServerAnswersTest, TheCancelOfAHalfSentPageEndsWithinItsCap)
{
    SetPrintServerWaits({500, 1000, 3000});
    PrintingBooth();
    // 20 KB a second: the page's upload outlasts the cap.
    proxy->SetUploadPace(4096, std::chrono::milliseconds(200));
    proxy->TrickleAt(PrintServerProxy::kCancelJob);
    // A page of noise: its JPEG, megabytes, is far more than the
    // connection's buffers hold.
    wxImage noise(2000, 3000);
    std::uint32_t seed = 12345;
    unsigned char* pixels = noise.GetData();
    for (size_t i = 0; i < size_t(2000) * 3000 * 3; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = static_cast<unsigned char>(seed >> 24);
    }
    const int since = cupspdf::NewestJobId();
    HandOver(scratch + "/copy.jpg", noise);
    // No answer was due: the server was still taking the page.
    EXPECT_TRUE(window->FailureText().Contains(
        "The print server was still taking the page after 3 s: the page was not printed."))
        << window->FailureText();
    ASSERT_EQ(proxy->Operations(PrintServerProxy::kCreateJob), 1);
    const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (proxy->Operations(PrintServerProxy::kCancelJob) == 0 && std::chrono::steady_clock::now() < asked)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(proxy->Operations(PrintServerProxy::kCancelJob), 1);
    // Its answer, a byte every 200 ms, takes half a minute.
    EXPECT_TRUE(WaitForPrintServerExchanges(9000)) << "the cancel's exchange outlasted its cap";
    proxy->SetUploadPace(0, std::chrono::milliseconds(0));
    proxy->TrickleAt(0);
    // Nothing of the half-sent page prints.
    EXPECT_EQ(JobsTitled(fileName, since).second, 0);
}

// A page is taken as printed only where a whole reply to the request that
// carried its whole document said so: one page through each state a print
// server (or the link to it) can be in, and what the program says of it
// held against the server's own record of its job once the server has
// finished with it. A whole document in a job the server completed: said
// printed, or "may still print" where the program could not have known (and
// once the job's record tells its end, that, once, as the record bears it
// out);
// a job that holds the whole document: never said not printed, and never
// sent again; anything less: kept and said, and its job ended. Every page
// said not printed or "may still print" is kept in the rescue folder
// ("Print only" pages have no other home), a printed one goes, and so does
// one that a paused queue holds (said as held there: it prints once the
// queue goes on).
TEST_F(PrintServerAnswersTest, APageIsTakenOnlyWhenTheServersWholeReplySaysSo)
{
    PrintingBooth();
    frame->m_photoboothOutput = 0;  // "Print only"
    RemoveRescuedJpegs();
    using Link = PrintServerProxy;
    struct Row {
        const char* what;
        std::function<void(Link&)> set;
        // What the program is to say; MayStillPrint rows may also print.
        SaidEnd end;
        // The waits for the row: window, worker, cap (0: the fixture's).
        PrintServerWaits waits{0, 0, 0};
        // Part of what is said of the page (nullptr: not looked at).
        const char* says = nullptr;
        // The program ends once the server has read the page's whole
        // document, its reply still to come: the page's end is said on
        // stderr.
        bool endsAwaitingTheReply = false;
        // The program asks for the job's record once the reply is lost,
        // and ends a job that holds part of the page.
        bool recordAsked = false;
        bool jobCancelled = false;
    };
    const Row rows[] = {
        {"quick", [](Link&) {}, SaidEnd::Printed},
        {"pieces of 1400 bytes", [](Link& l) { l.SetPieces(1400, std::chrono::milliseconds(100)); },
         SaidEnd::Printed},
        {"pieces of 16 KB", [](Link& l) { l.SetPieces(16384, std::chrono::milliseconds(300)); }, SaidEnd::Printed},
        {"silent", [](Link& l) { l.SetMode(Link::Mode::Silent); }, SaidEnd::NotPrinted},
        {"silent from the job", [](Link& l) { l.SetMode(Link::Mode::SilentFromJob); }, SaidEnd::NotPrinted},
        {"the reply to the document never finishes", [](Link& l) { l.TrickleAt(Link::kSendDocument); },
         SaidEnd::MayStillPrint, {1500, 3000, 8000}},
        {"the reply to the document awaited as the program ends", [](Link& l) { l.TrickleAt(Link::kSendDocument); },
         SaidEnd::MayStillPrint, {1500, 3000, 600000},
         "The program ended after the page was sent, before the print server answered: it may still print; it is "
         "not sent again. The page is kept as ",
         true},
        {"a flood", [](Link& l) { l.PadReplies(size_t(1) << 50); }, SaidEnd::NotPrinted, {1500, 3000, 8000}},
        {"replies of 100 MB", [](Link& l) { l.PadReplies(100 * 1024 * 1024); }, SaidEnd::Printed,
         {15000, 15000, 600000}},
        {"garbage", [](Link& l) { l.SendGarbage(true); }, SaidEnd::NotPrinted},
        {"reset", [](Link& l) { l.Reset(true); }, SaidEnd::NotPrinted},
        {"refused", [](Link& l) { l.Refuse(true); }, SaidEnd::NotPrinted},
        {"the list of printers closed before its reply", [](Link& l) { l.DropReplyTo(Link::kGetPrinters, 0); },
         SaidEnd::NotPrinted},
        {"the list of printers closed mid-reply", [](Link& l) { l.DropReplyTo(Link::kGetPrinters, 3000); },
         SaidEnd::NotPrinted},
        {"the job's creation closed before its reply", [](Link& l) { l.DropReplyTo(Link::kCreateJob, 0); },
         SaidEnd::NotPrinted},
        {"the job's creation closed mid-reply", [](Link& l) { l.DropReplyTo(Link::kCreateJob, 40); },
         SaidEnd::NotPrinted},
        {"the reply to the whole document lost", [](Link& l) { l.DropReplyTo(Link::kSendDocument, 0); },
         SaidEnd::MayStillPrint},
        {"the reply to the whole document cut", [](Link& l) { l.DropReplyTo(Link::kSendDocument, 40); },
         SaidEnd::MayStillPrint},
        {"the reply to the whole document lost, and the server out of reach after it",
         [](Link& l) { l.DropReplyTo(Link::kSendDocument, 0, true); }, SaidEnd::MayStillPrint},
        // The server took part of the document as all of it, and its reply
        // was lost: the job's record holds less than the page. Its queue is
        // paused, so that the job waits for the program's word.
        {"the reply to a cut document lost",
         [](Link& l) {
             cupspdf::Admin("cupsdisable");
             l.CutRequest(Link::kSendDocument, 20000);
         },
         SaidEnd::NotPrinted, {0, 0, 0}, nullptr, false, true, true},
        {"the job's creation dropped", [](Link& l) { l.DropUpload(Link::kCreateJob, 60); }, SaidEnd::NotPrinted},
        {"the upload dropped before the document",
         [](Link& l) { l.DropUpload(Link::kSendDocument, 100); }, SaidEnd::NotPrinted},
        {"the upload dropped inside the document",
         [](Link& l) { l.DropUpload(Link::kSendDocument, 20000); }, SaidEnd::NotPrinted},
        // All of the document but the request's end: the server keeps no
        // document of a request that did not end.
        {"the upload dropped before its end",
         [](Link& l) { l.DropUpload(Link::kSendDocument, Link::kBeforeItsEnd); }, SaidEnd::NotPrinted},
        {"the upload no longer taken", [](Link& l) { l.StallUpload(Link::kSendDocument, 20000); },
         SaidEnd::NotPrinted},
        {"a paused queue", [](Link&) { cupspdf::Admin("cupsdisable"); }, SaidEnd::HeldByThePrinter},
        // 1,400 bytes every half second: each piece of the request the
        // program hands on takes longer than the bound to be taken whole.
        {"the upload taken slowly", [](Link& l) { l.SetUploadPace(1400, std::chrono::milliseconds(500)); },
         SaidEnd::Printed},
        // 512 bytes a second: the page's upload outlasts the cap.
        {"the upload taken too slowly for the cap",
         [](Link& l) { l.SetUploadPace(512, std::chrono::milliseconds(1000)); }, SaidEnd::NotPrinted,
         {1500, 3000, 12000}, "The print server was still taking the page after 12 s: the page was not printed."},
        // A busy server that accepts each connection a while after it came:
        // the program's first look at the upload finds the server's side
        // not there yet.
        {"each connection accepted late, the upload taken slowly",
         [](Link& l) {
             l.AcceptLate(std::chrono::milliseconds(1000));
             l.SetUploadPace(1400, std::chrono::milliseconds(500));
         },
         SaidEnd::Printed},
    };
    const wxString rescue = RescueFolder();
    const wxImage page = NoisyPage();
    size_t wholeBytes = 0;
    for (size_t at = 0, attempt = 1; at < std::size(rows); ++attempt) {
        const Row& row = rows[at];
        SCOPED_TRACE(testing::Message() << row.what << ", attempt " << attempt);
        const std::optional<ScopedPrintServerWaits> waits =
            row.waits.capMs ? std::optional<ScopedPrintServerWaits>(row.waits) : std::nullopt;
        const unsigned bound = CurrentPrintServerWaits().workerMs;
        const int since = cupspdf::NewestJobId();
        proxy->ResetLongestSilence();
        const int recordsAsked = proxy->Operations(Link::kGetJobAttributes);
        const int cancels = proxy->Operations(Link::kCancelJob);
        row.set(*proxy);
        const std::string err =
            row.endsAwaitingTheReply ? PageSayingAsTheProgramEnds(page, since) : PageSaying(wxString(), page);
        const wxString said = row.endsAwaitingTheReply ? wxString::FromUTF8(err) : window->FailureText();
        const auto heardNothing = proxy->LongestSilence();
        window->ClearFailure();
        ResetLink();
        cupspdf::Admin("cupsenable");
        if (wholeBytes == 0) {
            // The first row prints: its document is the page's whole one.
            const wxString document = cupspdf::SentDocument(out, cupspdf::NewestJobId());
            ASSERT_FALSE(document.empty());
            wholeBytes = static_cast<size_t>(wxFileName::GetSize(document).GetValue());
        }
        const PageAtServer server = ServerRecordOf(fileName, since, wholeBytes);
        const SaidEnd end = said.empty()                           ? SaidEnd::Printed
                            : said.Contains("may still print")    ? SaidEnd::MayStillPrint
                            : said.Contains("waits in its queue") ? SaidEnd::HeldByThePrinter
                                                                   : SaidEnd::NotPrinted;
        const bool kept = wxFileName::FileExists(rescue + fileName);
        SCOPED_TRACE(testing::Message() << "said \"" << said << "\" (" << SaidEndName(end) << "); the server: "
                                        << server.jobs << " jobs, printed whole " << server.printedWhole
                                        << ", holds whole " << server.holdsWhole << " (whole: " << wholeBytes
                                        << " bytes); stderr: " << err);
        EXPECT_LE(server.jobs, 1) << "the page was sent again";
        if (row.says)
            EXPECT_TRUE(said.Contains(row.says)) << row.says;
        EXPECT_FALSE(server.partLeftPending) << "a job with part of the page was left to go on";
        EXPECT_FALSE(wxFileName::FileExists(PrintWaitFolder() + fileName));
        switch (end) {
        case SaidEnd::Printed:
            EXPECT_TRUE(server.printedWhole);
            EXPECT_FALSE(kept);
            break;
        case SaidEnd::MayStillPrint:
            EXPECT_TRUE(server.holdsWhole);
            EXPECT_TRUE(kept);
            break;
        case SaidEnd::NotPrinted:
            EXPECT_FALSE(server.holdsWhole);
            EXPECT_TRUE(kept);
            EXPECT_TRUE(said.Contains("The page is kept as " + rescue + fileName + "."));
            break;
        case SaidEnd::HeldByThePrinter:
            // It printed once the queue went on.
            EXPECT_TRUE(server.printedWhole);
            EXPECT_FALSE(kept);
            break;
        }
        if (row.recordAsked)
            EXPECT_GT(proxy->Operations(Link::kGetJobAttributes), recordsAsked) << "the job's record was not asked";
        if (row.jobCancelled)
            EXPECT_GT(proxy->Operations(Link::kCancelJob), cancels) << "the job was not cancelled";
        // A page said "may still print" is followed until its job's record
        // tells its end, within its cap: said once, as the record bears it
        // out, and the page stays where it was kept.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(FollowedToTheEnd(600));
        const std::string later = testing::internal::GetCapturedStderr();
        window->ClearFailure();
        const std::string keptAs = ("The page kept as " + rescue + fileName).ToStdString();
        const int printedAfterAll = Times(later, keptAs + " was printed after all.");
        const int notPrinted = Times(later, keptAs + " was not printed");
        EXPECT_LE(printedAfterAll + notPrinted, 1) << later;
        if (end != SaidEnd::MayStillPrint)
            EXPECT_EQ(printedAfterAll + notPrinted, 0) << later;
        if (printedAfterAll > 0)
            EXPECT_TRUE(server.printedWhole) << later;
        if (notPrinted > 0)
            EXPECT_FALSE(server.printedWhole) << later;
        EXPECT_EQ(wxFileName::FileExists(rescue + fileName), kept);
        RemoveRescuedJpegs();
        // The row meets the state it names (a row that printed through a
        // link meant to drop it tests nothing). A page meant to print
        // through a link that a busy machine held back for a whole bound
        // was rightly given up: the row is tried again, a few times at the
        // most.
        if (row.end == SaidEnd::Printed && end != SaidEnd::Printed &&
            heardNothing >= std::chrono::milliseconds(bound) && attempt < 4)
            continue;
        if (row.end == SaidEnd::MayStillPrint)
            EXPECT_NE(end, SaidEnd::NotPrinted);
        else
            EXPECT_EQ(end, row.end) << SaidEndName(end) << " where " << SaidEndName(row.end) << " was meant";
        ++at;
        attempt = 0;
    }
}

// A page whose reply was lost after its whole document went, while the
// server holds its job (its queue paused), "may still print": its job's
// record is asked for again while the program runs, and once the job ends
// the program says so once, naming the page as its first line did: printed
// after all once the queue goes on, not printed once the job is cancelled.
// A job still held when the page's cap has passed leaves the page as it was
// said. The page stays where it was kept, whatever its end.
TEST_F(PrintServerAnswersTest, APageThatMayStillPrintIsFollowedToItsEnd)
{
    PrintingBooth();
    RemoveRescuedJpegs();
    const wxString rescue = RescueFolder();
    enum class Then { QueueGoesOn, JobCancelled, Held };
    struct Row {
        const char* what;
        int output;  // 0 "Print only", 1 "Print and save"
        Then then;
        // How the program says the page ended; empty for nothing more.
        const char* ended;
        unsigned capMs;
    };
    // However long the queue's filters take on a busy machine.
    constexpr unsigned kLongCap = 600000;
    const Row rows[] = {
        {"printed once the queue goes on", 0, Then::QueueGoesOn, " was printed after all.", kLongCap},
        {"its copy printed once the queue goes on", 1, Then::QueueGoesOn, " was printed after all.", kLongCap},
        {"cancelled", 0, Then::JobCancelled, " was not printed: its job was cancelled.", kLongCap},
        {"held past its cap", 0, Then::Held, "", 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ScopedPrintServerWaits waits({1500, 3000, row.capMs});
        frame->m_photoboothOutput = row.output;
        const wxString copy = scratch + "/copy.jpg";
        if (wxFileName::FileExists(copy))
            wxRemoveFile(copy);
        cupspdf::Admin("cupsdisable");
        proxy->DropReplyTo(PrintServerProxy::kSendDocument, 0);
        const int since = cupspdf::NewestJobId();
        testing::internal::CaptureStderr();
        HandOver(row.output == 1 ? copy : wxString(), NoisyPage());
        ResetLink();
        const wxString keptAs = row.output == 1 ? copy : rescue + fileName;
        const wxString page = row.output == 1 ? "The page whose copy is kept as " + keptAs
                                              : "The page kept as " + keptAs;
        const wxString first = window->FailureText();
        EXPECT_TRUE(first.Contains("the server holds its job: it may still print; it is not sent again.")) << first;
        EXPECT_TRUE(first.Contains(" kept as " + keptAs + ".")) << first;
        int job = 0;
        {
            cups_job_t* jobs = nullptr;
            const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, cupspdf::PrinterName(), 0, CUPS_WHICHJOBS_ALL);
            for (int i = 0; i < count; ++i)
                if (jobs[i].id > since && jobs[i].title && fileName == wxString::FromUTF8(jobs[i].title))
                    job = jobs[i].id;
            cupsFreeJobs(count, jobs);
        }
        ASSERT_NE(job, 0);
        if (row.then == Then::QueueGoesOn)
            cupspdf::Admin("cupsenable");
        else if (row.then == Then::JobCancelled)
            EXPECT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, cupspdf::PrinterName(), job, 0), IPP_STATUS_OK);
        EXPECT_TRUE(FollowedToTheEnd(900));
        const std::string err = testing::internal::GetCapturedStderr();
        const wxString said = window->FailureText();
        window->ClearFailure();
        const int state = cupspdf::JobState(job);
        cupspdf::Admin("cancel -a");
        cupspdf::Admin("cupsenable");
        SCOPED_TRACE(testing::Message() << "job " << job << " in state " << state << "; stderr: " << err);
        if (*row.ended) {
            const wxString line = page + row.ended;
            EXPECT_EQ(Times(err, line.ToStdString()), 1);
            EXPECT_TRUE(said.Contains(line)) << said;
            EXPECT_EQ(frame->m_statusBar->GetStatusText(0).ToStdString(), line.ToStdString());
        }
        EXPECT_EQ(Times(err, "printed after all"), row.then == Then::QueueGoesOn ? 1 : 0);
        EXPECT_EQ(Times(err, "was not printed"), row.then == Then::JobCancelled ? 1 : 0);
        EXPECT_EQ(state, row.then == Then::QueueGoesOn    ? IPP_JSTATE_COMPLETED
                         : row.then == Then::JobCancelled ? IPP_JSTATE_CANCELED
                                                          : IPP_JSTATE_PENDING);
        EXPECT_TRUE(wxFileName::FileExists(keptAs));
        RemoveRescuedJpegs();
    }
}

}  // namespace
