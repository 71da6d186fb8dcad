#pragma once
// The owner of the conversation with the modem: the serial port, the job queue and its worker,
// the reply capture, the window timers and the byte counters. It lives on the UI thread and is
// the receiver of every window message; the main window holds it and gives it its console.

#include "control/job.h"
#include "control/jobqueue.h"
#include "control/modemhost.h"
#include "control/replyexchange.h"
#include "control/secretlinemask.h"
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
#include <mutex>
#include <string_view>
#include <thread>

namespace quillon {

class ConsoleSink;
class SendGate;
class WindowMessage;

// The protocol's times; tests pass short ones.
struct ProtocolTimes {
    std::chrono::milliseconds replyTimeout{10000};
    std::chrono::milliseconds quietLine{100};
    std::chrono::milliseconds probePeriod{100};
    std::chrono::milliseconds initBanner{5000};  // "MGSM INIT" after "CONFIGURE PROGRAM"
    std::chrono::milliseconds longestBatch{1000};  // received bytes wait at most this long
    std::chrono::milliseconds knockPeriod{500};    // the firmware loader's "D"
    std::chrono::milliseconds loaderBanner{2000};  // the loader's banner after its 'H'
};

inline constexpr int TIMER_PROBE = 100;
inline constexpr int TIMER_TIMED_SEND = 101;
inline constexpr int TIMER_KNOCK = 102;
inline constexpr int TIMER_RECEIVE = 103;

class ModemControl : public QObject, private TransferLink {
    Q_OBJECT
public:
    // The power-on handshake's banners and how long the second one may take.
    static constexpr QByteArrayView kConfigBanner = "CONFIGURE PROGRAM";
    static constexpr QByteArrayView kInitBanner = "MGSM INIT";
    // A listing reply without "+SHOW:" is asked for again this many times, then given up.
    static constexpr int kListingReloads = 3;

    // The worker starts at once and takes `language` for its texts.
    explicit ModemControl(ProtocolTimes times = {}, Language language = SystemLanguage(), QObject* parent = nullptr);
    ~ModemControl() override;

    // Whoever shows the conversation; set once, before the port is opened.
    void SetHost(ModemHost* newHost) { host = newHost; }

    // Port. Closing ends the session: a command that waits for its reply ends at once.
    bool OpenPort(const QString& devicePath, int baudRate);
    // Why the last OpenPort of `devicePath` failed and what to do about it.
    QString OpenFailureText(const QString& devicePath) const;
    void ClosePort();
    bool PortIsOpen() const;
    // The first port call that failed on this opening (behind its error boxes and lost line).
    PortFault FirstPortFault() const { return port.FirstFault(); }
    CSerialPort& Port() { return port; }

    // Jobs: any thread may queue; the worker runs them one at a time. A job belongs to the session
    // in which it was queued (a job queued by a running job to that job's session); the worker
    // drops jobs of ended sessions, except the language job 116.
    int AddJob(int type, const QByteArray& command, const QString& label);
    bool WorkerRunning() const { return worker.joinable(); }
    void ClearJobs();
    // Parameter writes queued or being sent: closing now would lose them.
    bool WritesPending() const;

    // Working modes, on the UI thread (from the worker they are carried there).
    // Resets the exchange, arranges the window for `mode` and queues the mode's first job.
    void EnterMode(WorkingMode mode);
    // Skips the power-on handshake and reads the listing at once; `portText` as the port box shows it.
    void ManualEntry(const QString& portText);
    // The ready switches. A job sets config ready only inside its session, together with the pages;
    // with a session, SetCommunicationReady does nothing once that session has ended.
    void SetConfigReady(bool on);
    void SetCommunicationReady(bool on, int session = 0);
    int CurrentSession() const { return exchange.Session(); }

    // Device operations. SaveConfig queues the save's opening line, one write per parameter that
    // differs from the device's value (every page in tab order) and its closing line; from any
    // thread.
    void SaveConfig();

    // The language the worker's texts follow from its next language job on.
    void SetLanguage(Language newLanguage) { language = newLanguage; }
    Language UiLanguage() const { return language; }

    // Worker thread only: sends one command and waits for the verdict, retrying as asked; after the
    // last attempt failed, its verdict (Error: refused; Waiting: no answer in time). With `reply`, an
    // Ok verdict also gives the bytes captured for it.
    ReplyState ExecuteCommand(Job& job, int attempts, QByteArray* reply = nullptr);
    // Bytes other than commands (send panel, timed send, firmware knock). 1 when the port is open.
    // Bytes the write buffer cannot take whole are reported and not counted.
    int SendRaw(int count, const char* bytes);

    // Firmware upload, on the UI thread. Queues the start (job 114) unless a transfer runs or a start
    // is already queued; false when ignored.
    bool RequestUpgrade(const QString& path);
    // Stops the transfer at once, whatever the port or the image file say now (job 115 follows).
    void StopUpgrade();
    // A transfer runs: from the start of knocking until it ended or was stopped.
    bool UpgradeRunning() const { return mode == WorkingMode::Upgrade && entered; }
    void SetUpgradeActive(bool on);
    UpgradeState TransferState() const { return transfer.State(); }

    // Console lines from any thread; they return once the console has shown them.
    void LogLine(const QString& text);
    void LogInfo(const QString& text);
    void SetConsole(ConsoleSink* sink) { console = sink; }

    // Runs `action` on the UI thread and returns once it has run (at once when already there).
    // False when the owner shut down first; the action then never runs.
    bool RunOnUiThread(std::function<void()> action);

    // Window timers 100 to 103, from any thread (carried to the UI thread). A timer started for a
    // session that has ended by the time the UI thread gets to it stays stopped.
    void StartTimer(int id, std::chrono::milliseconds period, int session = 0);
    void StopTimer(int id);
    bool TimerActive(int id) const;

    qint64 TxCount() const { return txCount; }
    qint64 RxCount() const { return rxCount; }
    void ResetCounters();

    WorkingMode Mode() const { return mode; }
    bool Entered() const { return entered; }
    void SetHexDisplay(bool on) { hexDisplay = on; }
    void SetTimedSendData(const QByteArray& bytes) { sendBuffer = bytes; }

    // Commits a parameter after a successful write: the process's DeviceSettings unless replaced.
    std::function<void(std::string_view parameter, const QByteArray& command)> commitPending;

signals:
    // The counters changed; read them when handling it (a queued notice may be older than the counters).
    void countersChanged();

protected:
    bool event(QEvent* event) override;

private:
    void JobWorker();
    void RunJob(Job& job);
    void QueueJob(Job job);
    bool RunModeJob(Job& job);
    void RunHandshake(const Job& job);
    void RunListing(Job& job);
    void RunRestart(Job& job);
    bool RunDeviceOperationJob(Job& job);
    void RunParameterWrite(Job& job, std::string_view parameter);
    void RunBackup(Job& job);
    bool WriteBackup(Job& job);
    void RunRestore(Job& job);
    bool LoadRestoreFile(const Job& job);
    void EndSave();
    void RunUpgradeJob(const Job& job);
    bool StartUpgrade(const Job& job);
    void OnKnockTimer();
    bool HandToPort(const char* bytes, int n, int count);
    bool PutToPort(const char* bytes, int n, int count, const char* traced);
    void ReportWrite(bool taken, int n);
    // TransferLink: the firmware transfer's way to the port, the knock timer, the console and the window.
    bool SendBytes(QByteArrayView bytes) override;
    void StartKnockTimer(std::chrono::milliseconds period) override;
    void StopKnockTimer() override;
    void Info(const QString& line) override { LogInfo(line); }
    void Alert(const QString& line) override { LogLine(line); }
    void Mark() override;
    void Progress(qint64 acknowledged, qint64 frames) override;
    // Runs `action` on the UI thread and waits for it, unless `session` (0: any) has ended by then;
    // false when it did not run.
    bool InSession(int session, const std::function<void()>& action);
    // Calls the host the same way; nothing when there is no host.
    void OnHost(const std::function<void(ModemHost&)>& call, int session = 0);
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

    ProtocolTimes times;
    std::atomic<qint64> txCount{0};  // 64 bits: a stream of days passes 2 GiB
    std::atomic<qint64> rxCount{0};
    CSerialPort port;
    std::atomic<WorkingMode> mode{WorkingMode::Config};
    std::atomic<bool> entered{false};
    std::atomic<bool> hexDisplay{false};
    std::atomic<Language> language;
    QByteArray sendBuffer;
    FirmwareTransfer transfer;
    int upgradeRequested = 0;  // the session in which job 114 was queued and has not run yet

    ReplyExchange exchange;
    ModemHost* host = nullptr;
    // Worker only: the session and type of the job it runs.
    int runningSession = 0;
    std::atomic<int> runningType{-1};
    // Worker only: writes that failed since the save's opening line.
    int failedWrites = 0;
    // In communication mode: the device answered "---" and has not been sent back to data since,
    // so it takes commands (a restart waits for it).
    std::atomic<bool> atCommands{false};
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
    QElapsedTimer batchAge;  // since the first byte of the batch the receive timer waits for
    JobQueue jobQueue;
    std::thread worker;
};

}  // namespace quillon
