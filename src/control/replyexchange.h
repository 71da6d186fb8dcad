#pragma once
// The meeting point of the two sides of the serial conversation: the worker starts a wait and
// reads its verdict; the UI thread drains received batches into the capture and finds the verdict.
// One lock (the ReplyLock) guards the capture, the session and the shutdown flag.
//
// Sessions: every mode change, port change and manual entry starts a new session. A wait belongs
// to the session of its job; a wait of an ended session is refused, and ending a session cancels
// the wait in progress, so a job left over from before can never talk to the device again.
#include "control/replycapture.h"

#include <QByteArrayView>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace quillon {

class ReplyExchange {
public:
    struct Verdict {
        ReplyState state = ReplyState::Idle;
        QByteArray captured;  // filled when asked for, under the lock that read the state
    };
    struct Batch {
        int count = 0;             // bytes taken from the port
        bool moreWaiting = false;  // the port may hold bytes that did not fit this time
    };
    // Copies up to `maximum` received bytes to `destination`, returns the count.
    using Reader = std::function<int(char* destination, int maximum)>;
    // Shows bytes just received; called with the ReplyLock held.
    using Shower = std::function<void(const char* bytes, int count)>;
    // Takes the bytes of a batch that is not matched; called with the ReplyLock held.
    using Taker = std::function<void(const char* bytes, int count)>;

    // Worker side. A wait of `session`: Waiting, empty capture, `expected` as the text to look for
    // (empty: the verdict lines). False, and no wait, once shutdown began or the session ended.
    // `send` runs under the lock once the wait has begun, so that no command of an ended session
    // reaches a port opened since.
    bool StartWait(int session, QByteArrayView expected = {}, const std::function<void()>& send = {});
    // After a Matched verdict: waits for `expected` next, keeping the bytes received after the
    // previous match, which are searched at once (both banners in one batch).
    bool ContinueWait(int session, QByteArrayView expected);
    // Waits for the verdict, at most `timeout` (none: without limit). A wait that ended without
    // Ok, Matched or Cancelled goes back to Idle. `copy` asks for the captured bytes as well.
    Verdict AwaitVerdict(std::optional<std::chrono::milliseconds> timeout, bool copy = false);

    // UI side.
    int Session() const;
    // Ends the current session (cancelling its wait) and returns the new one.
    int NewSession();
    // Cancels the wait in progress (a verdict already found stays); the session goes on.
    void Cancel();
    // Cancels, and refuses every later wait.
    void Shutdown();
    // Empties the capture, so that the next batch is read whole (the firmware transfer's start).
    void ClearCapture();

    // The receive handler's work on one batch: reads behind the captured bytes, shows them and
    // looks for the verdict (`matching`), or, when not matching, hands them to `take` and forgets them.
    Batch Receive(const Reader& read, const Shower& show, bool matching, const Taker& take = {});

    // Runs `action` under the ReplyLock (the firmware transfer's state outside the receive handler).
    template <typename Action> auto Locked(Action&& action)
    {
        std::lock_guard lock(replyLock);
        return action();
    }

private:
    mutable std::mutex replyLock;
    ReplyCapture capture;
    QByteArray reply;  // the capture as it was when "OK" was found
    int session = 1;
    bool stopping = false;
};

}  // namespace quillon
