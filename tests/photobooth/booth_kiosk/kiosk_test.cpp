// The kiosk while the booth runs: the live view's overlay read on a print
// worker and said once when cut short, and the keys, clicks and taps that
// reach the screen through its focus, over the real main window with the
// simulated camera.
#include "photobooth/booth_window/booth_fixture.h"

#include "common/focus_keys.h"
#include "common/sim_window.h"

#include "photobooth/evf_overlay.h"
#include "photobooth/kiosk_window.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <png.h>

namespace {

// An interlaced RGBA PNG of w x h half-transparent grey pixels, written
// quickly (it is read whole, and slowly, as an interlaced file is).
bool WriteInterlacedPng(const wxString& path, int w, int h)
{
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < w; ++x) {
        unsigned char* p = &row[static_cast<std::size_t>(x) * 4];
        p[0] = p[1] = p[2] = static_cast<unsigned char>(x * 7);
        p[3] = 128;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

// The live view's overlay is read on a print worker while the booth runs;
// once the booth has closed nothing reads it: the read under way is asked to
// stop as the booth closes (not only once its window has gone, which on a
// slow display comes seconds later), stops before its end, and no read
// starts. The read is held as it starts until it is asked to stop, so that
// it is under way when the booth closes however fast the machine reads.
TEST_F(BoothWindowTest, TheLiveViewOverlayIsNotReadOnceTheBoothHasClosed)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothEnableLiveView = true;
    SaveAllScreens(1);
    ASSERT_TRUE(WriteInterlacedPng(booth + "/live_view_overlay.png", 600, 400));
    // Reads held, and of those the ones let go once asked to stop.
    std::atomic<int> held{0};
    std::atomic<int> letGo{0};
    SetEvfOverlayReadHook([&held, &letGo](const StopCheck* stop) {
        ++held;
        const auto bound = StateWaitDeadline();
        while (!StopRequested(stop) && !StateWaitOver(bound))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (StopRequested(stop))
            ++letGo;
    });
    struct Unhook {
        ~Unhook() { SetEvfOverlayReadHook({}); }
    } unhook;
    const EvfOverlayReads before = EvfOverlayReadCounts();
    EvfOverlayReads atClose;
    bool reading = false;
    bool stoppedAsItClosed = false;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        reading = held > letGo;
        if (!reading && std::chrono::steady_clock::now() < deadline)
            return false;
        LeaveAtOnce(window);
        atClose = EvfOverlayReadCounts();
        // The window is still there: this step has not given the event
        // loop back.
        stoppedAsItClosed = PollUntil([&held, &letGo] { return letGo == held; });
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_TRUE(reading) << "the overlay was never read";
    EXPECT_TRUE(stoppedAsItClosed) << "the read was not asked to stop as the booth closed";
    ASSERT_TRUE(PumpUntil([] { return g_photoboothPrintJobs.Running() == 0; }));
    const EvfOverlayReads after = EvfOverlayReadCounts();
    EXPECT_EQ(atClose.finished, before.finished) << "a read ended before the booth closed";
    EXPECT_EQ(after.started, atClose.started) << "a read started after the booth closed";
    EXPECT_EQ(after.finished, atClose.finished) << "a read went on to its end after the booth closed";
    EXPECT_EQ(after.stopped - atClose.stopped, atClose.started - atClose.finished - atClose.stopped)
        << "the read under way was not stopped";
}

// An overlay cut short is met by the live view, by the photo on display and
// by every page: the operator reads it once, in one wording that gives its
// reason, on stderr and on the kiosk's line.
TEST_F(BoothWindowTest, ACutOverlayIsSaidOnceInOneWordingWithItsReason)
{
    struct Row {
        const char* name;
        bool liveView;
    };
    const Row rows[] = {{"live_view_overlay.png", true}, {"image_overlay.png", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open("Canon EOS 5D Mark III");
        frame->m_numberOfPhotoboothImages = 1;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothPreviewTime = 1;
        frame->m_photoboothEnableLiveView = row.liveView;
        frame->m_photoboothOutput = OUTPUT_JPEG_ONLY;
        SaveAllScreens(1);
        const wxString overlay = booth + "/" + row.name;
        {
            wxImage whole(400, 300);
            whole.SetRGB(wxRect(0, 0, 400, 300), 0, 200, 0);
            whole.InitAlpha();
            ASSERT_TRUE(whole.SaveFile(overlay, wxBITMAP_TYPE_PNG));
            ASSERT_EQ(truncate(overlay.fn_str(), wxFileName::GetSize(overlay).GetValue() / 2), 0);
        }
        std::vector<wxString> lines;
        int sessions = 0;
        bool started = false;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            const bool idle = frame->m_photoboothShotsRemaining == -1 && !frame->m_busy
                              && frame->m_photoboothPrinting == 0 && frame->m_photoboothDisplayCountdown <= 0;
            if (started && idle && sim::ShotsTaken(body) == sessions) {
                lines.push_back(window.FailureText());
                started = false;
            }
            if (!started && idle && sessions < 2) {
                ++sessions;
                started = true;
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            if (lines.size() < 2 && std::chrono::steady_clock::now() < deadline)
                return false;
            return LeaveAtOnce(window);
        };
        testing::internal::CaptureStderr();
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(lines.size(), 2u) << said;
        const std::string message =
            PictureRefusedMessage(overlay, PictureRefusal::Damaged).utf8_string();
        const std::string path = overlay.utf8_string();
        size_t mentions = 0;
        for (size_t at = said.find(path); at != std::string::npos; at = said.find(path, at + 1))
            ++mentions;
        EXPECT_EQ(mentions, 1u) << said;
        EXPECT_NE(said.find(message), std::string::npos) << said;
        EXPECT_NE(lines[0].utf8_string().find(message), std::string::npos) << lines[0];
        for (const wxString& line : lines) {
            const std::string text = line.utf8_string();
            const size_t first = text.find(path);
            EXPECT_TRUE(first == std::string::npos || text.find(path, first + 1) == std::string::npos) << text;
        }
        CloseFrame();
    }
}

// The screen has no controls, and the guest's F4 and the operator's Escape
// must still reach it: a window of its own takes the keyboard focus when the
// screen is activated, and lies outside the picture, so a click anywhere
// still reaches the screen. The screen may be resized, or a window manager
// could not make it cover the display.
TEST_F(BoothWindowTest, KeysReachTheScreenThroughItsFocusAndClicksReachItEverywhere)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;
    frame->m_photoboothUseMouseToTrigger = 1;
    SaveAllScreens(2);

    bool resizable = false;
    bool focusFound = false;
    bool focusOutsideThePicture = false;
    int remainingAfterF4 = 0;
    int remainingAfterClick = 0;
    wxWindow* activationFocus = nullptr;
    int step = 0;
    hook.script = [&](CFullScreenDlg& window) {
        ++step;
        if (step == 1) {
            resizable = window.HasFlag(wxRESIZE_BORDER);
            wxWindow* focus = focuskeys::FocusOnActivation(window);
            activationFocus = focus;
            focusFound = focus != nullptr;
            if (!focus) {
                LeaveBooth(window);
                return true;
            }
            focusOutsideThePicture =
                !focus->GetRect().Intersects(wxRect(window.GetClientSize())) && focus->GetRect().width > 0;
            focuskeys::Press(*focus, WXK_F4);
            remainingAfterF4 = frame->m_photoboothShotsRemaining;
            // Cancels nothing: Escape comes only once the sequence is over.
            frame->m_photoboothShotsRemaining = -1;
            return false;
        }
        if (step == 2) {
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetPosition(wxPoint(0, 0));
            click.SetEventObject(&window);
            window.GetEventHandler()->ProcessEvent(click);
            remainingAfterClick = frame->m_photoboothShotsRemaining;
            frame->m_photoboothShotsRemaining = -1;
            return false;
        }
        // Escape goes where the keys go; on a busy machine the toolkit may
        // not have told the focus again yet, and then it is still the
        // window that took it on activation.
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus || wxGetTopLevelParent(focus) != &window)
            focus = activationFocus;
        focuskeys::Press(*focus, WXK_ESCAPE);
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_TRUE(resizable);
    ASSERT_TRUE(focusFound) << "no window of the screen can hold the keyboard focus";
    EXPECT_TRUE(focusOutsideThePicture);
    EXPECT_EQ(2, remainingAfterF4) << "F4 starts a sequence";
    EXPECT_EQ(2, remainingAfterClick) << "a click at the top-left corner starts a sequence";
    EXPECT_EQ(nullptr, frame->m_fullScreenDlg) << "Escape leaves the mode";
    EXPECT_EQ(0, sim::ShotsTaken(body));
}

// A tap that lands while the kiosk does not yet cover the display (a window
// manager still making it full screen) is not read against the wrong layout:
// it starts nothing. Once the kiosk covers the display a tap starts a
// session; a start refused because the camera is still busy is answered on
// the kiosk's status line, which a session that starts takes down. Where the
// display server has the kiosk is set by the test (the placement the tap rule
// reads), not raced for.
TEST_F(BoothWindowTest, TapsCountOnceTheKioskCoversTheDisplayAndABusyCameraIsSaid)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;
    frame->m_photoboothUseMouseToTrigger = TRIGGER_CLICK_ANYWHERE;
    SaveAllScreens(2);

    wxRect placed;
    SetPlacementReader([&placed](wxWindow&) { return placed; });
    struct Restore {
        ~Restore() { SetPlacementReader(PlacementReader()); }
    } restore;

    auto tap = [](CFullScreenDlg& window) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = 10;
        event.m_y = 10;
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
    };
    std::vector<int> afterEarlyTaps;
    int afterBusyTap = 0;
    wxString busyLine;
    int afterTap = 0;
    wxString lineAfterStart;
    hook.script = [&](CFullScreenDlg& window) {
        const wxRect display = DisplayAreaOf(window);
        // Where a window manager may have it before it covers the display:
        // its first size, below a title bar, one pixel short.
        for (const wxRect& early : {wxRect(100, 80, 400, 300), wxRect(display.x, display.y + 24, display.width,
                                                                       display.height),
                                    wxRect(display.x, display.y, display.width - 1, display.height)}) {
            placed = early;
            tap(window);
            afterEarlyTaps.push_back(frame->m_photoboothShotsRemaining);
        }
        placed = display;
        frame->m_busy = true;
        tap(window);
        afterBusyTap = frame->m_photoboothShotsRemaining;
        busyLine = window.StatusText();
        frame->m_busy = false;
        tap(window);
        afterTap = frame->m_photoboothShotsRemaining;
        lineAfterStart = window.StatusText();
        frame->m_photoboothShotsRemaining = -1;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(std::vector<int>({-1, -1, -1}), afterEarlyTaps) << "taps before the kiosk covers the display";
    EXPECT_EQ(-1, afterBusyTap);
    EXPECT_TRUE(busyLine.Contains(CameraBusyLine())) << busyLine;
    EXPECT_EQ(2, afterTap);
    EXPECT_EQ("", lineAfterStart);
    EXPECT_TRUE(hook.messages.empty());
}
