// The main window's static event table: which handler receives each menu
// command, update request, control event, timer tick and camera event.
#include "app/calvexa_win.h"

#include "camera/camera_events.h"

#include <wx/menu.h>

namespace {
// The display event's handler takes the event's own class.
typedef void (wxEvtHandler::*DisplayImageEventFunction)(CDisplayImageEvent&);
}  // namespace

// Custom events of the camera match any window id.
#define CALVEXA_EVT_CAMERA(type, fn) \
    wx__DECLARE_EVT1(type, wxID_ANY, wxCommandEventHandler(fn))

// Every entry is matched by event type and id, and this table is searched before wxFrame's. wx
// calls the EVT_UPDATE_UI handlers when idle to enable or check each item. The prev/next and
// histogram ids are bound as both menu and button, so one handler serves a control click and a
// menu command or accelerator with that id. Camera events take wxID_ANY, so any sender id reaches
// them, and most of their handlers take wxCommandEvent&. WM_DISPLAY_IMAGE's handler takes
// CDisplayImageEvent&, so it is cast through DisplayImageEventFunction instead of
// wxCommandEventHandler.
wxBEGIN_EVENT_TABLE(CalvexaWin, wxFrame)
    // File menu
    EVT_MENU(ID_MENU_RENAME, CalvexaWin::OnRenameMenuClick)
    EVT_UPDATE_UI(ID_MENU_RENAME, CalvexaWin::OnRenameMenuUpdate)
    EVT_MENU(ID_MENU_DELETE, CalvexaWin::OnDeleteMenuClick)
    EVT_UPDATE_UI(ID_MENU_DELETE, CalvexaWin::OnDeleteMenuUpdate)
    EVT_MENU(ID_MENU_PHOTOBOOTH_SETUP_WIZARD, CalvexaWin::OnPhotoboothSetupWizardMenuitemClick)
    EVT_MENU(ID_MENU_PHOTOBOOTH_SETTINGS, CalvexaWin::OnPhotoboothSetupMenuClick)
    EVT_MENU(ID_MENU_PHOTOBOOTH_SHOT, CalvexaWin::OnPhotoboothShotClick)
    EVT_MENU(ID_MENU_FULLSCREEN_PHOTOBOOTH, CalvexaWin::OnFullscreenPhotoboothModeClick)
    EVT_MENU(ID_MENU_PRINT_SETUP, CalvexaWin::OnPrintSetupMenuClick)
    EVT_MENU(ID_MENU_PAGE_SETUP, CalvexaWin::OnPageSetupMenuClick)
    EVT_MENU(wxID_PREFERENCES, CalvexaWin::OnPreferencesClick)
    EVT_MENU(wxID_EXIT, CalvexaWin::OnExitClick)

    // Camera menu
    EVT_MENU(ID_MENU_LIVE_VIEW, CalvexaWin::OnMenuLiveViewClick)
    EVT_UPDATE_UI(ID_MENU_LIVE_VIEW, CalvexaWin::OnMenuLiveViewUpdate)
    EVT_MENU(ID_MENU_IMAGE_SETTINGS, CalvexaWin::OnImageSettingsMenuClick)
    EVT_UPDATE_UI(ID_MENU_IMAGE_SETTINGS, CalvexaWin::OnImageSettingsMenuUpdate)
    EVT_MENU(ID_MENU_OWNER_STRING, CalvexaWin::OnOwnerStringMenuClick)
    EVT_UPDATE_UI(ID_MENU_OWNER_STRING, CalvexaWin::OnOwnerStringMenuUpdate)
    EVT_MENU(ID_MENU_SAVE_TO_PC, CalvexaWin::OnSaveToPcMenuClick)
    EVT_UPDATE_UI(ID_MENU_SAVE_TO_PC, CalvexaWin::OnSaveToPcMenuUpdate)
    EVT_MENU(ID_MENU_SAVE_TO_CAMERA_PC, CalvexaWin::OnSaveToCameraPcMenuClick)
    EVT_UPDATE_UI(ID_MENU_SAVE_TO_CAMERA_PC, CalvexaWin::OnSaveToCameraPcMenuUpdate)
    EVT_MENU(ID_MENU_SAVE_TO_CAMERA, CalvexaWin::OnSaveToCameraMenuClick)
    EVT_UPDATE_UI(ID_MENU_SAVE_TO_CAMERA, CalvexaWin::OnSaveToCameraMenuUpdate)
    EVT_MENU(ID_MENU_DOWNLOAD_MOVIES, CalvexaWin::OnDownloadMoviesMenuClick)
    EVT_UPDATE_UI(ID_MENU_DOWNLOAD_MOVIES, CalvexaWin::OnDownloadMoviesMenuUpdate)
    EVT_MENU(ID_MENU_FORMAT, CalvexaWin::OnFormatMenuClick)
    EVT_UPDATE_UI(ID_MENU_FORMAT, CalvexaWin::OnFormatMenuUpdate)
    EVT_MENU(ID_MENU_TIME_LAPSE, CalvexaWin::OnTimeLapseMenuClick)
    EVT_MENU(ID_MENU_MLU, CalvexaWin::OnMluMenuClick)
    EVT_UPDATE_UI(ID_MENU_MLU, CalvexaWin::OnMluMenuUpdate)
    EVT_MENU(ID_MENU_CONNECT, CalvexaWin::OnMenuConnectClick)
    EVT_UPDATE_UI(ID_MENU_CONNECT, CalvexaWin::OnMenuConnectUpdate)
    EVT_MENU(ID_MENU_AUTO_RECONNECT, CalvexaWin::OnAutoReconnectMenuClick)
    EVT_UPDATE_UI(ID_MENU_AUTO_RECONNECT, CalvexaWin::OnAutoReconnectMenuUpdate)

    // View menu
    EVT_MENU(ID_MENU_GRID_SETTINGS, CalvexaWin::OnMenuGridSettingsClick)
    EVT_MENU(ID_MENU_DISPLAY_GRID, CalvexaWin::OnMenuDisplayGridClick)
    EVT_UPDATE_UI(ID_MENU_DISPLAY_GRID, CalvexaWin::OnMenuDisplayGridUpdate)
    EVT_MENU(ID_MENU_HIGHLIGHT_SETTINGS, CalvexaWin::OnMenuHighlightSettingsClick)
    EVT_MENU(ID_MENU_FLASHING_HIGHLIGHTS, CalvexaWin::OnMenuFlashingHighlightsClick)
    EVT_UPDATE_UI(ID_MENU_FLASHING_HIGHLIGHTS, CalvexaWin::OnMenuFlashingHighlightsUpdate)
    EVT_MENU(ID_MENU_FOCUS_POINTS, CalvexaWin::OnMenuFocusPointsClick)
    EVT_UPDATE_UI(ID_MENU_FOCUS_POINTS, CalvexaWin::OnMenuFocusPointsUpdate)
    EVT_MENU(ID_MENU_FULL_SCREEN, CalvexaWin::OnMenuFullScreenClick)
    EVT_UPDATE_UI(ID_MENU_FULL_SCREEN, CalvexaWin::OnMenuFullScreenUpdate)
    EVT_MENU(ID_MENU_BW, CalvexaWin::OnMenuBwClick)
    EVT_UPDATE_UI(ID_MENU_BW, CalvexaWin::OnMenuBwUpdate)
    EVT_MENU(ID_MENU_SHARPENING_SETTINGS, CalvexaWin::OnMenuSharpeningSettingsClick)
    EVT_MENU(ID_MENU_SHARPENING, CalvexaWin::OnMenuSharpeningClick)
    EVT_UPDATE_UI(ID_MENU_SHARPENING, CalvexaWin::OnMenuSharpeningUpdate)
    EVT_MENU(ID_MENU_VIEW_IMAGE, CalvexaWin::OnMenuViewImageClick)
    EVT_MENU(ID_MENU_LANDSCAPE, CalvexaWin::OnMenuLandscapeClick)
    EVT_UPDATE_UI(ID_MENU_LANDSCAPE, CalvexaWin::OnMenuLandscapeUpdate)
    EVT_MENU(ID_MENU_PORTRAIT_90CCW, CalvexaWin::OnMenuPortrait90ccwClick)
    EVT_UPDATE_UI(ID_MENU_PORTRAIT_90CCW, CalvexaWin::OnMenuPortrait90ccwUpdate)
    EVT_MENU(ID_MENU_PORTRAIT_90CW, CalvexaWin::OnMenuPortrait90cwClick)
    EVT_UPDATE_UI(ID_MENU_PORTRAIT_90CW, CalvexaWin::OnMenuPortrait90cwUpdate)
    EVT_MENU(ID_MENU_INVERTED, CalvexaWin::OnMenuInvertedClick)
    EVT_UPDATE_UI(ID_MENU_INVERTED, CalvexaWin::OnMenuInvertedUpdate)
    EVT_MENU(ID_MENU_USE_ORIENTATION_SENSOR, CalvexaWin::OnMenuUseOrientationSensorClick)
    EVT_UPDATE_UI(ID_MENU_USE_ORIENTATION_SENSOR, CalvexaWin::OnMenuUseOrientationSensorUpdate)

    // Help menu
    EVT_MENU(ID_MENU_HELP_CONTENTS, CalvexaWin::OnHelpContentsMenuitemClick)
    EVT_MENU(ID_MENU_HELP_WEBSITE, CalvexaWin::OnHelpWebsiteMenuitemClick)
    EVT_MENU(wxID_ABOUT, CalvexaWin::OnAboutClick)

    // The frame itself
    EVT_SIZE(CalvexaWin::OnSize)
    EVT_RIGHT_DOWN(CalvexaWin::OnRightDown)
    EVT_MOTION(CalvexaWin::OnMotion)
    EVT_KEY_DOWN(CalvexaWin::OnKeyDown)

    // Controls
    EVT_BUTTON(ID_RELEASE_BUTTON, CalvexaWin::OnReleaseButtonClick)
    EVT_BUTTON(ID_PREVIEW_BUTTON, CalvexaWin::OnPreviewButtonClick)
    EVT_CHECKBOX(ID_AUTO_BRACKET_CHECKBOX, CalvexaWin::OnAutoBracketCheckboxClick)
    EVT_BUTTON(ID_AUTO_BRACKET_SETTINGS_BUTTON, CalvexaWin::OnAutoBracketSettingsButtonClick)
    EVT_CHOICE(ID_TV_CHOICE, CalvexaWin::OnTvChoiceSelected)
    EVT_CHOICE(ID_AV_CHOICE, CalvexaWin::OnAvChoiceSelected)
    EVT_CHOICE(ID_EXPOSURE_MODE_CHOICE, CalvexaWin::OnExposureModeChoiceSelected)
    EVT_CHOICE(ID_ISO_CHOICE, CalvexaWin::OnIsoChoiceSelected)
    EVT_CHOICE(ID_EXPOSURE_COMP_CHOICE, CalvexaWin::OnExposureCompChoiceSelected)
    EVT_CHOICE(ID_FLASH_EXP_COMP_CHOICE, CalvexaWin::OnFlashExpCompChoiceSelected)
    EVT_CHOICE(ID_SIZE_QUALITY_CHOICE, CalvexaWin::OnSizeQualityChoiceSelected)
    EVT_CHOICE(ID_WHITE_BALANCE_CHOICE, CalvexaWin::OnWhiteBalanceChoiceSelected)
    EVT_CHOICE(ID_COLOR_TEMP_CHOICE, CalvexaWin::OnColorTempChoiceSelected)
    EVT_CHOICE(ID_METERING_MODE_CHOICE, CalvexaWin::OnMeteringModeChoiceSelected)
    EVT_CHOICE(ID_DRIVE_MODE_CHOICE, CalvexaWin::OnDriveModeChoiceSelected)
    EVT_CHOICE(ID_AF_MODE_CHOICE, CalvexaWin::OnAfModeChoiceSelected)
    EVT_CHOICE(ID_PICTURE_STYLE_CHOICE, CalvexaWin::OnPictureStyleChoiceSelected)
    EVT_TEXT(ID_COMMENT_TEXTCTRL, CalvexaWin::OnCommentTextctrlTextUpdated)
    EVT_BUTTON(ID_PREV_IMAGE_BUTTON, CalvexaWin::OnPrevImageButtonClick)
    EVT_MENU(ID_PREV_IMAGE_BUTTON, CalvexaWin::OnPrevImageButtonClick)
    EVT_BUTTON(ID_NEXT_IMAGE_BUTTON, CalvexaWin::OnNextImageButtonClick)
    EVT_MENU(ID_NEXT_IMAGE_BUTTON, CalvexaWin::OnNextImageButtonClick)

    // Pop-up menus and the Ctrl+D accelerator
    EVT_MENU(ID_MENU_HISTOGRAM_RED, CalvexaWin::OnRedButtonClick)
    EVT_MENU(ID_MENU_HISTOGRAM_GREEN, CalvexaWin::OnGreenButtonClick)
    EVT_MENU(ID_MENU_HISTOGRAM_BLUE, CalvexaWin::OnBlueButtonClick)
    EVT_MENU(ID_MENU_HISTOGRAM_INTENSITY, CalvexaWin::OnIntensityButtonClick)
    EVT_BUTTON(ID_MENU_HISTOGRAM_RED, CalvexaWin::OnRedButtonClick)
    EVT_BUTTON(ID_MENU_HISTOGRAM_GREEN, CalvexaWin::OnGreenButtonClick)
    EVT_BUTTON(ID_MENU_HISTOGRAM_BLUE, CalvexaWin::OnBlueButtonClick)
    EVT_BUTTON(ID_MENU_HISTOGRAM_INTENSITY, CalvexaWin::OnIntensityButtonClick)
    EVT_MENU(ID_TOGGLE_LCD_DISPLAY, CalvexaWin::OnMainviewToggleLcdDisplay)
    EVT_MENU(ID_MENU_DOWNLOAD_MOVIE, CalvexaWin::OnDownloadMovieMenuClick)
    EVT_MENU(ID_MENU_PLAY_MOVIE, CalvexaWin::OnPlayMovieMenuClick)

    EVT_TIMER(ID_MAIN_TIMER, CalvexaWin::OnTimer)

    // Camera events
    CALVEXA_EVT_CAMERA(WM_STARTUP, CalvexaWin::OnStartupEvent)
    CALVEXA_EVT_CAMERA(WM_UPDATE_SETTINGS, CalvexaWin::OnUpdateSettingsEvent)
    CALVEXA_EVT_CAMERA(WM_RELEASE_PROGRESS, CalvexaWin::OnDownloadProgressEvent)
    wx__DECLARE_EVT1(WM_DISPLAY_IMAGE, wxID_ANY,
                     wxEVENT_HANDLER_CAST(DisplayImageEventFunction,
                                          CalvexaWin::OnDisplayImageEvent))
    CALVEXA_EVT_CAMERA(WM_CAMERA_SHUTDOWN, CalvexaWin::OnCameraShutdownEvent)
    CALVEXA_EVT_CAMERA(WM_BULB_TIME, CalvexaWin::OnBulbTimeEvent)
    CALVEXA_EVT_CAMERA(WM_JOB_STATUS, CalvexaWin::OnJobStatusEvent)
    CALVEXA_EVT_CAMERA(WM_HW_ERROR, CalvexaWin::OnHWErrorEvent)
wxEND_EVENT_TABLE()
