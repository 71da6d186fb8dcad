#pragma once
// The owner of the conversation with the modem: the serial port, the job queue and its worker,
// the reply capture, the window timers and the byte counters. It lives on the UI thread and is
// the receiver of every window message; the main window holds it and gives it its console.

#include "control/job.h"
#include "control/jobqueue.h"
#include "control/replycapture.h"
#include "resources/loadtext.h"
#include "serial/cserialport.h"

#include <QObject>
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

enum class WorkingMode { Config = 0, Communication = 1, Upgrade = 2 };

// The protocol's times; tests pass short ones.
struct ProtocolTimes {
    std::chrono::milliseconds replyTimeout{10000};
    std::chrono::milliseconds quietLine{100};
    std::chrono::milliseconds probePeriod{100};
};

inline constexpr int TIMER_PROBE = 100;
inline constexpr int TIMER_TIMED_SEND = 101;
inline constexpr int TIMER_KNOCK = 102;
inline constexpr int TIMER_RECEIVE = 103;

class ModemControl : public QObject {
    Q_OBJECT
public:
    // The worker starts at once and takes `language` for its texts.
    explicit ModemControl(ProtocolTimes times = {}, Language language = SystemLanguage(), QObject* parent = nullptr);
    ~ModemControl() override;

    // Port.
    bool OpenPort(const QString& devicePath, int baudRate);
    void ClosePort();
    bool PortIsOpen() const;
    CSerialPort& Port() { return port; }

    // Jobs: any thread may queue; the worker runs them one at a time.
    int AddJob(int type, const QByteArray& command, const QString& label);
    bool WorkerRunning() const { return worker.joinable(); }
    void ClearJobs();

    // Worker thread only: sends one command and waits for the verdict, retrying as asked.
    ReplyState ExecuteCommand(Job& job, int attempts);
    // Bytes other than commands (send panel, timed send, firmware knock). 1 when the port is open.
    int SendRaw(int count, const char* bytes);

    // Console lines from any thread; they return once the console has shown them.
    void LogLine(const QString& text);
    void LogInfo(const QString& text);
    void SetConsole(ConsoleSink* sink) { console = sink; }

    // Runs `action` on the UI thread and returns once it has run (at once when already there).
    // False when the owner shut down first; the action then never runs.
    bool RunOnUiThread(std::function<void()> action);

    // Window timers 100 to 103, from any thread (carried to the UI thread).
    void StartTimer(int id, std::chrono::milliseconds period);
    void StopTimer(int id);
    bool TimerActive(int id) const;

    int TxCount() const { return txCount; }
    int RxCount() const { return rxCount; }
    void ResetCounters();

    WorkingMode Mode() const { return mode; }
    void SetMode(WorkingMode newMode) { mode = newMode; }
    bool Entered() const { return entered; }
    void SetEntered(bool value) { entered = value; }
    void SetHexDisplay(bool on) { hexDisplay = on; }
    void SetTimedSendData(const QByteArray& bytes) { sendBuffer = bytes; }

    // Filled in by the parts that own these: the settings store commits a parameter after a
    // successful write (the process's DeviceSettings unless replaced); the window's Open/Close
    // button; the window's message-box seam.
    std::function<void(std::string_view parameter, const QByteArray& command)> commitPending;
    std::function<void()> pressOpenClose;
    std::function<void(const QString& caption, const QString& text)> showErrorBox;

signals:
    // The counters changed; read them when handling it (a queued notice may be older than the counters).
    void countersChanged();

protected:
    bool event(QEvent* event) override;

private:
    void JobWorker();
    void RunJob(Job& job);
    void OnReceive();
    void ShowReceived(const char* bytes, int count);
    void OnTimer(int id);
    void OnSerialFault(int code, qintptr error);
    void SendConsole(int kind, QByteArray block);
    void SendTextLine(int kind, const QString& text);
    void ShowTxRx();
    QTimer& TimerFor(int id);

    ProtocolTimes times;
    std::atomic<int> txCount{0};
    std::atomic<int> rxCount{0};
    CSerialPort port;
    std::atomic<WorkingMode> mode{WorkingMode::Config};
    std::atomic<bool> entered{false};
    std::atomic<bool> hexDisplay{false};
    const Language uiLanguage;  // the worker's texts
    QByteArray sendBuffer;

    std::mutex replyLock;
    ReplyCapture capture;
    bool stopping = false;  // guarded by replyLock

    ConsoleSink* console = nullptr;
    std::shared_ptr<SendGate> gate;
    QTimer timers[4];
    JobQueue jobQueue;
    std::thread worker;
};

}  // namespace quillon
