#pragma once

#include "sim/command_interpreter.h"
#include "sim/device_clock.h"
#include "sim/escape_watch.h"
#include "sim/fault_plan.h"
#include "sim/firmware_loader.h"
#include "sim/modem_settings.h"
#include "sim/modem_traps.h"
#include "sim/output_queue.h"
#include "sim/received_command.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::sim {

enum class ModemMode {
    Off,
    Listening,      // just switched on, waiting briefly for the tool's probe
    Configuration,  // the configuration program, entered with "s" at power-on
    Data,           // communication: data passes through
    Command,        // AT commands reached from data with "---"
    Loader,         // the firmware loader, knocked awake with "D" at power-on
};

struct ModemTimings {
    std::chrono::milliseconds listenWindow{600};  // for "s" or "D" after power-on
    std::chrono::milliseconds bannerGap{300};     // from "CONFIGURE PROGRAM" to "MGSM INIT"; 0: one write
    std::chrono::milliseconds restartDelay{1000}; // off time of "AT+RESET"
    std::chrono::milliseconds dataInterval{0};    // the modem's own data in data mode; 0: none
    std::chrono::milliseconds escapeGuard{300};   // silence before and after "---" that makes it the escape
};

// The modem's behaviour, driven by the bytes it receives and the time. It
// owns no thread and no lock: ModemSimulator calls it under its own lock and
// puts what it says on the line.
class Modem {
public:
    explicit Modem(ModemTimings timings);

    void powerOn(TimePoint now);     // no effect while on
    void powerOnAt(TimePoint when);  // replaces an earlier plan
    void powerOff();
    ModemMode mode() const { return mode_; }

    void receive(std::string_view bytes, TimePoint now);
    void tick(TimePoint now);          // runs whatever has fallen due
    TimePoint nextDeadline() const;    // when tick() has work again

    OutputQueue& output() { return output_; }
    ModemSettings& settings() { return settings_; }
    const ModemSettings& settings() const { return settings_; }
    FaultPlan& faults() { return faults_; }
    FirmwareLoader& loader() { return loader_; }
    const FirmwareLoader& loader() const { return loader_; }

    void setNulInReplies(bool on) { nulInReplies_ = on; }
    void setGpsListed(bool listed) { interpreter_.setGpsListed(listed); }
    void setCompactReplies(bool on) { compactReplies_ = on; }
    void setTraps(const ModemTraps& traps);
    const ModemTraps& traps() const { return traps_; }
    void sendNoise(std::size_t bytes, TimePoint now);

    // The "+SHOW:" block as the modem lists it now.
    std::string listing() const;

    // What the modem received: AT commands (and "---") with their verdicts,
    // and every raw byte, in any mode, off included.
    const std::vector<ReceivedCommand>& commands() const { return commands_; }
    const std::vector<ClockSetting>& clockSettings() const { return interpreter_.clockSettings(); }
    const std::string& bytes() const { return bytes_; }
    void clearRecords();

private:
    void receiveByte(char byte, TimePoint now);
    void receiveCommandByte(char byte, TimePoint now);
    void settleEscape(TimePoint now);
    void startConfiguration(TimePoint now);
    void sendBanner(std::string_view banner, TimePoint now, std::chrono::milliseconds delay);
    void startData(TimePoint now);
    void startCommands();
    void executeLine(TimePoint now);
    // Runs a command and answers it; false when it was refused.
    bool answer(const std::string& command, std::string line, bool wellFormed, TimePoint now);
    std::string replyText(const Reply& reply) const;
    void send(std::string_view bytes, TimePoint now, std::chrono::milliseconds delay = {});

    ModemTimings timings_;
    ModemSettings settings_;
    DeviceClock clock_;
    ModemTraps traps_;
    CommandInterpreter interpreter_{settings_, clock_, traps_};
    FirmwareLoader loader_;
    FaultPlan faults_;
    OutputQueue output_;
    EscapeWatch escape_;

    ModemMode mode_ = ModemMode::Off;
    std::optional<TimePoint> powerOnAt_;
    TimePoint listenUntil_{};
    TimePoint nextData_{};
    unsigned dataCount_ = 0;
    bool restartWhenSent_ = false;
    bool echo_ = true;
    std::string line_;     // the command line so far, as the modem keeps it
    std::string rawLine_;  // the same, every byte as received
    bool nulInReplies_ = false;
    bool compactReplies_ = false;
    unsigned noiseSeed_ = 1;

    std::vector<ReceivedCommand> commands_;
    std::string bytes_;
};

}  // namespace quillon::sim
