#include "control/manualresetevent.h"

namespace quillon {

void ManualResetEvent::Set()
{
    {
        std::lock_guard guard(mutex);
        signalled = true;
    }
    changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard guard(mutex);
    signalled = false;
}

void ManualResetEvent::Wait()
{
    std::unique_lock guard(mutex);
    changed.wait(guard, [this] { return signalled; });
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(mutex);
    return changed.wait_for(guard, timeout, [this] { return signalled; });
}

}  // namespace quillon
