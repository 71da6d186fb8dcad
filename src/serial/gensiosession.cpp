#include "serial/gensiosession.h"

#include "serial/certificatehost.h"
#include "serial/gensioloop.h"
#include "serial/rfc2217framing.h"

#include <gensio/gensio.h>
#include <gensio/gensio_addr.h>
#include <gensio/gensio_os_funcs.h>
#include <gensio/gensio_osops.h>
#include <gensio/sergensio.h>

#include <QFile>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace quillon {

namespace {

using Clock = std::chrono::steady_clock;

// The connection's close (TLS says goodbye) is not waited for longer.
constexpr std::chrono::milliseconds kCloseTime{2000};
// Of what a server says before it closes during the opening, this much is kept for the message.
constexpr qsizetype kSetupTextLimit = 200;

gensio_time ToGensioTime(std::chrono::nanoseconds span)
{
    const auto clamped = std::max(span, std::chrono::nanoseconds::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clamped);
    return {seconds.count(), static_cast<int32_t>((clamped - seconds).count())};
}

GensioSession* SessionOf(void* data)
{
    return static_cast<GensioSession*>(data);
}

int EventHandler(struct gensio*, void* data, int event, int err, unsigned char* buf, gensiods* buflen,
                 const char* const*)
{
    return SessionOf(data)->OnEvent(event, err, buf, buflen);
}

void OpenDone(struct gensio*, int err, void* data)
{
    SessionOf(data)->OnOpened(err);
}

void CloseDone(struct gensio*, void* data)
{
    SessionOf(data)->OnClosed();
}

void RelayReadable(struct gensio_iod*, void* data)
{
    SessionOf(data)->OnRelayReadable();
}

void RelayWritable(struct gensio_iod*, void* data)
{
    SessionOf(data)->OnRelayWritable();
}

void StopReadable(struct gensio_iod*, void* data)
{
    SessionOf(data)->OnStopSignalled();
}

void HandlersCleared(struct gensio_iod*, void* data)
{
    SessionOf(data)->OnHandlersCleared();
}

void ModemControlDone(struct sergensio*, int err, unsigned int value, void* data)
{
    SessionOf(data)->OnModemControlAnswer(err, value);
}

void ModemControlTimeout(struct gensio_timer*, void* data)
{
    SessionOf(data)->OnModemControlAnswer(GE_TIMEDOUT, 0);
}

PortOpenError ClassifyConnectError(int err)
{
    switch (err) {
    case GE_CONNREFUSE:
        return PortOpenError::ConnectionRefused;
    case GE_TIMEDOUT:
        return PortOpenError::ConnectTimeout;
    case GE_CERTINVALID:
    case GE_CERTNOTFOUND:
    case GE_CERTEXPIRED:
    case GE_CERTREVOKED:
    case GE_NOCERT:
    case GE_KEYINVALID:
    case GE_AUTHREJECT:
        return PortOpenError::CertificateRefused;
    case GE_REMCLOSE:
        return PortOpenError::ServerClosed;
    case GE_NOTFOUND:
    case GE_UNKNOWN_NAME_ERROR:
    case GE_NAME_ERROR:
    case GE_NAME_SERVER_FAILURE:
    case GE_NAME_INVALID:
    case GE_NAME_NET_NOT_UP:
        return PortOpenError::HostUnknown;
    default:
        return PortOpenError::NetworkError;
    }
}

QString GensioErrorText(int err)
{
    return QString::fromUtf8(gensio_err_to_str(err));
}

}  // namespace

GensioSession::GensioSession(NetworkPortAddress to, int baud, const LineFraming& asked,
                             std::chrono::milliseconds connectTime, NetworkLine::NoticeHandler noticeHandler)
    : address(std::move(to)),
      baudRate(baud),
      framing(asked),
      deadline(Clock::now() + connectTime),
      answerTime(connectTime * 2 / 5),
      notices(std::move(noticeHandler))
{
}

GensioSession::~GensioSession()
{
    if (monitorFd >= 0)
        ::close(monitorFd);
}

void GensioSession::Run()
{
    if (CreateLoop() && CreateStack() && Connect() && CheckServerName() && StartRelay() && SetLine()) {
        if (ended)
            FailOnEnd();
        else if (!stopping && HandOver())
            RelayUntilEnd();
    }
    if (!reported)
        Fail(PortOpenError::NetworkError, GensioErrorText(GE_SHUTDOWN));
    Close();
    FreeLoop();
}

void GensioSession::Stop()
{
    stopping = true;
    stopEvent.Signal();
}

void GensioSession::Abandon()
{
    {
        std::lock_guard lock(ownerLock);
        abandoned = true;
    }
    Stop();
}

// The monitor's end goes to the owner unless it gave up waiting; then the session keeps it and ends.
bool GensioSession::HandOver()
{
    std::lock_guard lock(ownerLock);
    if (abandoned)
        return false;
    reported = true;
    opened.set_value({std::exchange(monitorFd, -1), {}});
    for (const NetworkNotice notice : heldNotices)
        notices(notice);
    heldNotices.clear();
    return true;
}

// The server ended the connection while the line was being set up: a server that closes at once
// says why, if it says anything.
void GensioSession::FailOnEnd()
{
    Fail(ClassifyConnectError(endError),
         endError == GE_REMCLOSE ? QString::fromUtf8(setupText).simplified() : GensioErrorText(endError));
}

QString GensioSession::LostText() const
{
    std::lock_guard lock(lostLock);
    return lostText;
}

void GensioSession::Fail(PortOpenError reason, QString detail, const LineFraming& held)
{
    if (reported)
        return;
    reported = true;
    opened.set_value({-1, {reason, 0, std::move(detail), held}});
}

bool GensioSession::CreateLoop()
{
    if (!stopEvent.Create()) {
        Fail(PortOpenError::NoWakeups);
        return false;
    }
    loop = TakeGensioLoop();
    if (!loop) {
        Fail(PortOpenError::NetworkError, GensioErrorText(GE_NOMEM));
        return false;
    }
    os = loop->os;
    waiter = gensio_os_funcs_alloc_waiter(os);
    if (!waiter || os->add_iod(os, GENSIO_IOD_DEV, stopEvent.Fd(), &stopIod) != 0
        || os->set_fd_handlers(stopIod, this, StopReadable, nullptr, nullptr, HandlersCleared) != 0) {
        Fail(PortOpenError::NetworkError, GensioErrorText(GE_NOMEM));
        return false;
    }
    ++handlersToClear;
    os->set_read_handler(stopIod, true);
    return true;
}

// tcp, then ssl on it for the TLS forms, then telnet with RFC 2217 for the rfc2217 forms. Options go
// as arguments, never through gensio's string syntax, so no part of the URL can add one.
bool GensioSession::CreateStack()
{
    const QByteArray where = (address.host + QLatin1Char(',') + QString::number(address.port)).toUtf8();
    gensio_addr* target = nullptr;
    if (const int err = gensio_os_scan_netaddr(os, where.constData(), false, GENSIO_NET_PROTOCOL_TCP, &target)) {
        Fail(PortOpenError::HostUnknown, GensioErrorText(err));
        return false;
    }
    const char* const tcpArgs[] = {"nodelay=true", nullptr};
    int err = gensio_terminal_alloc("tcp", target, tcpArgs, os, EventHandler, this, &io);
    gensio_addr_free(target);
    if (!err && address.tls) {
        if (!address.caFile.isEmpty() && !QFile(address.caFile).open(QIODevice::ReadOnly)) {
            Fail(PortOpenError::CertificateUnreadable, address.caFile);
            return false;
        }
        const QByteArray ca = "CA=" + QFile::encodeName(address.caFile);
        const char* const sslArgs[] = {address.caFile.isEmpty() ? nullptr : ca.constData(), nullptr};
        gensio* ssl = nullptr;
        err = gensio_filter_alloc("ssl", io, sslArgs, os, EventHandler, this, &ssl);
        if (!err)
            io = ssl;
    }
    if (!err && address.protocol == NetworkPortAddress::Protocol::Rfc2217) {
        const char* const telnetArgs[] = {"rfc2217=true", nullptr};
        gensio* telnet = nullptr;
        err = gensio_filter_alloc("telnet", io, telnetArgs, os, EventHandler, this, &telnet);
        if (!err) {
            io = telnet;
            serial = gensio_to_sergensio(telnet);
        }
    }
    if (err) {
        Fail(PortOpenError::NetworkError, GensioErrorText(err));
        return false;
    }
    return true;
}

bool GensioSession::Connect()
{
    if (const int err = gensio_open(io, OpenDone, this)) {
        Fail(ClassifyConnectError(err), GensioErrorText(err));
        return false;
    }
    if (!WaitUntil([this] { return openResult >= 0; }, deadline)) {
        if (!stopping)
            Fail(PortOpenError::ConnectTimeout);
        return false;
    }
    if (openResult != 0) {
        Fail(ClassifyConnectError(openResult), GensioErrorText(openResult));
        return false;
    }
    return true;
}

// The ssl layer checks the chain against the CA; the name on the certificate is ours to check.
bool GensioSession::CheckServerName()
{
    if (!address.tls)
        return true;
    std::array<char, 65536> pem{};
    gensiods length = pem.size() - 1;
    const int err = gensio_control(io, GENSIO_CONTROL_DEPTH_FIRST, GENSIO_CONTROL_GET, GENSIO_CONTROL_CERT,
                                   pem.data(), &length);
    if (err || length >= pem.size()) {
        Fail(PortOpenError::CertificateRefused, GensioErrorText(err ? err : GE_TOOBIG));
        return false;
    }
    if (!CertificateNamesHost(QByteArray(pem.data(), qsizetype(length)), address.host)) {
        Fail(PortOpenError::CertificateRefused,
             QStringLiteral("the certificate is not issued to %1").arg(address.host));
        return false;
    }
    return true;
}

bool GensioSession::StartRelay()
{
    std::array<int, 2> pair{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair.data()) != 0) {
        Fail(PortOpenError::Other, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    monitorFd = pair[0];
    relayFd = pair[1];
    if (os->add_iod(os, GENSIO_IOD_SOCKET, relayFd, &relayIod) != 0
        || os->set_fd_handlers(relayIod, this, RelayReadable, RelayWritable, nullptr, HandlersCleared) != 0) {
        Fail(PortOpenError::NetworkError, GensioErrorText(GE_NOMEM));
        return false;
    }
    ++handlersToClear;
    os->set_read_handler(relayIod, true);
    gensio_set_read_callback_enable(io, true);
    return true;
}

// As a local port is set: the baud rate, the framing, the server's queues purged, RTS up. Settings
// the server does not take are reported once and the line goes on with the server's own, unless a
// framing other than 8N1 without flow control was asked: the server must then hold just that, or the
// opening fails (false, the failure given).
bool GensioSession::SetLine()
{
    if (!serial) {
        Notice(NetworkNotice::RawLine);
    } else {
        sergensio_b* blocking = nullptr;
        bool answering = sergensio_b_alloc(serial, os, &blocking) == 0;
        // Each setting is asked for even when one was refused; a server that stops answering is not
        // waited for again, nor past the connect time. What it answered, or nothing.
        const auto setting = [&](auto call, int wanted) -> std::optional<int> {
            if (!answering || ended || stopping)
                return std::nullopt;
            int value = wanted;
            gensio_time wait = ToGensioTime(std::min<std::chrono::nanoseconds>(answerTime, deadline - Clock::now()));
            answering = call(blocking, &value, &wait) == 0;
            return answering ? std::optional<int>(value) : std::nullopt;
        };
        const std::optional<int> baud = setting(sergensio_baud_b_timeout, baudRate);
        const ServerFraming answered{setting(sergensio_datasize_b_timeout, framing.dataBits),
                                     setting(sergensio_parity_b_timeout, ServerParity(framing.parity)),
                                     setting(sergensio_stopbits_b_timeout, framing.stopBits),
                                     setting(sergensio_flowcontrol_b_timeout, ServerFlow(framing.flow))};
        if (blocking)
            sergensio_b_free(blocking);
        if (ended || stopping)
            return true;
        const std::optional<LineFraming> held = answered.Framing();
        if (!framing.IsDefault() && !held) {
            Fail(PortOpenError::FramingUnconfirmed);
            return false;
        }
        if (!framing.IsDefault() && *held != framing) {
            Fail(PortOpenError::FramingRefused, {}, *held);
            return false;
        }
        if (baud != baudRate || held != framing)
            Notice(NetworkNotice::NoLineSettings);
        sergensio_flush(serial, SERGENSIO_FLUSH_RCV_XMIT_BUFFERS);
        RequestModemControl();
    }
    if (!address.tls)
        Notice(NetworkNotice::NotEncrypted);
    return true;
}

// Not waited for: a server in front of a pseudo-terminal never answers it.
void GensioSession::RequestModemControl()
{
    modemControlTimer = os->alloc_timer(os, ModemControlTimeout, this);
    if (!modemControlTimer || sergensio_rts(serial, SERGENSIO_RTS_ON, ModemControlDone, this) != 0) {
        Notice(NetworkNotice::NoModemControl);
        return;
    }
    gensio_time wait = ToGensioTime(answerTime);
    os->start_timer(modemControlTimer, &wait);
}

// The server's answer, or the timer's silence (GE_TIMEDOUT), whichever comes first.
void GensioSession::OnModemControlAnswer(int err, unsigned int value)
{
    if (modemControlAnswered)
        return;
    modemControlAnswered = true;
    os->stop_timer(modemControlTimer);
    if (err || value != SERGENSIO_RTS_ON)
        Notice(NetworkNotice::NoModemControl);
}

// Notices of the opening are held until the owner has the line: a refused opening says only why.
void GensioSession::Notice(NetworkNotice notice)
{
    std::lock_guard lock(ownerLock);
    if (!notices || abandoned)
        return;
    if (reported)
        notices(notice);
    else
        heldNotices.push_back(notice);
}

// Until the owner stops it; after the far end ended as well, since the owner closes the port then.
void GensioSession::RelayUntilEnd()
{
    WaitUntil([] { return false; }, Clock::time_point::max());
}

// Waits on the session's own selector, which runs the relay meanwhile; false when `until` passed or
// the session is stopping before `done` came true.
bool GensioSession::WaitUntil(const std::function<bool()>& done, Clock::time_point until)
{
    while (!done()) {
        if (stopping && !closing)
            return false;
        gensio_time wait = ToGensioTime(until == Clock::time_point::max() ? std::chrono::hours(1) : until - Clock::now());
        const int err = gensio_os_funcs_wait(os, waiter, 1, &wait);
        if (err == GE_TIMEDOUT && until != Clock::time_point::max() && Clock::now() >= until)
            return done();
    }
    return true;
}

void GensioSession::OnOpened(int err)
{
    openResult = err;
    gensio_os_funcs_wake(os, waiter);
}

int GensioSession::OnEvent(int event, int err, unsigned char* buf, gensiods* buflen)
{
    switch (event) {
    case GENSIO_EVENT_READ:
        if (err)
            ConnectionEnded(err);
        else
            *buflen = PassDownstream(buf, *buflen);
        return 0;
    case GENSIO_EVENT_WRITE_READY:
        WriteUpstream();
        return 0;
    default:
        return GE_NOTSUP;
    }
}

// What the connection delivered goes to the monitor's end as far as it has room; the rest stays
// with gensio, which reads no more from the server until that room comes.
gensiods GensioSession::PassDownstream(const unsigned char* data, gensiods length)
{
    if (!reported) {
        const auto kept = std::min<qsizetype>(qsizetype(length), kSetupTextLimit - setupText.size());
        setupText.append(reinterpret_cast<const char*>(data), std::max<qsizetype>(kept, 0));
    }
    const ssize_t sent = ::send(relayFd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno != EAGAIN && errno != EINTR)
        return length;  // the monitor's end is closed: the stop follows
    const auto taken = gensiods(std::max<ssize_t>(sent, 0));
    if (taken < length) {
        gensio_set_read_callback_enable(io, false);
        os->set_write_handler(relayIod, true);
    }
    return taken;
}

void GensioSession::OnRelayWritable()
{
    os->set_write_handler(relayIod, false);
    if (!ended)
        gensio_set_read_callback_enable(io, true);
}

// The monitor wrote: the bytes go to the connection, and no more are read from the monitor's end
// until the connection has taken them.
void GensioSession::OnRelayReadable()
{
    const ssize_t count = ::recv(relayFd, upstream.data(), upstream.size(), MSG_DONTWAIT);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (count <= 0) {
        os->set_read_handler(relayIod, false);
        // The owner closed its end; after the connection ended, this is the end the relay shut itself.
        if (!ended)
            Stop();
        return;
    }
    upstreamLength = std::size_t(count);
    upstreamOffset = 0;
    WriteUpstream();
}

void GensioSession::WriteUpstream()
{
    while (!ended && upstreamOffset < upstreamLength) {
        gensiods count = 0;
        if (const int err = gensio_write(io, &count, upstream.data() + upstreamOffset,
                                         gensiods(upstreamLength - upstreamOffset), nullptr)) {
            ConnectionEnded(err);
            return;
        }
        if (count == 0) {
            os->set_read_handler(relayIod, false);
            gensio_set_write_callback_enable(io, true);
            return;
        }
        upstreamOffset += std::size_t(count);
    }
    upstreamLength = 0;
    upstreamOffset = 0;
    gensio_set_write_callback_enable(io, false);
    if (!ended)
        os->set_read_handler(relayIod, true);
}

// The server closed or the connection failed: the monitor's end is ended, so that the monitor
// treats it as a lost device; the owner then closes the port.
void GensioSession::ConnectionEnded(int err)
{
    if (ended)
        return;
    ended = true;
    endError = err;
    gensio_set_read_callback_enable(io, false);
    gensio_set_write_callback_enable(io, false);
    {
        std::lock_guard lock(lostLock);
        lostText = err == GE_REMCLOSE ? QStringLiteral("the server %1 closed the connection").arg(address.HostPort())
                                      : QStringLiteral("the connection to %1 failed: %2")
                                            .arg(address.HostPort(), GensioErrorText(err));
    }
    // Only this direction: the monitor still reads what came before, then the end.
    ::shutdown(relayFd, SHUT_WR);
    gensio_os_funcs_wake(os, waiter);
}

void GensioSession::OnStopSignalled()
{
    stopEvent.Reset();
    gensio_os_funcs_wake(os, waiter);
}

void GensioSession::OnHandlersCleared()
{
    --handlersToClear;
    gensio_os_funcs_wake(os, waiter);
}

void GensioSession::OnClosed()
{
    closed = true;
    gensio_os_funcs_wake(os, waiter);
}

// The connection first, then the descriptors' handlers; each waited for within its time.
void GensioSession::Close()
{
    if (!os)
        return;
    closing = true;  // the waits below run on after a stop
    const auto until = Clock::now() + kCloseTime;
    if (relayIod)
        os->set_read_handler(relayIod, false);
    if (modemControlTimer)
        os->stop_timer(modemControlTimer);
    // An opening still under way is closed as well; its open-done comes first.
    if (io && openResult <= 0 && gensio_close(io, CloseDone, this) == 0)
        WaitUntil([this] { return closed; }, until);
    else
        closed = true;
    if (stopIod)
        os->clear_fd_handlers(stopIod);
    if (relayIod)
        os->clear_fd_handlers(relayIod);
    WaitUntil([this] { return handlersToClear == 0; }, until);
}

// A connection or handler that did not finish closing keeps the loop: handing it on under them would
// be worse than the leak.
void GensioSession::FreeLoop()
{
    if (!os)
        return;
    if (!closed || handlersToClear > 0) {
        RetireGensioLoop(loop);
        return;
    }
    if (io)
        gensio_free(io);
    if (modemControlTimer)
        os->free_timer(modemControlTimer);
    if (stopIod)
        os->release_iod(stopIod);
    if (relayIod)
        os->release_iod(relayIod);
    if (relayFd >= 0)
        ::close(relayFd);
    if (waiter)
        gensio_os_funcs_free_waiter(os, waiter);
    ReturnGensioLoop(loop);
    os = nullptr;
}

}  // namespace quillon
