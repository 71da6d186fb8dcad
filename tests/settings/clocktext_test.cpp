// The clock command's argument and the manual date and time it is made from.
#include "settings/clocktext.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// The expected text is a quoted date and time with zero-padded fields, then a comma and the
// weekday digit outside the quotes. QDate::dayOfWeek() counts Monday as 1 to Sunday as 7, while
// the text wants Sunday as 0, so 2015/06/07 must end in 0 and the day before it in 6.
TEST(ClockText, DateTimeAndDayOfTheWeek)
{
    const struct {
        const char* name;
        QDate date;
        QTime time;
        const char* text;  // null: nothing may be sent
    } cases[] = {
        {"Monday", QDate(2015, 6, 1), QTime(8, 5, 9), "\"2015/06/01,08:05:09\",1"},
        {"Sunday is 0", QDate(2015, 6, 7), QTime(23, 59, 59), "\"2015/06/07,23:59:59\",0"},
        {"Saturday is 6", QDate(2015, 6, 6), QTime(0, 0, 0), "\"2015/06/06,00:00:00\",6"},
        {"two-digit month and day", QDate(2024, 12, 31), QTime(12, 30, 0), "\"2024/12/31,12:30:00\",2"},
        {"leap day", QDate(2016, 2, 29), QTime(1, 2, 3), "\"2016/02/29,01:02:03\",1"},
        {"no date", QDate(), QTime(8, 5, 9), nullptr},
        {"no time", QDate(2015, 6, 1), QTime(), nullptr},
        {"31 June", QDate(2015, 6, 31), QTime(8, 5, 9), nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> text = ClockText(c.date, c.time);
        // An expected null must match an empty optional. The check is an ASSERT because the text
        // is dereferenced below; a mismatch ends the whole test, so later rows do not run.
        ASSERT_EQ(text.has_value(), c.text != nullptr) << c.name;
        if (c.text) {
            EXPECT_EQ(*text, c.text) << c.name;
        }
    }
    // The argument goes in unchanged, quotes included, between the prefix and the closing CR LF.
    EXPECT_EQ(ClockCommand("\"2015/06/01,08:05:09\",1"), "AT+EXCCLK=\"2015/06/01,08:05:09\",1\r\n");
}

// Number parsing is lenient about blanks and plus signs, but the separators and the resulting
// values are not: "2015/6/" yields day 0 and is refused, and "8:05" is refused instead of taking
// second 0.
TEST(ReadClockSetting, ReadsYearMonthDayAndRefusesWhatDoesNotExist)
{
    const struct {
        const char* name;
        const char* date;
        const char* time;
        // A default {} is an invalid QDate, so this field alone decides whether a row expects
        // refusal.
        QDate wantDate;  // invalid: refused
        // Compared only for accepted rows.
        QTime wantTime;
    } cases[] = {
        {"the pickers' own form", "2015/6/1", "8:05:09", QDate(2015, 6, 1), QTime(8, 5, 9)},
        {"two-digit fields", "2015/06/01", "08:05:09", QDate(2015, 6, 1), QTime(8, 5, 9)},
        {"hyphens", "2015-6-1", "23:59:59", QDate(2015, 6, 1), QTime(23, 59, 59)},
        {"blanks and signs as strtol reads them", " 2015/ +6/ 1", " 8: 5:+9", QDate(2015, 6, 1), QTime(8, 5, 9)},
        {"leap day", "2016/2/29", "0:00:00", QDate(2016, 2, 29), QTime(0, 0, 0)},
        {"dots are no separator", "2015.6.1", "8:05:09", {}, {}},
        {"one separator only", "2015/6", "8:05:09", {}, {}},
        {"31 June is not moved to 1 July", "2015/6/31", "8:05:09", {}, {}},
        {"29 February of a common year", "2015/2/29", "8:05:09", {}, {}},
        {"month 13", "2015/13/1", "8:05:09", {}, {}},
        {"day 0", "2015/6/0", "8:05:09", {}, {}},
        {"missing day reads 0", "2015/6/", "8:05:09", {}, {}},
        {"before 1900", "1899/12/31", "8:05:09", {}, {}},
        {"hour 24", "2015/6/1", "24:00:00", {}, {}},
        {"minute 60", "2015/6/1", "8:60:00", {}, {}},
        {"negative second", "2015/6/1", "8:05:-1", {}, {}},
        {"no second", "2015/6/1", "8:05", {}, {}},
        {"other time separator", "2015/6/1", "8.05.09", {}, {}},
    };
    for (const auto& c : cases) {
        const std::optional<ClockSetting> setting = ReadClockSetting(QString::fromLatin1(c.date), QString::fromLatin1(c.time));
        ASSERT_EQ(setting.has_value(), c.wantDate.isValid()) << c.name;
        if (setting) {
            EXPECT_EQ(setting->date, c.wantDate) << c.name;
            EXPECT_EQ(setting->time, c.wantTime) << c.name;
        }
    }
}

}  // namespace
