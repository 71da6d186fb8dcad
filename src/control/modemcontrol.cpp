#include "control/modemcontrol.h"

#include "control/consolesink.h"
#include "control/framingtext.h"
#include "control/jobtypes.h"
#include "control/networknoticetext.h"
#include "control/secretmask.h"
#include "core/debugtrace.h"
#include "core/windowmessage.h"
#include "serial/networkportaddress.h"
#include "settings/devicesettings.h"
#include "settings/devicetext.h"

#include <QFile>
#include <QThread>

#include <chrono>
#include <cstring>
#include <optional>

namespace quillon {

ModemControl::ModemControl(DeviceSettings& store, ProtocolTimes protocolTimes, Language workerLanguage,
                           QObject* parent)
    : QObject(parent),
      settings(store),
      times(protocolTimes),
      transfer(*this, {times.knockPeriod, times.loaderBanner}),
      gate(std::make_shared<SendGate>()),
      jobs(*this, protocolTimes, workerLanguage)
{
    for (int id = TIMER_PROBE; id <= TIMER_RECEIVE; ++id) {
        QTimer& timer = TimerFor(id);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    TimerFor(TIMER_RECEIVE).setSingleShot(true);
    jobs.SetCommitHook([this](std::string_view parameter, const QByteArray& command) {
        settings.CommitPending(parameter, command);
    });
    jobs.Start();
}

ModemControl::~ModemControl()
{
    // The worker may be waiting for a reply or for this thread to show a console line: release both.
    gate->close();
    exchange.Shutdown();
    jobs.Stop();
    port.ClosePort();
}

bool ModemControl::OpenPort(const QString& devicePath, int baudRate, const LineFraming& framing)
{
    if (!port.InitPort(this, devicePath, baudRate, framing))
        return false;
    exchange.NewSession();
    secretMask.Reset();
    port.StartMonitor();
    return true;
}

QString ModemControl::OpenFailureText(const QString& path) const
{
    const PortOpenFailure failure = port.LastOpenError();
    const std::optional<NetworkPortAddress> address = NetworkPortAddress::Parse(path);
    const QString server = address ? address->HostPort() : path;
    switch (failure.reason) {
    case PortOpenError::None:
        return {};
    case PortOpenError::NotFound:
        return LoadText(1451).arg(path);
    case PortOpenError::PermissionDenied:
        return LoadText(1452).arg(path);
    case PortOpenError::Busy:
        return LoadText(1453).arg(path);
    case PortOpenError::BadAddress:
        return LoadText(1480).arg(path);
    case PortOpenError::HostUnknown:
        return LoadText(1481).arg(path, failure.detail);
    case PortOpenError::ConnectionRefused:
        return LoadText(1482).arg(server);
    case PortOpenError::ConnectTimeout:
        return LoadText(1483).arg(server).arg(std::chrono::duration<double>(port.ConnectTime()).count());
    case PortOpenError::CertificateUnreadable:
        return LoadText(1484).arg(failure.detail);
    case PortOpenError::CertificateRefused:
        return LoadText(1485).arg(server, failure.detail);
    case PortOpenError::ServerClosed:
        return failure.detail.isEmpty() ? LoadText(1492).arg(server)
                                        : LoadText(1492).arg(server) + QLatin1Char(' ') + LoadText(1486).arg(failure.detail);
    case PortOpenError::NetworkError:
        return LoadText(1487).arg(server, failure.detail);
    case PortOpenError::FramingRefused:
        return FramingRefusalText(address ? server : path, port.Framing(), failure.held);
    case PortOpenError::FramingUnconfirmed:
        return LoadText(1511).arg(server, port.Framing().Text());
    case PortOpenError::NoWakeups:
    case PortOpenError::Other:
        break;
    }
    return LoadText(1454).arg(path, failure.detail.isEmpty() ? QString::fromLocal8Bit(std::strerror(failure.error))
                                                             : failure.detail);
}

void ModemControl::ClosePort()
{
    feeder.Stop(FileFeeder::End::PortClosed);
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
    case WM_SERIAL_NOTICE:
        if (FromCurrentOpening(*message))
            LogLine(NetworkNoticeText(NetworkNotice(message->wParam()), QString::fromUtf8(message->block())));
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
        // The batch the line refused is lost: a file that went on would arrive with a hole in it.
        feeder.Stop(FileFeeder::End::WriteFailed);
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
            SendToPort("s");
        break;
    case TIMER_TIMED_SEND:
        SendToPort(sendBuffer);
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

ReplyState ModemControl::ExecuteCommand(Job& job, int attempts, QByteArray* reply)
{
    ReplyState result = ReplyState::Idle;
    const QByteArray shown = MaskSecrets(job.command);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        bool sent = false;
        bool taken = true;
        // Runs under the ReplyLock: nothing here may wait for the UI thread.
        const auto send = [&] {
            if (!PortIsOpen())
                return;
            sent = true;
            if (!job.command.isEmpty())
                taken = WriteCounted(job.command, shown);
        };
        // A job of an ended session, or one that comes after shutdown, never reaches the device.
        if (!exchange.StartWait(job.session, {}, send))
            return ReplyState::Cancelled;
        if (!sent) {
            result = ReplyState::Waiting;
            continue;
        }
        ReportWrite(taken, job.command.size());
        LogInfo(LoadText(209) + job.label + QStringLiteral("..."));
        LogInfo(DeviceText(shown));

        ReplyExchange::Verdict verdict = exchange.AwaitVerdict(times.replyTimeout, reply != nullptr);
        const ReplyState state = verdict.state;
        if (state == ReplyState::Ok) {
            if (reply)
                *reply = std::move(verdict.captured);
            LogInfo(LoadText(210));
            return state;
        }
        if (state == ReplyState::Cancelled) {
            LogInfo(LoadText(211));
            return state;
        }
        LogLine(LoadText(212) + QStringLiteral("(%1)").arg(int(state)));
        // The last attempt's verdict tells a refusal (Error) from silence (Waiting).
        result = state;
    }
    return result;
}

bool ModemControl::SendToPort(QByteArrayView bytes)
{
    if (!PortIsOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    const bool taken = WriteCounted(bytes, {});
    ReportWrite(taken, bytes.size());
    return taken;
}

bool ModemControl::HandToPort(QByteArrayView bytes)
{
    if (!PortIsOpen() || !WriteCounted(bytes, {}))
        return false;
    ReportWrite(true, bytes.size());
    return true;
}

bool ModemControl::WriteCounted(QByteArrayView bytes, QByteArrayView shownCommand)
{
    if (!port.WriteToPortBuf(bytes.data(), uint32_t(bytes.size())))
        return false;
    // A command is traced as the console shows it, its passwords masked; other bytes by count.
    const int n = int(bytes.size());
    if (shownCommand.isNull())
        DebugTrace("sersend %d/%d, ", n, n);
    else
        DebugTrace("sersend 0/%d, %s", n, shownCommand.toByteArray().constData());
    txCount += n;
    return true;
}

// A refusal is said once until the buffer takes a write again, so that a timed send into a stuck
// line does not flood the console.
void ModemControl::ReportWrite(bool taken, qsizetype n)
{
    if (taken) {
        writeRefusalShown = false;
        ShowTxRx();
    } else if (!writeRefusalShown.exchange(true)) {
        LogLine(LoadText(1460).arg(n));
    }
}

int ModemControl::OnReceive()
{
    TimerFor(TIMER_RECEIVE).stop();
    if (!PortIsOpen()) {
        LogInfo(LoadText(204));
        ClearJobs();
        return 0;
    }
    const auto read = [this](char* destination, int maximum) {
        return int(port.ReadFromPortBuf(uint32_t(maximum), destination));
    };
    const auto show = [this](const char* bytes, int count) {
        ShowReceived(bytes, count);
        rxCount += count;
        ShowTxRx();
    };
    // In upgrade mode the firmware transfer takes each byte, under the ReplyLock. A transfer that
    // ends with a byte is stopped once the lock is released, so stopping never takes it twice.
    bool transferEnded = false;
    const auto upgrade = [this, &transferEnded](const char* bytes, int count) {
        for (int i = 0; i < count && !transferEnded; ++i)
            transferEnded = !transfer.OnByte(static_cast<unsigned char>(bytes[i]));
    };
    const bool upgradeMode = mode == WorkingMode::Upgrade;
    const ReplyExchange::Batch batch =
        exchange.Receive(read, show, !upgradeMode, upgradeMode ? ReplyExchange::Taker(upgrade) : nullptr);
    if (transferEnded) {
        loaderCutOff = !transfer.Finished();
        SetUpgradeActive(false);
    }
    // Bytes that did not fit stay in the port with no notice pending: look again once the line
    // has been quiet, instead of waiting for the device's next output.
    if (batch.moreWaiting) {
        batchAge.start();
        TimerFor(TIMER_RECEIVE).start(times.quietLine);
    }
    return batch.count;
}

void ModemControl::ShowReceived(const char* bytes, int count)
{
    const QByteArrayView received(bytes, count);
    switch (mode.load()) {
    case WorkingMode::Config:
        SendConsole(WM_CONSOLE_CHARS, secretMask.Shown(received));
        break;
    case WorkingMode::Communication:
        SendConsole(entered && hexDisplay ? WM_CONSOLE_HEX : WM_CONSOLE_CHARS, received.toByteArray());
        break;
    case WorkingMode::Upgrade:
        // While a transfer runs, its bytes are the loader's protocol and not shown.
        if (!entered)
            SendConsole(loaderCutOff ? WM_CONSOLE_HEX : WM_CONSOLE_CHARS, received.toByteArray());
        break;
    }
}

// The session is checked on the UI thread, where sessions end: a job whose mode or opening was
// left while it ran changes nothing of the window.
bool ModemControl::InSession(int session, const std::function<void(ModemHost*)>& action)
{
    bool current = false;
    RunOnUiThread([&] {
        current = session == 0 || session == exchange.Session();
        if (current)
            action(host);
    });
    return current;
}

void ModemControl::EnterMode(WorkingMode newMode)
{
    if (thread() != QThread::currentThread()) {
        RunOnUiThread([&] { EnterMode(newMode); });
        return;
    }
    feeder.Stop(FileFeeder::End::ModeLeft);
    const bool open = PortIsOpen();
    LogLine(LoadText(open ? 246 : 279));
    mode = newMode;
    jobs.ModeEntered();
    SetReady(WorkingMode::Config, false);
    SetReady(WorkingMode::Communication, false);
    entered = false;
    SetUpgradeActive(false);
    loaderCutOff = false;
    secretMask.Reset();
    if (host)
        host->ApplyUiTexts();
    // Whatever the worker still does or has queued belongs to the mode being left.
    exchange.NewSession();
    ClearJobs();
    if (host)
        host->ArrangeMode(newMode);
    if (!open)
        return;
    switch (newMode) {
    case WorkingMode::Config:
        LogInfo(LoadText(247));
        AddJob(kHandshakeJob, {}, LoadText(248));
        break;
    case WorkingMode::Communication:
        LogInfo(LoadText(249));
        AddJob(kCommunicationJob, {}, {});
        break;
    case WorkingMode::Upgrade:
        LogInfo(LoadText(250));
        break;
    }
}

void ModemControl::ManualEntry(const QString& portText)
{
    QString line = QStringLiteral(">>> COM") + portText;
    exchange.NewSession();
    ClearJobs();
    line += LoadText(265);
    AddJob(kListingJob, {}, LoadText(256));
    LogLine(line);
}

// The flag changes on the UI thread together with the controls, so that whoever sees it set also
// sees the controls enabled.
void ModemControl::SetReady(WorkingMode which, bool on)
{
    Q_ASSERT(which != WorkingMode::Upgrade);  // the transfer has SetUpgradeActive
    RunOnUiThread([&] {
        entered = on;
        if (!host)
            return;
        if (which == WorkingMode::Communication)
            host->SetCommunicationReady(on);
        else
            host->SetConfigReady(on);
    });
}

void ModemControl::ClearJobs()
{
    DebugTrace("Clear job");
    exchange.Cancel();
    StopTimer(TIMER_PROBE);
    StopTimer(TIMER_TIMED_SEND);
    StopTimer(TIMER_KNOCK);
}

bool ModemControl::RequestUpgrade(const QString& path)
{
    const int session = exchange.Session();
    if (UpgradeRunning() || upgradeRequested == session)
        return false;
    if (!AddJob(kUpgradeStartJob, QFile::encodeName(path), LoadText(278)))
        return false;
    upgradeRequested = session;
    return true;
}

void ModemControl::StopUpgrade()
{
    ClearJobs();
    if (transfer.State() > UpgradeState::Knocking)
        loaderCutOff = true;
    SetUpgradeActive(false);
    AddJob(kUpgradeStopJob, {}, LoadText(277));
}

// UI thread: the image is opened here, read by the receive step and closed by SetUpgradeActive,
// all on this thread.
bool ModemControl::StartUpgrade(const QString& path)
{
    upgradeRequested = 0;
    if (UpgradeRunning())
        return true;
    switch (transfer.Open(path)) {
    case FirmwareTransfer::OpenResult::Opened:
        break;
    case FirmwareTransfer::OpenResult::Failed:
        if (host)
            host->ShowErrorBox(LoadText(117), LoadText(238));
        return false;
    case FirmwareTransfer::OpenResult::Empty:
        if (host)
            host->ShowErrorBox(LoadText(117), LoadText(276));
        return false;
    }
    LogInfo(LoadText(225));
    LogInfo(LoadText(237));
    LogInfo(LoadText(240) + path);
    Progress(0, transfer.FrameCount());
    LogInfo(LoadText(241) + QStringLiteral("%1 ").arg(transfer.FrameCount()));
    // Whatever an earlier command left in the capture must not hold back the loader's bytes.
    exchange.ClearCapture();
    loaderCutOff = false;
    SetUpgradeActive(true);
    return true;
}

void ModemControl::SetUpgradeActive(bool on)
{
    Q_ASSERT(thread() == QThread::currentThread());
    entered = on;
    exchange.Locked([&] {
        if (on)
            transfer.Start();
        else
            transfer.Stop();
    });
    if (host)
        host->SetUpgradeReady(on);
}

void ModemControl::OnKnockTimer()
{
    exchange.Locked([&] { transfer.OnKnockTimer(); });
}

void ModemControl::StartKnockTimer(std::chrono::milliseconds period)
{
    TimerFor(TIMER_KNOCK).start(period);
}

void ModemControl::StopKnockTimer()
{
    TimerFor(TIMER_KNOCK).stop();
}

void ModemControl::Mark()
{
    SendConsole(WM_CONSOLE_RAW, QByteArray("#"));
}

void ModemControl::Progress(qint64 acknowledged, qint64 frames)
{
    if (host)
        host->ShowUpgradeProgress(acknowledged, frames);
}

}  // namespace quillon
