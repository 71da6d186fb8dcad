// Both sides of the serial conversation: the worker sends a command and waits for the verdict;
// the UI thread drains received batches, shows them and looks for the verdict.
#include "core/debugtrace.h"
#include "core/windowmessage.h"
#include "control/modemcontrol.h"
#include "control/secretmask.h"
#include "settings/devicetext.h"

namespace quillon {

ReplyState ModemControl::ExecuteCommand(Job& job, int attempts)
{
    ReplyState result = ReplyState::Idle;
    const QByteArray shown = MaskSecrets(job.command);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        {
            std::lock_guard lock(replyLock);
            if (stopping)
                return ReplyState::Cancelled;
            capture.BeginWait();
        }
        if (!PortIsOpen()) {
            result = ReplyState::Waiting;
            continue;
        }
        if (!job.command.isEmpty()) {
            port.WriteToPortBuf(job.command.constData(), uint32_t(job.command.size()));
            DebugTrace("sersend %d/%d, %s", 0, int(job.command.size()), shown.constData());
            txCount += int(job.command.size());
            ShowTxRx();
        }
        LogInfo(LoadText(209) + job.label + QStringLiteral("..."));
        LogInfo(DeviceText(shown));

        capture.event.WaitFor(times.replyTimeout);
        ReplyState state;
        {
            std::lock_guard lock(replyLock);
            state = capture.state;
            if (state != ReplyState::Ok && state != ReplyState::Cancelled)
                capture.state = ReplyState::Idle;
        }
        if (state == ReplyState::Ok) {
            LogInfo(LoadText(210));
            return state;
        }
        if (state == ReplyState::Cancelled) {
            LogInfo(LoadText(211));
            return state;
        }
        LogLine(LoadText(212) + QStringLiteral("(%1)").arg(int(state)));
        result = ReplyState::Idle;
    }
    return result;
}

int ModemControl::SendRaw(int count, const char* bytes)
{
    if (!PortIsOpen())
        return 0;
    const int n = count != 0 ? count : int(qstrlen(bytes));
    if (n != 0) {
        port.WriteToPortBuf(bytes, uint32_t(n));
        DebugTrace("sersend %d/%d, %s", count, n, count == 0 ? bytes : "");
        txCount += n;
        ShowTxRx();
    }
    return 1;
}

void ModemControl::OnReceive()
{
    TimerFor(TIMER_RECEIVE).stop();
    if (!PortIsOpen()) {
        LogInfo(LoadText(204));
        ClearJobs();
        return;
    }
    std::lock_guard lock(replyLock);
    if (capture.length >= ReplyCapture::kMaxLength) {
        // The bytes wait in the port's buffer; the matcher turns the full capture into Overflow.
        DebugTrace("buf err %d", capture.length);
    } else {
        char* end = capture.buffer + capture.length;
        const int n = int(port.ReadFromPortBuf(uint32_t(ReplyCapture::kMaxLength - capture.length), end));
        if (n == 0)
            return;
        ShowReceived(end, n);
        capture.length += n;
        rxCount += n;
        ShowTxRx();
    }
    capture.buffer[capture.length] = '\0';
    if (mode == WorkingMode::Upgrade) {
        // The firmware transfer takes these bytes once it is built; outside it they are not kept.
        capture.length = 0;
    } else {
        MatchReply(capture);
    }
}

void ModemControl::ShowReceived(const char* bytes, int count)
{
    int kind = WM_CONSOLE_CHARS;
    switch (mode.load()) {
    case WorkingMode::Config:
        break;
    case WorkingMode::Communication:
        if (entered && hexDisplay)
            kind = WM_CONSOLE_HEX;
        break;
    case WorkingMode::Upgrade:
        if (entered)
            return;
        break;
    }
    SendConsole(kind, QByteArray(bytes, count));
}

}  // namespace quillon
