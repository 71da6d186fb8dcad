#pragma once
// The worker's side of the conversation with the modem: the job queue and the thread that runs
// its jobs one at a time, and the jobs themselves (the power-on handshake, the listing, the
// restart, saving, backup, restore and the firmware upload's start and stop). Everything here but
// the queueing runs on the worker; it reaches the port and the window only through its link.
#include "control/job.h"
#include "control/joblink.h"
#include "control/jobqueue.h"
#include "control/protocoltimes.h"
#include "resources/loadtext.h"

#include <QByteArrayView>

#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

namespace quillon {

class ModemJobs {
public:
    // The power-on handshake's banners.
    static constexpr QByteArrayView kConfigBanner = "CONFIGURE PROGRAM";
    static constexpr QByteArrayView kInitBanner = "MGSM INIT";
    // A listing reply without "+SHOW:" is asked for again this many times, then given up.
    static constexpr int kListingReloads = 3;

    // `language` is the one the worker's texts take.
    ModemJobs(JobLink& link, ProtocolTimes times, Language language);
    ~ModemJobs();

    // Starts the worker; false when the system gave no thread.
    bool Start();
    // Lets the worker end once its job does (release its waits first) and joins it.
    void Stop();
    bool WorkerRunning() const { return worker.joinable(); }

    // Any thread. A job belongs to the session in which it was queued (a job queued by a running
    // job to that job's session); the worker drops jobs of ended sessions, except the language
    // job. 0, after a console line, when there is no worker.
    int Add(int type, const QByteArray& command, const QString& label);
    // Queues `job` in the session it carries; false, after a console line, when there is no worker.
    bool Queue(Job job);
    // Parameter writes queued or being sent.
    bool WritesPending() const;
    // Queues the save's opening line, one write per parameter the host says differs from the
    // device's value and the save's closing line, in `session` (0: the current one).
    void QueueSave(int session = 0);

    // The language the worker's texts follow from its next language job on.
    void SetLanguage(Language newLanguage) { language = newLanguage; }
    Language UiLanguage() const { return language; }
    // A mode was entered: the device is back on its data side until it answers an escape again.
    void ModeEntered() { atCommands = false; }

    // Runs one job on the calling thread: the worker's, or a test's.
    void Run(Job& job);

    // Commits a parameter after a successful write; set before the first job is queued.
    using CommitHook = std::function<void(std::string_view parameter, const QByteArray& command)>;
    void SetCommitHook(CommitHook hook) { commitPending = std::move(hook); }

private:
    void WorkerLoop();
    bool RunModeJob(Job& job);
    void RunFixedCommand(Job& job, int attempts);
    void RunHandshake(const Job& job);
    void RunListing(Job& job);
    void RunRestart(Job& job);
    bool RunDeviceOperationJob(Job& job);
    void RunParameterWrite(Job& job, std::string_view parameter);
    void EndSave();
    void RunBackup(Job& job);
    bool WriteBackup(Job& job);
    void RunRestore(Job& job);
    bool LoadRestoreFile(const Job& job);
    void RunUpgradeJob(const Job& job);
    // Queues a job in the session of the running `job`.
    void FollowWith(const Job& job, Job next);
    // Calls the host on the UI thread unless `session` (0: any) has ended.
    void OnHost(int session, const std::function<void(ModemHost&)>& call);

    JobLink& link;
    ProtocolTimes times;
    CommitHook commitPending;
    std::atomic<Language> language;
    JobQueue queue;
    std::thread worker;
    // Worker only: the session and type of the job it runs.
    int runningSession = 0;
    std::atomic<int> runningType{-1};
    // Worker only: writes that failed since the save's opening line.
    int failedWrites = 0;
    // In communication mode: the device answered "---" and has not been sent back to data since,
    // so it takes commands (a restart waits for it).
    std::atomic<bool> atCommands{false};
};

}  // namespace quillon
