// Shots that must end and must be kept: card-only saves on every body, shots
// whose folder cannot take them, and downloads that fail.
#include "shots_fixture.h"

#include <wx/file.h>

#include <algorithm>

namespace {

size_t Count(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

}  // namespace

TEST_F(ShotsWindowTest, CardOnlyShotsEndOnEveryBody)
{
    struct Body {
        const char* product;
        bool cardOnly;  // false: saving to the card only, the body hands the file over as well
    };
    const Body bodies[] = {
        {"Canon EOS 40D", true},  {"Canon EOS 450D", true},        {"Canon EOS 1000D", true},
        {"Canon EOS 30D", true},  {"Canon EOS 5D Mark III", true}, {"Canon EOS 5D", false},
    };
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.product);
        Open(b.product);
        InstallRecorders();
        log.calls.clear();
        frame->m_storeImage = 2;
        frame->m_camera->StoreOnCF(2);
        frame->PublishSnapshot();
        for (int shot = 1; shot <= 3; ++shot) {
            SCOPED_TRACE(shot);
            Click(ID_RELEASE_BUTTON);
            EXPECT_EQ(Status(), "Taking picture...");
            Settle();
            EXPECT_FALSE(frame->m_busy);
            EXPECT_TRUE(frame->IsEnabled());
            EXPECT_TRUE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
            EXPECT_FALSE(sim::UiLocked(body));
            // Each shot ends once: a bracketing run takes one step per shot.
            EXPECT_EQ(Count(log.calls, "TakeNextAutoBracketShot"), static_cast<size_t>(shot));
            if (b.cardOnly) {
                EXPECT_EQ(Status(), "Image stored on memory card");
            }
        }
        EXPECT_EQ(sim::ShotsTaken(body), 3);
        if (b.cardOnly) {
            EXPECT_TRUE(Downloaded().empty());
        }
        EXPECT_TRUE(recorder.messages.empty());
    }
}
