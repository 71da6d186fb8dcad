#pragma once
// One port's run of a command: opens the port, waits for the modem, reads its settings and does
// what the command asks, through the same modem control the window uses. It stands in for the
// window as the control's host and console.
#include "cli/clioptions.h"
#include "cli/writereport.h"
#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "control/modemhost.h"
#include "settings/devicesettings.h"
#include "settings/paramvalues.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace quillon::sim {
class ModemSimulator;
}

namespace quillon::cli {

enum class Phase { Opening, PowerOn, Reading, Writing, BackingUp, Knocking, Uploading, Done, Failed };

class PortRun : public QObject, private ModemHost, private ConsoleSink {
    Q_OBJECT
public:
    PortRun(const CliOptions& options, const QString& port, ProtocolTimes times = {}, QObject* parent = nullptr);
    ~PortRun() override;

    void Start();

    const QString& Name() const { return name; }
    Phase CurrentPhase() const { return phase; }
    bool Finished() const { return phase == Phase::Done || phase == Phase::Failed; }
    bool Succeeded() const { return phase == Phase::Done; }
    // Why it failed, or what it did.
    const QString& Detail() const { return detail; }
    // From the start to `now`, or to its end once ended; 0 before the start.
    qint64 ElapsedMs(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) const;

    // The settings as read, with the file's or the given values laid over them.
    const ParamValues& Values() const { return values; }
    const std::vector<WriteReport>& Writes() const { return writes; }
    // A dry run: the writes a save would send, none sent.
    const std::vector<WriteReport>& PlannedWrites() const { return planned; }
    // What the modem answered to the version query, without the verdict.
    const QString& Version() const { return version; }
    // Rows a restored file named whose value the modem held already.
    int UnchangedCount() const { return std::max(0, namedByFile - writesQueued - int(planned.size())); }
    int WritesQueued() const { return writesQueued; }

    // The upload's progress.
    qint64 FramesAcknowledged() const { return acknowledged; }
    qint64 FrameTotal() const { return frames; }
    qint64 UploadMs() const { return uploadClock.isValid() ? uploadClock.elapsed() : 0; }

signals:
    void progressed();
    void finished();

private:
    // ModemHost
    void SetConfigReady(bool on) override;
    void SetCommunicationReady(bool) override {}
    void ApplyUiTexts() override {}
    void ArrangeMode(WorkingMode) override {}
    void SetGpsPageSelectable(bool) override {}
    void ShowDeviceConfig(QByteArrayView listing) override;
    void LoadConfigText(QByteArrayView text) override;
    void CollectChanges(std::vector<Job>& jobs) override;
    void ClosePortAfterFault() override;
    void ShowErrorBox(const QString& caption, const QString& text) override;
    void SetUpgradeReady(bool on) override;
    void ShowUpgradeProgress(qint64 acknowledgedFrames, qint64 frameCount) override;
    void ParameterWritten(const Job& job, ReplyState state) override;
    void OperationEnded(int jobType, bool ok) override;
    void VersionAnswered(ReplyState state, QByteArrayView reply) override;
    // ConsoleSink
    void AppendToConsole(int kind, const QByteArray& block) override;

    QString OpenDevicePath();
    void OnSettingsRead();
    bool ApplyAssignments();
    void PlanWrites();
    WriteReport ReportFor(const ParamEntry& entry) const;
    void OnTimeout();
    void OnFrameLimit();
    void SetPhase(Phase next);
    void Succeed(const QString& text);
    void Fail(const QString& text);
    void End(Phase last, const QString& text);
    void OnSettling();

    const CliOptions& options;
    QString portArgument;
    QString name;
    Phase phase = Phase::Opening;
    QString detail;
    QString lastAlert;  // the latest red console line: what went wrong, in the modem control's words
    std::optional<std::chrono::steady_clock::time_point> started;
    std::optional<std::chrono::steady_clock::time_point> ended;
    QTimer powerOnLimit;
    // While uploading: how long the loader may take to answer a frame.
    QTimer frameLimit;
    // After the end, until the worker let go of the write it was sending.
    QTimer settling;
    std::unique_ptr<sim::ModemSimulator> simulator;
    DeviceSettings store;
    ParamValues values;
    ParamValues listed;  // as the modem listed them, before a file or `set` changed any
    std::vector<WriteReport> writes;
    std::vector<WriteReport> planned;
    QString version;
    int writesQueued = 0;
    int namedByFile = 0;  // rows a restored file named
    bool settingsRead = false;
    bool uploading = false;
    qint64 acknowledged = 0;
    qint64 frames = 0;
    QElapsedTimer uploadClock;
    ModemControl control;  // last: its worker stops before the rest goes
};

}  // namespace quillon::cli
