// The print hand-off's window-free rules: what each output setting does, the
// JPEG copy of a page, and the confirmation screen's preview box, time-out and
// keys.
#include "photobooth/confirm_printing_layout.h"
#include "photobooth/page_output.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace {

TEST(PageOutputPlanTest, EachOutputSavesAndPrintsAsItsNameSays)
{
    struct Row {
        int output;
        bool saveCopy;
        bool print;
    };
    const Row rows[] = {
        {0, false, true},  // "Print only"
        {1, true, true},   // "Print and save JPEG copy"
        {2, true, false},  // "JPEG copy only"
        {3, false, false}, // "None"
        {-1, false, false},
        {4, false, false},
    };
    for (const Row& row : rows) {
        const PageOutputPlan plan = PlanPageOutput(row.output);
        EXPECT_EQ(plan.saveCopy, row.saveCopy) << "output " << row.output;
        EXPECT_EQ(plan.print, row.print) << "output " << row.output;
    }
}

class PrintCopyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
    }

    void SetUp() override
    {
        folder = wxFileName::CreateTempFileName("calvexa-prints");
        wxRemoveFile(folder);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        dataHome = wxFileName::CreateTempFileName("calvexa-data");
        wxRemoveFile(dataHome);
        ASSERT_TRUE(wxFileName::Mkdir(dataHome));
        wxGetEnv("XDG_DATA_HOME", &oldDataHome);
        wxSetEnv("XDG_DATA_HOME", dataHome);
    }

    void TearDown() override
    {
        wxSetEnv("XDG_DATA_HOME", oldDataHome);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(dataHome, wxPATH_RMDIR_RECURSIVE);
    }

    static wxImage Page()
    {
        wxImage page(600, 900);
        page.SetRGB(wxRect(0, 0, 600, 900), 255, 255, 255);
        page.SetRGB(wxRect(0, 0, 300, 450), 200, 30, 30);
        return page;
    }

    wxString folder;
    wxString dataHome;
    wxString oldDataHome;
};

TEST_F(PrintCopyTest, WritesAJpegOfThePageAt300PixelsPerInch)
{
    wxImage page = Page();
    const wxString path = folder + "/20261212_101010.jpg";
    wxString error = "stale";
    ASSERT_TRUE(SavePrintCopy(page, path, &error));
    EXPECT_TRUE(error.empty());

    wxImage copy;
    ASSERT_TRUE(copy.LoadFile(path, wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(copy.GetSize(), wxSize(600, 900));
    EXPECT_EQ(copy.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX), 300);
    EXPECT_EQ(copy.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONY), 300);
    EXPECT_EQ(copy.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT), wxIMAGE_RESOLUTION_INCHES);
    EXPECT_NEAR(copy.GetRed(100, 100), 200, 3);
    EXPECT_NEAR(copy.GetGreen(100, 100), 30, 3);
    EXPECT_NEAR(copy.GetRed(500, 800), 255, 3);
    // Quality 97: far larger than the same page at the toolkit's default 75.
    wxImage plain = Page();
    const wxString plainPath = folder + "/plain.jpg";
    ASSERT_TRUE(plain.SaveFile(plainPath, wxBITMAP_TYPE_JPEG));
    EXPECT_GT(wxFileName::GetSize(path), wxFileName::GetSize(plainPath));
}

TEST_F(PrintCopyTest, AFailedCopySaysWhichFileAndLeavesNothing)
{
    wxImage page = Page();
    struct Row {
        wxString path;
        const char* why;
    };
    const Row rows[] = {
        {folder + "/missing/sub/copy.jpg", "folder does not exist"},
        {wxString(), "no file name"},
    };
    for (const Row& row : rows) {
        wxString error;
        EXPECT_FALSE(SavePrintCopy(page, row.path, &error)) << row.why;
        EXPECT_FALSE(error.empty()) << row.why;
        if (!row.path.empty()) {
            EXPECT_NE(error.Find(row.path), wxNOT_FOUND) << row.why << ": " << error;
        }
    }
    wxArrayString left;
    wxDir::GetAllFiles(folder, &left);
    EXPECT_TRUE(left.empty());

    wxString error;
    wxImage none;
    EXPECT_FALSE(SavePrintCopy(none, folder + "/none.jpg", &error));
    EXPECT_FALSE(wxFileName::FileExists(folder + "/none.jpg"));
}

// A copy that cannot be written (a full disk, a missing folder) is kept in
// the rescue folder like a shot, and the operator is told where.
TEST_F(PrintCopyTest, AFailedCopyIsRescuedAndSaysWhere)
{
    wxImage page = Page();
    const wxString path = folder + "/missing/20261212_101010.jpg";
    const wxString rescued = dataHome + "/Calvexa/rescue/20261212_101010.jpg";
    wxString error;
    EXPECT_FALSE(SavePrintCopy(page, path, &error));
    EXPECT_NE(error.Find(path), wxNOT_FOUND) << error;
    EXPECT_NE(error.Find(rescued), wxNOT_FOUND) << error;
    wxImage copy;
    ASSERT_TRUE(copy.LoadFile(rescued, wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(copy.GetSize(), wxSize(600, 900));

    // A second one of the same name never replaces the first.
    EXPECT_FALSE(SavePrintCopy(page, path, &error));
    wxArrayString kept;
    wxDir::GetAllFiles(dataHome + "/Calvexa/rescue", &kept);
    EXPECT_EQ(kept.size(), 2u);
}

TEST(ConfirmPreviewTest, FitsCentresAndPlacesThePreview)
{
    struct Row {
        const char* name;
        wxSize client;
        wxSize image;
        int x, y, w, h;
        wxRect expected;
    };
    const Row rows[] = {
        {"portrait page fitted to the height", {1280, 1024}, {1200, 1800}, 0, 0, 0, 0, {299, 0, 682, 1024}},
        {"landscape page fitted to the width", {1280, 1024}, {1800, 1200}, 0, 0, 0, 0, {0, 85, 1280, 853}},
        {"box width 5 counts as none", {1280, 1024}, {1800, 1200}, 0, 0, 5, 0, {0, 85, 1280, 853}},
        {"box wider than the window counts as none", {1280, 1024}, {1800, 1200}, 0, 0, 2000, 0, {0, 85, 1280, 853}},
        {"box 600 x 600", {1280, 1024}, {1800, 1200}, 0, 0, 600, 600, {340, 312, 600, 400}},
        {"left 100: centring puts it further right", {1280, 1024}, {1200, 1800}, 100, 50, 0, 0, {315, 50, 649, 974}},
        {"left 500: the preview stands at 500", {1280, 1024}, {1200, 1800}, 500, 0, 0, 0, {500, 0, 682, 1024}},
        {"left beyond the window leaves no box", {1280, 1024}, {1200, 1800}, 1280, 0, 0, 0, {0, 0, 0, 0}},
        {"box 6 x 6 of a very wide page is under a pixel high", {1280, 1024}, {7000, 10}, 0, 0, 6, 6, {0, 0, 0, 0}},
        {"empty page", {1280, 1024}, {0, 0}, 0, 0, 0, 0, {0, 0, 0, 0}},
        {"no client area", {0, 0}, {1200, 1800}, 0, 0, 0, 0, {0, 0, 0, 0}},
        {"huge page does not overflow", {1920, 1080}, {1 << 20, 1 << 20}, 0, 0, 0, 0, {420, 0, 1080, 1080}},
    };
    for (const Row& row : rows) {
        const wxRect rect = ConfirmPreviewRect(row.client, row.image, row.x, row.y, row.w, row.h);
        if (row.expected.IsEmpty())
            EXPECT_TRUE(rect.width < 1 || rect.height < 1) << row.name;
        else
            EXPECT_EQ(rect, row.expected) << row.name << ": got " << rect.x << "," << rect.y << " " << rect.width
                                          << "x" << rect.height;
    }
}

TEST(ConfirmPreviewTest, OnlyQuarterTurnsTurnThePreview)
{
    const int rows[][2] = {{0, 0}, {90, 1}, {180, 2}, {270, 3}, {45, 0}, {-90, 0}, {360, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(PreviewQuarterTurns(row[0]), row[1]) << row[0];
}

TEST(ConfirmTimeoutTest, DecidesOnlyOnceMoreThanTheTimeoutHasPassed)
{
    struct Row {
        int timeout;
        bool print;
        std::time_t elapsed;
        ConfirmTimeout expected;
    };
    const Row rows[] = {
        {0, true, 100000, ConfirmTimeout::Wait},  // 0: waits for the guest without limit
        {-5, false, 100000, ConfirmTimeout::Wait},
        {300, false, 300, ConfirmTimeout::Wait},
        {300, false, 301, ConfirmTimeout::Cancel},
        {300, true, 301, ConfirmTimeout::Confirm},
        {1, true, 2, ConfirmTimeout::Confirm},
    };
    const std::time_t start = 1700000000;
    for (const Row& row : rows)
        EXPECT_EQ(ConfirmTimeoutDecision(row.timeout, row.print, start, start + row.elapsed), row.expected)
            << row.timeout << " s after " << row.elapsed << " s";
}

TEST(ConfirmKeysTest, AConfirmsXCancelsAndCommandDigitsChooseCopies)
{
    const std::vector<ConfirmPrintingKey> keys = ConfirmPrintingKeys();
    auto command = [&keys](int flags, int code) {
        for (const ConfirmPrintingKey& key : keys) {
            if (key.flags == flags && key.keyCode == code)
                return key.command;
        }
        return 0;
    };
    EXPECT_EQ(command(wxACCEL_NORMAL, 'A'), ID_CONFIRM_PRINT);
    EXPECT_EQ(command(wxACCEL_NORMAL, 'X'), ID_CANCEL_PRINT);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(command(wxACCEL_CMD, '0' + n), 10200 + n) << n;
    EXPECT_EQ(command(wxACCEL_NORMAL, '3'), 0);
    EXPECT_EQ(keys.size(), 7u);
}

}  // namespace
