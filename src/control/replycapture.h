#pragma once
#include "control/manualresetevent.h"
#include "control/replystate.h"

#include <QByteArray>

namespace quillon {

// What the worker waits for and the receive handler fills; guarded by the owner's ReplyLock.
struct ReplyCapture {
    static constexpr int kBufferSize = 8192;
    static constexpr int kMaxLength = kBufferSize - 1;
    static constexpr int kMaxExpected = 255;

    ReplyState state = ReplyState::Idle;
    ManualResetEvent event;
    QByteArray expected;  // when not empty, the text whose arrival ends the wait
    char buffer[kBufferSize] = {};
    int length = 0;

    // Starts a wait: Waiting, empty capture, no expected text, event reset.
    void BeginWait();
    void Cancel();
};

// Looks for a verdict in the capture after a batch was appended. The caller holds the ReplyLock.
// Outside a wait the bytes are dropped, except after a Matched verdict: what follows an expected
// text is kept until the waiter has looked at it (the next banner may come in the same batch).
void MatchReply(ReplyCapture& capture);

}  // namespace quillon
