#pragma once
// A port server of the test's own: gensio's telnet accepter with RFC 2217 on a free port of
// 127.0.0.1, answering the data bits, parity, stop bits and flow control a client asks for with
// the values it was made with, as a server does whose device keeps its own framing. The baud rate
// is answered as asked, or not at all when `silent`; nothing else is answered, bytes are dropped.
#include "serial/lineframing.h"

#include <QString>

#include <atomic>
#include <thread>

struct gensio;
struct gensio_accepter;

namespace quillon {
struct GensioLoop;
}

namespace quillon::test {

class FramingAnswerer {
public:
    explicit FramingAnswerer(const LineFraming& held, bool silent = false);
    ~FramingAnswerer();
    FramingAnswerer(const FramingAnswerer&) = delete;
    FramingAnswerer& operator=(const FramingAnswerer&) = delete;

    // Empty once listening, else what went wrong.
    const QString& Problem() const { return problem; }
    QString Url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(port); }
    QString HostPort() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    // gensio's callbacks, on the answerer's thread.
    int OnConnection(gensio* io);
    int OnEvent(gensio* io, int event, unsigned char* buf);

private:
    void Serve();

    LineFraming held;
    bool silent;
    int port = 0;
    QString problem;
    GensioLoop* loop = nullptr;
    gensio_accepter* accepter = nullptr;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace quillon::test
