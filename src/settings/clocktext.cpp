#include "settings/clocktext.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace quillon {

namespace {

// A number as strtol reads it from `from` on; past the end reads 0. Values beyond an int are kept
// out of range rather than wrapped.
int NumberAt(const std::string& text, std::size_t from)
{
    if (from >= text.size())
        return 0;
    const long value = std::strtol(text.c_str() + from, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

// The first `primary` at or after `from`, or if there is none the first `secondary`.
std::size_t Separator(const std::string& text, std::size_t from, char primary, char secondary)
{
    const std::size_t found = text.find(primary, from);
    return found != std::string::npos ? found : text.find(secondary, from);
}

}  // namespace

std::optional<QByteArray> ClockText(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const int weekday = date.dayOfWeek() % 7;  // Qt counts Sunday as 7
    return QString::asprintf("\"%d/%02d/%02d,%02d:%02d:%02d\",%d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second(), weekday)
        .toLatin1();
}

QByteArray ClockCommand(const QByteArray& clockText)
{
    return "AT+EXCCLK=" + clockText + "\r\n";
}

std::optional<ClockSetting> ReadClockSetting(const QString& dateText, const QString& timeText)
{
    const std::string date = dateText.toStdString();
    const std::string time = timeText.toStdString();
    const std::size_t first = Separator(date, 0, '/', '-');
    const std::size_t second = first == std::string::npos ? first : Separator(date, first + 1, '/', '-');
    const std::size_t minuteMark = time.find(':');
    const std::size_t secondMark = minuteMark == std::string::npos ? minuteMark : time.find(':', minuteMark + 1);
    if (second == std::string::npos || secondMark == std::string::npos)
        return std::nullopt;
    const int year = NumberAt(date, 0);
    const int month = NumberAt(date, first + 1);
    const int day = NumberAt(date, second + 1);
    const int hour = NumberAt(time, 0);
    const int minute = NumberAt(time, minuteMark + 1);
    const int seconds = NumberAt(time, secondMark + 1);
    if (year < 1900 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, seconds))
        return std::nullopt;
    return ClockSetting{QDate(year, month, day), QTime(hour, minute, seconds)};
}

}  // namespace quillon
