/*
 * Keeps three per-body records that decide whether a property's description gives values: a set
 * left undescribed, an all-properties flag, and a set described again. The control functions
 * change them under the simulator mutex, and Describes combines them.
 */
#include "sdk/sim/sim_descriptions.h"

#include "sdk/sim/sim_state.h"

namespace sim {

void LeaveUndescribed(CameraId camera, EdsPropertyID id)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    if (simimpl::BodyPtr body = simimpl::FindBody(camera))
        body->undescribed.insert(id);
}

void LeaveAllUndescribed(CameraId camera)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    if (simimpl::BodyPtr body = simimpl::FindBody(camera))
        body->describesNothing = true;
}

void DescribeAgain(CameraId camera, EdsPropertyID id)
{
    std::lock_guard<std::mutex> lock(simimpl::S().mu);
    if (simimpl::BodyPtr body = simimpl::FindBody(camera)) {
        // Removing and adding together override both a single LeaveUndescribed and the
        // all-properties flag.
        body->undescribed.erase(id);
        body->describedAgain.insert(id);
    }
}

}  // namespace sim

namespace simimpl {

// The undescribed set wins. After LeaveAllUndescribed, DescribeAgain(X) and then
// LeaveUndescribed(X), X is in both sets and is still undescribed.
bool Describes(const Body& b, uint32_t id)
{
    if (b.undescribed.count(id))
        return false;
    return !b.describesNothing || b.describedAgain.count(id);
}

}  // namespace simimpl
