// Test control: a failure that starts only after some calls went through, so
// that a test can break, say, the third piece of a download.
#pragma once

#include "sdk/sim/sim.h"

#include <cstdint>
#include <string>

namespace sim {

// As InjectFailure, but the first `skip` calls that match (name and `arg`)
// still run normally; the `times` calls after them fail with `error`.
void InjectFailureAfter(const std::string& call, EdsError error, int skip, int times = 1,
                        int64_t arg = -1);

// Ends every failure injected for `call` (whatever its argument filter), also
// those given as "always"; other calls' failures stay.
void ClearFailuresOf(const std::string& call);

}  // namespace sim
