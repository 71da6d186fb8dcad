#pragma once
// The device clock command and the manual date and time it may be set from.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace quillon {

// What the date and time pickers show, whatever the PC's locale: the year first, a 24-hour time.
inline constexpr char kClockDateFormat[] = "yyyy/M/d";
inline constexpr char kClockTimeFormat[] = "H:mm:ss";

// The clock command's argument, quotes included: "2015/06/01,08:05:09",1 for Monday 1 June 2015,
// the day of the week counted from Sunday (0) to Saturday (6). Nothing for an invalid date or time.
std::optional<QByteArray> ClockText(QDate date, QTime time);
// "AT+EXCCLK=" and the argument, then CR LF.
QByteArray ClockCommand(const QByteArray& clockText);

struct ClockSetting {
    QDate date;
    QTime time;
};

// The date as year, month and day separated by "/" (or else "-"), the time as hour, minute and
// second separated by ":"; each number read as strtol reads it, a missing one as 0. Nothing when a
// separator is missing or the date or time does not exist (31 June, hour 24, a year before 1900):
// a date is refused, never moved to another day.
std::optional<ClockSetting> ReadClockSetting(const QString& dateText, const QString& timeText);

}  // namespace quillon
