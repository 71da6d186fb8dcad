#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quillon::sim {

// The modem's real-time clock. It starts at the host's local time and runs
// on from whatever "AT+EXCCLK=" last set.
class DeviceClock {
public:
    DeviceClock();

    // Takes the command's argument, "\"2015/06/01,08:05:09\",1" (date, time,
    // day of the week with Sunday 0). False for any other form or a date or
    // time that does not exist.
    bool set(std::string_view argument);

    // The same form, for the time now.
    std::string text() const;

private:
    std::chrono::seconds offset_{};  // device time minus host system time
};

}  // namespace quillon::sim
