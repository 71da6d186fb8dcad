/*
 * Keeps the device's time as an offset from the host's clock, not as a counter of its own. The
 * constructor takes the offset from the host's time zone, set() replaces it with the distance to
 * the time it was given, and text() adds it to the host's time on each call, so the clock runs on
 * by itself. A refused text leaves the offset as it was. Dates are worked out without any time
 * zone rule, so a later change of the host's local time does not move the device's.
 */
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

struct ClockFields {
    std::chrono::year_month_day date;
    std::chrono::seconds time;
    unsigned weekday;
};

// Reads `count` decimal digits at `at`; nothing unless all of them are digits.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (const char c : text.substr(at, count)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "\"YYYY/MM/DD,hh:mm:ss\",w", character for character.
std::optional<ClockFields> parseClockText(std::string_view text)
{
    constexpr std::string_view kShape = "\"0000/00/00,00:00:00\",0";
    if (text.size() != kShape.size())
        return std::nullopt;
    // A '0' in the shape stands for any character here, left for digits() to check; quotes,
    // slashes, commas and colons must match exactly.
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != '0' && text[i] != kShape[i])
            return std::nullopt;
    }
    // Positions count the opening quote: the year is at 1 to 4 and the day of the week at 22.
    const auto year = digits(text, 1, 4), month = digits(text, 6, 2), day = digits(text, 9, 2);
    const auto hour = digits(text, 12, 2), minute = digits(text, 15, 2), second = digits(text, 18, 2);
    const auto weekday = digits(text, 22, 1);
    if (!year || !month || !day || !hour || !minute || !second || !weekday)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // text() prints the year without padding, so one below 1000 would break the four-digit form.
    // date.ok() refuses days such as 2015/02/29.
    if (*year < 1000 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59 || *weekday > 6)
        return std::nullopt;
    const std::chrono::seconds time =
        std::chrono::hours(*hour) + std::chrono::minutes(*minute) + std::chrono::seconds(*second);
    return ClockFields{date, time, static_cast<unsigned>(*weekday)};
}

}  // namespace

DeviceClock::DeviceClock()
{
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    // If this fails the offset stays zero and the clock starts at UTC.
    if (::localtime_r(&now, &local))
        offset_ = std::chrono::seconds(local.tm_gmtoff);
}

std::optional<ClockSetting> DeviceClock::set(std::string_view argument)
{
    const auto fields = parseClockText(argument);
    if (!fields)
        return std::nullopt;
    const auto [date, time, weekday] = *fields;
    // With the host at 12:00:00 UTC, setting 08:05:09 of the same day gives an offset of -3:54:51.
    offset_ = std::chrono::sys_days(date) + time - hostNow();
    const unsigned dateWeekday = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
    return ClockSetting{std::string(argument), dateWeekday == weekday};
}

std::string DeviceClock::text() const
{
    const Seconds deviceTime = hostNow() + offset_;
    // floor() rounds to the earlier day even before 1970, so the time of day below is never
    // negative.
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
