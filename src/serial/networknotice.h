#pragma once
// What a network port says once on opening, or when a line setting goes unanswered: the owner shows
// it in its own words, naming the server.

namespace quillon {

enum class NetworkNotice {
    RawLine,          // socket://: the line settings are the server's
    NotEncrypted,     // a plain connection crosses the network in the clear
    NoLineSettings,   // the server did not take the baud rate, data bits, parity or stop bits
    NoModemControl,   // the server did not take RTS (a pseudo-terminal has no control lines)
};

inline constexpr NetworkNotice kNetworkNotices[] = {NetworkNotice::RawLine, NetworkNotice::NotEncrypted,
                                                    NetworkNotice::NoLineSettings, NetworkNotice::NoModemControl};

}  // namespace quillon
