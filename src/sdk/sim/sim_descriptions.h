// Test control: a body that does not describe a setting's values. Its
// EdsGetPropertyDesc for the property then succeeds with no values, as a
// body answers that leaves a list to the program, while the property keeps
// its value and the values a write may take.
#pragma once

#include "sdk/sim/sim.h"

namespace sim {

// From now on EdsGetPropertyDesc of property `id` answers success with no
// values. The descriptions the body changes later (a turn of the dial) stay
// out of its answers; the PropertyDescChanged events still come.
void LeaveUndescribed(CameraId camera, EdsPropertyID id);
// The same for every property of the body.
void LeaveAllUndescribed(CameraId camera);
// The body describes `id` again (and, when every property was left
// undescribed, every other property still does not).
void DescribeAgain(CameraId camera, EdsPropertyID id);

}  // namespace sim
