/*
 * Serves telnet with RFC 2217 on a local port and answers a client's framing requests with the
 * settings given at construction, whatever was asked; only the baud rate is echoed. The
 * constructor sets up the accepter and starts a thread in which Serve() drives the gensio loop. A
 * new client goes through AccepterEvent() to OnConnection(), which installs ConnectionEvent();
 * that drops incoming data and hands the other events to OnEvent(). The destructor ends the thread
 * before it retires the loop.
 */
#include "support/framinganswerer.h"

#include "serial/gensioloop.h"
#include "serial/rfc2217framing.h"
#include "support/portserver.h"

#include <gensio/gensio.h>
#include <gensio/gensio_os_funcs.h>
#include <gensio/sergensio.h>

#include <chrono>

namespace quillon::test {

namespace {

FramingAnswerer* AnswererOf(void* data)
{
    return static_cast<FramingAnswerer*>(data);
}

void FreeWhenClosed(gensio* io, void*)
{
    // gensio_close() finishes later, on the loop, so the connection is freed only from this
    // callback.
    gensio_free(io);
}

// Bytes are taken and dropped (*buflen stays); a client that left is closed.
int ConnectionEvent(gensio* io, void* data, int event, int err, unsigned char* buf, gensiods*, const char* const*)
{
    if (event != GENSIO_EVENT_READ)
        return AnswererOf(data)->OnEvent(io, event, buf);
    if (err) {
        // Reading is switched off first, so that the same error is not reported again while the
        // close is under way.
        gensio_set_read_callback_enable(io, false);
        gensio_close(io, FreeWhenClosed, nullptr);
    }
    return 0;
}

int AccepterEvent(gensio_accepter*, void* data, int event, void* eventData)
{
    if (event != GENSIO_ACC_EVENT_NEW_CONNECTION)
        return GE_NOTSUP;
    return AnswererOf(data)->OnConnection(static_cast<gensio*>(eventData));
}

}  // namespace

FramingAnswerer::FramingAnswerer(const LineFraming& framing, bool answerNothing)
    : held(framing), silent(answerNothing), port(FreeTcpPort())
{
    loop = TakeGensioLoop();
    // Each early return leaves the thread unstarted, which is why the destructor tests joinable().
    if (!loop) {
        problem = QStringLiteral("no gensio loop");
        return;
    }
    const QByteArray where = "telnet(rfc2217=true),tcp,127.0.0.1," + QByteArray::number(port);
    if (const int err = str_to_gensio_accepter(where.constData(), loop->os, AccepterEvent, this, &accepter)) {
        problem = QString::fromUtf8(gensio_err_to_str(err));
        return;
    }
    if (const int err = gensio_acc_startup(accepter)) {
        problem = QString::fromUtf8(gensio_err_to_str(err));
        return;
    }
    gensio_acc_set_accept_callback_enable(accepter, true);
    thread = std::thread([this] { Serve(); });
}

FramingAnswerer::~FramingAnswerer()
{
    stopping = true;
    if (thread.joinable())
        thread.join();
    // The accepter stays on its loop for the rest of the process: no session may take that loop.
    if (loop)
        RetireGensioLoop(loop);
}

// Services the loop in short steps until the end of the test.
void FramingAnswerer::Serve()
{
    gensio_waiter* waiter = gensio_os_funcs_alloc_waiter(loop->os);
    while (!stopping) {
        // 20 ms, given in nanoseconds, which bounds how long the destructor waits for `stopping`
        // to be noticed. It is set anew each round because the wait may change it.
        gensio_time step{0, 20 * 1000 * 1000};
        gensio_os_funcs_wait(loop->os, waiter, 1, &step);
    }
    gensio_acc_set_accept_callback_enable(accepter, false);
    gensio_os_funcs_free_waiter(loop->os, waiter);
}

int FramingAnswerer::OnConnection(gensio* io)
{
    gensio_set_callback(io, ConnectionEvent, this);
    gensio_set_read_callback_enable(io, true);
    return 0;
}

int FramingAnswerer::OnEvent(gensio* io, int event, unsigned char* buf)
{
    sergensio* serial = gensio_to_sergensio(io);
    // A silent answerer refuses each request here, so the client gets no setting back from this
    // code.
    if (!serial || silent)
        return GE_NOTSUP;
    const unsigned int asked = *reinterpret_cast<int*>(buf);
    switch (event) {
    case GENSIO_EVENT_SER_BAUD:
        sergensio_baud(serial, asked, nullptr, nullptr);
        return 0;
    case GENSIO_EVENT_SER_DATASIZE:
        // Holding 7 data bits, it answers 7 to a client that asks for 8. The null arguments mean
        // that no callback is wanted.
        sergensio_datasize(serial, unsigned(held.dataBits), nullptr, nullptr);
        return 0;
    case GENSIO_EVENT_SER_PARITY:
        // Parity and flow control are first translated from this program's values to those the
        // server side sends.
        sergensio_parity(serial, unsigned(ServerParity(held.parity)), nullptr, nullptr);
        return 0;
    case GENSIO_EVENT_SER_STOPBITS:
        sergensio_stopbits(serial, unsigned(held.stopBits), nullptr, nullptr);
        return 0;
    case GENSIO_EVENT_SER_FLOWCONTROL:
        sergensio_flowcontrol(serial, unsigned(ServerFlow(held.flow)), nullptr, nullptr);
        return 0;
    default:
        return GE_NOTSUP;
    }
}

}  // namespace quillon::test
