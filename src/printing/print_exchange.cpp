#include "printing/print_exchange.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// libcups ends some of a connection's waits as a failure once its timeout
// has passed, whatever its timeout callback answers, so a connection's
// timeout is longer than any silence its asker accepts: the asker ends the
// waits itself when it gives up. The timeout still ends the waits of a
// connection libcups makes again on its own after that.
constexpr std::chrono::milliseconds kConnectionTimeoutBeyondBound(1000);
// How often, at the most, the asker asks the system how much of a request
// waits unread at the server's end of a local socket.
constexpr std::chrono::milliseconds kLocalLook(200);

// Where a connection's address is, no connection can be made again: libcups
// connects again on its own (for the next of several requests, as its list
// of printers is, once a give-up has shut the connection), and such a
// connection is outside its asker's watch, so a server that goes on sending
// would hold it, and its thread, for as long as the program lives. The
// address a connection is on (httpGetAddress) is an entry of libcups's list
// of the server's addresses, which it tries from there on when it connects
// again: each is made one that no socket can be made for, so connecting
// again fails at once.
void MakeUnreachable(http_addr_t* address)
{
    auto* entry = reinterpret_cast<http_addrlist_t*>(reinterpret_cast<char*>(address) -
                                                     offsetof(http_addrlist_t, addr));
    for (; entry; entry = entry->next)
        entry->addr.addr.sa_family = AF_UNSPEC;
}

// A connection's wait goes on only while someone waits for its answer.
int KeepWaiting(http_t* /*http*/, void* data)
{
    return static_cast<PrintServerExchange::State*>(data)->givenUp ? 0 : 1;
}


}  // namespace

bool PrintServerExchange::State::AnswerUntaken() const
{
    for (const Relay& relay : relays) {
        if (!relay.down.held.empty())
            return true;
        // Passed on to libcups's end of the pair, not read from it yet.
        int unread = 0;
        if (::ioctl(relay.client, SIOCOUTQ, &unread) == 0 && unread > 0)
            return true;
    }
    for (int socket : sockets) {
        int unread = 0;
        if (::ioctl(socket, FIONREAD, &unread) == 0 && unread > 0)
            return true;
    }
    return false;
}

void PrintServerExchange::State::PumpRelays()
{
    for (Relay& relay : relays) {
        const int server = sockets[relay.server];
        int& held = unsent[relay.server];
        MoveOn(
            relay.client, server, kRelayPiece, relay.up, [](const char*, size_t) {},
            // What the socket holds grew by it: a fall from there is the
            // server taking it.
            [&held, &relay](size_t put) {
                relay.upSent += put;
                if (held >= 0)
                    held += static_cast<int>(put);
            },
            // The server takes no more: libcups's writes fail, as they would
            // on its own socket, while it can still read the reply.
            [&relay] { ::shutdown(relay.client, SHUT_RD); });
        MoveOn(
            server, relay.client, kRelayHold, relay.down,
            [this, &relay](const char* bytes, size_t size) {
                heard = true;
                takingLast = false;
                lastAnswer = Clock::now();
                static const std::string kHttp = "HTTP/";
                if (relay.first.size() < kHttp.size()) {
                    relay.first.append(bytes, std::min(size, kHttp.size() - relay.first.size()));
                    if (relay.first.compare(0, relay.first.size(), kHttp, 0, relay.first.size()) != 0)
                        notHttp = true;
                }
            },
            [](size_t) {}, [] {});
    }
}

bool PrintServerExchange::State::ServerReadMore(size_t index, Clock::time_point now, bool atOnce)
{
    const auto relay = std::find_if(relays.begin(), relays.end(), [index](const Relay& r) { return r.server == index; });
    if (relay == relays.end() || asking == -2)
        return false;
    Local& local = locals[index];
    if (local.looked == Clock::time_point::max() || (!atOnce && now - local.looked < kLocalLook))
        return false;
    local.looked = now;
    if (asking < 0) {
        asking = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (asking < 0) {
            asking = -2;
            return false;
        }
        // The system answers at once; a wait is only a backstop.
        const timeval most{0, 100000};
        ::setsockopt(asking, SOL_SOCKET, SO_RCVTIMEO, &most, sizeof most);
    }
    if (local.own == 0) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        struct stat own{};
        if (::getsockname(sockets[index], reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.ss_family != AF_UNIX || ::fstat(sockets[index], &own) != 0) {
            // Not local: what the socket holds is looked at alone.
            local.looked = Clock::time_point::max();
            return false;
        }
        local.own = static_cast<unsigned>(own.st_ino);
    }
    if (local.peer == 0) {
        // Asked again at the next look until the server has accepted the
        // connection.
        LocalSocketFacts facts;
        if (!AskLocalSocket(asking, local.own, facts) || facts.peer == 0)
            return false;
        local.peer = facts.peer;
    }
    LocalSocketFacts facts;
    if (!AskLocalSocket(asking, local.peer, facts) || facts.unread < 0)
        return false;
    const long long read = static_cast<long long>(relay->upSent) - facts.unread;
    const bool more = local.read >= 0 && read > local.read;
    local.read = read;
    return more;
}

bool PrintServerExchange::State::RequestsTakenWhole() const
{
    for (const Relay& relay : relays) {
        int unread = 0;
        if (!relay.up.held.empty() || ::ioctl(relay.client, SIOCINQ, &unread) != 0 || unread > 0)
            return false;
    }
    // What a socket still holds goes to nothing once the server has read
    // (or, on TCP, its host has taken) all of it.
    for (int socket : sockets) {
        int unsent = 0;
        if (::ioctl(socket, SIOCOUTQ, &unsent) != 0 || unsent > 0)
            return false;
    }
    return true;
}

void PrintServerExchange::State::Look(std::unique_lock<std::mutex>& lock, long long ms, bool atOnce)
{
    lock.unlock();
    epoll_event events[8];
    const int count = ::epoll_wait(watch, events, 8, static_cast<int>(std::min<long long>(ms, INT_MAX)));
    lock.lock();
    for (int i = 0; i < count; ++i) {
        if (events[i].data.fd == wake) {
            uint64_t drained = 0;
            [[maybe_unused]] const ssize_t read = ::read(wake, &drained, sizeof drained);
        } else {
            const auto at = std::find(sockets.begin(), sockets.end(), events[i].data.fd);
            if (at == sockets.end())
                continue;
            char& once = reported[at - sockets.begin()];
            const bool added = !once && (events[i].events & ~static_cast<uint32_t>(EPOLLOUT)) == 0;
            once = 1;
            if (added)
                continue;
            lastAnswer = Clock::now();
            if (events[i].events & EPOLLIN) {
                heard = true;
                takingLast = false;
            }
        }
    }
    PumpRelays();
    // A request the server takes slowly (a page's upload through a slow
    // link) is no silence either: the socket reports itself writable again
    // only once much of its buffer has gone, which at a slow link's pace can
    // take longer than the bound, so what it still holds is looked at as it
    // goes down. On a local socket that falls only as the server reads each
    // whole piece sent: what waits unread at the server's end tells each
    // byte it reads.
    for (size_t i = 0; i < sockets.size(); ++i) {
        int held = 0;
        if (::ioctl(sockets[i], SIOCOUTQ, &held) != 0)
            continue;
        const Clock::time_point looked = Clock::now();
        const bool fell = unsent[i] >= 0 && held < unsent[i];
        unsent[i] = held;
        if (fell || (held > 0 && ServerReadMore(i, looked, atOnce))) {
            lastAnswer = looked;
            takingLast = true;
        }
    }
}

void PrintServerExchange::State::GiveUp()
{
    givenUp = true;
    // No connection can be made again before libcups meets the first
    // failure below, at which it would connect again on its own. libcups
    // writes nothing more from here on; what it wrote goes on to the server
    // as far as its sockets take it now, as it would have from libcups's own
    // sockets, and whether the server had all of it is kept (RequestTaken);
    // whatever waits on the exchange's connections ends now, not when
    // libcups's own timeout would end it.
    for (http_addr_t* address : addresses)
        MakeUnreachable(address);
    for (const Relay& relay : relays)
        ::shutdown(relay.client, SHUT_RD);
    PumpRelays();
    requestTaken = RequestsTakenWhole();
    for (int socket : sockets)
        ::shutdown(socket, SHUT_RDWR);
    for (const Relay& relay : relays)
        ::shutdown(relay.client, SHUT_RDWR);
}

PrintServerExchange::PrintServerExchange(std::shared_ptr<State> state) : m_state(std::move(state)) {}

PrintServerExchange::~PrintServerExchange()
{
    {
        // A give-up from now on leaves the connections' addresses alone:
        // they go with the connections.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->addresses.clear();
    }
    for (http_t* http : m_connections)
        httpClose(http);
    // Under the asker's lock: a give-up never shuts a number that is no
    // longer the exchange's.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    for (int socket : m_state->sockets)
        ::close(socket);
    for (const State::Relay& relay : m_state->relays)
        ::close(relay.client);
    m_state->relays.clear();
    m_state->sockets.clear();
    m_state->unsent.clear();
    m_state->reported.clear();
    m_state->locals.clear();
}

http_t* PrintServerExchange::Connect()
{
    m_lastConnectFailed = false;
    if (GivenUp())
        return nullptr;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(m_state->boundMs), nullptr);
    if (!http) {
        m_lastConnectFailed = true;
        return nullptr;
    }
    const double timeout =
        std::chrono::duration<double>(std::chrono::milliseconds(m_state->boundMs) + kConnectionTimeoutBeyondBound)
            .count();
    httpSetTimeout(http, timeout, &KeepWaiting, m_state.get());
    const int own = httpGetFd(http);
    const int socket = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
    bool givenUp = false;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        givenUp = m_state->givenUp;
        if (!givenUp) {
            if (http_addr_t* address = httpGetAddress(http))
                m_state->addresses.push_back(address);
        }
        if (!givenUp && socket >= 0) {
            m_state->sockets.push_back(socket);
            m_state->unsent.push_back(-1);
            m_state->reported.push_back(0);
            m_state->locals.emplace_back();
            if (m_state->watch >= 0) {
                epoll_event event{};
                event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
                event.data.fd = socket;
                if (::epoll_ctl(m_state->watch, EPOLL_CTL_ADD, socket, &event) == 0)
                    PassThroughAsker(own, m_state->sockets.size() - 1);
            }
        }
    }
    if (givenUp) {
        if (socket >= 0)
            ::close(socket);
        httpClose(http);
        return nullptr;
    }
    m_connections.push_back(http);
    return http;
}

void PrintServerExchange::PassThroughAsker(int own, size_t server)
{
    // libcups's socket number is given its end of a pair in place of the
    // server's socket, as blocking as it was; the server's socket is then
    // only the asker's copy. Without a pair, libcups keeps the socket and
    // the asker watches it alone.
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    const int flags = ::fcntl(own, F_GETFL);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.fd = pair[1];
    if (flags < 0 || ::fcntl(pair[0], F_SETFL, flags & O_NONBLOCK) != 0 ||
        ::epoll_ctl(m_state->watch, EPOLL_CTL_ADD, pair[1], &event) != 0 ||
        ::dup3(pair[0], own, O_CLOEXEC) < 0) {
        ::close(pair[0]);
        ::close(pair[1]);
        return;
    }
    ::close(pair[0]);
    State::Relay relay;
    relay.server = server;
    relay.client = pair[1];
    m_state->relays.push_back(std::move(relay));
}

http_t* PrintServerExchange::Ready(http_t* http)
{
    if (!http)
        return Connect();
    const http_status_t status = httpGetStatus(http);
    if (status == HTTP_STATUS_ERROR || status >= HTTP_STATUS_BAD_REQUEST)
        return Connect();
    return GivenUp() ? nullptr : http;
}

bool PrintServerExchange::GivenUp() const
{
    return m_state->givenUp;
}

bool PrintServerExchange::RequestTaken() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->givenUp && m_state->requestTaken;
}

void PrintServerExchange::Answered()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->lastAnswer = Clock::now();
    m_state->stepStart = m_state->lastAnswer;
    m_state->heard = true;
    m_state->changed.notify_all();
}

bool PrintServerExchange::NotHttp() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->notHttp;
}

bool PrintServerExchange::Closed() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    for (int socket : m_state->sockets) {
        char byte = 0;
        const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
    }
    return false;
}

PrintServerFailure PrintServerExchange::Failure() const
{
    PrintServerFailure failure;
    const ipp_status_t status = cupsLastError();
    const char* said = cupsLastErrorString();
    if (m_lastConnectFailed) {
        failure.fault = PrintServerFault::NotReached;
    } else if (NotHttp()) {
        failure.fault = PrintServerFault::NotRead;
    } else if (Closed()) {
        failure.fault = PrintServerFault::Closed;
    } else if (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_INTERNAL || !said || !*said) {
        // libcups's own words for what it could not read or write.
        failure.fault = PrintServerFault::NotRead;
    } else {
        failure.fault = PrintServerFault::Said;
        failure.said = said;
    }
    return failure;
}
