#include "control/modemcontrol.h"

#include "core/windowmessage.h"
#include "control/consolesink.h"
#include "settings/devicesettings.h"

#include <QCoreApplication>
#include <QThread>

#include <cstring>
#include <system_error>

namespace quillon {

ModemControl::ModemControl(ProtocolTimes protocolTimes, Language workerLanguage, QObject* parent)
    : QObject(parent),
      times(protocolTimes),
      language(workerLanguage),
      transfer(*this, {times.knockPeriod, times.loaderBanner}),
      gate(std::make_shared<SendGate>())
{
    for (int id = TIMER_PROBE; id <= TIMER_RECEIVE; ++id) {
        QTimer& timer = TimerFor(id);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    TimerFor(TIMER_RECEIVE).setSingleShot(true);
    commitPending = [](std::string_view parameter, const QByteArray& command) {
        DeviceSettings::Process().CommitPending(parameter, command);
    };
    try {
        worker = std::thread([this] { JobWorker(); });
    } catch (const std::system_error& error) {
        // Every AddJob then fails visibly; the window tells the user.
        qWarning("worker thread: %s", error.what());
    }
}

ModemControl::~ModemControl()
{
    // The worker may be waiting for a reply or for this thread to show a console line: release both.
    gate->close();
    exchange.Shutdown();
    jobQueue.Stop();
    if (worker.joinable())
        worker.join();
    port.ClosePort();
}

bool ModemControl::OpenPort(const QString& devicePath, int baudRate)
{
    if (!port.InitPort(this, devicePath, baudRate))
        return false;
    exchange.NewSession();
    secretMask.Reset();
    port.StartMonitor();
    return true;
}

QString ModemControl::OpenFailureText(const QString& path) const
{
    const PortOpenFailure failure = port.LastOpenError();
    switch (failure.reason) {
    case PortOpenError::None:
        return {};
    case PortOpenError::NotFound:
        return LoadText(1451).arg(path);
    case PortOpenError::PermissionDenied:
        return LoadText(1452).arg(path);
    case PortOpenError::Busy:
        return LoadText(1453).arg(path);
    case PortOpenError::NoWakeups:
    case PortOpenError::Other:
        break;
    }
    return LoadText(1454).arg(path, QString::fromLocal8Bit(std::strerror(failure.error)));
}

void ModemControl::ClosePort()
{
    port.ClosePort();
    // A reply that comes on the next opening must never confirm a command sent on this one.
    exchange.NewSession();
}

bool ModemControl::PortIsOpen() const
{
    return port.IsOpen();
}

bool ModemControl::event(QEvent* event)
{
    auto* message = WindowMessage::From(event);
    if (!message)
        return QObject::event(event);
    switch (message->message()) {
    case WM_CONSOLE_TEXT:
    case WM_CONSOLE_STATUS:
        // A line of our own starts a new console line: a received secret line cut short (its reply
        // judged over without a line end) must not go on hiding what comes after it.
        secretMask.Reset();
        [[fallthrough]];
    case WM_CONSOLE_RAW:
    case WM_CONSOLE_HEX:
    case WM_CONSOLE_CHARS:
        if (console)
            console->AppendToConsole(message->message(), message->block());
        break;
    case WM_SERIAL_RX_BYTE:
        if (FromCurrentOpening(*message))
            OnReceivedByte();
        break;
    case WM_SERIAL_RX_READY:
        if (FromCurrentOpening(*message))
            OnReceive();
        break;
    case WM_SERIAL_FAULT:
        if (FromCurrentOpening(*message))
            OnSerialFault(int(message->wParam()), message->lParam());
        break;
    case WM_SERIAL_ERROR_BOX:
        if (!FromCurrentOpening(*message))
            break;
        if (host)
            host->ShowErrorBox(QStringLiteral("Application Error"), QString::fromUtf8(message->block()));
        else
            qWarning("%s", message->block().constData());
        break;
    case WM_RUN_ON_OWNER:
        message->run();
        break;
    default:
        return QObject::event(event);
    }
    return true;
}

void ModemControl::OnSerialFault(int code, qintptr error)
{
    switch (code) {
    case FAULT_PORT_CLOSED:
        LogLine(LoadText(201));
        break;
    case FAULT_WRITE:
        LogLine(LoadText(202));
        break;
    case FAULT_COMM_EVENT:
        // What the line delivered before it went away is shown first: closing frees the port's
        // buffer, and the quiet-line timer would have drained it only after the close.
        while (PortIsOpen() && OnReceive() > 0) {
        }
        LogLine(LoadText(203) + QStringLiteral("(%1)!!").arg(error));
        // Only the port is closed: a toggle would open it again when the user already closed it.
        if (!PortIsOpen())
            break;
        if (host)
            host->ClosePortAfterFault();
        else
            ClosePort();
        // No batch will follow on a dead line to end a command that waits for its reply.
        ClearJobs();
        break;
    default:
        break;
    }
}

void ModemControl::OnTimer(int id)
{
    switch (id) {
    case TIMER_PROBE:
        if (PortIsOpen())
            HandToPort("s", 1, 1);
        break;
    case TIMER_TIMED_SEND:
        SendRaw(int(sendBuffer.size()), sendBuffer.constData());
        break;
    case TIMER_KNOCK:
        OnKnockTimer();
        break;
    case TIMER_RECEIVE:
        OnReceive();
        break;
    default:
        break;
    }
}

// Drains once the line has been quiet for a moment. A line that is never quiet that long (the
// modem echoing the probe, a device printing slowly) is drained all the same once the batch is
// `longestBatch` old, instead of waiting until thousands of bytes have piled up.
void ModemControl::OnReceivedByte()
{
    // The loader answers each frame with one byte: waiting for a quiet line would idle the link.
    if (UpgradeRunning()) {
        OnReceive();
        return;
    }
    QTimer& quiet = TimerFor(TIMER_RECEIVE);
    if (!quiet.isActive())
        batchAge.start();
    if (batchAge.elapsed() >= times.longestBatch.count()) {
        OnReceive();
        return;
    }
    quiet.start(times.quietLine);
}

// A message of an opening that is no longer current (a late notice or fault of a port the user
// closed, or closed and opened again) is ignored.
bool ModemControl::FromCurrentOpening(const WindowMessage& message) const
{
    return message.source() == port.PortNumber();
}

QTimer& ModemControl::TimerFor(int id)
{
    Q_ASSERT(id >= TIMER_PROBE && id <= TIMER_RECEIVE);
    return timers[id - TIMER_PROBE];
}

bool ModemControl::RunOnUiThread(std::function<void()> action)
{
    return SendToOwner(this, std::move(action), gate);
}

void ModemControl::StartTimer(int id, std::chrono::milliseconds period, int session)
{
    // The session is checked on the UI thread, where sessions end: no race with a mode change.
    RunOnUiThread([this, id, period, session] {
        if (session == 0 || session == exchange.Session())
            TimerFor(id).start(period);
    });
}

void ModemControl::StopTimer(int id)
{
    RunOnUiThread([this, id] { TimerFor(id).stop(); });
}

bool ModemControl::TimerActive(int id) const
{
    return timers[id - TIMER_PROBE].isActive();
}

void ModemControl::SendConsole(int kind, QByteArray block)
{
    SendMessage(this, kind, quintptr(block.size()), 0, std::move(block), gate);
}

void ModemControl::SendTextLine(int kind, const QString& text)
{
    QByteArray block = text.toUtf8();
    block.append('\0');
    SendConsole(kind, std::move(block));
}

void ModemControl::LogLine(const QString& text)
{
    SendTextLine(WM_CONSOLE_STATUS, text);
}

void ModemControl::LogInfo(const QString& text)
{
    SendTextLine(WM_CONSOLE_TEXT, text);
}

void ModemControl::ShowTxRx()
{
    emit countersChanged();
}

void ModemControl::ResetCounters()
{
    txCount = 0;
    rxCount = 0;
    ShowTxRx();
}

}  // namespace quillon
