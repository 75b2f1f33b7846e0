// Test control: where the lens stood when each shot was taken, so a focus
// series can be checked against its releases.
#pragma once

#include "sdk/sim/sim.h"

#include <vector>

namespace sim {

// The lens position (0 near .. 1000 far, moved by DriveLensEvf: 1, 5 or 25
// per step of size 1, 2 or 3) at each exposure of the body, oldest first;
// empty for an unknown body.
std::vector<int> LensAtShots(CameraId camera);

}  // namespace sim
