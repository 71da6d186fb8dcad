#pragma once

#include "sim/command_interpreter.h"
#include "sim/device_clock.h"
#include "sim/fault_plan.h"
#include "sim/firmware_loader.h"
#include "sim/modem_settings.h"
#include "sim/output_queue.h"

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
    std::chrono::milliseconds bannerGap{300};     // from "CONFIGURE PROGRAM" to "MGSM INIT"
    std::chrono::milliseconds restartDelay{1000}; // off time of "AT+RESET"
    std::chrono::milliseconds dataInterval{0};    // the modem's own data in data mode; 0: none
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
    void sendNoise(std::size_t bytes, TimePoint now);

    // What the modem received: AT commands (from "AT" on, without the line
    // end, and "---") and every raw byte, in any mode, off included.
    const std::vector<std::string>& commands() const { return commands_; }
    const std::string& bytes() const { return bytes_; }
    void clearRecords();

private:
    void receiveByte(char byte, TimePoint now);
    void receiveCommandByte(char byte, TimePoint now);
    void receiveDataByte(char byte, TimePoint now);
    void startConfiguration(TimePoint now);
    void startData(TimePoint now);
    void executeLine(TimePoint now);
    bool answer(const std::string& command, TimePoint now);  // false when a fault refused it
    void send(std::string_view bytes, TimePoint now, std::chrono::milliseconds delay = {});

    ModemTimings timings_;
    ModemSettings settings_;
    DeviceClock clock_;
    CommandInterpreter interpreter_{settings_, clock_};
    FirmwareLoader loader_;
    FaultPlan faults_;
    OutputQueue output_;

    ModemMode mode_ = ModemMode::Off;
    std::optional<TimePoint> powerOnAt_;
    TimePoint listenUntil_{};
    TimePoint nextData_{};
    unsigned dataCount_ = 0;
    bool restartWhenSent_ = false;
    bool echo_ = true;
    std::string line_;
    int dashesInRow_ = 0;
    bool nulInReplies_ = false;
    unsigned noiseSeed_ = 1;

    std::vector<std::string> commands_;
    std::string bytes_;
};

}  // namespace quillon::sim
