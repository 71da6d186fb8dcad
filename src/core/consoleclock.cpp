#include "core/consoleclock.h"

#include <chrono>

namespace quillon {

ConsoleClock ConsoleClock::System()
{
    ConsoleClock clock;
    clock.tick = [] {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    };
    clock.now = [] { return QDateTime::currentDateTime(); };
    return clock;
}

QString BurstStamp(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return QStringLiteral("%1-%2 %3:%4:%5.%6")
        .arg(date.month())
        .arg(date.day())
        .arg(clock.hour())
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'))
        .arg(clock.msec(), 3, 10, QLatin1Char('0'));
}

}  // namespace quillon
