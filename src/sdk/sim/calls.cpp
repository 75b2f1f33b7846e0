/*
 * Runs the bookkeeping that every simulated SDK call goes through. Begin sleeps for any delay set
 * for the call's name, then uses up the first injected failure that matches. End appends the call,
 * its arguments and its result to the log when recording is on. Both work on the shared Sim state
 * under its mutex; the delay is read under the lock but slept outside it, so other calls are not
 * held up.
 */
#include "sdk/sim/calls.h"

#include <set>
#include <thread>

namespace simimpl {

// Calls whose argument list does not start with a reference or pointer.
bool CallHasRef(const std::string& name)
{
    static const std::set<std::string> noRef = {"EdsInitializeSDK", "EdsTerminateSDK",
                                                "EdsGetCameraList", "EdsCreateMemoryStream"};
    return !noRef.count(name);
}

bool FirstArgMatches(const std::vector<int64_t>& args, bool hasRef, int64_t arg)
{
    if (arg < 0)
        return true;
    // With a leading reference, the filter looks at args[1]; e.g. args {1, 7} match a filter arg
    // of 7, and a negative filter arg matches any call.
    size_t i = hasRef ? 1 : 0;
    return i < args.size() && args[i] == arg;
}

CallScope::CallScope(const char* name, std::initializer_list<int64_t> args)
    : name_(name), args_(args), hasRef_(CallHasRef(name))
{
}

EdsError CallScope::Begin()
{
    Sim& s = S();
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard<std::mutex> lk(s.mu);
        auto it = s.delays.find(name_);
        if (it != s.delays.end())
            delay = it->second;
    }
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    std::lock_guard<std::mutex> lk(s.mu);
    for (auto it = s.failures.begin(); it != s.failures.end(); ++it) {
        if (it->call != name_ || it->times == 0 || !FirstArgMatches(args_, hasRef_, it->arg))
            continue;
        // A failure with skip 2 lets the next two matching calls through before it fires.
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        EdsError e = it->error;
        // A negative times never counts down, so that failure fires on every match; a positive
        // count is erased when it reaches zero.
        if (it->times > 0 && --it->times == 0)
            s.failures.erase(it);
        return e;
    }
    return EDS_ERR_OK;
}

EdsError CallScope::End(EdsError result)
{
    Sim& s = S();
    std::lock_guard<std::mutex> lk(s.mu);
    if (!s.recordCalls)
        return result;
    sim::CallRecord r;
    r.call = name_;
    r.args = std::move(args_);
    r.result = result;
    // The log is for tests; a long run of the program keeps only the recent part.
    if (s.log.size() >= 200000)
        s.log.erase(s.log.begin(), s.log.begin() + 100000);
    s.log.push_back(std::move(r));
    return result;
}

}  // namespace simimpl
