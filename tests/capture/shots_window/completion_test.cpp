// The end of a shot at the main window: captions and the image list, the
// calls into the later areas in order, card-only saves, capture errors,
// photobooth printing, RAW+JPEG pairs and the download filters.
#include "shots_fixture.h"

#include "photobooth/booth_sequence.h"
#include "photobooth/shot_sequence.h"

#include "capture/values/choice_lists.h"
#include "capture/values/value_tables.h"

#include <wx/choice.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// How the booth's screen learns that a guest's session ended without a page:
// the words, then the failure that ended it.
const std::string kStopped = "SequenceAbandoned The photobooth session was stopped and no page was made: ";

// The second the booth's own clock is in: the system clock's, which time()
// (the kernel's coarser clock) can lag by a tick across a second's turn.
time_t BoothSecond()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

}  // namespace

TEST_F(ShotsWindowTest, CaptionsDecideTheListAndTheStatusLine)
{
    Open("");
    struct Arrival {
        const char* name;
        bool preview;
        int storeImage;
        const char* path;
        const char* errorText;
        bool bytes;
        const char* caption;  // status line before " - " and any summary
        int count;            // list entries afterwards
        int current;          // m_currentImage afterwards
    };
    const Arrival arrivals[] = {
        {"first", false, 1, "/pics/IMG_0001.JPG", "", true, "/pics/IMG_0001.JPG", 1, 0},
        {"second", false, 1, "/pics/IMG_0002.JPG", "", true, "/pics/IMG_0002.JPG", 2, 1},
        {"movie thumbnail", false, 3, "/pics/MVI_0003.THM", "", true, "/pics/MVI_0003.THM", 3, 2},
        {"preview", true, 1, "", "", true, "Preview", 3, -1},
        {"fourth", false, 1, "/pics/IMG_0004.JPG", "", true, "/pics/IMG_0004.JPG", 4, 3},
        {"write error", false, 1, "", "Error writing file: /pics/IMG_0005.JPG", true,
         "Error writing file: /pics/IMG_0005.JPG", 4, -1},
        {"card only", false, 2, "", "", true, "Image saved on camera's memory card", 4, -1},
        {"no path", false, 1, "", "", true, "Preview", 4, -1},
        {"after those", false, 1, "/pics/IMG_0006.JPG", "", true, "/pics/IMG_0006.JPG", 5, 4},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.name);
        frame->m_previewInProgress = a.preview;
        frame->m_storeImage = a.storeImage;
        Arrive(a.path, a.errorText, a.bytes);
        // The summary and its " - " only when the picture carries exposure data.
        const wxString summary = frame->m_displayExif.GetExposureSummary();
        EXPECT_EQ(Status(), summary.empty() ? wxString(a.caption) : wxString(a.caption) + " - " + summary);
        EXPECT_FALSE(Status().EndsWith(" - ")) << Status();
        EXPECT_EQ(static_cast<int>(frame->m_images.Count()), a.count);
        EXPECT_EQ(frame->m_currentImage, a.current);
        EXPECT_FALSE(frame->m_previewInProgress);
    }
    EXPECT_EQ(frame->m_images[2].m_pathname, "/pics/MVI_0003.THM");
    EXPECT_TRUE(frame->m_images[2].IsVideoThumbnail());
}

TEST_F(ShotsWindowTest, FailedDownloadClearsThePictureAndEndsTheShot)
{
    Open("");
    InstallRecorders();
    Arrive("/pics/IMG_0001.JPG");
    ASSERT_NE(frame->m_imageView->m_bitmap, nullptr);
    frame->m_busy = true;
    frame->m_autoBracketIndex = 2;
    frame->m_photoboothShotsRemaining = 3;
    log.calls.clear();

    // Nobody may take the picture before for this shot's.
    const wxString text = "Error downloading image: IMG_0002.JPG";
    Arrive("", text, false);
    EXPECT_EQ(Status(), text);
    EXPECT_EQ(frame->m_displayJpeg, nullptr);
    EXPECT_EQ(frame->m_displayJpegSize, 0u);
    EXPECT_EQ(frame->m_displayExif.m_pathname, "");
    EXPECT_EQ(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_imageView->GetMessage(), text);
    EXPECT_EQ(frame->m_currentImage, -1);
    EXPECT_EQ(frame->m_images.Count(), 1u);
    EXPECT_FALSE(frame->m_busy);
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "UpdateImagePreview 0 0 null"), log.calls.end());
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), kStopped + text.utf8_string()),
              log.calls.end());
    // A resize keeps the text.
    frame->SizePreview();
    EXPECT_EQ(frame->m_imageView->GetMessage(), text);

    // The next picture takes the text's place.
    Arrive("/pics/IMG_0003.JPG");
    EXPECT_NE(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_imageView->GetMessage(), "");
    EXPECT_EQ(frame->m_currentImage, 1);
}

TEST_F(ShotsWindowTest, LaterAreasAreCalledInOrderAfterTheShotEnded)
{
    Open("");
    InstallRecorders();
    frame->m_busy = true;
    Arrive("/pics/IMG_0001.JPG");
    const std::vector<std::string> afterImage = {
        "TimeLapseFinishedTakingPhoto", "TakeNextAutoBracketShot /pics/IMG_0001.JPG",
        "UpdateImagePreview " + std::to_string(frame->m_displayJpegSize) + " 0"};
    EXPECT_EQ(log.calls, afterImage);

    // A card-only save: the bracketing run first, then the time-lapse dialog,
    // which hears that the picture is on the card only.
    log.calls.clear();
    frame->m_storeImage = 2;
    frame->m_busy = true;
    wxCommandEvent cardOnly(WM_JOB_STATUS, 0);
    cardOnly.SetInt(0);
    cardOnly.SetClientData(reinterpret_cast<void*>(2));
    frame->GetEventHandler()->ProcessEvent(cardOnly);
    EXPECT_EQ(Status(), "Image stored on memory card");
    const std::vector<std::string> afterCardOnly = {"TakeNextAutoBracketShot Image stored on memory card",
                                                    "TimeLapseFinishedTakingPhoto on the card"};
    EXPECT_EQ(log.calls, afterCardOnly);
    EXPECT_FALSE(frame->m_busy);
}

TEST_F(ShotsWindowTest, JobStatusActsOnlyOnTheCardOnlyNotice)
{
    Open("");
    InstallRecorders();
    struct Case {
        const char* name;
        int value;
        bool clientData;
        int storeImage;
        bool preview;
        bool acts;
    };
    const Case cases[] = {
        {"card-only notice", 0, true, 2, false, true},
        {"state callback's job status", 0, false, 2, false, false},
        {"other value", 1, true, 2, false, false},
        {"saving to the computer", 0, true, 1, false, false},
        {"during a preview", 0, true, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        frame->SetTitleAndStatus("before", true);
        frame->m_busy = true;
        frame->m_storeImage = c.storeImage;
        frame->m_previewInProgress = c.preview;
        wxCommandEvent event(WM_JOB_STATUS, 0);
        event.SetInt(c.value);
        event.SetClientData(c.clientData ? reinterpret_cast<void*>(2) : nullptr);
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(frame->m_busy, !c.acts);
        EXPECT_EQ(Status(), c.acts ? "Image stored on memory card" : "before");
        EXPECT_EQ(log.calls.size(), c.acts ? 2u : 0u);
    }
}

TEST_F(ShotsWindowTest, CaptureErrorsAtTheWindow)
{
    Open("");
    InstallRecorders();
    struct Case {
        int code;
        const char* productName;
        const char* box;  // null: none
        const char* status;
    };
    const Case cases[] = {
        {0x8D01, "Canon EOS 7D", nullptr, "AF unable to lock"},
        {1, "Canon EOS 5D", nullptr, "AF unable to lock"},
        {1, "Canon EOS 20D", nullptr, "AF unable to lock"},
        {1, "Canon EOS 7D", "The camera does not offer this function",
         "Error taking picture: The camera does not offer this function"},
        {0x8D06, "Canon EOS 7D", "Error: no CF card", "Error taking picture: Error: no CF card"},
        {42, "Canon EOS 7D", "Error: CF card full", "Error taking picture: Error: CF card full"},
        {141, "Canon EOS 7D", nullptr, "Error taking picture: Camera error (0x0000008d)"},
        {2, "Canon EOS 7D", nullptr, "Error taking picture: The camera reported an internal error"},
        {0x8D07, "Canon EOS 7D", "The camera cannot write to its memory card",
         "Error taking picture: The camera cannot write to its memory card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("code %#x on %s", c.code, c.productName));
        // A body that is recognised but has no session: nothing is sent.
        CCamera camera(frame);
        camera.SetModelFlags(c.productName);
        frame->m_camera = &camera;
        frame->m_busy = true;
        frame->m_autoBracketIndex = 3;
        frame->m_photoboothShotsRemaining = 2;
        recorder.messages.clear();
        recorder.styles.clear();
        log.calls.clear();

        wxCommandEvent event(WM_HW_ERROR, 0);
        event.SetInt(c.code);
        frame->GetEventHandler()->ProcessEvent(event);
        frame->m_camera = nullptr;

        EXPECT_FALSE(frame->m_busy);
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
        EXPECT_EQ(Status(), c.status);
        ASSERT_EQ(recorder.messages.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(recorder.messages[0], c.box);
            EXPECT_TRUE(recorder.styles[0] & wxICON_ERROR);
        }
        // The booth's screen learns why its sequence ended.
        const std::string reason = c.box ? c.box : c.status;
        EXPECT_EQ(log.calls, (std::vector<std::string>{kStopped + reason,
                                                       "TimeLapseHWError " + std::to_string(c.code)}));
    }

    // An open time-lapse dialog takes the error over: no box; the status line
    // says the shot failed.
    sequences.timeLapseOpen = true;
    recorder.messages.clear();
    frame->SetTitleAndStatus("before", true);
    frame->m_busy = true;
    wxCommandEvent event(WM_HW_ERROR, 0);
    event.SetInt(0x8D06);
    frame->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(Status(), "Error taking picture: Error: no CF card");
    EXPECT_FALSE(frame->m_busy);
}

// A camera busy for a moment costs the guest nothing: the booth presses
// again a second later, a few times, before it gives the session up and says
// why.
TEST_F(ShotsWindowTest, BusyShutterInABoothSequenceIsPressedAgainBeforeItIsGivenUp)
{
    Open("");
    InstallRecorders();
    CCamera camera(frame);
    camera.SetModelFlags("Canon EOS 7D");
    frame->m_camera = &camera;
    frame->m_photoboothShotsRemaining = 2;
    const std::string givenUp = kStopped + "The camera stayed busy and did not take the picture";
    // The booth must survive three busy answers for one photo.
    const int pressedAgain = 3;
    for (int answer = 0; answer <= pressedAgain; ++answer) {
        SCOPED_TRACE(answer);
        frame->m_busy = true;
        recorder.messages.clear();
        log.calls.clear();
        const time_t before = time(nullptr);
        wxCommandEvent event(WM_HW_ERROR, 0);
        event.SetInt(EDS_ERR_DEVICE_BUSY);
        frame->GetEventHandler()->ProcessEvent(event);

        EXPECT_FALSE(frame->m_busy);
        const bool retried = answer < pressedAgain;
        EXPECT_EQ(frame->m_photoboothShotsRemaining, retried ? 2 : -1);
        EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), givenUp), retried ? 0 : 1);
        if (retried) {
            EXPECT_TRUE(recorder.messages.empty());
            EXPECT_GE(frame->m_photoboothNextShotTime, before + 1);
            EXPECT_LE(frame->m_photoboothNextShotTime, BoothSecond() + 1);
        }
    }
    frame->m_camera = nullptr;
}

// A capture error the camera reports of its own during a guest's sequence
// gets one more press; a second gives the session up in words, never as a
// code 0. A release the camera refused outright is not pressed again.
TEST_F(ShotsWindowTest, CaptureErrorReportedInABoothSequenceIsPressedAgainOnce)
{
    Open("");
    InstallRecorders();
    CCamera camera(frame);
    camera.SetModelFlags("Canon EOS 7D");
    frame->m_camera = &camera;
    const struct {
        const char* what;
        long origin;
        std::vector<bool> retried;
    } rows[] = {
        {"reported by the camera", kCameraReportedError, {true, false}},
        {"a refused release", 0, {false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        frame->m_photoboothShotsRemaining = 2;
        // A new photo of the sequence has retries of its own.
        BoothSequenceOf(*frame).PhotoArrived([](int) { return 0u; });
        ASSERT_EQ(frame->m_photoboothShotsRemaining, 1);
        for (const bool retried : row.retried) {
            frame->m_busy = true;
            recorder.messages.clear();
            log.calls.clear();
            const time_t before = time(nullptr);
            frame->m_photoboothNextShotTime = before - 1;
            wxCommandEvent event(WM_HW_ERROR, 0);
            event.SetInt(0);
            event.SetExtraLong(row.origin);
            frame->GetEventHandler()->ProcessEvent(event);

            EXPECT_FALSE(frame->m_busy);
            EXPECT_EQ(frame->m_photoboothShotsRemaining, retried ? 1 : -1);
            if (retried) {
                EXPECT_TRUE(log.calls.empty());
                EXPECT_TRUE(recorder.messages.empty());
                EXPECT_GE(frame->m_photoboothNextShotTime, before + 1);
                EXPECT_LE(frame->m_photoboothNextShotTime, BoothSecond() + 1);
            } else {
                EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(),
                                     kStopped + "The camera could not take the picture"),
                          1);
            }
        }
    }
    frame->m_camera = nullptr;
}

TEST_F(ShotsWindowTest, PhotoboothPrintsOnlyFromImagesThatWereAdded)
{
    Open("");
    InstallRecorders();
    // The full-screen window is never looked into by the shot code; any
    // pointer stands for one that exists.
    frame->m_fullScreen = true;
    frame->m_fullScreenDlg = reinterpret_cast<CFullScreenDlg*>(frame);
    photobooth.photoboothMode = true;
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothPreviewTime = 0;

    struct Case {
        const char* name;
        bool preview;
        const char* path;
        const char* errorText;
        bool prints;
    };
    const Case single[] = {
        {"a written photo", false, "/booth/IMG_0001.JPG", "", true},
        {"a preview", true, "", "", false},
        {"a failed write", false, "", "Error writing file: /booth/IMG_0002.JPG", false},
    };
    for (const Case& c : single) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        frame->m_previewInProgress = c.preview;
        Arrive(c.path, c.errorText);
        const bool printed =
            std::find(log.calls.begin(), log.calls.end(), "PrintPhotoBoothImages") != log.calls.end();
        EXPECT_EQ(printed, c.prints);
    }

    // A sequence of two: the second photo prints; a failed write abandons it.
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothInterval = 5;
    frame->m_photoboothShotsRemaining = 2;
    log.calls.clear();
    const time_t before = time(nullptr);
    Arrive("/booth/IMG_0003.JPG");
    EXPECT_EQ(frame->m_photoboothShotsRemaining, 1);
    EXPECT_GE(frame->m_photoboothNextShotTime, before + 5);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "PrintPhotoBoothImages"), 0);
    Arrive("/booth/IMG_0004.JPG");
    EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "PrintPhotoBoothImages"), 1);

    frame->m_photoboothShotsRemaining = 2;
    log.calls.clear();
    Arrive("", "Error writing file: /booth/IMG_0005.JPG");
    EXPECT_EQ(frame->m_photoboothShotsRemaining, -1);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "PrintPhotoBoothImages"), 0);
    frame->m_fullScreen = false;
    frame->m_fullScreenDlg = nullptr;
}

TEST_F(ShotsWindowTest, RawPlusJpegWithOnlyTheJpegToTheComputer)
{
    Open("Canon EOS 5D Mark III");
    frame->m_storeImage = 3;
    frame->m_enableOnlyDownloadJpegToPC = true;
    frame->m_camera->StoreOnCF(3);
    frame->m_camera->SetImageFormatAttribute(0x0304, 0);
    PopulateComboBox(frame->m_sizeQualityChoice, Eos5D3_Size_Quality, RowCount(Eos5D3_Size_Quality));
    frame->m_sizeQualityChoice->SetSelection(frame->m_sizeQualityChoice->FindString("Raw+L/fine", true));
    frame->PublishSnapshot();
    ASSERT_TRUE(frame->Snapshot().rawPlusJpeg);

    Click(ID_RELEASE_BUTTON);
    Settle();
    const wxArrayString files = Downloaded();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].Upper().EndsWith(".JPG")) << files[0];
    EXPECT_EQ(sim::CardFiles(body).size(), 2u) << "the RAW stays on the card";
    EXPECT_EQ(frame->m_images.Count(), 1u);
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(frame->IsEnabled());
    for (wxChoice* choice : {frame->m_sizeQualityChoice, frame->m_driveModeChoice, frame->m_exposureModeChoice})
        EXPECT_TRUE(choice->IsThisEnabled()) << choice->GetId();
    EXPECT_TRUE(frame->FindWindow(ID_AUTO_BRACKET_CHECKBOX)->IsThisEnabled());
}

TEST_F(ShotsWindowTest, RefreshHeldBackByADownloadRunsWhenItEnds)
{
    Open("Canon EOS 5D Mark III");
    frame->m_camera->Downloading(true);
    frame->m_busy = true;
    sim::ClearCallLog();
    frame->FinishedTakingPhoto();
    ASSERT_TRUE(frame->m_pendingRefreshTimer);
    EXPECT_TRUE(frame->m_pendingRefreshTimer->IsRunning());
    EXPECT_EQ(sim::CountCalls("EdsGetPropertyData"), 0);

    frame->m_camera->Downloading(false);
    Settle();
    EXPECT_FALSE(frame->m_pendingRefreshTimer->IsRunning());
    EXPECT_GT(sim::CountCalls("EdsGetPropertyData"), 0) << "the held-back refresh read the camera";
}

TEST_F(ShotsWindowTest, DownloadFiltersAnswerFromTheSnapshotOnAnyThread)
{
    Open("");
    PopulateComboBox(frame->m_sizeQualityChoice, Eos5D3_Size_Quality, RowCount(Eos5D3_Size_Quality));
    struct Case {
        const char* name;
        bool connected;
        int storeImage;
        bool onlyJpeg;
        const char* quality;
        const char* file;
        bool saveToCameraOnly, rawPlusJpeg, ignore;
    };
    const Case cases[] = {
        {"RAW of a pair kept on the card", true, 3, true, "Raw+L/fine", "IMG_0001.CR2", false, true, true},
        {"its JPEG comes", true, 3, true, "Raw+L/fine", "IMG_0001.JPG", false, true, false},
        {"both to the computer only", true, 1, true, "Raw+L/fine", "IMG_0001.CR2", false, true, false},
        {"option off", true, 3, false, "Raw+L/fine", "IMG_0001.CR2", false, true, false},
        {"RAW alone", true, 3, true, "Raw", "IMG_0001.CR2", false, false, false},
        {"lower-case extension", true, 3, true, "Raw+L/fine", "IMG_0001.cr2", false, true, false},
        {"card only", true, 2, false, "Large/fine", "IMG_0001.JPG", true, false, false},
        {"card only without a camera", false, 2, false, "Large/fine", "IMG_0001.JPG", false, false, false},
    };
    CCamera camera(frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->m_camera = c.connected ? &camera : nullptr;
        frame->m_storeImage = c.storeImage;
        frame->m_enableOnlyDownloadJpegToPC = c.onlyJpeg;
        frame->m_sizeQualityChoice->SetSelection(frame->m_sizeQualityChoice->FindString(c.quality, true));
        frame->PublishSnapshot();
        frame->m_camera = nullptr;

        bool saveToCameraOnly = false, rawPlusJpeg = false, ignore = false;
        std::thread sdkThread([&] {
            saveToCameraOnly = frame->SaveToCameraOnly();
            rawPlusJpeg = frame->RawPlusJpeg();
            ignore = frame->IgnoreImage(c.file);
        });
        sdkThread.join();
        EXPECT_EQ(saveToCameraOnly, c.saveToCameraOnly);
        EXPECT_EQ(rawPlusJpeg, c.rawPlusJpeg);
        EXPECT_EQ(ignore, c.ignore);
        EXPECT_EQ(frame->RawPlusJpeg(), c.rawPlusJpeg) << "on the GUI thread, from the choice";
    }
}

namespace {

// Answers the box that the window's close shows after running the toolkit's
// loop a little, as a box on screen does: a timer that is due fires in it.
// `during` sees the state once the loop has run.
class LoopingBox : public wxModalDialogHook {
public:
    std::function<void()> during;
    int boxes = 0;

protected:
    int Enter(wxDialog* /*dialog*/) override
    {
        for (int round = 0; round < 5; ++round) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        ++boxes;
        if (during)
            during();
        return wxID_OK;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

}  // namespace

// The window closes while a wait of its shot or of a bracketing run is due:
// the other file of a pair that never comes, the shutter's second press after
// a busy answer, the settings refresh a download held back, the run's next
// shot a download held back. The close's box (the preferences cannot be
// written) runs the toolkit's loop; none of the waits ends a shot, presses
// the shutter or reads the camera in it.
TEST_F(ShotsWindowTest, NoWaitOfAShotActsWhileTheWindowCloses)
{
    enum Wait { PairFile, BusyPress, HeldRefresh, BracketShot };
    struct Row {
        const char* what;
        Wait wait;
        int dueAfterMs;
    };
    const Row rows[] = {
        {"the pair's other file", PairFile, 2300},
        {"the shutter pressed again", BusyPress, 1200},
        {"the refresh after a download", HeldRefresh, 300},
        {"the bracketing run's next shot", BracketShot, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Open("Canon EOS 5D Mark III");
        switch (row.wait) {
        case PairFile: {
            // The list shows RAW+JPEG, the body records a JPEG alone.
            const uint32_t jpegOnly = sim::PropertyValue(body, kEdsPropID_ImageQuality);
            wxChoice* quality = frame->m_sizeQualityChoice;
            quality->SetSelection(quality->FindString("Raw+L/fine"));
            wxCommandEvent empty;
            frame->OnSizeQualityChoiceSelected(empty);
            Settle();
            ASSERT_TRUE(frame->RawPlusJpeg());
            sim::SetPropertyValue(body, kEdsPropID_ImageQuality, jpegOnly, false);
            InstallRecorders();
            Click(ID_RELEASE_BUTTON);
            Settle();
            ASSERT_TRUE(frame->m_busy);
            break;
        }
        case BusyPress: {
            Click(ID_RELEASE_BUTTON);
            // The camera answers busy before the shot's file comes.
            wxCommandEvent busy(WM_HW_ERROR, 0);
            busy.SetInt(EDS_ERR_DEVICE_BUSY);
            frame->GetEventHandler()->ProcessEvent(busy);
            ASSERT_TRUE(frame->m_busy);
            break;
        }
        case HeldRefresh:
            frame->m_camera->Downloading(true);
            frame->m_busy = true;
            frame->FinishedTakingPhoto();
            frame->m_camera->Downloading(false);
            ASSERT_TRUE(frame->m_pendingRefreshTimer && frame->m_pendingRefreshTimer->IsRunning());
            break;
        case BracketShot:
            frame->m_autoBracket = true;
            frame->m_autoBracketNumShots = 3;
            frame->m_sequenceHooks->CalculateAutoBracketValues();
            frame->m_autoBracketIndex = 1;
            frame->m_camera->Downloading(true);
            frame->m_sequenceHooks->TakeNextAutoBracketShot("/pics/IMG_0001.JPG");
            frame->m_camera->Downloading(false);
            ASSERT_EQ(frame->m_autoBracketIndex, 2) << "the run's second shot waits";
            ASSERT_FALSE(frame->m_busy);
            break;
        }
        // Due, but not yet run: nothing runs the toolkit's loop meanwhile.
        wxMilliSleep(row.dueAfterMs);

        const size_t calls = log.calls.size();
        const int shots = sim::ShotsTaken(body);
        const int reads = sim::CountCalls("EdsGetPropertyData");
        const int commands = sim::CountCalls("EdsSendCommand");
        LoopingBox box;
        box.during = [&] {
            EXPECT_EQ(log.calls.size(), calls) << "a series heard of a shot: " << log.calls.back();
            EXPECT_EQ(sim::CountCalls("EdsGetPropertyData"), reads);
            EXPECT_EQ(sim::CountCalls("EdsSendCommand"), commands);
        };
        box.Register();
        // Where the preferences go, a file stands in the way of their folder.
        const wxString blocker = downloads + "/blocker";
        ASSERT_TRUE(wxFile().Create(blocker, true));
        wxString configHome;
        wxGetEnv("XDG_CONFIG_HOME", &configHome);
        setenv("XDG_CONFIG_HOME", (blocker + "/config").utf8_str(), 1);
        delete frame;
        frame = nullptr;
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        box.Unregister();
        EXPECT_EQ(box.boxes, 1) << "no box ran the loop: no test";
        EXPECT_EQ(sim::ShotsTaken(body), shots);
        log.window = nullptr;
    }
}
