// The full-screen window's keys, clicks and touch areas over the real main
// window with the simulated camera. Keys go as the toolkit delivers them:
// first to the window's key handler, then, when it passes them on, to the
// accelerator table, whose command the window then handles.
#include "photobooth/booth_window/booth_fixture.h"

#include "photobooth/confirm_printing_dlg.h"
#include "photobooth/fullscreen_input_rules.h"
#include "touchscreen/touch_action.h"

#include <wx/accel.h>

#include <set>

namespace {

enum class Role { Kiosk, Viewer };

class FullScreenInputTest : public BoothWindowTest {
protected:
    // The window as its opener makes it, out of sight (it would cover the
    // display), in the given role.
    void OpenWindow(Role role)
    {
        window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                    wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
        window->Hide();
        window->m_photobooth = role == Role::Kiosk;
        frame->m_fullScreen = true;
        frame->m_fullScreenDlg = window;
        window->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            commands.push_back(event.GetId());
            event.Skip();
        });
    }

    void CloseWindow()
    {
        delete window;
        window = nullptr;
        frame->m_fullScreenDlg = nullptr;
        frame->m_fullScreen = false;
    }

    void TearDown() override
    {
        if (window)
            CloseWindow();
        BoothWindowTest::TearDown();
    }

    // One key press as the toolkit delivers it.
    void Press(int key, int modifiers)
    {
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = key;
        hook.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        hook.m_altDown = (modifiers & wxMOD_ALT) != 0;
        hook.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        hook.SetEventObject(window);
        if (window->GetEventHandler()->ProcessEvent(hook))
            return;
        wxKeyEvent down(hook);
        down.SetEventType(wxEVT_KEY_DOWN);
        const int command = window->GetAcceleratorTable()->GetCommand(down);
        if (command != -1) {
            wxCommandEvent menu(wxEVT_MENU, command);
            menu.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(menu);
            return;
        }
        window->GetEventHandler()->ProcessEvent(down);
    }

    void Click(wxEventType type, int x, int y, bool shift = false)
    {
        wxMouseEvent click(type);
        click.m_x = x;
        click.m_y = y;
        click.m_shiftDown = shift;
        click.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(click);
    }

    CFullScreenDlg* window = nullptr;
    std::vector<int> commands;
};

enum class Effect { None, Started, BwStart, ColourStart, Colour, Copies, Release, Preview, Crop };

struct KeyRow {
    const char* what;
    Role role;
    int key;
    int modifiers;
    std::vector<int> commands;
    Effect effect;
    int value = 3;  // copies after the key, or the live-view crop
};

}  // namespace

// Every key in both roles: which commands it raises and what changes. The
// kiosk is idle with 3 copies and a connected camera.
TEST_F(FullScreenInputTest, KeysInBothRoles)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;

    const int none = 0, ctrl = wxMOD_CONTROL, alt = wxMOD_ALT, shift = wxMOD_SHIFT;
    const Role K = Role::Kiosk, V = Role::Viewer;
    const KeyRow rows[] = {
        {"F2 starts in black and white", K, WXK_F2, none, {FS_BW_START}, Effect::BwStart},
        {"F3 starts in colour", K, WXK_F3, none, {FS_COLOUR_START}, Effect::ColourStart},
        {"F4 starts", K, WXK_F4, none, {FS_SHOT}, Effect::Started},
        {"F5 starts", K, WXK_F5, none, {FS_SHOT}, Effect::Started},
        {"Alt+Ctrl+Shift+5 starts", K, '5', alt | ctrl | shift, {FS_SHOT}, Effect::Started},
        {"F4 in the viewer", V, WXK_F4, none, {FS_SHOT}, Effect::None},
        {"Space is swallowed in the kiosk", K, WXK_SPACE, none, {}, Effect::None},
        {"Space releases in the viewer", V, WXK_SPACE, none, {}, Effect::Release},
        {"F8 in the kiosk", K, WXK_F8, none, {FS_RELEASE}, Effect::None},
        {"F8 releases in the viewer", V, WXK_F8, none, {FS_RELEASE}, Effect::Release},
        {"P in the kiosk", K, 'P', none, {FS_PREVIEW}, Effect::None},
        {"P previews in the viewer", V, 'P', none, {FS_PREVIEW}, Effect::Preview},
        {"F9 previews in the viewer", V, WXK_F9, none, {FS_PREVIEW}, Effect::Preview},
        {"B cycles copies in the kiosk", K, 'B', none, {FS_CYCLE_COPIES}, Effect::Copies, 4},
        // Black and white in the viewer, then passed on to the table, whose
        // copies command does nothing outside the kiosk.
        {"B is black and white in the viewer", V, 'B', none, {FS_BW, FS_CYCLE_COPIES}, Effect::Copies, 3},
        {"Ctrl+B", K, 'B', ctrl, {FS_BW}, Effect::Copies, 3},
        {"F in the kiosk", K, 'F', none, {}, Effect::None},
        {"F in the viewer", V, 'F', none, {FS_FOCUS_POINTS}, Effect::None},
        {"Ctrl+F is taken by the key handler", V, 'F', ctrl, {FS_FOCUS_POINTS}, Effect::None},
        {"G in the kiosk", K, 'G', none, {FS_DISPLAY_GRID}, Effect::None},
        {"Ctrl+G in the viewer", V, 'G', ctrl, {FS_DISPLAY_GRID}, Effect::None},
        {"Ctrl+1", K, '1', ctrl, {FS_COPIES_1}, Effect::Copies, 1},
        {"Ctrl+9", K, '9', ctrl, {FS_COPIES_1 + 8}, Effect::Copies, 9},
        {"Ctrl+5 in the viewer", V, '5', ctrl, {FS_COPIES_1 + 4}, Effect::Copies, 3},
        {"Ctrl+Alt+1", K, '1', ctrl | alt, {FS_PROFILE_1}, Effect::Copies, 3},
        {"Ctrl+Alt+8", K, '8', ctrl | alt, {FS_PROFILE_1 + 7}, Effect::Copies, 3},
        {"Ctrl+C", K, 'C', ctrl, {FS_COLOUR}, Effect::Colour},
        {"Ctrl+K", K, 'K', ctrl, {FS_COLOUR}, Effect::Colour},
        {"Ctrl+R in the viewer", V, 'R', ctrl, {FS_REPRINT}, Effect::None},
        {"Up", K, WXK_UP, none, {FS_MORE_COPIES}, Effect::Copies, 4},
        {"Down", K, WXK_DOWN, none, {FS_FEWER_COPIES}, Effect::Copies, 2},
        {"S", K, 'S', none, {FS_NEXT_PICT_STYLE}, Effect::None},
        {"Ctrl+F1", K, WXK_F1, ctrl, {FS_PICT_STYLE_1}, Effect::None},
        {"Ctrl+F3", K, WXK_F3, ctrl, {FS_PICT_STYLE_1 + 2}, Effect::None},
        {"Ctrl+Up", K, WXK_UP, ctrl, {FS_LIGHTER}, Effect::Copies, 3},
        {"Ctrl+Down", K, WXK_DOWN, ctrl, {FS_DARKER}, Effect::Copies, 3},
        {"Page Down", K, WXK_PAGEDOWN, none, {FS_LIGHTER}, Effect::None},
        {"Page Up", K, WXK_PAGEUP, none, {FS_DARKER}, Effect::None},
        {"Shift+Right", K, WXK_RIGHT, shift, {FS_CROP_MORE}, Effect::Crop, 11},
        {"Shift+Left", K, WXK_LEFT, shift, {FS_CROP_LESS}, Effect::Crop, 9},
        {"Shift+Right in the viewer", V, WXK_RIGHT, shift, {FS_CROP_MORE}, Effect::Crop, 10},
        {"Left in the viewer", V, WXK_LEFT, none, {FS_PREV_IMAGE}, Effect::None},
        {"Right in the viewer", V, WXK_RIGHT, none, {FS_NEXT_IMAGE}, Effect::None},
        {"Delete in the viewer", V, WXK_DELETE, none, {FS_DELETE_IMAGE}, Effect::None},
        {"an unused key", K, 'Q', none, {}, Effect::None},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.what);
        OpenWindow(row.role);
        frame->m_photoboothShotsRemaining = -1;
        // Black and white on where the key is to switch it off.
        frame->m_photoboothBW = row.effect == Effect::ColourStart || row.effect == Effect::Colour;
        frame->m_photoboothPrintCopies = 3;
        frame->m_photoboothEvfCrop = 10;
        commands.clear();

        Press(row.key, row.modifiers);
        EXPECT_EQ(row.commands, commands);
        const bool starts =
            row.effect == Effect::Started || row.effect == Effect::BwStart || row.effect == Effect::ColourStart;
        EXPECT_EQ(starts ? 2 : -1, frame->m_photoboothShotsRemaining);
        if (row.effect == Effect::BwStart) {
            EXPECT_TRUE(frame->m_photoboothBW);
        }
        if (row.effect == Effect::ColourStart || row.effect == Effect::Colour) {
            EXPECT_FALSE(frame->m_photoboothBW);
        }
        EXPECT_EQ(row.effect == Effect::Copies ? row.value : 3, frame->m_photoboothPrintCopies);
        EXPECT_EQ(row.effect == Effect::Crop ? row.value : 10, frame->m_photoboothEvfCrop);
        EXPECT_EQ(row.effect == Effect::Release || row.effect == Effect::Preview, frame->m_busy);
        EXPECT_EQ(row.effect == Effect::Preview, frame->m_previewInProgress);
        frame->m_photoboothShotsRemaining = -1;
        ASSERT_TRUE(PumpUntil([this] { return !frame->m_busy; }));
        CloseWindow();
    }
}

// B toggles black and white in the viewer and cycles the copies in the kiosk.
TEST_F(FullScreenInputTest, PlainBInEachRole)
{
    Open("Canon EOS 5D Mark III");
    OpenWindow(Role::Viewer);
    frame->m_bwMode = false;
    frame->m_photoboothPrintCopies = 9;
    Press('B', 0);
    EXPECT_TRUE(frame->m_bwMode);
    Press('B', 0);
    EXPECT_FALSE(frame->m_bwMode);
    EXPECT_EQ(9, frame->m_photoboothPrintCopies);
    CloseWindow();

    OpenWindow(Role::Kiosk);
    Press('B', 0);
    EXPECT_FALSE(frame->m_bwMode);
    EXPECT_FALSE(frame->m_photoboothBW);
    EXPECT_EQ(1, frame->m_photoboothPrintCopies);
}

// Commands act in the kiosk only when it is idle.
TEST_F(FullScreenInputTest, KioskCommandsWaitForIdle)
{
    Open("Canon EOS 5D Mark III");
    OpenWindow(Role::Kiosk);
    frame->m_photoboothPrintCopies = 3;
    frame->m_photoboothShotsRemaining = 2;
    for (int key : {int(WXK_UP), int(WXK_DOWN), int('B')})
        Press(key, 0);
    Press('1', wxMOD_CONTROL);
    EXPECT_EQ(3, frame->m_photoboothPrintCopies);
    Press(WXK_F2, 0);
    EXPECT_FALSE(frame->m_photoboothBW);

    frame->m_photoboothShotsRemaining = -1;
    frame->m_busy = true;
    Press(WXK_UP, 0);
    EXPECT_EQ(3, frame->m_photoboothPrintCopies);
    frame->m_busy = false;
    Press(WXK_UP, 0);
    EXPECT_EQ(4, frame->m_photoboothPrintCopies);
    // Nine is the most; cycling from nine gives one.
    for (int i = 0; i < 8; ++i)
        Press(WXK_UP, 0);
    EXPECT_EQ(9, frame->m_photoboothPrintCopies);
    Press('B', 0);
    EXPECT_EQ(1, frame->m_photoboothPrintCopies);
    Press(WXK_DOWN, 0);
    EXPECT_EQ(1, frame->m_photoboothPrintCopies);
}

// The colour and black-and-white starts (keys, and the touch areas that raise
// the same commands) leave a running sequence alone: the photos already taken
// and those still to come stay in one mode.
TEST_F(FullScreenInputTest, ColourAndBlackAndWhiteStartsWaitForTheSequence)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;
    OpenWindow(Role::Kiosk);
    const struct {
        const char* name;
        int shotsRemaining;
        bool busy;
    } states[] = {
        {"counting down", 2, false},
        {"last shot", 0, false},
        {"camera busy", -1, true},
    };
    const struct {
        int key;
        int command;
        bool bwBefore;
    } starts[] = {
        {WXK_F2, FS_BW_START, false},
        {WXK_F3, FS_COLOUR_START, true},
    };
    for (const auto& state : states) {
        for (const auto& start : starts) {
            SCOPED_TRACE(::testing::Message() << state.name << ", command " << start.command);
            frame->m_photoboothBW = start.bwBefore;
            frame->m_photoboothShotsRemaining = state.shotsRemaining;
            frame->m_busy = state.busy;
            commands.clear();
            Press(start.key, 0);
            EXPECT_EQ(std::vector<int>({start.command}), commands);
            wxCommandEvent raised(wxEVT_MENU, start.command);
            raised.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(raised);
            EXPECT_EQ(start.bwBefore, frame->m_photoboothBW);
            EXPECT_EQ(state.shotsRemaining, frame->m_photoboothShotsRemaining);
            EXPECT_EQ(state.busy, frame->m_busy);
        }
    }
    frame->m_busy = false;

    // Idle, each sets its mode and starts.
    for (const auto& start : starts) {
        SCOPED_TRACE(start.command);
        frame->m_photoboothShotsRemaining = -1;
        frame->m_photoboothBW = start.bwBefore;
        Press(start.key, 0);
        EXPECT_EQ(!start.bwBefore, frame->m_photoboothBW);
        EXPECT_EQ(2, frame->m_photoboothShotsRemaining);
    }
    frame->m_photoboothShotsRemaining = -1;
}

// Choosing colour or black and white (keys, touch areas) while a sequence
// runs would change the mode between its photos: it waits for the next one.
TEST_F(FullScreenInputTest, ColourAndBlackAndWhiteChoicesWaitForTheSequence)
{
    Open("Canon EOS 5D Mark III");
    OpenWindow(Role::Kiosk);
    const struct {
        const char* name;
        int shotsRemaining;
        bool busy;
    } states[] = {
        {"counting down", 2, false},
        {"last shot", 0, false},
        {"camera busy", -1, true},
        {"idle", -1, false},
    };
    const struct {
        const char* name;
        int command;
        bool bwBefore;
    } choices[] = {
        {"colour", FS_COLOUR, true},
        {"black and white", FS_BW, false},
    };
    for (const auto& state : states) {
        for (const auto& choice : choices) {
            SCOPED_TRACE(::testing::Message() << choice.name << " while " << state.name);
            frame->m_photoboothBW = choice.bwBefore;
            frame->m_photoboothShotsRemaining = state.shotsRemaining;
            frame->m_busy = state.busy;
            wxCommandEvent raised(wxEVT_MENU, choice.command);
            raised.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(raised);
            const bool idle = state.shotsRemaining < 0 && !state.busy;
            EXPECT_EQ(idle ? !choice.bwBefore : choice.bwBefore, frame->m_photoboothBW);
            EXPECT_EQ(state.shotsRemaining, frame->m_photoboothShotsRemaining);
        }
    }
    frame->m_busy = false;
    frame->m_photoboothShotsRemaining = -1;
}

// Clicks in the kiosk: the trigger modes, the overlapping touch areas in
// index order, the right click of mode 2, and nothing at all while busy.
TEST_F(FullScreenInputTest, ClicksAndTouchAreas)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;
    OpenWindow(Role::Kiosk);
    const wxSize size = window->GetClientSize();

    // Mode 4 on this display: colour at the top left, black and white at the
    // bottom left, nothing in the middle band or right of two fifths.
    frame->m_photoboothUseMouseToTrigger = TRIGGER_TOP_LEFT_COLOR_BOTTOM_BW;
    frame->m_photoboothBW = true;
    Click(wxEVT_LEFT_DOWN, (2 * size.x) / 5, 0);
    Click(wxEVT_LEFT_DOWN, 0, (2 * size.y) / 5);
    Click(wxEVT_LEFT_DOWN, 0, (3 * size.y) / 5);
    EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);
    EXPECT_TRUE(frame->m_photoboothBW);
    Click(wxEVT_LEFT_DOWN, 0, 0);
    EXPECT_EQ(2, frame->m_photoboothShotsRemaining);
    EXPECT_FALSE(frame->m_photoboothBW);
    // Running: another click changes nothing.
    Click(wxEVT_LEFT_DOWN, 0, size.y - 1);
    EXPECT_FALSE(frame->m_photoboothBW);
    frame->m_photoboothShotsRemaining = -1;
    Click(wxEVT_LEFT_DOWN, 0, size.y - 1);
    EXPECT_TRUE(frame->m_photoboothBW);
    EXPECT_EQ(2, frame->m_photoboothShotsRemaining);
    frame->m_photoboothShotsRemaining = -1;

    // Mode 5: a copies area before a start area both act; after it, the
    // copies area finds the sequence running.
    frame->m_photoboothUseMouseToTrigger = TRIGGER_TOUCHSCREEN;
    TouchAreas& areas = frame->m_photoboothTouchscreenButtons;
    areas = TouchAreas();
    areas[0] = {TOUCH_COPIES_2, wxRect(0, 0, 200, 200)};
    areas[1] = {TOUCH_START_PHOTOBOOTH, wxRect(100, 100, 200, 200)};
    areas[2] = {TOUCH_COPIES_4, wxRect(100, 100, 200, 200)};
    areas[3] = {TOUCH_CONFIRM_PRINTING, wxRect(0, 0, 400, 400)};
    frame->m_photoboothPrintCopies = 1;
    commands.clear();
    Click(wxEVT_LEFT_DOWN, 150, 150);
    EXPECT_EQ(std::vector<int>({FS_COPIES_1 + 1, FS_SHOT, FS_COPIES_1 + 3}), commands);
    EXPECT_EQ(2, frame->m_photoboothPrintCopies);
    EXPECT_EQ(2, frame->m_photoboothShotsRemaining);
    frame->m_photoboothShotsRemaining = -1;
    // The right and bottom edges lie outside an area.
    commands.clear();
    Click(wxEVT_LEFT_DOWN, 300, 299);
    Click(wxEVT_LEFT_DOWN, 350, 350);
    EXPECT_TRUE(commands.empty());
    // Touch areas do nothing in the other modes.
    frame->m_photoboothUseMouseToTrigger = TRIGGER_KEYBOARD_ONLY;
    Click(wxEVT_LEFT_DOWN, 150, 150);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);

    // The right click toggles black and white in mode 2 only, when idle.
    frame->m_photoboothBW = false;
    Click(wxEVT_RIGHT_DOWN, 10, 10);
    EXPECT_FALSE(frame->m_photoboothBW);
    frame->m_photoboothUseMouseToTrigger = TRIGGER_CLICK_RIGHT_BW;
    Click(wxEVT_RIGHT_DOWN, 10, 10);
    EXPECT_TRUE(frame->m_photoboothBW);
    frame->m_busy = true;
    Click(wxEVT_RIGHT_DOWN, 10, 10);
    Click(wxEVT_LEFT_DOWN, 10, 10);
    EXPECT_TRUE(frame->m_photoboothBW);
    EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);
    frame->m_busy = false;
}

// A guest taps the screen and the countdown runs; each photo is shown for
// its second; a Shift+click during the sequence does nothing, and once the
// shots are taken the operator's Shift+click leaves photobooth mode.
TEST_F(BoothWindowTest, TapToStartShiftClickToLeave)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 1;
    frame->m_photoboothPreviewTime = 1;
    frame->m_photoboothUseMouseToTrigger = TRIGGER_TOUCHSCREEN;
    frame->m_photoboothTouchscreenButtons[4] = {TOUCH_START_PHOTOBOOTH, wxRect(600, 400, 200, 200)};
    SaveAllScreens(2);

    auto click = [](CFullScreenDlg& window, int x, int y, bool shift) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = x;
        event.m_y = y;
        event.m_shiftDown = shift;
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
    };
    int step = 0;
    bool stayedOpen = false;
    bool photoShown = false;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            click(window, 10, 10, false);  // outside every area
            EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);
            click(window, 700, 500, false);
            EXPECT_EQ(2, frame->m_photoboothShotsRemaining);
            click(window, 700, 500, true);
            stayedOpen = window.IsModal();
            step = 1;
            return false;
        }
        if (window.m_screenPath.empty() && window.m_photoBitmap && frame->m_photoboothDisplayCountdown > 0)
            photoShown = true;
        const bool done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy &&
                          frame->m_photoboothDisplayCountdown == 0;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        click(window, 700, 500, true);
        if (window.IsModal()) {
            ADD_FAILURE() << "Shift+click when idle did not leave";
            window.EndModal(wxID_CANCEL);
        }
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(photoShown) << "the photo just taken on display";
    EXPECT_EQ(2, sim::ShotsTaken(body));
    EXPECT_EQ(nullptr, frame->m_fullScreenDlg);
    EXPECT_NE("Photobooth shooting sequence canceled", Status());
    EXPECT_TRUE(PumpUntil([this] { return Downloaded().size() == 2; }));
}


// The whole guest session on a touch screen: a tap on the start area, the
// countdown and both shots, then the composed page on the confirmation
// screen, confirmed by its touch area, and its JPEG copy in the download
// folder.
TEST_F(BoothWindowTest, GuestTapsStartAndConfirmsThePageByTouch)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 1;
    frame->m_photoboothOutput = OUTPUT_JPEG_ONLY;
    frame->m_photoboothConfirmPrinting = true;
    frame->m_photoboothUseMouseToTrigger = TRIGGER_TOUCHSCREEN;
    frame->m_photoboothTouchscreenButtons[0] = {TOUCH_START_PHOTOBOOTH, wxRect(100, 100, 200, 200)};
    frame->m_photoboothTouchscreenButtons[1] = {TOUCH_CONFIRM_PRINTING, wxRect(900, 700, 200, 200)};
    SaveAllScreens(2);
    SaveScreen("confirm_printing.jpg");

    auto tap = [](wxWindow& window, int x, int y) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = x;
        event.m_y = y;
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
    };
    int confirmations = 0;
    hook.otherDialog = [&](wxDialog& dialog) {
        if (!dynamic_cast<CConfirmPrintingDlg*>(&dialog))
            return int(wxID_CANCEL);
        ++confirmations;
        // The guest touches the confirm area once the screen is up.
        dialog.CallAfter([&dialog, &tap] { tap(dialog, 1000, 800); });
        return int(wxID_NONE);
    };
    auto copies = [this] {
        int n = 0;
        for (const wxString& file : Downloaded())
            n += file.Contains("/prints/") ? 1 : 0;
        return n;
    };
    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            tap(window, 150, 150);
            step = 1;
            return false;
        }
        const bool done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && copies() == 1 &&
                          frame->m_photoboothPrinting == 0;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(2, sim::ShotsTaken(body));
    EXPECT_EQ(1, confirmations);
    EXPECT_EQ(1, copies()) << "the confirmed page's JPEG copy";
}
