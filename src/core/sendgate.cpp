/*
 * Marks a gate closed under its mutex, then wakes the senders blocked in deliverAndWait.
 */
#include "core/sendgate.h"

namespace quillon {

void SendGate::close()
{
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
    delivered.notify_all();
}

bool SendGate::isClosed() const
{
    std::lock_guard lock(mutex);
    return closed;
}

}  // namespace quillon
