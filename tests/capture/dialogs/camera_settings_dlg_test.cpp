// The camera settings dialog over a main window with a simulated camera: the
// camera's identity and clocks, clock synchronisation, the three texts
// written on OK and the automatic clock option copied back only on OK.
#include "camera_fixture.h"
#include "dialog_driver.h"

#include "capture/camera_settings_dlg.h"
#include "common/wait.h"

#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/textctrl.h>

#include <ctime>

namespace {

// The boxes shown while `driver` ran dialogs, whichever hook answered them.
std::vector<wxString> Boxes(const ModalDriver& driver, const MessageBoxAnswer& answer)
{
    // The driver's captured messages come first and the fixture hook's follow, so a test can count
    // every box without caring which path showed it.
    std::vector<wxString> boxes = driver.messages;
    boxes.insert(boxes.end(), answer.messages.begin(), answer.messages.end());
    return boxes;
}

// This is a void helper, so a failed ASSERT_NE returns only from the helper. The calling test
// carries on, and its later checks on the field report the failure.
void SetField(wxWindow* dialog, int id, const wxString& text)
{
    // dynamic_cast gives null both when no child has this id and when the child is not a text
    // control. The assertion message names the id in either case.
    wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(field, nullptr) << "field " << id;
    field->SetValue(text);
}

// Returns false both when the checkbox is missing and when it is unticked, so the result alone
// cannot tell those cases apart.
bool Ticked(wxWindow* dialog)
{
    wxCheckBox* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(ID_AUTO_SYNC_CHECKBOX));
    return box && box->GetValue();
}

// Sets the camera clock to a fixed time through the SDK, as another program
// or the camera's own menu would.
void SetCameraClock(CCamera* camera, const EdsTime& time)
{
    // The SDK is called directly on the camera reference, bypassing CCamera, so none of CCamera's
    // own state changes. The zero is the SDK's parameter argument for this property.
    ASSERT_EQ(EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_DateTime, 0, sizeof time, &time), EDS_ERR_OK);
}

}  // namespace

// The dialog is built without InitDialog, so this checks only what construction creates: controls,
// ids, labels and the timer.
TEST_F(CameraDialogTest, CameraSettingsLayout)
{
    CCameraSettingsDlg dialog(frame);
    EXPECT_EQ(dialog.GetId(), ID_CCAMERASETTINGSDLG);
    EXPECT_EQ(dialog.GetTitle(), "Camera Settings");
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_TRUE(wxClassInfo::FindClass("CCameraSettingsDlg") != nullptr);

    // Labels in creation order, each before its field.
    std::vector<wxString> labels;
    // GetChildren lists children in creation order, so comparing the collected labels also fixes
    // the order in which the controls are created.
    for (wxWindow* child : dialog.GetChildren())
        if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
            labels.push_back(label->GetLabel());
    // There are eight labels: five for read-only information, then three for the texts the user
    // may edit.
    const std::vector<wxString> expected = {"Model:",       "Firmware:", "Battery status:", "Camera time:",
                                            "PC time:",     "Owner's name:", "Artist:",      "Copyright:"};
    EXPECT_EQ(labels, expected);

    struct Field {
        int id;
        wxTextCtrl* member;
        bool editable;
    };
    // Each row ties a control id to the dialog's member pointer and to whether typing is allowed.
    // The loop checks that FindWindow returns that same member, so an id and its member cannot
    // drift apart.
    const Field fields[] = {
        {ID_MODEL_TEXTCTRL, dialog.m_modelText, false},
        {ID_FIRMWARE_TEXTCTRL, dialog.m_firmwareText, false},
        {ID_BATTERY_TEXTCTRL, dialog.m_batteryText, false},
        {ID_CAMERA_TIME_TEXTCTRL, dialog.m_cameraTimeText, false},
        {ID_PC_TIME_TEXTCTRL, dialog.m_pcTimeText, false},
        {ID_OWNER_TEXTCTRL, dialog.m_ownerText, true},
        {ID_ARTIST_TEXTCTRL, dialog.m_artistText, true},
        {ID_COPYRIGHT_TEXTCTRL, dialog.m_copyrightText, true},
    };
    for (const Field& f : fields) {
        // ASSERT_NE ends the test before a null member would be dereferenced in the next two
        // checks.
        ASSERT_NE(f.member, nullptr) << "field " << f.id;
        EXPECT_EQ(dialog.FindWindow(f.id), f.member) << "field " << f.id;
        EXPECT_EQ(f.member->IsEditable(), f.editable) << "field " << f.id;
    }

    wxButton* sync = dynamic_cast<wxButton*>(dialog.FindWindow(ID_SYNC_CLOCK_BUTTON));
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->GetLabel(), "Synchronize camera with PC clock");
    wxCheckBox* autoSync = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ID_AUTO_SYNC_CHECKBOX));
    ASSERT_NE(autoSync, nullptr);
    EXPECT_EQ(autoSync->GetLabel(), "Automatically synchronize clock when camera is connected");
    EXPECT_FALSE(autoSync->GetValue());
    wxButton* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    wxButton* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetLabel(), "&OK");
    EXPECT_EQ(cancel->GetLabel(), "&Cancel");
    // OK is the default item, so pressing Enter in the dialog confirms it.
    EXPECT_EQ(dialog.GetDefaultItem(), ok);

    // The clocks refresh once a second from the moment the dialog exists.
    EXPECT_TRUE(dialog.m_timer.IsRunning());
    // The timer's id must match the one the dialog handles. Ticks are 1000 ms apart and repeat
    // rather than firing once.
    EXPECT_EQ(dialog.m_timer.GetId(), ID_CAMERA_SETTINGS_TIMER);
    EXPECT_EQ(dialog.m_timer.GetInterval(), 1000);
    EXPECT_FALSE(dialog.m_timer.IsOneShot());
}

TEST_F(CameraDialogTest, CameraSettingsShowsTheCamera)
{
    // The three texts are stored through CCamera before the dialog exists, so the dialog has to
    // read them back rather than start empty.
    ASSERT_TRUE(camera->Owner("Jane Doe"));
    ASSERT_TRUE(camera->Artist("J. Doe"));
    ASSERT_TRUE(camera->Copyright("(c) 2013 Jane Doe"));
    // The EdsTime fields run year, month, day, hour, minute, second, then milliseconds, so this
    // sets 2001-02-03 04:05:06.
    SetCameraClock(camera, EdsTime{2001, 2, 3, 4, 5, 6, 0});

    CCameraSettingsDlg dialog(frame);
    // The main window is assigned before InitDialog, which is what reads the camera and fills the
    // fields. No modal loop is needed for that.
    dialog.m_mainWindow = frame;
    dialog.InitDialog();
    EXPECT_EQ(dialog.m_modelText->GetValue(), camera->m_productName);
    // The firmware text expected here is the one the simulated body reports.
    EXPECT_EQ(dialog.m_firmwareText->GetValue(), "1.3.3");
    EXPECT_EQ(dialog.m_ownerText->GetValue(), "Jane Doe");
    EXPECT_EQ(dialog.m_artistText->GetValue(), "J. Doe");
    EXPECT_EQ(dialog.m_copyrightText->GetValue(), "(c) 2013 Jane Doe");
    // The battery text is compared with what CCamera reports rather than a fixed string, so it
    // follows the simulator's level.
    EXPECT_EQ(dialog.m_batteryText->GetValue(), camera->GetBatteryLevel());
    // The camera's clock runs on from the time it was set to.
    EXPECT_TRUE(dialog.m_cameraTimeText->GetValue().Contains("2001")) << dialog.m_cameraTimeText->GetValue();
    // The seconds are left open because the simulated clock has advanced since it was set. The
    // ctime-style format pads the one-digit day with a space, which gives the two spaces.
    EXPECT_TRUE(dialog.m_cameraTimeText->GetValue().StartsWith("Sat Feb  3 04:05:"))
        << dialog.m_cameraTimeText->GetValue();
    EXPECT_FALSE(dialog.m_pcTimeText->GetValue().empty());

    // The five information fields must be disabled, while the three text fields stay enabled for
    // editing.
    for (wxTextCtrl* shown : {dialog.m_modelText, dialog.m_firmwareText, dialog.m_batteryText,
                              dialog.m_cameraTimeText, dialog.m_pcTimeText})
        EXPECT_FALSE(shown->IsEnabled()) << shown->GetId();
    for (wxTextCtrl* edited : {dialog.m_ownerText, dialog.m_artistText, dialog.m_copyrightText})
        EXPECT_TRUE(edited->IsEnabled()) << edited->GetId();
}

TEST_F(CameraDialogTest, CameraSettingsUnreadableClockLeavesTheFieldEmpty)
{
    // Reads of the date-time property fail with a busy error, so only the camera clock is
    // unreadable during InitDialog.
    sim::InjectFailure("EdsGetPropertyData", EDS_ERR_DEVICE_BUSY, -1, kEdsPropID_DateTime);
    CCameraSettingsDlg dialog(frame);
    dialog.m_mainWindow = frame;
    dialog.InitDialog();
    // Only the camera time stays empty. The PC time is still filled, so one failed read does not
    // blank the rest of the dialog.
    EXPECT_TRUE(dialog.m_cameraTimeText->GetValue().empty());
    EXPECT_FALSE(dialog.m_pcTimeText->GetValue().empty());

    // Once readable, the next tick shows it; a failing read later keeps it.
    sim::ClearFailures();
    // DisplayTime is called directly in place of waiting for a timer tick.
    dialog.DisplayTime();
    const wxString shown = dialog.m_cameraTimeText->GetValue();
    EXPECT_FALSE(shown.empty());
    sim::InjectFailure("EdsGetPropertyData", EDS_ERR_DEVICE_BUSY, -1, kEdsPropID_DateTime);
    dialog.DisplayTime();
    // A failed read keeps the text from the last good read rather than clearing the field.
    EXPECT_EQ(dialog.m_cameraTimeText->GetValue(), shown);
}

TEST_F(CameraDialogTest, CameraSettingsWithoutCameraShowsNothing)
{
    // The camera is detached from the window only. The fixture still owns it and deletes it in
    // TearDown.
    frame->m_camera = nullptr;
    CCameraSettingsDlg dialog(frame);
    dialog.m_mainWindow = frame;
    // The option is set before InitDialog, so the checkbox must show it even when no camera is
    // present.
    dialog.m_autoSync = true;
    dialog.InitDialog();
    EXPECT_TRUE(dialog.m_modelText->GetValue().empty());
    // Without a camera the PC time is empty too, unlike the unreadable-clock case where it is
    // still shown.
    EXPECT_TRUE(dialog.m_pcTimeText->GetValue().empty());
    EXPECT_TRUE(dialog.m_batteryText->GetValue().empty());
    EXPECT_TRUE(Ticked(&dialog));
    EXPECT_FALSE(dialog.m_modelText->IsEnabled());
}

TEST_F(CameraDialogTest, CameraSettingsSynchronisesTheCameraClock)
{
    SetCameraClock(camera, EdsTime{2001, 2, 3, 4, 5, 6, 0});
    CCameraSettingsDlg dialog(frame);
    dialog.m_mainWindow = frame;
    dialog.InitDialog();
    ClickButton(&dialog, ID_SYNC_CLOCK_BUTTON);
    // The click returns at once; the clock is written at the next second.
    EXPECT_TRUE(camera->ClockSyncPending());
    // Pending events are processed and the app yields until the sync finishes or the deadline
    // passes, so the timer that performs the write can fire. The 5 ms sleep keeps the loop from
    // spinning.
    const auto deadline = StateWaitDeadline();
    while (camera->ClockSyncPending() && !StateWaitOver(deadline)) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    // ASSERT stops the test here if the deadline ran out, since the clock checks below would then
    // be meaningless.
    ASSERT_FALSE(camera->ClockSyncPending());

    EdsTime now{};
    ASSERT_TRUE(camera->GetDateTime(now));
    std::tm cameraLocal{};
    // The camera clock is converted to local broken-down time, and mktime reads it as local time.
    // The two-second tolerance covers the write happening at the next second boundary.
    ASSERT_TRUE(CameraClockToLocalTime(now, cameraLocal));
    const double apart = std::difftime(std::mktime(&cameraLocal), std::time(nullptr));
    EXPECT_LE(std::abs(apart), 2.0);
    dialog.DisplayTime();
    // After synchronising, the old year from before must no longer appear.
    EXPECT_FALSE(dialog.m_cameraTimeText->GetValue().Contains("2001"));
}

TEST_F(CameraDialogTest, CameraSettingsOkWritesTheThreeTextsInOrder)
{
    struct Case {
        const char* what;
        wxString owner, artist, copyright;
        std::string ownerStored, artistStored, copyrightStored;
    };
    // Each case gives what is typed and what the simulator should hold. The second case sits
    // exactly at the 31-character limit, and the third shows that empty texts are still written.
    const Case cases[] = {
        {"plain", "Jane Doe", "J. Doe", "(c) Jane Doe", "Jane Doe", "J. Doe", "(c) Jane Doe"},
        {"31 characters", wxString('o', 31), wxString('a', 31), wxString('c', 31), std::string(31, 'o'),
         std::string(31, 'a'), std::string(31, 'c')},
        {"unchanged empty texts are written too", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The log is cleared per case, so PropertiesWritten sees only the writes from this
        // iteration.
        sim::ClearCallLog();
        ModalDriver driver;
        // The action runs while the dialog is modal, and clicking OK ends the modal loop.
        driver.act = [&](wxDialog* dialog) {
            SetField(dialog, ID_OWNER_TEXTCTRL, c.owner);
            SetField(dialog, ID_ARTIST_TEXTCTRL, c.artist);
            SetField(dialog, ID_COPYRIGHT_TEXTCTRL, c.copyright);
            ClickButton(dialog, wxID_OK);
        };
        // The dialog is opened through the main window's menu handler, so the whole path from menu
        // to dialog to camera writes is exercised.
        wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
        frame->OnOwnerStringMenuClick(menu);
        EXPECT_EQ(driver.dialogsRun, 1) << c.what;
        EXPECT_EQ(PropertiesWritten(),
                  (std::vector<int64_t>{kEdsPropID_OwnerName, kEdsPropID_Artist, kEdsPropID_Copyright}))
            << c.what;
        EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_OwnerName), c.ownerStored) << c.what;
        EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_Artist), c.artistStored) << c.what;
        EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_Copyright), c.copyrightStored) << c.what;
    }
}

// Text the camera cannot keep as typed is shown as the camera will keep it
// before anything is stored; OK again stores that, and the dialog shows it
// the next time.
TEST_F(CameraDialogTest, CameraSettingsShowsWhatTheCameraWillKeepBeforeStoringIt)
{
    // Each text holds multi-byte UTF-8 characters. The expected values below show what the camera
    // will keep instead.
    const wxString owner = wxString::FromUTF8("J\xC3\xB6rg");
    const wxString artist = wxString::FromUTF8("\xC3\x85sa");
    const wxString copyright = wxString::FromUTF8("\xC2\xA9 2026 Zo\xC3\xAB");
    sim::ClearCallLog();
    // The fixture's box hook is cleared first, so only boxes raised by this test are counted.
    messageBoxes.messages.clear();
    std::vector<wxString> shownAfterFirstOk;
    bool stillOpen = false;
    std::vector<int64_t> writtenAfterFirstOk;
    ModalDriver driver;
    driver.act = [&](wxDialog* dialog) {
        SetField(dialog, ID_OWNER_TEXTCTRL, owner);
        SetField(dialog, ID_ARTIST_TEXTCTRL, artist);
        SetField(dialog, ID_COPYRIGHT_TEXTCTRL, copyright);
        // The first OK keeps the dialog modal, writes nothing, and replaces the fields with the
        // kept texts. These results are recorded before the second click.
        ClickButton(dialog, wxID_OK);
        stillOpen = dialog->IsModal();
        writtenAfterFirstOk = PropertiesWritten();
        for (int id : {ID_OWNER_TEXTCTRL, ID_ARTIST_TEXTCTRL, ID_COPYRIGHT_TEXTCTRL})
            shownAfterFirstOk.push_back(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue());
        // The second OK accepts the replaced texts, stores them and closes the dialog.
        ClickButton(dialog, wxID_OK);
    };
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
    frame->OnOwnerStringMenuClick(menu);

    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(writtenAfterFirstOk.empty());
    EXPECT_EQ(shownAfterFirstOk, (std::vector<wxString>{"J_rg", "_sa", "_ 2026 Zo_"}));
    // Exactly one box is expected across both hooks, and it lists all three texts as they will be
    // kept.
    const std::vector<wxString> boxes = Boxes(driver, messageBoxes);
    ASSERT_EQ(boxes.size(), 1u);
    for (const char* line : {"Owner's name: J_rg", "Artist: _sa", "Copyright: _ 2026 Zo_"})
        EXPECT_TRUE(boxes[0].Contains(line)) << line << " in " << boxes[0];
    EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_OwnerName), "J_rg");
    EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_Artist), "_sa");
    EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_Copyright), "_ 2026 Zo_");

    // The next time the dialog shows what the camera holds.
    std::vector<wxString> shownNextTime;
    // The same driver runs a second opening through the same menu handler. This time it only reads
    // the fields and cancels.
    driver.act = [&](wxDialog* dialog) {
        for (int id : {ID_OWNER_TEXTCTRL, ID_ARTIST_TEXTCTRL, ID_COPYRIGHT_TEXTCTRL})
            shownNextTime.push_back(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue());
        ClickButton(dialog, wxID_CANCEL);
    };
    frame->OnOwnerStringMenuClick(menu);
    EXPECT_EQ(shownNextTime, (std::vector<wxString>{"J_rg", "_sa", "_ 2026 Zo_"}));
}

// A body without artist and copyright fields says so when texts are given
// for them, and only then.
TEST_F(CameraDialogTest, CameraSettingsNamesTheTextsTheCameraRefused)
{
    sim::RemoveProperty(cameraId, kEdsPropID_Artist);
    sim::RemoveProperty(cameraId, kEdsPropID_Copyright);
    struct Case {
        const char* what;
        wxString artist, copyright;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {"both given", "Jane", "(c) Jane", "The camera did not store these texts: Artist, Copyright"},
        {"one given", "", "(c) Jane", "The camera did not store these texts: Copyright"},
        {"none given", "", "", nullptr},
    };
    for (const Case& c : cases) {
        // The hook is cleared per case, so each case sees only its own boxes.
        messageBoxes.messages.clear();
        ModalDriver driver;
        driver.act = [&](wxDialog* dialog) {
            SetField(dialog, ID_OWNER_TEXTCTRL, "Jane Doe");
            SetField(dialog, ID_ARTIST_TEXTCTRL, c.artist);
            SetField(dialog, ID_COPYRIGHT_TEXTCTRL, c.copyright);
            ClickButton(dialog, wxID_OK);
        };
        wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
        frame->OnOwnerStringMenuClick(menu);
        // The owner is stored in every case, even when the other two texts are refused.
        EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_OwnerName), "Jane Doe") << c.what;
        const std::vector<wxString> boxes = Boxes(driver, messageBoxes);
        // When both refused texts are empty, no box may appear at all.
        if (!c.message) {
            EXPECT_TRUE(boxes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        // StartsWith is used because the box may carry more text after the list of refused names.
        EXPECT_TRUE(boxes[0].StartsWith(c.message)) << c.what << ": " << boxes[0];
    }
}

// The fields of texts the body has no place for are disabled, and a text the
// camera refused is not shown as if stored when the dialog opens again.
TEST_F(CameraDialogTest, CameraSettingsShowsWhatTheCameraHolds)
{
    sim::RemoveProperty(cameraId, kEdsPropID_Artist);
    sim::RemoveProperty(cameraId, kEdsPropID_Copyright);
    struct Seen {
        wxString text;
        bool enabled;
    };
    std::vector<std::vector<Seen>> openings;
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
    // The dialog opens twice with the same typed texts. The first opening sees an empty body, the
    // second sees what the first OK stored.
    for (int opening = 0; opening < 2; ++opening) {
        ModalDriver driver;
        driver.act = [&](wxDialog* dialog) {
            std::vector<Seen> seen;
            for (int id : {ID_OWNER_TEXTCTRL, ID_ARTIST_TEXTCTRL, ID_COPYRIGHT_TEXTCTRL}) {
                auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
                seen.push_back({field->GetValue(), field->IsEnabled()});
            }
            openings.push_back(seen);
            SetField(dialog, ID_OWNER_TEXTCTRL, "Jane Doe");
            SetField(dialog, ID_ARTIST_TEXTCTRL, "Jane");
            SetField(dialog, ID_COPYRIGHT_TEXTCTRL, "(c) Jane");
            ClickButton(dialog, wxID_OK);
        };
        frame->OnOwnerStringMenuClick(menu);
    }
    ASSERT_EQ(openings.size(), 2u);
    const char* names[] = {"owner", "artist", "copyright"};
    const wxString owners[] = {"", "Jane Doe"};
    for (size_t opening = 0; opening < openings.size(); ++opening) {
        for (size_t i = 0; i < 3; ++i) {
            const wxString expected = i == 0 ? owners[opening] : wxString();
            EXPECT_EQ(openings[opening][i].text, expected) << names[i] << ", opening " << opening;
            EXPECT_EQ(openings[opening][i].enabled, i == 0) << names[i] << ", opening " << opening;
        }
    }
    // The session's copies are empty as well, so the refused texts are kept nowhere.
    EXPECT_TRUE(frame->m_camera->m_artist.empty());
    EXPECT_TRUE(frame->m_camera->m_copyright.empty());

    // A name changed in the camera's own menu meanwhile is what it holds.
    sim::SetPropertyString(cameraId, kEdsPropID_OwnerName, "John Roe", false);
    wxString shown;
    ModalDriver driver;
    driver.act = [&](wxDialog* dialog) {
        shown = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_OWNER_TEXTCTRL))->GetValue();
        ClickButton(dialog, wxID_CANCEL);
    };
    frame->OnOwnerStringMenuClick(menu);
    // Showing the new name proves the owner is read from the camera on each opening, not from an
    // earlier copy.
    EXPECT_EQ(shown, "John Roe");
}

TEST_F(CameraDialogTest, CameraSettingsNeverPassesMoreThanThirtyOneCharacters)
{
    // Texts the session holds longer than the camera keeps them.
    const wxString long40 = "A name that is much longer than the camera keeps";
    // The session accepts texts longer than 31 characters, so the dialog must cut them itself.
    ASSERT_TRUE(camera->Owner(long40));
    ASSERT_TRUE(camera->Artist(wxString('a', 33)));
    ASSERT_TRUE(camera->Copyright(long40));
    sim::ClearCallLog();

    std::vector<size_t> lengths;
    ModalDriver driver;
    driver.act = [&](wxDialog* dialog) {
        CCameraSettingsDlg* settings = dynamic_cast<CCameraSettingsDlg*>(dialog);
        ASSERT_NE(settings, nullptr);
        // The field takes no more than 31 characters.
        settings->m_copyrightText->SetValue(wxString('c', 40));
        for (wxTextCtrl* field : {settings->m_ownerText, settings->m_artistText, settings->m_copyrightText})
            lengths.push_back(field->GetValue().length());
        ClickButton(dialog, wxID_OK);
    };
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
    frame->OnOwnerStringMenuClick(menu);

    ASSERT_EQ(lengths.size(), 3u);
    // The 48-character owner and the 33-character artist both arrive in their fields cut to 31
    // characters.
    EXPECT_EQ(lengths[0], 31u);
    EXPECT_EQ(lengths[1], 31u);
    EXPECT_LE(lengths[2], 31u);
    // The stored owner is the first 31 characters of the session text.
    EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_OwnerName), long40.Left(31).ToStdString());
    EXPECT_EQ(sim::PropertyString(cameraId, kEdsPropID_Artist), std::string(31, 'a'));
    EXPECT_EQ(camera->m_ownerName, long40.Left(31));
    // Never more than the 32 bytes of a camera text.
    ASSERT_EQ(PropertiesWritten().size(), 3u);
    for (const sim::CallRecord& call : sim::CallLog()) {
        if (call.call == "EdsSetPropertyData") {
            EXPECT_EQ(call.args.back(), 32);
        }
    }
}

TEST_F(CameraDialogTest, CameraSettingsAutoSyncCopiedBackOnlyOnOk)
{
    struct Case {
        const char* what;
        bool before;
        std::function<void(wxDialog*)> act;
        bool after;
        bool textsWritten;
    };
    // Each case gives the option before opening, the user's action, the option expected
    // afterwards, and whether the three texts get written.
    const Case cases[] = {
        {"OK untouched keeps it on", true, [](wxDialog* d) { ClickButton(d, wxID_OK); }, true, true},
        {"untick and OK", true,
         [](wxDialog* d) {
             ClickCheckBox(d, ID_AUTO_SYNC_CHECKBOX, false);
             ClickButton(d, wxID_OK);
         },
         false, true},
        {"tick and OK", false,
         [](wxDialog* d) {
             ClickCheckBox(d, ID_AUTO_SYNC_CHECKBOX, true);
             ClickButton(d, wxID_OK);
         },
         true, true},
        {"untick and Cancel keeps it on", true,
         [](wxDialog* d) {
             ClickCheckBox(d, ID_AUTO_SYNC_CHECKBOX, false);
             SetField(d, ID_OWNER_TEXTCTRL, "Somebody Else");
             ClickButton(d, wxID_CANCEL);
         },
         true, false},
        {"tick and close box", false,
         [](wxDialog* d) {
             ClickCheckBox(d, ID_AUTO_SYNC_CHECKBOX, true);
             // Closing the window behaves like Cancel: the option is not copied back and no texts
             // are written.
             d->Close();
         },
         false, false},
    };
    for (const Case& c : cases) {
        frame->m_autoSyncCameraClock = c.before;
        sim::ClearCallLog();
        // Starting from the opposite value makes the check fail if the action never ran.
        bool shownTicked = !c.before;
        ModalDriver driver;
        driver.act = [&](wxDialog* dialog) {
            shownTicked = Ticked(dialog);
            c.act(dialog);
        };
        wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
        frame->OnOwnerStringMenuClick(menu);
        // On opening, the checkbox shows the window's current option.
        EXPECT_EQ(shownTicked, c.before) << c.what;
        EXPECT_EQ(frame->m_autoSyncCameraClock, c.after) << c.what;
        // The texts are written only when the dialog ends with OK.
        EXPECT_EQ(PropertiesWritten().size(), c.textsWritten ? 3u : 0u) << c.what;
    }
}

TEST_F(CameraDialogTest, CameraSettingsMenuNeedsACamera)
{
    wxUpdateUIEvent update(ID_MENU_OWNER_STRING);
    // The update handler enables the menu item only while a camera is attached.
    frame->OnOwnerStringMenuUpdate(update);
    EXPECT_TRUE(update.GetEnabled());
    // Once the camera is detached, the click handler, called directly, still opens the dialog.
    frame->m_camera = nullptr;
    frame->OnOwnerStringMenuUpdate(update);
    EXPECT_FALSE(update.GetEnabled());

    // OK without a camera writes nothing but still keeps the option.
    frame->m_autoSyncCameraClock = false;
    sim::ClearCallLog();
    ModalDriver driver;
    driver.act = [](wxDialog* d) {
        ClickCheckBox(d, ID_AUTO_SYNC_CHECKBOX, true);
        ClickButton(d, wxID_OK);
    };
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_OWNER_STRING);
    frame->OnOwnerStringMenuClick(menu);
    // The option is copied back on OK even with no camera, while no camera property is written.
    EXPECT_TRUE(frame->m_autoSyncCameraClock);
    EXPECT_TRUE(PropertiesWritten().empty());
}
