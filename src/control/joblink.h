#pragma once
// What the jobs need of the conversation's owner: the port and its reply exchange, the console,
// the window timers and the UI thread. The modem control implements it; the jobs' tests fake it.
#include "control/job.h"
#include "control/modemhost.h"
#include "control/replystate.h"
#include "control/workingmode.h"

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quillon {

class JobLink {
public:
    virtual ~JobLink() = default;

    // Sends the job's command and waits for the verdict, retrying as asked; after the last attempt
    // failed, its verdict (Error: refused; Waiting: no answer in time). With `reply`, an Ok verdict
    // also gives the bytes captured for it.
    virtual ReplyState ExecuteCommand(Job& job, int attempts, QByteArray* reply = nullptr) = 0;
    // The reply exchange's waits for a text of the device's own (the power-on banners); false when
    // `session` has ended.
    virtual bool StartWait(int session, QByteArrayView expected) = 0;
    virtual bool ContinueWait(int session, QByteArrayView expected) = 0;
    // None: without limit.
    virtual ReplyState AwaitVerdict(std::optional<std::chrono::milliseconds> timeout) = 0;
    virtual int CurrentSession() const = 0;
    virtual bool PortIsOpen() const = 0;
    virtual WorkingMode Mode() const = 0;
    // Cancels the wait in progress and stops the timers that send.
    virtual void ClearJobs() = 0;

    // Queues `job` in the session it carries.
    virtual void QueueJob(Job job) = 0;
    // Console lines; they return once the console has shown them.
    virtual void LogLine(const QString& text) = 0;
    virtual void LogInfo(const QString& text) = 0;
    // A timer started for a session that has ended by then stays stopped.
    virtual void StartTimer(int id, std::chrono::milliseconds period, int session) = 0;
    virtual void StopTimer(int id) = 0;

    // Runs `action` on the UI thread with the host (null when there is none) and waits for it,
    // unless `session` (0: any) has ended by then; whether it ran.
    virtual bool InSession(int session, const std::function<void(ModemHost*)>& action) = 0;
    // The UI thread's side, called from inside InSession's action.
    // Configuration or communication mode's controls may be used, or not.
    virtual void SetReady(WorkingMode mode, bool on) = 0;
    virtual void EnterMode(WorkingMode mode) = 0;
    // Opens the firmware image and starts the transfer; false, after its box, when it cannot.
    virtual bool StartUpgrade(const QString& path) = 0;
    virtual void SetUpgradeActive(bool on) = 0;
};

}  // namespace quillon
