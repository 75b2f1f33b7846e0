// The one way to wait on the print server (CUPS). Each exchange with it runs
// on a thread of its own, and whoever asked waits for it no longer than a
// bound: a server that takes the connection and never answers (hung, or out
// of reach on the network) holds neither a window nor the booth.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _http_s http_t;

// Who waits for an answer: a window's operator, or the print worker (and
// through it the booth's next guest).
enum class PrintServerWait { Window, Worker };

// The cap on an exchange's whole length by default (PrintServerWaits::capMs).
constexpr unsigned kPrintServerExchangeCapMs = 60000;

struct PrintServerWaits {
    // A window's question: a server that has said nothing for this long is
    // taken as not answering, and the window answers again.
    unsigned windowMs = 2000;
    // Each step of the print worker's (a list, a page's way to the
    // printer): a server that has said nothing for this long is taken as not
    // answering, and the booth goes on. A server that goes on sending, in
    // however many pieces, is answering.
    unsigned workerMs = 10000;
    // The cap on one exchange's whole length (one request and its reply: a
    // list, a PPD, a job's upload and reply), whoever asks and whatever the
    // server does: a reply that never finishes, in pieces of any size, ends
    // here and is said as not finished within it.
    unsigned capMs = kPrintServerExchangeCapMs;
};

// The bounds in force; tests set shorter ones. Set while no exchange runs.
PrintServerWaits CurrentPrintServerWaits();
void SetPrintServerWaits(const PrintServerWaits& waits);
unsigned PrintServerWaitMs(PrintServerWait wait);

// Whose wait this thread's questions are by default: the GUI thread's a
// window's, any other thread's the print worker's, unless a
// PrintServerAsking says otherwise while it lives.
PrintServerWait DefaultPrintServerWait();

// While it lives, this thread's questions wait as `wait` says, and end when
// `cancelled` (when given) turns true: a worker that asks for a window, or
// one that is cancelled when the program ends.
class PrintServerAsking {
public:
    PrintServerAsking(PrintServerWait wait, const std::atomic<bool>* cancelled);
    ~PrintServerAsking();
    PrintServerAsking(const PrintServerAsking&) = delete;
    PrintServerAsking& operator=(const PrintServerAsking&) = delete;

private:
    int m_waitBefore;
    const std::atomic<bool>* m_cancelledBefore;
};

// What went wrong with a question that the print server did not leave
// unanswered (a silence is PrintServerSilentText's).
enum class PrintServerFault {
    None,
    NotReached,  // no connection to it could be made
    Closed,      // it closed the connection
    NotRead,     // its answer could not be read
    Said,        // it answered with an error of its own
};

struct PrintServerFailure {
    PrintServerFault fault = PrintServerFault::None;
    // The print system's words for Said, UTF-8.
    std::string said;

    // What was asked is still unknown: the server could not be reached (not
    // up yet, or booting on another machine after a power cut), closed the
    // connection, its answer could not be read, or it said an error. Only a
    // server that answered (with no printers, say) told something.
    bool AnswerLost() const { return fault != PrintServerFault::None; }
};

// What happened, as words to follow a colon, without a full stop: "the
// print server closed the connection", "the print server said \"Forbidden\"".
// Empty for None. Window-free.
wxString PrintServerFailureText(const PrintServerFailure& failure);
// The same as a sentence's start: "The print server closed the connection".
wxString PrintServerFailureSentence(const PrintServerFailure& failure);
// Why a question of this thread told nothing, as a sentence's start: what the
// server did where it `answered` (PrintServerFailureSentence), else what
// ended the wait (PrintServerSilentText with `wait`); empty where it
// answered without a failure.
wxString PrintServerNotToldText(bool answered, const PrintServerFailure& failure, PrintServerWait wait);

// What an exchange is given: connections whose waits end once the asker has
// stopped waiting, and the way to tell the asker that the server still
// answers. Lives on the exchange's own thread.
class PrintServerExchange {
public:
    struct State;
    explicit PrintServerExchange(std::shared_ptr<State> state);
    ~PrintServerExchange();
    PrintServerExchange(const PrintServerExchange&) = delete;
    PrintServerExchange& operator=(const PrintServerExchange&) = delete;

    // A connection of its own to the print server the environment names
    // (CUPS_SERVER, client.conf), closed with the exchange; its reads and
    // writes end with an error once the asker has given up. Each piece the
    // server sends on it is an answer (Answered), however a reply is cut
    // into pieces. Null when none could be made, and once given up.
    http_t* Connect();
    // `http` (one of Connect's) as the next request may use it: libcups
    // opens a connection again before the request that follows an error or
    // a refusal (HTTP 400 and above), on a socket the asker does not watch,
    // so such a one is left for a new one of Connect's. Null as Connect is.
    http_t* Ready(http_t* http);
    // The asker has stopped waiting: take no further step.
    bool GivenUp() const;
    // Once given up: the server had read every byte of every request
    // written on the exchange's connections when its asker stopped waiting,
    // and nothing more went after. False while the asker waits.
    bool RequestTaken() const;
    // A step was answered: the asker's wait starts again from now, so a long
    // upload that goes on moving is no silence.
    void Answered();
    // Why the print system's last call on this thread failed, as far as its
    // connections tell: none could be made, the server answered with bytes
    // that are not HTTP (however it then ended), the server closed one, or
    // what the print system says. Call it at once after the call.
    PrintServerFailure Failure() const;

private:
    bool Closed() const;
    // The server answered a connection with bytes that are not HTTP.
    bool NotHttp() const;
    // Passes connection `own`'s bytes through the asker (State::Relay);
    // `server` is its copy's index in the watched sockets. Under the lock.
    void PassThroughAsker(int own, size_t server);

    std::shared_ptr<State> m_state;
    std::vector<http_t*> m_connections;
    bool m_lastConnectFailed = false;
};

// While it lives, this thread's questions (AskPrintServer) end by `until`
// however the server goes on sending, and those asked after it at once: a
// window's question of several exchanges (a list, then a paper) ends within
// one bound in all. An earlier deadline of an outer one stands. `until` is
// the end of a window's question (WindowBoundFromNow at its start, the
// click): one that ends by it is said as given a window's bound, whenever
// this thread came to it. What ended it is said by what the server did for
// it: bytes of an answer to any of its exchanges, a reply that did not
// finish; none, a silence.
class PrintServerDeadline {
public:
    explicit PrintServerDeadline(std::chrono::steady_clock::time_point until);
    ~PrintServerDeadline();
    PrintServerDeadline(const PrintServerDeadline&) = delete;
    PrintServerDeadline& operator=(const PrintServerDeadline&) = delete;

    // A window's bound from now: the end of a question an operator waits for.
    static std::chrono::steady_clock::time_point WindowBoundFromNow();

private:
    std::chrono::steady_clock::time_point m_before;
    unsigned m_givenBefore;
    bool m_heardBefore;
};

// Runs `exchange` on a thread of its own and waits for it, up to `wait`'s
// bound after its start, its last Answered or the last piece the server sent
// on a connection of its Connect, or until `cancelled` (else this thread's
// PrintServerAsking's) turns true. True when it ended in time. False when it
// did not (the print server did not answer): the waits on its connections
// end then, `exchange` goes on alone to its end, and what it makes reaches
// no one, so it must own everything it uses (capture by value, results in
// shared state). False at once when no thread could be started. Any thread;
// the GUI thread only where a window may wait that long. However long the
// server goes on sending, the exchange ends within the cap on its whole
// length (PrintServerWaits::capMs), one step of it on the GUI thread (from
// the start or an Answered to the next) after five bounds, and the whole
// wait by this thread's PrintServerDeadline.
bool AskPrintServer(PrintServerWait wait, std::function<void(PrintServerExchange&)> exchange,
                    const std::atomic<bool>* cancelled = nullptr);

// Why an asker stopped waiting before its exchange ended.
enum class PrintServerGiveUp {
    None,        // it did not: the exchange ended in time
    Silence,     // the bound passed without a byte from the server
    Unfinished,  // the server went on, but the reply did not end in its time (a step's, or the cap)
    // The server was still taking a request when its time (a step's, the
    // cap, or the whole question's) ran out: no answer was due yet.
    Taking,
    Cancelled,  // the asker's own cancel
};

struct PrintServerUnanswered {
    PrintServerGiveUp why = PrintServerGiveUp::None;
    // The silence's bound (Silence), or the time the exchange was given
    // (Unfinished, Taking: a step's, the exchange's cap, or the whole
    // question's).
    unsigned ms = 0;
};

// What ended this thread's last AskPrintServer: None when its exchange ended
// in time (or none was asked), so that what is said of a question not
// answered is what happened to it.
PrintServerUnanswered LastPrintServerUnanswered();

// True for the first caller that asks since the print server last answered a
// question in time: a silence is said once, not once per page or question.
// Any thread.
bool FirstToSayPrintServerSilent();

// What this thread's last question that was not answered in time met, no
// full stop: "The print server did not answer within 10 s" where its bound
// passed without a byte (the bound of `wait` where this thread's last
// question was answered), "The print server's answer did not finish within
// 60 s" where the server went on sending and the reply did not end in the
// time it was given (its step's, or the exchange's cap), "The print server
// was still taking the request after 60 s" where it was still taking the
// request then.
wxString PrintServerSilentText(PrintServerWait wait);
// The same for `unanswered` (the bound of `wait` for None; for Cancelled, that
// the program ended the wait).
wxString PrintServerUnansweredText(const PrintServerUnanswered& unanswered, PrintServerWait wait);
// The same for an asker that waited `ms` in all (the GUI thread's wait has an
// end of its own, however the server goes on sending).
wxString PrintServerSilentTextAfter(unsigned ms);

// True once no exchange runs any more (those left alone included), within
// `timeoutMs`. Tests, before they change what the exchanges read.
bool WaitForPrintServerExchanges(unsigned timeoutMs);
