// A guest's session in the booth, over the real main window with the
// simulated camera: whole sequences in the modal run, live view coming back
// between photos, the photos on display decoded off the GUI thread, Escape
// during a sequence, and the image preview's buffer once the booth ends.
#include "photobooth/booth_window/booth_fixture.h"

#include "common/sim_window.h"

#include "imaging/jpeg_decode.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/picture_files.h"
#include "review/image_preview_dlg.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace {

// Which thread decodes the camera's shots (1500 x 1000 in the test that
// counts them; the screens and live-view frames are of other sizes).
std::thread::id g_guiThread;
std::atomic<int> g_shotDecodesOnGui{0};
std::atomic<int> g_shotDecodesElsewhere{0};
void CountShotDecode(std::uint64_t width, std::uint64_t height)
{
    if (width != 1500 || height != 1000)
        return;
    ++(std::this_thread::get_id() == g_guiThread ? g_shotDecodesOnGui : g_shotDecodesElsewhere);
}

}  // namespace

// A guest's session: the ready screen, a start, the countdown screens with
// their text, two shots in the download folder, then the operator leaves.
TEST_F(BoothWindowTest, ASequenceInTheModalRunTakesItsShots)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 3;
    frame->m_photoboothInterval = 3;
    SaveAllScreens(2);

    std::vector<wxString> screens;
    std::set<wxString> texts;
    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (screens.empty() || screens.back() != window.m_screenPath)
            screens.push_back(window.m_screenPath);
        if (!window.m_photoboothText.empty())
            texts.insert(window.m_photoboothText.BeforeLast(' ').BeforeLast(' '));
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(1, hook.fullScreenRuns);
    EXPECT_EQ(2, sim::ShotsTaken(body));
    // After the last shot the page is under way: the processing screen, then
    // ready again once that is done.
    ASSERT_GE(screens.size(), 5u);
    EXPECT_EQ(std::vector<wxString>({booth + "/ready.jpg", booth + "/1.jpg", booth + "/taking.jpg", booth + "/2.jpg",
                                     booth + "/taking.jpg"}),
              std::vector<wxString>(screens.begin(), screens.begin() + 5));
    for (size_t i = 5; i < screens.size(); ++i)
        EXPECT_TRUE(screens[i] == booth + "/processing.jpg" || screens[i] == booth + "/ready.jpg") << screens[i];
    EXPECT_EQ(1u, texts.count("Taking photo 1 of 2 in")) << "the countdown line of the first shot";
    EXPECT_EQ(1u, texts.count("Taking photo 2 of 2 in")) << "the countdown line of the second shot";
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_NE(Status(), "Photobooth shooting sequence canceled");
    EXPECT_TRUE(PumpUntil([this] { return Downloaded().size() == 2; })) << Downloaded().size();
    for (const wxString& file : Downloaded())
        EXPECT_TRUE(file.Lower().EndsWith(".jpg")) << file;
}

// With live view in the kiosk, the time the camera needs to deliver frames
// again after each photo is waited for on a timer: the event loop comes round
// meanwhile (the kiosk paints and answers), and the next shot is not released
// before that wait is over, even with no interval between the shots.
TEST_F(BoothWindowTest, LiveViewComingBackIsWaitedForWithoutHoldingTheEventLoop)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 3;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 0;
    frame->m_photoboothEnableLiveView = true;
    SaveAllScreens(3);

    int stepsWhileWaiting = 0;
    int shotsWhenTheWaitBegan = -1;
    bool releasedWhileWaiting = false;
    bool liveViewOn = false;
    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        liveViewOn = liveViewOn || frame->m_photoboothHooks->FullScreenLiveViewOn();
        if (BoothSequenceOf(*frame).Waiting()) {
            ++stepsWhileWaiting;
            if (shotsWhenTheWaitBegan < 0)
                shotsWhenTheWaitBegan = sim::ShotsTaken(body);
            else if (sim::ShotsTaken(body) != shotsWhenTheWaitBegan)
                releasedWhileWaiting = true;
        } else {
            shotsWhenTheWaitBegan = -1;
        }
        const bool done = sim::ShotsTaken(body) == 3 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_TRUE(liveViewOn) << "the kiosk's live view never ran";
    EXPECT_EQ(3, sim::ShotsTaken(body));
    // The script runs on a 20 ms timer of the same event loop: it ran while
    // the wait was under way.
    EXPECT_GT(stepsWhileWaiting, 0);
    EXPECT_FALSE(releasedWhileWaiting);
    EXPECT_TRUE(hook.messages.empty());
}

// Each photo shown on the kiosk is decoded on a worker, never on the GUI
// thread, so that a slow decode delays the photo and not the guests' taps,
// the countdown or live view; its display time starts once it is on screen.
TEST_F(BoothWindowTest, ThePhotosOnDisplayAreDecodedOffTheGuiThread)
{
    Open("Canon EOS 5D Mark III");
    sim::Knobs knobs = sim::GetKnobs();
    knobs.shotWidth = 1500;
    knobs.shotHeight = 1000;
    sim::SetKnobs(knobs);
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 1;
    frame->m_photoboothPreviewTime = 1;
    SaveAllScreens(2);
    g_guiThread = std::this_thread::get_id();
    g_shotDecodesOnGui = 0;
    g_shotDecodesElsewhere = 0;
    jpeg_set_decode_probe(CountShotDecode);

    int step = 0;
    int photosSeen = 0;
    bool photoShown = false;
    int countedBeforeShown = 0;
    const int fullDisplay = 10;  // one second in ticks
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool shown = window.m_photoBitmap != nullptr && window.m_screenPath.empty();
        if (shown && !photoShown)
            ++photosSeen;
        photoShown = shown;
        // Until the photo is on screen its display time does not run.
        if (!shown && frame->m_photoboothDisplayCountdown > 0 && frame->m_photoboothDisplayCountdown < fullDisplay)
            ++countedBeforeShown;
        const bool done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy &&
                          frame->m_photoboothDisplayCountdown == 0;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        // The main window's own pane takes the last photo once the booth
        // has gone: that is no longer the kiosk.
        jpeg_set_decode_probe(nullptr);
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    jpeg_set_decode_probe(nullptr);
    EXPECT_EQ(2, sim::ShotsTaken(body));
    EXPECT_EQ(2, photosSeen) << "each photo was on the kiosk";
    EXPECT_EQ(0, g_shotDecodesOnGui.load()) << "photos decoded on the GUI thread";
    EXPECT_GE(g_shotDecodesElsewhere.load(), 2);
    EXPECT_EQ(0, countedBeforeShown) << "steps that saw the display time run before the photo was up";
    EXPECT_TRUE(hook.messages.empty());
}

TEST_F(BoothWindowTest, EscapeDuringASequenceCancelsItAndTakesNoMoreShots)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 3;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 3;
    SaveAllScreens(3);

    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool firstDone = sim::ShotsTaken(body) == 1 && frame->m_photoboothShotsRemaining == 2 && !frame->m_busy;
        if (!firstDone && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ("Photobooth shooting sequence canceled", Status());
    EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);
    // Longer than the interval: no further shot comes.
    const time_t escaped = tickClock.now;
    EXPECT_TRUE(PumpUntil([&] { return tickClock.now > escaped + 4; }));
    Pump(100);
    EXPECT_EQ(1, sim::ShotsTaken(body));
    EXPECT_EQ(1u, Downloaded().size());
}

// The image preview window gives its full-size buffers back in a booth,
// where nobody opens it; once the booth ends it makes the displayed picture's
// buffer ready again, as on the desktop, so that the first View Image after a
// booth does not pay for memory new to the process.
TEST_F(BoothWindowTest, TheImagePreviewsBufferIsMadeReadyAgainWhenTheBoothEnds)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothFirstInterval = 1;
    SaveAllScreens(1);
    CImagePreviewDlg* preview = frame->m_imagePreviewDlg;
    ASSERT_NE(preview, nullptr);
    const std::size_t picture = 300 * 200 * 3;

    int step = 0;
    std::size_t heldInTheBooth = 1;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool done = sim::ShotsTaken(body) == 1 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy
                          && frame->m_displayJpeg != nullptr;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        heldInTheBooth = preview->HeldPictureBytes();
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_EQ(1, sim::ShotsTaken(body));
    EXPECT_EQ(heldInTheBooth, 0u) << "the photo came in the booth: every buffer given back";
    EXPECT_GE(preview->HeldPictureBytes(), picture) << "the booth has ended: the next buffer is ready";

    Menu(ID_MENU_VIEW_IMAGE);
    EXPECT_EQ(preview->ShownPicture().GetSize(), wxSize(300, 200));
    preview->Hide();
}
