#pragma once

#include "sim/device_clock.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon::sim {

class ModemSettings;
struct ModemTraps;

// What the modem answers to one command, before faults are applied.
struct Reply {
    enum class Action { None, EchoOff, LeaveCommandMode, Restart };
    std::string info;     // lines a real modem prints before the body, each ended by CR LF
    std::string body;     // the lines before the verdict, each ended by CR LF
    bool ok = true;       // "OK\r\n" or "ERROR\r\n"
    std::string trailer;  // bytes behind the verdict, in the same write
    Action action = Action::None;
};

// The modem's AT command set.
class CommandInterpreter {
public:
    CommandInterpreter(ModemSettings& settings, DeviceClock& clock, const ModemTraps& traps);

    // `command` starts at "AT" (or is the escape "---") and has no line end.
    Reply execute(std::string_view command);

    void setGpsListed(bool listed) { gpsListed_ = listed; }
    bool gpsListed() const { return gpsListed_; }

    // The clock settings accepted so far.
    const std::vector<ClockSetting>& clockSettings() const { return clockSettings_; }
    void clearRecords() { clockSettings_.clear(); }

    // A command without its argument, upper case: "AT+IPAD" for
    // "at+ipad=1.2.3.4", "AT+MODE?" for "AT+MODE?". Faults are planned by it.
    static std::string commandKey(std::string_view command);

private:
    Reply write(const std::string& key, std::string_view argument);
    Reply query(const std::string& key) const;
    Reply listing() const;

    ModemSettings& settings_;
    DeviceClock& clock_;
    const ModemTraps& traps_;
    bool gpsListed_ = true;
    std::vector<ClockSetting> clockSettings_;
};

}  // namespace quillon::sim
