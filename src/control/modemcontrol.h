#pragma once
// The owner of the conversation with the modem, on the UI thread: the serial port and its receive
// handler, the reply exchange, the window timers, the byte counters, the working modes and the
// firmware transfer's link. It is the receiver of every window message and the jobs' link; the
// main window holds it and gives it its console.

#include "control/filefeeder.h"
#include "control/joblink.h"
#include "control/modemjobs.h"
#include "control/protocoltimes.h"
#include "control/replyexchange.h"
#include "control/secretlinemask.h"
#include "control/timerids.h"
#include "resources/loadtext.h"
#include "serial/cserialport.h"
#include "upgrade/firmwaretransfer.h"

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace quillon {

class ConsoleSink;
class DeviceSettings;
class SendGate;
class WindowMessage;

class ModemControl : public QObject, private JobLink, private TransferLink, private FileFeedLink {
    Q_OBJECT
public:
    // The worker starts at once and takes `language` for its texts; confirmed writes are committed
    // to `settings`.
    explicit ModemControl(DeviceSettings& settings, ProtocolTimes times = {}, Language language = SystemLanguage(),
                          QObject* parent = nullptr);
    ~ModemControl() override;

    // The settings store the pages show and the confirmed writes update.
    DeviceSettings& Settings() { return settings; }
    // Whoever shows the conversation; set once, before the port is opened.
    void SetHost(ModemHost* newHost) { host = newHost; }
    // A network port's time to connect; tests shorten it.
    void SetConnectTime(std::chrono::milliseconds time) { port.SetConnectTime(time); }

    // Port. Closing ends the session: a command that waits for its reply ends at once.
    bool OpenPort(const QString& devicePath, int baudRate, const LineFraming& framing = {});
    // Why the last OpenPort of `devicePath` failed and what to do about it.
    QString OpenFailureText(const QString& devicePath) const;
    void ClosePort();
    bool PortIsOpen() const override;
    // The first port call that failed on this opening (behind its error boxes and lost line).
    PortFault FirstPortFault() const { return port.FirstFault(); }
    CSerialPort& Port() { return port; }
    // Writes `bytes` whole or not at all (the send panel, the timed send, the probe, the firmware
    // transfer): counted when the write buffer took them, said once in the console when it
    // refused. False when the port is closed or the buffer refused them.
    bool SendToPort(QByteArrayView bytes) override;
    // The file being sent to the line, if any. Closing the port or entering a mode ends it.
    FileFeeder& FileSend() { return feeder; }

    // Jobs: any thread may queue; the worker runs them one at a time (see ModemJobs).
    int AddJob(int type, const QByteArray& command, const QString& label) { return jobs.Add(type, command, label); }
    bool WorkerRunning() const { return jobs.WorkerRunning(); }
    void ClearJobs() override;
    // Parameter writes queued or being sent: closing now would lose them.
    bool WritesPending() const { return jobs.WritesPending(); }

    // Working modes, on the UI thread (from the worker they are carried there).
    // Resets the exchange, arranges the window for `mode` and queues the mode's first job.
    void EnterMode(WorkingMode mode) override;
    // Skips the power-on handshake and reads the listing at once; `portText` as the port box shows it.
    void ManualEntry(const QString& portText);
    // The ready switch of configuration or communication mode, set together with its controls.
    void SetReady(WorkingMode which, bool on) override;
    int CurrentSession() const override { return exchange.Session(); }

    // Device operations. SaveConfig queues the save's opening line, one write per parameter that
    // differs from the device's value (every page in tab order) and its closing line; from any
    // thread.
    void SaveConfig() { jobs.QueueSave(); }

    // The language the worker's texts follow from its next language job on.
    void SetLanguage(Language newLanguage) { jobs.SetLanguage(newLanguage); }
    Language UiLanguage() const { return jobs.UiLanguage(); }

    // Worker thread only: the jobs' command exchange (see JobLink).
    ReplyState ExecuteCommand(Job& job, int attempts, QByteArray* reply = nullptr) override;

    // Firmware upload, on the UI thread. Queues the start (job 114) unless a transfer runs or a start
    // is already queued; false when ignored.
    bool RequestUpgrade(const QString& path);
    // Stops the transfer at once, whatever the port or the image file say now (job 115 follows).
    void StopUpgrade();
    // A transfer runs: from the start of knocking until it ended or was stopped.
    bool UpgradeRunning() const { return mode == WorkingMode::Upgrade && entered; }
    void SetUpgradeActive(bool on) override;
    UpgradeState TransferState() const { return transfer.State(); }

    // Console lines from any thread; they return once the console has shown them.
    void LogLine(const QString& text) override;
    void LogInfo(const QString& text) override;
    void SetConsole(ConsoleSink* sink) { console = sink; }

    // Runs `action` on the UI thread and returns once it has run (at once when already there).
    // False when the owner shut down first; the action then never runs.
    bool RunOnUiThread(std::function<void()> action);

    // Window timers 100 to 103, from any thread (carried to the UI thread). A timer started for a
    // session that has ended by the time the UI thread gets to it stays stopped.
    void StartTimer(int id, std::chrono::milliseconds period, int session = 0) override;
    void StopTimer(int id) override;
    bool TimerActive(int id) const;

    qint64 TxCount() const { return txCount; }
    qint64 RxCount() const { return rxCount; }
    void ResetCounters();

    WorkingMode Mode() const override { return mode; }
    bool Entered() const { return entered; }
    void SetHexDisplay(bool on) { hexDisplay = on; }
    void SetTimedSendData(const QByteArray& bytes) { sendBuffer = bytes; }

    // Replaces what commits a parameter after a successful write (the settings store's commit).
    // Set before the first job is queued.
    void SetCommitHook(ModemJobs::CommitHook hook) { jobs.SetCommitHook(std::move(hook)); }

signals:
    // The counters changed; read them when handling it (a queued notice may be older than the counters).
    void countersChanged();

protected:
    bool event(QEvent* event) override;

private:
    // JobLink: the reply exchange's waits, the queue and the UI thread, for the jobs.
    bool StartWait(int session, QByteArrayView expected) override { return exchange.StartWait(session, expected); }
    bool ContinueWait(int session, QByteArrayView expected) override { return exchange.ContinueWait(session, expected); }
    ReplyState AwaitVerdict(std::optional<std::chrono::milliseconds> timeout) override
    {
        return exchange.AwaitVerdict(timeout).state;
    }
    void QueueJob(Job job) override { jobs.Queue(std::move(job)); }
    bool InSession(int session, const std::function<void(ModemHost*)>& action) override;
    bool StartUpgrade(const QString& path) override;
    // Counts what the write buffer took; a refused request is dropped whole. Runs under the
    // ReplyLock for a command: it says nothing itself, ReportWrite does once the lock is released.
    bool WriteCounted(QByteArrayView bytes, QByteArrayView shownCommand);
    void ReportWrite(bool taken, qsizetype n);
    // FileFeedLink: a file's pieces wait for room instead of being refused.
    bool HandToPort(QByteArrayView bytes) override;
    qint64 UnwrittenBytes() const override { return port.UnwrittenBytes(); }
    qint64 LineBytesPerSecond() const override { return port.LineBytesPerSecond(); }
    // TransferLink: the firmware transfer's knock timer, the console and the window.
    void StartKnockTimer(std::chrono::milliseconds period) override;
    void StopKnockTimer() override;
    void Info(const QString& line) override { LogInfo(line); }
    void Alert(const QString& line) override { LogLine(line); }
    void Mark() override;
    void Progress(qint64 acknowledged, qint64 frames) override;
    void OnKnockTimer();
    bool FromCurrentOpening(const WindowMessage& message) const;
    void OnReceivedByte();
    // Drains one batch from the port; the number of bytes taken.
    int OnReceive();
    void ShowReceived(const char* bytes, int count);
    void OnTimer(int id);
    void OnSerialFault(int code, qintptr error);
    void SendConsole(int kind, QByteArray block);
    void SendTextLine(int kind, const QString& text);
    void ShowTxRx();
    QTimer& TimerFor(int id);

    DeviceSettings& settings;
    ProtocolTimes times;
    std::atomic<qint64> txCount{0};  // 64 bits: a stream of days passes 2 GiB
    std::atomic<qint64> rxCount{0};
    CSerialPort port;
    std::atomic<WorkingMode> mode{WorkingMode::Config};
    std::atomic<bool> entered{false};
    std::atomic<bool> hexDisplay{false};
    QByteArray sendBuffer;
    FirmwareTransfer transfer;
    int upgradeRequested = 0;  // the session in which job 114 was queued and has not run yet

    ReplyExchange exchange;
    ModemHost* host = nullptr;
    std::atomic<bool> writeRefusalShown{false};
    // UI thread: the configuration program's passwords in received text (its listing) are shown
    // masked.
    SecretLineMask secretMask;
    // UI thread: the loader was cut off mid-conversation (a Stop or a failed transfer). It may still
    // send its protocol bytes (an acknowledgement on its way when the user stopped): they are no
    // text, so they show as hex until the next transfer or mode. After a finished transfer the
    // modem's new firmware talks text again.
    bool loaderCutOff = false;

    ConsoleSink* console = nullptr;
    std::shared_ptr<SendGate> gate;
    QTimer timers[4];
    FileFeeder feeder{static_cast<FileFeedLink&>(*this)};
    QElapsedTimer batchAge;  // since the first byte of the batch the receive timer waits for
    ModemJobs jobs;
};

}  // namespace quillon
