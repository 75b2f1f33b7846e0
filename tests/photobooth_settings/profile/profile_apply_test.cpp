// Applying a profile slot while the photobooth runs: the slot's folder tags,
// the guard, the shutter-speed choice, and the live steps taken after a load,
// recorded by a fake full-screen window.
#include "photobooth_settings/profile_apply.h"

#include "app/settings.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth_settings/live_view_room.h"
#include "photobooth_settings/profile_bindings.h"
#include "profile_test_util.h"
#include "touchscreen/touch_action.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// ExpandProfileSlot substitutes tags textually. {photoboothDir} becomes the folder exactly as
// given, so a trailing slash yields "//". {photoboothSubDir} becomes the folder's last component
// once trailing spaces and slashes are dropped. Tags are case-sensitive: {photoboothSubdir} stays
// literal. An empty slot stays empty.
TEST(ProfileSlot, FolderTagsExpandAsStored)
{
    struct Row {
        const char* slot;
        const char* dir;
        const char* path;
    };
    // Traced: "/Users/kiosk/Wedding/ " loses the space and the slash, leaving "Wedding". A
    // one-component rooted folder such as "/Wedding" keeps its slash, giving
    // "/Profiles//Wedding.xml". An empty folder leaves ".xml" alone.
    const Row rows[] = {
        {"{photoboothDir}/party.xml", "/Users/kiosk/Booth", "/Users/kiosk/Booth/party.xml"},
        {"{photoboothDir}/party.xml", "/Users/kiosk/Booth/", "/Users/kiosk/Booth//party.xml"},
        {"/Profiles/{photoboothSubDir}.xml", "/Users/kiosk/Wedding/ ", "/Profiles/Wedding.xml"},
        {"/Profiles/{photoboothSubDir}.xml", "Wedding", "/Profiles/Wedding.xml"},
        {"/Profiles/{photoboothSubDir}.xml", "/Wedding", "/Profiles//Wedding.xml"},
        {"/Profiles/{photoboothSubDir}.xml", "", "/Profiles/.xml"},
        {"/Profiles/{photoboothSubdir}.xml", "/a/Wedding", "/Profiles/{photoboothSubdir}.xml"},
        {"", "/a/Booth", ""},
    };
    // The streamed slot and folder name the failing row, since one test covers every case.
    for (const Row& r : rows)
        EXPECT_EQ(ExpandProfileSlot(r.slot, r.dir), r.path) << r.slot << " with " << r.dir;
}

// Only the combination (false, -1, true) allows a load. Setting the first flag, passing any second
// value of zero or more (0 and 3 shown), or passing false as the third each refuses it.
TEST(ProfileSlot, LoadOnlyWhenIdleInPhotoboothMode)
{
    EXPECT_TRUE(ProfileLoadAllowed(false, -1, true));
    EXPECT_FALSE(ProfileLoadAllowed(true, -1, true));
    EXPECT_FALSE(ProfileLoadAllowed(false, 0, true));
    EXPECT_FALSE(ProfileLoadAllowed(false, 3, true));
    EXPECT_FALSE(ProfileLoadAllowed(false, -1, false));
}

// With flash set, the entry is 0 only when the list is non-empty and its first label equals "bulb"
// ignoring case; the saved index is ignored. Without flash, the saved index is kept only when 0 <=
// savedTv < count. Every other case gives -1, meaning no selection.
TEST(ProfileSlot, ShutterEntryAfterALoad)
{
    // flash is the external-flash choice, savedTv the index remembered before the load, count and
    // first describe the camera's list, and entry is the expected result.
    struct Row {
        bool flash;
        int savedTv;
        int count;
        const char* first;
        int entry;
    };
    // Traced: a flash row whose first label is "30\"" gets -1 even with a saved index of 4.
    // Without flash, a saved 50 in a list of 50 is one past the end, so it also gets -1.
    const Row rows[] = {
        {true, -1, 50, "bulb", 0},     {true, 4, 50, "BuLb", 0},
        {true, 4, 50, "30\"", -1},     {true, 4, 0, "", -1},
        {false, 4, 50, "bulb", 4},     {false, -1, 50, "bulb", -1},
        {false, 50, 50, "bulb", -1},   // stale: the list got shorter
        {false, 0, 0, "", -1},         // empty list
    };
    for (const Row& r : rows)
        EXPECT_EQ(ProfileShutterEntry(r.flash, r.savedTv, r.count, r.first), r.entry)
            << r.flash << " " << r.savedTv << " " << r.count << " " << r.first;
}

// Records the live steps in order.
class RecordingSteps : public ProfileLiveSteps {
public:
    // The first label is "bulb" so external-flash loads find entry 0. Tests replace or empty this
    // list to shrink what TvEntryCount reports.
    std::vector<wxString> tvLabels{"bulb", "30\"", "1/60"};
    // False by default, so a profile with live view enabled still logs EvfOff until a test sets
    // it.
    bool liveViewBody = false;
    // This is an ordered log that tests compare whole or by position. Each entry is the step name,
    // with its arguments for SelectTv and ResetScreen.
    std::vector<std::string> calls;
    // These are the paths passed to ShowScreen, kept apart from the log so tests can check which
    // folder's ready.jpg was shown.
    std::vector<wxString> screens;

    // The count follows tvLabels, so a test that changes the labels changes the list size the load
    // sees.
    int TvEntryCount() override { return static_cast<int>(tvLabels.size()); }
    wxString TvEntryLabel(int index) override { return tvLabels[static_cast<size_t>(index)]; }
    void SelectTv(int index) override { calls.push_back("SelectTv " + std::to_string(index)); }
    void ResetScreen(bool mirror, int height) override
    {
        // std::to_string(bool) prints 0 or 1, which is why the expected entries read "ResetScreen
        // 0 720".
        calls.push_back("ResetScreen " + std::to_string(mirror) + " " + std::to_string(height));
    }
    // The fixed 1280x1024 display is what the expected live-view heights in
    // AppliedHeightKeepsClearOfTheStartArea are worked out from.
    wxSize DisplaySize() override { return wxSize(1280, 1024); }
    bool CameraHasLiveView() override { return liveViewBody; }
    void EvfOn() override { calls.push_back("EvfOn"); }
    void EvfOff() override { calls.push_back("EvfOff"); }
    void ShowScreen(const wxString& path) override
    {
        calls.push_back("ShowScreen");
        screens.push_back(path);
    }
    // The kiosk's line of a notice: its parts in brief.
    void Notice(const std::vector<ProfileNotice>& parts) override
    {
        // A single part gives its brief and an empty list gives an empty line. Several parts start
        // from empty and are joined one by one with KioskLineJoined.
        wxString line = parts.size() == 1 ? parts[0].brief : wxString();
        // The loop condition includes parts.size() > 1, so it runs only for multi-part notices and
        // never re-adds a lone part.
        for (size_t i = 0; parts.size() > 1 && i < parts.size(); ++i)
            line = KioskLineJoined(line, parts[i].brief);
        notices.push_back(line);
        // The full parts are kept next to the joined line so a test can inspect them, not only the
        // text.
        noticeParts.push_back(parts);
    }
    // Each call is recorded as "folder N" with the shot count. The canned screensSaid strings are
    // returned as the messages the load should pass on.
    std::vector<wxString> PrepareScreens(const wxString& folder, int shots) override
    {
        prepared.push_back(folder + wxString::Format(" %d", shots));
        return screensSaid;
    }
    std::vector<wxString> notices;
    std::vector<std::vector<ProfileNotice>> noticeParts;
    std::vector<wxString> prepared;
    std::vector<wxString> screensSaid;
};

// SetUp writes party.xml, pointing at folder/party with live view on, no mirroring, height 720 and
// no external flash. The window starts on folder/old. Both folders get a ready.jpg, so only what a
// test changes decides the outcome.
class ProfileLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPrintPreviewDefaults();
        profile.m_photoboothImageDir = folder.path + "/party";
        profile.m_photoboothEnableLiveView = true;
        profile.m_photoboothMirrorLiveView = false;
        profile.m_photoboothEvfMaxHeight = 720;
        profile.m_photoboothExternalFlashMode = false;
        path = folder.File("party.xml");
        wxString error;
        // An ASSERT in SetUp ends the test, so no case runs against a profile that was never
        // written.
        ASSERT_TRUE(WritePhotoboothProfile(profile, path, &error)) << error;
        // Starting on a different folder makes it visible whether a load took the profile's folder
        // or kept the window's.
        window.m_photoboothImageDir = folder.path + "/old";
        for (const char* name : {"/party", "/old"}) {
            ASSERT_TRUE(wxFileName::Mkdir(folder.path + name));
            // The two bytes give each folder a regular ready.jpg, which a folder needs to be taken
            // by a load.
            WriteBytes(folder.path + name + "/ready.jpg", "\xFF\xD8");
        }
    }

    TempFolder folder;
    PhotoboothSettings profile;
    wxString path;
    CalvexaSettings window;
    RecordingSteps steps;
    // One cache per test is shared by every load in it; FilesRead counts the times a file was
    // actually parsed.
    ProfileReadCache cache;
};

// Loading the same file twice repeats the full step sequence, including showing the ready screen,
// so nothing is skipped because the profile is unchanged.
TEST_F(ProfileLive, SameProfileTwiceShowsTheNewReadyScreenBothTimes)
{
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    // There is no SelectTv because the saved index is -1 and flash is off. EvfOff is logged
    // because the fake body lacks live view, although the profile enables it.
    const std::vector<std::string> once = {"ResetScreen 0 720", "EvfOff", "ShowScreen"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(steps.calls, twice);
    ASSERT_EQ(steps.screens.size(), 2u);
    EXPECT_EQ(steps.screens[0], folder.path + "/party/ready.jpg");
    EXPECT_EQ(steps.screens[1], steps.screens[0]);
    EXPECT_EQ(window.m_photoboothImageDir, folder.path + "/party");
    EXPECT_TRUE(steps.notices.empty());
}

// With both the profile and the body allowing live view, EvfOn replaces EvfOff in position 1,
// right after ResetScreen.
TEST_F(ProfileLive, LiveViewFollowsTheProfileAndTheBody)
{
    steps.liveViewBody = true;
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    EXPECT_EQ(steps.calls[1], "EvfOn");
}

// Traced against three labels: a saved index of 2 is selected first, and 7 is out of range so the
// sequence starts at ResetScreen.
TEST_F(ProfileLive, ShutterSpeedRestoredOrBulbForExternalFlash)
{
    ASSERT_TRUE(LoadProfileLive(path, window, 2, steps, cache));
    EXPECT_EQ(steps.calls.front(), "SelectTv 2");

    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 7, steps, cache));  // stale index
    EXPECT_EQ(steps.calls.front(), "ResetScreen 0 720");

    profile.m_photoboothExternalFlashMode = true;
    ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 2, steps, cache));
    // Flash mode now overrides the saved 2 with entry 0, because the first label is "bulb".
    EXPECT_EQ(steps.calls.front(), "SelectTv 0");

    // The flash profile is still in force, so an index-1 "bulb" is not picked and nothing is
    // selected.
    steps.tvLabels = {"30\"", "bulb"};  // "bulb" only counts as entry 0
    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 1, steps, cache));
    EXPECT_EQ(steps.calls.front(), "ResetScreen 0 720");

    // Even with a saved index of 0, an empty list gives no selection.
    steps.tvLabels.clear();
    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 0, steps, cache));
    EXPECT_EQ(steps.calls.front(), "ResetScreen 0 720");
}

// The kiosk runs unattended: a profile that cannot be read puts no box over
// it; its display and stderr say why, and the booth keeps its settings.
TEST_F(ProfileLive, AFileThatIsNoProfileChangesNothingAndIsSaidOnTheKiosk)
{
    // This is well-formed XML with a root element but without the <photobooth_settings> tag the
    // reader looks for.
    const wxString bad = folder.File("bad.xml");
    WriteBytes(bad, "<?xml version=\"1.0\"?>\n<calvexa_mac version=\"1\"></calvexa_mac>\n");
    window.m_numberOfPhotoboothImages = 3;
    // A failed read returns false, runs no live step, and leaves every window field as it was.
    EXPECT_FALSE(LoadProfileLive(bad, window, 2, steps, cache));
    EXPECT_TRUE(steps.calls.empty());
    ASSERT_EQ(steps.notices.size(), 1u);
    EXPECT_EQ(steps.notices[0],
              "Error reading file: " + bad
                  + "\nCan't find <photobooth_settings> tag, file may not be a Calvexa photobooth "
                    "settings file");
    EXPECT_EQ(window.m_numberOfPhotoboothImages, 3);
    EXPECT_EQ(window.m_photoboothImageDir, folder.path + "/old");

    // Every time it is asked for, also when unchanged: a key press that
    // does nothing must still say why.
    EXPECT_FALSE(LoadProfileLive(bad, window, 2, steps, cache));
    // Failures are not cached: the second attempt on the same unchanged file gives a second
    // notice.
    EXPECT_EQ(steps.notices.size(), 2u);

    // A missing path and a folder path each fail with their own suffix after the path.
    EXPECT_FALSE(LoadProfileLive(folder.File("missing.xml"), window, 2, steps, cache));
    EXPECT_EQ(steps.notices.back(), "Error reading file: " + folder.File("missing.xml") + " (not found)");
    EXPECT_FALSE(LoadProfileLive(folder.path, window, 2, steps, cache));
    EXPECT_EQ(steps.notices.back(), "Error reading file: " + folder.path + " (not a regular file)");
}

// Few elements clear every touch area (as a profile is read); a touch-only
// kiosk left without a start area is said, so is an unanswerable
// confirmation.
TEST_F(ProfileLive, AKioskThatGuestsCannotAnswerIsSaid)
{
    // trigger 5 is the touch start, 0 keyboard only, and 1 is used with printing confirmation.
    // action goes into slot 4. notice is a substring expected in the single notice, or null for
    // none.
    struct Row {
        const char* what;
        int trigger;
        int action;
        bool confirm;
        const char* notice;
    };
    const Row rows[] = {
        {"touch start without a start area", 5, TOUCH_NO_ACTION, false, "no touch area starts"},
        {"touch start with a start area", 5, TOUCH_START_PHOTOBOOTH, false, nullptr},
        {"keyboard only", 0, TOUCH_NO_ACTION, false, nullptr},
        {"confirmation without its areas", 1, TOUCH_START_PHOTOBOOTH, true, "no touch area prints"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        profile.m_photoboothUseMouseToTrigger = row.trigger;
        profile.m_photoboothConfirmPrinting = row.confirm;
        // A fresh TouchAreas() per row leaves slot 4 as the only area set, so earlier rows leave
        // nothing behind.
        profile.m_photoboothTouchscreenButtons = TouchAreas();
        profile.m_photoboothTouchscreenButtons[4].m_action = row.action;
        profile.m_photoboothTouchscreenButtons[4].m_rect = wxRect(10, 10, 200, 100);
        ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
        steps.notices.clear();
        ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
        if (row.notice) {
            ASSERT_EQ(steps.notices.size(), 1u);
            EXPECT_TRUE(steps.notices[0].Contains(row.notice)) << steps.notices[0];
        } else {
            EXPECT_TRUE(steps.notices.empty()) << steps.notices[0];
        }
    }
}

// A profile that raises the number of photos needs the countdown screens of
// the new ones: the booth makes the missing ones as it does when it starts
// by itself, and says so; the same number or fewer asks for nothing.
TEST_F(ProfileLive, MorePhotosCheckTheirCountdownScreens)
{
    // before is the window's photo count, profile the count written to the file, and asked whether
    // PrepareScreens should be called.
    struct Row {
        int before;
        int profile;
        bool asked;
    };
    const Row rows[] = {{1, 4, true}, {4, 4, false}, {4, 2, false}, {3, 4, true}};
    // The message is canned, so the test checks that the load passes it on word for word rather
    // than writing its own.
    steps.screensSaid = {"Screen images were missing in " + folder.path + "/party; placeholders have been made: "
                         "4.jpg."};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.before << " to " << row.profile);
        profile.m_numberOfPhotoboothImages = row.profile;
        ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
        window.m_numberOfPhotoboothImages = row.before;
        steps.prepared.clear();
        steps.notices.clear();
        ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
        // The count is applied in every row; only the screen preparation depends on it rising.
        EXPECT_EQ(window.m_numberOfPhotoboothImages, row.profile);
        if (row.asked) {
            // A call is expected only when the count rises, with the profile's folder and the new
            // count, e.g. "…/party 4".
            EXPECT_EQ(steps.prepared, std::vector<wxString>{folder.path + wxString::Format("/party %d", row.profile)});
            ASSERT_EQ(steps.notices.size(), 1u);
            EXPECT_EQ(steps.notices[0], steps.screensSaid[0]);
        } else {
            EXPECT_TRUE(steps.prepared.empty());
            EXPECT_TRUE(steps.notices.empty()) << steps.notices[0];
        }
    }
}

// Values no control could set are held and said once, when the file is
// read; the same unchanged file again is not read again and says nothing.
TEST_F(ProfileLive, HeldValuesAreSaidOnceAndAnUnchangedFileIsNotReadAgain)
{
    // The saved file is edited in place so a height of 5000, which no control could set, reaches
    // the reader.
    const std::string text = ReadBytes(path);
    std::string hostile = text;
    const std::string height = "<photoboothEvfMaxHeight>720</photoboothEvfMaxHeight>";
    ASSERT_NE(hostile.find(height), std::string::npos);
    hostile.replace(hostile.find(height), height.size(),
                    "<photoboothEvfMaxHeight>5000</photoboothEvfMaxHeight>");
    WriteBytes(path, hostile);

    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    // 5000 is held at 1000, and the single notice names the file, the field's label, the read
    // value and the held value.
    EXPECT_EQ(window.m_photoboothEvfMaxHeight, 1000);
    ASSERT_EQ(steps.notices.size(), 1u);
    // Named by its path, as the preferences are.
    EXPECT_EQ(steps.notices[0], "Out of range in " + path + ": Live View height (pixels) 5000 became 1000.");

    // The window is set to 300 so the next load shows whether values are reapplied from the cache.
    window.m_photoboothEvfMaxHeight = 300;
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    // The unchanged file comes from the cache: 1000 is applied again, no new notice is given, and
    // it is parsed once only.
    EXPECT_EQ(window.m_photoboothEvfMaxHeight, 1000) << "applied again from what was read";
    EXPECT_EQ(steps.notices.size(), 1u);
    EXPECT_EQ(cache.FilesRead(), 1);

    WriteBytes(path, text + " ");  // another size: read again
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    // The fresh parse reads the original 720, so no value is held this time.
    EXPECT_EQ(window.m_photoboothEvfMaxHeight, 720);
    EXPECT_EQ(cache.FilesRead(), 2);
}

// A profile whose folder cannot serve the booth would leave the guest a
// black screen: the booth keeps its folder, and its display says why as what
// is there (%s is the test's folder).
TEST_F(ProfileLive, AFolderThatCannotServeTheBoothIsNotTakenAndSaidAsWhatIsThere)
{
    struct Row {
        const char* folder;
        const char* notice;
    };
    const Row rows[] = {
        {"/gone", "The profile's photobooth folder does not exist: %s/gone"},
        {"/afile", "The profile's photobooth folder is a file, not a folder: %s/afile"},
        {"/empty", "The profile's photobooth folder has no ready.jpg: %s/empty"},
        {"/piped", "The profile's ready screen %s/piped/ready.jpg is a named pipe, not a picture file"},
        {"/nested", "The profile's ready screen %s/nested/ready.jpg is a folder, not a picture file"},
        {"/linked",
         "The profile's ready screen %s/linked/ready.jpg is not a regular file (a device, a socket or a link to "
         "nothing)"},
        {"/party", nullptr},
    };
    // "/nested/ready.jpg" is created as a folder, so that row's ready screen exists but is a
    // directory.
    for (const char* name : {"/empty", "/piped", "/nested", "/nested/ready.jpg", "/linked"})
        ASSERT_TRUE(wxFileName::Mkdir(folder.path + name));
    // "/afile" is a plain file standing where the profile expects a folder.
    WriteBytes(folder.path + "/afile", "\xFF\xD8");
    ASSERT_EQ(mkfifo((folder.path + "/piped/ready.jpg").fn_str(), 0600), 0);
    // The relative target nowhere.jpg does not exist, so linked/ready.jpg is a dangling link.
    ASSERT_EQ(symlink("nowhere.jpg", (folder.path + "/linked/ready.jpg").fn_str()), 0);
    // Each row resets the window to folder/old with 4 photos and writes a profile with 2, so the
    // count and the folder can be checked apart.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        profile.m_photoboothImageDir = folder.path + row.folder;
        profile.m_numberOfPhotoboothImages = 2;
        ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
        window.m_photoboothImageDir = folder.path + "/old";
        window.m_numberOfPhotoboothImages = 4;
        steps.notices.clear();
        steps.screens.clear();
        ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
        EXPECT_EQ(window.m_numberOfPhotoboothImages, 2) << "the rest of the profile applies";
        if (row.notice) {
            EXPECT_EQ(window.m_photoboothImageDir, folder.path + "/old");
            ASSERT_EQ(steps.notices.size(), 1u);
            // The notice is the row's text with %s set to the test folder, followed by the
            // sentence naming the folder the booth keeps.
            EXPECT_EQ(steps.notices[0], wxString::Format(row.notice, folder.path) + ". The booth keeps its folder " +
                                            folder.path + "/old.");
            // With the folder refused, the ready screen shown is the old folder's.
            ASSERT_EQ(steps.screens.size(), 1u);
            EXPECT_EQ(steps.screens[0], folder.path + "/old/ready.jpg");
        } else {
            EXPECT_EQ(window.m_photoboothImageDir, folder.path + row.folder);
            EXPECT_TRUE(steps.notices.empty());
        }
    }
}

// The live view, centred from the top at 3:2, stays clear of the areas guests
// tap on the ready screen whatever height the settings ask for.
TEST(LiveViewRoom, HeightKeepsClearOfTheReadyScreensAreas)
{
    // Worked numbers: for a left area 249 wide, (1280 - 2*249)*2/3 = 521. For a right area
    // starting at 1080, (2*1080 - 1280)*2/3 = 586.
    const wxSize display(1280, 1024);
    const TouchArea start{TOUCH_START_PHOTOBOOTH, wxRect(0, 0, 249, 99)};
    const TouchArea colour{TOUCH_SELECT_COLOR, wxRect(0, 100, 299, 99)};
    const TouchArea right{TOUCH_BW_START, wxRect(1080, 0, 200, 100)};
    const TouchArea below{TOUCH_START_PHOTOBOOTH, wxRect(400, 900, 480, 100)};
    const TouchArea confirm{TOUCH_CONFIRM_PRINTING, wxRect(0, 0, 600, 100)};
    const TouchArea flat{TOUCH_START_PHOTOBOOTH, wxRect(0, 0, 600, 0)};
    const TouchArea across{TOUCH_REPRINT, wxRect(600, 300, 100, 50)};
    struct Row {
        const char* what;
        int height;
        int trigger;
        std::vector<TouchArea> areas;
        int shown;
    };
    // An area below the view caps the height at its top (900), and one spanning the middle caps it
    // at its top (300). A full-screen area still leaves 1 pixel. Confirmation areas, zero-height
    // areas and a non-touch trigger leave the height unchanged.
    const Row rows[] = {
        {"no areas", 1000, 5, {}, 1000},
        {"the wizard's start button", 1000, 5, {start}, (1280 - 2 * 249) * 2 / 3},
        {"a low height passes", 400, 5, {start}, 400},
        {"the widest of the left column", 1000, 5, {start, colour}, (1280 - 2 * 299) * 2 / 3},
        {"a button at the right edge", 1000, 5, {right}, (2 * 1080 - 1280) * 2 / 3},
        {"an area below: down to its top", 1000, 5, {below}, 900},
        {"an area across the middle", 1000, 5, {across}, 300},
        {"the confirmation's areas do not count", 1000, 5, {confirm}, 1000},
        {"an area without height", 1000, 5, {flat}, 1000},
        {"areas count only for a touch start", 1000, 1, {start}, 1000},
        {"at least one pixel", 1000, 5, {TouchArea{TOUCH_REPRINT, wxRect(0, 0, 1280, 1024)}}, 1},
        {"an area at the end of the int range", 1000, 5,
         {TouchArea{TOUCH_REPRINT, wxRect(2147483000, 0, 647, 10)}}, 1000},
    };
    for (const Row& row : rows) {
        TouchAreas areas;
        // The rows fill slots from 0 upward; slots past the row's areas keep their
        // default-constructed value.
        for (size_t i = 0; i < row.areas.size(); ++i)
            areas[i] = row.areas[i];
        EXPECT_EQ(LiveViewHeightClearOfAreas(display, row.height, row.trigger, areas), row.shown) << row.what;
    }
}

// A profile's height is shown clear of its own start area.
TEST_F(ProfileLive, AppliedHeightKeepsClearOfTheStartArea)
{
    profile.m_photoboothEvfMaxHeight = 1000;
    profile.m_photoboothUseMouseToTrigger = 5;
    profile.m_photoboothTouchscreenButtons[0] = TouchArea{TOUCH_START_PHOTOBOOTH, wxRect(0, 0, 249, 99)};
    ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps, cache));
    // The screen is reset to the clear height, (1280 - 2*249)*2/3 = 521, while the stored setting
    // keeps the profile's 1000.
    EXPECT_EQ(steps.calls[0], "ResetScreen 0 " + std::to_string((1280 - 2 * 249) * 2 / 3));
    EXPECT_EQ(window.m_photoboothEvfMaxHeight, 1000) << "the setting itself is kept";
}

} // namespace
