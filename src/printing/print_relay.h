// The relay each connection to the print server passes through: libcups
// holds one end of a socket pair in place of its socket, and the asker moves
// what either side sends on to the other as it waits, so that it counts each
// byte of an answer as it comes and sees how much of a request the server has
// taken. With it, what the system (sock_diag) says of a local socket: the
// bytes that still wait unread at the server's end.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>

#include <sys/socket.h>

// What the asker passes between libcups and the server at a time, and how
// much it holds for one side before it takes no more from the other. A
// request goes on to the server in pieces no larger than this, so that what
// a local socket still holds falls piece by piece as the server takes it.
constexpr size_t kRelayPiece = 16 * 1024;
constexpr size_t kRelayHold = 64 * 1024;

// One way through a relay: what one side sent that the other has not taken.
struct RelayWay {
    std::string held;
    // The sending side ended, and that was passed on to the other.
    bool ended = false, endPassed = false;
    // The taking side takes no more: what comes is dropped.
    bool refused = false;
};

// Moves what `from` sends on to `to` through `way`, as far as both take it
// now, `piece` bytes at a time at the most: `got` hears each piece taken
// from `from` (its bytes), `sent` each one `to` took, `refused` that `to`
// takes no more;
// `from`'s end goes on to `to` once all it sent has.
template <typename Got, typename Sent, typename Refused>
inline void MoveOn(int from, int to, size_t piece, RelayWay& way, Got got, Sent sent, Refused refused)
{
    char buffer[kRelayPiece];
    const auto wouldBlock = [] { return errno == EAGAIN || errno == EWOULDBLOCK; };
    for (;;) {
        if (!way.held.empty()) {
            const ssize_t put =
                ::send(to, way.held.data(), std::min(way.held.size(), piece), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (put > 0) {
                way.held.erase(0, static_cast<size_t>(put));
                sent(static_cast<size_t>(put));
                continue;
            }
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0 && wouldBlock())
                break;
            way.refused = true;
            way.held.clear();
            refused();
            continue;
        }
        if (way.ended) {
            if (!way.endPassed) {
                ::shutdown(to, SHUT_WR);
                way.endPassed = true;
            }
            break;
        }
        if (way.held.size() >= kRelayHold)
            break;
        const ssize_t taken = ::recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
        if (taken > 0) {
            got(buffer, static_cast<size_t>(taken));
            if (!way.refused)
                way.held.append(buffer, static_cast<size_t>(taken));
            continue;
        }
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0 && wouldBlock())
            break;
        // Closed, or broken: the other side takes what came, then the end.
        way.ended = true;
    }
}

// One connection's relay. The asker counts every byte of an answer as it
// comes this way, which it could not tell by the socket alone once libcups's
// reader had taken it, nor apart from the server taking a request.
struct PrintRelay {
    size_t server = 0;  // its index in the exchange's sockets
    int client = -1;    // the asker's end of the pair
    // libcups's request on its way to the server, and the server's
    // answer on its way to libcups.
    RelayWay up, down;
    // The request's bytes sent on to the server so far.
    unsigned long long upSent = 0;
    // The first bytes the server sent on the connection, as far as they
    // tell whether its answer is HTTP at all.
    std::string first;
};

// What the system (sock_diag) says of local socket `inode`: the socket at
// its other end (0 where it did not say), and the bytes waiting unread in
// its own receive queue, to the byte (-1 where it did not say). `asking`
// is a NETLINK_SOCK_DIAG socket. False where nothing could be asked.
struct LocalSocketFacts {
    unsigned peer = 0;
    long long unread = -1;
};
bool AskLocalSocket(int asking, unsigned inode, LocalSocketFacts& facts);
