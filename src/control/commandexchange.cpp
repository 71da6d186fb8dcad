// Both sides of the serial conversation: the worker sends a command and waits for the verdict;
// the UI thread drains received batches, shows them and looks for the verdict.
#include "control/modemcontrol.h"
#include "control/secretmask.h"
#include "core/debugtrace.h"
#include "core/windowmessage.h"
#include "settings/devicetext.h"

namespace quillon {

ReplyState ModemControl::ExecuteCommand(Job& job, int attempts, QByteArray* reply)
{
    ReplyState result = ReplyState::Idle;
    const QByteArray shown = MaskSecrets(job.command);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        bool sent = false;
        bool taken = true;
        // Runs under the ReplyLock: nothing here may wait for the UI thread.
        const auto send = [&] {
            if (!PortIsOpen())
                return;
            sent = true;
            if (!job.command.isEmpty())
                taken = PutToPort(job.command.constData(), int(job.command.size()), 0, shown.constData());
        };
        // A job of an ended session, or one that comes after shutdown, never reaches the device.
        if (!exchange.StartWait(job.session, {}, send))
            return ReplyState::Cancelled;
        if (!sent) {
            result = ReplyState::Waiting;
            continue;
        }
        ReportWrite(taken, int(job.command.size()));
        LogInfo(LoadText(209) + job.label + QStringLiteral("..."));
        LogInfo(DeviceText(shown));

        ReplyExchange::Verdict verdict = exchange.AwaitVerdict(times.replyTimeout, reply != nullptr);
        const ReplyState state = verdict.state;
        if (state == ReplyState::Ok) {
            if (reply)
                *reply = std::move(verdict.captured);
            LogInfo(LoadText(210));
            return state;
        }
        if (state == ReplyState::Cancelled) {
            LogInfo(LoadText(211));
            return state;
        }
        LogLine(LoadText(212) + QStringLiteral("(%1)").arg(int(state)));
        // The last attempt's verdict tells a refusal (Error) from silence (Waiting).
        result = state;
    }
    return result;
}

int ModemControl::SendRaw(int count, const char* bytes)
{
    if (!PortIsOpen())
        return 0;
    const int n = count != 0 ? count : int(qstrlen(bytes));
    if (n != 0)
        HandToPort(bytes, n, count);
    return 1;
}

bool ModemControl::HandToPort(const char* bytes, int n, int count)
{
    const bool taken = PutToPort(bytes, n, count, count == 0 ? bytes : "");
    ReportWrite(taken, n);
    return taken;
}

// Counts only what the write buffer took; a refused request is dropped whole.
bool ModemControl::PutToPort(const char* bytes, int n, int count, const char* traced)
{
    if (!port.WriteToPortBuf(bytes, uint32_t(n)))
        return false;
    DebugTrace("sersend %d/%d, %s", count, n, traced);
    txCount += n;
    return true;
}

// A refusal is said once until the buffer takes a write again, so that a timed send into a stuck
// line does not flood the console.
void ModemControl::ReportWrite(bool taken, int n)
{
    if (taken) {
        writeRefusalShown = false;
        ShowTxRx();
    } else if (!writeRefusalShown.exchange(true)) {
        LogLine(LoadText(1460).arg(n));
    }
}

int ModemControl::OnReceive()
{
    TimerFor(TIMER_RECEIVE).stop();
    if (!PortIsOpen()) {
        LogInfo(LoadText(204));
        ClearJobs();
        return 0;
    }
    const auto read = [this](char* destination, int maximum) {
        return int(port.ReadFromPortBuf(uint32_t(maximum), destination));
    };
    const auto show = [this](const char* bytes, int count) {
        ShowReceived(bytes, count);
        rxCount += count;
        ShowTxRx();
    };
    // In upgrade mode the firmware transfer takes each byte, under the ReplyLock. A transfer that
    // ends with a byte is stopped once the lock is released, so stopping never takes it twice.
    bool transferEnded = false;
    const auto upgrade = [this, &transferEnded](const char* bytes, int count) {
        for (int i = 0; i < count && !transferEnded; ++i)
            transferEnded = !transfer.OnByte(static_cast<unsigned char>(bytes[i]));
    };
    const bool upgradeMode = mode == WorkingMode::Upgrade;
    const ReplyExchange::Batch batch =
        exchange.Receive(read, show, !upgradeMode, upgradeMode ? ReplyExchange::Taker(upgrade) : nullptr);
    if (transferEnded) {
        loaderCutOff = !transfer.Finished();
        SetUpgradeActive(false);
    }
    // Bytes that did not fit stay in the port with no notice pending: look again once the line
    // has been quiet, instead of waiting for the device's next output.
    if (batch.moreWaiting) {
        batchAge.start();
        TimerFor(TIMER_RECEIVE).start(times.quietLine);
    }
    return batch.count;
}

void ModemControl::ShowReceived(const char* bytes, int count)
{
    const QByteArrayView received(bytes, count);
    switch (mode.load()) {
    case WorkingMode::Config:
        SendConsole(WM_CONSOLE_CHARS, secretMask.Shown(received));
        break;
    case WorkingMode::Communication:
        SendConsole(entered && hexDisplay ? WM_CONSOLE_HEX : WM_CONSOLE_CHARS, received.toByteArray());
        break;
    case WorkingMode::Upgrade:
        // While a transfer runs, its bytes are the loader's protocol and not shown.
        if (!entered)
            SendConsole(loaderCutOff ? WM_CONSOLE_HEX : WM_CONSOLE_CHARS, received.toByteArray());
        break;
    }
}

}  // namespace quillon
