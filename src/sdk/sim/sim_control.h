// Outside control of the simulated camera: CALVEXA_SIM_CONTROL names a file
// or named pipe of line commands that a simulator thread reads while the SDK
// is initialised, so testers reach the control interface from outside a
// running program. The commands are listed in docs/simulator.md.
#pragma once

#include "sdk/camera_sdk.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace sim {

// One parsed line.
struct ControlCommand {
    enum Kind { None, Fail, Delay, Detach, Attach, CardOut, CardIn, Event, Knob, Clear, Undescribed, Described } kind = None;
    std::string call;      // Fail, Delay, Clear: the SDK call's name (Clear: empty = every call)
    EdsError error = 0;    // Fail
    int times = 1;         // Fail: how many calls, < 0 always
    int64_t arg = -1;      // Fail: first-argument filter, -1 none; Undescribed, Described: the property (-1 all)
    std::chrono::milliseconds delay{0};  // Delay
    std::string name;      // Attach, Detach: product name (Detach: empty = first camera); Knob: its name
    uint32_t event = 0;    // Event: state event id
    uint32_t param = 0;    // Event: its parameter
    std::string value;     // Knob: the new value as written
};

// Parses one line. A blank line or a comment ("#" first) gives kind None and
// true; a line that is not a command gives false and the reason in `error`.
bool ParseControlLine(const std::string& line, ControlCommand& command, std::string& error);

// Carries out a parsed command on the simulator. Returns an empty text, or why
// it could not be done (no camera attached, a knob value out of range...).
std::string RunControlCommand(const ControlCommand& command);

// Starts the reader thread when CALVEXA_SIM_CONTROL is set and no reader runs;
// StopControlReader ends it and waits for it. Neither blocks on the file: a
// pipe without a writer is waited on together with the stop signal. Called
// by EdsInitializeSDK, EdsTerminateSDK and sim::Reset, never with the
// simulator's mutex held.
void StartControlReader();
void StopControlReader();

}  // namespace sim
