/*
 * Adds or removes a simulated body's second card volume under the simulator lock; a camera with no
 * body is ignored.
 */
#include "sdk/sim/sim_volumes.h"

#include "sdk/sim/sim_state.h"

namespace sim {

void SetSecondVolume(CameraId camera, bool present)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    simimpl::BodyPtr body = simimpl::FindBody(camera);
    if (!body)
        return;
    if (!present) {
        body->volume2.reset();
    } else if (!body->volume2) {
        // Only reached when there is no second volume, so a repeated insert keeps the existing
        // one.
        auto volume = std::make_shared<simimpl::Node>();
        volume->name = "SD";
        volume->isFolder = true;
        volume->isVolume = true;
        volume->onCard = true;
        body->volume2 = volume;
    }
}

}  // namespace sim
