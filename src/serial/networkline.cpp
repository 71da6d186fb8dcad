#include "serial/networkline.h"

#include "serial/gensiosession.h"

#include <unistd.h>

namespace quillon {

namespace {

// The session reports its own timeout at the connect time, line settings included; this is for a
// thread held up where nothing can interrupt it (a name lookup).
constexpr std::chrono::milliseconds kOpeningMargin{1000};

}  // namespace

std::unique_ptr<NetworkLine> NetworkLine::Open(const NetworkPortAddress& address, int baudRate,
                                               const LineFraming& framing, std::chrono::milliseconds connectTime,
                                               NoticeHandler notices, PortOpenFailure& failure)
{
    auto session = std::make_shared<GensioSession>(address, baudRate, framing, connectTime, std::move(notices));
    std::future<GensioSession::Opening> opening = session->Opened();
    std::thread relay([session] { session->Run(); });
    if (opening.wait_for(connectTime + kOpeningMargin) != std::future_status::ready) {
        session->Abandon();
        // A line handed over just before it was abandoned is closed here.
        if (opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            if (const int late = opening.get().fd; late >= 0)
                ::close(late);
        relay.detach();  // it ends on its own, holding the session
        failure = {PortOpenError::ConnectTimeout, 0, {}, {}};
        return nullptr;
    }
    const GensioSession::Opening opened = opening.get();
    if (opened.fd < 0) {
        relay.join();
        failure = opened.failure;
        return nullptr;
    }
    return std::unique_ptr<NetworkLine>(new NetworkLine(std::move(session), std::move(relay), opened.fd));
}

NetworkLine::NetworkLine(std::shared_ptr<GensioSession> from, std::thread thread, int monitorEnd)
    : session(std::move(from)), relay(std::move(thread)), fd(monitorEnd)
{
}

NetworkLine::~NetworkLine()
{
    ::close(fd);
    session->Stop();
    relay.join();
}

QString NetworkLine::LostText() const
{
    return session->LostText();
}

}  // namespace quillon
