/*
 * Stores per-property write limits on a simulated body, keyed by property id, and applies them to
 * written values. Setting limits again for an id replaces the earlier pair, and unknown cameras
 * are ignored.
 */
#include "sdk/sim/sim_write_rules.h"

#include "sdk/sim/sim_state.h"

namespace sim {

void ClampWrites(CameraId camera, EdsPropertyID id, int32_t lowest, int32_t highest)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    if (simimpl::BodyPtr body = simimpl::FindBody(camera))
        body->writeClamps[id] = {lowest, highest};
}

void ClearWriteClamp(CameraId camera, EdsPropertyID id)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    if (simimpl::BodyPtr body = simimpl::FindBody(camera))
        body->writeClamps.erase(id);
}

}  // namespace sim

namespace simimpl {

uint32_t ClampedWrite(const Body& b, uint32_t id, uint32_t v)
{
    auto it = b.writeClamps.find(id);
    if (it == b.writeClamps.end())
        return v;
    // Bounds are compared as signed values: a written 0xFFFFFFFF is -1 here, so with limits 0 to
    // 10 it becomes 0, not 10.
    int32_t value = static_cast<int32_t>(v);
    if (value < it->second.first)
        value = it->second.first;
    else if (value > it->second.second)
        value = it->second.second;
    return static_cast<uint32_t>(value);
}

}  // namespace simimpl
