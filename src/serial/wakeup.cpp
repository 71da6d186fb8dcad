/*
 * Carries wake-ups through an eventfd counter: each signal adds one and a single reset reads the
 * whole count away, so several signals collapse into one wake-up.
 */
#include "serial/wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace quillon {

Wakeup::~Wakeup()
{
    if (fd >= 0)
        ::close(fd);
}

bool Wakeup::Create()
{
    if (fd >= 0)
        return true;
    const int created = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (created < 0)
        return false;
    fd = created;
    return true;
}

void Wakeup::Signal()
{
    if (const int current = fd; current >= 0)
        eventfd_write(current, 1);
}

void Wakeup::Reset()
{
    if (const int current = fd; current >= 0) {
        eventfd_t count = 0;
        // Non-blocking, so a reset with nothing signalled returns at once.
        eventfd_read(current, &count);
    }
}

}  // namespace quillon
