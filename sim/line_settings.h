#pragma once

#include <optional>
#include <string>

namespace quillon::sim {

// The line settings of the tool's end of the pseudo-terminal, as its termios
// hold them: what a test needs to prove the tool opened the port right.
struct LineSettings {
    int baud = 0;
    int dataBits = 8;
    char parity = 'N';  // 'N', 'E' (even), 'O' (odd), 'M' (mark), 'S' (space)
    int stopBits = 1;
    bool raw = false;  // no line editing, signals, translation of CR and LF, or output processing
    bool hardwareFlowControl = false;  // RTS/CTS
    bool softwareFlowControl = false;  // XON/XOFF in either direction

    // "115200 8N1 raw", with " rtscts" or " xonxoff" when flow control is on.
    std::string text() const;

    // Reads them through either end of a pseudo-terminal (the master reports
    // the slave's); nothing when the descriptor is no terminal.
    static std::optional<LineSettings> ofTerminal(int fd);

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

}  // namespace quillon::sim
