// The print hand-off's window-free rules: what each output setting does, the
// JPEG copy of a page, and the confirmation screen's preview box, time-out and
// keys.
#include "photobooth/confirm_printing_layout.h"
#include "imaging/jpeg_decode.h"
#include "imaging/safe_save.h"
#include "photobooth/page_output.h"
#include "camera/camera_host.h"
#include "photobooth/print_compose.h"
#include "common/large_jpeg.h"
#include "common/other_user.h"
#include "common/temp_folder.h"
#include "layouts/page_geometry.h"
#include "printing/page_printing.h"
#include "printing/print_server.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/mstream.h>
#include <wx/file.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/time.h>

void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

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
        folder = MakeTempFolder("calvexa-prints");
        dataHome = MakeTempFolder("calvexa-data");
        wxGetEnv("XDG_DATA_HOME", &oldDataHome);
        wxSetEnv("XDG_DATA_HOME", dataHome);
        // A start asks the print server about the jobs pages left name: none
        // is there, never the machine's own.
        hadCupsServer = wxGetEnv("CUPS_SERVER", &oldCupsServer);
        wxSetEnv("CUPS_SERVER", folder + "/no-print-server.sock");
    }

    void TearDown() override
    {
        if (hadCupsServer)
            wxSetEnv("CUPS_SERVER", oldCupsServer);
        else
            wxUnsetEnv("CUPS_SERVER");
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

    static std::string PageJpeg()
    {
        wxImage page = Page();
        wxMemoryOutputStream out;
        EXPECT_TRUE(page.SaveFile(out, wxBITMAP_TYPE_JPEG));
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(&bytes[0], bytes.size());
        return bytes;
    }

    // Leaves what a copy's save killed just before its rename leaves: the
    // bytes under the temporary name.
    void KilledSave(const char* name, const std::string& bytes)
    {
        ASSERT_FALSE(SaveFileAtomically(folder + "/" + name, bytes.data(), bytes.size(), nullptr,
                                        [](SaveStep s) { return s == SaveStep::KillBeforeRename; }));
    }

    void Write(const char* name, const std::string& bytes)
    {
        wxFile file(folder + "/" + name, wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    }

    // The folder's names, temporary files shown as "<target>.calvexa-*".
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        wxDir dir(folder);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(IsSaveTemporaryName(name)
                                ? std::string(SaveTargetOf(name).utf8_str()) + ".calvexa-*"
                                : std::string(name.utf8_str()));
        std::sort(names.begin(), names.end());
        return names;
    }

    void AgeLeftovers()
    {
        const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        wxDir dir(folder);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
            if (IsSaveTemporaryName(name)) {
                ASSERT_EQ(utimes((folder + "/" + name).utf8_str(), hourAgo), 0);
            }
        }
    }

    wxString folder;
    wxString dataHome;
    wxString oldDataHome;
    bool hadCupsServer = false;
    wxString oldCupsServer;
};

// A guest's page whose save was killed before its rename is finished, never
// thrown away: a whole JPEG takes its name (or the next free one), a cut one
// is removed, and other programs' temporary files stay.
TEST_F(PrintCopyTest, CopiesOfKilledSavesAreFinishedAndCutOnesRemoved)
{
    const std::string jpeg = PageJpeg();
    ASSERT_GT(jpeg.size(), 1000u);
    KilledSave("20261213_045727.jpg", jpeg);
    KilledSave("20261213_045728.jpg", jpeg.substr(0, jpeg.size() / 2));
    KilledSave("20261213_045729.jpg", jpeg);
    Write("20261213_045729.jpg", "taken since");
    KilledSave("20261213_045730_2.jpg", "not a JPEG at all");
    KilledSave("notes.txt", "theirs");
    KilledSave("party.jpg", jpeg);

    const PrintCopyLeftovers outcome = RecoverPrintCopies(folder, false);
    EXPECT_EQ(outcome.finished, (std::vector<wxString>{folder + "/20261213_045727.jpg",
                                                       folder + "/20261213_045729_1.jpg"}));
    std::vector<wxString> removed = outcome.removed;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<wxString>{folder + "/20261213_045728.jpg",
                                              folder + "/20261213_045730_2.jpg"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{
                             "20261213_045727.jpg", "20261213_045729.jpg", "20261213_045729_1.jpg",
                             "notes.txt.calvexa-*", "party.jpg.calvexa-*"}));
    for (const char* name : {"20261213_045727.jpg", "20261213_045729_1.jpg"}) {
        wxImage copy;
        EXPECT_TRUE(copy.LoadFile(folder + "/" + name, wxBITMAP_TYPE_JPEG)) << name;
        EXPECT_EQ(copy.GetSize(), wxSize(600, 900)) << name;
    }
    wxFile taken(folder + "/20261213_045729.jpg");
    EXPECT_EQ(taken.Length(), 11);
}

// A page as large as the booth composes, above the decoder's limit for a
// camera's picture, is judged whole by reading it to its end: kept byte for
// byte under its name. Cut short, it goes.
TEST_F(PrintCopyTest, AWholeCopyOfALargePageIsKeptAndACutOneRemoved)
{
    const std::string jpeg = LargeGreyJpeg(kLargePageWidth, kLargePageHeight);
    ASSERT_GT(std::int64_t(kLargePageWidth) * kLargePageHeight, std::int64_t(kJpegMaxPixels));
    ASSERT_LE(std::int64_t(kLargePageWidth) * kLargePageHeight, kPageMaxPixels);
    KilledSave("20261213_045727.jpg", jpeg);
    KilledSave("20261213_045728.jpg", jpeg.substr(0, jpeg.size() - 2));

    const PrintCopyLeftovers outcome = RecoverPrintCopies(folder, false);
    EXPECT_EQ(outcome.finished, (std::vector<wxString>{folder + "/20261213_045727.jpg"}));
    EXPECT_EQ(outcome.removed, (std::vector<wxString>{folder + "/20261213_045728.jpg"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"20261213_045727.jpg"}));
    std::string kept;
    ASSERT_EQ(ReadRegularFile(folder + "/20261213_045727.jpg", jpeg.size(), &kept), FileReadFault::None);
    EXPECT_TRUE(kept == jpeg) << "the copy is not what was saved";
}

// The next copy saved into the folder finishes the leftovers too, once they
// are older than any running save.
TEST_F(PrintCopyTest, TheNextCopyFinishesOldLeftovers)
{
    KilledSave("20261213_045727.jpg", PageJpeg());
    wxImage page = Page();
    ASSERT_TRUE(SavePrintCopy(page, folder + "/20261213_050000.jpg", nullptr));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"20261213_045727.jpg.calvexa-*",
                                                   "20261213_050000.jpg"}));
    AgeLeftovers();
    ASSERT_TRUE(SavePrintCopy(page, folder + "/20261213_050100.jpg", nullptr));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"20261213_045727.jpg", "20261213_050000.jpg",
                                                   "20261213_050100.jpg"}));
}

// A booth stopped during the last print of an evening and started on a later
// day gets that page back: a start finishes the copies killed in the
// "prints/" folder of every day's download folder, whatever date levels the
// settings give, and the page copies killed in the rescue folder; a cut copy
// goes, and another program's temporary file stays.
TEST_F(PrintCopyTest, AStartFinishesKilledCopiesOfEarlierDays)
{
    struct Row {
        bool year, month, day, dash;
    };
    const Row rows[] = {
        {true, true, true, false},
        {true, true, true, true},
        {true, false, false, false},
        {false, false, false, false},
    };
    const std::string jpeg = PageJpeg();
    const std::time_t now = std::time(nullptr);
    const std::time_t evening = now - 40 * 24 * 3600;
    for (const Row& row : rows) {
        const std::string what = std::to_string(row.year) + std::to_string(row.month) +
                                 std::to_string(row.day) + std::to_string(row.dash);
        HostSnapshot host;
        host.directory = folder + "/shots";
        host.year = row.year;
        host.month = row.month;
        host.day = row.day;
        host.flattenDate = row.dash;
        const wxString prints = PrintCopyFolder(host, evening);
        ASSERT_TRUE(wxFileName::Mkdir(prints, 0777, wxPATH_MKDIR_FULL)) << what;
        const wxString rescue = dataHome + "/Calvexa/rescue/";
        ASSERT_TRUE(wxFileName::Mkdir(rescue, 0777, wxPATH_MKDIR_FULL)) << what;
        const auto killed = [](const wxString& path, const std::string& bytes) {
            return !SaveFileAtomically(path, bytes.data(), bytes.size(), nullptr,
                                       [](SaveStep s) { return s == SaveStep::KillBeforeRename; });
        };
        ASSERT_TRUE(killed(prints + "20261213_235958.jpg", jpeg)) << what;
        ASSERT_TRUE(killed(prints + "20261213_235959.jpg", jpeg.substr(0, jpeg.size() / 2))) << what;
        ASSERT_TRUE(killed(prints + "notes.txt", "theirs")) << what;
        // Names handed out once in a run are not handed out again.
        const wxString rescued = rescue + wxString::Format("20261213_2359%02d.jpg", int(&row - rows));
        ASSERT_TRUE(killed(rescued, jpeg)) << what;

        testing::internal::CaptureStderr();
        const LeftoversSaid found = RecoverPrintCopiesAtStart(host, now);
        const std::string printed = testing::internal::GetCapturedStderr();
        const wxString lines[] = {
            "A page copy interrupted when the program last stopped was whole and is kept as " + prints +
                "20261213_235958.jpg",
            "A page copy interrupted when the program last stopped was whole and is kept as " + rescued,
            "A page copy interrupted when the program last stopped was cut short and is lost: " + prints +
                "20261213_235959.jpg",
        };
        std::string expectedPrinted;
        for (const wxString& line : lines)
            expectedPrinted += "Calvexa: " + line.utf8_string() + "\n";
        EXPECT_EQ(found.kept, (std::vector<wxString>{lines[0], lines[1]})) << what;
        EXPECT_TRUE(found.uncertain.empty()) << what;
        EXPECT_EQ(found.lost, std::vector<wxString>{lines[2]}) << what;
        EXPECT_EQ(printed, expectedPrinted) << what;
        std::vector<wxString> left;
        wxArrayString files;
        wxDir::GetAllFiles(prints, &files, wxEmptyString, wxDIR_FILES);
        for (const wxString& file : files)
            left.push_back(IsSaveTemporaryName(file) ? SaveTargetOf(file) + ".calvexa-*" : file);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<wxString>{prints + "20261213_235958.jpg", prints + "notes.txt.calvexa-*"}))
            << what;
        wxImage copy;
        EXPECT_TRUE(copy.LoadFile(prints + "20261213_235958.jpg", wxBITMAP_TYPE_JPEG)) << what;
        wxFileName::Rmdir(folder + "/shots", wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(dataHome + "/Calvexa", wxPATH_RMDIR_RECURSIVE);
    }
}

TEST(PrintCopyNameTest, TellsTheNamesOfCopies)
{
    const std::pair<const char*, bool> rows[] = {
        {"20261213_045727.jpg", true},     {"20261213_045727_2.jpg", true},
        {"20261213_045727_12.jpg", true},  {"20261213_045727_.jpg", false},
        {"20261213_045727.jpeg", false},   {"2026121_045727.jpg", false},
        {"20261213-045727.jpg", false},    {"20261213_045727_x.jpg", false},
        {"party.jpg", false},              {"settings.xml", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsPrintCopyName(row.first), row.second) << row.first;
}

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

// A copy never replaces a file: where one stands at its path (an earlier
// run's, or one of a clock set back), the copy takes the next name of its
// form, and says which.
TEST_F(PrintCopyTest, ACopyNeverReplacesAFile)
{
    Write("20261214_080808.jpg", "theirs");
    Write("20261214_080808_1.jpg", "theirs too");
    wxImage page = Page();
    wxString written;
    wxString error = "stale";
    ASSERT_TRUE(SavePrintCopy(page, folder + "/20261214_080808.jpg", &error, {}, &written));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(written, folder + "/20261214_080808_2.jpg");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"20261214_080808.jpg", "20261214_080808_1.jpg", "20261214_080808_2.jpg"}));
    std::string kept;
    ASSERT_EQ(ReadRegularFile(folder + "/20261214_080808.jpg", 100, &kept), FileReadFault::None);
    EXPECT_EQ(kept, "theirs");
    ASSERT_EQ(ReadRegularFile(folder + "/20261214_080808_1.jpg", 100, &kept), FileReadFault::None);
    EXPECT_EQ(kept, "theirs too");
    wxImage copy;
    ASSERT_TRUE(copy.LoadFile(written, wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(copy.GetSize(), wxSize(600, 900));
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
    EXPECT_EQ(error, "Error writing file: " + folder + "/none.jpg (there is no page)");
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

// A copy whose rescue copy fails too is lost, and the operator reads both
// reasons and that it is lost: on a full disk both writes fail alike, and a
// rescue folder that cannot be made says why.
TEST_F(PrintCopyTest, ACopyWhoseRescueFailsTooSaysBothReasonsAndThatItIsLost)
{
    wxImage page = Page();
    const wxString rescueFolder = dataHome + "/Calvexa/rescue/";
    const wxString full = folder + "/20261212_101010.jpg";
    wxString error;
    // Every write of the process finds the disk full.
    EXPECT_FALSE(SavePrintCopy(page, full, &error, [](SaveStep step) { return step == SaveStep::Write; }));
    EXPECT_EQ("Error writing file: " + full + " (No space left on device); the rescue copy failed too: " +
                  rescueFolder + "20261212_101010.jpg (No space left on device). The JPEG copy of this page is lost.",
              error);

    // No rescue folder can be made where a file stands in its way.
    ASSERT_TRUE(wxFileName::Rmdir(dataHome + "/Calvexa", wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(wxFile().Create(dataHome + "/Calvexa"));
    const wxString missing = folder + "/gone/20261212_101011.jpg";
    EXPECT_FALSE(SavePrintCopy(page, missing, &error));
    EXPECT_EQ("Error writing file: " + missing + " (No such file or directory); the rescue copy failed too: " +
                  rescueFolder + "20261212_101011.jpg (Not a directory). The JPEG copy of this page is lost.",
              error);
    wxArrayString left;
    wxDir::GetAllFiles(folder, &left);
    EXPECT_TRUE(left.empty());
}

// A page that did not reach the printer is kept in the rescue folder under
// its own name, or the next free one beside a page kept before, never
// replacing one; a keep that cannot be written says which file and why and
// leaves nothing; one killed before its rename is finished like a killed
// copy.
TEST_F(PrintCopyTest, APageNotPrintedIsKeptInTheRescueFolder)
{
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    struct Row {
        const char* what;
        SaveFaultInjector inject;
        const char* kept;  // "" when none is
        const char* said;
    };
    const Row rows[] = {
        {"the first", {}, "20261212_101010.jpg", "The page is kept as %s."},
        {"beside it", {}, "20261212_101010_1.jpg", "The page is kept as %s."},
        {"on a full disk", [](SaveStep step) { return step == SaveStep::Write; }, "",
         "Error writing file: %s (No space left on device): the page is not kept."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        wxImage page = Page();
        wxString said;
        const wxString path = KeepUnprintedPage(page, "20261212_101010.jpg", &said, row.inject);
        const wxString expected = row.kept[0] ? rescue + row.kept : wxString();
        EXPECT_EQ(path, expected);
        EXPECT_EQ(said, wxString::Format(row.said, row.kept[0] ? expected : rescue + "20261212_101010.jpg"));
        if (!expected.empty()) {
            wxImage kept;
            ASSERT_TRUE(kept.LoadFile(expected, wxBITMAP_TYPE_JPEG));
            EXPECT_EQ(kept.GetSize(), wxSize(600, 900));
        }
    }
    wxArrayString files;
    wxDir::GetAllFiles(rescue, &files);
    EXPECT_EQ(files.size(), 2u);

    wxImage page = Page();
    EXPECT_TRUE(KeepUnprintedPage(page, "20261212_121212.jpg", nullptr,
                                  [](SaveStep step) { return step == SaveStep::KillBeforeRename; })
                    .empty());
    const PrintCopyLeftovers found = RecoverPrintCopies(rescue, false);
    ASSERT_EQ(found.finished.size(), 1u);
    EXPECT_EQ(found.finished[0], rescue + "20261212_121212.jpg");
}

// The files of a folder, full paths, in name order; none for a folder that
// is not there.
std::vector<wxString> FilesIn(const wxString& folder)
{
    wxArrayString files;
    if (wxFileName::DirExists(folder))
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    std::vector<wxString> list(files.begin(), files.end());
    std::sort(list.begin(), list.end());
    return list;
}

// Everything under a folder, its sub-folders' files and the sub-folders
// themselves (ending in "/"), full paths in name order.
std::vector<wxString> EverythingIn(const wxString& folder)
{
    std::vector<wxString> list;
    if (!wxFileName::DirExists(folder))
        return list;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    list.assign(files.begin(), files.end());
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        list.push_back(folder + name + "/");
    std::sort(list.begin(), list.end());
    return list;
}

std::string FileText(const wxString& path)
{
    std::string bytes;
    ReadRegularFile(path, 1 << 20, &bytes);
    return bytes;
}

// A page is on disk, whole, from its hand-off: "Print only" as a page file in
// this run's own folder of the wait folder beside the rescue folder, "Print
// and save" as its copy with a record naming it there. Once the server has
// taken it, nothing is left in the wait folder (the copy stays); a page that
// ends unprinted is kept in the rescue folder and said with its path, a copy
// is its own home. The mark of a page handed to the server goes with it.
TEST_F(PrintCopyTest, APageWaitsOnDiskUntilThePrintServerTakesIt)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    EXPECT_EQ(PrintWaitFolder(), waiting);
    const wxString held = HeldWaitFolder();
    EXPECT_TRUE(held.StartsWith(waiting + "run-") && held.EndsWith("/")) << held;
    EXPECT_EQ(HeldWaitFolder(), held);
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/prints", 0777, wxPATH_MKDIR_FULL));
    struct Row {
        const char* what;
        bool saveCopy;
        bool taken;
    };
    const Row rows[] = {
        {"print only, taken", false, true},
        {"print only, not printed", false, false},
        {"print and save, taken", true, true},
        {"print and save, not printed", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxString copyPath = row.saveCopy ? folder + "/prints/20261212_101010.jpg" : wxString();
        wxImage page = Page();
        wxString copyError;
        wxString error;
        const PageOnDisk on = WritePageToWait(page, copyPath, "20261212_101010.jpg", &copyError, &error);
        EXPECT_TRUE(copyError.empty()) << copyError;
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(on.size, wxSize(600, 900));
        ASSERT_TRUE(IsWholeJpegFile(on.path)) << on.path;
        EXPECT_EQ(on.pageFile, !row.saveCopy);
        if (row.saveCopy) {
            EXPECT_EQ(on.path, copyPath);
            EXPECT_EQ(FilesIn(held), std::vector<wxString>{on.record});
            EXPECT_EQ(FileText(on.record), "copy\n" + copyPath.utf8_string() + "\n");
        } else {
            EXPECT_EQ(on.path, held + "20261212_101010.jpg");
            EXPECT_EQ(FilesIn(held), std::vector<wxString>{on.path});
        }
        EXPECT_TRUE(FilesIn(waiting).empty());
        JobMade named;
        EXPECT_EQ(ReadHandedMark(row.saveCopy ? on.record : on.path, &named), HandedMark::None);
        EXPECT_TRUE(MarkPageHandedOver(on, JobMade{"Photo", 17, 123456}));
        EXPECT_EQ(FilesIn(held).size(), 2u);
        EXPECT_EQ(ReadHandedMark(row.saveCopy ? on.record : on.path, &named), HandedMark::Job);
        EXPECT_EQ(named.printer, "Photo");
        EXPECT_EQ(named.id, 17);
        EXPECT_EQ(named.documentBytes, 123456u);
        wxString said;
        if (row.taken)
            PageTakenByPrintServer(on);
        else
            EXPECT_EQ(KeepWaitingPage(on, &said, true), row.saveCopy ? wxString() : rescue + "20261212_101010.jpg");
        EXPECT_TRUE(FilesIn(held).empty());
        if (!row.taken && !row.saveCopy) {
            EXPECT_EQ(said, "The page is kept as " + rescue + "20261212_101010.jpg.");
            EXPECT_TRUE(IsWholeJpegFile(rescue + "20261212_101010.jpg"));
        } else {
            EXPECT_TRUE(said.empty()) << said;
            EXPECT_TRUE(FilesIn(rescue).empty());
        }
        if (row.saveCopy)
            EXPECT_TRUE(IsWholeJpegFile(copyPath));
        if (row.saveCopy)
            wxRemoveFile(copyPath);
        wxFileName::Rmdir(rescue, wxPATH_RMDIR_RECURSIVE);
    }
    // A run's folder that is gone is made anew, and held again.
    ASSERT_TRUE(wxFileName::Rmdir(held));
    const wxString again = HeldWaitFolder();
    EXPECT_NE(again, held);
    EXPECT_TRUE(wxFileName::DirExists(again)) << again;
}

// A run killed (SIGKILL) while its pages wait for a print server that says
// nothing: each page is on disk, and the next start tells each once, with
// where it is kept and what became of it: a "Print only" page the print
// worker was sending, for which the server never made a job (not sent),
// moved to the rescue folder, a "Print and save" page still queued behind it
// (never sent) by its copy, a page still to be made by its photos. None is
// sent again, and a second start tells nothing.
TEST_F(PrintCopyTest, PagesWaitingWhenARunIsKilledAreToldOnceAtTheNextStart)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    const wxString copyPath = folder + "/prints/20261212_111111.jpg";
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/prints", 0777, wxPATH_MKDIR_FULL));
    // A print server that takes the connection and never answers: the
    // test's own socket, whose connection the test takes and holds.
    const std::string socketPath = folder.ToStdString() + "/silent.sock";
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The booth's way for its pages: each on disk at once, then sent from
        // there by a print worker that waits on the server, one after the
        // other, as the print worker sends them.
        setenv("CUPS_SERVER", socketPath.c_str(), 1);
        SetPrintServerWaits({600000, 600000, 600000});
        wxImage first = Page();
        wxImage second = Page();
        const PageOnDisk printOnly = WritePageToWait(first, wxString(), "20261212_111110.jpg", nullptr, nullptr);
        const PageOnDisk printAndSave =
            WritePageToWait(second, copyPath, "20261212_111111.jpg", nullptr, nullptr);
        WritePageWaitRecord(PageWaitRecord::Photos, {folder + "/shots/IMG_0001.JPG", folder + "/shots/IMG_0002.JPG"});
        PagePrintJob job;
        job.title = "20261212_111110.jpg";
        const std::atomic<bool> never{false};
        // The printer as the server told it before it fell silent.
        JobPrinter printer;
        printer.name = "Photo";
        for (const PageOnDisk* page : {&printOnly, &printAndSave})
            PrintPageOnDisk(*page, job, printer, never);
        _exit(0);
    }
    // Killed while it waits for the server's answer: once its pages are on
    // disk and it has asked the server.
    pollfd asked{silent, POLLIN, 0};
    EXPECT_EQ(::poll(&asked, 1, 60000), 1);
    const int connection = ::accept4(silent, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_GE(connection, 0);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ::close(connection);
    ::close(silent);
    // The run's folder: the page file, two records; no mark, as no job was
    // made.
    ASSERT_EQ(EverythingIn(waiting).size(), 4u);

    HostSnapshot host;
    host.directory = folder + "/shots";
    const std::time_t now = std::time(nullptr);
    testing::internal::CaptureStderr();
    const LeftoversSaid found = RecoverPrintCopiesAtStart(host, now);
    const std::string printed = testing::internal::GetCapturedStderr();
    const wxString kept = rescue + "20261212_111110.jpg";
    using Fate = PageLeft::Fate;
    // In the order of their fates.
    const std::vector<std::pair<Fate, wxString>> lines = {
        {Fate::NotMade, "A page the program was making when it last stopped was not made; its photos are " + folder +
                            "/shots/IMG_0001.JPG, " + folder + "/shots/IMG_0002.JPG"},
        {Fate::NotSent, "A page that waited for the print server when the program last stopped was not sent to "
                        "it and is kept as " + kept},
        {Fate::NotSent, "A page that waited for the print server when the program last stopped was not sent to "
                        "it; its copy is " + copyPath},
    };
    std::vector<std::pair<Fate, wxString>> told;
    for (const PageLeft& page : found.pages)
        told.emplace_back(page.fate, page.line);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, lines);
    EXPECT_TRUE(found.kept.empty() && found.lost.empty());
    for (const auto& line : lines)
        EXPECT_NE(printed.find("Calvexa: " + line.second.utf8_string() + "\n"), std::string::npos) << printed;
    EXPECT_TRUE(IsWholeJpegFile(kept));
    EXPECT_TRUE(IsWholeJpegFile(copyPath));
    EXPECT_TRUE(EverythingIn(waiting).empty());

    testing::internal::CaptureStderr();
    const LeftoversSaid again = RecoverPrintCopiesAtStart(host, now);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(again.Empty());
}

// A page handed to the print server that could not move to the rescue
// folder stays where it waited: each start tells it, until it can move, as
// one the server may have printed where its end left that open, and as one
// not sent where the server is known not to print it (its job refused or
// cancelled); never the other way round.
TEST_F(PrintCopyTest, AHandedOverPageThatCouldNotMoveIsToldAsItsEndLeftIt)
{
    const wxString rescue = dataHome + "/Calvexa/rescue";
    ASSERT_TRUE(wxFileName::Mkdir(dataHome + "/Calvexa", 0777, wxPATH_MKDIR_FULL));
    for (const bool mayHavePrinted : {true, false}) {
        SCOPED_TRACE(mayHavePrinted ? "the server may have printed it" : "the server did not print it");
        // A file where the rescue folder would be: nothing moves there.
        ASSERT_TRUE(wxFile().Create(rescue, true));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            wxImage page = Page();
            const PageOnDisk on = WritePageToWait(page, wxString(), "20261212_131313.jpg", nullptr, nullptr);
            MarkPageHandedOver(on, JobMade{"Photo", 17, 1000});
            wxString said;
            const wxString kept = KeepWaitingPage(on, &said, mayHavePrinted);
            _exit(kept == on.path && said == "The page is kept as " + on.path + "." ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        HostSnapshot host;
        host.directory = folder + "/shots";
        const std::time_t now = std::time(nullptr);
        for (const bool movable : {false, true}) {
            SCOPED_TRACE(movable ? "the rescue folder back" : "the rescue folder still a file");
            if (movable)
                ASSERT_TRUE(wxRemoveFile(rescue));
            testing::internal::CaptureStderr();
            const LeftoversSaid found = RecoverPrintCopiesAtStart(host, now);
            testing::internal::GetCapturedStderr();
            ASSERT_EQ(found.pages.size(), 1u);
            const PageLeft& page = found.pages[0];
            EXPECT_EQ(page.fate, mayHavePrinted ? PageLeft::Fate::MayHavePrinted : PageLeft::Fate::NotSent)
                << page.line;
            EXPECT_TRUE(page.line.StartsWith(mayHavePrinted ? "A page being sent to the print server"
                                                            : "A page that waited for the print server"))
                << page.line;
            EXPECT_TRUE(page.where.EndsWith("/20261212_131313.jpg")) << page.where;
            EXPECT_EQ(page.where.StartsWith(rescue + "/"), movable) << page.where;
            EXPECT_TRUE(IsWholeJpegFile(page.where));
        }
        ASSERT_TRUE(wxFileName::Rmdir(rescue, wxPATH_RMDIR_RECURSIVE));
    }
}

// What a start says of a page a killed run was sending is what its mark
// bears out: without one, or with one a kill cut before it had its name, no
// job was made and the page was not sent; a mark an older run wrote as the
// page went, naming no job, leaves it as one the server may have printed; a
// mark naming its job sends the start to the server, which, out of reach,
// leaves it not known. A "Print only" page goes to the rescue folder, a
// "Print and save" page is told by its copy (its mark beside its record),
// and nothing is left in the wait folder.
TEST_F(PrintCopyTest, APageLeftIsToldAsItsMarkBearsOut)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString kept = dataHome + "/Calvexa/rescue/20261212_141414.jpg";
    const wxString copy = folder + "/prints/20261212_141414.jpg";
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/prints", 0777, wxPATH_MKDIR_FULL));
    using Fate = PageLeft::Fate;
    // The file that stands for the page in its run's folder.
    const auto waitFile = [](const PageOnDisk& on) { return on.pageFile ? on.path : on.record; };
    const std::function<void(const PageOnDisk&)> named = [](const PageOnDisk& on) {
        MarkPageHandedOver(on, JobMade{"Photo", 17, 1000});
    };
    const wxString notKnown = "A page being sent to the print server when the program last stopped may have printed: "
                              "whether the print server has it is not known (it could not be asked about its job 17 "
                              "on \"Photo\"); it is not sent again; ";
    struct Row {
        const char* what;
        bool saveCopy;
        std::function<void(const PageOnDisk&)> mark;
        Fate fate;
        wxString line;
    };
    const Row rows[] = {
        {"no mark", false, [](const PageOnDisk&) {}, Fate::NotSent,
         "A page that waited for the print server when the program last stopped was not sent to it and is kept "
         "as " + kept},
        {"a mark a kill cut before its name", false,
         [waitFile](const PageOnDisk& on) {
             const std::string text = "job 17\nprinter Photo\nbytes 1000\n";
             WriteThroughTemporary(
                 HandedMarkOf(waitFile(on)), text.data(), text.size(), [](const wxString&) { return false; },
                 nullptr, [](SaveStep step) { return step == SaveStep::KillBeforeRename; });
         },
         Fate::NotSent,
         "A page that waited for the print server when the program last stopped was not sent to it and is kept "
         "as " + kept},
        {"a mark an older run wrote, naming no job", false,
         [waitFile](const PageOnDisk& on) { wxFile().Create(HandedMarkOf(waitFile(on))); }, Fate::MayHavePrinted,
         "A page being sent to the print server when the program last stopped is kept as " + kept +
             "; it is not sent again (the server may have printed it)"},
        {"a mark naming its job, the print server out of reach", false, named, Fate::MayHavePrinted,
         notKnown + "it is kept as " + kept},
        {"a copy's record without a mark", true, [](const PageOnDisk&) {}, Fate::NotSent,
         "A page that waited for the print server when the program last stopped was not sent to it; its copy is " +
             copy},
        {"a copy's record with a mark naming its job, the print server out of reach", true, named,
         Fate::MayHavePrinted, notKnown + "its copy is " + copy},
    };
    HostSnapshot host;
    host.directory = folder + "/shots";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            wxImage page = Page();
            row.mark(
                WritePageToWait(page, row.saveCopy ? copy : wxString(), "20261212_141414.jpg", nullptr, nullptr));
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        testing::internal::CaptureStderr();
        const LeftoversSaid found = RecoverPrintCopiesAtStart(host, std::time(nullptr));
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_EQ(found.pages.size(), 1u) << printed;
        const wxString where = row.saveCopy ? copy : kept;
        EXPECT_EQ(found.pages[0].fate, row.fate);
        EXPECT_EQ(found.pages[0].line, row.line);
        EXPECT_EQ(found.pages[0].where, where);
        EXPECT_NE(printed.find("Calvexa: " + row.line.utf8_string() + "\n"), std::string::npos) << printed;
        EXPECT_TRUE(IsWholeJpegFile(where));
        EXPECT_TRUE(EverythingIn(waiting).empty());
        ASSERT_TRUE(wxRemoveFile(where));
    }
}

// A page file whose write a kill cut before it had its name, in the wait
// folder of the run that was killed: whole, it is a page like the others,
// told and kept; cut short, it is told lost, by the name it was to have.
TEST_F(PrintCopyTest, APageFileAKillLeftUnnamedIsKeptWholeOrToldLost)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const SaveFaultInjector killed = [](SaveStep step) { return step == SaveStep::KillBeforeRename; };
        for (const char* name : {"20261212_121210.jpg", "20261212_121211.jpg"}) {
            wxImage page = Page();
            WritePageToWait(page, wxString(), name, nullptr, nullptr, killed);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The second was cut short on the disk.
    wxString cut;
    for (const wxString& file : EverythingIn(waiting)) {
        if (IsSaveTemporaryName(file.AfterLast('/')) && SaveTargetOf(file).EndsWith("20261212_121211.jpg"))
            cut = file;
    }
    ASSERT_FALSE(cut.empty()) << "the killed writes left no temporary page file";
    ASSERT_EQ(::truncate(cut.fn_str(), 500), 0);

    HostSnapshot host;
    host.directory = folder + "/shots";
    testing::internal::CaptureStderr();
    const LeftoversSaid found = RecoverPrintCopiesAtStart(host, std::time(nullptr));
    const std::string printed = testing::internal::GetCapturedStderr();
    const wxString kept = rescue + "20261212_121210.jpg";
    EXPECT_TRUE(IsWholeJpegFile(kept));
    ASSERT_EQ(found.pages.size(), 1u) << printed;
    EXPECT_EQ(found.pages[0].fate, PageLeft::Fate::NotSent);
    EXPECT_TRUE(found.pages[0].line.Contains(kept)) << found.pages[0].line;
    ASSERT_EQ(found.lost.size(), 1u) << printed;
    EXPECT_TRUE(found.lost[0].StartsWith("A page that waited for the print server when the program last stopped was "
                                         "cut short and is lost: "))
        << found.lost[0];
    EXPECT_TRUE(found.lost[0].EndsWith("20261212_121211.jpg")) << found.lost[0];
    EXPECT_FALSE(wxFileName::FileExists(rescue + "20261212_121211.jpg"));
    EXPECT_TRUE(EverythingIn(waiting).empty());
}

// A run killed (SIGKILL) at each step of a page's write, from the record of
// its session's photos on: the next start tells the session once, by what
// the kill left of the file the page was being written as. A page whole
// there (under its temporary name or its own) is the page, not sent: a
// "Print only" page file kept in the rescue folder, a "Print and save" copy
// where it is (its folder taken by a file: in the rescue folder); a "JPEG
// copy only" copy whole is a copy kept, which no printer was to have; a page
// cut short or not begun is its photos, not made. Nothing else is said of
// it, and a second start tells nothing.
TEST_F(PrintCopyTest, AKillWhileAPageIsWrittenTellsItsSessionOnce)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    HostSnapshot host;
    host.directory = folder + "/shots";
    const std::time_t now = std::time(nullptr);
    const wxString prints = PrintCopyFolder(host, now);
    const std::vector<wxString> photos = {folder + "/shots/IMG_0001.JPG", folder + "/shots/IMG_0002.JPG"};
    // What the start tells of the session.
    enum class Told { Photos, PageFile, Copy, RescueCopy, CopyKept, RescueCopyKept, Nothing };
    enum class Output { PrintOnly, PrintAndSave, CopyFolderTaken, CopyOnly, CopyOnlyFolderTaken };
    struct Row {
        const char* what;
        Output output;
        // The run is killed as this step is asked for the `write`th time:
        // the record's own rewrite is the first write, the page's the
        // second; 0, not killed.
        SaveStep step;
        int write;
        Told told;
    };
    const Row rows[] = {
        {"print only: the record cut as it names the page file", Output::PrintOnly, SaveStep::Write, 1, Told::Photos},
        {"print only: before the page file's temporary file", Output::PrintOnly, SaveStep::CreateTemp, 2, Told::Photos},
        {"print only: at the first sight of the temporary file", Output::PrintOnly, SaveStep::Write, 2, Told::Photos},
        {"print only: the temporary file whole", Output::PrintOnly, SaveStep::Rename, 2, Told::PageFile},
        {"print only: the page file named, its record not yet gone", Output::PrintOnly, SaveStep::Named, 2,
         Told::PageFile},
        {"print only: written", Output::PrintOnly, SaveStep::Write, 0, Told::PageFile},
        {"print and save: the record cut as it names the copy", Output::PrintAndSave, SaveStep::Write, 1,
         Told::Photos},
        {"print and save: before the copy's temporary file", Output::PrintAndSave, SaveStep::CreateTemp, 2,
         Told::Photos},
        {"print and save: at the first sight of the temporary file", Output::PrintAndSave, SaveStep::Write, 2,
         Told::Photos},
        {"print and save: the temporary file whole", Output::PrintAndSave, SaveStep::Rename, 2, Told::Copy},
        {"print and save: the copy named", Output::PrintAndSave, SaveStep::Named, 2, Told::Copy},
        {"print and save: written", Output::PrintAndSave, SaveStep::Write, 0, Told::Copy},
        {"rescue copy: at the first sight of the temporary file", Output::CopyFolderTaken, SaveStep::Write, 2,
         Told::Photos},
        {"rescue copy: the temporary file whole", Output::CopyFolderTaken, SaveStep::Rename, 2, Told::RescueCopy},
        {"rescue copy: named", Output::CopyFolderTaken, SaveStep::Named, 2, Told::RescueCopy},
        {"copy only: the record cut as it names the copy", Output::CopyOnly, SaveStep::Write, 1, Told::Photos},
        {"copy only: before the copy's temporary file", Output::CopyOnly, SaveStep::CreateTemp, 2, Told::Photos},
        {"copy only: at the first sight of the temporary file", Output::CopyOnly, SaveStep::Write, 2, Told::Photos},
        {"copy only: the temporary file whole", Output::CopyOnly, SaveStep::Rename, 2, Told::CopyKept},
        {"copy only: the copy named, its record not yet gone", Output::CopyOnly, SaveStep::Named, 2,
         Told::CopyKept},
        {"copy only: written", Output::CopyOnly, SaveStep::Write, 0, Told::Nothing},
        {"copy only, rescue copy: at the first sight of the temporary file", Output::CopyOnlyFolderTaken,
         SaveStep::Write, 2, Told::Photos},
        {"copy only, rescue copy: the temporary file whole", Output::CopyOnlyFolderTaken, SaveStep::Rename, 2,
         Told::RescueCopyKept},
        {"copy only, rescue copy: named", Output::CopyOnlyFolderTaken, SaveStep::Named, 2, Told::RescueCopyKept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A name of its own: a name a start finished is not handed out again
        // in the same process.
        const wxString name = wxString::Format("20261212_1414%02d.jpg", int(&row - rows));
        const bool copyOnly = row.output == Output::CopyOnly || row.output == Output::CopyOnlyFolderTaken;
        const bool folderTaken = row.output == Output::CopyFolderTaken || row.output == Output::CopyOnlyFolderTaken;
        // The booth makes the copy's folder as it lays the page out.
        ASSERT_TRUE(wxFileName::Mkdir(folder + "/shots", 0777, wxPATH_MKDIR_FULL));
        if (folderTaken)
            ASSERT_TRUE(wxFile().Create(prints.BeforeLast('/'), true));
        else
            ASSERT_TRUE(wxFileName::Mkdir(prints, 0777, wxPATH_MKDIR_FULL));
        const wxString copyPath = row.output == Output::PrintOnly ? wxString() : prints + name;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As the booth has it: the photos' record from the session's end,
            // then the page's write.
            const wxString record = WritePageWaitRecord(PageWaitRecord::Photos, photos);
            int asked = 0;
            const SaveFaultInjector kill = [&row, &asked](SaveStep step) {
                if (step == SaveStep::CreateTemp)
                    ++asked;
                if (step == row.step && asked == row.write)
                    ::raise(SIGKILL);
                return false;
            };
            wxImage page = Page();
            if (copyOnly) {
                const bool saved = SavePageCopyOnly(page, copyPath, nullptr, kill, record);
                _exit(record.empty() || saved == folderTaken ? 1 : 0);
            }
            const PageOnDisk on = WritePageToWait(page, copyPath, name, nullptr, nullptr, kill, record);
            _exit(record.empty() || on.path.empty() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (row.write == 0)
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        else
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        testing::internal::CaptureStderr();
        const LeftoversSaid found = RecoverPrintCopiesAtStart(host, now);
        const std::string printed = testing::internal::GetCapturedStderr();
        using Fate = PageLeft::Fate;
        const wxString notSent = "A page that waited for the print server when the program last stopped was not sent "
                                 "to it";
        const wxString keptCopy = "A page copy the program was writing when it last stopped is kept as ";
        // A page for the printer is told as a page; a copy only, as a copy
        // kept.
        std::vector<std::pair<Fate, wxString>> expectedPages;
        std::vector<wxString> expectedKept;
        if (row.told == Told::Photos)
            expectedPages.emplace_back(Fate::NotMade, "A page the program was making when it last stopped was not "
                                                      "made; its photos are " + photos[0] + ", " + photos[1]);
        else if (row.told == Told::PageFile)
            expectedPages.emplace_back(Fate::NotSent, notSent + " and is kept as " + rescue + name);
        else if (row.told == Told::Copy)
            expectedPages.emplace_back(Fate::NotSent, notSent + "; its copy is " + prints + name);
        else if (row.told == Told::RescueCopy)
            expectedPages.emplace_back(Fate::NotSent, notSent + "; its copy is " + rescue + name);
        else if (row.told == Told::CopyKept)
            expectedKept.push_back(keptCopy + prints + name);
        else if (row.told == Told::RescueCopyKept)
            expectedKept.push_back(keptCopy + rescue + name);
        std::vector<std::pair<Fate, wxString>> told;
        for (const PageLeft& page : found.pages)
            told.emplace_back(page.fate, page.line);
        EXPECT_EQ(told, expectedPages);
        EXPECT_EQ(found.kept, expectedKept);
        EXPECT_TRUE(found.lost.empty() && found.uncertain.empty()) << printed;
        const wxString line = !expectedPages.empty() ? expectedPages.front().second
                              : !expectedKept.empty() ? expectedKept.front()
                                                      : wxString();
        EXPECT_EQ(printed, line.empty() ? std::string() : "Calvexa: " + line.utf8_string() + "\n");
        // The page where it is told, whole; nothing else of it anywhere.
        std::vector<wxString> pages = EverythingIn(rescue);
        if (!folderTaken) {
            const std::vector<wxString> copies = EverythingIn(prints);
            pages.insert(pages.end(), copies.begin(), copies.end());
        }
        const wxString kept = row.told == Told::PageFile || row.told == Told::RescueCopy ||
                                      row.told == Told::RescueCopyKept
                                  ? rescue + name
                              : row.told == Told::Copy || row.told == Told::CopyKept || row.told == Told::Nothing
                                  ? prints + name
                                  : wxString();
        EXPECT_EQ(pages, kept.empty() ? std::vector<wxString>{} : std::vector<wxString>{kept});
        if (!kept.empty())
            EXPECT_TRUE(IsWholeJpegFile(kept));
        EXPECT_TRUE(EverythingIn(waiting).empty());

        testing::internal::CaptureStderr();
        EXPECT_TRUE(RecoverPrintCopiesAtStart(host, now).Empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(wxFileName::Rmdir(folder + "/shots", wxPATH_RMDIR_RECURSIVE));
        if (wxFileName::DirExists(rescue))
            ASSERT_TRUE(wxFileName::Rmdir(rescue, wxPATH_RMDIR_RECURSIVE));
    }
}

// A copy of the program, in a process of its own, that does what `work` says
// and then lives on until it is killed; its start tells what the runs before
// left, as the program's does.
class RunningCopy {
public:
    explicit RunningCopy(const HostSnapshot& host, const std::function<void()>& work = {})
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            testing::internal::CaptureStderr();
            RecoverPrintCopiesAtStart(host, std::time(nullptr));
            if (work)
                work();
            const char done = 1;
            if (::write(ready[1], &done, 1) != 1)
                _exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        m_ready = m_pid > 0 && ::read(ready[0], &done, 1) == 1;
        ::close(ready[0]);
    }
    ~RunningCopy() { Kill(); }
    bool Ready() const { return m_ready; }
    // Ends it as a kill or a power cut would.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    bool m_ready = false;
};

// However many copies of the program came and went, a start tells and
// removes only what no running copy holds: a third copy, started after the
// first has gone while the second still waits with its pages (a page file,
// a page still to be made), tells nothing and leaves them in place; once the
// second has been killed, the next start tells them.
TEST_F(PrintCopyTest, PagesOfARunningCopyAreNotToldByAnyOtherStart)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    HostSnapshot host;
    host.directory = folder + "/shots";
    RunningCopy first(host);
    ASSERT_TRUE(first.Ready());
    RunningCopy second(host, [this] {
        wxImage page = Page();
        WritePageToWait(page, wxString(), "20261212_121212.jpg", nullptr, nullptr);
        WritePageWaitRecord(PageWaitRecord::Photos, {folder + "/shots/IMG_0003.JPG"});
    });
    ASSERT_TRUE(second.Ready());
    const std::vector<wxString> secondsFiles = EverythingIn(waiting);
    ASSERT_EQ(secondsFiles.size(), 3u);
    first.Kill();

    for (int start = 0; start < 2; ++start) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(RecoverPrintCopiesAtStart(host, std::time(nullptr)).Empty()) << "start " << start;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(EverythingIn(waiting), secondsFiles);
        EXPECT_FALSE(wxFileName::DirExists(rescue));
    }

    second.Kill();
    testing::internal::CaptureStderr();
    const LeftoversSaid found = RecoverPrintCopiesAtStart(host, std::time(nullptr));
    testing::internal::GetCapturedStderr();
    std::vector<std::pair<PageLeft::Fate, wxString>> told;
    for (const PageLeft& page : found.pages)
        told.emplace_back(page.fate, page.line);
    std::sort(told.begin(), told.end());
    const std::vector<std::pair<PageLeft::Fate, wxString>> lines = {
        {PageLeft::Fate::NotMade, "A page the program was making when it last stopped was not made; its photos are " +
                                      folder + "/shots/IMG_0003.JPG"},
        {PageLeft::Fate::NotSent, "A page that waited for the print server when the program last stopped was not "
                                  "sent to it and is kept as " + rescue + "20261212_121212.jpg"},
    };
    EXPECT_EQ(told, lines);
    EXPECT_TRUE(EverythingIn(waiting).empty());
}

// Pages an older run kept in the wait folder itself are told by a start as
// before, once no running copy of that run holds the folder (its lock on a
// file beside it, let go with its process): each may have printed.
TEST_F(PrintCopyTest, PagesAnOlderRunKeptInTheWaitFolderItselfAreStillTold)
{
    const wxString waiting = dataHome + "/Calvexa/waiting/";
    const wxString rescue = dataHome + "/Calvexa/rescue/";
    HostSnapshot host;
    host.directory = folder + "/shots";
    const std::time_t now = std::time(nullptr);
    // The older copy's hold, taken as it takes it, and its page.
    ASSERT_TRUE(wxFileName::Mkdir(waiting, 0777, wxPATH_MKDIR_FULL));
    const int other = ::open((dataHome + "/Calvexa/waiting.lock").fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const std::string jpeg = PageJpeg();
    {
        wxFile file(waiting + "20261212_121212.jpg", wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(jpeg.data(), jpeg.size()));
    }

    testing::internal::CaptureStderr();
    EXPECT_TRUE(RecoverPrintCopiesAtStart(host, now).Empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(FilesIn(waiting), std::vector<wxString>{waiting + "20261212_121212.jpg"});

    ::close(other);
    testing::internal::CaptureStderr();
    const LeftoversSaid found = RecoverPrintCopiesAtStart(host, now);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(found.pages.size(), 1u);
    EXPECT_EQ(found.pages[0].line, "A page that waited for the print server when the program last stopped is kept as " +
                                       rescue + "20261212_121212.jpg; it is not sent again (the server may have "
                                                "printed it)");
    EXPECT_EQ(found.pages[0].fate, PageLeft::Fate::MayHavePrinted);
    EXPECT_TRUE(FilesIn(waiting).empty());
}

// A day's folder or its prints/ that could not be made is told by the reason
// it could not (the print worker makes them before the page), not as the
// copy's missing folder; the copy is rescued all the same.
TEST_F(PrintCopyTest, AFolderThatCannotBeMadeIsToldByItsOwnReason)
{
    wxImage page = Page();
    // The ordinary user reaches both folders and writes only in the rescue one.
    for (const wxString& reached : {folder, dataHome})
        ASSERT_EQ(chmod(reached.fn_str(), 0777), 0);
    const wxString readOnly = folder + "/ro";
    ASSERT_TRUE(wxMkdir(readOnly, 0555));
    ASSERT_EQ(chmod(readOnly.fn_str(), 0555), 0);
    ASSERT_TRUE(wxFile().Create(folder + "/day"));
    struct Row {
        wxString path;
        const char* reason;
    };
    const Row rows[] = {
        {readOnly + "/2026_05_17/prints/20260517_101010.jpg", "Permission denied"},
        {folder + "/day/prints/20260517_101011.jpg", "Not a directory"},
        // Only missing: nothing kept it from being made.
        {folder + "/gone/prints/20260517_101012.jpg", "No such file or directory"},
    };
    RunAsOrdinaryUser([&] {
        for (const Row& row : rows) {
            wxString error;
            EXPECT_FALSE(SavePrintCopy(page, row.path, &error)) << row.path;
            const wxString rescued = dataHome + "/Calvexa/rescue/" + row.path.AfterLast('/');
            EXPECT_EQ(error, "Error writing file: " + row.path + " (" + row.reason + "); the page copy was saved as " +
                                 rescued);
        }
    });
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
