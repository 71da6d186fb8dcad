#include "cli/portrun.h"

#include "cli/argumentcheck.h"
#include "cli/portfaulttext.h"

#include "control/jobtypes.h"
#include "control/secretmask.h"
#include "core/windowmessage.h"
#include "resources/loadtext.h"
#include "settings/devicetext.h"
#include "settings/writeifchanged.h"
#include "sim/modem_simulator.h"
#include "upgrade/firmwareframe.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace quillon::cli {

namespace {
// The simulated modem is switched on a moment after the port opened, as a technician would.
constexpr std::chrono::milliseconds kSimulatedPowerOnDelay{1000};
// How often an ended run looks whether the worker still sends a write.
constexpr std::chrono::milliseconds kSettlingPoll{10};

// A command's reply time, plus the time a whole frame takes on the line at `baud` and `framing`.
std::chrono::milliseconds FrameAnswerLimit(const ProtocolTimes& times, int baud, const LineFraming& framing)
{
    const qint64 lineMs =
        qint64(kFirmwareFrameBytes + kFirmwareFrameOverhead) * framing.BitsPerCharacter() * 1000 / baud;
    return times.replyTimeout + std::chrono::milliseconds(lineMs);
}
}  // namespace

PortRun::PortRun(const CliOptions& cliOptions, const QString& port, ProtocolTimes times, QObject* parent)
    : QObject(parent),
      options(cliOptions),
      portArgument(port),
      name(PortName(port, cliOptions.simulated)),
      control(store, times, SystemLanguage())
{
    control.SetHost(this);
    control.SetConsole(this);
    powerOnLimit.setSingleShot(true);
    connect(&powerOnLimit, &QTimer::timeout, this, &PortRun::OnTimeout);
    frameLimit.setSingleShot(true);
    frameLimit.setInterval(FrameAnswerLimit(times, options.baud, options.framing));
    connect(&frameLimit, &QTimer::timeout, this, &PortRun::OnFrameLimit);
    settling.setInterval(kSettlingPoll);
    connect(&settling, &QTimer::timeout, this, &PortRun::OnSettling);
}

PortRun::~PortRun()
{
    control.ClosePort();
}

qint64 PortRun::ElapsedMs(std::chrono::steady_clock::time_point now) const
{
    if (!started)
        return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(ended.value_or(now) - *started).count();
}

void PortRun::Start()
{
    started = std::chrono::steady_clock::now();
    const QString path = OpenDevicePath();
    if (path.isEmpty())
        return;
    if (!control.OpenPort(path, options.baud, options.framing)) {
        Fail(control.OpenFailureText(path));
        return;
    }
    // A run that ended meanwhile (its port closed) does not go on with it.
    if (Finished())
        return;
    if (options.timeout.count() > 0)
        powerOnLimit.start(options.timeout);
    if (options.command == Command::Upload) {
        control.EnterMode(WorkingMode::Upgrade);
        SetPhase(Phase::Knocking);
        if (!control.RequestUpgrade(options.file))
            Fail(QStringLiteral("the upload could not be started"));
        return;
    }
    control.EnterMode(WorkingMode::Config);
    // A modem that runs already is not waited for.
    SetPhase(options.running ? Phase::Reading : Phase::PowerOn);
    if (options.running)
        control.ManualEntry(name);
}

// The device to open: the port as given, or a new simulated modem's pseudo-terminal.
QString PortRun::OpenDevicePath()
{
    if (!options.simulated)
        return portArgument;
    try {
        simulator = std::make_unique<sim::ModemSimulator>();
    } catch (const std::exception& error) {
        Fail(QStringLiteral("the simulated modem could not start: %1").arg(QString::fromLocal8Bit(error.what())));
        return {};
    }
    // Its configuration program and its loader both listen only at power-on.
    if (options.command != Command::Upload)
        simulator->powerOnAfter(kSimulatedPowerOnDelay);
    return QString::fromStdString(simulator->portPath());
}

void PortRun::SetConfigReady(bool on)
{
    // A restore shows its file's values as ready again; only the first listing starts the work.
    if (!on || settingsRead)
        return;
    settingsRead = true;
    OnSettingsRead();
}

void PortRun::ShowDeviceConfig(QByteArrayView listing)
{
    values.FillAndRemember(std::string_view(listing.data(), std::size_t(listing.size())), store);
    listed = values;
}

void PortRun::LoadConfigText(QByteArrayView text)
{
    namedByFile = values.Fill(std::string_view(text.data(), std::size_t(text.size())));
}

void PortRun::CollectChanges(std::vector<Job>& jobs)
{
    for (const ParamChange& change : values.Collect(store))
        jobs.push_back({change.row->jobType, change.command, JobLabel(*change.row)});
    writesQueued = int(jobs.size());
    SetPhase(Phase::Writing);
}

void PortRun::ClosePortAfterFault()
{
    const PortFault fault = control.FirstPortFault();
    control.ClosePort();
    Fail(PortFaultText(fault.call ? fault : PortFault{"poll()", EIO, {}}, portArgument, options.baud));
}

// The port's boxes are the window's texts: the call that failed is told in this program's words.
// Other boxes spread their text over lines; a port's outcome is one line of the board and table.
void PortRun::ShowErrorBox(const QString&, const QString& text)
{
    if (const PortFault fault = control.FirstPortFault(); fault.call)
        Fail(PortFaultText(fault, portArgument, options.baud));
    else
        Fail(text.simplified());
}

void PortRun::SetUpgradeReady(bool on)
{
    if (on) {
        uploading = true;
        if (simulator) {
            simulator->powerOff();
            simulator->powerOnAfter(kSimulatedPowerOnDelay);
        }
        return;
    }
    // Entering a mode also reports the transfer off; only the end of a running one counts.
    if (!uploading)
        return;
    uploading = false;
    if (frames > 0 && acknowledged == frames)
        Succeed(QStringLiteral("%1 frames uploaded").arg(frames));
    else
        Fail(lastAlert.isEmpty() ? QStringLiteral("the upload stopped") : lastAlert);
}

void PortRun::ShowUpgradeProgress(qint64 acknowledgedFrames, qint64 frameCount)
{
    acknowledged = acknowledgedFrames;
    frames = frameCount;
    // Reported at the start with the loader still silent; from its banner on, it owes an answer.
    const UpgradeState step = control.TransferState();
    if (phase == Phase::Knocking && (step == UpgradeState::Greeting || step == UpgradeState::Transfer)) {
        powerOnLimit.stop();
        uploadClock.start();
        SetPhase(Phase::Uploading);
    }
    // A loader that stops answering (the greeting's end or a frame's) ends nothing by itself: the
    // transfer would wait for ever.
    if (phase == Phase::Uploading && acknowledged < frames)
        frameLimit.start();
    else
        frameLimit.stop();
    emit progressed();
}

void PortRun::ParameterWritten(const Job& job, ReplyState state)
{
    const std::string_view parameter = CommandName(std::string_view(job.command.constData(), std::size_t(job.command.size())));
    // Once the port failed, the unconfirmed write was cut off; the modem did not refuse it.
    WriteReport report;
    for (const ParamEntry& entry : values.Entries())
        if (CommandName(entry.row->format) == parameter)
            report = ReportFor(entry);
    report.command = job.command;
    report.state = state;
    report.cutOff = state != ReplyState::Ok && Finished();
    writes.push_back(report);
    emit progressed();
}

// The row's value as it would be written and as the modem listed it; a secret masked in both.
WriteReport PortRun::ReportFor(const ParamEntry& entry) const
{
    const bool secret = IsSecretRow(*entry.row);
    const auto shown = [&](const ParamState& state) { return secret ? QString::fromLatin1(kSecretMask) : ShownValue(*entry.row, state); };
    WriteReport report;
    report.row = entry.row;
    report.page = entry.page;
    report.shown = shown(entry.state);
    for (const ParamEntry& before : listed.Entries())
        if (before.row == entry.row)
            report.old = shown(before.state);
    return report;
}

// What a save would send, in its order, and nothing sent.
void PortRun::PlanWrites()
{
    for (const ParamChange& change : values.Collect(store))
        for (const ParamEntry& entry : values.Entries())
            if (entry.row == change.row) {
                planned.push_back(ReportFor(entry));
                planned.back().command = change.command;
            }
    Succeed(QStringLiteral("dry run: %1 would be written, nothing was").arg(planned.size()));
}

void PortRun::VersionAnswered(ReplyState state, QByteArrayView reply)
{
    if (options.command != Command::Version)
        return;
    if (state != ReplyState::Ok) {
        Fail(lastAlert.isEmpty() ? QStringLiteral("the modem did not answer the version query") : lastAlert);
        return;
    }
    QStringList lines;
    for (const QByteArray& line : reply.toByteArray().split('\n')) {
        const QString text = DeviceText(line).trimmed();
        // The verdict, and the command's echo on a modem that echoes.
        if (!text.isEmpty() && text != QLatin1String("OK") && !text.startsWith(QLatin1String("AT+VER"), Qt::CaseInsensitive))
            lines << text;
    }
    version = lines.join(QLatin1Char(' '));
    Succeed(version.isEmpty() ? QStringLiteral("the modem answered without a version") : version);
}

void PortRun::OperationEnded(int jobType, bool ok)
{
    switch (jobType) {
    case kHandshakeJob:
        powerOnLimit.stop();
        SetPhase(Phase::Reading);
        break;
    case kListingJob:
        // The control's last words here ("...Command error(1)", "press ShowConfig") are the window's.
        Fail(options.running ? QStringLiteral("the modem did not send its settings: it may be off or not in its "
                                              "configuration program; leave out --running and switch the modem on "
                                              "after starting the command")
                             : QStringLiteral("the modem did not send its settings; switch it off, run the command "
                                              "again and switch the modem on"));
        break;
    case kBackupJob:
        if (ok)
            Succeed(QStringLiteral("backed up to %1").arg(BackupPathFor(options.file, name)));
        else
            Fail(lastAlert);
        break;
    case kRestoreJob:
        if (!ok)
            Fail(lastAlert);
        break;
    case kSaveEndJob: {
        const auto written = std::count_if(writes.begin(), writes.end(), [](const WriteReport& w) { return w.Confirmed(); });
        const auto refused = std::count_if(writes.begin(), writes.end(), [](const WriteReport& w) { return w.Refused(); });
        QString summary = QStringLiteral("%1 written, %2 refused").arg(written).arg(refused);
        if (const auto unanswered = qsizetype(writes.size()) - written - refused; unanswered > 0)
            summary += QStringLiteral(", %1 not answered").arg(unanswered);
        if (ok)
            Succeed(summary);
        else
            Fail(summary);
        break;
    }
    default:
        break;
    }
}

void PortRun::AppendToConsole(int kind, const QByteArray& block)
{
    if (kind != WM_CONSOLE_TEXT && kind != WM_CONSOLE_STATUS)
        return;
    QByteArray text = block;
    if (text.endsWith('\0'))
        text.chop(1);
    const QString line = QString::fromUtf8(text).trimmed();
    if (kind == WM_CONSOLE_STATUS && !line.isEmpty() && !line.startsWith(QLatin1String(">>>")))
        lastAlert = line;
    if (options.verbose)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(line));
}

void PortRun::OnSettingsRead()
{
    switch (options.command) {
    case Command::Show:
        Succeed(QStringLiteral("settings read"));
        break;
    case Command::Backup:
        SetPhase(Phase::BackingUp);
        control.AddJob(kBackupJob, QFile::encodeName(BackupPathFor(options.file, name)), LoadText(273));
        break;
    case Command::Restore:
        // The file was read and checked once for every port, before any opened.
        LoadConfigText(options.restoreText);
        if (options.dryRun)
            PlanWrites();
        else
            control.SaveConfig();
        break;
    case Command::Set:
        if (!ApplyAssignments())
            break;
        if (options.dryRun)
            PlanWrites();
        else
            control.SaveConfig();
        break;
    case Command::Version:
        control.AddJob(kVersionJob, {}, LoadText(262));
        break;
    case Command::Ports:
    case Command::Params:
    case Command::Check:
    case Command::Upload:
        break;
    }
}

// The given values go into the rows as a user's edits would; a value this modem does not offer
// stops the port before anything is written.
bool PortRun::ApplyAssignments()
{
    for (const auto& [parameter, typed] : options.assignments) {
        for (ParamEntry* entry : values.Find(parameter)) {
            // A parameter the listing does not name has no page to set it on (GPS on a modem without it).
            if (!entry->listed) {
                Fail(QStringLiteral("%1: this modem does not list it").arg(parameter));
                return false;
            }
            QString allowed;
            std::optional<ParamState> state = ParseParamValue(*entry->row, entry->state, typed, &allowed);
            if (!state) {
                Fail(QStringLiteral("%1: this modem does not take '%2': %3").arg(parameter, typed, allowed));
                return false;
            }
            entry->state = std::move(*state);
        }
    }
    return true;
}

void PortRun::OnTimeout()
{
    if (phase == Phase::PowerOn || phase == Phase::Knocking)
        Fail(QStringLiteral("the modem did not switch on within %1 s; switch it on, check the cable and the baud rate")
                 .arg(options.timeout.count()));
}

void PortRun::OnFrameLimit()
{
    if (phase != Phase::Uploading)
        return;
    const QString seconds = QString::number(double(frameLimit.interval()) / 1000.0, 'f', 1);
    if (control.TransferState() == UpgradeState::Greeting)
        Fail(QStringLiteral("the loader did not end its greeting within %1 s; switch the modem off, then upload again")
                 .arg(seconds));
    else
        Fail(QStringLiteral("the loader did not answer frame %1 of %2 within %3 s; switch the modem off, then upload again")
                 .arg(acknowledged + 1)
                 .arg(frames)
                 .arg(seconds));
}

void PortRun::SetPhase(Phase next)
{
    if (Finished())
        return;
    phase = next;
    emit progressed();
}

void PortRun::Succeed(const QString& text)
{
    End(Phase::Done, text);
}

void PortRun::Fail(const QString& text)
{
    End(Phase::Failed, text.isEmpty() ? QStringLiteral("failed") : text);
}

// Closing the port cuts off the write the worker may be sending; it is told about it on this
// thread a moment later. The run is finished only then, so that the report holds that write.
void PortRun::End(Phase last, const QString& text)
{
    if (Finished())
        return;
    detail = text;
    phase = last;
    ended = std::chrono::steady_clock::now();
    powerOnLimit.stop();
    frameLimit.stop();
    control.ClosePort();
    emit progressed();
    if (control.WritesPending())
        settling.start();
    else
        emit finished();
}

void PortRun::OnSettling()
{
    if (control.WritesPending())
        return;
    settling.stop();
    emit finished();
}

}  // namespace quillon::cli
