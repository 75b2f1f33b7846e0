/*
 * Returns a copy of a body's recorded lens positions, read under the simulator mutex.
 */
#include "sdk/sim/sim_focus.h"

#include "sdk/sim/sim_state.h"

namespace sim {

std::vector<int> LensAtShots(CameraId camera)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    if (simimpl::BodyPtr body = simimpl::FindBody(camera))
        return body->lensAtShots;
    // An unknown id gives an empty list.
    return {};
}

}  // namespace sim
