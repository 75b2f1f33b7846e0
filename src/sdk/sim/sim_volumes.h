// Test control: a body with two card slots.
#pragma once

#include "sdk/sim/sim.h"

namespace sim {

// Puts a card into the body's second slot (volume index 1), or takes it out.
// The second card counts only while a card is present (SetCardPresent); shots
// and files stay on the first. EdsFormatVolume logs the slot after the
// reference, so InjectFailure("EdsFormatVolume", error, 1, 1) fails the
// second card's format only.
void SetSecondVolume(CameraId camera, bool present);

}  // namespace sim
