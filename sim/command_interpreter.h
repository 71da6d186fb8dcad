#pragma once

#include <string>
#include <string_view>

namespace quillon::sim {

class DeviceClock;
class ModemSettings;

// What the modem answers to one command, before faults are applied.
struct Reply {
    enum class Action { None, EchoOff, LeaveCommandMode, Restart };
    std::string body;  // the lines before the verdict, each ended by CR LF
    bool ok = true;    // "OK\r\n" or "ERROR\r\n"
    Action action = Action::None;
};

// The modem's AT command set.
class CommandInterpreter {
public:
    CommandInterpreter(ModemSettings& settings, DeviceClock& clock);

    // `command` starts at "AT" (or is the escape "---") and has no line end.
    Reply execute(std::string_view command) const;

    void setGpsListed(bool listed) { gpsListed_ = listed; }

    // A command without its argument, upper case: "AT+IPAD" for
    // "at+ipad=1.2.3.4", "AT+MODE?" for "AT+MODE?". Faults are planned by it.
    static std::string commandKey(std::string_view command);

private:
    ModemSettings& settings_;
    DeviceClock& clock_;
    bool gpsListed_ = true;
};

}  // namespace quillon::sim
