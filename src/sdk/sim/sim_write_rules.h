// Test control: a body that takes another value than the one written, as a
// body does that holds a setting within a limit (the flash sync speed, say).
#pragma once

#include "sdk/sim/sim.h"

#include <cstdint>

namespace sim {

// From now on a 4-byte write of property `id` below `lowest` is taken as
// `lowest`, above `highest` as `highest` (values compared as signed 32-bit),
// before the body checks it against the allowed values. The write succeeds
// and the PropertyChanged event follows as usual; the body then holds the
// clamped value.
void ClampWrites(CameraId camera, EdsPropertyID id, int32_t lowest, int32_t highest);
// Writes of `id` are taken as written again.
void ClearWriteClamp(CameraId camera, EdsPropertyID id);

}  // namespace sim
