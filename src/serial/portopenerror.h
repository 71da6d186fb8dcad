#pragma once
// Why a serial port could not be opened, in classes the window turns into a message of its own.

namespace quillon {

enum class PortOpenError {
    None,
    NotFound,          // no such device, or it went away
    PermissionDenied,  // the user may not open it
    Busy,              // another program holds it (flock or the exclusive flag)
    NoWakeups,         // the system refused the port's wake-ups (eventfd), typically out of descriptors
    Other,
};

// The class and the system error (errno) of a refused opening; {None, 0} after a successful one.
struct PortOpenFailure {
    PortOpenError reason = PortOpenError::None;
    int error = 0;

    bool operator==(const PortOpenFailure&) const = default;
};

// The class of an errno that opening or locking a device gave.
PortOpenError ClassifyOpenError(int error);

}  // namespace quillon
