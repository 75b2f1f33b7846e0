#include "app/print_server.h"

#include <cups/cups.h>
#include <wx/intl.h>
#include <wx/thread.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/sockios.h>
#include <linux/unix_diag.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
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
// How often the asker looks at `cancelled` while it waits.
constexpr std::chrono::milliseconds kCancelPoll(50);
// How often it looks at how much of a request the server has taken.
constexpr std::chrono::milliseconds kUploadLook(250);
// How often, at the most, it asks the system how much of a request waits
// unread at the server's end of a local socket.
constexpr std::chrono::milliseconds kLocalLook(200);
// What the asker passes between libcups and the server at a time, and how
// much it holds for one side before it takes no more from the other. A
// request goes on to the server in pieces no larger than this, so that what
// a local socket still holds falls piece by piece as the server takes it.
constexpr size_t kRelayPiece = 16 * 1024;
constexpr size_t kRelayHold = 64 * 1024;
// A server that goes on sending a reply without ever finishing it would hold
// its asker for good: an exchange ends within its cap in all
// (PrintServerWaits::capMs), however its reply is cut. The GUI thread, which
// answers no event while it waits, also gives one step of it (from its start
// or its last Answered) no more than this many bounds.
constexpr unsigned kGuiThreadStepBounds = 5;

std::atomic<unsigned> g_windowMs{PrintServerWaits().windowMs};
std::atomic<unsigned> g_workerMs{PrintServerWaits().workerMs};
std::atomic<unsigned> g_capMs{PrintServerWaits().capMs};

// Said since the server last answered a question in time: the silence, and
// a page it cost.
std::atomic<bool> g_silenceSaid{false};
std::atomic<bool> g_pageLossSaid{false};

// -1: by thread; else a PrintServerWait.
thread_local int t_waitFor = -1;
thread_local const std::atomic<bool>* t_cancelled = nullptr;
// This thread's PrintServerDeadline: none by default; and the time it gave
// the whole question, to say when a reply did not finish within it.
thread_local Clock::time_point t_deadline = Clock::time_point::max();
thread_local unsigned t_deadlineGivenMs = 0;
// The server sent a byte of an answer to an exchange of that question.
thread_local bool t_questionHeard = false;
// What ended this thread's last question.
thread_local PrintServerUnanswered t_lastUnanswered;

// The exchanges under way, those left alone included. Never freed: one left
// alone may end while the process ends.
struct Running {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

Running& TheRunning()
{
    static Running* running = new Running;
    return *running;
}

void Count(int change)
{
    Running& running = TheRunning();
    std::lock_guard<std::mutex> lock(running.mutex);
    running.count += change;
    running.changed.notify_all();
}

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
void MoveOn(int from, int to, size_t piece, RelayWay& way, Got got, Sent sent, Refused refused)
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

// What the system (sock_diag) says of local socket `inode`: the socket at
// its other end (0 where it did not say), and the bytes waiting unread in
// its own receive queue, to the byte (-1 where it did not say). `asking`
// is a NETLINK_SOCK_DIAG socket. False where nothing could be asked.
struct LocalSocketFacts {
    unsigned peer = 0;
    long long unread = -1;
};
bool AskLocalSocket(int asking, unsigned inode, LocalSocketFacts& facts)
{
    alignas(nlmsghdr) char answer[1024];
    // An answer a wait gave up on is not taken for this question's.
    while (::recv(asking, answer, sizeof answer, MSG_DONTWAIT) > 0) {
    }
    static std::atomic<unsigned> questions{0};
    const unsigned question = ++questions;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.header.nlmsg_seq = question;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = ~0u;
    ask.request.udiag_ino = inode;
    ask.request.udiag_show = UDIAG_SHOW_PEER | UDIAG_SHOW_RQLEN;
    // No cookie: the socket is known by its number alone.
    ask.request.udiag_cookie[0] = ask.request.udiag_cookie[1] = ~0u;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(asking, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
        static_cast<ssize_t>(sizeof ask))
        return false;
    const ssize_t got = ::recv(asking, answer, sizeof answer, 0);
    if (got <= 0)
        return false;
    bool told = false;
    size_t left = static_cast<size_t>(got);
    for (auto* header = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(header, left);
         header = NLMSG_NEXT(header, left)) {
        if (header->nlmsg_seq != question || header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
            header->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)))
            continue;
        const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
        if (message->udiag_ino != inode)
            continue;
        told = true;
        auto attributesLeft = static_cast<unsigned>(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
        for (auto* attribute = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(message) + 1);
             RTA_OK(attribute, attributesLeft); attribute = RTA_NEXT(attribute, attributesLeft)) {
            if (attribute->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(attribute) >= sizeof(std::uint32_t))
                facts.peer = *static_cast<const std::uint32_t*>(RTA_DATA(attribute));
            else if (attribute->rta_type == UNIX_DIAG_RQLEN && RTA_PAYLOAD(attribute) >= sizeof(unix_diag_rqlen))
                facts.unread = static_cast<const unix_diag_rqlen*>(RTA_DATA(attribute))->udiag_rqueue;
        }
    }
    return told;
}

}  // namespace

struct PrintServerExchange::State {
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

    // Each connection's bytes pass through the asker: libcups holds one end
    // of a socket pair in place of its socket, and the asker moves what
    // either side sends on to the other as it waits. So it counts every byte
    // of an answer as it comes, which it could not tell by the socket alone
    // once libcups's reader had taken it, nor apart from the server taking
    // a request. Under `mutex`.
    struct Relay {
        size_t server = 0;  // its index in `sockets`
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
};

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

namespace {

// A connection's wait goes on only while someone waits for its answer.
int KeepWaiting(http_t* /*http*/, void* data)
{
    return static_cast<PrintServerExchange::State*>(data)->givenUp ? 0 : 1;
}

}  // namespace

PrintServerWaits CurrentPrintServerWaits()
{
    PrintServerWaits waits;
    waits.windowMs = g_windowMs;
    waits.workerMs = g_workerMs;
    waits.capMs = g_capMs;
    return waits;
}

void SetPrintServerWaits(const PrintServerWaits& waits)
{
    g_windowMs = waits.windowMs;
    g_workerMs = waits.workerMs;
    g_capMs = waits.capMs;
}

unsigned PrintServerWaitMs(PrintServerWait wait)
{
    return wait == PrintServerWait::Window ? g_windowMs : g_workerMs;
}

PrintServerWait DefaultPrintServerWait()
{
    if (t_waitFor >= 0)
        return static_cast<PrintServerWait>(t_waitFor);
    return wxThread::IsMain() ? PrintServerWait::Window : PrintServerWait::Worker;
}

PrintServerAsking::PrintServerAsking(PrintServerWait wait, const std::atomic<bool>* cancelled)
    : m_waitBefore(t_waitFor), m_cancelledBefore(t_cancelled)
{
    t_waitFor = static_cast<int>(wait);
    t_cancelled = cancelled;
}

PrintServerAsking::~PrintServerAsking()
{
    t_waitFor = m_waitBefore;
    t_cancelled = m_cancelledBefore;
}

PrintServerDeadline::PrintServerDeadline(std::chrono::steady_clock::time_point until)
    : m_before(t_deadline), m_givenBefore(t_deadlineGivenMs), m_heardBefore(t_questionHeard)
{
    if (until < t_deadline) {
        // A question of its own: what this thread asked before it (another
        // question it waited behind) is not what ends it.
        t_deadline = until;
        t_deadlineGivenMs = PrintServerWaitMs(PrintServerWait::Window);
        t_questionHeard = false;
        t_lastUnanswered = PrintServerUnanswered();
    }
}

PrintServerDeadline::~PrintServerDeadline()
{
    t_deadline = m_before;
    t_deadlineGivenMs = m_givenBefore;
    // What an inner question heard, the outer one heard too.
    t_questionHeard = m_heardBefore || t_questionHeard;
}

std::chrono::steady_clock::time_point PrintServerDeadline::WindowBoundFromNow()
{
    return Clock::now() + std::chrono::milliseconds(PrintServerWaitMs(PrintServerWait::Window));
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

bool AskPrintServer(PrintServerWait wait, std::function<void(PrintServerExchange&)> exchange,
                    const std::atomic<bool>* cancelled)
{
    if (!cancelled)
        cancelled = t_cancelled;
    const auto bound = std::chrono::milliseconds(PrintServerWaitMs(wait));
    // Past its asker's deadline, a question is not asked: the question it
    // is part of did not finish in its time (or the server said nothing to
    // it), unless an exchange of it was left unanswered, which says what
    // happened.
    const Clock::time_point deadlineOfAll = t_deadline;
    if (Clock::now() >= deadlineOfAll) {
        if (t_lastUnanswered.why == PrintServerGiveUp::None)
            t_lastUnanswered = {t_questionHeard ? PrintServerGiveUp::Unfinished : PrintServerGiveUp::Silence,
                                t_deadlineGivenMs};
        return false;
    }
    auto state = std::make_shared<PrintServerExchange::State>();
    state->boundMs = PrintServerWaitMs(wait);
    const unsigned capMs = g_capMs;
    const Clock::time_point capAt = Clock::now() + std::chrono::milliseconds(capMs);
    Count(+1);
    try {
        std::thread([state, work = std::move(exchange)]() mutable {
            {
                PrintServerExchange asked(state);
                work(asked);
                // What it holds goes here, on its own thread, whoever waits.
                work = nullptr;
            }
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->done = true;
                state->Wake();
            }
            Count(-1);
        }).detach();
    } catch (const std::system_error&) {
        Count(-1);
        t_lastUnanswered = {PrintServerGiveUp::Silence, PrintServerWaitMs(wait)};
        return false;
    }
    // The GUI thread's step; elsewhere only the cap.
    const auto stepMost = wxThread::IsMain() ? kGuiThreadStepBounds * bound : std::chrono::milliseconds(capMs);
    PrintServerUnanswered unanswered;
    std::unique_lock<std::mutex> lock(state->mutex);
    // When the asker last looked at what the server did: its reports, the
    // relays, what each socket still holds.
    Clock::time_point lookedAt = Clock::now();
    // Waits up to `ms` for a report of the server's, then takes every sign
    // of it that came meanwhile. Under the lock, which it lets go while it
    // waits.
    const auto look = [&](long long ms, bool now) {
        lock.unlock();
        epoll_event events[8];
        const int count = ::epoll_wait(state->watch, events, 8, static_cast<int>(std::min<long long>(ms, INT_MAX)));
        lock.lock();
        for (int i = 0; i < count; ++i) {
            if (events[i].data.fd == state->wake) {
                uint64_t drained = 0;
                [[maybe_unused]] const ssize_t read = ::read(state->wake, &drained, sizeof drained);
            } else {
                const auto at = std::find(state->sockets.begin(), state->sockets.end(), events[i].data.fd);
                if (at == state->sockets.end())
                    continue;
                char& reported = state->reported[at - state->sockets.begin()];
                const bool added = !reported && (events[i].events & ~static_cast<uint32_t>(EPOLLOUT)) == 0;
                reported = 1;
                if (added)
                    continue;
                state->lastAnswer = Clock::now();
                if (events[i].events & EPOLLIN)
                    state->heard = true;
            }
        }
        state->PumpRelays();
        // A request the server takes slowly (a page's upload through a slow
        // link) is no silence either: the socket reports itself writable
        // again only once much of its buffer has gone, which at a slow link's
        // pace can take longer than the bound, so what it still holds is
        // looked at as it goes down. On a local socket that falls only as the
        // server reads each whole piece sent: what waits unread at the
        // server's end tells each byte it reads.
        for (size_t i = 0; i < state->sockets.size(); ++i) {
            int unsent = 0;
            if (::ioctl(state->sockets[i], SIOCOUTQ, &unsent) != 0)
                continue;
            const Clock::time_point looked = Clock::now();
            const bool fell = state->unsent[i] >= 0 && unsent < state->unsent[i];
            state->unsent[i] = unsent;
            if (fell || (unsent > 0 && state->ServerReadMore(i, looked, now)))
                state->lastAnswer = looked;
        }
        lookedAt = Clock::now();
    };
    while (!state->done) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point deadline =
            std::min({state->lastAnswer + bound, state->stepStart + stepMost, capAt, deadlineOfAll});
        if (cancelled && *cancelled) {
            unanswered.why = PrintServerGiveUp::Cancelled;
            break;
        }
        // An asker that wakes late (a busy machine) takes what the server did
        // meanwhile before it decides that it did nothing.
        if (now >= deadline && lookedAt < deadline && state->watch >= 0) {
            look(0, true);
            continue;
        }
        if (now >= deadline) {
            // Said by what ended it first, however late the asker woke. A
            // bound without a byte is a silence, whatever the step's time.
            // The whole question's time: said with the time it was given, as
            // a reply that did not finish once the server sent a byte of an
            // answer to the question, else as a silence. The step's time:
            // a reply still coming, or a request taken and never answered.
            // The cap: the server went on, taking the request or sending its
            // reply, and the exchange did not finish within it.
            const Clock::time_point silentAt = state->lastAnswer + bound;
            const Clock::time_point stepAt = state->stepStart + stepMost;
            // A server whose answer waits untaken has not fallen silent: its
            // answer did not finish in the time the step has had.
            if (silentAt <= deadlineOfAll && silentAt <= stepAt && silentAt <= capAt && state->AnswerUntaken())
                unanswered = {PrintServerGiveUp::Unfinished,
                              static_cast<unsigned>(
                                  std::chrono::duration_cast<std::chrono::milliseconds>(now - state->stepStart).count())};
            else if (silentAt <= deadlineOfAll && silentAt <= stepAt && silentAt <= capAt)
                unanswered = {PrintServerGiveUp::Silence, PrintServerWaitMs(wait)};
            else if (capAt < deadlineOfAll && capAt <= stepAt)
                unanswered = {PrintServerGiveUp::Unfinished, capMs};
            else if (deadlineOfAll <= stepAt)
                unanswered = {state->heard || t_questionHeard ? PrintServerGiveUp::Unfinished
                                                              : PrintServerGiveUp::Silence,
                              t_deadlineGivenMs};
            else if (!state->heard)
                unanswered = {PrintServerGiveUp::Silence, PrintServerWaitMs(wait)};
            else
                unanswered = {PrintServerGiveUp::Unfinished,
                              static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(stepMost).count())};
            break;
        }
        // Also while no connection is watched yet: one made meanwhile is
        // looked at within kUploadLook, whether or not its first report
        // woke the wait.
        const Clock::time_point until = std::min(cancelled ? std::min(deadline, now + kCancelPoll) : deadline,
                                                 now + kUploadLook);
        if (state->watch < 0) {
            state->changed.wait_until(lock, until);
            continue;
        }
        look(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1, false);
    }
    if (state->heard)
        t_questionHeard = true;
    if (state->done) {
        g_silenceSaid = false;
        g_pageLossSaid = false;
        t_lastUnanswered = PrintServerUnanswered();
        return true;
    }
    t_lastUnanswered = unanswered;
    state->givenUp = true;
    // No connection can be made again before libcups meets the first
    // failure below, at which it would connect again on its own. libcups
    // writes nothing more from here on; what it wrote goes on to the server
    // as far as its sockets take it now, as it would have from libcups's own
    // sockets, and whether the server had all of it is kept (RequestTaken);
    // whatever waits on the exchange's connections ends now, not when
    // libcups's own timeout would end it.
    for (http_addr_t* address : state->addresses)
        MakeUnreachable(address);
    for (const PrintServerExchange::State::Relay& relay : state->relays)
        ::shutdown(relay.client, SHUT_RD);
    state->PumpRelays();
    state->requestTaken = state->RequestsTakenWhole();
    for (int socket : state->sockets)
        ::shutdown(socket, SHUT_RDWR);
    for (const PrintServerExchange::State::Relay& relay : state->relays)
        ::shutdown(relay.client, SHUT_RDWR);
    return false;
}

wxString PrintServerFailureText(const PrintServerFailure& failure)
{
    switch (failure.fault) {
    case PrintServerFault::None:
        break;
    case PrintServerFault::NotReached:
        return _("the print server could not be reached");
    case PrintServerFault::Closed:
        return _("the print server closed the connection");
    case PrintServerFault::NotRead:
        return _("the print server's answer could not be read");
    case PrintServerFault::Said: {
        // Its words end in a full stop or none; the sentence they go into
        // has its own.
        std::string said = failure.said;
        while (!said.empty() && (said.back() == '.' || std::isspace(static_cast<unsigned char>(said.back()))))
            said.pop_back();
        if (said.empty())
            return _("the print server's answer could not be read");
        return wxString::Format(_("the print server said \"%s\""), wxString::FromUTF8(said));
    }
    }
    return wxString();
}

wxString PrintServerFailureSentence(const PrintServerFailure& failure)
{
    wxString text = PrintServerFailureText(failure);
    if (!text.empty())
        text[0] = wxToupper(text[0]);
    return text;
}

wxString PrintServerNotToldText(bool answered, const PrintServerFailure& failure, PrintServerWait wait)
{
    return answered ? PrintServerFailureSentence(failure) : PrintServerSilentText(wait);
}

bool FirstToSayPrintServerSilent()
{
    return !g_silenceSaid.exchange(true);
}

bool FirstPageLostToPrintServerSilence()
{
    return !g_pageLossSaid.exchange(true);
}

PrintServerUnanswered LastPrintServerUnanswered()
{
    return t_lastUnanswered;
}

wxString PrintServerSilentText(PrintServerWait wait)
{
    return PrintServerUnansweredText(t_lastUnanswered, wait);
}

wxString PrintServerUnansweredText(const PrintServerUnanswered& unanswered, PrintServerWait wait)
{
    switch (unanswered.why) {
    case PrintServerGiveUp::Silence:
        return PrintServerSilentTextAfter(unanswered.ms);
    case PrintServerGiveUp::Unfinished:
        return wxString::Format(_("The print server's answer did not finish within %u s"),
                                (unanswered.ms + 999) / 1000);
    case PrintServerGiveUp::Cancelled:
        // The program (or the window that asked) ended the wait, not the
        // server's silence.
        return _("The program ended before the print server answered");
    case PrintServerGiveUp::None:
        break;
    }
    return PrintServerSilentTextAfter(PrintServerWaitMs(wait));
}

wxString PrintServerSilentTextAfter(unsigned ms)
{
    return wxString::Format(_("The print server did not answer within %u s"), (ms + 999) / 1000);
}

bool WaitForPrintServerExchanges(unsigned timeoutMs)
{
    Running& running = TheRunning();
    std::unique_lock<std::mutex> lock(running.mutex);
    return running.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&running] { return running.count == 0; });
}
