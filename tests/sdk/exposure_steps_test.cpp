// The exposure lists follow the exposure-level custom function, and a body
// may take another value than the one written (a clamp set by the test).
#include "sdk_fixture.h"

#include "sdk/sim/sim_write_rules.h"

#include <algorithm>

namespace {

class ExposureSteps : public SimTest {
protected:
    std::vector<int32_t> Offered(EdsPropertyID id)
    {
        EdsPropertyDesc desc{};
        EXPECT_EQ(EDS_ERR_OK, EdsGetPropertyDesc(camera_, id, &desc));
        return std::vector<int32_t>(desc.propDesc, desc.propDesc + std::clamp(desc.numElements, 0, 128));
    }
};

// Every offered code lies on the spacing: the low three bits in `steps`.
bool AllOn(const std::vector<int32_t>& codes, std::initializer_list<int> steps)
{
    return !codes.empty() && std::all_of(codes.begin(), codes.end(), [&](int32_t c) {
        return c == 0x0c || std::find(steps.begin(), steps.end(), c & 7) != steps.end();
    });
}

TEST_F(ExposureSteps, CustomFunctionSetsTheSpacingOfTheLists)
{
    struct Row {
        const char* model;
        int32_t param;      // the exposure-level custom function of the body
        uint32_t value;
        std::initializer_list<int> exposure;      // Tv and Av codes end in these
        std::initializer_list<int> compensation;  // exposure compensation
    };
    const Row rows[] = {
        {"Canon EOS 7D", 0x101, 0, {0, 3, 5}, {0, 3, 5}},
        {"Canon EOS 7D", 0x101, 1, {0, 4}, {0, 4}},
        {"Canon EOS 30D", 6, 1, {0, 4}, {0, 4}},
        {"Canon EOS-1D Mark IV", 0x101, 1, {0}, {0, 3, 5}},
        {"Canon EOS-1D Mark IV", 0x101, 2, {0, 4}, {0, 4}},
        {"Canon EOS-1D Mark II", 6, 1, {0}, {0, 3, 5}},
    };
    for (const Row& row : rows) {
        Open(row.model);
        sim::SetPropertyValue(id_, kEdsPropID_AEMode, 3);  // manual: Tv and Av offered
        sim::SetCustomFunction(id_, row.param, row.value);
        const std::string what = std::string(row.model) + " value " + std::to_string(row.value);
        EXPECT_TRUE(AllOn(Offered(kEdsPropID_Tv), row.exposure)) << what;
        EXPECT_TRUE(AllOn(Offered(kEdsPropID_Av), row.exposure)) << what;
        sim::SetPropertyValue(id_, kEdsPropID_AEMode, 2);  // Av: compensation offered
        std::vector<int32_t> comp = Offered(kEdsPropID_ExposureCompensation);
        for (int32_t& c : comp)
            c = static_cast<int8_t>(c & 0xff) & 7;  // the step of a signed code
        EXPECT_TRUE(AllOn(comp, row.compensation)) << what;
        EdsCloseSession(camera_);
        EdsRelease(camera_);
        camera_ = nullptr;
        sim::DetachCamera(id_);
    }
}

TEST_F(ExposureSteps, ValueOffTheNewSpacingMovesToTheNearestOffered)
{
    Open("Canon EOS 7D");
    sim::SetPropertyValue(id_, kEdsPropID_AEMode, 3);
    ASSERT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Tv, 0x73));  // 1/160, a third stop
    sim::SetDeterministic(true);
    sim::SetCustomFunction(id_, 0x101, 1);
    EXPECT_EQ(0x74u, GetU32(kEdsPropID_Tv));  // 1/180, the nearest half stop
    EXPECT_GT(sim::DrainEvents(), 0);          // the lists and the value are announced
}

TEST_F(ExposureSteps, ClampedWriteSucceedsWithTheBodysValue)
{
    Open("Canon EOS 5D Mark III");  // starts in manual
    sim::ClampWrites(id_, kEdsPropID_Tv, 0x10, 0x78);  // nothing faster than 1/250
    EXPECT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Tv, 0x80));
    EXPECT_EQ(0x78u, GetU32(kEdsPropID_Tv));
    EXPECT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Tv, 0x68));  // inside the range: as written
    EXPECT_EQ(0x68u, GetU32(kEdsPropID_Tv));
    sim::ClearWriteClamp(id_, kEdsPropID_Tv);
    EXPECT_EQ(EDS_ERR_OK, SetU32(kEdsPropID_Tv, 0x80));
    EXPECT_EQ(0x80u, GetU32(kEdsPropID_Tv));
}

}  // namespace
