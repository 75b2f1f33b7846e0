// Test control: custom functions that a body answers as an array.
#pragma once

#include "sdk/sim/sim.h"

#include <cstdint>
#include <vector>

namespace sim {

// Sets custom function `param` (property 0x9) to an array of 32-bit values,
// typed uint32 with the array's byte size, as the button settings of the
// newer bodies are.
void SetCustomFunctionArray(CameraId camera, int32_t param, const std::vector<uint32_t>& values);

}  // namespace sim
