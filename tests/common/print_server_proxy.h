// A print server that answers as a test says: a socket in front of another
// one (the tests' own CUPS server) that passes what goes through it on at
// once, a while later, in pieces with pauses between them (as a slow link
// does), or not at all, as a hung or unreachable server does: it takes every
// connection and never answers. Held bytes go on when the test lets the
// server come back.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PrintServerProxy {
public:
    enum class Mode {
        Forward,        // passes everything on (after the delay, if any)
        Silent,         // takes connections and bytes and passes nothing on
        SilentFromJob,  // passes everything on until a job is created, then as Silent
    };

    // Listens at `path` (a socket file it makes); each connection goes on
    // to the socket `upstream`, or to none when it is empty (a server that
    // can only be silent).
    PrintServerProxy(const std::string& path, const std::string& upstream) : m_path(path), m_upstream(upstream)
    {
        ::unlink(path.c_str());
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = Address(path);
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 64) != 0) {
            Close(m_listen);
            return;
        }
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            Close(m_listen);
            return;
        }
        m_thread = std::thread([this] { Run(); });
    }

    ~PrintServerProxy()
    {
        m_stop = true;
        Wake();
        if (m_thread.joinable())
            m_thread.join();
        for (Connection& c : m_connections) {
            Close(c.client);
            Close(c.server);
        }
        Close(m_listen);
        Close(m_wake[0]);
        Close(m_wake[1]);
        ::unlink(m_path.c_str());
    }

    bool Ok() const { return m_listen >= 0; }
    const std::string& Path() const { return m_path; }

    void SetMode(Mode mode)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mode = mode;
            m_silent = mode == Mode::Silent;
        }
        Wake();
    }
    // Each answer goes back this long after the server gave it.
    void SetDelay(std::chrono::milliseconds delay)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_delay = delay;
        }
        Wake();
    }
    // A slow link: what the server sends goes on in pieces, each `gap` after
    // it came or after the piece before it went, whichever is later, so that
    // one reply reaches the client in pieces with pauses between them. The
    // pieces are what the server wrote at a time (`bytes` 0), or `bytes`
    // each: what came while one was held goes with the next, as a link that
    // moves so many bytes at a time does. A gap of 0 puts the link back.
    void SetPieces(size_t bytes, std::chrono::milliseconds gap)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pieceBytes = bytes;
            m_gap = gap;
        }
        Wake();
    }
    // Takes at most `bytes` of what a client sends every `gap`, as a slow
    // link takes an upload; 0 for as fast as it comes.
    void SetUploadPace(size_t bytes, std::chrono::milliseconds gap)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_takeBytes = bytes;
            m_takeGap = gap;
        }
        Wake();
    }
    // A server that closes the connection when a request of the IPP
    // `operation` comes (passing nothing of it on), as a server that goes
    // down or a link that drops does; 0 for none.
    void CloseAt(int operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closeAt = operation;
    }
    // A server whose answer to a request of the IPP `operation` never
    // finishes for a test's bounds: a byte every 200 ms on that connection,
    // the others as they are; 0 for none.
    void TrickleAt(int operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_trickleAt = operation;
    }
    // The server gives up on the answers it sends a byte at a time
    // (TrickleAt): it closes their connections, the others as they are.
    void CloseTrickling()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (Connection& c : m_connections)
                if (c.trickling)
                    c.closing = true;
        }
        Wake();
    }
    // A server that closes the connection when a request for a printer's
    // PPD comes (passing nothing of it on), as a link that drops while the
    // printer's description is asked for does.
    void CloseAtPpd(bool close)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closeAtPpd = close;
    }
    // A server that closes the connection once `bytes` of its reply to a
    // request for a printer's PPD have gone on (a PPD cut inside its body);
    // 0 for none.
    void CutPpdAfter(size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cutPpdAfter = bytes;
    }
    // A server that closes each connection once `bytes` bytes of its
    // replies have gone on to the client, mid-reply, as a server that goes
    // down or a link that drops does; 0 for none.
    void CloseMidReply(size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closeMidReply = bytes;
    }
    // A server that drops the connection while a request of the IPP
    // `operation` comes, once `bodyBytes` of its body have come (those go on
    // to the server, the rest never does), as a server restarted or a link
    // dropped in the middle of an upload; kBeforeItsEnd: all of the body
    // but its end (the last chunk), so that the server has all the
    // document's bytes and not the request's end. 0 for none.
    static constexpr size_t kBeforeItsEnd = static_cast<size_t>(-1);
    void DropUpload(int operation, size_t bodyBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dropUploadAt = operation;
        m_dropUploadBytes = bodyBytes;
    }
    // A server that takes a request of the IPP `operation` whole and drops
    // the connection once `bytes` of its reply have gone on (0: before any
    // of it), as a link that drops after the upload does; and then, where
    // `thenRefuse`, refuses every connection (Refuse). 0 for none.
    void DropReplyTo(int operation, size_t bytes, bool thenRefuse = false)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dropReplyTo = operation;
        m_dropReplyBytes = bytes;
        m_refuseAfterDrop = thenRefuse;
    }
    // A link that cuts a request of the IPP `operation` short on its way to
    // the server and loses the reply: the server gets its body up to the
    // end of the first chunk that reaches `bodyBytes` and then the
    // request's end, as if that were all; the rest of what the client sends is taken
    // and goes nowhere, and once both the client's request has ended and
    // the server has replied, the connection closes without a byte of the
    // reply. 0 for none.
    void CutRequest(int operation, size_t bodyBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cutAt = operation;
        m_cutBytes = bodyBytes;
    }
    // A server that stops taking a request of the IPP `operation` once
    // `bodyBytes` of its body have come, and never answers it: the rest
    // waits unread. 0 for none.
    void StallUpload(int operation, size_t bodyBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stallUploadAt = operation;
        m_stallUploadBytes = bodyBytes;
    }
    // A server that answers a request of the IPP `operation` and then takes
    // nothing more on that connection: the next request waits unread, none
    // of it, its head included, passed on. 0 for none.
    void StallAfter(int operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stallAfter = operation;
    }
    // A server that accepts each connection `delay` after it came, as a
    // busy server does (the client's first bytes wait meanwhile); 0 for at
    // once.
    void AcceptLate(std::chrono::milliseconds delay)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_acceptDelay = delay;
        }
        Wake();
    }
    // A server that closes each new connection at once (`refuse`), or
    // after taking 10 bytes of it with more unread (`reset`: the client
    // sees the connection reset).
    void Refuse(bool refuse)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refuse = refuse;
    }
    void Reset(bool reset)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reset = reset;
    }
    // A server that answers each connection with bytes that are not HTTP
    // (3,000 of them in place of its reply) and then closes it; false puts
    // the server back.
    void SendGarbage(bool garbage)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_garbage = garbage;
        }
        Wake();
    }
    // A server whose every reply says it is `bytes` long and goes on after
    // its own body with zeros to that length, as fast as the client takes
    // them (a reply of 100 MB); an interim reply (100 Continue) goes on as
    // it is. 0 puts the server back.
    void PadReplies(size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_padTo = bytes;
        }
        Wake();
    }
    // The bytes taken from clients so far.
    size_t BytesTaken() const { return m_bytesTaken; }
    // The pieces that went to clients so far.
    int PiecesSent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_piecesSent;
    }
    // The longest a client heard nothing from the link on a connection,
    // from the link's last taking of its request or the last piece of the
    // reply to the next piece (or to the client's going, while the link
    // still owed it something), since the last ResetLongestSilence: more than
    // a test's bound means the link itself (a busy machine starving its
    // thread, or the server behind it) kept the client waiting longer than
    // the test meant. A request the link took is gone for the client: the
    // time it then waits for the server to take it from the link is part of
    // the silence.
    std::chrono::milliseconds LongestSilence()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_longestSilence);
    }
    void ResetLongestSilence()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_longestSilence = Clock::duration::zero();
    }
    // The server comes back: what was held goes on, and everything after.
    void Resume() { SetMode(Mode::Forward); }
    // True once a silence has begun (at once for Silent, at the job for
    // SilentFromJob).
    bool Silenced()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_silent;
    }
    // The requests it stopped taking so far (StallUpload).
    int Stalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stalls;
    }
    // The connections taken so far.
    int Accepted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_accepted;
    }
    // The IPP requests for `operation` taken so far.
    int Operations(int operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_operations.begin(), m_operations.end(), operation));
    }

    // The requests for a printer's PPD (an HTTP GET of a ".ppd") taken so
    // far.
    int PpdFetches()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ppdFetches;
    }

    // The print system's list of printers (CUPS-Get-Printers).
    static constexpr int kGetPrinters = 0x4002;
    // A job's start (Create-Job).
    static constexpr int kCreateJob = 5;
    // A job's end before its time (Cancel-Job).
    static constexpr int kCancelJob = 8;
    // A job's document (Send-Document).
    static constexpr int kSendDocument = 6;
    // What became of a job (Get-Job-Attributes).
    static constexpr int kGetJobAttributes = 9;

private:
    using Clock = std::chrono::steady_clock;

    struct Piece {
        Clock::time_point came;
        std::string bytes;
        // Some of it went on already: nothing is added to it.
        bool started = false;
    };

    struct Connection {
        int client = -1;
        int server = -1;
        std::string toServer;
        std::deque<Piece> toClient;
        // When the last piece went on to the client.
        Clock::time_point lastWent;
        // When the last of the client's request went on to the server.
        Clock::time_point lastAsked;
        // When the link last took bytes of the client's request.
        Clock::time_point lastTaken;
        bool clientDone = false;
        bool serverDone = false;
        // What Watch has not followed yet of the client's requests.
        std::string pending;
        bool chunked = false;
        size_t bodyLeft = 0;
        size_t chunkLeft = 0;
        size_t bodySeen = 0;
        char operation[4] = {};
        bool operationSeen = false;
        // Closed at the next step, its request not passed on (CloseAt), or
        // mid-reply (CloseMidReply).
        bool closing = false;
        // The bytes of replies that went on to the client.
        size_t sentToClient = 0;
        // Closed once this many bytes of replies went on (DropReplyTo).
        size_t closeAtSent = static_cast<size_t>(-1);
        // The body bytes of the request under way taken so far.
        size_t bodyTaken = 0;
        // Dropped by the server in the middle of a request (DropUpload):
        // the client's side is closed, the server's once what came before
        // has gone on to it. Reset: closed after this many bytes more.
        bool dropping = false;
        int resetAfter = -1;
        // Takes nothing more of the client (StallUpload, StallAfter).
        bool stalled = false;
        // CutRequest: the request under way was cut at byte `cutFrom` of
        // the client's bytes Watch saw with it; then whether the client's
        // request has ended and the server has replied.
        bool cut = false;
        size_t cutFrom = static_cast<size_t>(-1);
        bool cutClientEnded = false;
        bool cutServerReplied = false;
        // Takes nothing of the next request (StallAfter).
        bool stallNext = false;
        // When the client's next bytes may be taken (SetUploadPace).
        Clock::time_point nextTake;
        // Its reply was replaced by bytes that are not HTTP (SendGarbage).
        bool garbled = false;
        // Its replies go a byte at a time (TrickleAt).
        bool trickling = false;
        // PadReplies: what the server sent of a reply not yet passed on,
        // the reply's head and body as far as they have come, and the
        // zeros still to follow the reply passed on.
        std::string replyIn;
        std::string replyHead;
        std::string replyBody;
        bool inBody = false;
        bool replyChunked = false;
        size_t replyLeft = 0;
        size_t padLeft = 0;
    };

    static sockaddr_un Address(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }

    static void Close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // What the server sent, queued for the client in pieces (SetPieces).
    void Queue(Connection& c, const char* data, size_t size)
    {
        const Clock::time_point now = Clock::now();
        const size_t pieceBytes = c.trickling ? 1 : m_pieceBytes;
        if (pieceBytes == 0) {
            c.toClient.push_back({now, std::string(data, size)});
            return;
        }
        while (size > 0) {
            if (c.toClient.empty() || c.toClient.back().started || c.toClient.back().bytes.size() >= pieceBytes)
                c.toClient.push_back({now, std::string()});
            std::string& piece = c.toClient.back().bytes;
            const size_t take = std::min(size, pieceBytes - piece.size());
            piece.append(data, take);
            data += take;
            size -= take;
        }
    }

    // PadReplies: passes each whole reply the server sent on with its
    // length said as m_padTo, then that many bytes in all (Run adds the
    // zeros as the client takes them).
    void Pad(Connection& c, const char* data, size_t size)
    {
        c.replyIn.append(data, size);
        for (;;) {
            if (!c.inBody) {
                const size_t end = c.replyIn.find("\r\n\r\n");
                if (end == std::string::npos)
                    return;
                std::string head = c.replyIn.substr(0, end + 2);
                c.replyIn.erase(0, end + 4);
                if (head.compare(0, 10, "HTTP/1.1 1") == 0 || head.compare(0, 10, "HTTP/1.0 1") == 0) {
                    head += "\r\n";
                    Queue(c, head.data(), head.size());
                    continue;
                }
                c.replyHead.clear();
                c.replyBody.clear();
                c.replyChunked = false;
                c.replyLeft = 0;
                for (size_t at = 0; at < head.size();) {
                    const size_t lineEnd = head.find("\r\n", at);
                    const std::string line = head.substr(at, lineEnd - at);
                    at = lineEnd + 2;
                    std::string lower = line;
                    std::transform(lower.begin(), lower.end(), lower.begin(),
                                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                    if (lower.compare(0, 15, "content-length:") == 0)
                        c.replyLeft = std::stoul(line.substr(15));
                    else if (lower.compare(0, 18, "transfer-encoding:") == 0)
                        c.replyChunked = lower.find("chunked") != std::string::npos;
                    else
                        c.replyHead += line + "\r\n";
                }
                c.inBody = true;
                continue;
            }
            if (c.replyChunked && c.replyLeft == 0) {
                const size_t line = c.replyIn.find("\r\n");
                if (line == std::string::npos)
                    return;
                const std::string sizeText = c.replyIn.substr(0, line);
                c.replyIn.erase(0, line + 2);
                if (sizeText.empty())
                    continue;  // the line after a chunk's data
                c.replyLeft = std::stoul(sizeText, nullptr, 16);
                if (c.replyLeft == 0) {
                    // The last chunk, and its empty trailer line.
                    c.replyIn.erase(0, std::min<size_t>(2, c.replyIn.size()));
                    c.replyChunked = false;
                }
                continue;
            }
            const size_t take = std::min(c.replyLeft, c.replyIn.size());
            c.replyBody += c.replyIn.substr(0, take);
            c.replyIn.erase(0, take);
            c.replyLeft -= take;
            if (c.replyLeft > 0 || c.replyChunked)
                return;
            const size_t length = std::max(m_padTo, c.replyBody.size());
            const std::string whole =
                c.replyHead + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + c.replyBody;
            Queue(c, whole.data(), whole.size());
            c.padLeft = length - c.replyBody.size();
            c.inBody = false;
        }
    }

    // When the piece first in line may go on to the client.
    Clock::time_point Due(const Connection& c, const Piece& piece) const
    {
        const Clock::time_point delayed = piece.came + m_delay;
        const std::chrono::milliseconds gap = c.trickling ? std::chrono::milliseconds(200) : m_gap;
        if (gap.count() == 0)
            return delayed;
        return std::max(delayed, std::max(piece.came, c.lastWent) + gap);
    }

    void Wake()
    {
        if (m_wake[1] >= 0) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
        }
    }

    // Follows the requests a client sends on a connection (head, then a
    // body of a Content-Length or in chunks) for the IPP operation of each,
    // which it keeps: Create-Job (5) and Print-Job (2) start a job. How many
    // of the bytes go on to the server: all, but where the upload is dropped
    // (DropUpload).
    size_t Watch(Connection& c, const char* data, size_t size)
    {
        const bool cutBefore = c.cut;
        const size_t passOn = WatchRequests(c, data, size);
        if (cutBefore)
            return 0;
        if (c.cut)
            return std::min(passOn, c.cutFrom);
        return passOn;
    }

    // Watch, but for a cut request (CutRequest), which it marks.
    size_t WatchRequests(Connection& c, const char* data, size_t size)
    {
        c.pending.append(data, size);
        // Where pending's first byte lies in `data` (before it: taken
        // already, and gone on).
        const auto at = [&c, size] { return size > c.pending.size() ? size - c.pending.size() : 0; };
        const auto operationIs = [&c](int operation) {
            return c.operationSeen && operation != 0 &&
                   ((static_cast<unsigned char>(c.operation[2]) << 8) | static_cast<unsigned char>(c.operation[3])) ==
                       operation;
        };
        const auto dropHere = [this, &operationIs] { return operationIs(m_dropUploadAt); };
        for (;;) {
            if (c.bodyLeft == 0 && !c.chunked) {
                if (c.stallNext && !c.pending.empty()) {
                    // The next request's first byte: held back, as if never
                    // taken.
                    c.stalled = true;
                    c.stallNext = false;
                    ++m_stalls;
                    return at();
                }
                const size_t end = c.pending.find("\r\n\r\n");
                if (end == std::string::npos)
                    return size;
                std::string head = c.pending.substr(0, end);
                std::transform(head.begin(), head.end(), head.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                c.pending.erase(0, end + 4);
                const size_t line = head.find("\r\n");
                if (head.compare(0, 4, "get ") == 0 && head.substr(0, line).find(".ppd ") != std::string::npos) {
                    ++m_ppdFetches;
                    if (m_closeAtPpd)
                        c.closing = true;
                    if (m_cutPpdAfter != 0) {
                        size_t owed = 0;
                        for (const Piece& piece : c.toClient)
                            owed += piece.bytes.size();
                        c.closeAtSent = c.sentToClient + owed + m_cutPpdAfter;
                    }
                }
                c.bodyTaken = 0;
                c.chunked = head.find("transfer-encoding: chunked") != std::string::npos;
                const size_t length = head.find("content-length:");
                c.bodyLeft = c.chunked || length == std::string::npos ? 0 : std::stoul(head.substr(length + 15));
                c.bodySeen = 0;
                c.chunkLeft = 0;
                c.operationSeen = false;
                continue;
            }
            if (c.chunked && c.chunkLeft == 0) {
                const size_t line = c.pending.find("\r\n");
                if (line == std::string::npos)
                    return size;
                const std::string sizeText = c.pending.substr(0, line);
                if (dropHere() && m_dropUploadBytes == kBeforeItsEnd && sizeText == "0") {
                    c.dropping = true;
                    return at();
                }
                c.pending.erase(0, line + 2);
                if (sizeText.empty())
                    continue;  // the line after a chunk's data
                const unsigned long chunk = std::stoul(sizeText, nullptr, 16);
                if (chunk == 0) {
                    // The end, and its empty trailer line.
                    c.chunked = false;
                    c.pending.erase(0, std::min<size_t>(2, c.pending.size()));
                    if (c.cut)
                        c.cutClientEnded = true;
                    else
                        RequestEnded(c, operationIs(m_dropReplyTo));
                    c.stallNext = c.stallNext || operationIs(m_stallAfter);
                    continue;
                }
                c.chunkLeft = chunk;
                continue;
            }
            size_t& left = c.chunked ? c.chunkLeft : c.bodyLeft;
            const size_t take = std::min(left, c.pending.size());
            if (take == 0)
                return size;
            for (size_t i = 0; i < take && c.bodySeen < 4; ++i)
                c.operation[c.bodySeen++] = c.pending[i];
            if (c.bodySeen == 4 && !c.operationSeen) {
                c.operationSeen = true;
                const int operation = (static_cast<unsigned char>(c.operation[2]) << 8) |
                                      static_cast<unsigned char>(c.operation[3]);
                m_operations.push_back(operation);
                if (m_mode == Mode::SilentFromJob && (operation == kCreateJob || operation == 2))
                    m_silent = true;
                if (m_closeAt != 0 && operation == m_closeAt)
                    c.closing = true;
                if (m_trickleAt != 0 && operation == m_trickleAt)
                    c.trickling = true;
            }
            if (dropHere() && m_dropUploadBytes != kBeforeItsEnd && c.bodyTaken + take >= m_dropUploadBytes) {
                c.dropping = true;
                return std::min(size, at() + (m_dropUploadBytes - std::min(m_dropUploadBytes, c.bodyTaken)));
            }
            if (operationIs(m_stallUploadAt) && c.bodyTaken + take >= m_stallUploadBytes) {
                // What came past the point is held back, as if never taken.
                if (!c.stalled)
                    ++m_stalls;
                c.stalled = true;
                return std::min(size, at() + (m_stallUploadBytes - std::min(m_stallUploadBytes, c.bodyTaken)));
            }
            c.bodyTaken += take;
            c.pending.erase(0, take);
            left -= take;
            if (!c.chunked && left == 0) {
                RequestEnded(c, operationIs(m_dropReplyTo));
                c.stallNext = c.stallNext || operationIs(m_stallAfter);
            }
            if (c.chunked && left == 0 && !c.cut && operationIs(m_cutAt) && c.bodyTaken >= m_cutBytes) {
                c.cut = true;
                c.cutFrom = at();
            }
        }
    }

    // A request has come whole: where its reply is to be dropped
    // (DropReplyTo), the reply to it is what the server sends from here on
    // (an interim "100 Continue" went before the request's end).
    void RequestEnded(Connection& c, bool dropItsReply)
    {
        if (!dropItsReply)
            return;
        size_t owed = 0;
        for (const Piece& piece : c.toClient)
            owed += piece.bytes.size();
        c.closeAtSent = c.sentToClient + owed + m_dropReplyBytes;
    }

    void Run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            std::vector<pollfd> fds;
            fds.push_back({m_wake[0], POLLIN, 0});
            Clock::time_point next = Clock::now() + std::chrono::seconds(1);
            // A connection that came is accepted once it has waited its
            // delay (AcceptLate): until then the listening socket is not
            // watched.
            const bool acceptNow =
                m_acceptDelay.count() == 0 || (m_comingSince != Clock::time_point() &&
                                               Clock::now() >= m_comingSince + m_acceptDelay);
            if (!acceptNow && m_comingSince != Clock::time_point())
                next = std::min(next, m_comingSince + m_acceptDelay);
            fds.push_back({m_listen, static_cast<short>(acceptNow || m_comingSince == Clock::time_point() ? POLLIN : 0), 0});
            for (Connection& c : m_connections) {
                // A padded reply's zeros, a piece at a time as the client
                // takes them.
                if (c.toClient.empty() && c.padLeft > 0) {
                    const size_t piece = std::min<size_t>(c.padLeft, 64 * 1024);
                    c.toClient.push_back({Clock::now(), std::string(piece, '\0')});
                    c.padLeft -= piece;
                }
                short clientEvents = c.clientDone || c.stalled ? 0 : POLLIN;
                if (clientEvents && m_takeBytes != 0 && c.nextTake > Clock::now()) {
                    clientEvents = 0;
                    next = std::min(next, c.nextTake);
                }
                short serverEvents = c.serverDone || c.server < 0 ? 0 : POLLIN;
                if (!m_silent && !c.toServer.empty() && c.server >= 0)
                    serverEvents |= POLLOUT;
                if (!m_silent && !c.toClient.empty()) {
                    const Clock::time_point due = Due(c, c.toClient.front());
                    if (due <= Clock::now())
                        clientEvents |= POLLOUT;
                    else
                        next = std::min(next, due);
                }
                fds.push_back({c.client, clientEvents, 0});
                fds.push_back({c.server, serverEvents, 0});
            }
            lock.unlock();
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0) + 1));
            lock.lock();
            if (fds[0].revents) {
                char drain[64];
                while (::read(m_wake[0], drain, sizeof drain) > 0) {
                }
            }
            if ((fds[1].revents & POLLIN) && !acceptNow) {
                if (m_comingSince == Clock::time_point())
                    m_comingSince = Clock::now();
            } else if (fds[1].revents & POLLIN) {
                m_comingSince = Clock::time_point();
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client >= 0 && m_refuse) {
                    ++m_accepted;
                    ::close(client);
                } else if (client >= 0) {
                    ++m_accepted;
                    Connection c;
                    c.client = client;
                    if (m_reset)
                        c.resetAfter = 10;
                    if (!m_upstream.empty()) {
                        c.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                        sockaddr_un address = Address(m_upstream);
                        if (::connect(c.server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                            Close(c.server);
                        else
                            ::fcntl(c.server, F_SETFL, O_NONBLOCK);
                    }
                    m_connections.push_back(std::move(c));
                }
            }
            size_t index = 2;
            for (Connection& c : m_connections) {
                if (index + 1 >= fds.size())
                    break;
                const pollfd& clientFd = fds[index++];
                const pollfd& serverFd = fds[index++];
                char buffer[65536];
                if ((clientFd.revents & (POLLIN | POLLHUP | POLLERR)) && c.resetAfter >= 0) {
                    // Taken in part, the rest left unread as it closes.
                    const ssize_t got = ::read(c.client, buffer, static_cast<size_t>(c.resetAfter));
                    if (got > 0)
                        c.resetAfter -= static_cast<int>(got);
                    if (got <= 0 || c.resetAfter == 0)
                        c.closing = true;
                } else if (c.stalled && (clientFd.revents & (POLLHUP | POLLERR))) {
                    // The client gave up on a server that stopped taking
                    // its request.
                    c.closing = true;
                } else if (!c.stalled && (clientFd.revents & (POLLIN | POLLHUP | POLLERR))) {
                    const size_t most = m_takeBytes != 0 ? std::min(m_takeBytes, sizeof buffer) : sizeof buffer;
                    const ssize_t got = ::read(c.client, buffer, most);
                    if (m_takeBytes != 0)
                        c.nextTake = Clock::now() + m_takeGap;
                    if (got > 0) {
                        c.lastTaken = Clock::now();
                        m_bytesTaken += static_cast<size_t>(got);
                        const bool cutBefore = c.cut;
                        const size_t passOn = Watch(c, buffer, static_cast<size_t>(got));
                        if (!c.closing)
                            c.toServer.append(buffer, passOn);
                        // The chunk's end and the request's, where the
                        // server is to think it ended.
                        if (c.cut && !cutBefore)
                            c.toServer.append("\r\n0\r\n\r\n");
                        if (c.dropping) {
                            // The client sees the drop at once; the server
                            // gets what came before it, then its end.
                            ::shutdown(c.client, SHUT_RDWR);
                            c.clientDone = true;
                        }
                    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                        // A client that went while the link still owed it
                        // what it had asked (its request not yet on to the
                        // server, the server's answer to it not yet come,
                        // or come and not yet passed on) had heard nothing
                        // since the link last moved for it: the silence it
                        // gave up on counts too, though no next piece ends
                        // it.
                        const Clock::time_point heardLast = std::max(c.lastWent, c.lastTaken);
                        const bool owed = !c.toClient.empty() || !c.toServer.empty() || c.lastAsked > c.lastWent;
                        if (!c.clientDone && !m_silent && heardLast != Clock::time_point() && owed)
                            m_longestSilence = std::max(m_longestSilence, Clock::now() - heardLast);
                        c.clientDone = true;
                    }
                }
                if (serverFd.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t got = ::read(c.server, buffer, sizeof buffer);
                    if (got > 0 && c.cut) {
                        c.cutServerReplied = true;
                    } else if (got > 0 && m_garbage) {
                        if (!c.garbled) {
                            std::string junk(3000, '\0');
                            for (size_t i = 0; i < junk.size(); ++i)
                                junk[i] = static_cast<char>((i * 131 + 7) % 251 + 1);
                            Queue(c, junk.data(), junk.size());
                            c.garbled = true;
                        }
                    } else if (got > 0 && m_padTo != 0)
                        Pad(c, buffer, static_cast<size_t>(got));
                    else if (got > 0)
                        Queue(c, buffer, static_cast<size_t>(got));
                    else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                        c.serverDone = true;
                }
                if (!m_silent && (serverFd.revents & POLLOUT) && !c.toServer.empty()) {
                    const ssize_t put = ::send(c.server, c.toServer.data(), c.toServer.size(), MSG_NOSIGNAL);
                    if (put > 0) {
                        c.toServer.erase(0, static_cast<size_t>(put));
                        c.lastAsked = Clock::now();
                    }
                }
                if (!m_silent && (clientFd.revents & POLLOUT) && !c.toClient.empty() && !c.closing) {
                    Piece& piece = c.toClient.front();
                    size_t size = piece.bytes.size();
                    const size_t closeAt = std::min(m_closeMidReply != 0 ? m_closeMidReply : static_cast<size_t>(-1),
                                                    c.closeAtSent);
                    size = std::min(size, closeAt - std::min(closeAt, c.sentToClient));
                    const ssize_t put = size == 0 ? 0 : ::send(c.client, piece.bytes.data(), size, MSG_NOSIGNAL);
                    if (put > 0) {
                        if (!piece.started) {
                            const Clock::time_point heardLast = std::max(c.lastWent, c.lastTaken);
                            if (heardLast != Clock::time_point())
                                m_longestSilence = std::max(m_longestSilence, Clock::now() - heardLast);
                        }
                        piece.bytes.erase(0, static_cast<size_t>(put));
                        piece.started = true;
                        c.sentToClient += static_cast<size_t>(put);
                    }
                    if (c.sentToClient >= closeAt) {
                        c.closing = true;
                        if (c.closeAtSent == closeAt && m_refuseAfterDrop)
                            m_refuse = true;
                    }
                    if (piece.bytes.empty()) {
                        c.toClient.pop_front();
                        c.lastWent = Clock::now();
                        ++m_piecesSent;
                    }
                }
            }
            for (Connection& c : m_connections)
                if (c.cut && c.cutClientEnded && c.cutServerReplied)
                    c.closing = true;
            for (auto it = m_connections.begin(); it != m_connections.end();) {
                if (it->closing || (it->garbled && it->toClient.empty()) || (it->dropping && it->toServer.empty())) {
                    Close(it->client);
                    Close(it->server);
                    it = m_connections.erase(it);
                } else {
                    ++it;
                }
            }
            // A side that has ended ends the other once what it sent has
            // gone on; a silent server keeps everything open.
            if (!m_silent) {
                for (auto it = m_connections.begin(); it != m_connections.end();) {
                    const bool clientGone = it->clientDone && it->toServer.empty();
                    const bool serverGone =
                        (it->serverDone || it->server < 0) && it->toClient.empty() && it->padLeft == 0;
                    if (clientGone || serverGone) {
                        Close(it->client);
                        Close(it->server);
                        it = m_connections.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
    }

    std::string m_path;
    std::string m_upstream;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    Mode m_mode = Mode::Forward;
    bool m_silent = false;
    std::chrono::milliseconds m_delay{0};
    size_t m_pieceBytes = 0;
    size_t m_takeBytes = 0;
    std::chrono::milliseconds m_takeGap{0};
    std::chrono::milliseconds m_gap{0};
    int m_trickleAt = 0;
    int m_piecesSent = 0;
    Clock::duration m_longestSilence = Clock::duration::zero();
    std::atomic<size_t> m_bytesTaken{0};
    int m_closeAt = 0;
    int m_dropUploadAt = 0;
    size_t m_dropUploadBytes = 0;
    int m_dropReplyTo = 0;
    size_t m_dropReplyBytes = 0;
    bool m_refuse = false;
    bool m_reset = false;
    bool m_refuseAfterDrop = false;
    std::chrono::milliseconds m_acceptDelay{0};
    // When the connection waiting to be accepted came (AcceptLate).
    Clock::time_point m_comingSince;
    int m_stallUploadAt = 0;
    size_t m_stallUploadBytes = 0;
    int m_cutAt = 0;
    size_t m_cutBytes = 0;
    int m_stalls = 0;
    int m_stallAfter = 0;
    size_t m_closeMidReply = 0;
    bool m_garbage = false;
    size_t m_padTo = 0;
    int m_accepted = 0;
    std::vector<int> m_operations;
    int m_ppdFetches = 0;
    bool m_closeAtPpd = false;
    size_t m_cutPpdAfter = 0;
    std::list<Connection> m_connections;
};
