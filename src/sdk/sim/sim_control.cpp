// The CALVEXA_SIM_CONTROL reader: the line parser, the commands and the
// thread that reads the file or named pipe.
#include "sdk/sim/sim_control.h"

#include "sdk/sim/sim.h"
#include "sdk/sim/sim_descriptions.h"
#include "sdk/sim/sim_failures.h"
#include "sdk/sim/sim_state.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// Maps the names that an "event" line may use to state event ids. The parser compares each row
// exactly, so names are case-sensitive, and a word that matches no row must be a number instead.
const struct {
    const char* name;
    uint32_t id;
} kStateEvents[] = {
    {"Shutdown", kEdsStateEvent_Shutdown},
    {"JobStatusChanged", kEdsStateEvent_JobStatusChanged},
    {"WillSoonShutDown", kEdsStateEvent_WillSoonShutDown},
    {"ShutDownTimerUpdate", kEdsStateEvent_ShutDownTimerUpdate},
    {"CaptureError", kEdsStateEvent_CaptureError},
    {"InternalError", kEdsStateEvent_InternalError},
    {"AfResult", kEdsStateEvent_AfResult},
    {"BulbExposureTime", kEdsStateEvent_BulbExposureTime},
};

// Splits on any whitespace, a trailing "\r" included, so a line ending in CRLF gives the same
// words as one ending in LF.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The text after the first `skip` words, trimmed.
std::string RestAfter(const std::string& line, size_t skip)
{
    // Each pass skips a run of blanks and then a word. Example: "attach  My Cam \r" with skip 1
    // ends with `at` at 6, the first blank after "attach".
    size_t at = 0;
    for (size_t i = 0; i < skip; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
    }
    // When there are fewer words than `skip`, `at` is already npos and is turned into line.size(),
    // which gives an empty result. Otherwise this finds the first letter of the rest, e.g. index 8
    // ('M') in the example above.
    at = line.find_first_not_of(" \t", at == std::string::npos ? line.size() : at);
    if (at == std::string::npos)
        return std::string();
    // Trims trailing blanks, CR and LF but keeps inner spacing: the example gives "My Cam" (8 to
    // 13) with its single inner space.
    const size_t end = line.find_last_not_of(" \t\r\n");
    return line.substr(at, end - at + 1);
}

// A whole number in decimal or with 0x in hex, within [low, high].
bool Number(const std::string& text, int64_t low, int64_t high, int64_t& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    // With base 0, strtoll also reads a leading 0 as octal, so "010" gives 8. The checks after it
    // reject overflow, text with no digits, anything left over after the number, and values
    // outside the range.
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool IsCallName(const std::string& word)
{
    // Needs "Eds" plus at least one more character, all letters or digits: "EdsDownload" passes,
    // while "Eds" and "Eds_X" fail. The name is not checked against a list of real calls.
    if (word.size() < 4 || word.compare(0, 3, "Eds") != 0)
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Each knob with the inclusive range that a "knob" line's number must fall in. The shotsFolder
// row's 0..0 is never used, because that knob takes text.
struct KnobRow {
    const char* name;
    int64_t low, high;
};
const KnobRow kKnobs[] = {
    {"shotWidth", 16, 20000},          {"shotHeight", 16, 20000},     {"thumbnailBytes", 0, 1 << 24},
    {"evfWidth", 16, 8000},            {"evfHeight", 16, 8000},       {"shotDelay", 0, 600000},
    {"bulbTick", 1, 600000},           {"movieBytes", 0, int64_t(1) << 40},
    {"burstInterval", 1, 600000},      {"shotsFolder", 0, 0},         {"jpegFirst", 0, 1},
};

// Linear search by exact name; null tells the parser to report "no such knob".
const KnobRow* FindKnob(const std::string& name)
{
    for (const KnobRow& row : kKnobs)
        if (name == row.name)
            return &row;
    return nullptr;
}

// Stores the reason and returns false, so each parse branch can reject a line in one statement.
bool Fail(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

}  // namespace

bool ParseControlLine(const std::string& line, ControlCommand& command, std::string& error)
{
    // Resets every field to its defaults (times 1, arg -1, kind None), so nothing from an earlier
    // parse into the same object remains.
    command = ControlCommand();
    error.clear();
    const std::vector<std::string> w = Words(line);
    // Only the first word is tested for '#', so "#fail ..." is a comment but "fail # ..." is
    // parsed as a command.
    if (w.empty() || w[0][0] == '#')
        return true;
    const std::string& verb = w[0];
    int64_t n = 0;

    if (verb == "fail") {
        // fail <call> <times|always> <error> [argument]
        if (w.size() < 4 || w.size() > 5)
            return Fail(error, "expected: fail <call> <times|always> <error> [argument]");
        if (!IsCallName(w[1]))
            return Fail(error, "not an SDK call: " + w[1]);
        command.call = w[1];
        // "always" is stored as -1. A count must be 1 or more, since 0 is rejected as "not a
        // count".
        if (w[2] == "always")
            command.times = -1;
        else if (Number(w[2], 1, std::numeric_limits<int>::max(), n))
            command.times = static_cast<int>(n);
        else
            return Fail(error, "not a count: " + w[2]);
        // An error code of 0 is refused, so an injected failure always carries a nonzero code.
        if (!Number(w[3], 1, 0xFFFFFFFFll, n))
            return Fail(error, "not an error code: " + w[3]);
        command.error = static_cast<EdsError>(n);
        if (w.size() == 5) {
            // Without a fifth word, `arg` keeps its reset value of -1, meaning no filter on the
            // first argument.
            if (!Number(w[4], 0, 0xFFFFFFFFll, n))
                return Fail(error, "not an argument: " + w[4]);
            command.arg = n;
        }
        command.kind = ControlCommand::Fail;
        return true;
    }
    if (verb == "clear") {
        // clear [<call>]: ends the failures injected for that call, or all
        if (w.size() > 2)
            return Fail(error, "expected: clear [<call>]");
        if (w.size() == 2) {
            if (!IsCallName(w[1]))
                return Fail(error, "not an SDK call: " + w[1]);
            command.call = w[1];
        }
        command.kind = ControlCommand::Clear;
        return true;
    }
    if (verb == "delay") {
        // delay <call> <milliseconds>; 0 ends the delay
        if (w.size() != 3)
            return Fail(error, "expected: delay <call> <milliseconds>");
        if (!IsCallName(w[1]))
            return Fail(error, "not an SDK call: " + w[1]);
        if (!Number(w[2], 0, 3600000, n))
            return Fail(error, "not a delay in milliseconds (0 to 3600000): " + w[2]);
        command.kind = ControlCommand::Delay;
        command.call = w[1];
        command.delay = std::chrono::milliseconds(n);
        return true;
    }
    // Any text after "detach" is the product name. An empty rest leaves the name empty, which
    // makes RunControlCommand pick the first body.
    if (verb == "detach") {
        command.kind = ControlCommand::Detach;
        command.name = RestAfter(line, 1);
        return true;
    }
    if (verb == "attach") {
        command.name = RestAfter(line, 1);
        if (command.name.empty())
            return Fail(error, "expected: attach <product name>");
        command.kind = ControlCommand::Attach;
        return true;
    }
    if (verb == "card") {
        if (w.size() == 2 && (w[1] == "out" || w[1] == "in")) {
            command.kind = w[1] == "out" ? ControlCommand::CardOut : ControlCommand::CardIn;
            return true;
        }
        return Fail(error, "expected: card out | card in");
    }
    if (verb == "event") {
        // event <name|number> [parameter]
        if (w.size() < 2 || w.size() > 3)
            return Fail(error, "expected: event <state event> [parameter]");
        // The loop does not stop at a match; the names are distinct, so at most one row sets the
        // id.
        bool known = false;
        for (const auto& e : kStateEvents) {
            if (w[1] == e.name) {
                command.event = e.id;
                known = true;
            }
        }
        if (!known) {
            // A numeric event must lie between kEdsStateEvent_Shutdown and 0x3FF. "event AfResult
            // 2" instead takes the id from the table and sets the parameter to 2.
            if (!Number(w[1], kEdsStateEvent_Shutdown, 0x3FF, n))
                return Fail(error, "not a state event: " + w[1]);
            command.event = static_cast<uint32_t>(n);
        }
        if (w.size() == 3) {
            if (!Number(w[2], 0, 0xFFFFFFFFll, n))
                return Fail(error, "not a parameter: " + w[2]);
            command.param = static_cast<uint32_t>(n);
        }
        command.kind = ControlCommand::Event;
        return true;
    }
    if (verb == "undescribed" || verb == "described") {
        // undescribed <property|all>, described <property>
        const bool leave = verb == "undescribed";
        if (w.size() != 2)
            return Fail(error, leave ? "expected: undescribed <property|all>" : "expected: described <property>");
        // Only "undescribed" accepts "all" (-1); "described all" fails as "not a property".
        if (leave && w[1] == "all")
            command.arg = -1;
        else if (Number(w[1], 0, 0xFFFFFFFFll, n))
            command.arg = n;
        else
            return Fail(error, "not a property: " + w[1]);
        command.kind = leave ? ControlCommand::Undescribed : ControlCommand::Described;
        return true;
    }
    if (verb == "knob") {
        // knob <name> <value>; shotsFolder takes the rest of the line
        if (w.size() < 2)
            return Fail(error, "expected: knob <name> <value>");
        const KnobRow* knob = FindKnob(w[1]);
        if (!knob)
            return Fail(error, "no such knob: " + w[1]);
        command.name = knob->name;
        // shotsFolder takes the rest of the line after the knob name, so a folder with spaces
        // stays whole and an empty rest is accepted as an empty folder.
        if (command.name == "shotsFolder") {
            command.value = RestAfter(line, 2);
        } else {
            // The number is checked here, but its text is kept as written: "knob evfWidth 0x10"
            // stores "0x10", which RunControlCommand reads back as 16 with the same base-0 rule.
            if (w.size() != 3 || !Number(w[2], knob->low, knob->high, n))
                return Fail(error, "expected a number from " + std::to_string(knob->low) + " to " +
                                       std::to_string(knob->high) + " for " + command.name);
            command.value = w[2];
        }
        command.kind = ControlCommand::Knob;
        return true;
    }
    return Fail(error, "unknown command: " + verb);
}

namespace {

// The camera a command acts on: the first attached with this product name,
// or the first attached at all when name is empty; 0 when none.
CameraId TargetCamera(const std::string& name)
{
    using namespace simimpl;
    std::lock_guard<std::mutex> lk(S().mu);
    for (const BodyPtr& b : S().bodies)
        if (name.empty() || b->name == name)
            return b->id;
    return 0;
}

}  // namespace

std::string RunControlCommand(const ControlCommand& command)
{
    // The first group of cases needs no camera and returns at once. The rest break out of the
    // switch and act on a camera found below.
    switch (command.kind) {
    case ControlCommand::None:
        return std::string();
    case ControlCommand::Fail:
        InjectFailure(command.call, command.error, command.times, command.arg);
        return std::string();
    case ControlCommand::Delay:
        SetDelay(command.call, command.delay);
        return std::string();
    case ControlCommand::Clear:
        if (command.call.empty())
            ClearFailures();
        else
            ClearFailuresOf(command.call);
        return std::string();
    case ControlCommand::Attach:
        AttachCamera(command.name);
        return std::string();
    case ControlCommand::Knob: {
        // Reads the whole knob set, changes the one named field and writes the set back, so the
        // other knobs keep their values.
        Knobs knobs = GetKnobs();
        const std::string& k = command.name;
        if (k == "shotsFolder") {
            knobs.shotsFolder = command.value;
        } else {
            // The text already passed the range check in ParseControlLine. The cast to int cannot
            // overflow for the int knobs, whose highest bound is 1 << 24, while movieBytes (up to
            // 2^40) uses the full 64-bit value.
            const int64_t v = std::strtoll(command.value.c_str(), nullptr, 0);
            const int i = static_cast<int>(v);
            const std::chrono::milliseconds ms(v);
            if (k == "shotWidth") knobs.shotWidth = i;
            else if (k == "shotHeight") knobs.shotHeight = i;
            else if (k == "thumbnailBytes") knobs.thumbnailBytes = i;
            else if (k == "evfWidth") knobs.evfWidth = i;
            else if (k == "evfHeight") knobs.evfHeight = i;
            else if (k == "shotDelay") knobs.shotDelay = ms;
            else if (k == "bulbTick") knobs.bulbTick = ms;
            else if (k == "burstInterval") knobs.burstInterval = ms;
            else if (k == "movieBytes") knobs.movieBytes = static_cast<uint64_t>(v);
            else if (k == "jpegFirst") knobs.jpegFirst = v != 0;
        }
        SetKnobs(knobs);
        return std::string();
    }
    case ControlCommand::Detach:
    case ControlCommand::CardOut:
    case ControlCommand::CardIn:
    case ControlCommand::Event:
    case ControlCommand::Undescribed:
    case ControlCommand::Described:
        break;
    }
    // Only Detach looks a camera up by name. Every other camera command takes the first body, so
    // its name is empty and the message reads "no camera attached".
    const CameraId camera = TargetCamera(command.kind == ControlCommand::Detach ? command.name : std::string());
    if (camera == 0)
        return command.name.empty() ? "no camera attached" : "no camera attached named " + command.name;
    if (command.kind == ControlCommand::Detach)
        DetachCamera(camera);
    else if (command.kind == ControlCommand::Event)
        PostStateEvent(camera, static_cast<EdsStateEvent>(command.event), command.param);
    else if (command.kind == ControlCommand::Undescribed && command.arg < 0)
        LeaveAllUndescribed(camera);
    else if (command.kind == ControlCommand::Undescribed)
        LeaveUndescribed(camera, static_cast<EdsPropertyID>(command.arg));
    else if (command.kind == ControlCommand::Described)
        DescribeAgain(camera, static_cast<EdsPropertyID>(command.arg));
    else
        SetCardPresent(camera, command.kind == ControlCommand::CardIn);
    return std::string();
}

namespace {

// The reader thread with its stop signal: a pipe whose read end the thread
// polls beside the control file, so stopping never waits on the file.
class ControlReader {
public:
    // Stops and joins the thread when the static reader is destroyed at exit.
    ~ControlReader() { Stop(); }

    // Serialised with Stop by m_mu. A second Start while the thread runs, or an unset or empty
    // variable, does nothing.
    void Start()
    {
        std::lock_guard<std::mutex> lk(m_mu);
        const char* path = std::getenv("CALVEXA_SIM_CONTROL");
        // The variable is read on every Start, so a new value takes effect at the next restart.
        if (m_thread.joinable() || !path || !*path)
            return;
        // Both ends are non-blocking, so Stopping's read returns at once when no byte is waiting.
        // CLOEXEC keeps them out of child processes.
        if (pipe2(m_stop, O_CLOEXEC | O_NONBLOCK) != 0) {
            std::fprintf(stderr, "CALVEXA_SIM_CONTROL: cannot start the reader\n");
            return;
        }
        // The offset survives a restart only for the same path. A stop and start on an unchanged
        // file therefore resumes after the lines already run instead of replaying them.
        if (path != m_path) {
            m_path = path;
            m_offset = 0;
        }
        m_thread = std::thread([this] { Run(); });
    }

    void Stop()
    {
        std::lock_guard<std::mutex> lk(m_mu);
        if (!m_thread.joinable())
            return;
        const char byte = 1;
        // A single byte is enough to wake poll. The write is retried only when a signal interrupts
        // it.
        while (write(m_stop[1], &byte, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
        close(m_stop[0]);
        close(m_stop[1]);
        // Marks the pipe as closed; the next Start makes a new pair.
        m_stop[0] = m_stop[1] = -1;
    }

private:
    // Consumes the waiting stop byte; true only when a byte was actually read.
    bool Stopping() const
    {
        char byte = 0;
        return read(m_stop[0], &byte, 1) == 1;
    }

    // Waits up to `ms` (-1: without end) for the file or the stop signal;
    // false when the reader is to stop.
    bool Wait(int fd, int ms)
    {
        // The stop pipe is always slot 0. With fd -1 only that slot is polled, so a plain-file
        // wait becomes a sleep that a stop can cut short.
        pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {fd, POLLIN, 0}};
        const int n = poll(fds, fd >= 0 ? 2 : 1, ms);
        if (n < 0 && errno != EINTR)
            return false;
        // A poll interrupted by a signal leaves revents at 0 and counts as "keep going". A
        // readable stop pipe ends the reader only when its byte is really read.
        return !(fds[0].revents & POLLIN) || !Stopping();
    }

    void Run()
    {
        // Waits for the file to appear; a pipe is opened for reading and
        // writing so that it never reports an end while no writer has it open.
        int fd = -1;
        bool fifo = false;
        // Retries every 200 ms until stat and open both succeed, giving up only when stopped.
        while (fd < 0) {
            struct stat st;
            if (stat(m_path.c_str(), &st) == 0) {
                fifo = S_ISFIFO(st.st_mode);
                fd = open(m_path.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
            }
            if (fd < 0 && !Wait(-1, 200))
                return;
        }
        // A plain file resumes at the saved offset; if the seek fails, reading starts again from
        // 0.
        if (!fifo && lseek(fd, static_cast<off_t>(m_offset), SEEK_SET) < 0)
            m_offset = 0;

        std::string pending;
        char buffer[4096];
        for (;;) {
            // Non-blocking: an empty pipe gives -1 (EAGAIN) and a plain file at its end gives 0.
            // Both fall through to Wait, and so does any other read error.
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                if (!fifo)
                    m_offset += static_cast<uint64_t>(n);
                pending.append(buffer, static_cast<size_t>(n));
                size_t end;
                // Runs each complete line without its '\n'. A partial line stays in `pending`
                // until the rest arrives.
                while ((end = pending.find('\n')) != std::string::npos) {
                    Handle(pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // A pipe waits for the next line; a plain file is looked at again
            // for lines appended to it.
            if (!Wait(fifo ? fd : -1, fifo ? -1 : 100))
                break;
        }
        close(fd);
    }

    // Both parse errors and run errors go to stderr with the line, so one bad line never stops the
    // reader.
    static void Handle(const std::string& line)
    {
        ControlCommand command;
        std::string error;
        if (!ParseControlLine(line, command, error)) {
            std::fprintf(stderr, "CALVEXA_SIM_CONTROL: ignored \"%s\": %s\n", line.c_str(), error.c_str());
            return;
        }
        error = RunControlCommand(command);
        if (!error.empty())
            std::fprintf(stderr, "CALVEXA_SIM_CONTROL: ignored \"%s\": %s\n", line.c_str(), error.c_str());
    }

    // m_mu guards Start and Stop. m_stop[0] is read by the thread and m_stop[1] is written by
    // Stop.
    std::mutex m_mu;
    std::thread m_thread;
    int m_stop[2] = {-1, -1};
    std::string m_path;
    uint64_t m_offset = 0;  // where a plain file's next line starts, kept across restarts
};

ControlReader& Reader()
{
    // The simulator is made first, so that it outlives the reader at exit.
    simimpl::S();
    // A function-local static, built on first use after S(), so it is destroyed before the
    // simulator.
    static ControlReader reader;
    return reader;
}

}  // namespace

// Both entry points act on the single reader that Reader() returns.
void StartControlReader()
{
    Reader().Start();
}

void StopControlReader()
{
    Reader().Stop();
}

}  // namespace sim
