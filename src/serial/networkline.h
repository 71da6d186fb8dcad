#pragma once
// A port on a port server, read and written by the monitor as a terminal is: the monitor has one
// end of a socket pair, and a thread of the line's own relays the other end to the connection
// (TCP, telnet with RFC 2217, TLS, all from gensio). That thread makes every gensio call, on a
// selector of its own, so that no gensio state is shared between threads.

#include "serial/lineframing.h"
#include "serial/networknotice.h"
#include "serial/networkportaddress.h"
#include "serial/portopenerror.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace quillon {

class GensioSession;

class NetworkLine {
public:
    // Called on the line's thread.
    using NoticeHandler = std::function<void(NetworkNotice)>;

    // Connects, checks the server's certificate (TLS) and sets the line (RFC 2217) within
    // `connectTime`; null, with `failure` set, when it could not, also when the server holds
    // another framing than asked (or leaves one other than 8N1 without flow control unanswered).
    static std::unique_ptr<NetworkLine> Open(const NetworkPortAddress& address, int baudRate,
                                             const LineFraming& framing, std::chrono::milliseconds connectTime,
                                             NoticeHandler notices,
                                             PortOpenFailure& failure);
    ~NetworkLine();
    NetworkLine(const NetworkLine&) = delete;
    NetworkLine& operator=(const NetworkLine&) = delete;

    // The monitor's end: readable, writable, and at its end once the connection ended.
    int Fd() const { return fd; }
    // Why the connection ended from the far side; empty while it holds.
    QString LostText() const;

private:
    NetworkLine(std::shared_ptr<GensioSession> session, std::thread relay, int fd);

    std::shared_ptr<GensioSession> session;
    std::thread relay;
    int fd;
};

}  // namespace quillon
