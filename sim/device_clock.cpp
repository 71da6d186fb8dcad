#include "sim/device_clock.h"

#include <cstdio>
#include <ctime>

namespace quillon::sim {

namespace {

using std::chrono::system_clock;
using Seconds = std::chrono::sys_seconds;

Seconds hostNow()
{
    return std::chrono::floor<std::chrono::seconds>(system_clock::now());
}

}  // namespace

DeviceClock::DeviceClock()
{
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    if (::localtime_r(&now, &local))
        offset_ = std::chrono::seconds(local.tm_gmtoff);
}

bool DeviceClock::set(std::string_view argument)
{
    const std::string text(argument);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0, used = 0;
    const int fields = std::sscanf(text.c_str(), "\"%d/%d/%d,%d:%d:%d\",%d%n", &year, &month, &day, &hour, &minute,
                                   &second, &weekday, &used);
    if (fields != 7 || used != static_cast<int>(text.size()))
        return false;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        weekday < 0 || weekday > 6)
        return false;
    const Seconds deviceTime = std::chrono::sys_days(date) + std::chrono::hours(hour) +
                               std::chrono::minutes(minute) + std::chrono::seconds(second);
    offset_ = deviceTime - hostNow();
    return true;
}

std::string DeviceClock::text() const
{
    const Seconds deviceTime = hostNow() + offset_;
    const auto days = std::chrono::floor<std::chrono::days>(deviceTime);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss time(deviceTime - days);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\"%d/%02u/%02u,%02ld:%02ld:%02ld\",%u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()), std::chrono::weekday(days).c_encoding());
    return buffer;
}

}  // namespace quillon::sim
