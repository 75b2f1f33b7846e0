/*
 * Writes a list of 32-bit values into one custom-function property of a body under the simulator
 * mutex, replacing its data and type; an unknown camera id changes nothing.
 */
#include "sdk/sim/sim_custom_functions.h"

#include "sdk/sim/sim_state.h"

#include <cstring>

namespace sim {

void SetCustomFunctionArray(CameraId camera, int32_t param, const std::vector<uint32_t>& values)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    simimpl::BodyPtr body = simimpl::FindBody(camera);
    if (!body)
        return;
    // operator[] creates the property with default flags when the body lacks it.
    simimpl::Prop& p = body->props[simimpl::PropKey(kEdsPropID_CFn, param)];
    p.type = kEdsDataType_UInt32;
    // Four bytes per value, copied in host byte order: three values give 12 bytes.
    p.data.assign(values.size() * 4, 0);
    // An empty list leaves zero-length data and skips the copy.
    if (!values.empty())
        std::memcpy(p.data.data(), values.data(), p.data.size());
}

}  // namespace sim
