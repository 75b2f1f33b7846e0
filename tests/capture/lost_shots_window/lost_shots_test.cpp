// Shots that must end and must be kept: card-only saves on every body, shots
// whose folder cannot take them, and downloads that fail.
#include "capture/shots_window/shots_fixture.h"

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

// Records the ends of shots that focus stacking hears of, with how each ended
// (ShotEnd's number).
class RecordingLiveView : public LiveViewHooks {
public:
    explicit RecordingLiveView(HookLog& log) : m_log(log) {}
    void ShotEnded(ShotEnd end, const wxString& /*why*/) override
    {
        m_log.Add("ShotEnded " + std::to_string(static_cast<int>(end)));
    }

private:
    HookLog& m_log;
};

// Chooses a size/quality entry as the user does.
void ChooseQuality(CalvexaWin* frame, const wxString& label)
{
    wxChoice* quality = frame->m_sizeQualityChoice;
    const int item = quality->FindString(label);
    ASSERT_NE(item, wxNOT_FOUND) << label;
    quality->SetSelection(item);
    wxCommandEvent empty;
    frame->OnSizeQualityChoiceSelected(empty);
    ASSERT_EQ(quality->GetStringSelection(), label);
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

// A RAW+JPEG shot ends once, with the last of its files, whichever the body
// sends first: bracketing, time lapse and focus stacking take one step per
// shot. Saved on the card only it ends with the card's one notice; with only
// the JPEG sent to the computer, with that JPEG.
TEST_F(ShotsWindowTest, RawPlusJpegShotsEndOnceOnEveryBody)
{
    struct Mode {
        const char* what;
        int storeImage;
        bool onlyJpeg;
        size_t filesPerShot;  // on the computer
    };
    const Mode modes[] = {
        {"computer only", 1, false, 2},
        {"camera and computer", 3, false, 2},
        {"camera and computer, only the JPEG to the computer", 3, true, 1},
        {"camera only", 2, false, 0},
    };
    RecordingLiveView liveView(log);
    for (const char* product : {"Canon EOS 5D Mark III", "Canon EOS 7D", "Canon EOS 40D", "Canon EOS 20D"}) {
        for (bool jpegFirst : {false, true}) {
            for (const Mode& m : modes) {
                SCOPED_TRACE(std::string(product) + (jpegFirst ? ", JPEG first, " : ", RAW first, ") + m.what);
                Open(product);
                ChooseQuality(frame, "Raw+L/fine");
                Settle();
                sim::Knobs knobs = sim::GetKnobs();
                knobs.jpegFirst = jpegFirst;
                sim::SetKnobs(knobs);
                frame->m_storeImage = m.storeImage;
                frame->m_enableOnlyDownloadJpegToPC = m.onlyJpeg;
                frame->m_camera->StoreOnCF(m.storeImage);
                frame->PublishSnapshot();
                InstallRecorders();
                frame->m_liveViewHooks = &liveView;
                log.calls.clear();
                for (size_t shot = 1; shot <= 3; ++shot) {
                    SCOPED_TRACE(shot);
                    Click(ID_RELEASE_BUTTON);
                    Settle();
                    EXPECT_FALSE(frame->m_busy);
                    EXPECT_EQ(Count(log.calls, "TakeNextAutoBracketShot"), shot);
                    EXPECT_EQ(Count(log.calls, "TimeLapseFinishedTakingPhoto"), shot);
                    EXPECT_EQ(Count(log.calls, "ShotEnded"), shot);
                }
                EXPECT_EQ(sim::ShotsTaken(body), 3);
                // An older body saving to its card hands the files over as well.
                if (m.storeImage != 2)
                    EXPECT_EQ(Downloaded().size(), 3 * m.filesPerShot);
                EXPECT_TRUE(recorder.messages.empty());
                frame->m_liveViewHooks = &LiveViewHooks::None();
            }
        }
    }
}

// Between the two files of a RAW+JPEG pair the shot is still under way: a
// release (the user's, a bracketing run's, a time lapse's) is refused as it
// is during a download, and the series hear of the shot once, with its last
// file, in either order. A preview taken as a small JPEG, or a pair whose RAW
// stays on the card, is one file.
TEST_F(ShotsWindowTest, ShotOfAPairEndsWithItsSecondFile)
{
    struct Case {
        const char* what;
        bool preview;
        bool smallJpeg;
        int storeImage;
        bool onlyJpeg;
        std::vector<const char*> files;  // as the window gets them; "" for a preview's
    };
    const Case cases[] = {
        {"RAW first", false, false, 1, false, {"IMG_0001.CR2", "IMG_0001.JPG"}},
        {"JPEG first", false, false, 1, false, {"IMG_0001.JPG", "IMG_0001.CR2"}},
        {"RAW kept on the card", false, false, 3, true, {"IMG_0001.JPG"}},
        {"preview", true, false, 1, false, {"", ""}},
        {"preview as a small JPEG", true, true, 1, false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Canon EOS 5D Mark III");
        ChooseQuality(frame, "Raw+L/fine");
        Settle();
        frame->m_useSmallJpegForPreviews = c.smallJpeg;
        frame->m_storeImage = c.storeImage;
        frame->m_enableOnlyDownloadJpegToPC = c.onlyJpeg;
        frame->m_camera->StoreOnCF(c.storeImage);
        frame->PublishSnapshot();
        InstallRecorders();
        Click(c.preview ? ID_PREVIEW_BUTTON : ID_RELEASE_BUTTON);
        frame->m_camera->WaitForReleaseWorkers();
        ASSERT_EQ(sim::ShotsTaken(body), 1);
        log.calls.clear();
        for (size_t i = 0; i < c.files.size(); ++i) {
            SCOPED_TRACE(i);
            Arrive(*c.files[i] ? downloads + "/" + c.files[i] : wxString());
            if (i + 1 == c.files.size())
                break;
            EXPECT_TRUE(frame->m_busy);
            Click(ID_RELEASE_BUTTON);
            frame->m_camera->WaitForReleaseWorkers();
            EXPECT_EQ(sim::ShotsTaken(body), 1) << "a release went between the pair's files";
            EXPECT_EQ(Count(log.calls, "TakeNextAutoBracketShot"), 0u);
            EXPECT_EQ(Count(log.calls, "TimeLapseFinishedTakingPhoto"), 0u);
        }
        EXPECT_FALSE(frame->m_busy);
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_EQ(Count(log.calls, "TakeNextAutoBracketShot"), 1u);
        EXPECT_EQ(Count(log.calls, "TimeLapseFinishedTakingPhoto"), 1u);
        EXPECT_EQ(frame->m_previewInProgress, false);
        EXPECT_EQ(frame->m_images.Count(), c.preview ? 0u : c.files.size());
    }
}

// The list shows RAW+JPEG but the body records one file (its quality turned
// on the body just before the shot): the shot does not wait for ever for the
// other file. Once the camera has been idle a moment the shot ends, once.
TEST_F(ShotsWindowTest, PairWhoseOtherFileNeverComesEndsOnceTheCameraIsIdle)
{
    Open("Canon EOS 5D Mark III");
    const uint32_t jpegOnly = sim::PropertyValue(body, kEdsPropID_ImageQuality);
    ChooseQuality(frame, "Raw+L/fine");
    Settle();
    ASSERT_TRUE(frame->RawPlusJpeg());
    sim::SetPropertyValue(body, kEdsPropID_ImageQuality, jpegOnly, false);
    InstallRecorders();
    log.calls.clear();
    Click(ID_RELEASE_BUTTON);
    Settle();
    ASSERT_EQ(Downloaded().size(), 1u);
    const auto deadline = StateWaitDeadline();
    while (frame->m_busy && !StateWaitOver(deadline)) {
        Settle();
        wxMilliSleep(20);
    }
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(Count(log.calls, "TakeNextAutoBracketShot"), 1u);
    EXPECT_EQ(Count(log.calls, "TimeLapseFinishedTakingPhoto"), 1u);
    EXPECT_EQ(frame->m_images.Count(), 1u);
    // The next shot goes.
    Click(ID_RELEASE_BUTTON);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 2);
}

// One file of a RAW+JPEG pair lost, in either order: the shot ends once,
// with its last file, and every series hears of it then, as kept: the time
// lapse counts the frame, the bracketing run and the booth's session go on,
// focus stacking steps on. Only a pair of which neither file was kept is
// lost, with the words of its last file, and ends the bracketing run and the
// booth's session. No box opens for a file of a time lapse's shot; outside
// one, each file written nowhere has its box.
TEST_F(ShotsWindowTest, PairWithALostFileIsLostOnlyWhenNeitherFileWasKept)
{
    enum Trouble { FirstNotDownloaded, SecondNotDownloaded, NeitherDownloaded, NeitherWritten };
    struct Row {
        const char* what;
        bool jpegFirst;
        int storeImage;
        Trouble trouble;
        // What the time lapse hears after "TimeLapseFinishedTakingPhoto";
        // "" for a kept picture.
        std::string lostStart, lostEnd;
        ShotEnd end;
    };
    const std::string jpegLost = " lost Error downloading image: IMG_0001.JPG. The picture could not be "
                                 "transferred and is lost.";
    const Row rows[] = {
        {"the RAW does not come over, the JPEG does", false, 1, FirstNotDownloaded, "", "", ShotEnd::Saved},
        {"the JPEG does not come over, the RAW does", true, 1, FirstNotDownloaded, "", "", ShotEnd::Saved},
        {"the RAW comes over, the JPEG does not", false, 1, SecondNotDownloaded, "", "", ShotEnd::Saved},
        {"neither comes over", false, 1, NeitherDownloaded, jpegLost, "", ShotEnd::NotDownloaded},
        {"neither can be written", false, 1, NeitherWritten, " lost Error writing file: ",
         "0001.JPG (Not a directory). The picture is lost.", ShotEnd::NotWritten},
        {"neither can be written, camera and computer", false, 3, NeitherWritten, " lost Error writing file: ",
         "0001.JPG (Not a directory). The picture is still on the camera's memory card. on the card",
         ShotEnd::NotWritten},
    };
    RecordingLiveView liveView(log);
    for (const Row& row : rows) {
        for (bool series : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (series ? ", a time lapse's shot" : ", the user's shot"));
            Open("Canon EOS 5D Mark III");
            ChooseQuality(frame, "Raw+L/fine");
            sim::Knobs knobs = sim::GetKnobs();
            knobs.jpegFirst = row.jpegFirst;
            sim::SetKnobs(knobs);
            frame->m_storeImage = row.storeImage;
            frame->m_camera->StoreOnCF(row.storeImage);
            // Each row's shot is the first of its folder.
            gs_seqNumber = 0;
            gs_lastSaveDir.clear();
            const wxString blocker = downloads + "/blocker";
            if (row.trouble == NeitherWritten) {
                ASSERT_TRUE(wxFile().Create(blocker, true));
                frame->m_directory = blocker + "/shots";
                frame->m_year = frame->m_month = frame->m_day = false;
                setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
            }
            frame->PublishSnapshot();
            Settle();
            InstallRecorders();
            frame->m_liveViewHooks = &liveView;
            sequences.timeLapseOpen = series;
            // A bracketing run and a booth's session under way.
            frame->m_autoBracketIndex = 2;
            frame->m_numberOfPhotoboothImages = 3;
            frame->m_photoboothShotsRemaining = 2;
            log.calls.clear();
            recorder.messages.clear();
            switch (row.trouble) {
            case FirstNotDownloaded:
                // Every try at the first file: the first and its retries.
                sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, 4);
                break;
            case SecondNotDownloaded:
                sim::InjectFailureAfter("EdsDownload", EDS_ERR_INTERNAL_ERROR, 1, -1);
                break;
            case NeitherDownloaded:
                sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
                break;
            case NeitherWritten:
                break;
            }
            testing::internal::CaptureStderr();
            Click(ID_RELEASE_BUTTON);
            Settle();
            testing::internal::GetCapturedStderr();
            sim::ClearFailures();
            setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);
            frame->m_liveViewHooks = &LiveViewHooks::None();

            EXPECT_FALSE(frame->m_busy);
            std::vector<std::string> heard;
            for (const std::string& call : log.calls) {
                if (call.rfind("TimeLapseFinishedTakingPhoto", 0) == 0 || call.rfind("ShotEnded", 0) == 0 ||
                    call.rfind("TakeNextAutoBracketShot", 0) == 0)
                    heard.push_back(call);
            }
            ASSERT_EQ(heard.size(), 3u) << "the series hear of the shot once: " << ::testing::PrintToString(heard);
            const std::string timeLapse = heard[0].substr(std::string("TimeLapseFinishedTakingPhoto").size());
            if (row.lostStart.empty()) {
                EXPECT_EQ(timeLapse, "");
            } else {
                EXPECT_EQ(timeLapse.rfind(row.lostStart, 0), 0u) << timeLapse;
                EXPECT_TRUE(wxString(timeLapse).EndsWith(row.lostEnd)) << timeLapse;
            }
            EXPECT_EQ(heard[1].rfind("TakeNextAutoBracketShot", 0), 0u) << heard[1];
            EXPECT_EQ(heard[2], "ShotEnded " + std::to_string(static_cast<int>(row.end)));
            const bool kept = row.end == ShotEnd::Saved;
            EXPECT_EQ(frame->m_autoBracketIndex, kept ? 2 : -1);
            EXPECT_EQ(frame->m_photoboothShotsRemaining, kept ? 1 : -1);
            EXPECT_EQ(Count(log.calls, "SequenceAbandoned"), kept ? 0u : 1u);
            EXPECT_EQ(frame->m_images.Count(), kept ? 1u : 0u);
            const size_t boxes = !series && row.trouble == NeitherWritten ? 2u : 0u;
            EXPECT_EQ(recorder.messages.size(), boxes);
            frame->m_photoboothShotsRemaining = -1;
            frame->m_autoBracketIndex = -1;
        }
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

// A pair whose other file never comes ends once the camera is idle, with what
// the file that came came to: a lost file is the frame's loss, and ends the
// bracketing run; a picture taken by a Release outside a session in a
// one-image booth is printed, as the pair's last file would have printed it.
TEST_F(ShotsWindowTest, PairWhoseOtherFileNeverComesEndsWithWhatItsFileCameTo)
{
    struct Row {
        const char* what;
        bool lost;
        bool oneImageBooth;
    };
    const Row rows[] = {
        {"the file that came is lost", true, false},
        {"a one-image booth", false, true},
    };
    RecordingLiveView liveView(log);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Open("Canon EOS 5D Mark III");
        const uint32_t jpegOnly = sim::PropertyValue(body, kEdsPropID_ImageQuality);
        ChooseQuality(frame, "Raw+L/fine");
        Settle();
        ASSERT_TRUE(frame->RawPlusJpeg());
        sim::SetPropertyValue(body, kEdsPropID_ImageQuality, jpegOnly, false);
        InstallRecorders();
        frame->m_liveViewHooks = &liveView;
        if (row.oneImageBooth) {
            // The full-screen window is never looked into by the shot code;
            // any pointer stands for one that exists.
            frame->m_fullScreen = true;
            frame->m_fullScreenDlg = reinterpret_cast<CFullScreenDlg*>(frame);
            photobooth.photoboothMode = true;
            frame->m_numberOfPhotoboothImages = 1;
        }
        frame->m_autoBracketIndex = 2;
        if (row.lost)
            sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
        log.calls.clear();
        testing::internal::CaptureStderr();
        Click(ID_RELEASE_BUTTON);
        Settle();
        sim::ClearFailures();
        EXPECT_TRUE(frame->m_busy) << "the shot waits for the pair's other file";
        const auto deadline = StateWaitDeadline();
        while (frame->m_busy && !StateWaitOver(deadline)) {
            Settle();
            wxMilliSleep(20);
        }
        testing::internal::GetCapturedStderr();
        frame->m_liveViewHooks = &LiveViewHooks::None();
        EXPECT_FALSE(frame->m_busy);
        const std::string lost = " lost Error downloading image: IMG_0001.JPG. This file of its RAW+JPEG pair is lost.";
        EXPECT_EQ(Count(log.calls, "TimeLapseFinishedTakingPhoto"), 1u);
        EXPECT_EQ(Count(log.calls, "TimeLapseFinishedTakingPhoto" + (row.lost ? lost : std::string())), 1u);
        EXPECT_EQ(Count(log.calls, "ShotEnded " + std::to_string(static_cast<int>(
                                                      row.lost ? ShotEnd::NotDownloaded : ShotEnd::Saved))),
                  1u);
        EXPECT_EQ(frame->m_autoBracketIndex, row.lost ? -1 : 2);
        EXPECT_EQ(Count(log.calls, "PrintPhotoBoothImages"), row.oneImageBooth ? 1u : 0u);
        frame->m_autoBracketIndex = -1;
        frame->m_fullScreen = false;
        frame->m_fullScreenDlg = nullptr;
        photobooth.photoboothMode = false;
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

// The camera goes once the first file of a RAW+JPEG pair is in the folder, in
// either order: the other file, whose name the camera no longer answers, is
// named with the camera's going, and the picture is said kept in the first,
// once: in the box that tells the going, on the status line and on stderr.
TEST_F(ShotsWindowTest, PairWhoseCameraGoesAfterItsFirstFileNamesTheFileThatDidNotCome)
{
    for (bool jpegFirst : {false, true}) {
        SCOPED_TRACE(jpegFirst ? "JPEG first" : "RAW first");
        Open("Canon EOS 5D Mark III");
        sim::Knobs knobs = sim::GetKnobs();
        knobs.jpegFirst = jpegFirst;
        sim::SetKnobs(knobs);
        ChooseQuality(frame, "Raw+L/fine");
        Settle();
        recorder.messages.clear();
        // The second file's name is asked of a camera that answers as one
        // pulled off its cable.
        sim::InjectFailureAfter("EdsGetDirectoryItemInfo", EDS_ERR_COMM_DISCONNECTED, 1, -1);
        sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
        testing::internal::CaptureStderr();
        Click(ID_RELEASE_BUTTON);
        Settle();
        sim::ClearFailures();
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_EQ(frame->m_images.Count(), 1u);
        const wxString kept = frame->m_images[0].m_pathname;
        EXPECT_TRUE(kept.EndsWith(jpegFirst ? ".JPG" : ".CR2")) << kept;
        const wxString said = wxString("Error downloading image: ") + (jpegFirst ? "IMG_0001.CR2" : "IMG_0001.JPG") +
                              " (The connection to the camera was lost). The picture is kept in its other file: " +
                              kept;
        EXPECT_EQ(printed, "Calvexa: " + said.utf8_string() + "\n");
        EXPECT_EQ(frame->m_camera, nullptr);
        EXPECT_NE(frame->m_displayJpeg, nullptr);
        EXPECT_EQ(recorder.messages, std::vector<wxString>{said});
        EXPECT_EQ(Status(), "Not connected - " + said);
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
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
