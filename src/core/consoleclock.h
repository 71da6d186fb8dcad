#pragma once
#include <QDateTime>

#include <functional>

namespace quillon {

// What the console needs of time: a wrapping millisecond tick that decides where a burst of
// output starts, and the local time its header shows. Tests hand in their own.
struct ConsoleClock {
    std::function<quint32()> tick;
    std::function<QDateTime()> now;
    quint32 burstGap = 100;  // ms of silence after which output starts a new burst

    static ConsoleClock System();
};

// "month-day hour:minute:second.millisecond", minutes and seconds in two digits and milliseconds in
// three, so that the fraction reads as one: 7 March 09:05:03.045 -> "3-7 9:05:03.045".
QString BurstStamp(const QDateTime& time);

}  // namespace quillon
