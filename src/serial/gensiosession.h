#pragma once
// The thread side of a network line: the gensio stack, its opening and line settings, and the relay
// between the connection and the monitor's socket pair. Every gensio call happens on the thread
// that runs Run(); the owner only waits for the opening, calls Stop() and reads LostText().

#include "serial/networkline.h"
#include "serial/wakeup.h"

#include <QByteArray>

#include <gensio/gensio_types.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <vector>

struct gensio;
struct gensio_iod;
struct gensio_os_funcs;
struct gensio_timer;
struct gensio_waiter;
struct sergensio;

namespace quillon {

struct GensioLoop;

class GensioSession {
public:
    struct Opening {
        int fd = -1;  // the monitor's end; -1 when the opening failed
        PortOpenFailure failure;
    };

    GensioSession(NetworkPortAddress address, int baudRate, const LineFraming& framing,
                  std::chrono::milliseconds connectTime, NetworkLine::NoticeHandler notices);
    ~GensioSession();
    GensioSession(const GensioSession&) = delete;
    GensioSession& operator=(const GensioSession&) = delete;

    std::future<Opening> Opened() { return opened.get_future(); }
    // The thread's body: opens, relays until Stop(), closes.
    void Run();
    // From any thread: ends the relay, or an opening still under way.
    void Stop();
    // From the owner that gave up waiting: the session hands nothing over and says nothing more.
    void Abandon();
    QString LostText() const;

    // gensio's callbacks, on the session's thread.
    int OnEvent(int event, int err, unsigned char* buf, gensiods* buflen);
    void OnOpened(int err);
    void OnClosed();
    void OnRelayReadable();
    void OnRelayWritable();
    void OnStopSignalled();
    void OnModemControlAnswer(int err, unsigned int value);
    void OnHandlersCleared();

private:
    bool CreateLoop();
    bool CreateStack();
    bool Connect();
    bool CheckServerName();
    bool StartRelay();
    bool SetLine();
    void RequestModemControl();
    void RelayUntilEnd();
    void Close();
    void FreeLoop();

    bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point until);
    void Fail(PortOpenError reason, QString detail = {}, const LineFraming& held = {});
    void FailOnEnd();
    bool HandOver();
    void ConnectionEnded(int err);
    gensiods PassDownstream(const unsigned char* data, gensiods length);
    void WriteUpstream();
    void Notice(NetworkNotice notice);

    NetworkPortAddress address;
    int baudRate;
    LineFraming framing;
    std::chrono::steady_clock::time_point deadline;
    // A line setting the server leaves unanswered this long is taken as refused.
    std::chrono::milliseconds answerTime;
    NetworkLine::NoticeHandler notices;
    std::promise<Opening> opened;
    bool reported = false;  // the opening's outcome was given
    // Guards the hand-over, the notices and `abandoned` against the owner's Abandon().
    std::mutex ownerLock;
    bool abandoned = false;
    std::vector<NetworkNotice> heldNotices;

    Wakeup stopEvent;
    std::atomic<bool> stopping{false};

    GensioLoop* loop = nullptr;
    gensio_os_funcs* os = nullptr;
    gensio_waiter* waiter = nullptr;
    gensio* io = nullptr;
    sergensio* serial = nullptr;
    gensio_iod* stopIod = nullptr;
    gensio_iod* relayIod = nullptr;
    gensio_timer* modemControlTimer = nullptr;
    int relayFd = -1;
    int monitorFd = -1;
    int handlersToClear = 0;

    int openResult = -1;  // -1 while under way
    bool closing = false;
    bool closed = false;
    bool ended = false;  // the far end closed, or the connection failed
    int endError = 0;
    bool modemControlAnswered = false;
    QByteArray setupText;  // what the server said before the line was set up (its refusal, if it closes)
    // From the monitor: what the last read took, and how much of it the connection has.
    std::array<char, 16384> upstream{};
    std::size_t upstreamLength = 0;
    std::size_t upstreamOffset = 0;

    mutable std::mutex lostLock;
    QString lostText;
};

}  // namespace quillon
