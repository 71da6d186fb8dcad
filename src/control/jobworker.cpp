// The worker: takes the oldest job and runs it, one at a time, for the life of the owner.
#include "control/jobtypes.h"
#include "control/modemcontrol.h"
#include "core/debugtrace.h"

#include <thread>

namespace quillon {

namespace {
bool IsParameterWrite(int type)
{
    return !ParameterNameForJob(type).empty();
}
}  // namespace

int ModemControl::AddJob(int type, const QByteArray& command, const QString& label)
{
    if (!worker.joinable()) {
        LogLine(label + LoadText(213));
        return 0;
    }
    QueueJob(Job{type, command, label});
    return 1;
}

void ModemControl::QueueJob(Job job)
{
    // A job that a running job queues belongs to that job's session, which may have ended already.
    const bool fromWorker = std::this_thread::get_id() == worker.get_id();
    job.session = fromWorker ? runningSession : exchange.Session();
    jobQueue.Add(std::make_unique<Job>(std::move(job)));
}

void ModemControl::ClearJobs()
{
    DebugTrace("Clear job");
    exchange.Cancel();
    StopTimer(TIMER_PROBE);
    StopTimer(TIMER_TIMED_SEND);
    StopTimer(TIMER_KNOCK);
}

bool ModemControl::WritesPending() const
{
    return IsParameterWrite(runningType) || jobQueue.Any([](const Job& job) { return IsParameterWrite(job.type); });
}

void ModemControl::JobWorker()
{
    SetThreadLanguage(language);
    LogInfo(LoadText(242));
    while (auto job = jobQueue.TakeOldest()) {
        runningSession = job->session;
        runningType = job->type;
        RunJob(*job);
        runningType = -1;
    }
}

void ModemControl::RunJob(Job& job)
{
    // The language follows the window even while the port is closed or the session changed.
    if (job.type == kLanguageJob) {
        SetThreadLanguage(language);
        return;
    }
    if (job.session != exchange.Session()) {
        DebugTrace("job %d of an ended session dropped", job.type);
        return;
    }
    if (!PortIsOpen()) {
        // Jobs left behind by a closed port drain away without effect.
        ClearJobs();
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
        const ReplyState state = ExecuteCommand(job, fixed->attempts);
        // An escape sent while the device already takes commands is not answered: only a
        // confirmed change of side counts.
        if (state == ReplyState::Ok && (job.type == kEnterAtJob || job.type == kLeaveAtJob))
            atCommands = job.type == kEnterAtJob;
        return;
    }
    switch (job.type) {
    case kClockJob:
        ExecuteCommand(job, 3);
        break;
    case 100:
        LogInfo(LoadText(220));
        break;
    case 101:
        LogInfo(LoadText(221));
        break;
    default:
        DebugTrace("job %d has no work here", job.type);
        break;
    }
}

}  // namespace quillon
