// Applying a profile slot while the photobooth runs: the slot's folder tags,
// the guard, the shutter-speed choice, and the live steps taken after a load,
// recorded by a fake full-screen window.
#include "photobooth_settings/profile_apply.h"

#include "app/settings.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth_settings/profile_bindings.h"
#include "profile_test_util.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

TEST(ProfileSlot, FolderTagsExpandAsStored)
{
    struct Row {
        const char* slot;
        const char* dir;
        const char* path;
    };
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
    for (const Row& r : rows)
        EXPECT_EQ(ExpandProfileSlot(r.slot, r.dir), r.path) << r.slot << " with " << r.dir;
}

TEST(ProfileSlot, LoadOnlyWhenIdleInPhotoboothMode)
{
    EXPECT_TRUE(ProfileLoadAllowed(false, -1, true));
    EXPECT_FALSE(ProfileLoadAllowed(true, -1, true));
    EXPECT_FALSE(ProfileLoadAllowed(false, 0, true));
    EXPECT_FALSE(ProfileLoadAllowed(false, 3, true));
    EXPECT_FALSE(ProfileLoadAllowed(false, -1, false));
}

TEST(ProfileSlot, ShutterEntryAfterALoad)
{
    struct Row {
        bool flash;
        int savedTv;
        int count;
        const char* first;
        int entry;
    };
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
    std::vector<wxString> tvLabels{"bulb", "30\"", "1/60"};
    bool liveViewBody = false;
    std::vector<std::string> calls;
    std::vector<wxString> screens;
    std::vector<wxString> reports;

    int TvEntryCount() override { return static_cast<int>(tvLabels.size()); }
    wxString TvEntryLabel(int index) override { return tvLabels[static_cast<size_t>(index)]; }
    void SelectTv(int index) override { calls.push_back("SelectTv " + std::to_string(index)); }
    void ResetScreen(bool mirror, int height) override
    {
        calls.push_back("ResetScreen " + std::to_string(mirror) + " " + std::to_string(height));
    }
    bool CameraHasLiveView() override { return liveViewBody; }
    void EvfOn() override { calls.push_back("EvfOn"); }
    void EvfOff() override { calls.push_back("EvfOff"); }
    void ShowScreen(const wxString& path) override
    {
        calls.push_back("ShowScreen");
        screens.push_back(path);
    }
    void Report(const wxString& message) override { reports.push_back(message); }
    void Notice(const wxString& message) override { notices.push_back(message); }
    std::vector<wxString> notices;
};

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
        ASSERT_TRUE(WritePhotoboothProfile(profile, path, &error)) << error;
        window.m_photoboothImageDir = folder.path + "/old";
        for (const char* name : {"/party", "/old"}) {
            ASSERT_TRUE(wxFileName::Mkdir(folder.path + name));
            WriteBytes(folder.path + name + "/ready.jpg", "\xFF\xD8");
        }
    }

    TempFolder folder;
    PhotoboothSettings profile;
    wxString path;
    CalvexaSettings window;
    RecordingSteps steps;
};

TEST_F(ProfileLive, SameProfileTwiceShowsTheNewReadyScreenBothTimes)
{
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps));
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps));
    const std::vector<std::string> once = {"ResetScreen 0 720", "EvfOff", "ShowScreen"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(steps.calls, twice);
    ASSERT_EQ(steps.screens.size(), 2u);
    EXPECT_EQ(steps.screens[0], folder.path + "/party/ready.jpg");
    EXPECT_EQ(steps.screens[1], steps.screens[0]);
    EXPECT_EQ(window.m_photoboothImageDir, folder.path + "/party");
    EXPECT_TRUE(steps.reports.empty());
}

TEST_F(ProfileLive, LiveViewFollowsTheProfileAndTheBody)
{
    steps.liveViewBody = true;
    ASSERT_TRUE(LoadProfileLive(path, window, -1, steps));
    EXPECT_EQ(steps.calls[1], "EvfOn");
}

TEST_F(ProfileLive, ShutterSpeedRestoredOrBulbForExternalFlash)
{
    ASSERT_TRUE(LoadProfileLive(path, window, 2, steps));
    EXPECT_EQ(steps.calls.front(), "SelectTv 2");

    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 7, steps));  // stale index
    EXPECT_EQ(steps.calls.front(), "ResetScreen 0 720");

    profile.m_photoboothExternalFlashMode = true;
    ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 2, steps));
    EXPECT_EQ(steps.calls.front(), "SelectTv 0");

    steps.tvLabels = {"30\"", "bulb"};  // "bulb" only counts as entry 0
    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 1, steps));
    EXPECT_EQ(steps.calls.front(), "ResetScreen 0 720");

    steps.tvLabels.clear();
    steps.calls.clear();
    ASSERT_TRUE(LoadProfileLive(path, window, 0, steps));
    EXPECT_EQ(steps.calls.front(), "ResetScreen 0 720");
}

TEST_F(ProfileLive, AFileThatIsNoProfileChangesNothingAndIsReported)
{
    const wxString bad = folder.File("bad.xml");
    WriteBytes(bad, "<?xml version=\"1.0\"?>\n<calvexa_mac version=\"1\"></calvexa_mac>\n");
    window.m_numberOfPhotoboothImages = 3;
    EXPECT_FALSE(LoadProfileLive(bad, window, 2, steps));
    EXPECT_TRUE(steps.calls.empty());
    ASSERT_EQ(steps.reports.size(), 1u);
    EXPECT_EQ(steps.reports[0],
              "Error reading file: " + bad
                  + "\nCan't find <photobooth_settings> tag, file may not be a Calvexa photobooth "
                    "settings file");
    EXPECT_EQ(window.m_numberOfPhotoboothImages, 3);
    EXPECT_EQ(window.m_photoboothImageDir, folder.path + "/old");

    EXPECT_FALSE(LoadProfileLive(folder.File("missing.xml"), window, 2, steps));
    EXPECT_EQ(steps.reports.back(), "Error reading file: " + folder.File("missing.xml") + " (not found)");
}

// A profile whose folder is missing or has no ready screen would leave the
// guest a black screen: the booth keeps its folder and its display says why.
TEST_F(ProfileLive, AFolderThatCannotServeTheBoothIsNotTaken)
{
    struct Row {
        const char* what;
        const char* folder;
        bool ready;
        const char* notice;
    };
    const Row rows[] = {
        {"missing folder", "/gone", false, "does not exist"},
        {"no ready screen", "/empty", false, "has no ready.jpg"},
        {"complete folder", "/party", true, nullptr},
    };
    ASSERT_TRUE(wxFileName::Mkdir(folder.path + "/empty"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        profile.m_photoboothImageDir = folder.path + row.folder;
        profile.m_numberOfPhotoboothImages = 2;
        ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
        window.m_photoboothImageDir = folder.path + "/old";
        window.m_numberOfPhotoboothImages = 4;
        steps.notices.clear();
        steps.screens.clear();
        ASSERT_TRUE(LoadProfileLive(path, window, -1, steps));
        EXPECT_EQ(window.m_numberOfPhotoboothImages, 2) << "the rest of the profile applies";
        if (row.notice) {
            EXPECT_EQ(window.m_photoboothImageDir, folder.path + "/old");
            ASSERT_EQ(steps.notices.size(), 1u);
            EXPECT_NE(steps.notices[0].Find(row.notice), wxNOT_FOUND) << steps.notices[0];
            EXPECT_NE(steps.notices[0].Find(folder.path + row.folder), wxNOT_FOUND) << steps.notices[0];
            ASSERT_EQ(steps.screens.size(), 1u);
            EXPECT_EQ(steps.screens[0], folder.path + "/old/ready.jpg");
        } else {
            EXPECT_EQ(window.m_photoboothImageDir, folder.path + row.folder);
            EXPECT_TRUE(steps.notices.empty());
        }
    }
}

} // namespace
