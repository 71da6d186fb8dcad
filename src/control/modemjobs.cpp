#include "control/modemjobs.h"

#include "control/jobtypes.h"
#include "control/timerids.h"
#include "core/debugtrace.h"
#include "settings/pagerows.h"
#include "settingsfile/settingsfile.h"

#include <QFile>

#include <system_error>
#include <vector>

namespace quillon {

namespace {

// The initial queries after the banner, in order: job type and label.
constexpr std::pair<int, int> kInitialQueries[] = {
    {111, 228}, {110, 229}, {108, 231}, {107, 232}, {104, 233}, {102, 234}, {103, 235},
};

bool IsParameterWrite(int type)
{
    return !ParameterNameForJob(type).empty();
}

}  // namespace

ModemJobs::ModemJobs(JobLink& jobLink, ProtocolTimes protocolTimes, Language workerLanguage)
    : link(jobLink), times(protocolTimes), language(workerLanguage)
{
}

ModemJobs::~ModemJobs()
{
    Stop();
}

bool ModemJobs::Start()
{
    try {
        worker = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error& error) {
        // Every Add then fails visibly; the window tells the user.
        qWarning("worker thread: %s", error.what());
    }
    return worker.joinable();
}

void ModemJobs::Stop()
{
    queue.Stop();
    if (worker.joinable())
        worker.join();
}

int ModemJobs::Add(int type, const QByteArray& command, const QString& label)
{
    // A job that a running job queues belongs to that job's session, which may have ended already.
    const bool fromWorker = std::this_thread::get_id() == worker.get_id();
    return int(Queue(Job{type, command, label, fromWorker ? runningSession : link.CurrentSession()}));
}

bool ModemJobs::Queue(Job job)
{
    if (!worker.joinable()) {
        link.LogLine(job.label + LoadText(213));
        return false;
    }
    queue.Add(std::make_unique<Job>(std::move(job)));
    return true;
}

bool ModemJobs::WritesPending() const
{
    return IsParameterWrite(runningType) || queue.Any([](const Job& job) { return IsParameterWrite(job.type); });
}

void ModemJobs::WorkerLoop()
{
    SetThreadLanguage(language);
    link.LogInfo(LoadText(242));
    while (auto job = queue.TakeOldest()) {
        runningSession = job->session;
        runningType = job->type;
        Run(*job);
        runningType = -1;
    }
}

void ModemJobs::Run(Job& job)
{
    // The language follows the window even while the port is closed or the session changed.
    if (job.type == kLanguageJob) {
        SetThreadLanguage(language);
        return;
    }
    if (job.session != link.CurrentSession()) {
        DebugTrace("job %d of an ended session dropped", job.type);
        return;
    }
    if (!link.PortIsOpen()) {
        // Jobs left behind by a closed port drain away without effect.
        link.ClearJobs();
        return;
    }
    if (job.type < 0 || job.type > kHighestJobType)
        return;

    if (const std::string_view parameter = ParameterNameForJob(job.type); !parameter.empty()) {
        RunParameterWrite(job, parameter);
        return;
    }
    if (RunModeJob(job) || RunDeviceOperationJob(job))
        return;
    if (const auto fixed = FixedCommandForJob(job.type)) {
        job.command = QByteArray(fixed->command.data(), qsizetype(fixed->command.size()));
        RunFixedCommand(job, fixed->attempts);
        return;
    }
    switch (job.type) {
    case kClockJob:
        link.ExecuteCommand(job, 3);
        break;
    case 100:
        link.LogInfo(LoadText(220));
        break;
    case 101:
        link.LogInfo(LoadText(221));
        break;
    default:
        DebugTrace("job %d has no work here", job.type);
        break;
    }
}

void ModemJobs::RunFixedCommand(Job& job, int attempts)
{
    QByteArray reply;
    const ReplyState state = link.ExecuteCommand(job, attempts, &reply);
    // Only the command line reads an answer; the window shows it in the console alone.
    if (job.type == kVersionJob)
        OnHost(job.session, [&](ModemHost& h) { h.VersionAnswered(state, reply); });
    // An escape sent while the device already takes commands is not answered: only a confirmed
    // change of side counts.
    if (state == ReplyState::Ok && (job.type == kEnterAtJob || job.type == kLeaveAtJob))
        atCommands = job.type == kEnterAtJob;
}

void ModemJobs::FollowWith(const Job& job, Job next)
{
    next.session = job.session;
    link.QueueJob(std::move(next));
}

void ModemJobs::OnHost(int session, const std::function<void(ModemHost&)>& call)
{
    link.InSession(session, [&](ModemHost* host) {
        if (host)
            call(*host);
    });
}

bool ModemJobs::RunModeJob(Job& job)
{
    switch (job.type) {
    case kHandshakeJob:
        RunHandshake(job);
        return true;
    case kCommunicationJob:
        link.LogInfo(LoadText(225));
        link.LogInfo(LoadText(236));
        link.InSession(job.session, [&](ModemHost*) { link.SetReady(WorkingMode::Communication, true); });
        return true;
    case kListingJob:
        RunListing(job);
        return true;
    case kRestartJob:
        RunRestart(job);
        return true;
    case kUpgradeStartJob:
    case kUpgradeStopJob:
        RunUpgradeJob(job);
        return true;
    default:
        return false;
    }
}

// Probes with "s" until the device's configuration program prints its banner at power-on, then
// gives it a moment for the second banner and queues the initial queries.
void ModemJobs::RunHandshake(const Job& job)
{
    if (!link.StartWait(job.session, kConfigBanner))
        return;
    link.StartTimer(TIMER_PROBE, times.probePeriod, job.session);
    link.LogInfo(LoadText(225));
    const ReplyState state = link.AwaitVerdict(std::nullopt);
    link.StopTimer(TIMER_PROBE);
    if (state == ReplyState::Cancelled) {
        link.LogInfo(LoadText(211));
        return;
    }
    if (state != ReplyState::Matched) {
        // The capture filled up without the banner: start over with an empty one.
        FollowWith(job, Job{kHandshakeJob, {}, LoadText(226)});
        return;
    }
    if (!link.ContinueWait(job.session, kInitBanner)) {
        link.LogInfo(LoadText(211));
        return;
    }
    const ReplyState init = link.AwaitVerdict(times.initBanner);
    if (init == ReplyState::Cancelled) {
        link.LogInfo(LoadText(211));
        return;
    }
    if (init != ReplyState::Matched)
        link.LogInfo(QStringLiteral("^^^^^"));
    link.LogInfo(LoadText(227));
    OnHost(job.session, [](ModemHost& h) { h.OperationEnded(kHandshakeJob, true); });
    for (const auto& [type, label] : kInitialQueries)
        FollowWith(job, Job{type, {}, LoadText(label)});
}

void ModemJobs::RunListing(Job& job)
{
    job.command = "AT+SHOW\r\n";
    QByteArray listing;
    const ReplyState state = link.ExecuteCommand(job, 3, &listing);
    if (state != ReplyState::Ok) {
        if (state != ReplyState::Cancelled)
            OnHost(job.session, [](ModemHost& h) { h.OperationEnded(kListingJob, false); });
        return;
    }
    if (!listing.contains("+SHOW:")) {
        if (job.reload >= kListingReloads) {
            link.LogLine(LoadText(1450));
            OnHost(job.session, [](ModemHost& h) { h.OperationEnded(kListingJob, false); });
            return;
        }
        Job reload{kListingJob, {}, LoadText(222)};
        reload.reload = job.reload + 1;
        FollowWith(job, std::move(reload));
        return;
    }
    link.LogInfo(LoadText(223));
    const bool gps = listing.contains("GPS");
    // The pages and the ready switch change together, or not at all once the session has ended;
    // only then is the listing loaded.
    const bool loaded = link.InSession(job.session, [&](ModemHost* host) {
        if (host) {
            host->SetGpsPageSelectable(gps);
            host->ShowDeviceConfig(listing);
        }
        link.SetReady(WorkingMode::Config, true);
    });
    if (loaded)
        link.LogInfo(LoadText(224));
}

void ModemJobs::RunRestart(Job& job)
{
    // In communication mode the device takes a command only once it answered the escape; before
    // that "AT+RESET" would go over the transparent link to the server.
    if (link.Mode() == WorkingMode::Communication && !atCommands) {
        link.LogLine(LoadText(1471));
        return;
    }
    job.command = "AT+RESET\r\n";
    if (link.ExecuteCommand(job, 3) == ReplyState::Cancelled)
        return;
    // Waits for the restarted device, unless the user has left the mode or the port meanwhile.
    link.InSession(job.session, [&](ModemHost*) { link.EnterMode(link.Mode()); });
}

void ModemJobs::QueueSave(int session)
{
    const int in = session != 0 ? session : link.CurrentSession();
    std::vector<Job> changes;
    link.QueueJob(Job{kSaveStartJob, {}, {}, in});
    OnHost(0, [&](ModemHost& h) { h.CollectChanges(changes); });
    for (const Job& change : changes)
        link.QueueJob(Job{change.type, change.command, change.label, in});
    link.QueueJob(Job{kSaveEndJob, {}, {}, in});
}

bool ModemJobs::RunDeviceOperationJob(Job& job)
{
    switch (job.type) {
    case kSaveStartJob:
        failedWrites = 0;
        link.LogInfo(LoadText(215));
        return true;
    case kSaveEndJob:
        EndSave();
        return true;
    case kBackupJob:
        RunBackup(job);
        return true;
    case kRestoreJob:
        RunRestore(job);
        return true;
    default:
        return false;
    }
}

// Only a confirmed write becomes the device's known value; anything else is sent again next time.
void ModemJobs::RunParameterWrite(Job& job, std::string_view parameter)
{
    const ReplyState state = link.ExecuteCommand(job, 3);
    if (state != ReplyState::Ok)
        ++failedWrites;
    else if (commitPending)
        commitPending(parameter, job.command);
    OnHost(0, [&](ModemHost& h) { h.ParameterWritten(job, state); });
}

void ModemJobs::EndSave()
{
    if (failedWrites == 0)
        link.LogInfo(LoadText(214));
    else
        link.LogLine(LoadText(1470).arg(failedWrites));
    const bool complete = failedWrites == 0;
    failedWrites = 0;
    OnHost(0, [&](ModemHost& h) { h.OperationEnded(kSaveEndJob, complete); });
}

void ModemJobs::RunBackup(Job& job)
{
    const bool written = WriteBackup(job);
    OnHost(0, [&](ModemHost& h) { h.OperationEnded(kBackupJob, written); });
}

bool ModemJobs::WriteBackup(Job& job)
{
    const QString path = QFile::decodeName(job.command);
    job.command = "AT+SHOW\r\n";
    QByteArray reply;
    const ReplyState state = link.ExecuteCommand(job, 3, &reply);
    if (state == ReplyState::Cancelled)
        return false;
    const QByteArray text = state == ReplyState::Ok ? BackupText(reply) : QByteArray();
    if (text.isEmpty()) {
        link.LogLine(LoadText(1472).arg(path));
        return false;
    }
    link.LogInfo(LoadText(218));
    QString error;
    if (!WriteSettingsFile(path, text, &error)) {
        link.LogLine(LoadText(1473).arg(path, error));
        return false;
    }
    link.LogInfo(LoadText(219));
    return true;
}

// The pages take the file's values; the save that follows writes only what differs from the device.
void ModemJobs::RunRestore(Job& job)
{
    const bool loaded = LoadRestoreFile(job);
    OnHost(job.session, [&](ModemHost& h) { h.OperationEnded(kRestoreJob, loaded); });
    if (loaded)
        QueueSave(job.session);
}

bool ModemJobs::LoadRestoreFile(const Job& job)
{
    const QString path = QFile::decodeName(job.command);
    const SettingsFileText file = ReadSettingsFile(path);
    if (!file.error.isEmpty()) {
        link.LogLine(LoadText(1474).arg(path, file.error));
        return false;
    }
    link.LogInfo(LoadText(216));
    if (file.truncated)
        link.LogLine(LoadText(1476).arg(path));
    const std::string_view text(file.text.constData(), std::size_t(file.text.size()));
    if (!HoldsSettingLine(text, ListingLabels())) {
        link.LogLine(LoadText(1475).arg(path));
        return false;
    }
    // A restore whose session has ended fills nothing and writes nothing.
    const bool loaded = link.InSession(job.session, [&](ModemHost* host) {
        if (host)
            host->LoadConfigText(file.text);
        link.SetReady(WorkingMode::Config, true);
    });
    if (loaded)
        link.LogInfo(LoadText(217));
    return loaded;
}

// The transfer itself runs on the UI thread: the jobs carry its start and stop there.
void ModemJobs::RunUpgradeJob(const Job& job)
{
    bool failed = false;
    link.InSession(job.session, [&](ModemHost*) {
        if (job.type == kUpgradeStopJob)
            link.SetUpgradeActive(false);
        else
            failed = !link.StartUpgrade(QFile::decodeName(job.command));
    });
    if (failed)
        FollowWith(job, Job{kUpgradeStopJob, {}, LoadText(239)});
}

}  // namespace quillon
