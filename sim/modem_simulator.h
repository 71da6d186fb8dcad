#pragma once

#include "sim/line_settings.h"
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
//
// Replies are framed as a real modem frames them unless compact replies are
// asked for: a line end before the body and one before the verdict
// ("\r\n+CSQ: 24,99\r\n\r\nOK\r\n"), and information lines before
// "+SHOW:" in the listing.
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
    bool toolHoldsPort() const;  // some process has the port open

    // Faults.
    void failCommand(std::string_view command, int times = 1);  // "ERROR\r\n" instead of the answer
    void dropReply(std::string_view command, int times = 1);    // carried out, never answered
    void delayReply(std::string_view command, Milliseconds delay, int times = 1);
    // Only the first `keptBytes` of the reply are sent, the rest and its verdict never.
    void cutReply(std::string_view command, std::size_t keptBytes, int times = 1);
    void splitReplies(std::size_t pieceBytes, Milliseconds gap);  // everything the modem says; 0 bytes: whole
    void insertNulInReplies(bool on);  // a NUL at the start of each reply and one before its verdict
    void omitGpsFromListing(bool on);
    void sendNoise(std::size_t bytes);  // printable junk without line ends, right now
    void nakFrame(int frame);           // 0x15 for that frame of the next transfer (1 = first)
    void setTraps(const ModemTraps& traps);  // see ModemTraps
    ModemTraps traps() const;
    void clearFaults();                 // all of the above off again, traps included

    // The reply's framing: compact replies start at the body, without line
    // ends before it and the verdict, and without information lines.
    void setCompactReplies(bool on);

    // The modem's parameters, named after their commands ("IPAD"; the
    // network-mode support mask is "NETSUPPORT"). setValue stores any text.
    std::optional<std::string> value(std::string_view name) const;
    bool setValue(std::string_view name, std::string value);
    // The "+SHOW:" block as the modem lists it now (traps and a left-out
    // GPS included), without what a reply puts before or after it.
    std::string listing() const;

    // Records of what the modem received.
    std::vector<std::string> receivedCommands() const;   // from "AT" on, without line end; also "---"
    std::vector<ReceivedCommand> commandLog() const;     // the same with their lines and verdicts
    std::vector<ClockSetting> clockSettings() const;     // accepted "AT+EXCCLK=" arguments
    std::string receivedBytes() const;                   // every byte, in any mode
    std::string firmwareImage() const;                   // the data of every acknowledged frame
    std::vector<FirmwareFrame> firmwareFrames() const;   // every frame of the transfer
    std::vector<std::string> firmwareGaps() const;       // bytes before each frame, then those after the last
    bool firmwareComplete() const;                       // every frame received was acknowledged, none half-way
    void clearRecords();  // commands, clock settings and bytes; a new transfer clears the loader's

    // The tool's line settings: as they stand now (nothing once unplugged);
    // and as they were when the first byte after the tool's latest opening
    // of the port arrived (nothing before). An opening is new once the
    // simulator has seen the port closed since the one before.
    std::optional<LineSettings> lineSettings() const;
    std::optional<LineSettings> openingLineSettings() const;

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
    mutable PseudoTerminal line_;  // asking whether the tool holds it updates what it knows
    bool lineWaiting_ = false;  // the line took only part of the last write
    unsigned long settingsOpening_ = 0;  // the opening openingSettings_ belong to
    std::optional<LineSettings> openingSettings_;
    int wakeFd_ = -1;
    std::thread thread_;
};

}  // namespace quillon::sim
