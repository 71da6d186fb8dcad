#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::sim {

// A clock setting the modem accepted.
struct ClockSetting {
    std::string argument;  // as received: "\"2015/06/01,08:05:09\",1"
    bool weekdayMatches;   // the day of the week sent is the date's own
};

// The modem's real-time clock. It starts at the host's local time and runs
// on from whatever "AT+EXCCLK=" last set.
class DeviceClock {
public:
    DeviceClock();

    // Takes the command's argument in exactly the tool's form,
    // "\"2015/06/01,08:05:09\",1": a four-digit year, then month, day, hour,
    // minute and second with two digits each, and the day of the week from 0
    // (Sunday) to 6. Nothing for any other form, or a date or time that does
    // not exist. A day of the week that is not the date's is accepted, as the
    // modem has no use for it, and reported in the result.
    std::optional<ClockSetting> set(std::string_view argument);

    // The same form, for the time now.
    std::string text() const;

private:
    std::chrono::seconds offset_{};  // device time minus host system time
};

}  // namespace quillon::sim
