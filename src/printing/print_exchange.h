// What an exchange with the print server and its asker share
// (PrintServerExchange::State): the exchange's connections, each through a
// relay (print_relay.h), the asker's watch on them, and what the server did
// on them. The exchange's thread makes connections and talks through them;
// the asker's (AskPrintServer) waits on the watch, looks at what the server
// did, and gives up on it.
#pragma once

#include "printing/print_relay.h"
#include "printing/print_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <sys/eventfd.h>
#include <sys/epoll.h>
#include <unistd.h>

typedef union _http_addr_u http_addr_t;

struct PrintServerExchange::State {
    using Clock = std::chrono::steady_clock;

    State()
    {
        watch = ::epoll_create1(EPOLL_CLOEXEC);
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake;
        if (watch < 0 || wake < 0 || ::epoll_ctl(watch, EPOLL_CTL_ADD, wake, &event) != 0) {
            CloseWatch();
        }
    }
    ~State()
    {
        CloseWatch();
        if (asking >= 0)
            ::close(asking);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void CloseWatch()
    {
        if (watch >= 0)
            ::close(watch);
        if (wake >= 0)
            ::close(wake);
        watch = wake = -1;
    }

    // The exchange has ended: its asker waits no longer.
    void Wake()
    {
        if (wake >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
        }
        changed.notify_all();
    }

    std::mutex mutex;
    // Where the asker waits when it has no watch.
    std::condition_variable changed;
    bool done = false;
    Clock::time_point lastAnswer = Clock::now();
    // The start of the step under way: the exchange's start or its last
    // Answered.
    Clock::time_point stepStart = lastAnswer;
    // The server sent a byte of an answer (a piece of a reply, or a whole
    // step Answered) since the exchange began; one that only took the
    // request has not answered. A give-up before any is a silence, whatever
    // ended the wait. Told by the bytes the relay passes on; where there is
    // none, only by what the socket still held when the asker looked.
    bool heard = false;
    // The server's last sign was taking bytes of a request, not sending
    // bytes of an answer: a give-up for time then cut a request it was
    // still taking.
    bool takingLast = false;
    std::atomic<bool> givenUp{false};
    unsigned boundMs = 0;
    // The asker waits here for the exchange's end and for each piece the
    // server sends on one of its connections (edge-triggered, so that a piece
    // is seen as it comes, read or not); -1 when none could be made, and
    // only Answered tells the asker that the server answers.
    int watch = -1;
    int wake = -1;
    // Copies of the exchange's connections' sockets, its own, so that they
    // stay the same sockets while libcups closes or makes connections (with
    // a relay, the only ones: libcups holds its end of the pair): a give-up
    // shuts them and the pairs, which ends libcups's waits at once (a
    // connection whose socket could not be copied ends them by its
    // timeout). Under `mutex`.
    std::vector<int> sockets;
    // For each of `sockets`: the bytes of a request the server had not yet
    // taken when last looked at (-1: not looked at yet), and whether the
    // watch has reported it once (a new connection is reported writable as
    // it is added, which tells nothing of the server).
    std::vector<int> unsent;
    std::vector<char> reported;
    // For each of `sockets` that is local with a relay (`server` its index):
    // the socket at the server's end (0: not known yet, or none), the
    // request's bytes the server had read when last looked at, and when
    // that was. On a local socket what the socket holds falls only as the
    // server reads each whole piece sent, so the server's side is asked
    // for what waits unread there, and each byte it reads is a sign of it.
    struct Local {
        // The socket's own number in the system, and its peer's (0 until
        // the server has accepted the connection: a socket it has not
        // accepted yet has none).
        unsigned own = 0;
        unsigned peer = 0;
        long long read = -1;
        Clock::time_point looked;
    };
    std::vector<Local> locals;
    // A NETLINK_SOCK_DIAG socket to ask with (-1: none yet; -2: none can
    // be made).
    int asking = -1;
    // Once given up: the server had read every byte of every request written
    // on the exchange's connections (nothing more went after).
    bool requestTaken = false;
    // The addresses of the exchange's connections (MakeUnreachable), while
    // libcups holds them. Under `mutex`.
    std::vector<http_addr_t*> addresses;

    // Each connection's relay (PrintRelay). Under `mutex`.
    using Relay = PrintRelay;
    std::vector<Relay> relays;
    // A connection's answer began with bytes that are not HTTP: whatever
    // ended it (a close, libcups giving up on it), it could not be read.
    // Under `mutex`.
    bool notHttp = false;

    // Moves what each side of each relay has for the other, as far as it
    // takes it now: libcups's request on to the server, and the server's
    // answer on to libcups, each byte of it heard.
    void PumpRelays();
    // Bytes the server sent wait on a connection for libcups to take them:
    // the server is not silent, its answer is not taken. Under `mutex`.
    bool AnswerUntaken() const;
    // True when the server read more of a request on socket `index` (a
    // local one with a relay) since last looked at; false too where that
    // cannot be told. Asked at most every kLocalLook, but `atOnce`. Under
    // `mutex`.
    bool ServerReadMore(size_t index, Clock::time_point now, bool atOnce);
    // Every byte libcups wrote on the exchange's connections has been read
    // by the server (on TCP: taken by the server's host). Under `mutex`.
    bool RequestsTakenWhole() const;

    // Waits up to `ms` for a report of the server's on the watch, then takes
    // every sign of it that came meanwhile (the relays pumped, what each
    // socket still holds; `atOnce` asks the system of a local socket now).
    // Called with `lock` held on `mutex`, which it lets go while it waits.
    void Look(std::unique_lock<std::mutex>& lock, long long ms, bool atOnce);
    // The asker stops waiting (under `mutex`): no connection can be made
    // again, the relays pass on what libcups wrote as far as the sockets
    // take it now, whether the server had all of it is kept
    // (`requestTaken`), and every wait on the connections ends now.
    void GiveUp();
};
