// Firmware upload: jobs 114 and 115, the knock timer and the transfer's way out. Everything that
// touches the transfer runs on the UI thread; the jobs carry their work there.
#include "control/jobtypes.h"
#include "control/modemcontrol.h"
#include "core/windowmessage.h"

#include <QFile>
#include <QThread>

namespace quillon {

bool ModemControl::RequestUpgrade(const QString& path)
{
    const int session = exchange.Session();
    if (UpgradeRunning() || upgradeRequested == session)
        return false;
    if (!AddJob(kUpgradeStartJob, QFile::encodeName(path), LoadText(278)))
        return false;
    upgradeRequested = session;
    return true;
}

void ModemControl::StopUpgrade()
{
    ClearJobs();
    if (transfer.State() > UpgradeState::Knocking)
        loaderCutOff = true;
    SetUpgradeActive(false);
    AddJob(kUpgradeStopJob, {}, LoadText(277));
}

void ModemControl::RunUpgradeJob(const Job& job)
{
    bool failed = false;
    RunOnUiThread([&] {
        if (job.session != exchange.Session())
            return;
        if (job.type == kUpgradeStopJob)
            SetUpgradeActive(false);
        else
            failed = !StartUpgrade(job);
    });
    if (failed)
        AddJob(kUpgradeStopJob, {}, LoadText(239));
}

// UI thread: the image is opened here, read by the receive step and closed by SetUpgradeActive,
// all on this thread.
bool ModemControl::StartUpgrade(const Job& job)
{
    upgradeRequested = 0;
    if (UpgradeRunning())
        return true;
    const QString path = QFile::decodeName(job.command);
    switch (transfer.Open(path)) {
    case FirmwareTransfer::OpenResult::Opened:
        break;
    case FirmwareTransfer::OpenResult::Failed:
        if (host)
            host->ShowErrorBox(LoadText(117), LoadText(238));
        return false;
    case FirmwareTransfer::OpenResult::Empty:
        if (host)
            host->ShowErrorBox(LoadText(117), LoadText(276));
        return false;
    }
    LogInfo(LoadText(225));
    LogInfo(LoadText(237));
    LogInfo(LoadText(240) + path);
    Progress(0, transfer.FrameCount());
    LogInfo(LoadText(241) + QStringLiteral("%1 ").arg(transfer.FrameCount()));
    // Whatever an earlier command left in the capture must not hold back the loader's bytes.
    exchange.ClearCapture();
    loaderCutOff = false;
    SetUpgradeActive(true);
    return true;
}

void ModemControl::SetUpgradeActive(bool on)
{
    Q_ASSERT(thread() == QThread::currentThread());
    entered = on;
    exchange.Locked([&] {
        if (on)
            transfer.Start();
        else
            transfer.Stop();
    });
    if (host)
        host->SetUpgradeReady(on);
}

void ModemControl::OnKnockTimer()
{
    exchange.Locked([&] { transfer.OnKnockTimer(); });
}

bool ModemControl::SendBytes(QByteArrayView bytes)
{
    return PortIsOpen() && HandToPort(bytes.data(), int(bytes.size()), int(bytes.size()));
}

void ModemControl::StartKnockTimer(std::chrono::milliseconds period)
{
    TimerFor(TIMER_KNOCK).start(period);
}

void ModemControl::StopKnockTimer()
{
    TimerFor(TIMER_KNOCK).stop();
}

void ModemControl::Mark()
{
    SendConsole(WM_CONSOLE_RAW, QByteArray("#"));
}

void ModemControl::Progress(qint64 acknowledged, qint64 frames)
{
    if (host)
        host->ShowUpgradeProgress(acknowledged, frames);
}

}  // namespace quillon
