/*
 * Maps an errno to a failure class without keeping the number, so callers store both.
 */
#include "serial/portopenerror.h"

#include <cerrno>

namespace quillon {

PortOpenError ClassifyOpenError(int error)
{
    switch (error) {
    case 0:
        return PortOpenError::None;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortOpenError::NotFound;
    case EACCES:
    case EPERM:
        return PortOpenError::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:  // flock: another opening holds the lock
        return PortOpenError::Busy;
    // EIO, for example, ends here; NoWakeups never comes from this switch, InitPort sets it.
    default:
        return PortOpenError::Other;
    }
}

}  // namespace quillon
