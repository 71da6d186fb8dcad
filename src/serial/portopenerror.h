#pragma once
// Why a serial port could not be opened, in classes the window turns into a message of its own.

#include "serial/lineframing.h"

#include <QString>

namespace quillon {

enum class PortOpenError {
    None,
    NotFound,          // no such device, or it went away
    PermissionDenied,  // the user may not open it
    Busy,              // another program holds it (flock or the exclusive flag)
    NoWakeups,         // the system refused the port's wake-ups (eventfd), typically out of descriptors
    Other,
    FramingRefused,  // the device (or the port server) holds another framing than asked: `held`
    // A port on a port server:
    BadAddress,             // not one of the port URLs
    HostUnknown,            // the name does not resolve
    ConnectionRefused,      // nothing listens there
    ConnectTimeout,         // no answer within the connect time
    CertificateUnreadable,  // the CA file of ?ca= cannot be read
    CertificateRefused,     // the server's certificate does not check
    ServerClosed,           // the server closed at once (the port is busy, or its device is missing)
    NetworkError,
    FramingUnconfirmed,  // the port server left a framing other than 8N1 unanswered
};

// The class and the system error (errno) of a refused opening; {None, 0} after a successful one.
// A network port's failure tells the rest in `detail` (the library's words, what the server said).
struct PortOpenFailure {
    PortOpenError reason = PortOpenError::None;
    int error = 0;
    QString detail;
    LineFraming held;  // FramingRefused: what the line holds instead

    bool operator==(const PortOpenFailure&) const = default;
};

// The class of an errno that opening or locking a device gave.
PortOpenError ClassifyOpenError(int error);

}  // namespace quillon
