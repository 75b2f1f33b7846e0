// Bookkeeping around every SDK call: delays, injected failures, the call log.
#pragma once

#include "sdk/sim/sim_state.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace simimpl {

class CallScope {
public:
    // When the first argument is a reference (or pointer), failure filters
    // and counts look at the argument after it.
    CallScope(const char* name, std::initializer_list<int64_t> args);
    // Sleeps for a configured delay, then answers an injected failure or 0.
    EdsError Begin();
    // Logs the call with its result and returns the result.
    EdsError End(EdsError result);
    void AddArg(int64_t v) { args_.push_back(v); }

private:
    const char* name_;
    std::vector<int64_t> args_;
    bool hasRef_;
};

inline int64_t R(const void* p) { return p ? 1 : 0; }

// The opening and the close every SDK call shares: the bookkeeping, the
// simulator's mutex, then the call's checks in the order given. A check is
// called with the call, answers an error or EDS_ERR_OK and keeps what it looks
// up in the call; the first failure is the answer.
//
//     SdkCall c("EdsOpenSession", {R(ref)});
//     if (EdsError e = c.Open(CameraCheck(ref, false)))
//         return c.End(e);
//     c.body->session = true;
//
// The mutex is held from a successful Open() to End(); a call may let it go
// and take it again through Lock(). End() releases it before logging.
class SdkCall {
public:
    SdkCall(const char* name, std::initializer_list<int64_t> args) : scope_(name, args) {}

    void AddArg(int64_t v) { scope_.AddArg(v); }

    template <typename... Checks>
    EdsError Open(Checks&&... checks)
    {
        if (EdsError e = scope_.Begin())
            return e;
        lock_ = std::unique_lock<std::mutex>(S().mu);
        return Check(std::forward<Checks>(checks)...);
    }

    // Further checks, for a call that looks at its handle before it knows
    // which checks apply; the mutex must be held.
    template <typename... Checks>
    EdsError Check(Checks&&... checks)
    {
        EdsError e = EDS_ERR_OK;
        (void)(((e = checks(*this)) == EDS_ERR_OK) && ...);
        return e;
    }

    std::unique_lock<std::mutex>& Lock() { return lock_; }

    EdsError End(EdsError result)
    {
        if (lock_.owns_lock())
            lock_.unlock();
        return scope_.End(result);
    }

    // What the checks looked up; set once Open() has answered EDS_ERR_OK.
    BodyPtr body;
    NodeObj* node = nullptr;
    StreamObj* stream = nullptr;
    EvfObj* evf = nullptr;
    Prop* prop = nullptr;

private:
    CallScope scope_;
    std::unique_lock<std::mutex> lock_;
};

// Matches the argument a filter or count refers to.
bool FirstArgMatches(const std::vector<int64_t>& args, bool hasRef, int64_t arg);
bool CallHasRef(const std::string& name);

}  // namespace simimpl
