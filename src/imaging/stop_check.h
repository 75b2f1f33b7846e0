// How a long pixel loop learns that its result is no longer wanted (the
// program is closing, the print job was cancelled): it asks between bands of
// rows, so that it ends within a band's work whatever the picture's size.
#pragma once

#include <functional>

// Answers true once the work is to stop. Called from the working thread (for
// parallel decodes from several at once); it must be cheap and thread-safe.
using StopCheck = std::function<bool()>;

// Thrown by a decode that a StopCheck stopped; nothing is leaked then.
struct WorkStopped
{
};

// Rows a loop handles between two questions: a few milliseconds of work.
constexpr int kStopBandRows = 64;

inline bool StopRequested(const StopCheck* stop)
{
    return stop && *stop && (*stop)();
}
