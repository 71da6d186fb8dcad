// The working modes: entering a mode, the power-on handshake, the listing, the restart, and the
// ready switches that tell whoever shows the conversation what may be used now.
#include "control/jobtypes.h"
#include "control/modemcontrol.h"
#include "core/debugtrace.h"

#include <QThread>

namespace quillon {

namespace {

// The initial queries after the banner, in order: job type and label.
constexpr std::pair<int, int> kInitialQueries[] = {
    {111, 228}, {110, 229}, {108, 231}, {107, 232}, {104, 233}, {102, 234}, {103, 235},
};
}  // namespace

// The session is checked on the UI thread, where sessions end: a job whose mode or opening was
// left while it ran changes nothing of the window.
bool ModemControl::InSession(int session, const std::function<void()>& action)
{
    bool current = false;
    RunOnUiThread([&] {
        current = session == 0 || session == exchange.Session();
        if (current)
            action();
    });
    return current;
}

void ModemControl::OnHost(const std::function<void(ModemHost&)>& call, int session)
{
    InSession(session, [&] {
        if (host)
            call(*host);
    });
}

void ModemControl::EnterMode(WorkingMode newMode)
{
    if (thread() != QThread::currentThread()) {
        RunOnUiThread([&] { EnterMode(newMode); });
        return;
    }
    const bool open = PortIsOpen();
    LogLine(LoadText(open ? 246 : 279));
    mode = newMode;
    atCommands = false;
    SetConfigReady(false);
    SetCommunicationReady(false);
    entered = false;
    SetUpgradeActive(false);
    loaderCutOff = false;
    secretMask.Reset();
    OnHost([](ModemHost& h) { h.ApplyUiTexts(); });
    // Whatever the worker still does or has queued belongs to the mode being left.
    exchange.NewSession();
    ClearJobs();
    OnHost([&](ModemHost& h) { h.ArrangeMode(newMode); });
    if (!open)
        return;
    switch (newMode) {
    case WorkingMode::Config:
        LogInfo(LoadText(247));
        AddJob(kHandshakeJob, {}, LoadText(248));
        break;
    case WorkingMode::Communication:
        LogInfo(LoadText(249));
        AddJob(kCommunicationJob, {}, {});
        break;
    case WorkingMode::Upgrade:
        LogInfo(LoadText(250));
        break;
    }
}

void ModemControl::ManualEntry(const QString& portText)
{
    QString line = QStringLiteral(">>> COM") + portText;
    exchange.NewSession();
    ClearJobs();
    line += LoadText(265);
    AddJob(kListingJob, {}, LoadText(256));
    LogLine(line);
}

// The flag changes on the UI thread together with the controls, so that whoever sees it set also
// sees the controls enabled.
void ModemControl::SetConfigReady(bool on)
{
    RunOnUiThread([&] {
        entered = on;
        if (host)
            host->SetConfigReady(on);
    });
}

void ModemControl::SetCommunicationReady(bool on, int session)
{
    RunOnUiThread([&] {
        if (session != 0 && session != exchange.Session())
            return;
        entered = on;
        if (host)
            host->SetCommunicationReady(on);
    });
}

bool ModemControl::RunModeJob(Job& job)
{
    switch (job.type) {
    case kHandshakeJob:
        RunHandshake(job);
        return true;
    case kCommunicationJob:
        LogInfo(LoadText(225));
        LogInfo(LoadText(236));
        SetCommunicationReady(true, job.session);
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
void ModemControl::RunHandshake(const Job& job)
{
    if (!exchange.StartWait(job.session, kConfigBanner))
        return;
    StartTimer(TIMER_PROBE, times.probePeriod, job.session);
    LogInfo(LoadText(225));
    const ReplyState state = exchange.AwaitVerdict(std::nullopt).state;
    StopTimer(TIMER_PROBE);
    if (state == ReplyState::Cancelled) {
        LogInfo(LoadText(211));
        return;
    }
    if (state != ReplyState::Matched) {
        // The capture filled up without the banner: start over with an empty one.
        AddJob(kHandshakeJob, {}, LoadText(226));
        return;
    }
    if (!exchange.ContinueWait(job.session, kInitBanner)) {
        LogInfo(LoadText(211));
        return;
    }
    const ReplyState init = exchange.AwaitVerdict(times.initBanner).state;
    if (init == ReplyState::Cancelled) {
        LogInfo(LoadText(211));
        return;
    }
    if (init != ReplyState::Matched)
        LogInfo(QStringLiteral("^^^^^"));
    LogInfo(LoadText(227));
    OnHost([](ModemHost& h) { h.OperationEnded(kHandshakeJob, true); }, job.session);
    for (const auto& [type, label] : kInitialQueries)
        AddJob(type, {}, LoadText(label));
}

void ModemControl::RunListing(Job& job)
{
    job.command = "AT+SHOW\r\n";
    QByteArray listing;
    const ReplyState state = ExecuteCommand(job, 3, &listing);
    if (state != ReplyState::Ok) {
        if (state != ReplyState::Cancelled)
            OnHost([](ModemHost& h) { h.OperationEnded(kListingJob, false); }, job.session);
        return;
    }
    if (!listing.contains("+SHOW:")) {
        if (job.reload >= kListingReloads) {
            LogLine(LoadText(1450));
            OnHost([](ModemHost& h) { h.OperationEnded(kListingJob, false); }, job.session);
            return;
        }
        Job reload{kListingJob, {}, LoadText(222)};
        reload.reload = job.reload + 1;
        QueueJob(std::move(reload));
        return;
    }
    LogInfo(LoadText(223));
    const bool gps = listing.contains("GPS");
    // The pages and the ready switch change together, or not at all once the session has ended;
    // only then is the listing loaded.
    const bool loaded = InSession(job.session, [&] {
        if (host) {
            host->SetGpsPageSelectable(gps);
            host->ShowDeviceConfig(listing);
        }
        SetConfigReady(true);
    });
    if (loaded)
        LogInfo(LoadText(224));
}

void ModemControl::RunRestart(Job& job)
{
    // In communication mode the device takes a command only once it answered the escape; before
    // that "AT+RESET" would go over the transparent link to the server.
    if (mode == WorkingMode::Communication && !atCommands) {
        LogLine(LoadText(1471));
        return;
    }
    job.command = "AT+RESET\r\n";
    if (ExecuteCommand(job, 3) == ReplyState::Cancelled)
        return;
    // Waits for the restarted device, unless the user has left the mode or the port meanwhile.
    RunOnUiThread([&] {
        if (job.session == exchange.Session())
            EnterMode(mode);
    });
}

}  // namespace quillon
