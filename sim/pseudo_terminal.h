#pragma once

#include <string>
#include <string_view>

namespace quillon::sim {

// The modem's end of a pseudo-terminal pair. The tool opens slavePath() as
// if it were a serial port; the simulator reads and writes the master side.
// Not thread-safe: the simulator serialises every call.
class PseudoTerminal {
public:
    PseudoTerminal();  // throws std::system_error when no pair can be made
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }
    bool isOpen() const { return master_ >= 0; }

    // True while some process holds the slave side open. When the last
    // holder closes it, bytes still queued for it are discarded, as a real
    // line loses what nobody listens to.
    bool peerConnected();
    // How often a holder has opened the slave so far, as peerConnected() saw it.
    unsigned long openings() const { return openings_; }

    // Non-blocking; both return the byte count, 0 when nothing moved, and -1
    // on a hang-up or error.
    long read(char* buffer, unsigned long capacity);
    long write(std::string_view bytes);

    // Closes the master: the slave's holder sees a hang-up, the path vanishes.
    void close();

private:
    int master_ = -1;
    std::string slavePath_;
    bool connected_ = false;
    unsigned long openings_ = 0;
};

}  // namespace quillon::sim
