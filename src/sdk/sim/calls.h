// Bookkeeping around every SDK call: delays, injected failures, the call log.
#pragma once

#include "sdk/sim/sim_state.h"

#include <initializer_list>
#include <string>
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

// Matches the argument a filter or count refers to.
bool FirstArgMatches(const std::vector<int64_t>& args, bool hasRef, int64_t arg);
bool CallHasRef(const std::string& name);

}  // namespace simimpl
