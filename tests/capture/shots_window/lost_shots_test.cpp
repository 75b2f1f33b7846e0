// Shots that must end and must be kept: card-only saves on every body, shots
// whose folder cannot take them, and downloads that fail.
#include "shots_fixture.h"

#include "camera/file_naming.h"
#include "sdk/sim/sim_failures.h"

#include <wx/choice.h>
#include <wx/file.h>

#include <algorithm>

namespace {

size_t Count(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

}  // namespace

TEST_F(ShotsWindowTest, CardOnlyShotsEndOnEveryBody)
{
    struct Body {
        const char* product;
        bool cardOnly;  // false: saving to the card only, the body hands the file over as well
    };
    const Body bodies[] = {
        {"Canon EOS 40D", true},  {"Canon EOS 450D", true},        {"Canon EOS 1000D", true},
        {"Canon EOS 30D", true},  {"Canon EOS 5D Mark III", true}, {"Canon EOS 5D", false},
    };
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.product);
        Open(b.product);
        InstallRecorders();
        log.calls.clear();
        frame->m_storeImage = 2;
        frame->m_camera->StoreOnCF(2);
        frame->PublishSnapshot();
        for (int shot = 1; shot <= 3; ++shot) {
            SCOPED_TRACE(shot);
            Click(ID_RELEASE_BUTTON);
            EXPECT_EQ(Status(), "Taking picture...");
            Settle();
            EXPECT_FALSE(frame->m_busy);
            EXPECT_TRUE(frame->IsEnabled());
            EXPECT_TRUE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
            EXPECT_FALSE(sim::UiLocked(body));
            // Each shot ends once: a bracketing run takes one step per shot.
            EXPECT_EQ(Count(log.calls, "TakeNextAutoBracketShot"), static_cast<size_t>(shot));
            if (b.cardOnly) {
                EXPECT_EQ(Status(), "Image stored on memory card");
            }
        }
        EXPECT_EQ(sim::ShotsTaken(body), 3);
        if (b.cardOnly) {
            EXPECT_TRUE(Downloaded().empty());
        }
        EXPECT_TRUE(recorder.messages.empty());
    }
}

TEST_F(ShotsWindowTest, ShotsTheFolderCannotTakeGoToTheRescueFolder)
{
    Open("Canon EOS 5D Mark III");
    // A file where the download folder should be: nothing can be made there.
    const wxString blocker = downloads + "/blocker";
    ASSERT_TRUE(wxFile().Create(blocker));
    frame->m_directory = blocker + "/shots";
    frame->m_year = frame->m_month = frame->m_day = false;
    frame->PublishSnapshot();
    wxFileName::Rmdir(RescueFolder(), wxPATH_RMDIR_RECURSIVE);

    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        Click(ID_RELEASE_BUTTON);
        Settle();
        const wxString name = wxString::Format("%04d.JPG", shot);
        const wxString rescued = RescueFolder() + "/" + name;
        EXPECT_TRUE(wxFileExists(rescued));
        ASSERT_EQ(frame->m_images.Count(), static_cast<size_t>(shot));
        EXPECT_EQ(frame->m_images[shot - 1].m_pathname, rescued);
        EXPECT_EQ(frame->m_currentImage, shot - 1);
        // The place leads the status line, so that its width cannot cut it;
        // the pane tells the whole of it.
        EXPECT_TRUE(Status().StartsWith("Picture saved as " + rescued + " - ")) << Status();
        // With the system's reason, as every write error carries it.
        EXPECT_EQ(frame->m_imageView->GetMessage(), "Error writing file: " + frame->m_directory + "/" + name +
                                                        " (Not a directory); picture saved as " + rescued);
        EXPECT_FALSE(frame->m_busy);
        EXPECT_NE(frame->m_imageView->m_bitmap, nullptr);
    }
    EXPECT_TRUE(recorder.messages.empty());
    wxFileName::Rmdir(RescueFolder(), wxPATH_RMDIR_RECURSIVE);
}

// A shot written neither in its folder nor in the rescue folder says both
// reasons and where the picture is now, once on stderr and in a box: lost,
// kept on screen only; saved to camera and computer, still on the card.
TEST_F(ShotsWindowTest, ShotThatCannotBeWrittenAnywhereStaysOnScreenWithABox)
{
    struct Row {
        int storeImage;
        const char* where;
        bool screenOnly;
    };
    const Row rows[] = {
        {1, ". The picture is lost.", true},
        {3, ". The picture is still on the camera's memory card.", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.storeImage);
        Open("Canon EOS 5D Mark III");
        // Each row's shot is the first of its folder.
        gs_seqNumber = 0;
        gs_lastSaveDir.clear();
        const wxString blocker = downloads + "/blocker";
        ASSERT_TRUE(wxFile().Create(blocker, true));
        frame->m_directory = blocker + "/shots";
        frame->m_year = frame->m_month = frame->m_day = false;
        frame->m_storeImage = row.storeImage;
        frame->m_camera->StoreOnCF(row.storeImage);
        frame->PublishSnapshot();
        Settle();
        recorder.messages.clear();
        // The rescue folder cannot be made either.
        setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
        testing::internal::CaptureStderr();
        Click(ID_RELEASE_BUTTON);
        Settle();
        const std::string printed = testing::internal::GetCapturedStderr();
        setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);

        const wxString name = "/0001.JPG";
        const wxString said = "Error writing file: " + frame->m_directory + name +
                              " (Not a directory); the rescue copy failed too: " + blocker + "/Calvexa/rescue" + name +
                              " (Not a directory)" + row.where;
        EXPECT_EQ(printed, "Calvexa: " + said.utf8_string() + "\n");
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].Contains(said)) << recorder.messages[0];
        EXPECT_EQ(recorder.messages[0].Contains("kept on screen only"), row.screenOnly) << recorder.messages[0];
        EXPECT_TRUE(Status().StartsWith(said)) << Status();
        EXPECT_NE(frame->m_displayJpeg, nullptr);
        EXPECT_NE(frame->m_imageView->m_bitmap, nullptr);
        EXPECT_EQ(frame->m_images.Count(), 0u);
        EXPECT_FALSE(frame->m_busy);
        EXPECT_TRUE(frame->IsEnabled());
    }
}

// The camera unplugged while the JPEG of a RAW+JPEG pair downloads, its RAW
// already whole in the folder and on screen: nobody is told the picture is
// lost, and it stays on screen.
TEST_F(ShotsWindowTest, PairWhoseJpegFailsKeepsItsRawOnScreenAndIsNotSaidLost)
{
    Open("Canon EOS 5D Mark III");
    wxChoice* quality = frame->m_sizeQualityChoice;
    quality->SetSelection(quality->FindString("Raw+L/fine"));
    wxCommandEvent empty;
    frame->OnSizeQualityChoiceSelected(empty);
    Settle();
    sim::InjectFailureAfter("EdsDownload", EDS_ERR_COMM_DISCONNECTED, 1, -1);
    testing::internal::CaptureStderr();
    Click(ID_RELEASE_BUTTON);
    Settle();
    sim::ClearFailures();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("lost"), std::string::npos) << printed;
    ASSERT_EQ(frame->m_images.Count(), 1u);
    const wxString raw = frame->m_images[0].m_pathname;
    EXPECT_TRUE(raw.EndsWith("0001.CR2")) << raw;
    EXPECT_TRUE(wxFileExists(raw));
    EXPECT_EQ(Status(), "Error downloading image: IMG_0001.JPG. The picture is kept in its other file: " + raw);
    EXPECT_NE(frame->m_displayJpeg, nullptr);
    EXPECT_NE(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_TRUE(frame->m_lostPictureText.empty());
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ShotsWindowTest, FailedDownloadShowsItsErrorInThePicturesPlace)
{
    Open("Canon EOS 5D Mark III");
    Click(ID_RELEASE_BUTTON);
    Settle();
    ASSERT_EQ(frame->m_images.Count(), 1u);
    ASSERT_NE(frame->m_imageView->m_bitmap, nullptr);

    // A download that fails once is fetched again: nothing is lost.
    sim::InjectFailure("EdsDownload", 0x8C);
    Click(ID_RELEASE_BUTTON);
    Settle();
    ASSERT_EQ(frame->m_images.Count(), 2u);
    EXPECT_TRUE(wxFileExists(frame->m_images[1].m_pathname)) << frame->m_images[1].m_pathname;
    EXPECT_NE(frame->m_imageView->m_bitmap, nullptr);

    // One that keeps failing says plainly that the picture is gone.
    sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
    testing::internal::CaptureStderr();
    Click(ID_RELEASE_BUTTON);
    Settle();
    sim::ClearFailures();
    const std::string printed = testing::internal::GetCapturedStderr();
    const wxString text = "Error downloading image: IMG_0003.JPG. The picture could not be transferred and is lost.";
    // Said once, on stderr as well as on the status line.
    EXPECT_EQ(printed, "Calvexa: " + text.utf8_string() + "\n");
    EXPECT_EQ(Status(), text);
    EXPECT_EQ(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_imageView->GetMessage(), text);
    EXPECT_EQ(frame->m_displayJpeg, nullptr);
    EXPECT_EQ(frame->m_currentImage, -1);
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(recorder.messages.empty());

    // The next shot is shown again.
    Click(ID_RELEASE_BUTTON);
    Settle();
    EXPECT_EQ(frame->m_images.Count(), 3u);
    EXPECT_NE(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_imageView->GetMessage(), "");
}
