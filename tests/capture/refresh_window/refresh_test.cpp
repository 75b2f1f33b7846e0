// The settings refresh on the real main window with a simulated body: title,
// status lines, the exposure lists following the dial, and the other lists.
#include "refresh_fixture.h"

#include "capture/image_settings_dlg.h"
#include "capture/settings_refresh_rules.h"
#include "sdk/sim/sim_descriptions.h"

#include <wx/stattext.h>

#include <algorithm>

namespace {

TEST_F(RefreshWindowTest, TitleShowsTheBodyAndItsPower)
{
    Connect("Canon EOS 7D");
    sim::SetPropertyValue(cameraId, kEdsPropID_BatteryLevel, 100, false);
    frame->UpdateSettings(0x10D);  // any id refreshes the title
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Connected to Canon EOS 7D, Battery=100%");

    sim::SetPropertyValue(cameraId, kEdsPropID_BatteryLevel, 0xFFFF, false);
    frame->UpdateSettings(0x406);
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Connected to Canon EOS 7D, A/C power");
}

TEST_F(RefreshWindowTest, NothingChangesDuringAShotOrADownload)
{
    Connect("Canon EOS 5D Mark III");
    const wxString title = frame->GetTitle();
    const unsigned tvEntries = frame->m_tvChoice->GetCount();
    sim::SetPropertyValue(cameraId, kEdsPropID_BatteryLevel, 0xFFFF, false);
    sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, 0, false);  // Program: no Tv list

    frame->m_busy = true;
    frame->UpdateSettings(0);
    frame->m_busy = false;
    camera->Downloading(true);
    frame->UpdateSettings(0);
    camera->Downloading(false);
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(frame->m_tvChoice->GetCount(), tvEntries);

    frame->UpdateSettings(0xFFFF);  // counts as everything
    EXPECT_EQ(Labels(frame->m_tvChoice), std::vector<wxString>{"Auto"});
    EXPECT_TRUE(frame->GetTitle().EndsWith("A/C power"));
}

TEST_F(RefreshWindowTest, StatusLinesFromTheBodysCustomFunctions)
{
    struct Row {
        const char* body;
        std::vector<std::pair<int32_t, uint32_t>> customFunctions;  // parameter, value
        const char* shutter;
        const char* aeLock;
        const char* mirror;  // empty: the line is hidden
    };
    const Row rows[] = {
        // The 7D describes its buttons itself (all zero: metering and AF start).
        {"Canon EOS 7D", {}, "Shutter: Metering + AF start", "AF-ON button: Metering + AF start", ""},
        {"Canon EOS 7D", {{0x60F, 1}}, "Shutter: Metering + AF start", "AF-ON button: Metering + AF start",
         "Mirror lockup: ENABLED"},
        {"Canon EOS 60D", {{0x701, 8}, {0x801, 8}}, "Shutter: Metering + AF start", "AF-ON button: No function", ""},
        {"Canon EOS-1D Mark IV", {{0x701, 8}, {0x801, 8}}, "", "", ""},
        {"Canon EOS 30D", {{4, 1}}, "Shutter release: AE lock", "AE lock button: AF", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        Reconnect(row.body);
        for (const auto& cf : row.customFunctions)
            sim::SetCustomFunction(cameraId, cf.first, cf.second);
        frame->UpdateSettings(kEdsPropID_CFn);
        EXPECT_EQ(frame->m_statusText->GetLabel(), row.shutter);
        EXPECT_EQ(frame->m_aeLockButtonText->GetLabel(), row.aeLock);
        EXPECT_EQ(frame->m_mirrorLockupStatusText->GetLabel(), row.mirror);
        EXPECT_EQ(frame->m_mirrorLockupStatusText->IsShown(), *row.mirror != '\0');
    }
}

TEST_F(RefreshWindowTest, DialDecidesWhichExposureListsAreOffered)
{
    Connect("Canon EOS 5D Mark III");  // starts in M
    EXPECT_TRUE(frame->m_tvChoice->IsEnabled());
    EXPECT_TRUE(frame->m_avChoice->IsEnabled());
    EXPECT_FALSE(frame->m_exposureCompChoice->IsEnabled());
    EXPECT_EQ(Shown(frame->m_exposureModeChoice), "M");
    EXPECT_GT(frame->m_tvChoice->GetCount(), 40u);
    EXPECT_FALSE(camera->m_bulbMode);

    struct Row {
        uint32_t mode;
        bool tv, av, comp, bulb;
        const char* tvShown;  // nullptr: any value
    };
    const Row rows[] = {
        {4, false, false, false, true, nullptr},  // bulb
        {0, false, false, true, false, "Auto"},   // P
        {2, false, true, true, false, "Auto"},    // Av
        {1, true, false, true, false, "1/125"},   // Tv
        {3, true, true, false, false, "1/125"},   // M
    };
    for (const Row& row : rows) {
        sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, row.mode);  // the user turns the dial
        Deliver();
        const std::string what = "mode " + std::to_string(row.mode);
        EXPECT_EQ(frame->m_tvChoice->IsEnabled(), row.tv) << what;
        EXPECT_EQ(frame->m_avChoice->IsEnabled(), row.av) << what;
        EXPECT_EQ(frame->m_exposureCompChoice->IsEnabled(), row.comp) << what;
        EXPECT_EQ(camera->m_bulbMode.load(), row.bulb) << what;
        EXPECT_EQ(ShownValue(frame->m_exposureModeChoice), static_cast<int32_t>(row.mode)) << what;
        if (row.tvShown) {
            EXPECT_EQ(Shown(frame->m_tvChoice), row.tvShown) << what;
        }
        EXPECT_TRUE(frame->m_creativeMode) << what;
    }
}

TEST_F(RefreshWindowTest, BulbShutterSpeedSetsBulbModeOnABodyWithoutABulbPosition)
{
    Connect("Canon EOS 650D");  // bulb is the slowest speed in M
    ASSERT_EQ(sim::PropertyValue(cameraId, kEdsPropID_AEMode), 3u);
    sim::SetPropertyValue(cameraId, kEdsPropID_Tv, kBulbShutterSpeed);
    Deliver();
    EXPECT_TRUE(camera->m_bulbMode);
    EXPECT_EQ(Shown(frame->m_tvChoice), "bulb");

    sim::SetPropertyValue(cameraId, kEdsPropID_Tv, 0x70);
    Deliver();
    EXPECT_FALSE(camera->m_bulbMode);
}

TEST_F(RefreshWindowTest, SceneModeEmptiesTheCreativeLists)
{
    Connect("Canon EOS 7D");
    sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, 9);  // full auto
    Deliver();
    EXPECT_FALSE(frame->m_creativeMode);
    EXPECT_EQ(Labels(frame->m_tvChoice), std::vector<wxString>{"Auto"});
    EXPECT_EQ(Labels(frame->m_avChoice), std::vector<wxString>{"Auto"});
    EXPECT_EQ(Labels(frame->m_isoChoice), std::vector<wxString>{"Auto"});
    EXPECT_EQ(Labels(frame->m_exposureCompChoice), std::vector<wxString>{"N/A"});
    EXPECT_EQ(Labels(frame->m_flashExpCompChoice), std::vector<wxString>{"N/A"});
    EXPECT_EQ(Labels(frame->m_meteringModeChoice), std::vector<wxString>{"Evaluative"});
    for (wxChoice* choice : {frame->m_tvChoice, frame->m_avChoice, frame->m_isoChoice, frame->m_exposureCompChoice,
                             frame->m_flashExpCompChoice, frame->m_meteringModeChoice, frame->m_whiteBalanceChoice,
                             frame->m_pictureStyleChoice, frame->m_afModeChoice})
        EXPECT_FALSE(choice->IsEnabled()) << choice->GetId();

    // Back to a creative mode: every list is offered again.
    sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, 3);
    Deliver();
    EXPECT_GT(frame->m_isoChoice->GetCount(), 10u);
    EXPECT_GT(frame->m_flashExpCompChoice->GetCount(), 10u);
    EXPECT_TRUE(frame->m_flashExpCompChoice->IsEnabled());
    EXPECT_TRUE(frame->m_afModeChoice->IsEnabled());
    // The white balances the body takes again in a creative mode.
    EXPECT_EQ(Labels(frame->m_whiteBalanceChoice).back(), "Kelvin");
    EXPECT_GT(frame->m_whiteBalanceChoice->GetCount(), 5u);
}

TEST_F(RefreshWindowTest, ExposureModeOfABodyThatTakesNoModeFromTheComputerIsText)
{
    Connect("Canon EOS 60D");
    EXPECT_FALSE(frame->m_exposureModeChoice->IsShown());
    EXPECT_TRUE(frame->m_exposureModeText->IsShown());
    EXPECT_EQ(frame->m_exposureModeText->GetLabel(), "Manual");
    EXPECT_EQ(frame->m_exposureModeChoice->GetCount(), 5u);
    EXPECT_EQ(liveView.modes.back(), 3u);  // live view is told the mode
}

TEST_F(RefreshWindowTest, ListsOfTheOtherSettings)
{
    Connect("Canon EOS 5D Mark III");
    // White balance Kelvin enables the colour temperature list.
    EXPECT_FALSE(frame->m_colorTempChoice->IsEnabled());
    sim::SetPropertyValue(cameraId, kEdsPropID_WhiteBalance, kKelvinWhiteBalance);
    Deliver();
    EXPECT_EQ(Shown(frame->m_whiteBalanceChoice), "Kelvin");
    EXPECT_TRUE(frame->m_colorTempChoice->IsEnabled());

    // Two refreshes leave each colour temperature once.
    frame->UpdateSettings(0);
    frame->UpdateSettings(kEdsPropID_ColorTemperature);
    std::vector<wxString> temperatures = Labels(frame->m_colorTempChoice);
    EXPECT_EQ(temperatures.size(), 76u);  // 2500 to 10000 K in 100 K steps
    std::sort(temperatures.begin(), temperatures.end());
    EXPECT_TRUE(std::adjacent_find(temperatures.begin(), temperatures.end()) == temperatures.end());
    EXPECT_EQ(Shown(frame->m_colorTempChoice), "5200");

    // A camera offering no colour temperature shows "N/A".
    sim::SetPropertyDesc(cameraId, kEdsPropID_ColorTemperature, {}, false);
    frame->UpdateSettings(kEdsPropID_ColorTemperature);
    EXPECT_EQ(Labels(frame->m_colorTempChoice), std::vector<wxString>{"N/A"});
    EXPECT_EQ(Shown(frame->m_colorTempChoice), "N/A");

    EXPECT_EQ(Shown(frame->m_driveModeChoice), "Single shot");
    EXPECT_EQ(frame->m_driveModeChoice->GetCount(), 7u);
    EXPECT_EQ(Shown(frame->m_pictureStyleChoice), "Standard");
    EXPECT_EQ(Shown(frame->m_sizeQualityChoice), "Large/fine");
    EXPECT_EQ(Shown(frame->m_afModeChoice), "One-Shot AF");
    EXPECT_EQ(Labels(frame->m_afModeChoice).back(), "Remote Manual");
    EXPECT_EQ(frame->m_movieSize, 0x1900);  // the 5D Mark III's movie size index 0
}

TEST_F(RefreshWindowTest, ListsByBody)
{
    struct Row {
        const char* body;
        bool styleEnabled;
        bool remoteManual;
        const char* drive;
    };
    const Row rows[] = {
        {"Canon EOS 450D", true, false, "Continuous"},
        {"Canon EOS 300D", false, false, nullptr},
        {"Canon EOS 40D", true, false, nullptr},
        {"Canon EOS 7D", true, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        Reconnect(row.body);
        frame->UpdateSettings(kEdsPropID_AEMode);  // a mode event must not enable what the body lacks
        EXPECT_EQ(frame->m_pictureStyleChoice->IsEnabled(), row.styleEnabled);
        const std::vector<wxString> focus = Labels(frame->m_afModeChoice);
        EXPECT_EQ(std::count(focus.begin(), focus.end(), "Remote Manual"), row.remoteManual ? 1 : 0);
        if (row.drive) {
            const std::vector<wxString> drive = Labels(frame->m_driveModeChoice);
            EXPECT_NE(std::find(drive.begin(), drive.end(), row.drive), drive.end());
        }
    }
}

TEST_F(RefreshWindowTest, ContinuousStandsInWhenTheCameraShootsSoButDoesNotOfferIt)
{
    Connect("Canon EOS 450D");
    sim::SetPropertyValue(cameraId, kEdsPropID_DriveMode, 1, false);
    sim::SetPropertyDesc(cameraId, kEdsPropID_DriveMode, {0, 0x10, 0x11}, false);
    frame->UpdateSettings(kEdsPropID_DriveMode);
    EXPECT_EQ(Labels(frame->m_driveModeChoice), (std::vector<wxString>{"Continuous", "Self-timer", "Self-timer 2sec"}));
    EXPECT_EQ(Shown(frame->m_driveModeChoice), "Continuous");
}

TEST_F(RefreshWindowTest, ManualFocusOnTheLens)
{
    Connect("Canon EOS 7D");
    sim::SetPropertyValue(cameraId, kEdsPropID_AFMode, kManualFocus);
    Deliver();
    EXPECT_EQ(Shown(frame->m_afModeChoice), "Manual Focus");
    EXPECT_FALSE(frame->m_afModeChoice->IsEnabled());

    liveView.running = true;
    frame->UpdateSettings(kEdsPropID_AFMode);
    EXPECT_EQ(Labels(frame->m_afModeChoice), std::vector<wxString>{"Manual Focus"});
}

TEST_F(RefreshWindowTest, LiveViewFocusListOn650D)
{
    Connect("Canon EOS 650D");
    liveView.running = true;
    frame->m_remoteManualFocus = true;
    sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, 22, false);  // a scene mode
    frame->UpdateSettings(kEdsPropID_AEMode);
    frame->UpdateSettings(kEdsPropID_AFMode);
    EXPECT_EQ(Labels(frame->m_afModeChoice),
              (std::vector<wxString>{"Quick Mode", "FlexiZone - single", "FlexiZone - multi", "Face detect",
                                     "Remote Manual"}));
    EXPECT_EQ(Shown(frame->m_afModeChoice), "Remote Manual");
    EXPECT_TRUE(frame->m_afModeChoice->IsEnabled());
}

TEST_F(RefreshWindowTest, MovieSwitchIsPassedToLiveView)
{
    Connect("Canon EOS 7D");
    liveView.movieSwitches.clear();
    sim::SetPropertyValue(cameraId, kMovieSwitchProperty, 1);
    Deliver();
    ASSERT_FALSE(liveView.movieSwitches.empty());
    EXPECT_EQ(liveView.movieSwitches.back(), 1u);
}

}  // namespace

// Every body's lists offer only the values that body takes: an entry it does
// not describe (a 300D's "Kelvin", a 40D's "Auto" picture style) would be
// written, refused and snap back without a word. Stand-in entries, which are
// never written, are left out.
TEST_F(RefreshWindowTest, EachBodysListsOfferOnlyWhatItTakes)
{
    const char* const bodies[] = {
        "Canon EOS 5D", "Canon EOS 5D Mark II", "Canon EOS 5D Mark III", "Canon EOS 6D", "Canon EOS 7D",
        "Canon EOS 70D", "Canon EOS 60D", "Canon EOS 50D", "Canon EOS 40D", "Canon EOS 30D", "Canon EOS 20D",
        "Canon EOS 10D", "Canon EOS 300D DIGITAL", "Canon EOS 350D DIGITAL", "Canon EOS 400D DIGITAL",
        "Canon EOS 450D", "Canon EOS 500D", "Canon EOS 550D", "Canon EOS 600D", "Canon EOS 650D",
        "Canon EOS 700D", "Canon EOS 100D", "Canon EOS 1000D", "Canon EOS 1100D", "Canon EOS-1D",
        "Canon EOS-1D Mark II", "Canon EOS-1D Mark II N", "Canon EOS-1D Mark III", "Canon EOS-1D Mark IV",
        "Canon EOS-1D X", "Canon EOS-1D C", "Canon EOS-1Ds", "Canon EOS-1Ds Mark II", "Canon EOS-1Ds Mark III",
    };
    const struct List {
        const char* what;
        wxChoice* CalvexaWin::*choice;
        SettingChoice which;
        EdsPropertyID id;
    } lists[] = {
        {"white balance", &CalvexaWin::m_whiteBalanceChoice, kWhiteBalanceChoice, kEdsPropID_WhiteBalance},
        {"picture style", &CalvexaWin::m_pictureStyleChoice, kPictureStyleChoice, kEdsPropID_PictureStyle},
        {"drive", &CalvexaWin::m_driveModeChoice, kDriveModeChoice, kEdsPropID_DriveMode},
        {"metering", &CalvexaWin::m_meteringModeChoice, kMeteringModeChoice, kEdsPropID_MeteringMode},
        {"ISO", &CalvexaWin::m_isoChoice, kIsoChoice, kEdsPropID_ISOSpeed},
        {"focus", &CalvexaWin::m_afModeChoice, kAfModeChoice, kEdsPropID_AFMode},
        {"exposure mode", &CalvexaWin::m_exposureModeChoice, kExposureModeChoice, kEdsPropID_AEMode},
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Reconnect(body);
        for (const List& list : lists) {
            SCOPED_TRACE(list.what);
            const wxChoice* choice = frame->*list.choice;
            EdsPropertyDesc desc{};
            if (!camera->GetPropertyDesc(list.id, desc) || desc.numElements < 1 || !choice->IsEnabled())
                continue;
            const std::vector<int32_t> taken(desc.propDesc, desc.propDesc + std::min<EdsInt32>(desc.numElements, 128));
            for (unsigned i = 0; i < choice->GetCount(); ++i) {
                // Remote manual focus is the program's own, never the body's.
                if (frame->m_pseudoEntries.IsPseudo(list.which, int(i), choice->GetString(i), choice->GetCount())
                    || ChoiceItemValue(choice, i) == kRemoteManualFocus)
                    continue;
                EXPECT_NE(std::find(taken.begin(), taken.end(), ChoiceItemValue(choice, i)), taken.end())
                    << "\"" << choice->GetString(i) << "\" is offered, but the body does not take it";
            }
        }
    }
}

// No setting list is left empty: on every body, in each position of the
// dial that offers other lists (M, Av, Tv, P), each of the main window's
// thirteen setting lists holds an entry (the body's values, or the stand-in
// for a list it leaves empty), and one that the user can open shows the
// value the body holds.
TEST_F(RefreshWindowTest, EveryBodysSettingListsAreFilled)
{
    const char* const bodies[] = {
        "Canon EOS 5D Mark III", "Canon EOS 7D", "Canon EOS 40D", "Canon EOS 300D DIGITAL", "Canon EOS 450D",
        "Canon EOS 650D", "Canon EOS-1D X",
    };
    const struct List {
        const char* what;
        wxChoice* CalvexaWin::*choice;
    } lists[] = {
        {"exposure mode", &CalvexaWin::m_exposureModeChoice},
        {"shutter speed", &CalvexaWin::m_tvChoice},
        {"aperture", &CalvexaWin::m_avChoice},
        {"ISO", &CalvexaWin::m_isoChoice},
        {"exposure compensation", &CalvexaWin::m_exposureCompChoice},
        {"flash compensation", &CalvexaWin::m_flashExpCompChoice},
        {"size and quality", &CalvexaWin::m_sizeQualityChoice},
        {"white balance", &CalvexaWin::m_whiteBalanceChoice},
        {"colour temperature", &CalvexaWin::m_colorTempChoice},
        {"metering", &CalvexaWin::m_meteringModeChoice},
        {"drive", &CalvexaWin::m_driveModeChoice},
        {"focus", &CalvexaWin::m_afModeChoice},
        {"picture style", &CalvexaWin::m_pictureStyleChoice},
    };
    const struct {
        const char* what;
        uint32_t mode;
    } dial[] = {{"M", 3}, {"Av", 2}, {"Tv", 1}, {"P", 0}};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Reconnect(body);
        for (const auto& position : dial) {
            SCOPED_TRACE(position.what);
            sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, position.mode);  // the user turns the dial
            Deliver();
            for (const List& list : lists) {
                SCOPED_TRACE(list.what);
                const wxChoice* choice = frame->*list.choice;
                ASSERT_NE(choice, nullptr);
                EXPECT_GT(choice->GetCount(), 0u) << "the list is empty";
                if (choice->IsEnabled()) {
                    EXPECT_NE(choice->GetSelection(), wxNOT_FOUND) << "nothing is shown";
                }
            }
        }
    }
}

// A body that gives no description of its settings' values: one whose
// description answers no values, and one whose description cannot be read at
// all. No list of the main window is left empty (the body's value where the
// refresh reads it, else the stand-in for a list the body leaves empty), one
// the user can open shows what it holds, and Image Settings still offers both
// colour spaces with the body's selected.
TEST_F(RefreshWindowTest, ABodyThatDescribesNoValuesLeavesNoListEmpty)
{
    const char* const bodies[] = {"Canon EOS 5D Mark III", "Canon EOS 40D", "Canon EOS 450D", "Canon EOS 650D"};
    const struct {
        const char* what;
        bool unreadable;
    } answers[] = {{"no values", false}, {"no description at all", true}};
    const struct List {
        const char* what;
        wxChoice* CalvexaWin::*choice;
    } lists[] = {
        {"exposure mode", &CalvexaWin::m_exposureModeChoice},
        {"shutter speed", &CalvexaWin::m_tvChoice},
        {"aperture", &CalvexaWin::m_avChoice},
        {"ISO", &CalvexaWin::m_isoChoice},
        {"exposure compensation", &CalvexaWin::m_exposureCompChoice},
        {"flash compensation", &CalvexaWin::m_flashExpCompChoice},
        {"size and quality", &CalvexaWin::m_sizeQualityChoice},
        {"white balance", &CalvexaWin::m_whiteBalanceChoice},
        {"colour temperature", &CalvexaWin::m_colorTempChoice},
        {"metering", &CalvexaWin::m_meteringModeChoice},
        {"drive", &CalvexaWin::m_driveModeChoice},
        {"focus", &CalvexaWin::m_afModeChoice},
        {"picture style", &CalvexaWin::m_pictureStyleChoice},
    };
    const struct {
        const char* what;
        uint32_t mode;
    } dial[] = {{"M", 3}, {"Av", 2}, {"Tv", 1}, {"P", 0}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.what);
        for (const char* body : bodies) {
            SCOPED_TRACE(body);
            frame->m_camera = nullptr;
            delete camera;
            camera = nullptr;
            // Emptied, as the window empties them when its camera goes.
            for (int i = 0; i < int(std::size(lists)); ++i) {
                (frame->*lists[i].choice)->Clear();
                frame->m_pseudoEntries.Clear(i);
            }
            EdsTerminateSDK();
            sim::Reset();
            sim::SetDeterministic(true);
            EdsInitializeSDK();
            cameraId = sim::AttachCamera(body);
            if (answer.unreadable)
                sim::InjectFailure("EdsGetPropertyDesc", EDS_ERR_NOT_SUPPORTED, -1);
            else
                sim::LeaveAllUndescribed(cameraId);
            camera = new CCamera(frame);
            camera->Connect();
            frame->m_camera = camera;
            Deliver();
            frame->UpdateSettings(0);
            for (const auto& position : dial) {
                SCOPED_TRACE(position.what);
                sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, position.mode);  // the user turns the dial
                Deliver();
                for (const List& list : lists) {
                    SCOPED_TRACE(list.what);
                    const wxChoice* choice = frame->*list.choice;
                    EXPECT_GT(choice->GetCount(), 0u) << "the list is empty";
                    if (choice->IsEnabled()) {
                        EXPECT_NE(choice->GetSelection(), wxNOT_FOUND) << "nothing is shown";
                    }
                }
            }
            sim::SetPropertyValue(cameraId, kEdsPropID_ColorSpace, 2, false);
            CImageSettingsDlg settings(frame, 10057, "Image Settings");
            settings.InitDialog();
            EXPECT_EQ(Labels(settings.m_colorSpaceChoice), (std::vector<wxString>{"sRGB", "Adobe RGB"}));
            EXPECT_EQ(Shown(settings.m_colorSpaceChoice), "Adobe RGB");
        }
    }
}

namespace {

// A body whose descriptions give no values, or cannot be read at all: each
// list that the exposure mode lets the body run shows the value the body
// reports, alone, not a stand-in that claims another value runs ("Auto" in M,
// "Evaluative" while spot metering runs); a list the mode itself sets keeps
// its stand-in. The drive mode and the colour temperature, which no mode
// sets, show the value when their description cannot be read and keep "N/A"
// for an offer of no values. The values are set away from the stand-ins' own
// (spot metering, low-speed continuous drive, ISO 400, +1 compensation) so
// that the two cannot be confused.
TEST_F(RefreshWindowTest, AnUndescribedListShowsTheValueTheBodyRuns)
{
    enum Shows { Value, StandIn, ValueIfUnreadable };
    struct List {
        const char* what;
        wxChoice* CalvexaWin::*choice;
        EdsPropertyID id;
        uint32_t set;  // the value the body is given (0: left as it is)
        const char* standIn;
    };
    const List lists[] = {
        {"shutter speed", &CalvexaWin::m_tvChoice, kEdsPropID_Tv, 0x70, "Auto"},
        {"aperture", &CalvexaWin::m_avChoice, kEdsPropID_Av, 0x38, "Auto"},
        {"ISO", &CalvexaWin::m_isoChoice, kEdsPropID_ISOSpeed, 0x58, "Auto"},
        {"exposure compensation", &CalvexaWin::m_exposureCompChoice, kEdsPropID_ExposureCompensation, 0x03, "N/A"},
        {"flash compensation", &CalvexaWin::m_flashExpCompChoice, kEdsPropID_FlashCompensation, 0x05, "N/A"},
        {"metering", &CalvexaWin::m_meteringModeChoice, kEdsPropID_MeteringMode, 0, "Evaluative"},
        {"drive", &CalvexaWin::m_driveModeChoice, kEdsPropID_DriveMode, 0x5, "N/A"},
        {"colour temperature", &CalvexaWin::m_colorTempChoice, kEdsPropID_ColorTemperature, 5200, "N/A"},
    };
    static_assert(std::size(lists) == 8, "one column of Mode::shows per list");
    struct Mode {
        const char* what;
        uint32_t mode;
        Shows shows[8];  // in the order of `lists`
    };
    const Mode modes[] = {
        {"M", 3, {Value, Value, Value, StandIn, Value, Value, ValueIfUnreadable, ValueIfUnreadable}},
        {"Av", 2, {StandIn, Value, Value, Value, Value, Value, ValueIfUnreadable, ValueIfUnreadable}},
        {"Tv", 1, {Value, StandIn, Value, Value, Value, Value, ValueIfUnreadable, ValueIfUnreadable}},
        {"P", 0, {StandIn, StandIn, Value, Value, Value, Value, ValueIfUnreadable, ValueIfUnreadable}},
        // Full auto sets the exposure, the ISO and the metering itself.
        {"full auto", 9,
         {StandIn, StandIn, StandIn, StandIn, StandIn, StandIn, ValueIfUnreadable, ValueIfUnreadable}},
    };
    const struct {
        const char* name;
        bool fullAuto;
    } bodies[] = {{"Canon EOS 5D Mark III", false}, {"Canon EOS 40D", false}, {"Canon EOS 450D", true},
                  {"Canon EOS 650D", true}};
    for (bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "no description at all" : "no values");
        for (const auto& body : bodies) {
            SCOPED_TRACE(body.name);
            frame->m_camera = nullptr;
            delete camera;
            camera = nullptr;
            for (wxChoice* CalvexaWin::*member : {&CalvexaWin::m_tvChoice, &CalvexaWin::m_avChoice,
                                                   &CalvexaWin::m_isoChoice, &CalvexaWin::m_exposureCompChoice,
                                                   &CalvexaWin::m_flashExpCompChoice, &CalvexaWin::m_meteringModeChoice,
                                                   &CalvexaWin::m_driveModeChoice, &CalvexaWin::m_colorTempChoice})
                (frame->*member)->Clear();
            for (int i = 0; i < kSettingChoiceCount; ++i)
                frame->m_pseudoEntries.Clear(i);
            EdsTerminateSDK();
            sim::Reset();
            sim::SetDeterministic(true);
            EdsInitializeSDK();
            cameraId = sim::AttachCamera(body.name);
            const bool kelvin = sim::PropertyValue(cameraId, kEdsPropID_ColorTemperature) != 0;
            sim::SetPropertyValue(cameraId, kEdsPropID_MeteringMode, 1, false);  // spot
            for (const List& list : lists) {
                if (list.set && (list.id != kEdsPropID_ColorTemperature || kelvin))
                    sim::SetPropertyValue(cameraId, list.id, list.set, false);
            }
            if (unreadable)
                sim::InjectFailure("EdsGetPropertyDesc", EDS_ERR_NOT_SUPPORTED, -1);
            else
                sim::LeaveAllUndescribed(cameraId);
            camera = new CCamera(frame);
            camera->Connect();
            frame->m_camera = camera;
            Deliver();
            frame->UpdateSettings(0);
            for (const Mode& mode : modes) {
                if (mode.mode == 9 && !body.fullAuto)
                    continue;
                SCOPED_TRACE(mode.what);
                sim::SetPropertyValue(cameraId, kEdsPropID_AEMode, mode.mode);  // the user turns the dial
                Deliver();
                // What the body reports now (a scene mode sets its ISO).
                for (size_t i = 0; i < std::size(lists); ++i) {
                    const List& list = lists[i];
                    SCOPED_TRACE(list.what);
                    const wxChoice* choice = frame->*list.choice;
                    const bool noProperty = list.id == kEdsPropID_ColorTemperature && !kelvin;
                    // A drive list of the whole table takes no offer.
                    const bool wholeTable = list.id == kEdsPropID_DriveMode && !DriveList(*camera).offered;
                    const bool standIn =
                        mode.shows[i] == StandIn || (mode.shows[i] == ValueIfUnreadable && !unreadable);
                    if ((standIn && !wholeTable) || noProperty) {
                        EXPECT_EQ(Labels(choice), std::vector<wxString>{list.standIn});
                        EXPECT_EQ(Shown(choice), list.standIn);
                        continue;
                    }
                    const int32_t value = static_cast<int32_t>(sim::PropertyValue(cameraId, list.id));
                    EXPECT_EQ(ShownValue(choice), list.id == kEdsPropID_ExposureCompensation ||
                                                          list.id == kEdsPropID_FlashCompensation
                                                      ? static_cast<int32_t>(static_cast<int8_t>(value & 0xff))
                                                      : value)
                        << "shown: " << Shown(choice);
                    EXPECT_NE(Shown(choice), list.standIn);
                    EXPECT_FALSE(Shown(choice).empty());
                }
            }
        }
    }
}

}  // namespace
