// Start-up as a new user meets it: the first connection, the window's place
// and size, the help book.
#include "startup_fixture.h"

#include "liveview/evf_dialog.h"
#include "review/image_preview_dlg.h"

#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/statusbr.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

// The preferences file of a user who saved only the main window's rectangle.
void SaveMainWindowRect(int x, int y, int w, int h)
{
    // Mode "w" empties the file first, so each case's file holds only its own four keys and
    // nothing from the case before.
    wxFFile file(PreferencesPath(), "w");
    ASSERT_TRUE(file.IsOpened());
    file.Write(wxString::Format("MainWindowXpos=%d\nMainWindowYpos=%d\nMainWindowWidth=%d\n"
                                "MainWindowHeight=%d\n",
                                x, y, w, h));
}

}  // namespace

TEST_F(StartupTest, WithTheDefaultCameraTheWindowOpensConnectedAndCentred)
{
    // The camera is attached before Start so the start-up connection finds it and opens a session
    // on it.
    sim::CameraId body = sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to Canon EOS 5D Mark III"))
        << frame->GetTitle();
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_TRUE(sim::SessionOpen(body));
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    EXPECT_TRUE(recorder.boxes.empty());

    // The created size, whatever the control column needs (it scrolls).
    // Centred on its display.
    const wxRect rect = createdRect;
    EXPECT_EQ(rect.GetSize(), wxSize(800, 650));
    const wxRect area = wxDisplay(wxDisplay::GetFromWindow(frame)).GetClientArea();
    // A tolerance of one pixel absorbs integer halving: a client area 1279 wide has its centre at
    // 639, while the 800-wide window's centre is an exact 400 past its x.
    EXPECT_NEAR(rect.x + rect.width / 2, area.x + area.width / 2, 1);
    EXPECT_NEAR(rect.y + rect.height / 2, area.y + area.height / 2, 1);
}

TEST_F(StartupTest, WithoutACameraTheWindowSaysNotConnectedWithoutABox)
{
    Start();
    // Start waits for the title to leave "Calvexa for Mac", so reaching this line means the
    // start-up connection ran and failed to find a camera.
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Not connected");
    EXPECT_EQ(frame->m_camera, nullptr);
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(StartupTest, SavedRectangleIsUsedOnlyOnAConnectedDisplay)
{
    Start();
    // The rectangle of a start with no preferences file, which every case that is not applied must
    // reproduce.
    const wxRect fresh = createdRect;
    // Deleted and nulled by hand so the next Start builds a single window and TearDown does not
    // delete it twice.
    delete frame;
    frame = nullptr;

    struct Case {
        const char* name;
        int x, y, w, h;
        bool applied;
    };
    const Case cases[] = {
        {"top-left corner of the screen", 0, 0, 900, 950, true},
        {"inside the screen", 40, 30, 1000, 900, true},
        {"off the screen to the right and below", 5000, 5000, 900, 950, false},
        {"off the screen to the left", -2000, 100, 900, 950, false},
        {"nothing saved", -1, -1, 900, 950, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveMainWindowRect(c.x, c.y, c.w, c.h);
        Start();
        // Applied cases must come back exactly as saved; the rest fall back to the fresh
        // rectangle.
        EXPECT_EQ(createdRect, c.applied ? wxRect(c.x, c.y, c.w, c.h) : fresh);
        delete frame;
        frame = nullptr;
    }

    // A saved size lower than the control column is kept (the column
    // scrolls); one larger than the display is cut to it, and one hanging off
    // the display is moved onto it.
    const wxRect area = wxDisplay(0u).GetClientArea();
    // In the last case the window is pushed back so its right and bottom edges meet the area's:
    // with an area from 0 to 1919, x becomes 1919 + 1 - 800 = 1120.
    const struct {
        const char* name;
        wxRect saved, placed;
    } placements[] = {
        {"lower than the column", wxRect(0, 0, 900, 400), wxRect(0, 0, 900, 400)},
        {"taller than the display", wxRect(area.x, area.y, 900, area.height + 300),
         wxRect(area.x, area.y, 900, area.height)},
        {"hanging off the bottom right",
         wxRect(area.GetRight() - 100, area.GetBottom() - 100, 800, 650),
         wxRect(area.GetRight() + 1 - 800, area.GetBottom() + 1 - 650, 800, 650)},
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(p.name);
        SaveMainWindowRect(p.saved.x, p.saved.y, p.saved.width, p.saved.height);
        Start();
        EXPECT_EQ(createdRect, p.placed);
        delete frame;
        frame = nullptr;
    }
}

TEST_F(StartupTest, BuiltHelpBookLoadsWithoutABox)
{
    // The book is a zip holding a project file that names one default page, and that page; sizeof
    // minus one leaves out the terminating null.
    const wxString book = HelpBookPath(ProgramPath());
    {
        wxFFileOutputStream out(book);
        ASSERT_TRUE(out.IsOk());
        wxZipOutputStream zip(out);
        zip.PutNextEntry("calvexa.hhp");
        const char project[] = "[OPTIONS]\nTitle=Calvexa\nDefault topic=index.html\n\n[FILES]\nindex.html\n";
        zip.Write(project, sizeof(project) - 1);
        zip.PutNextEntry("index.html");
        const char page[] = "<html><body><h1>Calvexa</h1></body></html>";
        zip.Write(page, sizeof(page) - 1);
        ASSERT_TRUE(zip.Close());
    }
    Start();
    // Removed at once so later tests start without a help book and see its warning.
    wxRemoveFile(book);
    // Google Test builds the streamed message only on failure, so startupBoxes[0] is read only
    // when a box exists.
    EXPECT_TRUE(startupBoxes.empty()) << startupBoxes[0];
}

TEST_F(StartupTest, MissingHelpBookIsOneWarningWithThePath)
{
    Start();
    // Counts every box shown while the window was built, so the help warning must be the only one.
    ASSERT_EQ(startupBoxes.size(), 1u);
    EXPECT_EQ(startupBoxes[0], "Warning: help file not found:\n" + ProgramPath() + ".htb");
}

TEST_F(StartupTest, HiddenWindowsBelongToTheMainWindow)
{
    Start();
    ASSERT_NE(frame->m_evfDialog, nullptr);
    ASSERT_NE(frame->m_imagePreviewDlg, nullptr);
    // The casts give the braced list one element type, wxWindow*, so the loop can deduce it.
    for (wxWindow* window : {static_cast<wxWindow*>(frame->m_evfDialog),
                             static_cast<wxWindow*>(frame->m_imagePreviewDlg)}) {
        EXPECT_EQ(window->GetParent(), frame);
        EXPECT_FALSE(window->IsShown());
    }
    EXPECT_EQ(frame->m_imagePreviewDlg->GetId(), ID_IMAGE_PREVIEW_DLG);
    EXPECT_EQ(frame->m_imagePreviewDlg->GetTitle(), "Image Preview");
    EXPECT_EQ(frame->m_evfDialog->GetTitle(), "Live View");
    EXPECT_EQ(frame->m_evfDialog->GetPosition(), CEvfDialog::ms_windowPos.GetPosition());
}
