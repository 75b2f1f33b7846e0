// Model recognition and the capability sets.
#include "camera/camera.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Walks kCameraModelFlags and tests each member pointer, collecting the name of every flag set on
// the camera. A test can then compare all flags at once rather than one at a time.
std::set<std::string> FlagsSet(const CCamera& camera)
{
    std::set<std::string> set;
    for (const CameraModelFlag& f : kCameraModelFlags) {
        if (camera.*f.flag)
            set.insert(f.name);
    }
    return set;
}

// A product name and the exact set of flags it must raise; an empty set means no flag at all.
struct ModelCase {
    const char* productName;
    std::set<std::string> flags;
};

TEST(CameraModel, ProductNamesSetExactlyTheirFlags)
{
    // Regional names give the same flag as their model: REBEL T3, Kiss X50 and 1100D all give
    // m_is1100D. Leading spaces and lower case still match the 40D. A name from another maker, or
    // an empty one, sets nothing.
    const ModelCase cases[] = {
        {"Canon EOS REBEL T3", {"m_is1100D"}},
        {"Canon EOS REBEL T3i", {"m_is600D"}},
        {"Canon EOS Kiss X7", {"m_is100D"}},
        {"Canon EOS Kiss X7i", {"m_is700D"}},
        {"Canon EOS Kiss X50", {"m_is1100D"}},
        {"Canon EOS 1100D", {"m_is1100D"}},
        {"Canon EOS 1000D", {"m_is1000D"}},
        {"Canon EOS DIGITAL REBEL XSi", {"m_is450D"}},
        {"Canon EOS DIGITAL REBEL XS", {"m_is1000D"}},
        {"Canon EOS Kiss F", {"m_is1000D"}},
        {"Canon EOS 400D DIGITAL", {"m_is400D"}},
        {"Canon EOS DIGITAL REBEL XTi", {"m_is400D"}},
        {"Canon EOS DIGITAL REBEL XT", {"m_is350D"}},
        {"Canon EOS 300D DIGITAL", {"m_is300D"}},
        {"Canon EOS 5D Mark III", {"m_is5DMarkIII"}},
        {"Canon EOS 5D Mark II", {"m_is5DMarkII"}},
        {"Canon EOS 5D", {"m_is5D"}},
        {"Canon EOS 50D", {"m_is50D"}},
        {"Canon EOS 6D", {"m_is6D"}},
        {"Canon EOS 7D", {"m_is7D"}},
        {"Canon EOS-1D Mark II N", {"m_is1DMarkIIN"}},
        {"Canon EOS-1D Mark II", {"m_is1DMarkII"}},
        {"Canon EOS-1Ds", {"m_is1Ds"}},
        {"Canon EOS-1Ds Mark III", {"m_is1DsMarkIII"}},
        {"Canon EOS-1D X", {"m_is1DX"}},
        {"  canon eos 40d", {"m_is40D"}},
        {"Nikon D800", {}},
        {"", {}},
    };
    for (const ModelCase& c : cases) {
        // Only name matching runs here, so a camera built with a null argument is enough.
        CCamera camera(nullptr);
        camera.SetModelFlags(c.productName);
        EXPECT_EQ(FlagsSet(camera), c.flags) << "product name \"" << c.productName << "\"";
    }
}

TEST(CameraModel, MatchingNameDropsMakerAndLeadingSpace)
{
    // The maker is dropped and the rest upper-cased. Leading spaces go but trailing ones stay, as
    // "EOS 7D " shows.
    EXPECT_EQ(CCamera::MatchingName("Canon EOS 5D Mark III"), "EOS 5D MARK III");
    EXPECT_EQ(CCamera::MatchingName("  canon EOS 7D "), "EOS 7D ");
}

TEST(CameraModel, UnknownNameIsAnOlderBodyWithoutCapabilities)
{
    CCamera camera(nullptr);
    // A known name comes first, then an unknown one, so the second call must clear the 7D flag
    // rather than merely add none. With no flag set, every capability query answers false.
    camera.SetModelFlags("Canon EOS 7D");
    camera.SetModelFlags("Nikon D800");
    EXPECT_TRUE(FlagsSet(camera).empty());
    EXPECT_FALSE(camera.m_isNewGeneration);
    EXPECT_FALSE(camera.EvfSupported());
    EXPECT_FALSE(camera.PressShutterSupported());
    EXPECT_FALSE(camera.MLUSettable());
}

// Each body alone: which named sets it belongs to.
TEST(CameraModel, CapabilitySetsPerBody)
{
    const std::set<std::string> evf = {
        "m_is1DX",  "m_is1DC",  "m_is1DMarkIV", "m_is1DMarkIII", "m_is1DsMarkIII", "m_is5DMarkII",
        "m_is5DMarkIII", "m_is40D", "m_is50D", "m_is60D", "m_is70D", "m_is6D", "m_is7D", "m_is450D",
        "m_is500D", "m_is550D", "m_is1000D", "m_is600D", "m_is650D", "m_is1100D", "m_is700D", "m_is100D"};
    const std::set<std::string> press = {
        "m_is1DX", "m_is1DC", "m_is1DMarkIV", "m_is550D", "m_is500D", "m_is50D", "m_is60D", "m_is70D",
        "m_is6D", "m_is7D", "m_is5DMarkII", "m_is5DMarkIII", "m_is600D", "m_is650D", "m_is1100D",
        "m_is700D", "m_is100D"};
    // Mirror lock-up is settable on every live-view body except the 450D, 500D and 1100D.
    std::set<std::string> mlu = evf;
    mlu.erase("m_is450D");
    mlu.erase("m_is500D");
    mlu.erase("m_is1100D");
    // The sizes catch a name mistyped in or dropped from a list. Such a slip would otherwise only
    // change which expectations run.
    ASSERT_EQ(evf.size(), 22u);
    ASSERT_EQ(press.size(), 17u);
    ASSERT_EQ(mlu.size(), 19u);

    // Each flag is set alone on a fresh camera, so a capability that needed two flags together
    // would show up as a mismatch.
    for (const CameraModelFlag& f : kCameraModelFlags) {
        CCamera camera(nullptr);
        camera.*f.flag = true;
        EXPECT_EQ(camera.EvfSupported(), evf.count(f.name) == 1) << f.name;
        EXPECT_EQ(camera.PressShutterSupported(), press.count(f.name) == 1) << f.name;
        EXPECT_EQ(camera.MLUSettable(), mlu.count(f.name) == 1) << f.name;
    }
}

TEST(CameraModel, NewerGenerationBodies)
{
    // Only these flags mark an older body. Any other single flag, such as the 30D's or the 400D's,
    // must count as newer generation.
    const std::set<std::string> older = {"m_is5D",  "m_is20D",      "m_is10D",       "m_is300D",
                                         "m_is350D", "m_is1D",      "m_is1DMarkII",  "m_is1DMarkIIN",
                                         "m_is1Ds", "m_is1DsMarkII"};
    const char* names[] = {"Canon EOS 5D",  "Canon EOS 20D", "Canon EOS 30D",     "Canon EOS 400D DIGITAL",
                           "Canon EOS 70D", "Canon EOS-1D",  "Canon EOS-1D Mark IV", "Canon EOS 100D",
                           "Canon EOS-1Ds Mark II"};
    for (const char* name : names) {
        CCamera camera(nullptr);
        camera.SetModelFlags(name);
        const std::set<std::string> flags = FlagsSet(camera);
        // Each name must raise exactly one flag, so the generation check tests that flag alone.
        ASSERT_EQ(flags.size(), 1u) << name;
        EXPECT_EQ(camera.m_isNewGeneration, older.count(*flags.begin()) == 0) << name;
    }
}

TEST(CameraModel, ModelTestsOfTheUserInterface)
{
    struct Row {
        const char* name;
        bool expDial;
        bool expSetting;
        bool audio;
    };
    const Row rows[] = {
        {"Canon EOS-1Ds Mark II", false, true, false},
        {"Canon EOS-1D X", false, true, true},
        {"Canon EOS 5D Mark III", true, true, true},
        {"Canon EOS 40D", true, true, false},
        {"Canon EOS 60D", false, false, false},
        {"Canon EOS 650D", true, true, true},
    };
    for (const Row& row : rows) {
        CCamera camera(nullptr);
        // Both the product name field and the model flags are filled before the three
        // user-interface queries are asked.
        camera.m_productName = row.name;
        camera.SetModelFlags(row.name);
        EXPECT_EQ(camera.HasExpModeDialAndSupportsRemoteSetting(), row.expDial) << row.name;
        EXPECT_EQ(camera.SupportsExpModeSetting(), row.expSetting) << row.name;
        EXPECT_EQ(camera.VideoAudioLevelsSupported(), row.audio) << row.name;
    }
}

TEST(CameraSelection, ChosenIndex)
{
    const std::vector<CameraChoiceEntry> entries = {{"Canon EOS 7D", 1}, {"Canon EOS 40D", 2}};
    // With OK, the selected row gives that entry's second value, 1 or 2. Cancel, an empty list or
    // a selection of -1 all give -1.
    EXPECT_EQ(ChosenCameraIndex(entries, wxID_OK, 0), 1);
    EXPECT_EQ(ChosenCameraIndex(entries, wxID_OK, 1), 2);
    EXPECT_EQ(ChosenCameraIndex(entries, wxID_CANCEL, 1), -1);
    EXPECT_EQ(ChosenCameraIndex(entries, wxID_CANCEL, 0), -1);
    EXPECT_EQ(ChosenCameraIndex({}, wxID_CANCEL, -1), -1);
    EXPECT_EQ(ChosenCameraIndex({}, wxID_OK, -1), -1);
    EXPECT_EQ(ChosenCameraIndex(entries, wxID_OK, -1), -1);
}

}  // namespace
