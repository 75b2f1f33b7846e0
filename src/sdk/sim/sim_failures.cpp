/*
 * Adds and removes entries in the simulator's shared failure list, each change made under the
 * simulator mutex and with its counts normalised before storing.
 */
#include "sdk/sim/sim_failures.h"

#include "sdk/sim/sim_state.h"

#include <algorithm>

namespace sim {

void InjectFailureAfter(const std::string& call, EdsError error, int skip, int times, int64_t arg)
{
    // A count of 0 adds no record.
    if (times == 0)
        return;
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    simimpl::Failure failure;
    failure.call = call;
    failure.error = error;
    // Any negative count, e.g. -5, is stored as -1 (always).
    failure.times = times < 0 ? -1 : times;
    failure.arg = arg;
    // A negative skip is stored as 0.
    failure.skip = skip > 0 ? skip : 0;
    simimpl::S().failures.push_back(failure);
}

void ClearFailuresOf(const std::string& call)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    auto& failures = simimpl::S().failures;
    // Removes every record for the call while keeping the order of the others.
    failures.erase(std::remove_if(failures.begin(), failures.end(),
                                  [&call](const simimpl::Failure& failure) { return failure.call == call; }),
                   failures.end());
}

}  // namespace sim
