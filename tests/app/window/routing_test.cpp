// Which handler of the main window each event reaches: the static event
// table, the connections made at run time, the timer and the camera events.
#include "main_window_fixture.h"

#include "camera/camera_events.h"
#include "review/bitmap_static.h"
#include "review/context_menus.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <atomic>
#include <thread>

namespace {

// Reads the frame's static event table.
struct TableProbe : CalvexaWin {
    // The handler the table gives an event of this type and id (the first
    // matching entry, as dispatching does), null when none.
    static const wxEventFunctor* HandlerFor(wxEventType type, int id)
    {
        // Walks only CalvexaWin's own static table, which ends with an entry whose m_fn is null.
        // Base-class tables and Bind connections are not consulted, so a handler reached only
        // through those shows up here as null. Deriving from CalvexaWin is what gives access to
        // the protected sm_eventTable.
        for (const wxEventTableEntry* entry = sm_eventTable.entries; entry->m_fn; ++entry) {
            if (entry->m_eventType != type)
                continue;
            // An entry with id wxID_ANY matches every id; an entry with no last id matches its own
            // id only; a ranged entry matches both ends inclusive, e.g. first 10149 and last 10152
            // match 10150 but not 10153.
            const bool matches = entry->m_id == wxID_ANY ||
                                 (entry->m_lastId == wxID_ANY
                                      ? id == entry->m_id
                                      : id >= entry->m_id && id <= entry->m_lastId);
            if (matches)
                return entry->m_fn;
        }
        // No entry of this type matched the id; rows with a null handler expect exactly this.
        return nullptr;
    }
};

// OnDisplayImageEvent takes a CDisplayImageEvent, which no stock handler macro covers, so its
// member pointer is cast through this type before it is compared with the table.
typedef void (wxEvtHandler::*DisplayImageFunction)(CDisplayImageEvent&);

// Each macro expands to two initialisers, the cast handler and its name as a string, filling the
// last two fields of RouteRow; NONE fills them with a null handler and a label for the trace.
#define CMD(fn) wxCommandEventHandler(CalvexaWin::fn), #fn
#define UPD(fn) wxUpdateUIEventHandler(CalvexaWin::fn), #fn
#define NONE nullptr, "no handler"

// One expectation: the handler the static table must give this event type and id, or null when no
// entry may match.
struct RouteRow {
    wxEventType type;
    int id;
    wxObjectEventFunction handler;  // null: nothing may handle it
    const char* name;
};

// Built when called: the camera event types get their values during static
// initialisation, in an order this file cannot rely on.
std::vector<RouteRow> Routes()
{
    // Rows for 10045 and 10047 expect no handler, in line with the removed menu items. The ids
    // 10023 and 10024 expect the same handler for a button click and a menu command. Only timer id
    // 1001 may reach OnTimer. The camera rows use ids 0, -1, 4711 and 32000 to show that those
    // entries accept any id.
    return {
        // File menu
        {wxEVT_MENU, 10144, CMD(OnRenameMenuClick)},
        {wxEVT_UPDATE_UI, 10144, UPD(OnRenameMenuUpdate)},
        {wxEVT_MENU, 10145, CMD(OnDeleteMenuClick)},
        {wxEVT_UPDATE_UI, 10145, UPD(OnDeleteMenuUpdate)},
        {wxEVT_MENU, 10017, CMD(OnPhotoboothSetupWizardMenuitemClick)},
        {wxEVT_UPDATE_UI, 10017, NONE},
        {wxEVT_MENU, 10179, CMD(OnPhotoboothSetupMenuClick)},
        {wxEVT_MENU, 10195, CMD(OnPhotoboothShotClick)},
        {wxEVT_MENU, 10194, CMD(OnFullscreenPhotoboothModeClick)},
        {wxEVT_MENU, 10200, CMD(OnPrintSetupMenuClick)},
        {wxEVT_MENU, 10236, CMD(OnPageSetupMenuClick)},
        {wxEVT_MENU, 5022, CMD(OnPreferencesClick)},
        {wxEVT_MENU, 5006, CMD(OnExitClick)},
        {wxEVT_UPDATE_UI, 5006, NONE},
        // Camera menu
        {wxEVT_MENU, 10030, CMD(OnMenuLiveViewClick)},
        {wxEVT_UPDATE_UI, 10030, UPD(OnMenuLiveViewUpdate)},
        {wxEVT_MENU, 10074, CMD(OnImageSettingsMenuClick)},
        {wxEVT_UPDATE_UI, 10074, UPD(OnImageSettingsMenuUpdate)},
        {wxEVT_MENU, 10075, CMD(OnOwnerStringMenuClick)},
        {wxEVT_UPDATE_UI, 10075, UPD(OnOwnerStringMenuUpdate)},
        {wxEVT_MENU, 10076, CMD(OnSaveToPcMenuClick)},
        {wxEVT_UPDATE_UI, 10076, UPD(OnSaveToPcMenuUpdate)},
        {wxEVT_MENU, 10077, CMD(OnSaveToCameraPcMenuClick)},
        {wxEVT_UPDATE_UI, 10077, UPD(OnSaveToCameraPcMenuUpdate)},
        {wxEVT_MENU, 10078, CMD(OnSaveToCameraMenuClick)},
        {wxEVT_UPDATE_UI, 10078, UPD(OnSaveToCameraMenuUpdate)},
        {wxEVT_MENU, 10221, CMD(OnDownloadMoviesMenuClick)},
        {wxEVT_UPDATE_UI, 10221, UPD(OnDownloadMoviesMenuUpdate)},
        {wxEVT_MENU, 10222, CMD(OnFormatMenuClick)},
        {wxEVT_UPDATE_UI, 10222, UPD(OnFormatMenuUpdate)},
        {wxEVT_MENU, 10079, CMD(OnTimeLapseMenuClick)},
        {wxEVT_UPDATE_UI, 10079, NONE},
        {wxEVT_MENU, 10291, CMD(OnMluMenuClick)},
        {wxEVT_UPDATE_UI, 10291, UPD(OnMluMenuUpdate)},
        {wxEVT_MENU, 10031, CMD(OnMenuConnectClick)},
        {wxEVT_UPDATE_UI, 10031, UPD(OnMenuConnectUpdate)},
        {wxEVT_MENU, 10080, CMD(OnAutoReconnectMenuClick)},
        {wxEVT_UPDATE_UI, 10080, UPD(OnAutoReconnectMenuUpdate)},
        // View menu
        {wxEVT_MENU, 10039, CMD(OnMenuGridSettingsClick)},
        {wxEVT_UPDATE_UI, 10039, NONE},
        {wxEVT_MENU, 10040, CMD(OnMenuDisplayGridClick)},
        {wxEVT_UPDATE_UI, 10040, UPD(OnMenuDisplayGridUpdate)},
        {wxEVT_MENU, 10041, CMD(OnMenuHighlightSettingsClick)},
        {wxEVT_UPDATE_UI, 10041, NONE},
        {wxEVT_MENU, 10042, CMD(OnMenuFlashingHighlightsClick)},
        {wxEVT_UPDATE_UI, 10042, UPD(OnMenuFlashingHighlightsUpdate)},
        {wxEVT_MENU, 10043, CMD(OnMenuFocusPointsClick)},
        {wxEVT_UPDATE_UI, 10043, UPD(OnMenuFocusPointsUpdate)},
        {wxEVT_MENU, 10044, CMD(OnMenuFullScreenClick)},
        {wxEVT_UPDATE_UI, 10044, UPD(OnMenuFullScreenUpdate)},
        {wxEVT_MENU, 10045, NONE},
        {wxEVT_UPDATE_UI, 10045, NONE},
        {wxEVT_MENU, 10026, CMD(OnMenuBwClick)},
        {wxEVT_UPDATE_UI, 10026, UPD(OnMenuBwUpdate)},
        {wxEVT_MENU, 10048, CMD(OnMenuSharpeningSettingsClick)},
        {wxEVT_UPDATE_UI, 10048, NONE},
        {wxEVT_MENU, 10028, CMD(OnMenuSharpeningClick)},
        {wxEVT_UPDATE_UI, 10028, UPD(OnMenuSharpeningUpdate)},
        {wxEVT_MENU, 10046, CMD(OnMenuViewImageClick)},
        {wxEVT_UPDATE_UI, 10046, NONE},
        {wxEVT_MENU, 10047, NONE},
        {wxEVT_UPDATE_UI, 10047, NONE},
        {wxEVT_MENU, 10034, CMD(OnMenuLandscapeClick)},
        {wxEVT_UPDATE_UI, 10034, UPD(OnMenuLandscapeUpdate)},
        {wxEVT_MENU, 10035, CMD(OnMenuPortrait90ccwClick)},
        {wxEVT_UPDATE_UI, 10035, UPD(OnMenuPortrait90ccwUpdate)},
        {wxEVT_MENU, 10036, CMD(OnMenuPortrait90cwClick)},
        {wxEVT_UPDATE_UI, 10036, UPD(OnMenuPortrait90cwUpdate)},
        {wxEVT_MENU, 10037, CMD(OnMenuInvertedClick)},
        {wxEVT_UPDATE_UI, 10037, UPD(OnMenuInvertedUpdate)},
        {wxEVT_MENU, 10038, CMD(OnMenuUseOrientationSensorClick)},
        {wxEVT_UPDATE_UI, 10038, UPD(OnMenuUseOrientationSensorUpdate)},
        // Help menu
        {wxEVT_MENU, 10214, CMD(OnHelpContentsMenuitemClick)},
        {wxEVT_UPDATE_UI, 10214, NONE},
        {wxEVT_MENU, 10216, CMD(OnHelpWebsiteMenuitemClick)},
        {wxEVT_MENU, 5014, CMD(OnAboutClick)},
        // The frame's own size, mouse and key events
        {wxEVT_SIZE, 10000, wxSizeEventHandler(CalvexaWin::OnSize), "OnSize"},
        {wxEVT_RIGHT_DOWN, 10000, wxMouseEventHandler(CalvexaWin::OnRightDown), "OnRightDown"},
        {wxEVT_MOTION, 10000, wxMouseEventHandler(CalvexaWin::OnMotion), "OnMotion"},
        {wxEVT_KEY_DOWN, 10000, wxKeyEventHandler(CalvexaWin::OnKeyDown), "OnKeyDown"},
        // Controls
        {wxEVT_BUTTON, 10001, CMD(OnReleaseButtonClick)},
        {wxEVT_BUTTON, 10002, CMD(OnPreviewButtonClick)},
        {wxEVT_CHECKBOX, 10003, CMD(OnAutoBracketCheckboxClick)},
        {wxEVT_BUTTON, 10004, CMD(OnAutoBracketSettingsButtonClick)},
        {wxEVT_CHOICE, 10009, CMD(OnTvChoiceSelected)},
        {wxEVT_CHOICE, 10010, CMD(OnAvChoiceSelected)},
        {wxEVT_CHOICE, 10011, CMD(OnExposureModeChoiceSelected)},
        {wxEVT_CHOICE, 10012, CMD(OnIsoChoiceSelected)},
        {wxEVT_CHOICE, 10013, CMD(OnExposureCompChoiceSelected)},
        {wxEVT_CHOICE, 10014, CMD(OnFlashExpCompChoiceSelected)},
        {wxEVT_CHOICE, 10015, CMD(OnSizeQualityChoiceSelected)},
        {wxEVT_CHOICE, 10016, CMD(OnWhiteBalanceChoiceSelected)},
        {wxEVT_CHOICE, 10093, CMD(OnColorTempChoiceSelected)},
        {wxEVT_CHOICE, 10018, CMD(OnMeteringModeChoiceSelected)},
        {wxEVT_CHOICE, 10019, CMD(OnDriveModeChoiceSelected)},
        {wxEVT_CHOICE, 10020, CMD(OnAfModeChoiceSelected)},
        {wxEVT_CHOICE, 10021, CMD(OnPictureStyleChoiceSelected)},
        {wxEVT_TEXT, 10022, CMD(OnCommentTextctrlTextUpdated)},
        {wxEVT_BUTTON, 10023, CMD(OnPrevImageButtonClick)},
        {wxEVT_MENU, 10023, CMD(OnPrevImageButtonClick)},
        {wxEVT_BUTTON, 10024, CMD(OnNextImageButtonClick)},
        {wxEVT_MENU, 10024, CMD(OnNextImageButtonClick)},
        {wxEVT_BUTTON, 10129, NONE},
        // Pop-up menus and the Ctrl+D accelerator
        {wxEVT_MENU, 10149, CMD(OnRedButtonClick)},
        {wxEVT_MENU, 10150, CMD(OnGreenButtonClick)},
        {wxEVT_MENU, 10151, CMD(OnBlueButtonClick)},
        {wxEVT_MENU, 10152, CMD(OnIntensityButtonClick)},
        {wxEVT_MENU, 10300, CMD(OnMainviewToggleLcdDisplay)},
        {wxEVT_MENU, 10301, CMD(OnDownloadMovieMenuClick)},
        {wxEVT_MENU, 10302, CMD(OnPlayMovieMenuClick)},
        // Only the window timer reaches OnTimer.
        {wxEVT_TIMER, 1001, wxTimerEventHandler(CalvexaWin::OnTimer), "OnTimer"},
        {wxEVT_TIMER, 1000, NONE},
        {wxEVT_TIMER, 1002, NONE},
        // Camera events, from any id.
        {WM_STARTUP, 0, CMD(OnStartupEvent)},
        {WM_STARTUP, 4711, CMD(OnStartupEvent)},
        {WM_UPDATE_SETTINGS, 0, CMD(OnUpdateSettingsEvent)},
        {WM_UPDATE_SETTINGS, -1, CMD(OnUpdateSettingsEvent)},
        {WM_RELEASE_PROGRESS, 0, CMD(OnDownloadProgressEvent)},
        {WM_DISPLAY_IMAGE, 0,
         wxEVENT_HANDLER_CAST(DisplayImageFunction, CalvexaWin::OnDisplayImageEvent),
         "OnDisplayImageEvent"},
        {WM_DISPLAY_IMAGE, 10001,
         wxEVENT_HANDLER_CAST(DisplayImageFunction, CalvexaWin::OnDisplayImageEvent),
         "OnDisplayImageEvent"},
        {WM_CAMERA_SHUTDOWN, 0, CMD(OnCameraShutdownEvent)},
        {WM_BULB_TIME, 0, CMD(OnBulbTimeEvent)},
        {WM_JOB_STATUS, 0, CMD(OnJobStatusEvent)},
        {WM_JOB_STATUS, 32000, CMD(OnJobStatusEvent)},
        {WM_HW_ERROR, 0, CMD(OnHWErrorEvent)},
    };
}

}  // namespace

// A plain TEST without the fixture: no window is built, since only the static table is read. A row
// with a null handler expects no matching entry. Otherwise the first matching entry's method must
// equal the row's, and ASSERT_NE stops the test before a missing entry is dereferenced.
TEST(MainWindowRouting, EachEventReachesItsHandler)
{
    for (const RouteRow& row : Routes()) {
        SCOPED_TRACE(wxString::Format("event type %d, id %d, %s", row.type, row.id, row.name));
        const wxEventFunctor* handler = TableProbe::HandlerFor(row.type, row.id);
        if (!row.handler) {
            EXPECT_EQ(handler, nullptr);
            continue;
        }
        ASSERT_NE(handler, nullptr);
        // Compares member-function pointers, so a row naming a different handler with the same
        // signature fails here.
        EXPECT_TRUE(handler->GetEvtMethod() == row.handler);
    }
}

// A timer of another id owned by the window is not handled at all.
TEST_F(MainWindowTest, TicksOfAnotherTimerAreNotHandled)
{
    // Neither timer is started; each only lends its owner and id to the event built from it. The
    // frame therefore sees a tick with id 1002 that nothing handles, and ProcessWindowEvent
    // returns false.
    wxTimer other(frame, 1002);
    wxTimerEvent foreign(other);
    EXPECT_FALSE(frame->ProcessWindowEvent(foreign));

    // The same kind of tick with the window timer's id is handled, so routing depends on the id
    // and not on the owner.
    wxTimer own(frame, ID_MAIN_TIMER);
    wxTimerEvent tick(own);
    EXPECT_TRUE(frame->ProcessWindowEvent(tick));
}

// The timer is already running once the window is built. It must repeat every 100 ms and be owned
// by the frame, so its ticks reach the frame's handler.
TEST_F(MainWindowTest, WindowTimerRunsEvery100ms)
{
    EXPECT_TRUE(frame->m_timer.IsRunning());
    EXPECT_EQ(frame->m_timer.GetId(), ID_MAIN_TIMER);
    EXPECT_EQ(frame->m_timer.GetInterval(), 100);
    EXPECT_FALSE(frame->m_timer.IsOneShot());
    EXPECT_EQ(frame->m_timer.GetOwner(), frame);
}

// The connections made at run time, each exactly to its handler: Unbind
// succeeds only for a binding of that very handler.
TEST_F(MainWindowTest, RunTimeConnectionsOfShutterButtonAndViews)
{
    // Every mouse event type the shutter button must pass to OnMouse. Unbind returns true only
    // when it finds and removes a binding of that exact type, handler and object, so each must
    // have been bound during construction.
    const wxEventTypeTag<wxMouseEvent> buttonEvents[] = {
        wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,   wxEVT_RIGHT_DOWN,
        wxEVT_RIGHT_UP,    wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN,   wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_MOTION,     wxEVT_ENTER_WINDOW,  wxEVT_LEAVE_WINDOW,
        wxEVT_MOUSEWHEEL};
    for (const auto& type : buttonEvents)
        EXPECT_TRUE(frame->m_shutterReleaseButton->Unbind(type, &CalvexaWin::OnMouse, frame))
            << "mouse event type " << int(type);

    // The image view forwards size, right-click and motion events to the frame's handlers.
    // Removing them here lasts only for this test, since SetUp builds a new window each time.
    EXPECT_TRUE(frame->m_imageView->Unbind(wxEVT_SIZE, &CalvexaWin::OnSize, frame));
    EXPECT_TRUE(frame->m_imageView->Unbind(wxEVT_RIGHT_DOWN, &CalvexaWin::OnRightDown, frame));
    EXPECT_TRUE(frame->m_imageView->Unbind(wxEVT_MOTION, &CalvexaWin::OnMotion, frame));
    // The histogram forwards right clicks only. Motion over it is not bound to OnMotion, so that
    // Unbind finds nothing and returns false.
    EXPECT_TRUE(frame->m_histogramBitmap->Unbind(wxEVT_RIGHT_DOWN, &CalvexaWin::OnRightDown, frame));
    EXPECT_FALSE(frame->m_histogramBitmap->Unbind(wxEVT_MOTION, &CalvexaWin::OnMotion, frame));
}

// The views pass right clicks on by themselves; the main window's handler is
// the one that ends them.
TEST_F(MainWindowTest, RightClickOnViewsIsHandledByTheWindow)
{
    // The menus are looked at instead of popped up (which waits for a user).
    int menus = 0;
    // Replaces the global that shows pop-up menus, which avoids a real pop-up's wait for a user
    // and counts each request. It is cleared after the loop so that no later call reaches this
    // lambda, which captures a local.
    g_popupMenuShower = [&menus](wxWindow&, wxMenu&) { ++menus; };
    for (wxWindow* view : {static_cast<wxWindow*>(frame->m_imageView),
                           static_cast<wxWindow*>(frame->m_histogramBitmap)}) {
        // A synthetic right click carrying the view as source and id. It is processed through the
        // view's own handler chain so that its forwarding binding to the frame is exercised; true
        // means some handler took it.
        wxMouseEvent click(wxEVT_RIGHT_DOWN);
        click.SetEventObject(view);
        click.SetId(view->GetId());
        EXPECT_TRUE(view->GetEventHandler()->ProcessEvent(click)) << view->GetId();
    }
    g_popupMenuShower = nullptr;
    // Both clicks are handled, but only the histogram asks for a menu, because the image view of a
    // new window holds no picture.
    EXPECT_EQ(menus, 1) << "the histogram's; the image view shows no picture";
}

// Camera events may come from any thread; they arrive on the GUI thread.
TEST_F(MainWindowTest, CameraEventsPostedFromAnotherThreadArriveOnTheGuiThread)
{
    // Atomics because a second thread exists while these are used; onGuiThread turns false for
    // good if any delivery happens off the main thread.
    std::atomic<int> arrived{0};
    std::atomic<bool> onGuiThread{true};
    frame->Bind(WM_BULB_TIME, [&](wxCommandEvent& event) {
        onGuiThread = onGuiThread && wxThread::IsMain();
        // Checks order: the n-th delivered event must carry n, so the three posts arrive as 1, 2,
        // 3.
        EXPECT_EQ(event.GetInt(), arrived.load() + 1);
        ++arrived;
        // Skip lets the window's own static-table handler still run after this probe.
        event.Skip();
    });
    // Posts from a non-GUI thread. The join below blocks the main thread until all three are
    // queued, so nothing is delivered while the poster still runs.
    std::thread poster([this] {
        for (int secs = 1; secs <= 3; ++secs) {
            auto* event = new wxCommandEvent(WM_BULB_TIME, 0);
            event->SetInt(secs);
            frame->PostCameraEvent(event);
        }
    });
    poster.join();
    // Pumps the loop until all three have arrived or the wait bound inside RunEventsUntil runs
    // out.
    ASSERT_TRUE(RunEventsUntil([&] { return arrived == 3; }));
    EXPECT_TRUE(onGuiThread);
}

// The start-up event is queued, not sent: it arrives once the loop runs.
TEST_F(MainWindowTest, StartupEventIsQueuedOnce)
{
    // The window queues its start-up event while SetUp builds it. Binding only now still catches
    // the event, because it has not been processed yet.
    int startups = 0;
    frame->Bind(WM_STARTUP, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), 0);
        ++startups;
        event.Skip();
    });
    // Zero before the pending queue runs shows the event was queued, not processed on the spot.
    EXPECT_EQ(startups, 0);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(startups, 1);
    // A second pass delivers nothing, so construction queues exactly one start-up event.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(startups, 1);
}
