#pragma once
// The jobs' world without a port or a second thread: the reply exchange answers from a script,
// the UI thread is the caller's, and everything the jobs ask of the link or the host is written
// down in order, one line each.
#include "control/joblink.h"
#include "control/modemhost.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace quillon::test {

class FakeJobLink : public JobLink, public ModemHost {
public:
    struct Answer {
        ReplyState state;
        QByteArray reply;
    };
    std::deque<Answer> answers;         // for each command; Waiting once they run out
    std::deque<ReplyState> verdicts;    // for each banner wait; Waiting once they run out
    std::vector<Job> queued;
    QStringList events;
    int session = 1;
    bool open = true;
    WorkingMode mode = WorkingMode::Config;
    bool upgradeOpens = true;
    std::vector<Job> changes;  // what a save collects
    bool withHost = true;
    // Called with each line as it is written down: a test ends the session at a chosen point.
    std::function<void(const QString&)> onEvent;

    ReplyState ExecuteCommand(Job& job, int, QByteArray* reply) override
    {
        Record("send " + QString::fromUtf8(job.command.trimmed()));
        const Answer answer = Next(answers, Answer{ReplyState::Waiting, {}});
        if (reply && answer.state == ReplyState::Ok)
            *reply = answer.reply;
        return answer.state;
    }
    bool StartWait(int waitSession, QByteArrayView expected) override
    {
        Record("wait " + QString::fromUtf8(expected.toByteArray()));
        return waitSession == session;
    }
    bool ContinueWait(int waitSession, QByteArrayView expected) override
    {
        Record("continue " + QString::fromUtf8(expected.toByteArray()));
        return waitSession == session;
    }
    ReplyState AwaitVerdict(std::optional<std::chrono::milliseconds>) override
    {
        return Next(verdicts, ReplyState::Waiting);
    }
    int CurrentSession() const override { return session; }
    bool PortIsOpen() const override { return open; }
    void ClearJobs() override { Record("clear"); }
    void QueueJob(Job job) override { queued.push_back(std::move(job)); }
    void LogLine(const QString& text) override { Record("alert " + text); }
    void LogInfo(const QString& text) override { Record("info " + text); }
    void StartTimer(int id, std::chrono::milliseconds, int) override { Record(QStringLiteral("start %1").arg(id)); }
    void StopTimer(int id) override { Record(QStringLiteral("stop %1").arg(id)); }
    bool InSession(int inSession, const std::function<void(ModemHost*)>& action) override
    {
        const bool current = inSession == 0 || inSession == session;
        if (current)
            action(withHost ? this : nullptr);
        return current;
    }
    WorkingMode Mode() const override { return mode; }
    void SetReady(WorkingMode which, bool on) override
    {
        Record(QStringLiteral("ready %1 %2").arg(ModeName(which)).arg(on));
    }
    void EnterMode(WorkingMode newMode) override { Record("enter " + ModeName(newMode)); }
    bool StartUpgrade(const QString& path) override
    {
        Record("upgrade " + path);
        return upgradeOpens;
    }
    void SetUpgradeActive(bool on) override { Record(QStringLiteral("upgrade active %1").arg(on)); }

    // ModemHost
    void SetConfigReady(bool) override {}
    void SetCommunicationReady(bool) override {}
    void ApplyUiTexts() override {}
    void ArrangeMode(WorkingMode) override {}
    void SetGpsPageSelectable(bool selectable) override { Record(QStringLiteral("gps %1").arg(selectable)); }
    void ShowDeviceConfig(QByteArrayView listing) override { Record("listing " + QString::fromUtf8(listing.toByteArray())); }
    void LoadConfigText(QByteArrayView text) override { Record("file " + QString::fromUtf8(text.toByteArray())); }
    void CollectChanges(std::vector<Job>& jobs) override { jobs.insert(jobs.end(), changes.begin(), changes.end()); }
    void ClosePortAfterFault() override {}
    void ShowErrorBox(const QString&, const QString&) override {}
    void ParameterWritten(const Job& job, ReplyState state) override
    {
        Record(QStringLiteral("written %1 %2").arg(job.type).arg(int(state)));
    }
    void OperationEnded(int jobType, bool ok) override { Record(QStringLiteral("ended %1 %2").arg(jobType).arg(ok)); }

private:
    void Record(const QString& event)
    {
        events << event;
        if (onEvent)
            onEvent(event);
    }
    static QString ModeName(WorkingMode mode)
    {
        return mode == WorkingMode::Config ? "config" : mode == WorkingMode::Communication ? "communication" : "upgrade";
    }
    template <typename T> static T Next(std::deque<T>& script, T otherwise)
    {
        if (script.empty())
            return otherwise;
        T next = script.front();
        script.pop_front();
        return next;
    }
};

}  // namespace quillon::test
