#include "sdk/sim/sim_focus.h"

#include "sdk/sim/sim_state.h"

namespace sim {

std::vector<int> LensAtShots(CameraId camera)
{
    simimpl::Sim& s = simimpl::S();
    std::lock_guard<std::mutex> lock(s.mu);
    for (const simimpl::BodyPtr& body : s.bodies) {
        if (body->id == camera)
            return body->lensAtShots;
    }
    return {};
}

}  // namespace sim
