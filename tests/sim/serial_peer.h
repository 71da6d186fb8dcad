#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// The tool's side of the line, opened the way the tool opens a port:
// non-blocking, exclusive, raw, with the rate set through termios2.
class SerialPeer {
public:
    using Milliseconds = std::chrono::milliseconds;

    explicit SerialPeer(const std::string& path);
    ~SerialPeer();
    SerialPeer(const SerialPeer&) = delete;
    SerialPeer& operator=(const SerialPeer&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void close();
    // Line settings other than the tool's: parity 'N', 'E' or 'O'; `raw`
    // false turns line editing and CR translation on. A pseudo-terminal
    // keeps 8 data bits and no parity whatever is asked.
    bool setLine(int baud, int dataBits, char parity, int stopBits, bool raw);

    void send(std::string_view bytes);
    // Reads until everything received so far satisfies `done`.
    bool waitUntil(const std::function<bool(const std::string&)>& done, Milliseconds timeout);
    // Reads until everything received so far contains `text`.
    bool waitFor(std::string_view text, Milliseconds timeout);
    // Sends `probe` every 10 ms until `text` arrives, as the tool's timers do.
    bool probeUntil(std::string_view probe, std::string_view text, Milliseconds timeout);
    // Reads for `span` and returns true when nothing arrived.
    bool staysQuiet(Milliseconds span);
    // True once the line reports a hang-up.
    bool waitForHangUp(Milliseconds timeout);

    const std::string& received() const { return received_; }
    void clearReceived() { received_.clear(); }

private:
    bool readFor(Milliseconds timeout);  // false on a hang-up

    int fd_ = -1;
    std::string received_;
};
