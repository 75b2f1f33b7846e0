#include "sdk/sim/sim_custom_functions.h"

#include "sdk/sim/sim_state.h"

#include <cstring>

namespace sim {

void SetCustomFunctionArray(CameraId camera, int32_t param, const std::vector<uint32_t>& values)
{
    simimpl::Sim& s = simimpl::S();
    std::lock_guard<std::mutex> lock(s.mu);
    for (const simimpl::BodyPtr& body : s.bodies) {
        if (body->id != camera)
            continue;
        simimpl::Prop& p = body->props[simimpl::PropKey(kEdsPropID_CFn, param)];
        p.type = kEdsDataType_UInt32;
        p.data.assign(values.size() * 4, 0);
        if (!values.empty())
            std::memcpy(p.data.data(), values.data(), p.data.size());
        return;
    }
}

}  // namespace sim
