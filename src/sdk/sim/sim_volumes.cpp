#include "sdk/sim/sim_volumes.h"

#include "sdk/sim/sim_state.h"

namespace sim {

void SetSecondVolume(CameraId camera, bool present)
{
    simimpl::Sim& s = simimpl::S();
    std::lock_guard<std::mutex> lock(s.mu);
    for (const simimpl::BodyPtr& body : s.bodies) {
        if (body->id != camera)
            continue;
        if (!present) {
            body->volume2.reset();
        } else if (!body->volume2) {
            auto volume = std::make_shared<simimpl::Node>();
            volume->name = "SD";
            volume->isFolder = true;
            volume->isVolume = true;
            volume->onCard = true;
            body->volume2 = volume;
        }
        return;
    }
}

}  // namespace sim
