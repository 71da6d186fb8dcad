// The worker: takes the oldest job and runs it, one at a time, for the life of the owner.
#include "core/debugtrace.h"
#include "control/jobtypes.h"
#include "control/modemcontrol.h"

namespace quillon {

int ModemControl::AddJob(int type, const QByteArray& command, const QString& label)
{
    if (!worker.joinable()) {
        LogLine(label + LoadText(213));
        return 0;
    }
    jobQueue.Add(std::make_unique<Job>(Job{type, command, label}));
    return 1;
}

void ModemControl::ClearJobs()
{
    DebugTrace("Clear job");
    {
        std::lock_guard lock(replyLock);
        capture.Cancel();
    }
    StopTimer(TIMER_PROBE);
    StopTimer(TIMER_TIMED_SEND);
    StopTimer(TIMER_KNOCK);
}

void ModemControl::JobWorker()
{
    SetThreadLanguage(uiLanguage);
    LogInfo(LoadText(242));
    while (auto job = jobQueue.TakeOldest())
        RunJob(*job);
}

void ModemControl::RunJob(Job& job)
{
    if (!PortIsOpen()) {
        // Jobs left behind by a closed port drain away without effect.
        ClearJobs();
        return;
    }
    if (job.type < 0 || job.type > kHighestJobType)
        return;

    if (const std::string_view parameter = ParameterNameForJob(job.type); !parameter.empty()) {
        // Only a confirmed write becomes the device's known value; anything else is sent again next time.
        if (ExecuteCommand(job, 3) == ReplyState::Ok && commitPending)
            commitPending(parameter, job.command);
        return;
    }
    if (const auto fixed = FixedCommandForJob(job.type)) {
        job.command = QByteArray(fixed->command.data(), qsizetype(fixed->command.size()));
        ExecuteCommand(job, fixed->attempts);
        return;
    }
    switch (job.type) {
    case 0:
        LogInfo(LoadText(214));
        break;
    case 87:
        LogInfo(LoadText(215));
        break;
    case 90:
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
