#pragma once

#include "sim/modem.h"
#include "sim/pseudo_terminal.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillon::sim {

// A simulated modem on its own pseudo-terminal and its own thread. Open
// portPath() like a serial port, switch the modem on and talk to it. Every
// call is thread-safe; nothing depends on the caller's event loop.
//
// Faults name a command without its argument, in any case: "AT+SHOW",
// "AT+IPAD" (for every "AT+IPAD=..."), "AT+MODE?", "---". A count of
// kEveryTime keeps a fault until it is planned again with 0 or clearFaults().
class ModemSimulator {
public:
    static constexpr int kEveryTime = FaultPlan::kEveryTime;
    using Milliseconds = std::chrono::milliseconds;

    explicit ModemSimulator(ModemTimings timings = {});  // throws std::system_error without a pseudo-terminal
    ~ModemSimulator();
    ModemSimulator(const ModemSimulator&) = delete;
    ModemSimulator& operator=(const ModemSimulator&) = delete;

    std::string portPath() const;

    // Power.
    void powerOn();
    void powerOnAfter(Milliseconds delay);
    void powerOff();
    ModemMode mode() const;

    // The line.
    void setLineRate(int baud);  // paces the modem's output; 0: as fast as the line takes
    void unplug();               // closes the modem's end: the port hangs up for good

    // Faults.
    void failCommand(std::string_view command, int times = 1);  // "ERROR\r\n" instead of the answer
    void dropReply(std::string_view command, int times = 1);    // carried out, never answered
    void delayReply(std::string_view command, Milliseconds delay, int times = 1);
    void splitReplies(std::size_t pieceBytes, Milliseconds gap);  // everything the modem says; 0 bytes: whole
    void insertNulInReplies(bool on);  // a NUL at the start of each reply and one before its verdict
    void omitGpsFromListing(bool on);
    void sendNoise(std::size_t bytes);  // printable junk without line ends, right now
    void nakFrame(int frame);           // 0x15 for that frame of the next transfer (1 = first)
    void clearFaults();                 // all of the above off again

    // The modem's parameters, named after their commands ("IPAD"; the
    // network-mode support mask is "NETSUPPORT"). setValue stores any text.
    std::optional<std::string> value(std::string_view name) const;
    bool setValue(std::string_view name, std::string value);
    std::string listing() const;  // what "AT+SHOW" answers before its "OK"

    // Records of what the modem received.
    std::vector<std::string> receivedCommands() const;  // from "AT" on, without line end; also "---"
    std::string receivedBytes() const;                  // every byte, in any mode
    std::string firmwareImage() const;                  // the data of every acknowledged frame
    bool firmwareComplete() const;                      // the last frame was acknowledged
    void clearRecords();

    // Waits until `condition` holds, re-checking whenever the modem has done
    // something; false on time-out. The condition may call this object.
    bool waitUntil(const std::function<bool()>& condition, Milliseconds timeout) const;
    bool waitForCommand(std::string_view command, Milliseconds timeout) const;  // received at least once
    bool waitForMode(ModemMode mode, Milliseconds timeout) const;

private:
    void update(const std::function<void(Modem&, TimePoint)>& change);  // locks, changes, wakes
    void run();
    void wake();
    void exchange(std::unique_lock<std::mutex>& lock);
    void receivePending();
    void transmit(TimePoint now);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    unsigned long changes_ = 0;
    bool stopping_ = false;
    Modem modem_;
    PseudoTerminal line_;
    bool lineWaiting_ = false;  // the line took only part of the last write
    int wakeFd_ = -1;
    std::thread thread_;
};

}  // namespace quillon::sim
