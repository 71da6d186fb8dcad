/*
 * Carries one command at a time between a thread that waits for the reply and the thread that
 * receives bytes, with one capture guarded by replyLock. A wait is opened by StartWait or
 * ContinueWait, Receive appends port bytes and looks for a verdict, and AwaitVerdict sleeps on the
 * capture's event without the lock, so bytes can arrive meanwhile. A wait opens only for the
 * current session, and NewSession, Cancel and Shutdown wake a waiter that has no verdict yet.
 */
#include "control/replyexchange.h"

#include "core/debugtrace.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quillon {

bool ReplyExchange::StartWait(int waitSession, QByteArrayView expected, const std::function<void()>& send)
{
    std::lock_guard lock(replyLock);
    if (stopping || waitSession != session)
        return false;
    capture.BeginWait();
    capture.expected = expected.first(std::min<qsizetype>(expected.size(), ReplyCapture::kMaxExpected)).toByteArray();
    reply.clear();
    // Sending under the lock, after the capture was reset, keeps a fast reply from being wiped by
    // BeginWait and a session change from falling between the check and the send.
    if (send)
        send();
    return true;
}

bool ReplyExchange::ContinueWait(int waitSession, QByteArrayView expected)
{
    std::lock_guard lock(replyLock);
    if (stopping || waitSession != session)
        return false;
    const std::string_view captured(capture.buffer, size_t(capture.length));
    const std::string_view previous(capture.expected.constData(), size_t(capture.expected.size()));
    const size_t at = previous.empty() ? std::string_view::npos : captured.find(previous);
    // Copied out first because BeginWait empties the capture. With "CONFIGURE PROGRAM" matched in
    // "CONFIGURE PROGRAM\r\nMGSM INIT", the rest is "\r\nMGSM INIT", and the match below ends the
    // new wait at once.
    const QByteArray rest = at == std::string_view::npos
                                ? QByteArray()
                                : QByteArray(capture.buffer + at + previous.size(),
                                             qsizetype(captured.size() - at - previous.size()));
    capture.BeginWait();
    capture.expected = expected.first(std::min<qsizetype>(expected.size(), ReplyCapture::kMaxExpected)).toByteArray();
    std::memcpy(capture.buffer, rest.constData(), size_t(rest.size()));
    capture.length = int(rest.size());
    capture.buffer[capture.length] = '\0';
    if (capture.length > 0)
        MatchReply(capture);
    return true;
}

ReplyExchange::Verdict ReplyExchange::AwaitVerdict(std::optional<std::chrono::milliseconds> timeout, bool copy)
{
    if (timeout)
        capture.event.WaitFor(*timeout);
    else
        capture.event.Wait();
    // The state is read after the wait, so a verdict that lands just after the timeout still
    // counts.
    std::lock_guard lock(replyLock);
    Verdict verdict{capture.state, {}};
    if (copy)
        verdict.captured = capture.state == ReplyState::Ok ? reply : QByteArray(capture.buffer, capture.length);
    switch (capture.state) {
    case ReplyState::Ok:
    case ReplyState::Matched:
    case ReplyState::Cancelled:
        break;
    default:
        // After a timeout this makes MatchReply drop a late reply. Matched has to stay, or the
        // bytes ContinueWait needs would be dropped.
        capture.state = ReplyState::Idle;
        break;
    }
    return verdict;
}

int ReplyExchange::Session() const
{
    std::lock_guard lock(replyLock);
    return session;
}

int ReplyExchange::NewSession()
{
    std::lock_guard lock(replyLock);
    capture.Cancel();
    return ++session;
}

void ReplyExchange::Cancel()
{
    std::lock_guard lock(replyLock);
    capture.Cancel();
}

void ReplyExchange::Shutdown()
{
    std::lock_guard lock(replyLock);
    stopping = true;
    capture.Cancel();
}

ReplyExchange::Batch ReplyExchange::Receive(const Reader& read, const Shower& show, bool matching, const Taker& take)
{
    std::lock_guard lock(replyLock);
    Batch batch;
    if (capture.length >= ReplyCapture::kMaxLength) {
        // The bytes wait in the port's buffer; the matcher turns the full capture into Overflow.
        DebugTrace("buf err %d", capture.length);
        batch.moreWaiting = true;
    } else {
        const int room = ReplyCapture::kMaxLength - capture.length;
        char* end = capture.buffer + capture.length;
        batch.count = read(end, room);
        if (batch.count == 0)
            return batch;
        show(end, batch.count);
        capture.length += batch.count;
        // A batch that fills the room may have left bytes behind: at length 8000 the room is 191,
        // and reading 191 reports more.
        batch.moreWaiting = batch.count == room;
    }
    capture.buffer[capture.length] = '\0';
    if (matching) {
        const ReplyState before = capture.state;
        MatchReply(capture);
        // Later batches empty the capture before the waiter may look: keep the reply as it was.
        if (before == ReplyState::Waiting && capture.state == ReplyState::Ok)
            reply = QByteArray(capture.buffer, capture.length);
    } else {
        if (take && batch.count > 0)
            take(capture.buffer + capture.length - batch.count, batch.count);
        capture.length = 0;
    }
    return batch;
}

void ReplyExchange::ClearCapture()
{
    std::lock_guard lock(replyLock);
    capture.length = 0;
}

}  // namespace quillon
